// derive_e2e_test.cc - fusemill-derive, the real binary in a fresh directory:
// its response file run through the real fusemill and fusemill-check, whole
// outputs and exit codes, and every error at its place.
#include <cstdint>
#include <filesystem>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "derive/pla_reader.h"
#include "derive/progress_line.h"
#include "dump/readback.h"
#include "dump/readback_samples.h"
#include "e2e_helper.h"
#include "platform/file_stream.h"

namespace {

// Ends in a slash, so a file name can be added directly.
const std::string SET = std::string(FUSEMILL_SOURCE_DIR) + "/tests/derive/pla/";

// Lets an image be compared with a dump held in a string, zero bytes included, since both ends are
// given and no terminator is looked for.
std::string as_text(const std::vector<std::uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// The size of the random images that take the minimizer longest. A run on
// 64 KiB of random bytes takes seconds natively and minutes under the
// sanitizers; there, and under Wine, whose runs are the same code on
// another platform layer, 8 KiB go through the same steps, the threads of
// each bit included. The progress line needs a run well over its delay:
// 16 KiB under the sanitizers.
std::uint32_t largest_random_round_trip() {
#ifdef FUSEMILL_SANITIZED_PROGRAMS
  return 8192;
#else
  return e2e_target_windows() ? 8192 : 65536;
#endif
}

std::uint32_t long_random_run() {
#ifdef FUSEMILL_SANITIZED_PROGRAMS
  return 16384;
#else
  return 65536;
#endif
}

// The input derived into design.xcl, then run through fusemill into
// image.hex and through fusemill-check: the check clean, the derive with
// the exit code given (1 where the input has a warning). Returns the image
// fusemill made.
std::vector<std::uint8_t> round_trip(const E2eSandbox& box, const std::vector<std::string>& args,
                                     int code = 0) {
  std::vector<std::string> derive = args;
  derive.push_back("-odesign.xcl");
  const E2eResult derived = box.run_program(e2e_derive_binary(), derive);
  EXPECT_EQ(derived.exit_code, code) << derived.err;
  const E2eResult made = box.run({"-xdesign.xcl", "-iimage.hex"});
  EXPECT_EQ(made.exit_code, 0) << made.out;
  const E2eResult checked = box.run_program(e2e_check_binary(), {"-q", "-xdesign.xcl", "-iimage.hex"});
  EXPECT_EQ(checked.exit_code, 0) << checked.out;
  EXPECT_EQ(checked.out, "");
  std::string line;
  std::istringstream lines(box.read("design.xcl"));
  while (std::getline(lines, line)) EXPECT_LE(line.size(), 256u) << line;  // CR included
  const std::string image = hex_file_image(box.read("image.hex"));
  return std::vector<std::uint8_t>(image.begin(), image.end());
}

TEST(DeriveE2e, ShowThatADecoderDumpComesBackAsItsEquations) {
  // A 6502 board's selects from A15..A13 of the bus on A2..A0 of a 32 x 8
  // PROM: /RAM (D0) below 8000, /IO (D1) at 8000-9FFF, /ROM (D2) from E000.
  E2eSandbox box;
  std::string dump;
  for (unsigned address = 0; address < 32; ++address) {
    const unsigned top = address & 7;
    std::uint8_t byte = 0xFF;
    if (top < 4) byte &= 0xFE;
    if (top == 4) byte &= 0xFD;
    if (top == 7) byte &= 0xFB;
    dump += static_cast<char>(byte);
  }
  ASSERT_TRUE(box.write("decoder.bin", dump));
  const E2eResult run = box.run_program(e2e_derive_binary(), {"-c82S123", "decoder.bin"});
  expect_clean_exit(run, 0);
  EXPECT_EQ(run.out,
            "# fusemill-derive 1.0 from decoder.bin (binary dump)\n"
            "# 32 addresses, A0 to A4, x 8 bits\n"
            "# 10 terms, 7 literals, 66 characters of strings\n"
            "#chip 82S123\n"
            "# D0 = A2\n"
            "A2D0\n"
            "# D1 = !A2 | A1 | A0\n"  // three terms, shorter than !(A2 & !A1 & !A0)
            "A2!A1|A0|D1\n"
            "# D2 = !(A2 & A1 & A0)\n"
            "A2A1&A0&!D2\n"
            "# D3 = 1\n"
            "A4A4!|D3\n"
            "# D4 = 1\n"
            "A4A4!|D4\n"
            "# D5 = 1\n"
            "A4A4!|D5\n"
            "# D6 = 1\n"
            "A4A4!|D6\n"
            "# D7 = 1\n"
            "A4A4!|D7\n");
  ASSERT_TRUE(box.write("design.xcl", run.out));
  ASSERT_EQ(box.run({"-xdesign.xcl", "-iimage.hex"}).exit_code, 0);
  EXPECT_EQ(hex_file_image(box.read("image.hex")), dump);
}

TEST(DeriveE2e, RandomImagesOfEverySizeComeBackByteForByte) {
  std::mt19937 random(20261225);
  for (std::uint32_t size = 2; size <= largest_random_round_trip(); size *= 2) {
    SCOPED_TRACE(size);
    E2eSandbox box;
    std::string dump(size, '\0');
    for (char& byte : dump) byte = static_cast<char>(random() & 0xFF);
    ASSERT_TRUE(box.write("dump.bin", dump));
    EXPECT_EQ(as_text(round_trip(box, {"dump.bin"})), dump);
  }
}

// The comparison includes the length, which matters most here. A constant image needs no address
// line for its values, so its size has to be carried by a string that names the top line, or the
// image would come back too short.
TEST(DeriveE2e, SparseAndConstantImagesComeBackByteForByte) {
  const struct {
    const char* why;
    std::string dump;
  } cases[] = {
      {"no 1 at all: one string that only sizes the image", std::string(1024, '\0')},
      {"every bit 1: written plainly", std::string(64, '\xFF')},
      {"a single 1 at the top address", std::string(255, '\0') + '\x80'},
      {"the top line in no equation", std::string(2048, '\x5A')},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.why);
    E2eSandbox box;
    ASSERT_TRUE(box.write("dump.bin", row.dump));
    EXPECT_EQ(as_text(round_trip(box, {"dump.bin"})), row.dump);
  }
}

// "A1A1!&" is A1 and not A1, which is 0 at every address. The string sets no bit, but naming A1
// makes the image four addresses long. It counts as 8 characters though no term or literal is
// counted.
TEST(DeriveE2e, AnImageWithNoOneIsSizedByOneString) {
  E2eSandbox box;
  ASSERT_TRUE(box.write("blank.bin", std::string(4, '\0')));
  const E2eResult run = box.run_program(e2e_derive_binary(), {"blank.bin"});
  expect_clean_exit(run, 0);
  EXPECT_EQ(run.out,
            "# fusemill-derive 1.0 from blank.bin (binary dump)\n"
            "# 4 addresses, A0 to A1, x 8 bits\n"
            "# 0 terms, 0 literals, 8 characters of strings\n"
            "# D0 = 0\n# D1 = 0\n# D2 = 0\n# D3 = 0\n# D4 = 0\n# D5 = 0\n# D6 = 0\n# D7 = 0\n"
            "# sizes the image to 4 addresses and sets nothing\n"
            "A1A1!&D0\n");
}

// Bit, term and literal each come to 1 and lose their plural, while the 2 addresses and 4
// characters keep theirs.
TEST(DeriveE2e, TheHeaderCountsOneInTheSingular) {
  E2eSandbox box;
  ASSERT_TRUE(box.write("one.pla", ".i 1\n.o 1\n1 1\n.e\n"));  // one bit, one term, one literal
  const E2eResult run = box.run_program(e2e_derive_binary(), {"one.pla"});
  expect_clean_exit(run, 0);
  EXPECT_EQ(run.out,
            "# fusemill-derive 1.0 from one.pla (PLA table)\n"
            "# 2 addresses, A0 to A0, x 1 bit\n"
            "# 1 term, 1 literal, 4 characters of strings\n"
            "# D0 = A0\nA0D0\n");
}

// Every function of the public set, a group of eight outputs at a time:
// what fusemill makes of the strings is the table at every address that is
// not a don't-care.
TEST(DeriveE2e, EveryPublicFunctionComesBackThroughFusemill) {
  const char* const names[] = {
      "5xp1", "9sym", "Z5xp1", "al2", "alcom", "alu1", "alu2", "alu3", "alu4", "amd",
      "apex4", "apla", "b10", "b11", "b12", "b2", "b9", "br1", "br2", "bw",
      "check", "check2", "clip", "clpl", "con1", "dc1", "dc2", "dekoder", "dist", "dk17",
      "dk27", "dk48", "ex1010", "ex5", "exp", "exps", "f51m", "gary", "inc", "intb",
      "lin_rom", "luc", "m1", "m2", "m3", "m4", "max1024", "max128", "max46", "max512",
      "misex1", "misex3", "misex3c", "mlp4", "mp2d", "newapla", "newapla1", "newapla2",
      "newbyte", "newcond", "newcpla1", "newcpla2", "newcwp", "newill", "newtag", "newtpla",
      "newtpla1", "newtpla2", "newxcpla1", "p82", "pdc", "pope_rom", "prom1", "prom2", "rd53",
      "rd73", "rd84", "risc", "root", "ryy6", "sao2", "sex", "spla", "sqn", "sqr6",
      "squar5", "t3", "t4", "t481", "table3", "test2", "test3", "tms", "wim", "xor5"};
  unsigned groups = 0;
  for (const char* name : names) {
    SCOPED_TRACE(name);
    const std::string path = SET + name + ".pla";
    InputFile file(path.c_str(), FileMode::RAW);
    ASSERT_TRUE(file.is_open()) << path;
    PlaTable table;
    List<FileFinding> findings;
    ASSERT_TRUE(read_pla(file.stream(), table, findings));
    std::vector<const PlaOutput*> columns;
    for (ListNode<PlaOutput>* node = table.columns.head(); node; node = node->next)
      columns.push_back(&node->element);
    for (unsigned first = 0; first < table.outputs; first += 8) {
      SCOPED_TRACE(first);
      const unsigned count = table.outputs - first < 8 ? table.outputs - first : 8;
      E2eSandbox box;
      bool warned = false;
      for (ListNode<FileFinding>* node = findings.head(); node; node = node->next)
        warned = warned || node->element.severity == Severity::WARNING;
      const std::vector<std::uint8_t> image =
          round_trip(box, {"-b" + std::to_string(first), path}, warned ? 1 : 0);
      ASSERT_EQ(image.size(), std::size_t{1} << table.inputs);
      for (unsigned c = 0; c < count; ++c) {
        const PlaOutput& output = *columns[first + c];
        const unsigned bit = count - 1 - c;  // the leftmost column is the highest bit
        std::uint32_t wrong = 0;
        for (std::uint32_t address = 0; address < image.size(); ++address) {
          if (output.dc.get(address)) continue;
          if (((image[address] >> bit) & 1u) != (output.on.get(address) ? 1u : 0u)) ++wrong;
        }
        EXPECT_EQ(wrong, 0u) << "column " << first + c;
      }
      ++groups;
    }
  }
  EXPECT_GT(groups, 95u);
}

TEST(DeriveE2e, EveryErrorNamesItsPlaceAndWritesNothing) {
  const struct {
    std::vector<std::string> args;
    const char* err;
  } cases[] = {
      {{"-q"},  // no such option
       "argument 1:1: error: unknown option; fusemill-derive --help lists them\n-q\n^\n"},
      {{"-o", "out.xcl"},  // the family's style: letter and value in one argument
       "argument 1:1: error: its value stands in the same argument, with no blank: -oout.xcl"
       "\n-o\n^\n"},
      {{"-c", "82S129", "n.bin"},  // the value typed apart is hinted as the one argument meant
       "argument 1:1: error: its value stands in the same argument, with no blank: -c82S129"
       "\n-c\n^\n"},
      {{"-c", "-r0-1"},  // an option after it is no value typed apart: the examples
       "argument 1:1: error: its value stands in the same argument, with no blank: -oout.xcl, "
       "-r2000-23ff\n-c\n^\n"},
      {{"-r"},
       "argument 1:1: error: its value stands in the same argument, with no blank: -oout.xcl, "
       "-r2000-23ff\n-r\n^\n"},
      {{"-kelf", "three.bin"},
       "argument 1:3: error: unknown kind; give pla, hex, srec or bin\n-kelf\n  ^\n"},
      {{"-r10-2", "good.hex"},  // FROM above TO
       "argument 1:3: error: not an address range: give FROM-TO in hexadecimal, FROM at most "
       "TO\n-r10-2\n  ^\n"},
      {{"-r10:20", "good.hex"},  // a ':' is no digit
       "argument 1:5: error: not an address range: give FROM-TO in hexadecimal, FROM at most "
       "TO\n-r10:20\n    ^\n"},
      {{"good.hex", "three.bin"},  // a second read of the chip that is no dump
       "three.bin: error: a binary dump of 3 bytes; a chip holds a power of two from 2 to 65536: "
       "take its piece with -r<from>-<to>\n"},
      {{"-xd.xcl", "good.hex"}, "fusemill-derive: error: two inputs: a FILE and -x; give one\n"},
      {{"-c2716"}, "fusemill-derive: error: no input: name a dump or a PLA table, or a design "
                   "with -x<file>\n"},
      {{"missing.bin"}, "missing.bin: error: can't read the file: No such file or directory\n"},
      {{"-xmissing.xcl"}, "missing.xcl: error: can't read the file: No such file or directory\n"},
      {{"three.bin"},
       "three.bin: error: a binary dump of 3 bytes; a chip holds a power of two from 2 to "
       "65536: take its piece with -r<from>-<to>\n"},
      {{"-r0-2", "four.bin"},
       "four.bin: error: the slice -r0000-0002 holds 3 addresses; a chip holds a power of two "
       "from 2 to 65536\n"},
      {{"-r2-5", "four.bin"},
       "four.bin: error: the slice ends at 0005, beyond the dump's last address 0003\n"},
      {{"badsum.hex"}, "badsum.hex:1: error: bad checksum 0F, expected F2\n"},
      {{"-ksrec", "good.hex"},
       "good.hex: error: not S-records: its first bytes that are not blank are no 'S' and a "
       "digit\n"},
      {{"-khex", "three.bin"},  // "abc": text, and no ':'; no note of a binary reading
       "three.bin: error: not Intel HEX: its first byte that is not blank is no ':'\n"},
      {{"high.hex"},
       "high.hex: error: the dump reaches address 10001, beyond the 64 KiB of 16 address lines: "
       "take the chip's piece with -r<from>-<to>\n"},
      {{"-c27C999", "four.bin"},
       "fusemill-derive: error: no chip \"27C999\" in the table: fusemill-check --chips lists "
       "it\n"},
      {{"-c82S123", "big.bin"},  // 64 bytes for a 32 x 8 part
       "fusemill-derive: error: the dump holds 64 addresses and the 82S123 32\n"},
      {{"wide.pla"},
       "wide.pla: error: the table has 9 outputs and a PROM 8 data bits: pick the 8 columns "
       "from one with -b<first> (0 at the left: -b0, -b8, ...)\n"},
      {{"-b9", "wide.pla"}, "wide.pla: error: -b9: the table's output columns are 0 to 8\n"},
      {{"-b0", "four.bin"},  // an option that means nothing for the input is no slip to pass over
       "fusemill-derive: error: -b picks the columns of a PLA table; four.bin is a dump: leave "
       "it out\n"},
      {{"-r0-1", "wide.pla"},
       "fusemill-derive: error: -r takes a slice of a chip's dump; wide.pla is a PLA table: "
       "leave it out\n"},
      {{"-kbin", "-xbad.xcl"},
       "fusemill-derive: error: -k names the kind of FILE, not of a design; bad.xcl is a "
       "design: leave it out\n"},
      {{"-xbad.xcl"},
       "bad.xcl: error: the string \"A0 A1 D0\" ends fusemill's run with \"stack residue "
       "error\"\n"},
      {{"-xnone.xcl"},
       "none.xcl: error: no string names an address line A0 to Af: fusemill finds no image "
       "size\n"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.args.front());
    E2eSandbox box;
    ASSERT_TRUE(box.write("three.bin", "abc"));
    ASSERT_TRUE(box.write("four.bin", "abcd"));
    ASSERT_TRUE(box.write("big.bin", std::string(64, 'x')));
    ASSERT_TRUE(box.write("good.hex", ":0400000001020304F2\n:00000001FF\n"));
    ASSERT_TRUE(box.write("badsum.hex", ":04000000010203040F\n:00000001FF\n"));
    // Address 10001 through an extended linear address of 0001.
    ASSERT_TRUE(box.write("high.hex", ":020000040001F9\n:0100010055A9\n:00000001FF\n"));
    ASSERT_TRUE(box.write("wide.pla", ".i 2\n.o 9\n11 111111111\n.e\n"));
    ASSERT_TRUE(box.write("bad.xcl", "A0 A1 D0\n"));
    ASSERT_TRUE(box.write("none.xcl", "AF D0\n"));
    std::vector<std::string> args = row.args;
    args.push_back("-oout.xcl");
    const E2eResult run = box.run_program(e2e_derive_binary(), args);
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.err, row.err);
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(box.exists("out.xcl"));
  }
}

