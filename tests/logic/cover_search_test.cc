// cover_search_test.cc - the cheapest cover of a matrix, against hand-made cyclic ones and every subset.
#include "logic/cover_search.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

// A matrix as rows of column lists, with a cost per column.
struct Problem {
  std::size_t columns;
  std::vector<std::vector<std::size_t>> rows;
  std::vector<std::uint64_t> costs;  // empty: every column costs 1
};

CoverMatrix matrix_of(const Problem& problem) {
  CoverMatrix matrix(problem.rows.size(), problem.columns);
  for (std::size_t r = 0; r < problem.rows.size(); ++r) {
    for (std::size_t c : problem.rows[r]) matrix.set(r, c);
  }
  for (std::size_t c = 0; c < problem.costs.size(); ++c) matrix.set_cost(c, problem.costs[c]);
  return matrix;
}

std::uint64_t cost_of(const Problem& problem, std::size_t column) {
  return problem.costs.empty() ? 1 : problem.costs[column];
}

// The columns' total cost, or failure where some row is left uncovered.
testing::AssertionResult covers_at(const Problem& problem, const HeapArray<std::size_t>& chosen,
                                   std::uint64_t cost) {
  std::uint64_t total = 0;
  std::vector<bool> taken(problem.columns, false);
  for (std::size_t c : chosen) {
    if (c >= problem.columns || taken[c]) return testing::AssertionFailure() << "column " << c;
    taken[c] = true;
    total += cost_of(problem, c);
  }
  for (std::size_t r = 0; r < problem.rows.size(); ++r) {
    bool covered = false;
    for (std::size_t c : problem.rows[r]) covered = covered || taken[c];
    if (!covered) return testing::AssertionFailure() << "row " << r << " is not covered";
  }
  if (total != cost) return testing::AssertionFailure() << "costs " << total << ", not " << cost;
  return testing::AssertionSuccess();
}

// Row i covered by columns i and i + 1 (mod n): every row has two columns,
// no column or row holds another's, so neither essentials nor dominance
// settle anything.
Problem cycle(std::size_t n, std::vector<std::uint64_t> costs = {}) {
  Problem problem{n, {}, costs};
  for (std::size_t i = 0; i < n; ++i) problem.rows.push_back({i, (i + 1) % n});
  return problem;
}

TEST(CoverSearch, CyclicMatricesTakeTheirCheapestCover) {
  const struct {
    const char* why;
    Problem problem;
    std::uint64_t cheapest;
  } cases[] = {
      {"a triangle: any two of three", cycle(3), 2},
      {"an odd cycle of 5: one column more than half", cycle(5), 3},
      {"an odd cycle of 9", cycle(9), 5},
      {"an even cycle of 6 whose odd columns are cheaper", cycle(6, {2, 1, 2, 1, 2, 1}), 3},
      // The odd columns are cheaper but one, which makes them 15.
      {"an even cycle of 8: the dear even columns win", cycle(8, {3, 2, 3, 9, 3, 2, 3, 2}), 12},
      // Any two of the four columns cover every row; one never does.
      {"every row misses one of four columns",
       Problem{4, {{1, 2, 3}, {0, 2, 3}, {0, 1, 3}, {0, 1, 2}}, {}},
       2},
      // The Fano plane: seven lines of three points, any two lines share a point.
      {"the Fano plane: rows are points, columns lines through them",
       Problem{7, {{0, 1, 2}, {0, 3, 4}, {0, 5, 6}, {1, 3, 5}, {1, 4, 6}, {2, 3, 6}, {2, 4, 5}}, {}},
       3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    for (const auto& row : c.problem.rows) ASSERT_GE(row.size(), 2u);  // no column is essential
    CoverChoice choice = cheapest_cover(matrix_of(c.problem), 1000, 1000000);
    EXPECT_TRUE(choice.finished);
    ASSERT_TRUE(choice.found);
    EXPECT_TRUE(covers_at(c.problem, choice.columns, c.cheapest));
    // Asked for less than the cheapest, it finds none and says that is final.
    CoverChoice none = cheapest_cover(matrix_of(c.problem), c.cheapest, 1000000);
    EXPECT_FALSE(none.found);
    EXPECT_TRUE(none.finished);
  }
}

TEST(CoverSearch, ReductionsAloneSettleAnEasyMatrix) {
  // Column 0 alone covers row 0; column 3 covers all that 1 and 2 cover;
  // row 2's columns include row 1's.
  Problem problem{4, {{0}, {0, 3}, {1, 3}, {1, 2, 3}}, {}};
  CoverChoice choice = cheapest_cover(matrix_of(problem), 100, 1000000);
  EXPECT_TRUE(choice.finished);
  ASSERT_TRUE(choice.found);
  EXPECT_TRUE(covers_at(problem, choice.columns, 2));
}

TEST(CoverSearch, OutOfStepsItKeepsACoverAndSaysSo) {
  Problem problem = cycle(61);
  CoverChoice choice = cheapest_cover(matrix_of(problem), 1000, 200);
  EXPECT_FALSE(choice.finished);
  if (choice.found) {
    std::uint64_t cost = 0;
    for (std::size_t c : choice.columns) cost += cost_of(problem, c);
    EXPECT_TRUE(covers_at(problem, choice.columns, cost));
  }
}

// The cheapest cost of a cover, tried subset by subset.
std::uint64_t cheapest_by_trying(const Problem& problem) {
  std::uint64_t cheapest = UINT64_MAX;
  for (std::uint32_t subset = 0; subset < (1u << problem.columns); ++subset) {
    std::uint64_t cost = 0;
    for (std::size_t c = 0; c < problem.columns; ++c) {
      if ((subset >> c) & 1) cost += cost_of(problem, c);
    }
    if (cost >= cheapest) continue;
    bool covers = true;
    for (const auto& row : problem.rows) {
      bool covered = false;
      for (std::size_t c : row) covered = covered || ((subset >> c) & 1);
      covers = covers && covered;
    }
    if (covers) cheapest = cost;
  }
  return cheapest;
}

TEST(CoverSearch, RandomMatricesTakeTheCheapestOfAllSubsets) {
  std::mt19937 random(3);
  for (int round = 0; round < 300; ++round) {
    Problem problem{1 + random() % 12, {}, {}};
    const std::size_t rows = 1 + random() % 10;
    const unsigned share = 15 + random() % 50;  // columns among 100 that cover a row
    for (std::size_t c = 0; c < problem.columns && round % 3 != 0; ++c)
      problem.costs.push_back(1 + random() % 4);  // a third of them at unit cost
    for (std::size_t r = 0; r < rows; ++r) {
      std::vector<std::size_t> row;
      for (std::size_t c = 0; c < problem.columns; ++c) {
        if (random() % 100 < share) row.push_back(c);
      }
      if (row.empty()) row.push_back(random() % problem.columns);
      problem.rows.push_back(row);
    }
    SCOPED_TRACE(testing::Message() << "round " << round);
    const std::uint64_t cheapest = cheapest_by_trying(problem);
    CoverChoice choice = cheapest_cover(matrix_of(problem), 1000, 10000000);
    EXPECT_TRUE(choice.finished);
    ASSERT_TRUE(choice.found);
    EXPECT_TRUE(covers_at(problem, choice.columns, cheapest));
  }
}

}  // namespace
