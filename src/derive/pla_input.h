// pla_input.h - a PLA truth table mapped onto a PROM's lines.
#ifndef FUSEMILL_DERIVE_PLA_INPUT_H
#define FUSEMILL_DERIVE_PLA_INPUT_H

#include "derive/derive_switches.h"
#include "derive/input_bytes.h"
#include "derive/target_image.h"
#include "diagnostic/file_finding.h"
#include "support/list.h"

/// Reads the PLA table, the bytes of `switches.input`, into the image as a PROM's
/// table is written: the input columns from left to right are the address
/// lines from the highest down to A0, the output columns from left to right
/// the data bits from the highest down to D0, a group of fewer than eight
/// taking D0 up; `width` becomes the number of outputs taken. A table of more
/// than 8 outputs needs `switches.first_output`: the 8 columns from it.
/// Don't-cares stay free; `.ilb` and `.ob` give the names. Adds the
/// reader's findings, at their line and column, and counts in `left_out`
/// those past its cap; false after an error.
bool load_pla(const DeriveSwitches& switches, InputBytes& input, TargetImage& image,
              unsigned& width, List<FileFinding>& findings, FindingCounts& left_out);

/// The most bytes a table is read to: what a complete table of 16 inputs and
/// 256 outputs needs, every row with its blank and a CR LF, and room for its
/// keywords and names. A larger input (or one that never ends) is refused.
extern const std::uint64_t MAX_PLA_TABLE;

#endif
