// readback.cc - a read-back's records from Intel HEX lines, S-records or a binary image.
#include "dump/readback.h"

#include <cstddef>
#include <string>
#include <streambuf>

#include "dump/readback_lines.h"
#include "dump/srecord_reader.h"
#include "hex/hex_record.h"
#include "platform/file_stream.h"
#include "support/hex_digits.h"
#include "support/list_sort.h"
#include "support/whitespace.h"

namespace {

typedef std::char_traits<char> Traits;

const unsigned MIN_PAIRS = 5;    // length, two address bytes, type, checksum
const unsigned MAX_PAIRS = 260;  // the same with 255 data bytes
// Binary images are held in records of this many bytes.
const std::size_t BINARY_CHUNK = 255;

// Beside the library's RECORD_DATA and RECORD_END, the types a programmer's
// read-back may hold.
enum : std::int16_t {
  TYPE_SEGMENT = 2,
  TYPE_START_SEGMENT = 3,
  TYPE_LINEAR = 4,
  TYPE_START_LINEAR = 5,
};

// The extractor reads from a stream; this one serves a line held in memory.
class LineSource : public std::streambuf {
 public:
  void serve(char* begin, char* end) { setg(begin, begin, end); }
};

// Where the data bytes of the following records lie.
struct AddressBase {
  std::uint32_t base = 0;
  bool segment = false;  // offsets wrap at 64 KiB within the segment
  std::uint32_t address_of(std::uint32_t offset) const {
    if (segment) return base + (offset & 0xFFFFu);
    return base + offset;  // modulo 2^32, as linear addresses are
  }
};

// Appends the data record's bytes at their load addresses: one record, or
// several where the addresses wrap.
void add_data(List<ReadRecord>& records, const HexRecord& record, const AddressBase& where,
              std::uint32_t line) {
  std::uint32_t start = 0;
  while (start < record.length) {
    const std::uint32_t first = where.address_of(record.address + start);
    std::uint32_t end = start + 1;
    // Counted in 64 bits, so that the step from FFFFFFFF to 0 splits too.
    while (end < record.length &&
           where.address_of(record.address + end) == std::uint64_t{first} + (end - start))
      ++end;
    records.append_new(first, static_cast<std::uint8_t>(end - start), record.data + start, line);
    start = end;
  }
}

class HexReader {
 public:
  HexReader(std::streambuf* source, List<ReadRecord>& records, List<FileFinding>& findings)
      : lines_(source), records_(records), findings_(findings), line_in_(&line_source_) {}

  ReadbackStatus read();

 private:
  // Checks the line's form and reads it into the record; false after adding
  // the error.
  bool read_record(HexRecord& record);
  // Adds the error that says why the extractor refused a line of sound digits.
  void explain_refusal(Message& message);
  bool apply(const HexRecord& record);
  // An error at the line, or at a column of the bytes kept (from 1).
  ReadbackStatus error(std::uint32_t column, const Message& message) {
    add_line_error(findings_, line_, line_number_, line_number_ == first_record_line_, column,
                   message.text(), "read as Intel HEX, since its first non-blank byte is ':'");
    return ReadbackStatus::BAD;
  }

