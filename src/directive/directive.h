// directive.h - one design directive (#chip, #name, #expect, #bus, #map, #free) read from a comment argument.
#ifndef FUSEMILL_DIRECTIVE_DIRECTIVE_H
#define FUSEMILL_DIRECTIVE_DIRECTIVE_H

#include <cstddef>
#include <cstdint>
#include <ostream>

#include "chip/chip_table.h"
#include "directive/pin.h"
#include "support/list.h"
#include "support/string.h"

/// What a comment argument turned out to be.
enum class DirectiveKind {
  PROSE,       ///< a comment that is no directive ("# note", "#TODO")
  CHIP,        ///< #chip NAME
  NAME,        ///< #name PIN SIGNAL
  EXPECT,      ///< #expect RANGE VALUES
  BUS,         ///< #bus CHIP_LINES CPU_LINES...
  MAP,         ///< #map RANGE SIGNAL... [INPUT=VALUE...]
  FREE,        ///< #free RANGE [INPUT=VALUE...]
  PIN,         ///< #pin NUMBER SIGNAL: the signal on a GAL's pin
  ENABLE,      ///< #enable SIGNAL...: the chip enables, no address lines of the image
  NEAR_MISS,   ///< "#" and a word close to a directive word ("#expct", "#Name")
  UNREADABLE,  ///< a directive word, then something that can't be read
};

/// The value an #expect gives a bit: "=0", "=1", "=active", "=inactive".
enum class BitWant { ZERO, ONE, ACTIVE, INACTIVE };

/// One "WORD=VALUE" of an #expect. WORD is a data pin ("D3") or a signal's
/// name, which only the directives' reader as a whole can resolve: a name
/// may be given by a later #name, and a signal may be named like a pin.
struct ExpectBit {
  String word;
  std::size_t offset = 0;  ///< where the "WORD=VALUE" starts in the directive's text
  BitWant want = BitWant::ONE;
};

/// A chip address line and the CPU's address line it carries.
struct BusLine {
  unsigned chip = 0;       ///< A0 to A15 of the chip
  unsigned cpu = 0;        ///< A0 to A31 of the CPU
  std::size_t offset = 0;  ///< where the CPU's run of lines starts in the text
};

/// A select that a #map makes active.
struct MapSignal {
  String word;
  std::size_t offset = 0;
};

/// One comment argument, read. Only the fields of its kind are set.
struct Directive {
  DirectiveKind kind = DirectiveKind::PROSE;
  /// UNREADABLE: why, to be shown at `offset`. NEAR_MISS: what was meant
  /// (the known words), to be shown at the "#".
  String reason;
  std::size_t offset = 0;  ///< where `reason` points in the text, from 0

  const Chip* chip = nullptr;  ///< CHIP: the table's row
  Pin pin;                     ///< NAME: the pin named
  String signal;               ///< NAME: the signal's name, case kept; PIN: the signal as written
  unsigned pin_number = 0;     ///< PIN: the GAL's pin, 1 to 99 as read
  std::size_t signal_offset = 0;  ///< PIN: where the signal starts in the text
  bool active_low = false;     ///< NAME: the name marks it active low

  /// EXPECT, MAP, FREE: the range's first address; for an address with
  /// "x" digits, the address with those digits 0.
  std::uint32_t from = 0;
  /// EXPECT, MAP, FREE: the range's last address, `from` for one address;
  /// for "x" digits the address with those digits F.
  std::uint32_t to = 0;
  /// EXPECT, MAP, FREE: the bits of the "x" digits, which take every value;
  /// 0 for a range. The addresses are then those equal to `from` outside them.
  std::uint32_t free_bits = 0;
  unsigned digits = 0;         ///< EXPECT, MAP, FREE: digits of an address with "x", as written
  std::size_t range_offset = 0;  ///< EXPECT, MAP, FREE: where the address or range starts; PIN: the number
  bool cpu = false;        ///< EXPECT: "cpu" before the address: the CPU's, through #bus
  bool chip_range = false;  ///< FREE: "chip" before the range: the chip's addresses
  bool has_byte = false;   ///< EXPECT: a whole byte is given, in `byte`
  std::uint8_t byte = 0;
  /// EXPECT: the bits given one by one, in order (with "cpu", a word may
  /// name an input off the bus instead: a condition). MAP, FREE: the
  /// conditions on inputs off the bus.
  List<ExpectBit> bits;
  List<BusLine> bus;        ///< BUS: the lines, in the order written
  List<MapSignal> signals;  ///< MAP: the selects active there, in order; ENABLE: the enables

  /// Whether an address lies in the EXPECT, MAP or FREE's range or pattern.
  bool covers(std::uint32_t address) const {
    return free_bits ? (address & ~free_bits) == from : address >= from && address <= to;
  }
};

/// Reads one comment argument: `text` from its first byte, whitespace before
/// a "#" allowed. A directive is "#" followed directly by "chip", "name",
/// "expect", "bus", "map", "free" or "pin" (lowercase) and then whitespace or the
/// end; its words are split at whitespace. "#" with whitespace after it, or
/// a word more than two edits from "chip", "name" and "expect" and more than
/// one from the shorter words (in any case), is PROSE; any other word is a
/// NEAR_MISS. An address may hold "x" for a free hexadecimal digit
/// ("40x0"); a chip's address has four digits at most, the CPU's of "cpu",
/// #map and #free eight. With `hash_optional` (the lines of a file of test
/// vectors) the "#" may be left out. Null text is PROSE. Prints nothing.
Directive read_directive(const char* text, bool hash_optional = false);

/// Writes the directive as its line reads: "#chip 27C256", "#name D0
/// /RAM_CS", "#expect 8000-9FFF D0=active D1=0", "#expect 0003 07" (four
/// uppercase digits an address, two a byte; an address with "x" as many
/// digits as written, a CPU's range of #map and #free at least four),
/// "#bus A4 A15 A3 A14" (a line a pair), "#pin 19 /RAM", "#map 8000-87FF /SIO /BUF
/// /IORQ=active", "#free chip 2000-7FFF". A line that read_directive
/// reads back into the same value. PROSE, NEAR_MISS and UNREADABLE write
/// nothing.
std::ostream& operator<<(std::ostream& out, const Directive& directive);

/// Writes an EXPECT, MAP or FREE's address or range as its line reads:
/// "8000-9FFF", "0003", "40x0" (at least four digits, as many as the
/// address needs; an address with "x" as many as written).
void write_range(std::ostream& out, const Directive& directive);

/// The number of edits (a byte inserted, deleted or replaced) that turn one
/// word into the other, letters compared without case; 3 for any number
/// above 2, since only "within two" counts.
unsigned edits_within_two(const char* a, std::size_t a_length, const char* b, std::size_t b_length);

#endif
