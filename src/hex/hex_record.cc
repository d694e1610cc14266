// hex_record.cc - deep copies, the checksum and the Intel HEX line.
#include "hex/hex_record.h"

#include <cstring>
#include <ios>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/heap.h"
#include "support/hex_digits.h"

namespace {

// The two digits of every byte value, "00" to "FF", one after the other.
struct BytePairs {
  char digits[512];
  BytePairs() {
    for (unsigned byte = 0; byte < 256; ++byte) put_hex(digits + 2 * byte, byte, 2);
  }
};
const BytePairs BYTE_PAIRS;

// The two digits of a byte.
char* put_byte(char* to, unsigned byte) {
  std::memcpy(to, BYTE_PAIRS.digits + 2 * byte, 2);
  return to + 2;
}

}  // namespace

std::uint8_t* DataBlock::copy_bytes(const std::uint8_t* bytes, std::uint8_t count) {
  if (!bytes) return nullptr;
  if (count == INLINE_SIZE) {  // every record of a full image: one fixed-size copy
    std::memcpy(inline_, bytes, INLINE_SIZE);
    return inline_;
  }
  std::uint8_t* copy = inline_;
  if (count > INLINE_SIZE) {
    copy = static_cast<std::uint8_t*>(object_alloc(count));
    if (!copy) heap_exhausted();
  }
  // The source may be this block's own inline buffer (self-assignment is
  // caught before), never overlapping a different block's.
  std::memcpy(copy, bytes, count);
  return copy;
}

void DataBlock::release() {
  if (data != inline_) object_free(data);
}

DataBlock::DataBlock(std::uint32_t address, std::uint8_t length, const std::uint8_t* bytes)
    : data(copy_bytes(bytes, length)), address(address), length(length) {}

DataBlock::DataBlock(const DataBlock& other)
    : data(copy_bytes(other.data, other.length)), address(other.address),
      length(other.length) {}

DataBlock& DataBlock::operator=(const DataBlock& other) {
  if (this == &other) return *this;
  if (other.data && other.length > INLINE_SIZE) {
    // The new buffer first, so a failed allocation leaves this block whole.
    std::uint8_t* copy = copy_bytes(other.data, other.length);
    release();
    data = copy;
  } else {
    release();
    data = copy_bytes(other.data, other.length);
  }
  length = other.length;
  address = other.address;
  return *this;
}

DataBlock::~DataBlock() { release(); }

HexRecord::HexRecord(std::uint32_t address, std::uint8_t length, const std::uint8_t* bytes,
                     std::int16_t type)
    : DataBlock(address, length, bytes), checksum(0), type(type) {
  // A block without a buffer has no bytes to sum, whatever its length says.
  // The sum is taken of the caller's bytes, equal to the copy: a store into
  // the record can't make the compiler read them again.
  unsigned sum = bytes ? data_checksum(bytes, length) : 0;
  sum -= (address >> 8) & 0xFF;
  sum -= address & 0xFF;
  sum -= static_cast<unsigned>(type) & 0xFF;
  sum -= length;
  checksum = static_cast<std::uint8_t>(sum);
}

std::uint8_t data_checksum(const std::uint8_t* bytes, std::uint8_t count) {
  std::uint64_t sum = 0;
  unsigned i = 0;
#ifdef __SSE2__
  // Sixteen bytes at a time: the sums of absolute differences from zero are
  // the byte sums of each half, at most 8 * 255 each.
  const auto sum_16 = [](const std::uint8_t* at) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const __m128i halves = _mm_sad_epu8(x, _mm_setzero_si128());
    return static_cast<unsigned>(_mm_cvtsi128_si32(halves)) +
           static_cast<unsigned>(_mm_extract_epi16(halves, 4));
  };
  // Every record of a full image: no loop at all.
  if (count == 16) return static_cast<std::uint8_t>(0u - sum_16(bytes));
  for (; i + 16 <= count; i += 16) sum += sum_16(bytes + i);
#endif
  // Eight bytes at a time: the byte sums of each half-word lane, added up
  // by the multiplication into the top lane (at most 8 * 255 per lane).
  const std::uint64_t LANES = 0x00FF00FF00FF00FFu;
  for (; i + 8 <= count; i += 8) {
    std::uint64_t x;
    std::memcpy(&x, bytes + i, sizeof x);
    sum += (((x & LANES) + ((x >> 8) & LANES)) * 0x0001000100010001u) >> 48;
  }
  for (; i < count; ++i) sum += bytes[i];
  return static_cast<std::uint8_t>(0u - sum);
}

namespace {

#ifdef __SSE2__
// The 32 digits of 16 bytes at once (SSE2 is part of every x86-64): each
// byte's high and low nibble side by side, then "0" to "9" or "A" to "F".
char* put_16_bytes(char* to, const std::uint8_t* bytes) {
  const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  const __m128i nibble = _mm_set1_epi8(0x0F);
  const __m128i high = _mm_and_si128(_mm_srli_epi16(x, 4), nibble);
  const __m128i low = _mm_and_si128(x, nibble);
  const __m128i nine = _mm_set1_epi8(9);
  const __m128i zero_char = _mm_set1_epi8('0');
  const __m128i letter_gap = _mm_set1_epi8('A' - '0' - 10);
  __m128i digits[2] = {_mm_unpacklo_epi8(high, low), _mm_unpackhi_epi8(high, low)};
  for (__m128i& d : digits) {
    const __m128i letters = _mm_and_si128(_mm_cmpgt_epi8(d, nine), letter_gap);
    d = _mm_add_epi8(_mm_add_epi8(d, zero_char), letters);
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(to), digits[0]);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 16), digits[1]);
  return to + 32;
}
#endif

// The line without its line end. The fields are read once, up front: a
// store through a char pointer could change any of them, as far as the
// compiler knows, and would make it read them again after every digit.
char* put_fields(const HexRecord& record, char* p) {
  const std::uint8_t* const data = record.data;
  const unsigned length = record.length;
  const std::uint32_t address = record.address;
  const unsigned type = static_cast<unsigned>(record.type) & 0xFFu;
  const unsigned checksum = record.checksum;
  *p++ = ':';
  p = put_byte(p, length);
  if (address <= 0xFFFF) {
    p = put_byte(p, address >> 8);
    p = put_byte(p, address & 0xFF);
  } else {
    // Uppercase, at least four digits, as a stream with fill "0" and width 4 prints it.
    p = put_hex(p, address, 4);
  }
  p = put_byte(p, type);
  if (data) {
    unsigned i = 0;
#ifdef __SSE2__
    for (; i + 16 <= length; i += 16) p = put_16_bytes(p, data + i);
#endif
    for (; i < length; ++i) p = put_byte(p, data[i]);
  }
  return put_byte(p, checksum);
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const HexRecord& record) {
  // The stream keeps these settings, as a field-by-field print would leave
  // them; the line itself is formatted here and written at once.
  out.setf(std::ios::hex, std::ios::basefield);
  out.setf(std::ios::uppercase);
  out.fill('0');
  char line[MAX_HEX_LINE];
  char* p = put_fields(record, line);
  *p++ = '\n';
  out.write(line, p - line);
  return out;
}

char* put_line(const HexRecord& record, char* to) {
  char* p = put_fields(record, to);
  *p++ = '\r';
  *p++ = '\n';
  return p;
}
