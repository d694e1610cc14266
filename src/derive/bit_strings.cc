// bit_strings.cc - terms to RPN text and infix, factored, split into lines.
#include "derive/bit_strings.h"

#include "reading/eval_stack.h"
#include "support/hex_digits.h"
#include "support/list_sort.h"

namespace {

// A written expression: its RPN text, its infix and the stack it needs.
struct Piece {
  std::string rpn;
  std::string infix;
  unsigned depth = 0;
  bool sum = false;  // the infix is an OR at its top: parenthesised under "&"
};

// A cube in the order strings are written in: from the top address line
// down, negated before plain before absent.
struct Ordered {
  Cube cube;
};

// A literal's place in the order: negated 0, plain 1, absent 2.
unsigned rank(const Cube& term, unsigned line) {
  if (!(term.mask >> line & 1u)) return 2;
  return term.value >> line & 1u;
}

bool operator<(const Ordered& a, const Ordered& b) {
  for (unsigned line = 16; line-- > 0;) {
    const unsigned ra = rank(a.cube, line);
    const unsigned rb = rank(b.cube, line);
    if (ra != rb) return ra < rb;
  }
  return false;
}

Piece product(const Cube& term) {
  Piece piece;
  for (unsigned line = 16; line-- > 0;) {
    if (!(term.mask >> line & 1u)) continue;
    const bool negated = !(term.value >> line & 1u);
    const bool first = piece.rpn.empty();
    piece.rpn += 'A';
    piece.rpn += LOWER_HEX_DIGITS[line];
    if (negated) piece.rpn += '!';
    if (!first) piece.rpn += '&';
    if (!first) piece.infix += " & ";
    if (negated) piece.infix += '!';
    piece.infix += 'A';
    piece.infix += LOWER_HEX_DIGITS[line];
    piece.depth = first ? 1 : 2;
  }
  return piece;
}

std::string parenthesised(const Piece& piece) {
  return piece.sum ? "(" + piece.infix + ")" : piece.infix;
}

// The OR of `right` after `left` ("L R |"): R's stack stands on L's value.
Piece either(const Piece& left, const Piece& right) {
  Piece piece;
  piece.rpn = left.rpn + right.rpn + "|";
  piece.infix = left.infix + " | " + right.infix;
  piece.depth = left.depth > right.depth + 1 ? left.depth : right.depth + 1;
  piece.sum = true;
  return piece;
}

Piece both(const Piece& left, const Piece& right) {
  Piece piece;
  piece.rpn = left.rpn + right.rpn + "&";
  piece.infix = parenthesised(left) + " & " + parenthesised(right);
  piece.depth = left.depth > right.depth + 1 ? left.depth : right.depth + 1;
  return piece;
}

// Written in place: a cover of thousands of terms is not copied per term.
Piece plain_sum(const List<Cube>& terms) {
  Piece sum;
  for (ListNode<Cube>* node = terms.head(); node; node = node->next) {
    const Piece term = product(node->element);
    if (node == terms.head()) {
      sum = term;
      continue;
    }
    sum.rpn += term.rpn;
    sum.rpn += '|';
    sum.infix += " | ";
    sum.infix += term.infix;
    if (term.depth + 1 > sum.depth) sum.depth = term.depth + 1;
    sum.sum = true;
  }
  return sum;
}

// The literals every term has alike: as a term.
Cube common_part(const List<Cube>& terms) {
  Cube common = terms.head()->element;
  for (ListNode<Cube>* node = terms.head()->next; node; node = node->next) {
    common.mask &= node->element.mask;
    common.mask &= static_cast<std::uint16_t>(~(common.value ^ node->element.value));
  }
  common.value &= common.mask;
  return common;
}

// The best sum found of the terms (two or more, none true): plain, or
// with a common part in front, or split by the literal most terms share.
Piece best_sum(const List<Cube>& terms) {
  Piece plain = plain_sum(terms);
  if (!terms.head()->next) return plain;
  Piece factored;
  const Cube common = common_part(terms);
  if (common.mask != 0) {
    List<Cube> rest;
    bool rest_true = false;
    for (ListNode<Cube>* node = terms.head(); node; node = node->next) {
      Cube reduced = node->element;
      reduced.mask = static_cast<std::uint16_t>(reduced.mask & ~common.mask);
      reduced.value &= reduced.mask;
      rest_true = rest_true || reduced.mask == 0;
      rest.append(reduced);
    }
    // A term that is the common part alone holds all the others.
    factored = rest_true ? product(common) : both(product(common), best_sum(rest));
  } else {
    unsigned best_count = 0;
    unsigned best_line = 0;
    unsigned best_value = 0;
    for (unsigned line = 16; line-- > 0;) {
      for (unsigned value = 0; value < 2; ++value) {
        unsigned count = 0;
        for (ListNode<Cube>* node = terms.head(); node; node = node->next) {
          if ((node->element.mask >> line & 1u) && (node->element.value >> line & 1u) == value)
            ++count;
        }
        if (count > best_count) {
          best_count = count;
          best_line = line;
          best_value = value;
        }
      }
    }
    if (best_count < 2) return plain;
    List<Cube> with;
    List<Cube> without;
    for (ListNode<Cube>* node = terms.head(); node; node = node->next) {
      const Cube& term = node->element;
      const bool has = (term.mask >> best_line & 1u) && (term.value >> best_line & 1u) == best_value;
      (has ? with : without).append(term);
    }
    const Piece grouped = best_sum(with);
    factored = without.is_empty() ? grouped : either(best_sum(without), grouped);
  }
  const bool shorter = factored.rpn.size() < plain.rpn.size();
  return shorter && factored.depth <= EvalStack::CAPACITY ? factored : plain;
}

Piece true_piece(unsigned top_line) {
  Piece piece;
  const char digit = LOWER_HEX_DIGITS[top_line];
  piece.rpn = std::string("A") + digit + "A" + digit + "!|";
  piece.infix = "1";
  piece.depth = 2;
  return piece;
}

Piece expression(const List<Cube>& terms, bool factor) {
  return factor ? best_sum(terms) : plain_sum(terms);
}

std::string data_token(unsigned bit) { return std::string("D") + static_cast<char>('0' + bit); }

}  // namespace

