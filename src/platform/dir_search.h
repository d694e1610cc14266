// dir_search.h - finding directory entries by name pattern.
#ifndef FUSEMILL_PLATFORM_DIR_SEARCH_H
#define FUSEMILL_PLATFORM_DIR_SEARCH_H

#include <cstdint>

/// Attribute bits of a search mask. This platform knows no hidden, system or
/// volume-label entries, so only DIR_SUBDIR changes what a search finds:
/// without it directories never match, with it they match too.
enum : std::uint16_t {
  DIR_READ_ONLY = 1,
  DIR_HIDDEN = 2,
  DIR_SYSTEM = 4,
  DIR_VOLUME = 8,
  DIR_SUBDIR = 16,
  DIR_ARCHIVE = 32,
  /// Files of any attribute, but no directory or volume label.
  DIR_ANY_FILE = DIR_READ_ONLY | DIR_HIDDEN | DIR_SYSTEM | DIR_ARCHIVE,
};

/// A search for the entries that match a name: a path whose last component
/// may hold the wildcards "*" and "?" (nowhere else: a "*" in a directory
/// component is an ordinary character). A name without wildcards is looked
/// up directly, links followed. On POSIX matching is case-sensitive and a
/// leading "." is matched only by a ".".
class DirSearch {
 public:
  DirSearch(const char* pattern, std::uint16_t mask);
  ~DirSearch();
  DirSearch(const DirSearch&) = delete;
  DirSearch& operator=(const DirSearch&) = delete;

  /// The next matching entry's own name (last component only), or null when
  /// there is none left. The text stays valid until the next call.
  const char* next();

  /// The leading part of the pattern that named the directory searched, as
  /// the pattern wrote it: "" for the current directory. It ends where the
  /// platform's last separator (or drive, where there are drives) ends, so
  /// prefix() followed by a name from next() names that entry. Valid for
  /// the search's life.
  const char* prefix() const { return directory_ ? directory_ : ""; }

 private:
  bool accepts(const char* entry_name);

  char* directory_;  // the pattern up to and including its last "/", or ""
  char* glob_;       // the last component, escaped for fnmatch
  char* plain_name_;  // a copy of the pattern when it holds no wildcard
  void* dir_;               // DIR*, opened on the first call of next()
  std::uint16_t mask_;
  bool started_;
};

/// True when at least one entry matches the pattern with the mask.
bool dir_entry_exists(const char* pattern, std::uint16_t mask);

#endif
