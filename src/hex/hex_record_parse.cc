// hex_record_parse.cc - the Intel HEX line extractor and its checks.
#include "hex/hex_record_parse.h"

#include <cstdint>

#include "support/bounded_line.h"
#include "support/hex_digits.h"

namespace {

const int HEX_LINE_CAPACITY = 599;  // characters of one line, its line feed included
const int MIN_PAIRS = 5;            // length, two address bytes, type, checksum
const int MAX_PAIRS = 260;          // the same with 255 data bytes

void clear(HexRecord& record) {
  record = HexRecord();
  record.type = 0;
}

std::istream& refuse(std::istream& in, HexRecord& record) {
  in.setstate(std::ios::failbit);
  clear(record);
  return in;
}

}  // namespace

std::istream& operator>>(std::istream& in, HexRecord& record) {
  if (!in.good()) return refuse(in, record);
  char line[HEX_LINE_CAPACITY];
  LineStop stop;
  const int read =
      static_cast<int>(read_bounded_line(*in.rdbuf(), line, HEX_LINE_CAPACITY, true, stop));
  // The end of input is kept apart from the verdict: a valid last line
  // without its line feed is still a record.
  if (stop == LineStop::END) in.setstate(std::ios::eofbit);
  if (read == 0) return refuse(in, record);

  int pairs = (read - 1) / 2;
  if (pairs < MIN_PAIRS || pairs > MAX_PAIRS) return refuse(in, record);
  if (line[0] != ':') return refuse(in, record);

  std::uint8_t bytes[MAX_PAIRS];
  for (int k = 0; k < pairs; ++k) {
    int value = 16 * hex_digit_value(line[1 + 2 * k]) + hex_digit_value(line[2 + 2 * k]);
    if (value < 0 || value > 255) return refuse(in, record);
    bytes[k] = static_cast<std::uint8_t>(value);
  }
  std::uint8_t length = bytes[0];
  if (length + MIN_PAIRS != pairs) return refuse(in, record);
  // All bytes, the checksum included, sum to 0. Summed here rather than by
  // data_checksum, whose 8-bit count can't cover the 259 bytes before the
  // checksum of a record with 255 data bytes.
  unsigned sum = 0;
  for (int k = 0; k < pairs; ++k) sum += bytes[k];
  if ((sum & 0xFFu) != 0) return refuse(in, record);
  std::uint8_t checksum = bytes[pairs - 1];
  std::uint32_t address = static_cast<std::uint32_t>(bytes[1]) << 8 | bytes[2];
  record = HexRecord(address, length, bytes + 4, bytes[3]);
  record.checksum = checksum;
  return in;
}
