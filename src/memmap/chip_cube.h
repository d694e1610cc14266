// chip_cube.h - a set of chip addresses with some address lines fixed, and a set of any addresses.
#ifndef FUSEMILL_MEMMAP_CHIP_CUBE_H
#define FUSEMILL_MEMMAP_CHIP_CUBE_H

#include <cstdint>
#include <vector>

/// The chip addresses whose lines in `mask` hold the values in `value`;
/// the other lines take every value.
struct ChipCube {
  std::uint32_t mask = 0;
  std::uint32_t value = 0;  ///< 0 outside `mask`

  bool contains(std::uint32_t address) const { return (address & mask) == value; }
};

/// Any set of the 2^inputs addresses of a chip of up to 16 address lines,
/// a bit each.
class ChipAddressSet {
 public:
  explicit ChipAddressSet(unsigned inputs = 0)
      : inputs_(inputs), words_(((std::size_t{1} << inputs) + 63) / 64, 0) {}

  unsigned inputs() const { return inputs_; }
  std::uint32_t size() const { return std::uint32_t{1} << inputs_; }
  bool contains(std::uint32_t address) const {
    return (words_[address >> 6] >> (address & 63)) & 1u;
  }
  void add(std::uint32_t address) { words_[address >> 6] |= std::uint64_t{1} << (address & 63); }
  /// Adds every address of the cube below size().
  void add(const ChipCube& cube) {
    // The free lines' values, walked as the subsets of their mask.
    const std::uint32_t free = (size() - 1) & ~cube.mask;
    std::uint32_t part = 0;
    do {
      add(cube.value | part);
      part = (part - free) & free;
    } while (part != 0);
  }
  /// The addresses of both sets, of neither, and of this one without the other.
  void add_all(const ChipAddressSet& other) {
    for (std::size_t k = 0; k < words_.size(); ++k) words_[k] |= other.words_[k];
  }
  void keep_also_in(const ChipAddressSet& other) {
    for (std::size_t k = 0; k < words_.size(); ++k) words_[k] &= other.words_[k];
  }
  void remove_all(const ChipAddressSet& other) {
    for (std::size_t k = 0; k < words_.size(); ++k) words_[k] &= ~other.words_[k];
  }
  bool is_empty() const {
    for (std::uint64_t word : words_) {
      if (word) return false;
    }
    return true;
  }

 private:
  unsigned inputs_;
  std::vector<std::uint64_t> words_;
};

#endif
