// readback_fuzzer.cc - read-backs (Intel HEX, S-records and binary images) on
// arbitrary bytes, and their comparison with an image.
//
// A model written from the read-back rules says whether the input is Intel
// HEX or S-records, whether it reads, and which byte every address holds (a later line
// over an earlier one). The reader must agree on all three; the records it
// gives must come sorted, by address and then line. The comparison with a
// 16-byte image built from the model's bytes must find exactly the
// addresses the input leaves uncovered (the end of a short file told once
// instead), and tell of bytes beyond the image exactly when there are some;
// against the image with two data bits exchanged, it must give one diagnosis.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "check/image_compare.h"
#include "dump/readback.h"
#include "fuzz_check.h"

namespace {

typedef std::map<std::uint32_t, std::pair<std::uint32_t, std::uint8_t>> Bytes;  // line, byte

bool blank(char ch) { return ch == ' ' || (ch >= '\t' && ch <= '\r'); }

int digit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  return -1;
}

void place(Bytes& bytes, std::uint32_t address, std::uint32_t line, std::uint8_t value) {
  auto found = bytes.find(address);
  if (found == bytes.end() || found->second.first < line) bytes[address] = {line, value};
}

struct Model {
  bool hex = false;
  bool srec = false;
  bool reads = false;
  Bytes bytes;
};

// The input's lines, their blanks around them dropped; blank lines skipped.
struct Lines {
  const std::string& input;
  std::size_t at = 0;
  std::uint32_t number = 0;
  bool next(std::string& line) {
    while (at < input.size()) {
      std::size_t end = input.find('\n', at);
      if (end == std::string::npos) end = input.size();
      line = input.substr(at, end - at);
      at = end + 1;
      ++number;
      while (!line.empty() && blank(line.back())) line.pop_back();
      std::size_t first = 0;
      while (first < line.size() && blank(line[first])) ++first;
      line.erase(0, first);
      if (!line.empty()) return true;
    }
    return false;
  }
};

// The bytes of a line of hexadecimal digit pairs; false for any other.
bool pairs_of(const std::string& digits, std::vector<unsigned>& bytes) {
  if (digits.size() % 2 != 0) return false;
  bytes.clear();
  for (std::size_t k = 0; k < digits.size(); k += 2) {
    const int high = digit(digits[k]);
    const int low = digit(digits[k + 1]);
    if (high < 0 || low < 0) return false;
    bytes.push_back(static_cast<unsigned>(16 * high + low));
  }
  return true;
}

void srec_model(const std::string& input, Model& m) {
  static const unsigned ADDRESS[10] = {2, 2, 3, 4, 0, 2, 3, 4, 3, 2};
  Lines lines{input};
  std::string line;
  std::vector<unsigned> b;
  std::uint32_t data_records = 0;
  while (lines.next(line)) {
    if (line.size() > 600 || line[0] != 'S' || line.size() < 2) return;
    if (line[1] < '0' || line[1] > '9' || line[1] == '4') return;
    const unsigned type = static_cast<unsigned>(line[1] - '0');
    if (!pairs_of(line.substr(2), b) || b.empty() || b[0] + 1 != b.size()) return;
    if (b[0] < ADDRESS[type] + 1) return;
    unsigned sum = 0;
    for (unsigned byte : b) sum += byte;
    if (sum % 256 != 0xFF) return;
    std::uint32_t address = 0;
    for (unsigned k = 0; k < ADDRESS[type]; ++k) address = address << 8 | b[1 + k];
    if (type >= 7) {
      m.reads = true;
      return;
    }
    if (type == 5 || type == 6) {
      if (address != data_records) return;
      continue;
    }
    if (type == 0) continue;
    ++data_records;
    for (std::size_t i = 1 + ADDRESS[type]; i + 1 < b.size(); ++i) {
      place(m.bytes, address, lines.number, static_cast<std::uint8_t>(b[i]));
      ++address;  // modulo 2^32
    }
  }
  // Input may end without an end record: read as it is, with at most a note.
  m.reads = true;
}

