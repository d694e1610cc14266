// command_line_fuzzer.cc - the option queries over arbitrary argument lists.
//
// Input: a flags byte (bits 0-3 the cleaning steps; bit 4 a null option
// letter set, bit 5 a null explicit set, bit 6 a null default name), the
// comment character, the option character, then NUL-separated texts: the
// option letter set, the explicit-string set, and the arguments. Every "/"
// in an argument becomes "_", so that file names stay inside the target's
// own directory, which holds a few response files. Each query's result is
// compared with a model written from the argument grammar, and no query may
// change the arguments.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cmdline/command_line.h"
#include "fuzz_check.h"
#include "platform/dir_search.h"
#include "response_lines.h"
#include "scratch_dir.h"

namespace {

typedef std::vector<std::string> Texts;

struct Grammar {
  std::uint16_t flags;
  char comment;
  char option;

  static bool blank(char ch) { return ch == ' ' || (ch >= '\t' && ch <= '\r'); }

  static std::string head(const std::string& text) {
    std::size_t start = 0;
    while (start < text.size() && blank(text[start])) ++start;
    return text.substr(start);
  }
  // The option letter of a head, or NUL when it is no option.
  char letter(const std::string& head) const {
    if (option == '\0' || head.size() < 2 || head[0] != option) return '\0';
    return head[1];
  }
  bool in_set(const std::string& head, const char* set) const {
    char ch = letter(head);
    return set && ch != '\0' && std::strchr(set, ch) != nullptr;
  }
  static void trim_leading(std::string& text) { text = head(text); }
  static void trim_trailing(std::string& text) {
    while (!text.empty() && blank(text.back())) text.pop_back();
  }
  void cut_comment(std::string& text) const {
    std::size_t at = text.find(comment);
    if (comment != '\0' && at != std::string::npos) text.erase(at);
  }
  void close_gap(std::string& text) const {
    std::size_t at = text.find(option);
    if (option == '\0' || at == std::string::npos || at + 2 > text.size()) return;
    std::size_t end = at + 2;
    while (end < text.size() && blank(text[end])) ++end;
    text.erase(at + 2, end - (at + 2));
  }

  Texts option_values(const Texts& args, const char* set) const {
    Texts values;
    if (!set || !*set) return values;
    for (const std::string& arg : args) {
      std::string copy = head(arg);
      if (!in_set(copy, set)) continue;
      if (flags & CUT_COMMENT) cut_comment(copy);
      if (flags & TRIM_TRAILING) trim_trailing(copy);
      if (flags & CLOSE_VALUE_GAP) close_gap(copy);
      values.push_back(copy.size() >= 2 ? copy.substr(2) : "");
    }
    return values;
  }

  Texts unrecognised(const Texts& args, const char* set) const {
    Texts unknown;
    if (!set) return unknown;
    for (const std::string& arg : args) {
      std::string h = head(arg);
      if (option != '\0' && !h.empty() && h[0] == option && !in_set(h, set)) unknown.push_back(h);
    }
    return unknown;
  }

