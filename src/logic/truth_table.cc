// truth_table.cc - the word loops of the table operations.
#include "logic/truth_table.h"

#include <cstring>

#include "logic/cube_words.h"

namespace {

// Runs the table operations 64 addresses at a time over the words in use. Bits past the last
// address are kept 0, which lets equality, counting and the zero test read whole words without
// masking them. AND and OR copy the left table and pass the copy to their compound forms.
int popcount(std::uint64_t word) { return ones_in(word); }

}  // namespace

// Clears the whole array, also the words past word_count(), because copying a table copies them
// too.
TruthTable::TruthTable(unsigned inputs) : inputs_(inputs > MAX_INPUTS ? MAX_INPUTS : inputs) {
  std::memset(words_, 0, sizeof words_);
}

TruthTable operator&(const TruthTable& a, const TruthTable& b) {
  TruthTable result = a;
  return result &= b;
}

TruthTable operator|(const TruthTable& a, const TruthTable& b) {
  TruthTable result = a;
  return result |= b;
}

TruthTable operator^(const TruthTable& a, const TruthTable& b) {
  TruthTable result = a;
  std::uint64_t* words = result.words();
  for (unsigned i = 0, n = a.word_count(); i < n; ++i) words[i] ^= b.words()[i];
  return result;
}

TruthTable operator~(const TruthTable& a) {
  TruthTable result = a;
  std::uint64_t* words = result.words();
  std::uint64_t mask = a.word_mask();
  // Inverting also sets the bits past the last address, so the mask clears them again: with 2
  // inputs the mask is 0xF, and 0x6 becomes 0x9.
  for (unsigned i = 0, n = a.word_count(); i < n; ++i) words[i] = ~words[i] & mask;
  return result;
}

TruthTable& operator&=(TruthTable& a, const TruthTable& b) {
  std::uint64_t* words = a.words();
  for (unsigned i = 0, n = a.word_count(); i < n; ++i) words[i] &= b.words()[i];
  return a;
}

TruthTable& operator|=(TruthTable& a, const TruthTable& b) {
  std::uint64_t* words = a.words();
  std::uint64_t mask = a.word_mask();
  for (unsigned i = 0, n = a.word_count(); i < n; ++i) words[i] |= b.words()[i] & mask;
  return a;
}

bool operator==(const TruthTable& a, const TruthTable& b) {
  if (a.inputs() != b.inputs()) return false;
  return std::memcmp(a.words(), b.words(), a.word_count() * sizeof(std::uint64_t)) == 0;
}

std::uint32_t count_ones(const TruthTable& table) {
  std::uint32_t ones = 0;
  for (unsigned i = 0, n = table.word_count(); i < n; ++i) ones += popcount(table.words()[i]);
  return ones;
}

bool is_zero(const TruthTable& table) {
  for (unsigned i = 0, n = table.word_count(); i < n; ++i) {
    if (table.words()[i]) return false;
  }
  return true;
}

bool is_within(const TruthTable& inner, const TruthTable& outer) {
  for (unsigned i = 0, n = inner.word_count(); i < n; ++i) {
    if (inner.words()[i] & ~outer.words()[i]) return false;
  }
  return true;
}

TruthTable full_table(unsigned inputs) {
  // The mask in operator~ sets the limit: 3 inputs give 0xFF in the one word.
  return ~TruthTable(inputs);
}

std::ostream& operator<<(std::ostream& out, const TruthTable& table) {
  out << table.inputs() << " inputs:";
  unsigned shown = 0;
  for (std::uint32_t address = 0; address < table.size(); ++address) {
    if (!table.get(address)) continue;
    // The count is tested before it is raised, so the 33rd 1 found writes the dots and ends the
    // scan.
    if (shown++ == 32) {
      out << " ...";
      break;
    }
    static const char DIGITS[] = "0123456789abcdef";
    out << ' ';
    bool started = false;
    // Four digits reach 0xFFFF, the highest address of 16 inputs. Leading zeros are skipped, but
    // the last digit is always written so that address 0 shows as "0".
    for (int shift = 12; shift >= 0; shift -= 4) {
      unsigned digit = (address >> shift) & 15;
      if (digit || started || shift == 0) {
        out << DIGITS[digit];
        started = true;
      }
    }
  }
  return out;
}
