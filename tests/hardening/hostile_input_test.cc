// hostile_input_test.cc - the real binary on huge, long and strange input:
// each run must end in the result its input calls for. A hang guard kills
// a run after minutes, far beyond what any needs; the large ones also run
// under an address-space limit.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e_expected.h"
#include "e2e_helper.h"

namespace {

// Bounded memory: 1 GiB of address space, several times what the largest
// of these runs needs. AddressSanitizer's shadow memory fits no such limit,
// so its builds run with the hang guard alone.
E2eRunOptions bounded() {
  E2eRunOptions limits;
#ifndef FUSEMILL_UNDER_ASAN
  limits.address_space = std::uint64_t{1} << 30;
#endif
  return limits;
}

// The image of the given size in which `bit_of(address)` tells each byte.
template <class Rule>
std::vector<std::uint8_t> image_of(std::uint32_t size, Rule rule) {
  std::vector<std::uint8_t> image(size);
  for (std::uint32_t address = 0; address < size; ++address) image[address] = rule(address);
  return image;
}

TEST(HostileInput, TwoHundredThousandArguments) {
  // The output option comes last, far past any 16-bit count, and so does the
  // string that sets the image size.
  std::vector<std::string> args;
  for (int i = 0; i < 199998; ++i) args.push_back(i % 2 == 0 ? "A0D0" : "A1!D1");
  args.push_back("A2D2");
  args.push_back("-iout.hex");
  std::vector<std::string> strings(args.begin(), args.end() - 1);
  E2eSandbox dir;
  E2eRunOptions limits = bounded();
  limits.stack = 64u << 20;  // room for 200000 argument pointers in exec
  E2eResult run = dir.run(args, limits);
  expect_clean_exit(run, 0);
  EXPECT_EQ(run.out, success_out(8, strings, "out.hex"));
  EXPECT_EQ(dir.read("out.hex"), intel_hex(image_of(8, [](std::uint32_t a) {
              return static_cast<std::uint8_t>((a & 1) | (a & 2 ? 0 : 2) | (a & 4));
            })));
}

TEST(HostileInput, AResponseFileOfAMillionLines) {
  // Strings, comments, empty lines and strings with blanks and comments; the
  // last line, without a line feed, names the output file.
  const char* const kinds[] = {"A0D0", "# note", "", "\tA1!D1  # and a note"};
  std::string lines;
  std::vector<std::string> strings;
  for (int i = 0; i < 999999; ++i) {
    lines += kinds[i % 4];
    lines += i % 8 == 5 ? "\r\n" : "\n";
    if (i % 4 == 0) strings.push_back("A0D0");
    if (i % 4 == 3) strings.push_back("A1!D1");
  }
  lines += "-iout.hex";
  E2eSandbox dir;
  dir.write("million.rsp", lines);
  E2eResult run = dir.run({"-xmillion.rsp"}, bounded());
  expect_clean_exit(run, 0);
  EXPECT_EQ(run.out, success_out(4, strings, "out.hex"));
  EXPECT_EQ(dir.read("out.hex"), intel_hex({0x02, 0x03, 0x00, 0x01}));
}

TEST(HostileInput, LinesOfAHundredThousandCharactersAreCutIntoRunsOf255) {
  // Each run of 255 is "A0", 251 blanks, "D0": a cut one character off
  // would leave a stray "A" or "D" and fail the run or change the image.
  // 100000 = 392 * 255 + 40, and the last 40 characters say "A1...D1".
  const std::string run255 = "A0" + std::string(251, ' ') + "D0";
  const std::string tail40 = "A1" + std::string(36, ' ') + "D1";
  std::string line;
  for (int i = 0; i < 392; ++i) line += run255;
  line += tail40;
  ASSERT_EQ(line.size(), 100000u);
  std::vector<std::string> strings;
  std::string file;
  for (int copy = 0; copy < 3; ++copy) {
    file += line + "\n";
    strings.insert(strings.end(), 392, run255);
    strings.push_back(tail40);
  }
  file += "-iout.hex\n";
  E2eSandbox dir;
  dir.write("long.rsp", file);
  E2eResult run = dir.run({"-xlong.rsp"}, bounded());
  expect_clean_exit(run, 0);
  EXPECT_EQ(run.out, success_out(4, strings, "out.hex"));
  EXPECT_EQ(dir.read("out.hex"), intel_hex({0x00, 0x01, 0x02, 0x03}));
}

TEST(HostileInput, ACommandLineArgumentOfAHundredThousandCharactersStaysWhole) {
  const std::string string = "A0" + std::string(99996, ' ') + "D0";
  E2eSandbox dir;
  E2eResult run = dir.run({string, "-iout.hex"}, bounded());
  expect_clean_exit(run, 0);
  EXPECT_EQ(run.out, success_out(2, {string}, "out.hex"));
  EXPECT_EQ(dir.read("out.hex"), intel_hex({0x00, 0x01}));
}

TEST(HostileInput, AResponseFileWithNulAndHighBytes) {
  // A NUL ends its argument: the rest of that line is dropped, never carried
  // into the next one. Bytes from 0x80 up are ordinary characters, no tokens
  // and no whitespace.
  const std::string file = std::string("A0D0\0A1\n", 8) +
                           "\x80\xfe\xff A1D1\n" +
                           std::string("\0-iignored.hex\n", 15) +
                           std::string("-iout.hex\0junk\n", 15) +
                           "\x1a\x7f\xc0" "A1!D7 \xa0\n" +
                           std::string(300, '\x90') + "\n";
  E2eSandbox dir;
  dir.write("odd.rsp", file);
  E2eResult run = dir.run({"-xodd.rsp"}, bounded());
  expect_clean_exit(run, 0);
  const std::vector<std::string> strings = {"A0D0", "\x80\xfe\xff A1D1", "\x1a\x7f\xc0" "A1!D7 \xa0",
                                            std::string(255, '\x90'), std::string(45, '\x90')};
  EXPECT_EQ(run.out, success_out(4, strings, "out.hex"));
  EXPECT_EQ(dir.read("out.hex"), intel_hex({0x80, 0x81, 0x02, 0x03}));
  EXPECT_FALSE(dir.exists("ignored.hex"));
}

// The value of a digit character by the evaluator's rule, as a bit index.
unsigned digit_value(int byte) {
  int ch = static_cast<signed char>(byte);
  if (ch >= 'a') return static_cast<unsigned>(ch - 0x57) & 0xFF;
  if (ch >= 'A') return static_cast<unsigned>(ch - 0x37) & 0xFF;
  return static_cast<unsigned>(ch - 0x30) & 0xFF;
}

TEST(HostileInput, EveryByteValueBetweenTokens) {
  // "A0", the byte, "D0": most bytes are skipped, a few are tokens.
  for (int byte = 1; byte < 256; ++byte) {
    SCOPED_TRACE(byte);
    const std::string string = std::string("A0") + static_cast<char>(byte) + "D0";
    E2eSandbox dir;
    E2eResult run = dir.run({string, "-iout.hex"});
    const std::string stored = success_out(2, {string}, "out.hex");
    switch (byte) {
      case 'A':  // its digit is "D": two values stay
        expect_clean_exit(run, 1);
        EXPECT_EQ(run.out, stack_error_out(2, {string}, "\nstack residue error\n"));
        break;
      case '#':  // the comment leaves "A0"
        expect_clean_exit(run, 1);
        EXPECT_EQ(run.out, stack_error_out(2, {"A0"}, "\nstack residue error\n"));
        break;
      case '&':
      case '|':
        expect_clean_exit(run, 1);
        EXPECT_EQ(run.out, stack_error_out(2, {string}, "\nstack underflow error\n"));
        break;
      case 'D':  // "D" with digit "D" pops into no bit; the "0" is skipped
        expect_clean_exit(run, 0);
        EXPECT_EQ(run.out, stored);
        EXPECT_EQ(dir.read("out.hex"), intel_hex({0x00, 0x00}));
        break;
      case '!':
        expect_clean_exit(run, 0);
        EXPECT_EQ(run.out, stored);
        EXPECT_EQ(dir.read("out.hex"), intel_hex({0x01, 0x00}));
        break;
      default:
        expect_clean_exit(run, 0);
        EXPECT_EQ(run.out, stored);
        EXPECT_EQ(dir.read("out.hex"), intel_hex({0x00, 0x01}));
    }
    if (run.exit_code == 1) {
      EXPECT_FALSE(dir.exists("out.hex"));
    }
  }
}

TEST(HostileInput, EveryByteValueAsTheDigitOfA) {
  // "A", the byte, "D0" beside a string that only makes the image 64 KiB:
  // bit 0 follows address bit digit_value(byte) when that is below 16, and
  // stays 0 for every other value.
  const std::string sizer = "AfAf!&D7";  // always 0: sets nothing
  for (int byte = 1; byte < 256; ++byte) {
    SCOPED_TRACE(byte);
    const std::string string = std::string("A") + static_cast<char>(byte) + "D0";
    E2eSandbox dir;
    E2eResult run = dir.run({string, sizer, "-iout.hex"});
    if (byte == '#') {  // the comment leaves "A", whose digit is the NUL
      expect_clean_exit(run, 1);
      EXPECT_EQ(run.out, stack_error_out(65536, {"A", sizer}, "\nstack residue error\n"));
      continue;
    }
    const unsigned bit = digit_value(byte);
    expect_clean_exit(run, 0);
    EXPECT_EQ(run.out, success_out(65536, {string, sizer}, "out.hex"));
    EXPECT_EQ(dir.read("out.hex"), intel_hex(image_of(65536, [bit](std::uint32_t a) {
                return static_cast<std::uint8_t>(bit < 16 ? (a >> bit) & 1 : 0);
              })));
  }
}

// A chain of `depth` directories with names of `component` characters, made
// and removed one step at a time, so that no name handed to the system is
// longer than it takes.
class NestedDirectories {
 public:
  NestedDirectories(const E2eSandbox& dir, int depth, std::size_t component)
      : root_(dir.path()), depth_(depth), component_(component) {
    walk([](const std::string& name) {
      std::filesystem::create_directory(name);
      std::filesystem::current_path(name);
    });
  }
  ~NestedDirectories() {
    walk([](const std::string& name) { std::filesystem::current_path(name); }, [this] {
      std::error_code ignored;
      for (const auto& entry : std::filesystem::directory_iterator(".")) {
        std::filesystem::remove(entry.path(), ignored);
      }
      for (int level = depth_ - 1; level >= 0; --level) {
        std::filesystem::current_path("..");
        std::filesystem::remove(name(level), ignored);
      }
    });
  }

