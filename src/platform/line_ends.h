// line_ends.h - the text mode of the file streams: LF written as CR LF, CR LF read as LF.
#ifndef FUSEMILL_PLATFORM_LINE_ENDS_H
#define FUSEMILL_PLATFORM_LINE_ENDS_H

#include <cstddef>
#include <cstring>

#include "platform/heap_allocator.h"

/// Hands the bytes from..end to `write_all(bytes, size)` with every line
/// feed turned into CR LF, a piece at a time through a fixed buffer, so the
/// text is never copied whole. False as soon as `write_all` returns false.
template <class WriteAll>
bool write_crlf(const char* from, const char* end, WriteAll write_all) {
  char piece[16384];
  std::size_t used = 0;
  while (from < end) {
    const char* lf = static_cast<const char*>(std::memchr(from, '\n', end - from));
    const char* run_end = lf ? lf : end;
    while (from < run_end) {
      if (used == sizeof piece) {
        if (!write_all(piece, used)) return false;
        used = 0;
      }
      const std::size_t room = sizeof piece - used;
      const std::size_t run = static_cast<std::size_t>(run_end - from);
      const std::size_t take = run < room ? run : room;
      std::memcpy(piece + used, from, take);
      used += take;
      from += take;
    }
    if (!lf) break;
    if (sizeof piece - used < 2) {
      if (!write_all(piece, used)) return false;
      used = 0;
    }
    piece[used++] = '\r';
    piece[used++] = '\n';
    ++from;
  }
  return write_all(piece, used);
}

/// The bytes with every CR LF pair read as one line feed; a CR before
/// anything else stays.
HeapString from_crlf(const HeapString& bytes);

#endif
