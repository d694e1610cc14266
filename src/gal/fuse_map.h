// fuse_map.h - FuseMap, the state of every fuse of a programmable device.
#ifndef FUSEMILL_GAL_FUSE_MAP_H
#define FUSEMILL_GAL_FUSE_MAP_H

#include <cstdint>

/// Up to MAX_FUSES fuses, each 0 (intact, as JEDEC writes it) or 1 (blown).
/// A value type; a new map has `count` fuses, all 0.
class FuseMap {
 public:
  static constexpr unsigned MAX_FUSES = 5896;

  /// More than MAX_FUSES counts as MAX_FUSES.
  explicit FuseMap(unsigned count = 0);
  unsigned count() const { return count_; }
  /// The fuse's state; a fuse at count() or beyond reads 0.
  bool get(unsigned fuse) const {
    return fuse < count_ && ((bytes_[fuse >> 3] >> (fuse & 7)) & 1) != 0;
  }
  /// Sets a fuse below count(); one beyond is ignored.
  void set(unsigned fuse, bool blown = true);
  /// Sets `length` fuses from `first` on.
  void set_range(unsigned first, unsigned length, bool blown);
  /// The JEDEC fuse checksum: the fuses packed eight to a byte, fuse 0 the
  /// lowest bit of the first byte, the bytes summed modulo 65536.
  std::uint16_t checksum() const;

 private:
  unsigned count_;
  std::uint8_t bytes_[(MAX_FUSES + 7) / 8];
};

bool operator==(const FuseMap& a, const FuseMap& b);
inline bool operator!=(const FuseMap& a, const FuseMap& b) { return !(a == b); }

#endif
