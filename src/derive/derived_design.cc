// derived_design.cc - phases chosen, the image sized, the file written and read back.
#include "derive/derived_design.h"

#include <memory>
#include <sstream>

#include "derive/bit_tables.h"
#include "logic/minimize.h"
#include "platform/parallel.h"
#include "reading/fusemill_arguments.h"
#include "reading/image_blocks.h"
#include "reading/image_size.h"
#include "support/hex_digits.h"

namespace {

// Turns a target image into the text of a response file and checks that text by reading it back.
// derive_design splits the image into a table of 1s and one of don't-cares per data bit, has both
// phases minimized and written as strings, keeps one phase per bit, and sees to it that the top
// address line is named somewhere. write_response_file lays the strings out with comments and
// names. rebuilds evaluates the finished text and compares it with the image on the cared bits.
// The per-bit arrays hold 8 entries, so the width must not exceed 8, and derive_design needs a
// fresh DerivedDesign because it adds to its totals.
const char* const VERSION_TEXT = "fusemill-derive 1.0";
// Equation comments are wrapped for reading; fusemill's limit is far above.
const std::size_t COMMENT_WIDTH = 72;

std::string counted(std::size_t count, const char* word) {
  return std::to_string(count) + ' ' + word + (count == 1 ? "" : "s");
}

std::string line_token(unsigned line) { return std::string("A") + LOWER_HEX_DIGITS[line]; }

bool uses_line(const BitStrings* bits, unsigned width, unsigned line) {
  const std::string token = line_token(line);
  for (unsigned d = 0; d < width; ++d) {
    for (ListNode<String>* node = bits[d].strings.head(); node; node = node->next) {
      if (std::string(node->element.text()).find(token) != std::string::npos) return true;
    }
  }
  return false;
}

// "A<top>A<top>!|&" before the string's "D<bit>", in the first string with
// room for it; false when no line has room.
bool size_a_string(DerivedDesign& design, unsigned top_line) {
  const std::string always = line_token(top_line) + line_token(top_line) + "!|&";
  for (unsigned d = 0; d < design.width; ++d) {
    for (ListNode<String>* node = design.bits[d].strings.head(); node; node = node->next) {
      std::string text = node->element.text();
      if (text.size() + always.size() > LINE_CAPACITY) continue;
      text.insert(text.size() - 2, always);
      node->element = String(text.c_str());
      design.bits[d].length += always.size();
      return true;
    }
  }
  return false;
}

// A text for a comment: control bytes, which would end the line or move
// the cursor, as "?"; at most `room` bytes, its end kept.
std::string printable(const char* text, std::size_t room) {
  std::string out;
  for (const char* p = text; *p; ++p) {
    // Through unsigned char, bytes from 80 up pass unchanged; as a signed char they would be
    // negative and count as control bytes.
    const unsigned char byte = static_cast<unsigned char>(*p);
    out += byte < 0x20 || byte == 0x7F ? '?' : *p;
  }
  // The result is exactly `room` bytes, so room must be at least 3. With 120, a longer name
  // becomes "..." and its last 117 bytes.
  if (out.size() > room) out = "..." + out.substr(out.size() - (room - 3));
  return out;
}

// The equation after `head`, in lines of about COMMENT_WIDTH: broken only
// at a blank, which the line break replaces; every other blank is kept.
void write_equation(std::ostream& out, const std::string& head, const std::string& equation) {
  std::string line = head;
  bool opened = false;  // the line holds a word of the equation
  std::size_t start = 0;
  while (start <= equation.size()) {
    std::size_t end = equation.find(' ', start);
    if (end == std::string::npos) end = equation.size();
    const std::string word = equation.substr(start, end - start);
    if (opened && line.size() + 1 + word.size() > COMMENT_WIDTH) {
      out << line << '\n';
      line = "#    ";
    } else if (opened) {
      line += ' ';
    }
    line += word;
    opened = true;
    start = end + 1;
  }
  out << line << '\n';
}

// The equation with each address line's token ("Af") given as its
// signal's name where the input names it: "!CPU_A15", "a & b".
std::string named_equation(const std::string& equation, const TargetImage& image) {
  std::string out;
  for (std::size_t k = 0; k < equation.size(); ++k) {
    const char ch = equation[k];
    const bool token = ch == 'A' && k + 1 < equation.size() &&
                       hex_digit(equation[k + 1]) >= 0 && !(equation[k + 1] >= 'A' && equation[k + 1] <= 'F');
    if (token) {
      const unsigned line = static_cast<unsigned>(hex_digit(equation[k + 1]));
      if (!image.address_names[line].is_null()) {
        out += printable(image.address_names[line].text(), 60);
        ++k;
        continue;
      }
    }
    out += ch;
  }
  return out;
}

// The signature of a bit flipped in a chip's dump: one small term (up to
// eight addresses, the flipped one merged with neighbours that other terms
// cover too) beside terms at least eight times its size, one or two of its
// addresses covered by it alone. Those go to `alone`; their number is
// returned, 0 for any other cover.
unsigned lone_addresses(const Cover& cover, unsigned inputs, std::uint32_t alone[2]) {
  const Cube* lone = nullptr;
  unsigned smallest_other = inputs;  // free lines of the smallest other term
  for (ListNode<Cube>* node = cover.head(); node; node = node->next) {
    const unsigned free_lines = inputs - node->element.literal_count();
    if (free_lines <= 3 && !lone) {
      lone = &node->element;
    } else if (free_lines <= 3) {
      return 0;  // two small terms: no lone flip
    } else if (free_lines < smallest_other) {
      smallest_other = free_lines;
    }
  }
  // No other term at all: a function of one small term, not a flip.
  if (!lone || smallest_other == inputs) return 0;
  if (smallest_other < inputs - lone->literal_count() + 3) return 0;
  const std::uint32_t free_lines = ~std::uint32_t{lone->mask} & ((std::uint32_t{1} << inputs) - 1);
  unsigned count = 0;
  // Every address of the term: its free lines' every value, from none up.
  std::uint32_t part = 0;
  do {
    const std::uint32_t address = lone->value | part;
    bool shared = false;
    for (ListNode<Cube>* node = cover.head(); node && !shared; node = node->next)
      shared = &node->element != lone && node->element.contains(address);
    if (!shared) {
      if (count == 2) return 0;
      alone[count++] = address;
    }
    part = (part - free_lines) & free_lines;
  } while (part != 0);
  return count;
}

struct ShownProgress {
  ProgressLine* line;
  unsigned bits;
};

// Each bit's strings in both phases, one item a phase: the factoring of
// a long cover costs as much as minimizing it, and the bits don't meet.
struct WrittenBits {
  const PhaseCovers* covers;
  unsigned top;
  bool factor;
  BitStrings* ones;
  BitStrings* zeros;
};

void write_item(void* context, unsigned item, unsigned) {
  const WrittenBits& job = *static_cast<const WrittenBits*>(context);
  // Two items belong to each bit, the even one for its 1s and the odd one for its 0s: item 5 is
  // the 0s of D2. Each item writes one entry of its own, so the workers need no lock.
  const unsigned d = item / 2;
  if (item % 2 == 0) {
    write_bit(job.covers[d].ones, false, d, job.top, job.factor, job.ones[d]);
  } else {
    write_bit(job.covers[d].zeros, true, d, job.top, job.factor, job.zeros[d]);
  }
}

void show_progress(void* context, unsigned done) {
  const ShownProgress& shown = *static_cast<const ShownProgress*>(context);
  shown.line->show(progress_text(done, shown.bits));
}

}  // namespace

