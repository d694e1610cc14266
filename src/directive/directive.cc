// directive.cc - reading a comment argument into a directive, and writing one back.
#include "directive/directive.h"

#include <cstring>
#include <string>
#include <vector>

#include "support/hex_digits.h"
#include "support/whitespace.h"

namespace {

// The words and how many edits from each still read as a slip of it: the
// short ones one, so that prose such as "#see" stays prose.
struct DirectiveWord {
  const char* word;
  // The largest edit distance, ignoring case, that is still taken for a slip. "see" is two edits
  // from "free", so a limit of 1 leaves it as prose, while "chp", one edit from "chip", is caught.
  unsigned edits;
};
const DirectiveWord DIRECTIVE_WORDS[] = {{"chip", 2}, {"name", 2}, {"expect", 2},
                                         {"bus", 1},  {"map", 1},  {"free", 1},
                                         {"pin", 1},  {"enable", 2}};

// One blank-separated word of the text: where it starts and how long it is.
struct Word {
  std::size_t offset = 0;
  std::size_t length = 0;
};

// Records positions instead of copying, so a finding can point at the word in the text as written.
// "#name D0 /CS" gives offsets 0, 6 and 9 with lengths 5, 2 and 3; an empty or blank text gives an
// empty list.
List<Word> split_words(const char* text) {
  List<Word> words;
  std::size_t at = 0;
  for (;;) {
    while (text[at] && is_whitespace(text[at])) ++at;
    // Tested after the blanks are skipped, so trailing blanks don't add a word of length 0.
    if (!text[at]) return words;
    Word word;
    word.offset = at;
    while (text[at] && !is_whitespace(text[at])) ++at;
    word.length = at - word.offset;
    words.append(word);
  }
}

// Folds ASCII letters alone, whatever the locale; the edit distance uses it so that "#Chip" is
// seen as a slip.
char lower(char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; }

// Words lie inside a longer text with no terminator of their own, so the length is compared too:
// without it "bu" would pass for "bus".
bool equals(const char* text, std::size_t length, const char* word) {
  return std::strlen(word) == length && std::strncmp(text, word, length) == 0;
}

// Up to `most` hexadecimal digits, the whole of [text, text + length);
// with `free_bits`, "x" digits too, whose bits are set there.
bool read_address(const char* text, std::size_t length, std::size_t most, std::uint32_t& value,
                  std::uint32_t* free_bits = nullptr) {
  // The caller's digit limit, 4 or 8, also keeps the value within 32 bits.
  if (length == 0 || length > most) return false;
  // "0x80" is C's prefix, not a digit and an "x".
  if (length > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) return false;
  std::uint32_t result = 0;
  std::uint32_t free = 0;
  for (std::size_t k = 0; k < length; ++k) {
    // Shifted as a 64-bit value: eight digits fill the 32 bits.
    result = static_cast<std::uint32_t>(std::uint64_t{result} << 4);
    free = static_cast<std::uint32_t>(std::uint64_t{free} << 4);
    if ((text[k] == 'x' || text[k] == 'X') && free_bits) {
      // The digit of `result` stays 0, which makes the value the lowest address of the pattern:
      // "40x0" gives 4000 with free bits 00F0.
      free |= 15u;
    } else if (hex_digit(text[k]) >= 0) {
      result |= static_cast<std::uint32_t>(hex_digit(text[k]));
    } else {
      return false;
    }
  }
  // The outputs are written once the whole word has been read, so a refused word leaves them as
  // they were.
  value = result;
  if (free_bits) *free_bits = free;
  return true;
}

// A CPU's address line: "A" and its number, 0 to 31.
bool read_cpu_line(const char* text, std::size_t length, unsigned& line) {
  // The bound on the length comes first: it guarantees a digit after the "A" and keeps the number
  // to two digits, so `value` can't overflow.
  if (length < 2 || length > 3 || text[0] != 'A') return false;
  unsigned value = 0;
  for (std::size_t k = 1; k < length; ++k) {
    if (text[k] < '0' || text[k] > '9') return false;
    value = value * 10 + static_cast<unsigned>(text[k] - '0');
  }
  // One spelling per line: "A07" is refused, while "A0" has length 2 and passes.
  if (length == 3 && text[1] == '0') return false;
  if (value > 31) return false;
  line = value;
  return true;
}

// A run of address lines "A4-A0" or one line "A7", each end read by
// `read_line`; the lines in `first` and `last`.
template <typename ReadLine>
bool read_run(const char* text, std::size_t length, ReadLine read_line, unsigned& first,
              unsigned& last) {
  // Searched with the word's length, since the text goes on after the word and a later word may
  // hold a dash.
  const char* dash = static_cast<const char*>(std::memchr(text, '-', length));
  if (!dash) {
    if (!read_line(text, length, first)) return false;
    last = first;
    return true;
  }
  const std::size_t head = static_cast<std::size_t>(dash - text);
  // The order of the ends is kept, so `first` may be the higher line, and bus() relies on that for
  // the direction of the pairing. When the second end is refused `first` has already been written,
  // so the results count just on true.
  return read_line(text, head, first) && read_line(dash + 1, length - head - 1, last);
}

// Gives read_pin the signature that read_run expects, and refuses data bits: "D3" is a pin but no
// address line.
bool read_chip_line(const char* text, std::size_t length, unsigned& line) {
  Pin pin;
  if (!read_pin(text, length, pin) || pin.data) return false;
  line = pin.bit;
  return true;
}

// Called after the exact comparisons have failed, so a distance of 0 here means the right word in
// the wrong case, such as "#Chip".
bool is_near_miss(const char* word, std::size_t length) {
  for (const DirectiveWord& entry : DIRECTIVE_WORDS) {
    const char* known = entry.word;
    const std::size_t known_length = std::strlen(known);
    // A distance over two is returned as 3, which is above both limits used in the table.
    if (edits_within_two(word, length, known, known_length) <= entry.edits) return true;
    // "#chip27C256": the word, then no blank.
    if (edits_within_two(word, length < known_length ? length : known_length, known,
                         known_length) == 0) {
      // As many characters as the known word has are compared, ignoring case; "chip27C256" is cut
      // to "chip" and matches at distance 0.
      return true;
    }
  }
  return false;
}

// Reads one text into one Directive. The constructor splits the words, read() picks a handler by
// the first word, and the handler pulls its arguments through next(), which moves the cursor of
// `words_`. A handler sets `kind` to its directive last, when the whole line has been read. After
// a failure the other fields may be partly filled, so `kind` must be tested before they are used.
class DirectiveReader {
 public:
  DirectiveReader(const char* text, Directive& directive)
      : text_(text), directive_(directive), words_(split_words(text)) {}

