// directive_test.cc - comment arguments read into directives, their faults, and written back.
#include "directive/directive.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>

namespace {

// Checks the parser that turns a comment argument into a Directive, and the stream operator that
// writes one back. Most tests call read_directive() on a short text, assert the kind, and then
// look at the fields that this kind fills; written() gives the normal form for comparison. Offsets
// count characters from 0 in the text as given, leading blanks included, and are checked closely
// because they say where a fault lies. The assertions on kind come before the fields, since a
// directive of another kind doesn't fill them the same way.
std::string written(const Directive& directive) {
  std::ostringstream out;
  out << directive;
  return out.str();
}

TEST(Directive, KindsOfComments) {
  // A near miss is a first word that looks like a directive but isn't one, and the distance
  // allowed depends on the case: "nmae" is two edits from "name" and counts, while "see" is two
  // from "free" and stays prose; "mop" is one from "map" and counts. A word that begins with a
  // directive's name and runs on, such as "expectations" or "mapping", counts however long it is.
  // Case is ignored in measuring but not in accepting, so "#CHIP" is a near miss.
  struct Case {
    const char* text;
    DirectiveKind kind;
  } cases[] = {
      {"# chip 27C256", DirectiveKind::PROSE},        // a blank after "#": prose
      {"#", DirectiveKind::PROSE},
      {"#TODO: the IO strobe", DirectiveKind::PROSE},  // far from every word
      {"#exp 0 07", DirectiveKind::PROSE},             // three edits from expect
      {"#--- decoder ---", DirectiveKind::PROSE},
      {"A0D0", DirectiveKind::PROSE},                  // no comment at all
      {"", DirectiveKind::PROSE},
      {"#chip 27C256", DirectiveKind::CHIP},
      {"  #chip\t27C256  ", DirectiveKind::CHIP},    // blanks of any kind
      {"#name D0 /RAM_CS", DirectiveKind::NAME},
      {"#expect 8000 07", DirectiveKind::EXPECT},
      {"#expct 8000 07", DirectiveKind::NEAR_MISS},  // one edit
      {"#Name D0 X", DirectiveKind::NEAR_MISS},      // case counts for a directive
      {"#CHIP 27C256", DirectiveKind::NEAR_MISS},
      {"#nmae D0 X", DirectiveKind::NEAR_MISS},      // two edits
      {"#chips", DirectiveKind::NEAR_MISS},
      {"#chip27C256", DirectiveKind::NEAR_MISS},     // the word, then no blank
      {"#expectations follow", DirectiveKind::NEAR_MISS},
      {"#chip", DirectiveKind::UNREADABLE},
      {"#bus A4-A0 A15-A11", DirectiveKind::BUS},
      {"#map 8000-87FF /SIO", DirectiveKind::MAP},
      {"#free A000-BFFF", DirectiveKind::FREE},
      {"#mop 0 X", DirectiveKind::NEAR_MISS},        // one edit from a short word
      {"#see the manual", DirectiveKind::PROSE},     // two from "free": prose
      {"#a note", DirectiveKind::PROSE},
      {"#mapping", DirectiveKind::NEAR_MISS},        // the word, then no blank
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(read_directive(c.text).kind, c.kind);
  }
  // A null text is allowed and read as prose.
  EXPECT_EQ(read_directive(nullptr).kind, DirectiveKind::PROSE);
  const Directive near = read_directive("  #expct 0 07");
  EXPECT_EQ(near.offset, 2u);  // at the "#"
  EXPECT_STREQ(near.reason.text(),
               "no directive: the directives are #chip, #name, #expect, #bus, #map and #free, in "
               "lowercase with a "
               "blank after the word; a comment that starts with \"# \" is prose");
}

// The second argument makes the "#" optional, for lines where a directive is expected anyway. Near
// misses are still told apart from prose there, so a misspelt "expct" isn't passed over.
TEST(Directive, HashOptionalForALineOfTestVectors) {
  EXPECT_EQ(read_directive("expect 0 07", true).kind, DirectiveKind::EXPECT);
  EXPECT_EQ(read_directive("#expect 0 07", true).kind, DirectiveKind::EXPECT);
  EXPECT_EQ(read_directive("expct 0 07", true).kind, DirectiveKind::NEAR_MISS);
  EXPECT_EQ(read_directive("hello", true).kind, DirectiveKind::PROSE);
  EXPECT_EQ(read_directive("expect 0 07").kind, DirectiveKind::PROSE);  // needs its "#"
}

TEST(Directive, ChipAndName) {
  // The chip is found by its bare part number, with "TMS" in front and "-20" behind dropped, and
  // the written form uses the table's name and not the text given.
  const Directive chip = read_directive("#chip TMS27C256-20");
  ASSERT_EQ(chip.kind, DirectiveKind::CHIP);
  EXPECT_STREQ(chip.chip->name, "27C256");
  EXPECT_EQ(written(chip), "#chip 27C256");

  // An address line past 9 may be given in two ways, and Af is the one written: A15 comes back as
  // Af. A signal counts as active low with a leading "/" or with an "n" before a capital, as in
  // nWR; io_sel has neither.
  struct Case {
    const char* text;
    bool data;
    unsigned bit;
    const char* signal;
    bool low;
    const char* written;
  } names[] = {
      {"#name D0 /RAM_CS", true, 0, "/RAM_CS", true, "#name D0 /RAM_CS"},
      {"#name Ad CPU_A15", false, 13, "CPU_A15", false, "#name Ad CPU_A15"},
      {"#name A15 CPU_A15", false, 15, "CPU_A15", false, "#name Af CPU_A15"},
      {"#name A3 A3", false, 3, "A3", false, "#name A3 A3"},  // a signal may spell a pin
      {"#name D7 nWR", true, 7, "nWR", true, "#name D7 nWR"},
      {"#name D1 io_sel", true, 1, "io_sel", false, "#name D1 io_sel"},  // case kept
  };
  for (const Case& c : names) {
    SCOPED_TRACE(c.text);
    const Directive d = read_directive(c.text);
    ASSERT_EQ(d.kind, DirectiveKind::NAME);
    EXPECT_EQ(d.pin.data, c.data);
    EXPECT_EQ(d.pin.bit, c.bit);
    EXPECT_STREQ(d.signal.text(), c.signal);
    EXPECT_EQ(d.active_low, c.low);
    EXPECT_EQ(written(d), c.written);
  }
}

TEST(Directive, Expect) {
  // A single address is a range whose two ends are equal, and it is written without the dash but
  // padded to four digits.
  const Directive byte = read_directive("#expect 3 07");
  ASSERT_EQ(byte.kind, DirectiveKind::EXPECT);
  EXPECT_EQ(byte.from, 3u);
  EXPECT_EQ(byte.to, 3u);
  EXPECT_TRUE(byte.has_byte);
  EXPECT_EQ(byte.byte, 0x07);
  EXPECT_TRUE(byte.bits.is_empty());
  EXPECT_EQ(written(byte), "#expect 0003 07");

  // Lowercase digits are read, but the written form has capitals, 9FFF. The bits keep the order
  // they were given in.
  const Directive bits = read_directive("#expect 8000-9fff /IO=active D3=1 RAM=inactive D0=0");
  ASSERT_EQ(bits.kind, DirectiveKind::EXPECT);
  EXPECT_EQ(bits.from, 0x8000u);
  EXPECT_EQ(bits.to, 0x9FFFu);
  EXPECT_FALSE(bits.has_byte);
  EXPECT_EQ(written(bits), "#expect 8000-9FFF /IO=active D3=1 RAM=inactive D0=0");
  const BitWant wants[] = {BitWant::ACTIVE, BitWant::ONE, BitWant::INACTIVE, BitWant::ZERO};
  // Where each bit's word starts: "#expect " takes 8 characters and the range 9, so after a blank
  // /IO is at 18; its 10 characters and a blank put D3 at 29.
  const std::size_t offsets[] = {18, 29, 34, 47};
  std::size_t k = 0;
  for (ListNode<ExpectBit>* node = bits.bits.head(); node; node = node->next, ++k) {
    // Stops before the arrays are read past their four entries; the check after the loop catches a
    // list that is too short.
    ASSERT_LT(k, 4u);
    EXPECT_EQ(node->element.want, wants[k]);
    EXPECT_EQ(node->element.offset, offsets[k]);
  }
  EXPECT_EQ(k, 4u);
  // "D3" alone is two hexadecimal digits: a byte.
  const Directive d3 = read_directive("#expect FFFF D3");
  ASSERT_EQ(d3.kind, DirectiveKind::EXPECT);
  EXPECT_EQ(d3.byte, 0xD3);
  // A signal named with "=" in it: the value follows the last one.
  const Directive eq = read_directive("#expect 0 A=B=active");
  ASSERT_EQ(eq.kind, DirectiveKind::EXPECT);
  EXPECT_STREQ(eq.bits.head()->element.word.text(), "A=B");
}

TEST(Directive, BusMapAndFree) {
  // Two runs are paired line by line from their left ends, so A4 carries A15, A3 carries A14 and
  // so on to A0 with A11. A single pair may follow in the same directive, as A7 with A19.
  const Directive bus = read_directive("#bus A4-A0 A15-A11 A7 A19");
  ASSERT_EQ(bus.kind, DirectiveKind::BUS);
  const unsigned chip[] = {4, 3, 2, 1, 0, 7};
  const unsigned cpu[] = {15, 14, 13, 12, 11, 19};
  std::size_t k = 0;
  for (ListNode<BusLine>* node = bus.bus.head(); node; node = node->next, ++k) {
    ASSERT_LT(k, 6u);
    EXPECT_EQ(node->element.chip, chip[k]);
    EXPECT_EQ(node->element.cpu, cpu[k]);
  }
  EXPECT_EQ(k, 6u);
  // The list holds single pairs, yet the written form joins neighbours into runs again.
  EXPECT_EQ(written(bus), "#bus A4-A0 A15-A11 A7 A19");
  // Runs that climb, and chip lines written as fusemill's tokens.
  EXPECT_EQ(written(read_directive("#bus A0-A11 A4-A15")), "#bus A0-Ab A4-A15");

  // After the range, a word without "=" is a select and goes to signals; a word with "=" is a
  // condition on an input and goes to bits.
  const Directive map = read_directive("#map 8800-8FFF /SIO /BUF /IORQ=active RW=1");
  ASSERT_EQ(map.kind, DirectiveKind::MAP);
  EXPECT_EQ(map.from, 0x8800u);
  EXPECT_EQ(map.to, 0x8FFFu);
  EXPECT_EQ(map.range_offset, 5u);
  ASSERT_FALSE(map.signals.is_empty());
  EXPECT_STREQ(map.signals.head()->element.word.text(), "/SIO");
  // The range starts at 5 and takes 9 characters, so /SIO is at 15 and /BUF at 20.
  EXPECT_EQ(map.signals.head()->next->element.offset, 20u);
  ASSERT_FALSE(map.bits.is_empty());
  EXPECT_STREQ(map.bits.head()->element.word.text(), "/IORQ");
  EXPECT_EQ(map.bits.head()->element.want, BitWant::ACTIVE);
  EXPECT_EQ(written(map), "#map 8800-8FFF /SIO /BUF /IORQ=active RW=1");

  // "x" for a free digit: every address whose other digits match.
  const Directive io = read_directive("#map xx4x /UART");
  ASSERT_EQ(io.kind, DirectiveKind::MAP);
  EXPECT_EQ(io.from, 0x0040u);
  // A free digit sets its four bits in the mask and leaves zeros in from: xx4x is 0040 with FF0F
  // free. 1247 has a 4 in the fixed place and is covered; 1257 has a 5 there and is not.
  EXPECT_EQ(io.free_bits, 0xFF0Fu);
  EXPECT_TRUE(io.covers(0x1247));
  EXPECT_FALSE(io.covers(0x1257));
  EXPECT_EQ(written(io), "#map xx4x /UART");
  // A 68000's addresses take six digits.
  EXPECT_EQ(written(read_directive("#map E00000-FFFFFF /ROM")), "#map E00000-FFFFFF /ROM");

  // With the x in the third digit, 4010 matches. 4011 doesn't, because the last digit is fixed at
  // 0.
  const Directive expect = read_directive("#expect 40x0 /UART=active");
  ASSERT_EQ(expect.kind, DirectiveKind::EXPECT);
  EXPECT_TRUE(expect.covers(0x4010));
  EXPECT_FALSE(expect.covers(0x4011));
  EXPECT_FALSE(expect.cpu);
  // The word "cpu" makes the range one of CPU addresses; without it, as in the line before, the
  // cpu flag stays false.
  const Directive cpu_expect = read_directive("#expect cpu C123 /ROM=active /MREQ=active");
  ASSERT_EQ(cpu_expect.kind, DirectiveKind::EXPECT);
  EXPECT_TRUE(cpu_expect.cpu);
  EXPECT_EQ(cpu_expect.from, 0xC123u);
  EXPECT_EQ(written(cpu_expect), "#expect cpu C123 /ROM=active /MREQ=active");

  const Directive free = read_directive("#free 0000-FFFF /MREQ=active /IORQ=active");
  ASSERT_EQ(free.kind, DirectiveKind::FREE);
  EXPECT_FALSE(free.chip_range);
  EXPECT_EQ(written(free), "#free 0000-FFFF /MREQ=active /IORQ=active");
  // The word "chip" turns the range from CPU addresses to the chip's own, and it has to survive
  // writing, or the range would be read back as the other kind.
  const Directive chip_free = read_directive("#free chip 2000-7FFF");
  ASSERT_EQ(chip_free.kind, DirectiveKind::FREE);
  EXPECT_TRUE(chip_free.chip_range);
  EXPECT_EQ(written(chip_free), "#free chip 2000-7FFF");
}

// Every fault at its column, with its reason.
TEST(Directive, UnreadableAtTheirColumn) {
  // The offset is that of the word at fault, or the length of the text when something should still
  // follow: "#name D0" fails at 8. For a bad value after "=", it points behind the sign, so "D3=2"
  // at 10 fails at 13. In "#bus A4-A0 A15-A11 A3 A20" it is 19, the second A3, since the run A4-A0
  // already holds the first. A range written with x digits on one side, 4xx0-5000, is refused as a
  // whole.
  struct Case {
    const char* text;
    std::size_t offset;
    const char* reason;
  } cases[] = {
      {"#chip", 5, "#chip needs the chip's name: #chip 27C256"},
      {"#chip 27C999", 6,
       "no chip of this name in the chip table: a part number such as 27C256 or 82S129, maker's "
       "letters and suffix allowed"},
      {"#chip 27C256 DIP", 13, "#chip takes one word, the chip's name: this one follows it"},
      {"#name", 5, "#name needs a pin and a signal: #name D0 /RAM_CS"},
      {"#name D8 X", 6,
       "no pin: name an address line, A0 to Af (or A10 to A15), or a data bit, D0 to D7"},
      {"#name A16 X", 6,
       "no pin: name an address line, A0 to Af (or A10 to A15), or a data bit, D0 to D7"},
      {"#name D0", 8, "#name needs a signal after the pin: #name D0 /RAM_CS"},
      {"#name D0 RAM CS", 13, "a signal's name holds no blank: this word follows the signal's name"},
      {"#expect", 7,
       "#expect needs an address or a range, then the values: #expect 8000-9FFF D0=active"},
      {"#expect 8000", 12,
       "#expect needs the values after the range: a byte (07) or bits (D3=1, /CS=active)"},
      {"#expect 10000 07", 8, "no address or range: hexadecimal, four digits at most, as 8000 or 8000-9FFF, x for a free digit, as 40x0"},
      {"#expect 0x80 07", 8, "no address or range: hexadecimal, four digits at most, as 8000 or 8000-9FFF, x for a free digit, as 40x0"},
      {"#expect 8000- 07", 8, "no address or range: hexadecimal, four digits at most, as 8000 or 8000-9FFF, x for a free digit, as 40x0"},
      {"#expect -8000 07", 8, "no address or range: hexadecimal, four digits at most, as 8000 or 8000-9FFF, x for a free digit, as 40x0"},
      {"#expect 9FFF-8000 07", 8, "the range runs backwards: write the lower address first"},
      {"#expect 0 7", 10,
       "no value: give a byte as two hexadecimal digits (07) or bits as D3=1, SIGNAL=active, "
       "SIGNAL=inactive, SIGNAL=0"},
      {"#expect 0 D3", 0, nullptr},  // a byte, read
      {"#expect 0 D3=2", 13, "a bit is given as 0, 1, active or inactive"},
      {"#expect 0 CS=ACTIVE", 13, "a bit is given as 0, 1, active or inactive"},
      {"#expect 0 CS=", 13, "a bit is given as 0, 1, active or inactive"},
      {"#expect 0 =1", 10, "no bit before \"=\": give a data bit (D3=1) or a signal"},
      {"#expect 0 07 D0=1", 13, "a byte gives every bit: give one byte, or bits, not both"},
      {"#expect 0 D0=1 07", 15, "a byte gives every bit: give one byte, or bits, not both"},
      {"#expect 0 07 08", 13, "a byte gives every bit: give one byte, or bits, not both"},
      {"#expect cpu", 11,
       "#expect cpu needs the CPU's address or range, then the values: #expect cpu C000-C7FF "
       "/ROM=active"},
      {"#expect 4xx0-5000 07", 8,
       "no address or range: hexadecimal, four digits at most, as 8000 or 8000-9FFF, x for a "
       "free digit, as 40x0"},
      {"#bus", 4,
       "#bus needs the chip's address lines, then the CPU's they carry: #bus A4-A0 A15-A11"},
      {"#bus A4-A0", 10,
       "#bus needs the CPU's address lines after the chip's: #bus A4-A0 A15-A11"},
      {"#bus A4-Q0 A15-A11", 5,
       "no chip address line: A0 to Af (or A10 to A15), or a run of them, as A4-A0"},
      {"#bus A4-A0 A15-A32", 11, "no CPU address line: A0 to A31, or a run of them, as A15-A11"},
      {"#bus A4-A0 A15-A12", 11,
       "the CPU's run has 4 lines and the chip's 5: give runs of one length"},
      {"#bus A4-A0 A15-A11 A3 A20", 19,
       "the chip's A3 is given twice: each chip line carries one CPU line"},
      {"#bus A4 A15 A5 A15", 15,
       "the CPU's A15 is given twice: each CPU line drives one chip line"},
      {"#map", 4,
       "#map needs a range of CPU addresses, then the selects active there: #map 8000-87FF /SIO"},
      {"#map 8000-87FF", 14,
       "#map needs the selects active there after the range: #map 8000-87FF /SIO"},
      {"#map 8000-87FF /MREQ=active", 14,
       "#map needs the selects active there after the range: #map 8000-87FF /SIO"},
      {"#map 123456789 /ROM", 5,
       "no address or range: hexadecimal, eight digits at most, as 8000 or 8000-87FF, x for a "
       "free digit, as xx4x"},
      {"#map 0 /ROM /MREQ=on", 18, "an input is given as 0, 1, active or inactive"},
      {"#map 0 /ROM =1", 12,
       "no input before \"=\": give an input off the bus by its #name (/MREQ=active) or its pin "
       "(A12=0)"},
      {"#free", 5, "#free needs a range of addresses that the board never reads: #free A000-BFFF"},
      {"#free chip", 10, "#free chip needs a range of the chip's addresses: #free chip 10-13"},
      {"#free A000-BFFF /ROM", 16,
       "#free takes conditions after the range, as /MREQ=inactive: every select is free there"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Directive d = read_directive(c.text);
    // A null reason marks text that must be readable: "D3" without "=" is the byte D3, not data
    // bit 3 left without a value.
    if (!c.reason) {
      EXPECT_NE(d.kind, DirectiveKind::UNREADABLE);
      continue;
    }
    ASSERT_EQ(d.kind, DirectiveKind::UNREADABLE);
    EXPECT_EQ(d.offset, c.offset);
    EXPECT_STREQ(d.reason.text(), c.reason);
  }
}

// What is written reads back into the same line.
TEST(Directive, WrittenLinesReadBack) {
  // These lines are already in normal form, with four-digit capital addresses, Af for A15 and a
  // bare part number, so writing must give them back unchanged. A line in another spelling, such
  // as "#expect 3 07", would fail here although it reads well.
  const char* lines[] = {"#chip 82S129", "#name Af CPU_A15", "#name D0 /RAM_CS",
                         "#expect 0000-00FF 0F", "#expect FFFF D7=inactive nIO=active",
                         "#expect 1x 00", "#bus A7 A19", "#map 0000-7FFF /RAM", "#free xx4x"};
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    const Directive d = read_directive(line);
    ASSERT_NE(d.kind, DirectiveKind::UNREADABLE);
    EXPECT_EQ(written(d), line);
    // Reads the written text once more, to show that the normal form is itself a directive that
    // writes the same.
    EXPECT_EQ(written(read_directive(written(d).c_str())), line);
  }
  // Prose and unreadable directives write nothing at all.
  EXPECT_EQ(written(read_directive("#TODO")), "");
  EXPECT_EQ(written(read_directive("#chip")), "");
}

TEST(Directive, EditsWithinTwo) {
  // The result stops at 3, which means three or more: "" to "chip" needs four edits and gives 3,
  // as does "expectation" to "expect", which needs five. Swapping two neighbours costs two edits,
  // so "nmae" is 2 from "name". Case costs nothing.
  struct Case {
    const char* a;
    const char* b;
    unsigned edits;
  } cases[] = {
      {"chip", "chip", 0}, {"CHIP", "chip", 0},   {"chp", "chip", 1},  {"chips", "chip", 1},
      {"ship", "chip", 1}, {"nmae", "name", 2},   {"note", "name", 2}, {"exp", "expect", 3},
      {"", "chip", 3},     {"todo", "name", 3},   {"", "", 0},         {"ab", "ba", 2},
      {"expectation", "expect", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    EXPECT_EQ(edits_within_two(c.a, std::strlen(c.a), c.b, std::strlen(c.b)), c.edits);
    // The distance must be the same in both directions, whichever word is the longer.
    EXPECT_EQ(edits_within_two(c.b, std::strlen(c.b), c.a, std::strlen(c.a)), c.edits);
  }
}

}  // namespace

namespace {

TEST(Directive, PinReadAndWritten) {
  const Directive pin = read_directive("#pin 19 /RAM");
  ASSERT_EQ(pin.kind, DirectiveKind::PIN);
  EXPECT_EQ(pin.pin_number, 19u);
  EXPECT_STREQ(pin.signal.text(), "/RAM");
  // For a #pin, range_offset holds the place of the pin number, the first word after the
  // directive, and signal_offset that of the signal: the number is at 5 and, after two digits and
  // a blank, the signal at 8.
  EXPECT_EQ(pin.range_offset, 5u);
  EXPECT_EQ(pin.signal_offset, 8u);
  EXPECT_EQ(written(pin), "#pin 19 /RAM");
  // The why member is just a label for a failure; the fault's place is what is compared. A number
  // that can't be a pin is marked at 5, where it starts, and "#pin 19" at 7, the end of the text,
  // where the signal should follow.
  struct Case {
    const char* text;
    std::size_t offset;
    const char* why;
  } cases[] = {
      {"#pin", 4, "no number"},
      {"#pin 19", 7, "no signal"},
      {"#pin x A0", 5, "a number that isn't one"},
      {"#pin 0 A0", 5, "pins count from 1"},
      {"#pin 123 A0", 5, "three digits"},
      {"#pin 2 A0 A1", 10, "a second signal"},
  };
  for (const Case& c : cases) {
    const Directive bad = read_directive(c.text);
    EXPECT_EQ(bad.kind, DirectiveKind::UNREADABLE) << c.why;
    EXPECT_EQ(bad.offset, c.offset) << c.why;
  }
  EXPECT_EQ(read_directive("#pn 2 A0").kind, DirectiveKind::NEAR_MISS);
}

TEST(Directive, EnableReadAndWritten) {
  const Directive enable = read_directive("#enable /CE1 CE2");
  ASSERT_EQ(enable.kind, DirectiveKind::ENABLE);
  EXPECT_EQ(written(enable), "#enable /CE1 CE2");
  // Asserted rather than expected, because tail() below needs an element in the list. The second
  // signal starts at 13, after "#enable ", the four characters of /CE1 and a blank.
  ASSERT_EQ(enable.signals.count(), 2u);
  EXPECT_EQ(enable.signals.tail()->element.offset, 13u);
  // With no signal given, the fault is at the end of the word.
  const Directive empty = read_directive("#enable");
  EXPECT_EQ(empty.kind, DirectiveKind::UNREADABLE);
  EXPECT_EQ(empty.offset, 7u);
  // An address line is the image's, not an enable of the chip.
  const Directive line = read_directive("#enable /CE A3");
  EXPECT_EQ(line.kind, DirectiveKind::UNREADABLE);
  // The fault is put at the address line, the second word, and not at /CE, which is a good enable;
  // still, one bad word makes the whole directive unreadable.
  EXPECT_EQ(line.offset, 12u);
}

}  // namespace