TEST(DeriveE2e, DontCaresFromTheDumpTheBoardAndTheChipAreFree) {
  E2eSandbox box;
  // Two records of a 2 KiB EPROM's dump; the board never drives 0400 up.
  ASSERT_TRUE(box.write("gap.hex", ":0200100055AAEF\n:00000001FF\n"));
  const E2eResult run = box.run_program(e2e_derive_binary(), {"-c2716", "-u400-7ff", "gap.hex"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.err,
            "gap.hex: note: 30 of the 32 addresses are in no record: taken as don't-cares\n"
            "fusemill-derive: note: the dump's records lie below 0020; the 2716's addresses from "
            "there to 07FF are taken as don't-cares\n");
  EXPECT_EQ(run.out,
            "# fusemill-derive 1.0 from gap.hex (Intel HEX dump)\n"
            "# 2048 addresses, A0 to Aa, x 8 bits\n"
            "# 8 terms, 8 literals, 43 characters of strings\n"
            "#chip 2716\n"
            "#free 0000-000F\n#free 0012-07FF\n"
            "# D0 = !A0\nA0!AaAa!|&D0\n# D1 = A0\nA0D1\n# D2 = !A0\nA0!D2\n# D3 = A0\nA0D3\n"
            "# D4 = !A0\nA0!D4\n# D5 = A0\nA0D5\n# D6 = !A0\nA0!D6\n# D7 = A0\nA0D7\n");
  // A 4-bit part: only D0 to D3 are written, the upper bits are free.
  std::string dump(256, '\xF0');
  for (unsigned address = 0; address < 256; ++address) dump[address] |= address & 1 ? 0x5 : 0xA;
  ASSERT_TRUE(box.write("prom.bin", dump));
  const E2eResult narrow = box.run_program(e2e_derive_binary(), {"-c82S129", "prom.bin"});
  expect_clean_exit(narrow, 0);
  EXPECT_NE(narrow.out.find(", x 4 bits\n"), std::string::npos) << narrow.out;
  EXPECT_EQ(narrow.out.find("D4"), std::string::npos) << narrow.out;
  // S-records: a header, one data record at 0000, the end.
  ASSERT_TRUE(box.write("dump.srec", "S00600004844521B\nS107000001020304EE\nS9030000FC\n"));
  EXPECT_EQ(as_text(round_trip(box, {"dump.srec"})), "\x01\x02\x03\x04");
  // A slice of a larger dump, re-based at 0.
  std::string big(8192, '\0');
  big[0x2000 - 0x1000 + 5] = 1;
  ASSERT_TRUE(box.write("big.bin", big));
  std::vector<std::uint8_t> image = round_trip(box, {"-r1000-13ff", "big.bin"});
  ASSERT_EQ(image.size(), 1024u);
  EXPECT_EQ(as_text(image), big.substr(0x1000, 1024));
}

TEST(DeriveE2e, ADesignIsWrittenShorterWithItsDirectives) {
  E2eSandbox box;
  ASSERT_TRUE(box.write("long.xcl",
                        "# a decoder written the long way\n"
                        "#chip 82S123\n#name A4 CPU_A15\n#name D0 /RAM\n"
                        "#expect 00-0F /RAM=active\n"
                        "A4 ! ! A3 A3 ! | & D0\n"
                        "A4 A3 & A4 A3 ! & | ! D1\n"));
  const E2eResult run = box.run_program(e2e_derive_binary(), {"-xlong.xcl", "-oshort.xcl"});
  expect_clean_exit(run, 0);
  EXPECT_EQ(run.out, "");
  // The file goes through fusemill's store: CR LF, as fusemill's own files.
  EXPECT_EQ(box.read("short.xcl"),
            "# fusemill-derive 1.0 from long.xcl (design)\r\n"
            "# 32 addresses, A0 to A4, x 8 bits\r\n"
            "# 2 terms, 2 literals, 9 characters of strings\r\n"
            "#chip 82S123\r\n#name A4 CPU_A15\r\n#name D0 /RAM\r\n"
            "#expect 0000-000F /RAM=active\r\n"
            "# D0 /RAM = CPU_A15\r\nA4D0\r\n# D1 = !CPU_A15\r\nA4!D1\r\n"
            "# D2 = 0\r\n# D3 = 0\r\n# D4 = 0\r\n# D5 = 0\r\n# D6 = 0\r\n# D7 = 0\r\n");
  ASSERT_EQ(box.run({"-xlong.xcl", "-ilong.hex"}).exit_code, 0);
  ASSERT_EQ(box.run({"-xshort.xcl", "-ishort.hex"}).exit_code, 0);
  EXPECT_EQ(box.read("short.hex"), box.read("long.hex"));
  const E2eResult checked = box.run_program(e2e_check_binary(), {"-q", "-xshort.xcl", "-ishort.hex"});
  EXPECT_EQ(checked.exit_code, 0) << checked.out;
}

TEST(DeriveE2e, WhatIsCarriedChecksCleanAndWhatIsLeftOutIsANote) {
  const std::string long_name(220, 'S');
  std::string fifty_bits = "#expect 1";
  for (int k = 0; k < 49; ++k) fifty_bits += " D0=1";
  const char* const note = "fusemill-derive: note: ";
  const struct {
    const char* why;
    const char* file;
    std::string input;
    std::vector<std::string> options;
    std::string err;      // every note, in order
    std::string carried;  // lines the output holds, each ending in CR LF
  } cases[] = {
      {"a vector near the line rule is written as it was: four-digit addresses would pass it",
       "d.xcl", fifty_bits + "\nA0D0\n", {}, "", fifty_bits + "\r\n"},
      {"a long name is written whole, as its vector names it", "d.xcl",
       "#name D0 " + long_name + "\n#expect 1 " + long_name + "=1\nA0D0\n", {}, "",
       "#name D0 " + long_name + "\r\n#expect 0001 " + long_name + "=1\r\n"},
      {"a name of control bytes is left out, with its vector", "d.xcl",
       "#name D0 s\x01\n#expect 1 s\x01=1\nA0D0\n", {},
       std::string(note) + "the name of D0 holds a control byte or a blank: D0 is written unnamed\n" +
           note + "the vector \"#expect 0001 s\\x01=1\" names no data bit of the file written: it "
                  "is left out\n",
       "# D0 = A0\r\n"},
      {"names that differ in control bytes alone", "c.pla",
       ".i 1\n.o 2\n.ob s\x01 s\x02\n0 11\n1 01\n.e\n", {},
       std::string(note) + "the name of D0 holds a control byte or a blank: D0 is written unnamed\n" +
           note + "the name of D1 holds a control byte or a blank: D1 is written unnamed\n",
       "# D0 = 1\r\nA0A0!|D0\r\n# D1 = !A0\r\n"},
      {"a table's repeated name stays on its first pin", "x.pla",
       ".i 1\n.o 2\n.ob x x\n0 11\n1 01\n.e\n", {},
       std::string(note) + "the name of D1 is the name of another pin already: D1 is written "
                           "unnamed\n",
       "#name D0 x\r\n# D0 x = 1\r\n"},
      {"the chip by the table's name, however -c spelled it", "x.pla",
       ".i 1\n.o 1\n0 1\n1 0\n.e\n", {"-c82S129" + std::string(195, 'N')}, "",
       "#chip 82S129\r\n"},
      {"a vector that fails on the image is left out", "d.xcl",
       "#expect 0 D0=1\n#expect 1 D0=1\nA0 D0\n", {},
       std::string(note) + "the vector \"#expect 0000 D0=1\" doesn't hold for the image: it is left "
                           "out\n",
       "#expect 0001 D0=1\r\n"},
      {"a vector of the CPU's addresses is carried with its bus", "d.xcl",
       "#bus A0 A12\n#expect cpu 1000 D0=1\nA0 D0\n", {}, "",
       "#bus A0 A12\r\n#expect cpu 1000 D0=1\r\n"},
      {"a vector of the CPU's addresses needs a bus", "d.xcl",
       "#expect cpu 1000 D0=1\nA0 D0\n", {},
       std::string(note) + "the vector \"#expect cpu 1000 D0=1\" gives a CPU's addresses, and "
                           "no bus that takes them is carried: it is left out\n",
       "# D0 = A0\r\n"},
      {"a chip without the bit a vector gives", "d.xcl",
       "#chip 82S129\n#expect 1 D5=0\nA0 D0\n", {},
       std::string(note) + "the vector \"#expect 0001 D5=0\" names a data bit that isn't written: "
                           "it is left out\n",
       "#chip 82S129\r\n"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.why);
    E2eSandbox box;
    ASSERT_TRUE(box.write(row.file, row.input));
    std::vector<std::string> args = row.options;
    const bool design = std::string(row.file).find(".xcl") != std::string::npos;
    args.push_back(design ? std::string("-x") + row.file : std::string(row.file));
    args.push_back("-oout.xcl");
    const E2eResult run = box.run_program(e2e_derive_binary(), args);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.err, row.err);
    const std::string written = box.read("out.xcl");
    EXPECT_NE(written.find(row.carried), std::string::npos) << written;
    ASSERT_EQ(box.run({"-xout.xcl", "-iout.hex"}).exit_code, 0);
    const E2eResult checked =
        box.run_program(e2e_check_binary(), {"-q", "-xout.xcl", "-iout.hex"});
    EXPECT_EQ(checked.exit_code, 0);
    EXPECT_EQ(checked.out, "");
  }
}

