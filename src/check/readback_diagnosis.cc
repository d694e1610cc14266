// readback_diagnosis.cc - the patterns of a faulty read-back, tried in turn.
#include "check/readback_diagnosis.h"

#include <sstream>

#include "chip/chip_table.h"
#include "platform/heap.h"
#include "support/hex_digits.h"

namespace {

// Explains a read-back that differs from its image by testing known fault patterns in a fixed
// order. Diagnoser's constructor gathers counts over the covered image addresses in one pass;
// run() then calls the tests, which rely on those counts and rescan the bytes where counts are not
// enough. The first test that fits writes the message and ends the search. Diagnose_repeats is a
// separate check that looks only at the bytes beyond the image.
const char* const WIRING = ", a wiring fault of the socket, adapter or board";

void put_range(std::ostream& out, std::uint32_t first, std::uint32_t last) {
  put_hex(out, first, 4);
  if (last == first) return;
  out << " to ";
  put_hex(out, last, 4);
}

// "A14", "A14 and A15", "A13, A14 and A15": the set bits of the mask as lines.
void put_lines(std::ostream& out, std::uint32_t mask) {
  unsigned count = 0;
  // Clearing the lowest set bit each round counts the lines first, so that the loop below knows
  // which one is last and takes "and".
  for (std::uint32_t m = mask; m; m &= m - 1) ++count;
  unsigned written = 0;
  for (unsigned line = 0; line < 32; ++line) {
    if (((mask >> line) & 1u) == 0) continue;
    if (written > 0) out << (written + 1 == count ? " and " : ", ");
    out << 'A' << line;
    ++written;
  }
}

// Rounds up to the lines needed to reach every address: 8192 bytes give 13, 8193 give 14, and 1
// gives 0. The 64-bit shift keeps sizes above 2^31 right.
unsigned address_lines(std::uint32_t size) {
  unsigned lines = 0;
  while (lines < 32 && (std::uint64_t{1} << lines) < size) ++lines;
  return lines;
}

// The lowest offset above 0 at which the read-back's covered bytes hold the
// image whole, found in time linear in the read-back (Knuth-Morris-Pratt:
// a chip's image may be all one byte, where a plain search is quadratic).
// False when there is none.
bool find_image(const ReadImage& read, const ExpectedImage& image, std::uint32_t& offset) {
  const std::uint32_t size = image.size;
  // Without more addresses than the image has, no offset above 0 can hold it whole.
  if (size == 0 || read.size() <= size) return false;
  std::uint32_t* border = static_cast<std::uint32_t*>(object_alloc(sizeof(std::uint32_t) * size));
  if (!border) heap_exhausted();
  border[0] = 0;
  // border[i] becomes the length of the longest shorter prefix of the image that also ends at byte
  // i. For AA BB AA the entries are 0, 0, 1, so after a mismatch the search resumes with one byte
  // already matched.
  for (std::uint32_t i = 1, k = 0; i < size; ++i) {
    while (k > 0 && image.bytes[i] != image.bytes[k]) k = border[k - 1];
    if (image.bytes[i] == image.bytes[k]) ++k;
    border[i] = k;
  }
  bool found = false;
  // Matching starts at address 1: at 0 the image differs, or there were no diagnosis.
  std::uint32_t k = 0;
  for (std::uint32_t at = 1; at < read.size(); ++at) {
    if (!read.covered(at)) {
      // A gap in the file breaks the match, as the image has to lie wholly in covered bytes.
      k = 0;
      continue;
    }
    const std::uint8_t byte = read.byte(at);
    while (k > 0 && byte != image.bytes[k]) k = border[k - 1];
    if (byte == image.bytes[k]) ++k;
    // A match of 4 bytes ending at 0013 gives offset 0010. Leaving at the first match yields the
    // lowest offset, and keeps k from indexing one past the image on the next round.
    if (k == size) {
      offset = at + 1 - size;
      found = true;
      break;
    }
  }
  object_free(border);
  return found;
}

// Flipping both bits when they differ exchanges them, and equal bits need no change: 01 with bits
// 0 and 3 swapped becomes 08.
std::uint8_t swap_bits(std::uint8_t byte, unsigned i, unsigned j) {
  const unsigned differ = ((byte >> i) ^ (byte >> j)) & 1u;
  return static_cast<std::uint8_t>(byte ^ (differ << i | differ << j));
}

// The same exchange on an address. It undoes itself, so it does not matter whether the image or
// the read-back is seen as the permuted side.
std::uint32_t swap_lines(std::uint32_t address, unsigned i, unsigned j) {
  const std::uint32_t differ = ((address >> i) ^ (address >> j)) & 1u;
  return address ^ (differ << i | differ << j);
}

// Tries the line pairs in ascending order and reports the first that explains every byte; a wrong
// pair is dropped at its first mismatch. It does not look at coverage, so the caller must have
// checked that the whole image was read.
bool address_lines_swapped(const ReadImage& read, const ExpectedImage& image, unsigned& first,
                           unsigned& second) {
  const unsigned lines = address_lines(image.size);
  for (unsigned i = 0; i < lines; ++i) {
    for (unsigned j = i + 1; j < lines; ++j) {
      std::uint32_t address = 0;
      while (address < image.size &&
             read.byte(address) == image.bytes[swap_lines(address, i, j)])
        ++address;
      if (address < image.size) continue;
      first = i;
      second = j;
      return true;
    }
  }
  return false;
}

// Holds references to its three inputs, which must outlive it, and is meant for a single run(),
// since the tests append to one text stream.
class Diagnoser {
 public:
  Diagnoser(const ReadImage& read, const ReadBeyond& beyond, const ExpectedImage& image)
      : read_(read), beyond_(beyond), image_(image) {
    // Stays at the image's size, meaning nothing is missing, unless shorter() lowers it.
    result_.missing_from = image.size;
    for (std::uint32_t address = 0; address < image.size; ++address) {
      if (!read.covered(address)) continue;
      ++covered_;
      last_covered_ = address;
      const std::uint8_t byte = read.byte(address);
      ff_ += byte == 0xFF;
      zero_ += byte == 0x00;
      const unsigned differ = byte ^ image.bytes[address];
      differing_bits_ |= differ;
      for (unsigned bit = 0; bit < 8; ++bit) ones_[bit] += (byte >> bit) & 1u;
      const unsigned blank = image.blank;
      for (unsigned bit = 0; bit < 8; ++bit) {
        if (((differ >> bit) & 1u) == 0) continue;
        // Sorts a wrong bit by the level it reads. With blank FF, reading FF for FE leaves bit 0
        // blank and counts in blank_wrong_; reading FE for FF counts in programmed_wrong_.
        ++(((byte ^ blank) >> bit) & 1u ? programmed_wrong_ : blank_wrong_);
      }
    }
  }

