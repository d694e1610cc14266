// directives_e2e_test.cc - #chip, #name and #expect, -c, -e and --chips, run
// through the real fusemill-check in a fresh directory: whole stdout and exit
// code; and fusemill itself, whose bytes the directives never change.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "directive/directive.h"
#include "e2e_helper.h"

namespace {

// Runs fusemill-check on small designs and compares what it prints and how it exits. A File is
// written into a sandbox before the run; a Case joins such files with the arguments, the expected
// output and the exit code. One test walks the table of cases through the checker, and another
// walks the same table through fusemill itself, with the directives and with them taken out, and
// wants equal results. The other tests build their inputs in code, where a dump is binary, an
// argument list is repetitive or a file is huge.
struct File {
  // The arguments refer to the file by this name, as -xdec.xcl does to dec.xcl, and the findings
  // print it as their place. Renaming a file therefore means changing both its arguments and the
  // expected text.
  std::string name;
  // In the table this is filled from string literals, so the text stops at a NUL byte. Line ends
  // matter too: bench.txt uses CR LF, and its expected findings quote the lines without the CR.
  std::string bytes;
};

// The table fills this as an aggregate, by position, so the order of the fields is the order in
// which each case is written.
struct Case {
  // Shown by SCOPED_TRACE when a check fails, which is how a failure inside the loop over the
  // table is traced to its case.
  const char* name;
  std::vector<File> files;
  // Findings number these from 1, switches included: in {"-q", "-xdec.xcl", "#map C100-FFFF /ROM"}
  // the directive is "argument 3". A switch added in front shifts each such number in the expected
  // output.
  std::vector<std::string> args;
  std::string out;  // the whole standard output
  // In the table, 0 goes with runs that report nothing or notes alone, 1 with runs that report a
  // warning or an error, and 2 with an -e file that can't be opened or has no name.
  int exit_code;
};

// The decoder of a 6502 system on a 32 x 8 bipolar PROM, named and with
// its memory map as test vectors.
const char kDecoder[] =
    "# Address decoder of a 6502 system on a 32 x 8 bipolar PROM: the CPU's\n"
    "# A15 to A11 drive the PROM's A4 to A0, so each PROM address is 2K.\n"
    "#chip 82S123\n"
    "#name A4 CPU_A15\n"
    "#name A3 CPU_A14\n"
    "#name A2 CPU_A13\n"
    "#name A1 CPU_A12\n"
    "#name A0 CPU_A11\n"
    "#name D0 /RAM_CS\n"
    "#name D1 /IO_CS\n"
    "#name D2 /ROM_CS\n"
    "# RAM at 0000-7FFF, I/O at 8000-9FFF, ROM at E000-FFFF (CPU addresses).\n"
    "A4 D0\n"
    "A4 A3 ! & A2 ! & ! D1\n"
    "A4 A3 & A2 & ! D2\n"
    "#expect 00-0F /RAM_CS=active /IO_CS=inactive /ROM_CS=inactive\n"
    "#expect 10-13 /IO_CS=active /RAM_CS=inactive /ROM_CS=inactive\n"
    "#expect 14-1B D0=1 D1=1 D2=1\n"
    "#expect 1C-1F /ROM_CS=active\n"
    "-idecoder.hex\n";

// The same kind of decoder written as its memory map: the CPU's lines on
// the bus, the selects' #map lines, a hole the board never reads, a buffer
// enable active with two of the selects.
const char kMapDecoder[] =
    "#chip 82S123\n"
    "#bus A4-A0 A15-A11\n"
    "#name D0 /RAM\n"
    "#name D1 /SIO\n"
    "#name D2 /ROM\n"
    "#name D3 BUFEN\n"
    "#map 0000-7FFF /RAM\n"
    "#map 8800-8FFF /SIO BUFEN\n"
    "#map C000-FFFF /ROM BUFEN\n"
    "#free A000-BFFF\n"
    "A4 D0\n"
    "A4 A3 ! & A2 ! & A1 ! & A0 & ! D1\n"
    "A4 A3 & ! D2\n"
    "A4 A3 & A4 A3 ! & A2 ! & A1 ! & A0 & | D3\n"
    "#expect cpu 8800-8FFF /SIO=active BUFEN=1\n"
    "#expect 0x /RAM=active\n"
    "-idecoder.hex\n";

// A Z80's decoder on a 27C512 that sees A15 to A4, with /MREQ, /IORQ, /M1
// and /RFSH as inputs off the bus; the strings fusemill-derive writes for it.
const char kZ80Decoder[] =
    "#chip 27C512\n"
    "#bus Ab-A0 A15-A4\n"
    "#name Ac /MREQ\n#name Ad /IORQ\n#name Ae /M1\n#name Af /RFSH\n"
    "#name D0 /ROM\n#name D1 /RAM\n#name D2 /UART\n#name D3 /PIO\n"
    "#map 0000-3FFF /ROM /MREQ=active /RFSH=inactive\n"
    "#map 4000-FFFF /RAM /MREQ=active /RFSH=inactive\n"
    "#map xx4x /UART /IORQ=active /M1=inactive\n"
    "#map xx5x /PIO /IORQ=active /M1=inactive\n"
    "#free 0000-FFFF /MREQ=active /IORQ=active\n"
    "Af!Ac|Ab|Aa|D0\n"
    "AfAc!&AbAa|&!D1\n"
    "Ae!Ad|A3|A2!|A1|A0|D2\n"
    "Ae!Ad|A3|A2!|A1|A0!|D3\n"
    "-iz80.hex\n";

// The map decoder with /SIO's string slipped: A0 where it needs !A0.
std::string slipped_map_decoder() {
  // Works on a copy, so that the other cases which use kMapDecoder keep the correct design.
  std::string design = kMapDecoder;
  // This text occurs once in the design, in /SIO's string. The string for D3 also tests A1 and A0
  // but goes on with "| D3", so it doesn't match and BUFEN stays correct.
  const std::string good = "A1 ! & A0 & ! D1";
  // Moves /SIO from chip address 11 to 10, and since one chip address covers 2K, from 0x8800 to
  // 0x8000. No line is added or removed, so the expected places are the line numbers of
  // kMapDecoder. If the text weren't found, replace would throw std::out_of_range while the table
  // is being built, before a test runs.
  design.replace(design.find(good), good.size(), "A1 ! & A0 ! & ! D1");
  return design;
}

// The map decoder without its bus.
std::string busless_map_decoder() {
  // Two lines have to go: the #bus line, and the "#expect cpu" vector, whose address is given in
  // the terms of that bus. What is left is the case of #map lines with no bus to read them by.
  std::string design = kMapDecoder;
  const std::string bus = "#bus A4-A0 A15-A11\n";
  design.erase(design.find(bus), bus.size());
  const std::string cpu = "#expect cpu 8800-8FFF /SIO=active BUFEN=1\n";
  // This line stands below the #map and #free lines, so taking it out doesn't change their
  // numbers. As with the bus, a text that isn't found would make erase throw.
  design.erase(design.find(cpu), cpu.size());
  return design;
}

// Cuts by length and doesn't look at the text, so the design must begin with a #chip line of
// exactly this length. kEncoder does.
std::string without_chip(const std::string& design) {
  const std::string line = "#chip 82S129\n";
  // The line is 13 characters with its newline, so the result starts at the second line of the
  // design. A design shorter than that would make substr throw.
  return design.substr(line.size());
}

// The decoder's summary: names, the chip and its checksums.
const std::string kDecoderSummary =
    "image: 32 bytes, addresses 0000 to 001f, sized by \"A4\" (CPU_A15) at dec.xcl:13:1\n"
    "checksums: byte sum 00B8, CRC-32 238656CA\n"
    "SHA-1: 6ac722fbb950204ce8d2fa749f4d386641d791f3\n"
    "D0 /RAM_CS: 1 at 16 of 32 addresses, set by dec.xcl:13\n"
    "D1 /IO_CS: 1 at 28 of 32 addresses, set by dec.xcl:14\n"
    "D2 /ROM_CS: 1 at 28 of 32 addresses, set by dec.xcl:15\n"
    "D3: set by no string\n"
    "D4: set by no string\n"
    "D5: set by no string\n"
    "D6: set by no string\n"
    "D7: set by no string\n"
    "chip: 82S123, 32 x 8, blank 00, bipolar PROM, from #chip at dec.xcl:3\n"
    "chip checksums over its 32 bytes: byte sum 00B8, CRC-32 238656CA\n"
    "chip SHA-1: 6ac722fbb950204ce8d2fa749f4d386641d791f3\n";

// Built before main, in the order of definition within the file, so kDecoderSummary has to stay
// above it: two cases append to that string. The byte sums can be worked out from the counts of
// each bit: in the first case D0 to D3 are 1 at 16, 31, 24 and 9 addresses, and 16x1 + 31x2 + 24x4
// + 9x8 = 246, which is 00F6. The CRC and SHA-1 values cover the same bytes, so a change to a
// design's strings changes all three.
const Case CASES[] = {
    {"a decoder written as its map: every map line and vector passes, both counted",
     {{"dec.xcl", kMapDecoder}},
     {"-xdec.xcl"},
     "image: 32 bytes, addresses 0000 to 001f, sized by \"A4\" at dec.xcl:11:1\n"
     "checksums: byte sum 00F6, CRC-32 C505E7E4\n"
     "SHA-1: 756e3281e5ad2d4afaaa54fdd2675af5d56b22f4\n"
     "D0 /RAM: 1 at 16 of 32 addresses, set by dec.xcl:11\n"
     "D1 /SIO: 1 at 31 of 32 addresses, set by dec.xcl:12\n"
     "D2 /ROM: 1 at 24 of 32 addresses, set by dec.xcl:13\n"
     "D3 BUFEN: 1 at 9 of 32 addresses, set by dec.xcl:14\n"
     "D4: set by no string\n"
     "D5: set by no string\n"
     "D6: set by no string\n"
     "D7: set by no string\n"
     "chip: 82S123, 32 x 8, blank 00, bipolar PROM, from #chip at dec.xcl:1\n"
     "chip checksums over its 32 bytes: byte sum 00F6, CRC-32 C505E7E4\n"
     "chip SHA-1: 756e3281e5ad2d4afaaa54fdd2675af5d56b22f4\n"
     "test vectors: 2, 2 checked, 2 passed\n"
     "map lines: 3, 3 checked, 3 passed\n"
     "0 errors, 0 warnings, 0 notes\n",
     0},
    {"a wrong string against the map: the line fails at its CPU and chip address, the select "
     "is active where no line holds, and the CPU vector fails",
     {{"bad.xcl", slipped_map_decoder()}},
     {"-q", "-xbad.xcl"},
     "bad.xcl:8:1: error: this line fails at 0x8800 (chip 11): /SIO is inactive, expected "
     "active, set by bad.xcl:12\n"
     "#map 8800-8FFF /SIO BUFEN\n"
     "^\n"
     "bad.xcl:8:1: error: this line's select is active where no #map line holds, at 0x8000 "
     "(chip 10): /SIO is active, expected inactive, set by bad.xcl:12\n"
     "#map 8800-8FFF /SIO BUFEN\n"
     "^\n"
     "bad.xcl:15:1: error: this vector fails at its address 0x8800 (chip 11): there D1 /SIO is "
     "1 (inactive), expected 0 (active), set by bad.xcl:12\n"
     "#expect cpu 8800-8FFF /SIO=active BUFEN=1\n"
     "^\n",
     1},
    {"the map's faults at their columns: off the grain, no such select, beyond the bus, and "
     "two selects at one address",
     {{"dec.xcl", kMapDecoder}},
     {"-q", "-xdec.xcl", "#map C100-FFFF /ROM", "#map 8000-87FF /PIO",
      "#expect cpu 10000 /ROM=active", "#map 0000-7FFF /ROM"},
     "argument 3:6: error: C100-FFFF doesn't start on a 2 KiB boundary: the PROM sees A15 to "
     "A11 alone; C000-FFFF or C800-FFFF; this line counts for nothing\n"
     "#map C100-FFFF /ROM\n"
     "     ^\n"
     "argument 4:16: error: \"/PIO\" is no data bit named by #name: name the select's data bit, "
     "as #name D3 /PIO; this #map counts for nothing\n"
     "#map 8000-87FF /PIO\n"
     "               ^\n"
     "argument 5:13: warning: 10000 lies beyond the bus, whose CPU lines A15 to A11 reach "
     "0xFFFF; this vector is not checked\n"
     "#expect cpu 10000 /ROM=active\n"
     "            ^\n"
     "argument 6:1: error: this line fails at 16 of its 16 chip addresses, the first 0x0000 "
     "(chip 00): /ROM is inactive, expected active, set by dec.xcl:13\n"
     "#map 0000-7FFF /ROM\n"
     "^\n"
     "dec.xcl:7:1: warning: /RAM and /ROM are both active at 0x0000 (chip 00), by this line and "
     "the one at argument 6: two chips would drive the bus; name both on one line if they "
     "share it, or free a state the CPU never makes with #free and its conditions\n"
     "#map 0000-7FFF /RAM\n"
     "^\n"
     "dec.xcl:7:1: error: this line fails at 16 of its 16 chip addresses, the first 0x0000 "
     "(chip 00): /ROM is inactive, expected active, set by dec.xcl:13\n"
     "#map 0000-7FFF /RAM\n"
     "^\n",
     1},
    {"-m in the map's terms: each select's ranges of CPU addresses",
     {{"dec.xcl", kMapDecoder}},
     {"-q", "-m", "-xdec.xcl"},
     "bit  active at, in the CPU's addresses (bus A15 to A11)\n"
     "D0 /RAM  active at 0000-7FFF\n"
     "D1 /SIO  active at 8800-8FFF\n"
     "D2 /ROM  active at C000-FFFF\n"
     "D3 BUFEN  active at 8800-8FFF C000-FFFF\n",
     0},
    {"-m of a Z80's decoder: an I/O decode at every 256th address reads as one pattern with "
     "its conditions; a select on half a digit by the bus lines' values",
     {{"z80.xcl", kZ80Decoder}},
     {"-q", "-m", "-xz80.xcl"},
     "bit  active at, in the CPU's addresses (bus A15 to A4)\n"
     "D0 /ROM  active at A15=0 A14=0 /RFSH=inactive /MREQ=active\n"
     "D1 /RAM  active at A15=1 /RFSH=inactive /MREQ=active, A14=1 /RFSH=inactive "
     "/MREQ=active\n"
     "D2 /UART  active at xx4x /M1=inactive /IORQ=active\n"
     "D3 /PIO  active at xx5x /M1=inactive /IORQ=active\n",
     0},
    {"a map without its bus: told at the first #map; a #free is then the chip's addresses",
     {{"dec.xcl", busless_map_decoder()}},
     {"-q", "-xdec.xcl"},
     "dec.xcl:6:1: error: #map without #bus: say which CPU lines the chip sees, as #bus A4-A0 "
     "A15-A11; no #map counts\n"
     "#map 0000-7FFF /RAM\n"
     "^\n"
     "dec.xcl:9:7: error: A000-BFFF lies beyond the chip's last address, 001F; this line counts "
     "for nothing\n"
     "#free A000-BFFF\n"
     "      ^\n",
     1},
    {"a decoder whose vectors pass: names in the summary, the chip, the vectors counted",
     {{"dec.xcl", kDecoder}},
     {"-xdec.xcl"},
     kDecoderSummary +
     "test vectors: 4, 4 checked, 4 passed\n"
     "0 errors, 0 warnings, 0 notes\n",
     0},
    {"a data pin given by number means its named signal: D0=active of /RAM_CS is 0",
     {{"dec.xcl", kDecoder}},
     {"-q", "-xdec.xcl", "#expect 00-0F D0=active D1=inactive", "#expect 10-13 D1=active"},
     "",
     0},
    {"failing vectors: the first address, the count, each bit's value and its strings",
     {{"dec.xcl", kDecoder}},
     {"-q", "-xdec.xcl", "#expect 0-1F 06", "#expect 8-F /IO_CS=active /RAM_CS=active",
      "#expect 1F 03"},
     "argument 3:1: error: this vector fails at 16 of its 32 addresses, the first 0010: there "
     "the byte is 05, expected 06: D0 /RAM_CS is 1 (inactive), expected 0 (active), set by "
     "dec.xcl:13; D1 /IO_CS is 0 (active), expected 1 (inactive), set by dec.xcl:14\n"
     "#expect 0-1F 06\n"
     "^\n"
     "argument 4:1: error: this vector fails at 8 of its 8 addresses, the first 0008: there D1 "
     "/IO_CS is 1 (inactive), expected 0 (active), set by dec.xcl:14\n"
     "#expect 8-F /IO_CS=active /RAM_CS=active\n"
     "^\n",
     1},
    {"directives that can't be read, near misses and prose",
     {{"bad.xcl",
       "#expct 0 07\n"
       "#Name D1 Y\n"
       "#name D9 x\n"
       "#chip\n"
       "#chip 27C512 DIP\n"
       "#expect 8000- 07\n"
       "  #expect 0 D0=maybe\n"
       "# chip and name are prose here\n"
       "#TODO: the strobe\n"
       "A0A1&D0\n"
       "-iout.hex\n"}},
     {"-q", "-xbad.xcl", "#nmae D0 X"},
     "argument 3:1: warning: \"#nmae\" is no directive: the directives are #chip, #name, "
     "#expect, #bus, #map and #free, in lowercase with a blank after the word; a comment that starts with \"# \" is "
     "prose\n"
     "#nmae D0 X\n"
     "^\n"
     "bad.xcl:1:1: warning: \"#expct\" is no directive: the directives are #chip, #name, "
     "#expect, #bus, #map and #free, in lowercase with a blank after the word; a comment that starts with \"# \" is "
     "prose\n"
     "#expct 0 07\n"
     "^\n"
     "bad.xcl:2:1: warning: \"#Name\" is no directive: the directives are #chip, #name, "
     "#expect, #bus, #map and #free, in lowercase with a blank after the word; a comment that starts with \"# \" is "
     "prose\n"
     "#Name D1 Y\n"
     "^\n"
     "bad.xcl:3:7: warning: this #name counts for nothing: no pin: name an address line, A0 to "
     "Af (or A10 to A15), or a data bit, D0 to D7\n"
     "#name D9 x\n"
     "      ^\n"
     "bad.xcl:4:6: warning: this #chip counts for nothing: #chip needs the chip's name: #chip "
     "27C256\n"
     "#chip\n"
     "     ^\n"
     "bad.xcl:5:14: warning: this #chip counts for nothing: #chip takes one word, the chip's "
     "name: this one follows it\n"
     "#chip 27C512 DIP\n"
     "             ^\n"
     "bad.xcl:6:9: warning: this #expect counts for nothing: no address or range: hexadecimal, "
     "four digits at most, as 8000 or 8000-9FFF, x for a free digit, as 40x0\n"
     "#expect 8000- 07\n"
     "        ^\n"
     "bad.xcl:7:16: warning: this #expect counts for nothing: a bit is given as 0, 1, active "
     "or inactive\n"
     "  #expect 0 D0=maybe\n"
     "               ^\n",
     1},
    {"a pin named twice and a name for two pins; a second #chip",
     {{"n.xcl",
       "#chip 27C64\n#name D0 /RAM_CS\n#name D0 RAM\n#name D1 /RAM_CS\n#chip TMS2764-25\n"
       "#chip 2716\nA0A1&D0\n-iout.hex\n"}},
     {"-q", "-xn.xcl"},
     "n.xcl:3:1: warning: D0 is named twice: \"/RAM_CS\" at n.xcl:2 and \"RAM\" here; the "
     "first name counts\n"
     "#name D0 RAM\n"
     "^\n"
     "n.xcl:4:1: warning: \"/RAM_CS\" names two pins: D0 at n.xcl:2 and D1 here\n"
     "#name D1 /RAM_CS\n"
     "^\n"
     "n.xcl:5:1: warning: a second #chip, which is ignored: the first, 27C64 at n.xcl:1, "
     "counts\n"
     "#chip TMS2764-25\n"
     "^\n"
     "n.xcl:6:1: warning: a second #chip, which is ignored: the first, 27C64 at n.xcl:1, "
     "counts\n"
     "#chip 2716\n"
     "^\n",
     1},
    {"a directive line over 255 characters: an error at the cut",
     {{"long.xcl", "#expect 0 " + std::string(250, 'x') + "=1 A0D0\nA1 D1\n-iout.hex\n"}},
     {"-q", "-xlong.xcl"},
     "long.xcl:1:256: error: this directive's line is longer than 255 characters: fusemill "
     "cuts it here and reads the rest as an argument of its own, and the directive is not "
     "read; keep directive lines to 255 characters\n"
     // The line's window of 100 columns around the cut.
     "..." + std::string(90, 'x') + "=1 A0D0\n" + std::string(88, ' ') + "^\n" +
     // The rest of the line: a string of its own.
     "long.xcl:1:256: warning: \"xxxxx=1\" is no token and is skipped\n"
     "..." + std::string(90, 'x') + "=1 A0D0\n" + std::string(88, ' ') + "^\n",
     1},
    {"the chip: an image larger than it, a data bit it lacks",
     {{"big.xcl", "#chip 82S123\nA7 D0\nA0 D5\n-ip.hex\n"}},
     {"-q", "-xbig.xcl"},
     "big.xcl:1:1: error: the image of 256 bytes, sized by \"A7\" at big.xcl:2:1, is larger "
     "than the 82S123 (32 x 8), whose 32 addresses take A0 to A4\n"
     "#chip 82S123\n"
     "^\n",
     1},
    {"-c wins over #chip: a 4-bit chip lacks D5; the checksums over the chip, bits it lacks 0",
     {{"big.xcl", "#chip 82S123\nA7 D0\nA0 D5\n-ip.hex\n"}},
     {"-xbig.xcl", "-cN82S129N"},
     "big.xcl:1:1: note: the chip of \"-cN82S129N\", 82S129, wins over this #chip\n"
     "#chip 82S123\n"
     "^\n"
     "big.xcl:3:4: warning: this string sets D5, which the 82S129 (256 x 4) lacks: its data "
     "bits are D0 to D3\n"
     "A0 D5\n"
     "   ^\n"
     "image: 256 bytes, addresses 0000 to 00ff, sized by \"A7\" at big.xcl:2:1\n"
     "checksums: byte sum 1080, CRC-32 2B0967C6\n"
     "SHA-1: 888158c7041b7ba62e5479a4feff4c3010e2927c\n"
     "D0: 1 at 128 of 256 addresses, set by big.xcl:2\n"
     "D1: set by no string\n"
     "D2: set by no string\n"
     "D3: set by no string\n"
     "D4: set by no string\n"
     "D5: 1 at 128 of 256 addresses, set by big.xcl:3\n"
     "D6: set by no string\n"
     "D7: set by no string\n"
     "chip: 82S129, 256 x 4, blank 00, bipolar PROM, from -c\n"
     "chip checksums over its 256 bytes: byte sum 0080, CRC-32 FA308BFE\n"
     "chip SHA-1: a677efb4aa4bdde3b00150d0055047c6041e4e42\n"
     "0 errors, 1 warning, 1 note\n",
     1},
    {"a smaller image fills the low part of the chip, the rest blank in the checksums",
     {{"s.xcl", "A0 D0\n-is.hex\n"}},
     {"-xs.xcl", "-c2716"},
     "fusemill-check: note: the image fills addresses 0000 to 0001 of the 2716 (2K x 8): the "
     "rest reads blank (FF) on a chip programmed with the image alone\n"
     "image: 2 bytes, addresses 0000 to 0001, sized by \"A0\" at s.xcl:1:1\n"
     "checksums: byte sum 0001, CRC-32 36DE2269\n"
     "SHA-1: 3f29546453678b855931c174a97d6c0894b8f546\n"
     "D0: 1 at 1 of 2 addresses, set by s.xcl:1\n"
     "D1: set by no string\n"
     "D2: set by no string\n"
     "D3: set by no string\n"
     "D4: set by no string\n"
     "D5: set by no string\n"
     "D6: set by no string\n"
     "D7: set by no string\n"
     "chip: 2716, 2K x 8, blank FF, EPROM, from -c\n"
     "chip checksums over its 2048 bytes: byte sum F603, CRC-32 ",
     0},
    {"a flash part sold in place of a 27C512, by its maker's letters",
     {{"s.xcl", "A0 D0\n-is.hex\n"}},
     {"-xs.xcl", "-cSST27SF512"},
     "fusemill-check: note: the image fills addresses 0000 to 0001 of the SST27SF512 (64K x 8): "
     "the rest reads blank (FF) on a chip programmed with the image alone\n"
     "image: 2 bytes",
     0},
    {"a flash part larger than 16 address lines reach: the image is its low part",
     {{"s.xcl", "A0 D0\n-is.hex\n"}},
     {"-xs.xcl", "-cSST39SF010A"},
     "fusemill-check: note: the image fills addresses 0000 to 0001 of the SST39SF010 (128K x 8): "
     "the rest reads blank (FF) on a chip programmed with the image alone; a design's 16 "
     "address lines reach its low 64 KiB: A16 is held low on the board\n"
     "image: 2 bytes",
     0},
    {"a chip blank as FF or 00 with a smaller image: the checksums of both",
     {{"e.xcl", "A6 D0\n-ie.hex\n"}},
     {"-xe.xcl", "-c74S287"},
     "fusemill-check: note: the image fills addresses 0000 to 007F of the 74S287 (256 x 4): "
     "the rest reads blank (FF or 00) on a chip programmed with the image alone\n"
     "image: 128 bytes, addresses 0000 to 007f, sized by \"A6\" at e.xcl:1:1\n"
     "checksums: byte sum 0040, CRC-32 BCE8F304\n"
     "SHA-1: b24e23bfbbe0ec10cfcfa60bd9e3415e654ec235\n"
     "D0: 1 at 64 of 128 addresses, set by e.xcl:1\n"
     "D1: set by no string\n"
     "D2: set by no string\n"
     "D3: set by no string\n"
     "D4: set by no string\n"
     "D5: set by no string\n"
     "D6: set by no string\n"
     "D7: set by no string\n"
     "chip: 74S287, 256 x 4, blank FF or 00, bipolar PROM, from -c\n"
     // 128 bytes of 00 and 01, then 128 of 0F (a 4-bit chip's FF) or of 00.
     "chip checksums over its 256 bytes: the rest FF: byte sum 07C0, CRC-32 8919A9B6; the "
     "rest 00: byte sum 0040, CRC-32 F20CE633\n"
     "chip SHA-1, the rest FF: 2860d4600992fcca0745e54069f477e4d3533384\n"
     "chip SHA-1, the rest 00: 8a9b3ea78f7b1101804a59e86a92a7f6ed0dde62\n"
     "0 errors, 0 warnings, 1 note\n",
     0},
    {"-c naming no chip of the table, and a second -c",
     {{"s.xcl", "A0 D0\n-is.hex\n"}},
     {"-q", "-xs.xcl", "-c27C999", "-c2716"},
     "fusemill-check: warning: ignored: \"-c2716\", a second -c; the first, \"-c27C999\", "
     "counts\n"
     "fusemill-check: error: \"-c27C999\" names no chip of the table: fusemill-check --chips "
     "lists them; the design is checked without a chip\n",
     1},
    {"vectors from -e: the hash optional, blank lines and comments, other lines told",
     {{"dec.xcl", kDecoder},
      {"bench.txt",
       "# the bench of the decoder\r\n"
       "expect 00-0F /RAM_CS=active\r\n"
       "\r\n"
       "#expect 1C-1F 03\r\n"
       "expect 10 /IO_CS=inactive\r\n"
       "#name D3 X\r\n"
       "expct 0 07\r\n"
       "A4 D0\r\n"
       "expect 0 FOO=1\r\n"}},
     {"-xdec.xcl", "-ebench.txt"},
     "bench.txt:5:1: error: this vector fails at its address 0010: there D1 /IO_CS is 0 "
     "(active), expected 1 (inactive), set by dec.xcl:14\n"
     "expect 10 /IO_CS=inactive\n"
     "^\n"
     "bench.txt:6:1: warning: a file of test vectors holds expect lines alone: #chip, #name and "
     "the map belong in the design; this line is not read\n"
     "#name D3 X\n"
     "^\n"
     "bench.txt:7:1: warning: \"expct\" is no directive: the directives are #chip, #name, "
     "#expect, #bus, #map and #free, in lowercase with a blank after the word; a comment that starts with \"# \" is "
     "prose\n"
     "expct 0 07\n"
     "^\n"
     "bench.txt:8:1: warning: this line is no expect directive, no blank line and no comment "
     "(\"# \" and text): it is not read\n"
     "A4 D0\n"
     "^\n"
     "bench.txt:9:10: warning: \"FOO\" names no signal and no data bit: name it with #name, "
     "or give D0 to D7; this vector is not checked\n"
     "expect 0 FOO=1\n"
     "         ^\n" +
     kDecoderSummary +
     "test vectors: 8, 7 checked, 6 passed\n"
     "1 error, 4 warnings, 0 notes\n",
     1},
    {"-c and -e typed apart from their values: told, not taken",
     {{"s.xcl", "A0 D0\n-is.hex\n"}},
     {"-q", "-xs.xcl", "-c", "2716", "-e", "bench.vec"},
     "fusemill-check: error: \"-c\" has no chip name: the design is checked without a chip; "
     "write -c2716 for -c 2716\n"
     "fusemill-check: error: \"-e\" has no file name: no test vectors are read; write "
     "-ebench.vec for -e bench.vec\n",
     2},
    {"a signal named like a pin is that signal in a vector",
     {{"p.xcl", "#name D5 D3\nA0 D5\n#expect 1 D3=1 D0=0\n#expect 0 D3=1\n-ip.hex\n"}},
     {"-q", "-xp.xcl"},
     "p.xcl:4:1: error: this vector fails at its address 0000: there D5 D3 is 0 (inactive), "
     "expected 1 (active), "
     "set by p.xcl:2\n"
     "#expect 0 D3=1\n"
     "^\n",
     1},
    {"an -e file that can't be opened: exit 2",
     {{"s.xcl", "A0 D0\n-is.hex\n"}},
     {"-q", "-xs.xcl", "-emissing.txt"},
     "fusemill-check: error: can't open the file of test vectors \"missing.txt\"\n",
     2},
    {"names in the findings of the strings",
     {{"n.xcl", "#name A9 CPU_A9\n#name Ae CPU_A14\n#name D1 /IO\n"}},
     {"-q", "-xn.xcl", "AE A9 & D1", "A9 D1", "-iout.hex"},
     "argument 3:1: warning: \"AE\" tests address bit 14 (CPU_A14), which lies above the "
     "image's top address bit 9 (CPU_A9): an uppercase digit does not size the image; write Ae "
     "to size the image\n"
     "AE A9 & D1\n"
     "^\n"
     "argument 3:1: warning: this string's data bits are 0 at every address of the image\n"
     "AE A9 & D1\n"
     "^\n",
     1},
};

// The output and the exit code are checked with EXPECT, so a case that differs is reported and the
// loop goes on to the next one.
TEST(DirectivesE2e, FindingsSummaryAndExitCode) {
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    // Made anew for each case because names such as dec.xcl and s.xcl come back with other
    // contents, and a file left by one case, or an image it wrote, must not be seen by the next.
    E2eSandbox box;
    // A failed write ends the whole test here, cases still to come included, since ASSERT returns
    // from the test body.
    for (const File& file : c.files) ASSERT_TRUE(box.write(file.name, file.bytes));
    const E2eResult run = box.run_program(e2e_check_binary(), c.args);
    // A case whose output ends in an open field compares its start alone.
    const bool open = c.out.back() != '\n';
    // The 2716 case is such a one: it ends after "CRC-32 " and so leaves the digits unchecked, but
    // still fixes the byte sum before them. That is 1 + 2046 x 255 = 7F603 in hexadecimal, of
    // which the low 16 bits, F603, are printed.
    if (open) {
      // Taking the start with substr from position 0 can't throw: if the program printed less than
      // expected, the shorter text is compared and the check fails with both texts shown.
      EXPECT_EQ(run.out.substr(0, c.out.size()), c.out);
    } else {
      // An expected text that ends in a newline is compared to the last byte, so an extra finding
      // or a changed summary line fails the case.
      EXPECT_EQ(run.out, c.out);
    }
    expect_clean_exit(run, c.exit_code);
  }
}

