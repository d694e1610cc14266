// process.h - ending the process: the one fatal path of the system.
#ifndef FUSEMILL_PLATFORM_PROCESS_H
#define FUSEMILL_PLATFORM_PROCESS_H

/// Flushes the console and ends the process with the given exit code.
[[noreturn]] void exit_process(int code);

/// Writes the message to the console as it is (the caller supplies its line
/// feeds), flushes and ends the process with the given exit code.
[[noreturn]] void fatal(const char* message, int code);

#endif
