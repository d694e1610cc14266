// cpu_bus.cc - addresses carried between the CPU's lines and the chip's.
#include "memmap/cpu_bus.h"

// Keeps a one-to-one pairing of chip lines and CPU lines in two arrays that mirror each other, and
// carries addresses, cubes and ranges across it. Adding a pair is the only step that changes the
// pairing. The translations walk the 16 chip lines and drop whatever has no partner; a range is
// first cut into CPU blocks, which then go through the cube translation.
bool CpuBus::add(unsigned chip_line, unsigned cpu_line) {
  if (chip_line >= 16 || cpu_line >= 32) return false;
  if (cpu_of_[chip_line] != NONE || chip_of_[cpu_line] != NONE) return false;
  // Both bounds must be settled before chip_lines_ gets its new bit, since is_empty() reads that
  // field and the first pair has to set both.
  if (is_empty() || cpu_line < low_) low_ = cpu_line;
  if (is_empty() || cpu_line > top_) top_ = cpu_line;
  cpu_of_[chip_line] = static_cast<int>(cpu_line);
  chip_of_[cpu_line] = static_cast<int>(chip_line);
  chip_lines_ |= 1u << chip_line;
  return true;
}

std::uint32_t CpuBus::chip_address(std::uint32_t cpu_address) const {
  std::uint32_t address = 0;
  for (unsigned line = 0; line < 16; ++line) {
    if (cpu_of_[line] != NONE && ((cpu_address >> cpu_of_[line]) & 1u)) address |= 1u << line;
  }
  return address;
}

std::uint32_t CpuBus::cpu_address(std::uint32_t chip_address) const {
  std::uint32_t address = 0;
  for (unsigned line = 0; line < 16; ++line) {
    if (cpu_of_[line] != NONE && ((chip_address >> line) & 1u)) address |= 1u << cpu_of_[line];
  }
  return address;
}

ChipCube CpuBus::chip_cube(std::uint32_t mask, std::uint32_t value) const {
  ChipCube cube;
  for (unsigned line = 0; line < 16; ++line) {
    if (cpu_of_[line] == NONE || !((mask >> cpu_of_[line]) & 1u)) continue;
    cube.mask |= 1u << line;
    if ((value >> cpu_of_[line]) & 1u) cube.value |= 1u << line;
  }
  return cube;
}

List<ChipCube> CpuBus::range_cubes(std::uint32_t from, std::uint32_t to) const {
  // The range split into aligned blocks, each a cube of the CPU's lines:
  // its lines above the block's size fixed, those below free.
  List<ChipCube> cubes;
  std::uint64_t at = from;
  // Held in 64 bits because a range up to 0xFFFFFFFF ends at 2^32.
  const std::uint64_t end = std::uint64_t{to} + 1;
  while (at < end) {
    unsigned size = 0;
    // Doubles the block while its start stays aligned and it still fits: 0x1800 to 0x4FFF becomes
    // 0x1800-0x1FFF, 0x2000-0x3FFF and 0x4000-0x4FFF.
    while (size < 32 && (at & ((std::uint64_t{2} << size) - 1)) == 0 &&
           at + (std::uint64_t{2} << size) <= end) {
      ++size;
    }
    const std::uint64_t block = std::uint64_t{1} << size;
    const std::uint32_t mask = static_cast<std::uint32_t>(~(block - 1));
    // Blocks that differ only in CPU lines off the bus give equal cubes, so the list can hold
    // duplicates.
    cubes.append(chip_cube(mask, static_cast<std::uint32_t>(at) & mask));
    at += block;
  }
  return cubes;
}

std::string CpuBus::cpu_lines_text() const {
  // Runs of lines, highest first, joined as a list is read.
  List<std::string> runs;
  for (int line = 31; line >= 0;) {
    if (chip_of_[line] == NONE) {
      --line;
      continue;
    }
    int low = line;
    while (low > 0 && chip_of_[low - 1] != NONE) --low;
    std::string run = "A" + std::to_string(line);
    if (low < line) run += " to A" + std::to_string(low);
    runs.append(run);
    line = low - 1;
  }
  std::string text;
  for (ListNode<std::string>* node = runs.head(); node; node = node->next) {
    if (node != runs.head()) text += node->next ? ", " : " and ";
    text += node->element;
  }
  return text;
}
