// exact.cc - primes by the ternary table of implicants, and the covering
// problem over them: essentials, dominance, then branch and bound.
#include "logic/exact.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "logic/cube_words.h"

namespace {

template <class T>
using Array = std::vector<T, HeapAllocator<T>>;

// A cube's cost: a cube outweighs any count of literals.
constexpr std::uint64_t CUBE_COST = std::uint64_t(1) << 20;

std::uint64_t cost_of(Cube cube) { return CUBE_COST + cube.literal_count(); }

// Calls visit(address) for every address of the cube among the table's.
template <class Visit>
void for_each_address(Cube cube, const TruthTable& table, Visit visit) {
  std::uint64_t low = low_word(cube) & table.word_mask();
  const std::uint64_t* words = table.words();
  for_each_word(cube, table.word_count(), [&](unsigned index) {
    std::uint64_t bits = words[index] & low;
    while (bits) {
      unsigned bit = static_cast<unsigned>(__builtin_ctzll(bits));
      bits &= bits - 1;
      visit((index << 6) | bit);
    }
    return true;
  });
}

inline unsigned ones(std::uint64_t word) { return static_cast<unsigned>(ones_in(word)); }

// Calls visit(i) for every bit i set in both lines (of live.size() words).
template <class Visit>
void for_each_member(const std::uint64_t* line, const Array<std::uint64_t>& live, Visit visit) {
  for (std::size_t i = 0; i < live.size(); ++i) {
    std::uint64_t bits = line[i] & live[i];
    while (bits) {
      visit(i * 64 + static_cast<std::size_t>(__builtin_ctzll(bits)));
      bits &= bits - 1;
    }
  }
}

// Bit sets of rows or columns, as runs of words.
struct BitMatrix {
  std::size_t words = 0;
  Array<std::uint64_t> bits;

  void size(std::size_t lines, std::size_t width) {
    words = (width + 63) / 64;
    bits.assign(lines * words, 0);
  }
  std::uint64_t* line(std::size_t i) { return &bits[i * words]; }
  const std::uint64_t* line(std::size_t i) const { return &bits[i * words]; }
  static void set(std::uint64_t* line, std::size_t bit) { line[bit >> 6] |= std::uint64_t(1) << (bit & 63); }
  static bool get(const std::uint64_t* line, std::size_t bit) { return (line[bit >> 6] >> (bit & 63)) & 1; }
};

// The search over the cyclic core: rows still to cover, columns to choose.
class CoverSearch {
 public:
  CoverSearch(const BitMatrix& column_rows, const BitMatrix& row_columns,
              const Array<std::uint64_t>& column_cost, std::size_t rows, std::size_t steps)
      : column_rows_(column_rows), row_columns_(row_columns), column_cost_(column_cost),
        rows_(rows), columns_(column_cost.size()), steps_left_(steps) {
    row_order_.resize(rows);
    row_weight_.resize(rows);
    for (std::size_t r = 0; r < rows; ++r) {
      row_order_[r] = r;
      row_weight_[r] = count(row_columns_.line(r), row_columns_.words);
    }
    std::stable_sort(row_order_.begin(), row_order_.end(),
                     [&](std::size_t a, std::size_t b) { return row_weight_[a] < row_weight_[b]; });
  }

  // Finds a cheaper choice than `bound` (the cost of the core's part of the
  // best cover so far); false when the steps ran out first.
  bool run(std::uint64_t bound) {
    best_cost_ = bound;
    greedy(false);
    greedy(true);
    Array<std::uint64_t> uncovered(column_rows_.words, 0);
    for (std::size_t r = 0; r < rows_; ++r) BitMatrix::set(uncovered.data(), r);
    Array<std::uint64_t> excluded(row_columns_.words, 0);
    Array<std::size_t> chosen;
    search(uncovered, excluded, chosen, 0);
    return !aborted_;
  }

