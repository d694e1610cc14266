// input_kind.h - what an input file holds, told from its content.
#ifndef FUSEMILL_DERIVE_INPUT_KIND_H
#define FUSEMILL_DERIVE_INPUT_KIND_H

#include <cstddef>

#include "derive/derive_switches.h"

/// The kind of the bytes: PLA when a line starts with the keyword ".i" and
/// one with ".o" (blanks before them allowed) among the first lines, HEX
/// when the first byte that is not blank is ":", SREC when it is "S" and a
/// digit, BINARY otherwise. Never FROM_CONTENT.
InputKind kind_of_content(const char* bytes, std::size_t size);

#endif
