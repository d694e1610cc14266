// check_fuzzer.cc - fusemill-check over arbitrary arguments and a response file.
//
// Input: NUL-separated texts; the first is the bytes of the response file
// "t.xcl" in the target's own directory, the others are the arguments (every
// "/" becomes "_", so that names stay in that directory). The check must end
// with an exit code of 0, 1 or 2 that its counts decide (read-backs named by
// -v included); its strings must be fusemill's own strings, in order, each
// found at its place in the text shown for it; and the image it computes
// must be the evaluator's, address by address; its truth table and memory
// map, over the range -r asks for, must read back as that image.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "check/check_run.h"
#include "check/check_switches.h"
#include "check/design.h"
#include "check/directive_check.h"
#include "check/memory_map.h"
#include "check/readback_run.h"
#include "check/table_printer.h"
#include "fuzz_check.h"
#include "reading/eval_stack.h"
#include "reading/fusemill_arguments.h"
#include "scratch_dir.h"
#include "support/address_range.h"

namespace {

void enter_scratch_dir() {
  std::error_code error;
  std::filesystem::current_path(scratch_dir(), error);
  FUZZ_CHECK(!error);
  std::ofstream(scratch_dir() / "A1D0", std::ios::binary);  // a string that names a file
}

// fusemill's strings for the same arguments, by its own queries; false when
// fusemill stops at an unrecognised option before it asks for them (its
// query would then list such options as strings).
bool fusemill_strings(const std::vector<const char*>& argv, std::vector<std::string>& texts) {
  FusemillArguments command_line;
  const int argc = static_cast<int>(argv.size());
  for (int k = 1; k < argc; ++k) {
    // The checker's own: its switches, and a name typed apart from its -v,
    // -c or -e.
    if (is_check_switch(argv.data()[k]) || is_detached_value(argc, argv.data(), k)) continue;
    command_line.add_arguments(&argv.data()[k], 1);
  }
  List<String> missing = command_line.read_response_files();
  if (!command_line.unknown().is_empty()) return false;
  List<String> strings = command_line.strings();
  for (ListNode<String>* node = strings.head(); node; node = node->next) {
    texts.push_back(node->element.text());
  }
  return true;
}

void check_image(Design& design) {
  if (!design.sound) return;
  const ComputedImage& image = design.image;
  FUZZ_CHECK(image.size() == design.image_size);
  // Every address of a small image, a spread of a large one.
  const std::uint32_t step = image.size() <= 4096 ? 1 : 97;
  EvalStack stack;
  for (std::uint32_t address = 0; address < image.size(); address += step) {
    std::uint8_t byte = 0;
    for (ListNode<DesignString>* node = design.strings.head(); node; node = node->next) {
      stack.evaluate(address, byte, node->element.text.text());  // sound: it returns
    }
    FUZZ_CHECK(image.bytes()[address] == byte);
  }
}

std::uint32_t hex_value(const std::string& text) {
  return static_cast<std::uint32_t>(std::stoul(text, nullptr, 16));
}

// The table and the map of the range that -r asks for, read back: the
// table's lines cover the range in order, each run as long as its byte
// lasts; each bit's ranges of the map are where it is 1 and nowhere else up
// to the last one listed, and its count is the number of such addresses.
void check_table_and_map(const Design& design, const CheckSwitches& switches) {
  if (!design.sound) return;
  const std::uint8_t* bytes = design.image.bytes();
  AddressRange range;
  range.last = design.image.size() - 1;
  if (switches.ranges.head()) {
    AddressRange asked;
    if (read_address_range(switches.ranges.head()->element.text(), asked) >= 0) return;
    if (asked.first > range.last) return;
    range.first = asked.first;
    if (asked.last < range.last) range.last = asked.last;
  }
  std::ostringstream table;
  print_truth_table(table, bytes, range.first, range.last);
  std::istringstream rows(table.str());
  std::string row;
  FUZZ_CHECK(std::getline(rows, row) && row == "address  byte  D7..D0");
  std::uint64_t next = range.first;
  while (std::getline(rows, row)) {
    const std::size_t gap = row.find("  ");
    FUZZ_CHECK(gap == 4 || gap == 9);
    const std::uint32_t from = hex_value(row.substr(0, 4));
    const std::uint32_t to = gap == 9 ? hex_value(row.substr(5, 4)) : from;
    const unsigned byte = hex_value(row.substr(gap + 2, 2));
    FUZZ_CHECK(from == next && to >= from && to <= range.last);
    FUZZ_CHECK((gap == 9) == (to > from));
    for (std::uint32_t a = from; a <= to; ++a) FUZZ_CHECK(bytes[a] == byte);
    FUZZ_CHECK(to == range.last || bytes[to + 1] != byte);  // the run is whole
    for (unsigned bit = 0; bit < 8; ++bit) {
      FUZZ_CHECK(row[gap + 13 - bit] == ((byte >> bit) & 1u ? '1' : '0'));
    }
    next = std::uint64_t{to} + 1;
  }
  FUZZ_CHECK(next == std::uint64_t{range.last} + 1);

  std::ostringstream map;
  print_memory_map(map, bytes, range.first, range.last, 0xFF);
  std::istringstream lines(map.str());
  std::string line;
  FUZZ_CHECK(std::getline(lines, line) && line == "bit  addresses where it is 1");
  for (unsigned bit = 0; bit < 8; ++bit) {
    FUZZ_CHECK(std::getline(lines, line));
    FUZZ_CHECK(line.compare(0, 4, "D" + std::to_string(bit) + "  ") == 0);
    std::uint64_t ones = 0;
    for (std::uint64_t a = range.first; a <= range.last; ++a) ones += (bytes[a] >> bit) & 1u;
    std::istringstream words(line.substr(4));
    std::string word;
    std::uint64_t at = range.first;  // addresses below are accounted for
    std::size_t listed = 0;
    while (words >> word && word.size() == 9 && word[4] == '-') {
      const std::uint32_t from = hex_value(word.substr(0, 4));
      const std::uint32_t to = hex_value(word.substr(5, 4));
      FUZZ_CHECK(from >= at && to >= from && to <= range.last);
      for (std::uint64_t a = at; a < from; ++a) FUZZ_CHECK(((bytes[a] >> bit) & 1u) == 0);
      for (std::uint64_t a = from; a <= to; ++a) FUZZ_CHECK(((bytes[a] >> bit) & 1u) == 1);
      FUZZ_CHECK(to == range.last || ((bytes[to + 1] >> bit) & 1u) == 0);
      at = std::uint64_t{to} + 1;
      ++listed;
    }
    FUZZ_CHECK(listed <= MAX_MAP_RANGES);
    const std::string count = std::to_string(ones) + (ones == 1 ? " address" : " addresses");
    FUZZ_CHECK(line.size() > count.size() &&
               line.compare(line.size() - count.size(), count.size(), count) == 0);
    if (listed == 0) FUZZ_CHECK(line == "D" + std::to_string(bit) + "  none  " + count);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  static const bool ready = (enter_scratch_dir(), true);
  (void)ready;
  std::vector<std::string> pieces(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (bytes[i] == '\0') {
      pieces.emplace_back();
    } else {
      pieces.back() += static_cast<char>(bytes[i]);
    }
  }
  {
    std::ofstream out(scratch_dir() / "t.xcl", std::ios::binary | std::ios::trunc);
    out << pieces[0];
  }
  std::vector<const char*> argv = {"fusemill-check"};
  for (std::size_t k = 1; k < pieces.size(); ++k) {
    for (char& ch : pieces[k]) ch = ch == '/' ? '_' : ch;
    argv.push_back(pieces[k].c_str());
  }
  const int argc = static_cast<int>(argv.size());

  std::ostringstream out;
  const int code = run_check(argc, argv.data(), out);
  FUZZ_CHECK(code == 0 || code == 1 || code == 2);
  // No argument, or --help, --version or --chips alone: the checker's own
  // usage, version or chips.
  if (argc == 1 || (argc == 2 && (std::strcmp(argv[1], "--help") == 0 ||
                                  std::strcmp(argv[1], "--version") == 0 ||
                                  std::strcmp(argv[1], "--chips") == 0))) {
    FUZZ_CHECK(code == 0);
    return 0;
  }

  Design design;
  Findings findings;
  read_design(argc, argv.data(), design, findings);
  const CheckSwitches switches = read_check_switches(argc, argv.data());
  // The chip of -c, the vectors of -e (files of the scratch directory) and
  // of the design: their findings count too.
  check_directives(switches, design, findings);
  // Read-backs named by -v (files of the scratch directory) and the table of
  // -t come after the design's findings and count towards the exit code.
  FindingCounts counts = findings.counts();
  // A name typed apart from its -v is an error that leaves a file unread.
  for (ListNode<String>* node = switches.detached.head(); node; node = node->next) {
    counts.count(Severity::ERROR);
    ++counts.unreadable;
  }
  std::ostringstream readbacks;
  check_readbacks(switches, design, readbacks, counts);
  FUZZ_CHECK(check_exit_code(counts) == code);
  FUZZ_CHECK(out.str().find(readbacks.str()) != std::string::npos);
  std::ostringstream printed;
  findings.print(printed);
  print_summary(printed, design);
  print_directive_summary(printed, design);
  // Every vector checked against an image lies in it (a CPU's vector
  // reaches it through a bus as large as the image), and passes or fails;
  // so does every map line checked.
  const MemoryMap* map = design.directives.map.get();
  for (ListNode<TestVector>* node = design.directives.vectors.head(); node; node = node->next) {
    const TestVector& vector = node->element;
    FUZZ_CHECK(!vector.passed || vector.checked);
    const bool inside = vector.directive.cpu
                            ? map && !map->bus.is_empty() &&
                                  (std::uint32_t{1} << map->inputs) == design.image_size
                            : vector.directive.to < design.image_size;
    FUZZ_CHECK(!vector.checked || (design.sound && inside));
  }
  for (ListNode<TestVector>* node = design.directives.map_lines.head(); node; node = node->next) {
    const TestVector& line = node->element;
    FUZZ_CHECK(!line.passed || line.checked);
    FUZZ_CHECK(!line.checked || (design.sound && line.directive.kind == DirectiveKind::MAP));
  }

  std::vector<std::string> texts;
  for (ListNode<DesignString>* node = design.strings.head(); node; node = node->next) {
    const DesignString& string = node->element;
    texts.push_back(string.text.text());
    // Each string stands where its place says, in the text shown for it.
    const std::string shown = string.origin.shown.text();
    const std::size_t at = string.origin.column - 1 + string.offset;
    FUZZ_CHECK(shown.compare(at, std::strlen(string.text.text()), string.text.text()) == 0);
  }
  std::vector<std::string> expected;
  if (fusemill_strings(argv, expected)) FUZZ_CHECK(texts == expected);
  check_image(design);
  check_table_and_map(design, switches);
  return 0;
}
