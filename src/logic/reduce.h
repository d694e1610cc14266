// reduce.h - every cube of a cover shrunk to what only it has to hold.
#ifndef FUSEMILL_LOGIC_REDUCE_H
#define FUSEMILL_LOGIC_REDUCE_H

#include "logic/cube_array.h"
#include "logic/truth_table.h"

/// Shrinks each cube, largest first, to the smallest cube that holds the
/// 1s of `need` in it that no other cube (as shrunk so far) holds; a cube
/// left with none goes. The result still holds every 1 of `need` the cover
/// held, in the cover's order, and gives expand() room to find other primes.
CubeArray reduce(const CubeArray& cover, const TruthTable& need);

#endif
