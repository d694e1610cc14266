// raw_image.h - the fixed-size byte images that raw list storage writes.
#ifndef FUSEMILL_HEX_RAW_IMAGE_H
#define FUSEMILL_HEX_RAW_IMAGE_H

#include <cstddef>

#include "hex/hex_record.h"
#include "support/file_entry.h"
#include "support/string.h"

// Every element type has one image size, and an image holds the element's
// texts and bytes themselves, never an address of this run, so that a file
// written by one run reads back in another. Numbers are stored low byte
// first. A text's area holds its bytes and at least one NUL after them; a
// kind byte before it tells a null text (0) from a text (1).

template <class T>
struct RawImage;

/// A String: kind byte, then a 256-byte text area (at most 255 characters,
/// the longest line that read_line gives).
template <>
struct RawImage<String> {
  static constexpr std::size_t SIZE = 1 + 256;
  /// Fills the block; false, with nothing promised about the block, when the
  /// text is too long for it.
  static bool store(const String& element, unsigned char* block);
  /// Rebuilds the element; false when the block holds no valid image.
  static bool restore(const unsigned char* block, String& element);
};

/// A HexRecord: a flag byte (1: it has a buffer), length, address (4
/// bytes), checksum, type (2 bytes), then 255 bytes of data, the unused
/// ones 0. Every record fits.
template <>
struct RawImage<HexRecord> {
  static constexpr std::size_t SIZE = 1 + 1 + 4 + 1 + 2 + 255;
  /// Fills the block; always true.
  static bool store(const HexRecord& element, unsigned char* block);
  /// Rebuilds every field as stored, the checksum included, with a buffer of
  /// its own when the image says it had one; false for an unknown flag byte.
  static bool restore(const unsigned char* block, HexRecord& element);
};

/// A FileEntry: drive, directory, name, extension and path, each a kind
/// byte and an 88-byte text area (87 characters: no entry holds a longer
/// part).
template <>
struct RawImage<FileEntry> {
  static constexpr std::size_t PART_AREA = FileEntry::MAX_SPLIT + 1;
  static constexpr std::size_t SIZE = 5 * (1 + PART_AREA);
  /// Fills the block; false when a part is too long for its area.
  static bool store(const FileEntry& element, unsigned char* block);
  /// Rebuilds the five parts as stored, null ones included; false when an
  /// area holds an unknown kind or no NUL.
  static bool restore(const unsigned char* block, FileEntry& element);
};

#endif
