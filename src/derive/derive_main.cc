// derive_main.cc - the fusemill-derive entry point.
#include <iostream>
#include <new>

#include "derive/derive_run.h"
#include "platform/checked_console.h"
#include "platform/console.h"
#include "platform/process.h"
#include "platform/terminal.h"

namespace {

// Without the memory it asked for nothing can be derived, and nothing was written.
[[noreturn]] void derive_out_of_memory() {
  write_standard_error("fusemill-derive: error: out of memory\n");
  exit_process(2);
}

}  // namespace

int main(int argc, char** argv) {
  std::set_new_handler(derive_out_of_memory);
  check_console_writes();
  // A progress line is for a person watching; a log or a pipe gets none.
  std::ostream* progress = standard_error_is_terminal() ? &std::cerr : nullptr;
  const int code = run_derive(argc, argv, console(), std::cerr, progress);
  std::cerr.flush();
  exit_process(console_exit_code("fusemill-derive", code));
}
