// response_file.cc - reading response files into the arguments.
#include "cmdline/command_line.h"

#include "platform/dir_search.h"
#include "platform/file_stream.h"

namespace {

const int LINE_CAPACITY = 255;  // a longer line is cut into runs of this size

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
    if (!dir_entry_exists(name, 0) || !read_response_file(name)) append_text(missing, name);
  }
  return missing;
}

bool CommandLine::read_response_file(const char* name) {
  if (!name || !*name) return true;
  InputFile file(name, FileMode::TEXT);
  if (!file.is_open()) return false;
  std::istream& in = file.stream();
  char line[LINE_CAPACITY + 1];
  while (in.good()) {
    int stored = 0;
    while (stored < LINE_CAPACITY) {
      int next = in.peek();
      if (next == std::char_traits<char>::eof() || next == '\n') break;
      line[stored++] = static_cast<char>(in.get());
    }
    // Takes the line feed that ends the line; at the end of the file the
    // peek leaves the stream not good, which ends the loop after this line.
    if (in.peek() == '\n') in.get();
    line[stored] = '\0';
    append_text(args, line);
  }
  return true;
}
