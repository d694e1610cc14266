// process_test.cc - the fatal path and its exit hook.
#include "platform/process.h"

#include <gtest/gtest.h>

#include <csetjmp>
#include <string>

#include "platform/heap.h"
#include "test_support.h"

namespace {

// Checks how fatal and exit_process end a run, with and without an exit hook. The first test's
// hook stores the code and jumps back to g_back, so the process survives and the captured text can
// be read; the death tests let a child process end and check its exit code.
std::jmp_buf g_back;
int g_code = -1;

void jump_back(int code) {
  g_code = code;
  std::longjmp(g_back, 1);
}

void returning_hook(int) {}

TEST(Process, ExitHookSeesTheCodeAfterTheMessageIsFlushed) {
  std::string caught;
  {
    ConsoleCapture captured;
    set_exit_hook(jump_back);
    if (setjmp(g_back) == 0) fatal("\nstack underflow error\n", 1);
    // The hook has to go before the test returns, because g_back is valid only while this function
    // is still running.
    set_exit_hook(nullptr);
    caught = captured.text();
  }
  EXPECT_EQ(g_code, 1);
  EXPECT_EQ(caught, "\nstack underflow error\n");
}

TEST(ProcessDeathTest, FatalEndsTheProcessWithItsCode) {
  EXPECT_EXIT(
      {
        console_to_stderr();
        fatal("\nstack residue error\n", 1);
      },
      testing::ExitedWithCode(1), "^\nstack residue error\n$");
}

// Until a program sets its own end, running out of memory ends as fusemill
// does; once set, every way of running out ends with that program's words,
// on its stream.
TEST(ProcessDeathTest, RunningOutOfMemoryEndsAsTheProgramSet) {
  EXPECT_EXIT(
      {
        console_to_stderr();
        out_of_memory();
      },
      testing::ExitedWithCode(1), "^\nerror : out of memory\n$");
  EXPECT_EXIT(
      {
        console_to_stderr();
        end_on_out_of_memory("fusemill-check: error: out of memory\n", 2);
        heap_exhausted();
      },
      testing::ExitedWithCode(2), "^fusemill-check: error: out of memory\n$");
  EXPECT_EXIT(
      {
        end_on_out_of_memory("fusemill-derive: error: out of memory\n", 2,
                             FatalStream::STANDARD_ERROR);
        heap_fail_after(0);
        void* block = object_alloc(16);
        heap_fail_after(-1);
        object_free(block);
      },
      testing::ExitedWithCode(2), "^fusemill-derive: error: out of memory\n$");
}

TEST(ProcessDeathTest, AHookThatReturnsStillEndsTheProcess) {
  EXPECT_EXIT(
      {
        console_to_stderr();
        set_exit_hook(returning_hook);
        exit_process(2);
      },
      testing::ExitedWithCode(2), "");
}

}  // namespace
