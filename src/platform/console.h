// console.h - the console output stream: standard output, buffered.
#ifndef FUSEMILL_PLATFORM_CONSOLE_H
#define FUSEMILL_PLATFORM_CONSOLE_H

#include <ostream>

/// The one console stream every subsystem writes to. It is buffered and
/// reaches standard output only when flushed (std::flush) or at process exit.
std::ostream& console();

/// True only while the first call of `console()` sets the stream up; a
/// fatal end then (memory running out) can't write through it.
bool console_opening();

#endif
