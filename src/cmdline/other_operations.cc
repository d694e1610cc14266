// other_operations.cc - counting options, file arguments and letter clusters.
#include "cmdline/command_line.h"

#include "platform/dir_search.h"
#include "platform/heap.h"

std::size_t CommandLine::count_options(const char* letters) {
  return option_values(letters).count();
}

FileList CommandLine::file_arguments(const char* letters) {
  FileList files;
  if (!letters) return files;
  for (args.rewind(); args.cursor(); args.advance()) {
    const char* head = argument_head(args.current().text());
    if (has_letter(head, letters)) continue;
    // The name part: cut at the comment, trimmed at its end, always.
    String name = copy_cleaned_always(head, CUT_COMMENT | TRIM_TRAILING);
    if (!dir_entry_exists(name.text(), DIR_ANY_FILE)) continue;
    files.append(FileEntry(name.text()));
  }
  return files;
}

void CommandLine::split_option_letters(const char* letters) {
  if (!letters || !*letters) return;
  args.rewind();
  while (args.cursor()) {
    const char* head = argument_head(args.current().text());
    if (!has_letter(head, letters) || head[2] == '\0') {
      args.advance();
      continue;
    }
    const char option[3] = {head[0], head[1], '\0'};
    // From the letter on, with the option character put over the letter.
    String rest(head + 1);
    if (rest.is_null()) heap_exhausted();
    rest.edit()[0] = option_char;
    append_text(args, String(option));
    append_text(args, rest);
    args.remove(args.cursor());  // moves the cursor on
  }
}
