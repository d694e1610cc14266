// string_scan.cc - tokens, digits, skipped characters and the stack of a string.
#include "check/string_scan.h"

#include <cstring>
#include <string>

#include "reading/eval_stack.h"
#include "support/hex_digits.h"
#include "support/whitespace.h"

namespace {

bool is_token(char ch) { return ch == 'A' || ch == 'D' || ch == '&' || ch == '|' || ch == '!'; }
bool is_decimal(char ch) { return ch >= '0' && ch <= '9'; }
bool is_letter(char ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); }
bool is_printable(char ch) { return ch > ' ' && ch < 0x7F; }

// The bit of a digit that sizes the image ("0" to "9", "a" to "f"), else -1.
int needle_bit(char ch) {
  if (is_decimal(ch)) return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  return -1;
}

// The bits the evaluator selects with a digit, -1 for none.
int address_bit(char digit) {
  const unsigned value = EvalStack::digit_value(digit);
  return value < 16 ? static_cast<int>(value) : -1;
}
int data_bit(char digit) {
  const unsigned value = EvalStack::digit_value(digit);
  return value < 8 ? static_cast<int>(value) : -1;
}

std::string hex_byte(char ch) {
  const unsigned byte = static_cast<unsigned char>(ch);
  char digits[2];
  return std::string("0x") + std::string(digits, put_hex(digits, byte, 2));
}

const char* whitespace_name(char ch) {
  if (ch == ' ') return "blank";
  if (ch == '\t') return "tab";
  return "whitespace";
}

// A character that other notations write for NOT.
bool is_not_sign(char ch) { return ch == '~' || ch == '/' || ch == '-' || ch == '\''; }

bool same_letter(char ch, char lower) { return ch == lower || ch == lower - 'a' + 'A'; }

}  // namespace

std::size_t foreign_comment(const char* text, std::size_t length, std::size_t p) {
  const char ch = text[p];
  if (ch == ';') return 1;
  if (p + 1 < length && ((ch == '/' && (text[p + 1] == '/' || text[p + 1] == '*')) ||
                         (ch == '-' && text[p + 1] == '-'))) {
    return 2;
  }
  const bool word_start = p == 0 || is_whitespace(text[p - 1]);
  if (word_start && p + 3 < length && same_letter(ch, 'r') && same_letter(text[p + 1], 'e') &&
      same_letter(text[p + 2], 'm') && is_whitespace(text[p + 3])) {
    return 3;
  }
  return 0;
}

namespace {

std::string with_count(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + (count == 1 ? one : many);
}

// The hint for a run of skipped characters, by its first one.
std::string skipped_hint(const char* at, std::size_t length) {
  if (length == 1 && (at[0] == '-' || at[0] == '/')) return "; write ! for NOT";
  switch (at[0]) {
    case '~':
    case '\'':
      return "; write ! for NOT";
    case '+':
      return "; write | for OR";
    case '*':
    case '.':
      return "; write & for AND";
    case '^':
      return "; there is no XOR token: x y | x y & ! & is x XOR y";
    case '(':
    case ')':
      return "; RPN needs no parentheses";
    case 'a':
      if (needle_bit(at[1]) >= 0) return std::string("; tokens are uppercase: write A") + at[1];
      return "; tokens are uppercase: A0 to Af push address bits";
    case 'd':
      if (at[1] >= '0' && at[1] <= '7')
        return std::string("; tokens are uppercase: write D") + at[1];
      return "; tokens are uppercase: D0 to D7 set data bits";
    default:
      break;
  }
  if (is_decimal(at[0])) return "; a digit belongs right after A or D";
  return "";
}

class Walk {
 public:
  Walk(DesignString& string, const ScanContext& context, Findings& findings)
      : string_(string),
        context_(context),
        findings_(findings),
        text_(string.text.text()),
        length_(std::strlen(text_)) {
    // A byte-order mark is told once at its line.
    if (string.origin.byte_order_mark && string.offset == 0) explained_to_ = 3;
  }

