// hex_record.h - HexRecord, one Intel HEX record, its order and its text line.
#ifndef FUSEMILL_HEX_HEX_RECORD_H
#define FUSEMILL_HEX_HEX_RECORD_H

#include <cstddef>
#include <cstdint>
#include <ostream>

/// A block of bytes at a load address. The block owns its buffer of exactly
/// `length` bytes, or has none; copies are deep. A buffer of up to
/// INLINE_SIZE bytes lies inside the block itself, so a full image's records
/// cost one allocation each; a longer one comes from the object allocation,
/// whose out-of-memory handler ends the run.
class DataBlock {
 public:
  static const std::uint8_t INLINE_SIZE = 16;

  DataBlock() : data(nullptr), address(0), length(0) {}
  /// Copies the first `length` bytes of `bytes`; with null bytes the block
  /// has no buffer.
  DataBlock(std::uint32_t address, std::uint8_t length, const std::uint8_t* bytes);
  DataBlock(const DataBlock& other);
  DataBlock& operator=(const DataBlock& other);
  ~DataBlock();

  // In this order the inline bytes end the block at 29 bytes, so a record's
  // checksum and type fill its padding: 32 bytes a record, 40 a list node.
  std::uint8_t* data;
  std::uint32_t address;
  std::uint8_t length;

 private:
  std::uint8_t* copy_bytes(const std::uint8_t* bytes, std::uint8_t count);
  void release();

  std::uint8_t inline_[INLINE_SIZE];
};

/// Record types the tool builds, and the type of a default-built record.
enum : std::int16_t { RECORD_DATA = 0, RECORD_END = 1, RECORD_NONE = 6 };

/// One Intel HEX record. Its checksum is computed once, when it is built
/// from values, and copied, never recomputed.
class HexRecord : public DataBlock {
 public:
  HexRecord() : checksum(0), type(RECORD_NONE) {}
  HexRecord(std::uint32_t address, std::uint8_t length, const std::uint8_t* bytes,
            std::int16_t type);

  std::uint8_t checksum;
  std::int16_t type;  // only the low 8 bits are printed and summed
};

/// Records are ordered by address alone, as unsigned 32-bit numbers; data,
/// length, type and checksum play no part.
inline bool operator==(const HexRecord& a, const HexRecord& b) { return a.address == b.address; }
inline bool operator!=(const HexRecord& a, const HexRecord& b) { return a.address != b.address; }
inline bool operator<(const HexRecord& a, const HexRecord& b) { return a.address < b.address; }
inline bool operator>(const HexRecord& a, const HexRecord& b) { return a.address > b.address; }
inline bool operator<=(const HexRecord& a, const HexRecord& b) { return a.address <= b.address; }
inline bool operator>=(const HexRecord& a, const HexRecord& b) { return a.address >= b.address; }

/// 0 minus the sum of the first `count` bytes, modulo 256.
std::uint8_t data_checksum(const std::uint8_t* bytes, std::uint8_t count);

/// Writes the record as one line ":LLAAAATT<data>CC\n" in uppercase
/// hexadecimal; the stream keeps hexadecimal, uppercase and fill "0".
std::ostream& operator<<(std::ostream& out, const HexRecord& record);

/// The most characters put_line writes: ":", the length, up to eight
/// address digits, the type, 255 data bytes, the checksum and CR LF.
const std::size_t MAX_HEX_LINE = 1 + 2 + 8 + 2 + 2 * 255 + 2 + 2;

/// Writes the line of the inserter to `to` as a text-mode file holds it,
/// ended by CR LF, and returns the end of what it wrote.
char* put_line(const HexRecord& record, char* to);

#endif
