// cover_search.cc - the covering problem by branch and bound, every node reduced alike.
#include "logic/cover_search.h"

#include <algorithm>
#include <utility>

#include "logic/cube_words.h"

namespace {

typedef HeapArray<std::uint64_t> Bits;
typedef HeapArray<std::size_t> Indices;

constexpr std::size_t NONE = static_cast<std::size_t>(-1);

bool has(const std::uint64_t* line, std::size_t i) { return (line[i >> 6] >> (i & 63)) & 1; }
void put(std::uint64_t* line, std::size_t i) { line[i >> 6] |= std::uint64_t(1) << (i & 63); }
void drop(std::uint64_t* line, std::size_t i) { line[i >> 6] &= ~(std::uint64_t(1) << (i & 63)); }

std::size_t lowest(std::uint64_t bits) { return static_cast<std::size_t>(__builtin_ctzll(bits)); }

// The bits of `line` within `mask`.
std::size_t count_within(const std::uint64_t* line, const std::uint64_t* mask, std::size_t words) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < words; ++i) n += ones_in(line[i] & mask[i]);
  return n;
}

// Whether line a, within `mask`, is within line b.
bool within(const std::uint64_t* a, const std::uint64_t* b, const std::uint64_t* mask,
            std::size_t words) {
  for (std::size_t i = 0; i < words; ++i) {
    if (a[i] & mask[i] & ~b[i]) return false;
  }
  return true;
}

// The lowest bit of `line` within `mask`; NONE for none.
std::size_t first_within(const std::uint64_t* line, const std::uint64_t* mask, std::size_t words) {
  for (std::size_t i = 0; i < words; ++i) {
    if (line[i] & mask[i]) return i * 64 + lowest(line[i] & mask[i]);
  }
  return NONE;
}

// Calls visit(i) for every bit i of `line` within `mask`, rising, until it returns false.
template <class Visit>
void for_each_bit(const std::uint64_t* line, const std::uint64_t* mask, std::size_t words,
                  Visit visit) {
  for (std::size_t i = 0; i < words; ++i) {
    for (std::uint64_t bits = line[i] & mask[i]; bits; bits &= bits - 1) {
      if (!visit(i * 64 + lowest(bits))) return;
    }
  }
}

// Bits 0 to count - 1 set.
Bits first_bits(std::size_t count, std::size_t words) {
  Bits bits(words, 0);
  for (std::size_t i = 0; i < count; ++i) put(bits.data(), i);
  return bits;
}

// A node of the search: the rows still to cover, the columns still to
// choose from, and the columns chosen with their cost.
struct Node {
  Bits open;
  Bits live;
  Indices chosen;
  std::uint64_t cost = 0;
};

class Search {
 public:
  Search(const CoverMatrix& matrix, std::uint64_t bound, std::size_t steps)
      : m_(matrix), rows_(matrix.rows()), columns_(matrix.columns()), steps_left_(steps),
        best_cost_(bound), used_(matrix.column_words()) {
    unit_ = columns_ > 0 ? m_.cost(0) : 1;
    for (std::size_t c = 1; c < columns_; ++c) unit_ = std::min(unit_, m_.cost(c));
    row_order_.resize(rows_);
    row_weight_.resize(rows_);
    const Bits every = first_bits(columns_, m_.column_words());
    for (std::size_t r = 0; r < rows_; ++r) {
      row_order_[r] = r;
      row_weight_[r] = count_within(m_.row_columns(r), every.data(), m_.column_words());
    }
    std::stable_sort(row_order_.begin(), row_order_.end(),
                     [&](std::size_t a, std::size_t b) { return row_weight_[a] < row_weight_[b]; });
  }

  // Every row open, every column to choose from.
  Node root() const {
    Node node;
    node.open = first_bits(rows_, m_.row_words());
    node.live = first_bits(columns_, m_.column_words());
    return node;
  }

