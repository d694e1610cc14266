// clock.h - milliseconds on a clock that never goes back.
#ifndef FUSEMILL_PLATFORM_CLOCK_H
#define FUSEMILL_PLATFORM_CLOCK_H

#include <cstdint>

/// A clock: milliseconds from a point of its own, never going back. What
/// waits for an interval takes one as an argument, so that a test can give
/// a clock of its own.
typedef std::uint64_t (*MillisecondClock)();

/// The machine's steady clock, which setting the time of day doesn't move.
std::uint64_t steady_milliseconds();

#endif
