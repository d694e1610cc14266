// name_match.cc - "*" and "?" over one path component, as the search matches.
#include "check/name_match.h"

#include <cstring>

namespace {

// Iterative glob: on a mismatch, the last "*" takes one more byte.
bool component_matches(const char* pattern, const char* name) {
  if (name[0] == '.' && pattern[0] != '.') return false;
  const char* star = nullptr;
  const char* resume = nullptr;
  while (*name) {
    if (*pattern == '*') {
      // The star first stands for no bytes; `resume` keeps where the name stood, so a later
      // mismatch can retry from there.
      star = pattern++;
      resume = name;
    } else if (*pattern == '?' || *pattern == *name) {
      ++pattern;
      ++name;
    } else if (star) {
      // Retrying the latest star is enough, since an earlier one taking more would only shorten
      // what is left. "*ab" on "aab" fails at the second "a", restarts there and matches.
      pattern = star + 1;
      name = ++resume;
    } else {
      return false;
    }
  }
  while (*pattern == '*') ++pattern;
  // The name is used up, so "a?" fails on "a".
  return *pattern == '\0';
}

}  // namespace

bool name_matches(const char* pattern, const char* name) {
  const char* pattern_slash = std::strrchr(pattern, '/');
  const char* name_slash = std::strrchr(name, '/');
  const std::size_t pattern_dir =
      pattern_slash ? static_cast<std::size_t>(pattern_slash - pattern + 1) : 0;
  const std::size_t name_dir = name_slash ? static_cast<std::size_t>(name_slash - name + 1) : 0;
  // Equal lengths come first, so the whole directory part is compared: "d/x*" (2) never matches
  // "./d/x1" (4).
  if (pattern_dir != name_dir || std::strncmp(pattern, name, pattern_dir) != 0) return false;
  const char* last = pattern + pattern_dir;
  if (!std::strpbrk(last, "*?")) return std::strcmp(last, name + name_dir) == 0;
  return component_matches(last, name + name_dir);
}