// The 8-to-3 priority encoder of the manual page on a 256 x 4 PROM.
const char kEncoder[] =
    "#chip 82S129\n"
    "#name D3 ANY\n"
    "#name A7 REQ7\n"
    "A0 A1 | A2 | A3 | A4 | A5 | A6 | A7 | D3\n"
    "A7 A6 | A5 | A4 | D2\n"
    "A7 A6 | A5 ! A4 ! & A3 A2 | & | D1\n"
    "A7 A6 ! A5 A4 ! A3 A2 ! A1 & | & | & | D0\n"
    "#expect 00 00\n"
    "#expect 80-FF 0F\n"
    "-iencoder.hex\n";

// The encoder's image as a 4-bit chip's dump reads it: the upper nibble F
// (or 0), where the chip has no bits.
std::string encoder_dump(unsigned upper) {
  // Works the bytes out from what the encoder means, not from its strings, so the comparison with
  // the checker's image also tests those strings.
  std::string bytes;
  for (unsigned address = 0; address < 256; ++address) {
    unsigned top = 0;
    // Walks the bits upwards and keeps the last one that is set, so the highest request wins. For
    // address 28 hexadecimal, bits 3 and 5 are set: top becomes 3, then 5.
    for (unsigned bit = 0; bit < 8; ++bit) top = (address >> bit) & 1u ? bit : top;
    // The conditional covers the whole of "8u | top", so address 0 gives a low nibble of 0, as the
    // encoder's first vector says. Address 28 gives 8 | 5 = D, and 80 gives 8 | 7 = F, as the
    // second vector says for 80-FF. The upper nibble is then laid over it: with F0, address 80
    // reads FF.
    bytes += static_cast<char>(upper | (address ? 8u | top : 0u));
  }
  return bytes;
}

