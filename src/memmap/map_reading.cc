// map_reading.cc - the map's directives resolved against the bus, the names and the chip.
#include "memmap/map_reading.h"

#include <cstring>
#include <sstream>
#include <vector>

#include "directive/pin.h"
#include "support/hex_digits.h"

namespace {

// Turns the directives of a memory map into sets of chip cubes, and appends what is wrong to a
// problem list instead of stopping. The bus comes first, since CPU ranges are translated through
// it; the map and free areas follow, and the search for selects that clash runs last, over the
// finished map. Each directive is worked out in a local copy and stored only when all of it
// resolved, so a faulty one adds nothing to the map.
int cpu_digits(const MemoryMap& map) {
  const unsigned bits = map.bus.is_empty() ? 16 : map.bus.top_cpu_line() + 1;
  // Rounds up to whole hex digits, with four as the least: a top line of A19 makes 20 bits and 5
  // digits, while A11 makes 12 bits and 3 digits, widened to 4.
  const int digits = static_cast<int>((bits + 3) / 4);
  return digits < 4 ? 4 : digits;
}

std::string line_name(unsigned line) {
  std::ostringstream text;
  text << Pin{false, line};
  return text.str();
}

// "2 KiB", "16-byte": the size of one chip address's share of the CPU's.
std::string grain_text(std::uint64_t grain) {
  // A grain is a power of two, so the shifts lose nothing: 1 << 11 prints as 2 KiB and 1 << 20 as
  // 1 MiB.
  if (grain < 1024) return std::to_string(grain) + "-byte";
  if (grain < (std::uint64_t{1} << 20)) return std::to_string(grain >> 10) + " KiB";
  if (grain < (std::uint64_t{1} << 30)) return std::to_string(grain >> 20) + " MiB";
  return std::to_string(grain >> 30) + " GiB";
}

// Fills the caller's map and problem list through references, so these and the names must outlive
// the reader. The constructor stores the input count because add_bus checks chip lines against it.
class MapReader {
 public:
  MapReader(const PinNames& names, unsigned inputs, List<MapProblem>& problems, MemoryMap& map)
      : names_(names), problems_(problems), map_(map) {
    map_.inputs = inputs;
  }

  void error(std::size_t source, std::size_t offset, const std::string& text) {
    MapProblem problem;
    problem.source = source;
    problem.offset = offset;
    problem.text = text;
    problems_.append(problem);
  }

  void add_bus(const PlacedDirective& placed) {
    // The pairs go into a copy that replaces the map's bus only after the last one fits; a failure
    // halfway leaves the earlier bus as it was. Since the copy starts from the present bus,
    // several #bus directives add up.
    CpuBus bus = map_.bus;
    for (ListNode<BusLine>* node = placed.directive.bus.head(); node; node = node->next) {
      const BusLine& line = node->element;
      if (line.chip >= map_.inputs) {
        return error(placed.source, 0,
                     "the chip's " + line_name(line.chip) + " is on this bus, but its address "
                     "lines are A0 to " + line_name(map_.inputs - 1) + ": this #bus counts for "
                     "nothing");
      }
      if (!bus.add(line.chip, line.cpu)) {
        return error(placed.source, line.offset,
                     "the chip's " + line_name(line.chip) + " or the CPU's A" +
                         std::to_string(line.cpu) + " is on the bus already: this #bus counts "
                         "for nothing");
      }
    }
    map_.bus = bus;
  }

  // The select a #map's word names: a data bit's #name ("/SIO"), or a
  // named data bit by its pin ("D3").
  bool resolve_select(const PlacedDirective& placed, const MapSignal& signal, unsigned& bit) {
    const char* word = signal.word.text();
    // Names are tried before pins, so a word that is one bit's name and also spells another bit's
    // pin means the named bit.
    for (unsigned d = 0; d < 8; ++d) {
      if (!names_.data[d].is_null() && std::strcmp(names_.data[d].text(), word) == 0) {
        bit = d;
        return true;
      }
    }
    Pin pin;
    if (read_pin(word, std::strlen(word), pin) && pin.data && !names_.data[pin.bit].is_null()) {
      bit = pin.bit;
      return true;
    }
    std::string text = "\"" + std::string(word) + "\" is no data bit named by #name: ";
    bool address = false;
    // The address names are searched only to choose the message; the word is refused either way.
    for (unsigned line = 0; line < 16; ++line) {
      address = address || (!names_.address[line].is_null() &&
                            std::strcmp(names_.address[line].text(), word) == 0);
    }
    if (address) {
      text += "it names an address line, and a select is a data bit; this #map counts for nothing";
    } else {
      text += "name the select's data bit, as #name D3 " + std::string(word) +
              "; this #map counts for nothing";
    }
    error(placed.source, signal.offset, text);
    return false;
  }

