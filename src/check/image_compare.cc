// image_compare.cc - overlaps, differing addresses and the bytes beyond.
#include "check/image_compare.h"

#include <cstring>
#include <sstream>

#include "check/read_image.h"
#include "check/readback_diagnosis.h"
#include "platform/heap.h"
#include "support/hex_digits.h"

namespace {

// Bytes of a read-back kept for its diagnosis beyond the image: a chip of
// 16 MiB is far beyond any that a design goes into.
const std::uint64_t KEPT_LIMIT = std::uint64_t{16} << 20;

// The addresses kept: the image's, and those of the rest of the file up to
// the limit.
std::uint32_t kept_size(const List<ReadRecord>& records, std::uint32_t image_size) {
  std::uint64_t end = image_size;
  for (ListNode<ReadRecord>* node = records.head(); node; node = node->next) {
    const HexRecord& record = node->element.record;
    const std::uint64_t record_end = std::uint64_t{record.address} + record.length;
    if (record_end > end) end = record_end;
  }
  if (end > KEPT_LIMIT && image_size < KEPT_LIMIT) end = KEPT_LIMIT;
  return static_cast<std::uint32_t>(end > image_size ? end : image_size);
}

// The line whose byte an address holds: the latest of the records that
// cover it. Asked only for the few differences listed, so a walk will do.
std::uint32_t line_of(const List<ReadRecord>& records, std::uint32_t address) {
  std::uint32_t line = 0;
  for (ListNode<ReadRecord>* node = records.head(); node; node = node->next) {
    const HexRecord& record = node->element.record;
    if (record.address > address) break;  // sorted: none further on covers it
    if (address - record.address < record.length && node->element.line > line) {
      line = node->element.line;
    }
  }
  return line;
}

// The bytes beyond the image, counted once per address.
struct Beyond {
  std::uint64_t total = 0;
  std::uint64_t ff = 0;
  std::uint64_t zero = 0;
  bool any_not_ff = false;
  bool any_not_zero = false;
  std::uint32_t first_not_ff = 0;  // records come in address order, so the
  std::uint32_t first_not_zero = 0;  // first one placed is the lowest

  void add(std::uint32_t address, std::uint8_t value) {
    ++total;
    ff += value == 0xFF;
    zero += value == 0x00;
    if (value != 0xFF && !any_not_ff) {
      any_not_ff = true;
      first_not_ff = address;
    }
    if (value != 0x00 && !any_not_zero) {
      any_not_zero = true;
      first_not_zero = address;
    }
  }
  // A later line's byte replaces an earlier one's at the same address.
  void replace(std::uint8_t old_value, std::uint8_t value) {
    ff -= old_value == 0xFF;
    zero -= old_value == 0x00;
    ff += value == 0xFF;
    zero += value == 0x00;
  }
};

// The bytes placed at the last 512 addresses. A record holds at most 255
// bytes and records come by start address, so every byte that a record can
// overlap still lies here, at its address modulo 512.
struct Placed {
  std::uint32_t address;
  std::uint32_t line;
  std::uint8_t value;
  bool used;
};
const std::uint32_t WINDOW = 512;

void put_range(std::ostream& out, std::uint32_t first, std::uint32_t last) {
  put_hex(out, first, 4);
  if (last == first) return;
  out << " to ";
  put_hex(out, last, 4);
}

class Comparison {
 public:
  Comparison(const List<ReadRecord>& records, const ExpectedImage& image,
             List<FileFinding>& findings)
      : records_(records),
        image_(image),
        read_(kept_size(records, image.size)),
        findings_(findings) {
    std::memset(window_, 0, sizeof window_);
  }

  void place(const ReadRecord& read);
  void report_more_overlaps();
  bool report_differences();
  // `same`: the image's addresses hold the image.
  void report_beyond(bool same);
  // The image held at an offset: its differences there, or a note that it
  // holds the image there.
  bool report_at_offset(std::uint32_t offset);

 private:
  // The byte at `at` of the file against the image's at `address`.
  void report_difference(std::uint32_t address, std::uint32_t at);
  ReadBeyond read_beyond() const {
    ReadBeyond beyond;
    beyond.bytes = beyond_.total;
    beyond.ff = beyond_.ff;
    beyond.zero = beyond_.zero;
    beyond.kept = reached_ <= read_.size();
    return beyond;
  }

