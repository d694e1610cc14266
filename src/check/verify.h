// verify.h - every read-back named by the user, found, read and compared.
#ifndef FUSEMILL_CHECK_VERIFY_H
#define FUSEMILL_CHECK_VERIFY_H

#include <cstddef>
#include <ostream>

#include "check/image_compare.h"
#include "support/list.h"
#include "support/string.h"

/// What the read-backs gave, for the exit code.
struct VerifyCounts {
  std::size_t errors = 0;
  std::size_t warnings = 0;
  std::size_t notes = 0;
  /// A file that couldn't be read or parsed, or a pattern that found none.
  bool unreadable = false;
};

/// Verifies each named read-back in turn against the image and writes every
/// finding, one a line, FILE first. A name holding "*" or "?" is a pattern:
/// every file that it matches is verified, in the order of their file
/// entries (extension, then name, letters without case); a pattern that
/// matches no file, or files whose names are too long to expand, are errors
/// and count as unreadable. The counts tell what was written.
VerifyCounts verify_readbacks(const List<String>& names, const ExpectedImage& image,
                              std::ostream& out);

#endif