void derive_design(const TargetImage& image, unsigned width, bool factor, unsigned workers,
                   DerivedDesign& design, ProgressLine* progress) {
  design.width = width;
  const unsigned inputs = image.top_line() + 1;
  std::unique_ptr<TruthTable[]> on(new TruthTable[8]);
  std::unique_ptr<TruthTable[]> dc(new TruthTable[8]);
  make_bit_tables(image, width, on.get(), dc.get());
  std::unique_ptr<PhaseCovers[]> covers(new PhaseCovers[8]);
  if (progress) {
    ShownProgress shown{progress, width};
    minimize_bits(on.get(), dc.get(), width, covers.get(), workers, show_progress, &shown,
                  progress->clock());
    progress->end();
  } else {
    minimize_bits(on.get(), dc.get(), width, covers.get(), workers);
  }
  std::unique_ptr<BitStrings[]> ones(new BitStrings[8]);
  std::unique_ptr<BitStrings[]> zeros(new BitStrings[8]);
  WrittenBits written{covers.get(), image.top_line(), factor, ones.get(), zeros.get()};
  run_parallel(2 * width, workers, write_item, &written);
  for (unsigned d = 0; d < width; ++d) {
    // A table's phase mark of 0 asks for the cover of the 0s; it is kept
    // where that fits one line, since an inverted cover can't be split.
    const bool asked = image.phase_zero >> d & 1u;
    const bool inverted = zeros[d].fits && (asked || zeros[d].length < ones[d].length);
    if (asked && !inverted && design.unkept_phase == 8) design.unkept_phase = d;
    copy_bit(inverted ? zeros[d] : ones[d], design.bits[d]);
    // Either phase shows it: the flipped bit is a lone term of the one, a
    // hole in the other's large terms.
    std::uint32_t alone[2];
    unsigned count = 0;
    if (image.dump && design.lone_bit == 8) {
      count = lone_addresses(covers[d].ones, inputs, alone);
      if (count == 0) count = lone_addresses(covers[d].zeros, inputs, alone);
    }
    {
      if (count > 0) {
        design.lone_bit = d;
        design.lone_first = alone[0];
        design.lone_count = count;
        design.lone_last = alone[count - 1];
      }
    }
    design.cubes += design.bits[d].cubes;
    design.literals += design.bits[d].literals;
    // Thousands of terms for a bit: a table of values, not a function.
    if (design.dense_bit == 8 && image.size >= 256 && design.bits[d].cubes * 8 > image.size)
      design.dense_bit = d;
  }
  const unsigned top = image.top_line();
  if (!uses_line(design.bits, width, top) && !size_a_string(design, top)) {
    design.sizing = String((line_token(top) + line_token(top) + "!&D0").c_str());
  }
  for (unsigned d = 0; d < width; ++d) design.length += design.bits[d].length;
  if (!design.sizing.is_null()) design.length += std::string(design.sizing.text()).size();
}

