// irredundant.cc - dropping cubes that the rest of the cover makes unneeded.
#include "logic/irredundant.h"

#include <algorithm>

#include "logic/region.h"

CubeArray irredundant(const CubeArray& cover, const TruthTable& need) {
  std::size_t n = cover.size();
  CubeFlags alive(n, 1);
  TruthTable scratch(need.inputs());
  CubeOrder candidates;
  for (std::size_t i = 0; i < n; ++i) {
    if (!open_part(cover[i], need, cover, i, nullptr, scratch)) candidates.push_back(i);
  }
  // The smallest first: dropping it saves the most literals.
  std::stable_sort(candidates.begin(), candidates.end(), [&](std::size_t a, std::size_t b) {
    return cover[a].literal_count() > cover[b].literal_count();
  });
  for (std::size_t i : candidates) {
    if (!open_part(cover[i], need, cover, i, alive.data(), scratch)) alive[i] = 0;
  }
  CubeArray result;
  for (std::size_t i = 0; i < n; ++i) {
    if (alive[i]) result.push_back(cover[i]);
  }
  return result;
}
