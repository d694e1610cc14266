// dir_search_posix.cc - DirSearch with stat, opendir/readdir and fnmatch.
#include "platform/dir_search.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <cstring>

#include "platform/heap.h"

namespace {

// A search that lost its pattern to a failed allocation would answer "no
// such file" and send the run on with a wrong answer; it ends it instead.
char* alloc_or_exhausted(std::size_t size) {
  char* block = static_cast<char*>(plain_alloc(size));
  if (!block) heap_exhausted();
  return block;
}

char* copy_of(const char* text, std::size_t length) {
  char* copy = alloc_or_exhausted(length + 1);
  std::memcpy(copy, text, length);
  copy[length] = '\0';
  return copy;
}

bool has_wildcard(const char* text) { return std::strpbrk(text, "*?") != nullptr; }

// fnmatch gives "[", "]" and "\" meanings of their own; only "*" and "?" are
// wildcards here, so every other special character is escaped.
char* escaped_glob(const char* component) {
  std::size_t length = std::strlen(component);
  // Room for the worst case, every character escaped, and the terminator. "a[1]*" becomes
  // "a\[1\]*", 5 characters to 7.
  char* glob = alloc_or_exhausted(2 * length + 1);
  char* out = glob;
  for (const char* in = component; *in; ++in) {
    if (*in == '[' || *in == ']' || *in == '\\') *out++ = '\\';
    *out++ = *in;
  }
  *out = '\0';
  return glob;
}

}  // namespace

DirSearch::DirSearch(const char* pattern, std::uint16_t mask)
    : directory_(nullptr), glob_(nullptr), plain_name_(nullptr), dir_(nullptr),
      mask_(mask), started_(false) {
  // directory_ stays null here, which next() takes as a search that finds nothing.
  if (!pattern || !*pattern) return;
  const char* slash = std::strrchr(pattern, '/');
  const char* last = slash ? slash + 1 : pattern;
  // "lib/rom*.hex" gives "lib/" here and "rom*.hex" as the last component. Without a slash this is
  // "", not null, so next() still searches.
  directory_ = copy_of(pattern, static_cast<std::size_t>(last - pattern));
  if (has_wildcard(last)) {
    glob_ = escaped_glob(last);
  } else {
    plain_name_ = copy_of(pattern, std::strlen(pattern));
  }
}

DirSearch::~DirSearch() {
  if (dir_) closedir(static_cast<DIR*>(dir_));
  plain_free(directory_);
  plain_free(glob_);
  plain_free(plain_name_);
}

// Takes the path with its directory, not the bare name. stat follows links, so a link whose target
// is gone is refused, and a link to a directory needs DIR_SUBDIR.
bool DirSearch::accepts(const char* path) {
  struct stat info;
  if (stat(path, &info) != 0) return false;
  return !S_ISDIR(info.st_mode) || (mask_ & DIR_SUBDIR);
}

const char* DirSearch::next() {
  if (!directory_) return nullptr;
  if (plain_name_) {
    // A plain name is one lookup, so it gives one entry at most.
    if (started_) return nullptr;
    started_ = true;
    if (!accepts(plain_name_)) return nullptr;
    const char* slash = std::strrchr(plain_name_, '/');
    return slash ? slash + 1 : plain_name_;
  }
  if (!glob_) return nullptr;
  if (!started_) {
    started_ = true;
    // opendir fails on an empty path, so the current directory is named as ".". As started_ is
    // already set, a failed open isn't tried again.
    dir_ = opendir(*directory_ ? directory_ : ".");
  }
  if (!dir_) return nullptr;
  while (struct dirent* entry = readdir(static_cast<DIR*>(dir_))) {
    // FNM_PERIOD keeps a wildcard from matching a leading ".": "*.hex" passes over ".old.hex".
    if (fnmatch(glob_, entry->d_name, FNM_PERIOD) != 0) continue;
    std::size_t dir_length = std::strlen(directory_);
    // readdir gives the bare name, which stat would look up in the current directory, so
    // directory_ goes in front.
    char* path = alloc_or_exhausted(dir_length + std::strlen(entry->d_name) + 1);
    std::memcpy(path, directory_, dir_length);
    std::strcpy(path + dir_length, entry->d_name);
    bool ok = accepts(path);
    plain_free(path);
    // The name lies in readdir's own entry, which the next readdir may overwrite and closedir
    // releases.
    if (ok) return entry->d_name;
  }
  return nullptr;
}

bool dir_entry_exists(const char* pattern, std::uint16_t mask) {
  DirSearch search(pattern, mask);
  return search.next() != nullptr;
}

// Agrees with the search above: fnmatch runs without case folding, and only "/" splits the
// pattern.
NameRules dir_name_rules() { return NameRules{false, false}; }