// The user's text in a message: a chip, a file name, a design's option or
// string; its control bytes are shown as \xNN, never sent raw.
TEST(DeriveE2e, ControlBytesOfTheUsersTextReachNoTerminalRaw) {
  const struct {
    const char* why;
    std::vector<std::string> args;
    std::string err;
    const char* posix_only = nullptr;
  } cases[] = {
      {"a chip not in the table", {"-c27\x1B[2J", "-xd.xcl"},
       "fusemill-derive: error: no chip \"27\\x1B[2J\" in the table: fusemill-check --chips lists "
       "it\n"},
      {"an option that means nothing for the input", {"-b1", "b\x1Bx.bin"},
       "fusemill-derive: error: -b picks the columns of a PLA table; b\\x1Bx.bin is a dump: leave "
       "it out\n",
       "a file name with a control byte"},
      // Windows refuses the name itself, before it looks for its folder.
      {"an output that can't be written", {"-ono/\x1B[2J", "-xd.xcl"},
       std::string("fusemill-derive: error: can't write no/\\x1B[2J: ") +
           (e2e_target_windows() ? "Invalid argument\n" : "No such file or directory\n")},
      {"a design's option", {"-xo.xcl"},
       "o.xcl: error: fusemill stops at the option \"-q\\x1B[2J\": check the design with "
       "fusemill-check\n"},
      {"a design's failing string", {"-xs.xcl"},
       "s.xcl: error: the string \"A0 D0 \\x1B !\" ends fusemill's run with \"stack underflow "
       "error\"\n"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.why);
    if (e2e_skip_row(row.why, row.posix_only)) continue;
    E2eSandbox box;
    ASSERT_TRUE(box.write("d.xcl", "A0 D0\n"));
    ASSERT_TRUE(box.write("o.xcl", "A0 D0\n-q\x1B[2J\n"));
    ASSERT_TRUE(box.write("s.xcl", "A0 D0 \x1B !\n"));
    if (!e2e_target_windows()) {
      ASSERT_TRUE(box.write("b\x1Bx.bin", "\x01\x02"));
    }
    const E2eResult run = box.run_program(e2e_derive_binary(), row.args);
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.err, row.err);
    EXPECT_EQ(run.out, "");
  }
}

