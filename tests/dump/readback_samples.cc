// readback_samples.cc - read-backs written and parsed for tests.
#include "dump/readback_samples.h"

#include <sstream>

// Helpers that run parse_readback on a string and turn its lists into plain values a test can
// compare, plus one that writes S-record lines. Record bytes are copied into vectors and findings
// printed into a string, so a result does not depend on the lists, which end with the call. The
// image helper drops the findings and answers a failed parse with an empty string.
std::ostream& operator<<(std::ostream& out, const ReadRun& run) {
  return out << "{" << std::hex << run.address << std::dec << ", " << run.bytes.size()
             << " bytes, line " << run.line << "}";
}

Parsed parse_readback_text(const std::string& input) {
  std::istringstream in(input);
  List<ReadRecord> records;
  List<FileFinding> findings;
  Parsed parsed{ReadbackStatus::READ, ReadbackFormat::BINARY, {}, ""};
  parsed.status = parse_readback(in, records, findings, parsed.format);
  for (ListNode<ReadRecord>* node = records.head(); node; node = node->next) {
    const HexRecord& record = node->element.record;
    const std::vector<std::uint8_t> bytes(record.data, record.data + record.length);
    parsed.runs.push_back(ReadRun{record.address, bytes, node->element.line});
  }
  std::ostringstream out;
  for (ListNode<FileFinding>* node = findings.head(); node; node = node->next) {
    print_finding(out, "f", node->element);
  }
  parsed.findings = out.str();
  return parsed;
}

std::string hex_file_image(const std::string& hex) {
  std::istringstream in(hex);
  List<ReadRecord> records;
  List<FileFinding> findings;
  ReadbackFormat format = ReadbackFormat::BINARY;
  std::string bytes;
  if (parse_readback(in, records, findings, format) != ReadbackStatus::READ) return bytes;
  for (ListNode<ReadRecord>* node = records.head(); node; node = node->next) {
    const HexRecord& record = node->element.record;
    // Grows only when a record ends past the image, so records may come in any order; resize fills
    // a gap with 0.
    if (bytes.size() < record.address + record.length) bytes.resize(record.address + record.length);
    for (unsigned i = 0; i < record.length; ++i)
      bytes[record.address + i] = static_cast<char>(record.data[i]);
  }
  return bytes;
}

std::string srecord_line(unsigned type, std::uint32_t address,
                         const std::vector<std::uint8_t>& data) {
  static const unsigned ADDRESS[10] = {2, 2, 3, 4, 2, 2, 3, 4, 3, 2};
  static const char DIGITS[] = "0123456789ABCDEF";
  // The count covers address, data and checksum and must fit one byte: type 1 takes at most 252
  // data bytes. The type indexes the table unchecked, so it must be 0 to 9.
  std::vector<std::uint8_t> bytes = {static_cast<std::uint8_t>(ADDRESS[type] + data.size() + 1)};
  for (unsigned k = ADDRESS[type]; k-- > 0;) {
    bytes.push_back(static_cast<std::uint8_t>(address >> (8 * k)));
  }
  bytes.insert(bytes.end(), data.begin(), data.end());
  unsigned sum = 0;
  for (std::uint8_t byte : bytes) sum += byte;
  // For type 1, address 0 and data AA the sum is 04 + AA = AE, so the checksum is 51.
  bytes.push_back(static_cast<std::uint8_t>(~sum & 0xFF));
  std::string text = "S" + std::to_string(type);
  for (std::uint8_t byte : bytes) {
    text += DIGITS[byte >> 4];
    text += DIGITS[byte & 15];
  }
  return text + "\r\n";
}
