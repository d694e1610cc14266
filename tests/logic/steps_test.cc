// steps_test.cc - each step of the minimizer against the tables alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>

#include "logic/cube_array.h"
#include "logic/exact.h"
#include "logic/expand.h"
#include "logic/irredundant.h"
#include "logic/isop.h"
#include "logic/reduce.h"

namespace {

// A random function with don't-cares: `need` its care 1s, `off` its care 0s.
struct Function {
  // The two tables never share an address. One that is in neither is a don't-care, which a cover
  // may hold or miss.
  TruthTable need;
  TruthTable off;
};

// The caller's generator is taken by reference, so each call goes on in one seeded sequence and a
// failing round comes back on the next run.
Function random_function(unsigned inputs, std::mt19937& random) {
  Function f{TruthTable(inputs), TruthTable(inputs)};
  unsigned share = 20 + random() % 60;  // 1s among 100 addresses
  for (std::uint32_t a = 0; a < f.need.size(); ++a) {
    unsigned roll = random() % 100;
    // The first 10 rolls are don't-cares and `share` is scaled to the other 90: with share 50,
    // rolls 10 to 54 give a care 1 and 55 to 99 a care 0.
    if (roll < 10) continue;  // a don't-care
    (roll < 10 + share * 90 / 100 ? f.need : f.off).set(a);
  }
  return f;
}

// Every cube misses the 0s, and together they hold every 1.
testing::AssertionResult covers_function(const CubeArray& cover, const Function& f) {
  TruthTable made = array_table(cover, f.need.inputs());
  if (!is_zero(made & f.off)) return testing::AssertionFailure() << "meets a 0 at " << (made & f.off);
  if (!is_within(f.need, made)) return testing::AssertionFailure() << "misses " << (f.need & ~made);
  return testing::AssertionSuccess();
}

// A prime misses every 0 and meets one as soon as any single literal is dropped. Single drops are
// enough to try, since dropping more literals gives a cube that contains one of these.
bool is_prime(Cube cube, const TruthTable& off) {
  if (cube_meets(cube, off)) return false;
  for (unsigned line = 0; line < 16; ++line) {
    auto bit = static_cast<std::uint16_t>(1u << line);
    if (!(cube.mask & bit)) continue;
    if (!cube_meets(Cube(cube.value, static_cast<std::uint16_t>(cube.mask & ~bit)), off)) return false;
  }
  return true;
}

// Every cube holds a 1 that no other cube holds.
testing::AssertionResult irredundant_cover(const CubeArray& cover, const TruthTable& need) {
  for (std::size_t i = 0; i < cover.size(); ++i) {
    TruthTable others(need.inputs());
    for (std::size_t j = 0; j < cover.size(); ++j) {
      if (j != i) add_cube(others, cover[j]);
    }
    // What is left of `need` outside the other cubes must be held by this one. A cube over
    // don't-cares alone fails here, and so do both of two equal cubes.
    if (!cube_meets(cover[i], need & ~others)) {
      return testing::AssertionFailure() << "cube " << cover[i] << " can go";
    }
  }
  return testing::AssertionSuccess();
}

const unsigned WIDTHS[] = {1, 3, 5, 6, 7, 9, 12};

TEST(LogicSteps, EachStepKeepsTheFunction) {
  std::mt19937 random(6);
  for (unsigned inputs : WIDTHS) {
    for (int round = 0; round < 6; ++round) {
      SCOPED_TRACE(testing::Message() << inputs << " inputs, round " << round);
      Function f = random_function(inputs, random);
      // isop takes a lower and an upper bound: the care 1s it must hold, and the care 1s with the
      // don't-cares, which it may not leave.
      CubeArray first = isop(f.need, ~f.off);
      // Each step works on the result of the one before, so a broken cover ends the test here
      // instead of failing every later check.
      ASSERT_TRUE(covers_function(first, f));
      EXPECT_TRUE(irredundant_cover(first, f.need));
      CubeArray grown = expand(first, f.off);
      ASSERT_TRUE(covers_function(grown, f));
      EXPECT_LE(grown.size(), first.size());
      for (Cube cube : grown) EXPECT_TRUE(is_prime(cube, f.off)) << cube;
      CubeArray kept = irredundant(grown, f.need);
      ASSERT_TRUE(covers_function(kept, f));
      EXPECT_TRUE(irredundant_cover(kept, f.need));
      CubeArray shrunk = reduce(kept, f.need);
      ASSERT_TRUE(covers_function(shrunk, f));
      // A reduced cube lies within the cube it came from.
      ASSERT_LE(shrunk.size(), kept.size());
      // One forward walk pairs each reduced cube with a kept cube that covers it. Kept cubes may
      // be skipped, but the order must stay, and the ++k lets no kept cube serve twice.
      std::size_t k = 0;
      for (Cube cube : shrunk) {
        while (k < kept.size() && !covers(kept[k], cube)) ++k;
        ASSERT_LT(k, kept.size()) << cube;
        ++k;
      }
    }
  }
}

// The primes by their definition: every cube of 3^n checked on its own.
CubeArray primes_by_definition(const Function& f) {
  CubeArray primes;
  unsigned n = f.need.inputs();
  // For n = 2 the masks 0 to 3 have 1, 2, 2 and 4 values, which makes the 9 cubes of 3^2.
  for (std::uint32_t mask = 0; mask < (1u << n); ++mask) {
    // Steps down through the values within the mask: mask 101 gives 101, 100, 001, 000. The loop
    // ends by the break at 0, since (0 - 1) & mask would start over at the mask.
    for (std::uint32_t value = mask;; value = (value - 1) & mask) {
      Cube cube(static_cast<std::uint16_t>(value), static_cast<std::uint16_t>(mask));
      // is_prime looks at the 0s alone, so a prime over nothing but don't-cares has to be ruled
      // out by `need`.
      if (cube_meets(cube, f.need) && is_prime(cube, f.off)) primes.push_back(cube);
      if (value == 0) break;
    }
  }
  return primes;
}

// The arrays come by value because both are sorted. Mask, then value, orders cubes without ties
// between different ones, so a missing or doubled cube shows up as a difference.
bool same_set(CubeArray a, CubeArray b) {
  auto order = [](Cube x, Cube y) { return x.mask != y.mask ? x.mask < y.mask : x.value < y.value; };
  std::sort(a.begin(), a.end(), order);
  std::sort(b.begin(), b.end(), order);
  return a == b;
}

TEST(LogicSteps, AllPrimesAreThePrimesByDefinition) {
  std::mt19937 random(7);
  for (unsigned inputs : {1u, 2u, 4u, 6u, 7u}) {
    for (int round = 0; round < 5; ++round) {
      SCOPED_TRACE(testing::Message() << inputs << " inputs, round " << round);
      Function f = random_function(inputs, random);
      CubeArray primes;
      // Seven inputs have only 3^7 = 2187 cubes, so the limit of 100000 can't be what stops this
      // call.
      ASSERT_TRUE(all_primes(f.need, f.off, 100000, primes));
      EXPECT_TRUE(same_set(primes, primes_by_definition(f)));
    }
  }
  Function wide{TruthTable(PRIMES_MAX_INPUTS + 1), TruthTable(PRIMES_MAX_INPUTS + 1)};
  CubeArray primes;
  EXPECT_FALSE(all_primes(wide.need, wide.off, 100000, primes));
  Function full{full_table(4), TruthTable(4)};
  EXPECT_FALSE(all_primes(full.need, full.off, 0, primes));  // one prime is over the limit
}

// The fewest cubes any choice of primes needs, tried subset by subset.
std::size_t fewest_by_trying(const CubeArray& primes, const TruthTable& need) {
  // All the primes together are the starting bound, which holds because they cover `need` between
  // them.
  std::size_t fewest = primes.size();
  // Bit i of `subset` takes prime i. The shift needs fewer than 32 primes; the caller stops at 14,
  // or 16384 subsets.
  for (std::uint32_t subset = 0; subset < (1u << primes.size()); ++subset) {
    std::size_t count = static_cast<std::size_t>(__builtin_popcount(subset));
    if (count >= fewest) continue;
    TruthTable made(need.inputs());
    for (std::size_t i = 0; i < primes.size(); ++i) {
      if ((subset >> i) & 1) add_cube(made, primes[i]);
    }
    if (is_within(need, made)) fewest = count;
  }
  return fewest;
}

TEST(LogicSteps, ExactCoverHasTheFewestCubes) {
  std::mt19937 random(8);
  int tried = 0;
  for (int round = 0; round < 200 && tried < 25; ++round) {
    Function f = random_function(4, random);
    CubeArray primes;
    ASSERT_TRUE(all_primes(f.need, f.off, 100000, primes));
    if (primes.size() > 14) continue;  // beyond what trying every subset affords
    ++tried;
    SCOPED_TRACE(testing::Message() << "round " << round);
    // A valid cover from the heuristic steps goes in, and the exact search leaves its answer in
    // the same array.
    CubeArray cover = irredundant(expand(isop(f.need, ~f.off), f.off), f.need);
    ASSERT_TRUE(exact_cover(primes, f.need, 1000000, cover));
    ASSERT_TRUE(covers_function(cover, f));
    EXPECT_EQ(cover.size(), fewest_by_trying(primes, f.need));
  }
  // Rounds with too many primes are skipped, so this makes sure the test compared enough of them
  // to mean something.
  EXPECT_GE(tried, 10);
}

}  // namespace
