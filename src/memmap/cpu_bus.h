// cpu_bus.h - which CPU address line drives which chip address line, and addresses across it.
#ifndef FUSEMILL_MEMMAP_CPU_BUS_H
#define FUSEMILL_MEMMAP_CPU_BUS_H

#include <cstdint>
#include <string>

#include "memmap/chip_cube.h"
#include "support/list.h"

/// The CPU's address lines (A0 to A31) that a chip's address lines (A0 to
/// A15) carry. The CPU's lines that no chip line carries are lines the
/// chip doesn't see: addresses that differ in them alone reach the same
/// chip address.
class CpuBus {
 public:
  static const int NONE = -1;

  /// Whether no line is on the bus.
  bool is_empty() const { return chip_lines_ == 0; }
  /// Adds the pair; false, the bus unchanged, when either line is on it already.
  bool add(unsigned chip_line, unsigned cpu_line);
  /// The CPU line a chip line carries, or NONE.
  int cpu_of(unsigned chip_line) const { return cpu_of_[chip_line]; }
  /// The chip line a CPU line drives, or NONE.
  int chip_of(unsigned cpu_line) const { return chip_of_[cpu_line]; }
  /// The chip's lines on the bus, bit n for An.
  std::uint32_t chip_lines() const { return chip_lines_; }
  /// The lowest and highest CPU lines on the bus; meaningful when not empty.
  unsigned low_cpu_line() const { return low_; }
  unsigned top_cpu_line() const { return top_; }
  /// The CPU's addresses the bus spans: 2^(top line + 1), up to 2^32.
  std::uint64_t cpu_size() const { return std::uint64_t{2} << top_; }
  /// The bytes of CPU addresses one chip address decodes: 2^(low line).
  std::uint64_t grain() const { return std::uint64_t{1} << low_; }
  /// The chip address's bus lines set from a CPU address; the others 0.
  std::uint32_t chip_address(std::uint32_t cpu_address) const;
  /// The lowest CPU address that reaches the chip address's bus lines.
  std::uint32_t cpu_address(std::uint32_t chip_address) const;
  /// The chip cube of the CPU addresses whose lines in `mask` hold `value`
  /// (the bus lines among them fixed, the rest free).
  ChipCube chip_cube(std::uint32_t mask, std::uint32_t value) const;
  /// The chip cubes that together hold the chip addresses the CPU's
  /// addresses `from` to `to` reach.
  List<ChipCube> range_cubes(std::uint32_t from, std::uint32_t to) const;
  /// The CPU's lines on the bus as a reader names them, highest first:
  /// "A15 to A11", "A19 and A15 to A12".
  std::string cpu_lines_text() const;

 private:
  int cpu_of_[16] = {NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE,
                     NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE};
  int chip_of_[32] = {NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE,
                      NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE,
                      NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE, NONE};
  std::uint32_t chip_lines_ = 0;
  unsigned low_ = 0;
  unsigned top_ = 0;
};

#endif
