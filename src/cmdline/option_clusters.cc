// option_clusters.cc - splitting a cluster of option letters, one argument a letter.
#include "cmdline/command_line.h"

#include "platform/heap.h"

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
