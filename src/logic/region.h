// region.h - what of a product's addresses the other cubes of a cover leave open.
#ifndef FUSEMILL_LOGIC_REGION_H
#define FUSEMILL_LOGIC_REGION_H

#include <cstddef>

#include "logic/cube_array.h"
#include "logic/truth_table.h"

/// No cube of the cover is skipped.
constexpr std::size_t SKIP_NONE = static_cast<std::size_t>(-1);

/// Writes into the words of `scratch` that `region` touches the 1s of
/// `need` within the region that no cube of `cover` holds, cube `skip`
/// (or SKIP_NONE) and cubes marked false in `alive` (null: all alive) left
/// out. Other words of scratch are not written. Returns whether any is left.
bool open_part(Cube region, const TruthTable& need, const CubeArray& cover, std::size_t skip,
               const char* alive, TruthTable& scratch);

/// The smallest product holding every address that open_part left in
/// `scratch` for the region; call only when it left some.
Cube open_supercube(Cube region, const TruthTable& scratch);

#endif
