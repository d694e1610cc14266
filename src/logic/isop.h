// isop.h - the first cover: an irredundant sum of products between two tables.
#ifndef FUSEMILL_LOGIC_ISOP_H
#define FUSEMILL_LOGIC_ISOP_H

#include "logic/cube_array.h"
#include "logic/truth_table.h"

/// An irredundant sum of products that holds every 1 of `lower` and no
/// address outside `upper` (lower within upper, same inputs), built by
/// splitting on the address lines from the highest down: no cube can be
/// dropped.
CubeArray isop(const TruthTable& lower, const TruthTable& upper);

#endif
