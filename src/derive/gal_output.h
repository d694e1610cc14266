// gal_output.h - fusemill-derive's GAL fuse map: the covers fitted, proved by simulation, written as JEDEC.
#ifndef FUSEMILL_DERIVE_GAL_OUTPUT_H
#define FUSEMILL_DERIVE_GAL_OUTPUT_H

#include <ostream>
#include <string>

#include "derive/target_image.h"
#include "diagnostic/diagnostic.h"
#include "gal/gal_device.h"
#include "gal/gal_fit.h"
#include "logic/minimize.h"

/// For each used bit that `fit` left at most two terms wider than its cell
/// (and didn't split), asks the minimizer for covers of at most the cell's terms
/// (minimize_within), in both phases, from the bit's 1s `on[d]` and
/// don't-cares `dc[d]`; where one is found, the request's covers of that bit
/// point to `tight[d]` (empty on entry). Returns whether any bit got one,
/// so that the fit is worth trying again.
bool tighten(GalFitRequest& request, const GalFit& fit, const TruthTable* on, const TruthTable* dc,
             PhaseCovers* tight);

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
