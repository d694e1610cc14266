// readme_check_test.cc - the fusemill-check runs that the README shows are
// what the binary prints for them, byte for byte.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "e2e_helper.h"

namespace {

// The indented block that follows the line "    $ COMMAND", without its
// indent, up to the first empty line.
std::string shown_output(const std::string& readme, const std::string& command) {
  const std::string prompt = "    $ " + command + "\n";
  std::size_t at = readme.find(prompt);
  if (at == std::string::npos) return "<no such command in the README>";
  at += prompt.size();
  std::string out;
  while (at < readme.size() && readme.compare(at, 4, "    ") == 0) {
    const std::size_t end = readme.find('\n', at);
    out += readme.substr(at + 4, end - at - 4) + "\n";
    at = end + 1;
  }
  return out;
}

// The indented block that follows the line "    $ COMMAND" and an empty
// line, empty lines within it included, without its indent: a console
// sample that starts with fusemill's own empty line.
std::string shown_block(const std::string& readme, const std::string& command) {
  const std::string prompt = "    $ " + command + "\n\n";
  std::size_t at = readme.find(prompt);
  if (at == std::string::npos) return "<no such command in the README>";
  at += prompt.size();
  std::string out = "\n";
  while (at < readme.size()) {
    const std::size_t end = readme.find('\n', at);
    const std::string line = readme.substr(at, end - at);
    if (line.compare(0, 4, "    ") == 0) {
      out += line.substr(4) + "\n";
    } else if (line.empty() && readme.compare(end + 1, 4, "    ") == 0) {
      out += "\n";
    } else {
      break;
    }
    at = end + 1;
  }
  return out;
}

TEST(ReadmeCheck, FusemillConsoleAsShown) {
  std::ifstream in(std::string(FUSEMILL_SOURCE_DIR) + "/README.md", std::ios::binary);
  ASSERT_TRUE(in.good());
  const std::string readme((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  E2eSandbox box;
  E2eResult run = box.run({"A0A1&D0", "-iout.hex"});
  ASSERT_EQ(run.exit_code, 0);
  EXPECT_EQ(shown_block(readme, "./build/fusemill 'A0A1&D0' -iout.hex"),
            e2e_as_on_a_terminal(run.out));
}

TEST(ReadmeCheck, RunsAsShown) {
  std::ifstream in(std::string(FUSEMILL_SOURCE_DIR) + "/README.md", std::ios::binary);
  ASSERT_TRUE(in.good());
  const std::string readme((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  struct Case {
    const char* command;
    std::vector<std::string> args;
    int exit_code;
  } cases[] = {
      {"./build/fusemill-check 'AE AD & D0' 'A9 D1' -iout.hex", {"AE AD & D0", "A9 D1", "-iout.hex"}, 1},
      {"./build/fusemill-check 'Ae Ad & D0' 'A9 D1' -iout.hex", {"Ae Ad & D0", "A9 D1", "-iout.hex"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    E2eSandbox box;
    E2eResult run = box.run_program(e2e_check_binary(), c.args);
    EXPECT_EQ(shown_output(readme, c.command), run.out);
    EXPECT_EQ(run.exit_code, c.exit_code);
  }
}

// The read-back runs: the Gray code example written by fusemill, then the
// chip read back whole and one read back with two bits lost.
TEST(ReadmeCheck, ReadBackRunsAsShown) {
  std::ifstream in(std::string(FUSEMILL_SOURCE_DIR) + "/README.md", std::ios::binary);
  ASSERT_TRUE(in.good());
  const std::string readme((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  E2eSandbox box;
  ASSERT_TRUE(box.make_dir("examples"));
  ASSERT_TRUE(box.write("examples/gray_code.xcl",
                        file_bytes(std::string(FUSEMILL_SOURCE_DIR) +
                                   "/examples/gray_code.xcl")));
  ASSERT_EQ(box.run({"-xexamples/gray_code.xcl", "-igray.hex"}).exit_code, 0);
  // Gray codes 00 01 03 02 06 07 05 04 0C 0D 0F 0E 0A 0B 09 08 with D2 lost
  // at 0006 and D0 at 000D, then a blank 2 KiB chip.
  const std::string chip =
      std::string("\x00\x01\x03\x02\x06\x07\x01\x04\x0C\x0D\x0F\x0E\x0A\x0A\x09\x08", 16) +
      std::string(2048 - 16, '\xFF');
  ASSERT_TRUE(box.write("chip.bin", chip));
  const std::vector<std::string> design = {"-q", "-xexamples/gray_code.xcl", "-igray.hex"};
  struct Case {
    const char* command;
    const char* check_switch;
    int exit_code;
  } cases[] = {
      {"./build/fusemill-check -q -xexamples/gray_code.xcl -igray.hex -vgray.hex", "-vgray.hex", 0},
      {"./build/fusemill-check -q -xexamples/gray_code.xcl -igray.hex -vchip.bin", "-vchip.bin", 1},
      {"./build/fusemill-check -q -xexamples/gray_code.xcl -igray.hex -t", "-t", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    std::vector<std::string> args = design;
    args.push_back(c.check_switch);
    const E2eResult run = box.run_program(e2e_check_binary(), args);
    std::string shown = shown_output(readme, c.command);
    // A table cut short in the README ends with "...": the lines above it
    // must open the real one.
    const std::string cut = "...\n";
    const bool cut_short = shown.size() >= cut.size() &&
                           shown.compare(shown.size() - cut.size(), cut.size(), cut) == 0;
    if (cut_short) {
      shown.erase(shown.size() - cut.size());
      EXPECT_EQ(run.out.substr(0, shown.size()), shown);
    } else {
      EXPECT_EQ(run.out, shown);
    }
    EXPECT_EQ(run.exit_code, c.exit_code);
  }
}

// The example's directives, read as the README shows; fusemill-check
// writes no file, so the -i name needs none.
TEST(ReadmeCheck, DirectivesExampleAsShown) {
  std::ifstream in(std::string(FUSEMILL_SOURCE_DIR) + "/README.md", std::ios::binary);
  ASSERT_TRUE(in.good());
  const std::string readme((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  E2eSandbox box;
  ASSERT_TRUE(box.make_dir("examples"));
  ASSERT_TRUE(box.write("examples/memory_map.xcl",
                        file_bytes(std::string(FUSEMILL_SOURCE_DIR) + "/examples/memory_map.xcl")));
  const E2eResult run = box.run_program(
      e2e_check_binary(), {"-q", "-xexamples/memory_map.xcl", "-imm.hex", "-m"});
  EXPECT_EQ(run.out,
            shown_output(readme, "./build/fusemill-check -q -xexamples/memory_map.xcl -imm.hex -m"));
  expect_clean_exit(run, 0);
  // Every line of the example's map holds: the whole check is clean.
  const E2eResult all =
      box.run_program(e2e_check_binary(), {"-xexamples/memory_map.xcl", "-imm.hex"});
  EXPECT_NE(all.out.find("map lines: 4, 4 checked, 4 passed\n0 errors, 0 warnings, 0 notes\n"),
            std::string::npos)
      << all.out;
  expect_clean_exit(all, 0);
}

// The Z80 decoder's map comes back from derive as strings that check clean
// against it, and -m shows its I/O selects as the README does.
TEST(ReadmeCheck, MapExampleAsShown) {
  std::ifstream in(std::string(FUSEMILL_SOURCE_DIR) + "/README.md", std::ios::binary);
  ASSERT_TRUE(in.good());
  const std::string readme((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  E2eSandbox box;
  ASSERT_TRUE(box.make_dir("examples"));
  ASSERT_TRUE(box.write("examples/z80_decoder.xcl",
                        file_bytes(std::string(FUSEMILL_SOURCE_DIR) + "/examples/z80_decoder.xcl")));
  const E2eResult derived = box.run_program(
      e2e_derive_binary(), {"-xexamples/z80_decoder.xcl", "-oz80.xcl"});
  expect_clean_exit(derived, 0);
  EXPECT_EQ(derived.out, "");
  EXPECT_NE(readme.find("    $ fusemill-derive -xexamples/z80_decoder.xcl -oz80.xcl\n"),
            std::string::npos);
  const E2eResult shown =
      box.run_program(e2e_check_binary(), {"-q", "-xz80.xcl", "-iz80.hex", "-m"});
  expect_clean_exit(shown, 0);
  EXPECT_EQ(shown.out, shown_output(readme, "fusemill-check -q -xz80.xcl -iz80.hex -m"));
  const E2eResult all = box.run_program(e2e_check_binary(), {"-xz80.xcl", "-iz80.hex"});
  expect_clean_exit(all, 0);
  EXPECT_NE(all.out.find("map lines: 4, 4 checked, 4 passed\n0 errors, 0 warnings, 0 notes\n"),
            std::string::npos)
      << all.out;
}

TEST(ReadmeCheck, DeriveExampleAsShown) {
  std::ifstream in(std::string(FUSEMILL_SOURCE_DIR) + "/README.md", std::ios::binary);
  ASSERT_TRUE(in.good());
  const std::string readme((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  E2eSandbox box;
  ASSERT_EQ(box.run({"-x" + std::string(FUSEMILL_SOURCE_DIR) + "/examples/memory_map.xcl",
                     "-imm.hex"})
                .exit_code,
            0);
  const E2eResult run = box.run_program(e2e_derive_binary(), {"-c82S123", "mm.hex"});
  expect_clean_exit(run, 0);
  EXPECT_EQ(run.out, shown_output(readme, "fusemill-derive -c82S123 mm.hex"));
  // Into a GAL16V8: the file's header, lines 2 to 16, its CR LF dropped.
  const E2eResult gal =
      box.run_program(e2e_derive_binary(), {"-c82S123", "-gGAL16V8", "-omm.jed", "mm.hex"});
  expect_clean_exit(gal, 0);
  EXPECT_EQ(gal.out, shown_output(readme, "fusemill-derive -c82S123 -gGAL16V8 -omm.jed mm.hex"));
  std::istringstream jed(box.read("mm.jed"));
  std::string line, header;
  for (unsigned number = 1; std::getline(jed, line) && number <= 16; ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (number >= 2) header += line + "\n";
  }
  EXPECT_EQ(header, shown_output(readme, "sed -n 2,16p mm.jed"));
}

}  // namespace
