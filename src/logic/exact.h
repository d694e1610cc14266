// exact.h - every prime of a small function, and a cover of them with the fewest cubes.
#ifndef FUSEMILL_LOGIC_EXACT_H
#define FUSEMILL_LOGIC_EXACT_H

#include <cstddef>

#include "logic/cube_array.h"
#include "logic/truth_table.h"

/// The most inputs all_primes() takes: its work and memory grow as 3^inputs.
constexpr unsigned PRIMES_MAX_INPUTS = 12;

/// Writes every prime of the function into `primes`: each cube that misses
/// `off`, holds a 1 of `need`, and can lose no literal without meeting
/// `off`, in a fixed order. Returns false (primes incomplete) for more than
/// PRIMES_MAX_INPUTS inputs or more than `limit` primes.
bool all_primes(const TruthTable& need, const TruthTable& off, std::size_t limit,
                CubeArray& primes);

/// Looks for a cover of the 1s of `need` by the primes with fewer cubes,
/// then fewer literals, than `cover` (itself a cover of primes), and
/// writes it into `cover` when found. Essential primes are taken first,
/// then the rest is left to cheapest_cover(). Returns whether the search
/// finished, which makes `cover` a cover of fewest cubes and then
/// literals; it gives up after about `steps` units of work, keeping the
/// best cover found.
bool exact_cover(const CubeArray& primes, const TruthTable& need, std::size_t steps,
                 CubeArray& cover);

#endif