// A table of millions of bad lines is told by its first findings of each
// kind and a count of the rest; names past its count are counted, not kept.
TEST(DeriveE2e, ATableOfMillionsOfFindingsCostsInProportionToItsSize) {
  E2E_POSIX_ONLY("the peak memory of a run");
  std::string before;
  for (int k = 0; k < 8388603; ++k) before += "x\n";
  std::string keywords = ".i 1\n.o 1\n";
  for (int k = 0; k < 4194300; ++k) keywords += ".zz\n";
  keywords += "0 1\n.e\n";
  std::string names = ".i 1\n.o 1\n.ilb";
  for (int k = 0; k < 8388000; ++k) names += " a";
  names += "\n0 1\n.e\n";
  std::string shown_names = ".ilb";  // the line as a finding shows it: 100 columns at most
  for (int k = 0; k < 46; ++k) shown_names += " a";
  const struct {
    const char* why;
    const std::string* bytes;
    int code;
    std::string last;  // the last lines on standard error
  } cases[] = {
      {"lines before .i, 8 million of them", &before, 2,
       "big.pla: error: no .i line: not a PLA table\n"
       "big.pla: note: 8388553 more findings in this file are left out (0 errors, 0 warnings, "
       "8388553 notes)\n"},
      {"an unknown keyword, 4 million times", &keywords, 1,
       "big.pla: note: 4194250 more findings in this file are left out (0 errors, 4194250 "
       "warnings, 0 notes)\n"},
      {"8 million names for one input", &names, 0,
       "big.pla:3:1: note: .ilb gives 8388000 names for 1 inputs: they are ignored\n" +
           shown_names + " ...\n^\n"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.why);
    E2eSandbox box;
    ASSERT_TRUE(box.write("big.pla", *row.bytes));
    const E2eResult run =
        box.run_program(e2e_derive_binary(), {"-kpla", "big.pla"}, e2e_bounded_memory());
    EXPECT_EQ(run.exit_code, row.code);
    ASSERT_GE(run.err.size(), row.last.size());
    EXPECT_EQ(run.err.substr(run.err.size() - row.last.size()), row.last);
    expect_cost_in_proportion(run, row.bytes->size(), 5);
  }
}

TEST(DeriveE2e, UsageHelpAndVersion) {
  E2eSandbox box;
  const E2eResult bare = box.run_program(e2e_derive_binary(), {});
  expect_clean_exit(bare, 0);
  EXPECT_EQ(bare.out.rfind("usage   : fusemill-derive [options] FILE [FILE...]\n", 0), 0u) << bare.out;
  const E2eResult help = box.run_program(e2e_derive_binary(), {"--help"});
  expect_clean_exit(help, 0);
  EXPECT_EQ(help.out, bare.out);
  const E2eResult version = box.run_program(e2e_derive_binary(), {"--version"});
  expect_clean_exit(version, 0);
  EXPECT_EQ(version.out, "fusemill-derive 1.0\n");
}

TEST(DeriveE2e, AWarningIsExitCodeOneAndTheFileIsStillWritten) {
  E2eSandbox box;
  ASSERT_TRUE(box.write("four.bin", "abcd"));
  const E2eResult run = box.run_program(e2e_derive_binary(), {"-u100-1ff", "four.bin"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err,
            "fusemill-derive: warning: -u0100-01FF lies beyond the image's last address 0003: "
            "nothing marked (its addresses count from the chip's 0)\n");
  ASSERT_TRUE(box.write("design.xcl", run.out));
  ASSERT_EQ(box.run({"-xdesign.xcl", "-iimage.hex"}).exit_code, 0);
  EXPECT_EQ(hex_file_image(box.read("image.hex")), "abcd");
}

// A dump saved as S-records is read as such and named so, by content and
// by -ksrec.
// With -o, a warning's run writes no file: make stops at it again, where it
// would go on with a file newer than the dump. An old file keeps its bytes.
TEST(DeriveE2e, AWarningWritesNoOutputFileAndKeepsTheOldOne) {
  E2eSandbox box;
  ASSERT_TRUE(box.write("four.bin", "abcd"));
  const std::string note = "fusemill-derive: note: nothing written to out.xcl, for the warning above";
  const std::string warning =
      "fusemill-derive: warning: -u0100-01FF lies beyond the image's last address 0003: "
      "nothing marked (its addresses count from the chip's 0)\n";
  const E2eResult fresh = box.run_program(e2e_derive_binary(), {"-u100-1ff", "-oout.xcl", "four.bin"});
  EXPECT_EQ(fresh.exit_code, 1);
  EXPECT_EQ(fresh.err, warning + note + "\n");
  EXPECT_EQ(fresh.out, "");
  EXPECT_FALSE(box.exists("out.xcl"));
  ASSERT_TRUE(box.write("out.xcl", "the old design\n"));
  const E2eResult kept = box.run_program(e2e_derive_binary(), {"-u100-1ff", "-oout.xcl", "four.bin"});
  EXPECT_EQ(kept.exit_code, 1);
  EXPECT_EQ(kept.err, warning + note + ": the file keeps what it held\n");
  EXPECT_EQ(box.read("out.xcl"), "the old design\n");
  // Mended, the run writes it.
  const E2eResult mended = box.run_program(e2e_derive_binary(), {"-oout.xcl", "four.bin"});
  expect_clean_exit(mended, 0);
  EXPECT_EQ(box.read("out.xcl").substr(0, 29), "# fusemill-derive 1.0 from fo");
}

// A PLA whose .ilb gives a wrong count of names: a note, since mending it
// means editing a table the user didn't write; the file is written.
TEST(DeriveE2e, APlaWithAWrongCountOfNamesIsANote) {
  E2eSandbox box;
  ASSERT_TRUE(box.write("t.pla", ".i 2\n.o 1\n.ilb a b c\n11 1\n.e\n"));
  const E2eResult run = box.run_program(e2e_derive_binary(), {"-ot.xcl", "t.pla"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.err,
            "t.pla:3:1: note: .ilb gives 3 names for 2 inputs: they are ignored\n.ilb a b c\n^\n");
  EXPECT_TRUE(box.exists("t.xcl"));
}

// A dump saved as S-records is read as such and named so, by content and
// by -ksrec.
TEST(DeriveE2e, AnSRecordDumpIsReadAndNamedAsOne) {
  // Both ways of choosing the kind run on one file, and the header has to name the same kind for
  // both.
  E2eSandbox box;
  // S1 at 0000: 00 00 00 01 (D0 = A0 & A1); S9: the end.
  ASSERT_TRUE(box.write("and.s19", "S107000000000001F7\r\nS9030000FC\r\n"));
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"and.s19"}, std::vector<std::string>{"-ksrec", "and.s19"}}) {
    const E2eResult run = box.run_program(e2e_derive_binary(), args);
    expect_clean_exit(run, 0);
    // Takes the first line with its line feed. Without any line feed, npos + 1 wraps to 0 and the
    // piece is empty, so the comparison fails as it should.
    EXPECT_EQ(run.out.substr(0, run.out.find('\n') + 1),
              "# fusemill-derive 1.0 from and.s19 (S-record dump)\n");
  }
}

// srecord's converter writes a count record and no end record: its dump
// is whole, and derives as the same bytes in Intel HEX do.
TEST(DeriveE2e, WhatSrecCatWritesIsAWholeDump) {
  if (e2e_find_program("srec_cat").empty()) GTEST_SKIP() << "srecord (srec_cat) is not installed";
  E2eSandbox box;
  ASSERT_TRUE(box.write("and.hex", ":0400000000000001FB\r\n:00000001FF\r\n"));
  const E2eResult converted =
      box.run_program("srec_cat", {"and.hex", "-Intel", "-o", "and.s19", "-Motorola"});
  ASSERT_EQ(converted.exit_code, 0) << converted.err;
  const E2eResult from_hex = box.run_program(e2e_derive_binary(), {"and.hex"});
  expect_clean_exit(from_hex, 0);
  const E2eResult run = box.run_program(e2e_derive_binary(), {"and.s19"});
  expect_clean_exit(run, 0);
  const std::string header = "# fusemill-derive 1.0 from and.s19 (S-record dump)\n";
  ASSERT_EQ(run.out.substr(0, header.size()), header);
  EXPECT_EQ(run.out.substr(header.size()), from_hex.out.substr(from_hex.out.find('\n') + 1));
}

