// map_check.cc - the map's faults told at their lines, and its lines checked like vectors.
#include "check/map_check.h"

#include <string>

namespace {

// `source` is the position of a #map line in `map_lines`, counted from 0, and must lie below the
// length of that list, since the walk has no test for its end. `offset` is an output: where the
// directive starts within the returned origin, to which a problem's own offset is added.
const ArgOrigin& origin_of(const DesignDirectives& directives, std::size_t source,
                           std::size_t& offset) {
  std::size_t index = 0;
  ListNode<TestVector>* node = directives.map_lines.head();
  while (index < source) {
    node = node->next;
    ++index;
  }
  offset = node->element.offset;
  return node->element.origin;
}

// The same walk as origin_of, but it returns the entry itself, so that check_map_lines can write
// its `checked` and `passed`.
TestVector& line_entry(DesignDirectives& directives, std::size_t source) {
  ListNode<TestVector>* node = directives.map_lines.head();
  for (std::size_t index = 0; index < source; ++index) node = node->next;
  return node->element;
}

// What a select's failing addresses show: how many, the first by CPU
// address, and the selects wrong there.
struct Failure {
  std::uint32_t count = 0;
  bool found = false;
  std::uint32_t cpu = 0;
  std::uint32_t chip = 0;
  std::uint8_t wrong = 0;  ///< the selects wrong at the first address
};

// Callers go through the chip addresses upwards, but the bus may order CPU addresses differently,
// so the lowest CPU address is searched for rather than taken from the first call. With an empty
// bus the chip address stands in for it. The count grows on each call, also where the address
// isn't kept.
void note_failure(const MemoryMap& map, std::uint32_t chip, std::uint8_t wrong, Failure& failure) {
  ++failure.count;
  const std::uint32_t cpu = map.bus.is_empty() ? chip : map.bus.cpu_address(chip);
  if (failure.found && cpu >= failure.cpu) return;
  failure.found = true;
  failure.cpu = cpu;
  failure.chip = chip;
  failure.wrong = wrong;
}

std::string where(const MemoryMap& map, const Failure& failure) {
  return cpu_address_text(map, failure.cpu) + " (chip " + chip_address_text(map, failure.chip) +
         ")";
}

// "/SIO is inactive, expected active, set by map.xcl:14; ..."
std::string wrong_selects(const Design& design, const MapTarget& target,
                          const SetterPlaces& setters, std::uint32_t chip, std::uint8_t wrong) {
  std::string text;
  const std::uint8_t byte = design.image.bytes()[chip];
  for (unsigned bit = 0; bit < 8; ++bit) {
    if (!((wrong >> bit) & 1u)) continue;
    const bool one = (byte >> bit) & 1u;
    // A select is active where its bit differs from its active_low bit: a 0 with active_low set is
    // active, a 1 is inactive. Only wrong selects get here, so the expected state is the opposite
    // one.
    const bool active = one != (((target.active_low >> bit) & 1u) != 0);
    const SignalName* name = design.directives.name_of(Pin{true, bit});
    if (!text.empty()) text += "; ";
    text += std::string(name ? name->signal.text() : "D" + std::to_string(bit)) + " is " +
            (active ? "active, expected inactive" : "inactive, expected active") + ", set by " +
            (setters.bit[bit].empty() ? std::string("no string") : setters.bit[bit]);
  }
  return text;
}

}  // namespace

PinNames pin_names(const DesignDirectives& directives) {
  PinNames names;
  for (ListNode<SignalName>* node = directives.names.head(); node; node = node->next) {
    const SignalName& name = node->element;
    String& slot = name.pin.data ? names.data[name.pin.bit] : names.address[name.pin.bit];
    // The first name given to a pin stays; later ones for the same pin are passed over.
    if (slot.is_null()) slot = name.signal;
  }
  return names;
}

unsigned map_inputs(const Design& design) {
  if (design.directives.chip) return design.directives.chip->address_lines();
  if (design.image_size < 2) return 16;
  // Finds the fewest lines that reach the whole image, as 2 << (lines - 1) is 2 to the power of
  // `lines`: 8192 bytes give 13 lines, and so do 5000.
  unsigned lines = 1;
  while ((std::uint32_t{2} << (lines - 1)) < design.image_size) ++lines;
  return lines;
}

void read_design_map(Design& design, Findings& findings) {
  DesignDirectives& directives = design.directives;
  if (directives.map_lines.is_empty()) return;
  List<PlacedDirective> sources;
  std::size_t source = 0;
  for (ListNode<TestVector>* node = directives.map_lines.head(); node; node = node->next) {
    // The number stored here is the line's position in `map_lines`, which origin_of and line_entry
    // later turn back into the entry. Skipping a line here would shift the numbers of those after
    // it.
    sources.append(PlacedDirective{node->element.directive, source++});
  }
  List<MapProblem> problems;
  const PinNames names = pin_names(directives);
  std::shared_ptr<MemoryMap> map(
      new MemoryMap(read_memory_map(sources, names, map_inputs(design), problems)));
  for (ListNode<MapProblem>* node = problems.head(); node; node = node->next) {
    const MapProblem& problem = node->element;
    std::size_t lead = 0;
    const ArgOrigin& origin = origin_of(directives, problem.source, lead);
    std::string text = problem.text;
    // A problem between two lines gets its message in three parts: its text, the place of the
    // other line, and the tail.
    if (problem.other != MapProblem::NO_OTHER) {
      std::size_t other_lead = 0;
      const ArgOrigin& other = origin_of(directives, problem.other, other_lead);
      text += string_place(other, other_lead) + problem.tail;
    }
    findings.add(problem.warning ? Severity::WARNING : Severity::ERROR, origin,
                 lead + problem.offset, text);
  }
  // The map is stored even when problems were found, so a non-null map doesn't mean that its lines
  // had no errors.
  directives.map = map;
}

