// directive_check.h - what a design's chip and test vectors say of its image.
#ifndef FUSEMILL_CHECK_DIRECTIVE_CHECK_H
#define FUSEMILL_CHECK_DIRECTIVE_CHECK_H

#include <cstdint>
#include <vector>

#include "check/check_switches.h"
#include "check/design.h"
#include "check/finding.h"

/// After the design is read: takes the chip of the first "-c" (an error when
/// the table has none of that name; it wins over #chip, a note where they
/// differ), reads the "-e" files of test vectors (an error, counted as
/// unreadable, for one that can't be opened or is larger than 16 MiB, read
/// a piece at a time up to that; a warning for each line that is
/// neither an expect directive, a blank line nor a "# " comment), then holds
/// the chip against the image (an image larger than the chip: an error; a
/// smaller one: a note; a string setting a data bit the chip lacks: a
/// warning at its D token) and every test vector against the image: a
/// failing one is an error at its place with the first failing address, the
/// number of them, and each differing bit's value there with the strings
/// that set it; a vector whose bits can't be resolved or whose range leaves
/// the image, a warning, unchecked.
void check_directives(const CheckSwitches& switches, Design& design, Findings& findings);

/// The chip's first `size` bytes (from the image's size to the chip's) as a
/// programmer loaded with the image alone holds them: the image's bytes in
/// the bits the chip has, the rest blank, every bit the chip has 1 with
/// `ones`, else 0. The design's image must be computed.
std::vector<std::uint8_t> chip_contents(const Design& design, const Chip& chip,
                                        std::uint32_t size, bool ones);

/// Writes the summary's lines of the directives: the chip and the image's
/// checksums over its whole size (the rest blank, the bits it lacks 0), and
/// the number of test vectors checked and passed. Nothing without either.
void print_directive_summary(std::ostream& out, const Design& design);

/// Writes the chip table for "--chips": a header, one line a chip (name,
/// size, width, blank state, kind), and how names are matched.
void print_chip_list(std::ostream& out);

#endif
