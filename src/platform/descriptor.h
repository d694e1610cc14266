// descriptor.h - the calls on file descriptors that each platform's file layer provides.
#ifndef FUSEMILL_PLATFORM_DESCRIPTOR_H
#define FUSEMILL_PLATFORM_DESCRIPTOR_H

#include <cstddef>

// Used by the file streams alone; nothing outside src/platform includes this.

/// Writes all the bytes, resuming after a short or interrupted write; false
/// when the system reports a failure.
bool descriptor_write_all(int fd, const char* bytes, std::size_t size);
/// Puts the bytes in the place of a regular file's contents: makes sure of
/// the room for all of them first, then writes them from the start and cuts
/// the file to their length. False when that fails; when the room can't be
/// had (a full disk, a size limit) the file is left exactly as it was.
/// Where the file system can't reserve room, the file is emptied and
/// written as an open that empties it would have it.
bool descriptor_write_whole(int fd, const char* bytes, std::size_t size);
/// Reads what is there, up to `size` bytes, resuming after an interrupted
/// read: the number read, 0 at the end of the file, -1 on a failure.
long descriptor_read_some(int fd, char* bytes, std::size_t size);
/// Moves back to the start of the file; false where the file can't seek
/// (a pipe, a terminal).
bool descriptor_rewind(int fd);
/// Opens an existing file for reading, bytes unchanged; -1 when it can't.
int descriptor_open_read(const char* name);
/// Closes the descriptor; false when the system reports a failure.
bool descriptor_close(int fd);

/// The system's reason for a failure of a call here, or of a file stream's
/// open, read, write or store: `error` is the errno it left, read right
/// after it; `name` the file's, where a name was opened (or null). In
/// English as a POSIX C library words it: "No such file or directory",
/// "Permission denied", "Is a directory", "No space left on device" and
/// "File too large" read alike on every platform. Never null.
const char* file_error_text(int error, const char* name);

#endif
