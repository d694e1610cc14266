// design_input.h - a design's response file, read as fusemill reads it, as an image.
#ifndef FUSEMILL_DERIVE_DESIGN_INPUT_H
#define FUSEMILL_DERIVE_DESIGN_INPUT_H

#include "derive/target_image.h"
#include "dump/readback_finding.h"
#include "support/list.h"

/// Reads the response file as fusemill reads "-x<name>" (comments,
/// blanks, names of existing files and the 255-character lines as it takes
/// them) and puts the image its strings give into `image`, every bit cared
/// for. Adds an error and returns false where fusemill would make no image:
/// the file can't be read, it names an option fusemill doesn't know, holds
/// no string or none that sizes an image, or a string misuses the stack.
bool load_design(const char* name, TargetImage& image, List<ReadbackFinding>& findings);

#endif
