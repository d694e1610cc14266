// readback.h - reading a chip's read-back: Intel HEX, S-records or a raw binary image.
#ifndef FUSEMILL_DUMP_READBACK_H
#define FUSEMILL_DUMP_READBACK_H

#include <cstdint>
#include <istream>

#include "diagnostic/file_finding.h"
#include "hex/hex_record.h"
#include "hex/hex_record_parse.h"
#include "support/list.h"

/// One run of bytes that a read-back holds, at its full 32-bit load address,
/// with the line of the file it came from (0 for a binary image).
struct ReadRecord {
  /// A data record of `length` bytes copied from `bytes`.
  ReadRecord(std::uint32_t address, std::uint8_t length, const std::uint8_t* bytes,
             std::uint32_t line)
      : record(address, length, bytes, RECORD_DATA), line(line) {}

  HexRecord record;
  std::uint32_t line;
};

/// Read records are ordered by load address, records of one address by
/// line, so that a sort gives the same order whatever the file's order.
inline bool operator<(const ReadRecord& a, const ReadRecord& b) {
  if (a.record != b.record) return a.record < b.record;
  return a.line < b.line;
}
inline bool operator==(const ReadRecord& a, const ReadRecord& b) {
  return a.record == b.record && a.line == b.line;
}

enum class ReadbackFormat : std::uint8_t { HEX, SRECORD, BINARY };

/// How a read ended: the file held an image, could not be read at all, or
/// is not a read-back that can be compared.
enum class ReadbackStatus : std::uint8_t { READ, UNREADABLE, BAD };

/// Reads a read-back from the stream. Input whose first non-blank byte is ":"
/// is Intel HEX, input whose first non-blank bytes are "S" and a digit is
/// S-records (read_srecords), any other a binary image whose byte n lies at
/// address n (a note tells of one that holds text alone, and of a UTF-8
/// byte-order mark before a ":"; a bad digit in the first record of Intel
/// HEX is followed by a note that says why the input was read as such).
/// Intel HEX is read line by line: blank lines are passed over; a record is
/// refused, as an error at its line, for a missing ":", a bad digit (at its
/// column), an odd digit count, too few or too many bytes, a length byte that
/// disagrees, a bad checksum, an unknown type, or an extended address record
/// whose length isn't 2; extended segment (02) and linear (04) addresses
/// apply to the data records that follow, start addresses (03, 05) are
/// passed over; the end-of-file record ends the image, and a note tells of
/// text after it; input that ends without it is an error. The first error
/// ends the read with BAD, `records` then holding what came before it.
/// Otherwise the records are appended to `records` (a record whose addresses
/// wrap is split where they do), the whole list is sorted by address, and the
/// result is READ. `format` tells what the input was taken for.
ReadbackStatus parse_readback(std::istream& in, List<ReadRecord>& records,
                              List<FileFinding>& findings, ReadbackFormat& format);

/// A file that the checker reads is read up to this many bytes, 256 times
/// the largest image, a piece at a time: one larger, or one that never ends
/// (/dev/zero), is refused with INPUT_FILE_TOO_LARGE.
const std::uint64_t MAX_INPUT_FILE_SIZE = 16u * 1024 * 1024;
extern const char* const INPUT_FILE_TOO_LARGE;

/// Reads the named file as parse_readback does, a piece at a time. A file
/// that can't be opened or read gives UNREADABLE and the error "can't read
/// the file"; one larger than 16 MiB (or one that never ends, /dev/zero) is
/// refused as UNREADABLE with the error that names the limit, with no other
/// finding and no record.
ReadbackStatus read_readback(const char* name, List<ReadRecord>& records,
                             List<FileFinding>& findings, ReadbackFormat& format);

#endif
