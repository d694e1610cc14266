// readback_run.h - the checker's -v, -t, -m and -r: read-backs verified, the table and map.
#ifndef FUSEMILL_CHECK_READBACK_RUN_H
#define FUSEMILL_CHECK_READBACK_RUN_H

#include <ostream>
#include <string>

#include "check/check_switches.h"
#include "check/design.h"
#include "check/finding.h"

/// Verifies every read-back that "-v" names against the design's image,
/// writing their findings and adding them to `counts`, then writes the
/// truth table when "-t" asks for it and the memory map when "-m" does,
/// both limited to the first "-r" range (clipped to the image). Before
/// them, the findings of the switches: an error for each name typed apart
/// from its "-v" (counted as a file that can't be read), an error for a "-r" that is no
/// range, a warning for a range beyond the image and for each later "-r"
/// (ignored), a note for a "-r" with neither "-t" nor "-m". A design without
/// an image (no strings, no size, a stack fault: already errors of its own)
/// gets one note instead of the read-backs, table and map. Does nothing
/// when none of these switches is given. The checksums of each read-back
/// go to `checksums`, where given (verify_readbacks).
void check_readbacks(const CheckSwitches& switches, const Design& design, std::ostream& out,
                     FindingCounts& counts, std::string* checksums = nullptr);

#endif