  // Leaves the directive as constructed for an empty text, for prose, and for a first word without
  // "#" unless `hash_optional` allows it. A new directive needs a handler call here, an entry in
  // DIRECTIVE_WORDS for its misspellings, and a case in operator<<.
  void read(bool hash_optional) {
    if (words_.is_empty()) return;
    const Word first = words_.head()->element;
    const char* head = text_ + first.offset;
    const bool hash = head[0] == '#';
    if (!hash && !hash_optional) return;
    const char* word = hash ? head + 1 : head;
    const std::size_t length = hash ? first.length - 1 : first.length;
    if (length == 0) return;  // "# prose"
    // Puts the cursor on the second word, so that the handler's first next() returns its first
    // argument and not the directive word.
    words_.rewind();
    words_.advance();
    if (equals(word, length, "chip")) return chip(first);
    if (equals(word, length, "name")) return name(first);
    if (equals(word, length, "expect")) return expect(first);
    if (equals(word, length, "bus")) return bus(first);
    if (equals(word, length, "map")) return map(first);
    if (equals(word, length, "free")) return free_range(first);
    if (equals(word, length, "pin")) return pin(first);
    if (equals(word, length, "enable")) return enable(first);
    // The exact, case-sensitive matches have all failed by now; a word that resembles none of them
    // is prose and leaves the directive untouched.
    if (!is_near_miss(word, length)) return;
    directive_.kind = DirectiveKind::NEAR_MISS;
    directive_.offset = first.offset;
    directive_.reason = "no directive: the directives are #chip, #name, #expect, #bus, #map "
                        "and #free, in lowercase with a blank after the word; a comment that "
                        "starts with \"# \" is prose";
  }

