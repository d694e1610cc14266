// gal_output.h - fusemill-derive's GAL fuse map: the covers fitted, proved by simulation, written as JEDEC.
#ifndef FUSEMILL_DERIVE_GAL_OUTPUT_H
#define FUSEMILL_DERIVE_GAL_OUTPUT_H

#include <ostream>
#include <string>

#include "derive/target_image.h"
#include "diagnostic/diagnostic.h"
#include "gal/gal_device.h"

/// Minimizes each data bit below `width` in both phases, fits the bits that
/// take a pin (a bit 0 at every address takes none unless the design names
/// or pins it) onto the device named `part`, simulates the map at every
/// address against the image's cared bits, and returns the JEDEC file's
/// text (line feeds where the file has CR LF) in `text`. False, with its
/// findings on `err` and counted, where the bits don't fit or the
/// simulation differs (an internal error); nothing is to be written then.
bool derive_gal(const TargetImage& image, unsigned width, const char* part, const char* input,
                unsigned workers, std::string& text, std::ostream& err, FindingCounts& counts);

#endif