  const List<ReadRecord>& records_;
  const ExpectedImage& image_;
  ReadImage read_;
  Beyond beyond_;
  Placed window_[WINDOW];
  bool elsewhere_ = false;  // the image was compared at an offset
  std::uint64_t reached_ = 0;  // the end of the furthest record placed
  std::uint64_t overlaps_ = 0;  // records that overlap one before them
  std::uint64_t overlaps_differing_ = 0;  // of those past the ones listed, with other bytes
  List<FileFinding>& findings_;
};

void Comparison::place(const ReadRecord& read) {
  const HexRecord& record = read.record;
  const std::uint64_t end = std::uint64_t{record.address} + record.length;
  if (record.address >= reached_ && end <= image_.size) {
    // No record before reaches this one, the common case: nothing to compare.
    for (std::uint32_t i = 0; i < record.length; ++i) {
      const std::uint32_t address = record.address + i;
      window_[address % WINDOW] = Placed{address, read.line, record.data[i], true};
      read_.set(address, record.data[i]);
    }
    reached_ = end;
    return;
  }
  if (end > reached_) reached_ = end;
  bool overlaps = false;
  bool differ = false;
  std::uint32_t first = 0;
  std::uint32_t last = 0;
  std::uint32_t other_line = 0;
  for (std::uint32_t i = 0; i < record.length; ++i) {
    const std::uint32_t address = record.address + i;
    const std::uint8_t value = record.data[i];
    Placed& placed = window_[address % WINDOW];
    if (!placed.used || placed.address != address) {
      placed = Placed{address, read.line, value, true};
      if (read_.holds(address)) read_.set(address, value);
      if (address >= image_.size) beyond_.add(address, value);
      continue;
    }
    if (!overlaps) {
      overlaps = true;
      first = address;
      other_line = placed.line;
    }
    last = address;
    if (placed.value != value) differ = true;
    if (read.line < placed.line) continue;  // the later line's byte stands
    placed.line = read.line;  // also where the bytes agree: a third may not
    if (placed.value == value) continue;
    if (read_.holds(address)) read_.set(address, value);
    if (address >= image_.size) beyond_.replace(placed.value, value);
    placed.value = value;
  }
  if (!overlaps) return;
  if (++overlaps_ > MAX_LISTED_OVERLAPS) {
    overlaps_differing_ += differ;
    return;
  }
  std::ostringstream text;
  text << "record overlaps line " << (other_line < read.line ? other_line : read.line) << " at ";
  put_range(text, first, last);
  text << (differ ? " with different bytes" : "; the bytes agree");
  add_finding(findings_, differ ? Severity::ERROR : Severity::WARNING,
              other_line < read.line ? read.line : other_line, text.str().c_str());
}

void Comparison::report_more_overlaps() {
  if (overlaps_ <= MAX_LISTED_OVERLAPS) return;
  const std::uint64_t more = overlaps_ - MAX_LISTED_OVERLAPS;
  std::ostringstream text;
  text << more << (more == 1 ? " more record overlaps" : " more records overlap")
       << " an earlier one, " << overlaps_differing_ << " of them with different bytes";
  add_finding(findings_, Severity::NOTE, 0, text.str().c_str());
}

void Comparison::report_difference(std::uint32_t address, std::uint32_t at) {
  const std::uint8_t expected = image_.bytes[address];
  std::ostringstream text;
  text << "address ";
  put_hex(text, at, 4);
  text << " reads ";
  if (!read_.covered(at)) {
    text << "--, expected ";
    put_hex(text, expected, 2);
    add_finding(findings_, Severity::ERROR, 0, text.str().c_str());
    return;
  }
  const std::uint8_t byte = read_.byte(at);
  put_hex(text, byte, 2);
  text << ", expected ";
  put_hex(text, expected, 2);
  const char* separator = ": ";
  const unsigned differing = static_cast<unsigned>(byte ^ expected);
  for (int bit = 7; bit >= 0; --bit) {
    if (((differing >> bit) & 1u) == 0) continue;
    const char* setters = image_.setters[bit];
    text << separator << data_bit_text(image_, static_cast<unsigned>(bit)) << " set by "
         << (setters && *setters ? setters : "no string");
    separator = "; ";
  }
  add_finding(findings_, Severity::ERROR, line_of(records_, at), text.str().c_str());
}

bool Comparison::report_at_offset(std::uint32_t offset) {
  std::uint64_t differing = 0;
  for (std::uint32_t address = 0; address < image_.size; ++address) {
    const std::uint32_t at = offset + address;
    if (read_.covered(at) && read_.byte(at) == image_.bytes[address]) continue;
    if (++differing <= MAX_LISTED_DIFFERENCES) report_difference(address, at);
  }
  if (differing == 0) {
    std::ostringstream text;
    text << "holds " << image_.contents << " at ";
    put_range(text, offset, offset + (image_.size - 1));
    text << ": " << image_.size << " bytes";
    add_finding(findings_, Severity::NOTE, 0, text.str().c_str());
  } else if (differing > MAX_LISTED_DIFFERENCES) {
    std::ostringstream text;
    text << differing - MAX_LISTED_DIFFERENCES << " more differing addresses";
    add_finding(findings_, Severity::NOTE, 0, text.str().c_str());
  }
  return true;
}

bool Comparison::report_differences() {
  std::uint32_t first_differing = 0;
  while (first_differing < image_.size && read_.covered(first_differing) &&
         read_.byte(first_differing) == image_.bytes[first_differing])
    ++first_differing;
  if (first_differing == image_.size) {
    std::ostringstream text;
    text << "holds " << image_.contents << ": " << image_.size << " bytes, ";
    put_range(text, 0, image_.size - 1);
    add_finding(findings_, Severity::NOTE, 0, text.str().c_str());
    return true;
  }
  // What is wrong with the chip first, then the addresses it explains; the
  // missing end of a short file is told by the diagnosis alone.
  const Diagnosis diagnosis = diagnose_readback(read_, read_beyond(), image_);
  if (!diagnosis.text.empty()) add_finding(findings_, Severity::ERROR, 0, diagnosis.text.c_str());
  // Held at an offset: compared there, and its bytes are not "beyond".
  if (diagnosis.elsewhere) {
    elsewhere_ = report_at_offset(diagnosis.offset);
    return false;
  }
  std::uint64_t differing = 0;
  for (std::uint32_t address = first_differing; address < diagnosis.missing_from; ++address) {
    if (read_.covered(address) && read_.byte(address) == image_.bytes[address]) continue;
    if (++differing <= MAX_LISTED_DIFFERENCES) report_difference(address, address);
  }
  if (differing > MAX_LISTED_DIFFERENCES) {
    std::ostringstream text;
    text << differing - MAX_LISTED_DIFFERENCES << " more differing addresses";
    add_finding(findings_, Severity::NOTE, 0, text.str().c_str());
  }
  return false;
}

void Comparison::report_beyond(bool same) {
  if (beyond_.total == 0 || elsewhere_) return;
  // Erased chips read FF, some read 00; a mix is measured against the more
  // common of the two.
  const bool ff = beyond_.ff >= beyond_.zero;
  const std::uint64_t blank = ff ? beyond_.ff : beyond_.zero;
  const char* blank_name = ff ? " (FF)" : " (00)";
  std::ostringstream text;
  if (blank == beyond_.total) {
    text << "the " << beyond_.total << " bytes beyond the image are blank" << blank_name;
    add_finding(findings_, Severity::NOTE, 0, text.str().c_str());
    return;
  }
  // A smaller chip read as a larger one, or one whose upper lines float.
  std::string repeats;
  if (same && diagnose_repeats(read_, read_beyond(), image_, repeats)) {
    add_finding(findings_, Severity::NOTE, 0, repeats.c_str());
    return;
  }
  text << beyond_.total - blank << " of the " << beyond_.total
       << " bytes beyond the image are not blank" << blank_name << ", the first at ";
  put_hex(text, ff ? beyond_.first_not_ff : beyond_.first_not_zero, 4);
  add_finding(findings_, Severity::WARNING, 0, text.str().c_str());
}

}  // namespace

bool compare_readback(const List<ReadRecord>& records, const ExpectedImage& image,
                      List<FileFinding>& findings) {
  Comparison comparison(records, image, findings);
  for (ListNode<ReadRecord>* node = records.head(); node; node = node->next) {
    comparison.place(node->element);
  }
  comparison.report_more_overlaps();
  const bool same = comparison.report_differences();
  comparison.report_beyond(same);
  return same;
}

std::string data_bit_text(const ExpectedImage& image, unsigned bit) {
  std::string text = "D" + std::to_string(bit);
  const char* name = bit < 8 ? image.bit_names[bit] : nullptr;
  return name && *name ? text + " " + name : text;
}

std::string address_line_text(const ExpectedImage& image, unsigned line) {
  std::string text = "A" + std::to_string(line);
  const char* name = line < 16 ? image.line_names[line] : nullptr;
  return name && *name ? text + " (" + name + ")" : text;
}
