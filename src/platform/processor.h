// processor.h - what the processor running us can do.
#ifndef FUSEMILL_PLATFORM_PROCESSOR_H
#define FUSEMILL_PLATFORM_PROCESSOR_H

/// Whether AVX2 instructions can run here: the processor has them and the
/// system keeps their registers. Asked of what the C library found at start
/// where it tells (glibc), else of the processor itself.
bool processor_has_avx2();

#endif
