// minimize.cc - one data bit from its tables to a cover, both phases, all bits.
#include "derive/minimize.h"

#include "derive/cube_array.h"
#include "derive/isop.h"
#include "platform/parallel.h"

Cover minimize(const TruthTable& on, const TruthTable& dc) {
  TruthTable care_on = on & ~dc;
  TruthTable upper = on | dc;
  return to_cover(isop(care_on, upper));
}

PhaseCovers minimize_phases(const TruthTable& on, const TruthTable& dc) {
  PhaseCovers covers;
  covers.ones.append_all(minimize(on, dc));
  covers.zeros.append_all(minimize(~(on | dc), dc));
  return covers;
}

namespace {

struct BitsJob {
  const TruthTable* on;
  const TruthTable* dc;
  PhaseCovers* results;
};

// Item 2i is bit i's cover of 1s, item 2i + 1 its cover of 0s.
void minimize_item(void* context, unsigned item, unsigned) {
  const BitsJob& job = *static_cast<const BitsJob*>(context);
  unsigned bit = item / 2;
  const TruthTable& on = job.on[bit];
  const TruthTable& dc = job.dc[bit];
  if (item % 2 == 0) {
    job.results[bit].ones.append_all(minimize(on, dc));
  } else {
    job.results[bit].zeros.append_all(minimize(~(on | dc), dc));
  }
}

}  // namespace

void minimize_bits(const TruthTable* on, const TruthTable* dc, unsigned count,
                   PhaseCovers* results, unsigned workers) {
  BitsJob job{on, dc, results};
  run_parallel(2 * count, workers, minimize_item, &job);
}