  // A quick cover to bound the search: each time the column that covers the
  // most open rows, among all (`thinnest` false) or among those of the open
  // row with the fewest columns; then the columns that turned out unneeded
  // are dropped, the last chosen first.
  void greedy(bool thinnest) {
    std::size_t row_words = column_rows_.words;
    Array<std::uint64_t> uncovered(row_words, 0);
    for (std::size_t r = 0; r < rows_; ++r) BitMatrix::set(uncovered.data(), r);
    Array<std::size_t> chosen;
    std::uint64_t cost = 0;
    for (;;) {
      std::size_t row = rows_;
      if (thinnest) {
        std::size_t fewest = columns_ + 1;
        for (std::size_t r = 0; r < rows_; ++r) {
          if (BitMatrix::get(uncovered.data(), r) && row_weight_[r] < fewest) {
            row = r;
            fewest = row_weight_[r];
          }
        }
      } else {
        for (std::size_t i = 0; i < row_words && row == rows_; ++i) {
          if (uncovered[i]) row = i * 64 + static_cast<std::size_t>(__builtin_ctzll(uncovered[i]));
        }
      }
      if (row == rows_) break;
      std::size_t pick = columns_, pick_gain = 0;
      for (std::size_t c = 0; c < columns_; ++c) {
        if (thinnest && !BitMatrix::get(row_columns_.line(row), c)) continue;
        const std::uint64_t* rows = column_rows_.line(c);
        std::size_t gain = 0;
        for (std::size_t i = 0; i < row_words; ++i) gain += ones(rows[i] & uncovered[i]);
        if (gain > pick_gain || (gain == pick_gain && gain > 0 && column_cost_[c] < column_cost_[pick])) {
          pick = c;
          pick_gain = gain;
        }
      }
      if (pick == columns_) return;  // cannot happen: every row has a column
      steps_used(columns_ * row_words / 8 + 1);
      chosen.push_back(pick);
      cost += column_cost_[pick];
      const std::uint64_t* rows = column_rows_.line(pick);
      for (std::size_t i = 0; i < row_words; ++i) uncovered[i] &= ~rows[i];
    }
    // Drop what the others cover, last chosen first.
    Array<std::uint32_t> holders(rows_, 0);
    for (std::size_t c : chosen) {
      for (std::size_t r = 0; r < rows_; ++r) holders[r] += BitMatrix::get(column_rows_.line(c), r);
    }
    for (std::size_t k = chosen.size(); k-- > 0;) {
      const std::uint64_t* rows = column_rows_.line(chosen[k]);
      bool needed = false;
      for (std::size_t r = 0; r < rows_ && !needed; ++r) needed = BitMatrix::get(rows, r) && holders[r] == 1;
      if (needed) continue;
      for (std::size_t r = 0; r < rows_; ++r) holders[r] -= BitMatrix::get(rows, r);
      cost -= column_cost_[chosen[k]];
      chosen.erase(chosen.begin() + static_cast<std::ptrdiff_t>(k));
    }
    if (cost < best_cost_) {
      best_cost_ = cost;
      best_ = chosen;
      found_ = true;
    }
  }

  bool found() const { return found_; }
  const Array<std::size_t>& best() const { return best_; }

