// derive_switches.h - fusemill-derive's command line: its input and options.
#ifndef FUSEMILL_DERIVE_DERIVE_SWITCHES_H
#define FUSEMILL_DERIVE_DERIVE_SWITCHES_H

#include <cstdint>
#include <ostream>

#include "support/address_range.h"
#include "support/list.h"
#include "support/string.h"

/// What the input is taken for: found from its content, or forced by -k.
enum class InputKind : std::uint8_t { FROM_CONTENT, PLA, HEX, SREC, BINARY };


/// Everything the command line asks for. Texts are null where not given.
struct DeriveSwitches {
  bool help = false;     ///< --help
  bool version = false;  ///< --version
  InputKind kind = InputKind::FROM_CONTENT;  ///< -k<kind>
  bool sliced = false;                       ///< -r<from>-<to> given
  AddressRange slice;                        ///< the dump's addresses taken, re-based at 0
  List<AddressRange> unused;                 ///< -u<from>-<to>, in order: don't-cares
  bool first_output_given = false;           ///< -b<first> given
  unsigned first_output = 0;                 ///< the PLA's first output column taken
  String design;                             ///< -x<file>: a response file read as fusemill does
  String chip;                               ///< -c<chip>
  String gal;                                ///< -g<device>: a GAL's fuse map, not strings
  String output;                             ///< -o<file>; null for standard output
  String input;                              ///< FILE, the first plain argument
  List<String> rereads;                      ///< the plain arguments after it: reads of one chip
};

/// Reads the arguments after the program's name (argv[0]). A letter and its
/// value stand in one argument ("-r2000-23ff"). On the first argument that
/// can't be read, writes "argument N:COL: error: TEXT" with the argument and
/// a caret to `err` and returns false; true otherwise. It doesn't ask for an
/// input: the run does, after --help and --version.
bool read_derive_switches(int argc, const char* const* argv, DeriveSwitches& switches,
                          std::ostream& err);

#endif
