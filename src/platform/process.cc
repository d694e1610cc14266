// process.cc - console flush and exit.
#include "platform/process.h"

#include <cstdlib>

#include "platform/console.h"

void exit_process(int code) {
  console().flush();
  std::exit(code);
}

void fatal(const char* message, int code) {
  console() << message;
  exit_process(code);
}
