// workload.cc - a seeded generator of sound RPN strings, and the sink.
#include "workload.h"

#include <cstring>
#include <random>
#include <string>

#include "support/hex_digits.h"

namespace {

// One string: operands, "&", "|" and "!" chosen at random while the budget
// still allows every open entry to be closed by a binary operator.
std::string make_string(std::mt19937& random, unsigned bits, unsigned budget, bool in_tokens,
                        unsigned data_bit) {
  const int operand_cost = in_tokens ? 1 : 2;
  const int data_cost = in_tokens ? 1 : 2;
  const int op_cost = 1;
  // Needs bits from 1 to 16, so that the index picks one hex digit; 16 gives "Af".
  std::string text = std::string("A") + LOWER_HEX_DIGITS[bits - 1];
  int depth = 1;
  // Sets aside the first operand and the closing D: 255 characters leave 251, 30 tokens leave 28.
  int left = static_cast<int>(budget) - data_cost - operand_cost;
  for (;;) {
    int weights[4] = {0, 0, 0, 0};  // operand, "&", "|", "!"
    // A new operand leaves depth + 1 entries, which need depth binary operators to close. At depth
    // 3 in characters, 5 left allows it and 4 doesn't.
    if (depth < 16 && left - operand_cost >= depth * op_cost) weights[0] = 10;
    if (depth >= 2 && left - op_cost >= (depth - 2) * op_cost) {
      weights[1] = 5;
      weights[2] = 4;
    }
    if (left - op_cost >= (depth - 1) * op_cost) weights[3] = 1;
    const int sum = weights[0] + weights[1] + weights[2] + weights[3];
    // From a budget that covers the reserved parts, this is reached only at depth 1 with nothing
    // left, so the text costs exactly its budget.
    if (sum == 0) break;
    int pick = static_cast<int>(random() % static_cast<unsigned>(sum));
    // With weights 10, 5, 4, 1 a pick of 17 drops to 7, then 2, and stops at "|"; a weight of 0 is
    // stepped over.
    int choice = 0;
    while (pick >= weights[choice]) pick -= weights[choice++];
    if (choice == 0) {
      text += 'A';
      text += LOWER_HEX_DIGITS[random() % bits];
      ++depth;
      left -= operand_cost;
      continue;
    }
    text += "&|!"[choice - 1];
    left -= op_cost;
    if (choice != 3) --depth;
  }
  text += 'D';
  text += static_cast<char>('0' + data_bit);
  return text;
}

}  // namespace

List<String> make_strings(unsigned count, unsigned bits, unsigned budget, bool in_tokens,
                          std::uint32_t seed) {
  std::mt19937 random(seed);
  List<String> strings;
  for (unsigned k = 0; k < count; ++k) {
    // One generator serves all the strings, so a larger count extends the list without changing
    // its start.
    strings.append(String(make_string(random, bits, budget, in_tokens, k % 8).c_str()));
  }
  return strings;
}

std::uint64_t total_length(const List<String>& strings) {
  std::uint64_t length = 0;
  for (auto* node = strings.head(); node; node = node->next) {
    length += std::strlen(node->element.text());
  }
  return length;
}
