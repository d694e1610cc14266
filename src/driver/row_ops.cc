// row_ops.cc - the portable and the AVX2 row loops, chosen at run time.
#include "driver/row_ops.h"

#include <cstring>

#include "platform/processor.h"

namespace {

// Four words as one vector value (a GCC and clang extension).
typedef std::uint64_t Lanes __attribute__((vector_size(32)));

namespace portable {
#define ROW_OPS_TARGET
#include "driver/row_ops_loops.inc"
#undef ROW_OPS_TARGET
}  // namespace portable

// The AVX2 loops need the processor check; on Windows they stay out, since
// MinGW's GCC can't keep the stack aligned for 32-byte values.
#if (defined(__x86_64__) || defined(__i386__)) && !defined(_WIN32)
#define FUSEMILL_HAS_AVX2_LOOPS 1
namespace avx2 {
#define ROW_OPS_TARGET __attribute__((target("avx2")))
#include "driver/row_ops_loops.inc"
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
