// file_stream_win32.cc - OutputFile and InputFile on the C runtime's binary-mode handles.
#include "platform/file_stream.h"
#include "platform/descriptor.h"

#include <windows.h>

#include <errno.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstring>

#include "platform/line_ends.h"

namespace {

// The errno that a failure of a Windows call stands for, where the C
// runtime isn't asked and can't set one.
int errno_of(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return ENOENT;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_FILE_TOO_LARGE:
      return EFBIG;
    default:
      break;
  }
  return EACCES;
}

// The new file between its creation and its move over the target, and its
// descriptor while open, for the fatal path.
const char* g_unfinished = nullptr;
int g_unfinished_fd = -1;

#ifdef FUSEMILL_TEST_HOOKS
NewFileHook g_new_file_hook = nullptr;
#endif

// The runtime's text mode would turn our CR LF into CR CR LF and end every
// read at a Ctrl-Z: files are opened binary and translated by us.
const int BINARY = _O_BINARY | _O_NOINHERIT;

// Windows keeps only the owner's write bit: 0644 is a file that may be written.
const int MODE_0644 = _S_IREAD | _S_IWRITE;

// The longest name the ANSI file calls take, its NUL excluded.
const std::size_t NAME_LIMIT = MAX_PATH - 1;

// One call takes at most an int's worth of bytes.
const std::size_t MAX_CALL = 1u << 30;


// Everything up to the name: past the last "\" or "/", or past a drive's
// colon; "" for a bare name.
HeapString directory_part(const HeapString& path) {
  std::size_t start = 0;
  if (path.size() >= 2 && path[1] == ':' &&
      ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'))) {
    start = 2;
  }
  const std::size_t separator = path.find_last_of("\\/");
  if (separator != HeapString::npos && separator >= start) start = separator + 1;
  return path.substr(0, start);
}

// A name part no user picks and no other run repeats. The name is created
// exclusively, so guessing it gains nothing but a retry.
HeapString unique_suffix() {
  static std::uint64_t state = 0;
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  state += 0x9E3779B97F4A7C15u ^ static_cast<std::uint64_t>(now.QuadPart) ^
           (static_cast<std::uint64_t>(GetCurrentProcessId()) << 40);
  std::uint64_t z = state;  // splitmix64's mixing
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  z ^= z >> 31;
  static const char DIGITS[] = "0123456789abcdefghijklmnopqrstuv";
  HeapString suffix;
  for (int k = 0; k < 12; ++k, z >>= 5) suffix += DIGITS[z & 31];
  return suffix;
}