// Needs the map that read_design_map stores. The first pass checks the addresses each line holds,
// the second those that no line holds; a line keeps `passed` only if neither finds a fault with
// it.
void check_map_lines(Design& design, const SetterPlaces& setters, Findings& findings) {
  DesignDirectives& directives = design.directives;
  if (!directives.map || directives.map->lines.is_empty() || !design.sound) return;
  const MemoryMap& map = *directives.map;
  // The checks below index the image by chip address up to the map's size, so both must be equal:
  // 13 inputs ask for 8192 bytes, and a 5000-byte image stops here with its entries left unmarked.
  if (design.image_size != (std::uint32_t{1} << map.inputs)) {
    const TestVector& first = line_entry(directives, map.lines.head()->element.source);
    findings.add(Severity::WARNING, first.origin, first.offset,
                 "the map covers the chip's " + std::to_string(std::uint32_t{1} << map.inputs) +
                     " addresses and the image " + std::to_string(design.image_size) +
                     ": its lines are not checked");
    return;
  }
  const MapTarget target = map.target();
  const std::uint8_t* bytes = design.image.bytes();
  // The selects wrong at an address, as the whole map asks for them there.
  const auto wrong_at = [&](std::uint32_t chip) {
    std::uint8_t wrong = 0;
    for (unsigned bit = 0; bit < 8; ++bit) {
      if (!((map.selects >> bit) & 1u)) continue;
      const Level level = target.level(bit, chip);
      if (level == Level::FREE) continue;
      // The bit is compared as a plain 0 or 1, since target.value gives the level as the bit the
      // image should hold. Every select of the map is tested, so a line can also fail through a
      // select that it doesn't name.
      if ((((bytes[chip] >> bit) & 1u) != 0) != target.value(bit, level))
        wrong = static_cast<std::uint8_t>(wrong | 1u << bit);
    }
    return wrong;
  };
  ChipAddressSet covered(map.inputs);
  for (ListNode<MapArea>* node = map.lines.head(); node; node = node->next) {
    const MapArea& line = node->element;
    const ChipAddressSet held = map.held(line, target.free);
    // Gathered over all lines, as the second pass needs the addresses that none of them holds.
    covered.add_all(held);
    TestVector& entry = line_entry(directives, line.source);
    entry.checked = true;
    Failure failure;
    std::uint32_t count = 0;
    for (std::uint32_t chip = 0; chip < held.size(); ++chip) {
      if (!held.contains(chip)) continue;
      ++count;
      const std::uint8_t wrong = wrong_at(chip);
      if (wrong) note_failure(map, chip, wrong, failure);
    }
    // A line that holds no address has nothing to fail and passes too.
    if (!failure.found) {
      entry.passed = true;
      continue;
    }
    std::string text = "this line fails at ";
    // The short form depends on the addresses held, not on those failing: one failure among 256
    // still reads "1 of its 256 chip addresses".
    text += count == 1 ? where(map, failure)
                       : std::to_string(failure.count) + " of its " + std::to_string(count) +
                             " chip addresses, the first " + where(map, failure);
    findings.add(Severity::ERROR, entry.origin, entry.offset,
                 text + ": " + wrong_selects(design, target, setters, failure.chip, failure.wrong));
  }
  // Where no line holds and nothing is free, every select is inactive.
  covered.add_all(target.free);
  for (unsigned bit = 0; bit < 8; ++bit) {
    if (!((map.selects >> bit) & 1u)) continue;
    Failure failure;
    const std::uint8_t mask = static_cast<std::uint8_t>(1u << bit);
    for (std::uint32_t chip = 0; chip < covered.size(); ++chip) {
      // Just this select's bit is passed on, so the message leaves out other selects wrong at the
      // same address; they get their own turn of the loop.
      if (!covered.contains(chip) && (wrong_at(chip) & mask)) note_failure(map, chip, mask, failure);
    }
    if (!failure.found) continue;
    // The finding needs a line to stand at, and the first one that names the select serves. This
    // relies on each bit of map.selects coming from some line.
    const MapArea* first = nullptr;
    for (ListNode<MapArea>* node = map.lines.head(); node && !first; node = node->next) {
      if (node->element.selects & mask) first = &node->element;
    }
    TestVector& entry = line_entry(directives, first->source);
    // Takes back a pass from the first loop: the line's own addresses may be right while its
    // select is active elsewhere.
    entry.passed = false;
    std::string text = "this line's select is active where no #map line holds, at ";
    text += failure.count == 1 ? where(map, failure)
                               : std::to_string(failure.count) + " chip addresses, the first " +
                                     where(map, failure);
    findings.add(Severity::ERROR, entry.origin, entry.offset,
                 text + ": " + wrong_selects(design, target, setters, failure.chip, mask));
  }
}
