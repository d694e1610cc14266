// response_file.cc - reading response files into the arguments.
#include "cmdline/command_line.h"

#include <string>

#include "platform/dir_search.h"
#include "platform/file_stream.h"
#include "support/bounded_line.h"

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
  std::streambuf& source = *file.stream().rdbuf();
  for (bool ended = false; !ended;) {
    char line[LINE_CAPACITY + 1];
    LineStop stop;
    const std::size_t stored = read_bounded_line(source, line, LINE_CAPACITY, false, stop);
    line[stored] = '\0';
    // Takes the line feed that ends the line. The end of the input, met
    // here or right after a full run, ends the reading after this line.
    const int next = source.sgetc();
    if (next == '\n') source.sbumpc();
    ended = stop == LineStop::END || next == std::char_traits<char>::eof();
    append_text(args, line);
  }
  return true;
}
