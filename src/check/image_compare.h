// image_compare.h - a read-back's records against the image of the design.
#ifndef FUSEMILL_CHECK_IMAGE_COMPARE_H
#define FUSEMILL_CHECK_IMAGE_COMPARE_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "diagnostic/file_finding.h"
#include "dump/readback.h"
#include "support/list.h"

/// The image a read-back should hold: `size` bytes from address 0, and for
/// each data bit D0 to D7 the strings that set it, as the findings name them:
/// by their places, at most MAX_NAMED_SETTERS, then the number of the others
/// (null or "" when no string does); and what a blank cell of the chip
/// reads: FF for EPROMs and EEPROMs, 00 for chips whose programming makes
/// a 1.
struct ExpectedImage {
  const std::uint8_t* bytes;
  std::uint32_t size;
  const char* setters[8];
  std::uint8_t blank = 0xFF;
  /// The data bits the chip has (0F for a 4-bit chip): a read-back's other
  /// bits are taken as the image's, which has them 0.
  std::uint8_t mask = 0xFF;
  /// What `bytes` hold, as the findings name it: the image, or with a chip
  /// larger than it, the image and the blank rest of the chip.
  const char* contents = "the image";
  const char* bit_names[8] = {};    ///< the signal a #name gives each data bit, or null
  const char* line_names[16] = {};  ///< the signal a #name gives each address line, or null
  /// The design's own image: its first `image_size` bytes (0: all `size`).
  std::uint32_t image_size = 0;
  /// The chip that holds the image, its whole size: 0 where none is given.
  std::uint32_t chip_size = 0;
  /// The GAL pins a design's #pin lines give each line and data bit, 0 for none.
  unsigned line_pins[16] = {};
  unsigned bit_pins[8] = {};
  /// Per address below `free_size`, nonzero where a #free frees every bit:
  /// a read-back is compared at nothing there. Null for none.
  const std::uint8_t* free = nullptr;
  std::uint32_t free_size = 0;
};

/// Data bit `bit` as the findings name it: "D3", or "D3 /RAM_CS".
std::string data_bit_text(const ExpectedImage& image, unsigned bit);
/// Address line `line` as the findings name it: "A13", or "A13 (CPU_A15)".
std::string address_line_text(const ExpectedImage& image, unsigned line);

/// Differing addresses listed for one file; the rest are counted. So are
/// overlapping records, and the strings named for a differing data bit.
const std::size_t MAX_LISTED_DIFFERENCES = 16;
const std::size_t MAX_LISTED_OVERLAPS = 16;
const std::size_t MAX_NAMED_SETTERS = 16;

/// Compares records sorted by address (as parse_readback leaves them) with
/// the image and appends, in this order:
/// - for each of the first MAX_LISTED_OVERLAPS records that overlap one
///   before it in address order, a finding at the later of their two lines:
///   a warning where the overlapping bytes agree, an error where they differ
///   (the byte of the later line is the one compared); then a note with the
///   number of the others, and how many of them differ;
/// - when an address differs, the diagnosis of what is wrong with the chip
///   where a pattern explains it (diagnose_readback);
/// - an error for each of the first MAX_LISTED_DIFFERENCES image addresses
///   whose byte differs or that no record covers (read as "--"), with the
///   differing data bits and the strings that set them, then a note with the
///   number of the others (the missing end of a short file is not listed:
///   its diagnosis tells it); or, when none differs, a note that the file holds
///   the image; where the diagnosis finds the image at an offset, the
///   addresses are compared there instead: an error for each that differs,
///   by its address in the file, or a note that the file holds the image
///   there, and the bytes beyond are not told of;
/// - for bytes beyond the image, a note when all are FF or all 00 (blank),
///   or when they repeat the image (diagnose_repeats), else a warning with
///   the number that are not blank.
/// Returns true when every address of the image holds its byte.
bool compare_readback(const List<ReadRecord>& records, const ExpectedImage& image,
                      List<FileFinding>& findings);

#endif
