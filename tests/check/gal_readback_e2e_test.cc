// gal_readback_e2e_test.cc - fusemill-check -v of a GAL read back as a JEDEC file: the real binary,
// its findings whole, on maps fusemill-derive wrote and on the faults a read-back shows.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e_helper.h"

namespace {

// A 256 x 4 decoder: D3 active low, the others a select each.
std::string decoder_dump() {
  std::string bytes(256, '\0');
  for (unsigned a = 0; a < 256; ++a) {
    unsigned value = ((a & 0x1F) < 20 ? 1u << ((a >> 5) & 3) : 0u) & 7u;
    if (!((a & 3) == 3 && (a & 0x80))) value |= 8;
    bytes[a] = static_cast<char>(value);
  }
  return bytes;
}

// The fuse number `fuse` of an L-field file turned, its checksums made
// right again (or left as they were).
std::string with_fuse_turned(std::string jed, unsigned fuse, bool fix_checksums) {
  const std::size_t etx = jed.find('\x03');
  // The L field holding the fuse: "L<5 digits> " then the row.
  char field[16];
  std::snprintf(field, sizeof field, "L%05u ", fuse / 32 * 32);
  const std::size_t at = jed.find(field);
  if (at == std::string::npos) return "";
  char& bit = jed[at + 7 + fuse % 32];
  const bool was = bit == '1';
  bit = was ? '0' : '1';
  if (!fix_checksums) return jed;
  const std::size_t c = jed.rfind("\nC", etx);
  unsigned sum = 0;
  std::sscanf(jed.c_str() + c + 2, "%4X", &sum);
  const unsigned weight = 1u << (fuse % 8);
  sum = (was ? sum - weight : sum + weight) & 0xFFFFu;
  char digits[8];
  std::snprintf(digits, sizeof digits, "%04X", sum);
  jed.replace(c + 2, 4, digits);
  unsigned total = 0;
  for (std::size_t k = 0; k <= etx; ++k) total += static_cast<unsigned char>(jed[k]);
  std::snprintf(digits, sizeof digits, "%04X", total & 0xFFFFu);
  jed.replace(etx + 1, 4, digits);
  return jed;
}

TEST(GalReadbackE2e, ReadBackFaultsAreFoundAndSaid) {
  E2eSandbox box;
  ASSERT_TRUE(box.write("u12.bin", decoder_dump()));
  ASSERT_EQ(box.run_program(e2e_derive_binary(), {"-c82S129", "-ou12.xcl", "u12.bin"}).exit_code, 0);
  ASSERT_EQ(box.run_program(e2e_derive_binary(), {"-c82S129", "-gGAL16V8", "-ou12.jed", "u12.bin"})
                .exit_code,
            0);
  const std::string jed = box.read("u12.jed");
  // Row 0 is D0's (pin 19) first term: its fuse of column 0 (pin 2) turned.
  const unsigned fuse = 0;
  struct Case {
    const char* why;
    std::string bytes;
    const char* out;
    int code;
  };
  const Case cases[] = {
      {"the map derive wrote verifies", jed,
       "u.jed: note: the GAL16V8's map, simple mode, gives the image at every one of its 256 "
       "addresses\n",
       0},
      {"a fuse blown that shouldn't be, checksums made right: the logic differs",
       with_fuse_turned(jed, fuse, true),
       "u.jed: error: D0 on pin 19 differs from the image at 12 addresses: 0004, 0006, 0008, "
       "000A, 000C, 000E, 0084, 0086, ...\n",
       1},
      {"the same fuse with the checksums as they were",
       with_fuse_turned(jed, fuse, false),
       "u.jed: error: the fuse checksum C1C9F doesn't match the fuses, whose sum is 1C9E: the "
       "file was changed or cut after it was written\n"
       "u.jed: error: the transmission checksum 9C50 doesn't match the bytes from STX to ETX, "
       "whose sum is 9C4F: the file was changed after it was written (its line ends too count)\n"
       "u.jed: error: D0 on pin 19 differs from the image at 12 addresses: 0004, 0006, 0008, "
       "000A, 000C, 000E, 0084, 0086, ...\n",
       1},
      {"line ends changed to LF after the checksum was taken",
       without_cr(jed),
       "u.jed: error: the transmission checksum 9C50 doesn't match the bytes from STX to ETX, "
       "whose sum is 977D: the file was changed after it was written (its line ends too count)\n"
       "u.jed: note: the GAL16V8's map, simple mode, gives the image at every one of its 256 "
       "addresses\n",
       1},
      {"a secured chip reads all one state",
       "\x02\r\nread back\r\n*QP20*QF2194*G1*F0*C0000*\r\n\x03" "0000",
       "u.jed: error: the GAL16V8 is secured: its fuses read all one state with the security fuse "
       "set, so this read-back shows nothing of its logic\n",
       1},
      {"registered mode", with_fuse_turned(with_fuse_turned(jed, 2192, true), 2193, true),
       "u.jed: error: pin 19 is a registered output: it holds a flip-flop's state, no logic of "
       "the address lines alone, which a PROM's image can't describe\n",
       1},
      {"a header that names another device than QF's",
       "\x02GAL22V10 read back*QF2194*F0*\x03" "0000",
       "u.jed: error: the header names the GAL22V10, but QF2194 is the GAL16V8's fuse count: the "
       "map is of another device\n"
       "u.jed: error: SYN and AC0 are both 0: a mode no data sheet defines\n",
       1},
      {"no GAL's fuse count", "\x02hdr*QF100*F0*\x03" "0000",
       "u.jed: error: QF100 is no GAL's fuse count: a GAL16V8 has 2194, a GAL20V8 2706, a "
       "GAL22V10 5892\n",
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    ASSERT_TRUE(box.write("u.jed", c.bytes));
    const E2eResult run = box.run_program(e2e_check_binary(), {"-q", "-xu12.xcl", "-iu.hex", "-vu.jed"});
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.exit_code, c.code);
  }
}

// A read-back whose enable term lost a literal: the output is driven where
// the PROM's would float.
TEST(GalReadbackE2e, AWrongEnableTermIsAnErrorNamingThePin) {
  E2eSandbox box;
  ASSERT_TRUE(box.write("en.xcl",
                        "-ien.hex\n#chip 82S123\n#name D0 /RAM\n#enable /CE1 CE2\nA4 D0\n"
                        "A4! A3 | A2 | A1 | A0 | D1\n"));
  ASSERT_EQ(box.run_program(e2e_derive_binary(), {"-gGAL16V8", "-oen.jed", "-xen.xcl"}).exit_code, 0);
  const std::string jed = box.read("en.jed");
  ASSERT_NE(jed.find("\r\npin 7 = /CE1\r\n"), std::string::npos);
  E2eResult run = box.run_program(e2e_check_binary(), {"-q", "-xen.xcl", "-ven.jed"});
  EXPECT_EQ(run.out,
            "en.jed: note: the GAL16V8's map, complex mode, gives the image at every one of its 32 "
            "addresses\n");
  EXPECT_EQ(run.exit_code, 0);
  // Pin 19's enable row is row 0; pin 7 is column pair 10 in complex
  // mode, its complement (active low) column 21.
  ASSERT_TRUE(box.write("bad.jed", with_fuse_turned(jed, 21, true)));
  run = box.run_program(e2e_check_binary(), {"-q", "-xen.xcl", "-vbad.jed"});
  EXPECT_EQ(run.out,
            "bad.jed: error: D0 /RAM on pin 19 is driven while /CE1 (pin 7) is inactive, at 32 "
            "addresses: the enable term of pin 19 is wrong\n");
  EXPECT_EQ(run.exit_code, 1);
}

// Without a pin table in its header, the design's #pin lines say which
// pin is which; a line they leave out is said.
TEST(GalReadbackE2e, PinsFromTheDesignWhereTheHeaderHasNone) {
  E2eSandbox box;
  const std::string design =
      "#chip 82S123\n#name D0 /RAM\n#pin 14 /RAM\n#pin 3 A0\n#pin 2 A1\n#pin 4 A2\n#pin 5 A3\n"
      "#pin 6 A4\nA4 D0\n";
  ASSERT_TRUE(box.write("d.xcl", design));
  ASSERT_EQ(box.run_program(e2e_derive_binary(), {"-gGAL16V8", "-od.jed", "-xd.xcl"}).exit_code, 0);
  std::string jed = box.read("d.jed");
  // The header cut to its first line, the checksum left as it is.
  const std::size_t first = jed.find("\r\n", 3);
  const std::size_t star = jed.find('*');
  ASSERT_TRUE(first != std::string::npos && star != std::string::npos);
  jed.erase(first + 2, star - first - 2);
  ASSERT_TRUE(box.write("nohead.jed", jed));
  E2eResult run = box.run_program(e2e_check_binary(), {"-q", "-xd.xcl", "-id.hex", "-vnohead.jed"});
  EXPECT_EQ(run.out,
            "nohead.jed: error: the transmission checksum "
            + jed.substr(jed.find('\x03') + 1, 4) + " doesn't match the bytes from STX to ETX, "
            "whose sum is " + [&] {
              unsigned total = 0;
              for (std::size_t k = 0; k <= jed.find('\x03'); ++k)
                total += static_cast<unsigned char>(jed[k]);
              char digits[8];
              std::snprintf(digits, sizeof digits, "%04X", total & 0xFFFFu);
              return std::string(digits);
            }() + ": the file was changed after it was written (its line ends too count)\n"
            "nohead.jed: note: the GAL16V8's map, simple mode, gives the image at every one of "
            "its 32 addresses\n");
  ASSERT_TRUE(box.write("d2.xcl", "#chip 82S123\n#name D0 /RAM\n#pin 14 /RAM\nA4 D0\n"));
  run = box.run_program(e2e_check_binary(), {"-q", "-xd2.xcl", "-id.hex", "-vnohead.jed"});
  EXPECT_NE(run.out.find("nohead.jed: error: A0 has no pin in the design's #pin lines: the "
                         "read-back can't be simulated\n"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(run.exit_code, 1);
}

}  // namespace
