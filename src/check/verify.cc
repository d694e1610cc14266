// verify.cc - expanding read-back patterns, then reading and comparing each file.
#include "check/verify.h"

#include <cstring>
#include <sstream>
#include <string>

#include "dump/readback.h"
#include "dump/readback_finding.h"
#include "platform/dir_search.h"
#include "support/file_entry.h"
#include "support/list_sort.h"

namespace {

void verify_file(const char* name, const ExpectedImage& image, std::ostream& out,
                 FindingCounts& counts) {
  List<ReadRecord> records;
  List<ReadbackFinding> findings;
  ReadbackFormat format;
  const ReadbackStatus status = read_readback(name, records, findings, format);
  if (status == ReadbackStatus::READ) {
    // A 4-bit chip's dump reads its missing bits as F or 0: they are
    // taken as the image's, not compared.
    for (ListNode<ReadRecord>* node = records.head(); node && image.mask != 0xFF; node = node->next) {
      HexRecord& record = node->element.record;
      for (std::uint8_t k = 0; k < record.length; ++k) record.data[k] &= image.mask;
    }
    compare_readback(records, image, findings);
  } else {
    ++counts.unreadable;
  }
  for (ListNode<ReadbackFinding>* node = findings.head(); node; node = node->next) {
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
                    FindingCounts& counts) {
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
    verify_file(node->element.path(), image, out, counts);
  }
}

}  // namespace

void verify_readbacks(const List<String>& names, const ExpectedImage& image, std::ostream& out,
                      FindingCounts& counts) {
  for (ListNode<String>* node = names.head(); node; node = node->next) {
    const char* name = node->element.text() ? node->element.text() : "";
    if (!*name) {
      program_error(out, "-v names no read-back file", counts);
      continue;
    }
    if (std::strpbrk(name, "*?")) {
      verify_pattern(name, image, out, counts);
    } else {
      verify_file(name, image, out, counts);  // any length: no work area between
    }
  }
}
