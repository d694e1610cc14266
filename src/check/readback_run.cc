// readback_run.cc - the image of a design against its read-backs, as a table and as a map.
#include "check/readback_run.h"

#include <cstring>
#include <sstream>
#include <string>

#include "check/burn_over.h"
#include "check/directive_check.h"
#include "check/image_compare.h"
#include "check/map_view.h"
#include "check/memory_map.h"
#include "check/setter_places.h"
#include "check/table_printer.h"
#include "check/verify.h"
#include "support/address_range.h"
#include "support/hex_digits.h"

namespace {

void program_finding(std::ostream& out, Severity severity, const std::string& text,
                     FindingCounts& counts) {
  Finding finding;
  finding.severity = severity;
  finding.text = String(text.c_str());
  out << finding;
  counts.count(severity);
}

std::string range_switch(const String& value) {
  return "-r" + std::string(value.text() ? value.text() : "");
}

// The findings of the -r switches. True when the table and the map are to
// be shown, with `range` the part of the image they show; false when the
// first -r gives no part of it.
bool read_range(const CheckSwitches& switches, const Design& design, std::ostream& out,
                FindingCounts& counts, AddressRange& range) {
  range.first = 0;
  range.last = design.image.size() - 1;
  ListNode<String>* first = switches.ranges.head();
  if (!first) return true;
  const std::string given = range_switch(first->element);
  for (ListNode<String>* node = first->next; node; node = node->next) {
    program_finding(out, Severity::WARNING,
                    "ignored: " + quoted(range_switch(node->element)) + ", a second -r; the first, " +
                        quoted(given) + ", counts",
                    counts);
  }
  if (!switches.truth_table && !switches.memory_map) {
    program_finding(out, Severity::NOTE,
                    quoted(given) + " limits -t and -m, and neither is given", counts);
  }
  AddressRange asked;
  if (read_address_range(first->element.text(), asked) >= 0) {
    program_finding(out, Severity::ERROR,
                    quoted(given) + " is no address range: write -r<from>-<to>, two hexadecimal "
                                    "addresses, the first not above the second",
                    counts);
    return false;
  }
  if (!design.sound) return false;
  if (asked.first > range.last) {
    std::ostringstream text;
    text << quoted(given) << " lies beyond the image, whose last address is ";
    put_hex(text, range.last, 4);
    program_finding(out, Severity::WARNING, text.str(), counts);
    return false;
  }
  range.first = asked.first;
  if (asked.last < range.last) range.last = asked.last;
  return true;
}

// With a chip that holds the image: the whole chip is compared, the rest
// blank, in the bits it has, and its blank state is the one the diagnoses
// take. A chip blank as FF or 00 alike keeps the image's size: the bytes
// beyond are blank when all read FF or all 00. `bytes` holds what `image`
// then points to.
void expect_chip(const Design& design, ExpectedImage& image, std::vector<std::uint8_t>& bytes) {
  const Chip* chip = design.directives.chip;
  if (!chip || chip->size < image.size) return;
  const bool ones = chip->blank != BlankState::ZEROS;
  const std::uint32_t size = chip->blank == BlankState::EITHER ? image.size : chip->size;
  bytes = chip_contents(design, *chip, size, ones);
  image.image_size = image.size;
  image.chip_size = chip->size;
  if (size > image.size) image.contents = "the image and the blank rest of the chip";
  image.bytes = bytes.data();
  image.size = size;
  image.mask = chip->data_mask();
  image.blank = ones ? chip->data_mask() : 0;
}

// The GAL pins the design's #pin lines give, for a read-back whose header
// has no pin table; a signal is a line, a bit or a #name.
void take_pins(const Design& design, ExpectedImage& image) {
  for (ListNode<TestVector>* node = design.directives.pins.head(); node; node = node->next) {
    const Directive& directive = node->element.directive;
    if (directive.kind != DirectiveKind::PIN) continue;
    const char* signal = directive.signal.text();
    Pin pin;
    if (!read_pin(signal, std::strlen(signal), pin)) {
      const SignalName* name = design.directives.find_signal(signal);
      if (!name) continue;
      pin = name->pin;
    }
    unsigned& slot = pin.data ? image.bit_pins[pin.bit] : image.line_pins[pin.bit];
    if (slot == 0) slot = directive.pin_number;
  }
}

}  // namespace

