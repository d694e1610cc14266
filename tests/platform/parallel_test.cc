// parallel_test.cc - every item of a parallel run done once, on its workers.
#include "platform/parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace {

struct Tally {
  std::vector<std::atomic<unsigned>> calls;
  std::vector<std::atomic<unsigned>> by_worker;
  explicit Tally(unsigned items, unsigned workers) : calls(items), by_worker(workers + 1) {}
};

void count_call(void* context, unsigned item, unsigned worker) {
  Tally& tally = *static_cast<Tally*>(context);
  tally.calls[item].fetch_add(1);
  const unsigned slot = worker < tally.by_worker.size() - 1 ? worker : tally.by_worker.size() - 1;
  tally.by_worker[slot].fetch_add(1);  // the last slot: a worker out of range
}

TEST(RunParallel, EveryItemOnceOnAWorkerInRange) {
  const struct Case {
    unsigned items;
    unsigned workers;
    const char* why;
  } cases[] = {
      {0, 4, "no items: no call"},
      {1, 1, "one item on the caller's thread"},
      {8, 1, "one worker does everything"},
      {8, 4, "more items than workers"},
      {3, 8, "more workers than items"},
      {1000, 3, "many small items"},
      {640, 64, "no processor to spare: helpers move off the caller's processor"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Tally tally(c.items, c.workers);
    run_parallel(c.items, c.workers, count_call, &tally);
    for (unsigned item = 0; item < c.items; ++item) EXPECT_EQ(tally.calls[item].load(), 1u) << item;
    EXPECT_EQ(tally.by_worker[c.workers].load(), 0u);
    if (c.workers == 1) {
      EXPECT_EQ(tally.by_worker[0].load(), c.items);
    }
  }
}

TEST(UsableProcessors, AtLeastOne) { EXPECT_GE(usable_processors(), 1u); }

}  // namespace