  Texts plain(const Texts& args, const char* explicit_set, const char* set) const {
    Texts strings;
    if (!set) return strings;
    for (const std::string& arg : args) {
      std::string h = head(arg);
      if (in_set(h, explicit_set)) {
        strings.push_back(h.substr(2));
        continue;
      }
      if (in_set(h, set)) continue;
      std::string copy = arg;
      if (flags & TRIM_LEADING) trim_leading(copy);
      if (flags & CUT_COMMENT) cut_comment(copy);
      if (flags & TRIM_TRAILING) trim_trailing(copy);
      if (!copy.empty() && !dir_entry_exists(copy.c_str(), 39)) strings.push_back(copy);
    }
    return strings;
  }
};

// The texts of a list, in which no query may leave a null String. Not the
// shared texts_of: it shows a null as "<null>", a text an argument may hold.
Texts non_null_texts_of(const List<String>& list) {
  Texts texts;
  for (ListNode<String>* node = list.head(); node; node = node->next) {
    FUZZ_CHECK(!node->element.is_null());
    texts.push_back(node->element.text());
  }
  return texts;
}

// The files the expansion can find: the directory is the working directory.
void make_files() {
  const std::filesystem::path& dir = scratch_dir();
  std::error_code error;
  std::filesystem::current_path(dir, error);
  FUZZ_CHECK(!error);
  std::ofstream(dir / "fusemill.xcl", std::ios::binary) << "A0 A1 & D0\n-iout.hex\n";
  std::ofstream(dir / "r", std::ios::binary) << "-xr\r\n  -x fusemill.xcl # nested\nA0D0";
  std::ofstream(dir / "long", std::ios::binary) << std::string(300, 'p') << "\n\n";
  std::ofstream(dir / "empty", std::ios::binary);
  std::filesystem::create_directory(dir / "d", error);
  FUZZ_CHECK(!error);
}

// What the expansion must report missing and append, by the same rules.
void expected_expansion(const Grammar& grammar, const Texts& args, const char* default_name,
                        Texts& missing, Texts& appended) {
  for (const std::string& value : grammar.option_values(args, "x")) {
    std::string name = value.empty() ? std::string(default_name ? default_name : "") : value;
    if (name.empty()) continue;
    std::ifstream in(name, std::ios::binary);
    if (!dir_entry_exists(name.c_str(), 0) || !in) {
      missing.push_back(name);
      continue;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const std::string& line : response_lines(bytes)) appended.push_back(line);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  static const bool ready = (make_files(), true);
  (void)ready;
  if (size < 3) return 0;
  const Grammar grammar{static_cast<std::uint16_t>(bytes[0] & 0x0F), static_cast<char>(bytes[1]),
                        static_cast<char>(bytes[2])};

  Texts pieces(1);
  for (std::size_t i = 3; i < size; ++i) {
    if (bytes[i] == '\0') {
      pieces.emplace_back();
    } else {
      pieces.back() += static_cast<char>(bytes[i]);
    }
  }
  pieces.resize(pieces.size() < 2 ? 2 : pieces.size());
  const char* set = bytes[0] & 0x10 ? nullptr : pieces[0].c_str();
  const char* explicit_set = bytes[0] & 0x20 ? nullptr : pieces[1].c_str();
  const char* default_name = bytes[0] & 0x40 ? nullptr : "fusemill.xcl";
  Texts args(pieces.begin() + 2, pieces.end());
  for (std::string& arg : args) {
    for (char& ch : arg) {
      if (ch == '/') ch = '_';
    }
  }

  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  CommandLine command_line(grammar.flags, grammar.comment, grammar.option);
  command_line.add_arguments(argv.data(), argv.size());
  FUZZ_CHECK(non_null_texts_of(command_line.args) == args);

  const Texts values = non_null_texts_of(command_line.option_values(set));
  FUZZ_CHECK(values == grammar.option_values(args, set));
  String first = command_line.option_value(set);
  FUZZ_CHECK(values.empty() ? first.is_null() : !first.is_null() && first.text() == values[0]);
  FUZZ_CHECK(non_null_texts_of(command_line.unrecognised_options(set)) ==
             grammar.unrecognised(args, set));
  FUZZ_CHECK(non_null_texts_of(command_line.plain_strings(explicit_set, set)) ==
             grammar.plain(args, explicit_set, set));
  if (set) FUZZ_CHECK(command_line.args.cursor() == nullptr);  // a walk ran
  FUZZ_CHECK(non_null_texts_of(command_line.args) == args);

  Texts missing;
  Texts expected_args = args;
  expected_expansion(grammar, args, default_name, missing, expected_args);
  FUZZ_CHECK(non_null_texts_of(command_line.expand_response_files(default_name, "x")) == missing);
  FUZZ_CHECK(non_null_texts_of(command_line.args) == expected_args);
  return 0;
}
