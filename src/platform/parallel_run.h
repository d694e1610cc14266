// parallel_run.h - what run_parallel does alike on every platform: items handed to whichever thread asks.
#ifndef FUSEMILL_PLATFORM_PARALLEL_RUN_H
#define FUSEMILL_PLATFORM_PARALLEL_RUN_H

#include <atomic>

#include "platform/parallel.h"

// Used by the parallel_<platform>.cc siblings alone.

/// The most threads a run starts, the caller's own included.
const unsigned PARALLEL_MAX_WORKERS = 64;

/// One run: its task and the next item not yet taken.
struct ParallelRun {
  ParallelTask task;
  void* context;
  unsigned items;
  std::atomic<unsigned> next;
};

/// What a started thread is given: the run and its worker number.
struct ParallelWorker {
  ParallelRun* run;
  unsigned index;
};

/// Takes items until none is left, each for the given worker.
inline void parallel_work(ParallelRun& run, unsigned worker) {
  for (;;) {
    const unsigned item = run.next.fetch_add(1, std::memory_order_relaxed);
    if (item >= run.items) return;
    run.task(run.context, item, worker);
  }
}

/// Takes every item in order on the caller's thread, watching after each.
inline void parallel_work_watched(ParallelRun& run, ParallelWatch watch) {
  for (unsigned item = 0; item < run.items; ++item) {
    run.task(run.context, item, 0);
    watch(run.context);
  }
}

/// The workers a run may use: no more than the items, nor the limit.
inline unsigned parallel_workers(unsigned workers, unsigned items) {
  if (workers > PARALLEL_MAX_WORKERS) workers = PARALLEL_MAX_WORKERS;
  return workers > items ? items : workers;
}

#endif
