// derive_man_page_test.cc - fusemill-derive's manual page documents every
// option and exit status, and its worked examples show what the program
// writes. (Warnings and width: man_page_test.cc.)
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "dump/readback_samples.h"
#include "e2e_helper.h"

namespace {

const std::string PAGE = std::string(FUSEMILL_SOURCE_DIR) + "/doc/fusemill-derive.1";

std::string rendered() {
  E2eSandbox dir;
  E2eResult run = dir.run_program("groff", {"-man", "-Tascii", "-P-cbou", "-rHY=0", PAGE});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  return run.out;
}

// The lines the page shows after the command line `command`, up to a blank
// line, a "$" or the end of the example, less the "..." that stand for the rest.
std::vector<std::string> shown_after(const std::string& page, const std::string& command) {
  std::vector<std::string> lines;
  std::size_t at = page.find("       $ " + command + "\n");
  if (at == std::string::npos) return lines;
  at = page.find('\n', at) + 1;
  std::istringstream rest(page.substr(at));
  std::string line;
  while (std::getline(rest, line) && line.size() > 7 && line.compare(0, 9, "       $ ") != 0) {
    if (line.substr(7) != "...") lines.push_back(line.substr(7));
  }
  return lines;
}

// Every shown line is a line of the output, in the same order.
void expect_shown(const std::vector<std::string>& shown, const std::string& out) {
  ASSERT_FALSE(shown.empty());
  std::size_t from = 0;
  for (const std::string& line : shown) {
    const std::size_t at = out.find(line + "\n", from);
    EXPECT_TRUE(at != std::string::npos && (at == 0 || out[at - 1] == '\n'))
        << "not in the output: " << line << "\n" << out;
    if (at != std::string::npos) from = at + line.size();
  }
}

TEST(DeriveManPage, DocumentsEveryOptionAndExitStatus) {
  if (e2e_find_program("groff").empty())
    GTEST_SKIP() << "groff is not installed (package groff-base)";
  const std::string page = rendered();
  const std::size_t options = page.find("\nOPTIONS");
  const std::size_t output = page.find("\nOUTPUT");
  ASSERT_NE(options, std::string::npos);
  // A tag wider than the indent stands on a line of its own.
  for (const char* item : {"-kkind", "-rfrom-to", "-ufrom-to", "-bfirst", "-xfile", "-cchip",
                           "-gdevice", "-ofile", "--help", "--version"}) {
    const std::string tag = std::string("\n       ") + item;
    std::size_t at = page.find(tag + " ", options);
    if (at == std::string::npos) at = page.find(tag + "\n", options);
    EXPECT_TRUE(at != std::string::npos && at < output) << "no entry for " << item;
  }
  const std::size_t status = page.find("EXIT STATUS");
  ASSERT_NE(status, std::string::npos);
  for (const char* code : {"\n       0 ", "\n       1 ", "\n       2 "})
    EXPECT_NE(page.find(code, status), std::string::npos) << code;
}

TEST(DeriveManPage, TheWorkedExamplesShowWhatItWrites) {
  if (e2e_find_program("groff").empty())
    GTEST_SKIP() << "groff is not installed (package groff-base)";
  const std::string page = rendered();
  E2eSandbox box;
  // The 6502 decoder, built by fusemill and read back as a binary dump.
  ASSERT_TRUE(box.write("dec.xcl",
                        "Af D0\n"
                        "Af ! Ae | Ad | Ac | Ab | Aa | A9 | A8 | A7 | A6 | A5 | A4 | D1\n"
                        "Af ! Ae | Ad | Ac | Ab | Aa | A9 | A8 | A7 | A6 | A5 | A4 ! | D2\n"
                        "Af Ae & ! D3\n"));
  ASSERT_EQ(box.run({"-xdec.xcl", "-idec.hex"}).exit_code, 0);
  ASSERT_TRUE(box.write("dec.bin", hex_file_image(box.read("dec.hex"))));
  const E2eResult dec = box.run_program(e2e_derive_binary(), {"dec.bin"});
  EXPECT_EQ(dec.exit_code, 0);
  expect_shown(shown_after(page, "fusemill-derive dec.bin"), dec.out);
  // The same as a GAL22V10's fuse map; the file's CR LF dropped to compare.
  const E2eResult gal = box.run_program(e2e_derive_binary(), {"-gGAL22V10", "dec.bin"});
  EXPECT_EQ(gal.exit_code, 0) << gal.err;
  expect_shown(shown_after(page, "fusemill-derive -gGAL22V10 dec.bin"), without_cr(gal.out));
  // An 82S129 decoding I/O: while A5 is low, A7 and A6 pick one of four
  // active-low selects.
  std::string u7;
  for (unsigned a = 0; a < 256; ++a)
    u7 += static_cast<char>(a & 0x20 ? 0x0F : 0x0F & ~(1u << (a >> 6)));
  ASSERT_TRUE(box.write("u7.bin", u7));
  const E2eResult u7run =
      box.run_program(e2e_derive_binary(), {"-c82S129", "-gGAL16V8", "-ou7.jed", "u7.bin"});
  EXPECT_EQ(u7run.exit_code, 0) << u7run.err;
  expect_shown(shown_after(page, "head -n 20 u7.jed"), without_cr(box.read("u7.jed")));
  // The memory map example's 32 bytes, as the 82S123 holds them.
  ASSERT_EQ(box.run({"-x" + std::string(FUSEMILL_SOURCE_DIR) + "/examples/memory_map.xcl",
                     "-imm.hex"})
                .exit_code,
            0);
  ASSERT_TRUE(box.write("mm.bin", hex_file_image(box.read("mm.hex"))));
  const E2eResult mm = box.run_program(e2e_derive_binary(), {"-c82S123", "mm.bin"});
  EXPECT_EQ(mm.exit_code, 0);
  expect_shown(shown_after(page, "cat mm.xcl"), mm.out);
  // The decoder from its memory map: the map as the page lists it, the
  // strings derive writes from it, proved by the checker against the map.
  std::string map;
  for (const std::string& line : shown_after(page, "cat map.xcl")) map += line + "\n";
  ASSERT_NE(map.find("#map 8800-8FFF /SIO BUFEN\n"), std::string::npos) << map;
  ASSERT_TRUE(box.write("map.xcl", map));
  const E2eResult mapped =
      box.run_program(e2e_derive_binary(), {"-xmap.xcl", "-omapped.xcl"});
  expect_clean_exit(mapped, 0);
  expect_shown(shown_after(page, "cat mapped.xcl"), without_cr(box.read("mapped.xcl")));
  const E2eResult proved =
      box.run_program(e2e_check_binary(), {"-xmapped.xcl", "-imapped.hex"});
  expect_clean_exit(proved, 0);
  EXPECT_NE(proved.out.find("map lines: 3, 3 checked, 3 passed\n"), std::string::npos)
      << proved.out;
  // The seven-segment table as the page gives it.
  const std::size_t table = page.find("       .i 4\n");
  ASSERT_NE(table, std::string::npos);
  std::string pla;
  std::istringstream rows(page.substr(table));
  std::string row;
  while (std::getline(rows, row) && row.size() > 7) pla += row.substr(7) + "\n";
  ASSERT_TRUE(box.write("seg7.pla", pla));
  const E2eResult seg = box.run_program(e2e_derive_binary(), {"seg7.pla"});
  EXPECT_EQ(seg.exit_code, 0) << seg.err;
  expect_shown(shown_after(page, "fusemill-derive seg7.pla"), seg.out);
}

}  // namespace
