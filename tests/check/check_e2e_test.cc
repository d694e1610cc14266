// check_e2e_test.cc - the real fusemill-check, run in a fresh directory: its
// whole standard output and exit code for every trap, each trap also read
// from a response file with CR LF line ends, and fusemill itself run on the
// same arguments to show that an error is found exactly when it fails.
#include <cstddef>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e_helper.h"

namespace {

struct File {
  std::string name;
  std::string bytes;
};

struct Trap {
  const char* name;
  std::vector<std::string> args;  // fusemill's arguments; "-q" is added last
  std::vector<File> files;
  std::string out;                // the findings, exactly
  int exit_code;
  bool also_from_file;            // every argument also works as a line of t.xcl
};

E2eResult run_check(const E2eSandbox& box, const std::vector<std::string>& args) {
  return box.run_program(e2e_check_binary(), args);
}

bool lay_out(const E2eSandbox& box, const std::vector<File>& files) {
  for (const File& file : files) {
    if (!box.write(file.name, file.bytes)) return false;
  }
  return true;
}

// The same findings when argument N is line N of t.xcl: every place
// "argument N:" becomes "t.xcl:N:", columns unchanged.
std::string as_file_places(std::string out) {
  const std::string from = "argument ";
  for (std::size_t at = out.find(from); at != std::string::npos; at = out.find(from, at + 1)) {
    const std::size_t digit = at + from.size();
    const bool number = digit < out.size() && out[digit] >= '0' && out[digit] <= '9';
    if (number) out.replace(at, from.size(), "t.xcl:");
  }
  return out;
}

// fusemill fails exactly when the check finds an error; a missing file
// gives both the exit code 2.
void expect_fusemill_agrees(const Trap& trap, const std::vector<std::string>& args,
                            const std::vector<File>& files, const std::string& findings) {
  E2eSandbox box;
  ASSERT_TRUE(lay_out(box, files));
  E2eResult fusemill = box.run(args);
  const bool error = findings.find(": error: ") != std::string::npos;
  if (trap.exit_code == 2) {
    EXPECT_EQ(fusemill.exit_code, 2);
  } else if (error) {
    EXPECT_EQ(fusemill.exit_code, 1);
  } else {
    EXPECT_EQ(fusemill.exit_code, 0) << fusemill.out;
  }
}

const Trap TRAPS[] = {
    {"decimal bit number",  // the datasheet's pin name A10 is A1 and a skipped 0
     {"A10D0", "-iout.hex"},
     {},
     "argument 1:1: warning: \"A10\" reads as A1 and a skipped \"0\"; write Aa for address bit 10\n"
     "A10D0\n"
     "^\n",
     1, true},
    {"uppercase digits above the image",  // AE/AF test bits 14/15 of a 1 KiB image
     {"AE AD & D0", "A9 D1", "-iout.hex"},
     {},
     "argument 1:1: warning: \"AE\" tests address bit 14, which lies above the image's top address "
     "bit 9: an uppercase digit does not size the image; write Ae to size the image\n"
     "AE AD & D0\n"
     "^\n"
     "argument 1:1: warning: this string's data bits are 0 at every address of the image\n"
     "AE AD & D0\n"
     "^\n"
     "argument 1:4: warning: \"AD\" tests address bit 13, which lies above the image's top address "
     "bit 9: an uppercase digit does not size the image; write Ad to size the image\n"
     "AE AD & D0\n"
     "   ^\n",
     1, true},
    {"uppercase digit inside the image",  // AB tests bit 11 of a 64 KiB image: no finding
     {"AB D0", "Af D1", "-iout.hex"},
     {},
     "",
     0, true},
    {"uppercase digit alone",  // AF sizes nothing: bad RPN strings
     {"AFD0", "-iout.hex"},
     {},
     "argument 1:1: warning: \"AF\" tests address bit 15, but an uppercase digit does not size "
     "the image; write Af to size the image\n"
     "AFD0\n"
     "^\n"
     "fusemill-check: error: no string holds A0 to Af, the tokens that size the image: fusemill "
     "stops with \"bad RPN string(s)\"\n",
     1, true},
    {"needle read as the digit of D",  // DAf sizes the image to 64 KiB, tests nothing
     {"A0DAf", "-iout.hex"},
     {},
     "argument 1:1: warning: this string sets no data bit: it has no D0 to D7 token\n"
     "A0DAf\n"
     "^\n"
     "argument 1:3: warning: \"D\" takes the \"A\" after it as its digit and sets no bit, so this "
     "\"A\" is no token, and the \"f\" after it is skipped; write D0 to D7\n"
     "A0DAf\n"
     "  ^\n"
     "argument 1:4: warning: \"Af\" sizes the image to 65536 bytes, but fusemill reads this \"A\" "
     "as the digit of \"D\" and never tests address bit 15\n"
     "A0DAf\n"
     "   ^\n",
     1, true},
    {"needle below a tested bit",  // A5 inside DA5 decides nothing when A9 is tested
     {"A0DA5", "A9 D1", "-iout.hex"},
     {},
     "argument 1:1: warning: this string sets no data bit: it has no D0 to D7 token\n"
     "A0DA5\n"
     "^\n"
     "argument 1:3: warning: \"D\" takes the \"A\" after it as its digit and sets no bit, so this "
     "\"A\" is no token, and the \"5\" after it is skipped; write D0 to D7\n"
     "A0DA5\n"
     "  ^\n",
     1, true},
    {"tilde for NOT",  // A0 ~ D0 acts as A0 D0
     {"A0 ~ D0", "-iout.hex"},
     {},
     "argument 1:4: warning: \"~\" is no token and is skipped; write ! for NOT\n"
     "A0 ~ D0\n"
     "   ^\n",
     1, true},
    {"tilde before its operand",  // A0 ~A1 & acts as A0 A1 &: the "!" goes after A1
     {"A0 ~A1 & D0", "-iout.hex"},
     {},
     "argument 1:4: warning: \"~\" is no token and is skipped; write A1! : in RPN, ! follows its "
     "operand\n"
     "A0 ~A1 & D0\n"
     "   ^\n",
     1, true},
    {"infix operators",  // + and * are skipped, so the value of A0 is left over
     {"A0 + A1 D0", "(A0 A1 &) D1", "-iout.hex"},
     {},
     "argument 1:1: error: stack residue: 1 value is left at the end of the string, pushed here; "
     "fusemill stops with \"stack residue error\"; pop each value with a D token or combine "
     "values with & or |\n"
     "A0 + A1 D0\n"
     "^\n"
     "argument 1:4: warning: \"+\" is no token and is skipped; write | for OR\n"
     "A0 + A1 D0\n"
     "   ^\n"
     "argument 2:1: warning: \"(\" is no token and is skipped; RPN needs no parentheses\n"
     "(A0 A1 &) D1\n"
     "^\n"
     "argument 2:9: warning: \")\" is no token and is skipped; RPN needs no parentheses\n"
     "(A0 A1 &) D1\n"
     "        ^\n",
     1, true},
    {"lowercase tokens",  // d1 is skipped, so the AND's result is left over
     {"A0 A1 & d1", "-iout.hex"},
     {},
     "argument 1:1: warning: this string sets no data bit: it has no D0 to D7 token\n"
     "A0 A1 & d1\n"
     "^\n"
     "argument 1:7: error: stack residue: 1 value is left at the end of the string, pushed here; "
     "fusemill stops with \"stack residue error\"; pop each value with a D token or combine "
     "values with & or |\n"
     "A0 A1 & d1\n"
     "      ^\n"
     "argument 1:9: warning: \"d1\" is no token and is skipped; tokens are uppercase: write D1\n"
     "A0 A1 & d1\n"
     "        ^\n",
     1, true},
    {"blank between token and digit",  // D takes the blank, the 0 is skipped
     {"A0 D 0", "A1 D1", "-iout.hex"},
     {},
     "argument 1:1: warning: this string sets no data bit: it has no D0 to D7 token\n"
     "A0 D 0\n"
     "^\n"
     "argument 1:4: warning: \"D\" takes the blank after it as its digit and sets no bit, and the "
     "\"0\" after the blank is skipped; write D0\n"
     "A0 D 0\n"
     "   ^\n",
     1, true},
    {"tab between token and digit",  // the caret line keeps the tab
     {"A0\tD\t0", "A1 D1", "-iout.hex"},
     {},
     "argument 1:1: warning: this string sets no data bit: it has no D0 to D7 token\n"
     "A0\tD\t0\n"
     "^\n"
     "argument 1:4: warning: \"D\" takes the tab after it as its digit and sets no bit, and the "
     "\"0\" after the tab is skipped; write D0\n"
     "A0\tD\t0\n"
     "  \t^\n",
     1, true},
    {"digits that select no bit",  // D8, D9 set nothing; Ag pushes 0
     {"A1 D8", "Ag D0", "-iout.hex"},
     {},
     "argument 1:1: warning: this string sets no data bit: it has no D0 to D7 token\n"
     "A1 D8\n"
     "^\n"
     "argument 1:4: warning: \"D8\" selects no data bit and sets nothing; data bits go from D0 to "
     "D7\n"
     "A1 D8\n"
     "   ^\n"
     "argument 2:1: warning: \"Ag\" selects no address bit and pushes 0 at every address; address "
     "bits go from A0 to Af\n"
     "Ag D0\n"
     "^\n"
     "argument 2:1: warning: this string's data bits are 0 at every address of the image\n"
     "Ag D0\n"
     "^\n",
     1, true},
    {"token without a digit",  // a trailing A pushes 0 and leaves it; a trailing D sets nothing
     {"A0 D", "A0A1&D0A", "-iout.hex"},
     {},
     "argument 1:1: warning: this string sets no data bit: it has no D0 to D7 token\n"
     "A0 D\n"
     "^\n"
     "argument 1:4: warning: \"D\" has no digit and sets no bit; write D0 to D7\n"
     "A0 D\n"
     "   ^\n"
     "argument 2:8: warning: \"A\" has no digit and pushes 0; write A0 to Af\n"
     "A0A1&D0A\n"
     "       ^\n"
     "argument 2:8: error: stack residue: 1 value is left at the end of the string, pushed here; "
     "fusemill stops with \"stack residue error\"; pop each value with a D token or combine "
     "values with & or |\n"
     "A0A1&D0A\n"
     "       ^\n",
     1, true},
    {"operator before its operands",  // underflow at the token, with what the stack holds
     {"A0 | A1 D0", "! A2 D1", "-iout.hex"},
     {},
     "argument 1:4: error: stack underflow: \"|\" needs two values and the stack holds 1; "
     "fusemill stops with \"stack underflow error\"; in RPN the operator follows its operands: "
     "A0 A1 |\n"
     "A0 | A1 D0\n"
     "   ^\n"
     "argument 2:1: error: stack underflow: \"!\" needs a value and the stack is empty; fusemill "
     "stops with \"stack underflow error\"; write A2! : in RPN, ! follows its operand\n"
     "! A2 D1\n"
     "^\n",
     1, true},
    {"data bit from an empty stack",
     {"D0 A0 D1", "-iout.hex"},
     {},
     "argument 1:1: error: stack underflow: \"D0\" pops a value from an empty stack; fusemill "
     "stops with \"stack underflow error\"; push its value first: A0 D0\n"
     "D0 A0 D1\n"
     "^\n",
     1, true},
    {"seventeen values",  // the 17th push overflows; sixteen are fine
     {"A0A0A0A0A0A0A0A0A0A0A0A0A0A0A0A0&&&&&&&&&&&&&&&D0",
      "A1A1A1A1A1A1A1A1A1A1A1A1A1A1A1A1A1&&&&&&&&&&&&&&&&D1", "-iout.hex"},
     {},
     "argument 2:33: error: stack overflow: this \"A1\" pushes a 17th value, and the stack holds "
     "16; fusemill stops with \"stack overflow error\"; combine values with & or | before pushing "
     "more\n"
     "A1A1A1A1A1A1A1A1A1A1A1A1A1A1A1A1A1&&&&&&&&&&&&&&&&D1\n"
     "                                ^\n",
     1, true},
    {"values left over",  // residue at the first value never popped, with the count
     {"A0 A1 A2 D0", "A0 A1 A2 & D1", "-iout.hex"},
     {},
     "argument 1:1: error: stack residue: 2 values are left at the end of the string, the first "
     "pushed here; fusemill stops with \"stack residue error\"; pop each value with a D token or "
     "combine values with & or |\n"
     "A0 A1 A2 D0\n"
     "^\n"
     "argument 2:1: error: stack residue: 1 value is left at the end of the string, pushed here; "
     "fusemill stops with \"stack residue error\"; pop each value with a D token or combine "
     "values with & or |\n"
     "A0 A1 A2 & D1\n"
     "^\n",
     1, true},
    {"constant string",  // x AND NOT x is 0 everywhere
     {"A0 A0 ! & D0", "A1 D1", "-iout.hex"},
     {},
     "argument 1:1: warning: this string's data bits are 0 at every address of the image\n"
     "A0 A0 ! & D0\n"
     "^\n",
     1, true},
    {"bit set by two strings",  // ORed: a note, which -q leaves out
     {"A0 D0", "A1 D0", "-iout.hex"},
     {},
     "",
     0, true},
    {"string that names a file",  // A?D0 and A1D0 vanish: the file A1D0 exists
     {"A?D0", "A1D0", "A0 D1", "-iout.hex"},
     {{"A1D0", ""}},
     "argument 1:1: warning: this argument matches the existing file \"A1D0\": fusemill takes it "
     "for a file name and drops the string; write it with a blank between its tokens\n"
     "A?D0\n"
     "^\n"
     "argument 2:1: warning: this argument names the existing file \"A1D0\": fusemill takes it "
     "for a file name and drops the string; write it with a blank between its tokens\n"
     "A1D0\n"
     "^\n",
     1, true},
    {"string that names the output file",  // works once: the next run drops it
     {"A0D0", "-iA0D0"},
     {},
     "argument 1:1: warning: this string names the output file \"A0D0\": once a run has written "
     "it, fusemill takes this argument for a file and drops the string; name the output file "
     "otherwise\n"
     "A0D0\n"
     "^\n",
     1, true},
    {"punctuation digit above the image",  // "?" is the digit 15 to the evaluator
     {"A?D1", "A1D0", "-iA1D1"},
     {},
     "argument 1:1: warning: \"A?\" tests address bit 15, which lies above the image's top address "
     "bit 1: only the digits 0 to 9 and a to f size the image; write Af to size the image\n"
     "A?D1\n"
     "^\n"
     "argument 1:1: warning: this string matches the output file \"A1D1\": once a run has written "
     "it, fusemill takes this argument for a file and drops the string; name the output file "
     "otherwise\n"
     "A?D1\n"
     "^\n"
     "argument 1:1: warning: this string's data bits are 0 at every address of the image\n"
     "A?D1\n"
     "^\n",
     1, true},
    {"second output option",  // only the first -i counts: a note, which -q leaves out
     {"A0D0", "-ia.hex", "-ib.hex"},
     {},
     "",
     0, true},
    {"output name in the next argument",  // -i out.hex typed as two words
     {"A0D0", "-i", "out.hex"},
     {},
     "argument 2:1: error: \"-i\" has no file name: fusemill stops with \"no output file "
     "specified\"; write -iout.hex for -i out.hex\n"
     "-i\n"
     "^\n"
     "argument 3:1: warning: this argument is taken for an RPN string, not for the file name of "
     "the \"-i\" before it\n"
     "out.hex\n"
     "^\n",
     1, false},
    {"options fusemill doesn't have",  // each with what to write instead
     {"A0D0", "-oout.hex", "-Iout.hex", "--help", "-tiout.hex", "-iout.hex"},
     {},
     "argument 2:1: error: unrecognised option \"-o\": fusemill stops with \"unrecognised "
     "argument(s)\"; fusemill names its output file with -i<file>\n"
     "-oout.hex\n"
     "^\n"
     "argument 3:1: error: unrecognised option \"-I\": fusemill stops with \"unrecognised "
     "argument(s)\"; option letters are case-sensitive: write -i<file>\n"
     "-Iout.hex\n"
     "^\n"
     "argument 4:1: error: unrecognised option \"--\": fusemill stops with \"unrecognised "
     "argument(s)\"; fusemill has no help option; run it without arguments to see its usage\n"
     "--help\n"
     "^\n"
     "argument 5:1: error: unrecognised option \"-t\": fusemill stops with \"unrecognised "
     "argument(s)\"; fusemill knows only -i<file> and -x<file>\n"
     "-tiout.hex\n"
     "^\n",
     1, true},
    {"no strings",  // a comment is no string
     {"# a comment", "-iout.hex"},
     {},
     "fusemill-check: error: no RPN strings: fusemill stops with \"no strings specified\"\n",
     1, true},
    {"no output file",
     {"A0D0"},
     {},
     "fusemill-check: error: no -i option: fusemill stops with \"no output file specified\"; name "
     "the output file with -i<file>\n",
     1, true},
    {"missing response files",  // -x alone names fusemill.xcl
     {"A0D0", "-iout.hex", "-xnofile", "-x"},
     {},
     "argument 3:1: error: can't open the response file \"nofile\": fusemill stops with \"can't "
     "open\"\n"
     "-xnofile\n"
     "^\n"
     "argument 4:1: error: \"-x\" alone names \"fusemill.xcl\", which can't be opened: fusemill "
     "stops with \"can't open\"\n"
     "-x\n"
     "^\n",
     2, false},
    {"leading blanks",  // columns count from the line's first byte
     {"  A0 ~ D0", "-iout.hex"},
     {},
     "argument 1:6: warning: \"~\" is no token and is skipped; write ! for NOT\n"
     "  A0 ~ D0\n"
     "     ^\n",
     1, true},
};

void PrintTo(const Trap& trap, std::ostream* out) { *out << trap.name; }

class CheckTrap : public ::testing::TestWithParam<Trap> {};
class CheckTrapFromFile : public ::testing::TestWithParam<Trap> {};

std::vector<Trap> traps_from_file() {
  std::vector<Trap> traps;
  for (const Trap& trap : TRAPS) {
    if (trap.also_from_file) traps.push_back(trap);
  }
  return traps;
}

TEST_P(CheckTrap, FoundAtItsColumnWithItsExitCode) {
  const Trap& trap = GetParam();
  E2eSandbox box;
  ASSERT_TRUE(lay_out(box, trap.files));
  std::vector<std::string> args = trap.args;
  args.push_back("-q");  // last, so that argument N is the trap's own argument N
  E2eResult result = run_check(box, args);
  EXPECT_EQ(result.out, trap.out);
  expect_clean_exit(result, trap.exit_code);
  expect_fusemill_agrees(trap, trap.args, trap.files, trap.out);
  // The check reads and writes nothing else: no image, no other file.
  std::set<std::string> expected;
  for (const File& file : trap.files) expected.insert(file.name);
  EXPECT_EQ(box.entries(), expected);
}

TEST_P(CheckTrapFromFile, SameColumnsFromAResponseFileWithCrLfLines) {
  const Trap& trap = GetParam();
  E2eSandbox box;
  std::string lines;
  for (const std::string& arg : trap.args) lines += arg + "\r\n";
  std::vector<File> files = trap.files;
  files.push_back({"t.xcl", lines});
  ASSERT_TRUE(lay_out(box, files));
  E2eResult result = run_check(box, {"-q", "-xt.xcl"});
  const std::string expected = as_file_places(trap.out);
  EXPECT_EQ(result.out, expected);
  EXPECT_EQ(result.exit_code, trap.exit_code);
  expect_fusemill_agrees(trap, {"-xt.xcl"}, files, expected);
}

// A case's name as GoogleTest takes it: letters and digits, "_" for the rest.
std::string test_name(const char* text) {
  std::string name;
  for (const char* p = text; *p; ++p) {
    const bool letter = (*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') ||
                        (*p >= '0' && *p <= '9');
    name += letter ? *p : '_';
  }
  return name;
}

std::string trap_name(const ::testing::TestParamInfo<Trap>& info) {
  return test_name(info.param.name);
}

INSTANTIATE_TEST_SUITE_P(Traps, CheckTrap, ::testing::ValuesIn(TRAPS), trap_name);
INSTANTIATE_TEST_SUITE_P(Traps, CheckTrapFromFile, ::testing::ValuesIn(traps_from_file()),
                         trap_name);

// Traps of the response file itself, each with its CR LF lines.
struct FileTrap {
  const char* name;
  std::string bytes;  // t.xcl
  std::string out;
  int exit_code;
};

const FileTrap FILE_TRAPS[] = {
    {"byte-order mark before an option",  // the -i on line 1 becomes a string
     "\xEF\xBB\xBF-iout.hex\r\nA0 A1 & D0\r\n",
     "t.xcl:1:1: warning: a UTF-8 byte-order mark starts the file: fusemill reads it as part of "
     "the first line, so it takes \"-i\" for an RPN string, not an option; save the file without "
     "the mark\n"
     "\xEF\xBB\xBF-iout.hex\n"
     "^\n"
     "fusemill-check: error: no -i option: fusemill stops with \"no output file specified\"; name "
     "the output file with -i<file>\n",
     1},
    {"byte-order mark before a string",  // its bytes are skipped; columns count them
     "\xEF\xBB\xBF" "A0 ~ D0\r\n-iout.hex\r\n",
     "t.xcl:1:1: warning: a UTF-8 byte-order mark starts the file: fusemill reads it as part of "
     "the first line; save the file without the mark\n"
     "\xEF\xBB\xBF" "A0 ~ D0\n"
     "^\n"
     "t.xcl:1:7: warning: \"~\" is no token and is skipped; write ! for NOT\n"
     "\xEF\xBB\xBF" "A0 ~ D0\n"
     "   ^\n",  // the mark takes no column on the screen
     1},
    {"carriage returns alone",  // the whole file is one argument
     "A0 D0\rA1 D1\r-iout.hex\r",
     "t.xcl:1:6: warning: a carriage return without a line feed ends no line: fusemill reads what "
     "follows as part of this argument, so \"-i\" there is no option; end lines with LF or CR LF\n"
     "A0 D0?A1 D1?-iout.hex?\n"
     "     ^\n"
     "t.xcl:1:13: warning: \"-iout.hex\" is no token and is skipped\n"
     "A0 D0?A1 D1?-iout.hex?\n"
     "            ^\n"
     "fusemill-check: error: no -i option: fusemill stops with \"no output file specified\"; name "
     "the output file with -i<file>\n",
     1},
    {"line over 255 characters",  // the D0 at column 259 is cut off into its own argument
     "A0 A1 &" + std::string(251, ' ') + "D0\r\n-iout.hex\r\n",
     // The cut comes first: it explains the findings after it. The line of
     // 260 characters is shown as a window of 100 columns.
     "t.xcl:1:256: warning: this line is longer than 255 characters: fusemill cuts it here and "
     "reads the rest as an argument of its own; keep lines to 255 characters\n"
     "..." + std::string(95, ' ') + "D0\n" + std::string(95, ' ') + "^\n"
     "t.xcl:1:1: warning: this string sets no data bit: it has no D0 to D7 token\n"
     "A0 A1 &" + std::string(90, ' ') + "...\n"
     "^\n"
     "t.xcl:1:7: error: stack residue: 1 value is left at the end of the string, pushed here; "
     "fusemill stops with \"stack residue error\"; pop each value with a D token or combine "
     "values with & or |\n"
     "A0 A1 &" + std::string(90, ' ') + "...\n"
     "      ^\n"
     "t.xcl:1:259: error: stack underflow: \"D0\" pops a value from an empty stack; fusemill stops "
     "with \"stack underflow error\"; push its value first: A0 D0\n"
     "..." + std::string(95, ' ') + "D0\n" + std::string(98, ' ') + "^\n",
     1},
    {"line of exactly 255 characters",  // not cut: no finding
     "A0 A1 &" + std::string(246, ' ') + "D0\r\n-iout.hex\r\n",
     "",
     0},
    {"comment after a string",  // ";" starts none: "Ad" pushes, and the residue is told
     "A0 A1 & D0 ; Address select\r\n-iout.hex\r\n",
     "t.xcl:1:12: warning: \";\" starts no comment: fusemill has no comment after a string; put "
     "it on a line of its own that starts with #\n"
     "A0 A1 & D0 ; Address select\n"
     "           ^\n"
     "t.xcl:1:14: error: stack residue: 1 value is left at the end of the string, pushed here; "
     "fusemill stops with \"stack residue error\"; pop each value with a D token or combine "
     "values with & or |\n"
     "A0 A1 & D0 ; Address select\n"
     "             ^\n",
     1},
    {"comment after the output option",  // fusemill writes "out.hex ; the image"
     "A0 D0\r\n-iout.hex ; the image\r\n",
     "t.xcl:2:11: warning: \";\" starts no comment: fusemill takes it and what follows for part "
     "of the file name, \"out.hex ; the image\"; put the comment on a line of its own that starts "
     "with #\n"
     "-iout.hex ; the image\n"
     "          ^\n",
     1},
    {"response file named in a response file",  // never read
     "A0 D0\r\n-xmore.xcl\r\n-iout.hex\r\n",
     "t.xcl:2:1: warning: \"-x\" in a response file is not read: fusemill reads only the response "
     "files named on its command line; name the file with -x there\n"
     "-xmore.xcl\n"
     "^\n",
     1},
    {"NUL byte in a line",  // the argument ends there
     std::string("A0 D0\0 A1 D1\r\n-iout.hex\r\n", 24),
     "t.xcl:1:6: warning: a NUL byte ends this argument: fusemill drops the 6 bytes after it\n"
     "A0 D0? A1 D1\n"
     "     ^\n",
     1},
};

void PrintTo(const FileTrap& trap, std::ostream* out) { *out << trap.name; }

class CheckFileTrap : public ::testing::TestWithParam<FileTrap> {};

TEST_P(CheckFileTrap, FoundAtItsLineAndColumn) {
  const FileTrap& trap = GetParam();
  E2eSandbox box;
  ASSERT_TRUE(box.write("t.xcl", trap.bytes));
  ASSERT_TRUE(box.write("more.xcl", "A1 D1\r\n"));
  E2eResult result = run_check(box, {"-xt.xcl", "-q"});
  EXPECT_EQ(result.out, trap.out);
  EXPECT_EQ(result.exit_code, trap.exit_code);
  E2eSandbox fusemill_box;
  ASSERT_TRUE(fusemill_box.write("t.xcl", trap.bytes));
  ASSERT_TRUE(fusemill_box.write("more.xcl", "A1 D1\r\n"));
  const bool error = trap.out.find(": error: ") != std::string::npos;
  EXPECT_EQ(fusemill_box.run({"-xt.xcl"}).exit_code, error ? 1 : 0);
}

std::string file_trap_name(const ::testing::TestParamInfo<FileTrap>& info) {
  return test_name(info.param.name);
}

INSTANTIATE_TEST_SUITE_P(FileTraps, CheckFileTrap, ::testing::ValuesIn(FILE_TRAPS), file_trap_name);

// Notes tell of the design; -q leaves them out with the summary, and what
// is wrong stays.
struct NoteCase {
  const char* name;
  std::vector<std::string> args;
  std::vector<File> files;
  std::string findings;  // without -q: everything before the summary
  std::string quiet;     // with -q: the whole output
  int exit_code;
};

const NoteCase NOTE_CASES[] = {
    {"bit set by three strings",  // one note for the bit, not one a string
     {"A0 D0", "A1 D0", "A2 D0 A2 D1", "-iout.hex"},
     {},
     "argument 1:4: note: data bit 0 is set by 3 strings, which fusemill ORs: argument 1, "
     "argument 2, argument 3\n"
     "A0 D0\n"
     "   ^\n",
     "",
     0},
    {"bits shared by the lines of a response file",  // one note a bit, by the lines
     {"-xt.xcl", "-iout.hex"},
     {{"t.xcl", "A0 A1 & D0\r\nA2 A3 & D0\r\nA1 D2\r\nA1 A3 & D0\r\nA3 D2\r\nA0 A1 & & D1\r\n"}},
     "t.xcl:1:9: note: data bit 0 is set by 3 strings, which fusemill ORs: t.xcl:1, t.xcl:2, "
     "t.xcl:4\n"
     "A0 A1 & D0\n"
     "        ^\n"
     "t.xcl:3:4: note: data bit 2 is set by 2 strings, which fusemill ORs: t.xcl:3, t.xcl:5\n"
     "A1 D2\n"
     "   ^\n"
     "t.xcl:6:9: error: stack underflow: \"&\" needs two values and the stack holds 1; fusemill "
     "stops with \"stack underflow error\"; in RPN the operator follows its operands: A0 A1 &\n"
     "A0 A1 & & D1\n"
     "        ^\n",
     "t.xcl:6:9: error: stack underflow: \"&\" needs two values and the stack holds 1; fusemill "
     "stops with \"stack underflow error\"; in RPN the operator follows its operands: A0 A1 &\n"
     "A0 A1 & & D1\n"
     "        ^\n",
     1},
    {"the same -i twice",  // a Makefile's -i beside the file's own: nothing to tell
     {"-xt.xcl", "-iout.hex"},
     {{"t.xcl", "A0 D0\r\n-iout.hex\r\n"}},
     "",
     "",
     0},
    {"two names for the output",  // the one written, and where the ignored one stands
     {"-xt.xcl", "-ix.hex"},
     {{"t.xcl", "A0 D0\r\n-iout.hex\r\n"}},
     "t.xcl:2:1: note: only the first -i counts: fusemill writes \"x.hex\", named by the -i "
     "at argument 2, and ignores this one\n"
     "-iout.hex\n"
     "^\n",
     "",
     0},
    {"a string that only sizes the image",  // an image with no 1, as written for a blank chip
     {"AfAf!&D0", "-iout.hex"},
     {},
     "argument 1:1: note: this string only sizes the image: its data bits are 0 at every "
     "address\n"
     "AfAf!&D0\n"
     "^\n",
     "",
     0},
    {"a term ANDed with a tautology that sizes the image",  // A0 A1, in a 64 KiB image
     {"A0A1&AfAf!|&D0", "-iout.hex"},
     {},
     "",
     "",
     0},
    {"a constant string beside another that sizes the image",  // the needle is not its alone
     {"A3A3!&D0", "A3 D1", "-iout.hex"},
     {},
     "argument 1:1: warning: this string's data bits are 0 at every address of the image\n"
     "A3A3!&D0\n"
     "^\n",
     "argument 1:1: warning: this string's data bits are 0 at every address of the image\n"
     "A3A3!&D0\n"
     "^\n",
     1},
};

void PrintTo(const NoteCase& c, std::ostream* out) { *out << c.name; }

class CheckNote : public ::testing::TestWithParam<NoteCase> {};

TEST_P(CheckNote, ToldWithoutQAndLeftOutWithIt) {
  const NoteCase& c = GetParam();
  E2eSandbox box;
  ASSERT_TRUE(lay_out(box, c.files));
  E2eResult result = run_check(box, c.args);
  // The summary opens with "image: " at the start of a line.
  std::size_t summary = 0;
  if (result.out.compare(0, 7, "image: ") != 0) {
    summary = result.out.find("\nimage: ");
    ASSERT_NE(summary, std::string::npos) << result.out;
    ++summary;
  }
  EXPECT_EQ(result.out.substr(0, summary), c.findings);
  EXPECT_EQ(result.exit_code, c.exit_code);
  std::vector<std::string> quiet = c.args;
  quiet.push_back("-q");
  result = run_check(box, quiet);
  EXPECT_EQ(result.out, c.quiet);
  EXPECT_EQ(result.exit_code, c.exit_code);
  expect_fusemill_agrees({c.name, c.args, c.files, c.quiet, c.exit_code, false}, c.args, c.files,
                         c.quiet);
}

std::string note_name(const ::testing::TestParamInfo<NoteCase>& info) {
  return test_name(info.param.name);
}

INSTANTIATE_TEST_SUITE_P(Notes, CheckNote, ::testing::ValuesIn(NOTE_CASES), note_name);

TEST(CheckSummary, SmallDesignByteForByte) {
  E2eSandbox box;
  // D0 = A0 AND A1 (addresses 3 and 7), D1 = A0 OR A1 OR A2 (all but 0),
  // D3 = A2 OR NOT A2 (everywhere).
  E2eResult result =
      run_check(box, {"A0 A1 & D0", "A0 A1 | D1", "A2 D1", "A2 A2 ! | D3", "-iout.hex"});
  EXPECT_EQ(result.out,
            "argument 2:9: note: data bit 1 is set by 2 strings, which fusemill ORs: argument 2, "
            "argument 3\n"
            "A0 A1 | D1\n"
            "        ^\n"
            "image: 8 bytes, addresses 0000 to 0007, sized by \"A2\" at argument 3:1\n"
            "checksums: byte sum 0050, CRC-32 CBEBDD55\n"
            "SHA-1: 87f44eb867f20682927819eff007a46c717d4e1a\n"
            "D0: 1 at 2 of 8 addresses, set by argument 1\n"
            "D1: 1 at 7 of 8 addresses, set by argument 2, argument 3\n"
            "D2: set by no string\n"
            "D3: 1 at every address (constant), set by argument 4\n"
            "D4: set by no string\n"
            "D5: set by no string\n"
            "D6: set by no string\n"
            "D7: set by no string\n"
            "0 errors, 0 warnings, 1 note\n");
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(box.entries(), std::set<std::string>());  // no image written
}

TEST(CheckSummary, FullImageFromAResponseFileCountsEveryAddress) {
  E2eSandbox box;
  // Bit 15 high on the upper half; bits 14 and 0 both high on a quarter of it.
  ASSERT_TRUE(box.write("t.xcl", "  Af D7   # the top half\r\nAe A0 & D0\r\n-iout.hex\r\n"));
  E2eResult result = run_check(box, {"-xt.xcl"});
  EXPECT_EQ(result.out,
            "image: 65536 bytes, addresses 0000 to ffff, sized by \"Af\" at t.xcl:1:3\n"
            // 16384 bytes 01 and 32768 bytes 80 or 81: 4000 + 400000 modulo 10000.
            "checksums: byte sum 4000, CRC-32 AE2EC665\n"
            "SHA-1: c7edf21ae747b4b2dd9a5ca7d317baca158b324d\n"
            "D0: 1 at 16384 of 65536 addresses, set by t.xcl:2\n"
            "D1: set by no string\n"
            "D2: set by no string\n"
            "D3: set by no string\n"
            "D4: set by no string\n"
            "D5: set by no string\n"
            "D6: set by no string\n"
            "D7: 1 at 32768 of 65536 addresses, set by t.xcl:1\n"
            "0 errors, 0 warnings, 0 notes\n");
  EXPECT_EQ(result.exit_code, 0);
}

TEST(CheckSummary, StackErrorLeavesTheImageUncomputed) {
  E2eSandbox box;
  E2eResult result = run_check(box, {"A3 D0", "A1 & D1", "-iout.hex"});
  EXPECT_EQ(result.out,
            "argument 2:4: error: stack underflow: \"&\" needs two values and the stack holds 1; "
            "fusemill stops with \"stack underflow error\"; in RPN the operator follows its "
            "operands: A0 A1 &\n"
            "A1 & D1\n"
            "   ^\n"
            "image: 16 bytes, addresses 0000 to 000f, sized by \"A3\" at argument 1:1; not "
            "computed: a string has a stack error\n"
            "D0: set by argument 1\n"
            "D1: set by argument 2\n"
            "D2: set by no string\n"
            "D3: set by no string\n"
            "D4: set by no string\n"
            "D5: set by no string\n"
            "D6: set by no string\n"
            "D7: set by no string\n"
            "1 error, 0 warnings, 0 notes\n");
  EXPECT_EQ(result.exit_code, 1);
}

const char* const CHECK_USAGE =
    "usage   : fusemill-check [-q] [-t] [-m] [-r<from>-<to>] [-v<file>] [-c<name>] "
    "[-e<file>]\n"
    "                         [-w<file>] <fusemill arguments>\n"
    "          tells what fusemill will make of the same arguments\n"
    "options :\n"
    "  -q           no notes on the design and no summary: what is wrong alone\n"
    "  -t           the truth table: address, byte and bits D7 to D0\n"
    "  -m           the memory map: the addresses where each data bit is 1\n"
    "  -r<from>-<to> limits -t and -m to these addresses (hexadecimal)\n"
    "  -v<file>     verify a read-back (Intel HEX, S-records or binary) against the image\n"
    "  -c<name>     the chip the design goes into\n"
    "  -e<file>     read test vectors, one expect line each\n"
    "  -w<file>     a read of a used chip: can the image be burnt over it, without erasing?\n"
    "  --help       this usage; --version: the version; --chips: the chip table (each alone)\n"
    "exit    : 0 no finding but notes, 1 an error or a warning, 2 a file that can't be "
    "read\n";

TEST(CheckRun, WithoutArgumentsPrintsItsUsage) {
  E2eSandbox box;
  E2eResult result = run_check(box, {});
  EXPECT_EQ(result.out, CHECK_USAGE);
  EXPECT_EQ(result.exit_code, 0);
}

// Alone, --help and --version are the checker's; beside other arguments
// --help is fusemill's, an option it doesn't have.
TEST(CheckRun, HelpAndVersionAlone) {
  E2eSandbox box;
  E2eResult result = run_check(box, {"--help"});
  EXPECT_EQ(result.out, CHECK_USAGE);
  EXPECT_EQ(result.exit_code, 0);
  result = run_check(box, {"--version"});
  EXPECT_EQ(result.out, std::string("fusemill-check ") + FUSEMILL_VERSION + "\n");
  EXPECT_EQ(result.exit_code, 0);
  result = run_check(box, {"--help", "A0D0", "-iout.hex", "-q"});
  EXPECT_EQ(result.out,
            "argument 1:1: error: unrecognised option \"--\": fusemill stops with \"unrecognised "
            "argument(s)\"; fusemill has no help option; run it without arguments to see its "
            "usage\n"
            "--help\n"
            "^\n");
  EXPECT_EQ(result.exit_code, 1);
  result = run_check(box, {"-q", "--version"});
  EXPECT_EQ(result.out.substr(0, result.out.find('\n')),
            "argument 2:1: error: unrecognised option \"--\": fusemill stops with \"unrecognised "
            "argument(s)\"; fusemill knows only -i<file> and -x<file>");
  EXPECT_EQ(result.exit_code, 1);
}

TEST(CheckRun, SwitchesAloneLeaveFusemillNoArgument) {
  E2eSandbox box;
  E2eResult result = run_check(box, {"-qq"});
  EXPECT_EQ(result.out,
            "fusemill-check: warning: no arguments for fusemill: it prints its usage and writes "
            "no image\n");
  EXPECT_EQ(result.exit_code, 1);
}

// A cluster of the checker's letters is split; anything else with its
// option character is fusemill's, numbered where it stands.
TEST(CheckRun, OnlyArgumentsOfSwitchLettersAloneAreTheCheckersOwn) {
  E2eSandbox box;
  E2eResult result = run_check(box, {"-qq", "A0D0", "-qiout.hex", "-q"});
  EXPECT_EQ(result.out,
            "argument 3:1: error: unrecognised option \"-q\": fusemill stops with \"unrecognised "
            "argument(s)\"; fusemill knows only -i<file> and -x<file>\n"
            "-qiout.hex\n"
            "^\n"
            "fusemill-check: error: no -i option: fusemill stops with \"no output file "
            "specified\"; name the output file with -i<file>\n");
  EXPECT_EQ(result.exit_code, 1);
}

// fusemill A0D0 -iA0D0 works once; the check says so before, and after the
// first run finds the string gone.
TEST(CheckRun, OutputThatHidesItsStringOnTheSecondRun) {
  E2eSandbox box;
  E2eResult first = box.run({"A0D0", "-iA0D0"});
  ASSERT_EQ(first.exit_code, 0);
  E2eResult result = run_check(box, {"A0D0", "-iA0D0", "-q"});
  EXPECT_EQ(result.out,
            "argument 1:1: warning: this argument names the existing file \"A0D0\": fusemill "
            "takes it for a file name and drops the string; write it with a blank between its "
            "tokens\n"
            "A0D0\n"
            "^\n"
            "fusemill-check: error: no RPN strings: fusemill stops with \"no strings "
            "specified\"\n");
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(box.run({"A0D0", "-iA0D0"}).exit_code, 1);
}

// "-v chip.hex" typed as two words: the -i hint, and the file is the
// checker's, not an argument that fusemill drops; later places unchanged.
TEST(CheckRun, ReadBackNameTypedAsASecondWord) {
  E2eSandbox box;
  ASSERT_TRUE(box.write("chip.hex", ":0100000001FE\n:00000001FF\n"));
  E2eResult result = run_check(box, {"-q", "-v", "chip.hex", "A0 ~ D0", "-iout.hex"});
  EXPECT_EQ(result.out,
            "argument 4:4: warning: \"~\" is no token and is skipped; write ! for NOT\n"
            "A0 ~ D0\n"
            "   ^\n"
            "fusemill-check: error: \"-v\" has no file name: no read-back is verified; write "
            "-vchip.hex for -v chip.hex\n");
  EXPECT_EQ(result.exit_code, 2);
  // A -v alone, or before an option, names no file as before.
  result = run_check(box, {"-q", "A0D0", "-v", "-iout.hex"});
  EXPECT_EQ(result.out, "fusemill-check: error: -v names no read-back file\n");
  EXPECT_EQ(result.exit_code, 2);
}

// A name longer than a file entry takes is still told, by its own text; the
// argument of 124 characters is shown as a window of 100 columns.
TEST(CheckRun, LongFileNameIsReportedNotDropped) {
  E2eSandbox box;
  const std::string name = "A0D0" + std::string(120, 'x');
  ASSERT_TRUE(box.write(name, ""));
  E2eResult result = run_check(box, {name, "A1D1", "-iout.hex", "-q"});
  EXPECT_EQ(result.out,
            "argument 1:1: warning: this argument names the existing file \"" + name +
                "\": fusemill takes it for a file name and drops the string; write it with a blank "
                "between its tokens\n" +
                name.substr(0, 97) + "...\n^\n");
  EXPECT_EQ(result.exit_code, 1);
}

}  // namespace

namespace {

// A pipe can be read once: the one reading gives both the arguments and
// their places.
TEST(CheckRun, ResponseFileFromAPipe) {
  E2E_POSIX_ONLY("/dev/stdin");
  E2eSandbox box;
  E2eRunOptions options;
  options.stdin_bytes = "A0 ~ D0\n-iout.hex\n";
  E2eResult result = box.run_program(e2e_check_binary(), {"-x/dev/stdin", "-q"}, options);
  EXPECT_EQ(result.out,
            "/dev/stdin:1:4: warning: \"~\" is no token and is skipped; write ! for NOT\n"
            "A0 ~ D0\n"
            "   ^\n");
  EXPECT_EQ(result.exit_code, 1);
  // Nothing is read again, so nothing needs numbering anew.
  result = box.run_program(e2e_check_binary(), {"-x/dev/stdin"}, options);
  EXPECT_EQ(result.out.find("read again"), std::string::npos) << result.out;
}

}  // namespace
