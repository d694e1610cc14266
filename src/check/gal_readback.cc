// gal_readback.cc - a GAL's JEDEC read-back: its checksums, its mode and its logic at every address.
#include "check/gal_readback.h"

#include <sstream>
#include <string>

#include "directive/pin.h"
#include "gal/gal_logic.h"
#include "gal/gal_pins.h"
#include "gal/jedec_reader.h"
#include "support/hex_digits.h"

namespace {

// Judges a JEDEC fuse map read back from a GAL against the image it should reproduce. The fuse
// count picks the device, the header and checksums are held against it, and the fuses are decoded
// into logic that is read at every address of the image. Mismatched names, pin counts and
// checksums are reported and the work goes on; what would make the simulation meaningless ends it
// early. The pin table, taken from the header or else from the design, must be complete before the
// first read. Differences are tallied per data bit and reported once per bit at the end.
const std::size_t LISTED = 8;  // differing addresses listed per bit; the rest counted

void error(List<FileFinding>& findings, const std::string& text) {
  add_finding(findings, Severity::ERROR, 0, text.c_str());
}

// The fuse count alone decides; the part named in the header is only compared with the result.
// Several counts give the 22V10, so a file's count need not equal the fuses of the device
// returned.
const GalDevice* device_of(unsigned fuses) {
  if (fuses == GAL16V8.fuses) return &GAL16V8;
  if (fuses == GAL20V8.fuses) return &GAL20V8;
  // The 22V10 with its signature, without it, and the ATF22V10C's with
  // its power-down fuse.
  if (fuses == GAL22V10.fuses || fuses == 5828 || fuses == 5893) return &GAL22V10;
  return nullptr;
}

bool all_one_state(const FuseMap& fuses) {
  // Starts at 1 because fuse 0 is the reference. All 0 and all 1 both pass, and so does a map of
  // fewer than two fuses.
  for (unsigned fuse = 1; fuse < fuses.count(); ++fuse) {
    if (fuses.get(fuse) != fuses.get(0)) return false;
  }
  return true;
}

}  // namespace

// A cheap test without a full parse: an STX with no asterisk before it, then a QF at the start of
// a field or line. In STX, "GAL16V8*", line end, "QF2194*", the first asterisk leads past the line
// end to the Q.
bool is_jedec_file(const char* bytes, std::size_t size) {
  std::size_t at = 0;
  while (at < size && bytes[at] != '\x02' && bytes[at] != '*') ++at;
  if (at >= size || bytes[at] != '\x02') return false;
  // The marker needs two more bytes after it to hold "QF", hence the bound.
  for (; at + 2 < size; ++at) {
    if (bytes[at] == '*' || bytes[at] == '\n') {
      std::size_t next = at + 1;
      while (next < size && (bytes[next] == '\r' || bytes[next] == '\n' || bytes[next] == ' ')) ++next;
      if (next + 1 < size && bytes[next] == 'Q' && bytes[next + 1] == 'F') return true;
    }
  }
  return false;
}

