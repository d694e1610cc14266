// hex_record_line_fuzzer.cc - the Intel HEX line extractor on arbitrary bytes.
//
// The bytes are an input stream; records are read from it until the stream
// is no longer good, and each record and stream state is compared with a
// model of the line rules: a line ends after its line feed or at 599
// characters, holds 5 to 260 pairs after its ":", its length byte agrees
// with the pairs and its bytes sum to 0; a refused line leaves the record
// all zero with type 0 and the stream failed.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "hex/hex_record.h"
#include "hex/hex_record_parse.h"
#include "support/hex_digits.h"

namespace {

struct Line {
  bool accepted = false;
  bool at_end = false;  // the end of input cut the line (or there was none)
  std::vector<std::uint8_t> bytes;  // length, address, type, data, checksum
};

int digit(unsigned char ch) {
  int c = static_cast<signed char>(ch);
  if (c >= 'a') return c - 87;
  if (c >= 'A') return c - 55;
  return c - 48;
}

// Written from the line rules, independently of the extractor.
Line model(const std::string& input, std::size_t& position) {
  Line line;
  std::string text;
  while (text.size() < 599 && position < input.size()) {
    text += input[position++];
    if (text.back() == '\n') break;
  }
  line.at_end = text.size() < 599 && (text.empty() || text.back() != '\n');
  const std::size_t pairs = text.empty() ? 0 : (text.size() - 1) / 2;
  if (pairs < 5 || pairs > 260 || text[0] != ':') return line;
  unsigned sum = 0;
  for (std::size_t k = 0; k < pairs; ++k) {
    const std::uint16_t value = static_cast<std::uint16_t>(
        16 * digit(static_cast<unsigned char>(text[1 + 2 * k])) +
        digit(static_cast<unsigned char>(text[2 + 2 * k])));
    if (value > 255) return line;
    line.bytes.push_back(static_cast<std::uint8_t>(value));
    sum += value;
  }
  line.accepted = line.bytes[0] + 5u == pairs && (sum & 0xFF) == 0;
  return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::istringstream in(input);
  std::size_t position = 0;
  HexRecord record;
  while (in.good()) {
    in >> record;
    const Line expected = model(input, position);
    FUZZ_CHECK(in.eof() == expected.at_end);
    FUZZ_CHECK(in.fail() == !expected.accepted);
    FUZZ_CHECK(!in.bad());
    if (!expected.accepted) {
      FUZZ_CHECK(record.length == 0 && record.address == 0 && record.checksum == 0 &&
                 record.type == 0 && record.data == nullptr);
      break;
    }
    const std::vector<std::uint8_t>& bytes = expected.bytes;
    FUZZ_CHECK(record.length == bytes[0]);
    FUZZ_CHECK(record.address == (static_cast<std::uint32_t>(bytes[1]) << 8 | bytes[2]));
    FUZZ_CHECK(record.type == bytes[3]);
    FUZZ_CHECK(record.checksum == bytes.back());
    FUZZ_CHECK(record.length == 0 || record.data != nullptr);
    for (std::size_t i = 0; i < record.length; ++i) FUZZ_CHECK(record.data[i] == bytes[4 + i]);

    // An accepted record prints back as the line it came from, in uppercase.
    std::ostringstream printed;
    printed << record;
    std::string line = ":";
    for (std::uint8_t byte : bytes) {
      line += UPPER_HEX_DIGITS[byte >> 4];
      line += UPPER_HEX_DIGITS[byte & 15];
    }
    FUZZ_CHECK(printed.str() == line + "\n");
  }
  return 0;
}
