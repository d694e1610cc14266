// derive_e2e_test.cc - fusemill-derive, the real binary in a fresh directory:
// its response file run through the real fusemill and fusemill-check, whole
// outputs and exit codes, and every error at its place.
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "derive/pla_reader.h"
#include "dump/readback.h"
#include "e2e_helper.h"
#include "platform/file_stream.h"

namespace {

const std::string SET = std::string(FUSEMILL_SOURCE_DIR) + "/tests/derive/pla/";

// The image a HEX file holds, byte n at address n; empty when it can't be read.
std::vector<std::uint8_t> hex_image(const std::string& hex) {
  std::istringstream in(hex);
  List<ReadRecord> records;
  List<ReadbackFinding> findings;
  ReadbackFormat format = ReadbackFormat::BINARY;
  std::vector<std::uint8_t> bytes;
  if (parse_readback(in, records, findings, format) != ReadbackStatus::READ) return bytes;
  for (ListNode<ReadRecord>* node = records.head(); node; node = node->next) {
    const HexRecord& record = node->element.record;
    if (bytes.size() < record.address + record.length) bytes.resize(record.address + record.length);
    for (unsigned i = 0; i < record.length; ++i) bytes[record.address + i] = record.data[i];
  }
  return bytes;
}

std::string as_text(const std::vector<std::uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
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
  return hex_image(box.read("image.hex"));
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
            "# fusemill-derive 1.0 from decoder.bin (binary dump): 32 addresses (A0 to A4) x 8 bits\n"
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
  EXPECT_EQ(as_text(hex_image(box.read("image.hex"))), dump);
}

TEST(DeriveE2e, RandomImagesOfEverySizeComeBackByteForByte) {
  std::mt19937 random(20261225);
  for (std::uint32_t size = 2; size <= 65536; size *= 2) {
    SCOPED_TRACE(size);
    E2eSandbox box;
    std::string dump(size, '\0');
    for (char& byte : dump) byte = static_cast<char>(random() & 0xFF);
    ASSERT_TRUE(box.write("dump.bin", dump));
    EXPECT_EQ(as_text(round_trip(box, {"dump.bin"})), dump);
  }
}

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

TEST(DeriveE2e, AnImageWithNoOneIsSizedByOneString) {
  E2eSandbox box;
  ASSERT_TRUE(box.write("blank.bin", std::string(4, '\0')));
  const E2eResult run = box.run_program(e2e_derive_binary(), {"blank.bin"});
  expect_clean_exit(run, 0);
  EXPECT_EQ(run.out,
            "# fusemill-derive 1.0 from blank.bin (binary dump): 4 addresses (A0 to A1) x 8 bits\n"
            "# 0 terms, 0 literals, 8 characters of strings\n"
            "# D0 = 0\n# D1 = 0\n# D2 = 0\n# D3 = 0\n# D4 = 0\n# D5 = 0\n# D6 = 0\n# D7 = 0\n"
            "# sizes the image to 4 addresses and sets nothing\n"
            "A1A1!&D0\n");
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
    List<PlaFinding> findings;
    ASSERT_TRUE(read_pla(file.stream(), table, findings));
    std::vector<const PlaOutput*> columns;
    for (ListNode<PlaOutput>* node = table.columns.head(); node; node = node->next)
      columns.push_back(&node->element);
    for (unsigned first = 0; first < table.outputs; first += 8) {
      SCOPED_TRACE(first);
      const unsigned count = table.outputs - first < 8 ? table.outputs - first : 8;
      E2eSandbox box;
      bool warned = false;
      for (ListNode<PlaFinding>* node = findings.head(); node; node = node->next)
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

// A dump saved as S-records is read as such and named so.
TEST(DeriveE2e, AnSRecordDumpIsNamedAsOne) {
  E2eSandbox box;
  // S1 at 0000: 00 00 00 01 (D0 = A0 & A1); S9: the end.
  ASSERT_TRUE(box.write("and.s19", "S107000000000001F7\r\nS9030000FC\r\n"));
  const E2eResult run = box.run_program(e2e_derive_binary(), {"and.s19"});
  expect_clean_exit(run, 0);
  EXPECT_EQ(run.out.substr(0, run.out.find('\n') + 1),
            "# fusemill-derive 1.0 from and.s19 (S-record dump): 4 addresses (A0 to A1) x 8 bits\n");
}

}  // namespace
