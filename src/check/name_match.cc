// name_match.cc - "*" and "?" over one path component, as the search matches.
#include "check/name_match.h"

#include <cstring>

namespace {

// Compares a pattern and a name in two parts, split after the last separator. The directory parts
// must agree byte by byte under the rules, wildcards there being plain characters; the last
// components go through the glob matcher only if the pattern has a wildcard.
bool separates(char c, NameRules rules) { return c == '/' || (rules.backslash_separates && c == '\\'); }

char folded(char c, NameRules rules) {
  return rules.fold_case && c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool same(char a, char b, NameRules rules) {
  return (separates(a, rules) && separates(b, rules)) || folded(a, rules) == folded(b, rules);
}

// The length of the directory part: up to and including the last separator.
std::size_t directory_length(const char* path, NameRules rules) {
  std::size_t length = 0;
  for (std::size_t at = 0; path[at]; ++at) {
    if (separates(path[at], rules)) length = at + 1;
  }
  return length;
}

// Iterative glob: on a mismatch, the last "*" takes one more byte.
bool component_matches(const char* pattern, const char* name, NameRules rules) {
  // A leading dot has to be written out, so "*" does not match ".bin".
  if (name[0] == '.' && pattern[0] != '.') return false;
  const char* star = nullptr;
  const char* resume = nullptr;
  while (*name) {
    if (*pattern == '*') {
      star = pattern++;
      resume = name;
    } else if (*pattern == '?' || (*pattern && same(*pattern, *name, rules))) {
      ++pattern;
      ++name;
    } else if (star) {
      // For "*.bin" and "a.b.bin", ".b" matches and then "i" meets "."; the scan returns to just
      // after the star and retries one byte further on.
      pattern = star + 1;
      name = ++resume;
    } else {
      return false;
    }
  }
  while (*pattern == '*') ++pattern;
  return *pattern == '\0';
}

}  // namespace

bool name_matches(const char* pattern, const char* name, NameRules rules) {
  const std::size_t pattern_dir = directory_length(pattern, rules);
  const std::size_t name_dir = directory_length(name, rules);
  if (pattern_dir != name_dir) return false;
  for (std::size_t at = 0; at < pattern_dir; ++at) {
    if (!same(pattern[at], name[at], rules)) return false;
  }
  const char* last = pattern + pattern_dir;
  const char* own = name + name_dir;
  if (!std::strpbrk(last, "*?")) {
    for (; *last && *own; ++last, ++own) {
      if (!same(*last, *own, rules)) return false;
    }
    // At least one string has ended here, so equality means both have.
    return *last == *own;
  }
  return component_matches(last, own, rules);
}