// Creates a new file in the target's directory, so that the move over the
// target stays on one volume. Returns its descriptor and name, or -1 with
// errno set.
int create_beside(const HeapString& target, HeapString& made) {
  const HeapString directory = directory_part(target);
  HeapString base = target.substr(directory.size());
  const std::size_t added = 2 + 12;  // "~" and "." around the suffix
  if (directory.size() + added + 1 > NAME_LIMIT) {
    errno = ENAMETOOLONG;
    return -1;
  }
  if (directory.size() + base.size() + added > NAME_LIMIT) {
    base.resize(NAME_LIMIT - directory.size() - added);
  }
  for (int tries = 0; tries < 100; ++tries) {
    made = directory + "~" + base + "." + unique_suffix();
    const int fd = ::_open(made.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | BINARY, MODE_0644);
    if (fd >= 0) {
      g_unfinished = made.c_str();
      g_unfinished_fd = fd;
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

// A directory that takes no new file, or a target name so near the name
// limit that the longer new name passes it: the target can still be written.
bool refuses_new_files(int error) { return error == EACCES || error == ENAMETOOLONG; }

// The old way, the named file opened or created, but not emptied: a file
// on a disk is written whole at the end (`whole`), its old bytes kept
// until then; a device is written as it comes.
int open_in_place(const char* name, bool& whole) {
  const int fd = ::_open(name, _O_WRONLY | _O_CREAT | BINARY, MODE_0644);
  const HANDLE handle =
      fd >= 0 ? reinterpret_cast<HANDLE>(::_get_osfhandle(fd)) : INVALID_HANDLE_VALUE;
  whole = handle != INVALID_HANDLE_VALUE && GetFileType(handle) == FILE_TYPE_DISK;
  return fd;
}

// Sets the end of the file at `size`; false when the system refuses.
bool set_length(HANDLE handle, LONGLONG size) {
  LARGE_INTEGER end;
  end.QuadPart = size;
  return SetFilePointerEx(handle, end, nullptr, FILE_BEGIN) && SetEndOfFile(handle);
}

bool same_file(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b) {
  return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
         a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
}

// Replacing the file behind standard output or error would cut it off from
// what the process writes there.
bool is_standard_stream(const BY_HANDLE_FILE_INFORMATION& info) {
  for (DWORD which : {STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) {
    HANDLE stream = GetStdHandle(which);
    BY_HANDLE_FILE_INFORMATION stream_info;
    if (stream != nullptr && stream != INVALID_HANDLE_VALUE &&
        GetFileType(stream) == FILE_TYPE_DISK &&
        GetFileInformationByHandle(stream, &stream_info) && same_file(stream_info, info)) {
      return true;
    }
  }
  return false;
}

// What can be moved over: one plain file on a disk, with one name, that
// is not where the console output goes. A device (NUL, CON, AUX) is
// written in place.
bool replaceable(int fd, DWORD* attributes) {
  HANDLE handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
  BY_HANDLE_FILE_INFORMATION info;
  if (handle == INVALID_HANDLE_VALUE || GetFileType(handle) != FILE_TYPE_DISK ||
      !GetFileInformationByHandle(handle, &info)) {
    return false;
  }
  *attributes = info.dwFileAttributes;
  return !(info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) &&
         info.nNumberOfLinks == 1 && !is_standard_stream(info);
}

}  // namespace

bool descriptor_write_all(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    const unsigned count = static_cast<unsigned>(size < MAX_CALL ? size : MAX_CALL);
    const int written = ::_write(fd, bytes, count);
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
  const HANDLE handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
  LARGE_INTEGER old_size;
  if (handle == INVALID_HANDLE_VALUE || !GetFileSizeEx(handle, &old_size) ||
      size > static_cast<std::size_t>(INT64_MAX)) {
    return false;
  }
  const LONGLONG new_size = static_cast<LONGLONG>(size);
  // Moving the end out gives the file its clusters, or fails on a full
  // disk or quota; the old length then comes back.
  if (new_size > old_size.QuadPart && !set_length(handle, new_size)) {
    set_length(handle, old_size.QuadPart);
    return false;
  }
  return ::_lseeki64(fd, 0, SEEK_SET) == 0 && descriptor_write_all(fd, bytes, size) &&
         set_length(handle, new_size);
}

int descriptor_open_read(const char* name) { return ::_open(name, _O_RDONLY | BINARY); }

bool descriptor_close(int fd) { return ::_close(fd) == 0; }

long descriptor_read_some(int fd, char* bytes, std::size_t size) {
  const unsigned count = static_cast<unsigned>(size < MAX_CALL ? size : MAX_CALL);
  for (;;) {
    const int got = ::_read(fd, bytes, count);
    if (got >= 0) return got;
    if (errno != EINTR) return -1;
  }
}

bool descriptor_rewind(int fd) { return ::_lseeki64(fd, 0, SEEK_SET) == 0; }

const char* file_error_text(int error, const char* name) {
  // The runtime refuses to open a directory with EACCES, where POSIX says
  // EISDIR.
  if (error == EACCES && name) {
    const DWORD attributes = GetFileAttributesA(name);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
      error = EISDIR;
  }
  // Worded as a POSIX C library words them, whatever the runtime's table says.
  switch (error) {
    case ENOENT:
      return "No such file or directory";
    case EACCES:
      return "Permission denied";
    case EISDIR:
      return "Is a directory";
    case ENOSPC:
      return "No space left on device";
    case EFBIG:
      return "File too large";
    default:
      break;
  }
  return std::strerror(error);
}

void OutputFile::open_target(const char* name) {
  // A read-only file takes no image, replaced or written; asked, the system
  // would let an administrator (and Wine's root) open it all the same.
  const DWORD found = GetFileAttributesA(name);
  if (found != INVALID_FILE_ATTRIBUTES && (found & FILE_ATTRIBUTE_READONLY) &&
      !(found & FILE_ATTRIBUTE_DIRECTORY)) {
    return;
  }
  // Opening for writing, without creating or emptying, asks the system
  // whether the target may be written, exactly as the old open did.
  const int target = ::_open(name, _O_WRONLY | BINARY);
  target_name_ = name;
  if (target < 0) {
    if (errno != ENOENT) {
      fd_ = open_in_place(name, whole_);
      return;
    }
    fd_ = create_beside(target_name_, new_name_);
    if (fd_ < 0 && refuses_new_files(errno)) fd_ = open_in_place(name, whole_);
    return;
  }
  DWORD attributes = 0;
  const bool movable = replaceable(target, &attributes);
  // Closed before the move: an open file can't be moved over.
  ::_close(target);
  if (!movable) {
    fd_ = open_in_place(name, whole_);
    return;
  }
  fd_ = create_beside(target_name_, new_name_);
  if (fd_ < 0) {
    if (refuses_new_files(errno)) fd_ = open_in_place(name, whole_);
    return;  // else no room for a new file: the old one stays as it is
  }
  // The new file takes the target's hidden, system and archive bits.
  const DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
  if ((attributes & kept) != 0 &&
      !SetFileAttributesA(new_name_.c_str(), (attributes & kept) | FILE_ATTRIBUTE_ARCHIVE)) {
    ::_close(fd_);
    ::_unlink(new_name_.c_str());
    g_unfinished = nullptr;
    g_unfinished_fd = -1;
    new_name_.clear();
    fd_ = open_in_place(name, whole_);
  }
}

void OutputFile::finish_replacement() {
  bool stored = stream_.good() &&
                MoveFileExA(new_name_.c_str(), target_name_.c_str(), MOVEFILE_REPLACE_EXISTING);
  if (!stored && stream_.good()) fail(errno_of(GetLastError()));
  if (!stored) {
    // A hidden or system new file must lose those bits before it can go.
    SetFileAttributesA(new_name_.c_str(), FILE_ATTRIBUTE_NORMAL);
    ::_unlink(new_name_.c_str());
    stream_.setstate(std::ios::badbit);
  }
  g_unfinished = nullptr;
  g_unfinished_fd = -1;
  new_name_.clear();
}

void remove_unfinished_file() {
  if (!g_unfinished) return;
  // An open file can't be removed.
  if (g_unfinished_fd >= 0) ::_close(g_unfinished_fd);
  g_unfinished_fd = -1;
  SetFileAttributesA(g_unfinished, FILE_ATTRIBUTE_NORMAL);
  ::_unlink(g_unfinished);
  g_unfinished = nullptr;
}

#ifdef FUSEMILL_TEST_HOOKS
void set_new_file_hook(NewFileHook hook) { g_new_file_hook = hook; }
#endif

namespace {

// The volume and index of a file on a disk; false for a device or a name
// that opens nothing.
bool disk_file_information(const char* name, BY_HANDLE_FILE_INFORMATION& info) {
  HANDLE handle = CreateFileA(name, FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  const bool known = GetFileType(handle) == FILE_TYPE_DISK &&
                     GetFileInformationByHandle(handle, &info);
  CloseHandle(handle);
  return known;
}

// The file's full name, in upper case as the file system compares it;
// false when it has none.
bool full_name(const char* name, char (&full)[MAX_PATH]) {
  const DWORD length = GetFullPathNameA(name, MAX_PATH, full, nullptr);
  if (length == 0 || length >= MAX_PATH) return false;
  CharUpperBuffA(full, length);
  return true;
}

}  // namespace

bool names_one_file(const char* a, const char* b) {
  if (!a || !b || GetFileAttributesA(a) == INVALID_FILE_ATTRIBUTES ||
      GetFileAttributesA(b) == INVALID_FILE_ATTRIBUTES) {
    return false;
  }
  BY_HANDLE_FILE_INFORMATION first, second;
  if (disk_file_information(a, first) && disk_file_information(b, second))
    return same_file(first, second);
  char full_a[MAX_PATH], full_b[MAX_PATH];
  return full_name(a, full_a) && full_name(b, full_b) && std::strcmp(full_a, full_b) == 0;
}

// Windows reserves the DOS device names in every directory.
bool reserved_names_open_devices() { return true; }
