// gal_readback.h - a GAL read back as a JEDEC file, verified against the design's image.
#ifndef FUSEMILL_CHECK_GAL_READBACK_H
#define FUSEMILL_CHECK_GAL_READBACK_H

#include <cstddef>

#include "check/image_compare.h"
#include "diagnostic/file_finding.h"
#include "support/list.h"

/// Whether a read-back's bytes are a JEDEC file: an STX before the first
/// "*" and a QF field, as programmers write a GAL they read.
bool is_jedec_file(const char* bytes, std::size_t size);

/// Reads the JEDEC file, finds the GAL from its QF (the header's pin table,
/// or the design's #pin lines, says which pin is which signal), simulates
/// its fuse map at every address of the image and adds a finding for each
/// bit that differs there (the addresses, in the design's names), and an
/// error for a file that can't be read, a fuse or transmission checksum
/// that doesn't match, a secured chip, registered outputs, a pin table
/// that leaves a line or a used bit without a pin. False where the file
/// couldn't be read as a GAL's map at all (counted as unreadable).
bool verify_gal_readback(const char* bytes, std::size_t size, const ExpectedImage& image,
                         List<FileFinding>& findings);

#endif
