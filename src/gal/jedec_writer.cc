// jedec_writer.cc - writing a JEDEC fuse map and its two checksums.
#include "gal/jedec_writer.h"

#include "support/hex_digits.h"

namespace {

// Builds a JEDEC file as text in memory. jedec_text writes the header and fields with bare line
// feeds, then adds a checksum that transmission_sum computes as if each line feed were already CR
// LF. The text therefore has to pass through with_crlf before its bytes match that checksum.
const char STX = '\x02';
const char ETX = '\x03';

void put_hex4(std::string& text, std::uint16_t value) {
  char digits[4];
  text.append(digits, put_hex(digits, value, 4));
}

// Digits are collected lowest first, padded with zeros and appended in reverse: 44 at width 5 is
// held as 4, 4, 0, 0, 0 and written as 00044.
void put_decimal(std::string& text, unsigned value, unsigned width) {
  char digits[12];
  unsigned n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0 && n < sizeof digits);
  while (n < width && n < sizeof digits) digits[n++] = '0';
  while (n > 0) text += digits[--n];
}

}  // namespace

std::uint16_t transmission_sum(const char* from, const char* end) {
  std::uint32_t sum = 0;
  for (; from < end; ++from) {
    if (*from == '\n') sum += '\r';
    sum += static_cast<unsigned char>(*from);
  }
  return static_cast<std::uint16_t>(sum & 0xFFFFu);
}

std::string jedec_text(const std::string& header, unsigned pins, const FuseMap& fuses,
                       unsigned row_length) {
  std::string text;
  text += STX;
  text += '\n';
  for (char ch : header) {
    // Unsigned, so that bytes from 0x80 up are kept; as negative chars they would compare below
    // 0x20.
    const unsigned char byte = static_cast<unsigned char>(ch);
    text += (ch == '*' || (byte < 0x20 && ch != '\n' && ch != '\t') || byte == 0x7F) ? '?' : ch;
  }
  text += "*\nQP";
  put_decimal(text, pins, 1);
  text += "*\nQF";
  put_decimal(text, fuses.count(), 1);
  text += "*\nG0*\nF0*\n";
  // A row length of 0 would keep the loop below at fuse 0 for ever.
  if (row_length == 0) row_length = 32;
  for (unsigned first = 0; first < fuses.count(); first += row_length) {
    text += 'L';
    put_decimal(text, first, 5);
    text += ' ';
    for (unsigned fuse = first; fuse < first + row_length && fuse < fuses.count(); ++fuse)
      text += fuses.get(fuse) ? '1' : '0';
    text += "*\n";
  }
  text += 'C';
  put_hex4(text, fuses.checksum());
  text += "*\n";
  text += ETX;
  // The ETX is already in the text and is summed; the checksum's own digits are not.
  put_hex4(text, transmission_sum(text.data(), text.data() + text.size()));
  text += '\n';
  return text;
}

std::string with_crlf(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (char ch : text) {
    if (ch == '\n') out += '\r';
    out += ch;
  }
  return out;
}
