// caught_exit.h - the console and the end of the run, caught for a fuzz target.
#ifndef FUSEMILL_FUZZ_CAUGHT_EXIT_H
#define FUSEMILL_FUZZ_CAUGHT_EXIT_H

#include <csetjmp>

#include "platform/process.h"
#include "test_support.h"

/// Where a caught end of the run lands: set it with setjmp before the call
/// that may end the run. Nothing with a destructor may live between that
/// setjmp and the end, since the jump skips every clean-up on the way.
inline std::jmp_buf g_exit_point;
/// The exit code of the last caught end; the caller resets it to -1.
inline int g_exit_code = -1;

inline void jump_to_exit_point(int code) {
  g_exit_code = code;
  std::longjmp(g_exit_point, 1);
}

/// Everything written to the console since the target installed the catch;
/// the caller clears it before each call it watches.
inline ConsoleCapture& caught_console() {
  static ConsoleCapture capture;
  return capture;
}

/// Sends the console into caught_console() and makes every end of the run
/// jump to g_exit_point instead of ending the process. Once per process.
inline void catch_run_end() {
  static const bool ready = [] {
    caught_console();
    set_exit_hook(jump_to_exit_point);
    return true;
  }();
  (void)ready;
}

#endif
