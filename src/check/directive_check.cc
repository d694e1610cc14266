// directive_check.cc - the chip held against the image, the test vectors run, the -e files read.
#include "check/directive_check.h"

#include <cstring>
#include <istream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "check/checksum.h"
#include "check/map_check.h"
#include "check/sha1.h"
#include "check/setter_places.h"
#include "dump/readback.h"
#include "platform/file_stream.h"
#include "support/hex_digits.h"
#include "support/whitespace.h"

namespace {

// The lines of "-e" files sort after every argument, file by file.
const std::size_t VECTOR_FILE_ORDER = static_cast<std::size_t>(-1) / 2;

// "32K x 8", "256 x 4".
std::string shape_text(const Chip& chip) {
  std::ostringstream text;
  put_shape(text, chip);
  return text.str();
}

std::string blank_text(BlankState blank) {
  std::ostringstream text;
  text << blank;
  return text.str();
}

// The line's first word, as written.
std::string first_word(const char* text) {
  std::size_t length = 0;
  while (text[length] && !is_whitespace(text[length])) ++length;
  return std::string(text, length);
}

// "-c 27C256" and "-e bench.vec" typed as two words: the name is told, and
// not taken, as for "-v".
void detached_values(const CheckSwitches& switches, Findings& findings) {
  // The loose names go into the messages alone and are not added to the switches. Each loose -e
  // name also counts as an unreadable input; a loose -c name does not.
  for (ListNode<String>* node = switches.detached_chips.head(); node; node = node->next) {
    const std::string name = node->element.text();
    findings.add(Severity::ERROR, "\"-c\" has no chip name: the design is checked without a "
                                  "chip; write -c" + name + " for -c " + name);
  }
  for (ListNode<String>* node = switches.detached_vector_files.head(); node; node = node->next) {
    const std::string name = node->element.text();
    findings.count_unreadable();
    findings.add(Severity::ERROR, "\"-e\" has no file name: no test vectors are read; write -e" +
                                      name + " for -e " + name);
  }
}

// Has to run before check_chip and resolve_bits, which both read directives.chip. When -c names a
// known chip, chip_given and chip_origin keep what #chip left there, so chip_from_switch is what
// tells the later steps which source counted.
void take_chip_switch(const CheckSwitches& switches, DesignDirectives& directives,
                      Findings& findings) {
  detached_values(switches, findings);
  ListNode<String>* first = switches.chips.head();
  if (!first) return;
  const std::string given = "-c" + std::string(first->element.text());
  for (ListNode<String>* node = first->next; node; node = node->next) {
    findings.add(Severity::WARNING, "ignored: " + quoted("-c" + std::string(node->element.text())) +
                                        ", a second -c; the first, " + quoted(given) + ", counts");
  }
  const Chip* chip = find_chip(first->element.text());
  if (!chip) {
    findings.add(Severity::ERROR, quoted(given) +
                                      " names no chip of the table: fusemill-check --chips lists "
                                      "them; the design is checked without a chip");
    return;
  }
  // Table entries are compared as pointers, so a -c that names the same chip as the #chip, in
  // whatever spelling find_chip accepts, gives no note.
  if (directives.chip_given && directives.chip != chip) {
    findings.add(Severity::NOTE, directives.chip_origin, directives.chip_offset,
                 std::string("the chip of ") + quoted(given) + ", " + chip->name +
                     ", wins over this #chip");
  }
  directives.chip = chip;
  directives.chip_from_switch = true;
}

// A line of a file of test vectors: an expect directive, a blank line, or
// a comment; anything else is told and not read.
void read_vector_line(const std::string& line, const ArgOrigin& origin, List<TestVector>& read,
                      Findings& findings) {
  std::size_t lead = 0;
  while (lead < line.size() && is_whitespace(line[lead])) ++lead;
  if (lead == line.size()) return;
  // A "#" that stands alone or before whitespace opens a comment: "# bench" is skipped here, while
  // "#expect" goes on to read_directive.
  if (line[lead] == '#' && (lead + 1 == line.size() || is_whitespace(line[lead + 1]))) return;
  // The whole line is handed over, not the text from lead on, so the offsets of a near miss or an
  // unreadable directive already count from the start of the line. That is why lead is not added
  // to them, unlike in read_comment.
  const Directive directive = read_directive(line.c_str(), true);
  switch (directive.kind) {
    case DirectiveKind::EXPECT:
      read.append(TestVector{directive, origin, lead, false, false});
      return;
    case DirectiveKind::NEAR_MISS:
      findings.add(Severity::WARNING, origin, directive.offset,
                   quoted(first_word(line.c_str() + directive.offset)) + " is " +
                       directive.reason.text());
      return;
    case DirectiveKind::UNREADABLE:
      findings.add(Severity::WARNING, origin, directive.offset,
                   std::string("this expect counts for nothing: ") + directive.reason.text());
      return;
    case DirectiveKind::CHIP:
    case DirectiveKind::NAME:
    case DirectiveKind::BUS:
    case DirectiveKind::MAP:
    case DirectiveKind::FREE:
      findings.add(Severity::WARNING, origin, lead,
                   "a file of test vectors holds expect lines alone: #chip, #name and the map "
                   "belong in the design; this line is not read");
      return;
    default:
      break;
  }
  // Kinds with no case above, such as PROSE, PIN and ENABLE, end here with the general message.
  findings.add(Severity::WARNING, origin, lead,
               "this line is no expect directive, no blank line and no comment (\"# \" and "
               "text): it is not read");
}

void check_vector(const Design& design, const SetterPlaces& setters, TestVector& vector,
                  Findings& findings);

// Each vector is checked as it is read (with `setters`, for a computed
// image; else only counted) and let go.
void read_vector_file(const char* name, std::size_t& order, Design& design,
                      const SetterPlaces* setters, Findings& findings) {
  BoundedInputFile file(name, MAX_INPUT_FILE_SIZE);
  std::string bytes;
  if (file.is_open()) {
    std::istream& in = file.stream();
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // A file that fails partway is treated like one that can't be opened: none of its vectors are
  // run, so no result rests on half a file.
  if (!file.is_open() || file.read_failed()) {
    findings.count_unreadable();
    findings.add(Severity::ERROR,
                 "can't open the file of test vectors " + quoted(std::string(name)));
    return;
  }
  // A file over the limit is not used even in part. There is no single line to show, so the origin
  // names the file alone with column 0, and it takes one order value to keep its place among the
  // other files.
  if (file.passed_limit()) {
    findings.count_unreadable();
    ArgOrigin origin;
    origin.where = String(printable_name(name).c_str());
    origin.order = order++;
    origin.column = 0;
    findings.add(Severity::ERROR, origin, 0, INPUT_FILE_TOO_LARGE);
    return;
  }
  std::size_t start = 0;
  for (std::size_t number = 1; start < bytes.size(); ++number) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    // CRLF line ends leave a '\r' before the '\n'; it is dropped here so that neither the shown
    // text nor its length includes it.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    for (char& ch : line) ch = ch == '\0' ? '?' : ch;  // shown as the findings show a NUL
    ArgOrigin origin;
    origin.where = String((printable_name(name) + ":" + std::to_string(number)).c_str());
    origin.shown = SharedText(line.data(), line.size());
    // The counter belongs to check_directives and is passed by reference, so the lines of the next
    // file sort after those of this one.
    origin.order = order++;
    origin.length = line.size();
    origin.from_file = true;
    // Holds one vector at most and goes away with the iteration, which keeps memory use from
    // growing with the number of vectors.
    List<TestVector> read;
    read_vector_line(line, origin, read, findings);
    for (ListNode<TestVector>* node = read.head(); node; node = node->next) {
      ++design.directives.file_vectors;
      // Without setters there is no image to compare with. The vector is still counted, so the
      // summary gives a total with 0 checked and 0 passed from the files.
      if (!setters) continue;
      check_vector(design, *setters, node->element, findings);
      // Both flags are bools and add 0 or 1. They are read after check_vector, which is what sets
      // them.
      design.directives.file_vectors_checked += node->element.checked;
      design.directives.file_vectors_passed += node->element.passed;
    }
    start = end + 1;
  }
}

// A flash part larger than 16 address lines reach: the lines above are the
// board's to hold low, so that the design's addresses are its low 64 KiB.
std::string beyond_lines(const Chip& chip) {
  // With 16 lines or fewer nothing is left over and the text is empty. A part with 17 lines gives
  // "A16 is held low", one with 19 gives "A16 to A18 are held low".
  const unsigned lines = chip.address_lines();
  if (lines <= 16) return std::string();
  return "; a design's 16 address lines reach its low 64 KiB: " +
         (lines == 17 ? std::string("A16 is") : "A16 to A" + std::to_string(lines - 1) + " are") +
         " held low on the board";
}

// Needs directives.chip to be set; check_directives tests that first. It runs for an unsound
// design too: an image size of 0 skips both size messages, and the strings are still held against
// the chip's width.
void check_chip(const Design& design, Findings& findings) {
  const DesignDirectives& directives = design.directives;
  const Chip& chip = *directives.chip;
  const std::string name = std::string("the ") + chip.name + " (" + shape_text(chip) + ")";
  // Told at the #chip unless "-c" gave the chip.
  const auto add = [&](Severity severity, const std::string& text) {
    if (directives.chip_from_switch || !directives.chip_given) {
      findings.add(severity, text);
    } else {
      findings.add(severity, directives.chip_origin, directives.chip_offset, text);
    }
  };
  // An image of exactly the chip's size gets no message. One of 65536 bytes on a chip of 32768 is
  // an error, and one of 8192 bytes there is a note that names the last filled address, 8192 - 1 =
  // 0x1FFF.
  if (design.image_size > chip.size) {
    std::string sized;
    if (design.sized_by) {
      const DesignString& by = *design.sized_by;
      // The needle is quoted as two characters. Its column is the sum of the argument's column,
      // the string's offset in the argument and the needle's offset in the string: 3 + 4 + 10
      // gives 17.
      sized = ", sized by " + quoted(std::string(by.text.text() + design.sized_at, 2)) + " at " +
              by.origin.where.text() + ":" +
              std::to_string(by.origin.column + by.offset + design.sized_at);
    }
    add(Severity::ERROR, "the image of " + std::to_string(design.image_size) + " bytes" + sized +
                             ", is larger than " + name + ", whose " +
                             std::to_string(chip.size) + " addresses take A0 to " +
                             directives.line_label(chip.address_lines() - 1));
  } else if (design.image_size > 0 && design.image_size < chip.size) {
    add(Severity::NOTE, "the image fills addresses 0000 to " + hex_text(design.image_size - 1, 4) +
                            " of " + name +
                            ": the rest reads blank (" + blank_text(chip.blank) +
                            ") on a chip programmed with the image alone" + beyond_lines(chip));
  }
  for (ListNode<DesignString>* node = design.strings.head(); node; node = node->next) {
    const DesignString& string = node->element;
    // Starts at the first bit the chip lacks: D4 for a width of 4, and no bit at all for a width
    // of 8. Each string is warned about once per missing bit, at the first token that sets it.
    for (unsigned bit = chip.width; bit < 8; ++bit) {
      if (!(string.sets & (1u << bit))) continue;
      findings.add(Severity::WARNING, string.origin, string.offset + string.set_at[bit],
                   "this string sets " + directives.data_label(bit) + ", which " + name +
                       " lacks: its data bits are D0 to D" + std::to_string(chip.width - 1));
    }
  }
}

// A vector's bits as a mask and their values; false when a bit can't be
// resolved, told at its place.
struct VectorBits {
  std::uint8_t care = 0;
  // Holds no 1 outside care. check_vector depends on this, as it compares the masked image byte
  // with the whole of want.
  std::uint8_t want = 0;
};

// With `conditions`, a word that names an address line is a condition on
// an input off the bus, passed over here.
bool resolve_bits(const Design& design, const TestVector& vector, bool conditions,
                  VectorBits& bits, Findings& findings) {
  const DesignDirectives& directives = design.directives;
  const Directive& directive = vector.directive;
  // A chip's missing data bits hold nothing to test: a byte gives the
  // bits it has.
  const std::uint8_t present = directives.chip ? directives.chip->data_mask() : 0xFF;
  // The chip's missing bits are masked out of both values instead of being refused: byte A5 with a
  // data mask of 0F gives care 0F and want 05.
  if (directive.has_byte) {
    bits.care = present;
    bits.want = static_cast<std::uint8_t>(directive.byte & present);
    return true;
  }
  for (ListNode<ExpectBit>* node = directive.bits.head(); node; node = node->next) {
    const ExpectBit& given = node->element;
    const std::size_t at = given.offset;
    Pin pin;
    bool active_low = false;
    // Signals are looked up before pin names, so a #name whose signal is spelled like a pin takes
    // precedence. vector_conditions uses the same order, and the two must agree on what a word
    // stands for.
    if (const SignalName* name = directives.find_signal(given.word.text())) {
      pin = name->pin;
      active_low = name->active_low;
    } else if (!read_pin(given.word.text(), std::strlen(given.word.text()), pin) || !pin.data) {
      findings.add(Severity::WARNING, vector.origin, at,
                   quoted(std::string(given.word.text())) +
                       " names no signal and no data bit: name it with #name, or give D0 to D7; "
                       "this vector is not checked");
      return false;
    }
    // A pin given by its number means its signal when one is named there:
    // "D0=active" of an active-low /RAM is D0=0.
    if (pin.data && !active_low) {
      if (const SignalName* name = directives.name_of(pin)) active_low = name->active_low;
    }
    if (!pin.data && conditions) continue;
    if (!pin.data) {
      std::ostringstream text;
      text << quoted(std::string(given.word.text())) << " names the address line " << pin
           << ": a vector gives data bits, its range the addresses; this vector is not checked";
      findings.add(Severity::WARNING, vector.origin, at, text.str());
      return false;
    }
    // Only possible with a chip, since present is FF without one; the message can therefore use
    // directives.chip.
    if (!(present & (1u << pin.bit))) {
      findings.add(Severity::WARNING, vector.origin, at,
                   directives.data_label(pin.bit) + " is no data bit of the " +
                       directives.chip->name + ": this vector is not checked");
      return false;
    }
    // ACTIVE and INACTIVE are turned into levels here. For an active-low signal ACTIVE satisfies
    // none of the three tests and gives 0, while INACTIVE gives 1; for any other signal it is the
    // reverse.
    const bool one = given.want == BitWant::ONE ||
                     (given.want == BitWant::ACTIVE && !active_low) ||
                     (given.want == BitWant::INACTIVE && active_low);
    const std::uint8_t mask = static_cast<std::uint8_t>(1u << pin.bit);
    const std::uint8_t value = one ? mask : 0;
    // A bit may be given twice if both agree, for instance once by pin and once by signal. The
    // care test has to come first, because a 0 in want means either an expected 0 or a bit not
    // given yet.
    if ((bits.care & mask) && (bits.want & mask) != value) {
      findings.add(Severity::WARNING, vector.origin, at,
                   directives.data_label(pin.bit) +
                       " is given twice, with both values: this vector is not checked");
      return false;
    }
    bits.care |= mask;
    bits.want = static_cast<std::uint8_t>(bits.want | value);
  }
  return true;
}

// "D0 /RAM_CS is 1 (inactive), expected 0 (active), set by d.xcl:4".
std::string bit_difference(const Design& design, const SetterPlaces& setters, unsigned bit,
                           bool read_one) {
  // Meant for a bit already known to be wrong: the expected level is taken as the opposite of the
  // one read, without a look at the vector.
  const SignalName* name = design.directives.name_of(Pin{true, bit});
  const auto level = [&](bool one) {
    std::string text = one ? "1" : "0";
    // A level is active when it differs from the active_low flag: 0 on an active-low signal is
    // active, and so is 1 on an active-high one. A bit with no name gets the bare level.
    if (name) text += (one != name->active_low) ? " (active)" : " (inactive)";
    return text;
  };
  return design.directives.data_label(bit) + " is " + level(read_one) + ", expected " +
         level(!read_one) + ", set by " +
         (setters.bit[bit].empty() ? std::string("no string") : setters.bit[bit]);
}

// The words of a CPU vector that name address lines: its conditions.
List<ExpectBit> vector_conditions(const DesignDirectives& directives, const Directive& directive) {
  List<ExpectBit> conditions;
  for (ListNode<ExpectBit>* node = directive.bits.head(); node; node = node->next) {
    const char* word = node->element.word.text();
    Pin pin;
    const SignalName* name = directives.find_signal(word);
    // A word that is a signal is judged by the signal's pin alone; read_pin is tried only when no
    // signal has that name. The words kept here go to read_span to narrow the addresses.
    const bool line = name ? !name->pin.data
                           : read_pin(word, std::strlen(word), pin) && !pin.data;
    if (line) conditions.append(node->element);
  }
  return conditions;
}

// The chip addresses of a vector of CPU addresses; false, told, when it
// can't be checked.
bool cpu_vector_addresses(const Design& design, const TestVector& vector,
                          ChipAddressSet& addresses, Findings& findings) {
  const DesignDirectives& directives = design.directives;
  const MemoryMap* map = directives.map.get();
  if (!map || map->bus.is_empty()) {
    findings.add(Severity::WARNING, vector.origin, vector.directive.range_offset + vector.offset,
                 "a CPU's address needs #bus: say which CPU lines the chip sees, as #bus A4-A0 "
                 "A15-A11; this vector is not checked");
    return false;
  }
  // The addresses that the map yields index the image bytes in check_vector, so the two sizes must
  // match exactly: a map of 13 inputs needs an image of 8192 bytes. With a smaller image the loop
  // there would read past its end.
  if (design.image_size != (std::uint32_t{1} << map->inputs)) {
    findings.add(Severity::WARNING, vector.origin, vector.offset,
                 "the map covers the chip's " + std::to_string(std::uint32_t{1} << map->inputs) +
                     " addresses and the image " + std::to_string(design.image_size) +
                     ": this vector is not checked");
    return false;
  }
  List<ChipCube> cubes;
  List<MapProblem> problems;
  if (!read_span(*map, vector.directive, true, vector_conditions(directives, vector.directive),
                 pin_names(directives), 0, cubes, problems)) {
    // Only the first problem is told, as one is enough to leave the vector unchecked. This relies
    // on read_span recording at least one problem whenever it returns false.
    const MapProblem& problem = problems.head()->element;
    std::string text = problem.text;
    // The problem's text can end in words that suit a line of the map; for a vector that ending is
    // swapped. The size comparison comes first because the subtraction is unsigned and would wrap
    // for a shorter text.
    const std::string line_tail = "this line counts for nothing";
    if (text.size() >= line_tail.size() &&
        text.compare(text.size() - line_tail.size(), line_tail.size(), line_tail) == 0) {
      text.replace(text.size() - line_tail.size(), line_tail.size(), "this vector is not checked");
    }
    findings.add(Severity::WARNING, vector.origin, vector.offset + problem.offset, text);
    return false;
  }
  addresses = ChipAddressSet(map->inputs);
  for (ListNode<ChipCube>* node = cubes.head(); node; node = node->next)
    addresses.add(node->element);
  return true;
}

// Needs a computed image, so callers reach it only for a sound design. The early returns leave
// checked and passed false. A vector that fails ends with checked true and passed false, and the
// summary's three counts rest on that difference.
void check_vector(const Design& design, const SetterPlaces& setters, TestVector& vector,
                  Findings& findings) {
  const Directive& directive = vector.directive;
  ChipAddressSet cpu_addresses;
  if (directive.cpu) {
    if (!cpu_vector_addresses(design, vector, cpu_addresses, findings)) return;
  } else if (directive.to >= design.image_size) {
    findings.add(Severity::WARNING, vector.origin, vector.offset,
                 "this vector's range reaches beyond the image, whose last address is " +
                     hex_text(design.image_size - 1, 4) + ": it is not checked");
    return;
  }
  VectorBits bits;
  if (!resolve_bits(design, vector, directive.cpu, bits, findings)) return;
  // Set only once the addresses and bits are both resolved, so that a vector given up with a
  // warning does not count as checked.
  vector.checked = true;
  const std::uint8_t* bytes = design.image.bytes();
  const MemoryMap* map = design.directives.map.get();
  std::uint32_t failing = 0;
  std::uint32_t count = 0;
  std::uint32_t first = 0;
  std::uint32_t first_cpu = 0;
  // Both sorts of vector are walked by chip address. A CPU range can map to scattered chip
  // addresses, so its walk starts at 0 and tests each address for membership; a plain vector stays
  // between from and to, where covers can still leave addresses out.
  const std::uint32_t low = directive.cpu ? 0 : directive.from;
  const std::uint32_t high = directive.cpu ? cpu_addresses.size() - 1 : directive.to;
  for (std::uint32_t address = low;; ++address) {
    const bool in = directive.cpu ? cpu_addresses.contains(address) : directive.covers(address);
    if (in) {
      ++count;
      // Bits outside care are ignored. With care 09 and want 08, a byte 0C passes because 0C & 09
      // is 08, and a byte 0D fails because 0D & 09 is 09.
      if ((bytes[address] & bits.care) != bits.want) {
        // A CPU vector's first failure is its lowest CPU address.
        const std::uint32_t cpu = directive.cpu ? map->bus.cpu_address(address) : address;
        // The increment counts every failure and also spots the first. Chip addresses need not
        // rise together with CPU addresses, so a later failure may still replace the stored one.
        // For a plain vector cpu equals address, which only rises, so the first failure stays.
        if (failing++ == 0 || cpu < first_cpu) {
          first = address;
          first_cpu = cpu;
        }
      }
    }
    // Tested after the body, so that high itself is examined and address never steps beyond it.
    if (address == high) break;
  }
  if (failing == 0) {
    vector.passed = true;
    return;
  }
  const std::string place =
      directive.cpu ? cpu_address_text(*map, first_cpu) + " (chip " +
                          chip_address_text(*map, first) + ")"
                    : hex_text(first, 4);
  std::string text = "this vector fails at ";
  text += count == 1 ? "its address " + place
                     : std::to_string(failing) + " of its " + std::to_string(count) +
                           " addresses, the first " + place;
  const std::uint8_t byte = bytes[first];
  text += ": there ";
  if (directive.has_byte)
    text += "the byte is " + hex_text(byte, 2) + ", expected " + hex_text(bits.want, 2) + ": ";
  // Keeps the bits that differ and that the vector cares about. Byte 0D against want 08 with care
  // 09 gives 05 & 09 = 01, so only D0 is described.
  const std::uint8_t wrong = static_cast<std::uint8_t>((byte ^ bits.want) & bits.care);
  const char* separator = "";
  for (unsigned bit = 0; bit < 8; ++bit) {
    if (!(wrong & (1u << bit))) continue;
    text += separator + bit_difference(design, setters, bit, (byte >> bit) & 1u);
    separator = "; ";
  }
  findings.add(Severity::ERROR, vector.origin, vector.offset, text);
}

// The sums to `out`, the SHA-1 to `sha1`.
void write_chip_checksums(std::ostream& out, std::string& sha1, const Design& design,
                          const Chip& chip, bool ones) {
  // The sums run over the chip's full size, not the image's. The SHA-1 is handed back instead of
  // printed, so that the caller can put it on a line of its own after the sums.
  const std::vector<std::uint8_t> bytes = chip_contents(design, chip, chip.size, ones);
  put_checksums(out, bytes.data(), bytes.size());
  sha1 = sha1_text(bytes.data(), bytes.size());
}

}  // namespace

