// row_ops.h - RowOps, the word loops of the sliced evaluator, and their choice.
#ifndef FUSEMILL_READING_ROW_OPS_H
#define FUSEMILL_READING_ROW_OPS_H

#include <cstdint>

/// Loops over rows of 64-bit words, `words` of them, a multiple of 8. Each
/// source is XORed with its mask (0, or all ones to negate it) as it is
/// read. `to` may be one of the sources (the very same row), never a part
/// of one.
struct RowOps {
  /// to = ((a ^ mask_a) & (b ^ mask_b)) ^ mask_to
  void (*and_rows)(std::uint64_t* to, const std::uint64_t* a, const std::uint64_t* b,
                   std::uint64_t mask_a, std::uint64_t mask_b, std::uint64_t mask_to,
                   unsigned words);
  /// to |= a ^ mask_a
  void (*or_into)(std::uint64_t* to, const std::uint64_t* a, std::uint64_t mask_a,
                  unsigned words);
  /// The data bytes of `words` whole words of 64 addresses: data bit d of
  /// address 64 w + i is bit i of plane0[d * stride + w]; its byte goes to
  /// bytes[64 w + i].
  void (*unpack_words)(const std::uint64_t* plane0, unsigned stride, unsigned words,
                       std::uint8_t* bytes);
};

/// The portable unpack_words, for a word that isn't whole too.
void unpack_words_portable(const std::uint64_t* plane0, unsigned stride, unsigned words,
                           std::uint8_t* bytes);

/// The loops in use: the 256-bit ones where the processor has AVX2 (asked
/// at run time, so that one binary serves every x86-64), else the portable
/// ones. Chosen once, at the first call.
const RowOps& row_ops();

/// Test hook: makes row_ops() the vector loops (true) or the portable ones
/// (false). Returns false, changing nothing, when vector loops are asked for
/// and this processor or build has none.
bool use_vector_row_ops(bool vector);

#endif
