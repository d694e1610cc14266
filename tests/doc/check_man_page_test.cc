// check_man_page_test.cc - fusemill-check's manual page documents every switch
// of the checker and every exit status, and every example shows what the
// checker prints for it. (Warnings and width: man_page_test.cc.)
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "check/check_switches.h"
#include "e2e_helper.h"

namespace {

const std::string PAGE = std::string(FUSEMILL_SOURCE_DIR) + "/doc/fusemill-check.1";

E2eResult render(const std::vector<std::string>& args) {
  E2eSandbox dir;
  std::vector<std::string> all = args;
  all.push_back(PAGE);
  return dir.run_program("groff", all);
}

TEST(CheckManPage, DocumentsEverySwitchAndExitStatus) {
  if (e2e_find_program("groff").empty())
    GTEST_SKIP() << "groff is not installed (package groff-base)";
  E2eResult run = render({"-man", "-Tascii", "-P-cbou", "-rHY=0"});
  ASSERT_EQ(run.exit_code, 0) << run.err;
  const std::size_t options = run.out.find("OPTIONS");
  const std::size_t output = run.out.find("OUTPUT");
  ASSERT_NE(options, std::string::npos);
  for (const char* letter = CHECK_SWITCH_LETTERS; *letter; ++letter) {
    const std::string item = std::string("\n       -") + *letter + " ";
    const std::size_t at = run.out.find(item, options);
    EXPECT_TRUE(at != std::string::npos && at < output) << "no entry for -" << *letter;
  }
  for (const char* letter = CHECK_VALUE_LETTERS; *letter; ++letter) {
    // The value as the page names it: a file, a chip's name, or a range
    // of addresses.
    // A tag wider than the indent stands on a line of its own.
    const char* value = *letter == 'r' ? "from-to\n" : *letter == 'c' ? "name " : "file ";
    const std::string item = std::string("\n       -") + *letter + value;
    const std::size_t at = run.out.find(item, options);
    EXPECT_TRUE(at != std::string::npos && at < output) << "no entry for -" << *letter;
  }
  const std::size_t status = run.out.find("EXIT STATUS");
  ASSERT_NE(status, std::string::npos);
  for (const char* code : {"\n       0 ", "\n       1 ", "\n       2 "}) {
    EXPECT_NE(run.out.find(code, status), std::string::npos) << code;
  }
}

// A line of the page's source as it renders in an example: its escapes
// undone.
std::string unescaped(const std::string& line) {
  static const struct {
    const char* escape;
    const char* text;
  } ESCAPES[] = {{"\\-", "-"}, {"\\(aq", "'"}, {"\\e", "\\"}, {"\\&", ""}};
  std::string out;
  for (std::size_t at = 0; at < line.size();) {
    bool done = false;
    for (const auto& e : ESCAPES) {
      const std::string escape = e.escape;
      if (line.compare(at, escape.size(), escape) == 0) {
        out += e.text;
        at += escape.size();
        done = true;
        break;
      }
    }
    if (!done) out += line[at++];
  }
  return out;
}

// The words of a command line as a shell splits them: blanks apart, quotes
// holding a word together.
std::vector<std::string> shell_words(const std::string& command) {
  std::vector<std::string> words;
  std::string word;
  bool in_word = false, quoted = false;
  for (char c : command) {
    if (c == '\'') {
      quoted = !quoted;
      in_word = true;
    } else if (c == ' ' && !quoted) {
      if (in_word) words.push_back(word);
      word.clear();
      in_word = false;
    } else {
      word += c;
      in_word = true;
    }
  }
  if (in_word) words.push_back(word);
  return words;
}

struct Example {
  std::vector<std::string> args;
  std::vector<std::string> lines;  // as the page shows them, folded
};

// Every "$ fusemill-check ..." of the examples, with the lines after it.
// The files the examples read, as the page lists them: a block after
// ".B NAME" and "reads:".
std::vector<std::pair<std::string, std::string>> page_files() {
  std::ifstream in(PAGE, std::ios::binary);
  std::vector<std::pair<std::string, std::string>> files;
  std::string line, before, name;
  bool in_block = false;
  while (std::getline(in, line)) {
    if (line == "reads:" && before.compare(0, 3, ".B ") == 0) name = before.substr(3);
    if (line == ".EX" && !name.empty()) {
      in_block = true;
      files.push_back({name, ""});
      name.clear();
    } else if (line == ".EE") {
      in_block = false;
    } else if (in_block) {
      files.back().second += unescaped(line) + "\n";
    }
    before = line;
  }
  return files;
}

std::vector<Example> page_examples() {
  std::ifstream in(PAGE, std::ios::binary);
  const std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<Example> examples;
  const std::size_t section = page.find("\n.SH EXAMPLES\n");
  if (section == std::string::npos) return examples;
  bool in_block = false, in_output = false;
  for (std::size_t at = section + 1; at < page.size();) {
    std::size_t end = page.find('\n', at);
    if (end == std::string::npos) end = page.size();
    const std::string line = page.substr(at, end - at);
    at = end + 1;
    if (line.compare(0, 3, ".SH") == 0 && !examples.empty()) break;
    if (line == ".EX" || line == ".EE") {
      in_block = line == ".EX";
      in_output = false;  // what a block shows belongs to a command of its own
      continue;
    }
    if (!in_block) continue;
    const std::string text = unescaped(line);
    const std::string prompt = "$ fusemill-check ";
    if (text.compare(0, prompt.size(), prompt) == 0) {
      examples.push_back({shell_words(text.substr(prompt.size())), {}});
      in_output = true;
    } else if (text.compare(0, 2, "$ ") == 0) {
      in_output = false;
    } else if (in_output) {
      examples.back().lines.push_back(text);
    }
  }
  return examples;
}

// The lines that the page folds at a blank are joined again, as many as
// make up each line of the real output.
TEST(CheckManPage, EveryExampleShowsWhatTheCheckerPrints) {
  const std::vector<Example> examples = page_examples();
  ASSERT_GE(examples.size(), 3u);
  E2eSandbox box;
  // The read-backs the examples verify: the image of 'A0A1&D0' 'A1D1'
  // (00 00 02 03), and the same chip with D0 lost at 0003.
  ASSERT_TRUE(box.write("chip.hex", ":0400000000000203F7\n:00000001FF\n"));
  ASSERT_TRUE(box.write("chip2.bin", std::string("\x00\x00\x02\x02", 4)));
  // The designs of the worked examples, and the 256 x 4 encoder's dump,
  // its missing upper bits read as F.
  for (const auto& file : page_files()) ASSERT_TRUE(box.write(file.first, file.second));
  std::string prom;
  for (unsigned address = 0; address < 256; ++address) {
    unsigned top = 0;
    for (unsigned bit = 0; bit < 8; ++bit) top = (address >> bit) & 1u ? bit : top;
    prom += static_cast<char>(0xF0u | (address ? 8u | top : 0u));
  }
  ASSERT_TRUE(box.write("prom.bin", prom));
  // The GAL example: its map as fusemill-derive writes it, and a copy
  // whose line ends lost their CR.
  ASSERT_EQ(box.run_program(e2e_derive_binary(), {"-gGAL16V8", "-ogal.jed", "-xgal.xcl"}).exit_code, 0);
  std::string copy;
  for (char ch : box.read("gal.jed")) {
    if (ch != '\r') copy += ch;
  }
  ASSERT_TRUE(box.write("copy.jed", copy));
  for (const Example& example : examples) {
    std::string command;
    for (const std::string& arg : example.args) command += " " + arg;
    SCOPED_TRACE("fusemill-check" + command);
    const E2eResult run = box.run_program(e2e_check_binary(), example.args);
    std::size_t shown = 0;
    for (std::size_t at = 0; at < run.out.size();) {
      const std::size_t end = run.out.find('\n', at);
      const std::string line = run.out.substr(at, end - at);
      at = end == std::string::npos ? run.out.size() : end + 1;
      std::string joined = shown < example.lines.size() ? example.lines[shown++] : "<nothing>";
      while (joined.size() < line.size() && shown < example.lines.size() &&
             line.compare(0, joined.size() + 1, joined + " ") == 0) {
        joined += " " + example.lines[shown++];
      }
      EXPECT_EQ(joined, line);
    }
    EXPECT_EQ(shown, example.lines.size()) << "the page shows more than the checker prints";
  }
}

}  // namespace
