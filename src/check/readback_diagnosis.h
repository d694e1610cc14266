// readback_diagnosis.h - what is wrong with a chip, told by the pattern of its read-back.
#ifndef FUSEMILL_CHECK_READBACK_DIAGNOSIS_H
#define FUSEMILL_CHECK_READBACK_DIAGNOSIS_H

#include <cstdint>
#include <string>

#include "check/image_compare.h"
#include "check/read_image.h"

/// What the file holds at the addresses that its ReadImage doesn't keep.
struct ReadBeyond {
  std::uint64_t bytes = 0;  ///< bytes at addresses from the image's size up
  std::uint64_t ff = 0;     ///< how many of them read FF
  std::uint64_t zero = 0;   ///< how many read 00
  bool kept = true;         ///< every one lies below the ReadImage's size
};

/// One line that says what is wrong with the chip.
struct Diagnosis {
  std::string text;  ///< empty when no pattern explains the differences
  /// A short file: the image's addresses from here up are missing, told by
  /// the diagnosis and not address by address. The image's size otherwise.
  std::uint32_t missing_from = 0;
  /// The image lies at `offset` of the file, not at 0: it is compared there.
  bool elsewhere = false;
  std::uint32_t offset = 0;
};

/// Diagnoses a read-back whose image addresses differ from the image
/// (`read` holds at least the image's addresses, and every byte of the file
/// below its size). The first pattern that applies, in this order:
/// - every byte of the file reads FF, or every one 00: not programmed;
/// - the file ends before the image does: where, and the bytes missing;
/// - the file is larger and holds the image whole at another offset, or at
///   an offset of whole images but for at most one address in eight (and
///   fewer than at 0): where, how many differ, and that an address line was
///   held high or the image burned there (`elsewhere` and `offset` set);
/// - with no chip given, every image address covered and the bits that
///   differ exactly D4 to D7, which no string sets and which read 1 at every
///   address, where the table has a 4-bit chip of the image's size: that
///   chip read as 8 bits, and the -c that says so;
/// - every image address covered, reading the image with two data bits, or
///   two address lines, exchanged: the wiring fault, named;
/// - every difference in one data bit, which reads the same at every image
///   address where the image has both values: a stuck data line;
/// - every differing bit reads the blank value (`image.blank`'s bit) where
///   the other was meant: cells not programmed; every one the other value
///   where the blank one was meant: the chip was not erased (not blank).
/// An error in all cases; no text when none applies.
Diagnosis diagnose_readback(const ReadImage& read, const ReadBeyond& beyond,
                            const ExpectedImage& image);

/// For a read-back whose image addresses hold the image: true when the
/// bytes beyond the image repeat it whole, and are not all blank: the file ends at a multiple of
/// the image's size, every address beyond is covered and, modulo that
/// size, reads as the image. `text` then holds the note that says so.
bool diagnose_repeats(const ReadImage& read, const ReadBeyond& beyond, const ExpectedImage& image,
                      std::string& text);

#endif
