// expand.h - every cube of a cover grown into a prime of the function.
#ifndef FUSEMILL_LOGIC_EXPAND_H
#define FUSEMILL_LOGIC_EXPAND_H

#include "logic/cube_array.h"
#include "logic/truth_table.h"

/// Grows each cube of the cover, largest first, by dropping literals until
/// every further drop would reach an address of `off`, preferring the drops
/// that swallow the most other cubes; a cube that an earlier grown one
/// holds is left out. The cover must miss `off`; the result does too, holds
/// everything the cover held, and consists of primes.
CubeArray expand(const CubeArray& cover, const TruthTable& off);

/// Grows one cube into a prime as expand() does, against `cover` (whose
/// cubes flagged in `taken` count as gone).
Cube expand_cube(Cube cube, const CubeArray& cover, const char* taken, const TruthTable& off);

#endif