 private:
  // The next word, or null at the end.
  const Word* next() {
    // The pointer returned leads into `words_`, which gets no more words after construction.
    // Handlers therefore keep an earlier word, to place a finding just after it, while they read
    // on.
    if (!words_.cursor()) return nullptr;
    const Word* word = &words_.current();
    words_.advance();
    return word;
  }

  // Returns nothing, so a handler can report and leave in one `return`. The helpers that return
  // bool call this before they return false, and their callers then just return, keeping the
  // reason already set.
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
    // The word has no terminator inside `text_`, so find_chip is given a copy that ends where the
    // word does.
    const std::string given(text_ + name->offset, name->length);
    const Chip* row = find_chip(given.c_str());
    if (!row) {
      return unreadable(name->offset,
                        "no chip of this name in the chip table: a part number such as 27C256 "
                        "or 82S129, maker's letters and suffix allowed");
    }
    if (const Word* extra = next()) {
      return unreadable(extra->offset, "#chip takes one word, the chip's name: this one follows it");
    }
    directive_.kind = DirectiveKind::CHIP;
    // Points at the chip table's row instead of keeping the word as typed; operator<< therefore
    // writes the table's name for the chip.
    directive_.chip = row;
  }

  void name(const Word& directive_word) {
    const Word* pin = next();
    if (!pin) {
      return unreadable(end_of(directive_word),
                        "#name needs a pin and a signal: #name D0 /RAM_CS");
    }
    // The pin is read straight into the directive, before the signal is known to be there; `kind`
    // is what tells whether the line was good.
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

  // "#pin 19 /RAM": which signal is the GAL's pin 19 is the reader's to
  // resolve, since a name may come from a later #name.
  void pin(const Word& directive_word) {
    const Word* number = next();
    if (!number) {
      return unreadable(end_of(directive_word),
                        "#pin needs a GAL's pin number and a signal: #pin 19 D0");
    }
    unsigned value = 0;
    for (std::size_t k = 0; k < number->length; ++k) {
      const char ch = text_[number->offset + k];
      // A third character is refused even when it is a digit, so with the test for 0 below the
      // number handed on is 1 to 99. "07" gives 7 and "019" is refused.
      if (ch < '0' || ch > '9' || k >= 2) {
        return unreadable(number->offset, "no pin number: a GAL's pin, 1 to 24, then the signal");
      }
      value = value * 10 + static_cast<unsigned>(ch - '0');
    }
    if (value == 0) {
      return unreadable(number->offset, "no pin number: a GAL's pin, 1 to 24, then the signal");
    }
    const Word* signal = next();
    if (!signal) {
      return unreadable(end_of(*number),
                        "#pin needs a signal after the number: a line (A0), a data bit (D0) or "
                        "a #name");
    }
    if (const Word* extra = next()) {
      return unreadable(extra->offset,
                        "a signal's name holds no blank: this word follows the signal's name");
    }
    directive_.kind = DirectiveKind::PIN;
    directive_.pin_number = value;
    // A #pin has no address range; the field holds where the pin number starts, beside
    // `signal_offset` for the signal.
    directive_.range_offset = number->offset;
    directive_.signal = std::string(text_ + signal->offset, signal->length).c_str();
    directive_.signal_offset = signal->offset;
  }

  // "#enable /CE1 CE2": the PROM's chip enables, each active at the level
  // its name says, as #name reads it.
  void enable(const Word& directive_word) {
    const Word* signal = next();
    if (!signal) {
      return unreadable(end_of(directive_word),
                        "#enable needs the chip's enable inputs: #enable /CE1 CE2");
    }
    // The first signal was checked above, so an ENABLE has at least one entry in `signals`, in the
    // order written.
    for (; signal; signal = next()) {
      Pin pin;
      // Here a successful read is the error: a name that reads as an address line or data bit
      // can't also stand for an enable input.
      if (read_pin(text_ + signal->offset, signal->length, pin)) {
        return unreadable(signal->offset,
                          "an enable is an input of its own, no address line or data bit: name "
                          "it as the board does, /CE1");
      }
      MapSignal named;
      named.word = std::string(text_ + signal->offset, signal->length).c_str();
      named.offset = signal->offset;
      directive_.signals.append(named);
    }
    directive_.kind = DirectiveKind::ENABLE;
  }

  void expect(const Word& directive_word) {
    const Word* range = next();
    if (!range) {
      return unreadable(end_of(directive_word),
                        "#expect needs an address or a range, then the values: #expect 8000-9FFF "
                        "D0=active");
    }
    // "cpu" is an optional word before the range. It is tested first because it would otherwise be
    // read as a malformed address, and `range` then moves on to the word after it.
    if (is(*range, "cpu")) {
      directive_.cpu = true;
      const Word* address = next();
      if (!address) {
        return unreadable(end_of(*range),
                          "#expect cpu needs the CPU's address or range, then the values: "
                          "#expect cpu C000-C7FF /ROM=active");
      }
      range = address;
    }
    // Eight digits hold a CPU's 32-bit address, four the chip's largest range, 0000 to FFFF.
    if (!read_range(*range, directive_.cpu ? 8 : 4)) return;
    const Word* value = next();
    if (!value) {
      return unreadable(end_of(*range),
                        "#expect needs the values after the range: a byte (07) or bits (D3=1, "
                        "/CS=active)");
    }
    // Each value is checked against those before it: read_value and read_byte together refuse a
    // second byte and a mix of byte and bits, in either order.
    for (; value; value = next()) {
      if (!read_value(*value)) return;
    }
    directive_.kind = DirectiveKind::EXPECT;
  }

  bool is(const Word& word, const char* text) const {
    return equals(text_ + word.offset, word.length, text);
  }

  // An address, a range FROM-TO or an address with "x" digits, of `most`
  // digits at most.
  bool read_range(const Word& range, std::size_t most) {
    const char* text = text_ + range.offset;
    directive_.range_offset = range.offset;
    const char* dash = static_cast<const char*>(std::memchr(text, '-', range.length));
    const std::size_t first_length = dash ? static_cast<std::size_t>(dash - text) : range.length;
    std::uint32_t free = 0;
    // With a dash no place is given for free bits, which makes read_address refuse "x" digits:
    // "40x0" is good, "40x0-40FF" is not.
    bool good = read_address(text, first_length, most, directive_.from, dash ? nullptr : &free);
    // Setting the free bits gives the highest address of the pattern: 4000 with 00F0 free ends at
    // 40F0. The span from..to also holds addresses outside the pattern, such as 4001, so
    // `free_bits` is needed to tell them apart. For a dashed range the next step replaces `to`.
    directive_.to = directive_.from | free;
    directive_.free_bits = free;
    // The number of digits typed is kept for a pattern alone, so that write_range can give "x0"
    // back as two digits.
    directive_.digits = free ? static_cast<unsigned>(first_length) : 0;
    if (good && dash) {
      good = read_address(dash + 1, range.length - first_length - 1, most, directive_.to);
    }
    if (!good) {
      unreadable(range.offset, most == 4 ? "no address or range: hexadecimal, four digits at "
                                           "most, as 8000 or 8000-9FFF, x for a free digit, as "
                                           "40x0"
                                         : "no address or range: hexadecimal, eight digits at "
                                           "most, as 8000 or 8000-87FF, x for a free digit, as "
                                           "xx4x");
      return false;
    }
    // Can be true just for a dashed range, as a pattern's end is its start with bits added. Equal
    // ends are allowed and mean one address.
    if (directive_.to < directive_.from) {
      unreadable(range.offset, "the range runs backwards: write the lower address first");
      return false;
    }
    return true;
  }

  // The last "=" is the one that counts, so a signal's own name may hold one: "A=B=1" is the word
  // "A=B" with the value 1. Null means the word is no WORD=VALUE.
  const char* equal_sign(const Word& value) const {
    const char* text = text_ + value.offset;
    const char* equal = nullptr;
    for (std::size_t k = 0; k < value.length; ++k) {
      if (text[k] == '=') equal = text + k;
    }
    return equal;
  }

  bool read_value(const Word& value) {
    const char* text = text_ + value.offset;
    const char* equal = equal_sign(value);
    if (!equal) return read_byte(value);
    // Catches a bit after a byte, as in "07 D3=1"; the opposite order is caught in read_byte.
    if (directive_.has_byte) return both(value);
    const std::size_t word_length = static_cast<std::size_t>(equal - text);
    // For "D3=1" the word is 2 characters, and 4 - 2 - 1 leaves 1 for the value. "D3=" leaves 0,
    // which matches none of the four values.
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
      // The finding points at the value after "=", not at the start of the word. `inputs_` changes
      // the wording here, not what is accepted.
      unreadable(static_cast<std::size_t>(equal + 1 - text_),
                 !inputs_ ? "a bit is given as 0, 1, active or inactive"
                     : "an input is given as 0, 1, active or inactive");
      return false;
    }
    if (word_length == 0) {
      unreadable(value.offset, !inputs_ ? "no bit before \"=\": give a data bit (D3=1) or a signal"
                                   : "no input before \"=\": give an input off the bus by its "
                                     "#name (/MREQ=active) or its pin (A12=0)");
      return false;
    }
    // The word is kept as text and not looked up: whether it is a data bit or a signal's name
    // isn't decided here.
    bit.word = std::string(text, word_length).c_str();
    directive_.bits.append(bit);
    return true;
  }

