// fusemill_arguments.h - a command line set up as fusemill reads its own.
#ifndef FUSEMILL_READING_FUSEMILL_ARGUMENTS_H
#define FUSEMILL_READING_FUSEMILL_ARGUMENTS_H

#include <cstdint>

#include "cmdline/command_line.h"
#include "support/file_entry.h"
#include "support/list.h"
#include "support/string.h"

/// fusemill's arguments, read as fusemill reads them: comments cut at "#",
/// blanks trimmed, an option's value closed up to its letter after "-";
/// "-i<file>" names the output and "-x<file>" a response file
/// (fusemill.xcl when the value is empty); "-s<text>" is a string as
/// written. fusemill itself, the checker and derive all read through it.
class FusemillArguments : public CommandLine {
 public:
  static const std::uint16_t FLAGS = CUT_COMMENT | TRIM_LEADING | TRIM_TRAILING | CLOSE_VALUE_GAP;
  static const char COMMENT_CHAR = '#';
  static const char OPTION_CHAR = '-';
  /// The response file that "-x" with no value names.
  static constexpr const char* DEFAULT_RESPONSE_FILE = "fusemill.xcl";
  /// The option letters fusemill knows.
  static constexpr const char* OPTIONS = "ix";

  FusemillArguments() : CommandLine(FLAGS, COMMENT_CHAR, OPTION_CHAR) {}

  /// The response file that an "-x" option names, as fusemill takes it:
  /// the option's cleaned value, or DEFAULT_RESPONSE_FILE for none.
  static String response_file_name(const char* option) {
    FusemillArguments one;
    one.add_arguments(&option, 1);
    const String value = one.option_value("x");
    return value.is_null() || !*value.text() ? String(DEFAULT_RESPONSE_FILE) : value;
  }
  /// Reads the response file of every "-x" option into the arguments, as
  /// expand_response_files does; returns the names that can't be read.
  List<String> read_response_files() { return expand_response_files(DEFAULT_RESPONSE_FILE, "x"); }
  /// The RPN strings fusemill takes from the arguments, in its order.
  List<String> strings() { return plain_strings("s", OPTIONS); }
  /// The options fusemill doesn't know.
  List<String> unknown() { return unrecognised_options(OPTIONS); }
  /// The output file's name: the first "-i" value, null when there is none.
  String output_name() { return option_value("i"); }
  /// The plain arguments that fusemill takes for names of existing files.
  FileList files() { return file_arguments(OPTIONS); }
};

#endif
