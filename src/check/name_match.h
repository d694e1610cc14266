// name_match.h - whether a name would be found by a search for a pattern.
#ifndef FUSEMILL_CHECK_NAME_MATCH_H
#define FUSEMILL_CHECK_NAME_MATCH_H

#include "platform/dir_search.h"

/// True when a directory search for `pattern` would find a file called
/// `name`, once it exists: "*" and "?" are wildcards in the last component
/// alone, a leading "." is matched only by a ".", and everything else,
/// the directory part included, must be equal: byte for byte, or letters
/// without regard to case and "\" equal to "/" as the rules say.
bool name_matches(const char* pattern, const char* name, NameRules rules);

/// The same under the rules of this platform's searches.
inline bool name_matches(const char* pattern, const char* name) {
  return name_matches(pattern, name, dir_name_rules());
}

#endif
