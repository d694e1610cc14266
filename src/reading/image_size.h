// image_size.h - the image size that fusemill's strings give.
#ifndef FUSEMILL_READING_IMAGE_SIZE_H
#define FUSEMILL_READING_IMAGE_SIZE_H

#include <cstdint>

#include "support/list.h"
#include "support/string.h"

/// The image size that the highest needle "A0".."Af" found anywhere in the
/// strings gives (2 to 65536 bytes), or 0 when no string holds a needle. The
/// search reads the texts as characters only: "AF" is no needle.
std::uint32_t find_image_size(List<String>& strings);

#endif
