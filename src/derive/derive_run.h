// derive_run.h - fusemill-derive's run: the input read, its strings derived and written.
#ifndef FUSEMILL_DERIVE_DERIVE_RUN_H
#define FUSEMILL_DERIVE_DERIVE_RUN_H

#include <ostream>

/// Reads the input the arguments name, derives the strings that rebuild it
/// and writes the response file to `out` or to the file of "-o" (through the
/// store fusemill writes its image with). Findings go to `err`, each at its
/// file, line and column where it has one. Returns the exit code: 0 when
/// written (notes alone), 1 for a warning (written to `out`, but no "-o"
/// file: an old one keeps its bytes, and a note says so), 2 when nothing is
/// written: arguments or an input that can't be read, a store that fails,
/// or strings that don't rebuild the image (an internal error). Without
/// arguments, and with --help, writes the usage to `out` and returns 0.
/// A run that minimizes for over a second shows a progress line on
/// `progress` (null: none), ended before anything else is written.
int run_derive(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
               std::ostream* progress = nullptr);

#endif
