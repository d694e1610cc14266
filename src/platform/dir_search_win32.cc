// dir_search_win32.cc - DirSearch with GetFileAttributesA and FindFirstFileA.
#include "platform/dir_search.h"

#include <windows.h>

#include <cstring>

#include "platform/heap.h"

namespace {

// A search that lost its pattern to a failed allocation would answer "no
// such file" and send the run on with a wrong answer; it ends it instead.
void* alloc_or_exhausted(std::size_t size) {
  void* block = plain_alloc(size);
  if (!block) heap_exhausted();
  return block;
}

char* copy_of(const char* text, std::size_t length) {
  char* copy = static_cast<char*>(alloc_or_exhausted(length + 1));
  std::memcpy(copy, text, length);
  copy[length] = '\0';
  return copy;
}

bool has_wildcard(const char* text) { return std::strpbrk(text, "*?") != nullptr; }

// The name after the directory: past the last "\" or "/", or past a drive's
// colon ("c:foo*" searches "foo*" in the current directory of drive c).
const char* last_component(const char* path) {
  const char* last = path;
  if (((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) &&
      path[1] == ':') {
    last = path + 2;
  }
  for (const char* at = last; *at; ++at) {
    if (*at == '\\' || *at == '/') last = at + 1;
  }
  return last;
}

// The hidden, system and directory bits exclude an entry unless the mask
// holds them too; read-only and archive never do. The values are DOS's.
bool attributes_pass(DWORD attributes, std::uint16_t mask) {
  const DWORD excluding = DIR_HIDDEN | DIR_SYSTEM | DIR_SUBDIR;
  return (attributes & excluding & ~static_cast<DWORD>(mask)) == 0;
}

char folded(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The wildcard rules of the other build, without regard to case: "*" any
// run, "?" one character, a leading "." matched only by a ".", every other
// character itself. Windows also matches the 8.3 short name ("*.HEX" finds
// a.hexagon) and takes "<", ">" and '"' as wildcards; this check keeps only
// the long names that the pattern itself matches.
bool long_name_matches(const char* pattern, const char* name) {
  if (*name == '.' && *pattern != '.') return false;
  const char* star_pattern = nullptr;
  const char* star_name = nullptr;
  while (*name) {
    if (*pattern == '*') {
      star_pattern = ++pattern;
      star_name = name;
      continue;
    }
    if (*pattern && (*pattern == '?' || folded(*pattern) == folded(*name))) {
      ++pattern;
      ++name;
      continue;
    }
    if (!star_pattern) return false;
    pattern = star_pattern;
    name = ++star_name;
  }
  while (*pattern == '*') ++pattern;
  return *pattern == '\0';
}

struct FindState {
  HANDLE handle;
  WIN32_FIND_DATAA found;
  bool more;  // false once the search has reported its last entry
};

}  // namespace

DirSearch::DirSearch(const char* pattern, std::uint16_t mask)
    : directory_(nullptr), glob_(nullptr), plain_name_(nullptr), dir_(nullptr),
      mask_(mask), started_(false) {
  if (!pattern || !*pattern) return;
  const char* last = last_component(pattern);
  directory_ = copy_of(pattern, static_cast<std::size_t>(last - pattern));
  if (has_wildcard(last)) {
    glob_ = copy_of(pattern, std::strlen(pattern));
  } else {
    plain_name_ = copy_of(pattern, std::strlen(pattern));
  }
}

DirSearch::~DirSearch() {
  if (FindState* state = static_cast<FindState*>(dir_)) {
    FindClose(state->handle);
    plain_free(state);
  }
  plain_free(directory_);
  plain_free(glob_);
  plain_free(plain_name_);
}

bool DirSearch::accepts(const char* entry_name) {
  FindState* state = static_cast<FindState*>(dir_);
  if (std::strcmp(entry_name, ".") == 0 || std::strcmp(entry_name, "..") == 0) return false;
  if (!attributes_pass(state->found.dwFileAttributes, mask_)) return false;
  return long_name_matches(last_component(glob_), entry_name);
}

const char* DirSearch::next() {
  if (!directory_) return nullptr;
  if (plain_name_) {
    if (started_) return nullptr;
    started_ = true;
    const DWORD attributes = GetFileAttributesA(plain_name_);
    if (attributes == INVALID_FILE_ATTRIBUTES || !attributes_pass(attributes, mask_)) {
      return nullptr;
    }
    return last_component(plain_name_);
  }
  if (!glob_) return nullptr;
  FindState* state = static_cast<FindState*>(dir_);
  if (!started_) {
    started_ = true;
    state = static_cast<FindState*>(alloc_or_exhausted(sizeof(FindState)));
    state->handle = FindFirstFileA(glob_, &state->found);
    if (state->handle == INVALID_HANDLE_VALUE) {
      plain_free(state);
      return nullptr;
    }
    state->more = true;
    dir_ = state;
  } else if (!state || !state->more || !FindNextFileA(state->handle, &state->found)) {
    if (state) state->more = false;
    return nullptr;
  }
  for (;;) {
    if (accepts(state->found.cFileName)) return state->found.cFileName;
    if (!FindNextFileA(state->handle, &state->found)) {
      state->more = false;
      return nullptr;
    }
  }
}

bool dir_entry_exists(const char* pattern, std::uint16_t mask) {
  DirSearch search(pattern, mask);
  return search.next() != nullptr;
}

NameRules dir_name_rules() { return NameRules{true, true}; }
