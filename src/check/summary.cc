// summary.cc - the image size, and each data bit with its strings and count.
#include <iomanip>
#include <string>

#include "check/checksum.h"
#include "check/design.h"
#include "check/sha1.h"
#include "diagnostic/diagnostic.h"
#include "support/hex_digits.h"

namespace {

std::string hex4(std::uint32_t value) { return hex_text(value, 4, HexCase::LOWER); }

// The printed position is the sum of three offsets: where the text starts on its line, where the
// string starts in that text, and the byte within the string. Column 5, string offset 3 and byte 2
// give 10.
void write_place(std::ostream& out, const DesignString& string, std::size_t offset) {
  out << string.origin.where << ':' << string.origin.column + string.offset + offset;
}

// Writes nothing at all when no string sets the bit, because the lead-in "set by " goes out only
// with the first match; the caller must handle that case itself.
void write_setters(std::ostream& out, const Design& design, unsigned bit) {
  const char* separator = "set by ";
  for (ListNode<DesignString>* node = design.strings.head(); node; node = node->next) {
    // Bit n of `sets` stands for Dn, so 0x05 lists the string under D0 and D2.
    if (!(node->element.sets & (1u << bit))) continue;
    out << separator << string_place(node->element.origin, node->element.offset);
    separator = ", ";
  }
}

// As a programmer shows them after loading the image, in uppercase.
void write_checksums(std::ostream& out, const Design& design) {
  out << "checksums: ";
  put_checksums(out, design.image.bytes(), design.image.size());
  // A line of its own: the digest is as long as the sums before it.
  out << "\nSHA-1: " << sha1_text(design.image.bytes(), design.image.size()) << '\n';
}

}  // namespace

void print_summary(std::ostream& out, const Design& design) {
  // Both empty cases come first: the last branch subtracts 1 from the size, which would wrap at 0,
  // and dereferences `sized_by`.
  if (design.strings.is_empty()) {
    out << "image: none: no RPN strings\n";
  } else if (design.image_size == 0) {
    out << "image: none: no string holds A0 to Af\n";
  } else {
    // The last address is the size less one: 256 bytes give 0000 to 00ff. The quoted token is the
    // two characters at `sized_at`.
    out << "image: " << design.image_size << " bytes, addresses 0000 to "
        << hex4(design.image_size - 1) << ", sized by \""
        << std::string(design.sized_by->text.text() + design.sized_at, 2) << '"';
    // The line that sizes the image, by its signal's name.
    const unsigned top = static_cast<unsigned>(hex_digit_value(design.sized_by->text.text()[design.sized_at + 1]));
    if (const SignalName* name = design.directives.name_of(Pin{false, top})) {
      out << " (" << printable_name(name->signal.text()) << ')';
    }
    out << " at ";
    write_place(out, *design.sized_by, design.sized_at);
    out << (design.sound ? "" : "; not computed: a string has a stack error") << '\n';
    if (design.sound) write_checksums(out, design);
  }
  for (unsigned bit = 0; bit < 8; ++bit) {
    out << design.directives.data_label(bit) << ": ";
    bool set = false;
    for (ListNode<DesignString>* node = design.strings.head(); node; node = node->next) {
      set = set || (node->element.sets & (1u << bit));
    }
    if (!set) {
      out << "set by no string\n";
      continue;
    }
    // Counts need a computed image; after a stack error only the strings that set the bit are
    // listed.
    if (design.sound) {
      const std::uint32_t ones = design.image.ones(bit);
      if (ones == 0) {
        out << "0 at every address (constant), ";
      } else if (ones == design.image_size) {
        // Of 256 addresses, 256 ones land here, while 64 give "1 at 64 of 256 addresses".
        out << "1 at every address (constant), ";
      } else {
        out << "1 at " << ones << " of " << design.image_size << " addresses, ";
      }
    }
    write_setters(out, design, bit);
    out << '\n';
  }
}