 private:
  static std::size_t count(const std::uint64_t* line, std::size_t words) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < words; ++i) n += static_cast<std::size_t>(ones_in(line[i]));
    return n;
  }

  // Rows pairwise without a common open column: each needs a cube of its own.
  std::size_t independent_rows(const Array<std::uint64_t>& uncovered,
                               const Array<std::uint64_t>& excluded, Array<std::uint64_t>& used) {
    std::fill(used.begin(), used.end(), 0);
    std::size_t n = 0;
    std::size_t words = row_columns_.words;
    for (std::size_t r : row_order_) {
      if (!BitMatrix::get(uncovered.data(), r)) continue;
      const std::uint64_t* columns = row_columns_.line(r);
      bool clash = false;
      for (std::size_t i = 0; i < words && !clash; ++i) clash = (columns[i] & ~excluded[i] & used[i]) != 0;
      if (clash) continue;
      for (std::size_t i = 0; i < words; ++i) used[i] |= columns[i] & ~excluded[i];
      ++n;
    }
    steps_used(rows_ * words / 8 + 1);
    return n;
  }

  void steps_used(std::size_t n) {
    if (steps_left_ < n) {
      aborted_ = true;
      steps_left_ = 0;
    } else {
      steps_left_ -= n;
    }
  }

  // Whether line a, less the bits of `out`, is within line b.
  static bool within_but(const std::uint64_t* a, const std::uint64_t* out, const std::uint64_t* b,
                         std::size_t words) {
    for (std::size_t i = 0; i < words; ++i) {
      if (a[i] & ~out[i] & ~b[i]) return false;
    }
    return true;
  }
  static bool within_also(const std::uint64_t* a, const std::uint64_t* also, const std::uint64_t* b,
                          std::size_t words) {
    for (std::size_t i = 0; i < words; ++i) {
      if (a[i] & also[i] & ~b[i]) return false;
    }
    return true;
  }

  // At a node: takes the columns that alone can still cover a row, drops
  // the rows that cover another row's columns (covering that one covers
  // them) and the columns whose open rows a no dearer column holds; until
  // none applies. False when some row can no longer be covered or the
  // cost has reached the best.
  bool shrink(Array<std::uint64_t>& uncovered, Array<std::uint64_t>& excluded,
              Array<std::size_t>& chosen, std::uint64_t& cost) {
    std::size_t row_words = column_rows_.words, column_words = row_columns_.words;
    for (bool changed = true; changed && !aborted_;) {
      changed = false;
      for (std::size_t r = 0; r < rows_; ++r) {
        if (!BitMatrix::get(uncovered.data(), r)) continue;
        const std::uint64_t* columns = row_columns_.line(r);
        std::size_t open = 0, only = 0;
        for (std::size_t i = 0; i < column_words && open < 2; ++i) {
          std::uint64_t bits = columns[i] & ~excluded[i];
          if (!bits) continue;
          open += ones_in(bits);
          only = i * 64 + static_cast<std::size_t>(__builtin_ctzll(bits));
        }
        if (open == 0) return false;
        if (open > 1) continue;
        chosen.push_back(only);
        cost += column_cost_[only];
        const std::uint64_t* rows = column_rows_.line(only);
        for (std::size_t i = 0; i < row_words; ++i) uncovered[i] &= ~rows[i];
        BitMatrix::set(excluded.data(), only);
        changed = true;
      }
      steps_used(rows_ * column_words / 8 + 1);
      if (cost >= best_cost_) return false;
      for (std::size_t r = 0; r < rows_; ++r) {
        if (!BitMatrix::get(uncovered.data(), r)) continue;
        const std::uint64_t* mine = row_columns_.line(r);
        std::size_t first = columns_;
        for (std::size_t i = 0; i < column_words && first == columns_; ++i) {
          std::uint64_t bits = mine[i] & ~excluded[i];
          if (bits) first = i * 64 + static_cast<std::size_t>(__builtin_ctzll(bits));
        }
        const std::uint64_t* others = column_rows_.line(first);
        for (std::size_t i = 0; i < row_words; ++i) {
          std::uint64_t bits = others[i] & uncovered[i];
          while (bits) {
            std::size_t other = i * 64 + static_cast<std::size_t>(__builtin_ctzll(bits));
            bits &= bits - 1;
            if (other == r) continue;
            const std::uint64_t* theirs = row_columns_.line(other);
            steps_used(column_words / 8 + 1);
            if (!within_but(mine, excluded.data(), theirs, column_words)) continue;
            if (other < r && within_but(theirs, excluded.data(), mine, column_words)) continue;
            uncovered[other >> 6] &= ~(std::uint64_t(1) << (other & 63));
            changed = true;
          }
        }
      }
      for (std::size_t c = 0; c < columns_; ++c) {
        if (BitMatrix::get(excluded.data(), c)) continue;
        const std::uint64_t* mine = column_rows_.line(c);
        std::size_t first = rows_;
        for (std::size_t i = 0; i < row_words && first == rows_; ++i) {
          std::uint64_t bits = mine[i] & uncovered[i];
          if (bits) first = i * 64 + static_cast<std::size_t>(__builtin_ctzll(bits));
        }
        if (first == rows_) {
          BitMatrix::set(excluded.data(), c);  // covers nothing open
          continue;
        }
        const std::uint64_t* others = row_columns_.line(first);
        bool dominated = false;
        for (std::size_t i = 0; i < column_words && !dominated; ++i) {
          std::uint64_t bits = others[i] & ~excluded[i];
          while (bits && !dominated) {
            std::size_t other = i * 64 + static_cast<std::size_t>(__builtin_ctzll(bits));
            bits &= bits - 1;
            if (other == c || column_cost_[other] > column_cost_[c]) continue;
            const std::uint64_t* theirs = column_rows_.line(other);
            steps_used(row_words / 8 + 1);
            if (!within_also(mine, uncovered.data(), theirs, row_words)) continue;
            if (other > c && column_cost_[other] == column_cost_[c] &&
                within_also(theirs, uncovered.data(), mine, row_words)) {
              continue;  // equal: the later one goes
            }
            dominated = true;
          }
        }
        if (dominated) {
          BitMatrix::set(excluded.data(), c);
          changed = true;
        }
      }
    }
    return !aborted_;
  }

  void search(const Array<std::uint64_t>& given, Array<std::uint64_t>& excluded,
              Array<std::size_t>& chosen, std::uint64_t cost) {
    if (aborted_) return;
    std::size_t chosen_before = chosen.size();
    Array<std::uint64_t> saved = excluded;
    Array<std::uint64_t> uncovered = given;
    if (!shrink(uncovered, excluded, chosen, cost)) {
      chosen.resize(chosen_before);
      excluded = saved;
      return;
    }
    search_shrunk(uncovered, excluded, chosen, cost);
    chosen.resize(chosen_before);
    excluded = saved;
  }

  void search_shrunk(const Array<std::uint64_t>& uncovered, Array<std::uint64_t>& excluded,
                     Array<std::size_t>& chosen, std::uint64_t cost) {
    std::size_t row_words = column_rows_.words, column_words = row_columns_.words;
    // The uncovered row with the fewest open columns; none left: a cover.
    std::size_t pick = rows_, pick_open = columns_ + 1;
    for (std::size_t r : row_order_) {
      if (!BitMatrix::get(uncovered.data(), r)) continue;
      const std::uint64_t* columns = row_columns_.line(r);
      std::size_t open = 0;
      for (std::size_t i = 0; i < column_words; ++i) {
        open += static_cast<std::size_t>(ones_in(columns[i] & ~excluded[i]));
      }
      if (open < pick_open) {
        pick = r;
        pick_open = open;
        if (open <= 1) break;
      }
    }
    steps_used(rows_ / 4 + 1);
    if (pick == rows_) {
      if (cost < best_cost_) {
        best_cost_ = cost;
        best_ = chosen;
        found_ = true;
      }
      return;
    }
    if (pick_open == 0) return;  // a row no open column covers
    Array<std::uint64_t> used(column_words);
    std::size_t bound = independent_rows(uncovered, excluded, used);
    if (cost + bound * CUBE_COST >= best_cost_) return;
    // The row's open columns, those covering the most first.
    Array<std::pair<std::size_t, std::size_t>> options;
    const std::uint64_t* columns = row_columns_.line(pick);
    for (std::size_t c = 0; c < columns_; ++c) {
      if (!BitMatrix::get(columns, c) || BitMatrix::get(excluded.data(), c)) continue;
      const std::uint64_t* rows = column_rows_.line(c);
      std::size_t gain = 0;
      for (std::size_t i = 0; i < row_words; ++i) {
        gain += static_cast<std::size_t>(ones_in(rows[i] & uncovered[i]));
      }
      options.push_back({c, gain});
    }
    std::stable_sort(options.begin(), options.end(), [&](const std::pair<std::size_t, std::size_t>& a,
                                                         const std::pair<std::size_t, std::size_t>& b) {
      if (a.second != b.second) return a.second > b.second;
      return column_cost_[a.first] < column_cost_[b.first];
    });
    Array<std::uint64_t> rest(row_words);
    Array<std::uint64_t> saved = excluded;
    for (const auto& option : options) {
      std::size_t c = option.first;
      const std::uint64_t* rows = column_rows_.line(c);
      for (std::size_t i = 0; i < row_words; ++i) rest[i] = uncovered[i] & ~rows[i];
      chosen.push_back(c);
      search(rest, excluded, chosen, cost + column_cost_[c]);
      chosen.pop_back();
      if (aborted_) break;
      // Every cover with this column has been seen: the next branches go without it.
      BitMatrix::set(excluded.data(), c);
    }
    excluded = saved;
  }

  const BitMatrix& column_rows_;
  const BitMatrix& row_columns_;
  const Array<std::uint64_t>& column_cost_;
  std::size_t rows_;
  std::size_t columns_;
  std::size_t steps_left_;
  bool aborted_ = false;
  bool found_ = false;
  std::uint64_t best_cost_ = 0;
  Array<std::size_t> best_;
  Array<std::size_t> row_order_;
  Array<std::size_t> row_weight_;
};

}  // namespace

