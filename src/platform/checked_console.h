// checked_console.h - the console of a program whose output is its product: every write checked.
#ifndef FUSEMILL_PLATFORM_CHECKED_CONSOLE_H
#define FUSEMILL_PLATFORM_CHECKED_CONSOLE_H

/// From this call on, the console stream (console()) reaches standard output
/// through a buffer of the platform layer's own, which remembers the first
/// write that failed and why. Later bytes are dropped, and the stream turns
/// bad. Called once, before anything is written; fusemill's own console
/// never calls it and stays as it is.
void check_console_writes();

/// How the bytes written to the checked console ended.
enum class ConsoleEnd {
  WRITTEN,  ///< every byte reached standard output, and it closed cleanly
  CLOSED,   ///< a pipe's reader went away (EPIPE): no one reads what follows
  FAILED,   ///< any other failure of a write or of the close
};

/// Flushes the checked console and closes standard output, then tells how
/// its writes went. For FAILED, `reason` is the system's text for the
/// failure. Nothing may be written to the console afterwards.
ConsoleEnd finish_console(const char*& reason);

/// Finishes the checked console (finish_console) and returns the exit code
/// of a program whose output is its product: `code` when every byte
/// arrived, 2 when it didn't. A failure other than a reader gone away is
/// told on standard error as "PROGRAM: error: can't write the output:
/// REASON"; a reader gone away (the end of "| head") ends quietly.
int console_exit_code(const char* program, int code);

/// Writes the text to standard error as it is, unbuffered; a failure there
/// is passed over, since there is nowhere left to tell of it.
void write_standard_error(const char* text);

#endif
