// line_ends.cc - reading CR LF as LF.
#include "platform/line_ends.h"

// Drops each CR directly before an LF and copies the rest: CR CR LF becomes CR LF.
HeapString from_crlf(const HeapString& bytes) {
  HeapString out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    out += bytes[i];
  }
  return out;
}