void write_bit(const Cover& cover, bool inverted, unsigned bit, unsigned top_line, bool factor,
               BitStrings& result) {
  result.inverted = inverted;
  List<Ordered> ordered;
  bool has_true = false;
  for (ListNode<Cube>* node = cover.head(); node; node = node->next) {
    const Cube term(node->element.value, node->element.mask);
    ordered.append(Ordered{term});
    has_true = has_true || term.mask == 0;
    ++result.cubes;
    result.literals += term.literal_count();
  }
  sort(ordered);
  List<Cube> terms;
  for (ListNode<Ordered>* node = ordered.head(); node; node = node->next)
    terms.append(node->element.cube);
  const std::string end = data_token(bit);
  // The bit's value as a whole: 0 or 1 everywhere is written plainly.
  const bool zero = inverted ? has_true : terms.is_empty();
  const bool one = inverted ? terms.is_empty() : has_true;
  if (zero || one) {
    result.equation = zero ? "0" : "1";
    if (one) {
      const std::string text = true_piece(top_line).rpn + end;
      result.strings.append(String(text.c_str()));
      result.length = text.size();
    }
    return;
  }
  const std::size_t room = LINE_CAPACITY - end.size() - (inverted ? 1 : 0);
  if (inverted) {
    // Factoring shortens a sum by a part of it, not by a multiple: a cover
    // many lines long in full is not tried.
    const Piece full = plain_sum(terms);
    const Piece whole = full.rpn.size() > 4 * room ? full : expression(terms, factor);
    result.equation = "!(" + whole.infix + ")";
    result.fits = whole.rpn.size() <= room;
    const std::string text = whole.rpn + "!" + end;
    result.strings.append(String(text.c_str()));
    result.length = text.size();
    return;
  }
  // Lines filled term by term in the written order; a line is closed when
  // the next term would make it too long. One term always fits.
  List<Cube> line;
  Piece written;
  auto close_line = [&]() {
    const std::string text = written.rpn + end;
    result.strings.append(String(text.c_str()));
    result.length += text.size();
    if (!result.equation.empty()) result.equation += " | ";
    result.equation += written.infix;
    while (!line.is_empty()) line.remove(line.head());
  };
  for (ListNode<Cube>* node = terms.head(); node; node = node->next) {
    line.append(node->element);
    Piece longer = expression(line, factor);
    if (longer.rpn.size() <= room || line.head() == line.tail()) {
      written = longer;
      continue;
    }
    line.remove(line.tail());
    close_line();
    line.append(node->element);
    written = expression(line, factor);
  }
  if (!line.is_empty()) close_line();
}


void copy_bit(const BitStrings& from, BitStrings& to) {
  to.strings.append_all(from.strings);
  to.equation = from.equation;
  to.length = from.length;
  to.cubes = from.cubes;
  to.literals = from.literals;
  to.inverted = from.inverted;
  to.fits = from.fits;
}
