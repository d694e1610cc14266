// parallel_posix.cc - run_parallel on POSIX threads.
#include "platform/parallel.h"
#include "platform/parallel_run.h"

#ifndef FUSEMILL_NO_THREADS
#include <pthread.h>
#ifdef __linux__
#include <sched.h>
#endif
#endif

namespace {

#ifndef FUSEMILL_NO_THREADS
void* thread_main(void* argument) {
  ParallelWorker* worker = static_cast<ParallelWorker*>(argument);
  parallel_work(*worker->run, worker->index);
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
  ParallelRun run{task, context, items, {0}};
  workers = parallel_workers(workers, items);
#ifndef FUSEMILL_NO_THREADS
  pthread_t threads[PARALLEL_MAX_WORKERS];
  ParallelWorker helpers[PARALLEL_MAX_WORKERS];
  unsigned started = 0;
  for (unsigned k = 1; k < workers; ++k) {
    helpers[started] = ParallelWorker{&run, k};
    if (pthread_create(&threads[started], nullptr, thread_main, &helpers[started]) != 0) break;
    ++started;
  }
  parallel_work(run, 0);
  for (unsigned k = 0; k < started; ++k) pthread_join(threads[k], nullptr);
#else
  (void)workers;
  parallel_work(run, 0);
#endif
}