  void bus(const Word& directive_word) {
    const Word* chip_run = next();
    if (!chip_run) {
      return unreadable(end_of(directive_word),
                        "#bus needs the chip's address lines, then the CPU's they carry: #bus "
                        "A4-A0 A15-A11");
    }
    // Words are taken in pairs, a chip run and then a CPU run, so one #bus may hold several pairs;
    // a chip run left without its partner is an error.
    for (; chip_run; chip_run = next()) {
      unsigned chip_first = 0;
      unsigned chip_last = 0;
      if (!read_run(text_ + chip_run->offset, chip_run->length, read_chip_line, chip_first,
                    chip_last)) {
        return unreadable(chip_run->offset,
                          "no chip address line: A0 to Af (or A10 to A15), or a run of them, as "
                          "A4-A0");
      }
      const Word* cpu_run = next();
      if (!cpu_run) {
        return unreadable(end_of(*chip_run),
                          "#bus needs the CPU's address lines after the chip's: #bus A4-A0 "
                          "A15-A11");
      }
      unsigned cpu_first = 0;
      unsigned cpu_last = 0;
      if (!read_run(text_ + cpu_run->offset, cpu_run->length, read_cpu_line, cpu_first,
                    cpu_last)) {
        return unreadable(cpu_run->offset,
                          "no CPU address line: A0 to A31, or a run of them, as A15-A11");
      }
      // The difference is taken in the direction that can't wrap below zero, and 1 is added as
      // both ends belong to the run: A4-A0 is 5 lines, as is A15-A11.
      const unsigned chip_count = (chip_first > chip_last ? chip_first - chip_last
                                                          : chip_last - chip_first) + 1;
      const unsigned cpu_count = (cpu_first > cpu_last ? cpu_first - cpu_last
                                                       : cpu_last - cpu_first) + 1;
      if (chip_count != cpu_count) {
        return unreadable(cpu_run->offset,
                          ("the CPU's run has " + std::to_string(cpu_count) +
                           (cpu_count == 1 ? " line" : " lines") + " and the chip's " +
                           std::to_string(chip_count) + ": give runs of one length")
                              .c_str());
      }
      for (unsigned k = 0; k < chip_count; ++k) {
        BusLine line;
        // Each run is walked in its own direction: "A4-A0 A15-A11" pairs A4 with A15 down to A0
        // with A11, while "A0-A4 A15-A11" pairs A0 with A15 and A4 with A11.
        line.chip = chip_first > chip_last ? chip_first - k : chip_first + k;
        line.cpu = cpu_first > cpu_last ? cpu_first - k : cpu_first + k;
        line.offset = cpu_run->offset;
        // Compared with the pairs of earlier runs too, before the new one is appended. This keeps
        // the mapping one to one: no chip line and no CPU line occurs twice in `bus`.
        for (ListNode<BusLine>* node = directive_.bus.head(); node; node = node->next) {
          if (node->element.chip == line.chip) {
            return unreadable(chip_run->offset,
                              ("the chip's A" + std::to_string(line.chip) +
                               " is given twice: each chip line carries one CPU line")
                                  .c_str());
          }
          if (node->element.cpu == line.cpu) {
            return unreadable(cpu_run->offset,
                              ("the CPU's A" + std::to_string(line.cpu) +
                               " is given twice: each CPU line drives one chip line")
                                  .c_str());
          }
        }
        directive_.bus.append(line);
      }
    }
    directive_.kind = DirectiveKind::BUS;
  }

