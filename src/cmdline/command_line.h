// command_line.h - CommandLine, the argument store and its option queries.
#ifndef FUSEMILL_CMDLINE_COMMAND_LINE_H
#define FUSEMILL_CMDLINE_COMMAND_LINE_H

#include <cstddef>
#include <cstdint>

#include "cmdline/cleaning_steps.h"
#include "support/file_entry.h"
#include "support/list.h"
#include "support/shared_text.h"
#include "support/string.h"

/// Where an argument read from a response file was written.
struct ArgumentPlace {
  SharedText file;         ///< the name the file was read by
  std::size_t line = 0;    ///< its line, from 1
  std::size_t column = 1;  ///< the column of its first byte in `text`, from 1
  std::size_t length = 0;  ///< the bytes of the line it took, past a NUL that cuts its text short
  SharedText text;  ///< the whole line without its line end, NUL bytes and all; one copy for all its pieces
};

/// How the reading of a response file ended.
enum class ResponseRead : std::uint8_t {
  READ,
  UNREADABLE,  ///< no such file, or it can't be opened or read to its end
  TOO_LARGE,   ///< more bytes than the reader's limit
};

/// A response file of any size: fusemill's own reading has no limit.
const std::uint64_t NO_SIZE_LIMIT = UINT64_MAX;

/// The program's arguments, in order, and the questions the driver asks of
/// them. A letter set is a NUL-terminated text of accepted option letters,
/// and may be null. An option is an argument whose head (the text after its
/// leading whitespace) is the option character followed by a letter; its
/// value is the rest of that same argument. Queries never change `args`;
/// their results belong to the caller. Queries walk `args` with its cursor.
class CommandLine {
 public:
  CommandLine(std::uint16_t flags, char comment_char, char option_char)
      : flags(flags), comment_char(comment_char), option_char(option_char) {}
  CommandLine(const CommandLine&) = delete;
  CommandLine& operator=(const CommandLine&) = delete;

  /// Appends a copy of each non-null text, in order. Every count is kept:
  /// nothing wraps at 65535 arguments.
  void add_arguments(const char* const* texts, std::size_t count);

  /// The cleaned value of every option with a letter in the set, in order,
  /// empty values included. Empty for a null or empty set.
  List<String> option_values(const char* letters);
  /// The first such value, or null when there is none.
  String option_value(const char* letters);
  /// The number of options with a letter in the set, each counted once with
  /// or without a value; 0 for a null or empty set.
  std::size_t count_options(const char* letters);
  /// The head of every option whose letter is not in the set, uncleaned. An
  /// option character with no letter after it counts as unrecognised.
  List<String> unrecognised_options(const char* letters);
  /// The plain strings: explicit strings (options with a letter in
  /// `explicit_letters`, their raw value), and cleaned plain arguments that
  /// are not empty and name no existing file. Options with a letter in
  /// `letters` are skipped. Empty for a null `letters`.
  List<String> plain_strings(const char* explicit_letters, const char* letters);

  // Response files, in response_file.cc.

  /// Reads the response file of every option with a letter in the set (an
  /// empty value names `default_name`) as read_response_file does, whatever
  /// their size, and appends its lines to `args`. Returns the names of the
  /// files that don't exist or can't be read.
  List<String> expand_response_files(const char* default_name, const char* letters);
  /// Appends the lines of the named file to `args`: CR LF ends a line as LF
  /// does, a lone CR doesn't; a line is cut into arguments of at most
  /// LINE_CAPACITY characters, an empty line is one empty argument and so is
  /// the end after a final line feed; a NUL ends its argument's text. The
  /// file is read once, a piece at a time, so a pipe or a FIFO gives its
  /// lines once. With `places`, the place of each argument is appended to
  /// it, in the same order. A name that names no existing file, a file that
  /// can't be read to its end (UNREADABLE) or one of more than `limit`
  /// bytes (TOO_LARGE) appends nothing. A null or empty name reads nothing.
  ResponseRead read_response_file(const char* name, std::uint64_t limit = NO_SIZE_LIMIT,
                                  List<ArgumentPlace>* places = nullptr);

  // Queries the tool's own run doesn't make: file_arguments.cc and
  // option_clusters.cc.

  /// One entry per argument, in order, that is not an option with a letter
  /// in the set and whose head, cut at the comment character and trimmed at
  /// its end (whatever `flags` says), names an existing file of any
  /// attribute; "*" and "?" match, so a pattern that matches gives one entry
  /// holding the pattern. The name keeps its case. Empty for a null set.
  FileList file_arguments(const char* letters);
  /// Splits every option whose letter is in the set and that holds more
  /// after its letter: the option character and the letter, then the option
  /// character and the rest, are appended at the end of `args`, and the
  /// original is removed. Appended arguments are split again in their turn,
  /// so a cluster ends as one argument per letter. Nothing is cleaned.
  /// Nothing happens for a null or empty set.
  void split_option_letters(const char* letters);

  List<String> args;
  const std::uint16_t flags;
  const char comment_char;
  const char option_char;

 private:
  /// The option letter of a head, or NUL when the head is no option.
  char option_letter(const char* head) const;
  /// True when the head is an option whose letter is in the set.
  bool has_letter(const char* head, const char* letters) const;
  /// A private working copy of the text, cleaned by those of the steps
  /// that `flags` switches on. A copy that can't be had ends the run as out
  /// of memory: no query goes on without it.
  String copy_cleaned_as_flagged(const char* text, std::uint16_t steps) const;
  /// The same with every one of the steps applied, whatever `flags` says.
  String copy_cleaned_always(const char* text, std::uint16_t steps) const;
};

/// The text after the leading whitespace ("" for a null text).
const char* argument_head(const char* text);

/// Appends a copy of the text; a copy that can't be had ends the run as out
/// of memory, since arguments and query results always hold a text.
void append_text(List<String>& list, const String& text);

#endif
