// floor.cc - the least a run can cost: a static process that writes a
// given file's bytes to the output in one write and closes it.
//
// Usage: floor SOURCE OUTPUT. The source is mapped, not copied, so the
// process touches hardly more memory than its own start needs; the work
// left is the open with O_TRUNC, one write and the close, as for a fusemill
// run that writes the same file.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const int in = ::open(argv[1], O_RDONLY);
  struct stat info;
  if (in < 0 || ::fstat(in, &info) != 0 || info.st_size <= 0) return 1;
  const size_t size = static_cast<size_t>(info.st_size);
  void* bytes = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, in, 0);
  ::close(in);
  if (bytes == MAP_FAILED) return 1;
  const int out = ::open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (out < 0) return 1;
  if (::write(out, bytes, size) != static_cast<ssize_t>(size)) return 1;
  return ::close(out) == 0 ? 0 : 1;
}
