// command_line_fixture.h - what the command-line tests share.
#ifndef FUSEMILL_TESTS_CMDLINE_COMMAND_LINE_FIXTURE_H
#define FUSEMILL_TESTS_CMDLINE_COMMAND_LINE_FIXTURE_H

#include <sstream>
#include <string>
#include <vector>

#include "cmdline/command_line.h"

/// The driver's flags: every cleaning step on.
const std::uint16_t ALL_STEPS = CUT_COMMENT | TRIM_LEADING | TRIM_TRAILING | CLOSE_VALUE_GAP;

/// Adds the texts as the program's arguments.
inline void fill(CommandLine& command_line, const std::vector<const char*>& args) {
  command_line.add_arguments(args.data(), args.size());
}

/// Every element of the list, each followed by "|", so that a comparison
/// shows empty elements and their order.
template <class T>
std::string joined(const List<T>& list) {
  std::ostringstream out;
  list.print_each(out, "|");
  return out.str();
}

#endif