std::string write_response_file(const TargetImage& image, const DerivedDesign& design,
                                const char* input) {
  std::ostringstream out;
  out << "# " << VERSION_TEXT << " from " << printable(input, 120) << " (" << image.described
      << ")\n";
  out << "# " << image.size << " addresses, A0 to " << line_token(image.top_line()) << ", x "
      << counted(design.width, "bit") << "\n";
  out << "# " << counted(design.cubes, "term") << ", " << counted(design.literals, "literal")
      << ", " << counted(design.length, "character") << " of strings\n";
  // The names and vectors are settled: each is written whole.
  if (!image.chip.is_null()) out << "#chip " << image.chip << '\n';
  for (unsigned line = 16; line-- > 0;) {
    if (image.address_names[line].is_null()) continue;
    out << "#name " << line_token(line) << ' ' << image.address_names[line] << '\n';
  }
  for (unsigned d = 0; d < design.width; ++d) {
    if (image.data_names[d].is_null()) continue;
    out << "#name D" << d << ' ' << image.data_names[d] << '\n';
  }
  for (ListNode<Directive>* node = image.map_directives.head(); node; node = node->next) {
    if (node->element.kind != DirectiveKind::EXPECT) out << node->element << '\n';
  }
  for (ListNode<String>* node = image.free_lines.head(); node; node = node->next)
    out << node->element << '\n';
  for (ListNode<String>* node = image.expects.head(); node; node = node->next)
    out << node->element << '\n';
  for (unsigned d = 0; d < design.width; ++d) {
    const BitStrings& bit = design.bits[d];
    std::string head = "# D" + std::to_string(d);
    if (!image.data_names[d].is_null()) head += ' ' + printable(image.data_names[d].text(), 60);
    head += " = ";
    write_equation(out, head, named_equation(bit.equation, image));
    for (ListNode<String>* node = bit.strings.head(); node; node = node->next)
      out << node->element << '\n';
  }
  if (!design.sizing.is_null()) {
    out << "# sizes the image to " << image.size << " addresses and sets nothing\n"
        << design.sizing << '\n';
  }
  return out.str();
}

bool rebuilds(const std::string& text, const TargetImage& image, std::string& why) {
  FusemillArguments arguments;
  std::size_t start = 0;
  unsigned line = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    ++line;
    if (end - start > LINE_CAPACITY) {
      why = "line " + std::to_string(line) + " is longer than " + std::to_string(LINE_CAPACITY) +
            " characters";
      return false;
    }
    const std::string argument = text.substr(start, end - start);
    const char* texts[] = {argument.c_str()};
    arguments.add_arguments(texts, 1);
    start = end + 1;
  }
  if (!arguments.unknown().is_empty()) {
    why = "fusemill reads an option in it";
    return false;
  }
  List<String> strings = arguments.strings();
  const std::uint32_t size = find_image_size(strings);
  if (size != image.size) {
    why = "fusemill makes an image of " + std::to_string(size) + " addresses, not " +
          std::to_string(image.size);
    return false;
  }
  std::unique_ptr<std::uint8_t[]> bytes(new std::uint8_t[size]());
  std::size_t failed = 0;
  if (evaluate_strings(strings, size, bytes.get(), failed) != STACK_SOUND) {
    why = "string " + std::to_string(failed + 1) + " misuses fusemill's stack";
    return false;
  }
  for (std::uint32_t address = 0; address < size; ++address) {
    const unsigned differ = (bytes[address] ^ image.bytes[address]) & image.care[address];
    if (differ == 0) continue;
    std::ostringstream text_out;
    text_out << "fusemill makes ";
    put_hex(text_out, bytes[address], 2);
    text_out << " at address ";
    put_hex(text_out, address, 4);
    text_out << " where the image holds ";
    put_hex(text_out, image.bytes[address], 2);
    why = text_out.str();
    return false;
  }
  return true;
}