  void run() {
    for (std::size_t p = 0; p < length_; ++p) {
      const char ch = text_[p];
      if (comment_at_ == NONE && foreign_comment(text_, length_, p)) comment(p);
      if (ch == 'A' || ch == 'D') {
        if (ch == 'A') address_token(p);
        if (ch == 'D') data_token(p);
        last_token_ = p;
        ++p;  // the digit is never a token of its own
        continue;
      }
      if (ch == '&' || ch == '|') {
        binary_operator(p);
        last_token_ = p;
      } else if (ch == '!') {
        not_operator(p);
        last_token_ = p;
      } else if (!is_whitespace(ch)) {
        p = skipped_run(p) - 1;
      }
    }
    if (!failed_ && depth_ > 0) {
      string_.fault = STACK_RESIDUE;
      stack_error(
          pushed_at_[0],
          "stack residue: " +
              with_count(depth_, " value is left at the end of the string, pushed here",
                         " values are left at the end of the string, the first pushed here") +
              "; fusemill stops with \"stack residue error\"; pop each value with a D "
              "token or combine values with & or |");
    }
    if (string_.sets == 0) {
      warn(0, "this string sets no data bit: it has no D0 to D7 token");
    }
  }

 private:
  void warn(std::size_t offset, const std::string& text) {
    // A foreign comment is told once: what it does to the stack stays told.
    if (string_.quiet || (comment_at_ != NONE && offset >= comment_at_)) return;
    findings_.add(Severity::WARNING, string_.origin, string_.offset + offset, text);
  }
  void stack_error(std::size_t offset, const std::string& text) {
    findings_.add(Severity::ERROR, string_.origin, string_.offset + offset, text);
  }

  void comment(std::size_t p) {
    const std::size_t length = foreign_comment(text_, length_, p);
    warn(p, quoted(text_ + p, length) +
                " starts no comment: fusemill has no comment after a string; put it " +
                (string_.origin.from_file ? "on a line" : "in an argument") +
                " of its own that starts with #");
    comment_at_ = p;
  }

  // The "A" token that starts at or after q past blanks, as written; "" when
  // the next token is none.
  std::string operand_after(std::size_t q) const {
    while (q < length_ && is_whitespace(text_[q])) ++q;
    return q < length_ && text_[q] == 'A' ? token(q) : std::string();
  }

  // A sign for NOT where "!" belongs, read by what touches it: written
  // before an operand, the "!" goes after that operand; after one, it goes
  // where the sign stands; between two, either reading may be meant.
  std::string not_sign_hint(std::size_t p) const {
    const bool value_before = last_token_ != NONE && text_[last_token_] != 'D' &&
                              only_blanks(token_end(last_token_), p);
    const std::string before =
        value_before ? (text_[last_token_] == 'A' ? token(last_token_) : std::string()) : "";
    const std::string after = operand_after(p + 1);
    const bool touches_before = value_before && token_end(last_token_) == p;
    const bool touches_after = !after.empty() && p + 1 < length_ && text_[p + 1] == 'A';
    const char* const rpn = " : in RPN, ! follows its operand";
    if (after.empty() || (touches_before && !touches_after)) return "; write ! for NOT";
    if (!value_before || (touches_after && !touches_before)) return "; write " + after + "!" + rpn;
    return "; write ! to negate " + (before.empty() ? std::string("the value before it") : before) +
           ", or " + after + "! to negate " + after + rpn;
  }
  // Where the token at p ends: after its digit, or after the operator.
  std::size_t token_end(std::size_t p) const {
    if (text_[p] != 'A' && text_[p] != 'D') return p + 1;
    return p + 2 < length_ ? p + 2 : length_;
  }
  bool only_blanks(std::size_t from, std::size_t to) const {
    for (std::size_t q = from; q < to; ++q) {
      if (!is_whitespace(text_[q])) return false;
    }
    return true;
  }

