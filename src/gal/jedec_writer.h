// jedec_writer.h - a fuse map as a JEDEC file: header, fields, fuse and transmission checksums.
#ifndef FUSEMILL_GAL_JEDEC_WRITER_H
#define FUSEMILL_GAL_JEDEC_WRITER_H

#include <cstdint>
#include <string>

#include "gal/fuse_map.h"

/// The sum modulo 65536 of the bytes from..end, each line feed counted as
/// the CR LF it is written as.
std::uint16_t transmission_sum(const char* from, const char* end);

/// The JEDEC file of the map, with line feeds where the file has CR LF
/// (the store writes them so): STX, the header's lines (each ending in a
/// line feed; a "*" or control character in it, which would end the header
/// or the file early, is written as "?"), `*`, QP`pins`, QF, G0, F0, the
/// fuses in L fields of `row_length` fuses each (every fuse written), C with
/// the fuse checksum, ETX and the transmission checksum of STX to ETX with
/// CR LF line ends; hexadecimal in capitals.
std::string jedec_text(const std::string& header, unsigned pins, const FuseMap& fuses,
                       unsigned row_length);

/// The text with every line feed as CR LF: the bytes the file holds.
std::string with_crlf(const std::string& text);

#endif
