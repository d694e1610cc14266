// check_switches.cc - recognising and reading the checker's switches.
#include "check/check_switches.h"

#include <cstring>

#include "cmdline/command_line.h"

// Sorts the checker's switches out of a command line shared with fusemill and collects what they
// ask for. Cluster letters set flags; value letters take the rest of their argument or the next
// word. The two public tests keep no state, so the design reader skips by them just the arguments
// that read_check_switches takes.
const char* const CHECK_SWITCH_LETTERS = "qtm";
const char* const CHECK_VALUE_LETTERS = "vrcew";

namespace {

bool is_value_switch(const char* argument) {
  // The test for '\0' must come before strchr, which also finds the terminator and would accept a
  // lone "-".
  return argument && argument[0] == '-' && argument[1] != '\0' &&
         std::strchr(CHECK_VALUE_LETTERS, argument[1]);
}

}  // namespace

bool is_check_switch(const char* argument) {
  if (!argument || argument[0] != '-' || argument[1] == '\0') return false;
  // Asked first, since a value may hold any character; in a cluster "-tv" fails at the v.
  if (is_value_switch(argument)) return true;
  for (const char* p = argument + 1; *p; ++p) {
    if (!std::strchr(CHECK_SWITCH_LETTERS, *p)) return false;
  }
  return true;
}

bool is_detached_value(int argc, const char* const* argv, int k) {
  // The earliest switch is argv[1], so the earliest detached value is argv[2]; callers may pass k
  // == argc.
  if (k < 2 || k >= argc || !argv[k] || !argv[k - 1]) return false;
  const char* before = argv[k - 1];
  // No "r" here: a range is read only from its own argument.
  return before[0] == '-' && before[1] != '\0' && std::strchr("vcew", before[1]) &&
         before[2] == '\0' && argv[k][0] != '\0' && argv[k][0] != '-';
}

CheckSwitches read_check_switches(int argc, const char* const* argv) {
  // A command line of the switches' own, so that splitting moves none of
  // fusemill's arguments. No cleaning: a switch argument holds none.
  CommandLine switches(0, '#', '-');
  CheckSwitches result;
  for (int k = 1; k < argc; ++k) {
    if (!is_check_switch(argv[k])) continue;
    if (is_value_switch(argv[k])) {
      if (is_detached_value(argc, argv, k + 1)) {
        const char letter = argv[k][1];
        (letter == 'v'   ? result.detached
         : letter == 'c' ? result.detached_chips
         : letter == 'w' ? result.detached_old_reads
                         : result.detached_vector_files)
            .append(String(argv[k + 1]));
        // The value needs no skipping: it doesn't start with "-", so the next pass ignores it.
        continue;
      }
      // The rest after the letter.
      const char letter = argv[k][1];
      List<String>& values = letter == 'v'   ? result.readbacks
                             : letter == 'r' ? result.ranges
                             : letter == 'c' ? result.chips
                             : letter == 'w' ? result.old_reads
                                             : result.vector_files;
      // A bare "-r", or "-v" before another option, still adds an entry, with empty text.
      values.append(String(argv[k] + 2));
      continue;
    }
    const char* texts[] = {argv[k]};
    switches.add_arguments(texts, 1);
  }
  // Must precede the loop below, which compares whole arguments: "-tq" matches only once split
  // into "-t" and "-q".
  switches.split_option_letters(CHECK_SWITCH_LETTERS);
  for (switches.args.rewind(); switches.args.cursor(); switches.args.advance()) {
    const char* text = switches.args.current().text();
    if (std::strcmp(text, "-q") == 0) result.quiet = true;
    if (std::strcmp(text, "-t") == 0) result.truth_table = true;
    if (std::strcmp(text, "-m") == 0) result.memory_map = true;
  }
  return result;
}
