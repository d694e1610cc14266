// expand.cc - growing cubes into primes, by the literals that swallow most.
#include "logic/expand.h"

#include <algorithm>

#include "logic/cube.h"

namespace {

Cube without(Cube cube, unsigned line) {
  auto bit = static_cast<std::uint16_t>(1u << line);
  return Cube(cube.value, static_cast<std::uint16_t>(cube.mask & ~bit));
}

// The half that dropping the literal adds: the cube with that literal flipped.
Cube flipped(Cube cube, unsigned line) {
  auto bit = static_cast<std::uint16_t>(1u << line);
  return Cube(static_cast<std::uint16_t>(cube.value ^ bit), cube.mask);
}

constexpr std::size_t LARGE_COVER = 1000;

// The smallest cube holding both.
Cube supercube(Cube a, Cube b) {
  auto mask = static_cast<std::uint16_t>(a.mask & b.mask & ~(a.value ^ b.value));
  return Cube(a.value, mask);
}

}  // namespace

Cube expand_cube(Cube cube, const CubeArray& cover, const char* taken, const TruthTable& off) {
  // A cover of thousands of cubes (random data, not logic) would make the
  // scans of the whole cover below cost the square of its size for every
  // cube: such cubes drop literals in line order instead.
  bool large = cover.size() > LARGE_COVER;
  // First grow towards other cubes: to the smallest cube around this one and
  // another, as long as that misses `off`, choosing each time the other
  // whose joint cube would swallow the most of those that can still join.
  CubeOrder joinable;
  for (std::size_t i = 0; i < cover.size() && !large; ++i) {
    if (taken && taken[i]) continue;
    if (covers(cube, cover[i])) continue;
    if (!cube_meets(supercube(cube, cover[i]), off)) joinable.push_back(i);
  }
  while (!joinable.empty()) {
    std::size_t best = 0;
    long best_swallowed = -1;
    unsigned best_literals = 0;
    for (std::size_t k = 0; k < joinable.size(); ++k) {
      Cube joint = supercube(cube, cover[joinable[k]]);
      long swallowed = 0;
      for (std::size_t other : joinable) swallowed += covers(joint, cover[other]);
      unsigned literals = joint.literal_count();
      if (swallowed > best_swallowed || (swallowed == best_swallowed && literals > best_literals)) {
        best = k;
        best_swallowed = swallowed;
        best_literals = literals;
      }
    }
    cube = supercube(cube, cover[joinable[best]]);
    CubeOrder still;
    for (std::size_t other : joinable) {
      if (covers(cube, cover[other])) continue;
      if (!cube_meets(supercube(cube, cover[other]), off)) still.push_back(other);
    }
    joinable.swap(still);
  }
  // Then drop what literals can go, those first whose new half meets the
  // most other cubes. A drop that reaches `off` once does so for every
  // larger cube: it is tried no more.
  unsigned open = cube.mask;
  for (;;) {
    int best = -1;
    long best_touched = -1;
    for (unsigned line = 0; line < 16; ++line) {
      if (!((open >> line) & 1)) continue;
      Cube half = flipped(cube, line);
      if (cube_meets(half, off)) {
        open &= ~(1u << line);
        continue;
      }
      if (large) {
        best = static_cast<int>(line);
        break;
      }
      long touched = 0;
      for (std::size_t i = 0; i < cover.size(); ++i) {
        if (taken && taken[i]) continue;
        touched += intersects(half, cover[i]);
      }
      if (touched > best_touched) {
        best = static_cast<int>(line);
        best_touched = touched;
      }
    }
    if (best < 0) return cube;
    cube = without(cube, static_cast<unsigned>(best));
    open &= ~(1u << best);
  }
}

CubeArray expand(const CubeArray& cover, const TruthTable& off) {
  std::size_t n = cover.size();
  CubeOrder order(n);
  for (std::size_t i = 0; i < n; ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return cover[a].literal_count() < cover[b].literal_count();
  });
  CubeFlags taken_flags(n, 0);
  char* taken = taken_flags.data();
  CubeArray result;
  for (std::size_t k = 0; k < n; ++k) {
    std::size_t i = order[k];
    if (taken[i]) continue;
    taken[i] = 1;
    Cube prime = expand_cube(cover[i], cover, taken, off);
    for (std::size_t j = 0; j < n; ++j) {
      if (!taken[j] && covers(prime, cover[j])) taken[j] = 1;
    }
    result.push_back(prime);
  }
  return result;
}
