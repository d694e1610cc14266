// process.cc - console flush and exit.
#include "platform/process.h"

#include <cstdlib>

#include "platform/console.h"

namespace {

ExitHook g_exit_hook = nullptr;

}  // namespace

void set_exit_hook(ExitHook hook) { g_exit_hook = hook; }

void exit_process(int code) {
  console().flush();
  if (g_exit_hook) g_exit_hook(code);
  std::exit(code);
}

void fatal(const char* message, int code) {
  console() << message;
  exit_process(code);
}
