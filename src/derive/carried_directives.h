// carried_directives.h - the input's names and vectors, kept where the output checks clean with them.
#ifndef FUSEMILL_DERIVE_CARRIED_DIRECTIVES_H
#define FUSEMILL_DERIVE_CARRIED_DIRECTIVES_H

#include <string>

#include "derive/target_image.h"
#include "support/list.h"

/// Settles what of the image's names and `#expect` lines the response file
/// carries, so that fusemill-check reads each as derive meant it and warns
/// of none. A name is kept whole or not at all: one that holds a control
/// byte or a blank, one whose `#name` line passes the line rule, one that
/// an earlier pin (in the file's order, A15 down to A0, then D0 up) already
/// has, and one of a data bit at or above `width` are left out. A vector is
/// kept only where it holds for the image: every bit it gives named by a
/// kept name or a data bit, cared for and as given at every address of its
/// range; it is written as `operator<<` writes it, or as it was written
/// where that is longer than a line may be, or left out where neither fits.
/// A vector of the CPU's addresses is held at the chip addresses the
/// design's #bus takes it to, and left out without one.
/// Each thing left out, but a data bit's name beyond `width`, adds a note
/// to `notes`, in words for a user; `image.expects` becomes the lines to
/// write.
void settle_directives(TargetImage& image, unsigned width, List<std::string>& notes);

#endif
