// parallel.h - work spread over threads, and how many processors there are.
#ifndef FUSEMILL_PLATFORM_PARALLEL_H
#define FUSEMILL_PLATFORM_PARALLEL_H

#include "platform/clock.h"

/// The number of processors this process may run on, at least 1: those of
/// its affinity mask, so a run limited with taskset counts only its own.
/// 1 where threads are built out (FUSEMILL_NO_THREADS).
unsigned usable_processors();

/// A call for one item of a parallel run; `worker` (below the run's worker
/// count) tells which thread makes it, so that each can keep its own
/// scratch memory.
typedef void (*ParallelTask)(void* context, unsigned item, unsigned worker);

/// Calls task(context, item, worker) once for every item from 0 to
/// items - 1, on up to `workers` threads, the caller's own among them
/// (worker 0); returns when every call has returned. Items go to whichever
/// thread is free. A thread that can't be started leaves its share to the
/// others, so the work is always done; with one worker, or built without
/// threads, everything runs on the caller's thread in item order.
void run_parallel(unsigned items, unsigned workers, ParallelTask task, void* context);

/// A call on the caller's thread while a watched run goes on.
typedef void (*ParallelWatch)(void* context);

/// As run_parallel, but the caller's thread takes no item while a helper
/// runs: the items go to up to `workers` started threads (workers 0 up),
/// and the caller calls watch(context) each time `interval_ms` have passed
/// by `clock` since the run began or since the last call, until they are
/// done, so that it can tell how far the run is. It looks at the clock
/// before each wait, so a clock that is past the interval at every look
/// has the watch called at once, again and again, and at least once.
/// Where no thread starts (or threads are built out), the caller takes
/// every item in order as worker 0 and calls watch after each.
void run_parallel_watched(unsigned items, unsigned workers, ParallelTask task, void* context,
                          ParallelWatch watch, unsigned interval_ms, MillisecondClock clock);

#endif
