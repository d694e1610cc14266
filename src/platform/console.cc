// console.cc - standard output as a fully buffered C++ stream.
#include "platform/console.h"

#include <iostream>

namespace {

bool g_opening = false;

}  // namespace

std::ostream& console() {
  // Detached from C stdio, the stream keeps its own buffer and writes only
  // when flushed, not at every line end as a terminal's stdio would. The
  // detaching allocates that buffer: memory running out there calls the
  // fatal path, which must not come back here (see console_opening).
  static const bool detached = [] {
    g_opening = true;
    std::ios::sync_with_stdio(false);
    g_opening = false;
    return true;
  }();
  (void)detached;
  return std::cout;
}

bool console_opening() { return g_opening; }
