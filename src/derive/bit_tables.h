// bit_tables.h - a target image's data bits as the minimizer takes them.
#ifndef FUSEMILL_DERIVE_BIT_TABLES_H
#define FUSEMILL_DERIVE_BIT_TABLES_H

#include "derive/target_image.h"
#include "logic/truth_table.h"

/// For each data bit d below `width` (8 at most), makes on[d] the addresses
/// where the image cares about the bit and it is 1, and dc[d] the addresses
/// where it doesn't care, each over the image's address lines.
void make_bit_tables(const TargetImage& image, unsigned width, TruthTable* on, TruthTable* dc);

#endif