  /// The chain as a relative path, ending with "/".
  std::string path() const {
    std::string path;
    for (int level = 0; level < depth_; ++level) path += name(level) + "/";
    return path;
  }
  /// The bytes of a file in the deepest directory.
  std::string read(const std::string& file) const {
    std::string bytes;
    walk([](const std::string& name) { std::filesystem::current_path(name); },
         [&] { bytes = file_bytes(file); });
    return bytes;
  }

 private:
  std::string name(int level) const { return std::string(component_, static_cast<char>('a' + level)); }
  template <class Step, class AtBottom = void (*)()>
  void walk(Step step, AtBottom at_bottom = [] {}) const {
    const std::filesystem::path saved = std::filesystem::current_path();
    std::filesystem::current_path(root_);
    for (int level = 0; level < depth_; ++level) step(name(level));
    at_bottom();
    std::filesystem::current_path(saved);
  }

  std::string root_;
  int depth_;
  std::size_t component_;
};

TEST(HostileInput, AnOutputNameOf4096CharactersIsTooLongForThisSystem) {
  // Linux takes path names of at most 4095 characters, and components of at
  // most 255: a 4096-character name fails at open, whatever it is made of.
  E2eSandbox dir;
  const std::string one_component(4096, 'n');
  E2eResult run = dir.run({"A0D0", "-i" + one_component});
  expect_clean_exit(run, 1);
  EXPECT_EQ(run.out, write_error_out(2, {"A0D0"}, one_component));

  NestedDirectories chain(dir, 16, 250);  // 16 * 251 characters
  const std::string too_long = chain.path() + std::string(4096 - chain.path().size(), 'f');
  run = dir.run({"A0D0", "-i" + too_long});
  expect_clean_exit(run, 1);
  EXPECT_EQ(run.out, write_error_out(2, {"A0D0"}, too_long));

  const std::string longest = too_long.substr(0, 4095);
  run = dir.run({"A0D0", "-i" + longest});
  expect_clean_exit(run, 0);
  EXPECT_EQ(run.out, success_out(2, {"A0D0"}, longest));
  EXPECT_EQ(chain.read(longest.substr(chain.path().size())), intel_hex({0x00, 0x01}));
}

}  // namespace
