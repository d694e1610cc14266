// raw_image.cc - packing list elements into fixed-size images and back.
#include "hex/raw_image.h"

#include <cstdint>
#include <cstring>

namespace {

// These two values are part of the file format, so changing either would make files already
// written read back wrongly.
const unsigned char KIND_NULL = 0;
const unsigned char KIND_TEXT = 1;

// Kind byte and text area; false when the text leaves no room for a NUL.
bool store_text(const char* text, unsigned char* block, std::size_t area) {
  // Zeroing the whole area first supplies the NUL after the text and keeps leftover bytes of the
  // caller's block out of the file.
  std::memset(block, 0, 1 + area);
  if (!text) {
    block[0] = KIND_NULL;
    return true;
  }
  std::size_t size = std::strlen(text);
  // An equal size is refused too, since the NUL needs a byte: an area of 256 takes 255 characters
  // but not 256.
  if (size >= area) return false;
  block[0] = KIND_TEXT;
  std::memcpy(block + 1, text, size);
  return true;
}

// Checks the kind byte and that the area holds a NUL; the text then ends
// inside the block.
bool valid_text(const unsigned char* block, std::size_t area) {
  if (block[0] == KIND_NULL) return true;
  return block[0] == KIND_TEXT && std::memchr(block + 1, 0, area) != nullptr;
}

// Call this only after valid_text has accepted the same block: the text goes on as a bare pointer,
// and its NUL alone marks the end.
String text_of(const unsigned char* block) {
  if (block[0] == KIND_NULL) return String();
  return String(reinterpret_cast<const char*>(block + 1));
}

void put16(unsigned char* at, std::uint16_t value) {
  at[0] = static_cast<unsigned char>(value & 0xFFu);
  at[1] = static_cast<unsigned char>(value >> 8);
}

// Shifting fixes the byte order whatever the host's is: 0x00012345 is stored as 45 23 01 00.
void put32(unsigned char* at, std::uint32_t value) {
  for (int k = 0; k < 4; ++k) at[k] = static_cast<unsigned char>((value >> (8 * k)) & 0xFFu);
}

std::uint16_t get16(const unsigned char* at) {
  return static_cast<std::uint16_t>(at[0] | at[1] << 8);
}

std::uint32_t get32(const unsigned char* at) {
  std::uint32_t value = 0;
  // Starts at the high byte, so the bytes 45 23 01 00 build up as 0x01, 0x0123, 0x012345.
  for (int k = 3; k >= 0; --k) value = value << 8 | at[k];
  return value;
}

// Offsets within a record's image.
const std::size_t RECORD_FLAGS = 0;
const std::size_t RECORD_LENGTH = 1;
const std::size_t RECORD_ADDRESS = 2;
const std::size_t RECORD_CHECKSUM = 6;
const std::size_t RECORD_TYPE = 7;
// The address fills bytes 2 to 5 and the type 7 and 8; 255 data bytes from here end at 263, which
// matches a SIZE of 264.
const std::size_t RECORD_DATA_AT = 9;
const unsigned char HAS_DATA = 1;

}  // namespace

bool RawImage<String>::store(const String& element, unsigned char* block) {
  return store_text(element.text(), block, SIZE - 1);
}

bool RawImage<String>::restore(const unsigned char* block, String& element) {
  if (!valid_text(block, SIZE - 1)) return false;
  element = text_of(block);
  return true;
}

bool RawImage<HexRecord>::store(const HexRecord& element, unsigned char* block) {
  std::memset(block, 0, SIZE);
  // The flag is kept apart from the length because a length alone can't tell whether the record
  // has a buffer.
  block[RECORD_FLAGS] = element.data ? HAS_DATA : 0;
  block[RECORD_LENGTH] = element.length;
  put32(block + RECORD_ADDRESS, element.address);
  block[RECORD_CHECKSUM] = element.checksum;
  // The cast keeps the bit pattern, so a type of -1 is stored as FF FF and restore's cast back to
  // 16 signed bits gives -1 again.
  put16(block + RECORD_TYPE, static_cast<std::uint16_t>(element.type));
  if (element.data) std::memcpy(block + RECORD_DATA_AT, element.data, element.length);
  return true;
}

bool RawImage<HexRecord>::restore(const unsigned char* block, HexRecord& element) {
  unsigned char flags = block[RECORD_FLAGS];
  if (flags != 0 && flags != HAS_DATA) return false;
  const std::uint8_t* data = flags == HAS_DATA ? block + RECORD_DATA_AT : nullptr;
  element = HexRecord(get32(block + RECORD_ADDRESS), block[RECORD_LENGTH], data,
                      static_cast<std::int16_t>(get16(block + RECORD_TYPE)));
  element.checksum = block[RECORD_CHECKSUM];  // as stored, not computed anew
  return true;
}

bool RawImage<FileEntry>::store(const FileEntry& element, unsigned char* block) {
  // The order is part of the format: restore finds each part by its position in this list.
  const char* parts[5] = {element.drive(), element.directory(), element.name(),
                          element.extension(), element.path()};
  for (const char* part : parts) {
    if (!store_text(part, block, PART_AREA)) return false;
    block += 1 + PART_AREA;
  }
  return true;
}

bool RawImage<FileEntry>::restore(const unsigned char* block, FileEntry& element) {
  // All five areas are checked before the first assignment, so a refused image leaves the element
  // unchanged.
  for (std::size_t k = 0; k < 5; ++k) {
    if (!valid_text(block + k * (1 + PART_AREA), PART_AREA)) return false;
  }
  // With areas of 88 bytes a step is 89, which puts the name's kind byte at 178.
  const std::size_t step = 1 + PART_AREA;
  element.drive_ = text_of(block);
  element.directory_ = text_of(block + step);
  element.name_ = text_of(block + 2 * step);
  element.extension_ = text_of(block + 3 * step);
  element.path_ = text_of(block + 4 * step);
  return true;
}
