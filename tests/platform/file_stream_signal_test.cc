// file_stream_signal_test.cc - a store ended by a signal or by the fatal path
// while its new file is still beside the target. POSIX only: fork and kill.
#include "platform/file_stream.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/heap.h"
#include "platform/process.h"
#include "test_support.h"

namespace {

// The child tells the parent through `ready` that its new file exists, and
// waits at the hook until the parent writes to `go`.
int g_ready = -1;
int g_go = -1;

void hold_at_new_file(const char*) {
  char byte = 'r';
  if (::write(g_ready, &byte, 1) != 1) ::_exit(90);
  if (::read(g_go, &byte, 1) != 1) ::_exit(91);
}

struct ChildEnd {
  bool exited;
  int code;  // the exit code, or the signal that ended the child
};

ChildEnd wait_for(pid_t child) {
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return {true, -1};
  if (WIFSIGNALED(status)) return {false, WTERMSIG(status)};
  return {true, WEXITSTATUS(status)};
}

// Forks a child that stores "new\n" over `target`, or ends through
// `end_child` once its new file exists; the parent meets it at the hook,
// where `at_hook` runs, then lets it go on.
template <class AtHook>
ChildEnd store_in_child(const std::string& target, void (*end_child)(), AtHook at_hook) {
  int ready[2];
  int go[2];
  if (::pipe(ready) != 0 || ::pipe(go) != 0) return {true, -2};
  const pid_t child = ::fork();
  if (child < 0) return {true, -3};
  if (child == 0) {
    g_ready = ready[1];
    g_go = go[0];
    set_new_file_hook(hold_at_new_file);
    OutputFile file(target.c_str(), FileMode::RAW);
    if (end_child) end_child();
    file.stream() << "new\n";
    ::_exit(file.close() == 0 ? 0 : 1);
  }
  ::close(ready[1]);
  ::close(go[0]);
  char byte = 0;
  const bool met = ::read(ready[0], &byte, 1) == 1;
  if (met) at_hook(child);
  // A child the signal ended has closed its end: the write then fails
  // with EPIPE, which must not end this process.
  struct sigaction ignore;
  struct sigaction saved;
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ignore.sa_flags = 0;
  ::sigaction(SIGPIPE, &ignore, &saved);
  const ssize_t sent = ::write(go[1], "g", 1);
  ::sigaction(SIGPIPE, &saved, nullptr);
  (void)sent;
  ::close(ready[0]);
  ::close(go[1]);
  ChildEnd end = wait_for(child);
  EXPECT_TRUE(met) << "the child never reached its new file";
  return end;
}

// Whether the directory holds a hidden new file beside out.hex.
bool has_new_file(const TempDir& dir) {
  for (const std::string& name : dir.entries()) {
    if (name.rfind(".out.hex.", 0) == 0) return true;
  }
  return false;
}

// Each ending signal arrives while the new file is beside the target: the
// file goes, the target keeps its bytes, and the child ends by that signal.
// An ignored hangup (nohup) stays ignored and the store goes on.
TEST(OutputFileSignals, AnEndingSignalRemovesTheNewFileAndEndsAsItWould) {
  struct Case {
    int number;
    bool ignored;
    const char* why;
  } cases[] = {
      {SIGINT, false, "an interrupt (Ctrl-C)"},
      {SIGTERM, false, "a termination (kill)"},
      {SIGHUP, false, "a hangup (the terminal closed)"},
      {SIGHUP, true, "a hangup ignored from the start (nohup)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    TempDir dir;
    ASSERT_TRUE(dir.write("out.hex", "old\n"));
    // What the child inherits: the action set here, or ignored.
    struct sigaction saved;
    struct sigaction ignore;
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ignore.sa_flags = 0;
    if (c.ignored) {
      ASSERT_EQ(::sigaction(c.number, &ignore, &saved), 0);
    }
    bool new_file_seen = false;
    const ChildEnd end = store_in_child(dir.file("out.hex"), nullptr, [&](pid_t child) {
      new_file_seen = has_new_file(dir);
      ::kill(child, c.number);
    });
    if (c.ignored) ::sigaction(c.number, &saved, nullptr);
    EXPECT_TRUE(new_file_seen);
    if (c.ignored) {
      EXPECT_TRUE(end.exited);
      EXPECT_EQ(end.code, 0);
      EXPECT_EQ(dir.read("out.hex"), "new\n");
    } else {
      EXPECT_FALSE(end.exited) << "exit code " << end.code;
      EXPECT_EQ(end.code, c.number);
      EXPECT_EQ(dir.read("out.hex"), "old\n");
    }
    EXPECT_EQ(dir.entries(), std::set<std::string>{"out.hex"});
  }
}

void run_out_of_memory() {
  console_to_stderr();
  heap_exhausted();
}

// The fatal path (memory running out mid-store) removes the new file too;
// without an old target none is left at all.
TEST(OutputFileSignals, TheFatalPathRemovesTheNewFile) {
  for (bool old_target : {true, false}) {
    SCOPED_TRACE(old_target ? "over an old target" : "no target before");
    TempDir dir;
    if (old_target) {
      ASSERT_TRUE(dir.write("out.hex", "old\n"));
    }
    bool new_file_seen = false;
    const ChildEnd end = store_in_child(dir.file("out.hex"), run_out_of_memory,
                                        [&](pid_t) { new_file_seen = has_new_file(dir); });
    EXPECT_TRUE(new_file_seen);
    EXPECT_TRUE(end.exited);
    EXPECT_EQ(end.code, 1);
    if (old_target) {
      EXPECT_EQ(dir.read("out.hex"), "old\n");
      EXPECT_EQ(dir.entries(), std::set<std::string>{"out.hex"});
    } else {
      EXPECT_EQ(dir.entries(), std::set<std::string>{});
    }
  }
}

}  // namespace
