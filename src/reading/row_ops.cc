// row_ops.cc - the portable and the AVX2 row loops and unpacking, chosen at run
// time.
#include "reading/row_ops.h"

#include <cstring>

// The AVX2 loops need the processor check. MinGW's GCC can't keep the
// stack aligned for 32-byte values; its build assembles every aligned
// vector move as an unaligned one (CMakeLists.txt).
#if defined(__x86_64__) || defined(__i386__)
#define FUSEMILL_HAS_AVX2_LOOPS 1
#include <immintrin.h>
#endif

#include "platform/processor.h"

namespace {

// Four words as one vector value (a GCC and clang extension).
typedef std::uint64_t Lanes __attribute__((vector_size(32)));

// An 8 x 8 bit matrix, row r in byte r, mirrored on its diagonal: bit
// 8 r + c moves to bit 8 c + r.
std::uint64_t transpose8(std::uint64_t x) {
  x = (x & 0xAA55AA55AA55AA55u) | ((x & 0x00AA00AA00AA00AAu) << 7) |
      ((x >> 7) & 0x00AA00AA00AA00AAu);
  x = (x & 0xCCCC3333CCCC3333u) | ((x & 0x0000CCCC0000CCCCu) << 14) |
      ((x >> 14) & 0x0000CCCC0000CCCCu);
  x = (x & 0xF0F0F0F00F0F0F0Fu) | ((x & 0x00000000F0F0F0F0u) << 28) |
      ((x >> 28) & 0x00000000F0F0F0F0u);
  return x;
}

// An 8 x 8 byte matrix, row r in word r and column c in its byte c,
// mirrored on its diagonal: each half, quarter and pair of bytes trades
// places with its partner across the diagonal.
void transpose_bytes(std::uint64_t (&row)[8]) {
  for (unsigned i = 0; i < 4; ++i) {
    const std::uint64_t a = row[i], b = row[i + 4];
    row[i] = (a & 0x00000000FFFFFFFFu) | (b << 32);
    row[i + 4] = (a >> 32) | (b & 0xFFFFFFFF00000000u);
  }
  for (unsigned k = 0; k < 4; ++k) {
    const unsigned i = k < 2 ? k : k + 2;  // rows 0, 1, 4 and 5
    const std::uint64_t a = row[i], b = row[i + 2];
    row[i] = (a & 0x0000FFFF0000FFFFu) | ((b & 0x0000FFFF0000FFFFu) << 16);
    row[i + 2] = ((a >> 16) & 0x0000FFFF0000FFFFu) | (b & 0xFFFF0000FFFF0000u);
  }
  for (unsigned i = 0; i < 8; i += 2) {
    const std::uint64_t a = row[i], b = row[i + 1];
    row[i] = (a & 0x00FF00FF00FF00FFu) | ((b & 0x00FF00FF00FF00FFu) << 8);
    row[i + 1] = ((a >> 8) & 0x00FF00FF00FF00FFu) | (b & 0xFF00FF00FF00FF00u);
  }
}

// Byte k of x to to[k].
void store_le(std::uint8_t* to, std::uint64_t x) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  std::memcpy(to, &x, sizeof x);
#else
  for (unsigned k = 0; k < 8; ++k) to[k] = static_cast<std::uint8_t>(x >> (8 * k));
#endif
}

}  // namespace

void unpack_words_portable(const std::uint64_t* plane0, unsigned stride, unsigned words,
                           std::uint8_t* bytes) {
  for (unsigned w = 0; w < words; ++w) {
    // Row d holds data bit d of the word's 64 addresses, byte g of it those
    // of the group of eight addresses from 8 g. Mirrored as a matrix of
    // bytes, row g holds byte g of every plane; mirrored again as bits, each
    // byte of it is one address's data byte.
    std::uint64_t row[8];
    for (unsigned d = 0; d < 8; ++d) row[d] = plane0[d * stride + w];
    transpose_bytes(row);
    for (unsigned group = 0; group < 8; ++group) {
      store_le(bytes + 64 * w + 8 * group, transpose8(row[group]));
    }
  }
}