// A flash part's dump is larger than 16 address lines reach: its low
// 64 KiB are the design's, said so; a smaller dump is no dump of that chip.
TEST(DeriveE2e, AFlashPartsDumpGivesItsLow64KiB) {
  E2eSandbox box;
  std::string flash(131072, '\xFF');
  for (std::size_t address = 0; address < 65536; ++address) flash[address] = address & 1 ? 1 : 0;
  ASSERT_TRUE(box.write("flash.bin", flash));
  const E2eResult run = box.run_program(e2e_derive_binary(), {"-cSST39SF010A", "flash.bin"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.err,
            "flash.bin: note: the dump of the SST39SF010 holds 131072 bytes: its low 65536, the "
            "most 16 address lines reach, are taken, as -r0-FFFF would; -r10000-1FFFF takes the "
            "next 64 KiB\n");
  EXPECT_EQ(run.out,
            "# fusemill-derive 1.0 from flash.bin (binary dump)\n"
            "# 65536 addresses, A0 to Af, x 8 bits\n"
            "# 1 term, 1 literal, 11 characters of strings\n"
            "#chip SST39SF010\n"  // the table's name, however -c spelled it
            "# D0 = A0\n"
            "A0AfAf!|&D0\n"
            "# D1 = 0\n# D2 = 0\n# D3 = 0\n# D4 = 0\n# D5 = 0\n# D6 = 0\n# D7 = 0\n");
  ASSERT_TRUE(box.write("low.bin", flash.substr(0, 8192)));
  const E2eResult small = box.run_program(e2e_derive_binary(), {"-cAT29C040", "low.bin"});
  EXPECT_EQ(small.exit_code, 2);
  EXPECT_EQ(small.err,
            "fusemill-derive: error: the dump holds 8192 addresses and the AT29C040 524288, of "
            "which a design takes the low 65536\n");
}

// A 4-bit chip read by an 8-bit programmer: D4 to D7 read one value
// everywhere. The strings stay as they are; a note names the chip and -c.
TEST(DeriveE2e, AFourBitChipReadAsEightBitsIsNoted) {
  // D0 to D3 follow the top four address lines, so that no part repeats.
  const auto dump = [](std::size_t size, unsigned upper, bool mixed) {
    std::string bytes(size, '\0');
    for (std::size_t a = 0; a < size; ++a) {
      const unsigned high = mixed && a == 3 ? 0x50u : upper;
      bytes[a] = static_cast<char>(high | ((a * 16 / size) & 0xFu));
    }
    return bytes;
  };
  const struct {
    std::string bytes;
    std::vector<std::string> options;
    const char* err;
    const char* why;
  } cases[] = {
      {dump(256, 0xF0, false), {},
       "fusemill-derive: note: D4 to D7 read 1 at every address: a 4-bit chip (82S129, 256 x 4) "
       "read as 8 bits? give -c82S129\n",
       "upper bits read 1"},
      {dump(512, 0x00, false), {},
       "fusemill-derive: note: D4 to D7 read 0 at every address: a 4-bit chip (82S131, 512 x 4) "
       "read as 8 bits? give -c82S131\n",
       "upper bits read 0"},
      {dump(256, 0xF0, true), {}, "", "upper bits that differ: an 8-bit chip"},
      {dump(64, 0xF0, false), {}, "", "no 4-bit chip of 64 addresses"},
      {dump(256, 0xF0, false), {"-c82S129"}, "", "the chip given"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    E2eSandbox box;
    ASSERT_TRUE(box.write("n.bin", c.bytes));
    std::vector<std::string> args = c.options;
    args.push_back("n.bin");
    const E2eResult run = box.run_program(e2e_derive_binary(), args);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.err, c.err);
  }
  // The strings are written as they would be without the note.
  E2eSandbox box;
  ASSERT_TRUE(box.write("n.bin", dump(256, 0xF0, false)));
  const E2eResult run = box.run_program(e2e_derive_binary(), {"n.bin"});
  EXPECT_EQ(run.out,
            "# fusemill-derive 1.0 from n.bin (binary dump)\n"
            "# 256 addresses, A0 to A7, x 8 bits\n"
            "# 8 terms, 4 literals, 48 characters of strings\n"
            "# D0 = A4\nA4D0\n# D1 = A5\nA5D1\n# D2 = A6\nA6D2\n# D3 = A7\nA7D3\n"
            "# D4 = 1\nA7A7!|D4\n# D5 = 1\nA7A7!|D5\n# D6 = 1\nA7A7!|D6\n# D7 = 1\nA7A7!|D7\n");
}

// A smaller chip's image in a larger dump: padded with blank bytes, or
// repeated where the chip doesn't decode the upper lines. A note gives the
// slice that holds it; nothing is noted where a slice or a chip is given.
TEST(DeriveE2e, ADumpLargerThanItsImageIsNotedWithTheSliceThatHoldsIt) {
  // No part of it repeats: byte a mixes a's low and high bits.
  const auto image = [](std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t a = 0; a < size; ++a) bytes[a] = static_cast<char>((a * 5) ^ (a >> 5));
    return bytes;
  };
  std::string repeated;
  for (int k = 0; k < 64; ++k) repeated += image(32);
  const struct {
    std::string bytes;
    std::vector<std::string> options;
    const char* err;
    const char* why;
  } cases[] = {
      {image(1024) + std::string(3072, '\xFF'), {},
       "fusemill-derive: note: the 3072 bytes from 0400 read FF: a 1 KiB image in a larger dump? "
       "-r0-3FF takes it alone\n",
       "padded with FF"},
      {image(8192) + std::string(24576, '\xFF'), {},
       "fusemill-derive: note: the 24576 bytes from 2000 read FF: an 8 KiB image in a larger "
       "dump? -r0-1FFF takes it alone\n",
       "an 8 KiB image in a 27C256's dump"},
      {image(200) + std::string(1848, '\0'), {},
       "fusemill-derive: note: the 1792 bytes from 0100 read 00: a 256-byte image in a larger "
       "dump? -r0-FF takes it alone\n",
       "padded with 00 from below a power of two: the slice is the power of two above"},
      {repeated, {},
       "fusemill-derive: note: the dump repeats its first 32 bytes 64 times: the chip decodes A0 "
       "to A4 alone; -r0-1F\n",
       "an 82S123 read as a 2716"},
      {std::string(2048, '\xFF'), {}, "", "blank: no image to slice"},
      {image(2048), {}, "", "an image of the whole dump"},
      {repeated, {"-r0-7FF"}, "", "a slice given"},
      {image(1024) + std::string(1024, '\xFF'), {"-c2716"}, "", "a chip given"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    E2eSandbox box;
    ASSERT_TRUE(box.write("dump.bin", c.bytes));
    std::vector<std::string> args = c.options;
    args.push_back("dump.bin");
    const E2eResult run = box.run_program(e2e_derive_binary(), args);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.err, c.err);
  }
}

// Every reason the system gives for a file it can't read or write is told,
// in the same words on every platform.
TEST(DeriveE2e, TheSystemsReasonForAFileIsTold) {
  E2eSandbox box;
  ASSERT_TRUE(box.write("four.bin", "abcd"));
  ASSERT_TRUE(std::filesystem::create_directory(box.file("adir")));
  const struct {
    std::vector<std::string> args;
    const char* err;
  } cases[] = {
      {{"adir"}, "adir: error: can't read the file: Is a directory\n"},
      {{"-xadir"}, "adir: error: can't read the file: Is a directory\n"},
      {{"-oadir", "four.bin"}, "fusemill-derive: error: can't write adir: Is a directory\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.front());
    const E2eResult run = box.run_program(e2e_derive_binary(), c.args);
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "");
  }
  E2E_POSIX_ONLY("/dev/full, file size limits and user rights");
  const E2eResult full = box.run_program(e2e_derive_binary(), {"-o/dev/full", "four.bin"});
  EXPECT_EQ(full.exit_code, 2);
  EXPECT_EQ(full.err, "fusemill-derive: error: can't write /dev/full: No space left on device\n");
  // The strings of 4 KiB of random bytes are far longer than 1 KiB.
  std::string random_bytes;
  std::uint32_t seed = 1;
  for (int i = 0; i < 4096; ++i) {
    seed = seed * 1103515245u + 12345u;
    random_bytes += static_cast<char>(seed >> 24);
  }
  ASSERT_TRUE(box.write("random.bin", random_bytes));
  E2eRunOptions small;
  small.file_size = 1024;
  const E2eResult large =
      box.run_program(e2e_derive_binary(), {"-oout.xcl", "random.bin"}, small);
  EXPECT_EQ(large.exit_code, 2);
  EXPECT_NE(large.err.find("fusemill-derive: error: can't write out.xcl: File too large\n"),
            std::string::npos)
      << large.err;
  EXPECT_FALSE(box.exists("out.xcl"));
  ASSERT_TRUE(box.write("locked.bin", "abcd"));
  namespace fs = std::filesystem;
  fs::permissions(box.file("locked.bin"), fs::perms::none);
  E2eResult locked;
  if (!e2e_running_as_root()) {
    locked = box.run_program(e2e_derive_binary(), {"locked.bin"});
  } else if (!e2e_find_program("setpriv").empty()) {
    // Root reads any file: the run as nobody is refused, by the file's
    // mode alone, its directory open to all.
    fs::permissions(box.path(), fs::perms::owner_all | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read |
                                    fs::perms::others_exec);
    locked = box.run_program("setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups",
                                         e2e_derive_binary(), "locked.bin"});
  } else {
    GTEST_SKIP() << "running as root without setpriv: a mode-0 file is still readable";
  }
  EXPECT_EQ(locked.exit_code, 2);
  EXPECT_EQ(locked.err, "locked.bin: error: can't read the file: Permission denied\n");
}

