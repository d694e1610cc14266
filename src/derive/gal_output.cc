// gal_output.cc - from a target image to a GAL's JEDEC file, with the proof before writing.
#include "derive/gal_output.h"

#include <memory>
#include <sstream>

#include "directive/pin.h"
#include "gal/gal_fit.h"
#include "gal/gal_logic.h"
#include "gal/jedec_writer.h"
#include "logic/minimize.h"
#include "support/hex_digits.h"

namespace {

void say(std::ostream& err, Severity severity, const std::string& text, FindingCounts& counts) {
  err << "fusemill-derive: " << severity_name(severity) << ": " << text << '\n';
  counts.count(severity);
}

// The first address where a bit of the map differs from the image; "" for none.
std::string first_difference(const GalLogic& logic, const GalPinTable& pins,
                             const TargetImage& image, const bool* used) {
  for (std::uint32_t address = 0; address < image.size; ++address) {
    const GalRead read = read_gal(logic, pins, address);
    for (unsigned d = 0; d < 8; ++d) {
      if (!used[d] || ((image.care[address] >> d) & 1u) == 0) continue;
      const bool want = ((image.bytes[address] >> d) & 1u) != 0;
      const bool driven = ((read.driven >> d) & 1u) != 0;
      const bool got = ((read.value >> d) & 1u) != 0;
      if (read.settled && driven && got == want) continue;
      std::ostringstream text;
      text << Pin{true, d} << " on pin " << pins.bit_pin[d] << " at ";
      put_hex(text, address, 4);
      text << " reads " << (!driven ? "undriven" : got ? "1" : "0") << ", the image has "
           << (want ? 1 : 0);
      return text.str();
    }
  }
  return std::string();
}

std::string header_of(const TargetImage& image, const GalDevice& device, const char* part,
                      const char* input, const GalFit& fit, const bool* used, unsigned width) {
  std::ostringstream head;
  head << part;
  if (std::string(part) != device.name) head << " (the " << device.name << " fuse map)";
  if (device.cell_fuses) {
    head << ", combinational: outputs always enabled, 8 to 16 terms per cell\n";
  } else {
    head << ", " << gal_mode_name(fit.mode) << " mode: 8 terms per output, outputs always enabled\n";
  }
  head << "from " << input << ", " << image.described;
  if (!image.chip.is_null()) head << ", in place of: " << image.chip;
  head << '\n';
  std::string text = head.str();
  const char* line_names[16] = {};
  const char* bit_names[8] = {};
  for (unsigned a = 0; a < 16; ++a) line_names[a] = image.address_names[a].text();
  for (unsigned d = 0; d < 8; ++d) bit_names[d] = image.data_names[d].text();
  write_pin_lines(text, fit.pins, line_names, bit_names);
  std::ostringstream terms;
  for (unsigned d = 0; d < width; ++d) {
    if (!used[d]) {
      terms << Pin{true, d} << " is 0 at every address: no pin\n";
      continue;
    }
    terms << Pin{true, d} << " on pin " << fit.pins.bit_pin[d] << ": " << fit.terms[d]
          << (fit.terms[d] == 1 ? " term" : " terms") << " of " << fit.room[d] << ", "
          << (fit.active_low[d] ? "active low (the sum of its 0s)" : "active high") << '\n';
  }
  terms << "written by fusemill-derive 1.0\n";
  return text + terms.str();
}

}  // namespace

bool derive_gal(const TargetImage& image, unsigned width, const char* part, const char* input,
                unsigned workers, std::string& text, std::ostream& err, FindingCounts& counts) {
  const GalDevice& device = *find_gal_device(part);
  const unsigned inputs = image.top_line() + 1;
  std::unique_ptr<TruthTable[]> on(new TruthTable[8]);
  std::unique_ptr<TruthTable[]> dc(new TruthTable[8]);
  GalFitRequest request;
  request.device = &device;
  request.lines = inputs;
  for (unsigned d = 0; d < width; ++d) {
    on[d] = TruthTable(inputs);
    dc[d] = TruthTable(inputs);
    for (std::uint32_t address = 0; address < image.size; ++address) {
      const bool cared = image.care[address] >> d & 1u;
      if (!cared) dc[d].set(address);
      if (cared && (image.bytes[address] >> d & 1u)) on[d].set(address);
    }
    // A bit no string sets is fusemill's 0: it needs no pin unless named.
    request.used[d] = !is_zero(on[d]) || !image.data_names[d].is_null();
  }
  std::unique_ptr<PhaseCovers[]> covers(new PhaseCovers[8]);
  minimize_bits(on.get(), dc.get(), width, covers.get(), workers);
  for (unsigned d = 0; d < width; ++d) {
    request.ones[d] = &covers[d].ones;
    request.zeros[d] = &covers[d].zeros;
  }
  std::unique_ptr<GalFit> fit(new GalFit());
  std::string why;
  if (!fit_gal(request, *fit, why)) {
    std::istringstream lines(why);
    std::string line;
    while (std::getline(lines, line)) say(err, Severity::ERROR, line, counts);
    return false;
  }
  const GalLogic logic = decode_gal(device, fit->fuses);
  const std::string difference = first_difference(logic, fit->pins, image, request.used);
  if (!difference.empty()) {
    say(err, Severity::ERROR,
        "internal error: the fuse map doesn't give the image: " + difference +
            "; nothing written, please report it",
        counts);
    return false;
  }
  text = jedec_text(header_of(image, device, part, input, *fit, request.used, width), device.pins,
                    fit->fuses, device.columns);
  return true;
}
