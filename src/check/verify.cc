// verify.cc - expanding read-back patterns, then reading and comparing each file.
#include "check/verify.h"

#include <cstring>
#include <sstream>

#include "check/readback.h"
#include "check/readback_finding.h"
#include "platform/dir_search.h"
#include "support/file_entry.h"
#include "support/list_sort.h"

namespace {

const char* const PROGRAM = "fusemill-check";

void print_all(std::ostream& out, const char* file, const List<ReadbackFinding>& findings,
               VerifyCounts& counts) {
  for (ListNode<ReadbackFinding>* node = findings.head(); node; node = node->next) {
    print_finding(out, file, node->element);
  }
  counts.errors += count_severity(findings, READBACK_ERROR);
  counts.warnings += count_severity(findings, READBACK_WARNING);
  counts.notes += count_severity(findings, READBACK_NOTE);
}

void verify_file(const char* name, const ExpectedImage& image, std::ostream& out,
                 VerifyCounts& counts) {
  List<ReadRecord> records;
  List<ReadbackFinding> findings;
  ReadbackFormat format;
  const ReadbackStatus status = read_readback(name, records, findings, format);
  if (status == ReadbackStatus::READ) {
    compare_readback(records, image, findings);
  } else {
    counts.unreadable = true;
  }
  print_all(out, name, findings, counts);
}

// A finding of the program itself, about a pattern: the text before the
// quoted pattern, and the text after it.
void pattern_finding(std::ostream& out, const char* before, const char* pattern,
                     const char* after, VerifyCounts& counts) {
  List<ReadbackFinding> findings;
  std::ostringstream message;
  message << before << " '" << pattern << "'" << after;
  add_finding(findings, READBACK_ERROR, 0, 0, message.str().c_str());
  print_all(out, PROGRAM, findings, counts);
  counts.unreadable = true;
}

void verify_pattern(const char* pattern, const ExpectedImage& image, std::ostream& out,
                    VerifyCounts& counts) {
  if (std::strlen(pattern) > FileEntry::MAX_SPLIT) {
    pattern_finding(out, "pattern", pattern, " too long to expand", counts);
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
    pattern_finding(out, "no file matches", pattern, "", counts);
    return;
  }
  if (found < matching) {
    std::ostringstream before;
    before << matching - found << " of the files matching";
    pattern_finding(out, before.str().c_str(), pattern, " have names too long to verify",
                    counts);
  }
  sort(files);  // the directory's own order is no order
  for (ListNode<FileEntry>* node = files.head(); node; node = node->next) {
    verify_file(node->element.path(), image, out, counts);
  }
}

}  // namespace

VerifyCounts verify_readbacks(const List<String>& names, const ExpectedImage& image,
                              std::ostream& out) {
  VerifyCounts counts;
  for (ListNode<String>* node = names.head(); node; node = node->next) {
    const char* name = node->element.text() ? node->element.text() : "";
    if (std::strpbrk(name, "*?")) {
      verify_pattern(name, image, out, counts);
    } else {
      verify_file(name, image, out, counts);  // any length: no work area between
    }
  }
  return counts;
}