  void map(const Word& directive_word) {
    const Word* range = next();
    if (!range) {
      return unreadable(end_of(directive_word),
                        "#map needs a range of CPU addresses, then the selects active there: "
                        "#map 8000-87FF /SIO");
    }
    // The short circuit matters: read_conditions would go on past a bad range and could replace
    // its reason with a later one.
    if (!read_range(*range, 8) || !read_conditions(true)) return;
    // Conditions alone don't make a map: "#map 8000-87FF /MREQ=active" names no select and ends
    // here.
    if (directive_.signals.is_empty()) {
      return unreadable(end_of(*range),
                        "#map needs the selects active there after the range: #map 8000-87FF "
                        "/SIO");
    }
    directive_.kind = DirectiveKind::MAP;
  }

  void free_range(const Word& directive_word) {
    const Word* range = next();
    if (!range) {
      return unreadable(end_of(directive_word),
                        "#free needs a range of addresses that the board never reads: #free "
                        "A000-BFFF");
    }
    // The default is the reverse of #expect's: a plain #free range is in CPU addresses of up to
    // eight digits, and "chip" marks one of the chip's own, of up to four.
    if (is(*range, "chip")) {
      directive_.chip_range = true;
      const Word* address = next();
      if (!address) {
        return unreadable(end_of(*range),
                          "#free chip needs a range of the chip's addresses: #free chip 10-13");
      }
      range = address;
    }
    if (!read_range(*range, directive_.chip_range ? 4 : 8) || !read_conditions(false)) return;
    directive_.kind = DirectiveKind::FREE;
  }

