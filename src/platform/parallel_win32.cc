// parallel_win32.cc - run_parallel on Windows threads.
#include "platform/parallel.h"

#ifndef FUSEMILL_NO_THREADS
#include <windows.h>
#endif

#include <atomic>

namespace {

const unsigned MAX_WORKERS = 64;

struct Run {
  ParallelTask task;
  void* context;
  unsigned items;
  std::atomic<unsigned> next;
};

struct Worker {
  Run* run;
  unsigned index;
};

void work(Run& run, unsigned worker) {
  for (;;) {
    const unsigned item = run.next.fetch_add(1, std::memory_order_relaxed);
    if (item >= run.items) return;
    run.task(run.context, item, worker);
  }
}

#ifndef FUSEMILL_NO_THREADS
DWORD WINAPI thread_main(LPVOID argument) {
  Worker* worker = static_cast<Worker*>(argument);
  work(*worker->run, worker->index);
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
    for (; process_mask != 0; process_mask &= process_mask - 1) ++count;
    if (count > 0) return count;
  }
#endif
  return 1;
}

void run_parallel(unsigned items, unsigned workers, ParallelTask task, void* context) {
  Run run{task, context, items, {0}};
  if (workers > MAX_WORKERS) workers = MAX_WORKERS;
  if (workers > items) workers = items;
#ifndef FUSEMILL_NO_THREADS
  HANDLE threads[MAX_WORKERS];
  Worker helpers[MAX_WORKERS];
  unsigned started = 0;
  for (unsigned k = 1; k < workers; ++k) {
    helpers[started] = Worker{&run, k};
    threads[started] = CreateThread(nullptr, 0, thread_main, &helpers[started], 0, nullptr);
    if (!threads[started]) break;
    ++started;
  }
  work(run, 0);
  for (unsigned k = 0; k < started; ++k) {
    WaitForSingleObject(threads[k], INFINITE);
    CloseHandle(threads[k]);
  }
#else
  (void)workers;
  work(run, 0);
#endif
}