  // Resolves the selects first and the range second, and each of those steps reports its own
  // problem before this one gives up. The flag is shared by all calls, so a missing bus is told
  // once, at the first #map, and later ones are dropped silently.
  void add_line(const PlacedDirective& placed, bool& told_no_bus) {
    const Directive& directive = placed.directive;
    if (map_.bus.is_empty()) {
      if (!told_no_bus) {
        error(placed.source, 0,
              "#map without #bus: say which CPU lines the chip sees, as #bus A4-A0 A15-A11; "
              "no #map counts");
      }
      told_no_bus = true;
      return;
    }
    MapArea area(directive, placed.source);
    for (ListNode<MapSignal>* node = directive.signals.head(); node; node = node->next) {
      unsigned bit = 0;
      if (!resolve_select(placed, node->element, bit)) return;
      area.selects = static_cast<std::uint8_t>(area.selects | 1u << bit);
    }
    if (!read_span(map_, directive, true, directive.bits, names_, placed.source, area.cubes,
                   problems_)) {
      return;
    }
    map_.lines.append(area);
    // Gathers the selects of accepted lines only; find_overlaps passes over pairs that are not
    // both in here.
    map_.selects = static_cast<std::uint8_t>(map_.selects | area.selects);
  }

  void add_free(const PlacedDirective& placed) {
    const Directive& directive = placed.directive;
    MapArea area(directive, placed.source);
    // Unlike a #map, a #free works without a bus: its range is then read as the chip's own
    // addresses, as it is when chip_range is set.
    const bool cpu = !map_.bus.is_empty() && !directive.chip_range;
    if (!read_span(map_, directive, cpu, directive.bits, names_, placed.source, area.cubes,
                   problems_)) {
      return;
    }
    map_.frees.append(area);
  }

  void set_polarity() {
    // Looks at every named data bit, whether or not a #map selects it; an unnamed bit is left
    // unmarked.
    for (unsigned d = 0; d < 8; ++d) {
      if (!names_.data[d].is_null() && is_active_low(names_.data[d].text()))
        map_.active_low = static_cast<std::uint8_t>(map_.active_low | 1u << d);
    }
  }

  // For each pair of selects in use, takes the chip addresses where both are active, removes the
  // free ones and those one line gives to both, and warns at the lowest CPU address left. A pair
  // gets at most one warning, however many addresses clash.
  void find_overlaps() {
    if (map_.lines.is_empty()) return;
    const MapTarget target = map_.target();
    // Each line's addresses once: a pair of selects looks at every line.
    std::vector<ChipAddressSet> areas;
    for (ListNode<MapArea>* node = map_.lines.head(); node; node = node->next)
      areas.push_back(map_.area(node->element));
    for (unsigned s = 0; s < 8; ++s) {
      for (unsigned t = s + 1; t < 8; ++t) {
        if (!((map_.selects >> s) & (map_.selects >> t) & 1u)) continue;
        ChipAddressSet both = target.active[s];
        both.keep_also_in(target.active[t]);
        both.remove_all(target.free);
        const std::uint8_t pair = static_cast<std::uint8_t>(1u << s | 1u << t);
        std::size_t index = 0;
        for (ListNode<MapArea>* node = map_.lines.head(); node; node = node->next, ++index) {
          // A line that names both selects shares its addresses on purpose. For bits 1 and 3 the
          // pair is 0b1010, so a line with selects 0b1011 clears its addresses while one with
          // 0b0010 clears none.
          if ((node->element.selects & pair) == pair) both.remove_all(areas[index]);
        }
        std::uint32_t chip = 0;
        bool found = false;
        const std::uint32_t cpu = first_address(map_, both, chip, found);
        if (found) overlap(s, t, chip, cpu);
      }
    }
  }

 private:
  // Returns the first line, in the order they were added, that has the select and holds the chip
  // address, or null when there is none. The pointer leads into the map's own list, so it must not
  // be kept past a change to that list.
  const MapArea* first_holding(unsigned bit, std::uint32_t chip) const {
    for (ListNode<MapArea>* node = map_.lines.head(); node; node = node->next) {
      if (!((node->element.selects >> bit) & 1u)) continue;
      for (ListNode<ChipCube>* cube = node->element.cubes.head(); cube; cube = cube->next) {
        if (cube->element.contains(chip)) return &node->element;
      }
    }
    return nullptr;
  }

