// image_generation.h - fusemill's run from its strings to the list of Intel HEX records.
#ifndef FUSEMILL_DRIVER_IMAGE_GENERATION_H
#define FUSEMILL_DRIVER_IMAGE_GENERATION_H

#include <cstdint>

#include "hex/hex_record.h"
#include "support/list.h"
#include "support/string.h"

/// Prints the range line and the listing of the strings on the console,
/// evaluates every string at every address (printing a progress line every
/// 256 addresses) and appends the data records of min(size, 16) bytes, then
/// the end-of-file record, to `records`. The first string in list order
/// that misuses the stack ends the process after the progress line of
/// address 0, with EvalStack's message and exit code 1.
void generate_image(List<String>& strings, std::uint32_t image_size,
                    List<HexRecord>& records);

#endif
