// file_stream_posix.cc - OutputFile and InputFile on POSIX file descriptors.
#include "platform/file_stream.h"
#include "platform/descriptor.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

#include "platform/line_ends.h"

namespace {

// The new file between its creation and its rename, for the signal
// handler and the fatal path: set and cleared with the ending signals held
// back, so the handler never sees a name half made or already renamed.
const char* volatile g_unfinished = nullptr;
const int ENDING_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};

#ifdef FUSEMILL_TEST_HOOKS
NewFileHook g_new_file_hook = nullptr;
#endif

// Removes the unfinished new file, then ends the process as the signal
// would have: SA_RESETHAND has put back the default action, and SA_NODEFER
// lets the signal through at once. Only async-signal-safe calls.
extern "C" void end_on_signal(int number) {
  if (const char* name = g_unfinished) ::unlink(name);
  ::raise(number);
}

// Takes over the ending signals whose action is still the default; one
// ignored from the start (nohup) stays ignored, and a handler someone
// installed stays theirs.
void catch_ending_signals() {
  static bool caught = false;
  if (caught) return;
  caught = true;
  for (int number : ENDING_SIGNALS) {
    struct sigaction current;
    if (::sigaction(number, nullptr, &current) != 0) continue;
    if ((current.sa_flags & SA_SIGINFO) || current.sa_handler != SIG_DFL) continue;
    struct sigaction ending;
    std::memset(&ending, 0, sizeof ending);
    ending.sa_handler = end_on_signal;
    sigemptyset(&ending.sa_mask);
    ending.sa_flags = SA_RESETHAND | SA_NODEFER;
    ::sigaction(number, &ending, nullptr);
  }
}

// Holds the ending signals back while a file is made or renamed and the
// name beside it set, and lets them through again when it ends.
class HeldSignals {
 public:
  HeldSignals() {
    sigset_t held;
    sigemptyset(&held);
    for (int number : ENDING_SIGNALS) sigaddset(&held, number);
    ::sigprocmask(SIG_BLOCK, &held, &saved_);
  }
  ~HeldSignals() { ::sigprocmask(SIG_SETMASK, &saved_, nullptr); }
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;

 private:
  sigset_t saved_;
};

// A write past the process's file-size limit raises SIGXFSZ, whose default
// ends the process and leaves the new file behind; ignored, the write fails
// with EFBIG like any other. A handler someone installed stays.
void ignore_file_size_signal() {
  struct sigaction current;
  if (sigaction(SIGXFSZ, nullptr, &current) != 0) return;
  if ((current.sa_flags & SA_SIGINFO) || current.sa_handler != SIG_DFL) return;
  signal(SIGXFSZ, SIG_IGN);
}

// Everything up to and including the last '/', "" for a bare name.
HeapString directory_part(const HeapString& path) {
  const std::size_t slash = path.rfind('/');
  return slash == HeapString::npos ? HeapString() : path.substr(0, slash + 1);
}

// The name a chain of symbolic links ends in (the name itself when it is no
// link), whether that end exists or not. False when the chain can't be
// followed: a loop, an unreadable link, a part that is no directory. Where
// `end` is given, it is set to whether the end exists, and `end_info` to
// what lstat says of it then, so the caller needn't ask again.
bool follow_links(const char* name, HeapString& path, bool* end = nullptr,
                  struct stat* end_info = nullptr) {
  path = name;
  if (end) *end = false;
  for (int hops = 0; hops < 40; ++hops) {  // the system's own bound on a chain
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0) return errno == ENOENT;
    if (!S_ISLNK(info.st_mode)) {
      if (end) *end = true;
      if (end_info) *end_info = info;
      return true;
    }
    char target[4096];
    const ssize_t size = ::readlink(path.c_str(), target, sizeof target);
    if (size <= 0 || static_cast<std::size_t>(size) == sizeof target) return false;
    HeapString next(target, static_cast<std::size_t>(size));
    // A relative link is read from the directory that holds it.
    path = target[0] == '/' ? next : directory_part(path) + next;
  }
  return false;
}