std::vector<std::uint8_t> chip_contents(const Design& design, const Chip& chip,
                                        std::uint32_t size, bool ones) {
  // Every byte starts as blank and the image is laid over the front. With a data mask of 0F the
  // blank byte is 0F, not FF, as the missing bits read 0 throughout. An image of 200 bytes in a
  // size of 256 leaves bytes 200 to 255 blank, and a size below the image's cuts it off.
  std::vector<std::uint8_t> bytes(size, ones ? chip.data_mask() : 0);
  const std::uint32_t kept = design.image.size() < size ? design.image.size() : size;
  for (std::uint32_t k = 0; k < kept; ++k) {
    bytes[k] = static_cast<std::uint8_t>(design.image.bytes()[k] & chip.data_mask());
  }
  return bytes;
}

// The order matters: the switch settles the chip before check_chip and the vectors use it, and
// read_design_map runs before any vector, because cpu_vector_addresses takes the map from
// directives.map.
void check_directives(const CheckSwitches& switches, Design& design, Findings& findings) {
  DesignDirectives& directives = design.directives;
  take_chip_switch(switches, directives, findings);
  if (directives.chip) check_chip(design, findings);
  read_design_map(design, findings);
  std::size_t order = VECTOR_FILE_ORDER;
  // With no image, the vector files are still read, so that their unreadable lines are told and
  // their vectors counted. The design's own vectors stay unchecked and the map lines are not run.
  if (!design.sound) {
    for (ListNode<String>* node = switches.vector_files.head(); node; node = node->next)
      read_vector_file(node->element.text(), order, design, nullptr, findings);
    return;
  }
  // Built once and shared by the design's vectors, the files' vectors and the map lines.
  const SetterPlaces setters(design);
  for (ListNode<TestVector>* node = directives.vectors.head(); node; node = node->next) {
    check_vector(design, setters, node->element, findings);
  }
  for (ListNode<String>* node = switches.vector_files.head(); node; node = node->next)
    read_vector_file(node->element.text(), order, design, &setters, findings);
  check_map_lines(design, setters, findings);
}

