// cube_array.h - the minimizer's working cover: cubes in an array.
#ifndef FUSEMILL_LOGIC_CUBE_ARRAY_H
#define FUSEMILL_LOGIC_CUBE_ARRAY_H

#include <cstddef>

#include "logic/cube.h"
#include "platform/heap_allocator.h"

/// The steps reach cubes by their position (flags, orders and the covering
/// matrix index them) and sort them, which the linked List doesn't offer;
/// the finished cover is handed out as a Cover.
typedef HeapArray<Cube> CubeArray;
/// A flag per cube of a CubeArray (char, not bool, for a plain pointer to them).
typedef HeapArray<char> CubeFlags;
/// Cube indices, for the orders the steps visit a cover in.
typedef HeapArray<std::size_t> CubeOrder;

/// The array as a Cover, in order.
Cover to_cover(const CubeArray& cubes);
/// The table of the sum of the cubes.
TruthTable array_table(const CubeArray& cubes, unsigned inputs);
/// The literals of all the cubes.
std::size_t array_literals(const CubeArray& cubes);

#endif
