// srecord_reader.h - a read-back in Motorola S-records.
#ifndef FUSEMILL_DUMP_SRECORD_READER_H
#define FUSEMILL_DUMP_SRECORD_READER_H

#include <streambuf>

#include "dump/readback.h"

/// Reads S-records line by line from the source, as parse_readback does
/// for input whose first non-blank bytes are "S" and a digit. Blank lines
/// are passed over; a record is refused, as an error at its line, for a
/// missing "S", a type that is no digit or is S4, a bad digit (at its
/// column), too many characters, an odd digit count, a count byte that
/// disagrees with the bytes that follow it, fewer bytes than the type's
/// address and checksum, or a bad checksum. S0 (header) is passed over;
/// S1, S2 and S3 place their data at 16-, 24- and 32-bit addresses (a
/// record whose addresses pass FFFFFFFF is split there); S5 and S6 must
/// give the number of data records before them; S7, S8 and S9 end the
/// image, and a note tells of text after them. Input may end without an end
/// record: after a count record that follows the last data record it is
/// whole, with no finding; otherwise a note at the last record says that a
/// cut file can't be told from a whole one. The first error ends the read with BAD (with a note that
/// says why the input was read as S-records when it is in the first
/// record's characters), `records` then holding what came before it;
/// otherwise the result is READ, the records unsorted.
ReadbackStatus read_srecords(std::streambuf* source, List<ReadRecord>& records,
                             List<FileFinding>& findings);

#endif
