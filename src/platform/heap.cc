// heap.cc - malloc-based allocations, with a failure hook in test builds.
#include "platform/heap.h"

#include <cstdlib>
#include <new>

#include "platform/process.h"

namespace {

#ifdef FUSEMILL_TEST_HOOKS
// Object and text memory both come from malloc by way of plain_alloc, so a single countdown in
// test builds can fail either kind.
long g_successes_left = -1;  // negative: the hook is off

bool hook_refuses() {
  if (g_successes_left < 0) return false;
  if (g_successes_left == 0) return true;
  --g_successes_left;
  return false;
}
#else
constexpr bool hook_refuses() { return false; }
#endif

}  // namespace

#ifdef FUSEMILL_TEST_HOOKS
void heap_fail_after(long successes) { g_successes_left = successes; }
#endif

void* plain_alloc(std::size_t size) {
  if (hook_refuses()) return nullptr;
  // malloc(0) may return null, which callers would take for a failure.
  return std::malloc(size == 0 ? 1 : size);
}

void plain_free(void* block) { std::free(block); }

void* object_alloc(std::size_t size) {
  for (;;) {
    void* block = plain_alloc(size);
    if (block) return block;
    // Fetched anew each round, as a handler may replace or remove itself; one that returns without
    // doing so or freeing memory is called again.
    std::new_handler handler = std::get_new_handler();
    if (!handler) return nullptr;
    handler();
  }
}

void object_free(void* block) { std::free(block); }

void heap_exhausted() {
  // Called once, with no retry: the size wanted isn't known here.
  if (std::new_handler handler = std::get_new_handler()) handler();
  out_of_memory();
}
