// list_storage.h - save and load of whole lists in named files.
#ifndef FUSEMILL_HEX_LIST_STORAGE_H
#define FUSEMILL_HEX_LIST_STORAGE_H

#include <cstdint>
#include <istream>
#include <ostream>

#include "hex/hex_record.h"
#include "hex/hex_record_parse.h"
#include "hex/raw_image.h"
#include "platform/file_stream.h"
#include "platform/heap.h"
#include "support/file_entry.h"
#include "support/list.h"
#include "support/string.h"

/// Storage modes of save and load.
enum : std::int16_t { STORE_TEXT = 0, STORE_RAW = 1 };

/// Writes the raw image of every element, head to tail. An element that
/// doesn't fit its image sets failbit and badbit, and nothing more is
/// written: no element is ever stored cut.
template <class T>
void write_raw(std::ostream& out, const List<T>& list) {
  unsigned char block[RawImage<T>::SIZE];
  for (ListNode<T>* node = list.head(); node && out.good(); node = node->next) {
    if (!RawImage<T>::store(node->element, block)) {
      out.setstate(std::ios::failbit | std::ios::badbit);
      return;
    }
    out.write(reinterpret_cast<const char*>(block), RawImage<T>::SIZE);
  }
}

/// Appends the element of every whole image while the stream is good. A
/// short read (the end, or a partial image at the end) leaves the stream
/// not good and ends the loop; an image that holds no valid element sets
/// failbit and ends it too.
template <class T>
void read_raw(std::istream& in, List<T>& list) {
  unsigned char block[RawImage<T>::SIZE];
  T element;
  while (in.good()) {
    in.read(reinterpret_cast<char*>(block), RawImage<T>::SIZE);
    if (static_cast<std::size_t>(in.gcount()) != RawImage<T>::SIZE) return;
    if (!RawImage<T>::restore(block, element)) {
      in.setstate(std::ios::failbit);
      return;
    }
    list.append(element);
  }
}

/// Whether text-mode save formats an element's line straight into the
/// file's bytes with `put_line(element, to)`, at most MAX_HEX_LINE
/// characters, instead of through its inserter and the line-end
/// translation: the same bytes, without a stream on the way.
template <class T>
struct DirectLines {
  static const bool AVAILABLE = false;
};
template <>
struct DirectLines<HexRecord> {
  static const bool AVAILABLE = true;
};

/// Bytes of HEX text formatted before they go to the file: a few writes
/// for a full image, in memory the heap most likely has in hand already.
const std::size_t LINES_BUFFER = 32 * 1024;

/// Writes the line of every element, head to tail, a buffer at a time. The
/// buffer comes from the object allocation, whose out-of-memory handler ends
/// the run.
template <class T>
void write_lines(OutputFile& file, const List<T>& list) {
  char* const text = static_cast<char*>(object_alloc(LINES_BUFFER));
  if (!text) heap_exhausted();
  std::size_t used = 0;
  for (ListNode<T>* node = list.head(); node; node = node->next) {
    if (LINES_BUFFER - used < MAX_HEX_LINE) {
      file.write_as_is(text, used);
      used = 0;
    }
    used = static_cast<std::size_t>(put_line(node->element, text + used) - text);
  }
  file.write_as_is(text, used);
  object_free(text);
}

/// Writes the list to the named file, replacing or creating it (mode 0644)
/// as `OutputFile` does. In text mode each element passes through its
/// inserter (or, where DirectLines says so, straight into the file's bytes)
/// and every line feed reaches the file as CR LF; in raw mode each
/// element is one image of its type's fixed size, bytes unchanged. Returns
/// -1 for a refused mode, otherwise 0 when the whole list reached the file
/// and was closed, non-zero when opening, writing or closing failed or an
/// element didn't fit its image (an existing file then keeps its old bytes,
/// unless it had to be written in place; no file is left where there was
/// none).
template <class T>
std::int16_t save(const List<T>& list, const char* name, std::int16_t mode) {
  if (mode != STORE_TEXT && mode != STORE_RAW) return -1;
  OutputFile file(name, mode == STORE_TEXT ? FileMode::TEXT : FileMode::RAW);
  if (mode == STORE_RAW) {
    write_raw(file.stream(), list);
  } else if constexpr (DirectLines<T>::AVAILABLE) {
    write_lines(file, list);
  } else {
    // What the list inserter writes, drained to the file as it goes so that
    // a large list never sits in memory twice.
    for (ListNode<T>* node = list.head(); node; node = node->next) {
      file.stream() << node->element;
      file.drain();
    }
  }
  file.flush();
  return static_cast<std::int16_t>(file.close());
}

/// Appends the elements read from the named file to the list: in text mode
/// with each element's extractor (CR LF read as a line feed), in raw mode
/// one element per whole image. Returns -1 for a refused mode, otherwise the
/// stream's state at the end: non-zero also after a complete read, since
/// only the end of the file ends the loop.
template <class T>
std::int16_t load(List<T>& list, const char* name, std::int16_t mode) {
  if (mode != STORE_TEXT && mode != STORE_RAW) return -1;
  InputFile file(name, mode == STORE_TEXT ? FileMode::TEXT : FileMode::RAW);
  if (mode == STORE_TEXT) {
    file.stream() >> list;
  } else {
    read_raw(file.stream(), list);
  }
  return static_cast<std::int16_t>(file.stream().rdstate());
}

#endif