// With the chip, a dump is compared over the chip's whole size in the bits
// it has, by the chip's blank state, and its findings name the signals.
TEST(DirectivesE2e, ReadBacksOfTheChip) {
  // Serves both runs of this test: the second one reads the upper_f.bin written here for the
  // first.
  E2eSandbox box;
  ASSERT_TRUE(box.write("enc.xcl", kEncoder));
  // The two dumps differ only in the upper nibble, which a 4-bit chip doesn't have. Both must be
  // reported as holding the image, which shows that those bits are left out of the comparison.
  ASSERT_TRUE(box.write("upper_f.bin", encoder_dump(0xF0)));
  ASSERT_TRUE(box.write("upper_0.bin", encoder_dump(0x00)));
  // Starts from the dump with F in the upper nibble, so the byte at 0080 goes from FF to F7. The
  // finding gives it as 07 against 0F, that is, in the chip's four bits alone.
  std::string weak = encoder_dump(0xF0);
  weak[0x80] = static_cast<char>(weak[0x80] & ~0x08);  // ANY not burnt at 0080
  ASSERT_TRUE(box.write("weak.bin", weak));
  // Three dumps go into one run, and the findings are expected in the order of the -v arguments.
  E2eResult run = box.run_program(e2e_check_binary(),
                                  {"-q", "-xenc.xcl", "-vupper_f.bin", "-vupper_0.bin", "-vweak.bin"});
  EXPECT_EQ(run.out,
            "upper_f.bin: note: holds the image: 256 bytes, 0000 to 00FF\n"
            "upper_0.bin: note: holds the image: 256 bytes, 0000 to 00FF\n"
            "weak.bin: error: cells not programmed, a failed or weak burn: the one differing bit "
            "reads 0 where 1 was meant\n"
            "weak.bin: error: address 0080 reads 07, expected 0F: D3 ANY set by enc.xcl:4\n");
  // The 1 comes from weak.bin alone, as the other two dumps give only notes.
  expect_clean_exit(run, 1);
  // Without the chip, the upper nibble differs at every address.
  ASSERT_TRUE(box.write("plain.xcl", without_chip(kEncoder)));
  // The same dump that held the image a moment ago, now compared in all eight bits because the
  // design names no chip.
  run = box.run_program(e2e_check_binary(), {"-q", "-xplain.xcl", "-vupper_f.bin"});
  // All 256 addresses differ, F against 0 in the upper nibble, and 240 are told as a count, which
  // leaves 16 outside it. Only this line is looked for, and the whole output is printed if it is
  // missing.
  EXPECT_NE(run.out.find("upper_f.bin: note: 240 more differing addresses\n"), std::string::npos)
      << run.out;
  expect_clean_exit(run, 1);
}

