// process.cc - console flush and exit.
#include "platform/process.h"

#include <cstdio>
#include <cstdlib>

#include "platform/console.h"
#include "platform/file_stream.h"

#ifdef FUSEMILL_TEST_HOOKS
namespace {

ExitHook g_exit_hook = nullptr;

}  // namespace

void set_exit_hook(ExitHook hook) { g_exit_hook = hook; }
#endif

void exit_process(int code) {
  remove_unfinished_file();
  console().flush();
#ifdef FUSEMILL_TEST_HOOKS
  if (g_exit_hook) g_exit_hook(code);
#endif
  std::exit(code);
}

void fatal(const char* message, int code) {
  if (console_opening()) {
    // Memory ran out while the console was being set up: nothing went
    // through it yet, so the message goes out through C stdio, which
    // writes unbuffered when it can't have a buffer, and the end skips
    // every exit handler that might reach for the console.
    remove_unfinished_file();
    std::fputs(message, stdout);
    std::fflush(stdout);
    std::_Exit(code);
  }
  console() << message;
  exit_process(code);
}