void check_readbacks(const CheckSwitches& switches, const Design& design, std::ostream& out,
                     FindingCounts& counts, std::string* checksums) {
  // "-v chip.hex" typed as two words: a -v with no name, as for -i.
  for (ListNode<String>* name = switches.detached.head(); name; name = name->next) {
    const std::string text = name->element.text();
    program_finding(out, Severity::ERROR,
                    "\"-v\" has no file name: no read-back is verified; write -v" + text +
                        " for -v " + text,
                    counts);
    ++counts.unreadable;
  }
  for (ListNode<String>* name = switches.detached_old_reads.head(); name; name = name->next) {
    const std::string text = name->element.text();
    program_finding(out, Severity::ERROR,
                    "\"-w\" has no file name: no read is held against the image; write -w" +
                        text + " for -w " + text,
                    counts);
    ++counts.unreadable;
  }
  const bool shows = switches.truth_table || switches.memory_map;
  const bool reads = !switches.readbacks.is_empty() || !switches.old_reads.is_empty();
  if (!reads && !shows && switches.ranges.is_empty()) return;
  AddressRange range;
  const bool in_range = read_range(switches, design, out, counts, range);
  if (!reads && !shows) return;
  if (!design.sound) {
    program_finding(out, Severity::NOTE, "no image to verify or show: the design has errors",
                    counts);
    return;
  }
  const SetterPlaces setters(design);
  ExpectedImage image{design.image.bytes(), design.image.size(), {}};
  for (unsigned d = 0; d < 8; ++d) image.setters[d] = setters.bit[d].c_str();
  for (ListNode<SignalName>* node = design.directives.names.head(); node; node = node->next) {
    const SignalName& name = node->element;
    const char*& slot = name.pin.data ? image.bit_names[name.pin.bit] : image.line_names[name.pin.bit];
    if (!slot) slot = name.signal.text();  // the first name of a pin counts
  }
  take_pins(design, image);
  std::vector<std::uint8_t> chip_bytes;
  expect_chip(design, image, chip_bytes);
  std::vector<std::uint8_t> free;
  if (const MemoryMap* map = design.directives.map.get()) {
    const ChipAddressSet addresses = map->free_addresses();
    free.resize(addresses.size());
    for (std::uint32_t a = 0; a < addresses.size(); ++a) free[a] = addresses.contains(a);
    image.free = free.data();
    image.free_size = addresses.size();
  }
  verify_readbacks(switches.readbacks, image, out, counts, checksums);
  const Chip* burnt = design.directives.chip;
  check_burn_over(switches.old_reads, image, burnt ? burnt->blank : BlankState::ONES, out, counts);
  if (!in_range) return;
  const DataBitNames names = design.directives.data_bit_names();
  if (switches.truth_table) {
    const Chip* chip = design.directives.chip;
    print_truth_table(out, design.image.bytes(), range.first, range.last, names,
                      chip ? chip->width : 8);
  }
  if (switches.memory_map) {
    unsigned bits = 0;
    for (ListNode<DesignString>* node = design.strings.head(); node; node = node->next) {
      bits |= node->element.sets;
    }
    const MemoryMap* map = design.directives.map.get();
    if (map && !map->bus.is_empty() && design.image_size == (std::uint32_t{1} << map->inputs)) {
      print_map_view(out, design, *map, bits);
    } else {
      print_memory_map(out, design.image.bytes(), range.first, range.last, bits, names);
    }
  }
}
