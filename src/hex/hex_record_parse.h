// hex_record_parse.h - reading one Intel HEX line into a HexRecord.
#ifndef FUSEMILL_HEX_HEX_RECORD_PARSE_H
#define FUSEMILL_HEX_HEX_RECORD_PARSE_H

#include <istream>

#include "hex/hex_record.h"

/// Reads one line of at most 599 characters (its line feed included) and
/// fills the record from it: length, address (upper 16 bits 0), type,
/// checksum and a new buffer of `length` bytes. A line is refused unless it
/// starts with ":", holds 5 to 260 hex pairs, its length byte agrees with the
/// pair count and all its bytes sum to 0; a refusal, or a stream that is not
/// good on entry, sets failbit and leaves the record all zero with type 0
/// and no buffer. A valid last line that the end of input cuts sets only
/// eofbit; a read that finds no character at all sets eofbit and failbit.
std::istream& operator>>(std::istream& in, HexRecord& record);

#endif
