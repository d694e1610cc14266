// dump_notes.cc - a dump's bytes looked at for the chip they came from.
#include "derive/dump_notes.h"

#include <sstream>

#include "chip/chip_table.h"
#include "support/hex_digits.h"

namespace {

bool cared(const TargetImage& image, std::uint32_t address) {
  return image.care[address] == 0xFF;
}

// "an 8 KiB image", "a 512-byte image".
std::string image_size_text(std::uint32_t size) {
  const std::string number = std::to_string(size >= 1024 ? size / 1024 : size);
  return (number[0] == '8' ? "an " : "a ") + number + (size >= 1024 ? " KiB" : "-byte") + " image";
}

// "-r0-1FFF": the slice of the first `size` addresses.
std::string slice_text(std::uint32_t size) {
  std::ostringstream text;
  text << "-r0-";
  put_hex(text, size - 1, 1);
  return text.str();
}

// The smallest chip of the table holds 32 bytes: a shorter period is a
// pattern of the logic, not a chip.
const std::uint32_t SMALLEST_CHIP = 32;

// The smallest period 2^n (from SMALLEST_CHIP, below the size) that the
// dump repeats with to its end; 0 for none.
std::uint32_t repeat_period(const TargetImage& image) {
  for (std::uint32_t period = SMALLEST_CHIP; period < image.size; period *= 2) {
    bool repeats = true;
    for (std::uint32_t address = 0; address < image.size && repeats; ++address) {
      if (!cared(image, address)) return 0;
      repeats = image.bytes[address] == image.bytes[address % period];
    }
    if (repeats) return period;
  }
  return 0;
}

}  // namespace

std::string narrow_chip_note(const TargetImage& image, unsigned width) {
  if (!image.dump || width != 8) return std::string();
  const Chip* chip = chip_of_shape(image.size, 4);
  if (!chip) return std::string();
  int value = -1;
  for (std::uint32_t address = 0; address < image.size; ++address) {
    if ((image.care[address] & 0xF0u) != 0xF0u) continue;
    const int upper = image.bytes[address] >> 4;
    if (upper != 0 && upper != 0xF) return std::string();
    if (value >= 0 && upper != value) return std::string();
    value = upper;
  }
  if (value < 0) return std::string();
  std::ostringstream text;
  text << "D4 to D7 read " << (value ? 1 : 0) << " at every address: a 4-bit chip (" << *chip
       << ") read as 8 bits? give -c" << chip->name;
  return text.str();
}

std::string larger_dump_note(const TargetImage& image) {
  if (!image.dump || image.size < 2 * SMALLEST_CHIP) return std::string();
  // One byte everywhere (a blank chip) is no smaller image.
  std::uint32_t differs = 1;
  while (differs < image.size && image.bytes[differs] == image.bytes[0]) ++differs;
  if (differs == image.size) return std::string();
  std::ostringstream text;
  const std::uint32_t period = repeat_period(image);
  if (period > 0) {
    unsigned lines = 0;
    while ((std::uint32_t{1} << lines) < period) ++lines;
    text << "the dump repeats its first " << period << " bytes " << image.size / period
         << " times: the chip decodes A0" << (lines > 1 ? " to A" + std::to_string(lines - 1) : "")
         << " alone; " << slice_text(period);
    return text.str();
  }
  // The lowest power of two from which every byte reads the blank value.
  if (!cared(image, image.size - 1)) return std::string();
  const std::uint8_t blank = image.bytes[image.size - 1];
  if (blank != 0xFF && blank != 0x00) return std::string();
  std::uint32_t from = image.size;
  while (from > 1 && cared(image, from - 1) && image.bytes[from - 1] == blank) --from;
  std::uint32_t start = 1;
  while (start < from) start *= 2;
  if (start >= image.size) return std::string();
  if (start < 2) return std::string();  // all blank: no image in it
  if (start < SMALLEST_CHIP) start = SMALLEST_CHIP;
  text << "the " << image.size - start << " bytes from ";
  put_hex(text, start, 4);
  text << " read ";
  put_hex(text, blank, 2);
  text << ": " << image_size_text(start) << " in a larger dump? " << slice_text(start)
       << " takes it alone";
  return text.str();
}
