// minimize.h - a two-level cover of one data bit, fewest terms then fewest literals.
#ifndef FUSEMILL_LOGIC_MINIMIZE_H
#define FUSEMILL_LOGIC_MINIMIZE_H

#include "logic/cube.h"
#include "logic/truth_table.h"
#include "platform/clock.h"

/// A sum of products that is 1 at every address of `on` outside `dc` and 0
/// at every address outside on | dc, with as few products as found, then as
/// few literals. Both tables have the same inputs. The same tables always
/// give the same cover, in the same order.
Cover minimize(const TruthTable& on, const TruthTable& dc);

/// A cover as minimize() gives, or where that has more than `max_terms`
/// products, the cover of a search some twenty times as long, where that
/// one has at most `max_terms` (a device's cell holds so many). Appends it
/// to `cover` and returns true; false, `cover` unchanged, where neither
/// search finds one that small.
bool minimize_within(const TruthTable& on, const TruthTable& dc, unsigned max_terms,
                     Cover& cover);

/// The two ways to write one bit: a cover of its 1s, and a cover of its 0s
/// (the bit is then the cover under `!`).
struct PhaseCovers {
  Cover ones;
  Cover zeros;
};

/// A call that tells how far minimize_bits is: `done` of its 2 * count
/// covers are done.
typedef void (*BitsProgress)(void* context, unsigned done);

/// How often minimize_bits calls a BitsProgress, about.
const unsigned BITS_PROGRESS_INTERVAL_MS = 100;

/// Both covers of each of `count` bits, bit i from on[i] and dc[i] into
/// results[i] (whose covers are empty on entry), on up to `workers` threads.
/// With a `progress` call, the caller's thread makes it every
/// BITS_PROGRESS_INTERVAL_MS by `clock` while the others minimize; the
/// covers are the same either way.
void minimize_bits(const TruthTable* on, const TruthTable* dc, unsigned count,
                   PhaseCovers* results, unsigned workers, BitsProgress progress = nullptr,
                   void* progress_context = nullptr, MillisecondClock clock = steady_milliseconds);

#endif
