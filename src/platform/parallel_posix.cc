// parallel_posix.cc - run_parallel on POSIX threads.
#include "platform/parallel.h"

#ifndef FUSEMILL_NO_THREADS
#include <pthread.h>
#ifdef __linux__
#include <sched.h>
#endif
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
void* thread_main(void* argument) {
  Worker* worker = static_cast<Worker*>(argument);
  work(*worker->run, worker->index);
  return nullptr;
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
  Run run{task, context, items, {0}};
  if (workers > MAX_WORKERS) workers = MAX_WORKERS;
  if (workers > items) workers = items;
#ifndef FUSEMILL_NO_THREADS
  pthread_t threads[MAX_WORKERS];
  Worker helpers[MAX_WORKERS];
  unsigned started = 0;
  for (unsigned k = 1; k < workers; ++k) {
    helpers[started] = Worker{&run, k};
    if (pthread_create(&threads[started], nullptr, thread_main, &helpers[started]) != 0) break;
    ++started;
  }
  work(run, 0);
  for (unsigned k = 0; k < started; ++k) pthread_join(threads[k], nullptr);
#else
  (void)workers;
  work(run, 0);
#endif
}
