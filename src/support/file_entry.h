// file_entry.h - FileEntry, a file name split into its parts, and FileList.
#ifndef FUSEMILL_SUPPORT_FILE_ENTRY_H
#define FUSEMILL_SUPPORT_FILE_ENTRY_H

#include <cstddef>
#include <cstdint>
#include <istream>
#include <ostream>

#include "support/list.h"
#include "support/string.h"

template <class T>
struct RawImage;

/// One file name split into drive ("" or up to its ":"), directory ("" or
/// ending with a separator), name and extension ("" or from its "."), and
/// the four joined again as `path`. Both "\" and "/" separate directories.
/// Every part is null only in a default-built entry; otherwise a part that
/// can't be copied (plain allocation) is left null, silently.
class FileEntry {
 public:
  /// The longest name that splitting takes, and the longest part or path
  /// that construction from parts and wildcard expansion compose. A longer
  /// one is refused: the entry gets five "" parts, naming no file.
  static constexpr std::size_t MAX_SPLIT = 87;
  static constexpr std::size_t MAX_COMPOSED = 79;

  /// All five parts null.
  FileEntry() {}
  /// Splits the name; a null name counts as "". The parts always join back
  /// to the name: a ":" makes a drive only before the first separator, a
  /// relative directory keeps its first component, and the extension starts
  /// at the last "." of the name itself.
  explicit FileEntry(const char* file_name);
  /// Completes each part (":" after a drive, "\" after a directory, "."
  /// before an extension, where missing) and joins them; null counts as "".
  FileEntry(const char* drive, const char* directory, const char* name, const char* extension);

  const char* drive() const { return drive_.text(); }
  const char* directory() const { return directory_.text(); }
  const char* name() const { return name_.text(); }
  const char* extension() const { return extension_.text(); }
  const char* path() const { return path_.text(); }

 private:
  friend struct RawImage<FileEntry>;
  void split(const char* file_name);
  void set(const char* drive, const char* directory, const char* name, const char* extension,
           const char* path);

  String drive_;
  String directory_;
  String name_;
  String extension_;
  String path_;
};

/// Writes `path` alone, no line end; a null path writes nothing.
std::ostream& operator<<(std::ostream& out, const FileEntry& entry);
/// Reads one line as read_line does (the line feed kept, at most 255
/// characters, the same stream states) and splits it into the entry. A line
/// too long to split sets failbit and leaves the entry with five "" parts.
std::istream& operator>>(std::istream& in, FileEntry& entry);

/// Compares drive, then directory, then extension, then name, ASCII letters
/// without regard to case, other bytes unsigned; `path` plays no part.
/// Negative, 0 or positive. A null part counts as "".
int compare(const FileEntry& left, const FileEntry& right);
inline bool operator==(const FileEntry& a, const FileEntry& b) { return compare(a, b) == 0; }
inline bool operator!=(const FileEntry& a, const FileEntry& b) { return compare(a, b) != 0; }
inline bool operator<(const FileEntry& a, const FileEntry& b) { return compare(a, b) < 0; }
inline bool operator>(const FileEntry& a, const FileEntry& b) { return compare(a, b) > 0; }
inline bool operator<=(const FileEntry& a, const FileEntry& b) { return compare(a, b) <= 0; }
inline bool operator>=(const FileEntry& a, const FileEntry& b) { return compare(a, b) >= 0; }

/// A list of file entries that can replace its wildcard patterns by the
/// names of the files they match.
class FileList : public List<FileEntry> {
 public:
  FileList() {}
  /// One entry split from each text of the list, in order; walks the list
  /// with its cursor, which ends null.
  explicit FileList(List<String>& names);

  /// Replaces every entry whose path holds "*" or "?" by one entry per
  /// matching directory entry (the found name, its case kept, joined to the
  /// part of the pattern that the search searched), appended at the end in
  /// the order the search gives them; a pattern that matches nothing is just
  /// removed. Only the entries in the list when the call begins are looked
  /// at: a found name that holds "*" or "?" stays as found. The mask is that
  /// of DirSearch. A found name that would be longer than MAX_COMPOSED is
  /// left out. Returns the number of entries added; the cursor ends null.
  std::size_t expand_wildcards(std::uint16_t mask);
};

#endif