  // The words after a #map's or #free's range: INPUT=VALUE conditions, and
  // for a #map the selects.
  bool read_conditions(bool selects) {
    // Set before the first read_value, whose messages then speak of inputs instead of bits. It
    // isn't reset, as a reader reads one directive.
    inputs_ = true;
    for (const Word* word = next(); word; word = next()) {
      // Words without "=" are handled below and don't reach read_value, so a #map or #free can't
      // end up with a byte.
      if (equal_sign(*word)) {
        if (!read_value(*word)) return false;
        continue;
      }
      if (!selects) {
        unreadable(word->offset,
                   "#free takes conditions after the range, as /MREQ=inactive: every select "
                   "is free there");
        return false;
      }
      MapSignal signal;
      signal.word = std::string(text_ + word->offset, word->length).c_str();
      signal.offset = word->offset;
      directive_.signals.append(signal);
    }
    return true;
  }

  bool read_byte(const Word& value) {
    const char* text = text_ + value.offset;
    std::uint32_t byte = 0;
    // Exactly two digits: "7" and "007" are refused, so a byte can't be mistaken for an address or
    // a single bit.
    if (value.length != 2 || read_hex_digits(text, 2, byte) != 2) {
      unreadable(value.offset,
                 "no value: give a byte as two hexadecimal digits (07) or bits as D3=1, "
                 "SIGNAL=active, SIGNAL=inactive, SIGNAL=0");
      return false;
    }
    // Catches a second byte, as in "07 08", and a byte after bits, as in "D3=1 07".
    if (directive_.has_byte || !directive_.bits.is_empty()) return both(value);
    directive_.has_byte = true;
    directive_.byte = static_cast<std::uint8_t>(byte);
    return true;
  }

