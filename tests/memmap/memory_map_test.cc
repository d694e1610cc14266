// memory_map_test.cc - the bus, a map read from its directives, its faults and each select's level.
#include "memmap/map_reading.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The map of the lines, for a chip of `inputs` lines, with names given by
// their #name lines among them.
MemoryMap map_of(const std::vector<std::string>& lines, unsigned inputs,
                 List<MapProblem>& problems) {
  List<PlacedDirective> placed;
  PinNames names;
  // Counts every line, #name lines and plain comments included, so the source number in a problem
  // is the index into `lines`, from 0.
  std::size_t source = 0;
  for (const std::string& line : lines) {
    const Directive directive = read_directive(line.c_str());
    if (directive.kind == DirectiveKind::NAME) {
      // The names are gathered over the whole list before the map is read, so a #map may use a
      // name given further down. A second #name for the same pin replaces the first.
      String& slot = directive.pin.data ? names.data[directive.pin.bit]
                                        : names.address[directive.pin.bit];
      slot = directive.signal;
    }
    placed.append(PlacedDirective{directive, source++});
  }
  return read_memory_map(placed, names, inputs, problems);
}

struct Read {
  Read(const std::vector<std::string>& lines, unsigned inputs)
      : map(map_of(lines, inputs, problems)) {}
  // Must stay declared before `map`: members are initialized in this order, and map_of fills
  // `problems` while `map` is being made.
  List<MapProblem> problems;
  MemoryMap map;
};

// One line per problem: W or E, the source line, a colon, the column from 0, then the text. A
// problem that points at a second line has that line's number in angle brackets between its text
// and its tail, as in "W7:0 ... <6>: two chips".
std::string problems_text(const List<MapProblem>& problems) {
  std::string text;
  for (ListNode<MapProblem>* node = problems.head(); node; node = node->next) {
    const MapProblem& p = node->element;
    text += std::string(p.warning ? "W" : "E") + std::to_string(p.source) + ":" +
            std::to_string(p.offset) + " " + p.text;
    if (p.other != MapProblem::NO_OTHER) text += "<" + std::to_string(p.other) + ">" + p.tail;
    text += "\n";
  }
  return text;
}

TEST(CpuBus, CarriesAddressesBothWays) {
  CpuBus bus;
  EXPECT_TRUE(bus.is_empty());
  for (unsigned k = 0; k < 5; ++k) ASSERT_TRUE(bus.add(k, 11 + k));  // A4-A0 A15-A11
  EXPECT_FALSE(bus.add(0, 20));  // the chip's A0 is taken
  EXPECT_FALSE(bus.add(6, 12));  // so is the CPU's A12
  // Still the five lines added first: had the refused add(6, 12) left its chip line behind, this
  // would be 0x5F.
  EXPECT_EQ(bus.chip_lines(), 0x1Fu);
  // The lowest CPU line on the bus is A11, so the chip can't tell addresses within 2^11 = 2048
  // bytes apart. The highest, A15, sets the size below, 2^16.
  EXPECT_EQ(bus.grain(), 2048u);
  EXPECT_EQ(bus.cpu_size(), 0x10000u);
  // 0x8800 has A15 and A11 at 1, which reach the chip as A4 and A0: 0x10 + 0x01 = 0x11.
  EXPECT_EQ(bus.chip_address(0x8800), 0x11u);
  EXPECT_EQ(bus.chip_address(0x8FFF), 0x11u);  // the lines below A11 are not seen
  EXPECT_EQ(bus.cpu_address(0x11), 0x8800u);
  EXPECT_EQ(bus.cpu_lines_text(), "A15 to A11");
  // 0000-7FFF is the chip's half with A4 at 0; C000-DFFF a quarter.
  const List<ChipCube> low = bus.range_cubes(0x0000, 0x7FFF);
  // A15 is 0 all through this range and is the chip's A4, so a single cube with mask 0x10 and
  // value 0 describes it. The null `next` checks that the range isn't split into smaller pieces.
  ASSERT_FALSE(low.is_empty());
  EXPECT_EQ(low.head()->element.mask, 0x10u);
  EXPECT_EQ(low.head()->element.value, 0x00u);
  EXPECT_EQ(low.head()->next, nullptr);
  const List<ChipCube> whole = bus.range_cubes(0x0000, 0xFFFF);
  // The full range fixes no line, so its cube has an empty mask.
  EXPECT_EQ(whole.head()->element.mask, 0u);

  // A bus with gaps on both sides: the chip's A1 is unused and the CPU lines are scattered, so a
  // plain shift could not carry the addresses.
  CpuBus split;
  ASSERT_TRUE(split.add(7, 19));
  ASSERT_TRUE(split.add(3, 15));
  ASSERT_TRUE(split.add(2, 14));
  ASSERT_TRUE(split.add(0, 31));
  // Neighbouring lines are joined into a run, the others stand alone, highest first.
  EXPECT_EQ(split.cpu_lines_text(), "A31, A19 and A15 to A14");
  // With A31 on the bus the size is 2^32, one more than 32 bits can hold.
  EXPECT_EQ(split.cpu_size(), 0x100000000u);
  // Bits 31, 19 and 15 are set and go to the chip's A0, A7 and A3: 0x01 + 0x80 + 0x08 = 0x89.
  EXPECT_EQ(split.chip_address(0x80088000u), 0x89u);
}