namespace {

namespace portable {
#define ROW_OPS_TARGET
#define UNPACK_WORDS unpack_words_portable
#include "reading/row_ops_loops.inc"
#undef UNPACK_WORDS
#undef ROW_OPS_TARGET
}  // namespace portable

#ifdef FUSEMILL_HAS_AVX2_LOOPS
namespace avx2 {

// Bit k of each byte of a group of eight, and which byte of the broadcast
// plane word each output byte takes: 32 addresses a vector, two vectors a
// word.
alignas(32) const std::uint64_t BIT_OF_BYTE[4] = {0x8040201008040201u, 0x8040201008040201u,
                                                  0x8040201008040201u, 0x8040201008040201u};
alignas(32) const std::uint64_t LOW_BYTES[4] = {0x0000000000000000u, 0x0101010101010101u,
                                                0x0202020202020202u, 0x0303030303030303u};
alignas(32) const std::uint64_t HIGH_BYTES[4] = {0x0404040404040404u, 0x0505050505050505u,
                                                 0x0606060606060606u, 0x0707070707070707u};

// Each plane word broadcast, its bytes spread eight to a group, its bits
// picked out as whole bytes (all ones where set); the data byte collects
// them from plane 7 down, doubling as it goes.
__attribute__((target("avx2"))) void unpack_words(const std::uint64_t* plane0, unsigned stride,
                                                  unsigned words, std::uint8_t* bytes) {
  const __m256i bit = _mm256_load_si256(reinterpret_cast<const __m256i*>(BIT_OF_BYTE));
  const __m256i low = _mm256_load_si256(reinterpret_cast<const __m256i*>(LOW_BYTES));
  const __m256i high = _mm256_load_si256(reinterpret_cast<const __m256i*>(HIGH_BYTES));
  for (unsigned w = 0; w < words; ++w) {
    __m256i first = _mm256_setzero_si256();
    __m256i second = _mm256_setzero_si256();
    for (unsigned d = 8; d-- > 0;) {
      const __m256i plane = _mm256_broadcastq_epi64(
          _mm_loadl_epi64(reinterpret_cast<const __m128i*>(plane0 + d * stride + w)));
      const __m256i set_first =
          _mm256_cmpeq_epi8(_mm256_and_si256(_mm256_shuffle_epi8(plane, low), bit), bit);
      const __m256i set_second =
          _mm256_cmpeq_epi8(_mm256_and_si256(_mm256_shuffle_epi8(plane, high), bit), bit);
      // x + x - (all ones) is 2 x + 1.
      first = _mm256_sub_epi8(_mm256_add_epi8(first, first), set_first);
      second = _mm256_sub_epi8(_mm256_add_epi8(second, second), set_second);
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(bytes + 64 * w), first);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(bytes + 64 * w + 32), second);
  }
}

#define ROW_OPS_TARGET __attribute__((target("avx2")))
#define UNPACK_WORDS unpack_words
#include "reading/row_ops_loops.inc"
#undef UNPACK_WORDS
#undef ROW_OPS_TARGET
}  // namespace avx2
#endif

bool vector_loops_available() {
#ifdef FUSEMILL_HAS_AVX2_LOOPS
  return processor_has_avx2();
#else
  return false;
#endif
}

const RowOps& vector_or_portable(bool vector) {
#ifdef FUSEMILL_HAS_AVX2_LOOPS
  if (vector) return avx2::LOOPS;
#endif
  (void)vector;
  return portable::LOOPS;
}

// Set only by the test hook, before any evaluation.
const RowOps* g_chosen_by_test = nullptr;

}  // namespace

const RowOps& row_ops() {
  if (g_chosen_by_test) return *g_chosen_by_test;
  // Chosen once, safely also when several threads ask first.
  static const RowOps& chosen = vector_or_portable(vector_loops_available());
  return chosen;
}

bool use_vector_row_ops(bool vector) {
  if (vector && !vector_loops_available()) return false;
  g_chosen_by_test = &vector_or_portable(vector);
  return true;
}
