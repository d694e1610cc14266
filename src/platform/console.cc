// console.cc - standard output as a fully buffered C++ stream.
#include "platform/console.h"

#include <iostream>

std::ostream& console() {
  // Detached from C stdio, the stream keeps its own buffer and writes only
  // when flushed, not at every line end as a terminal's stdio would.
  static const bool detached = [] {
    std::ios::sync_with_stdio(false);
    return true;
  }();
  (void)detached;
  return std::cout;
}
