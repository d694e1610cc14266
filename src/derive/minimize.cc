// minimize.cc - one data bit from its tables to a cover, both phases, all bits.
#include "derive/minimize.h"

#include "derive/cube_array.h"
#include "derive/exact.h"
#include "derive/expand.h"
#include "derive/irredundant.h"
#include "derive/isop.h"
#include "derive/reduce.h"
#include "platform/parallel.h"

namespace {

// Fewer cubes first, then fewer literals.
bool cheaper(const CubeArray& a, const CubeArray& b) {
  if (a.size() != b.size()) return a.size() < b.size();
  return array_literals(a) < array_literals(b);
}

// Beyond these the search for a cover of fewest cubes gives up and the
// heuristic cover stands.
constexpr std::size_t PRIME_LIMIT = 100000;
constexpr std::size_t SEARCH_STEPS = 300000;

}  // namespace

Cover minimize(const TruthTable& on, const TruthTable& dc) {
  TruthTable need = on & ~dc;
  TruthTable off = ~(on | dc);
  CubeArray best = irredundant(expand(isop(need, on | dc), off), need);
  for (;;) {
    CubeArray next = irredundant(expand(reduce(best, need), off), need);
    if (!cheaper(next, best)) break;
    best = next;
  }
  CubeArray primes;
  if (all_primes(need, off, PRIME_LIMIT, primes)) exact_cover(primes, need, SEARCH_STEPS, best);
  return to_cover(best);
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
