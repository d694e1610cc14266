// check_main.cc - the fusemill-check entry point.
#include <new>

#include "check/check_run.h"
#include "platform/checked_console.h"
#include "platform/console.h"
#include "platform/process.h"

namespace {

// The check can't go on without the memory it asked for, and can't say
// whether fusemill would succeed: the exit of a file that can't be read.
[[noreturn]] void check_out_of_memory() { fatal("fusemill-check: error: out of memory\n", 2); }

}  // namespace

int main(int argc, char** argv) {
  std::set_new_handler(check_out_of_memory);
  check_console_writes();
  const int code = run_check(argc, argv, console());
  exit_process(console_exit_code("fusemill-check", code));
}
