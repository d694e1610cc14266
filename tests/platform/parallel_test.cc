// parallel_test.cc - every item of a parallel run done once, on its workers.
#include "platform/parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

// Runs batches of items through run_parallel and run_parallel_watched and checks that each item is
// called exactly once, under a worker number in range. The callbacks get a Tally or a Watching
// through the void pointer and count in atomics, since several workers may write at once; the
// tests read the counts after the run has returned. The watched variant also records which threads
// ran the items and the watches.
struct Tally {
  std::vector<std::atomic<unsigned>> calls;
  std::vector<std::atomic<unsigned>> by_worker;
  explicit Tally(unsigned items, unsigned workers) : calls(items), by_worker(workers + 1) {}
};

void count_call(void* context, unsigned item, unsigned worker) {
  Tally& tally = *static_cast<Tally*>(context);
  tally.calls[item].fetch_add(1);
  // With 4 workers there are 5 slots: workers 0 to 3 count in their own, and 4 or above lands in
  // slot 4, so a wrong number shows as a count and not as a write past the vector.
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
    // A single worker must carry number 0 for all items. With more workers the split depends on
    // scheduling, so it is not checked.
    if (c.workers == 1) {
      EXPECT_EQ(tally.by_worker[0].load(), c.items);
    }
  }
}

struct Watching {
  Tally tally;
  std::thread::id caller = std::this_thread::get_id();
  std::atomic<unsigned> watches{0};
  // These flags only ever go from false to true, so threads that set them at the same time can't
  // undo each other.
  std::atomic<bool> caller_took_an_item{false};
  std::atomic<bool> watched_elsewhere{false};
  std::atomic<bool> watched_during_item{false};
  Watching(unsigned items, unsigned workers) : tally(items, workers) {}
};

// Item 0 waits for a watch, so that one falls inside the run; the wait is
// bounded, so that a watch that never comes fails the test, not hangs it.
void watched_call(void* context, unsigned item, unsigned worker) {
  Watching& watching = *static_cast<Watching*>(context);
  if (std::this_thread::get_id() == watching.caller) watching.caller_took_an_item = true;
  count_call(&watching.tally, item, worker);
  if (item != 0) return;
  // At most 3000 sleeps of 10 ms, so item 0 gives up after about 30 seconds; watch_call ends the
  // wait sooner by raising watches above 0.
  for (int wait = 0; wait < 3000 && watching.watches.load() == 0; ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (watching.watches.load() > 0) watching.watched_during_item = true;
}

void watch_call(void* context) {
  Watching& watching = *static_cast<Watching*>(context);
  if (std::this_thread::get_id() != watching.caller) watching.watched_elsewhere = true;
  watching.watches.fetch_add(1);
}

TEST(RunParallelWatched, EveryItemOnceWhileTheCallerWatches) {
  const struct Case {
    unsigned items;
    unsigned workers;
    const char* why;
  } cases[] = {
      {1, 1, "one item on the one helper"},
      {16, 4, "more items than workers"},
      {3, 8, "more workers than items"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Watching watching(c.items, c.workers);
    run_parallel_watched(c.items, c.workers, watched_call, &watching, watch_call, 5,
                         steady_milliseconds);
    for (unsigned item = 0; item < c.items; ++item)
      EXPECT_EQ(watching.tally.calls[item].load(), 1u) << item;
    EXPECT_EQ(watching.tally.by_worker[c.workers].load(), 0u);
    EXPECT_FALSE(watching.caller_took_an_item);
    EXPECT_FALSE(watching.watched_elsewhere);
    EXPECT_TRUE(watching.watched_during_item);
  }
}

// A clock a second further on at every look, and one that stands still.
std::atomic<std::uint64_t> racing_now{0};
std::uint64_t racing_clock() { return racing_now += 1000; }
std::uint64_t standing_clock() { return 7; }

void quick_call(void* context, unsigned item, unsigned worker) {
  count_call(&static_cast<Watching*>(context)->tally, item, worker);
}

void slow_call(void* context, unsigned item, unsigned worker) {
  quick_call(context, item, worker);
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
}

TEST(RunParallelWatched, TheWatchGoesByTheClockItIsGiven) {
  // Past the interval at every look: watched though the items take no time.
  Watching racing(2, 2);
  run_parallel_watched(2, 2, quick_call, &racing, watch_call, 100, racing_clock);
  EXPECT_GE(racing.watches.load(), 1u);
  EXPECT_FALSE(racing.watched_elsewhere);
  // Standing still: never watched, though the machine's clock passes the
  // interval many times over.
  Watching standing(1, 1);
  run_parallel_watched(1, 1, slow_call, &standing, watch_call, 5, standing_clock);
  EXPECT_EQ(standing.watches.load(), 0u);
  EXPECT_EQ(standing.tally.calls[0].load(), 1u);
}

TEST(UsableProcessors, AtLeastOne) { EXPECT_GE(usable_processors(), 1u); }

}  // namespace