// With a chip larger than the image, the chip is compared whole: the rest
// must read blank, and a dump of the image alone is short.
TEST(DirectivesE2e, AChipLargerThanTheImageIsComparedWhole) {
  E2eSandbox box;
  // The smallest image that still has both values: one address line, two bytes, 00 then 01.
  ASSERT_TRUE(box.write("s.xcl", "A0 D0\n-is.hex\n"));
  // The length is given because the first byte is NUL: built from the pointer alone, the string
  // would be empty.
  const std::string image("\x00\x01", 2);
  ASSERT_TRUE(box.write("short.bin", image));
  // 2 bytes of image and 2046 of FF make 2048, the whole of a 2K x 8 chip, with its blank part as
  // an erased 2716 reads.
  ASSERT_TRUE(box.write("full.bin", image + std::string(2046, '\xFF')));
  std::string burnt = image + std::string(2046, '\xFF');
  // An address far beyond the two bytes of the image, in the part that must be blank. Going from
  // FF to 00 changes eight bits at one address, the 8 that the finding counts.
  burnt[0x3EA] = '\x00';
  ASSERT_TRUE(box.write("burnt.bin", burnt));
  const E2eResult run = box.run_program(
      e2e_check_binary(), {"-q", "-xs.xcl", "-c2716", "-vshort.bin", "-vfull.bin", "-vburnt.bin"});
  // The missing range runs from 0002 to 07FF, which is 2046 bytes. At 03EA the finding names
  // s.xcl:1 for D0 although the image ends at 0001: the strings named are those that set the data
  // bit, whatever the address.
  EXPECT_EQ(run.out,
            "short.bin: error: the file is shorter than the image and the blank rest of the chip: "
            "it ends after 0001, and the 2046 bytes from 0002 to 07FF are missing\n"
            "full.bin: note: holds the image and the blank rest of the chip: 2048 bytes, 0000 to "
            "07FF\n"
            "burnt.bin: error: the chip was not erased before burning: each of the 8 differing "
            "bits reads 0 where 1 was meant\n"
            "burnt.bin: error: address 03EA reads 00, expected FF: D7 set by no string; D6 set by "
            "no string; D5 set by no string; D4 set by no string; D3 set by no string; D2 set by "
            "no string; D1 set by no string; D0 set by s.xcl:1\n");
  expect_clean_exit(run, 1);
}

