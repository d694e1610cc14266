// file_entry.cc - splitting, composing and comparing file names; wildcards.
#include "support/file_entry.h"

#include <cstring>

#include "platform/dir_search.h"

namespace {

bool is_separator(char ch) { return ch == '\\' || ch == '/'; }

bool ends_with_separator(const char* text) {
  std::size_t size = std::strlen(text);
  return size > 0 && is_separator(text[size - 1]);
}

// Joins up to four texts into the area; false when the result would be
// longer than `limit` characters, and then the area is left as "".
bool join(char* area, std::size_t limit, const char* a, const char* b, const char* c = "",
          const char* d = "") {
  const char* pieces[4] = {a, b, c, d};
  std::size_t size = 0;
  area[0] = '\0';
  for (const char* piece : pieces) {
    std::size_t piece_size = std::strlen(piece);
    if (piece_size > limit - size) {
      area[0] = '\0';
      return false;
    }
    std::memcpy(area + size, piece, piece_size);
    size += piece_size;
  }
  area[size] = '\0';
  return true;
}

// A copy of [begin, end) as a String.
String part(const char* begin, const char* end) {
  char area[FileEntry::MAX_SPLIT + 1];
  std::size_t size = static_cast<std::size_t>(end - begin);
  std::memcpy(area, begin, size);
  area[size] = '\0';
  return String(area);
}

unsigned folded(char ch) {
  unsigned byte = static_cast<unsigned char>(ch);
  return byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte;
}

int compare_folded(const char* a, const char* b) {
  if (!a) a = "";
  if (!b) b = "";
  for (;; ++a, ++b) {
    unsigned left = folded(*a);
    unsigned right = folded(*b);
    if (left != right) return left < right ? -1 : 1;
    if (left == 0) return 0;
  }
}

}  // namespace

FileEntry::FileEntry(const char* file_name) { split(file_name); }

FileEntry::FileEntry(const char* drive, const char* directory, const char* name,
                     const char* extension) {
  if (!drive) drive = "";
  if (!directory) directory = "";
  if (!name) name = "";
  if (!extension) extension = "";
  char d[MAX_COMPOSED + 1], r[MAX_COMPOSED + 1], n[MAX_COMPOSED + 1], x[MAX_COMPOSED + 1];
  char p[MAX_COMPOSED + 1];
  std::size_t drive_size = std::strlen(drive);
  bool fits = join(d, MAX_COMPOSED, drive,
                   drive_size > 0 && drive[drive_size - 1] != ':' ? ":" : "") &&
              join(r, MAX_COMPOSED, directory,
                   *directory && !ends_with_separator(directory) ? "\\" : "") &&
              join(n, MAX_COMPOSED, name, "") &&
              join(x, MAX_COMPOSED, *extension && *extension != '.' ? "." : "", extension) &&
              join(p, MAX_COMPOSED, d, r, n, x);
  if (!fits) {
    set("", "", "", "", "");
    return;
  }
  set(d, r, n, x, p);
}

void FileEntry::set(const char* drive, const char* directory, const char* name,
                    const char* extension, const char* path) {
  drive_ = String(drive);
  directory_ = String(directory);
  name_ = String(name);
  extension_ = String(extension);
  path_ = String(path);
}

// The parts always join back to the name itself. A ":" counts as a drive
// only before the first separator, and a name without separators begins
// after that drive, so that a ":" elsewhere (a POSIX name may hold one)
// stays in the name.
void FileEntry::split(const char* file_name) {
  const char* text = file_name ? file_name : "";
  std::size_t size = std::strlen(text);
  if (size > MAX_SPLIT) {
    set("", "", "", "", "");
    return;
  }
  const char* end = text + size;
  const char* first_separator = nullptr;
  const char* last_separator = nullptr;
  const char* last_dot = nullptr;
  for (const char* p = text; p < end; ++p) {
    if (is_separator(*p)) {
      if (!first_separator) first_separator = p;
      last_separator = p;
    }
    if (*p == '.') last_dot = p;
  }
  const char* colon = std::strchr(text, ':');
  const char* drive_end = text;
  if (colon && (!first_separator || colon < first_separator)) drive_end = colon + 1;
  const char* name_begin = last_separator ? last_separator + 1 : drive_end;
  // A dot before the name's beginning belongs to a directory.
  const char* extension_begin = last_dot && last_dot >= name_begin ? last_dot : end;

  drive_ = part(text, drive_end);
  directory_ = part(drive_end, name_begin);
  name_ = part(name_begin, extension_begin);
  extension_ = part(extension_begin, end);
  path_ = String(text);
}

std::ostream& operator<<(std::ostream& out, const FileEntry& entry) {
  if (entry.path()) out << entry.path();
  return out;
}

std::istream& operator>>(std::istream& in, FileEntry& entry) {
  String line;
  read_line(in, line);
  const char* text = line.text() ? line.text() : "";
  if (std::strlen(text) > FileEntry::MAX_SPLIT) in.setstate(std::ios::failbit);
  FileEntry read(text);
  entry = read;
  return in;
}

int compare(const FileEntry& left, const FileEntry& right) {
  if (int order = compare_folded(left.drive(), right.drive())) return order;
  if (int order = compare_folded(left.directory(), right.directory())) return order;
  if (int order = compare_folded(left.extension(), right.extension())) return order;
  return compare_folded(left.name(), right.name());
}

FileList::FileList(List<String>& names) {
  for (names.rewind(); names.cursor(); names.advance()) append(FileEntry(names.current().text()));
}

std::size_t FileList::expand_wildcards(std::uint16_t mask) {
  if (is_empty()) return 0;
  // Only the entries there now: a found name may itself hold "*" or "?"
  // (POSIX allows both) and is kept as found, not expanded in turn.
  const Node* const last = tail();
  std::size_t found = 0;
  rewind();
  for (bool more = true; more;) {
    more = cursor() != last;
    const char* path = current().path();
    if (!path || !std::strpbrk(path, "*?")) {
      advance();
      continue;
    }
    DirSearch search(path, mask);
    while (const char* match = search.next()) {
      // Joined to what the search searched, not to the pattern's split
      // parts: those may read a "c:" or a "\\" that the search didn't.
      char area[FileEntry::MAX_COMPOSED + 1];
      if (!join(area, FileEntry::MAX_COMPOSED, search.prefix(), match)) continue;
      ++found;
      append(FileEntry(area));
    }
    remove(cursor());  // moves the cursor on
  }
  while (cursor()) advance();
  return found;
}
