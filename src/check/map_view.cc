// map_view.cc - selects in CPU ranges, or as the patterns of a minimal cover.
#include "check/map_view.h"

#include <algorithm>
#include <string>
#include <vector>

#include "logic/minimize.h"
#include "memmap/map_reading.h"
#include "support/hex_digits.h"

namespace {

int cpu_digits(const CpuBus& bus) {
  const int digits = static_cast<int>((bus.top_cpu_line() + 4) / 4);
  return digits < 4 ? 4 : digits;
}

// The ranges of CPU addresses where the chip addresses of `active` are
// reached; false when there are more than `most`.
bool cpu_ranges(const CpuBus& bus, const TruthTable& active, std::size_t most,
                std::vector<std::pair<std::uint64_t, std::uint64_t>>& ranges) {
  std::vector<std::uint64_t> starts;
  for (std::uint32_t a = 0; a < active.size(); ++a) {
    if (active.get(a)) starts.push_back(bus.cpu_address(a));
  }
  // Chip address order need not be CPU address order, and the merge below compares a block only
  // with the last range, so the starts must ascend.
  std::sort(starts.begin(), starts.end());
  const std::uint64_t grain = bus.grain();
  for (std::uint64_t start : starts) {
    // With a grain of 2000 hex, starts 8000 and A000 merge: 9FFF + 1 is A000, so the range grows
    // to BFFF. The 64-bit sums keep a block ending at FFFFFFFF from wrapping to 0.
    if (!ranges.empty() && ranges.back().second + 1 == start) {
      ranges.back().second = start + grain - 1;
      continue;
    }
    // On false the ranges found so far stay in the vector, so the caller must not print them.
    if (ranges.size() == most) return false;
    ranges.push_back({start, start + grain - 1});
  }
  return true;
}

// A product as the CPU's address pattern and the inputs off the bus.
std::string pattern_text(const Design& design, const CpuBus& bus, Cube cube, unsigned inputs) {
  const int digits = cpu_digits(bus);
  std::string address;
  bool whole = true;
  for (int digit = digits - 1; digit >= 0 && whole; --digit) {
    unsigned fixed = 0;
    unsigned value = 0;
    for (unsigned k = 0; k < 4; ++k) {
      const unsigned cpu = static_cast<unsigned>(digit) * 4 + k;
      const int chip = cpu < 32 ? bus.chip_of(cpu) : CpuBus::NONE;
      // A digit's bit counts as fixed only if its CPU line reaches the chip and the product needs
      // it.
      if (chip == CpuBus::NONE || !((cube.mask >> chip) & 1u)) continue;
      fixed |= 1u << k;
      if ((cube.value >> chip) & 1u) value |= 1u << k;
    }
    if (fixed == 0) {
      address += 'x';
    } else if (fixed == 15) {
      address += UPPER_HEX_DIGITS[value];
    } else {
      // A product needing only A15 and A14 gives the top digit fixed = 12, which neither "x" nor
      // one hex digit can show, so the whole address is written as line values instead.
      whole = false;
    }
  }
  std::string text;
  if (whole) {
    text = address;
  } else {
    for (int cpu = 31; cpu >= 0; --cpu) {
      const int chip = bus.chip_of(static_cast<unsigned>(cpu));
      if (chip == CpuBus::NONE || !((cube.mask >> chip) & 1u)) continue;
      if (!text.empty()) text += ' ';
      text += "A" + std::to_string(cpu) + "=" + (((cube.value >> chip) & 1u) ? "1" : "0");
    }
    if (text.empty()) text = std::string(static_cast<std::size_t>(digits), 'x');
  }
  for (unsigned line = inputs; line-- > 0;) {
    if (bus.cpu_of(line) != CpuBus::NONE || !((cube.mask >> line) & 1u)) continue;
    const bool one = (cube.value >> line) & 1u;
    const SignalName* name = design.directives.name_of(Pin{false, line});
    if (name) {
      // For an active-low name a required 0 reads "active": one is false and active_low true, so
      // they differ.
      text += " " + std::string(name->signal.text()) + "=" +
              ((one != name->active_low) ? "active" : "inactive");
    } else {
      text += " " + std::string("A") + LOWER_HEX_DIGITS[line] + "=" + (one ? "1" : "0");
    }
  }
  return text;
}

// Whether the function changes with the address line.
bool hangs_on(const TruthTable& table, unsigned line) {
  const std::uint32_t bit = std::uint32_t{1} << line;
  for (std::uint32_t a = 0; a < table.size(); ++a) {
    // Looking only at addresses with the bit clear compares each pair once; the line must be below
    // the table's inputs so that its partner exists.
    if (!(a & bit) && table.get(a) != table.get(a | bit)) return true;
  }
  return false;
}

}  // namespace

void print_map_view(std::ostream& out, const Design& design, const MemoryMap& map, unsigned bits) {
  const unsigned inputs = map.inputs;
  out << "bit  active at, in the CPU's addresses (bus " << map.bus.cpu_lines_text() << ")\n";
  const std::uint8_t* bytes = design.image.bytes();
  for (unsigned bit = 0; bit < 8; ++bit) {
    if (!((bits >> bit) & 1u)) continue;
    const SignalName* name = design.directives.name_of(Pin{true, bit});
    const bool low = name && name->active_low;
    TruthTable active(inputs);
    // Addresses the map has beyond the image's end stay inactive.
    for (std::uint32_t a = 0; a < active.size() && a < design.image_size; ++a) {
      if ((((bytes[a] >> bit) & 1u) != 0) != low) active.set(a);
    }
    out << design.directives.data_label(bit);
    if (is_zero(active)) {
      out << "  none\n";
      continue;
    }
    // Ranges where the select hangs on the bus alone, else the patterns.
    bool bus_alone = true;
    for (unsigned line = 0; line < inputs; ++line) {
      // A range cannot show a condition on an input off the bus, so one such dependence rules
      // ranges out.
      if (map.bus.cpu_of(line) == CpuBus::NONE && hangs_on(active, line)) bus_alone = false;
    }
    std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges;
    if (bus_alone && cpu_ranges(map.bus, active, MAX_VIEW_RANGES, ranges)) {
      const int digits = cpu_digits(map.bus);
      out << "  active at";
      for (const auto& range : ranges) {
        out << ' ' << hex_text(static_cast<std::uint32_t>(range.first), digits) << '-'
            << hex_text(static_cast<std::uint32_t>(range.second), digits);
      }
      out << '\n';
      continue;
    }
    const Cover cover = minimize(active, TruthTable(inputs));
    const char* separator = "  active at ";
    for (ListNode<Cube>* node = cover.head(); node; node = node->next) {
      out << separator << pattern_text(design, map.bus, node->element, inputs);
      separator = ", ";
    }
    out << '\n';
  }
}