// A bit that many strings set names the first 16 of them, then a count.
TEST(DirectivesE2e, AFailingBitNamesSixteenStringsThenTheRest) {
  // The switch takes place 1, so the strings added next start at argument 2; the numbers in the
  // expected text rest on this.
  std::vector<std::string> args = {"-q"};
  // The 20 equal strings become arguments 2 to 21. At address 1 each of them sets D0, so all 20
  // are to be named or counted for the failing bit.
  for (int k = 0; k < 20; ++k) args.push_back("A0D0");
  // Argument 22, the place of the one finding. It asks for 0 where the strings give 1.
  args.push_back("#expect 1 D0=0");
  args.push_back("-io.hex");
  E2eSandbox box;
  const E2eResult run = box.run_program(e2e_check_binary(), args);
  std::string places;
  // Arguments 2 to 17 are the first 16 strings, and 20 - 16 leaves the "4 other strings" below.
  // The separator goes in front of every place but the first, so the list has no comma at its end.
  for (int k = 2; k <= 17; ++k) places += (k > 2 ? ", argument " : "argument ") + std::to_string(k);
  EXPECT_EQ(run.out, "argument 22:1: error: this vector fails at its address 0001: there D0 is 1, "
                     "expected 0, set by " +
                         places + " and 4 other strings\n#expect 1 D0=0\n^\n");
  expect_clean_exit(run, 1);
}

