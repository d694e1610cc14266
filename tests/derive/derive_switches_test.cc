// derive_switches_test.cc - fusemill-derive's arguments read into its switches.
#include "derive/derive_switches.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Reads the arguments after a program name; the text written to `err`.
bool read(std::vector<const char*> args, DeriveSwitches& switches, std::string& err) {
  // The program name takes index 0 as in a real argv, so the "argument N" of an error counts from
  // 1 at the first entry of `args`. The vector is passed by value, so the caller's list stays
  // unchanged.
  args.insert(args.begin(), "fusemill-derive");
  std::ostringstream out;
  const bool read = read_derive_switches(static_cast<int>(args.size()), args.data(), switches, out);
  err = out.str();
  return read;
}

TEST(DeriveSwitches, EveryOptionReadIntoItsField) {
  DeriveSwitches switches;
  std::string err;
  // Options stand before and after the plain input name here, so the order of the two kinds
  // doesn't matter. Addresses are hexadecimal without a prefix, in either case of letter: "-u10"
  // is 0x10, not ten.
  ASSERT_TRUE(read({"-ksrec", "-r2000-23ff", "-u10", "-u20-2F", "-b8", "-cN82S129", "-oout.xcl",
                    "dump.s19", "--version"},
                   switches, err));
  EXPECT_EQ(err, "");
  EXPECT_EQ(switches.kind, InputKind::SREC);
  EXPECT_TRUE(switches.sliced);
  EXPECT_EQ(switches.slice.first, 0x2000u);
  EXPECT_EQ(switches.slice.last, 0x23FFu);
  // -u takes one address alone, and repeats, in order.
  ASSERT_EQ(switches.unused.count(), 2u);
  EXPECT_EQ(switches.unused.head()->element.first, 0x10u);
  EXPECT_EQ(switches.unused.head()->element.last, 0x10u);
  EXPECT_EQ(switches.unused.tail()->element.first, 0x20u);
  EXPECT_EQ(switches.unused.tail()->element.last, 0x2Fu);
  // The separate flag is what tells a given column from the default, since 0 is itself a column
  // that can be given.
  EXPECT_TRUE(switches.first_output_given);
  EXPECT_EQ(switches.first_output, 8u);
  EXPECT_STREQ(switches.chip.text(), "N82S129");
  EXPECT_STREQ(switches.output.text(), "out.xcl");
  EXPECT_STREQ(switches.input.text(), "dump.s19");
  EXPECT_TRUE(switches.design.is_null());
  EXPECT_TRUE(switches.version);
  EXPECT_FALSE(switches.help);
}

TEST(DeriveSwitches, NothingGivenLeavesEveryDefault) {
  DeriveSwitches switches;
  std::string err;
  ASSERT_TRUE(read({"-xd.xcl"}, switches, err));
  EXPECT_STREQ(switches.design.text(), "d.xcl");
  EXPECT_TRUE(switches.input.is_null());  // the run asks for an input, not the reader
  EXPECT_EQ(switches.kind, InputKind::FROM_CONTENT);
  EXPECT_FALSE(switches.sliced);
  EXPECT_TRUE(switches.unused.is_empty());
  EXPECT_FALSE(switches.first_output_given);
  EXPECT_TRUE(switches.chip.is_null());
  EXPECT_TRUE(switches.output.is_null());
}

// The caret shows which part is wrong. An unknown option or most repeats point at column 1; a bad
// value points at column 3, just past the two characters of the option, or further in when the bad
// byte is known, as column 4 for the x of "-u1x".
TEST(DeriveSwitches, TheFirstWrongArgumentIsShownWithACaret) {
  const struct {
    std::vector<const char*> args;
    const char* err;
  } cases[] = {
      {{"-kpla", "-kelf"},  // the second argument is the wrong one
       "argument 2:3: error: unknown kind; give pla, hex, srec or bin\n-kelf\n  ^\n"},
      {{"-r0-1", "-r2-3"}, "argument 2:1: error: given twice; give it once\n-r2-3\n^\n"},
      {{"-u1x"},  // the caret at the byte that is wrong
       "argument 1:4: error: not an address range: give FROM-TO in hexadecimal, FROM at most "
       "TO\n-u1x\n   ^\n"},
      {{"-b1000"}, "argument 1:3: error: not a column: give its number, 0 at the left\n-b1000\n  ^\n"},
      {{"-b0", "-b1"}, "argument 2:3: error: given twice; give it once\n-b1\n  ^\n"},
      {{"-oa", "-ob"}, "argument 2:1: error: given twice; give it once\n-ob\n^\n"},
      {{"-c2716", "-c2732"}, "argument 2:1: error: given twice; give it once\n-c2732\n^\n"},
      {{"-xa", "-xb"}, "argument 2:1: error: given twice; give it once\n-xb\n^\n"},
      {{"-z"}, "argument 1:1: error: unknown option; fusemill-derive --help lists them\n-z\n^\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    // New switches for each case, so that an option given in one case can't count as given twice
    // in the next.
    DeriveSwitches switches;
    std::string err;
    EXPECT_FALSE(read(c.args, switches, err));
    EXPECT_EQ(err, c.err);
  }
}

TEST(DeriveSwitches, PlainArgumentsAfterTheFirstAreFurtherReadsInOrder) {
  DeriveSwitches switches;
  std::string err;
  ASSERT_TRUE(read({"a.bin", "-u0-1", "b.bin", "c.bin"}, switches, err));
  EXPECT_EQ(err, "");
  EXPECT_STREQ(switches.input.text(), "a.bin");
  // The first plain argument goes to `input` alone and isn't repeated in `rereads`, so three names
  // leave two here. The -u between them doesn't break the order.
  ASSERT_EQ(switches.rereads.count(), 2u);
  EXPECT_STREQ(switches.rereads.head()->element.text(), "b.bin");
  EXPECT_STREQ(switches.rereads.head()->next->element.text(), "c.bin");
}

// A dash with nothing after it is taken as a plain argument and not refused as an unknown option,
// as "-z" is.
TEST(DeriveSwitches, ALoneDashIsTheInputsName) {
  DeriveSwitches switches;
  std::string err;
  ASSERT_TRUE(read({"-"}, switches, err));
  EXPECT_STREQ(switches.input.text(), "-");
}

}  // namespace
