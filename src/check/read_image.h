// read_image.h - the bytes a read-back holds at each address, and which it covers.
#ifndef FUSEMILL_CHECK_READ_IMAGE_H
#define FUSEMILL_CHECK_READ_IMAGE_H

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/heap.h"

/// The addresses 0 to size() - 1 of a read-back: the byte read at each, and
/// whether one was. Memory comes from the allocation chokepoint; running out
/// ends the run there. Not copyable.
class ReadImage {
 public:
  /// Nothing covered yet.
  explicit ReadImage(std::uint32_t size)
      : size_(size),
        bytes_(static_cast<std::uint8_t*>(object_alloc(size ? size : 1))),
        covered_(static_cast<std::uint64_t*>(object_alloc(words(size) * sizeof(std::uint64_t)))) {
    if (!bytes_ || !covered_) heap_exhausted();
    std::memset(covered_, 0, words(size) * sizeof(std::uint64_t));
  }
  ~ReadImage() {
    object_free(bytes_);
    object_free(covered_);
  }
  ReadImage(const ReadImage&) = delete;
  ReadImage& operator=(const ReadImage&) = delete;

  std::uint32_t size() const { return size_; }
  bool holds(std::uint64_t address) const { return address < size_; }
  /// `address` must be held.
  void set(std::uint32_t address, std::uint8_t value) {
    bytes_[address] = value;
    covered_[address / 64] |= std::uint64_t{1} << (address % 64);
  }
  bool covered(std::uint32_t address) const {
    return (covered_[address / 64] >> (address % 64)) & 1u;
  }
  /// The byte read at a covered address.
  std::uint8_t byte(std::uint32_t address) const { return bytes_[address]; }

 private:
  static std::size_t words(std::uint32_t size) { return (std::size_t{size} + 63) / 64 + 1; }

  std::uint32_t size_;
  std::uint8_t* bytes_;
  std::uint64_t* covered_;  // one bit an address
};

#endif
