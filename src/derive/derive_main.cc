// derive_main.cc - the fusemill-derive entry point.
#include <iostream>

#include "derive/derive_run.h"
#include "platform/checked_console.h"
#include "platform/console.h"
#include "platform/process.h"
#include "platform/terminal.h"

int main(int argc, char** argv) {
  // Without the memory it asked for nothing can be derived, and nothing
  // was written; standard output is the strings' own.
  end_on_out_of_memory("fusemill-derive: error: out of memory\n", 2, FatalStream::STANDARD_ERROR);
  check_console_writes();
  // A progress line is for a person watching; a log or a pipe gets none.
  std::ostream* progress = standard_error_is_terminal() ? &std::cerr : nullptr;
  const int code = run_derive(argc, argv, console(), std::cerr, progress);
  std::cerr.flush();
  exit_process(console_exit_code("fusemill-derive", code));
}