  // The letters and digits right after a token's digit, which the
  // evaluator skips; [p + 2, end).
  std::size_t tail_end(std::size_t p) const {
    std::size_t end = p + 2;
    if (p + 1 >= length_) return p + 1;
    while (end < length_ && (is_decimal(text_[end]) || is_letter(text_[end])) &&
           !is_token(text_[end])) {
      ++end;
    }
    return end;
  }
  std::string tail(std::size_t p) const {
    const std::size_t end = tail_end(p);
    return end > p + 2 ? std::string(text_ + p + 2, end - (p + 2)) : std::string();
  }
  // The token as written: the letter and its digit, when the digit is a
  // letter or a digit that reads as one ("DA" reads as a "D" alone).
  std::string token(std::size_t p) const {
    std::string text(1, text_[p]);
    if (p + 1 >= length_) return text;
    const char digit = text_[p + 1];
    const bool shown = is_printable(digit) && digit != '&' && digit != '|' && digit != '!' &&
                       !(text_[p] == 'D' && (digit == 'A' || digit == 'D'));
    if (shown) text += digit;
    return text;
  }

  // A digit that is a blank: the token means nothing, and a digit after the
  // blank is skipped. `what` says what the token then does.
  void blank_digit(std::size_t p, const char* what, bool (*valid)(char), const char* range) {
    std::size_t q = p + 2;
    while (q < length_ && is_whitespace(text_[q])) ++q;
    std::string text = std::string("\"") + text_[p] + "\" takes the " +
                       whitespace_name(text_[p + 1]) + " after it as its digit and " + what;
    if (q < length_ && valid(text_[q]) && !is_token(text_[q])) {
      explained_to_ = q + 1;
      text += ", and the \"" + std::string(1, text_[q]) + "\" after the " +
              whitespace_name(text_[p + 1]) + " is skipped; write " + text_[p] + text_[q];
    } else {
      text += std::string("; write ") + range;
    }
    warn(p, text);
  }

  // A digit that selects nothing.
  void no_bit_digit(std::size_t p, const char* what, const char* range) {
    const char digit = text_[p + 1];
    const std::string rest = tail(p);
    explained_to_ = tail_end(p);
    const std::string skipped =
        rest.empty() ? "" : ", and the " + quoted(rest) + " after it is skipped";
    std::string letter(1, text_[p]);
    if (is_token(digit)) {
      warn(p, "\"" + letter + "\" takes the \"" + digit + "\" after it as its digit and " + what +
                  ", so this \"" + digit + "\" is no " + (is_letter(digit) ? "token" : "operator") +
                  skipped + "; write " + range);
    } else if (is_printable(digit)) {
      const bool address = text_[p] == 'A';
      warn(p, quoted(token(p)) + " selects no " + (address ? "address" : "data") + " bit and " +
                  (address ? what : "sets nothing") + skipped + "; " +
                  (address ? "address" : "data") + " bits go from " + range);
    } else {
      warn(p, "\"" + letter + "\" takes the byte " + hex_byte(digit) +
                  " after it as its digit and " + what + skipped + "; write " + range);
    }
  }

  // A valid digit followed by letters or digits that are skipped: "A10".
  void skipped_tail(std::size_t p, bool address) {
    const std::string rest = tail(p);
    if (rest.empty()) return;
    explained_to_ = tail_end(p);
    std::string text =
        quoted(token(p) + rest) + " reads as " + token(p) + " and a skipped " + quoted(rest);
    const char digit = text_[p + 1];
    bool decimal = is_decimal(digit);
    for (char ch : rest) decimal = decimal && is_decimal(ch);
    if (!decimal) {
      warn(p, text);
      return;
    }
    if (!address) {
      warn(p, text + "; data bits go from D0 to D7");
      return;
    }
    unsigned number = static_cast<unsigned>(digit - '0');
    for (char ch : rest)
      number = number > 100 ? number : number * 10 + static_cast<unsigned>(ch - '0');
    if (number >= 10 && number <= 15) {
      warn(p,
           text + "; write A" + LOWER_HEX_DIGITS[number] + " for address bit " +
               std::to_string(number) + line_name(number));
    } else {
      warn(p, text + "; address bits go from A0 to Af");
    }
  }

