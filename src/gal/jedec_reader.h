// jedec_reader.h - reading a JEDEC fuse map, as programmers write a device read back.
#ifndef FUSEMILL_GAL_JEDEC_READER_H
#define FUSEMILL_GAL_JEDEC_READER_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "gal/fuse_map.h"

/// A JEDEC file's fields as read. Checksums are kept as given, beside the
/// ones the bytes give, so that a caller can tell which part is wrong.
struct JedecFile {
  FuseMap fuses;               ///< QF fuses: F's state, then the L fields
  unsigned fuse_count = 0;     ///< QF
  unsigned pins = 0;           ///< QP; 0 where not given
  bool secured = false;        ///< G1: the security fuse set
  bool stx = false;            ///< an STX byte opens the file
  std::string header;          ///< the text between STX (or the start) and the first "*"
  bool fuse_checksum_given = false;
  std::uint16_t fuse_checksum = 0;  ///< C, as given
  /// The transmission checksum after ETX, as given; a file without one, or
  /// with "0000" (the standard's "not computed"), has none.
  bool transmission_given = false;
  std::uint16_t transmission = 0;
  std::uint16_t transmission_computed = 0;  ///< of the bytes from STX to ETX, as they lie
};

/// Where and why a file can't be read.
struct JedecProblem {
  unsigned line = 0;    ///< from 1
  unsigned column = 0;  ///< from 1, in bytes
  std::string text;
};

/// Reads the file's bytes (CR LF or LF line ends): STX, the header up to the
/// first "*", the fields (QF, QP, G, F, L, C read; N, V and the others
/// skipped) up to ETX, then the transmission checksum. QF must come before
/// F and L; every fuse of an L field must lie below QF. False with the
/// first problem where the fields can't be read; the checksums' agreement
/// is the caller's to judge.
bool read_jedec(const char* bytes, std::size_t size, JedecFile& file, JedecProblem& problem);

#endif