  void overlap(unsigned s, unsigned t, std::uint32_t chip, std::uint32_t cpu) {
    const MapArea* first = first_holding(s, chip);
    const MapArea* second = first_holding(t, chip);
    // The message names a line for each select, so nothing is told when either is not found.
    if (!first || !second) return;
    // Puts the warning at the line with the higher source and lets it point back to the lower one,
    // whichever select each belongs to.
    if (first->source > second->source) {
      const MapArea* swap = first;
      first = second;
      second = swap;
    }
    MapProblem problem;
    problem.warning = true;
    problem.source = second->source;
    problem.offset = 0;
    problem.text = std::string(names_.data[s].text()) + " and " + names_.data[t].text() +
                   " are both active at " + cpu_address_text(map_, cpu) + " (chip " +
                   chip_address_text(map_, chip) + "), by this line and the one at ";
    // The text breaks off after "the one at " so that the other line's place can be put between it
    // and the tail.
    problem.other = first->source;
    problem.tail = ": two chips would drive the bus; name both on one line if they share it, "
                   "or free a state the CPU never makes with #free and its conditions";
    problems_.append(problem);
  }

  const PinNames& names_;
  List<MapProblem>& problems_;
  MemoryMap& map_;
};

// The range split into aligned blocks of the chip's own lines.
List<ChipCube> chip_range_cubes(std::uint32_t from, std::uint32_t to) {
  // With each line paired to its own number, the CPU range splitter serves chip addresses too. All
  // 16 lines are on this bus, so the cubes can fix lines the chip lacks; read_span masks those
  // off.
  CpuBus identity;
  for (unsigned line = 0; line < 16; ++line) identity.add(line, line);
  return identity.range_cubes(from, to);
}

// What a directive's conditions fix, one bit per chip address line. As in a cube, value is 0
// outside mask, and read_span relies on that when it merges the two.
struct Condition {
  std::uint32_t mask = 0;
  std::uint32_t value = 0;
};

// Folds the conditions into one mask and value and stops at the first that fails. What was
// gathered by then stays in the condition, so a caller must drop it on false.
bool resolve_conditions(const MemoryMap& map, bool cpu, const List<ExpectBit>& conditions,
                        const PinNames& names, std::size_t source, Condition& condition,
                        List<MapProblem>& problems) {
  // Returns false so that a failing check can report and leave in one statement.
  const auto fail = [&](std::size_t offset, const std::string& text) {
    MapProblem problem;
    problem.source = source;
    problem.offset = offset;
    problem.text = text;
    problems.append(problem);
    return false;
  };
  for (ListNode<ExpectBit>* node = conditions.head(); node; node = node->next) {
    const ExpectBit& given = node->element;
    const char* word = given.word.text();
    int line = -1;
    // As with selects, a name wins over a pin; the pin is read only when no address line has the
    // word as its name.
    for (unsigned k = 0; k < 16 && line < 0; ++k) {
      if (!names.address[k].is_null() && std::strcmp(names.address[k].text(), word) == 0)
        line = static_cast<int>(k);
    }
    Pin pin;
    if (line < 0 && read_pin(word, std::strlen(word), pin) && !pin.data)
      line = static_cast<int>(pin.bit);
    if (line < 0) {
      return fail(given.offset, "\"" + std::string(word) +
                                    "\" names no input: a condition is an address line off the "
                                    "bus, by its #name (#name Ac /MREQ) or its pin (Ac=0); this "
                                    "line counts for nothing");
    }
    const unsigned at = static_cast<unsigned>(line);
    if (at >= map.inputs) {
      return fail(given.offset, "\"" + std::string(word) + "\" is " + line_name(at) +
                                    ", which the chip lacks: its address lines are A0 to " +
                                    line_name(map.inputs - 1) + "; this line counts for nothing");
    }
    // A CPU address already decides the bus lines, so only chip lines off the bus may be
    // conditions there. For a chip range this check is passed over and any line of the chip will
    // do.
    if (cpu && map.bus.cpu_of(at) != CpuBus::NONE) {
      return fail(given.offset, "\"" + std::string(word) + "\" is " + line_name(at) +
                                    ", on the bus as the CPU's A" +
                                    std::to_string(map.bus.cpu_of(at)) +
                                    ": the address gives it; this line counts for nothing");
    }
    const bool low = !names.address[at].is_null() && is_active_low(names.address[at].text());
    // Turns the wanted state into a level. Where the name is active low, ACTIVE gives 0 and
    // INACTIVE gives 1; otherwise it is the reverse, and an unnamed line counts as active high.
    // Any other want but ONE gives 0.
    const bool one = given.want == BitWant::ONE ||
                     (given.want == BitWant::ACTIVE && !low) ||
                     (given.want == BitWant::INACTIVE && low);
    const std::uint32_t bit = 1u << at;
    // Giving a line twice with the same value is accepted; only opposite values fail.
    if ((condition.mask & bit) && ((condition.value & bit) != 0) != one) {
      return fail(given.offset, line_name(at) +
                                    " is given twice, with both values: this line counts for "
                                    "nothing");
    }
    condition.mask |= bit;
    if (one) condition.value |= bit;
  }
  return true;
}

}  // namespace