  Diagnosis run() {
    // The order matters because faults overlap: an erased chip or a data line stuck at the blank
    // level would also pass in cells() as a failed burn. A test writes to text_ only once it is
    // certain to return true, so a rejected one leaves no fragment behind.
    if (not_programmed() || shorter() || elsewhere() || narrow_chip() || data_swapped() ||
        address_swapped() || stuck() || cells()) {
      result_.text = text_.str();
    }
    return result_;
  }

 private:
  bool not_programmed();
  bool shorter();
  bool elsewhere();
  bool narrow_chip();
  bool data_swapped();
  bool address_swapped();
  bool stuck();
  bool cells();

  // Passing shorter() is not enough for this, since a file may reach the last address and still
  // have gaps lower down.
  bool whole_image_covered() const { return covered_ == image_.size; }

  const ReadImage& read_;
  const ReadBeyond& beyond_;
  const ExpectedImage& image_;
  std::uint32_t covered_ = 0;       // image addresses the file covers
  std::uint32_t last_covered_ = 0;  // the highest of them, when there is one
  std::uint32_t ff_ = 0;
  std::uint32_t zero_ = 0;
  unsigned differing_bits_ = 0;     // the data bits that differ somewhere
  std::uint32_t ones_[8] = {};      // covered image addresses where each bit reads 1
  std::uint64_t blank_wrong_ = 0;   // differing bits that read blank
  std::uint64_t programmed_wrong_ = 0;
  std::ostringstream text_;
  Diagnosis result_;
};

bool Diagnoser::not_programmed() {
  const std::uint64_t bytes = covered_ + beyond_.bytes;
  // With no bytes at all both comparisons below would hold trivially; an empty file is left to
  // shorter().
  if (bytes == 0) return false;
  const bool ff = ff_ == covered_ && beyond_.ff == beyond_.bytes;
  const bool zero = zero_ == covered_ && beyond_.zero == beyond_.bytes;
  if (!ff && !zero) return false;
  text_ << "the chip is not programmed: all " << bytes << " bytes of the file read "
        << (ff ? "FF" : "00");
  return true;
}

bool Diagnoser::shorter() {
  // Bytes past the image show that the file did not simply end early.
  if (beyond_.bytes != 0) return false;
  // last_covered_ is 0 both when nothing is covered and when only address 0 is, so covered_ has to
  // tell them apart. For a 2000 hex image covered up to 0FFF, from is 1000 and 4096 bytes are
  // missing.
  const std::uint32_t from = covered_ == 0 ? 0 : last_covered_ + 1;
  if (from >= image_.size) return false;
  const std::uint32_t missing = image_.size - from;
  text_ << "the file is shorter than " << image_.contents << ": ";
  if (covered_ == 0) {
    text_ << "it holds no byte";
  } else {
    text_ << "it ends after ";
    put_hex(text_, last_covered_, 4);
  }
  if (missing == 1) {
    text_ << ", and the byte at ";
  } else {
    text_ << ", and the " << missing << " bytes from ";
  }
  put_range(text_, from, image_.size - 1);
  text_ << (missing == 1 ? " is missing" : " are missing");
  result_.missing_from = from;
  return true;
}

// The offset of whole images where the file holds the image but for the
// fewest addresses, at most one in eight and fewer than at 0: a chip burned
// with an address line high whose burn also failed here and there.
bool near_image(const ReadImage& read, const ExpectedImage& image, std::uint32_t& offset,
                std::uint32_t& differing) {
  const std::uint32_t size = image.size;
  std::uint32_t at_zero = 0;
  for (std::uint32_t a = 0; a < size; ++a) {
    // An address the file does not cover counts as differing here.
    at_zero += !read.covered(a) || read.byte(a) != image.bytes[a];
  }
  bool found = false;
  // Starting from the count at 0 makes a window win only by being strictly better; later windows
  // must then beat the best so far, so the lower offset keeps a tie.
  differing = at_zero;
  // Steps by whole images in 64 bits, so the sum cannot wrap; the test of size keeps a zero step
  // from looping forever.
  for (std::uint64_t base = size; size > 0 && base + size <= read.size(); base += size) {
    const std::uint32_t start = static_cast<std::uint32_t>(base);
    std::uint32_t count = 0;
    for (std::uint32_t a = 0; a < size && count < differing; ++a) {
      if (!read.covered(start + a)) {
        count = differing;  // a window the file doesn't hold whole
        break;
      }
      count += read.byte(start + a) != image.bytes[a];
    }
    // For an image of 8192 bytes up to 1024 differing addresses pass. The product is taken in 64
    // bits so that a large count does not overflow.
    if (count < differing && std::uint64_t{count} * 8 <= size) {
      differing = count;
      offset = start;
      found = true;
    }
  }
  return found;
}

bool Diagnoser::elsewhere() {
  std::uint32_t offset = 0;
  std::uint32_t differing = 0;
  // An exact copy is looked for first, at any offset, and leaves differing at 0; only without one
  // are inexact copies tried, at multiples of the image's size.
  if (!find_image(read_, image_, offset) && !near_image(read_, image_, offset, differing))
    return false;
  result_.elsewhere = true;
  result_.offset = offset;
  text_ << "the file holds the image at ";
  put_range(text_, offset, offset + (image_.size - 1));
  text_ << ", not at 0000";
  if (differing > 0) {
    text_ << ", but for " << differing << (differing == 1 ? " address" : " addresses");
  }
  text_ << ": ";
  // An offset of whole images: the address lines above the image's, where
  // the offset has its 1 bits, were high while burning.
  if (offset % image_.size == 0) {
    // An offset with more than one bit set means several lines. An image of 2000 hex bytes found
    // at 6000 names A13 and A14.
    const bool several = (offset & (offset - 1)) != 0;
    text_ << (several ? "address lines " : "address line ");
    put_lines(text_, offset);
    text_ << (several ? " were" : " was") << " held high while burning, or ";
  }
  text_ << "the image was burned at offset ";
  put_hex(text_, offset, 4);
  return true;
}

// A 4-bit chip read by an 8-bit programmer: its missing lines D4 to D7
// float, read 1 everywhere, and no string sets them.
bool Diagnoser::narrow_chip() {
  // The differing bits must be exactly the upper four, so the lower four agree with the image at
  // every address.
  if (!whole_image_covered() || image_.mask != 0xFF || differing_bits_ != 0xF0) return false;
  for (unsigned bit = 4; bit < 8; ++bit) {
    const char* setters = image_.setters[bit];
    // One string setting an upper bit, or one address reading it as 0, rules out a floating line.
    if ((setters && *setters) || ones_[bit] != covered_) return false;
  }
  const Chip* chip = chip_of_shape(image_.size, 4);
  if (!chip) return false;
  text_ << "D4 to D7 read 1 at every address and no string sets them: a 4-bit chip (" << *chip
        << ") read as 8 bits? give -c" << chip->name;
  return true;
}

bool Diagnoser::data_swapped() {
  if (!whole_image_covered()) return false;
  unsigned pair[2];
  unsigned count = 0;
  for (unsigned bit = 0; bit < 8; ++bit) {
    if ((differing_bits_ >> bit) & 1u) {
      // A third differing bit cannot come from one swapped pair, and leaving here also keeps the
      // index within pair.
      if (count == 2) return false;
      pair[count++] = bit;
    }
  }
  if (count != 2) return false;
  for (std::uint32_t address = 0; address < image_.size; ++address) {
    // Two differing bits alone prove nothing; every byte must equal the image's with those two
    // exchanged.
    if (read_.byte(address) != swap_bits(image_.bytes[address], pair[0], pair[1])) return false;
  }
  const std::string one = data_bit_text(image_, pair[0]);
  const std::string other = data_bit_text(image_, pair[1]);
  text_ << "data lines " << one << " and " << other
        << " are swapped: every byte reads as the image's with " << one << " and " << other
        << " exchanged" << WIRING;
  return true;
}

bool Diagnoser::address_swapped() {
  unsigned first = 0;
  unsigned second = 0;
  // Coverage is tested first because the pair search reads every image address.
  if (!whole_image_covered() || !address_lines_swapped(read_, image_, first, second)) return false;
  const std::string one = address_line_text(image_, first);
  const std::string other = address_line_text(image_, second);
  text_ << "address lines " << one << " and " << other
        << " are swapped: the file reads as the image with " << one << " and " << other
        << " exchanged" << WIRING;
  return true;
}

bool Diagnoser::stuck() {
  // Goes on only if exactly one data bit differs: clearing the lowest set bit must leave zero.
  if (differing_bits_ == 0 || (differing_bits_ & (differing_bits_ - 1)) != 0) return false;
  unsigned bit = 0;
  while (((differing_bits_ >> bit) & 1u) == 0) ++bit;
  bool read_values[2] = {false, false};
  bool image_values[2] = {false, false};
  for (std::uint32_t address = 0; address < image_.size; ++address) {
    if (!read_.covered(address)) continue;
    read_values[(read_.byte(address) >> bit) & 1u] = true;
    image_values[(image_.bytes[address] >> bit) & 1u] = true;
  }
  // The line must have shown a single level while the image asked for both at the covered
  // addresses. If the image itself needs only one level there, a stuck line cannot be told from
  // badly burned cells.
  if (read_values[0] == read_values[1] || !image_values[0] || !image_values[1]) return false;
  const unsigned value = read_values[1] ? 1 : 0;
  text_ << "data line " << data_bit_text(image_, bit) << " is stuck at " << value << ": it reads " << value
        << " at every address, where the image has both 0 and 1";
  return true;
}

// "each of the 5 differing bits reads", "the one differing bit reads".
void put_differing_bits(std::ostream& out, std::uint64_t count) {
  if (count == 1) {
    out << "the one differing bit reads ";
  } else {
    out << "each of the " << count << " differing bits reads ";
  }
}

bool Diagnoser::cells() {
  // Bit 0 stands for the blank level of all eight bits in the message.
  const unsigned blank = image_.blank & 1u;
  // Only errors in one direction give a verdict. With blank level 1, bits reading 1 for 0 were
  // never programmed, and bits reading 0 for 1 were programmed beforehand; a mixture fits neither
  // and returns false.
  if (blank_wrong_ > 0 && programmed_wrong_ == 0) {
    text_ << "cells not programmed, a failed or weak burn: ";
    put_differing_bits(text_, blank_wrong_);
    text_ << blank << " where " << (1 - blank) << " was meant";
    return true;
  }
  if (programmed_wrong_ > 0 && blank_wrong_ == 0) {
    text_ << "the chip was not " << (blank ? "erased" : "blank") << " before burning: ";
    put_differing_bits(text_, programmed_wrong_);
    text_ << (1 - blank) << " where " << blank << " was meant";
    return true;
  }
  return false;
}

}  // namespace

