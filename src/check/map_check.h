// map_check.h - a design's memory map read, and each #map line held against its image.
#ifndef FUSEMILL_CHECK_MAP_CHECK_H
#define FUSEMILL_CHECK_MAP_CHECK_H

#include "check/design.h"
#include "check/finding.h"
#include "check/setter_places.h"
#include "memmap/map_reading.h"

/// The first signal #name gives each pin.
PinNames pin_names(const DesignDirectives& directives);

/// The chip's address lines the map is read for: the chip's, else the
/// image's (16 without either).
unsigned map_inputs(const Design& design);

/// Reads the design's #bus, #map and #free into directives.map (left null
/// without any), its faults added at their directives: errors, and the
/// warning of two selects active at one address.
void read_design_map(Design& design, Findings& findings);

/// Holds every #map against the image: at the chip addresses where it holds
/// (free ones left out) its selects must be active and the map's others
/// inactive unless another line holding there names them, and where no
/// line holds every select inactive. A failing line is an error at it with
/// the failing addresses' count and the first by CPU address, the chip
/// address, and each wrong select's level there with the strings that set
/// it; a select active where no line holds fails the first line naming it.
/// A map over more addresses than the image is a warning, unchecked.
void check_map_lines(Design& design, const SetterPlaces& setters, Findings& findings);

#endif
