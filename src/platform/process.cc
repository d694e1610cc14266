// process.cc - console flush and exit.
#include "platform/process.h"

#include <cstdio>
#include <cstdlib>
#include <new>

#include "platform/checked_console.h"
#include "platform/console.h"
#include "platform/file_stream.h"

const char* const FUSEMILL_OUT_OF_MEMORY = "\nerror : out of memory\n";

namespace {

// How running out of memory ends the process; fusemill's end until a
// program sets its own.
struct OutOfMemoryEnd {
  const char* message;
  int code;
  FatalStream stream;
};
OutOfMemoryEnd g_out_of_memory = {FUSEMILL_OUT_OF_MEMORY, 1, FatalStream::CONSOLE};

void out_of_memory_handler() { out_of_memory(); }

}  // namespace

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

void fatal(const char* message, int code, FatalStream stream) {
  if (stream == FatalStream::STANDARD_ERROR) {
    // Unbuffered and without the console's streams, which may be what
    // found no memory.
    write_standard_error(message);
    exit_process(code);
  }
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

void end_on_out_of_memory(const char* message, int code, FatalStream stream) {
  g_out_of_memory = OutOfMemoryEnd{message, code, stream};
  std::set_new_handler(out_of_memory_handler);
}

void out_of_memory() { fatal(g_out_of_memory.message, g_out_of_memory.code, g_out_of_memory.stream); }
