// directive.cc - reading a comment argument into a directive, and writing one back.
#include "directive/directive.h"

#include <cstring>
#include <string>
#include <vector>

#include "support/hex_digits.h"
#include "support/whitespace.h"

namespace {

// Turns one comment argument into a Directive and writes a Directive back as text. read_directive
// hands the text to a DirectiveReader, which splits it into words and picks a handler by the first
// one; the handler then takes the remaining words in order through a shared cursor. The
// directive's kind starts as PROSE and is set to CHIP, NAME or EXPECT only after the last word has
// been accepted. Failures go through unreadable(), which records a reason and the offset it points
// at.
const char* const DIRECTIVE_WORDS[] = {"chip", "name", "expect"};

// One blank-separated word of the text: where it starts and how long it is.
struct Word {
  // Counted from the start of the whole text, so a message can point at the word.
  std::size_t offset = 0;
  std::size_t length = 0;
};

// Copies no characters: the words are spans of the text, which must be non-null and end in a zero
// byte. Empty or all-blank text gives an empty list.
List<Word> split_words(const char* text) {
  List<Word> words;
  std::size_t at = 0;
  for (;;) {
    while (text[at] && is_whitespace(text[at])) ++at;
    if (!text[at]) return words;
    Word word;
    word.offset = at;
    while (text[at] && !is_whitespace(text[at])) ++at;
    word.length = at - word.offset;
    words.append(word);
  }
}

// Changes ASCII letters only, whatever the locale.
char lower(char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; }

// The length is compared first because the span isn't zero-terminated at its end. Case counts, so
// "Chip" is no match here and is left to is_near_miss.
bool equals(const char* text, std::size_t length, const char* word) {
  return std::strlen(word) == length && std::strncmp(text, word, length) == 0;
}

// Up to four hexadecimal digits, the whole of [text, text + length).
bool read_address(const char* text, std::size_t length, std::uint32_t& value) {
  // Refuses the empty half of "8000-" or "-9FFF", and with at most four digits the result can't
  // pass 0xFFFF.
  if (length == 0 || length > 4) return false;
  std::uint32_t result = 0;
  for (std::size_t k = 0; k < length; ++k) {
    if (!is_hex_digit(text[k])) return false;
    result = result * 16 + static_cast<std::uint32_t>(hex_digit_value(text[k]));
  }
  value = result;
  return true;
}

bool is_near_miss(const char* word, std::size_t length) {
  for (const char* known : DIRECTIVE_WORDS) {
    const std::size_t known_length = std::strlen(known);
    if (edits_within_two(word, length, known, known_length) <= 2) return true;
    // "#chip27C256": the word, then no blank.
    if (edits_within_two(word, length < known_length ? length : known_length, known,
                         known_length) == 0) {
      return true;
    }
  }
  return false;
}

// Serves for one read() of one text. It keeps the text's pointer and a reference to the caller's
// Directive, so both must outlive it.
class DirectiveReader {
 public:
  DirectiveReader(const char* text, Directive& directive)
      : text_(text), directive_(directive), words_(split_words(text)) {}

  void read(bool hash_optional) {
    if (words_.is_empty()) return;
    const Word first = words_.head()->element;
    const char* head = text_ + first.offset;
    const bool hash = head[0] == '#';
    // Returning without touching directive_ leaves its initial kind, PROSE.
    if (!hash && !hash_optional) return;
    const char* word = hash ? head + 1 : head;
    const std::size_t length = hash ? first.length - 1 : first.length;
    if (length == 0) return;  // "# prose"
    // Puts the cursor on the second word, so that next() hands the handlers only what follows the
    // directive word.
    words_.rewind();
    words_.advance();
    if (equals(word, length, "chip")) return chip(first);
    if (equals(word, length, "name")) return name(first);
    if (equals(word, length, "expect")) return expect(first);
    // Asked only after the exact comparisons, since a correct word is zero edits away and would
    // count as a near miss too.
    if (!is_near_miss(word, length)) return;
    directive_.kind = DirectiveKind::NEAR_MISS;
    directive_.offset = first.offset;
    directive_.reason = "no directive: the directives are #chip, #name and #expect, in "
                        "lowercase with a blank after the word; a comment that starts with "
                        "\"# \" is prose";
  }

 private:
  // The next word, or null at the end.
  const Word* next() {
    if (!words_.cursor()) return nullptr;
    // The list isn't changed after construction, so the pointer stays good after the cursor moves
    // on; handlers use it later for offsets.
    const Word* word = &words_.current();
    words_.advance();
    return word;
  }

  // Values read before the failing word stay in directive_, so a caller has to look at the kind
  // before the other fields.
  void unreadable(std::size_t offset, const char* reason) {
    directive_.kind = DirectiveKind::UNREADABLE;
    directive_.offset = offset;
    directive_.reason = reason;
  }

  // Where a missing word would stand: just after the last one.
  std::size_t end_of(const Word& word) const { return word.offset + word.length; }