// One flipped bit in a decoder's dump gives a term for its address alone
// beside terms of many: a note asks for another read. Either way the flip
// goes, and only where the rest of the cover is large.
TEST(DeriveE2e, AFlippedBitInADumpIsNoted) {
  // D<n> selects the n-th eighth of 1 KiB: a 3-to-8 decoder on A7 to A9.
  const auto decoder = [](std::size_t flip, unsigned bit) {
    std::string bytes(1024, '\0');
    for (std::size_t a = 0; a < bytes.size(); ++a) bytes[a] = static_cast<char>(1u << (a >> 7));
    if (bit < 8) bytes[flip] = static_cast<char>(bytes[flip] ^ (1u << bit));
    return bytes;
  };
  const struct {
    std::string bytes;
    const char* err;
    const char* why;
  } cases[] = {
      {decoder(0x123, 0),
       "fusemill-derive: note: D0 has a term for address 0123 alone: a flipped bit in the dump? "
       "read the chip again\n",
       "a 1 where the decoder has 0"},
      {decoder(0x2C5, 5),
       "fusemill-derive: note: D5 has a term for address 02C5 alone: a flipped bit in the dump? "
       "read the chip again\n",
       "a 0 where the decoder has 1: a hole in its cover of 1s"},
      {decoder(0, 8), "", "the decoder whole"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    E2eSandbox box;
    ASSERT_TRUE(box.write("dec.bin", c.bytes));
    const E2eResult run = box.run_program(e2e_derive_binary(), {"dec.bin"});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.err, c.err);
  }
}

TEST(DeriveE2e, AnOutputThatCantBeWrittenIsExitCodeTwo) {
  E2eSandbox box;
  ASSERT_TRUE(box.write("four.bin", "abcd"));
  const E2eResult missing = box.run_program(e2e_derive_binary(), {"-onodir/out.xcl", "four.bin"});
  EXPECT_EQ(missing.exit_code, 2);
  EXPECT_EQ(missing.err,
            "fusemill-derive: error: can't write nodir/out.xcl: No such file or directory\n");
  EXPECT_EQ(missing.out, "");
  E2E_POSIX_ONLY("/dev/full and a POSIX shell");
  const E2eResult full = box.run_program(
      "/bin/sh", {"-c", "\"$0\" \"$@\" > /dev/full", e2e_derive_binary(), "four.bin"});
  EXPECT_EQ(full.exit_code, 2);
  EXPECT_EQ(full.err, "fusemill-derive: error: can't write the output: No space left on device\n");
}

// Intel HEX or S-records (S1, S9) of the image, 16 bytes a line.
std::string dump_text(const std::vector<std::uint8_t>& image, bool srecords) {
  static const char digits[] = "0123456789ABCDEF";
  std::string text;
  const auto put = [&](unsigned byte, unsigned& sum) {
    text += digits[(byte >> 4) & 15];
    text += digits[byte & 15];
    sum += byte;
  };
  for (std::size_t at = 0; at < image.size(); at += 16) {
    const unsigned length = image.size() - at < 16 ? static_cast<unsigned>(image.size() - at) : 16;
    unsigned sum = 0;
    text += srecords ? "S1" : ":";
    put(srecords ? length + 3 : length, sum);
    put(static_cast<unsigned>(at >> 8), sum);
    put(static_cast<unsigned>(at & 0xFF), sum);
    if (!srecords) put(0, sum);
    for (unsigned i = 0; i < length; ++i) put(image[at + i], sum);
    unsigned check = 0;
    put(srecords ? ~sum & 0xFF : (0x100 - (sum & 0xFF)) & 0xFF, check);
    text += '\n';
  }
  text += srecords ? "S9030000FC\n" : ":00000001FF\n";
  return text;
}

// A dying chip read several times: reads that agree go on, reads that
// differ list their unstable bits and write nothing, unless -u marks them
// free.
TEST(DeriveE2e, SeveralReadsOfOneChipMustAgree) {
  std::string good(256, '\0');
  for (std::size_t a = 0; a < good.size(); ++a) good[a] = static_cast<char>((a * 5) ^ (a >> 5));
  std::string weak = good;
  weak[0x23] = static_cast<char>(weak[0x23] ^ 0x08);
  weak[0x40] = static_cast<char>(weak[0x40] ^ 0x81);
  std::string many = good;
  for (std::size_t a = 0; a < 20; ++a) many[a] = static_cast<char>(many[a] ^ 0x02);
  const struct {
    std::vector<std::string> args;
    int code;
    const char* err;
    const char* why;
  } cases[] = {
      {{"a.bin", "b.bin", "c.hex"}, 0, "fusemill-derive: note: 3 reads agree\n",
       "three reads, one in Intel HEX"},
      {{"a.bin", "b.bin", "weak.bin", "-odesign.xcl"}, 2,
       "fusemill-derive: error: the 3 reads differ at 2 addresses: weak cells read differently "
       "from read to read; nothing written (-u marks free the addresses the board never reads)\n"
       "fusemill-derive: error: address 0023: D3 unstable: reads AE in a.bin, AE in b.bin and A6 "
       "in weak.bin\n"
       "fusemill-derive: error: address 0040: D7, D0 unstable: reads 42 in a.bin, 42 in b.bin and "
       "C3 in weak.bin\n",
       "a weak cell"},
      {{"-u23-23", "-u40-4F", "a.bin", "weak.bin", "-odesign.xcl"}, 0,
       "fusemill-derive: note: 2 reads agree but at 2 addresses that -u marks free\n",
       "the unstable addresses marked free"},
      {{"a.bin", "many.bin"}, 2,
       "fusemill-derive: error: the 2 reads differ at 20 addresses: weak cells read differently "
       "from read to read; nothing written (-u marks free the addresses the board never reads)\n",
       "more than the list holds: the rest counted"},
      {{"a.bin", "small.bin"}, 2,
       "fusemill-derive: error: small.bin holds 128 addresses and a.bin 256: no reads of one "
       "chip\n",
       "another size"},
      {{"t.pla", "a.bin"}, 2,
       "fusemill-derive: error: several inputs are reads of one chip's dump; t.pla is a PLA "
       "table: give it alone\n",
       "a table is no read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    E2eSandbox box;
    ASSERT_TRUE(box.write("a.bin", good));
    ASSERT_TRUE(box.write("b.bin", good));
    ASSERT_TRUE(box.write("weak.bin", weak));
    ASSERT_TRUE(box.write("many.bin", many));
    ASSERT_TRUE(box.write("small.bin", good.substr(0, 128)));
    ASSERT_TRUE(box.write("t.pla", ".i 1\n.o 1\n1 1\n.e\n"));
    ASSERT_TRUE(box.write("c.hex", dump_text(std::vector<std::uint8_t>(good.begin(), good.end()),
                                             false)));
    const E2eResult run = box.run_program(e2e_derive_binary(), c.args);
    EXPECT_EQ(run.exit_code, c.code);
    if (std::string(c.why).find("more than") != std::string::npos) {
      EXPECT_EQ(run.err.substr(0, std::string(c.err).size()), c.err);
      EXPECT_EQ(run.err.substr(run.err.rfind("fusemill-derive: ")),
                "fusemill-derive: note: 4 more unstable addresses\n");
    } else {
      EXPECT_EQ(run.err, c.err);
    }
    // Nothing is written where the reads differ.
    EXPECT_EQ(box.exists("design.xcl"), c.code == 0 && c.args.back() == "-odesign.xcl");
  }
}

// The unstable addresses name each read: a control byte of a name is shown
// escaped there, as in every other finding, never sent to the terminal.
TEST(DeriveE2e, AnUnstableAddressShowsAReadsNameEscaped) {
  E2E_POSIX_ONLY("a control byte in a file name");
  std::string good(256, '\0');
  for (std::size_t a = 0; a < good.size(); ++a) good[a] = static_cast<char>((a * 5) ^ (a >> 5));
  std::string weak = good;
  weak[0x23] = static_cast<char>(weak[0x23] ^ 0x08);
  E2eSandbox box;
  ASSERT_TRUE(box.write("a.bin", good));
  ASSERT_TRUE(box.write("w\x1b[2J.bin", weak));
  const E2eResult run = box.run_program(e2e_derive_binary(), {"a.bin", "w\x1b[2J.bin"});
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(run.err,
            "fusemill-derive: error: the 2 reads differ at 1 address: weak cells read differently "
            "from read to read; nothing written (-u marks free the addresses the board never "
            "reads)\n"
            "fusemill-derive: error: address 0023: D3 unstable: reads AE in a.bin and A6 in "
            "w\\x1B[2J.bin\n");
}

TEST(DeriveE2e, AnInputReadThroughAPipeOrAFifoGivesWhatItsFileGives) {
  E2E_POSIX_ONLY("pipes and FIFOs named as files");
  // Byte a of a counting image is a: D0 = A0 and so on, quick to derive,
  // and every record tells where it lies.
  std::vector<std::uint8_t> count(65536);
  for (std::size_t at = 0; at < count.size(); ++at) count[at] = static_cast<std::uint8_t>(at);
  // It repeats its first 256 bytes, and is noted for it.
  const char* const kRepeats =
      "fusemill-derive: note: the dump repeats its first 256 bytes 256 times: the chip decodes A0 "
      "to A7 alone; -r0-FF\n";
  const std::vector<std::uint8_t> small(count.begin(), count.begin() + 4);
  std::string two_halves(65536, '\x01');
  two_halves += std::string(65536, '\x02');
  std::string table = ".i 16\n.o 1\n";
  for (unsigned address = 0; address < 8192; ++address) {
    for (int bit = 15; bit >= 0; --bit) table += (address >> bit) & 1 ? '1' : '0';
    table += address & 1 ? " 1\n" : " 0\n";
  }
  table += ".e\n";
  const struct {
    const char* why;
    std::vector<std::string> options;  // before the input's name
    std::string bytes;
    const char* shows;  // a line of the output that only the whole input gives
    const char* err;    // what the whole input is noted for
  } cases[] = {
      {"binary beyond the first 64 KiB", {"-r0-FFFF"}, two_halves, "# D0 = 1\n", ""},
      {"a small binary", {}, as_text(small), "# D1 = A1\n", ""},
      {"HEX whose lines go past 64 KiB", {}, dump_text(count, false), "# D7 = A7\n", kRepeats},
      {"a small HEX", {}, dump_text(small, false), "# D1 = A1\n", ""},
      {"S-records past 64 KiB", {}, dump_text(count, true), "# D7 = A7\n", kRepeats},
      {"a small S-record dump", {"-ksrec"}, dump_text(small, true), "# D1 = A1\n", ""},
      {"a PLA past 64 KiB", {}, table, "# D0 = !(Af | Ae | Ad | !A0)\n", ""},
      {"a small PLA", {"-kpla"}, ".i 2\n.o 1\n01 1\n11 1\n.e\n", "# D0 = A0\n", ""},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.why);
    const auto expect_exit = [&row](const E2eResult& run) {
      EXPECT_EQ(run.exit_code, 0);
      EXPECT_EQ(run.term_signal, 0);
      EXPECT_FALSE(run.timed_out);
      EXPECT_EQ(run.err, row.err);
    };
    E2eSandbox box;
    ASSERT_TRUE(box.write("dump.in", row.bytes));
    std::vector<std::string> args = row.options;
    args.push_back("dump.in");
    const E2eResult named = box.run_program(e2e_derive_binary(), args);
    expect_exit(named);
    EXPECT_NE(named.out.find(row.shows), std::string::npos) << named.out;

    E2eRunOptions feed;
    feed.stdin_bytes = row.bytes;
    feed.timeout_seconds = 60;  // a second open of a FIFO waits for ever
    args.back() = "/dev/stdin";
    const E2eResult piped = box.run_program(e2e_derive_binary(), args, feed);
    expect_exit(piped);
    std::string expected = named.out;
    const std::size_t name = expected.find("dump.in");
    ASSERT_NE(name, std::string::npos);
    expected.replace(name, 7, "/dev/stdin");
    EXPECT_EQ(piped.out, expected);

    E2eSandbox fifo_box;
    feed.fifo_name = "dump.in";
    args.back() = "dump.in";
    const E2eResult fed = fifo_box.run_program(e2e_derive_binary(), args, feed);
    expect_exit(fed);
    EXPECT_EQ(fed.out, named.out);
  }
}

