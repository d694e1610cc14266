// check_main.cc - the fusemill-check entry point.
#include <new>
#include <string>

#include "check/check_run.h"
#include "platform/checked_console.h"
#include "platform/console.h"
#include "platform/process.h"

namespace {

// The check can't go on without the memory it asked for, and can't say
// whether fusemill would succeed: the exit of a file that can't be read.
[[noreturn]] void check_out_of_memory() { fatal("fusemill-check: error: out of memory\n", 2); }

// The findings are the product: output that didn't reach its reader is a
// failure, as a file that can't be read is. A reader that went away (the
// end of "| head") asked for no more; the end is quiet then, as cat's is.
int output_exit_code(int code) {
  const char* reason = "";
  switch (finish_console(reason)) {
    case ConsoleEnd::WRITTEN:
      return code;
    case ConsoleEnd::CLOSED:
      return 2;
    case ConsoleEnd::FAILED:
      break;
  }
  write_standard_error(
      (std::string("fusemill-check: error: can't write the output: ") + reason + "\n").c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::set_new_handler(check_out_of_memory);
  check_console_writes();
  const int code = run_check(argc, argv, console());
  exit_process(output_exit_code(code));
}