// Returns false only when the file can't be parsed or its fuse count fits no device. True doesn't
// mean a match: errors found later are in findings alone. image.bytes must hold at least
// image.size bytes.
bool verify_gal_readback(const char* bytes, std::size_t size, const ExpectedImage& image,
                         List<FileFinding>& findings) {
  JedecFile file;
  JedecProblem problem;
  if (!read_jedec(bytes, size, file, problem)) {
    // The line as read, control bytes (STX, ETX) shown as "?".
    std::string shown;
    std::size_t at = 0;
    for (unsigned line = 1; line < problem.line && at < size; ++at) {
      if (bytes[at] == '\n') ++line;
    }
    // Replaces byte for byte, so the shown text keeps its length and the problem's column still
    // fits it.
    for (; at < size && bytes[at] != '\n' && bytes[at] != '\r'; ++at)
      shown += static_cast<unsigned char>(bytes[at]) < 0x20 ? '?' : bytes[at];
    add_finding(findings, Severity::ERROR, problem.line, problem.column, shown.c_str(),
                ("can't read the JEDEC file: " + problem.text).c_str());
    return false;
  }
  const GalDevice* device = device_of(file.fuse_count);
  if (!device) {
    error(findings, "QF" + std::to_string(file.fuse_count) +
                        " is no GAL's fuse count: a GAL16V8 has 2194, a GAL20V8 2706, a GAL22V10 "
                        "5892");
    return false;
  }
  // The header's first word that names a GAL: the part the map was made for.
  {
    std::istringstream words(file.header);
    std::string word;
    while (words >> word) {
      while (!word.empty() && (word.back() == ',' || word.back() == ':')) word.pop_back();
      const GalDevice* named = find_gal_device(word.c_str());
      if (!named) continue;
      // Compares addresses, so both lookups have to give the same device object. On a mismatch the
      // fuse count's device is still the one used.
      if (named != device) {
        error(findings, "the header names the " + word + ", but QF" +
                            std::to_string(file.fuse_count) + " is the " + device->name +
                            "'s fuse count: the map is of another device");
      }
      break;
    }
  }
  if (file.pins != 0 && file.pins != device->pins) {
    error(findings, "QP" + std::to_string(file.pins) + " doesn't match QF" +
                        std::to_string(file.fuse_count) + ", a " + std::to_string(device->pins) +
                        "-pin " + device->name);
  }
  // A wrong checksum, here or below, doesn't end the check: the logic is still compared, so both
  // results are reported.
  if (file.fuse_checksum_given && file.fuse_checksum != file.fuses.checksum()) {
    error(findings, "the fuse checksum C" + hex_text(file.fuse_checksum, 4) +
                        " doesn't match the fuses, whose sum is " +
                        hex_text(file.fuses.checksum(), 4) +
                        ": the file was changed or cut after it was written");
  }
  if (file.transmission_given && file.transmission != file.transmission_computed) {
    error(findings, "the transmission checksum " + hex_text(file.transmission, 4) +
                        " doesn't match the bytes from STX to ETX, whose sum is " +
                        hex_text(file.transmission_computed, 4) +
                        ": the file was changed after it was written (its line ends too count)");
  }
  // The security fuse alone isn't enough, since a map with mixed fuses still shows its logic.
  // Tested before decoding, so that this cause is reported rather than whatever uniform fuses
  // decode to.
  if (file.secured && all_one_state(file.fuses)) {
    error(findings, std::string("the ") + device->name +
                        " is secured: its fuses read all one state with the security fuse set, "
                        "so this read-back shows nothing of its logic");
    return true;
  }
  const GalLogic logic = decode_gal(*device, file.fuses);
  if (!logic.mode_valid) {
    error(findings, "SYN and AC0 are both 0: a mode no data sheet defines");
    return true;
  }
  for (unsigned k = 0; k < device->cell_count; ++k) {
    // One registered cell ends the check, even on a pin that carries no data bit.
    if (logic.cells[k].use != CellUse::REGISTERED) continue;
    error(findings, std::string("pin ") + std::to_string(logic.cells[k].pin) +
                        " is a registered output: it holds a flip-flop's state, no logic of the "
                        "address lines alone, which a PROM's image can't describe");
    return true;
  }
  GalPinTable pins;
  std::string why;
  std::string enable_names[8];
  if (!read_pin_lines(file.header, pins, why, enable_names)) {
    error(findings, "the header's pin table: " + why);
    return true;
  }
  // One address or data pin in the header is enough to use its table alone; the two sources are
  // never mixed. The fallback fills in address and data pins and leaves the enables as the header
  // gave them.
  bool from_header = pins.lines > 0;
  for (unsigned d = 0; d < 8; ++d) from_header = from_header || pins.bit_pin[d] != 0;
  if (!from_header) {
    for (unsigned a = 0; a < 16; ++a) pins.line_pin[a] = image.line_pins[a];
    for (unsigned d = 0; d < 8; ++d) pins.bit_pin[d] = image.bit_pins[d];
  }
  // The smallest number of lines that reaches the whole image, at most 16: 2048 bytes give 11. It
  // replaces the header's own count.
  unsigned lines = 0;
  while ((std::uint32_t{1} << lines) < image.size && lines < 16) ++lines;
  pins.lines = lines;
  bool complete = true;
  for (unsigned a = 0; a < lines; ++a) {
    // Goes on after a missing pin, so that one run names every line without one.
    if (pins.line_pin[a] != 0) continue;
    std::ostringstream text;
    text << address_line_text(image, a) << " has no pin in "
         << (from_header ? "the header's pin table" : "the design's #pin lines")
         << ": the read-back can't be simulated";
    error(findings, text.str());
    complete = false;
  }
  if (!complete) return true;
  std::uint32_t differing[8] = {};
  std::uint32_t floating[8] = {};
  std::string listed[8];
  std::size_t shown[8] = {};
  for (std::uint32_t address = 0; address < image.size; ++address) {
    const GalRead read = read_gal(logic, pins, address);
    for (unsigned d = 0; d < 8; ++d) {
      const std::uint8_t bit = static_cast<std::uint8_t>(1u << d);
      if ((image.mask & bit) == 0) continue;
      const bool want = (image.bytes[address] & bit) != 0;
      // A bit without a pin counts as reading 0, so it is wrong only where the image has a 1.
      if (pins.bit_pin[d] == 0) {
        if (want) ++differing[d];
        continue;
      }
      const bool driven = (read.driven & bit) != 0;
      // The right value isn't enough: the output must be driven and the logic settled. An
      // unsettled read counts as differing, an undriven one as floating.
      if (driven && read.settled && ((read.value & bit) != 0) == want) continue;
      ++(driven ? differing[d] : floating[d]);
      if (shown[d] < LISTED) {
        listed[d] += (shown[d] ? ", " : "") + hex_text(address, 4);
        ++shown[d];
      }
    }
  }
  // Covers the logic alone, so the closing note can appear beside a header or checksum error.
  bool clean = true;
  // With an enable inactive every output floats, as the PROM's did.
  for (unsigned e = 0; e < pins.enables; ++e) {
    std::uint32_t driven[8] = {};
    for (std::uint32_t address = 0; address < image.size; ++address) {
      // Makes one enable inactive per pass, so that a wrong term is reported under that enable's
      // name.
      const GalRead off = read_gal(logic, pins, address, std::uint32_t{1} << e);
      for (unsigned d = 0; d < 8; ++d) driven[d] += pins.bit_pin[d] && ((off.driven >> d) & 1u) ? 1 : 0;
    }
    for (unsigned d = 0; d < 8; ++d) {
      if (driven[d] == 0) continue;
      std::ostringstream text;
      text << data_bit_text(image, d) << " on pin " << pins.bit_pin[d] << " is driven while "
           << enable_names[e] << " (pin " << pins.enable_pin[e] << ") is inactive, at "
           << driven[d] << (driven[d] == 1 ? " address" : " addresses")
           << ": the enable term of pin " << pins.bit_pin[d] << " is wrong";
      error(findings, text.str());
      clean = false;
    }
  }
  for (unsigned d = 0; d < 8; ++d) {
    std::ostringstream text;
    if (pins.bit_pin[d] == 0) {
      // A bit that is 0 throughout the image needs no pin, so it passes here.
      if (differing[d] == 0) continue;
      text << data_bit_text(image, d) << " is 1 at " << differing[d]
           << (differing[d] == 1 ? " address" : " addresses") << " but has no pin in "
           << (from_header ? "the header's pin table" : "the design's #pin lines");
      error(findings, text.str());
      clean = false;
      continue;
    }
    // An address adds to just one of the two counts for a bit, so the sum counts no address twice.
    const std::uint32_t wrong = differing[d] + floating[d];
    if (wrong == 0) continue;
    text << data_bit_text(image, d) << " on pin " << pins.bit_pin[d] << " differs from "
         << image.contents << " at " << wrong << (wrong == 1 ? " address" : " addresses");
    if (floating[d]) text << " (" << floating[d] << " with the output not driven)";
    // With 10 wrong addresses, 8 are listed and ", ..." follows; with exactly 8, nothing follows.
    text << ": " << listed[d] << (wrong > shown[d] ? ", ..." : "");
    error(findings, text.str());
    clean = false;
  }
  if (clean) {
    std::ostringstream text;
    text << "the " << device->name << "'s map, " << gal_mode_name(logic.mode)
         << (logic.mode == GalMode::CELLS ? "" : " mode") << ", gives " << image.contents
         << " at every one of its " << image.size << " addresses";
    add_finding(findings, Severity::NOTE, 0, text.str().c_str());
  }
  return true;
}
