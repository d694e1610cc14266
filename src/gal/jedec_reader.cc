// jedec_reader.cc - the fields of a JEDEC file and its checksums as given.
#include "gal/jedec_reader.h"

#include "support/hex_digits.h"

namespace {

// Parses a JEDEC fuse file in one forward pass over a byte range. read_jedec clears the result and
// runs a Reader, whose read() takes the header, hands each field up to its "*" to read_field, and
// after ETX looks for the transmission checksum. Fields are stored as they come, so QF must size
// the fuse map before F or L writes to it. The first failure goes through fail(), which turns a
// byte offset into a line and column, and ends the read.
const char STX = '\x02';
const char ETX = '\x03';

bool is_space(char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; }
bool is_digit(char ch) { return ch >= '0' && ch <= '9'; }

class Reader {
 public:
  Reader(const char* bytes, std::size_t size, JedecFile& file, JedecProblem& problem)
      : bytes_(bytes), size_(size), file_(file), problem_(problem) {}

  bool read() {
    std::size_t at = 0;
    while (at < size_ && bytes_[at] != STX && bytes_[at] != '*') ++at;
    std::size_t start = 0;
    // Without an STX before the first "*", the header starts at byte 0 and no transmission sum is
    // computed.
    if (at < size_ && bytes_[at] == STX) {
      file_.stx = true;
      start = at;
      ++at;
    }
    const std::size_t header_from = at;
    while (at < size_ && bytes_[at] != '*' && bytes_[at] != ETX) ++at;
    if (at >= size_ || bytes_[at] != '*') return fail(at, "the header ends without a \"*\"");
    file_.header.assign(bytes_ + header_from, at - header_from);
    ++at;
    for (;;) {
      while (at < size_ && is_space(bytes_[at])) ++at;
      if (at >= size_) return fail(at, "the file ends without ETX");
      // ETX ends the fields only where a new field could start; inside a field it means that the
      // closing "*" is absent.
      if (bytes_[at] == ETX) break;
      const std::size_t field = at;
      std::size_t end = at;
      while (end < size_ && bytes_[end] != '*' && bytes_[end] != ETX) ++end;
      if (end >= size_ || bytes_[end] != '*')
        return fail(field, std::string("the field ") + bytes_[field] + " ends without a \"*\"");
      if (!read_field(field, end)) return false;
      at = end + 1;
    }
    if (file_.stx) {
      std::uint32_t sum = 0;
      // STX and ETX both belong to the sum: `start` is still at the STX and `at` stands on the
      // ETX.
      for (std::size_t k = start; k <= at; ++k) sum += static_cast<unsigned char>(bytes_[k]);
      file_.transmission_computed = static_cast<std::uint16_t>(sum & 0xFFFFu);
    }
    ++at;
    unsigned value = 0;
    std::size_t digits = 0;
    while (at + digits < size_ && digits < 4 && is_hex_digit(bytes_[at + digits]))
      value = value * 16 + static_cast<unsigned>(hex_digit_value(bytes_[at + digits++]));
    // Fewer than four digits count as no checksum, as does 0000, and the read still succeeds.
    if (digits == 4 && value != 0) {
      file_.transmission_given = true;
      file_.transmission = static_cast<std::uint16_t>(value);
    }
    return true;
  }

 private:
  bool fail(std::size_t at, const std::string& text) {
    unsigned line = 1;
    std::size_t line_start = 0;
    for (std::size_t k = 0; k < at && k < size_; ++k) {
      if (bytes_[k] == '\n') {
        ++line;
        line_start = k + 1;
      }
    }
    problem_.line = line;
    problem_.column = static_cast<unsigned>(at - line_start + 1);
    problem_.text = text;
    return false;
  }

