// file_arguments.cc - the plain arguments that name existing files.
#include "cmdline/command_line.h"

#include "platform/dir_search.h"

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
