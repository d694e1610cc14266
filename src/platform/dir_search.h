// dir_search.h - finding directory entries by name pattern.
#ifndef FUSEMILL_PLATFORM_DIR_SEARCH_H
#define FUSEMILL_PLATFORM_DIR_SEARCH_H

#include <cstdint>

/// Attribute bits of a search mask, with DOS's values. An entry matches when
/// each of its hidden, system and directory bits is in the mask too;
/// read-only and archive never keep it out, and "." and ".." never match.
/// POSIX has no hidden or system entries, so there only DIR_SUBDIR changes
/// what a search finds.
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
/// up directly, links followed. A leading "." is matched only by a ".". On
/// POSIX matching is case-sensitive. On Windows it is not; "\" and "/" both
/// separate, a drive ("c:") ends the directory part, and a pattern matches
/// the long name only, never the 8.3 short one.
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

  char* directory_;  // the pattern up to and including its last separator, or ""
  char* glob_;       // the wildcard part as the platform's matcher takes it
  char* plain_name_;  // a copy of the pattern when it holds no wildcard
  void* dir_;               // the platform's open search, made on the first call of next()
  std::uint16_t mask_;
  bool started_;
};

/// True when at least one entry matches the pattern with the mask.
bool dir_entry_exists(const char* pattern, std::uint16_t mask);

/// How a platform's searches compare names, for code that must agree with
/// them without searching.
struct NameRules {
  bool fold_case;            ///< A-Z equal a-z
  bool backslash_separates;  ///< "\" separates components as "/" does
};

/// The rules of DirSearch on the platform built for.
NameRules dir_name_rules();

#endif
