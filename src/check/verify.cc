// verify.cc - expanding read-back patterns, then reading and comparing each file.
#include "check/verify.h"

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "check/checksum.h"
#include "check/gal_readback.h"
#include "check/sha1.h"
#include "diagnostic/file_finding.h"
#include "dump/readback.h"
#include "platform/dir_search.h"
#include "platform/file_stream.h"
#include "support/file_entry.h"
#include "support/list_sort.h"

namespace {

// The line of sums of the file's bytes at addresses 0 to size - 1 and the
// line of their SHA-1, `lead` and `sums` before each; or "none" and how many
// of them it holds.
void put_file_checksums(std::ostream& out, const List<ReadRecord>& records, std::uint32_t size,
                        const std::string& lead, const char* sums, const char* whose) {
  out << lead << sums;
  std::vector<std::uint8_t> bytes(size);
  std::vector<bool> held(size);
  std::uint32_t count = 0;
  for (ListNode<ReadRecord>* node = records.head(); node; node = node->next) {
    const HexRecord& record = node->element.record;
    for (std::uint32_t k = 0; k < record.length; ++k) {
      const std::uint64_t at = std::uint64_t{record.address} + k;
      if (at >= size) break;
      bytes[at] = record.data[k];  // sorted by line at one address: the later stands
      if (!held[at]) ++count;
      held[at] = true;
    }
  }
  if (count < size) {
    out << "none: the file holds " << count << " of " << whose << ' ' << size << " addresses\n";
    return;
  }
  put_checksums(out, bytes.data(), bytes.size());
  out << '\n' << lead << whose << " SHA-1: " << sha1_text(bytes.data(), bytes.size()) << '\n';
}

void add_checksums(std::string& checksums, const char* name, const List<ReadRecord>& records,
                   const ExpectedImage& image) {
  std::ostringstream text;
  const std::uint32_t image_size = image.image_size ? image.image_size : image.size;
  const std::string lead = "read-back " + printable_name(name) + ": ";
  put_file_checksums(text, records, image_size, lead, "checksums: ", "the image's");
  if (image.chip_size > image_size) {
    const std::string sums = "chip checksums over its " + std::to_string(image.chip_size) + " bytes: ";
    put_file_checksums(text, records, image.chip_size, lead, sums.c_str(), "the chip's");
  }
  // With no chip given, the file's whole length stands for the chip's.
  std::uint64_t end = 0;
  for (ListNode<ReadRecord>* node = records.head(); node; node = node->next) {
    const HexRecord& record = node->element.record;
    const std::uint64_t last = std::uint64_t{record.address} + record.length;
    if (last > end) end = last;
  }
  if (image.chip_size == 0 && end > image_size && end <= MAX_INPUT_FILE_SIZE) {
    const std::string sums = "checksums over the file's " + std::to_string(end) + " bytes: ";
    put_file_checksums(text, records, static_cast<std::uint32_t>(end), lead, sums.c_str(),
                       "the file's");
  }
  checksums += text.str();
}

// A GAL's read-back is a JEDEC file of a few kilobytes: the bytes of a file
// that starts as one, or an empty text.
std::string jedec_bytes(const char* name) {
  const std::uint64_t LIMIT = 256 * 1024;
  BoundedInputFile file(name, LIMIT);
  if (!file.is_open()) return std::string();
  std::string bytes;
  char piece[4096];
  while (file.stream().read(piece, sizeof piece) || file.stream().gcount() > 0) {
    bytes.append(piece, static_cast<std::size_t>(file.stream().gcount()));
  }
  if (file.passed_limit() || file.read_failed() || !is_jedec_file(bytes.data(), bytes.size()))
    return std::string();
  return bytes;
}

void verify_file(const char* name, const ExpectedImage& image, std::ostream& out,
                 FindingCounts& counts, std::string* checksums) {
  List<ReadRecord> records;
  List<FileFinding> findings;
  const std::string jedec = jedec_bytes(name);
  if (!jedec.empty()) {
    if (!verify_gal_readback(jedec.data(), jedec.size(), image, findings)) ++counts.unreadable;
    for (ListNode<FileFinding>* node = findings.head(); node; node = node->next)
      print_finding(out, name, node->element);
    count_findings(findings, counts);
    return;
  }
  ReadbackFormat format;
  const ReadbackStatus status = read_readback(name, records, findings, format);
  if (status == ReadbackStatus::READ) {
    // A 4-bit chip's dump reads its missing bits as F or 0: they are
    // taken as the image's, not compared.
    for (ListNode<ReadRecord>* node = records.head(); node && image.mask != 0xFF; node = node->next) {
      HexRecord& record = node->element.record;
      for (std::uint8_t k = 0; k < record.length; ++k) record.data[k] &= image.mask;
    }
    // At a free address whatever was read is what the design allows: it
    // is taken as the image's there, in a copy, so the file's checksums
    // stay its own.
    List<ReadRecord> compared(records);
    for (ListNode<ReadRecord>* node = compared.head(); node && image.free; node = node->next) {
      HexRecord& record = node->element.record;
      for (std::uint8_t k = 0; k < record.length; ++k) {
        const std::uint64_t address = std::uint64_t{record.address} + k;
        if (address < image.free_size && address < image.size && image.free[address])
          record.data[k] = image.bytes[address];
      }
    }
    compare_readback(compared, image, findings);
    if (checksums) add_checksums(*checksums, name, records, image);
  } else {
    ++counts.unreadable;
  }
  for (ListNode<FileFinding>* node = findings.head(); node; node = node->next) {
    print_finding(out, name, node->element);
  }
  count_findings(findings, counts);
}

// An error of the program itself, about a name that gave no file to read.
void program_error(std::ostream& out, const std::string& text, FindingCounts& counts) {
  Finding finding;
  finding.severity = Severity::ERROR;
  finding.text = String(text.c_str());
  out << finding;
  ++counts.errors;
  ++counts.unreadable;
}

void verify_pattern(const char* pattern, const ExpectedImage& image, std::ostream& out,
                    FindingCounts& counts, std::string* checksums) {
  if (std::strlen(pattern) > FileEntry::MAX_SPLIT) {
    program_error(out, "pattern " + quoted(pattern, std::strlen(pattern)) + " too long to expand",
                  counts);
    return;
  }
  FileList files;
  files.append(FileEntry(pattern));
  files.expand_wildcards(DIR_ANY_FILE);
  // The expansion leaves out names too long for its work area; they are
  // counted here, so that no matching file goes unchecked unsaid.
  std::size_t matching = 0;
  DirSearch search(pattern, DIR_ANY_FILE);
  while (search.next()) ++matching;
  const std::size_t found = files.count();
  if (matching == 0) {
    program_error(out, "no file matches " + quoted(pattern, std::strlen(pattern)), counts);
    return;
  }
  if (found < matching) {
    std::ostringstream text;
    text << matching - found << " of the files matching " << quoted(pattern, std::strlen(pattern))
         << " have names too long to verify";
    program_error(out, text.str(), counts);
  }
  sort(files);  // the directory's own order is no order
  for (ListNode<FileEntry>* node = files.head(); node; node = node->next) {
    verify_file(node->element.path(), image, out, counts, checksums);
  }
}

}  // namespace

void verify_readbacks(const List<String>& names, const ExpectedImage& image, std::ostream& out,
                      FindingCounts& counts, std::string* checksums) {
  for (ListNode<String>* node = names.head(); node; node = node->next) {
    const char* name = node->element.text() ? node->element.text() : "";
    if (!*name) {
      program_error(out, "-v names no read-back file", counts);
      continue;
    }
    if (std::strpbrk(name, "*?")) {
      verify_pattern(name, image, out, counts, checksums);
    } else {
      verify_file(name, image, out, counts, checksums);  // any length: no work area between
    }
  }
}