  // A needle standing where the evaluator reads its "A" as a digit.
  void untested_needle(std::size_t p) {
    if (p + 2 >= length_ || text_[p + 1] != 'A') return;
    const int bit = needle_bit(text_[p + 2]);
    if (bit < 0 || bit != context_.image_top_bit || bit <= context_.tested_top_bit) return;
    warn(p + 1, quoted(std::string(text_ + p + 1, 2)) + " sizes the image to " +
                    std::to_string(2u << bit) +
                    " bytes, but fusemill reads this \"A\" as the digit of \"" + text_[p] +
                    "\" and never tests address bit " + std::to_string(bit) + line_name(bit));
  }

  // " (CPU_A15)" for an address line a #name names, else nothing.
  std::string line_name(unsigned bit) const {
    if (!context_.directives) return "";
    const SignalName* name = context_.directives->name_of(Pin{false, bit});
    return name ? std::string(" (") + name->signal.text() + ")" : std::string();
  }

  void push(std::size_t p) {
    if (failed_) return;
    if (depth_ == EvalStack::CAPACITY) {
      fail(STACK_OVERFLOW);
      stack_error(p,
                  "stack overflow: this " + quoted(token(p)) +
                      " pushes a 17th value, and the stack holds 16; fusemill stops with "
                      "\"stack overflow error\"; combine values with & or | before pushing more");
      return;
    }
    pushed_at_[depth_++] = p;
  }
  // Pops `count` values, then pushes one result made at p when `result`.
  bool pop(std::size_t p, std::size_t count) {
    if (failed_) return false;
    if (depth_ >= count) {
      depth_ -= count;
      return true;
    }
    fail(STACK_UNDERFLOW);
    const std::string holds = depth_ == 0 ? "the stack is empty" : "the stack holds 1";
    std::string text = "stack underflow: ";
    if (text_[p] == 'D') {
      text += quoted(token(p)) + " pops a value from an empty stack";
    } else if (count == 2) {
      text += std::string("\"") + text_[p] + "\" needs two values and " + holds;
    } else {
      text += "\"!\" needs a value and the stack is empty";
    }
    text += "; fusemill stops with \"stack underflow error\"; ";
    if (text_[p] == 'D') text += "push its value first: A0 D0";
    if (text_[p] == '&' || text_[p] == '|') {
      text += std::string("in RPN the operator follows its operands: A0 A1 ") + text_[p];
    }
    if (text_[p] == '!') {
      const std::string after = operand_after(p + 1);
      text += after.empty() ? "write ! after its operand: A0 !"
                            : "write " + after + "! : in RPN, ! follows its operand";
    }
    stack_error(p, text);
    return false;
  }
  void fail(StackFault fault) {
    failed_ = true;
    string_.fault = fault;
  }

  void address_token(std::size_t p) {
    push(p);
    if (p + 1 >= length_) {
      warn(p, "\"A\" has no digit and pushes 0; write A0 to Af");
      return;
    }
    const char digit = text_[p + 1];
    untested_needle(p);
    if (is_whitespace(digit)) {
      blank_digit(
          p, "pushes 0", [](char ch) { return needle_bit(ch) >= 0; }, "A0 to Af");
      return;
    }
    const int bit = address_bit(digit);
    if (bit < 0) {
      no_bit_digit(p, "pushes 0 at every address", "A0 to Af");
      return;
    }
    skipped_tail(p, true);
    // A digit that selects a bit but is no needle ("E", or ":" to "?" for
    // 10 to 15) never sizes the image: above its top bit it tests a 0.
    if (needle_bit(digit) < 0 && bit > context_.image_top_bit) {
      const std::string where = context_.image_top_bit >= 0
                                    ? ", which lies above the image's top address bit " +
                                          std::to_string(context_.image_top_bit) +
                                          line_name(static_cast<unsigned>(context_.image_top_bit)) + ":"
                                    : ", but";
      const char* why = digit >= 'A' && digit <= 'F'
                            ? " an uppercase digit does not size the image"
                            : " only the digits 0 to 9 and a to f size the image";
      warn(p, quoted(token(p)) + " tests address bit " + std::to_string(bit) + line_name(bit) +
                  where + why +
                  "; write A" + LOWER_HEX_DIGITS[bit] + " to size the image");
    }
  }

