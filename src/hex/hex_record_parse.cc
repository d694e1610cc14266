// hex_record_parse.cc - the Intel HEX line extractor and its checks.
#include "hex/hex_record_parse.h"

#include <cstdint>

namespace {

const int LINE_CAPACITY = 599;  // characters of one line, its line feed included
const int MIN_PAIRS = 5;        // length, two address bytes, type, checksum
const int MAX_PAIRS = 260;      // the same with 255 data bytes

// Any byte has a value: hex digits give 0 to 15, everything else some other
// number, negative below "0" and for bytes from 0x80 up, so that the range
// test of the pair refuses most of them.
int digit_value(char ch) {
  int c = static_cast<signed char>(ch);
  if (c >= 'a') return c - 87;
  if (c >= 'A') return c - 55;
  return c - 48;
}

void clear(HexRecord& record) {
  record = HexRecord();
  record.type = 0;
}

std::istream& refuse(std::istream& in, HexRecord& record) {
  in.setstate(std::ios::failbit);
  clear(record);
  return in;
}

// Reads up to and including the first line feed, at most LINE_CAPACITY
// characters. Returns the number read; `cut` tells that the end of input
// came first.
int read_hex_line(std::istream& in, char* line, bool& cut) {
  std::streambuf* source = in.rdbuf();
  int stored = 0;
  cut = false;
  while (stored < LINE_CAPACITY) {
    int next = source ? source->sbumpc() : std::char_traits<char>::eof();
    if (next == std::char_traits<char>::eof()) {
      cut = true;
      break;
    }
    line[stored++] = static_cast<char>(next);
    if (next == '\n') break;
  }
  return stored;
}

}  // namespace

std::istream& operator>>(std::istream& in, HexRecord& record) {
  if (!in.good()) return refuse(in, record);
  char line[LINE_CAPACITY];
  bool cut = false;
  int read = read_hex_line(in, line, cut);
  // The end of input is kept apart from the verdict: a valid last line
  // without its line feed is still a record.
  if (cut) in.setstate(std::ios::eofbit);
  if (read == 0) return refuse(in, record);

  int pairs = (read - 1) / 2;
  if (pairs < MIN_PAIRS || pairs > MAX_PAIRS) return refuse(in, record);
  if (line[0] != ':') return refuse(in, record);

  std::uint8_t bytes[MAX_PAIRS];
  for (int k = 0; k < pairs; ++k) {
    int value = 16 * digit_value(line[1 + 2 * k]) + digit_value(line[2 + 2 * k]);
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
