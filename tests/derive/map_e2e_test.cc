// map_e2e_test.cc - decoders written as memory maps: fusemill-derive writes their
// strings, fusemill-check proves them against every map line and vector, and
// fusemill makes the image; the faults that leave nothing written.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e_helper.h"

namespace {

// Runs the three command-line programs on small designs inside a fresh E2eSandbox and judges them
// by exit code, output text and the files left behind. A map goes to fusemill-derive as map.xcl,
// the strings come back as out.xcl, and the checker and fusemill then work from that file, so each
// stage depends on the one before it. MAPS feeds the full chain, and its first entry is also
// compared as text, so a change there has to be made in both places. The later tests mix strings
// with vectors, provoke refusals and carry free ranges from a binary dump.
struct MapCase {
  const char* name;
  const char* design;
  const char* map_lines;  // the summary's count, all checked and passed
};

// The #bus line sets the grain of a map. On the 82S123, A4-A0 carry A15-A11, so one chip address
// stands for 2 KiB: 8800-8FFF is chip address 11, C000-FFFF is 18 to 1F and the free A000-BFFF is
// 14 to 17. The 82S129 sees A15 to A8, a grain of 256 bytes, and the 2732 and 27C512 see A15 to
// A4, a grain of 16 bytes. That is why xx4x can leave its last digit free: the chip doesn't see
// it.
const MapCase MAPS[] = {
    {"5 lines: a 6502 on a 32 x 8 PROM, two selects on one line, a free hole",
     "#chip 82S123\n"
     "#bus A4-A0 A15-A11\n"
     "#name D0 /RAM\n#name D1 /SIO\n#name D2 /ROM\n#name D3 BUFEN\n"
     "#map 0000-7FFF /RAM\n"
     "#map 8800-8FFF /SIO BUFEN\n"
     "#map C000-FFFF /ROM BUFEN\n"
     "#free A000-BFFF\n"
     "#expect cpu 8800-8FFF /SIO=active BUFEN=1\n",
     "map lines: 3, 3 checked, 3 passed\n"},
    {"8 lines: a 256 x 4 PROM on the CPU's upper byte, a free range of I/O",
     "#chip 82S129\n"
     "#bus A7-A0 A15-A8\n"
     "#name D0 /RAM\n#name D1 /IO\n#name D2 /ROM\n#name D3 WAIT\n"
     "#map 0000-BFFF /RAM\n"
     "#map C000-C0FF /IO WAIT\n"
     "#map D000-FFFF /ROM\n"
     "#free C100-CFFF\n",
     "map lines: 3, 3 checked, 3 passed\n"},
    {"12 lines: a 2732 that sees A15 to A4, 16-byte devices, a vector in x digits",
     "#chip 2732\n"
     "#bus Ab-A0 A15-A4\n"
     "#name D0 /RAM\n#name D1 /ROM\n#name D2 /ACIA\n#name D3 /VIA\n#name D7 IOSEL\n"
     "#map 0000-7FFF /RAM\n"
     "#map E000-FFFF /ROM\n"
     "#map 8000-800F /ACIA IOSEL\n"
     "#map 8010-801F /VIA IOSEL\n"
     "#free 9000-DFFF\n"
     "#expect 81x /ACIA=inactive /VIA=inactive\n",
     "map lines: 4, 4 checked, 4 passed\n"},
    {"16 lines: a Z80 on a 27C512, /MREQ, /IORQ, /M1 and /RFSH as conditions",
     "#chip 27C512\n"
     "#bus Ab-A0 A15-A4\n"
     "#name Ac /MREQ\n#name Ad /IORQ\n#name Ae /M1\n#name Af /RFSH\n"
     "#name D0 /ROM\n#name D1 /RAM\n#name D2 /UART\n#name D3 /PIO\n"
     "#map 0000-3FFF /ROM /MREQ=active /RFSH=inactive\n"
     "#map 4000-FFFF /RAM /MREQ=active /RFSH=inactive\n"
     "#map xx4x /UART /IORQ=active /M1=inactive\n"
     "#map xx5x /PIO /IORQ=active /M1=inactive\n"
     "#free 0000-FFFF /MREQ=active /IORQ=active\n"
     "#expect cpu 1234 /MREQ=active /RFSH=inactive /ROM=active /RAM=inactive\n",
     "map lines: 4, 4 checked, 4 passed\n"},
};

// Each map comes back as strings that fusemill-check proves against the
// map (every line and vector passes) and that fusemill turns into an image.
TEST(MapE2e, DerivedStringsMeetTheMap) {
  // A new sandbox for each map keeps one case's out.xcl from standing in for the next one's.
  for (const MapCase& c : MAPS) {
    SCOPED_TRACE(c.name);
    E2eSandbox box;
    ASSERT_TRUE(box.write("map.xcl", c.design));
    const E2eResult derived =
        box.run_program(e2e_derive_binary(), {"-xmap.xcl", "-oout.xcl"});
    expect_clean_exit(derived, 0);
    // With -o the strings go to the file, so standard output has to stay empty.
    EXPECT_EQ(derived.out, "");
    const std::string out = box.read("out.xcl");
    // The map, its names and chip are carried into the output.
    const std::string design = c.design;
    // Cuts the design at its line feeds. Every design in MAPS must end with one: without it, end
    // would be npos, end + 1 would wrap to 0 and the loop would start over without end.
    for (std::size_t start = 0; start < design.size();) {
      const std::size_t end = design.find('\n', start);
      const std::string line = design.substr(start, end - start);
      // The design is written with bare line feeds, but the output file has CR LF, so the line is
      // looked for with "\r\n" after it.
      EXPECT_NE(out.find(line + "\r\n"), std::string::npos) << line;
      start = end + 1;
    }
    const E2eResult checked =
        box.run_program(e2e_check_binary(), {"-xout.xcl", "-iout.hex"});
    expect_clean_exit(checked, 0);
    EXPECT_NE(checked.out.find(c.map_lines), std::string::npos) << checked.out;
    // Zero notes are asked for too, so a design that merely draws a remark from the checker fails
    // here.
    EXPECT_NE(checked.out.find("0 errors, 0 warnings, 0 notes\n"), std::string::npos)
        << checked.out;
    const E2eResult made = box.run({"-xout.xcl", "-iout.hex"});
    expect_clean_exit(made, 0);
    EXPECT_FALSE(box.read("out.hex").empty());
  }
}

// The smallest map's output, whole: its strings and equations by name.
TEST(MapE2e, TheOutputOfAMap) {
  E2eSandbox box;
  ASSERT_TRUE(box.write("map.xcl", MAPS[0].design));
  // Without -o the strings come on standard output, here with bare line feeds.
  const E2eResult run = box.run_program(e2e_derive_binary(), {"-xmap.xcl"});
  expect_clean_exit(run, 0);
  // The equations show the free range at work. /SIO is low where A4 is 1, A3 is 0, A1 is 0 and A0
  // is 1, which is chip address 11 but also 15. Address 15 is CPU A800-AFFF, inside #free
  // A000-BFFF, so A2 can be left out. BUFEN is likewise 1 at 11, 15 and 18 to 1F. D4 to D7 have no
  // name and no map line and come out as 0.
  EXPECT_EQ(run.out,
            "# fusemill-derive 1.0 from map.xcl (design)\n"
            "# 32 addresses, A0 to A4, x 8 bits\n"
            "# 8 terms, 12 literals, 41 characters of strings\n"
            "#chip 82S123\n"
            "#name D0 /RAM\n#name D1 /SIO\n#name D2 /ROM\n#name D3 BUFEN\n"
            "#bus A4-A0 A15-A11\n"
            "#map 0000-7FFF /RAM\n"
            "#map 8800-8FFF /SIO BUFEN\n"
            "#map C000-FFFF /ROM BUFEN\n"
            "#free A000-BFFF\n"
            "#expect cpu 8800-8FFF /SIO=active BUFEN=1\n"
            "# D0 /RAM = A4\nA4D0\n"
            "# D1 /SIO = !A4 | A3 | A1 | !A0\nA4!A3|A1|A0!|D1\n"
            "# D2 /ROM = !(A4 & A3)\nA4A3&!D2\n"
            "# D3 BUFEN = A4 & (A3 | !A1 & A0)\nA4A3A1!A0&|&D3\n"
            "# D4 = 0\n# D5 = 0\n# D6 = 0\n# D7 = 0\n");
}

// Strings for some bits, the map for the rest: the strings' bits are
// kept, the map's derived; a vector alone may give a bit everywhere.
TEST(MapE2e, StringsForSomeBitsAndVectorsForOthers) {
  E2eSandbox box;
  // D5 comes from a string, D0 and D1 from the map. The two vectors for LED reach from 00 to 1F,
  // all 32 addresses, so D2 is defined everywhere without a map line.
  ASSERT_TRUE(box.write("map.xcl",
                        "#chip 82S123\n#bus A4-A0 A15-A11\n"
                        "#name D0 /RAM\n#name D1 /ROM\n#name D2 LED\n"
                        "#map 0000-7FFF /RAM\n#map 8000-FFFF /ROM\n"
                        "#expect 00-0F LED=0\n#expect 10-1F LED=1\n"
                        "A0 A1 & D5\n"));
  const E2eResult derived = box.run_program(e2e_derive_binary(), {"-xmap.xcl", "-oout.xcl"});
  expect_clean_exit(derived, 0);
  const E2eResult checked = box.run_program(e2e_check_binary(), {"-xout.xcl", "-iout.hex"});
  expect_clean_exit(checked, 0);
  // A0 and A1 are both 1 at a quarter of the 32 addresses, hence 8.
  EXPECT_NE(checked.out.find("D5: 1 at 8 of 32 addresses"), std::string::npos) << checked.out;
  EXPECT_NE(checked.out.find("test vectors: 2, 2 checked, 2 passed\nmap lines: 2, 2 checked, 2 "
                             "passed\n"),
            std::string::npos)
      << checked.out;
}

TEST(MapE2e, FaultsLeaveNothingWritten) {
  // The messages are compared whole, so the numbers in them matter. In the first case the vectors
  // give /NMI at 00-03 and 10, five of 32 addresses; of the other 27, eight are listed and "19
  // more" follow. In the third, 7EFF lies inside the 2 KiB block 7800-7FFF, so the ends offered
  // are 77FF, just before it, and 7FFF, its last address.
  struct Case {
    const char* name;
    const char* design;
    std::string err;
  } cases[] = {
      {"a bit that vectors give at some addresses and leave undefined at others",
       "#chip 82S123\n#name D4 /NMI\n#expect 00-03 /NMI=inactive\n#expect 10 /NMI=active\n",
       "map.xcl: error: D4 /NMI is given by #expect at some addresses but not at 0004, 0005, "
       "0006, 0007, 0008, 0009, 000A, 000B and 19 more, which no #free frees: a select left "
       "undefined could drive the bus; give it there or free them; nothing is written\n"},
      {"a vector at odds with the map",
       "#chip 82S123\n#bus A4-A0 A15-A11\n#name D0 /RAM\n#map 0000-7FFF /RAM\n"
       "#expect 00 /RAM=inactive\n",
       "map.xcl: error: \"#expect 0000 /RAM=inactive\": D0 /RAM is 1 here and 0 by the map or an "
       "earlier vector at 0000; nothing is written\n"},
      {"a map off its grain, quoted",
       "#chip 82S123\n#bus A4-A0 A15-A11\n#name D0 /RAM\n#map 0000-7EFF /RAM\n",
       "map.xcl: error: \"#map 0000-7EFF /RAM\": 0000-7EFF doesn't end on a 2 KiB boundary: the "
       "PROM sees A15 to A11 alone; 0000-77FF or 0000-7FFF; this line counts for nothing\n"},
      {"a #bus alone, on an address line beyond the strings' image: the checker's error",
       "#bus A1 A12\nA0D0\n",
       "map.xcl: error: \"#bus A1 A12\": the chip's A1 is on this bus, but its address lines "
       "are A0 to A0: this #bus counts for nothing\n"},
      {"a map with no string and no chip to size it",
       "#bus A4-A0 A15-A11\n#name D0 /RAM\n#map 0000-7FFF /RAM\n",
       "fusemill-derive: error: map.xcl has no string to size the image: name the chip with "
       "#chip or -c\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    E2eSandbox box;
    ASSERT_TRUE(box.write("map.xcl", c.design));
    const E2eResult run = box.run_program(e2e_derive_binary(), {"-xmap.xcl", "-oout.xcl"});
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "");
    // Even an output file named with -o must not appear after a refusal.
    EXPECT_FALSE(box.exists("out.xcl"));
  }
}

// What derive was told is free goes into its output as #free, and the
// checker's -v compares nothing there: the image of the shorter strings
// verifies against the very dump it came from, and a byte off outside
// the free range is still found.
TEST(MapE2e, FreeAddressesAreCarriedAndNotCompared) {
  E2eSandbox box;
  // 0x8000 bytes fill a 27C256 exactly.
  std::string dump(0x8000, '\0');
  // A fixed seed gives the same dump on each run; the unsigned 32-bit product wraps by rule, and
  // bits 16 to 23 of it become the byte.
  std::uint32_t seed = 1;
  for (char& byte : dump) {
    seed = seed * 1103515245u + 12345u;
    byte = static_cast<char>(seed >> 16);
  }
  ASSERT_TRUE(box.write("pad.bin", dump));
  // Freeing 2000-7FFF leaves the 8192 bytes from 0000 to 1FFF to be met; above them the strings
  // may give any value.
  const E2eResult derived = box.run_program(
      e2e_derive_binary(), {"-c27C256", "-u2000-7FFF", "pad.bin", "-oout.xcl"});
  expect_clean_exit(derived, 0);
  EXPECT_NE(box.read("out.xcl").find("\r\n#free 2000-7FFF\r\n"), std::string::npos);
  const E2eResult verified = box.run_program(
      e2e_check_binary(), {"-q", "-xout.xcl", "-iout.hex", "-vpad.bin"});
  expect_clean_exit(verified, 0);
  EXPECT_EQ(verified.out, "pad.bin: note: holds the image: 32768 bytes, 0000 to 7FFF\n");
  std::string off = dump;
  // Address 0100 is below 2000, so it is compared. Flipping one bit makes the byte differ whatever
  // the generator put there.
  off[0x0100] = static_cast<char>(off[0x0100] ^ 0x01);
  ASSERT_TRUE(box.write("off.bin", off));
  const E2eResult differs = box.run_program(
      e2e_check_binary(), {"-q", "-xout.xcl", "-iout.hex", "-voff.bin"});
  // A difference ends the checker with 1, where the refusals of derive above end with 2.
  EXPECT_EQ(differs.exit_code, 1);
  EXPECT_NE(differs.out.find("0100"), std::string::npos) << differs.out;
}

}  // namespace