  LineReader lines_;
  List<ReadRecord>& records_;
  List<FileFinding>& findings_;
  Line line_;
  // One stream for every line: making a stream costs more than reading a line.
  LineSource line_source_;
  std::istream line_in_;
  std::uint32_t line_number_ = 0;
  std::uint32_t first_record_line_ = 0;
  AddressBase where_;
};

ReadbackStatus HexReader::read() {
  std::uint32_t last_record_line = 0;
  while (lines_.next(line_)) {
    ++line_number_;
    if (line_.blank()) continue;
    if (first_record_line_ == 0) first_record_line_ = line_number_;
    HexRecord record;
    if (!read_record(record)) return ReadbackStatus::BAD;
    last_record_line = line_number_;
    if (record.type == RECORD_END) {
      note_text_after_end(lines_, line_, line_number_, findings_,
                          "ignored: text after the end-of-file record");
      return ReadbackStatus::READ;
    }
    if (!apply(record)) return ReadbackStatus::BAD;
  }
  Message message;
  message.out() << "missing end-of-file record";
  line_number_ = last_record_line;
  return error(0, message);
}

bool HexReader::read_record(HexRecord& record) {
  Message message;
  char* text = line_.text;
  const std::size_t first = line_.first;
  if (text[first] != ':') {
    message.out() << "a record starts with ':', not ";
    show_byte(message.out(), text[first]);
    error(static_cast<std::uint32_t>(first + 1), message);
    return false;
  }
  // The extractor takes any byte as some digit ("G" as 16): only these are.
  for (std::size_t k = first + 1; k < line_.length; ++k) {
    if (hex_digit(text[k]) >= 0) continue;
    message.out() << "bad digit ";
    show_byte(message.out(), text[k]);
    error(static_cast<std::uint32_t>(k + 1), message);
    return false;
  }
  if (line_.too_long) {
    message.out() << "record too long: more than " << LINE_AREA << " characters";
    error(0, message);
    return false;
  }
  const std::size_t digits = line_.length - first - 1;
  if (digits % 2 != 0) {
    message.out() << "odd number of digits (" << digits << ")";
    error(0, message);
    return false;
  }
  // The record comes from the library's extractor, fed the line as it would
  // be written; what it refuses is told apart afterwards.
  char* end = text + line_.length;
  *end = '\n';
  line_source_.serve(text + first, end + 1);
  line_in_.clear();
  line_in_ >> record;
  if (!line_in_.fail()) return true;
  explain_refusal(message);
  return false;
}

void HexReader::explain_refusal(Message& message) {
  const char* digits = line_.text + line_.first + 1;
  const std::size_t pairs = (line_.length - line_.first - 1) / 2;
  if (pairs < MIN_PAIRS || pairs > MAX_PAIRS) {
    message.out() << "record of " << pairs << " bytes; a record has " << MIN_PAIRS << " to "
                  << MAX_PAIRS;
    error(0, message);
    return;
  }
  unsigned bytes[MAX_PAIRS];
  unsigned sum = 0;
  for (std::size_t k = 0; k < pairs; ++k) {
    bytes[k] =
        static_cast<unsigned>(16 * hex_digit(digits[2 * k]) + hex_digit(digits[2 * k + 1]));
    sum += bytes[k];
  }
  if (bytes[0] + MIN_PAIRS != pairs) {
    message.out() << "length byte ";
    put_hex(message.out(), bytes[0], 2);
    message.out() << " but " << pairs - MIN_PAIRS << " data bytes";
    error(0, message);
    return;
  }
  if ((sum & 0xFFu) != 0) {
    message.out() << "bad checksum ";
    put_hex(message.out(), bytes[pairs - 1], 2);
    message.out() << ", expected ";
    put_hex(message.out(), (bytes[pairs - 1] - sum) & 0xFFu, 2);
    error(0, message);
    return;
  }
  message.out() << "unreadable record";
  error(0, message);
}

bool HexReader::apply(const HexRecord& record) {
  Message message;
  switch (record.type) {
    case RECORD_DATA:
      add_data(records_, record, where_, line_number_);
      return true;
    case TYPE_SEGMENT:
    case TYPE_LINEAR: {
      if (record.length != 2) {
        message.out() << "extended address record of " << unsigned{record.length}
                      << " data bytes; it has 2";
        error(0, message);
        return false;
      }
      const std::uint32_t value = static_cast<std::uint32_t>(record.data[0]) << 8 | record.data[1];
      where_.segment = record.type == TYPE_SEGMENT;
      where_.base = where_.segment ? value << 4 : value << 16;
      return true;
    }
    case TYPE_START_SEGMENT:
    case TYPE_START_LINEAR:
      return true;  // where a processor starts says nothing about the chip
    default:
      message.out() << "unknown record type ";
      put_hex(message.out(), static_cast<std::uint32_t>(record.type) & 0xFFu, 2);
      error(0, message);
      return false;
  }
}

ReadbackStatus read_binary(std::streambuf* source, List<ReadRecord>& records,
                           List<FileFinding>& findings) {
  std::uint8_t chunk[BINARY_CHUNK];
  std::uint64_t address = 0;
  bool text = true;  // printable ASCII and blanks alone so far
  for (;;) {
    const std::streamsize got =
        source->sgetn(reinterpret_cast<char*>(chunk), static_cast<std::streamsize>(BINARY_CHUNK));
    if (got <= 0) {
      // An ASCII hex dump, say: its characters are taken for the chip's bytes.
      if (text && address > 0) {
        add_finding(findings, Severity::NOTE, 0,
                    "read as a binary image, though it holds text alone: it is neither Intel "
                    "HEX nor S-records, and its characters are taken as the bytes of the chip");
      }
      return ReadbackStatus::READ;
    }
    for (std::streamsize k = 0; k < got && text; ++k) {
      const char byte = static_cast<char>(chunk[k]);
      text = (chunk[k] > ' ' && chunk[k] < 0x7F) || is_whitespace(byte);
    }
    if (address + static_cast<std::uint64_t>(got) > std::uint64_t{1} << 32) {
      add_finding(findings, Severity::ERROR, 0, "binary image larger than 4 GiB");
      return ReadbackStatus::BAD;
    }
    records.append_new(static_cast<std::uint32_t>(address), static_cast<std::uint8_t>(got), chunk,
                       0u);
    address += static_cast<std::uint64_t>(got);
  }
}

// True when the input is a UTF-8 byte-order mark, blanks and then ":": an
// Intel HEX file that an editor marked.
bool marked_hex(std::streambuf* source) {
  char mark[3];
  if (source->sgetn(mark, 3) != 3 || mark[0] != '\xEF' || mark[1] != '\xBB' || mark[2] != '\xBF')
    return false;
  int next = source->sgetc();
  while (next != Traits::eof() && is_whitespace(static_cast<char>(next))) next = source->snextc();
  return next == ':';
}

}  // namespace

