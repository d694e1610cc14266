// parallel_posix_test.cc - a watched run's interval holds when the wall
// clock steps.
#include "platform/parallel.h"

#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/clock.h"

namespace {

// Seconds added to every reading of the wall clock in this process, as if
// it had been stepped; 0 outside the test below.
std::atomic<long> wall_clock_step{0};

}  // namespace

// Stands in for the C library's reading of the clocks, straight from the
// kernel, with the wall clock stepped as the test says. The kernel's own
// timed waits know nothing of the step, as with a real one that comes
// between reading the clock and waiting.
extern "C" int clock_gettime(clockid_t clock, struct timespec* when) {
  const long failed = syscall(SYS_clock_gettime, clock, when);
  if (failed == 0 && clock == CLOCK_REALTIME) when->tv_sec += wall_clock_step.load();
  return failed == 0 ? 0 : -1;
}

namespace {

struct Watched {
  std::atomic<unsigned> watches{0};
  std::atomic<bool> watched_during_item{false};
};

// Waits for a watch; bounded, so that one that never comes fails the test,
// not hangs it.
void wait_for_a_watch(void* context, unsigned, unsigned) {
  Watched& watched = *static_cast<Watched*>(context);
  for (int wait = 0; wait < 1000 && watched.watches.load() == 0; ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (watched.watches.load() > 0) watched.watched_during_item = true;
}

void count_watch(void* context) { static_cast<Watched*>(context)->watches.fetch_add(1); }

// A deadline set on the wall clock an hour ahead of the kernel's would be
// waited for an hour: no watch would come while the item runs.
TEST(RunParallelWatchedPosix, AWallClockStepLeavesTheIntervalAlone) {
  struct StepUndone {
    ~StepUndone() { wall_clock_step = 0; }
  } undone;
  wall_clock_step = 3600;
  struct timespec stepped, kernel;
  ASSERT_EQ(clock_gettime(CLOCK_REALTIME, &stepped), 0);
  ASSERT_EQ(syscall(SYS_clock_gettime, CLOCK_REALTIME, &kernel), 0);
  ASSERT_GE(stepped.tv_sec - kernel.tv_sec, 3599);  // the stand-in is the one called
  Watched watched;
  run_parallel_watched(1, 1, wait_for_a_watch, &watched, count_watch, 5, steady_milliseconds);
  EXPECT_TRUE(watched.watched_during_item);
}

}  // namespace
