// target_image.h - the image the derived strings must rebuild, and its names.
#ifndef FUSEMILL_DERIVE_TARGET_IMAGE_H
#define FUSEMILL_DERIVE_TARGET_IMAGE_H

#include <cstdint>

#include "directive/directive.h"
#include "support/list.h"
#include "support/string.h"

/// A design's "#pin NUMBER SIGNAL", as written: the signal is resolved
/// against the lines, bits and names once the device is known.
struct PinRequest {
  unsigned number = 0;
  String signal;
  String text;                    ///< the directive's argument, as written
  std::size_t number_offset = 0;  ///< where the number starts in `text`
  std::size_t signal_offset = 0;  ///< where the signal starts
};

/// A chip's contents as read: a byte at every address and the bits of it
/// that matter; a bit that doesn't (an address no record covers, a PLA "-",
/// a data bit the chip lacks) is a don't-care, free for the minimizer. With
/// the names of the signals on its lines, where the input gives them. About
/// 130 KiB: made once with new, never copied.
struct TargetImage {
  static const std::uint32_t MAX_SIZE = 65536;

  TargetImage() {}
  TargetImage(const TargetImage&) = delete;
  TargetImage& operator=(const TargetImage&) = delete;

  std::uint32_t size = 0;  ///< addresses: a power of two from 2 to 65536; 0 until read
  std::uint8_t bytes[MAX_SIZE] = {};
  std::uint8_t care[MAX_SIZE] = {};  ///< bit d set: data bit d at the address is as in `bytes`
  String address_names[16];          ///< a signal name per address line, null for none
  String data_names[8];              ///< a signal name per data bit, null for none
  String chip;                       ///< the chip's name as given, null for none
  List<String> expects;              ///< a design's #expect lines as written, then as carried
  List<PinRequest> pins;             ///< a design's #pin lines, in order
  List<String> enables;              ///< a design's #enable signals, in order
  /// A design's #bus, #map, #free and #expect, in order: the map and the
  /// vectors that give the bits no string sets.
  List<Directive> map_directives;
  List<String> strings;              ///< a design's strings, to be evaluated again at a chip's size
  List<String> free_lines;           ///< #free lines for what derive was told is free
  std::uint8_t string_bits = 0;      ///< a design's data bits that some string sets
  const char* described = "";        ///< what it was read from: "Intel HEX dump", ...
  bool dump = false;                 ///< a chip's dump: it has the chip's size
  bool sparse = false;               ///< records at addresses: the ones they miss are free
  std::uint8_t phase_zero = 0;       ///< bit d set: the table asks for D<d> as a cover of its 0s

  /// The highest address line of the image: 0 for 2 addresses, 15 for 65536.
  unsigned top_line() const {
    unsigned line = 0;
    while ((std::uint32_t{2} << line) < size) ++line;
    return line;
  }
};

/// True when the value is a power of two from 2 to 65536: a chip's size.
inline bool is_chip_size(std::uint64_t value) {
  return value >= 2 && value <= TargetImage::MAX_SIZE && (value & (value - 1)) == 0;
}

#endif
