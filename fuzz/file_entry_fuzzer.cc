// file_entry_fuzzer.cc - FileEntry splitting, composing and comparing on
// arbitrary bytes.
//
// The input, cut at its NUL bytes, gives the texts. The first is split; its
// parts must be well formed and join back to it. The first four are also
// composed as parts, and two entries are compared both ways.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "support/file_entry.h"
#include "support/string.h"

namespace {

bool separator(char ch) { return ch == '\\' || ch == '/'; }
bool has_separator(const std::string& text) {
  return text.find_first_of("\\/") != std::string::npos;
}

std::string text_of(const char* text) {
  // A std::string can't be built from a null pointer, so the check comes first; any accessor that
  // returns null is caught here.
  FUZZ_CHECK(text != nullptr);
  return text;
}

struct Parts {
  std::string drive, directory, name, extension, path;
};

Parts parts_of(const FileEntry& entry) {
  return {text_of(entry.drive()), text_of(entry.directory()), text_of(entry.name()),
          text_of(entry.extension()), text_of(entry.path())};
}

bool same(const Parts& a, const Parts& b) {
  return a.drive == b.drive && a.directory == b.directory && a.name == b.name &&
         a.extension == b.extension && a.path == b.path;
}

bool empty(const Parts& p) {
  return p.drive.empty() && p.directory.empty() && p.name.empty() && p.extension.empty() &&
         p.path.empty();
}

void check_split(const std::string& name) {
  const FileEntry entry(name.c_str());
  const Parts p = parts_of(entry);
  // Past MAX_SPLIT the entry must hold five empty parts, and the checks below would not apply; a
  // name of exactly MAX_SPLIT characters must still split.
  if (name.size() > FileEntry::MAX_SPLIT) {
    FUZZ_CHECK(empty(p));
    return;
  }
  FUZZ_CHECK(p.path == name);
  // Joined in order, the parts must give the name back, so no character is lost, repeated or
  // normalised.
  FUZZ_CHECK(p.drive + p.directory + p.name + p.extension == name);
  FUZZ_CHECK(p.drive.empty() || (p.drive.back() == ':' && !has_separator(p.drive)));
  FUZZ_CHECK(p.directory.empty() || separator(p.directory.back()));
  FUZZ_CHECK(!has_separator(p.name) && !has_separator(p.extension));
  // Together with the next check this puts the split at the last dot: for "a.tar.gz" an extension
  // of ".tar.gz" fails here, and an empty one beside a name of "a.tar.gz" fails there. Only
  // "a.tar" and ".gz" pass.
  FUZZ_CHECK(p.extension.empty() ||
             (p.extension[0] == '.' && p.extension.find('.', 1) == std::string::npos));
  FUZZ_CHECK(!(p.extension.empty() && p.name.find('.') != std::string::npos));

  FileEntry copy(entry);
  FUZZ_CHECK(same(parts_of(copy), p));
  FileEntry assigned;
  assigned = entry;
  FUZZ_CHECK(same(parts_of(assigned), p));
  // Assigning through a reference makes this a self-assignment, which must leave the parts intact.
  const FileEntry& itself = assigned;
  assigned = itself;
  FUZZ_CHECK(same(parts_of(assigned), p));
  FUZZ_CHECK(compare(entry, copy) == 0);

  // ASCII letters compare without regard to case.
  std::string upper = name;
  for (char& ch : upper) {
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  }
  FUZZ_CHECK(compare(entry, FileEntry(upper.c_str())) == 0);

  std::ostringstream out;
  out << entry;
  FUZZ_CHECK(out.str() == name);
}

void check_compose(const std::vector<std::string>& texts) {
  const FileEntry entry(texts[0].c_str(), texts[1].c_str(), texts[2].c_str(), texts[3].c_str());
  const Parts p = parts_of(entry);
  // Compose may refuse its texts, which shows only as empty parts, so nothing more can be checked
  // here.
  if (empty(p)) return;  // refused, or four empty parts
  FUZZ_CHECK(p.path == p.drive + p.directory + p.name + p.extension);
  FUZZ_CHECK(p.path.size() <= FileEntry::MAX_COMPOSED);
  FUZZ_CHECK(p.drive.empty() || p.drive.back() == ':');
  FUZZ_CHECK(p.directory.empty() || separator(p.directory.back()));
  FUZZ_CHECK(p.extension.empty() || p.extension[0] == '.');
  FUZZ_CHECK(p.name == texts[2]);
  // The drive and the directory may gain an ending, so only their beginning is compared: "C" may
  // come back as "C:". The name, above, must match exactly.
  FUZZ_CHECK(p.drive.compare(0, texts[0].size(), texts[0]) == 0);
  FUZZ_CHECK(p.directory.compare(0, texts[1].size(), texts[1]) == 0);
}

void check_order(const std::string& a, const std::string& b) {
  const FileEntry left(a.c_str());
  const FileEntry right(b.c_str());
  const int forward = compare(left, right);
  const int backward = compare(right, left);
  // Swapping the operands must flip the sign or keep the zero; the magnitudes may differ.
  FUZZ_CHECK((forward < 0) == (backward > 0) && (forward == 0) == (backward == 0));
  // Each comparison adds 0 or 1, so a sum of 1 means exactly one of the three holds.
  FUZZ_CHECK((left < right) + (left == right) + (left > right) == 1);
}

void check_extraction(const std::string& bytes) {
  // The entry reads its line as read_line does; a line too long to split
  // adds failbit and leaves five "" parts.
  std::istringstream in(bytes);
  std::istringstream again(bytes);
  FileEntry entry;
  String line;
  in >> entry;
  read_line(again, line);
  const std::string text = line.is_null() ? "" : line.text();
  const bool too_long = text.size() > FileEntry::MAX_SPLIT;
  // goodbit is zero, so a line that fits must leave just the state read_line left; a longer one
  // may add failbit and nothing else.
  FUZZ_CHECK(in.rdstate() == (again.rdstate() | (too_long ? std::ios::failbit : std::ios::goodbit)));
  if (too_long) {
    FUZZ_CHECK(empty(parts_of(entry)));
  } else {
    FUZZ_CHECK(same(parts_of(entry), parts_of(FileEntry(text.c_str()))));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  // Starting with one text means empty input still has a first text; adjacent NULs give empty
  // texts between them.
  std::vector<std::string> texts(1);
  for (char ch : bytes) {
    if (ch == '\0') {
      texts.emplace_back();
    } else {
      texts.back() += ch;
    }
  }
  while (texts.size() < 4) texts.emplace_back();
  check_split(texts[0]);
  check_compose(texts);
  check_order(texts[0], texts[1]);
  // This takes the uncut bytes, so the stream also meets NULs and whatever follows them.
  check_extraction(bytes);
  return 0;
}
