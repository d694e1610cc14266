// check_switches.h - the checker's own switches, apart from fusemill's arguments.
#ifndef FUSEMILL_CHECK_CHECK_SWITCHES_H
#define FUSEMILL_CHECK_CHECK_SWITCHES_H

#include "support/list.h"
#include "support/string.h"

/// Every switch letter of the checker, and none of fusemill's ("i", "x").
/// A switch argument is the option character followed by these letters
/// alone ("-q", "-tq"); any other argument is fusemill's, "-qiout.hex" too.
extern const char* const CHECK_SWITCH_LETTERS;
/// The checker's switch letters that take a value, the rest of their
/// argument ("-vdump.hex"); they stand first in it, never in a cluster.
extern const char* const CHECK_VALUE_LETTERS;

/// What the checker's switches ask for.
struct CheckSwitches {
  bool quiet = false;        ///< -q: the findings alone, no summary
  bool truth_table = false;  ///< -t: the image, one line a run of equal bytes
  bool memory_map = false;   ///< -m: each data bit's ranges of addresses where it is 1
  List<String> readbacks;    ///< -v<file>, in order: read-backs to verify
  List<String> detached;     ///< names typed apart from their -v ("-v chip.hex"), in order
  List<String> ranges;       ///< -r<from>-<to>, in order, as written: the first counts
  List<String> chips;        ///< -c<NAME>, in order: the chip; the first counts
  List<String> vector_files; ///< -e<file>, in order: files of test vectors
  List<String> detached_chips;         ///< names typed apart from their -c ("-c 27C256")
  List<String> detached_vector_files;  ///< names typed apart from their -e ("-e bench.vec")
  List<String> old_reads;              ///< -w<file>, in order: reads of a used chip to burn over
  List<String> detached_old_reads;     ///< names typed apart from their -w ("-w old.bin")
};

/// True when the argument is one of the checker's switches: "-" and one or
/// more switch letters, nothing else; or "-" and a value letter, then anything.
bool is_check_switch(const char* argument);

/// True when argv[k] is the word right after a bare "-v", "-c", "-e" or "-w", one
/// that isn't an option: "-v chip.hex" typed as two words. It is the name
/// meant, the checker's and not fusemill's; the switch is then told with it.
bool is_detached_value(int argc, const char* const* argv, int k);

/// Reads the switch arguments among the program's arguments (those that
/// is_check_switch accepts; argv[0] is the program's name), splitting
/// clusters such as "-qq" into one switch a letter. A bare "-v" before a
/// detached value adds that value to `detached`, not to `readbacks`; so do
/// "-c" and "-e", to their own lists.
CheckSwitches read_check_switches(int argc, const char* const* argv);

#endif