Diagnosis diagnose_readback(const ReadImage& read, const ReadBeyond& beyond,
                            const ExpectedImage& image) {
  return Diagnoser(read, beyond, image).run();
}

bool diagnose_repeats(const ReadImage& read, const ReadBeyond& beyond, const ExpectedImage& image,
                      std::string& text) {
  const std::uint64_t end = std::uint64_t{image.size} + beyond.bytes;
  // The bytes beyond must be kept in the read-back, fit inside it and end on a whole copy of the
  // image.
  if (image.size == 0 || beyond.bytes == 0 || !beyond.kept || end > read.size() ||
      end % image.size != 0)
    return false;
  if (beyond.ff == beyond.bytes || beyond.zero == beyond.bytes) return false;  // blank: said so
  for (std::uint64_t address = image.size; address < end; ++address) {
    const std::uint32_t at = static_cast<std::uint32_t>(address);
    // Only the bytes beyond the image are compared, so this can hold even when the first copy has
    // faults. An uncovered address ends it, as a repeat must be complete.
    if (!read.covered(at) || read.byte(at) != image.bytes[at % image.size]) return false;
  }
  std::ostringstream out;
  // A 2048-byte image followed by 6144 more bytes repeats 3 times, and the message names A11 as
  // the first line not decoded.
  const std::uint64_t times = beyond.bytes / image.size;
  out << "the " << beyond.bytes << " bytes beyond the image repeat it "
      << (times == 1 ? "once" : std::to_string(times) + " times")
      << ": the address lines from A" << address_lines(image.size)
      << " up are not decoded";
  text = out.str();
  return true;
}