  bool both(const Word& value) {
    unreadable(value.offset, "a byte gives every bit: give one byte, or bits, not both");
    return false;
  }

  // Not owned. The words are offsets into this text, so it must stay in place and unchanged while
  // the reader is used.
  const char* text_;
  Directive& directive_;
  List<Word> words_;
  bool inputs_ = false;  // the "WORD=VALUE"s are conditions on inputs, not bits
};

// The pairs as runs: consecutive lines that step down (or up) together
// are one run, "A4-A0 A15-A11".
void put_bus(std::ostream& out, const List<BusLine>& bus) {
  // A pair belongs to a run when its chip and CPU lines both step the same way. Pairs that step in
  // opposite directions, such as A0 with A15 and then A1 with A14, are written singly; read again,
  // they give the same pairs.
  for (ListNode<BusLine>* node = bus.head(); node;) {
    const BusLine first = node->element;
    ListNode<BusLine>* last = node;
    for (const int step : {-1, 1}) {
      // A run found stepping down is kept; the upward step is tried just when no second pair
      // followed downwards.
      if (last != node) break;
      for (ListNode<BusLine>* next = node->next; next; next = next->next) {
        const BusLine& previous = last->element;
        if (static_cast<int>(next->element.chip) != static_cast<int>(previous.chip) + step ||
            static_cast<int>(next->element.cpu) != static_cast<int>(previous.cpu) + step) {
          break;
        }
        last = next;
      }
    }
    out << ' ' << Pin{false, first.chip};
    if (last != node) out << '-' << Pin{false, last->element.chip};
    out << " A" << first.cpu;
    if (last != node) out << "-A" << last->element.cpu;
    // Goes on after the last pair of the run, so no pair is written twice.
    node = last->next;
  }
}

const char* want_text(BitWant want);

void put_bits(std::ostream& out, const List<ExpectBit>& bits) {
  for (ListNode<ExpectBit>* node = bits.head(); node; node = node->next) {
    out << ' ' << node->element.word << '=' << want_text(node->element.want);
  }
}

// These are the same four words that read_value accepts after "=", so a directive written out can
// be read back; change them together.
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

void write_range(std::ostream& out, const Directive& directive) {
  if (directive.free_bits) {
    // Goes from the highest digit typed to the lowest. For 40x0, with `digits` 4, the shifts are
    // 12, 8, 4 and 0, and the nibble F in the free bits at shift 4 is what turns the third digit
    // into "x".
    for (unsigned k = directive.digits; k-- > 0;) {
      const unsigned shift = 4 * k;
      if ((directive.free_bits >> shift) & 15u) {
        out << 'x';
      } else {
        out << UPPER_HEX_DIGITS[(directive.from >> shift) & 15u];
      }
    }
    return;
  }
  put_hex(out, directive.from, 4);
  // One address is written without a dash, so "8000-8000" comes back as "8000".
  if (directive.to != directive.from) {
    out << '-';
    put_hex(out, directive.to, 4);
  }
}