std::string cpu_address_text(const MemoryMap& map, std::uint32_t address) {
  return "0x" + hex_text(address, cpu_digits(map));
}

std::string chip_address_text(const MemoryMap& map, std::uint32_t address) {
  // One digit for every four lines, rounded up, so 11 inputs give 3 digits.
  return hex_text(address, static_cast<int>((map.inputs + 3) / 4));
}

// Scans the whole set because CPU order can differ from chip order. If A15 drives chip A0 and A4
// drives chip A1, chip address 2 lies at 0x10 and comes before chip address 1 at 0x8000. For an
// empty set it returns 0 with found false and leaves chip_address untouched.
std::uint32_t first_address(const MemoryMap& map, const ChipAddressSet& set,
                            std::uint32_t& chip_address, bool& found) {
  found = false;
  std::uint32_t best = 0;
  for (std::uint32_t address = 0; address < set.size(); ++address) {
    if (!set.contains(address)) continue;
    const std::uint32_t cpu = map.bus.is_empty() ? address : map.bus.cpu_address(address);
    if (!found || cpu < best) {
      best = cpu;
      chip_address = address;
    }
    found = true;
  }
  return best;
}

// Checks the range against the address space, then the grain, then the conditions, and only after
// that appends cubes. A false return means exactly one problem was added and cubes is unchanged.
bool read_span(const MemoryMap& map, const Directive& directive, bool cpu,
               const List<ExpectBit>& conditions, const PinNames& names, std::size_t source,
               List<ChipCube>& cubes, List<MapProblem>& problems) {
  const auto fail = [&](const std::string& text) {
    MapProblem problem;
    problem.source = source;
    problem.offset = directive.range_offset;
    problem.text = text + "; this line counts for nothing";
    problems.append(problem);
    return false;
  };
  if (cpu && map.bus.is_empty()) {
    return fail("a CPU's address needs #bus: say which CPU lines the chip sees, as #bus A4-A0 "
                "A15-A11");
  }
  std::ostringstream written;
  write_range(written, directive);
  const std::string range = written.str();
  // Needs 64 bits, as a bus with A31 on it spans 2^32 addresses.
  const std::uint64_t size =
      cpu ? map.bus.cpu_size() : std::uint64_t{1} << map.inputs;
  const std::string last = cpu ? cpu_address_text(map, static_cast<std::uint32_t>(size - 1))
                               : hex_text(size - 1, 4);
  if (directive.to >= size) {
    return fail(range + " lies beyond " +
                (cpu ? "the bus, whose CPU lines " + map.bus.cpu_lines_text() + " reach " + last
                     : "the chip's last address, " + last));
  }
  // A vector's CPU addresses reach whatever chip addresses they reach; a
  // #map or #free must be met at each CPU address it holds.
  if (cpu && directive.kind != DirectiveKind::EXPECT) {
    const std::uint64_t grain = map.bus.grain();
    const std::string sees = "the PROM sees " + map.bus.cpu_lines_text() + " alone";
    const int digits = cpu_digits(map);
    if (directive.free_bits) {
      // Shifting a 32-bit value by 32 is undefined, so eight digits get their mask written out;
      // four digits give 0xFFFF.
      const std::uint32_t written_bits =
          directive.digits >= 8 ? 0xFFFFFFFFu : (std::uint32_t{1} << (4 * directive.digits)) - 1;
      // Every written bit below the grain has to be free. With a grain of 0x800 and free bits
      // 0xFF, bits 8 to 10 are still fixed although the chip can't see them, and the line fails.
      if (~directive.free_bits & written_bits & static_cast<std::uint32_t>(grain - 1)) {
        return fail(range + " gives CPU lines below A" + std::to_string(map.bus.low_cpu_line()) +
                    ": " + sees + ", so write x for their digits or give a range");
      }
    } else {
      const std::uint64_t from = directive.from;
      const std::uint64_t end = std::uint64_t{directive.to} + 1;
      // Rounds the start down to the grain: with 0x800, a range 1900-2FFF gives 0x1800, and the
      // message offers 1800-2FFF or 2000-2FFF. The second is left out when nothing of the range
      // would remain.
      const std::uint64_t down = from & ~(grain - 1);
      if (from != down) {
        std::string text = range + " doesn't start on a " + grain_text(grain) + " boundary: " +
                           sees + "; " + hex_text(down, digits) + "-" +
                           hex_text(directive.to, digits);
        if (down + grain < end) {
          text += " or " + hex_text(down + grain, digits) + "-" + hex_text(directive.to, digits);
        }
        return fail(text);
      }
      // Works on the address after the last: with a grain of 0x800, 1000-2BFF ends at 0x2C00,
      // rounded down to 0x2800, and the message offers 1000-27FF or 1000-2FFF. The shorter is left
      // out when it would be empty.
      const std::uint64_t end_down = end & ~(grain - 1);
      if (end != end_down) {
        std::string text = range + " doesn't end on a " + grain_text(grain) + " boundary: " +
                           sees + "; ";
        if (end_down > from) {
          text += hex_text(directive.from, digits) + "-" + hex_text(end_down - 1, digits) + " or ";
        }
        text += hex_text(directive.from, digits) + "-" + hex_text(end_down + grain - 1, digits);
        return fail(text);
      }
    }
  }
  Condition condition;
  if (!resolve_conditions(map, cpu, conditions, names, source, condition, problems)) return false;
  List<ChipCube> spans = directive.free_bits ? List<ChipCube>()
                        : cpu ? map.bus.range_cubes(directive.from, directive.to)
                              : chip_range_cubes(directive.from, directive.to);
  // A pattern with free digits is a single cube as it stands, so it skips the split into blocks
  // that a plain range needs.
  if (directive.free_bits) {
    const std::uint32_t fixed = ~directive.free_bits;
    if (cpu) {
      spans.append(map.bus.chip_cube(fixed, directive.from));
    } else {
      ChipCube cube;
      cube.mask = fixed & static_cast<std::uint32_t>(size - 1);
      cube.value = directive.from & cube.mask;
      spans.append(cube);
    }
  }
  for (ListNode<ChipCube>* node = spans.head(); node; node = node->next) {
    ChipCube cube = node->element;
    cube.mask &= static_cast<std::uint32_t>((std::uint64_t{1} << map.inputs) - 1);
    // ChipCube::contains compares against the whole value, so a bit left outside the mask would
    // make the cube hold no address.
    cube.value &= cube.mask;
    const std::uint32_t shared = cube.mask & condition.mask;
    // A cube that fixes a line against the condition holds none of the wanted addresses and is
    // dropped; the rest are narrowed. On 12 inputs, chip range 000-7FF with A10=1 turns mask
    // 0x800, value 0 into mask 0xC00, value 0x400. CPU spans can't clash here, as their conditions
    // are off the bus.
    if ((cube.value & shared) != (condition.value & shared)) continue;
    cube.mask |= condition.mask;
    cube.value |= condition.value;
    cubes.append(cube);
  }
  return true;
}

MemoryMap read_memory_map(const List<PlacedDirective>& directives, const PinNames& names,
                          unsigned inputs, List<MapProblem>& problems) {
  MemoryMap map;
  MapReader reader(names, inputs, problems, map);
  // A pass of its own for the bus lets a #map or #free stand above the #bus it depends on.
  // Directives of kinds other than these three are passed over.
  for (ListNode<PlacedDirective>* node = directives.head(); node; node = node->next) {
    if (node->element.directive.kind == DirectiveKind::BUS) reader.add_bus(node->element);
  }
  reader.set_polarity();
  bool told_no_bus = false;
  for (ListNode<PlacedDirective>* node = directives.head(); node; node = node->next) {
    const DirectiveKind kind = node->element.directive.kind;
    if (kind == DirectiveKind::MAP) reader.add_line(node->element, told_no_bus);
    if (kind == DirectiveKind::FREE) reader.add_free(node->element);
  }
  reader.find_overlaps();
  return map;
}
