// heap_test.cc - the two allocations and the failure hook.
#include "platform/heap.h"

#include <gtest/gtest.h>

#include <new>

#include "test_support.h"

namespace {

// Makes allocations fail after a set number of successes and checks that plain_alloc then gives
// null, that object_alloc calls the new-handler and tries again, or gives null when there is none,
// and that heap_exhausted prints its message and exits with code 1.
TEST(Heap, PlainAllocationFailsQuietly) {
  heap_fail_after(1);
  void* first = plain_alloc(8);
  void* second = plain_alloc(8);
  heap_fail_after(-1);
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(second, nullptr);
  plain_free(first);
}

TEST(Heap, ObjectAllocationWithoutHandlerGivesNull) {
  std::new_handler saved = std::set_new_handler(nullptr);
  heap_fail_after(0);
  void* block = object_alloc(8);
  heap_fail_after(-1);
  std::set_new_handler(saved);
  EXPECT_EQ(block, nullptr);
}

int g_handler_calls = 0;
void reset_hook_handler() {
  ++g_handler_calls;
  heap_fail_after(-1);  // memory is back: the retry succeeds
}

TEST(Heap, ObjectAllocationCallsTheHandlerAndRetries) {
  std::new_handler saved = std::set_new_handler(reset_hook_handler);
  heap_fail_after(0);
  void* block = object_alloc(8);
  // The handler has already disarmed the hook, so only the saved handler needs putting back.
  std::set_new_handler(saved);
  EXPECT_NE(block, nullptr);
  EXPECT_EQ(g_handler_calls, 1);
  object_free(block);
}

TEST(HeapDeathTest, ExhaustedWithoutHandlerPrintsOutOfMemory) {
  EXPECT_EXIT(
      {
        console_to_stderr();
        std::set_new_handler(nullptr);
        heap_exhausted();
      },
      testing::ExitedWithCode(1), "^\nerror : out of memory\n$");
}

}  // namespace