Model model(const std::string& input) {
  Model m;
  std::size_t start = 0;
  while (start < input.size() && blank(input[start])) ++start;
  m.hex = start < input.size() && input[start] == ':';
  m.srec = start + 1 < input.size() && input[start] == 'S' && input[start + 1] >= '0' &&
           input[start + 1] <= '9';
  if (m.srec) {
    srec_model(input, m);
    return m;
  }
  if (!m.hex) {
    for (std::size_t i = 0; i < input.size(); ++i)
      place(m.bytes, static_cast<std::uint32_t>(i), 0, static_cast<std::uint8_t>(input[i]));
    m.reads = true;
    return m;
  }
  std::uint64_t base = 0;
  bool segment = false;
  std::uint32_t number = 0;
  for (std::size_t at = 0; at < input.size();) {
    std::size_t end = input.find('\n', at);
    if (end == std::string::npos) end = input.size();
    std::string line = input.substr(at, end - at);
    at = end + 1;
    ++number;
    while (!line.empty() && blank(line.back())) line.pop_back();
    std::size_t first = 0;
    while (first < line.size() && blank(line[first])) ++first;
    if (first == line.size()) continue;
    if (line.size() - first > 600 || line[first] != ':') return m;
    const std::string digits = line.substr(first + 1);
    if (digits.size() % 2 != 0) return m;
    std::vector<unsigned> b;
    unsigned sum = 0;
    for (std::size_t k = 0; k < digits.size(); k += 2) {
      const int high = digit(digits[k]);
      const int low = digit(digits[k + 1]);
      if (high < 0 || low < 0) return m;
      b.push_back(static_cast<unsigned>(16 * high + low));
      sum += b.back();
    }
    if (b.size() < 5 || b.size() > 260 || b[0] + 5 != b.size() || sum % 256 != 0) return m;
    const unsigned offset = b[1] * 256 + b[2];
    switch (b[3]) {
      case 0:
        for (unsigned i = 0; i < b[0]; ++i) {
          const std::uint64_t address =
              segment ? base + ((offset + i) & 0xFFFF) : (base + offset + i) & 0xFFFFFFFFu;
          place(m.bytes, static_cast<std::uint32_t>(address), number,
                static_cast<std::uint8_t>(b[4 + i]));
        }
        break;
      case 1:
        m.reads = true;
        return m;
      case 2:
      case 4:
        if (b[0] != 2) return m;
        segment = b[3] == 2;
        base = segment ? (b[4] * 256 + b[5]) * 16u : std::uint64_t{b[4] * 256u + b[5]} << 16;
        break;
      case 3:
      case 5:
        break;
      default:
        return m;
    }
  }
  return m;
}

