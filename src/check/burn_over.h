// burn_over.h - whether an image can be burnt over what a used chip holds.
#ifndef FUSEMILL_CHECK_BURN_OVER_H
#define FUSEMILL_CHECK_BURN_OVER_H

#include <ostream>

#include "check/image_compare.h"
#include "chip/chip_table.h"
#include "diagnostic/diagnostic.h"
#include "support/list.h"
#include "support/string.h"

/// Reads each named file, a read of the chip before burning, and tells in
/// one line at its name whether the image can be burnt over it. Burning
/// moves a cell from the blank state only: an EPROM's 1s to 0s, a Signetics
/// PROM's 0s to 1s (`blank`, ONES with no chip given). In the chip's bits
/// (`image.mask`) and over the image's addresses:
/// - every byte of the file blank: the note "the chip is blank";
/// - no bit that must leave the burnt state: the note that the image can
///   be burnt over it, without erasing;
/// - else an error with the number of such bits and of their addresses, the
///   first address and its highest such bit, and the remedy: erase an
///   EPROM, take a blank chip for a PROM that can't be erased.
/// A file that doesn't hold every image address is an error, one that
/// can't be read counts as unreadable; a chip blank as either state gets a
/// warning, since the way its cells burn isn't known. Adds every finding
/// to `counts`.
void check_burn_over(const List<String>& names, const ExpectedImage& image, BlankState blank,
                     std::ostream& out, FindingCounts& counts);

#endif
