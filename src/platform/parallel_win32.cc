// parallel_win32.cc - run_parallel on Windows threads.
#include "platform/parallel.h"
#include "platform/parallel_run.h"

#ifndef FUSEMILL_NO_THREADS
#include <windows.h>
#endif

namespace {

#ifndef FUSEMILL_NO_THREADS
// Spreads the items of a run over Windows threads, which enter here and claim items one at a time
// from the run's atomic counter. Both run functions keep the run, the helper records and the
// handles on the caller's stack. They must therefore wait for every started thread before
// returning, since each thread still points into that stack.
DWORD WINAPI thread_main(LPVOID argument) {
  ParallelWorker* worker = static_cast<ParallelWorker*>(argument);
  parallel_work(*worker->run, worker->index);
  return 0;
}
#endif

}  // namespace

unsigned usable_processors() {
#ifndef FUSEMILL_NO_THREADS
  // The processors of the affinity mask, so a run limited to some counts
  // only those (a process in more than one processor group sees its own).
  DWORD_PTR process_mask = 0;
  DWORD_PTR system_mask = 0;
  if (GetProcessAffinityMask(GetCurrentProcess(), &process_mask, &system_mask)) {
    unsigned count = 0;
    // Each pass clears the lowest set bit, so the passes count the processors: 1011 goes to 1010,
    // 1000, then 0, giving 3.
    for (; process_mask != 0; process_mask &= process_mask - 1) ++count;
    if (count > 0) return count;
  }
#endif
  return 1;
}

void run_parallel(unsigned items, unsigned workers, ParallelTask task, void* context) {
  ParallelRun run{task, context, items, {0}};
  workers = parallel_workers(workers, items);
#ifndef FUSEMILL_NO_THREADS
  HANDLE threads[PARALLEL_MAX_WORKERS];
  ParallelWorker helpers[PARALLEL_MAX_WORKERS];
  unsigned started = 0;
  for (unsigned k = 1; k < workers; ++k) {
    helpers[started] = ParallelWorker{&run, k};
    threads[started] = CreateThread(nullptr, 0, thread_main, &helpers[started], 0, nullptr);
    // The failed slot is not counted in `started`, so no null handle is waited on; the running
    // threads and the caller take the items.
    if (!threads[started]) break;
    ++started;
  }
  parallel_work(run, 0);
  for (unsigned k = 0; k < started; ++k) {
    WaitForSingleObject(threads[k], INFINITE);
    CloseHandle(threads[k]);
  }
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
  // PARALLEL_MAX_WORKERS is within what one wait takes (MAXIMUM_WAIT_OBJECTS).
  HANDLE threads[PARALLEL_MAX_WORKERS];
  ParallelWorker helpers[PARALLEL_MAX_WORKERS];
  unsigned started = 0;
  for (unsigned k = 0; k < workers; ++k) {
    helpers[started] = ParallelWorker{&run, started};
    threads[started] = CreateThread(nullptr, 0, thread_main, &helpers[started], 0, nullptr);
    if (!threads[started]) break;
    ++started;
  }
  if (started == 0) {
    parallel_work_watched(run, watch);
    return;
  }
  // The clock is looked at before each wait, the first one too.
  std::uint64_t due = clock() + interval_ms;
  for (;;) {
    std::uint64_t now = clock();
    if (now >= due) {
      watch(context);
      due = clock() + interval_ms;
      now = clock();
    }
    const DWORD wait = now < due ? static_cast<DWORD>(due - now) : 0;
    if (WaitForMultipleObjects(started, threads, TRUE, wait) != WAIT_TIMEOUT) break;
  }
  // A failed wait too ends only when every helper has.
  for (unsigned k = 0; k < started; ++k) {
    WaitForSingleObject(threads[k], INFINITE);
    CloseHandle(threads[k]);
  }
#else
  (void)workers;
  (void)interval_ms;
  (void)clock;
  parallel_work_watched(run, watch);
#endif
}