// A signal's name is the user's text: its control bytes, which would move
// the cursor or retitle the terminal, are shown as \xNN wherever it is
// printed, as a file name's are.
TEST(DirectivesE2e, ControlBytesOfANameReachNoTerminalRaw) {
  // The designs hold raw escape and bell bytes, while the expected text holds a doubled backslash,
  // so it asks for the four visible characters \x1B. A source line quoted under a finding is
  // different: there each control byte is expected as a single "?".
  const struct {
    const char* why;
    std::string design;
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {"the table, the map and the summary",
       "#name D0 \x1B[31mRED\x1B[0m\n#name Af \x1B]0;T\a\nAf D0\n-iout.hex\n",
       {"-xesc.xcl", "-t", "-m"},
       "address  byte  D7..D0  (D0 \\x1B[31mRED\\x1B[0m)\n"
       "0000-7FFF  00  00000000\n"
       "8000-FFFF  01  00000001\n"
       "bit  addresses where it is 1\n"
       "D0 \\x1B[31mRED\\x1B[0m  8000-FFFF  32768 addresses\n"
       "image: 65536 bytes, addresses 0000 to ffff, sized by \"Af\" (\\x1B]0;T\\x07) at "
       "esc.xcl:3:1\n"
       "checksums: byte sum 8000, CRC-32 7D19A8A8\n"
       "SHA-1: 6b7a2a72a8c150155a0ae36a36d4807774bd1560\n"
       "D0 \\x1B[31mRED\\x1B[0m: 1 at 32768 of 65536 addresses, set by esc.xcl:3\n"
       "D1: set by no string\nD2: set by no string\nD3: set by no string\nD4: set by no string\n"
       "D5: set by no string\nD6: set by no string\nD7: set by no string\n"
       "0 errors, 0 warnings, 0 notes\n"},
      {"a failing vector and a read-back's findings",
       "#name D0 \x1B[31mRED\x1B[0m\nA0 D0\n-iout.hex\n#expect 0 \x1B[31mRED\x1B[0m=1\n",
       {"-q", "-xesc.xcl", "-vrb.bin"},
       "esc.xcl:4:1: error: this vector fails at its address 0000: there D0 \\x1B[31mRED\\x1B[0m "
       "is 0 (inactive), expected 1 (active), set by esc.xcl:2\n"
       "#expect 0 ?[31mRED?[0m=1\n^\n"
       "rb.bin: error: data line D0 \\x1B[31mRED\\x1B[0m is stuck at 1: it reads 1 at every "
       "address, where the image has both 0 and 1\n"
       "rb.bin: error: address 0000 reads 01, expected 00: D0 \\x1B[31mRED\\x1B[0m set by "
       "esc.xcl:2\n"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.why);
    E2eSandbox box;
    ASSERT_TRUE(box.write("esc.xcl", row.design));
    // Two bytes of 01 against an image of 00 01: D0 reads 1 at both addresses, which is the stuck
    // data line the second row expects. The first row gets the file too but has no -v that reads
    // it.
    ASSERT_TRUE(box.write("rb.bin", std::string("\x01\x01", 2)));
    const E2eResult run = box.run_program(e2e_check_binary(), row.args);
    EXPECT_EQ(run.out, row.out);
    // The row that starts with -q is the one whose design and dump have errors, so its first
    // argument also tells which exit code to expect. A new row has to keep to that pairing.
    EXPECT_EQ(run.exit_code, row.args[0] == "-q" ? 1 : 0);
  }
}

