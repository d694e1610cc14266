// cover_search.h - the covering problem: the cheapest columns that cover every row.
#ifndef FUSEMILL_LOGIC_COVER_SEARCH_H
#define FUSEMILL_LOGIC_COVER_SEARCH_H

#include <cstddef>
#include <cstdint>

#include "platform/heap_allocator.h"

/// A covering problem: rows to cover, columns that each cover some of them,
/// and a cost per column, held as bit sets both ways (a column's rows and a
/// row's columns) of row_words() and column_words() 64-bit words.
class CoverMatrix {
 public:
  /// No column covers a row yet; every column costs 1.
  CoverMatrix(std::size_t rows, std::size_t columns);

  std::size_t rows() const { return rows_; }
  std::size_t columns() const { return columns_; }
  std::size_t row_words() const { return row_words_; }
  std::size_t column_words() const { return column_words_; }

  /// Makes column `column` cover row `row`.
  void set(std::size_t row, std::size_t column);
  /// A column's cost, at least 1.
  void set_cost(std::size_t column, std::uint64_t cost) { cost_[column] = cost; }
  std::uint64_t cost(std::size_t column) const { return cost_[column]; }

  /// The rows a column covers, bit r for row r.
  const std::uint64_t* column_rows(std::size_t column) const {
    return &column_rows_[column * row_words_];
  }
  /// The columns that cover a row, bit c for column c.
  const std::uint64_t* row_columns(std::size_t row) const {
    return &row_columns_[row * column_words_];
  }

 private:
  std::size_t rows_;
  std::size_t columns_;
  std::size_t row_words_;
  std::size_t column_words_;
  HeapArray<std::uint64_t> column_rows_;
  HeapArray<std::uint64_t> row_columns_;
  HeapArray<std::uint64_t> cost_;
};

/// What cheapest_cover found.
struct CoverChoice {
  /// Whether it found columns that cover every row at less than the bound.
  bool found = false;
  /// Whether the search ran to its end: then `columns` (when found) is a
  /// cheapest cover, and otherwise none is cheaper than the bound.
  bool finished = false;
  /// The cheapest cover found, in the order its columns were taken.
  HeapArray<std::size_t> columns;
};

/// Looks for columns that cover every row at a total cost below `bound`,
/// as cheap as it can find, by branch and bound. Every node, the first
/// one included, is reduced the same way until nothing changes: a column
/// that alone covers a row is taken, a row whose columns include all of
/// another row's goes (covering that one covers it), and a column whose
/// rows a no dearer column covers too goes (of two equal ones, the later).
/// A node is left when the rows that pairwise share no column need more
/// than the bound allows. Gives up after about `steps` units of work for
/// the first reduction and as many for the search, keeping the cheapest
/// cover found; the same problem always gives the same choice. Every row
/// must have a column.
CoverChoice cheapest_cover(const CoverMatrix& matrix, std::uint64_t bound, std::size_t steps);

#endif
