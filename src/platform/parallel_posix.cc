// parallel_posix.cc - run_parallel on POSIX threads.
#include "platform/parallel.h"
#include "platform/parallel_run.h"

#ifndef FUSEMILL_NO_THREADS
#include <pthread.h>
#include <time.h>
#ifdef __linux__
#include <sched.h>
#endif
#endif

namespace {

#ifndef FUSEMILL_NO_THREADS
// A new thread may be queued on its creator's processor, where it waits
// for a balancing pass that often comes after the creator has taken every
// item, or it may take that processor and leave the creator waiting, while
// another processor idles: with no processor to spare, measured on two,
// that is most runs. So there the creator lets a queued helper run at once,
// and a helper that finds itself on the creator's processor leaves it.
struct Placement {
#ifdef __linux__
  cpu_set_t others;  // the process's processors but the creator's
  int creator = -1;  // the creator's processor; -1: threads go where the system puts them
#endif
};

struct Helper {
  ParallelWorker worker;
  const Placement* placement;
};

void* thread_main(void* argument) {
  Helper* helper = static_cast<Helper*>(argument);
#ifdef __linux__
  const Placement& placement = *helper->placement;
  if (placement.creator >= 0 && sched_getcpu() == placement.creator) {
    pthread_setaffinity_np(pthread_self(), sizeof placement.others, &placement.others);
  }
#endif
  parallel_work(*helper->worker.run, helper->worker.index);
  return nullptr;
}

void place(Placement& placement, unsigned workers) {
#ifdef __linux__
  if (sched_getaffinity(0, sizeof placement.others, &placement.others) != 0) return;
  // With processors to spare, the scheduler finds an idle one by itself,
  // and moving threads about only costs.
  if (static_cast<unsigned>(CPU_COUNT(&placement.others)) > workers) return;
  const int creator = sched_getcpu();
  if (creator < 0 || !CPU_ISSET(creator, &placement.others)) return;
  CPU_CLR(creator, &placement.others);
  if (CPU_COUNT(&placement.others) > 0) placement.creator = creator;
#else
  (void)placement;
  (void)workers;
#endif
}

// Gives a helper queued on the creator's processor its turn at once, so
// that it can leave; with none queued there, this returns at once.
void let_helpers_leave(const Placement& placement) {
#ifdef __linux__
  if (placement.creator >= 0) sched_yield();
#else
  (void)placement;
#endif
}

// The helpers of a watched run, and the count of those still working,
// which the last one to finish signals.
struct Watched {
  ParallelRun* run;
  pthread_mutex_t lock;
  pthread_cond_t ended;
  unsigned working;
};

struct WatchedHelper {
  Watched* watched;
  unsigned index;
};

void* watched_main(void* argument) {
  WatchedHelper* helper = static_cast<WatchedHelper*>(argument);
  Watched& watched = *helper->watched;
  parallel_work(*watched.run, helper->index);
  pthread_mutex_lock(&watched.lock);
  if (--watched.working == 0) pthread_cond_signal(&watched.ended);
  pthread_mutex_unlock(&watched.lock);
  return nullptr;
}

// The time `interval_ms` from now, on the clock the watched run's condition
// waits by: the monotonic one, which a step of the wall clock leaves alone.
struct timespec after(unsigned interval_ms) {
  struct timespec when;
  clock_gettime(CLOCK_MONOTONIC, &when);
  when.tv_sec += static_cast<time_t>(interval_ms / 1000);
  when.tv_nsec += static_cast<long>(interval_ms % 1000) * 1000000L;
  if (when.tv_nsec >= 1000000000L) {
    when.tv_nsec -= 1000000000L;
    ++when.tv_sec;
  }
  return when;
}
#endif

}  // namespace

unsigned usable_processors() {
#if !defined(FUSEMILL_NO_THREADS) && defined(__linux__)
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count > 0) return static_cast<unsigned>(count);
  }
#endif
  return 1;
}

void run_parallel(unsigned items, unsigned workers, ParallelTask task, void* context) {
  ParallelRun run{task, context, items, {0}};
  workers = parallel_workers(workers, items);
#ifndef FUSEMILL_NO_THREADS
  pthread_t threads[PARALLEL_MAX_WORKERS];
  Helper helpers[PARALLEL_MAX_WORKERS];
  Placement placement;
  if (workers > 1) place(placement, workers);
  unsigned started = 0;
  for (unsigned k = 1; k < workers; ++k) {
    Helper& helper = helpers[started];
    helper.worker = ParallelWorker{&run, k};
    helper.placement = &placement;
    if (pthread_create(&threads[started], nullptr, thread_main, &helper) != 0) break;
    ++started;
  }
  if (started > 0) let_helpers_leave(placement);
  parallel_work(run, 0);
  for (unsigned k = 0; k < started; ++k) pthread_join(threads[k], nullptr);
#else
  (void)workers;
  parallel_work(run, 0);
#endif
}

void run_parallel_watched(unsigned items, unsigned workers, ParallelTask task, void* context,
                          ParallelWatch watch, unsigned interval_ms, MillisecondClock clock) {
  ParallelRun run{task, context, items, {0}};
  workers = parallel_workers(workers, items);
#ifndef FUSEMILL_NO_THREADS
  pthread_t threads[PARALLEL_MAX_WORKERS];
  WatchedHelper helpers[PARALLEL_MAX_WORKERS];
  Watched watched;
  watched.run = &run;
  watched.working = 0;
  pthread_mutex_init(&watched.lock, nullptr);
  pthread_condattr_t monotonic;
  pthread_condattr_init(&monotonic);
  pthread_condattr_setclock(&monotonic, CLOCK_MONOTONIC);
  pthread_cond_init(&watched.ended, &monotonic);
  pthread_condattr_destroy(&monotonic);
  unsigned started = 0;
  pthread_mutex_lock(&watched.lock);
  for (unsigned k = 0; k < workers; ++k) {
    helpers[started] = WatchedHelper{&watched, started};
    if (pthread_create(&threads[started], nullptr, watched_main, &helpers[started]) != 0) break;
    ++started;
    ++watched.working;
  }
  // Under the lock since before the first helper started, so the first
  // look at the clock comes while they all still work.
  std::uint64_t due = clock() + interval_ms;
  while (watched.working > 0) {
    const std::uint64_t now = clock();
    if (now < due) {
      const struct timespec when = after(static_cast<unsigned>(due - now));
      pthread_cond_timedwait(&watched.ended, &watched.lock, &when);
      continue;
    }
    // Not under the lock: the watch may take its time, and no helper waits for it.
    pthread_mutex_unlock(&watched.lock);
    watch(context);
    pthread_mutex_lock(&watched.lock);
    due = clock() + interval_ms;
  }
  pthread_mutex_unlock(&watched.lock);
  for (unsigned k = 0; k < started; ++k) pthread_join(threads[k], nullptr);
  pthread_cond_destroy(&watched.ended);
  pthread_mutex_destroy(&watched.lock);
  // No helper started: the caller does the work itself.
  if (started == 0) parallel_work_watched(run, watch);
#else
  (void)workers;
  (void)interval_ms;
  (void)clock;
  parallel_work_watched(run, watch);
#endif
}