bool same_file(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Replacing the file behind standard output or error would cut it off from
// what the process writes there.
bool is_standard_stream(const struct stat& info) {
  for (int fd = 1; fd <= 2; ++fd) {
    struct stat stream;
    if (::fstat(fd, &stream) == 0 && same_file(stream, info)) return true;
  }
  return false;
}

// A name part no user picks and no other run repeats. The name is opened
// with O_EXCL, so guessing it gains nothing but a retry.
HeapString unique_suffix() {
  static std::uint64_t state = 0;
  struct timespec now;
  ::clock_gettime(CLOCK_REALTIME, &now);
  state += 0x9E3779B97F4A7C15u ^ static_cast<std::uint64_t>(now.tv_nsec) ^
           (static_cast<std::uint64_t>(now.tv_sec) << 30) ^
           (static_cast<std::uint64_t>(::getpid()) << 40);
  std::uint64_t z = state;  // splitmix64's mixing
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  z ^= z >> 31;
  static const char DIGITS[] = "0123456789abcdefghijklmnopqrstuv";
  HeapString suffix;
  for (int k = 0; k < 12; ++k, z >>= 5) suffix += DIGITS[z & 31];
  return suffix;
}

// Creates a new hidden file in the target's directory, so that the rename
// stays on one file system. Returns its descriptor and name, or -1 with
// errno set.
int create_beside(const HeapString& target, mode_t mode, HeapString& made) {
  const HeapString directory = directory_part(target);
  HeapString base = target.substr(directory.size());
  if (base.size() > 200) base.resize(200);  // the added part must not pass the name limit
  catch_ending_signals();
  for (int tries = 0; tries < 100; ++tries) {
    made = directory + "." + base + "." + unique_suffix();
    int fd;
    {
      HeldSignals held;
      fd = ::open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
      if (fd >= 0) g_unfinished = made.c_str();
    }
    if (fd >= 0) {
#ifdef FUSEMILL_TEST_HOOKS
      if (g_new_file_hook) g_new_file_hook(made.c_str());
#endif
      return fd;
    }
    if (errno != EEXIST) break;
  }
  made.clear();
  return -1;
}

// Removes the new file, or puts it in the target's place: either way its
// name is forgotten with the ending signals held back, so the handler
// can't remove what is now the target.
void remove_new_file(HeapString& made) {
  HeldSignals held;
  ::unlink(made.c_str());
  g_unfinished = nullptr;
  made.clear();
}
// 0 once renamed, else the rename's errno, with the new file kept.
int rename_new_file(HeapString& made, const HeapString& target) {
  HeldSignals held;
  if (::rename(made.c_str(), target.c_str()) != 0) return errno;
  g_unfinished = nullptr;
  made.clear();
  return 0;
}

// A directory that takes no new file, or a target name so near the path
// limit that the longer new name passes it: the target can still be written.
bool refuses_new_files(int error) {
  return error == EACCES || error == EPERM || error == EROFS || error == ENAMETOOLONG;
}

// Gives the new file the target's owner and permission bits: owner first,
// since a change of owner clears the set-id bits.
bool take_owner_and_mode(int fd, const struct stat& target) {
  struct stat made;
  if (::fstat(fd, &made) != 0) return false;
  if ((made.st_uid != target.st_uid || made.st_gid != target.st_gid) &&
      ::fchown(fd, target.st_uid, target.st_gid) != 0) {
    return false;
  }
  return ::fchmod(fd, target.st_mode & 07777) == 0;
}

// Turns a target opened for the look at it into the file written in place.
// The descriptor is kept, not opened again: a reader of a FIFO would see
// the end of its data in between. A regular file is written whole at the
// end, its old bytes kept until then (`whole`); it is opened again for
// reading and writing where that gives the same file, since a reservation
// that the C library emulates reads the file before it writes.
int write_in_place(int fd, const struct stat& info, const char* name, bool& whole) {
  whole = S_ISREG(info.st_mode);
  if (whole) {
    const int both = ::open(name, O_RDWR | O_CLOEXEC);
    struct stat reopened;
    if (both >= 0 && ::fstat(both, &reopened) == 0 && same_file(reopened, info)) {
      ::close(fd);
      return both;
    }
    if (both >= 0) ::close(both);
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// The old way, the named file opened or created, but not emptied: a
// regular file is written whole at the end.
int open_in_place(const char* name, bool& whole) {
  const int fd = ::open(name, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  struct stat info;
  whole = false;
  if (fd < 0 || ::fstat(fd, &info) != 0) return fd;
  return write_in_place(fd, info, name, whole);
}

// A reservation refused for want of room: the disk or the quota is full,
// or the file would pass the process's size limit.
bool no_room(int error) {
#ifdef EDQUOT
  if (error == EDQUOT) return true;
#endif
  return error == ENOSPC || error == EFBIG;
}

enum class Room { RESERVED, NONE, UNKNOWN };

// Makes sure a regular file has the blocks for `size` bytes, its bytes and
// their order kept. NONE when there is no room, the file then cut back to
// its old length; UNKNOWN when the file system can't reserve (EOPNOTSUPP
// and the like).
Room reserve_room(int fd, off_t size) {
  struct stat before;
  if (size == 0) return Room::RESERVED;
  if (::fstat(fd, &before) != 0) return Room::UNKNOWN;
  int error;
  do {
    error = ::posix_fallocate(fd, 0, size);
  } while (error == EINTR);
  if (error == 0) return Room::RESERVED;
  if (!no_room(error)) return Room::UNKNOWN;
  // A reservation cut short may have grown the file by what it got.
  struct stat after;
  if (::fstat(fd, &after) == 0 && after.st_size != before.st_size) {
    ::ftruncate(fd, before.st_size);
  }
  return Room::NONE;
}

// Writes the bytes over a regular file from its start and cuts it to their
// length, once the room for them is sure; without room the file stays as
// it was. Where no room can be reserved it is emptied first, as an open
// that empties it did: a write cut short then leaves no old tail behind
// the new bytes.
template <class Write>
bool write_over(int fd, off_t size, Write write) {
  const Room room = reserve_room(fd, size);
  if (room == Room::NONE) return false;
  if (room == Room::UNKNOWN && ::ftruncate(fd, 0) != 0) return false;
  return ::lseek(fd, 0, SEEK_SET) == 0 && write() && ::ftruncate(fd, size) == 0;
}

// Writes the new file's bytes into the target itself, for a target that
// can't be renamed over (a mount point). The target keeps its bytes until
// the new file is open for reading.
bool copy_in_place(const HeapString& from, int target_fd, const HeapString& target) {
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  const int out =
      target_fd >= 0 ? target_fd : ::open(target.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  struct stat from_info;
  bool copied = out >= 0 && ::fstat(in, &from_info) == 0;
  const auto copy = [in, out]() {
    char piece[16384];
    for (;;) {
      const ssize_t got = ::read(in, piece, sizeof piece);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return got == 0;
      if (!descriptor_write_all(out, piece, static_cast<std::size_t>(got))) return false;
    }
  };
  copied = copied && write_over(out, from_info.st_size, copy);
  ::close(in);
  if (out >= 0 && out != target_fd && ::close(out) != 0) copied = false;
  return copied;
}

}  // namespace

bool descriptor_write_all(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    ssize_t written = ::write(fd, bytes, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

bool descriptor_write_whole(int fd, const char* bytes, std::size_t size) {
  if (size > static_cast<std::size_t>(INT64_MAX)) return false;
  return write_over(fd, static_cast<off_t>(size),
                    [=]() { return descriptor_write_all(fd, bytes, size); });
}

int descriptor_open_read(const char* name) { return ::open(name, O_RDONLY | O_CLOEXEC); }

bool descriptor_close(int fd) { return ::close(fd) == 0; }

long descriptor_read_some(int fd, char* bytes, std::size_t size) {
  for (;;) {
    const ssize_t got = ::read(fd, bytes, size);
    if (got >= 0) return static_cast<long>(got);
    if (errno != EINTR) return -1;
  }
}

bool descriptor_rewind(int fd) { return ::lseek(fd, 0, SEEK_SET) == 0; }

const char* file_error_text(int error, const char*) { return std::strerror(error); }

void OutputFile::open_target(const char* name) {
  ignore_file_size_signal();
  // Opening for writing, without creating or emptying, asks the system
  // whether the target may be written, exactly as the old open did; it
  // doesn't wait for the reader of a FIFO.
  const int target = ::open(name, O_WRONLY | O_CLOEXEC | O_NONBLOCK);
  if (target < 0) {
    if (errno != ENOENT || !follow_links(name, target_name_)) {
      fd_ = open_in_place(name, whole_);
      return;
    }
    fd_ = create_beside(target_name_, 0644, new_name_);
    if (fd_ < 0 && refuses_new_files(errno)) fd_ = open_in_place(name, whole_);
    return;
  }

  struct stat info;
  if (::fstat(target, &info) != 0) {
    ::close(target);
    fd_ = open_in_place(name, whole_);
    return;
  }
  struct stat end;
  bool end_exists = false;
  const bool replaceable = S_ISREG(info.st_mode) && info.st_nlink == 1 &&
                           !is_standard_stream(info) &&
                           follow_links(name, target_name_, &end_exists, &end) && end_exists &&
                           same_file(end, info);
  if (!replaceable) {
    fd_ = write_in_place(target, info, name, whole_);
    return;
  }
  fd_ = create_beside(target_name_, 0600, new_name_);
  if (fd_ < 0) {
    if (refuses_new_files(errno)) {
      fd_ = write_in_place(target, info, name, whole_);
    } else {
      ::close(target);  // no room for a new file: the old one stays as it is
    }
    return;
  }
  if (!take_owner_and_mode(fd_, info)) {
    ::close(fd_);
    remove_new_file(new_name_);
    fd_ = write_in_place(target, info, name, whole_);
    return;
  }
  target_fd_ = target;
}

void OutputFile::finish_replacement() {
  bool stored = stream_.good();
  bool renamed = false;
  int error = 0;
  if (stored) {
    error = rename_new_file(new_name_, target_name_);
    renamed = error == 0;
    // A mount point can't be renamed over, only written into.
    if (!renamed) stored = error == EBUSY && copy_in_place(new_name_, target_fd_, target_name_);
  }
  if (!renamed) remove_new_file(new_name_);
  if (!stored) fail(error);
  if (target_fd_ >= 0) ::close(target_fd_);
  target_fd_ = -1;
}

void remove_unfinished_file() {
  HeldSignals held;
  if (const char* name = g_unfinished) ::unlink(name);
  g_unfinished = nullptr;
}

#ifdef FUSEMILL_TEST_HOOKS
void set_new_file_hook(NewFileHook hook) { g_new_file_hook = hook; }
#endif

bool names_one_file(const char* a, const char* b) {
  struct stat first, second;
  if (!a || !b || ::stat(a, &first) != 0 || ::stat(b, &second) != 0) return false;
  return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// POSIX reserves no file name: its devices have paths of their own.
bool reserved_names_open_devices() { return false; }
