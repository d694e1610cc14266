// process.h - ending the process: the one fatal path of the system.
#ifndef FUSEMILL_PLATFORM_PROCESS_H
#define FUSEMILL_PLATFORM_PROCESS_H

/// Flushes the console and ends the process with the given exit code.
[[noreturn]] void exit_process(int code);

/// Where the message of a fatal end goes.
enum class FatalStream : unsigned char {
  CONSOLE,         ///< the console, where fusemill and fusemill-check write their findings
  STANDARD_ERROR,  ///< standard error, where the console carries the product (fusemill-derive)
};

/// Writes the message as it is (the caller supplies its line feeds) to the
/// console, or to standard error, flushes and ends the process with the
/// given exit code.
[[noreturn]] void fatal(const char* message, int code,
                        FatalStream stream = FatalStream::CONSOLE);

/// fusemill's own out-of-memory message, "\nerror : out of memory\n".
extern const char* const FUSEMILL_OUT_OF_MEMORY;

/// The one out-of-memory end of every program: from this call on, an
/// allocation that can't be met (an object's, or one whose caller calls
/// heap_exhausted) ends the process through `fatal` with this message, code
/// and stream. The message must outlive the process. Until it is called,
/// objects that find no memory get none, and heap_exhausted ends as fusemill
/// does: FUSEMILL_OUT_OF_MEMORY on the console, exit code 1.
void end_on_out_of_memory(const char* message, int code,
                          FatalStream stream = FatalStream::CONSOLE);

/// Ends the process as end_on_out_of_memory set, or as fusemill does.
[[noreturn]] void out_of_memory();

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
