// command_line.cc - adding arguments, cleaning copies and the queries.
#include "cmdline/command_line.h"

#include <cstring>

#include "cmdline/cleaning_steps.h"
#include "platform/dir_search.h"
#include "platform/heap.h"
#include "support/whitespace.h"

// Keeps the arguments as owned copies and answers queries by walking them with the list's one
// cursor, so a query must not start inside another's walk. A query finds each argument's head,
// tests its letter and copies what it wants into a new list. Cleaning works on a copy, so the
// stored text stays as given.
void append_text(List<String>& list, const String& text) {
  List<String>::Node* node = list.append(text);
  if (!node || node->element.is_null()) heap_exhausted();
}

const char* argument_head(const char* text) {
  if (!text) return "";
  while (is_whitespace(*text)) ++text;
  return text;
}

char CommandLine::option_letter(const char* head) const {
  return head[0] == option_char && option_char != '\0' ? head[1] : '\0';
}

bool CommandLine::has_letter(const char* head, const char* letters) const {
  char letter = option_letter(head);
  // strchr would match a NUL letter at the set's own terminator, so a head without a letter is
  // ruled out first.
  return letter != '\0' && letters && std::strchr(letters, letter) != nullptr;
}

String CommandLine::copy_cleaned_as_flagged(const char* text, std::uint16_t steps) const {
  return copy_cleaned_always(text, steps & flags);
}

String CommandLine::copy_cleaned_always(const char* text, std::uint16_t steps) const {
  String copy(text);
  if (copy.is_null()) heap_exhausted();
  clean_in_place(copy.edit(), steps, comment_char, option_char);
  return copy;
}

void CommandLine::add_arguments(const char* const* texts, std::size_t count) {
  if (!texts) return;
  for (std::size_t i = 0; i < count; ++i) {
    if (texts[i]) append_text(args, String(texts[i]));
  }
}

List<String> CommandLine::option_values(const char* letters) {
  List<String> values;
  if (!letters || !*letters) return values;
  for (args.rewind(); args.cursor(); args.advance()) {
    const char* head = argument_head(args.current().text());
    if (!has_letter(head, letters)) continue;
    // Copying from the head puts the value at index 2. With all three steps on, "-o  a ;x" becomes
    // "-o  a", then "-oa", and yields "a".
    String copy = copy_cleaned_as_flagged(head, CUT_COMMENT | TRIM_TRAILING | CLOSE_VALUE_GAP);
    // A comment may have cut the copy down to the option character alone.
    const char* text = copy.text();
    append_text(values, String(std::strlen(text) >= 2 ? text + 2 : ""));
  }
  return values;
}

String CommandLine::option_value(const char* letters) {
  if (!letters || !*letters) return String();
  List<String> values = option_values(letters);
  // An option given without a value yields "", which stays distinct from null.
  return values.is_empty() ? String() : values.head()->element;
}

std::size_t CommandLine::count_options(const char* letters) {
  return option_values(letters).count();
}

List<String> CommandLine::unrecognised_options(const char* letters) {
  List<String> unknown;
  if (!letters) return unknown;
  for (args.rewind(); args.cursor(); args.advance()) {
    const char* head = argument_head(args.current().text());
    // has_letter() is false for plain arguments too, so they are passed over here rather than
    // listed as unknown.
    if (head[0] != option_char || option_char == '\0') continue;
    if (!has_letter(head, letters)) append_text(unknown, String(head));
  }
  return unknown;
}

List<String> CommandLine::plain_strings(const char* explicit_letters, const char* letters) {
  List<String> strings;
  if (!letters) return strings;
  for (args.rewind(); args.cursor(); args.advance()) {
    const char* text = args.current().text();
    const char* head = argument_head(text);
    // Tested before the other set, so a letter in both counts as explicit and its value keeps
    // blanks and comment characters.
    if (has_letter(head, explicit_letters)) {
      append_text(strings, String(head + 2));
      continue;
    }
    // An option in neither set falls through and is handled as plain text.
    if (has_letter(head, letters)) continue;
    // Copies from the text, not the head: leading whitespace stays unless the flags include
    // TRIM_LEADING.
    String copy = copy_cleaned_as_flagged(text, TRIM_LEADING | CUT_COMMENT | TRIM_TRAILING);
    // A string that names an existing file is a file argument, not a string.
    if (*copy.text() && !dir_entry_exists(copy.text(), DIR_ANY_FILE)) append_text(strings, copy);
  }
  return strings;
}
