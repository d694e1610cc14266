// process.cc - console flush and exit.
#include "platform/process.h"

#include <cstdlib>

#include "platform/console.h"

#ifdef FUSEMILL_TEST_HOOKS
namespace {

ExitHook g_exit_hook = nullptr;

}  // namespace

void set_exit_hook(ExitHook hook) { g_exit_hook = hook; }
#endif

void exit_process(int code) {
  console().flush();
#ifdef FUSEMILL_TEST_HOOKS
  if (g_exit_hook) g_exit_hook(code);
#endif
  std::exit(code);
}

void fatal(const char* message, int code) {
  console() << message;
  exit_process(code);
}