  void data_token(std::size_t p) {
    pop(p, 1);
    if (p + 1 >= length_) {
      warn(p, "\"D\" has no digit and sets no bit; write D0 to D7");
      return;
    }
    const char digit = text_[p + 1];
    untested_needle(p);
    if (is_whitespace(digit)) {
      blank_digit(
          p, "sets no bit", [](char ch) { return ch >= '0' && ch <= '7'; }, "D0 to D7");
      return;
    }
    const int bit = data_bit(digit);
    if (bit < 0) {
      no_bit_digit(p, "sets no bit", "D0 to D7");
      return;
    }
    const std::uint8_t mask = static_cast<std::uint8_t>(1u << bit);
    if (!(string_.sets & mask)) string_.set_at[bit] = p;
    string_.sets = static_cast<std::uint8_t>(string_.sets | mask);
    skipped_tail(p, false);
  }

  void binary_operator(std::size_t p) {
    if (pop(p, 2)) pushed_at_[depth_++] = p;
  }
  void not_operator(std::size_t p) {
    if (pop(p, 1)) pushed_at_[depth_++] = p;
  }

  // Reports a run of characters that are no token; returns its end.
  std::size_t skipped_run(std::size_t p) {
    std::size_t end = p;
    while (end < length_ && !is_whitespace(text_[end]) && !is_token(text_[end])) {
      // A comment that starts within the run is told from its start.
      if (end > p && comment_at_ == NONE && foreign_comment(text_, length_, end)) break;
      ++end;
    }
    const std::size_t from = p < explained_to_ ? explained_to_ : p;
    if (from >= end) return end;
    const bool not_sign = end - from == 1 && is_not_sign(text_[from]);
    // "~(": "!" written where the sign stands would negate the value before.
    const bool not_group = end - from > 1 && is_not_sign(text_[from]) && text_[from + 1] == '(';
    warn(from, quoted(text_ + from, end - from) + " is no token and is skipped" +
                   (not_sign    ? not_sign_hint(from)
                    : not_group ? "; RPN needs no parentheses, and ! follows its operand: write ! "
                                  "after the value it negates"
                                : skipped_hint(text_ + from, end - from)));
    return end;
  }

  DesignString& string_;
  const ScanContext& context_;
  Findings& findings_;
  const char* text_;
  std::size_t length_;
  static const std::size_t NONE = static_cast<std::size_t>(-1);
  std::size_t explained_to_ = 0;  // skipped characters before it are told already
  std::size_t comment_at_ = NONE;  // where a comment of another language starts
  std::size_t last_token_ = NONE;  // the last token read, for a sign of NOT after it
  std::size_t depth_ = 0;
  std::size_t pushed_at_[EvalStack::CAPACITY] = {};
  bool failed_ = false;
};

}  // namespace

int tested_needle_top(const char* text) {
  int top = -1;
  const std::size_t length = std::strlen(text);
  for (std::size_t p = 0; p < length; ++p) {
    if (text[p] != 'A' && text[p] != 'D') continue;
    if (text[p] == 'A' && p + 1 < length) {
      const int bit = needle_bit(text[p + 1]);
      if (bit > top) top = bit;
    }
    ++p;
  }
  return top;
}

void scan_string(DesignString& string, const ScanContext& context, Findings& findings) {
  string.sets = 0;
  string.fault = STACK_SOUND;
  Walk(string, context, findings).run();
}