TEST(DeriveE2e, ADesignReadThroughAPipeOrAFifoGivesWhatItsFileGives) {
  E2E_POSIX_ONLY("pipes and FIFOs named as files");
  const std::string design = "# a comment\nA0 A1 & D0\n#name D0 both\nA1 D1\n";
  E2eSandbox box;
  ASSERT_TRUE(box.write("design.in", design));
  const E2eResult named = box.run_program(e2e_derive_binary(), {"-xdesign.in"});
  expect_clean_exit(named, 0);
  EXPECT_NE(named.out.find("#name D0 both\n"), std::string::npos) << named.out;
  E2eRunOptions feed;
  feed.stdin_bytes = design;
  feed.timeout_seconds = 60;
  const E2eResult piped = box.run_program(e2e_derive_binary(), {"-x/dev/stdin"}, feed);
  expect_clean_exit(piped, 0);
  std::string expected = named.out;
  expected.replace(expected.find("design.in"), 9, "/dev/stdin");
  EXPECT_EQ(piped.out, expected);
  E2eSandbox fifo_box;
  feed.fifo_name = "design.in";
  const E2eResult fed = fifo_box.run_program(e2e_derive_binary(), {"-xdesign.in"}, feed);
  expect_clean_exit(fed, 0);
  EXPECT_EQ(fed.out, named.out);
}

TEST(DeriveE2e, ACompleteTableOfSixteenInputsAndAllItsOutputsIsRead) {
  // Every row, CR LF ends: over 17 MiB. Column c is input c % 16, so the
  // last eight columns are A7 down to A0.
  std::string table = ".i 16\r\n.o 256\r\n";
  table.reserve(65536 * 275 + 64);
  for (unsigned address = 0; address < 65536; ++address) {
    std::string inputs;
    for (int bit = 15; bit >= 0; --bit) inputs += (address >> bit) & 1 ? '1' : '0';
    table += inputs;
    table += ' ';
    for (unsigned column = 0; column < 256; ++column) table += inputs[column % 16];
    table += "\r\n";
  }
  table += ".e\r\n";
  ASSERT_GT(table.size(), 17u << 20);
  E2eSandbox box;
  ASSERT_TRUE(box.write("full.pla", table));
  const E2eResult run = box.run_program(e2e_derive_binary(), {"-b248", "full.pla"});
  expect_clean_exit(run, 0);
  std::string expected =
      "# fusemill-derive 1.0 from full.pla (PLA table)\n"
      "# 65536 addresses, A0 to Af, x 8 bits\n"
      "# 8 terms, 8 literals, 39 characters of strings\n"
      "# D0 = A0\n"
      "A0AfAf!|&D0\n";  // Af named, so that fusemill sizes the image to 64 KiB
  for (unsigned bit = 1; bit < 8; ++bit) {
    const std::string line = "A" + std::to_string(bit);
    expected += "# D" + std::to_string(bit) + " = " + line + "\n" + line + "D" +
                std::to_string(bit) + "\n";
  }
  EXPECT_EQ(run.out, expected);
}

TEST(DeriveE2e, AnOutputThatNamesTheInputIsRefusedAndTheInputKept) {
  const std::string dump("\x00\x01\x02\x03", 4);
  const std::string design = "A0 D0\n";
  const struct {
    const char* why;
    std::vector<std::string> args;
    const char* err;
    const char* posix_only;
  } cases[] = {
      {"the same name", {"-oself.bin", "self.bin"},
       "fusemill-derive: error: -oself.bin names the input self.bin: it would be written over; "
       "nothing written, give -o another name\n",
       nullptr},
      {"another spelling", {"-osub/../self.bin", "self.bin"},
       "fusemill-derive: error: -osub/../self.bin names the input self.bin: it would be written "
       "over; nothing written, give -o another name\n",
       nullptr},
      {"a hard link of the input", {"-otwin.bin", "self.bin"},
       "fusemill-derive: error: -otwin.bin names the input self.bin: it would be written over; "
       "nothing written, give -o another name\n",
       "hard links"},
      {"a symbolic link to the input", {"-olink.bin", "self.bin"},
       "fusemill-derive: error: -olink.bin names the input self.bin: it would be written over; "
       "nothing written, give -o another name\n",
       "symbolic links"},
      {"the design read", {"-xself.xcl", "-oself.xcl"},
       "fusemill-derive: error: -oself.xcl names the input self.xcl: it would be written over; "
       "nothing written, give -o another name\n",
       nullptr},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.why);
    if (e2e_skip_row(row.why, row.posix_only)) continue;
    E2eSandbox box;
    ASSERT_TRUE(box.write("self.bin", dump));
    ASSERT_TRUE(box.write("self.xcl", design));
    ASSERT_TRUE(box.make_dir("sub"));
    ASSERT_TRUE(box.make_symlink("self.bin", "link.bin"));
    std::error_code error;
    std::filesystem::create_hard_link(box.file("self.bin"), box.file("twin.bin"), error);
    ASSERT_FALSE(error) << error.message();
    const std::set<std::string> before = box.entries();
    const E2eResult run = box.run_program(e2e_derive_binary(), row.args);
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.err, row.err);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(box.read("self.bin"), dump);
    EXPECT_EQ(box.read("self.xcl"), design);
    EXPECT_EQ(box.entries(), before);
  }
  // Another file of the same bytes is no input: written as asked.
  E2eSandbox box;
  ASSERT_TRUE(box.write("self.bin", dump));
  ASSERT_TRUE(box.write("copy.bin", dump));
  const E2eResult run = box.run_program(e2e_derive_binary(), {"-ocopy.bin", "self.bin"});
  expect_clean_exit(run, 0);
  EXPECT_EQ(box.read("copy.bin").substr(0, 16), "# fusemill-deriv");
}

TEST(DeriveE2e, AFileThatNeverEndsIsRefusedAtTheLimit) {
  E2E_POSIX_ONLY("/dev/zero");
  const struct {
    const char* kind;
    const char* err;
  } cases[] = {
      {"-kbin", "/dev/zero: error: larger than 16 MiB: no chip's dump\n"},
      {"-kpla",
       "/dev/zero: error: larger than 19070976 bytes: more than a complete table of 16 inputs "
       "and 256 outputs needs\n"},
      {"-khex",
       "/dev/zero: error: larger than 16 MiB, far more than any chip that an image of 16 address "
       "lines goes into holds: not read\n"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.kind);
    E2eSandbox box;
    const E2eResult run = box.run_program(e2e_derive_binary(), {row.kind, "/dev/zero"});
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.err, row.err);
    EXPECT_EQ(run.out, "");
  }
}