bool all_primes(const TruthTable& need, const TruthTable& off, std::size_t limit,
                CubeArray& primes) {
  primes.clear();
  unsigned n = need.inputs();
  if (n > PRIMES_MAX_INPUTS) return false;
  std::uint32_t power[PRIMES_MAX_INPUTS + 1];
  power[0] = 1;
  for (unsigned i = 1; i <= n; ++i) power[i] = power[i - 1] * 3;
  std::uint32_t cells = power[n];
  // For each cube, by its ternary digits (0, 1, or 2 for a line left out):
  // whether it misses `off` (MISSES) and whether it holds a 1 of `need`
  // (HOLDS). A cube with a line left out is its two halves joined.
  constexpr std::uint8_t MISSES = 1, HOLDS = 2;
  Array<std::uint8_t> cube_flags(cells, 0);
  std::uint8_t* flags = cube_flags.data();
  for (std::uint32_t address = 0; address < need.size(); ++address) {
    std::uint32_t cell = 0;
    for (unsigned i = 0; i < n; ++i) {
      if ((address >> i) & 1) cell += power[i];
    }
    flags[cell] = static_cast<std::uint8_t>((off.get(address) ? 0 : MISSES) |
                                            (need.get(address) ? HOLDS : 0));
  }
  for (unsigned line = 0; line < n; ++line) {
    std::uint32_t p = power[line];
    for (std::uint32_t high = 0; high < cells; high += 3 * p) {
      const std::uint8_t* __restrict zero = flags + high;
      const std::uint8_t* __restrict one = zero + p;
      std::uint8_t* __restrict both = flags + high + 2 * p;
      for (std::uint32_t low = 0; low < p; ++low) {
        std::uint8_t a = zero[low], b = one[low];
        both[low] = static_cast<std::uint8_t>((a & b & MISSES) | ((a | b) & HOLDS));
      }
    }
  }
  unsigned digit[PRIMES_MAX_INPUTS] = {};
  for (std::uint32_t cell = 0; cell < cells; ++cell) {
    if (cell) {
      for (unsigned i = 0; i < n; ++i) {
        if (++digit[i] < 3) break;
        digit[i] = 0;
      }
    }
    if (flags[cell] != (MISSES | HOLDS)) continue;
    bool prime = true;
    unsigned value = 0, mask = 0;
    for (unsigned i = 0; i < n && prime; ++i) {
      if (digit[i] == 2) continue;
      if (flags[cell + (2 - digit[i]) * power[i]] & MISSES) prime = false;
      mask |= 1u << i;
      if (digit[i] == 1) value |= 1u << i;
    }
    if (!prime) continue;
    if (primes.size() == limit) return false;
    primes.push_back(Cube(static_cast<std::uint16_t>(value), static_cast<std::uint16_t>(mask)));
  }
  return true;
}

