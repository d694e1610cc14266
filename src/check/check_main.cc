// check_main.cc - the fusemill-check entry point.
#include "check/check_run.h"
#include "platform/checked_console.h"
#include "platform/console.h"
#include "platform/process.h"

int main(int argc, char** argv) {
  // The check can't go on without the memory it asked for, and can't say
  // whether fusemill would succeed: the exit of a file that can't be read.
  end_on_out_of_memory("fusemill-check: error: out of memory\n", 2);
  check_console_writes();
  const int code = run_check(argc, argv, console());
  exit_process(console_exit_code("fusemill-check", code));
}