// A design is read up to 16 MiB, as every input is: /dev/zero as -x ends
// with the refusal, not with all memory taken.
TEST(DeriveE2e, ADesignOver16MiBIsRefused) {
  E2E_POSIX_ONLY("/dev/zero");
  E2eSandbox box;
  const std::string design = "A0 D0\n";
  ASSERT_TRUE(box.write("exact.xcl", padded_response_file(design, 16u << 20)));
  ASSERT_TRUE(box.write("over.xcl", padded_response_file(design, (16u << 20) + 1)));
  E2eRunOptions options;
#ifndef FUSEMILL_UNDER_ASAN
  options.address_space = 512u << 20;  // the whole of /dev/zero never fits
#endif
  for (const char* file : {"over.xcl", "/dev/zero"}) {
    SCOPED_TRACE(file);
    const E2eResult run =
        box.run_program(e2e_derive_binary(), {std::string("-x") + file}, options);
    EXPECT_EQ(run.err,
              std::string(file) + ": error: larger than 16 MiB: far more than a design needs\n");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.exit_code, 2);
  }
  const E2eResult exact = box.run_program(e2e_derive_binary(), {"-xexact.xcl"}, options);
  expect_clean_exit(exact, 0);
  EXPECT_EQ(exact.out.substr(0, 45), "# fusemill-derive 1.0 from exact.xcl (design)");
}

TEST(DeriveE2e, APlaRowReadsAsAPromTableIsWritten) {
  // Nine outputs: -b1 takes columns 1 to 8, the leftmost of them on D7.
  // Only row 10 (A1 = 1, A0 = 0) is 1, in column c = 1 + d for D(7 - d);
  // column 0, outside the group, is 1 everywhere and must not show.
  E2eSandbox box;
  ASSERT_TRUE(box.write("wide.pla",
                        ".i 2\n.o 9\n.ilb HI LO\n.ob z s7 s6 s5 s4 s3 s2 s1 s0\n"
                        "-- 100000000\n10 010000001\n.e\n"));
  const E2eResult run = box.run_program(e2e_derive_binary(), {"-b1", "wide.pla"});
  expect_clean_exit(run, 0);
  EXPECT_EQ(run.out,
            "# fusemill-derive 1.0 from wide.pla (PLA table)\n"
            "# 4 addresses, A0 to A1, x 8 bits\n"
            "# 2 terms, 4 literals, 16 characters of strings\n"
            "#name A1 HI\n#name A0 LO\n"
            "#name D0 s0\n#name D1 s1\n#name D2 s2\n#name D3 s3\n"
            "#name D4 s4\n#name D5 s5\n#name D6 s6\n#name D7 s7\n"
            "# D0 s0 = HI & !LO\nA1A0!&D0\n"
            "# D1 s1 = 0\n# D2 s2 = 0\n# D3 s3 = 0\n# D4 s4 = 0\n# D5 s5 = 0\n# D6 s6 = 0\n"
            "# D7 s7 = HI & !LO\nA1A0!&D7\n");
}

// The zeros of A1 & A0 are covered by !A1 and !A0, and the negated sum of the two is the same
// function. That makes 3 terms with D0's one, and 7 + 10 = 17 characters.
TEST(DeriveE2e, APhaseMarkOfZeroIsGivenByACoverOfTheZeros) {
  // Both columns are A1 & A0; the left one (D1) is marked 0, so it comes as
  // the negated cover of its 0s although the plain term is shorter.
  E2eSandbox box;
  ASSERT_TRUE(box.write("and.pla", ".i 2\n.o 2\n#.phase 01\n11 11\n.e\n"));
  const E2eResult run = box.run_program(e2e_derive_binary(), {"and.pla"});
  expect_clean_exit(run, 0);
  EXPECT_EQ(run.out,
            "# fusemill-derive 1.0 from and.pla (PLA table)\n"
            "# 4 addresses, A0 to A1, x 2 bits\n"
            "# 3 terms, 4 literals, 17 characters of strings\n"
            "# D0 = A1 & A0\nA1A0&D0\n"
            "# D1 = !(!A1 | !A0)\nA1!A0!|!D1\n");
  // The form of the strings may differ but the values may not: both bits are 1 at address 3 alone.
  EXPECT_EQ(round_trip(box, {"and.pla"}), std::vector<std::uint8_t>({0, 0, 0, 3}));

  // The parity of seven lines has 64 terms in either phase: its 0s don't
  // fit one line, so the mark can't be kept, and a note says so.
  std::string parity = ".i 7\n.o 1\n#.phase 0\n";
  for (unsigned row = 0; row < 128; ++row) {
    unsigned ones = 0;
    for (unsigned line = 0; line < 7; ++line) ones += row >> line & 1u;
    // Only rows with an odd number of ones are written, 64 of the 128; the rest of the table is 0.
    if (ones % 2 == 0) continue;
    // Counts down from 6 to 0, since the leftmost character of a row is the highest line. The test
    // comes before the decrement, so the unsigned counter can't wrap inside the loop.
    for (unsigned line = 7; line-- > 0;) parity += (row >> line & 1u) ? '1' : '0';
    parity += " 1\n";
  }
  ASSERT_TRUE(box.write("parity.pla", parity + ".e\n"));
  const E2eResult marked = box.run_program(e2e_derive_binary(), {"parity.pla"});
  // The mark is a wish about the form, so giving it up is a note and the exit code stays 0.
  EXPECT_EQ(marked.exit_code, 0);
  EXPECT_EQ(marked.err,
            "fusemill-derive: note: D0 is marked for a cover of its 0s, which takes more than "
            "one line: it is given by its 1s\n");
  // Checked against the parity worked out anew, so the fallback to the 1s is shown to give the
  // right values and not just a message.
  const std::vector<std::uint8_t> image = round_trip(box, {"parity.pla"});
  ASSERT_EQ(image.size(), 128u);
  for (unsigned address = 0; address < 128; ++address) {
    unsigned ones = 0;
    for (unsigned line = 0; line < 7; ++line) ones += address >> line & 1u;
    EXPECT_EQ(image[address], ones % 2) << address;
  }
}

// Dense random data gives many terms of equal worth, so any choice that hung on memory addresses
// or time would be likely to show as a difference.
TEST(DeriveE2e, TheSameInputGivesTheSameBytes) {
  std::mt19937 random(7);
  std::string dump(4096, '\0');
  for (char& byte : dump) byte = static_cast<char>(random() & 0xFF);
  E2eSandbox box;
  ASSERT_TRUE(box.write("dump.bin", dump));
  const E2eResult first = box.run_program(e2e_derive_binary(), {"dump.bin"});
  const E2eResult second = box.run_program(e2e_derive_binary(), {"dump.bin"});
  EXPECT_EQ(first.exit_code, 0);
  // Two runs that both print nothing would pass the comparison below, so there has to be some
  // output.
  EXPECT_FALSE(first.out.empty());
  EXPECT_EQ(second.out, first.out);
}

TEST(DeriveE2e, ALongRunShowsAProgressLineOnATerminalAlone) {
  E2E_POSIX_ONLY("a pseudo-terminal is no Windows console");
  const std::string missing = e2e_terminal_missing();
  if (!missing.empty()) GTEST_SKIP() << "no pseudo-terminal here: " << missing;
  // Dense random data: thousands of terms a bit, well over a second.
  std::mt19937 random(64);
  std::string dump(long_random_run(), '\0');
  for (char& byte : dump) byte = static_cast<char>(random() & 0xFF);
  E2eSandbox box;
  ASSERT_TRUE(box.write("dump.bin", dump));
  const E2eResult piped = box.run_program(e2e_derive_binary(), {"dump.bin"});
  E2eRunOptions terminal;
  terminal.stderr_terminal = true;
  const E2eResult shown = box.run_program(e2e_derive_binary(), {"dump.bin"}, terminal);

  // Standard output and the exit code are the same with and without one,
  // and a pipe gets the note alone.
  EXPECT_EQ(piped.exit_code, 0);
  EXPECT_EQ(shown.exit_code, piped.exit_code);
  EXPECT_FALSE(piped.out.empty());
  EXPECT_EQ(shown.out, piped.out);
  const std::string note = "fusemill-derive: note: D0 takes ";
  ASSERT_EQ(piped.err.compare(0, note.size(), note), 0) << piped.err;
  EXPECT_EQ(piped.err.find('\r'), std::string::npos);

  // On the terminal: progress lines, each from the start of the line, then
  // blanks over the longest and a return before the same note.
  const std::size_t at = shown.err.rfind(note);
  ASSERT_NE(at, std::string::npos) << shown.err;
  EXPECT_EQ(shown.err.substr(at), piped.err);
  const std::string before = shown.err.substr(0, at);
  ASSERT_FALSE(before.empty()) << "no progress line";
  ASSERT_EQ(before.front(), '\r');
  ASSERT_EQ(before.back(), '\r');
  std::vector<std::string> pieces;
  for (std::size_t start = 1; start < before.size();) {
    const std::size_t end = before.find('\r', start);
    pieces.push_back(before.substr(start, end - start));
    start = end + 1;
  }
  ASSERT_GE(pieces.size(), 2u);
  const std::string blanks = pieces.back();
  pieces.pop_back();
  unsigned last = 0;
  for (const std::string& piece : pieces) {
    SCOPED_TRACE(piece);
    bool known = false;
    for (unsigned done = last; done <= 16 && !known; ++done) {
      if (piece != progress_text(done, 8)) continue;
      known = true;
      last = done;
    }
    EXPECT_TRUE(known) << "not a progress line of a count at or above the one before";
    EXPECT_LE(piece.size(), blanks.size());
  }
  EXPECT_EQ(blanks, std::string(blanks.size(), ' '));
  EXPECT_EQ(e2e_as_on_a_terminal(shown.err), piped.err);
}

}  // namespace
