// srecord_reader.cc - S-record lines into a read-back's records.
#include "dump/srecord_reader.h"

#include <cstdint>

#include "dump/readback_lines.h"
#include "support/hex_digits.h"

namespace {

// The most bytes a record holds after its count byte.
const unsigned MAX_BYTES = 255;

// The bytes of the address field of each type, S0 to S9; 0 for S4, which
// no programmer writes.
const unsigned ADDRESS_BYTES[10] = {2, 2, 3, 4, 0, 2, 3, 4, 3, 2};

class SRecordReader {
 public:
  SRecordReader(std::streambuf* source, List<ReadRecord>& records, List<FileFinding>& findings)
      : lines_(source), records_(records), findings_(findings) {}

  ReadbackStatus read();

 private:
  // Checks the line's form and reads its type, address and data; false
  // after adding the error.
  bool read_record();
  // False after adding the error of a count record that disagrees.
  bool check_count();
  void add_data();
  // An error at the line, or at a column of the bytes kept (from 1).
  bool error(std::uint32_t column, const Message& message) {
    add_line_error(findings_, line_, line_number_, line_number_ == first_record_line_, column,
                   message.text(),
                   "read as S-records, since its first non-blank bytes are 'S' and a digit");
    return false;
  }

  LineReader lines_;
  List<ReadRecord>& records_;
  List<FileFinding>& findings_;
  Line line_;
  std::uint32_t line_number_ = 0;
  std::uint32_t first_record_line_ = 0;
  std::uint32_t data_records_ = 0;  // S1, S2 and S3 records so far
  // A count record that matches follows the last data record: the file is whole.
  bool counted_ = false;
  // The record of the line: its type, address, and data bytes.
  unsigned type_ = 0;
  std::uint32_t address_ = 0;
  std::uint8_t data_[MAX_BYTES];
  unsigned data_length_ = 0;
};

ReadbackStatus SRecordReader::read() {
  std::uint32_t last_record_line = 0;
  while (lines_.next(line_)) {
    ++line_number_;
    if (line_.blank()) continue;
    if (first_record_line_ == 0) first_record_line_ = line_number_;
    if (!read_record()) return ReadbackStatus::BAD;
    last_record_line = line_number_;
    if (type_ >= 7) {
      note_text_after_end(lines_, line_, line_number_, findings_,
                          "ignored: text after the end record");
      return ReadbackStatus::READ;
    }
    if (type_ == 5 || type_ == 6) {
      if (!check_count()) return ReadbackStatus::BAD;
      counted_ = true;
    } else if (type_ != 0) {
      add_data();
      counted_ = false;
    }
  }
  // A writer that has no start address may end with the count record alone;
  // with neither, the file is read as it is: its writer can't be asked again.
  if (!counted_) {
    add_finding(findings_, Severity::NOTE, last_record_line,
                "no end record (S7, S8 or S9) and no count record (S5 or S6) after the last data "
                "record: read as it is, though a file cut short can't be told from a whole one");
  }
  return ReadbackStatus::READ;
}

bool SRecordReader::read_record() {
  Message message;
  const char* text = line_.text;
  const std::size_t first = line_.first;
  if (text[first] != 'S') {
    message.out() << "a record starts with 'S', not ";
    show_byte(message.out(), text[first]);
    return error(static_cast<std::uint32_t>(first + 1), message);
  }
  const char kind = first + 1 < line_.length ? text[first + 1] : '\0';
  if (kind < '0' || kind > '9') {
    message.out() << "the record type is a digit 0 to 9, not ";
    if (first + 1 < line_.length) {
      show_byte(message.out(), kind);
    } else {
      message.out() << "missing";
    }
    return error(static_cast<std::uint32_t>(first + 2), message);
  }
  type_ = static_cast<unsigned>(kind - '0');
  for (std::size_t k = first + 2; k < line_.length; ++k) {
    if (hex_digit(text[k]) >= 0) continue;
    message.out() << "bad digit ";
    show_byte(message.out(), text[k]);
    return error(static_cast<std::uint32_t>(k + 1), message);
  }
  if (line_.too_long) {
    message.out() << "record too long: more than " << LINE_AREA << " characters";
    return error(0, message);
  }
  if (type_ == 4) {
    message.out() << "unknown record type S4";
    return error(0, message);
  }
  const std::size_t digits = line_.length - first - 2;
  if (digits % 2 != 0) {
    message.out() << "odd number of digits (" << digits << ")";
    return error(0, message);
  }
  const std::size_t pairs = digits / 2;
  if (pairs == 0) {
    message.out() << "no count byte";
    return error(0, message);
  }
  const char* pair = text + first + 2;
  unsigned bytes[1 + MAX_BYTES];
  const std::size_t kept = pairs < 1 + MAX_BYTES ? pairs : 1 + MAX_BYTES;
  unsigned sum = 0;
  for (std::size_t k = 0; k < kept; ++k) {
    bytes[k] = static_cast<unsigned>(16 * hex_digit(pair[2 * k]) + hex_digit(pair[2 * k + 1]));
    sum += bytes[k];
  }
  if (bytes[0] + 1 != pairs) {
    message.out() << "count byte ";
    put_hex(message.out(), bytes[0], 2);
    message.out() << " but " << pairs - 1 << " bytes after it";
    return error(0, message);
  }
  const unsigned address_bytes = ADDRESS_BYTES[type_];
  if (bytes[0] < address_bytes + 1) {
    message.out() << "record of " << bytes[0] << " bytes after its count; an S" << type_
                  << " record has at least " << address_bytes + 1;
    return error(0, message);
  }
  // The checksum is the ones' complement of the sum of the bytes before it.
  if ((sum & 0xFFu) != 0xFFu) {
    const unsigned checksum = bytes[pairs - 1];
    message.out() << "bad checksum ";
    put_hex(message.out(), checksum, 2);
    message.out() << ", expected ";
    put_hex(message.out(), ~(sum - checksum) & 0xFFu, 2);
    return error(0, message);
  }
  address_ = 0;
  for (unsigned k = 0; k < address_bytes; ++k) address_ = address_ << 8 | bytes[1 + k];
  data_length_ = bytes[0] - address_bytes - 1;
  for (unsigned k = 0; k < data_length_; ++k) {
    data_[k] = static_cast<std::uint8_t>(bytes[1 + address_bytes + k]);
  }
  return true;
}

bool SRecordReader::check_count() {
  if (address_ == data_records_) return true;
  Message message;
  message.out() << "count record of " << address_ << " data records, but " << data_records_
                << (data_records_ == 1 ? " comes" : " come") << " before it";
  return error(0, message);
}

void SRecordReader::add_data() {
  ++data_records_;
  // Split where the addresses pass FFFFFFFF, counted in 64 bits.
  const std::uint64_t end = std::uint64_t{address_} + data_length_;
  const std::uint64_t wrap = std::uint64_t{1} << 32;
  const unsigned low = end > wrap ? static_cast<unsigned>(wrap - address_) : data_length_;
  if (low > 0) {
    records_.append_new(address_, static_cast<std::uint8_t>(low), data_, line_number_);
  }
  if (low < data_length_) {
    records_.append_new(0u, static_cast<std::uint8_t>(data_length_ - low), data_ + low,
                        line_number_);
  }
}

}  // namespace

ReadbackStatus read_srecords(std::streambuf* source, List<ReadRecord>& records,
                             List<FileFinding>& findings) {
  return SRecordReader(source, records, findings).read();
}
