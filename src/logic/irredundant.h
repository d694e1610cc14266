// irredundant.h - a cover without the cubes that others make unneeded.
#ifndef FUSEMILL_LOGIC_IRREDUNDANT_H
#define FUSEMILL_LOGIC_IRREDUNDANT_H

#include "logic/cube_array.h"
#include "logic/truth_table.h"

/// Leaves out cubes whose 1s of `need` the others hold, until none can be
/// left out: the cubes that alone hold some 1 stay, and of the rest the
/// smallest go first. The result holds every 1 of `need` the cover held,
/// with its cubes in their order in the cover.
CubeArray irredundant(const CubeArray& cover, const TruthTable& need);

#endif
