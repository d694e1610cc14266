// minimize.cc - one data bit from its tables to a cover, both phases, all bits.
#include "logic/minimize.h"

#include <algorithm>
#include <atomic>

#include "logic/cube_array.h"
#include "logic/cube_words.h"
#include "logic/exact.h"
#include "logic/expand.h"
#include "logic/irredundant.h"
#include "logic/isop.h"
#include "logic/reduce.h"
#include "logic/region.h"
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

// Whether no cover has fewer cubes: when the 1s that only each cube holds
// include one per cube such that no two of them fit in one cube that
// misses `off`, every cover needs a cube for each.
bool proven_fewest(const CubeArray& cover, const TruthTable& need, const TruthTable& off) {
  TruthTable scratch(need.inputs());
  CubeArray points;
  for (std::size_t i = 0; i < cover.size(); ++i) {
    if (!open_part(cover[i], need, cover, i, nullptr, scratch)) return false;
    // One address of the open part, which open_part left in the cube's words.
    std::uint32_t address = 0;
    for_each_word(cover[i], need.word_count(), [&](unsigned index) {
      std::uint64_t word = scratch.words()[index];
      if (!word) return true;
      address = (index << 6) | static_cast<std::uint32_t>(__builtin_ctzll(word));
      return false;
    });
    points.push_back(Cube(static_cast<std::uint16_t>(address), static_cast<std::uint16_t>(need.size() - 1)));
  }
  for (std::size_t i = 0; i < points.size(); ++i) {
    for (std::size_t j = i + 1; j < points.size(); ++j) {
      Cube a = points[i], b = points[j];
      Cube joint(a.value, static_cast<std::uint16_t>(a.mask & ~(a.value ^ b.value)));
      if (!cube_meets(joint, off)) return false;
    }
  }
  return true;
}

// Adds to `pool`, for each cube of the cover, primes grown from the
// smallest cube around the 1s that only it holds: the one expand() finds,
// and one for each literal dropped first.
void add_alternatives(const CubeArray& cover, const TruthTable& need, const TruthTable& off,
                      CubeArray& pool) {
  TruthTable scratch(need.inputs());
  CubeFlags taken(cover.size(), 0);
  for (std::size_t i = 0; i < cover.size(); ++i) {
    if (!open_part(cover[i], need, cover, i, nullptr, scratch)) continue;
    Cube core = open_supercube(cover[i], scratch);
    taken[i] = 1;
    pool.push_back(expand_cube(core, cover, taken.data(), off));
    for (unsigned line = 0; line < 16; ++line) {
      auto bit = static_cast<std::uint16_t>(1u << line);
      if (!(core.mask & bit)) continue;
      Cube grown(core.value, static_cast<std::uint16_t>(core.mask & ~bit));
      if (cube_meets(grown, off)) continue;
      pool.push_back(expand_cube(grown, cover, taken.data(), off));
    }
    taken[i] = 0;
  }
}

}  // namespace

namespace {

// The minimizer with its search's limits given.
Cover minimize_with(const TruthTable& on, const TruthTable& dc, std::size_t prime_limit,
                    std::size_t search_steps);

}  // namespace

Cover minimize(const TruthTable& on, const TruthTable& dc) {
  return minimize_with(on, dc, PRIME_LIMIT, SEARCH_STEPS);
}

bool minimize_within(const TruthTable& on, const TruthTable& dc, unsigned max_terms,
                     Cover& cover) {
  Cover first = minimize(on, dc);
  if (first.count() > max_terms) {
    // A search some twenty times as long may find the cover the first
    // one gave up on.
    Cover longer = minimize_with(on, dc, 10 * PRIME_LIMIT, 20 * SEARCH_STEPS);
    if (longer.count() > max_terms) return false;
    cover.append_all(longer);
    return true;
  }
  cover.append_all(first);
  return true;
}

namespace {

Cover minimize_with(const TruthTable& on, const TruthTable& dc, std::size_t prime_limit,
                    std::size_t search_steps) {
  TruthTable need = on & ~dc;
  TruthTable off = ~(on | dc);
  CubeArray best = irredundant(expand(isop(need, on | dc), off), need);
  CubeArray pool = best;
  for (;;) {
    CubeArray next = irredundant(expand(reduce(best, need), off), need);
    pool.insert(pool.end(), next.begin(), next.end());
    if (!cheaper(next, best)) break;
    best = next;
  }
  if (proven_fewest(best, need, off)) return to_cover(best);
  CubeArray primes;
  if (all_primes(need, off, prime_limit, primes)) {
    exact_cover(primes, need, search_steps, best);
    return to_cover(best);
  }
  // Too many lines or primes for all of them: the best choice among the
  // primes the loop met, and those grown from what only each cube holds.
  add_alternatives(best, need, off, pool);
  std::sort(pool.begin(), pool.end(), [](Cube a, Cube b) {
    return a.mask != b.mask ? a.mask < b.mask : a.value < b.value;
  });
  pool.erase(std::unique(pool.begin(), pool.end()), pool.end());
  exact_cover(pool, need, search_steps, best);
  return to_cover(best);
}

}  // namespace

namespace {

struct BitsJob {
  const TruthTable* on;
  const TruthTable* dc;
  PhaseCovers* results;
  BitsProgress progress;
  void* progress_context;
  std::atomic<unsigned> done;  // covers finished, for the progress call alone
};

// Item 2i is bit i's cover of 1s, item 2i + 1 its cover of 0s.
void minimize_item(void* context, unsigned item, unsigned) {
  BitsJob& job = *static_cast<BitsJob*>(context);
  unsigned bit = item / 2;
  const TruthTable& on = job.on[bit];
  const TruthTable& dc = job.dc[bit];
  if (item % 2 == 0) {
    job.results[bit].ones.append_all(minimize(on, dc));
  } else {
    job.results[bit].zeros.append_all(minimize(~(on | dc), dc));
  }
  job.done.fetch_add(1, std::memory_order_relaxed);
}

void report_bits(void* context) {
  BitsJob& job = *static_cast<BitsJob*>(context);
  job.progress(job.progress_context, job.done.load(std::memory_order_relaxed));
}

}  // namespace

void minimize_bits(const TruthTable* on, const TruthTable* dc, unsigned count,
                   PhaseCovers* results, unsigned workers, BitsProgress progress,
                   void* progress_context, MillisecondClock clock) {
  BitsJob job{on, dc, results, progress, progress_context, {0}};
  if (!progress) {
    run_parallel(2 * count, workers, minimize_item, &job);
    return;
  }
  run_parallel_watched(2 * count, workers, minimize_item, &job, report_bits,
                       BITS_PROGRESS_INTERVAL_MS, clock);
}