  void chip(const Word& directive_word) {
    const Word* name = next();
    if (!name) {
      return unreadable(end_of(directive_word), "#chip needs the chip's name: #chip 27C256");
    }
    // Copied because find_chip gets no length and the word may be followed by more text.
    const std::string given(text_ + name->offset, name->length);
    const Chip* row = find_chip(given.c_str());
    if (!row) {
      return unreadable(name->offset,
                        "no chip of this name in the chip table: a part number such as 27C256 "
                        "or 82S129, maker's letters and suffix allowed");
    }
    // Checked after the lookup, so an unknown name is reported before a surplus word.
    if (const Word* extra = next()) {
      return unreadable(extra->offset, "#chip takes one word, the chip's name: this one follows it");
    }
    directive_.kind = DirectiveKind::CHIP;
    directive_.chip = row;
  }

  void name(const Word& directive_word) {
    const Word* pin = next();
    if (!pin) {
      return unreadable(end_of(directive_word),
                        "#name needs a pin and a signal: #name D0 /RAM_CS");
    }
    // read_pin fills directive_.pin directly and leaves it alone when it fails.
    if (!read_pin(text_ + pin->offset, pin->length, directive_.pin)) {
      return unreadable(pin->offset,
                        "no pin: name an address line, A0 to Af (or A10 to A15), or a data bit, "
                        "D0 to D7");
    }
    const Word* signal = next();
    if (!signal) {
      return unreadable(end_of(*pin), "#name needs a signal after the pin: #name D0 /RAM_CS");
    }
    if (const Word* extra = next()) {
      return unreadable(extra->offset,
                        "a signal's name holds no blank: this word follows the signal's name");
    }
    const std::string signal_name(text_ + signal->offset, signal->length);
    directive_.kind = DirectiveKind::NAME;
    directive_.signal = signal_name.c_str();
    directive_.active_low = is_active_low(signal_name.c_str());
  }

  void expect(const Word& directive_word) {
    const Word* range = next();
    if (!range) {
      return unreadable(end_of(directive_word),
                        "#expect needs an address or a range, then the values: #expect 8000-9FFF "
                        "D0=active");
    }
    // read_range has already recorded the reason, so there is nothing to add here.
    if (!read_range(*range)) return;
    const Word* value = next();
    if (!value) {
      return unreadable(end_of(*range),
                        "#expect needs the values after the range: a byte (07) or bits (D3=1, "
                        "/CS=active)");
    }
    // Starts with the value fetched above, so at least one is read; the first bad one ends the
    // reading with its own reason.
    for (; value; value = next()) {
      if (!read_value(*value)) return;
    }
    directive_.kind = DirectiveKind::EXPECT;
  }

  // Splits at the first dash. "8000-9FFF" has 9 characters with the dash at 4, which leaves 9 - 4
  // - 1 = 4 for the second half; a further dash would land in that half and fail as a digit.
  bool read_range(const Word& range) {
    const char* text = text_ + range.offset;
    // Bounded by the word's length, so a dash in a later word isn't taken for this one's.
    const char* dash = static_cast<const char*>(std::memchr(text, '-', range.length));
    const std::size_t first_length = dash ? static_cast<std::size_t>(dash - text) : range.length;
    bool good = read_address(text, first_length, directive_.from);
    // Makes a single address a range of one; a dash then replaces the end.
    directive_.to = directive_.from;
    if (good && dash) good = read_address(dash + 1, range.length - first_length - 1, directive_.to);
    if (!good) {
      unreadable(range.offset,
                 "no address or range: hexadecimal, four digits at most, as 8000 or 8000-9FFF");
      return false;
    }
    if (directive_.to < directive_.from) {
      unreadable(range.offset, "the range runs backwards: write the lower address first");
      return false;
    }
    return true;
  }

  // Reads one "WORD=VALUE" or, without an equals sign, a byte. Whether WORD names a pin or signal
  // that exists isn't checked here.
  bool read_value(const Word& value) {
    const char* text = text_ + value.offset;
    const char* equal = nullptr;
    for (std::size_t k = 0; k < value.length; ++k) {
      // No break: the last equals sign wins, so "A=B=1" asks for 1 on the word "A=B".
      if (text[k] == '=') equal = text + k;
    }
    if (!equal) return read_byte(value);
    // Catches bits after a byte; read_byte catches a byte after bits.
    if (directive_.has_byte) return both(value);
    const std::size_t word_length = static_cast<std::size_t>(equal - text);
    // "D3=active" has 9 characters and a word of 2, which leaves 9 - 2 - 1 = 6 for the value.
    const std::size_t want_length = value.length - word_length - 1;
    ExpectBit bit;
    bit.offset = value.offset;
    if (equals(equal + 1, want_length, "0")) {
      bit.want = BitWant::ZERO;
    } else if (equals(equal + 1, want_length, "1")) {
      bit.want = BitWant::ONE;
    } else if (equals(equal + 1, want_length, "active")) {
      bit.want = BitWant::ACTIVE;
    } else if (equals(equal + 1, want_length, "inactive")) {
      bit.want = BitWant::INACTIVE;
    } else {
      // Points just past the equals sign, at the value itself, not at the start of the word.
      unreadable(static_cast<std::size_t>(equal + 1 - text_),
                 "a bit is given as 0, 1, active or inactive");
      return false;
    }
    if (word_length == 0) {
      unreadable(value.offset, "no bit before \"=\": give a data bit (D3=1) or a signal");
      return false;
    }
    bit.word = std::string(text, word_length).c_str();
    directive_.bits.append(bit);
    return true;
  }

