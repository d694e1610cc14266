// reduce.cc - shrinking cubes to what only they hold.
#include "logic/reduce.h"

#include <algorithm>

#include "logic/region.h"

// Visits cubes largest first and shrinks each to the smallest cube around the 1s of `need` that no
// other living cube, already shrunk or not, holds.
CubeArray reduce(const CubeArray& cover, const TruthTable& need) {
  std::size_t n = cover.size();
  CubeArray cubes = cover;
  CubeFlags alive(n, 1);
  CubeOrder order(n);
  for (std::size_t i = 0; i < n; ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return cover[a].literal_count() < cover[b].literal_count();
  });
  TruthTable scratch(need.inputs());
  for (std::size_t i : order) {
    if (open_part(cubes[i], need, cubes, i, alive.data(), scratch)) {
      cubes[i] = open_supercube(cubes[i], scratch);
    } else {
      // Of two equal cubes the first visited drops out here, so the second still keeps their
      // shared 1s.
      alive[i] = 0;
    }
  }
  CubeArray result;
  for (std::size_t i = 0; i < n; ++i) {
    if (alive[i]) result.push_back(cubes[i]);
  }
  return result;
}
