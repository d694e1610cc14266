// derive_gal_e2e_test.cc - fusemill-derive -g, the real binary: its JEDEC files read by jedutil, an
// independent reader, and proved at every address; its errors whole.
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dump/readback_samples.h"
#include "e2e_helper.h"
#include "gal/jedutil_oracle.h"

namespace {

// The header's pin table, read here on its own: "pin N = A3" or "pin N = D0".
struct HeaderPins {
  // Pins count from 1, so a 0 left here or in `bit_pin` means the header gives that line or bit no
  // pin. Both arrays are indexed by signal number, while the two enable vectors run in parallel:
  // entry e of each describes the same enable.
  unsigned line_pin[16] = {};
  unsigned bit_pin[8] = {};
  std::vector<unsigned> enable_pin;  // "pin 7 = /CE1": an enable, active low by its "/"
  std::vector<bool> enable_low;
};

HeaderPins header_pins(const std::string& jed) {
  HeaderPins pins;
  std::istringstream in(jed.substr(0, jed.find('*')));
  std::string line;
  while (std::getline(in, line)) {
    unsigned pin = 0;
    char kind = 0;
    char digit = 0;
    char name[64] = {};
    // `%63s` leaves room for the NUL in `name` and stops at white space, so the CR that getline
    // leaves on the line stays out of the name. The test of `name[1]` before strchr matters,
    // because strchr would find a NUL at the end of its string.
    if (std::sscanf(line.c_str(), "pin %u = %63s", &pin, name) == 2 && name[0] != '(' &&
        !((name[0] == 'A' || name[0] == 'D') && name[1] && std::strchr("0123456789abcdef", name[1]) &&
          (name[2] == '\0'))) {
      pins.enable_pin.push_back(pin);
      pins.enable_low.push_back(name[0] == '/');
      continue;
    }
    if (name[0] == '(') continue;  // a spare cell: part of a bit
    // Prose lines of the header don't match all three fields and drop out here. The digit is lower
    // case hexadecimal, so "Af" gives 15, and the masks below keep the index inside its array.
    if (std::sscanf(line.c_str(), "pin %u = %c%c", &pin, &kind, &digit) != 3) continue;
    const unsigned n = digit <= '9' ? unsigned(digit - '0') : unsigned(digit - 'a' + 10);
    (kind == 'A' ? pins.line_pin[n & 15] : pins.bit_pin[n & 7]) = pin;
  }
  return pins;
}

// Adds the bytes `from` to `to`, both ends counted, and keeps the low 16 bits. The cast to
// unsigned char keeps a byte of 0x80 or more from being added as a negative number where char is
// signed.
std::uint32_t sum_of(const std::string& bytes, std::size_t from, std::size_t to) {
  std::uint32_t sum = 0;
  for (std::size_t k = from; k <= to; ++k) sum += static_cast<unsigned char>(bytes[k]);
  return sum & 0xFFFFu;
}

// Everything a written map must be, as an independent reader sees it: CR LF
// line ends, both checksums right, and jedutil's equations giving every
// used bit of the image at every address, each enable `vcc`, each enabled
// row of a used cell live in the equations or never true.
void expect_proved(const std::string& jed, const std::string& device, const std::string& image,
                   unsigned lines, unsigned qf) {
  // The checks below run from the bytes up to the meaning: line ends, the two checksums, then the
  // equations at every address, then the count of live rows. The later steps use `fuses` and the
  // header's pins, so the order has to stay.
  for (std::size_t k = 0; k < jed.size(); ++k) {
    if (jed[k] == '\n') {
      ASSERT_TRUE(k > 0 && jed[k - 1] == '\r') << "a line feed without CR at " << k;
    }
  }
  EXPECT_NE(jed.find("*\r\nQF" + std::to_string(qf) + "*"), std::string::npos);
  // STX has to be the very first byte, and the transmission checksum covers STX, ETX and all
  // between them. Its four digits come straight after ETX, outside the sum.
  const std::size_t stx = jed.find('\x02');
  const std::size_t etx = jed.find('\x03');
  ASSERT_EQ(stx, 0u);
  ASSERT_NE(etx, std::string::npos);
  char digits[8];
  std::snprintf(digits, sizeof digits, "%04X", sum_of(jed, stx, etx));
  EXPECT_EQ(jed.substr(etx + 1, 4), digits) << "transmission checksum";
  // The fuse checksum from the L fields, read here without our reader.
  std::vector<int> fuses(qf, 0);
  std::istringstream fields(jed.substr(jed.find('*') + 1, etx));
  std::string field;
  std::string given_c;
  // Fields end at `*`, and the first character that isn't a line end tells the kind. Only C and L
  // fields are used here. An L field is a decimal fuse number and then one unbroken run of 0s and
  // 1s, laid down from that fuse upward.
  while (std::getline(fields, field, '*')) {
    const std::size_t letter = field.find_first_not_of("\r\n");
    if (letter == std::string::npos) continue;
    if (field[letter] == 'C') given_c = field.substr(letter + 1);
    if (field[letter] != 'L') continue;
    std::istringstream in(field.substr(letter + 1));
    unsigned at = 0;
    std::string bits;
    in >> at >> bits;
    for (char bit : bits) {
      // The bound keeps a field that runs past the last fuse from writing outside the vector.
      // Fuses that no L field covers keep the 0 they were given above.
      if (at < qf) fuses[at++] = bit == '1';
    }
  }
  std::uint32_t c = 0;
  // The fuse checksum adds the fuses as bytes, the lowest fuse of each eight being bit 0. Fuse 10
  // therefore adds 4, since 10 % 8 is 2. The sum is cut to 16 bits only when it is printed.
  for (unsigned k = 0; k < qf; ++k) c += fuses[k] ? 1u << (k % 8) : 0u;
  std::snprintf(digits, sizeof digits, "%04X", c & 0xFFFFu);
  EXPECT_EQ(given_c, digits) << "fuse checksum";

  // Without jedutil the line ends and checksums have still been checked, and only the equations
  // and rows are left out. The test that calls this reports the skip after its last case.
  if (!jedutil_installed()) return;
  const OracleReading reading = jedutil_view(jed, device);
  ASSERT_EQ(reading.error, "");
  const HeaderPins pins = header_pins(jed);
  for (unsigned d = 0; d < 8; ++d) {
    // A bit with no pin in the header, such as one that is 0 at every address, has no output to
    // look up, so it isn't compared.
    if (pins.bit_pin[d] == 0) continue;
    const OracleOutput* output = reading.output(pins.bit_pin[d]);
    ASSERT_NE(output, nullptr) << "D" << d << "\n" << reading.text;
    if (pins.enable_pin.empty()) {
      EXPECT_TRUE(output->enable_vcc) << "D" << d << "\n" << reading.text;
    } else {
      // The enable term is the AND of the enables, each at its level.
      ASSERT_EQ(output->enable.size(), 1u) << "D" << d << "\n" << reading.text;
      // The equal count and the search below work together: the search finds each enable at its
      // level, and the count rules out a further literal in the term that would hold the output
      // off at some addresses.
      ASSERT_EQ(output->enable[0].size(), pins.enable_pin.size()) << reading.text;
      for (std::size_t e = 0; e < pins.enable_pin.size(); ++e) {
        bool found = false;
        for (const OracleLiteral& literal : output->enable[0])
          found = found || (literal.pin == pins.enable_pin[e] && literal.negated == pins.enable_low[e]);
        EXPECT_TRUE(found) << "D" << d << " enable pin " << pins.enable_pin[e] << "\n" << reading.text;
      }
    }
    // The loop below works out an output from the pin levels alone, which holds only for a
    // combinational output; a registered one would also depend on a clock.
    EXPECT_FALSE(oracle_registered(output->sum));
    for (std::uint32_t address = 0; address < image.size(); ++address) {
      // Bit n of `high` is the level of pin n. Enables that are active high are set and those
      // active low stay 0, so every enable is active and the outputs drive at each address tried.
      std::uint32_t high = 0;
      for (std::size_t e = 0; e < pins.enable_pin.size(); ++e) {
        if (!pins.enable_low[e]) high |= std::uint32_t{1} << pins.enable_pin[e];
      }
      for (unsigned a = 0; a < lines; ++a) {
        // Address bit a goes to the pin the header gives line a, wherever the fitter or a #pin
        // line put it. With A0 on pin 3, address 1 sets bit 3 of `high`.
        if ((address >> a) & 1u) high |= std::uint32_t{1} << pins.line_pin[a];
      }
      // A split bit reads a spare cell's pin back: the outputs settle.
      for (unsigned pass = 0; pass < 12; ++pass) {
        // One pass isn't enough when an output reads a pin that comes later in the list. If pin 19
        // reads pin 18 and is worked out first, it sees the old level of pin 18 in the first pass
        // and the right one in the second.
        for (const OracleOutput& other : reading.outputs) {
          // An output whose enable is false doesn't drive its pin, so the level set from the
          // address must stay. Without this skip, an output pin used as an address input would be
          // overwritten by its own empty sum.
          if (!other.enable_vcc && !oracle_value(other.enable, high)) continue;
          const std::uint32_t bit = std::uint32_t{1} << other.pin;
          // The sum is true or false before the output's polarity is applied. Comparing it with
          // `active_low` inverts it where needed: a true sum on an active low output puts the pin
          // at 0.
          high = (oracle_value(other.sum, high) != other.active_low) ? high | bit : high & ~bit;
        }
      }
      const bool want = (static_cast<unsigned char>(image[address]) >> d) & 1u;
      const bool got = oracle_value(output->sum, high) != output->active_low;
      // ASSERT rather than EXPECT, so a wrong bit stops at its first address and prints the
      // equations once, not up to 65536 times.
      ASSERT_EQ(got, want) << "D" << d << " at " << std::hex << address << "\n" << reading.text;
    }
  }
  // The rows: on the 16V8 and 20V8 a row is enabled by its PTD fuse; a
  // row with a column and its complement intact is never true.
  const bool ptd = qf != 5892;
  // A row's fuses are `columns` long, in pairs of true and complement. The PTD fuses hold one fuse
  // for each row, so on the 16V8 row 9 is switched by fuse 2128 + 9 = 2137.
  const unsigned columns = qf == 2194 ? 32 : qf == 2706 ? 40 : 44;
  const unsigned ptd_first = qf == 2194 ? 2128 : 2640;
  for (unsigned d = 0; d < 8; ++d) {
    if (pins.bit_pin[d] == 0) continue;
    // The cell's rows, from the device's layout of cells by pin.
    unsigned first = 0;
    unsigned count = 8;
    if (ptd) {
      // In complex mode a cell's first row is its enable term.
      const bool complex = jed.find(", complex mode:") != std::string::npos;
      // Cells run downward from the highest output pin, eight rows each. On the 16V8, pin 19
      // starts at row 0 and pin 16 at 8 * (19 - 16) = 24. Complex mode moves the start on by one
      // row and leaves seven to count.
      first = 8 * ((qf == 2194 ? 19 : 22) - pins.bit_pin[d]) + (complex ? 1 : 0);
      count = complex ? 7 : 8;
    } else {
      // `starts` holds each cell's enable row, from pin 23 down to pin 14, and a last entry that
      // closes the tenth cell. Pin 22 is cell 1: its enable is row 10 and its terms are rows 11 to
      // 20, so `count` is 21 - 11 = 10.
      const unsigned starts[] = {1, 10, 21, 34, 49, 66, 83, 98, 111, 122, 131};
      const unsigned cell = 23 - pins.bit_pin[d];
      first = starts[cell] + 1;
      count = starts[cell + 1] - first;
    }
    unsigned live = 0;
    for (unsigned row = first; row < first + count; ++row) {
      if (ptd && !fuses[ptd_first + row]) continue;
      bool never = false;
      // A fuse of 0 is intact and joins its column to the row. With both fuses of a pair intact
      // the row needs a signal and its complement at once, so it adds nothing to the sum.
      for (unsigned pair = 0; pair < columns / 2; ++pair)
        never = never || (!fuses[row * columns + 2 * pair] && !fuses[row * columns + 2 * pair + 1]);
      if (!never) ++live;
    }
    // The equations show what the outputs do, but not a stray row that changes no value. Matching
    // the live rows with the terms jedutil lists catches a row left enabled by mistake, or one
    // that was lost.
    EXPECT_EQ(live, reading.output(pins.bit_pin[d])->sum.size()) << "D" << d;
  }
}

std::string decoder_82s129() {
  std::string bytes(256, '\0');
  for (unsigned a = 0; a < 256; ++a) {
    // A5 and A6 choose one of D0 to D2 for the first 20 addresses of each block of 32. Choice 3
    // shifts to bit 3, which the mask removes. Address 0x25 gives 2 here and 0x0A once D3 is
    // added; address 0x83 gives 1 and leaves D3 at 0.
    unsigned value = ((a & 0x1F) < 20 ? 1u << ((a >> 5) & 3) : 0u) & 7u;
    if (!((a & 3) == 3 && (a & 0x80))) value |= 8;  // active low: its 0s are one term
    bytes[a] = static_cast<char>(value);
  }
  return bytes;
}

// Six selects of a 64 KiB map: a 16-line decoder.
const char* const DECODER_16 =
    "#chip 27C512\n"
    "#name D0 /RAM\n"
    "Af D0\n"
    "Af ! Ae & Ad | Ac | Ab | D1\n"
    "Af ! Ae & Ad ! & Ac & Ab | Aa | D2\n"
    "Af Ae & ! D3\n"
    "Af Ae & Ad & Ac & Ab & Aa & A9 & A8 & ! D4\n"
    "Af Ae & Ad & Ac & Ab & Aa & A9 & A8 & A7 & A6 & A5 & A4 & A3 & A2 & A1 & A0 & D5\n";

// A bit that is 1 at `points` alone, which have no neighbours: one term each.
std::string points_design(const std::vector<unsigned>& points) {
  std::string design = "#chip 82S129\n";
  // Each point becomes one line, an AND of all eight address lines in postfix order, and the lines
  // for D0 add up as an OR. Point 3 gives "A0 A1 & A2 ! & A3 ! &" and so on up to "A7 ! & D0".
  for (unsigned point : points) {
    std::string term;
    for (unsigned a = 0; a < 8; ++a)
      term += "A" + std::to_string(a) + ((point >> a) & 1u ? "" : " !") + (a ? " & " : " ");
    design += term + "D0\n";
  }
  return design;
}
// Every number in both lists has an even count of 1 bits, so two of them differ in at least two
// bits and can't merge into one term. A new point must keep this, or the term counts in the
// expected texts no longer hold.
const std::vector<unsigned> TWELVE = {130, 183, 15, 238, 126, 27, 80, 57, 190, 240, 195, 53};
const std::vector<unsigned> SEVENTEEN = {126, 6,   111, 209, 142, 92, 198, 80, 36,
                                         71,  226, 65,  66,  0,   3,  106, 85};

// A decoder whose PROM had two chip enables; one of them pinned.
const char* const ENABLED =
    "#chip 82S123\n"
    "#name D0 /RAM\n"
    "#enable /CE1 CE2\n"
    "#pin 11 CE2\n"
    "A4 D0\n"
    "A4! A3 | A2 | A1 | A0 | D1\n"
    "A4 A3 & ! D3\n";

// A decoder whose adapter is wired already: its pins as #pin gives them.
const char* const PINNED =
    "#chip 82S123\n"
    "#name D0 /RAM\n"
    "#pin 14 /RAM\n"
    "#pin 3 A0\n"
    "#pin 12 D3\n"
    "A4 D0\n"
    "A4! A3 | A2 | A1 | A0 | D1\n"
    "A4 A3 & ! D3\n";

// Each case runs the real program, looks for a whole line in the header, and hands the file to
// `expect_proved` with the image it must equal. The images of the designs come from the main
// program's hex output, so the two programs are also held to each other.
TEST(DeriveGalE2e, EveryWrittenMapIsProvedByAnIndependentReader) {
  struct Case {
    const char* why;
    std::vector<std::string> args;
    const char* device;  // as jedutil names it
    unsigned qf;
    const char* header;  // a line the header must have
  };
  const Case cases[] = {
      {"an 82S129 dump, 8 inputs and 4 outputs, into a GAL16V8",
       {"-c82S129", "-gGAL16V8", "-oout.jed", "u12.bin"}, "GAL16V8", 2194,
       "D3 on pin 16: 1 term of 8, active low (the sum of its 0s)"},
      {"Atmel's part name: the GAL16V8 map, the header naming the part",
       {"-c82S129", "-gATF16V8B", "-oout.jed", "u12.bin"}, "GAL16V8", 2194,
       "ATF16V8B (the GAL16V8 fuse map), simple mode: 8 terms per output, outputs always enabled"},
      {"the same in a GAL20V8", {"-c82S129", "-gGAL20V8", "-oout.jed", "u12.bin"}, "GAL20V8", 2706,
       "pin 22 = D0"},
      {"an 82S123 decoder from a design", {"-gGAL16V8", "-oout.jed", "-xmm.xcl"}, "GAL16V8", 2194,
       "pin 2 = A0 CPU_A11"},
      {"a 16-line decoder with six selects into a GAL22V10",
       {"-gGAL22V10", "-oout.jed", "-xdec16.xcl"}, "GAL22V10", 5892, "pin 20 = D0 /RAM"},
      {"Atmel's 22V10", {"-gATF22V10C", "-oout.jed", "-xdec16.xcl"}, "GAL22V10", 5892,
       "D6 is 0 at every address: no pin"},
      {"chip enables: complex mode, each output's enable term the enables",
       {"-gGAL16V8", "-oout.jed", "-xenabled.xcl"}, "GAL16V8", 2194, "pin 11 = CE2"},
      {"chip enables on the 22V10's enable rows", {"-gGAL22V10", "-oout.jed", "-xenabled.xcl"},
       "GAL22V10", 5892, "pin 7 = /CE1"},
      {"a bit of 12 terms split over a spare cell, which its own cell reads back",
       {"-gGAL16V8", "-oout.jed", "-xtwelve.xcl"}, "GAL16V8", 2194, "pin 18 = (part of D0)"},
      {"the pins a design gives: a line moved, a bit by its name, a bit by its token",
       {"-gGAL16V8", "-oout.jed", "-xpinned.xcl"}, "GAL16V8", 2194, "pin 14 = D0 /RAM"},
  };
  E2eSandbox box;
  ASSERT_TRUE(box.write("u12.bin", decoder_82s129()));
  ASSERT_TRUE(box.write("dec16.xcl", DECODER_16));
  ASSERT_EQ(box.run({"-xdec16.xcl", "-idec16.hex"}).exit_code, 0);
  const std::string dec16 = hex_file_image(box.read("dec16.hex"));
  // The full 64 KiB is needed, since the size of the image later decides how many address lines
  // are driven.
  ASSERT_EQ(dec16.size(), 65536u);
  ASSERT_EQ(box.run({"-x" + std::string(FUSEMILL_SOURCE_DIR) + "/examples/memory_map.xcl",
                     "-imm.hex"}).exit_code, 0);
  // The example less its #free line: every address is compared here, and
  // a free one may take either value.
  std::string mm_design = file_bytes(std::string(FUSEMILL_SOURCE_DIR) + "/examples/memory_map.xcl");
  const std::string free_line = "#free 9000-BFFF\n";
  // This guards the erase below: if the example's #free line is reworded, the test stops here with
  // a plain failure and doesn't throw.
  ASSERT_NE(mm_design.find(free_line), std::string::npos);
  mm_design.erase(mm_design.find(free_line), free_line.size());
  ASSERT_TRUE(box.write("mm.xcl", mm_design));
  const std::string mm = hex_file_image(box.read("mm.hex"));
  ASSERT_TRUE(box.write("pinned.xcl", PINNED));
  ASSERT_EQ(box.run({"-xpinned.xcl", "-ipinned.hex"}).exit_code, 0);
  const std::string pinned = hex_file_image(box.read("pinned.hex"));
  ASSERT_TRUE(box.write("twelve.xcl", points_design(TWELVE)));
  ASSERT_EQ(box.run({"-xtwelve.xcl", "-itwelve.hex"}).exit_code, 0);
  const std::string twelve = hex_file_image(box.read("twelve.hex"));
  ASSERT_TRUE(box.write("enabled.xcl", ENABLED));
  ASSERT_EQ(box.run({"-xenabled.xcl", "-ienabled.hex"}).exit_code, 0);
  const std::string enabled = hex_file_image(box.read("enabled.hex"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const E2eResult run = box.run_program(e2e_derive_binary(), c.args);
    expect_clean_exit(run, 0);
    EXPECT_EQ(run.out, "");
    const std::string jed = box.read("out.jed");
    // All cases share one sandbox and write the same out.jed, so after a failed run the file may
    // be the one from the case before; the checks below would then judge the wrong map.
    if (run.exit_code != 0) continue;
    EXPECT_NE(jed.find(std::string("\r\n") + c.header + "\r\n"), std::string::npos) << jed;
    // The image is chosen by the last argument, so a case must put its input last, and a design
    // not named here is compared with `dec16`. The result of the chain is a temporary string,
    // which the const reference keeps alive to the end of the pass.
    const std::string& image = c.args.back() == "u12.bin"       ? decoder_82s129()
                               : c.args.back() == "-xmm.xcl"     ? mm
                               : c.args.back() == "-xpinned.xcl" ? pinned
                               : c.args.back() == "-xenabled.xcl" ? enabled
                               : c.args.back() == "-xtwelve.xcl"  ? twelve
                                                                 : dec16;
    if (c.args.back() == "-xenabled.xcl" && c.qf == 2194) {
      EXPECT_NE(jed.find("\r\nGAL16V8, complex mode: 7 terms and an enable term per output, since "
                         "#enable gives the outputs' enables\r\n"),
                std::string::npos);
    }
    // The first cell gives up one of its 8 terms to read pin 18 back, which leaves 7 for D0's own
    // terms; the other 5 of the 12 go on pin 18.
    if (c.args.back() == "-xtwelve.xcl") {
      EXPECT_NE(jed.find("\r\nD0 on pin 19: 12 terms, split: 7 and pin 18's feedback of 8 here, 5 "
                         "of 8 on pin 18 (one more pin, one more gate delay), active high\r\n"),
                std::string::npos);
    }
    if (c.args.back() == "-xpinned.xcl") {
      EXPECT_NE(jed.find("\r\npin 3 = A0\r\n"), std::string::npos);
      EXPECT_NE(jed.find("\r\npin 12 = D3\r\n"), std::string::npos);
    }
    // Counts the lines from the image's size, a power of two: 32 bytes give 5, 256 give 8 and
    // 65536 give 16.
    unsigned lines = 0;
    while ((std::size_t{1} << lines) < image.size()) ++lines;
    expect_proved(jed, c.device, image, lines, c.qf);
  }
  if (!jedutil_installed()) GTEST_SKIP() << NO_JEDUTIL << ": the equations were not read";
}

// Standard output takes the file's bytes: CR LF line ends, which the
// transmission checksum counts.
TEST(DeriveGalE2e, StandardOutputHoldsTheFileItsBytesWhole) {
  E2eSandbox box;
  ASSERT_TRUE(box.write("u12.bin", decoder_82s129()));
  const E2eResult to_file =
      box.run_program(e2e_derive_binary(), {"-c82S129", "-gGAL16V8", "-oout.jed", "u12.bin"});
  expect_clean_exit(to_file, 0);
  E2eRunOptions raw;
  raw.raw_console = true;
  const E2eResult to_out =
      box.run_program(e2e_derive_binary(), {"-c82S129", "-gGAL16V8", "u12.bin"}, raw);
  expect_clean_exit(to_out, 0);
  EXPECT_EQ(to_out.out, box.read("out.jed"));
  // The stored file is compared byte for byte, header text included, so a change in wording or
  // fitting that is meant needs a new u12.jed too.
  EXPECT_EQ(box.read("out.jed"),
            file_bytes(std::string(FUSEMILL_SOURCE_DIR) + "/tests/derive/gal/u12.jed"));
}

// Each case must end with exit code 2, an empty standard output and the whole error text as given,
// carets included. The texts carry term and pin counts that follow from the designs built below:
// 17 terms less the 7 that stay on pin 19 leave 10 for pin 18, which holds 8.
TEST(DeriveGalE2e, WhatDoesntFitIsAnErrorAndNothingIsWritten) {
  struct Case {
    const char* why;
    std::vector<std::string> args;
    const char* err;
  };
  const Case cases[] = {
      {"a bit of 17 terms: a GAL16V8 cell of 8 and a spare of 8 hold 15",
       {"-gGAL16V8", "-oout.jed", "-xwide.xcl"},
       "fusemill-derive: error: D0 needs 17 terms; the GAL16V8 output on pin 19 holds 8, and "
       "split over pin 18 it would need 10 terms there, which holds 8: no device of the list "
       "holds it\n"},
      {"eleven terms with every cell taken: no spare to split over",
       {"-gGAL16V8", "-oout.jed", "-xfull.xcl"},
       "fusemill-derive: error: D0 needs 11 terms; the GAL16V8 output on pin 19 holds 8, and no "
       "free cell that reads back is left to split it over: -gGAL22V10 fits it on pins 21, 20, "
       "19, 18, 17 or 16\n"},
      {"sixteen lines in a GAL16V8", {"-gGAL16V8", "-oout.jed", "-xdec16.xcl"},
       "fusemill-derive: error: 16 address lines and 6 data bits need 22 pins; the GAL16V8 has 10 "
       "inputs and 8 outputs, 6 of which can be inputs: -gGAL20V8 or -gGAL22V10 takes them\n"},
      {"pins that can't take their signal, each at its column",
       {"-gGAL16V8", "-oout.jed", "-xbad.xcl"},
       "bad.xcl:3:8: error: pin 10 is the GAL16V8's ground\n"
       "  #pin 10 /RAM\n"
       "       ^\n"
       "bad.xcl:5:6: error: pin 2 is given twice: first to A0\n"
       "#pin 2 A1\n"
       "     ^\n"
       "bad.xcl:6:6: error: pin 15 has no path back into the GAL16V8's array in simple mode: an "
       "address line can't go there\n"
       "#pin 15 A2\n"
       "     ^\n"
       "bad.xcl:7:8: error: A0 is on two pins: pin 2 and pin 3\n"
       "#pin 3 A0\n"
       "       ^\n"
       "bad.xcl:8:8: error: no such signal: #pin takes an address line (A0), a data bit (D0) or "
       "a #name\n"
       "#pin 4 XX\n"
       "       ^\n"
       "bad.xcl:9:6: error: pin 5 is an input of the GAL16V8: a data bit goes on an output pin, "
       "12 to 19\n"
       "#pin 5 D1\n"
       "     ^\n"
       "bad.xcl:10:6: error: the GAL16V8 has 20 pins\n"
       "#pin 30 D1\n"
       "     ^\n"
       "bad.xcl:11:9: error: A7 is no address line of this image: it has A0 to A4\n"
       "#pin 18 A7\n"
       "        ^\n"},
      {"a GAL that isn't one", {"-gPAL16L8", "u12.bin"},
       "argument 1:3: error: no GAL of that name; give GAL16V8, GAL20V8, GAL22V10, ATF16V8B or "
       "ATF22V10C\n"
       "-gPAL16L8\n"
       "  ^\n"},
  };
  E2eSandbox box;
  ASSERT_TRUE(box.write("u12.bin", decoder_82s129()));
  ASSERT_TRUE(box.write("dec16.xcl", DECODER_16));
  ASSERT_TRUE(box.write("wide.xcl", points_design(SEVENTEEN)));
  // Eleven minterms, no two neighbours: eleven terms; its 0s take more.
  // With seven more bits and eight lines every cell of the 16V8 is taken
  // (no chip: all eight bits are there).
  std::string wide;
  // These points too have an even count of 1 bits each, so no two are neighbours and all eleven
  // stay separate terms.
  const unsigned points[] = {0x00, 0x03, 0x05, 0x09, 0x11, 0x21, 0x41, 0x81, 0x0F, 0x33, 0x55};
  wide += "A0 A0 ! & D1\n";
  for (unsigned point : points) {
    std::string term;
    for (unsigned a = 0; a < 8; ++a) {
      term += "A" + std::to_string(a) + ((point >> a) & 1u ? "" : " !") + (a ? " & " : " ");
    }
    wide += term + "D0\n";
  }
  // D1 to D7 each follow one address line, which costs one term but takes a whole cell. With D0
  // that makes eight outputs, so the split that would have held eleven terms finds no free cell.
  for (unsigned d = 1; d < 8; ++d) wide += "A" + std::to_string(d - 1) + " D" + std::to_string(d) + "\n";
  ASSERT_TRUE(box.write("full.xcl", wide));
  // One run has to report all eight wrong #pin lines in order, not stop at the first. The "#pin 2
  // A0" line is good by itself; it is there for the later lines that clash with its pin or its
  // signal. The two leading spaces on the third line check that the column counts from the line's
  // start.
  ASSERT_TRUE(box.write("bad.xcl",
                        "#chip 82S123\n"
                        "#name D0 /RAM\n"
                        "  #pin 10 /RAM\n"
                        "#pin 2 A0\n"
                        "#pin 2 A1\n"
                        "#pin 15 A2\n"
                        "#pin 3 A0\n"
                        "#pin 4 XX\n"
                        "#pin 5 D1\n"
                        "#pin 30 D1\n"
                        "#pin 18 A7\n"
                        "A4 D0\n"
                        "A4! A3 | A2 | A1 | A0 | D1\n"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const E2eResult run = box.run_program(e2e_derive_binary(), c.args);
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
    // No case may leave a file behind, and since the sandbox is shared, one written by an earlier
    // case would make the later ones fail here as well.
    EXPECT_FALSE(box.exists("out.jed"));
  }
}

}  // namespace
