// chip_reads.h - several reads of one chip's dump, held against the first.
#ifndef FUSEMILL_DERIVE_CHIP_READS_H
#define FUSEMILL_DERIVE_CHIP_READS_H

#include <ostream>

#include "derive/derive_switches.h"
#include "derive/target_image.h"
#include "diagnostic/diagnostic.h"

/// The most unstable addresses listed; the rest are counted.
const unsigned MAX_LISTED_UNSTABLE = 16;

/// Reads each of `switches.rereads` as a dump of the chip `first` was read
/// from (`kind` as -k says, or found from its content), writing its findings
/// at its name to `err`, and compares its bytes with `first` wherever both
/// care. Addresses that -u marks free don't count. Every read that agrees
/// gives one note, "N reads agree" (with the number of addresses -u marks
/// free where they differ there); reads that differ give an error that counts
/// the unstable addresses and says nothing is written, then one error for
/// each of the first MAX_LISTED_UNSTABLE of them, with its data lines and what
/// each read holds there, and a note with the number of the others. A read
/// that can't be read, is no dump, or holds another number of addresses is
/// an error too. Returns false after an error; counts every finding.
bool compare_reads(const DeriveSwitches& switches, const char* first_name,
                   const TargetImage& first, std::ostream& err, FindingCounts& counts);

#endif
