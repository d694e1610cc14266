// processor.cc - processor features, from the C library where it has them.
#include "platform/processor.h"

#include <climits>  // on glibc, defines __GLIBC__ and __GLIBC_PREREQ

// glibc's header declares its answer with C's _Bool, which clang's C++
// doesn't take; clang builds (the fuzz targets) ask the processor.
#if (defined(__x86_64__) || defined(__i386__)) && !defined(__clang__)
#if defined(__GLIBC__) && defined(__GLIBC_PREREQ)
#if __GLIBC_PREREQ(2, 33)
#include <sys/platform/x86.h>
#define FUSEMILL_GLIBC_FEATURES 1
#endif
#endif
#endif

bool processor_has_avx2() {
#if defined(FUSEMILL_GLIBC_FEATURES)
  // glibc asked the processor at start; asking again (libgcc's check)
  // costs tens of microseconds of cpuid under a hypervisor.
  return CPU_FEATURE_ACTIVE(AVX2);
#elif defined(__x86_64__) || defined(__i386__)
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}
