// dump_notes.h - what a dump's bytes say of the chip it was read from.
#ifndef FUSEMILL_DERIVE_DUMP_NOTES_H
#define FUSEMILL_DERIVE_DUMP_NOTES_H

#include <string>

#include "derive/target_image.h"

/// A 4-bit chip read by an 8-bit programmer: for a dump (`width` 8, no
/// chip given) of the size of a 4-bit chip of the table whose D4 to D7 read
/// one value, all 1 or all 0, at every address, the note that names that
/// chip and its -c. Empty otherwise.
std::string narrow_chip_note(const TargetImage& image, unsigned width);

/// A smaller chip's image in a larger dump: where the dump repeats its
/// first 2^n bytes (n >= 5: 32 bytes, the smallest chip) to its end, the
/// note that says the chip decodes A0 to A(n-1) alone, with the -r that
/// takes them; else, where every byte from some 2^n (32 at least) to the
/// end reads FF (or every one 00) and the bytes below are not all that
/// blank value, the note that counts them with the -r of the image below. Only addresses whose every bit is cared for count; a
/// dump with a byte not cared for in the part that would be left out gets
/// no note. Empty when neither applies, the dump holds one byte value
/// alone, or the input is no dump.
std::string larger_dump_note(const TargetImage& image);

#endif