  bool read_byte(const Word& value) {
    const char* text = text_ + value.offset;
    if (value.length != 2 || !is_hex_digit(text[0]) || !is_hex_digit(text[1])) {
      unreadable(value.offset,
                 "no value: give a byte as two hexadecimal digits (07) or bits as D3=1, "
                 "SIGNAL=active, SIGNAL=inactive, SIGNAL=0");
      return false;
    }
    // A second byte is refused too, even if it equals the first.
    if (directive_.has_byte || !directive_.bits.is_empty()) return both(value);
    directive_.has_byte = true;
    directive_.byte = static_cast<std::uint8_t>(hex_digit_value(text[0]) * 16 + hex_digit_value(text[1]));
    return true;
  }

  // Always returns false, so the readers can report and stop in one statement.
  bool both(const Word& value) {
    unreadable(value.offset, "a byte gives every bit: give one byte, or bits, not both");
    return false;
  }

  const char* text_;
  Directive& directive_;
  List<Word> words_;
};

// Writes exactly `digits` digits, highest first, with leading zeros: 7 in two digits is "07". Bits
// above them are dropped, and the stream's own number formatting plays no part.
void put_hex_digits(std::ostream& out, std::uint32_t value, int digits) {
  for (int k = digits - 1; k >= 0; --k) out << UPPER_HEX_DIGITS[(value >> (4 * k)) & 15u];
}

const char* want_text(BitWant want) {
  switch (want) {
    case BitWant::ZERO:
      return "0";
    case BitWant::ONE:
      return "1";
    case BitWant::ACTIVE:
      return "active";
    case BitWant::INACTIVE:
      break;
  }
  return "inactive";
}

}  // namespace

Directive read_directive(const char* text, bool hash_optional) {
  Directive directive;
  if (!text) return directive;
  DirectiveReader(text, directive).read(hash_optional);
  return directive;
}

std::ostream& operator<<(std::ostream& out, const Directive& directive) {
  switch (directive.kind) {
    case DirectiveKind::CHIP:
      // Writes the table's name for the chip, which may differ from the spelling that was read.
      // The row must be set for this kind.
      return out << "#chip " << directive.chip->name;
    case DirectiveKind::NAME:
      return out << "#name " << directive.pin << ' ' << directive.signal;
    case DirectiveKind::EXPECT:
      break;
    default:
      return out;
  }
  out << "#expect ";
  put_hex_digits(out, directive.from, 4);
  // A range of one address is written without the dash, even if it was read as "8000-8000".
  if (directive.to != directive.from) {
    out << '-';
    put_hex_digits(out, directive.to, 4);
  }
  if (directive.has_byte) {
    out << ' ';
    put_hex_digits(out, directive.byte, 2);
  }
  for (ListNode<ExpectBit>* node = directive.bits.head(); node; node = node->next) {
    out << ' ' << node->element.word << '=' << want_text(node->element.want);
  }
  return out;
}

unsigned edits_within_two(const char* a, std::size_t a_length, const char* b, std::size_t b_length) {
  const std::size_t gap = a_length > b_length ? a_length - b_length : b_length - a_length;
  // One edit changes the length by at most one, so a gap above 2 already settles the answer.
  if (gap > 2) return 3;
  // The edit distance, row by row; only its value up to 3 matters.
  std::vector<unsigned> row(b_length + 1);
  for (std::size_t j = 0; j <= b_length; ++j) row[j] = static_cast<unsigned>(j < 3 ? j : 3);
  for (std::size_t i = 1; i <= a_length; ++i) {
    // Holds the value up and to the left, which the single row would otherwise lose when row[j] is
    // overwritten.
    unsigned diagonal = row[0];
    row[0] = static_cast<unsigned>(i < 3 ? i : 3);
    for (std::size_t j = 1; j <= b_length; ++j) {
      const unsigned above = row[j];
      // The cheapest of three ways: replace or match the two letters, drop one of a, or insert one
      // of b. "expct" against "expect" comes to 1, while two swapped letters, as in "cihp", cost
      // 2.
      unsigned best = diagonal + (lower(a[i - 1]) == lower(b[j - 1]) ? 0u : 1u);
      if (above + 1 < best) best = above + 1;
      if (row[j - 1] + 1 < best) best = row[j - 1] + 1;
      // Capping at 3 loses nothing, since a step never lowers the cost and such a path can't come
      // back within two.
      row[j] = best < 3 ? best : 3;
      diagonal = above;
    }
  }
  return row[b_length];
}
