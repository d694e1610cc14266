// readback_run.h - the checker's -v and -t: read-backs verified, the truth table.
#ifndef FUSEMILL_CHECK_READBACK_RUN_H
#define FUSEMILL_CHECK_READBACK_RUN_H

#include <ostream>

#include "check/check_switches.h"
#include "check/design.h"
#include "check/finding.h"

/// Verifies every read-back that "-v" names against the design's image,
/// writing their findings and adding them to `counts`, then writes the
/// truth table when "-t" asks for it. A design without an image (no
/// strings, no size, a stack fault: already errors of its own) gets one
/// note instead. Does nothing when neither switch is given.
void check_readbacks(const CheckSwitches& switches, const Design& design, std::ostream& out,
                     FindingCounts& counts);

#endif
