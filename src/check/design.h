// design.h - a design as fusemill will read it: its strings, output and image.
#ifndef FUSEMILL_CHECK_DESIGN_H
#define FUSEMILL_CHECK_DESIGN_H

#include <cstdint>

#include "check/computed_image.h"
#include "check/design_directives.h"
#include "check/design_string.h"
#include "check/finding.h"
#include "support/list.h"
#include "support/string.h"

/// Everything the check learns of fusemill's arguments. Later steps of a
/// check (the summary, a comparison with a read-back) work from it.
struct Design {
  List<DesignString> strings;              ///< fusemill's RPN strings, in its order
  String output_name;                      ///< the first "-i" value; null when there is none
  std::uint32_t image_size = 0;            ///< what find_image_size gives; 0 for no needle
  const DesignString* sized_by = nullptr;  ///< the first string that holds the deciding needle
  std::size_t sized_at = 0;                ///< the needle's offset in that string
  bool sound = false;  ///< strings, a size, and no stack fault: the image is computed
  ComputedImage image;
  DesignDirectives directives;  ///< the chip, signal names and test vectors of its comments
};

/// Reads the arguments after the program's name, less the checker's own
/// switches, exactly as fusemill reads them, into the design, and adds
/// every finding of the arguments and strings. Computes the image when the
/// design is sound. Reads response files; writes nothing.
void read_design(int argc, const char* const* argv, Design& design, Findings& findings);

/// Writes the summary: the image size and the token that sets it, the
/// image's checksums (16-bit byte sum, CRC-32) when it is computed, then for
/// each data bit the strings that set it and on how many addresses it is 1,
/// constant bits flagged.
void print_summary(std::ostream& out, const Design& design);

#endif
