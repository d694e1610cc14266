// memory_map.cc - the ranges of each data bit, as a decoder's designer draws them.
#include "check/memory_map.h"

#include "support/hex_digits.h"

namespace {

void print_bit(std::ostream& out, const std::uint8_t* bytes, std::uint32_t first,
               std::uint32_t last, unsigned bit, const DataBitNames& names) {
  // An active-low signal is drawn where it is active: where its bit is 0.
  const unsigned flip = (names.active_low >> bit) & 1u;
  if (names.label[bit].empty()) {
    out << 'D' << bit << ' ';
  } else {
    out << names.label[bit] << (flip ? " (active at 0) " : " ");
  }
  std::uint64_t ranges = 0;
  std::uint64_t ones = 0;
  // Counted in 64 bits, so that a range ending at the last address ends.
  for (std::uint64_t address = first; address <= last;) {
    if ((((bytes[address] >> bit) & 1u) ^ flip) == 0) {
      ++address;
      continue;
    }
    std::uint64_t end = address;
    while (end < last && (((bytes[end + 1] >> bit) & 1u) ^ flip)) ++end;
    if (++ranges <= MAX_MAP_RANGES) {
      out << ' ';
      put_hex(out, static_cast<std::uint32_t>(address), 4);
      out << '-';
      put_hex(out, static_cast<std::uint32_t>(end), 4);
    }
    ones += end - address + 1;
    address = end + 1;
  }
  if (ranges == 0) out << " none";
  if (ranges > MAX_MAP_RANGES) {
    const std::uint64_t more = ranges - MAX_MAP_RANGES;
    out << " and " << more << (more == 1 ? " more range" : " more ranges");
  }
  out << "  " << ones << (ones == 1 ? " address\n" : " addresses\n");
}

}  // namespace

void print_memory_map(std::ostream& out, const std::uint8_t* bytes, std::uint32_t first,
                      std::uint32_t last, unsigned bits, const DataBitNames& names) {
  out << (names.active_low & bits
              ? "bit  addresses where it is 1, or an active-low signal 0 (active)\n"
              : "bit  addresses where it is 1\n");
  for (unsigned bit = 0; bit < 8; ++bit) {
    if ((bits >> bit) & 1u) print_bit(out, bytes, first, last, bit, names);
  }
}
