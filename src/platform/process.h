// process.h - ending the process: the one fatal path of the system.
#ifndef FUSEMILL_PLATFORM_PROCESS_H
#define FUSEMILL_PLATFORM_PROCESS_H

/// Flushes the console and ends the process with the given exit code.
[[noreturn]] void exit_process(int code);

/// Writes the message to the console as it is (the caller supplies its line
/// feeds), flushes and ends the process with the given exit code.
[[noreturn]] void fatal(const char* message, int code);

#ifdef FUSEMILL_TEST_HOOKS
/// Test hook, only in builds for tests and fuzz targets: a function that
/// `exit_process` calls with the exit code, after the flush, in place of
/// ending the process. A fuzz target sets one that jumps back to its entry
/// point, so that an end of the run is an outcome it can observe. The hook
/// must not return; if it does, the process ends as usual. Null (the
/// default) removes it.
typedef void (*ExitHook)(int code);
void set_exit_hook(ExitHook hook);
#endif

#endif
