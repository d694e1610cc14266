// check_run.h - fusemill-check's run: fusemill's arguments, explained.
#ifndef FUSEMILL_CHECK_CHECK_RUN_H
#define FUSEMILL_CHECK_CHECK_RUN_H

#include <ostream>

/// Reads the arguments after the program's name exactly as fusemill reads
/// them (the checker's own switches apart), writes every finding and, unless
/// "-q" is given, the summary to `out`, and returns the exit code: 2 when a
/// file can't be read, else 1 for any error or warning, else 0. Without
/// arguments, or with "--help" alone, it writes its usage and returns 0;
/// with "--version" alone, its version. Writes no file.
int run_check(int argc, const char* const* argv, std::ostream& out);

#endif
