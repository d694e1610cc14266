// verify.h - every read-back named by the user, found, read and compared.
#ifndef FUSEMILL_CHECK_VERIFY_H
#define FUSEMILL_CHECK_VERIFY_H

#include <ostream>

#include "check/finding.h"
#include "check/image_compare.h"
#include "support/list.h"
#include "support/string.h"

/// Verifies each named read-back in turn against the image and writes every
/// finding, the file's name first, adding them to `counts`. A name holding
/// "*" or "?" is a pattern: every file that it matches is verified, in the
/// order of their file entries (extension, then name, letters without case).
/// An empty name, a file that can't be read or parsed, a pattern that
/// matches no file, and matching files whose names are too long to expand
/// each count as unreadable, with an error.
///
/// For each file read, lines are appended to `checksums` where given:
/// "read-back NAME: checksums: " and the byte sum and CRC-32 of its bytes
/// at the design's image addresses (in the bits the chip has, the others
/// 0), then "read-back NAME: the image's SHA-1: " and theirs; with a chip
/// larger than the image the same over the chip's size ("chip checksums
/// over its N bytes: ", "the chip's SHA-1: "), with no chip over a file
/// larger than the image ("checksums over the file's N bytes: ", "the
/// file's SHA-1: "); "none" and how many it holds where the file doesn't
/// hold every one of the addresses.
void verify_readbacks(const List<String>& names, const ExpectedImage& image, std::ostream& out,
                      FindingCounts& counts, std::string* checksums = nullptr);

#endif
