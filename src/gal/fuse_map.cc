// fuse_map.cc - the fuse map's bits and its JEDEC checksum.
#include "gal/fuse_map.h"

FuseMap::FuseMap(unsigned count) : count_(count > MAX_FUSES ? MAX_FUSES : count), bytes_() {}

void FuseMap::set(unsigned fuse, bool blown) {
  if (fuse >= count_) return;
  const std::uint8_t bit = static_cast<std::uint8_t>(1u << (fuse & 7));
  if (blown) {
    bytes_[fuse >> 3] = static_cast<std::uint8_t>(bytes_[fuse >> 3] | bit);
  } else {
    bytes_[fuse >> 3] = static_cast<std::uint8_t>(bytes_[fuse >> 3] & ~bit);
  }
}

void FuseMap::set_range(unsigned first, unsigned length, bool blown) {
  for (unsigned k = 0; k < length; ++k) set(first + k, blown);
}

std::uint16_t FuseMap::checksum() const {
  // Bits past count() are always 0, so the padded last byte sums as it is.
  std::uint32_t sum = 0;
  for (unsigned k = 0; k < (count_ + 7) / 8; ++k) sum += bytes_[k];
  return static_cast<std::uint16_t>(sum & 0xFFFFu);
}

bool operator==(const FuseMap& a, const FuseMap& b) {
  if (a.count() != b.count()) return false;
  for (unsigned fuse = 0; fuse < a.count(); ++fuse) {
    if (a.get(fuse) != b.get(fuse)) return false;
  }
  return true;
}
