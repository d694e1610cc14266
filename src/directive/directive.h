// directive.h - one design directive (#chip, #name, #expect) read from a comment argument.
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

/// One comment argument, read. Only the fields of its kind are set.
struct Directive {
  DirectiveKind kind = DirectiveKind::PROSE;
  /// UNREADABLE: why, to be shown at `offset`. NEAR_MISS: what was meant
  /// (the known words), to be shown at the "#".
  String reason;
  std::size_t offset = 0;  ///< where `reason` points in the text, from 0

  const Chip* chip = nullptr;  ///< CHIP: the table's row
  Pin pin;                     ///< NAME: the pin named
  String signal;               ///< NAME: the signal's name, case kept
  bool active_low = false;     ///< NAME: the name marks it active low

  std::uint32_t from = 0;  ///< EXPECT: the range's first address
  std::uint32_t to = 0;    ///< EXPECT: its last address, `from` for one address
  bool has_byte = false;   ///< EXPECT: a whole byte is given, in `byte`
  std::uint8_t byte = 0;
  List<ExpectBit> bits;    ///< EXPECT: the bits given one by one, in order
};

/// Reads one comment argument: `text` from its first byte, whitespace before
/// a "#" allowed. A directive is "#" followed directly by "chip", "name" or
/// "expect" (lowercase) and then whitespace or the end; its words are split
/// at whitespace. "#" with whitespace after it, or a word more than two
/// edits from every directive word (in any case), is PROSE; any other word
/// is a NEAR_MISS. With `hash_optional` (the lines of a file of test
/// vectors) the "#" may be left out. Null text is PROSE. Prints nothing.
Directive read_directive(const char* text, bool hash_optional = false);

/// Writes the directive as its line reads: "#chip 27C256", "#name D0
/// /RAM_CS", "#expect 8000-9FFF D0=active D1=0", "#expect 0003 07" (four
/// uppercase digits an address, two a byte). A line that read_directive
/// reads back into the same value. PROSE, NEAR_MISS and UNREADABLE write
/// nothing.
std::ostream& operator<<(std::ostream& out, const Directive& directive);

/// The number of edits (a byte inserted, deleted or replaced) that turn one
/// word into the other, letters compared without case; 3 for any number
/// above 2, since only "within two" counts.
unsigned edits_within_two(const char* a, std::size_t a_length, const char* b, std::size_t b_length);

#endif