// Problems come back in the result as its `kind`, `offset` and `reason`; nothing is printed here.
// A null text gives the same untouched directive as prose does.
Directive read_directive(const char* text, bool hash_optional) {
  Directive directive;
  if (!text) return directive;
  DirectiveReader(text, directive).read(hash_optional);
  return directive;
}

// Writes a normal form, not the text as typed: one blank between words, and ranges and bus runs
// rebuilt from their values.
std::ostream& operator<<(std::ostream& out, const Directive& directive) {
  switch (directive.kind) {
    case DirectiveKind::CHIP:
      return out << "#chip " << directive.chip->name;
    case DirectiveKind::NAME:
      return out << "#name " << directive.pin << ' ' << directive.signal;
    case DirectiveKind::PIN:
      return out << "#pin " << directive.pin_number << ' ' << directive.signal;
    case DirectiveKind::ENABLE:
      out << "#enable";
      for (ListNode<MapSignal>* node = directive.signals.head(); node; node = node->next)
        out << ' ' << node->element.word;
      return out;
    case DirectiveKind::BUS:
      out << "#bus";
      put_bus(out, directive.bus);
      return out;
    case DirectiveKind::MAP:
      out << "#map ";
      write_range(out, directive);
      for (ListNode<MapSignal>* node = directive.signals.head(); node; node = node->next)
        out << ' ' << node->element.word;
      // Conditions come after the selects, whatever their order was: "#map 8000 /MREQ=active /SIO"
      // is written with /SIO first.
      put_bits(out, directive.bits);
      return out;
    case DirectiveKind::FREE:
      out << (directive.chip_range ? "#free chip " : "#free ");
      write_range(out, directive);
      put_bits(out, directive.bits);
      return out;
    case DirectiveKind::EXPECT:
      // Leaves the switch for the code below it, which handles #expect alone.
      break;
    default:
      // Kinds that aren't a complete directive, such as NEAR_MISS and UNREADABLE, write nothing.
      return out;
  }
  out << (directive.cpu ? "#expect cpu " : "#expect ");
  write_range(out, directive);
  if (directive.has_byte) {
    out << ' ';
    put_hex(out, directive.byte, 2);
  }
  // read_directive fills either the byte or the bits, so after a byte this list is empty and adds
  // nothing.
  put_bits(out, directive.bits);
  return out;
}

// Gives the number of insertions, deletions and replacements between the two words, ignoring case,
// with 3 standing for three or more. "chp" and "chip" give 1.
unsigned edits_within_two(const char* a, std::size_t a_length, const char* b, std::size_t b_length) {
  const std::size_t gap = a_length > b_length ? a_length - b_length : b_length - a_length;
  // Each character of difference in length costs at least one edit, so a gap over 2 settles the
  // answer without the table.
  if (gap > 2) return 3;
  // The edit distance, row by row; only its value up to 3 matters.
  std::vector<unsigned> row(b_length + 1);
  // Row 0 is the cost of building the first j characters of `b` from nothing. Capping at 3 can't
  // disturb a smaller result, since costs just grow along a path.
  for (std::size_t j = 0; j <= b_length; ++j) row[j] = static_cast<unsigned>(j < 3 ? j : 3);
  for (std::size_t i = 1; i <= a_length; ++i) {
    // One row is reused for the whole table, so the upper-left value has to be saved before row[0]
    // and later cells are overwritten.
    unsigned diagonal = row[0];
    row[0] = static_cast<unsigned>(i < 3 ? i : 3);
    for (std::size_t j = 1; j <= b_length; ++j) {
      const unsigned above = row[j];
      // Takes the cheapest of three steps: match or replace from the diagonal, drop a character of
      // `a` from above, or insert one of `b` from the left, where row[j - 1] already belongs to
      // the new row.
      unsigned best = diagonal + (lower(a[i - 1]) == lower(b[j - 1]) ? 0u : 1u);
      if (above + 1 < best) best = above + 1;
      if (row[j - 1] + 1 < best) best = row[j - 1] + 1;
      row[j] = best < 3 ? best : 3;
      diagonal = above;
    }
  }
  return row[b_length];
}
