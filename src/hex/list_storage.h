// list_storage.h - save and load of whole lists in named files.
#ifndef FUSEMILL_HEX_LIST_STORAGE_H
#define FUSEMILL_HEX_LIST_STORAGE_H

#include <cstdint>

#include "platform/file_stream.h"
#include "support/list.h"

/// Storage modes of save and load.
enum : std::int16_t { STORE_TEXT = 0, STORE_RAW = 1 };

/// Writes the list to the named file, emptying or creating it (mode 0644).
/// In text mode each element passes through its inserter and every line
/// feed reaches the file as CR LF. Returns -1 for a refused mode, otherwise 0
/// when the whole list reached the file and was closed, non-zero when
/// opening, writing or closing failed.
template <class T>
std::int16_t save(const List<T>& list, const char* name, std::int16_t mode) {
  if (mode != STORE_TEXT) return -1;  // raw images are not built yet
  OutputFile file(name, FileMode::TEXT);
  file.stream() << list;
  file.flush();
  return static_cast<std::int16_t>(file.close());
}

/// Appends the elements read from the named file in text mode (CR LF read as
/// a line feed) to the list. Returns -1 for a refused mode, otherwise the
/// stream's state at the end: non-zero also after a complete read, since
/// only the end of the file ends the loop.
template <class T>
std::int16_t load(List<T>& list, const char* name, std::int16_t mode) {
  if (mode != STORE_TEXT) return -1;
  InputFile file(name, FileMode::TEXT);
  file.stream() >> list;
  return static_cast<std::int16_t>(file.stream().rdstate());
}

#endif