  // Reduces the node until nothing changes: the column that alone covers a
  // row is taken; a row whose columns include another row's goes, since
  // covering that one covers it; a column whose open rows a no dearer
  // column covers goes. Of two equal rows or columns, the later goes. What
  // a row or a column can dominate shares each of its members, so only
  // those holding its first member are compared. False when no cover below
  // the best is left here; where the steps run out, what is done stands.
  bool reduce(Node& node) {
    const std::size_t row_words = m_.row_words(), column_words = m_.column_words();
    std::uint64_t* open = node.open.data();
    std::uint64_t* live = node.live.data();
    for (bool changed = true; changed && !aborted_;) {
      changed = false;
      for (std::size_t r = 0; r < rows_; ++r) {
        if (!has(open, r)) continue;
        const std::uint64_t* columns = m_.row_columns(r);
        std::size_t left = 0, only = 0;
        for (std::size_t i = 0; i < column_words && left < 2; ++i) {
          const std::uint64_t bits = columns[i] & live[i];
          if (!bits) continue;
          left += ones_in(bits);
          only = i * 64 + lowest(bits);
        }
        if (left == 0) return false;
        if (left > 1) continue;
        take(node, only);
        changed = true;
      }
      steps_used(rows_ * column_words / 8 + 1);
      if (node.cost >= best_cost_) return false;
      for (std::size_t r = 0; r < rows_; ++r) {
        if (!has(open, r)) continue;
        const std::uint64_t* mine = m_.row_columns(r);
        const std::size_t pivot = first_within(mine, live, column_words);
        if (pivot == NONE) continue;
        for_each_bit(m_.column_rows(pivot), open, row_words, [&](std::size_t other) {
          if (other == r) return true;
          const std::uint64_t* theirs = m_.row_columns(other);
          steps_used(column_words / 8 + 1);
          if (!within(mine, theirs, live, column_words)) return true;
          if (other < r && within(theirs, mine, live, column_words)) return true;
          drop(open, other);
          changed = true;
          return true;
        });
      }
      for (std::size_t c = 0; c < columns_; ++c) {
        if (!has(live, c)) continue;
        const std::uint64_t* mine = m_.column_rows(c);
        const std::size_t pivot = first_within(mine, open, row_words);
        if (pivot == NONE) {
          drop(live, c);  // covers no open row
          continue;
        }
        bool dominated = false;
        for_each_bit(m_.row_columns(pivot), live, column_words, [&](std::size_t other) {
          if (other == c || m_.cost(other) > m_.cost(c)) return true;
          const std::uint64_t* theirs = m_.column_rows(other);
          steps_used(row_words / 8 + 1);
          if (!within(mine, theirs, open, row_words)) return true;
          if (other > c && m_.cost(other) == m_.cost(c) && within(theirs, mine, open, row_words))
            return true;
          dominated = true;
          return false;
        });
        if (dominated) {
          drop(live, c);
          changed = true;
        }
      }
    }
    return true;
  }

  // A quick cover to bound the search: each time the column that covers the
  // most open rows, among all (`thinnest` false) or among those of the open
  // row with the fewest columns; then the columns that turned out unneeded
  // are dropped, the last chosen first.
  void greedy(bool thinnest) {
    const std::size_t row_words = m_.row_words();
    Bits uncovered = first_bits(rows_, row_words);
    Indices chosen;
    std::uint64_t cost = 0;
    for (;;) {
      std::size_t row = NONE;
      if (thinnest) {
        std::size_t fewest = NONE;
        for (std::size_t r = 0; r < rows_; ++r) {
          if (has(uncovered.data(), r) && row_weight_[r] < fewest) {
            row = r;
            fewest = row_weight_[r];
          }
        }
      } else {
        for (std::size_t i = 0; i < row_words && row == NONE; ++i) {
          if (uncovered[i]) row = i * 64 + lowest(uncovered[i]);
        }
      }
      if (row == NONE) break;
      std::size_t pick = NONE, pick_gain = 0;
      for (std::size_t c = 0; c < columns_; ++c) {
        if (thinnest && !has(m_.row_columns(row), c)) continue;
        const std::size_t gain = count_within(m_.column_rows(c), uncovered.data(), row_words);
        if (gain > pick_gain || (gain == pick_gain && gain > 0 && m_.cost(c) < m_.cost(pick))) {
          pick = c;
          pick_gain = gain;
        }
      }
      if (pick == NONE) return;  // cannot happen: every row has a column
      steps_used(columns_ * row_words / 8 + 1);
      chosen.push_back(pick);
      cost += m_.cost(pick);
      const std::uint64_t* rows = m_.column_rows(pick);
      for (std::size_t i = 0; i < row_words; ++i) uncovered[i] &= ~rows[i];
    }
    HeapArray<std::uint32_t> holders(rows_, 0);
    for (std::size_t c : chosen) {
      for (std::size_t r = 0; r < rows_; ++r) holders[r] += has(m_.column_rows(c), r);
    }
    for (std::size_t k = chosen.size(); k-- > 0;) {
      const std::uint64_t* rows = m_.column_rows(chosen[k]);
      bool needed = false;
      for (std::size_t r = 0; r < rows_ && !needed; ++r) needed = has(rows, r) && holders[r] == 1;
      if (needed) continue;
      for (std::size_t r = 0; r < rows_; ++r) holders[r] -= has(rows, r);
      cost -= m_.cost(chosen[k]);
      chosen.erase(chosen.begin() + static_cast<std::ptrdiff_t>(k));
    }
    if (cost < best_cost_) {
      best_cost_ = cost;
      best_ = chosen;
      found_ = true;
    }
  }