// A file of millions of bad lines or failing vectors is told by its first
// findings and a count of the rest: memory and output in proportion to it.
TEST(DirectivesE2e, AFileOfMillionsOfFindingsCostsInProportionToItsSize) {
  E2E_POSIX_ONLY("the peak memory of a run");
  std::string junk;
  // Two bytes a line, 16777206 bytes in all. None of the lines is a vector, so each one is worth a
  // warning.
  for (int k = 0; k < 8388603; ++k) junk += "x\n";
  std::string failing;
  // Fifteen bytes a line. The design of this run sets D0 only where Af is high, so at address 0
  // the bit is 0 and each of these vectors fails.
  for (int k = 0; k < 986889; ++k) failing += "#expect 0 D0=1\n";
  // Both rows expect 50 findings to be told before the count: 8388603 - 50 = 8388553 and 986889 -
  // 50 = 986839. The note splits the rest by kind, so the first row counts warnings and the second
  // errors.
  const struct {
    const char* why;
    // A pointer, so that a row doesn't copy a string of many megabytes. The strings are declared
    // above the table and outlive it.
    const std::string* bytes;
    std::string last;  // the output's last lines
  } cases[] = {
      {"a line that is no vector, 8 million times", &junk,
       "junk.vec: note: 8388553 more findings in this file are left out (0 errors, 8388553 "
       "warnings, 0 notes)\n"},
      {"a failing vector, a million times", &failing,
       "junk.vec: note: 986839 more findings in this file are left out (986839 errors, 0 "
       "warnings, 0 notes)\n"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.why);
    E2eSandbox box;
    ASSERT_TRUE(box.write("junk.vec", *row.bytes));
    // The design is given in the arguments, and only the file of vectors is written to the
    // sandbox. The extra last argument, which the other runs here leave out, is what sets this run
    // up for the memory check.
    const E2eResult run = box.run_program(e2e_check_binary(),
                                          {"-q", "Af D0", "-iout.hex", "-ejunk.vec"},
                                          e2e_bounded_memory());
    EXPECT_EQ(run.exit_code, 1);
    // Guards the line after it: the sizes are unsigned, so with a shorter output the subtraction
    // would wrap round and substr would throw instead of the test failing cleanly.
    ASSERT_GE(run.out.size(), row.last.size());
    // Only the end is compared, which is where the count of the findings left out must stand. The
    // findings told before it aren't checked here.
    EXPECT_EQ(run.out.substr(run.out.size() - row.last.size()), row.last);
    expect_cost_in_proportion(run, row.bytes->size(), 4);
  }
}