// "address 0003 reads ...", a differing address; not "address lines ...".
bool address_line(const char* text) {
  return std::strncmp(text, "address ", 8) == 0 && std::strlen(text) > 12 &&
         std::strncmp(text + 12, " reads ", 7) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const Model expected = model(input);

  std::istringstream in(input);
  List<ReadRecord> records;
  List<FileFinding> findings;
  ReadbackFormat format = ReadbackFormat::HEX;
  const ReadbackStatus status = parse_readback(in, records, findings, format);
  FUZZ_CHECK((format == ReadbackFormat::HEX) == expected.hex);
  FUZZ_CHECK((format == ReadbackFormat::SRECORD) == expected.srec);
  FUZZ_CHECK((status == ReadbackStatus::READ) == expected.reads);
  FUZZ_CHECK(status != ReadbackStatus::UNREADABLE);
  if (!expected.reads) {
    // One error (and at most the note of why the input was taken for
    // Intel HEX), and nothing to compare.
    FindingCounts counts;
    count_findings(findings, counts);
    FUZZ_CHECK(counts.errors == 1 && counts.warnings == 0 && counts.notes <= 1);
    return 0;
  }
  FindingCounts counts;
  count_findings(findings, counts);
  FUZZ_CHECK(counts.errors == 0 && counts.warnings == 0);
  FUZZ_CHECK(findings.count() <= 1);

  Bytes read;
  const ReadRecord* previous = nullptr;
  for (ListNode<ReadRecord>* node = records.head(); node; node = node->next) {
    const ReadRecord& record = node->element;
    FUZZ_CHECK(record.record.length > 0 && record.record.data != nullptr);
    const std::uint64_t end = std::uint64_t{record.record.address} + record.record.length;
    FUZZ_CHECK(end <= std::uint64_t{1} << 32);
    if (previous) FUZZ_CHECK(!(record < *previous));
    previous = &record;
    for (unsigned i = 0; i < record.record.length; ++i)
      place(read, record.record.address + i, record.line, record.record.data[i]);
  }
  FUZZ_CHECK(read == expected.bytes);

  // The image: the model's byte where there is one, else 5A.
  const std::uint32_t image_size = 16;
  std::uint8_t image[image_size];
  unsigned uncovered = 0;
  for (std::uint32_t a = 0; a < image_size; ++a) {
    auto found = expected.bytes.find(a);
    image[a] = found == expected.bytes.end() ? 0x5A : found->second.second;
    if (found == expected.bytes.end()) ++uncovered;
  }
  const bool beyond = !expected.bytes.empty() && expected.bytes.rbegin()->first >= image_size;
  List<FileFinding> compared;
  const ExpectedImage want{image, image_size, {"A", nullptr, "", "B", "C", "D", "E", "F"}};
  FUZZ_CHECK(compare_readback(records, want, compared) == (uncovered == 0));
  unsigned listed = 0;
  unsigned beyond_findings = 0;
  for (ListNode<FileFinding>* node = compared.head(); node; node = node->next) {
    const char* text = node->element.text.text();
    FUZZ_CHECK(text != nullptr);
    if (address_line(text)) {
      ++listed;
      FUZZ_CHECK(std::strstr(text, " reads --, expected 5A") != nullptr);
    }
    if (std::strstr(text, "beyond the image")) ++beyond_findings;
  }
  // The missing end of a short file is told once, not address by address,
  // unless the file reads blank throughout: then it is not programmed.
  bool all_ff = true;
  bool all_zero = true;
  for (const auto& byte : expected.bytes) {
    all_ff = all_ff && byte.second.second == 0xFF;
    all_zero = all_zero && byte.second.second == 0x00;
  }
  const bool blank = !expected.bytes.empty() && (all_ff || all_zero);
  std::uint32_t missing_from = image_size;
  if (!beyond && !blank) {
    missing_from = expected.bytes.empty() ? 0 : expected.bytes.rbegin()->first + 1;
  }
  unsigned listable = 0;
  for (std::uint32_t a = 0; a < missing_from; ++a) listable += expected.bytes.count(a) == 0;
  FUZZ_CHECK(listed == listable);  // never more than 16 here
  FUZZ_CHECK(beyond_findings == (beyond ? 1u : 0u));

  // Where the file covers the image, an image with D0 and D7 exchanged is
  // always diagnosed: by that swap, or by a pattern tried before it.
  if (uncovered != 0) return 0;
  std::uint8_t swapped[image_size];
  bool differs = false;
  for (std::uint32_t a = 0; a < image_size; ++a) {
    const unsigned differ = (image[a] ^ (image[a] >> 7)) & 1u;
    swapped[a] = static_cast<std::uint8_t>(image[a] ^ (differ | differ << 7));
    differs = differs || differ;
  }
  if (!differs) return 0;
  List<FileFinding> diagnosed;
  const ExpectedImage swapped_image{swapped, image_size, {}};
  FUZZ_CHECK(!compare_readback(records, swapped_image, diagnosed));
  bool told = false;
  for (ListNode<FileFinding>* node = diagnosed.head(); node; node = node->next) {
    const char* text = node->element.text.text();
    if (node->element.severity != Severity::ERROR || address_line(text) ||
        std::strncmp(text, "record overlaps", 15) == 0)
      continue;
    FUZZ_CHECK(!told);  // one diagnosis a file
    told = true;
  }
  FUZZ_CHECK(told);
  return 0;
}