const char* const INPUT_FILE_TOO_LARGE =
    "larger than 16 MiB, far more than any chip that an image of 16 address lines goes into "
    "holds: not read";

ReadbackStatus parse_readback(std::istream& in, List<ReadRecord>& records,
                              List<FileFinding>& findings, ReadbackFormat& format) {
  std::streambuf* source = in.rdbuf();
  if (!source) {
    add_finding(findings, Severity::ERROR, 0, "can't read the file");
    return ReadbackStatus::UNREADABLE;
  }
  int next = source->sgetc();
  while (next != Traits::eof() && is_whitespace(static_cast<char>(next))) next = source->snextc();
  format = next == ':' ? ReadbackFormat::HEX : ReadbackFormat::BINARY;
  if (next == 'S') {
    const int type = source->snextc();
    if (type >= '0' && type <= '9') format = ReadbackFormat::SRECORD;
  }
  if (format == ReadbackFormat::BINARY &&
      source->pubseekpos(0, std::ios::in) == std::streampos(0) && marked_hex(source)) {
    add_finding(findings, Severity::NOTE, 0,
                "read as a binary image: a UTF-8 byte-order mark stands before its ':'; "
                "save it without the mark to have it read as Intel HEX");
  }
  if (source->pubseekpos(0, std::ios::in) != std::streampos(0)) {
    add_finding(findings, Severity::ERROR, 0, "can't read the file");
    return ReadbackStatus::UNREADABLE;
  }
  ReadbackStatus status = ReadbackStatus::READ;
  switch (format) {
    case ReadbackFormat::HEX:
      status = HexReader(source, records, findings).read();
      break;
    case ReadbackFormat::SRECORD:
      status = read_srecords(source, records, findings);
      break;
    case ReadbackFormat::BINARY:
      status = read_binary(source, records, findings);
      break;
  }
  if (status == ReadbackStatus::READ) sort(records);
  return status;
}

ReadbackStatus read_readback(const char* name, List<ReadRecord>& records,
                             List<FileFinding>& findings, ReadbackFormat& format) {
  BoundedInputFile file(name, MAX_INPUT_FILE_SIZE);
  if (!file.is_open()) {
    add_finding(findings, Severity::ERROR, 0, unreadable_file(file.failure()).c_str());
    return ReadbackStatus::UNREADABLE;
  }
  // What was read of a file refused as a whole says nothing: its findings
  // wait until the file has ended within the limit.
  List<FileFinding> found;
  const ReadbackStatus status = parse_readback(file.stream(), records, found, format);
  if (file.passed_limit() || file.read_failed()) {
    while (!records.is_empty()) records.remove(records.head());
    add_finding(findings, Severity::ERROR, 0,
                file.read_failed() ? unreadable_file(file.failure()).c_str()
                                   : INPUT_FILE_TOO_LARGE);
    return ReadbackStatus::UNREADABLE;
  }
  findings.append_all(found);
  return status;
}
