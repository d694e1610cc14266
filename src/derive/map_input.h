// map_input.h - the bits of a design that its memory map and vectors give, where no string does.
#ifndef FUSEMILL_DERIVE_MAP_INPUT_H
#define FUSEMILL_DERIVE_MAP_INPUT_H

#include "derive/target_image.h"
#include "diagnostic/file_finding.h"
#include "directive/directive.h"
#include "memmap/chip_cube.h"
#include "support/list.h"

/// Whether the design's map or vectors give a bit that no string sets.
bool has_map_bits(const TargetImage& image);

/// Sets the bits of a sized image (the design's, or the chip's size) that
/// its #map lines and #expect vectors give and no string sets: each select
/// active where its lines hold, inactive elsewhere, a don't-care wherever a
/// #free holds (for every bit); a bit that vectors alone give, as they give
/// it. Adds an error and returns false for a map that can't be read (its
/// directive quoted), a vector at odds with the map or another vector, or
/// a bit that vectors give at some addresses but leave undefined at others
/// that no #free frees (the first of them listed). A bit nothing gives
/// stays 0, as fusemill leaves it. Two selects active at one address is a
/// warning.
bool apply_map(TargetImage& image, List<FileFinding>& findings);

/// The chip addresses that a vector of the CPU's addresses reaches through
/// the design's #bus, its conditions met; false when the design has no bus
/// or the vector's range or conditions don't fit it.
bool cpu_vector_addresses(const TargetImage& image, const Directive& vector,
                          ChipAddressSet& addresses);

/// Whether a vector's word names an address line, by its #name or its pin:
/// a condition of a vector of the CPU's addresses.
bool names_address_line(const TargetImage& image, const char* word);

#endif