  // A decimal number from `at`, spaces after it skipped.
  bool number(std::size_t& at, std::size_t end, unsigned& value) {
    if (at >= end || !is_digit(bytes_[at])) return false;
    value = 0;
    while (at < end && is_digit(bytes_[at])) {
      // Tested before the multiplication, this holds the value to 10000009 at most, so it can't
      // overflow.
      if (value > 1000000) return false;
      value = value * 10 + static_cast<unsigned>(bytes_[at++] - '0');
    }
    while (at < end && is_space(bytes_[at])) ++at;
    return true;
  }

  bool need_count(std::size_t field) {
    // QF refuses 0, so a count of 0 means that no QF has been read yet.
    if (file_.fuse_count != 0) return true;
    return fail(field, std::string("the field ") + bytes_[field] + " comes before QF");
  }

  bool read_field(std::size_t field, std::size_t end) {
    std::size_t at = field + 1;
    switch (bytes_[field]) {
      case 'Q': {
        if (at >= end) return true;
        const char kind = bytes_[at++];
        if (kind != 'F' && kind != 'P') return true;
        unsigned value = 0;
        // number() has already skipped trailing spaces, so anything left before the "*" is
        // refused.
        if (!number(at, end, value) || at != end)
          return fail(field, std::string("Q") + kind + " takes a decimal number");
        if (kind == 'P') {
          file_.pins = value;
          return true;
        }
        if (value == 0 || value > FuseMap::MAX_FUSES)
          return fail(field, "QF" + std::to_string(value) + " is no fuse count of a GAL");
        file_.fuse_count = value;
        file_.fuses = FuseMap(value);
        return true;
      }
      case 'F': {
        if (!need_count(field)) return false;
        if (at + 1 != end || (bytes_[at] != '0' && bytes_[at] != '1'))
          return fail(field, "F takes 0 or 1");
        // This sets the whole map, so it overrides L fields that came before it.
        file_.fuses.set_range(0, file_.fuse_count, bytes_[at] == '1');
        return true;
      }
      case 'G': {
        if (at + 1 != end || (bytes_[at] != '0' && bytes_[at] != '1'))
          return fail(field, "G takes 0 or 1");
        file_.secured = bytes_[at] == '1';
        return true;
      }
      case 'L': {
        if (!need_count(field)) return false;
        unsigned fuse = 0;
        if (!number(at, end, fuse)) return fail(field, "L takes a decimal fuse number");
        // Spaces and line ends between the digits don't advance the fuse number: "L0032 01 1" sets
        // fuse 32 to 0, and fuses 33 and 34 to 1.
        for (; at < end; ++at) {
          const char ch = bytes_[at];
          if (is_space(ch)) continue;
          if (ch != '0' && ch != '1') return fail(at, "a fuse is 0 or 1");
          if (fuse >= file_.fuse_count)
            return fail(at, "fuse " + std::to_string(fuse) + " lies beyond QF" +
                                std::to_string(file_.fuse_count));
          file_.fuses.set(fuse++, ch == '1');
        }
        return true;
      }
      case 'C': {
        unsigned value = 0;
        std::size_t digits = 0;
        for (; at < end && !is_space(bytes_[at]); ++at, ++digits) {
          if (!is_hex_digit(bytes_[at]) || digits >= 4)
            return fail(field, "C takes four hexadecimal digits");
          value = value * 16 + static_cast<unsigned>(hex_digit_value(bytes_[at]));
        }
        if (digits != 4) return fail(field, "C takes four hexadecimal digits");
        file_.fuse_checksum_given = true;
        file_.fuse_checksum = static_cast<std::uint16_t>(value);
        return true;
      }
      default:
        // Notes, test vectors and the fields no GAL read-back needs.
        return true;
    }
  }

  const char* bytes_;
  std::size_t size_;
  JedecFile& file_;
  JedecProblem& problem_;
};

}  // namespace

bool read_jedec(const char* bytes, std::size_t size, JedecFile& file, JedecProblem& problem) {
  file = JedecFile();
  return Reader(bytes, size, file, problem).read();
}
