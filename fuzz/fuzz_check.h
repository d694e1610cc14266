// fuzz_check.h - the assertion of the fuzz targets: report and abort.
#ifndef FUSEMILL_FUZZ_FUZZ_CHECK_H
#define FUSEMILL_FUZZ_FUZZ_CHECK_H

#include <cstdio>
#include <cstdlib>

/// Aborts with the failed condition's text when it is false, so that both
/// libFuzzer and the corpus replay count the input as a finding.
#define FUZZ_CHECK(condition)                                                   \
  do {                                                                          \
    if (!(condition)) {                                                         \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__,     \
                   #condition);                                                 \
      std::abort();                                                             \
    }                                                                           \
  } while (0)

#endif
