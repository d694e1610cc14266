// terminal.h - whether a standard stream reaches a person at a terminal.
#ifndef FUSEMILL_PLATFORM_TERMINAL_H
#define FUSEMILL_PLATFORM_TERMINAL_H

/// True when standard error is a terminal (a console on Windows); false for
/// a file, a pipe, the null device or a closed descriptor.
bool standard_error_is_terminal();

#endif
