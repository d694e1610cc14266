// fusemill_e2e_test.cc - the real binary, run in a fresh directory: whole
// stdout, exit code, empty stderr and the exact bytes of every file it writes.
//
// The expected images are written here as plain C++ Boolean expressions of
// the address, and the expected HEX text comes from the small encoder the
// end-to-end tests share, pinned here to literal lines; nothing is taken
// from the tool.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "e2e_expected.h"
#include "e2e_helper.h"

namespace {

// ---------------------------------------------------------------------------
// Expected images and files.

using ImageFn = unsigned (*)(uint32_t address);

// The index of a byte is its address, counted up from 0. The mask drops whatever an image function
// sets above bit 7, and a size of 0 gives an empty image.
std::vector<uint8_t> image_bytes(uint32_t size, ImageFn image) {
  std::vector<uint8_t> bytes;
  for (uint32_t a = 0; a < size; ++a) bytes.push_back(static_cast<uint8_t>(image(a) & 0xFF));
  return bytes;
}

const char kEndOfFile[] = ":00000001FF\r\n";  // count 00, address 0000, type 01, checksum FF

// The image of the single string A0D0, used wherever the content is not the point.
const std::string kA0D0Hex =
    ":020000000001FD\r\n"  // count 02, address 0000, type 00, data 00 01, checksum FD
    ":00000001FF\r\n";     // count 00, address 0000, type 01, checksum FF

struct InputFile {
  std::string name;
  // A std::string carries NUL, CR and Ctrl-Z unchanged, which the rows on line ends depend on.
  std::string bytes;
};

// Inputs a case lays out before its run: files with their bytes, and directories.
struct Layout {
  std::vector<InputFile> files;
  std::vector<std::string> dirs;
};

// Stops at the first step that fails and returns false. Callers assert on the result, so a
// directory that could not be laid out is reported as such and not as a wrong answer of the tool.
bool prepare(const E2eSandbox& box, const Layout& layout) {
  // Directories come before files because a file may lie inside one: the row with "sub/A1D1" needs
  // "sub" to exist first.
  for (const std::string& dir : layout.dirs)
    if (!box.make_dir(dir)) return false;
  for (const InputFile& file : layout.files)
    if (!box.write(file.name, file.bytes)) return false;
  return true;
}

// Compares standard output as a whole, so a missing, extra or reordered line fails. The checks
// here don't end the test, and the caller still goes on to look at the files.
void expect_run(const E2eResult& result, const std::string& out, int exit_code) {
  EXPECT_EQ(result.out, out);
  expect_clean_exit(result, exit_code);  // nothing ever goes to standard error
}

// Takes the list by value, so the constant tables keep their rows unchanged while the copy gains
// the extra argument at its end.
std::vector<std::string> with(std::vector<std::string> args, const std::string& extra) {
  args.push_back(extra);
  return args;
}

// ---------------------------------------------------------------------------
// The typical runs.

TEST(FusemillE2e, TypicalRunWritesOneDataRecordAndEndOfFile) {
  // The highest address bit named is A1, so the image has 2 to the power 2 = 4 bytes and ends at
  // 0003. The two bits are both set at address 3 alone, which makes the data 00 00 00 01.
  E2eSandbox box;
  E2eResult result = box.run({"A0A1&D0", "-iout.hex"});
  // The text is one literal, without the helpers banner and success_out that later tests use, so
  // this run is pinned independently of them. The carriage returns make each progress line, and
  // then the closing line, overwrite the one before on a terminal.
  expect_run(result,
             "\nfusemill v1.0 - Fusemill PROM generator\n"
             "Computes PROM logic images from RPN strings and writes them as Intel HEX\n"
             "\n"
             "Maximum address = 0003\n"
             "RPN strings : \n"
             "    A0A1&D0\n"
             "    \n"
             "\raddress = 0000"
             "\rData written to out.hex\n",
             0);
  // The checksum brings the sum of the record's bytes to zero in one byte: 04 + 01 = 05, and 100 -
  // 05 = FB in hex.
  EXPECT_EQ(box.read("out.hex"),
            ":0400000000000001FB\r\n"  // count 04, address 0000, type 00, data 00 00 00 01, checksum FB
            ":00000001FF\r\n");        // count 00, address 0000, type 01, checksum FF
  // The complete listing of the directory also shows that no temporary file stays behind.
  EXPECT_EQ(box.entries(), (std::set<std::string>{"out.hex"}));
}

// Each string sets its own bit and keeps those already there: A0D0 gives bit 0 and A1D1 gives bit
// 1, so each byte equals its address, 00 01 02 03. The data adds up to 06, with the count 0A,
// hence checksum F6.
TEST(FusemillE2e, TwoStringsAreListedInOrderAndAccumulateInOneByte) {
  E2eSandbox box;
  E2eResult result = box.run({"A0D0", "A1D1", "-ip.hex"});
  expect_run(result,
             banner() +
                 "Maximum address = 0003\n"
                 "RPN strings : \n"
                 "    A0D0\n"
                 "    A1D1\n"
                 "    \n"
                 "\raddress = 0000"
                 "\rData written to p.hex\n",
             0);
  EXPECT_EQ(box.read("p.hex"),
            ":0400000000010203F6\r\n"  // count 04, address 0000, type 00, data 00 01 02 03, checksum F6
            ":00000001FF\r\n");        // count 00, address 0000, type 01, checksum FF
}

// ---------------------------------------------------------------------------
// Images: which strings give which bytes, size, records and progress lines.

struct ImageCase {
  const char* why;
  std::vector<std::string> args;    // the strings as given; "-iout.hex" is added
  // Differs from args where the tool trims blanks or removes a comment before it lists the string.
  std::vector<std::string> listed;  // the strings as the listing must show them
  // A power of two set by the highest needle, an A followed by a digit or a small letter up to f:
  // A0 gives 2 bytes, A9 gives 1024, Af gives 65536.
  uint32_t size;
  ImageFn image;
  // nullptr leaves the expected text to the shared encoder alone.
  const char* literal_hex;          // when set, the file must be exactly this
};

// Sixteen values are reduced by fifteen & to one, which D0 pops, so the stack is full once and
// empty at the end. The constant must stay above the table, which copies it.
const std::string kSixteenPushes =
    "A0A0A0A0A0A0A0A0A0A0A0A0A0A0A0A0&&&&&&&&&&&&&&&D0";  // 16 pushes fit the stack

// The size comes from a plain search of the text, the bytes from reading its tokens, and some rows
// hold the two apart. In "A0DA5" the search finds A5 and gives 64 bytes, while the tokens are A0
// and D with digit A, value 10, which selects no data bit; the 5 is skipped.
const ImageCase kImageCases[] = {
    {"one string on bit 0 gives two bytes", {"A0D0"}, {"A0D0"}, 2,
     [](uint32_t a) -> unsigned { return a & 1; },
     ":020000000001FD\r\n"  // count 02, address 0000, type 00, data 00 01, checksum FD
     ":00000001FF\r\n"},
    {"A3 as highest bit fills one 16-byte record; hex letters are uppercase",
     {"A3!D7", "A0A1|D5"}, {"A3!D7", "A0A1|D5"}, 16,
     [](uint32_t a) -> unsigned { return ((a & 8) ? 0u : 0x80u) | ((a & 3) ? 0x20u : 0u); },
     // count 10, address 0000, type 00, data 80 A0 A0 A0 80 A0 A0 A0 00 20 20 20 00 20 20 20,
     // checksum 70
     ":1000000080A0A0A080A0A0A00020202000202020" "70\r\n"
     ":00000001FF\r\n"},
    {"A4 gives two records at 0000 and 0010", {"A4D0"}, {"A4D0"}, 32,
     [](uint32_t a) -> unsigned { return (a & 16) ? 1u : 0u; },
     // count 10, address 0000, type 00, sixteen 00, checksum F0
     ":10000000000000000000000000000000000000" "00F0\r\n"
     // count 10, address 0010, type 00, sixteen 01, checksum D0
     ":10001000010101010101010101010101010101" "01D0\r\n"
     ":00000001FF\r\n"},
    {"the highest needle decides the size, whichever string holds it", {"A0D0", "A9D1"},
     {"A0D0", "A9D1"}, 1024,
     [](uint32_t a) -> unsigned { return (a & 1) | ((a & 0x200) ? 2u : 0u); }, nullptr},
    {"AF is no needle but tests bit 15, which is 0 in a 16-byte image", {"A3D0", "AFD1"},
     {"A3D0", "AFD1"}, 16, [](uint32_t a) -> unsigned { return (a & 8) ? 1u : 0u; }, nullptr},
    {"the needle A5 hides as the digit of D: size 64, nothing set", {"A0DA5"}, {"A0DA5"}, 64,
     [](uint32_t) -> unsigned { return 0; }, nullptr},
    {"not and or over several bits", {"A0!D3", "A2A3|D7"}, {"A0!D3", "A2A3|D7"}, 16,
     [](uint32_t a) -> unsigned { return ((a & 1) ? 0u : 8u) | ((a & 12) ? 0x80u : 0u); },
     nullptr},
    {"two strings on the same bit give its OR", {"A0D0", "A1D0"}, {"A0D0", "A1D0"}, 4,
     [](uint32_t a) -> unsigned { return (a & 3) ? 1u : 0u; }, nullptr},
    {"A digits from 16 and D digits from 8 select no bit",
     {"A0D8", "A1D1", "AgD2", "AGD3", "A0!Dg", "A D4", "A&D5", "A0D9", "A1!Dv"},
     {"A0D8", "A1D1", "AgD2", "AGD3", "A0!Dg", "A D4", "A&D5", "A0D9", "A1!Dv"}, 4,
     [](uint32_t a) -> unsigned { return (a & 2) ? 2u : 0u; }, nullptr},
    {"digit values of 32 and above select no bit either, high bytes included",
     {"A1D1", "AwD2", "AWD3", "A\x90" "D4", "A0Dx", "A0D\x91", "A0!Dz", "A1!DX"},
     {"A1D1", "AwD2", "AWD3", "A\x90" "D4", "A0Dx", "A0D\x91", "A0!Dz", "A1!DX"}, 4,
     [](uint32_t a) -> unsigned { return (a & 2) ? 2u : 0u; }, nullptr},
    {"a trailing D pops its value and sets nothing", {"A0D", "A1D1"}, {"A0D", "A1D1"}, 4,
     [](uint32_t a) -> unsigned { return (a & 2) ? 2u : 0u; }, nullptr},
    {"sixteen pushes in a row fit the stack", {kSixteenPushes}, {kSixteenPushes}, 2,
     [](uint32_t a) -> unsigned { return a & 1; }, nullptr},
    {"blanks between tokens stay, the comment goes", {"A0 A1 & D0 # and of bits 0 and 1"},
     {"A0 A1 & D0"}, 4, [](uint32_t a) -> unsigned { return a == 3 ? 1u : 0u; }, nullptr},
    {"leading and trailing whitespace is trimmed", {"  A1D1  ", "\tA0D0\t"}, {"A1D1", "A0D0"}, 4,
     [](uint32_t a) -> unsigned { return a & 3; }, nullptr},
    {"characters that are no tokens are skipped", {"xyz", "A0D0"}, {"xyz", "A0D0"}, 2,
     [](uint32_t a) -> unsigned { return a & 1; }, nullptr},
    {"512 bytes print two progress lines", {"A8!D0"}, {"A8!D0"}, 512,
     [](uint32_t a) -> unsigned { return (a & 0x100) ? 0u : 1u; }, nullptr},
    {"4096 bytes print sixteen progress lines", {"AbD7"}, {"AbD7"}, 4096,
     [](uint32_t a) -> unsigned { return (a & 0x800) ? 0x80u : 0u; }, nullptr},
    {"32768 bytes, from Ae", {"Ae!Ad&D6"}, {"Ae!Ad&D6"}, 32768,
     [](uint32_t a) -> unsigned { return (!(a & 0x4000) && (a & 0x2000)) ? 0x40u : 0u; },
     nullptr},
};

// Rows of the tables in this file whose subject the Windows build doesn't
// have, with the reason; null for every other row.
const char* posix_only(const std::string& why) {
  struct Row {
    const char* why;
    const char* reason;
  };
  static const Row rows[] = {
      {"digit values of 32 and above select no bit either, high bytes included",
       "bytes from 0x80 in argv, which Windows passes through its code page"},
      {"-x/dev/stdin reads a pipe", "/dev/stdin"},
      {"-x/dev/stdin with CR LF lines and no final line end", "/dev/stdin"},
      {"names are case-sensitive", "case-sensitive names"},
      {"a device is an existing entry", "/dev/null (Windows has NUL, tested on its own)"},
  };
  for (const Row& row : rows) {
    if (why == row.why) return row.reason;
  }
  return nullptr;
}

TEST(FusemillE2e, StringsGiveTheExpectedImage) {
  for (const ImageCase& c : kImageCases) {
    if (e2e_skip_row(c.why, posix_only(c.why))) continue;
    SCOPED_TRACE(c.why);
    const std::vector<uint8_t> image = image_bytes(c.size, c.image);
    std::string expected_hex = intel_hex(image);
    if (c.literal_hex) {
      // Pins the encoder that the other rows rely on.
      EXPECT_EQ(expected_hex, c.literal_hex) << "the test's own encoder disagrees";
      expected_hex = c.literal_hex;
    }
    E2eSandbox box;
    E2eResult result = box.run(with(c.args, "-iout.hex"));
    expect_run(result, success_out(c.size, c.listed, "out.hex"), 0);
    EXPECT_EQ(box.read("out.hex"), expected_hex);
  }
}

// The strings of the full-address-space image and its bytes, written out
// as Boolean expressions of the address.
const std::vector<std::string> kFullStrings = {"A0A1&D0", "Af!D7", "A8A9|D3", "Ac Ad & Ae | D6"};

// One condition for each string of kFullStrings, in the same order, so the two must change
// together. Address 0003 gives 0x01 | 0x80 = 0x81; address FFF0 has bit 15 set and gives 0x08 |
// 0x40 = 0x48.
unsigned full_image(uint32_t a) {
  unsigned byte = 0;
  if ((a & 1) && (a & 2)) byte |= 0x01;
  // Af! is true where bit 15 is clear, so data bit 7 marks the lower half of the address space. An
  // image cut or wrapped at 32768 bytes would show here.
  if (!(a & 0x8000)) byte |= 0x80;
  if ((a & 0x100) || (a & 0x200)) byte |= 0x08;
  if (((a & 0x1000) && (a & 0x2000)) || (a & 0x4000)) byte |= 0x40;
  return byte;
}

// Af is the highest needle there is and gives 65536 bytes. One progress line stands for 256 bytes,
// which makes 256 of them, from 0000 to ff00.
TEST(FusemillE2e, NeedleAfGivesFullAddressSpaceWith256ProgressLines) {
  E2eSandbox box;
  E2eResult result = box.run(with(kFullStrings, "-ibig.hex"));

  // The progress lines on their own first, for a readable failure.
  std::string lines;
  size_t count = 0;
  // Searching on from one character past a match is enough, since the pattern starts with a
  // carriage return and can't overlap itself.
  for (size_t at = result.out.find("\raddress = "); at != std::string::npos;
       at = result.out.find("\raddress = ", at + 1)) {
    ++count;
    // Overwritten on each pass, so the last progress line remains. The 15 characters are the 11 of
    // the pattern and four hex digits.
    lines = result.out.substr(at, 15);
  }
  EXPECT_EQ(count, 256u);
  EXPECT_EQ(lines, "\raddress = ff00");  // the last one

  std::string expected_out = banner() + "Maximum address = ffff\n" +
                             "RPN strings : \n    A0A1&D0\n    Af!D7\n    A8A9|D3\n"
                             "    Ac Ad & Ae | D6\n    \n";
  // The low byte is 00 in each progress line, so counting the high byte rebuilds them in order:
  // high = 10 gives 0a00. The console uses small hex letters here, while the HEX file uses
  // capitals.
  for (unsigned high = 0; high < 256; ++high) {
    char text[32];
    std::snprintf(text, sizeof text, "\raddress = %02x00", high);
    expected_out += text;
  }
  expected_out += "\rData written to big.hex\n";
  expect_run(result, expected_out, 0);

  const std::string file = box.read("big.hex");
  // The comparison is with the encoder that StringsGiveTheExpectedImage pins to literal text. The
  // checks below on size, line ends and the first and last records don't depend on it.
  EXPECT_EQ(file, intel_hex(image_bytes(65536, full_image)));
  // 4096 data lines of 43 characters plus CR LF, then the end-of-file line.
  EXPECT_EQ(file.size(), 4096u * 45u + 13u);
  size_t line_ends = 0;
  for (size_t at = file.find("\r\n"); at != std::string::npos; at = file.find("\r\n", at + 2))
    ++line_ends;
  // 4096 data records and the end-of-file record, each closed by CR LF.
  EXPECT_EQ(line_ends, 4097u);
  // At addresses 0 to 15 bits 8 to 15 are clear, so 80 is always present and each fourth byte adds
  // 01. The record sums to 814 in hex; its low byte 14 leaves checksum EC.
  EXPECT_EQ(file.substr(0, 45),
            // count 10, address 0000, type 00, data 80 80 80 81 x4, checksum EC
            ":1000000080808081808080818080808180808081EC\r\n");
  // The last 58 characters are one data record of 45 and the end-of-file record of 13. Count,
  // address and data sum to 683 in hex, and 100 - 83 = 7D. The address FFF0 shows that it reaches
  // the top without wrapping.
  EXPECT_EQ(file.substr(file.size() - 58),
            // count 10, address FFF0, type 00, data 48 48 48 49 x4, checksum 7D
            ":10FFF00048484849484848494848484948484849" "7D\r\n" + std::string(kEndOfFile));
}

// ---------------------------------------------------------------------------
// A reader that nobody here wrote must read the files back to the image.

void expect_objcopy_reads(const std::vector<std::string>& args,
                          const std::vector<uint8_t>& image) {
  // A skip or a failed ASSERT returns from this helper, not from the test that called it. The
  // callers do nothing after the call, so the test ends there as well; a step added behind the
  // call would still run.
  const std::string objcopy = e2e_find_program("objcopy");
  if (objcopy.empty()) GTEST_SKIP() << "GNU objcopy is not installed; cross-check not run";
  E2eSandbox box;
  E2eResult result = box.run(with(args, "-iout.hex"));
  ASSERT_EQ(result.exit_code, 0) << result.out;
  E2eResult converted =
      box.run_program(objcopy, {"-I", "ihex", "-O", "binary", "out.hex", "out.bin"});
  ASSERT_EQ(converted.exit_code, 0) << converted.err;
  // objcopy may complain about its input and still exit with 0, so its standard error has to be
  // empty too.
  EXPECT_EQ(converted.err, "");
  std::string bytes = box.read("out.bin");
  // The size is compared on its own for a short message when records are missing at the end.
  EXPECT_EQ(bytes.size(), image.size());
  // A comparison inside EXPECT_TRUE, because EXPECT_EQ would print both strings on failure, and
  // these can hold 65536 bytes.
  EXPECT_TRUE(bytes == std::string(image.begin(), image.end()))
      << "objcopy's image differs from the expected bytes";
}

TEST(FusemillE2e, ObjcopyReadsTypicalRunBackToItsImage) {
  // The expected bytes are typed out here, so this case needs neither the encoder nor an image
  // function.
  expect_objcopy_reads({"A0A1&D0"}, {0x00, 0x00, 0x00, 0x01});
}

TEST(FusemillE2e, ObjcopyReadsFullAddressSpaceBackToItsImage) {
  // Covers the largest image, where the record addresses use the full 16 bits of the address
  // field.
  expect_objcopy_reads(kFullStrings, image_bytes(65536, full_image));
}

// ---------------------------------------------------------------------------
// The output file.

struct OutputNameCase {
  const char* why;
  std::vector<std::string> args;
  std::vector<std::string> dirs;
  // Relative to the sandbox, or with a directory in front as in "sub/out.hex".
  std::string written;  // the name the closing line shows and the file written
  // Includes directories the row laid out itself: the subdirectory row expects both "sub" and
  // "sub/out.hex".
  std::set<std::string> entries;  // everything in the directory afterwards
};

// The string is A0D0 in each row, so the image stays the same and just the name varies. With
// "-ia.hex" and "-ib.hex" the listing must hold a.hex alone, which shows that the second name is
// not written either.
const OutputNameCase kOutputNameCases[] = {
    {"blanks between letter and name are closed", {"A0D0", "-i  out.hex"}, {}, "out.hex",
     {"out.hex"}},
    {"a comment after the name goes", {"A0D0", "-iout.hex # the image"}, {}, "out.hex",
     {"out.hex"}},
    {"the first -i counts", {"A0D0", "-ia.hex", "-ib.hex"}, {}, "a.hex", {"a.hex"}},
    {"options may come first", {"-iout.hex", "A0D0"}, {}, "out.hex", {"out.hex"}},
    {"leading and trailing blanks around the option", {"A0D0", "  -iout.hex  "}, {}, "out.hex",
     {"out.hex"}},
    {"a name in a subdirectory", {"A0D0", "-isub/out.hex"}, {"sub"}, "sub/out.hex",
     {"sub", "sub/out.hex"}},
};

TEST(FusemillE2e, OutputFileNameComesFromFirstCleanedIOption) {
  for (const OutputNameCase& c : kOutputNameCases) {
    SCOPED_TRACE(c.why);
    E2eSandbox box;
    // The layout has no files here, just the directories an output name may need.
    ASSERT_TRUE(prepare(box, {{}, c.dirs}));
    E2eResult result = box.run(c.args);
    expect_run(result, success_out(2, {"A0D0"}, c.written), 0);
    EXPECT_EQ(box.read(c.written), kA0D0Hex);
    EXPECT_EQ(box.entries(), c.entries);
  }
}

TEST(FusemillE2e, ExistingOutputFileIsReplacedWhole) {
  E2eSandbox box;
  // The old file has 10002 bytes and the new one 30. If the tool wrote over the start without
  // cutting the file, the rest of the z characters would remain and the comparison would fail.
  ASSERT_TRUE(box.write("out.hex", std::string(10000, 'z') + "\r\n"));
  E2eResult result = box.run({"A0D0", "-iout.hex"});
  expect_run(result, success_out(2, {"A0D0"}, "out.hex"), 0);
  EXPECT_EQ(box.read("out.hex"), kA0D0Hex);
}

TEST(FusemillE2e, CreatedOutputFileHasMode0644UnderTheUmask) {
  E2E_POSIX_ONLY("file modes and the umask");
  const struct {
    unsigned umask_bits;
    int mode;
  } cases[] = {
      {0, 0644},    // the tool asks for 0644, not more
      {022, 0644},
      {077, 0600},  // the umask still applies
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("umask " + std::to_string(c.umask_bits));
    E2eSandbox box;
    E2eRunOptions options;
    options.umask_bits = c.umask_bits;
    E2eResult result = box.run({"A0D0", "-iout.hex"}, options);
    expect_run(result, success_out(2, {"A0D0"}, "out.hex"), 0);
    EXPECT_EQ(box.mode_of("out.hex"), c.mode);
  }
}

// ---------------------------------------------------------------------------
// Failures before anything is stored: whole output, exit code, and the
// directory exactly as the test laid it out (no output file created).

struct FailureCase {
  const char* why;
  std::vector<std::string> args;
  Layout layout;
  // Each name or argument in a list is followed by one blank, the last one too, hence "nofile "
  // and "m1 m2 ". Messages without a list leave this empty.
  std::string reported;  // what the message shows after its fixed text
};

// Takes a pair of pointers so that tables of different lengths can share it. Prefix and exit code
// belong to the whole table; the row adds what is reported, and usage_error builds the full
// expected output around both.
void run_failures(const FailureCase* begin, const FailureCase* end, const std::string& prefix,
                  int exit_code) {
  for (const FailureCase* c = begin; c != end; ++c) {
    SCOPED_TRACE(c->why);
    E2eSandbox box;
    ASSERT_TRUE(prepare(box, c->layout));
    // Taken after the layout is in place, so files of the row itself count as known. Many rows
    // name an output file, and the same listing after the run proves that it was not created.
    const std::set<std::string> before = box.entries();
    E2eResult result = box.run(c->args);
    expect_run(result, usage_error(prefix + c->reported + "\n"), exit_code);
    EXPECT_EQ(box.entries(), before);
  }
}

TEST(FusemillE2e, NoArgumentsPrintsBannerAndUsageAndExitsZero) {
  E2eSandbox box;
  // An empty argument list is a request for help and exits with 0. It differs from one empty
  // argument, which counts as an argument and ends in "no strings specified" with exit code 1.
  E2eResult result = box.run({});
  expect_run(result,
             "\nfusemill v1.0 - Fusemill PROM generator\n"
             "Computes PROM logic images from RPN strings and writes them as Intel HEX\n"
             "\n"
             "usage   : fusemill <RPN strings> <options> #<comment>\n"
             "options :\n"
             "  -i<file>     output in Intel Hex format to file\n"
             "  -x<file>     extend command line with file\n"
             "\n",
             0);
  EXPECT_TRUE(box.entries().empty());
}

// A response file that can't be opened is reported before the other checks, since the arguments
// are incomplete without it. Thus "-xnofile -q -i" names just the file, and even a complete run
// with "A0D0 -iout.hex" stops.
const FailureCase kMissingResponseCases[] = {
    {"one missing file", {"-xnofile"}, {}, "nofile "},
    {"several, in the order of the options", {"-xm1", "-xm2"}, {}, "m1 m2 "},
    {"it wins over an unrecognised argument and a missing name", {"-xnofile", "-q", "-i"}, {},
     "nofile "},
    {"it wins over a run that would succeed", {"A0D0", "-iout.hex", "-xnofile"}, {}, "nofile "},
    {"-x alone names fusemill.xcl", {"-x"}, {}, "fusemill.xcl "},
    {"-x with only a comment names fusemill.xcl", {"-x   # default list"}, {}, "fusemill.xcl "},
    {"the name is cleaned", {"-x  spaced.rsp  # note"}, {}, "spaced.rsp "},
    {"the files that exist are read, only the missing one is named",
     {"-xgood.rsp", "-xmissing.rsp"}, {{{"good.rsp", "-q\nA0D0\n-iout.hex\n"}}, {}},
     "missing.rsp "},
    {"a directory is no response file", {"-xsub"}, {{}, {"sub"}}, "sub "},
    {"default and named ones keep their order", {"-xm2", "-x", "-xm1"}, {},
     "m2 fusemill.xcl m1 "},
    {"a name given twice is named twice", {"-xm1", "-xm1"}, {}, "m1 m1 "},
};

// Exit code 2 sets a file that can't be opened apart from errors in the arguments themselves,
// which exit with 1.
TEST(FusemillE2e, MissingResponseFilesAreListedAndExitTwo) {
  run_failures(std::begin(kMissingResponseCases), std::end(kMissingResponseCases),
               "\nerror : can't open ", 2);
}

TEST(FusemillE2e, ResponseFileThatCannotBeOpenedIsListedAndExitsTwo) {
  // A socket entry exists and is no directory, yet open() refuses it, for
  // root too; a dangling link is a name that leads nowhere.
  E2eSandbox box;
  ASSERT_TRUE(box.make_socket("sock.rsp"));
  ASSERT_TRUE(box.make_symlink("nowhere.rsp", "dangling.rsp"));
  // This file alone would make a complete run. It must be absent from the message, and its -i must
  // not lead to an out.hex.
  ASSERT_TRUE(box.write("good.rsp", "A0D0\n-iout.hex\n"));
  const std::set<std::string> before = box.entries();
  E2eResult result = box.run({"-xgood.rsp", "-xsock.rsp", "-xdangling.rsp"});
  expect_run(result, usage_error("\nerror : can't open sock.rsp dangling.rsp \n"), 2);
  EXPECT_EQ(box.entries(), before);
}

TEST(FusemillE2e, UnreadableResponseFileIsListedAndExitsTwo) {
  // Permission bits don't stop root from reading, so the locked file would open and the run would
  // succeed.
  if (e2e_overrides_file_modes())
    GTEST_SKIP() << "running as root (or with a file-mode override): a mode 000 file is still "
                    "readable here, so it can't stand for an unreadable response file";
  const struct {
    const char* why;
    std::vector<std::string> args;
    const char* reported;
  } cases[] = {
      {"alone", {"-xlocked.rsp"}, "locked.rsp "},
      {"beside a missing one, in option order", {"-xm1", "-xlocked.rsp"}, "m1 locked.rsp "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    E2eSandbox box;
    ASSERT_TRUE(box.write("locked.rsp", "A0D0\n-iout.hex\n"));
    // The mode is taken away after the bytes are written, because a file with mode 000 can't be
    // opened for writing either.
    ASSERT_TRUE(box.set_mode("locked.rsp", 0));
    E2eResult result = box.run(c.args);
    expect_run(result, usage_error(std::string("\nerror : can't open ") + c.reported + "\n"), 2);
    EXPECT_FALSE(box.exists("out.hex"));
  }
}

// These arguments are shown as given except for leading blanks, with comment and trailing blanks
// kept. "  -q # note  " therefore ends in three blanks: its own two and the one that follows each
// entry. The check comes before those for strings, output name and needles.
const FailureCase kUnrecognisedCases[] = {
    {"a letter the tool doesn't know", {"-q"}, {}, "-q "},
    {"letters are case-sensitive", {"A0D0", "-Iout.hex"}, {}, "-Iout.hex "},
    {"shown from the option character on, blanks kept", {"A0D0", "-I out.hex"}, {}, "-I out.hex "},
    {"-s is no option of this tool", {"-sA0D0", "-iout.hex"}, {}, "-sA0D0 "},
    {"the option character alone", {"A0D0", "-iout.hex", "-"}, {}, "- "},
    {"leading blanks go, the rest stays uncleaned", {"A0D0", "-iout.hex", "  -q # note  "}, {},
     "-q # note   "},
    {"all of them, in order", {"-q", "A0D0", "-X", "-iout.hex", "-"}, {}, "-q -X - "},
    {"it wins over no strings and no name", {"-q", "-i"}, {}, "-q "},
    {"it wins over a bad string", {"-q", "AFD0", "-iout.hex"}, {}, "-q "},
    {"a double option character", {"--iout.hex", "A0D0"}, {}, "--iout.hex "},
    {"one from fusemill.xcl", {"-x"}, {{{"fusemill.xcl", "-v\n-iout.hex\nA0D0\n"}}, {}}, "-v "},
};

TEST(FusemillE2e, UnrecognisedArgumentsAreListedAndExitOne) {
  run_failures(std::begin(kUnrecognisedCases), std::end(kUnrecognisedCases),
               "\nwarning : unrecognised argument(s) : ", 1);
}

// The unrecognised list prints arguments uncleaned, so it shows exactly what
// a response file line became.
const std::string k253(253, 'x');
// With k253 this builds the 300-character line: "-q" and 253 make 255, the cut, and "-v" and 43
// make the other 45. The second part starts with an option of its own, so the cut shows as a
// second entry.
const std::string k43(43, 'y');

// Each line holds an option the tool doesn't know, so the message gives its text back. A line end
// is LF or CR LF, and just the one CR before the LF belongs to it. In the 257-character row 255
// stay together and "-v" becomes the next argument, although no line feed follows.
const FailureCase kResponseLineCases[] = {
    {"CR LF reads as one line end", {"-xr.rsp"}, {{{"r.rsp", "-q\r\n-v\r\n"}}, {}}, "-q -v "},
    {"a lone CR stays a character", {"-xr.rsp"}, {{{"r.rsp", "-q\rA\n"}}, {}}, "-q\rA "},
    {"CR CR LF keeps the first CR", {"-xr.rsp"}, {{{"r.rsp", "-q\r\r\n"}}, {}}, "-q\r "},
    {"Ctrl-Z is an ordinary character", {"-xr.rsp"}, {{{"r.rsp", "-q\x1a\n-v\n"}}, {}},
     "-q\x1a -v "},
    {"the last line needs no line feed", {"-xr.rsp"}, {{{"r.rsp", "-q\n-v"}}, {}}, "-q -v "},
    {"empty lines give nothing", {"-xr.rsp"}, {{{"r.rsp", "\n\n-q\n\n"}}, {}}, "-q "},
    {"leading blanks go, trailing ones stay", {"-xr.rsp"}, {{{"r.rsp", "\t -q  \t\n"}}, {}},
     "-q  \t "},
    {"a 300-character line is cut after 255", {"-xr.rsp"},
     {{{"r.rsp", "-q" + k253 + "-v" + k43 + "\n"}}, {}}, "-q" + k253 + " -v" + k43 + " "},
    {"a 255-character line stays whole", {"-xr.rsp"}, {{{"r.rsp", "-q" + k253 + "\n-v\n"}}, {}},
     "-q" + k253 + " -v "},
    {"a 257-character line without line feed", {"-xr.rsp"}, {{{"r.rsp", "-q" + k253 + "-v"}}, {}},
     "-q" + k253 + " -v "},
    {"lines come after the arguments", {"-xr.rsp", "-p"}, {{{"r.rsp", "-q\n"}}, {}}, "-p -q "},
};

TEST(FusemillE2e, ResponseFileLinesBecomeArgumentsByteForByte) {
  run_failures(std::begin(kResponseLineCases), std::end(kResponseLineCases),
               "\nwarning : unrecognised argument(s) : ", 1);
}

// fusemill reads a response file of any size, as it always has: the limit
// on a design is the checker's and derive's alone.
TEST(FusemillE2e, AResponseFileOver16MiBIsReadWhole) {
  E2eSandbox box;
  ASSERT_TRUE(box.write("big.xcl",
                        padded_response_file("A0D0\n-iout.hex\n", (16u << 20) + 300) + "\nA1D1\n"));
  E2eResult result = box.run({"-xbig.xcl"});
  expect_run(result, success_out(4, {"A0D0", "A1D1"}, "out.hex"), 0);
  EXPECT_EQ(box.read("out.hex"), ":0400000000010203F6\r\n:00000001FF\r\n");
}

TEST(FusemillE2e, ResponseLinesFromStdinPipeBecomeArguments) {
  E2E_POSIX_ONLY("/dev/stdin");
  E2eSandbox box;
  E2eRunOptions options;
  options.stdin_bytes = "-q\r\n-v\r";  // CR LF is one line end, the last lone CR stays
  E2eResult result = box.run({"-x/dev/stdin"}, options);
  expect_run(result, usage_error("\nwarning : unrecognised argument(s) : -q -v\r \n"), 1);
  EXPECT_TRUE(box.entries().empty());
}

// Arguments that clean to nothing give no string, and neither does a plain argument that names an
// existing file. In the last row the file called A0D0 takes away the one string there was.
const FailureCase kNoStringCases[] = {
    {"a comment alone", {"#note"}, {}, ""},
    {"-i alone: the strings check comes first", {"-i"}, {}, ""},
    {"an output file but no string", {"-iout.hex"}, {}, ""},
    {"one empty argument still counts as an argument", {""}, {}, ""},
    {"blanks only", {"   \t "}, {}, ""},
    {"a commented-out string", {"# A0D0", "-iout.hex"}, {}, ""},
    {"an empty fusemill.xcl", {"-x"}, {{{"fusemill.xcl", ""}}, {}}, ""},
    {"the only string names an existing file", {"A0D0", "-iout.hex"},
     {{{"A0D0", "not a string"}}, {}}, ""},
};

TEST(FusemillE2e, NoStringsIsReportedAndExitsOne) {
  run_failures(std::begin(kNoStringCases), std::end(kNoStringCases),
               "\nerror : no strings specified", 1);
}

// The name has to follow in the same argument and survive the removal of comments. "-i#out.hex"
// leaves it empty, and "-i" followed by "out.hex" makes the latter a string. An empty first -i is
// not replaced by a later one that has a name.
const FailureCase kNoOutputCases[] = {
    {"no -i at all", {"A0D0"}, {}, ""},
    {"-i without a name", {"A0D0", "-i"}, {}, ""},
    {"-i with only a comment", {"A0D0", "-i   # no name"}, {}, ""},
    {"the name in the next argument is a string, not the value", {"-i", "out.hex", "A0D0"}, {},
     ""},
    {"a comment right after the letter", {"A0D0", "-i#out.hex"}, {}, ""},
    {"the first -i counts even when empty", {"-i", "-iout.hex", "A0D0"}, {}, ""},
};

TEST(FusemillE2e, NoOutputFileIsReportedAndExitsOne) {
  run_failures(std::begin(kNoOutputCases), std::end(kNoOutputCases),
               "\nerror : no output file specified", 1);
}

// Without a needle the image has no size, so the run stops before anything is evaluated. "AFD0" is
// refused although AF is a valid token for bit 15, and "D0" is reported as a bad string and not as
// a stack underflow.
const FailureCase kBadRpnCases[] = {
    {"an uppercase digit is no needle", {"AFD0", "-iout.hex"}, {}, ""},
    {"lowercase letters are no tokens", {"a0d0", "-iout.hex"}, {}, ""},
    {"no needle wins over a stack fault", {"D0", "-iout.hex"}, {}, ""},
    {"A with a blank as digit", {"A D0", "-iout.hex"}, {}, ""},
    {"A with a digit beyond f", {"AgD0", "AGD1", "-iout.hex"}, {}, ""},
    {"no token at all", {"xyz", "-iout.hex"}, {}, ""},
};

TEST(FusemillE2e, StringsWithoutNeedleAreBadRpnAndExitOne) {
  run_failures(std::begin(kBadRpnCases), std::end(kBadRpnCases),
               "\nerror : bad RPN string(s)", 1);
}

// ---------------------------------------------------------------------------
// Stack failures: the run up to the first progress line, then the message.

struct StackCase {
  const char* why;
  std::vector<std::string> strings;  // given as arguments, then "-iout.hex"
  // The size is known before the strings are evaluated, so the maximum address and the listing
  // still appear in front of the message.
  uint32_t size;
  const char* message;
};

// The stack has to be empty at the end of each string, not just at the end of the run. "A0&D0"
// pushes one value where & needs two; "A0A1D0" pushes two and pops one; in "A0D0A" the last A has
// no digit that selects a bit and pushes a 0.
const StackCase kStackCases[] = {
    {"D with nothing pushed", {"A0&D0"}, 2, "\nstack underflow error\n"},
    {"the first failing string reports", {"D0", "A1D1"}, 4, "\nstack underflow error\n"},
    {"! on an empty stack", {"A0D0", "!A1D1"}, 4, "\nstack underflow error\n"},
    {"seventeen pushes", {"A0A0A0A0A0A0A0A0A0A0A0A0A0A0A0A0A0&&&&&&&&&&&&&&&&D0"}, 2,
     "\nstack overflow error\n"},
    {"a value left over", {"A0A1D0"}, 4, "\nstack residue error\n"},
    {"a trailing A pushes a value that is left over", {"A0D0A"}, 2, "\nstack residue error\n"},
    {"a later string left with a residue", {"A0D0", "A1A2D1"}, 8, "\nstack residue error\n"},
};

TEST(FusemillE2e, StackFailuresStopAfterFirstProgressLineAndExitOne) {
  for (const StackCase& c : kStackCases) {
    SCOPED_TRACE(c.why);
    E2eSandbox box;
    E2eResult result = box.run(with(c.strings, "-iout.hex"));
    // These faults don't depend on the address, so they appear at address 0 and exactly one
    // progress line comes before the message.
    expect_run(result, stack_error_out(c.size, c.strings, c.message), 1);
    // The fault ends the run before the image is stored, so no part of a file is left.
    EXPECT_TRUE(box.entries().empty());
  }
}

// ---------------------------------------------------------------------------
// A run that stops early leaves an existing output file exactly as it was.

struct UntouchedCase {
  const char* why;
  std::vector<std::string> args;
  // Holds the whole expected output, because the rows mix stack failures, which come after the
  // listing, with usage errors, which come before it.
  std::string out;
  int exit_code;
};

// The array also holds the NUL the compiler adds, so users must subtract one from its size.
const char kPrecious[] = "precious\r\nbytes\n\x00\xff end";  // a NUL inside, kept

TEST(FusemillE2e, FailedRunLeavesExistingOutputFileUntouched) {
  // Each row names out.hex as its output, so the file would be overwritten if the tool opened it
  // before its checks and the evaluation were through.
  const UntouchedCase cases[] = {
      {"stack residue", {"A0A1D0", "-iout.hex"},
       stack_error_out(4, {"A0A1D0"}, "\nstack residue error\n"), 1},
      {"stack underflow", {"D0", "A1D1", "-iout.hex"},
       stack_error_out(4, {"D0", "A1D1"}, "\nstack underflow error\n"), 1},
      {"unrecognised argument", {"A0D0", "-iout.hex", "-q"},
       usage_error("\nwarning : unrecognised argument(s) : -q \n"), 1},
      {"bad RPN string", {"AFD0", "-iout.hex"}, usage_error("\nerror : bad RPN string(s)\n"), 1},
      {"missing response file", {"A0D0", "-iout.hex", "-xnofile"},
       usage_error("\nerror : can't open nofile \n"), 2},
      {"no strings", {"#A0D0", "-iout.hex"}, usage_error("\nerror : no strings specified\n"), 1},
  };
  // The length is given because construction from the bare pointer would stop at the NUL inside
  // the text and lose the end.
  const std::string precious(kPrecious, sizeof kPrecious - 1);
  for (const UntouchedCase& c : cases) {
    SCOPED_TRACE(c.why);
    E2eSandbox box;
    ASSERT_TRUE(box.write("out.hex", precious));
    // 0640 is not what the tool gives a new file under the usual umask of 022, so a file that was
    // deleted and created again would show by its mode even if the bytes were equal.
    ASSERT_TRUE(box.set_mode("out.hex", 0640));
    E2eResult result = box.run(c.args);
    expect_run(result, c.out, c.exit_code);
    EXPECT_EQ(box.read("out.hex"), precious);
    EXPECT_EQ(box.mode_of("out.hex"), 0640);
    EXPECT_EQ(box.entries(), (std::set<std::string>{"out.hex"}));
  }
}

// ---------------------------------------------------------------------------
// Storing fails: the whole run, then "Error writing to", exit code 1.

TEST(FusemillE2e, UnwritableOutputReportsErrorWritingAndExitsOne) {
  // Both names fail for root as well, since neither depends on permission bits: one path leads
  // nowhere and the other is a directory, which can't be opened for writing.
  const struct {
    const char* why;
    std::string name;
    Layout layout;
  } cases[] = {
      {"a name in a directory that doesn't exist", "nodir/out.hex", {}},
      {"a name that is a directory", "sub", {{}, {"sub"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    E2eSandbox box;
    ASSERT_TRUE(prepare(box, c.layout));
    const std::set<std::string> before = box.entries();
    E2eResult result = box.run({"A0D0", "-i" + c.name});
    // The strings are sound, so the run goes through evaluation first and the progress line is
    // part of the expected output. Only then does the store fail.
    expect_run(result, write_error_out(2, {"A0D0"}, c.name), 1);
    EXPECT_EQ(box.entries(), before);  // nothing created on the way
  }
}

TEST(FusemillE2e, OutputOnFullDeviceReportsErrorWritingAndExitsOne) {
  // The open succeeds; only the writes (at flush or close) fail.
  if (!std::filesystem::exists("/dev/full"))
    GTEST_SKIP() << "this system has no /dev/full to fail writes";
  E2eSandbox box;
  E2eResult result = box.run({"A0D0", "-i/dev/full"});
  // The expected text has the error in place of "Data written to", so a store that ignored a
  // failed flush would be caught here.
  expect_run(result, write_error_out(2, {"A0D0"}, "/dev/full"), 1);
}

// ---------------------------------------------------------------------------
// Response files that feed a successful run.

struct ResponseCase {
  const char* why;
  Layout layout;
  std::vector<std::string> args;
  // Empty except in the rows that read /dev/stdin.
  std::string stdin_bytes;
  // Shows the order in which strings are taken: first those of the command line, then those of the
  // response files in the order of their -x options.
  std::vector<std::string> listed;
  uint32_t size;
  ImageFn image;
  std::string written;  // output file name
};

// Puts the cut between two strings: the 4 characters of A1D1 and 251 blanks make 255, so A0!D0
// starts the next argument. The blanks are trimmed from the listing afterwards.
const std::string k251(251, ' ');
// Fills the second part to 45 characters, 5 of A0!D0 and 40 blanks, for a line of 300 in total.
const std::string k40(40, ' ');
// A0, 248 blanks and the five characters of A1&D0 make exactly 255, the longest line that stays
// whole. The blanks lie inside the string, so the listing keeps them.
const std::string k248(248, ' ');

// Response files are expanded once: a -x line inside one is dropped without a message, so
// "nothere" is not reported as missing and a file that names itself doesn't loop. The same file
// given by two -x options is still read twice, which lists its string twice but leaves the image
// as it was, since setting a bit again changes nothing.
const ResponseCase kResponseCases[] = {
    {"blanks, comments and empty lines",
     {{{"list.rsp",
        "  A0 A1 & D0   # and of the low bits\n# a whole comment line\n\n   \n"
        "-i out.hex  # target\n"}}, {}},
     {"-xlist.rsp"}, "", {"A0 A1 & D0"}, 4,
     [](uint32_t a) -> unsigned { return a == 3 ? 1u : 0u; }, "out.hex"},
    {"CR LF lines", {{{"crlf.rsp", "A0D0\r\nA1D1\r\n-iout.hex\r\n"}}, {}}, {"-xcrlf.rsp"}, "",
     {"A0D0", "A1D1"}, 4, [](uint32_t a) -> unsigned { return a & 3; }, "out.hex"},
    {"a 300-character line gives two strings",
     {{{"long.rsp", "A1D1" + k251 + "A0!D0" + k40 + "\n-iout.hex\n"}}, {}}, {"-xlong.rsp"}, "",
     {"A1D1", "A0!D0"}, 4, [](uint32_t a) -> unsigned { return (a & 2) | ((a & 1) ? 0u : 1u); },
     "out.hex"},
    {"a 255-character line is one string",
     {{{"full.rsp", "A0" + k248 + "A1&D0\n-iout.hex\n"}}, {}}, {"-xfull.rsp"}, "",
     {"A0" + k248 + "A1&D0"}, 4, [](uint32_t a) -> unsigned { return a == 3 ? 1u : 0u; },
     "out.hex"},
    {"the last line without line feed is the output option",
     {{{"r.rsp", "A0D0\n-iout.hex"}}, {}}, {"-xr.rsp"}, "", {"A0D0"}, 2,
     [](uint32_t a) -> unsigned { return a & 1; }, "out.hex"},
    {"the last line without line feed is a string", {{{"r.rsp", "-iout.hex\nA1D1"}}, {}},
     {"-xr.rsp"}, "", {"A1D1"}, 4, [](uint32_t a) -> unsigned { return a & 2; }, "out.hex"},
    {"-x alone reads fusemill.xcl", {{{"fusemill.xcl", "A0A1&D0\n-iout.hex\n"}}, {}}, {"-x"}, "",
     {"A0A1&D0"}, 4, [](uint32_t a) -> unsigned { return a == 3 ? 1u : 0u; }, "out.hex"},
    {"-x with a comment reads fusemill.xcl", {{{"fusemill.xcl", "A0A1&D0\n-iout.hex\n"}}, {}},
     {"-x  # defaults"}, "", {"A0A1&D0"}, 4,
     [](uint32_t a) -> unsigned { return a == 3 ? 1u : 0u; }, "out.hex"},
    {"lines come after the arguments", {{{"a.rsp", "A0D0\n"}}, {}},
     {"-xa.rsp", "A1D1", "-iout.hex"}, "", {"A1D1", "A0D0"}, 4,
     [](uint32_t a) -> unsigned { return a & 3; }, "out.hex"},
    {"files in the order of their options", {{{"a.rsp", "A0D0\n"}, {"b.rsp", "A1D1\n"}}, {}},
     {"-xb.rsp", "-xa.rsp", "-iout.hex"}, "", {"A1D1", "A0D0"}, 4,
     [](uint32_t a) -> unsigned { return a & 3; }, "out.hex"},
    {"a file named twice is read twice", {{{"a.rsp", "A0D0\n"}}, {}},
     {"-xa.rsp", "-xa.rsp", "-iout.hex"}, "", {"A0D0", "A0D0"}, 2,
     [](uint32_t a) -> unsigned { return a & 1; }, "out.hex"},
    {"-x inside a response file is not expanded", {{{"a.rsp", "-xnothere\nA0D0\n-iout.hex\n"}}, {}},
     {"-xa.rsp"}, "", {"A0D0"}, 2, [](uint32_t a) -> unsigned { return a & 1; }, "out.hex"},
    {"a file that names itself is read once", {{{"self.rsp", "-xself.rsp\nA1D1\n-iout.hex\n"}}, {}},
     {"-xself.rsp"}, "", {"A1D1"}, 4, [](uint32_t a) -> unsigned { return a & 2; }, "out.hex"},
    {"Ctrl-Z is a string of its own", {{{"z.rsp", "A0D0\n\x1a\nA1D1\n-iout.hex\n"}}, {}},
     {"-xz.rsp"}, "", {"A0D0", "\x1a", "A1D1"}, 4, [](uint32_t a) -> unsigned { return a & 3; },
     "out.hex"},
    {"a lone CR inside a string stays", {{{"r.rsp", "A0\rD0\n-iout.hex\n"}}, {}}, {"-xr.rsp"}, "",
     {"A0\rD0"}, 2, [](uint32_t a) -> unsigned { return a & 1; }, "out.hex"},
    {"the first -i counts across files", {{{"a.rsp", "-iother.hex\nA0D0\n"}}, {}},
     {"-iout.hex", "-xa.rsp"}, "", {"A0D0"}, 2, [](uint32_t a) -> unsigned { return a & 1; },
     "out.hex"},
    {"an empty response file adds nothing", {{{"empty.rsp", ""}}, {}},
     {"-xempty.rsp", "A0D0", "-iout.hex"}, "", {"A0D0"}, 2,
     [](uint32_t a) -> unsigned { return a & 1; }, "out.hex"},
    {"-x/dev/stdin reads a pipe", {}, {"-x/dev/stdin"}, "A0A1&D0\n-iout.hex\n", {"A0A1&D0"}, 4,
     [](uint32_t a) -> unsigned { return a == 3 ? 1u : 0u; }, "out.hex"},
    {"-x/dev/stdin with CR LF lines and no final line end", {}, {"-x/dev/stdin"},
     "A0D0\r\nA1D1\r\n-iout.hex", {"A0D0", "A1D1"}, 4,
     [](uint32_t a) -> unsigned { return a & 3; }, "out.hex"},
};

TEST(FusemillE2e, ResponseFilesFeedTheRun) {
  for (const ResponseCase& c : kResponseCases) {
    if (e2e_skip_row(c.why, posix_only(c.why))) continue;
    SCOPED_TRACE(c.why);
    E2eSandbox box;
    ASSERT_TRUE(prepare(box, c.layout));
    E2eRunOptions options;
    options.stdin_bytes = c.stdin_bytes;
    E2eResult result = box.run(c.args, options);
    expect_run(result, success_out(c.size, c.listed, c.written), 0);
    EXPECT_EQ(box.read(c.written), intel_hex(image_bytes(c.size, c.image)));
    EXPECT_FALSE(box.exists("other.hex"));
  }
}

// ---------------------------------------------------------------------------
// A plain argument that names an existing non-directory entry is a file
// argument: it is dropped without a message. Only "*" and "?" are
// wildcards, only in the last component, and a leading "." needs a ".".

struct ExistingNameCase {
  const char* why;
  Layout layout;
  std::vector<std::string> args;  // "-iout.hex" is added
  // One entry when the second argument was dropped as a file, two when it stayed a string.
  std::vector<std::string> listed;
  uint32_t size;
  ImageFn image;
};

// The image when A0D0 is left alone: two bytes, 00 01.
unsigned bit0(uint32_t a) { return a & 1; }
// The image when the second argument stays a string as well: its A1 doubles the size to four bytes
// and its D1 sets bit 1.
unsigned bits01(uint32_t a) { return a & 3; }

// The second argument always contains A1 and D1 or names a device, and A0D0 keeps the run valid
// when it is dropped. Wildcards and brackets are no tokens, so "A1*D1" still works as A1D1 if
// nothing matches it. Dropping or keeping it therefore shows in the listing, the size and the
// image together.
const ExistingNameCase kExistingNameCases[] = {
    {"a file of that name", {{{"A1D1", ""}}, {}}, {"A0D0", "A1D1"}, {"A0D0"}, 2, bit0},
    {"a directory of that name stays a string", {{}, {"A1D1"}}, {"A0D0", "A1D1"},
     {"A0D0", "A1D1"}, 4, bits01},
    {"the cleaned text is looked up", {{{"A1D1", ""}}, {}}, {"A0D0", "  A1D1  # a file"},
     {"A0D0"}, 2, bit0},
    {"* matches a run of characters", {{{"A1--D1", ""}}, {}}, {"A0D0", "A1*D1"}, {"A0D0"}, 2,
     bit0},
    {"? matches one character", {{{"A1-D1", ""}}, {}}, {"A0D0", "A1?D1"}, {"A0D0"}, 2, bit0},
    {"? matches no more than one", {{{"A1--D1", ""}}, {}}, {"A0D0", "A1?D1"}, {"A0D0", "A1?D1"},
     4, bits01},
    {"[ ] is no wildcard", {{{"A1D1x", ""}}, {}}, {"A0D0", "A1D1[x]"}, {"A0D0", "A1D1[x]"}, 4,
     bits01},
    {"a backslash is no escape", {{{"A1D1x", ""}}, {}}, {"A0D0", "A1D1\\x"},
     {"A0D0", "A1D1\\x"}, 4, bits01},
    {"[ ] beside a wildcard is still no set", {{{"A1D1x", ""}}, {}}, {"A0D0", "A1D1[x]*"},
     {"A0D0", "A1D1[x]*"}, 4, bits01},
    {"[ ] beside a wildcard matches itself", {{{"A1D1[x]yz", ""}}, {}}, {"A0D0", "A1D1[x]*"},
     {"A0D0"}, 2, bit0},
    {"a backslash beside a wildcard is no escape", {{{"A1D1x", ""}}, {}}, {"A0D0", "A1D1\\x*"},
     {"A0D0", "A1D1\\x*"}, 4, bits01},
    {"* does not match a leading dot", {{{".A1D1", ""}}, {}}, {"A0D0", "*A1D1"},
     {"A0D0", "*A1D1"}, 4, bits01},
    {"names are case-sensitive", {{{"a1d1", ""}}, {}}, {"A0D0", "A1D1"}, {"A0D0", "A1D1"}, 4,
     bits01},
    {"a wildcard that matches only a directory", {{}, {"A1D1x"}}, {"A0D0", "A1D1*"},
     {"A0D0", "A1D1*"}, 4, bits01},
    {"a path into a subdirectory", {{{"sub/A1D1", ""}}, {"sub"}}, {"A0D0", "sub/A1D1"},
     {"A0D0"}, 2, bit0},
    {"no wildcard before the last component", {{{"sub/A1D1", ""}}, {"sub"}},
     {"A0D0", "s*b/A1D1"}, {"A0D0", "s*b/A1D1"}, 4, bits01},
    {"a device is an existing entry", {}, {"A0D0", "/dev/null"}, {"A0D0"}, 2, bit0},
};

TEST(FusemillE2e, PlainStringNamingExistingEntryIsDropped) {
  for (const ExistingNameCase& c : kExistingNameCases) {
    if (e2e_skip_row(c.why, posix_only(c.why))) continue;
    SCOPED_TRACE(c.why);
    E2eSandbox box;
    ASSERT_TRUE(prepare(box, c.layout));
    E2eResult result = box.run(with(c.args, "-iout.hex"));
    expect_run(result, success_out(c.size, c.listed, "out.hex"), 0);
    EXPECT_EQ(box.read("out.hex"), intel_hex(image_bytes(c.size, c.image)));
  }
}

// ---------------------------------------------------------------------------
// Argument counts beyond 16 bits.

TEST(FusemillE2e, MoreThan65535ArgumentsAreAllKept) {
  E2E_POSIX_ONLY("more than 65535 arguments: a Windows command line ends at 32,767 characters");
  // 65536 strings without tokens, then the only needle and the output file:
  // a count that wrapped at 16 bits would keep just the first two.
  std::vector<std::string> args(65536, "x");
  args.push_back("A1D1");
  args.push_back("-iout.hex");
  long bytes = 0;
  for (const std::string& arg : args) bytes += static_cast<long>(arg.size() + 1 + sizeof(char*));
  if (bytes + 65536 > e2e_arg_max())
    GTEST_SKIP() << "the system's argument space (" << e2e_arg_max() << " bytes) is too small";
  E2eSandbox box;
  E2eResult result = box.run(args);
  std::vector<std::string> listed(65536, "x");
  listed.push_back("A1D1");
  expect_run(result, success_out(4, listed, "out.hex"), 0);
  EXPECT_EQ(box.read("out.hex"),
            ":0400000000000202F8\r\n"  // count 04, address 0000, type 00, data 00 00 02 02, checksum F8
            ":00000001FF\r\n");        // count 00, address 0000, type 01, checksum FF
}

}  // namespace
