// dump_input.h - a chip's dump (Intel HEX, S-records or binary) as an image.
#ifndef FUSEMILL_DERIVE_DUMP_INPUT_H
#define FUSEMILL_DERIVE_DUMP_INPUT_H

#include "derive/derive_switches.h"
#include "derive/input_bytes.h"
#include "derive/target_image.h"
#include "diagnostic/file_finding.h"
#include "support/list.h"

/// Reads the dump, the bytes of `switches.input`, into the image, as `kind` says
/// (HEX, SREC or BINARY) or, for FROM_CONTENT, as the read-back reader finds
/// it. Without a slice a binary dump's size must be that of a chip, and a
/// HEX dump is as large as the smallest chip size that holds its highest
/// address; with `switches.sliced` the slice's addresses are taken, re-based
/// at 0, and its length must be that of a chip. Without a slice, the dump
/// of a chip of `switches.chip` larger than 64 KiB (a flash part) gives its
/// low 64 KiB, with a note. Every byte read is cared
/// for; addresses no record covers are don't-cares (a note counts them).
/// Adds every finding, at its line where it has one; returns false after an
/// error (the file can't be read, isn't a dump, or holds no chip's image).
bool load_dump(const DeriveSwitches& switches, InputKind kind, InputBytes& input,
               TargetImage& image, List<FileFinding>& findings);

#endif
