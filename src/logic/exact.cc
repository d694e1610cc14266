// exact.cc - primes by the ternary table of implicants, and the covering
// problem over them.
#include "logic/exact.h"

#include <cstdint>

#include "logic/cover_search.h"
#include "logic/cube_words.h"

namespace {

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
  HeapArray<std::uint8_t> cube_flags(cells, 0);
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
  HeapArray<std::int32_t> row_of(need.size(), -1);
  std::size_t rows = 0;
  for (std::uint32_t address = 0; address < need.size(); ++address) {
    if (need.get(address)) row_of[address] = static_cast<std::int32_t>(rows++);
  }
  HeapArray<std::uint32_t> holders(rows, 0);
  HeapArray<std::uint32_t> first(primes.size() + 1, 0);
  HeapArray<std::uint32_t> held;
  for (std::size_t p = 0; p < primes.size(); ++p) {
    for_each_address(primes[p], need, [&](std::uint32_t address) {
      held.push_back(static_cast<std::uint32_t>(row_of[address]));
      ++holders[static_cast<std::size_t>(row_of[address])];
    });
    first[p + 1] = static_cast<std::uint32_t>(held.size());
  }
  // Essential primes, the only holders of some row, are found from the
  // counts before any matrix is built: all the 1s by all the primes would
  // not fit one, while the rows they leave mostly do. The search reduces
  // what is left.
  HeapArray<char> essential(primes.size(), 0), covered(rows, 0);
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
  HeapArray<std::int32_t> core_row(rows, -1);
  std::size_t core_rows = 0;
  for (std::size_t r = 0; r < rows; ++r) {
    if (!covered[r]) core_row[r] = static_cast<std::int32_t>(core_rows++);
  }
  if (core_rows == 0) {
    if (taken_cost < bound) cover = taken;
    return true;
  }
  if (taken_cost >= bound) return true;  // the essentials alone cost as much
  HeapArray<std::size_t> core_column;
  for (std::size_t p = 0; p < primes.size(); ++p) {
    if (essential[p]) continue;
    for (std::uint32_t k = first[p]; k < first[p + 1]; ++k) {
      if (!covered[held[k]]) {
        core_column.push_back(p);
        break;
      }
    }
  }
  std::size_t columns = core_column.size();
  if (core_rows * columns > (std::size_t(1) << 26)) return false;
  CoverMatrix matrix(core_rows, columns);
  for (std::size_t c = 0; c < columns; ++c) {
    std::size_t p = core_column[c];
    matrix.set_cost(c, cost_of(primes[p]));
    for (std::uint32_t k = first[p]; k < first[p + 1]; ++k) {
      std::int32_t r = core_row[held[k]];
      if (r >= 0) matrix.set(static_cast<std::size_t>(r), c);
    }
  }
  CoverChoice choice = cheapest_cover(matrix, bound - taken_cost, steps);
  if (choice.found) {
    for (std::size_t c : choice.columns) taken.push_back(primes[core_column[c]]);
    cover = taken;
  }
  return choice.finished;
}
