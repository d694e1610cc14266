// terminal.h - whether a standard stream reaches a person at a terminal.
#ifndef FUSEMILL_PLATFORM_TERMINAL_H
#define FUSEMILL_PLATFORM_TERMINAL_H

/// True when standard error is a terminal (a console on Windows); false for
/// a file, a pipe, the null device or a closed descriptor.
bool standard_error_is_terminal();

/// True where the console stream turns each line feed into CR LF itself
/// (Windows' text mode): a caller whose bytes must end their lines in CR LF
/// writes line feeds there, and CR LF everywhere else.
bool console_writes_crlf();

#endif
