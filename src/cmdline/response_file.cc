// response_file.cc - reading response files into the arguments, with their places.
#include "cmdline/command_line.h"

#include <cstring>
#include <istream>
#include <string>

#include "platform/dir_search.h"
#include "platform/file_stream.h"
#include "platform/heap.h"
#include "support/bounded_line.h"

namespace {

template <class T>
ListNode<T>* last_node(const List<T>* list) {
  return list && !list->is_empty() ? list->tail() : nullptr;
}

}  // namespace

List<String> CommandLine::expand_response_files(const char* default_name,
                                                const char* letters) {
  List<String> missing;
  if (!letters || !*letters) return missing;
  // Taken once, before any file is read: lines read are never expanded.
  List<String> names = option_values(letters);
  for (names.rewind(); names.cursor(); names.advance()) {
    const char* name = names.current().text();
    if (!*name) name = default_name;
    if (!name || !*name) continue;
    // A file that exists but can't be read is reported too: otherwise its
    // arguments would vanish without a word.
    if (read_response_file(name) != ResponseRead::READ) append_text(missing, name);
  }
  return missing;
}

ResponseRead CommandLine::read_response_file(const char* name, std::uint64_t limit,
                                             List<ArgumentPlace>* places) {
  if (!name || !*name) return ResponseRead::READ;
  if (!dir_entry_exists(name, 0)) return ResponseRead::UNREADABLE;
  // Read a piece at a time, never whole: only the line being split is held
  // beside the arguments of the lines before it.
  BoundedInputFile file(name, limit);
  if (!file.is_open()) return ResponseRead::UNREADABLE;
  std::istream& in = file.stream();
  in.peek();  // a file that can't be read at all (a directory) gives no line
  if (file.read_failed()) return ResponseRead::UNREADABLE;
  ListNode<String>* const last_arg = last_node(&args);
  ListNode<ArgumentPlace>* const last_place = last_node(places);
  const SharedText file_name = places ? SharedText(name) : SharedText();
  std::string line;
  std::size_t number = 0;
  for (bool ended = false; !ended;) {
    std::getline(in, line);
    ended = in.eof();  // the last line, empty after a final line feed
    ++number;
    std::size_t size = line.size();
    // CR LF ends a line as LF does; a CR at the very end of the file stays.
    if (!ended && size > 0 && line[size - 1] == '\r') --size;
    const SharedText text = places ? SharedText(line.data(), size) : SharedText();
    std::size_t start = 0;
    do {
      const std::size_t length = size - start < LINE_CAPACITY ? size - start : LINE_CAPACITY;
      char piece[LINE_CAPACITY + 1];
      std::memcpy(piece, line.data() + start, length);
      piece[length] = '\0';  // and a NUL within ends the argument's text
      append_text(args, String(piece));
      if (places) {
        ArgumentPlace place;
        place.file = file_name;
        place.line = number;
        place.column = start + 1;
        place.length = length;
        place.text = text;
        if (!places->append(place)) heap_exhausted();
      }
      start += LINE_CAPACITY;
    } while (start < size);
  }
  if (!file.read_failed() && !file.passed_limit()) return ResponseRead::READ;
  // A read that failed part-way, or a file past the limit, gives no line.
  args.remove_after(last_arg);
  if (places) places->remove_after(last_place);
  return file.read_failed() ? ResponseRead::UNREADABLE : ResponseRead::TOO_LARGE;
}
