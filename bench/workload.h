// workload.h - the micro-benchmarks' fixed RPN strings.
#ifndef FUSEMILL_BENCH_WORKLOAD_H
#define FUSEMILL_BENCH_WORKLOAD_H

#include <cstdint>

#include "support/list.h"
#include "support/string.h"

/// `count` sound RPN strings over the address bits 0 to bits - 1, string k
/// ending in D(k mod 8). Each costs `budget` characters, or tokens when
/// `in_tokens` is set, and its first operand tests bit bits - 1, so the
/// strings fix an image of 2^bits bytes. The same seed gives the same
/// strings on every run.
List<String> make_strings(unsigned count, unsigned bits, unsigned budget, bool in_tokens,
                          std::uint32_t seed);

/// W1: eight strings of 30 tokens over A0..Af, one per data bit.
inline List<String> typical_strings() { return make_strings(8, 16, 30, true, 1); }
/// W2: 64 strings of 255 characters over A0..Af.
inline List<String> heavy_strings() { return make_strings(64, 16, 255, false, 2); }
/// W3: 255 strings of 255 characters over A0..Af.
inline List<String> heaviest_strings() { return make_strings(255, 16, 255, false, 3); }

/// The total length of the texts of a list.
std::uint64_t total_length(const List<String>& strings);

#endif
