// reference_generation.h - the generation stage as it was: EvalStack at
// every address, one after the other; the fast stage is checked against it.
#ifndef FUSEMILL_TESTS_DRIVER_REFERENCE_GENERATION_H
#define FUSEMILL_TESTS_DRIVER_REFERENCE_GENERATION_H

#include <cstdint>

#include "hex/hex_record.h"
#include "support/list.h"
#include "support/string.h"

/// Prints the range line, the listing and the progress lines, evaluates
/// every string at every address with EvalStack and appends the records,
/// exactly as the address-by-address stage did. A stack failure ends the
/// process.
void reference_generate_image(List<String>& strings, std::uint32_t image_size,
                              List<HexRecord>& records);

#endif
