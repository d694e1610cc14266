// cube.cc - products and covers measured and turned into tables.
#include "logic/cube.h"

#include "logic/cube_words.h"


unsigned Cube::literal_count() const { return ones_in(mask); }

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
  for_each_word(cube, table.word_count(), [&](unsigned index) {
    words[index] |= low;
    return true;
  });
}

TruthTable cover_table(const Cover& cover, unsigned inputs) {
  TruthTable table(inputs);
  for (Cover::Node* node = cover.head(); node; node = node->next) add_cube(table, node->element);
  return table;
}

bool cube_meets(Cube cube, const TruthTable& table) {
  std::uint64_t low = low_word(cube) & table.word_mask();
  const std::uint64_t* words = table.words();
  return !for_each_word(cube, table.word_count(), [&](unsigned index) { return (low & words[index]) == 0; });
}
