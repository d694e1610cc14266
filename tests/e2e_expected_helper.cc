// e2e_expected_helper.cc - builders of the expected console text and HEX files.
#include "e2e_expected.h"

#include <cstdio>

#include "support/hex_digits.h"

namespace {

// Console numbers: lowercase, four digits, zero filled.
std::string hex4(std::uint32_t value) {
  // Four digits is a minimum width, not a limit: a 32-bit value can take eight digits plus the
  // terminator, which still fits.
  char text[16];
  std::snprintf(text, sizeof text, "%04x", static_cast<unsigned>(value));
  return text;
}

// Appends the byte as two uppercase digits and adds it to the checksum.
void put_byte(std::string& line, unsigned byte, unsigned& sum) {
  line += UPPER_HEX_DIGITS[(byte >> 4) & 0x0F];
  line += UPPER_HEX_DIGITS[byte & 0x0F];
  // The sum isn't reduced here; intel_hex masks it to its low byte when it forms the checksum.
  sum += byte;
}

}  // namespace

std::string banner() {
  return "\n"
         "fusemill v1.0 - Fusemill PROM generator\n"
         "Computes PROM logic images from RPN strings and writes them as Intel HEX\n"
         "\n";
}

std::string usage() {
  return "usage   : fusemill <RPN strings> <options> #<comment>\n"
         "options :\n"
         "  -i<file>     output in Intel Hex format to file\n"
         "  -x<file>     extend command line with file\n"
         "\n";
}

std::string listing(std::uint32_t image_size, const std::vector<std::string>& strings) {
  // The size must be at least 1, since 0 - 1 would wrap to ffffffff. A size of 16 prints 000f.
  std::string text = "Maximum address = " + hex4(image_size - 1) + "\n";
  text += "RPN strings : \n    ";
  // The indent for the next string follows each newline, so the last string leaves four blanks
  // before the closing newline.
  for (const std::string& s : strings) text += s + "\n    ";
  return text + "\n";
}

std::string progress(std::uint32_t image_size) {
  std::string text;
  // A size of up to 256 gives one line and 512 gives two, 0000 and 0100. No newline is added, so
  // each line overwrites the one before on a terminal.
  for (std::uint32_t a = 0; a < image_size; a += 256) text += "\raddress = " + hex4(a);
  return text;
}

std::string success_out(std::uint32_t image_size, const std::vector<std::string>& strings,
                        const std::string& name) {
  return banner() + listing(image_size, strings) + progress(image_size) + "\rData written to " +
         name + "\n";
}

std::string write_error_out(std::uint32_t image_size, const std::vector<std::string>& strings,
                            const std::string& name) {
  return banner() + listing(image_size, strings) + progress(image_size) + "\rError writing to " +
         name + "\n";
}

std::string stack_error_out(std::uint32_t image_size, const std::vector<std::string>& strings,
                            const std::string& message) {
  // progress() isn't used because it would list later pages too, and this run stops at address 0.
  return banner() + listing(image_size, strings) + "\raddress = 0000" + message;
}

std::string usage_error(const std::string& message) { return banner() + usage() + message; }

std::string intel_hex(const std::vector<std::uint8_t>& image) {
  // Every record gets this length, so the image size must be below 16 or a multiple of 16. An
  // empty image skips the loop and gives the end record alone.
  const std::size_t length = image.size() < 16 ? image.size() : 16;
  std::string file;
  for (std::size_t start = 0; start < image.size(); start += length) {
    std::string line = ":";
    unsigned sum = 0;
    put_byte(line, static_cast<unsigned>(length), sum);
    put_byte(line, static_cast<unsigned>((start >> 8) & 0xFF), sum);
    put_byte(line, static_cast<unsigned>(start & 0xFF), sum);
    put_byte(line, 0, sum);  // data record
    for (std::size_t i = 0; i < length; ++i) put_byte(line, image[start + i], sum);
    unsigned ignored = 0;
    // Two's complement of the low byte, so that the whole record sums to 0 modulo 256. For the
    // image 00 00 00 01 the sum is 04 + 01 = 05 and the checksum FB. The outer mask turns 0x100
    // into 00 when the low byte is 0.
    put_byte(line, (0x100 - (sum & 0xFF)) & 0xFF, ignored);
    file += line + "\r\n";
  }
  return file + ":00000001FF\r\n";  // count 00, address 0000, type 01, checksum FF
}

std::string hex_dump(const std::string& bytes) {
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Where char is signed, a byte such as 0x80 would be negative and index outside the digit
    // table.
    unsigned char byte = static_cast<unsigned char>(bytes[i]);
    text += UPPER_HEX_DIGITS[byte >> 4];
    text += UPPER_HEX_DIGITS[byte & 0x0F];
    text += (i % 16 == 15) ? '\n' : ' ';
  }
  return text;
}