  // Reduces the node, then branches on the columns of its open row with
  // the fewest, those covering the most open rows first; each branch after
  // the first goes without the columns tried before it.
  void search(Node node) {
    if (aborted_ || !reduce(node) || aborted_) return;
    const std::size_t row_words = m_.row_words(), column_words = m_.column_words();
    std::size_t pick = NONE, pick_left = NONE;
    for (std::size_t r : row_order_) {
      if (!has(node.open.data(), r)) continue;
      const std::size_t left = count_within(m_.row_columns(r), node.live.data(), column_words);
      if (left < pick_left) {
        pick = r;
        pick_left = left;
        if (left <= 1) break;
      }
    }
    steps_used(rows_ / 4 + 1);
    if (pick == NONE) {
      if (node.cost < best_cost_) {
        best_cost_ = node.cost;
        best_ = node.chosen;
        found_ = true;
      }
      return;
    }
    if (pick_left == 0) return;
    if (node.cost + apart_rows(node) * unit_ >= best_cost_) return;
    HeapArray<std::pair<std::size_t, std::size_t>> options;  // column, open rows it covers
    for_each_bit(m_.row_columns(pick), node.live.data(), column_words, [&](std::size_t c) {
      options.push_back({c, count_within(m_.column_rows(c), node.open.data(), row_words)});
      return true;
    });
    std::stable_sort(options.begin(), options.end(),
                     [&](const std::pair<std::size_t, std::size_t>& a,
                         const std::pair<std::size_t, std::size_t>& b) {
                       if (a.second != b.second) return a.second > b.second;
                       return m_.cost(a.first) < m_.cost(b.first);
                     });
    for (const auto& option : options) {
      Node child = node;
      take(child, option.first);
      search(std::move(child));
      if (aborted_) return;
      // Every cover with this column has been seen: the next branches go without it.
      drop(node.live.data(), option.first);
    }
  }

  bool aborted() const { return aborted_; }
  bool found() const { return found_; }
  const Indices& best() const { return best_; }

 private:
  void take(Node& node, std::size_t column) const {
    node.chosen.push_back(column);
    node.cost += m_.cost(column);
    const std::uint64_t* rows = m_.column_rows(column);
    for (std::size_t i = 0; i < m_.row_words(); ++i) node.open[i] &= ~rows[i];
    drop(node.live.data(), column);
  }

  // The lower bound: open rows that pairwise share no column left to
  // choose, thinnest first; each needs a column of its own.
  std::size_t apart_rows(const Node& node) {
    const std::size_t words = m_.column_words();
    std::fill(used_.begin(), used_.end(), 0);
    std::size_t n = 0;
    for (std::size_t r : row_order_) {
      if (!has(node.open.data(), r)) continue;
      const std::uint64_t* columns = m_.row_columns(r);
      bool shares = false;
      for (std::size_t i = 0; i < words && !shares; ++i) {
        shares = (columns[i] & node.live[i] & used_[i]) != 0;
      }
      if (shares) continue;
      for (std::size_t i = 0; i < words; ++i) used_[i] |= columns[i] & node.live[i];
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

  const CoverMatrix& m_;
  std::size_t rows_;
  std::size_t columns_;
  std::size_t steps_left_;
  bool aborted_ = false;
  bool found_ = false;
  std::uint64_t best_cost_;
  std::uint64_t unit_;  // the cheapest column's cost
  Indices best_;
  Indices row_order_;   // rows by their count of columns, fewest first
  Indices row_weight_;
  Bits used_;           // apart_rows' columns taken
};

}  // namespace

CoverMatrix::CoverMatrix(std::size_t rows, std::size_t columns)
    : rows_(rows), columns_(columns), row_words_((rows + 63) / 64),
      column_words_((columns + 63) / 64), column_rows_(columns * row_words_, 0),
      row_columns_(rows * column_words_, 0), cost_(columns, 1) {}

void CoverMatrix::set(std::size_t row, std::size_t column) {
  put(&column_rows_[column * row_words_], row);
  put(&row_columns_[row * column_words_], column);
}

CoverChoice cheapest_cover(const CoverMatrix& matrix, std::uint64_t bound, std::size_t steps) {
  CoverChoice choice;
  Search first(matrix, bound, steps);
  Node node = first.root();
  if (!first.reduce(node)) {
    choice.finished = true;  // what every cover takes reaches the bound already
    return choice;
  }
  // The rows and columns the reduction left, renumbered, for a search on
  // shorter lines.
  Indices rows, columns;
  for (std::size_t r = 0; r < matrix.rows(); ++r) {
    if (has(node.open.data(), r)) rows.push_back(r);
  }
  if (rows.empty()) {
    choice.found = true;
    choice.finished = true;
    choice.columns = node.chosen;
    return choice;
  }
  for (std::size_t c = 0; c < matrix.columns(); ++c) {
    if (has(node.live.data(), c)) columns.push_back(c);
  }
  CoverMatrix core(rows.size(), columns.size());
  for (std::size_t j = 0; j < columns.size(); ++j) {
    core.set_cost(j, matrix.cost(columns[j]));
    const std::uint64_t* held = matrix.column_rows(columns[j]);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (has(held, rows[i])) core.set(i, j);
    }
  }
  Search second(core, bound - node.cost, steps);
  second.greedy(false);
  second.greedy(true);
  second.search(second.root());
  // Every node of the second search is reduced: its end is the end, however
  // far the first reduction got.
  choice.finished = !second.aborted();
  if (second.found()) {
    choice.found = true;
    choice.columns = node.chosen;
    for (std::size_t j : second.best()) choice.columns.push_back(columns[j]);
  }
  return choice;
}