void print_directive_summary(std::ostream& out, const Design& design) {
  const DesignDirectives& directives = design.directives;
  if (const Chip* chip = directives.chip) {
    out << "chip: " << *chip << ", blank " << chip->blank << ", " << chip->kind << ", from ";
    if (directives.chip_from_switch) {
      out << "-c\n";
    } else {
      out << "#chip at " << string_place(directives.chip_origin, directives.chip_offset) << '\n';
    }
    // An image larger than the chip gets no chip checksums, as chip_contents would silently cut it
    // to size.
    if (design.sound && design.image_size <= chip->size) {
      // Over the chip's whole size, the rest blank and the bits it lacks 0.
      out << "chip checksums over its " << chip->size << " bytes: ";
      std::string sha1;
      // When blank may read either way and part of the chip is left over, the contents have two
      // valid readings, so both sets are printed. If the image fills the chip there is nothing
      // left to fill, and one set is enough.
      if (chip->blank == BlankState::EITHER && design.image_size < chip->size) {
        std::string zeros;
        out << "the rest FF: ";
        write_chip_checksums(out, sha1, design, *chip, true);
        out << "; the rest 00: ";
        write_chip_checksums(out, zeros, design, *chip, false);
        out << "\nchip SHA-1, the rest FF: " << sha1 << "\nchip SHA-1, the rest 00: " << zeros;
      } else {
        // The fill is zeros only for a chip that blanks to zeros. An EITHER chip gets here only
        // when the image fills it, so the fill chosen for it has no effect.
        write_chip_checksums(out, sha1, design, *chip, chip->blank != BlankState::ZEROS);
        out << "\nchip SHA-1: " << sha1;
      }
      out << '\n';
    }
  }
  if (!directives.vectors.is_empty() || directives.file_vectors > 0) {
    // Vectors from files were let go after reading, so their counts come from the running totals;
    // the design's own are still in the list and are added one by one.
    std::size_t total = directives.file_vectors;
    std::size_t checked = directives.file_vectors_checked;
    std::size_t passed = directives.file_vectors_passed;
    for (ListNode<TestVector>* node = directives.vectors.head(); node; node = node->next) {
      ++total;
      checked += node->element.checked;
      passed += node->element.passed;
    }
    out << "test vectors: " << total << ", " << checked << " checked, " << passed << " passed";
    if (!design.sound) out << "; no image to check them against";
    out << '\n';
  }
  std::size_t lines = 0;
  std::size_t checked = 0;
  std::size_t passed = 0;
  for (ListNode<TestVector>* node = directives.map_lines.head(); node; node = node->next) {
    // The list also holds #bus and #free lines, which would inflate the total of map lines.
    if (node->element.directive.kind != DirectiveKind::MAP) continue;
    ++lines;
    checked += node->element.checked;
    passed += node->element.passed;
  }
  if (lines == 0) return;
  out << "map lines: " << lines << ", " << checked << " checked, " << passed << " passed";
  if (!design.sound) out << "; no image to check them against";
  out << '\n';
}

void print_chip_list(std::ostream& out) {
  out << "chip       size        blank     kind\n";
  for (std::size_t k = 0; k < CHIP_COUNT; ++k) {
    const Chip& chip = CHIP_TABLE[k];
    std::string name = chip.name;
    std::string shape = shape_text(chip);
    std::string blank = blank_text(chip.blank);
    // Pads to the widths of the heading: 11, 12 and 10. A text that reaches its column's width
    // gets one blank more than its length, so neighbouring columns never touch: a name of 6
    // characters becomes 11 long, one of 11 becomes 12.
    name.resize(name.size() < 11 ? 11 : name.size() + 1, ' ');
    shape.resize(shape.size() < 12 ? 12 : shape.size() + 1, ' ');
    blank.resize(blank.size() < 10 ? 10 : blank.size() + 1, ' ');
    out << name << shape << blank << chip.kind << '\n';
  }
  out << "Names match without case, maker's prefix letters (TMS27C256, N82S129) or a suffix\n"
         "of package letters or \"-\" and a speed grade (27C256-20, 82S129N). Blank FF or 00:\n"
         "the makers' parts differ, so both count as blank.\n";
}
