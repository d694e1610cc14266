// truth_table.h - a Boolean function of up to 16 address lines, one bit per address.
#ifndef FUSEMILL_LOGIC_TRUTH_TABLE_H
#define FUSEMILL_LOGIC_TRUTH_TABLE_H

#include <cstdint>
#include <ostream>

/// The values of a function of `inputs` address lines (0 to 16) at every
/// address: bit a of the table (bit a % 64 of word a / 64) is its value at
/// address a. A value type of 8 KiB. Only the first word_count() words are
/// in use; every bit at an address of 2^inputs or more is 0, and every
/// operation keeps it so.
class TruthTable {
 public:
  static constexpr unsigned MAX_INPUTS = 16;
  static constexpr unsigned WORDS = 1024;

  /// The function that is 0 everywhere. More than MAX_INPUTS counts as MAX_INPUTS.
  explicit TruthTable(unsigned inputs = 0);

  unsigned inputs() const { return inputs_; }
  /// The number of addresses, 2^inputs.
  std::uint32_t size() const { return std::uint32_t(1) << inputs_; }
  /// The words in use: 2^inputs / 64, at least 1.
  unsigned word_count() const { return inputs_ <= 6 ? 1 : 1u << (inputs_ - 6); }
  /// The bits of a word that hold addresses: all 64, or fewer below 6 inputs.
  std::uint64_t word_mask() const {
    return inputs_ >= 6 ? ~std::uint64_t(0) : (std::uint64_t(1) << (1u << inputs_)) - 1;
  }

  /// The value at an address below size().
  bool get(std::uint32_t address) const { return (words_[address >> 6] >> (address & 63)) & 1; }
  /// Sets the value at an address below size().
  void set(std::uint32_t address, bool value = true) {
    std::uint64_t bit = std::uint64_t(1) << (address & 63);
    if (value) {
      words_[address >> 6] |= bit;
    } else {
      words_[address >> 6] &= ~bit;
    }
  }

  /// The words, for loops over them; a caller that writes keeps the bits
  /// outside word_mask() and past word_count() 0.
  const std::uint64_t* words() const { return words_; }
  std::uint64_t* words() { return words_; }

 private:
  unsigned inputs_;
  std::uint64_t words_[WORDS];
};

/// Address by address; both tables have the same inputs (the left one's count
/// is kept).
TruthTable operator&(const TruthTable& a, const TruthTable& b);
TruthTable operator|(const TruthTable& a, const TruthTable& b);
TruthTable operator^(const TruthTable& a, const TruthTable& b);
/// The complement within the table's 2^inputs addresses.
TruthTable operator~(const TruthTable& a);
TruthTable& operator&=(TruthTable& a, const TruthTable& b);
TruthTable& operator|=(TruthTable& a, const TruthTable& b);
/// Equal inputs and equal values at every address.
bool operator==(const TruthTable& a, const TruthTable& b);
inline bool operator!=(const TruthTable& a, const TruthTable& b) { return !(a == b); }

/// The number of addresses where the function is 1.
std::uint32_t count_ones(const TruthTable& table);
/// Whether the function is 0 everywhere.
bool is_zero(const TruthTable& table);
/// Whether every 1 of `inner` is a 1 of `outer`.
bool is_within(const TruthTable& inner, const TruthTable& outer);
/// The function 1 everywhere.
TruthTable full_table(unsigned inputs);

/// Writes "N inputs:" and the addresses of the 1s in hexadecimal, the first
/// 32 of them and "..." after (for test messages).
std::ostream& operator<<(std::ostream& out, const TruthTable& table);

#endif
