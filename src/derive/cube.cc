// cube.cc - products and covers measured and turned into tables.
#include "derive/cube.h"

namespace {

// Bit a of LOW_PATTERN[i] is bit i of a, as in the table's own words.
constexpr std::uint64_t LOW_PATTERN[6] = {
    0xAAAAAAAAAAAAAAAAull, 0xCCCCCCCCCCCCCCCCull, 0xF0F0F0F0F0F0F0F0ull,
    0xFF00FF00FF00FF00ull, 0xFFFF0000FFFF0000ull, 0xFFFFFFFF00000000ull,
};

// The addresses of the product within one word: its literals on A0..A5.
std::uint64_t low_word(Cube cube) {
  std::uint64_t word = ~std::uint64_t(0);
  for (unsigned i = 0; i < 6; ++i) {
    if (!((cube.mask >> i) & 1)) continue;
    word &= ((cube.value >> i) & 1) ? LOW_PATTERN[i] : ~LOW_PATTERN[i];
  }
  return word;
}

// Calls visit(index) for every word of the table that holds addresses of
// the product, in rising order; stops early when visit returns false.
template <class Visit>
bool for_each_word(Cube cube, const TruthTable& table, Visit visit) {
  unsigned count = table.word_count();
  unsigned fixed = (cube.value >> 6) & (count - 1);
  unsigned free = ~(unsigned(cube.mask) >> 6) & (count - 1);
  unsigned subset = 0;
  do {
    if (!visit(fixed | subset)) return false;
    subset = (subset - free) & free;
  } while (subset != 0);
  return true;
}

}  // namespace

unsigned Cube::literal_count() const { return static_cast<unsigned>(__builtin_popcount(mask)); }

std::ostream& operator<<(std::ostream& out, Cube cube) {
  if (cube.mask == 0) return out << '1';
  static const char DIGITS[] = "0123456789abcdef";
  bool first = true;
  for (int i = 15; i >= 0; --i) {
    if (!((cube.mask >> i) & 1)) continue;
    if (!first) out << '&';
    first = false;
    if (!((cube.value >> i) & 1)) out << '!';
    out << 'A' << DIGITS[i];
  }
  return out;
}

std::size_t literal_count(const Cover& cover) {
  std::size_t literals = 0;
  for (Cover::Node* node = cover.head(); node; node = node->next) {
    literals += node->element.literal_count();
  }
  return literals;
}

TruthTable cube_table(Cube cube, unsigned inputs) {
  TruthTable table(inputs);
  add_cube(table, cube);
  return table;
}

void add_cube(TruthTable& table, Cube cube) {
  std::uint64_t low = low_word(cube) & table.word_mask();
  std::uint64_t* words = table.words();
  for_each_word(cube, table, [&](unsigned index) {
    words[index] |= low;
    return true;
  });
}

TruthTable cover_table(const Cover& cover, unsigned inputs) {
  TruthTable table(inputs);
  for (Cover::Node* node = cover.head(); node; node = node->next) add_cube(table, node->element);
  return table;
}

bool cube_within(Cube cube, const TruthTable& table) {
  std::uint64_t low = low_word(cube) & table.word_mask();
  const std::uint64_t* words = table.words();
  return for_each_word(cube, table, [&](unsigned index) { return (low & ~words[index]) == 0; });
}

bool cube_meets(Cube cube, const TruthTable& table) {
  std::uint64_t low = low_word(cube) & table.word_mask();
  const std::uint64_t* words = table.words();
  return !for_each_word(cube, table, [&](unsigned index) { return (low & words[index]) == 0; });
}