// Every fault at its directive and column, with its text.
TEST(MemoryMap, FaultsAtTheirColumn) {
  // Three names take sources 0 to 2 and the bus takes 3, so a case's own first line is source 4 in
  // the expected texts. Ac stays off the bus, which lets it serve as a condition and as a name
  // that is no select.
  const std::string names[] = {"#name D0 /RAM", "#name D1 /SIO", "#name Ac /MREQ"};
  struct Case {
    const char* reason;
    std::vector<std::string> lines;  // after the names and a bus, unless the first is a #bus
    std::string problems;
  } cases[] = {
      {"a range off the decode grain at its start",
       {"#map C100-FFFF /RAM"},
       "E4:5 C100-FFFF doesn't start on a 2 KiB boundary: the PROM sees A15 to A11 alone; "
       "C000-FFFF or C800-FFFF; this line counts for nothing\n"},
      {"and at its end",
       {"#map 8000-80FF /SIO"},
       "E4:5 8000-80FF doesn't end on a 2 KiB boundary: the PROM sees A15 to A11 alone; "
       "8000-87FF; this line counts for nothing\n"},
      {"a range beyond the bus",
       {"#map 8000-1FFFF /SIO"},
       "E4:5 8000-1FFFF lies beyond the bus, whose CPU lines A15 to A11 reach 0xFFFF; this line "
       "counts for nothing\n"},
      {"a pattern that fixes lines the chip doesn't see",
       {"#map xx41 /SIO"},
       "E4:5 xx41 gives CPU lines below A11: the PROM sees A15 to A11 alone, so write x for "
       "their digits or give a range; this line counts for nothing\n"},
      {"a select with no #name",
       {"#map 8000-87FF /SIO /BUF"},
       "E4:20 \"/BUF\" is no data bit named by #name: name the select's data bit, as #name D3 "
       "/BUF; this #map counts for nothing\n"},
      {"a select that names an address line",
       {"#map 8000-87FF /MREQ"},
       "E4:15 \"/MREQ\" is no data bit named by #name: it names an address line, and a select is "
       "a data bit; this #map counts for nothing\n"},
      {"a condition on a line of the bus",
       {"#map 8000-87FF /SIO A4=1"},
       "E4:20 \"A4\" is A4, on the bus as the CPU's A15: the address gives it; this line counts "
       "for nothing\n"},
      {"a condition on no input",
       {"#map 8000-87FF /SIO /WR=active"},
       "E4:20 \"/WR\" names no input: a condition is an address line off the bus, by its #name "
       "(#name Ac /MREQ) or its pin (Ac=0); this line counts for nothing\n"},
      {"a condition given both ways",
       {"#map 8000-87FF /SIO /MREQ=active Ac=1"},
       "E4:33 Ac is given twice, with both values: this line counts for nothing\n"},
      {"a #map without a #bus, told once",
       {"#name D2 /ROM", "#map 0000-7FFF /RAM", "#map 8000-FFFF /ROM"},
       "E5:0 #map without #bus: say which CPU lines the chip sees, as #bus A4-A0 A15-A11; no #map "
       "counts\n"},
      {"a bus line the chip lacks",
       {"#bus A4-A0 A15-A11 Af A16"},
       "E3:0 the chip's Af is on this bus, but its address lines are A0 to Ac: this #bus counts "
       "for nothing\n"},
      {"a line put on the bus twice by two #bus",
       {"#bus A4-A0 A15-A11", "#bus A5 A11"},
       "E4:8 the chip's A5 or the CPU's A11 is on the bus already: this #bus counts for "
       "nothing\n"},
      {"a free range beyond the bus",
       {"#free 0000-1FFFF"},
       "E4:6 0000-1FFFF lies beyond the bus, whose CPU lines A15 to A11 reach 0xFFFF; this line "
       "counts for nothing\n"},
      {"a free chip range beyond the chip",
       {"#free chip 0000-2000"},
       "E4:11 0000-2000 lies beyond the chip's last address, 1FFF; this line counts for nothing\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    std::vector<std::string> lines(std::begin(names), std::end(names));
    // A case that opens with its own #bus gets no standard one, so its lines start at source 3.
    const bool own_bus = c.lines.front().rfind("#bus", 0) == 0;
    // Picks out the case without a bus by its second line being a #map. A new case with two or
    // more lines and a #map in second place would lose the standard bus as well.
    const bool no_bus = c.lines.size() > 1 && c.lines[1].rfind("#map", 0) == 0 && !own_bus;
    if (!own_bus && !no_bus) lines.push_back("#bus A4-A0 A15-A11");
    // A filler in the place of the #bus keeps the numbering: the #name D2 line is source 4 and the
    // first #map source 5, where the problem is expected.
    if (no_bus) lines.push_back("# no bus");
    lines.insert(lines.end(), c.lines.begin(), c.lines.end());
    // With 13 inputs the chip's lines run from A0 to Ac and its last address is 1FFF, as the
    // expected texts say.
    const Read read(lines, 13);
    EXPECT_EQ(problems_text(read.problems), c.problems);
  }
}

// The decoder of a 6502 system on a 32 x 8 PROM: RAM, a serial port and ROM,
// a buffer that both I/O and ROM enable, a free hole.
const std::vector<std::string> kDecoder = {
    "#name D0 /RAM",          "#name D1 /SIO", "#name D2 /ROM", "#name D3 BUFEN",
    "#bus A4-A0 A15-A11",     "#map 0000-7FFF /RAM", "#map 8800-8FFF /SIO BUFEN",
    "#map C000-FFFF /ROM BUFEN", "#free A000-BFFF",
};

TEST(MemoryMap, EachSelectsLevelAtEveryChipAddress) {
  const Read read(kDecoder, 5);
  EXPECT_EQ(problems_text(read.problems), "");
  const MapTarget target = read.map.target();
  // One bit for each data bit that a #map names: D0 to D3.
  EXPECT_EQ(target.selects, 0x0Fu);
  // The names that begin with a slash, on D0 to D2, are active low. BUFEN on D3 has none and is
  // active high.
  EXPECT_EQ(target.active_low, 0x07u);
  struct Case {
    // The addresses probe the edges of the ranges: 0x7800 is the last 2 KiB block of /RAM, 0xB800
    // the last free one and 0xF800 the last of /ROM.
    std::uint32_t cpu;
    Level ram, sio, rom, buf;
  } cases[] = {
      {0x0000, Level::ACTIVE, Level::INACTIVE, Level::INACTIVE, Level::INACTIVE},
      {0x7800, Level::ACTIVE, Level::INACTIVE, Level::INACTIVE, Level::INACTIVE},
      {0x8000, Level::INACTIVE, Level::INACTIVE, Level::INACTIVE, Level::INACTIVE},  // no line
      {0x8800, Level::INACTIVE, Level::ACTIVE, Level::INACTIVE, Level::ACTIVE},  // two selects
      {0xA000, Level::FREE, Level::FREE, Level::FREE, Level::FREE},
      {0xB800, Level::FREE, Level::FREE, Level::FREE, Level::FREE},
      {0xF800, Level::INACTIVE, Level::INACTIVE, Level::ACTIVE, Level::ACTIVE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cpu);
    // On this bus the chip address is the CPU address shifted down by 11, so the free hole
    // A000-BFFF is chip 14 to 17 in hexadecimal.
    const std::uint32_t chip = read.map.bus.chip_address(c.cpu);
    // The first argument is the data bit, in the order of the #name lines: 0 /RAM, 1 /SIO, 2 /ROM,
    // 3 BUFEN.
    EXPECT_EQ(target.level(0, chip), c.ram);
    EXPECT_EQ(target.level(1, chip), c.sio);
    EXPECT_EQ(target.level(2, chip), c.rom);
    EXPECT_EQ(target.level(3, chip), c.buf);
  }
  // Active low: /RAM active is 0; BUFEN active is 1.
  EXPECT_FALSE(target.value(0, Level::ACTIVE));
  EXPECT_TRUE(target.value(3, Level::ACTIVE));
}

// A Z80's I/O decode on a chip whose A11 to A0 are the CPU's A15 to A4,
// with /MREQ and /IORQ as inputs off the bus.
TEST(MemoryMap, ConditionsOnInputsOffTheBus) {
  // Twelve of the 14 inputs are on the bus; Ac and Ad are not, so their levels have to be added to
  // a chip address by hand. The last hex digit of a CPU address is below A4 and never reaches the
  // chip, which is why the pattern xx4x ends in x.
  const Read read({"#name D0 /ROM", "#name D1 /UART", "#name Ac /MREQ",
                                "#name Ad /IORQ", "#bus Ab-A0 A15-A4",
                                "#map 0000-3FFF /ROM /MREQ=active",
                                "#map xx4x /UART /IORQ=active",
                                "#free 0000-FFFF /MREQ=active /IORQ=active"},
                               14);
  EXPECT_EQ(problems_text(read.problems), "");
  const MapTarget target = read.map.target();
  // A set bit means the line is high, which for these active-low names is inactive. A chip address
  // without either bit has both requests active.
  const std::uint32_t mreq = 1u << 12;
  const std::uint32_t iorq = 1u << 13;
  // 0x1230 becomes chip 0x123. It is in the /ROM range, and its third digit is 3, so the /UART
  // pattern doesn't match it.
  const std::uint32_t rom = read.map.bus.chip_address(0x1230);
  EXPECT_EQ(target.level(0, rom | iorq), Level::ACTIVE);  // /MREQ low, /IORQ high
  // The /ROM line holds here too, so this shows that #free wins over a #map at the same address.
  EXPECT_EQ(target.level(0, rom), Level::FREE);           // both low: the CPU never does
  EXPECT_EQ(target.level(0, rom | mreq), Level::INACTIVE);  // no memory cycle
  // 0x7F40 becomes chip 0x7F4: the third digit is the 4 that the pattern fixes, and the x digits
  // match anything.
  const std::uint32_t uart = read.map.bus.chip_address(0x7F40);
  EXPECT_EQ(target.level(1, uart | mreq), Level::ACTIVE);
  EXPECT_EQ(target.level(1, uart | mreq | iorq), Level::INACTIVE);
  // The third digit is 5 here, so the address misses the pattern although /IORQ is low.
  EXPECT_EQ(target.level(1, read.map.bus.chip_address(0x7F50) | mreq), Level::INACTIVE);
}

TEST(MemoryMap, TwoSelectsAtOneAddressAreAWarning) {
  // Six lines, sources 0 to 5, so a case's first line is source 6 and its second 7. A warning is
  // expected at the later line, with the earlier one in angle brackets: "W7:0 ... <6>".
  const std::vector<std::string> base = {"#name D0 /RAM", "#name D1 /ROM", "#name D2 BUFEN",
                                         "#name Ac /MREQ", "#name Ad /IORQ",
                                         "#bus A4-A0 A15-A11"};
  struct Case {
    const char* reason;
    std::vector<std::string> lines;
    // The first case overlaps from 7000 to 7FFF; its lowest address, 0x7000, is chip 0x7000 >> 11
    // = 000E. In the last case chip 0000 has Ac and Ad both low, so both conditions hold at once.
    std::string problems;
  } cases[] = {
      {"two lines overlap: the later one is told, at the lowest CPU address",
       {"#map 0000-7FFF /RAM", "#map 7000-FFFF /ROM"},
       "W7:0 /RAM and /ROM are both active at 0x7000 (chip 000E), by this line and the one at "
       "<6>: two chips would drive the bus; name both on one line if they share it, or free a "
       "state the CPU never makes with #free and its conditions\n"},
      {"one line names both: meant",
       {"#map 0000-7FFF /RAM BUFEN", "#map 0000-FFFF BUFEN"},
       ""},
      {"a #free with conditions takes the overlap out",
       {"#map 0000-FFFF /RAM /MREQ=active", "#map 0000-FFFF /ROM /IORQ=active",
        "#free 0000-FFFF /MREQ=active /IORQ=active"},
       ""},
      {"without it, the state both hold in is told",
       {"#map 0000-FFFF /RAM /MREQ=active", "#map 0000-FFFF /ROM /IORQ=active"},
       "W7:0 /RAM and /ROM are both active at 0x0000 (chip 0000), by this line and the one at "
       "<6>: two chips would drive the bus; name both on one line if they share it, or free a "
       "state the CPU never makes with #free and its conditions\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    // Each case starts from a fresh copy of the base, so no lines carry over and the source
    // numbers stay as expected.
    std::vector<std::string> lines = base;
    lines.insert(lines.end(), c.lines.begin(), c.lines.end());
    EXPECT_EQ(problems_text(Read(lines, 14).problems), c.problems);
  }
}

TEST(MemoryMap, AddressesAsTheFindingsWriteThem) {
  const Read read({"#bus A4-A0 A15-A11"}, 5);
  // The digits follow the width of the bus: 16 CPU lines give four and 24 give six, after 0x. Chip
  // addresses have no prefix, and 5 inputs give two digits.
  EXPECT_EQ(cpu_address_text(read.map, 0x8800), "0x8800");
  EXPECT_EQ(chip_address_text(read.map, 0x11), "11");
  const Read wide({"#bus Af-A0 A23-A8"}, 16);
  EXPECT_EQ(cpu_address_text(wide.map, 0xE00000), "0xE00000");
  // A23 to A8 reach the chip as Af to A0, so 0xE00000 on the CPU side is this same 0xE000.
  EXPECT_EQ(chip_address_text(wide.map, 0xE000), "E000");
}

}  // namespace
