// minimize.h - a two-level cover of one data bit, fewest terms then fewest literals.
#ifndef FUSEMILL_DERIVE_MINIMIZE_H
#define FUSEMILL_DERIVE_MINIMIZE_H

#include "derive/cube.h"
#include "derive/truth_table.h"

/// A sum of products that is 1 at every address of `on` outside `dc` and 0
/// at every address outside on | dc, with as few products as found, then as
/// few literals. Both tables have the same inputs. The same tables always
/// give the same cover, in the same order.
Cover minimize(const TruthTable& on, const TruthTable& dc);

/// The two ways to write one bit: a cover of its 1s, and a cover of its 0s
/// (the bit is then the cover under `!`).
struct PhaseCovers {
  Cover ones;
  Cover zeros;
};

/// Both covers of the bit whose 1s are `on`, with don't-cares `dc`.
PhaseCovers minimize_phases(const TruthTable& on, const TruthTable& dc);

/// Both covers of each of `count` bits, bit i from on[i] and dc[i] into
/// results[i] (whose covers are empty on entry), on up to `workers` threads.
void minimize_bits(const TruthTable* on, const TruthTable* dc, unsigned count,
                   PhaseCovers* results, unsigned workers);

#endif