TEST(DirectivesE2e, ChipsListsTheTable) {
  E2eSandbox box;
  // Given as the only argument, with no design: this is the form that lists the chips.
  const E2eResult run = box.run_program(e2e_check_binary(), {"--chips"});
  expect_clean_exit(run, 0);
  // The 90 characters are the heading line (38), the 2716's row (39) and the first 13 of the
  // 2732's row. They fix the columns and the start of the order; a change to the text below needs
  // a new count.
  EXPECT_EQ(run.out.substr(0, 90),
            "chip       size        blank     kind\n"
            "2716       2K x 8      FF        EPROM\n"
            "2732       4K");
  // Each row is looked for with the newlines on both sides, so it has to be a whole line with its
  // exact spacing, and no part of a longer row can match. The order of these rows is not checked.
  for (const char* row : {"\n27C256     32K x 8     FF        CMOS EPROM\n",
                          "\n28C256     32K x 8     FF        EEPROM\n",
                          "\n82S129     256 x 4     00        bipolar PROM\n",
                          "\n74S287     256 x 4     FF or 00  bipolar PROM\n",
                          "\nTBP18S030  32 x 8      FF or 00  bipolar PROM\n",
                          "\n82S191     2K x 8      00        bipolar PROM\n"}) {
    EXPECT_NE(run.out.find(row), std::string::npos) << row;
  }
  // Elsewhere on a command line, "--chips" is fusemill's unrecognised option.
  const E2eResult among = box.run_program(e2e_check_binary(), {"-q", "--chips", "A0D0", "-io"});
  EXPECT_NE(among.out.find("unrecognised option \"--\""), std::string::npos) << among.out;
  // The option counts as an error in the design's arguments, so the exit code is 1.
  EXPECT_EQ(among.exit_code, 1);
}

// Drops every line that holds a directive, or comes near one.
std::string without_directives(const std::string& bytes) {
  std::istringstream in(bytes);
  std::string kept;
  // getline takes the newline off and also returns a last line that has none, so no text at the
  // end of a file is lost.
  for (std::string line; std::getline(in, line);) {
    // A copy for the test alone: the CR is taken off it before it is read as a directive, while
    // the line that is kept still has its own.
    std::string text = line;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    // A line over 255 characters is no comment to fusemill: it stays.
    if (text.size() <= 255 && read_directive(text.c_str()).kind != DirectiveKind::PROSE) continue;
    // Puts back the newline that getline took. The files of the table all end in one, so a file
    // from which nothing is dropped comes back byte for byte, and the caller can tell by comparing
    // the two.
    kept += line + "\n";
  }
  return kept;
}

// fusemill drops comments: a design with directives and the same design
// without them give the same console, exit code and image, byte for byte.
TEST(DirectivesE2e, FusemillWritesTheSameBytesWithAndWithoutDirectives) {
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    // What is left of the case's arguments for fusemill. Both runs start from this list, so they
    // can differ only in the directives.
    std::vector<std::string> args;
    // The rfind calls look at position 0 only and so test how an argument begins: -cN82S129N goes
    // as a -c and -ebench.txt as an -e.
    for (const std::string& arg : c.args) {
      // fusemill's arguments alone: the checker's switches go.
      if (arg == "-q" || arg.rfind("-c", 0) == 0 || arg.rfind("-e", 0) == 0) continue;
      args.push_back(arg);
    }
    // Two directories, because both runs write an image under the same name and the second would
    // otherwise overwrite the first before they are compared.
    E2eSandbox with;
    E2eSandbox without;
    // Becomes true once a directive has been taken out of a file or out of the arguments. Until
    // then the two runs would be the same run twice.
    bool any = false;
    for (const File& file : c.files) {
      ASSERT_TRUE(with.write(file.name, file.bytes));
      const std::string stripped = without_directives(file.bytes);
      // Once set it stays set, so one changed file among several is enough.
      any = any || stripped != file.bytes;
      // Written under the same name as the full file, so the same -x argument finds it in either
      // directory.
      ASSERT_TRUE(without.write(file.name, stripped));
    }
    // Directives can also be typed as arguments, as "#expect 1F 03" is in the case of failing
    // vectors; this list leaves those out.
    std::vector<std::string> plain;
    for (const std::string& arg : args) {
      if (read_directive(arg.c_str()).kind == DirectiveKind::PROSE) plain.push_back(arg);
    }
    // The loop above only ever leaves arguments out, so a difference in the counts shows that at
    // least one was a directive.
    any = any || plain.size() != args.size();
    // Skips a case with nothing to compare, such as the one with the line of over 255 characters:
    // that line is kept, so both designs would be equal.
    if (!any) continue;
    // run() starts fusemill itself; the checker is started through run_program with its own
    // binary.
    const E2eResult a = with.run(args);
    const E2eResult b = without.run(plain);
    // The expected output of the case is not used here, as it is the checker's. The two consoles
    // are held against each other.
    EXPECT_EQ(a.out, b.out);
    EXPECT_EQ(a.exit_code, b.exit_code);
    // The names are tried for every case, whichever image it writes, so a name the case doesn't
    // write has to read the same from both directories.
    for (const char* image : {"decoder.hex", "out.hex", "p.hex", "s.hex"}) {
      EXPECT_EQ(with.read(image), without.read(image)) << image;
    }
  }
}

}  // namespace
