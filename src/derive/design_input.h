// design_input.h - a design's response file, read as fusemill reads it, as an image.
#ifndef FUSEMILL_DERIVE_DESIGN_INPUT_H
#define FUSEMILL_DERIVE_DESIGN_INPUT_H

#include "derive/target_image.h"
#include "diagnostic/file_finding.h"
#include "support/list.h"

/// Reads the response file as fusemill reads "-x<name>" (comments,
/// blanks, names of existing files and the 255-character lines as it takes
/// them) and puts the image its strings give into `image`, every bit cared
/// for, with its directives (the map's and the vectors' too, and the bits
/// some string sets). Adds an error and returns false where fusemill would
/// make no image: the file can't be read, it names an option fusemill
/// doesn't know, holds no string or none that sizes an image (unless a
/// map or vectors give bits: the image is then of size 0 until a chip
/// sizes it), or a string misuses the stack.
bool load_design(const char* name, TargetImage& image, List<FileFinding>& findings);

/// Evaluates the design's strings again over `size` addresses (more than
/// they size, a chip's), every bit cared for: a map reaches all of the chip.
void size_design(TargetImage& image, std::uint32_t size);

#endif