bool exact_cover(const CubeArray& primes, const TruthTable& need, std::size_t steps,
                 CubeArray& cover) {
  // Rows: the 1s of `need`; each prime's rows, and how many primes hold each.
  Array<std::int32_t> row_of(need.size(), -1);
  std::size_t rows = 0;
  for (std::uint32_t address = 0; address < need.size(); ++address) {
    if (need.get(address)) row_of[address] = static_cast<std::int32_t>(rows++);
  }
  Array<std::uint32_t> holders(rows, 0);
  Array<std::uint32_t> first(primes.size() + 1, 0);
  Array<std::uint32_t> held;
  for (std::size_t p = 0; p < primes.size(); ++p) {
    for_each_address(primes[p], need, [&](std::uint32_t address) {
      held.push_back(static_cast<std::uint32_t>(row_of[address]));
      ++holders[static_cast<std::size_t>(row_of[address])];
    });
    first[p + 1] = static_cast<std::uint32_t>(held.size());
  }
  // Essential primes: the only holders of some row.
  Array<char> essential(primes.size(), 0), covered(rows, 0);
  for (std::size_t p = 0; p < primes.size(); ++p) {
    for (std::uint32_t k = first[p]; k < first[p + 1]; ++k) {
      if (holders[held[k]] == 1) essential[p] = 1;
    }
  }
  CubeArray taken;
  std::uint64_t taken_cost = 0;
  for (std::size_t p = 0; p < primes.size(); ++p) {
    if (!essential[p]) continue;
    taken.push_back(primes[p]);
    taken_cost += cost_of(primes[p]);
    for (std::uint32_t k = first[p]; k < first[p + 1]; ++k) covered[held[k]] = 1;
  }
  std::uint64_t bound = 0;
  for (Cube cube : cover) bound += cost_of(cube);
  // The core: rows no essential prime holds, the other primes holding them.
  Array<std::int32_t> core_row(rows, -1);
  std::size_t core_rows = 0;
  for (std::size_t r = 0; r < rows; ++r) {
    if (!covered[r]) core_row[r] = static_cast<std::int32_t>(core_rows++);
  }
  if (core_rows == 0) {
    if (taken_cost < bound) cover = taken;
    return true;
  }
  if (taken_cost >= bound) return true;  // the essentials alone cost as much
  Array<std::size_t> core_column;
  for (std::size_t p = 0; p < primes.size(); ++p) {
    if (essential[p]) continue;
    for (std::uint32_t k = first[p]; k < first[p + 1]; ++k) {
      if (!covered[held[k]]) {
        core_column.push_back(p);
        break;
      }
    }
  }
  // Shrink the core: drop a column whose rows another no dearer column
  // holds, a row that holds every column of another row (covering that
  // one covers it), and take a column that alone holds a row; until none
  // applies.
  std::size_t columns = core_column.size();
  if (core_rows * columns > (std::size_t(1) << 26)) return false;
  BitMatrix column_rows, row_columns;
  column_rows.size(columns, core_rows);
  row_columns.size(core_rows, columns);
  Array<std::uint64_t> column_cost(columns);
  for (std::size_t c = 0; c < columns; ++c) {
    std::size_t p = core_column[c];
    column_cost[c] = cost_of(primes[p]);
    for (std::uint32_t k = first[p]; k < first[p + 1]; ++k) {
      std::int32_t r = core_row[held[k]];
      if (r < 0) continue;
      BitMatrix::set(column_rows.line(c), static_cast<std::size_t>(r));
      BitMatrix::set(row_columns.line(static_cast<std::size_t>(r)), c);
    }
  }
  Array<std::uint64_t> live_rows(column_rows.words, 0), live_columns(row_columns.words, 0);
  for (std::size_t r = 0; r < core_rows; ++r) BitMatrix::set(live_rows.data(), r);
  for (std::size_t c = 0; c < columns; ++c) BitMatrix::set(live_columns.data(), c);
  auto kill = [](Array<std::uint64_t>& live, std::size_t i) {
    live[i >> 6] &= ~(std::uint64_t(1) << (i & 63));
  };
  // Whether line a (within `live`) is within line b.
  auto within = [](const std::uint64_t* a, const std::uint64_t* b, const Array<std::uint64_t>& live) {
    for (std::size_t i = 0; i < live.size(); ++i) {
      if (a[i] & live[i] & ~b[i]) return false;
    }
    return true;
  };
  // The live member of a line with the fewest live members in the other matrix.
  auto thinnest = [](const std::uint64_t* line, const Array<std::uint64_t>& live,
                     const BitMatrix& other, const Array<std::uint64_t>& other_live) {
    std::size_t best = static_cast<std::size_t>(-1), best_count = static_cast<std::size_t>(-1);
    for (std::size_t i = 0; i < live.size(); ++i) {
      std::uint64_t bits = line[i] & live[i];
      while (bits) {
        std::size_t k = i * 64 + static_cast<std::size_t>(__builtin_ctzll(bits));
        bits &= bits - 1;
        const std::uint64_t* members = other.line(k);
        std::size_t n = 0;
        for (std::size_t j = 0; j < other_live.size(); ++j) {
          n += static_cast<std::size_t>(ones_in(members[j] & other_live[j]));
        }
        if (n < best_count) {
          best = k;
          best_count = n;
        }
      }
    }
    return best;
  };
  std::size_t work = 0;
  // Shrinking gets as much work as the search after it; the search shrinks
  // every node again, so what is cut short here is done there.
  std::size_t shrink_steps = steps;
  for (bool changed = true; changed && work < shrink_steps;) {
    changed = false;
    for (std::size_t r = 0; r < core_rows; ++r) {
      if (!BitMatrix::get(live_rows.data(), r)) continue;
      const std::uint64_t* mine = row_columns.line(r);
      std::size_t c = thinnest(mine, live_columns, column_rows, live_rows);
      if (c == static_cast<std::size_t>(-1)) return false;  // cannot happen: every row has a holder
      work += live_columns.size() * 4;
      const std::uint64_t* others = column_rows.line(c);
      for_each_member(others, live_rows, [&](std::size_t other) {
        if (other == r) return;
        const std::uint64_t* theirs = row_columns.line(other);
        work += live_columns.size();
        // Equal rows: the later one goes.
        if (within(mine, theirs, live_columns) && (other > r || !within(theirs, mine, live_columns))) {
          kill(live_rows, other);
          changed = true;
        }
      });
    }
    for (std::size_t c = 0; c < columns; ++c) {
      if (!BitMatrix::get(live_columns.data(), c)) continue;
      const std::uint64_t* mine = column_rows.line(c);
      std::size_t r = thinnest(mine, live_rows, row_columns, live_columns);
      if (r == static_cast<std::size_t>(-1)) {
        kill(live_columns, c);  // holds no live row
        changed = true;
        continue;
      }
      work += live_rows.size() * 4;
      const std::uint64_t* others = row_columns.line(r);
      bool dominated = false;
      for_each_member(others, live_columns, [&](std::size_t other) {
        if (dominated || other == c || column_cost[other] > column_cost[c]) return;
        const std::uint64_t* theirs = column_rows.line(other);
        work += live_rows.size();
        bool equal = column_cost[other] == column_cost[c] && within(theirs, mine, live_rows);
        if (within(mine, theirs, live_rows) && (!equal || other < c)) dominated = true;
      });
      if (dominated) {
        kill(live_columns, c);
        changed = true;
      }
    }
    for (std::size_t r = 0; r < core_rows; ++r) {
      if (!BitMatrix::get(live_rows.data(), r)) continue;
      const std::uint64_t* mine = row_columns.line(r);
      std::size_t holders_left = 0, only = 0;
      for (std::size_t i = 0; i < live_columns.size() && holders_left < 2; ++i) {
        std::uint64_t bits = mine[i] & live_columns[i];
        holders_left += static_cast<std::size_t>(ones_in(bits));
        if (bits) only = i * 64 + static_cast<std::size_t>(__builtin_ctzll(bits));
      }
      if (holders_left != 1) continue;
      taken.push_back(primes[core_column[only]]);
      taken_cost += column_cost[only];
      const std::uint64_t* held_rows = column_rows.line(only);
      for (std::size_t i = 0; i < live_rows.size(); ++i) live_rows[i] &= ~held_rows[i];
      kill(live_columns, only);
      changed = true;
    }
  }
  if (taken_cost >= bound) return work < shrink_steps;
  // What is left, renumbered.
  Array<std::size_t> left_rows, left_columns;
  for (std::size_t r = 0; r < core_rows; ++r) {
    if (BitMatrix::get(live_rows.data(), r)) left_rows.push_back(r);
  }
  if (left_rows.empty()) {
    cover = taken;
    return work < shrink_steps;
  }
  for (std::size_t c = 0; c < columns; ++c) {
    if (BitMatrix::get(live_columns.data(), c)) left_columns.push_back(c);
  }
  BitMatrix core_column_rows, core_row_columns;
  core_column_rows.size(left_columns.size(), left_rows.size());
  core_row_columns.size(left_rows.size(), left_columns.size());
  Array<std::uint64_t> core_cost(left_columns.size());
  for (std::size_t j = 0; j < left_columns.size(); ++j) {
    core_cost[j] = column_cost[left_columns[j]];
    for (std::size_t i = 0; i < left_rows.size(); ++i) {
      if (!BitMatrix::get(column_rows.line(left_columns[j]), left_rows[i])) continue;
      BitMatrix::set(core_column_rows.line(j), i);
      BitMatrix::set(core_row_columns.line(i), j);
    }
  }
  CoverSearch search(core_column_rows, core_row_columns, core_cost, left_rows.size(), steps);
  bool finished = search.run(bound - taken_cost) && work < shrink_steps;
  if (search.found()) {
    for (std::size_t j : search.best()) taken.push_back(primes[core_column[left_columns[j]]]);
    cover = taken;
  }
  return finished;
}
