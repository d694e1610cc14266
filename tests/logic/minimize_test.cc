// minimize_test.cc - covers that hold every 1 and no 0, and their size on known functions.
#include "logic/minimize.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <random>

namespace {

// Whether the cover is 1 at every care 1 and 0 at every care 0.
testing::AssertionResult rebuilds(const Cover& cover, const TruthTable& on, const TruthTable& dc) {
  TruthTable made = cover_table(cover, on.inputs());
  TruthTable wrong = (made ^ on) & ~dc;
  if (is_zero(wrong)) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "wrong at " << wrong;
}

template <class Function>
TruthTable table_of(unsigned inputs, Function function) {
  TruthTable table(inputs);
  for (std::uint32_t a = 0; a < table.size(); ++a) table.set(a, function(a));
  return table;
}

// A bit's two covers, each by a call of its own: of its 1s, and of its 0s.
PhaseCovers each_phase(const TruthTable& on, const TruthTable& dc) {
  PhaseCovers covers;
  covers.ones.append_all(minimize(on, dc));
  covers.zeros.append_all(minimize(~(on | dc), dc));
  return covers;
}

struct KnownCase {
  const char* what;
  unsigned inputs;
  bool (*on)(std::uint32_t);
  bool (*dc)(std::uint32_t);
  std::size_t cubes;
  std::size_t literals;
};

bool never(std::uint32_t) { return false; }

const KnownCase KNOWN[] = {
    {"0 everywhere: no term", 5, never, never, 0, 0},
    {"1 everywhere: the empty term", 5, [](std::uint32_t) { return true; }, never, 1, 0},
    {"one line", 4, [](std::uint32_t a) { return (a & 4) != 0; }, never, 1, 1},
    {"parity of three lines: four full terms", 3,
     [](std::uint32_t a) { return (__builtin_popcount(a) & 1) != 0; }, never, 4, 12},
    {"majority of three", 3, [](std::uint32_t a) { return __builtin_popcount(a) >= 2; }, never, 3,
     6},
    {"cyclic: no essential term, three of six primes", 3,
     [](std::uint32_t a) { return a != 3 && a != 4; }, never, 3, 6},
    {"an active-low select of 16 lines: two terms", 16,
     [](std::uint32_t a) { return (a & 0xC000) != 0xC000; }, never, 2, 2},
    {"don't-cares fill the rest: the empty term", 2, [](std::uint32_t a) { return a == 1 || a == 2; },
     [](std::uint32_t a) { return a == 0 || a == 3; }, 1, 0},
    {"a decoder output of 16 lines", 16, [](std::uint32_t a) { return (a >> 10) == 0x2B; }, never, 1,
     6},
};

TEST(LogicMinimize, KnownFunctionsTakeTheirFewestTerms) {
  for (const KnownCase& known : KNOWN) {
    SCOPED_TRACE(known.what);
    TruthTable on = table_of(known.inputs, known.on), dc = table_of(known.inputs, known.dc);
    Cover cover = minimize(on, dc);
    EXPECT_TRUE(rebuilds(cover, on, dc));
    EXPECT_EQ(cover.count(), known.cubes);
    EXPECT_EQ(literal_count(cover), known.literals);
  }
}

TEST(LogicMinimize, RandomFunctionsAreRebuiltInBothPhases) {
  std::mt19937 random(4);
  for (unsigned inputs : {0u, 1u, 4u, 6u, 7u, 9u, 12u, 16u}) {
    for (unsigned density : {2u, 8u, 50u}) {  // ones among 100 addresses
      // Thousands of cubes already at 8 in 100; half of 64 Ki would take seconds.
      if (inputs == 16 && density == 50) continue;
      SCOPED_TRACE(testing::Message() << inputs << " inputs, density " << density);
      TruthTable on(inputs), dc(inputs);
      for (std::uint32_t a = 0; a < on.size(); ++a) {
        on.set(a, random() % 100 < density);
        dc.set(a, random() % 10 == 0);
      }
      PhaseCovers covers = each_phase(on, dc);
      EXPECT_TRUE(rebuilds(covers.ones, on, dc));
      EXPECT_TRUE(rebuilds(covers.zeros, ~on, dc));
    }
  }
}

// What the progress calls saw: how many, every count within the covers,
// none going back.
struct SeenProgress {
  unsigned calls = 0;
  unsigned last = 0;
  bool in_order = true;
};

void see_progress(void* context, unsigned done) {
  SeenProgress& seen = *static_cast<SeenProgress*>(context);
  if (done < seen.last || done > 16) seen.in_order = false;
  seen.last = done;
  ++seen.calls;
}

// A clock a second further on at every look: past the progress interval
// each time, so the calls come however short the run.
std::atomic<std::uint64_t> racing_now{0};
std::uint64_t racing_clock() { return racing_now += 1000; }

TEST(LogicMinimize, BitsOnThreadsEqualEachBitAlone) {
  std::mt19937 random(5);
  const unsigned BITS = 8;
  TruthTable on[BITS], dc[BITS];
  for (unsigned bit = 0; bit < BITS; ++bit) {
    on[bit] = TruthTable(10);
    dc[bit] = TruthTable(10);
    for (std::uint32_t a = 0; a < 1024; ++a) {
      on[bit].set(a, random() % (bit + 2) == 0);
      dc[bit].set(a, random() % 16 == 0);
    }
  }
  // Watched, the caller's thread takes no bit; the covers stay the same.
  for (const bool watched : {false, true}) {
    SCOPED_TRACE(watched ? "with a progress call" : "without");
    PhaseCovers results[BITS];
    SeenProgress seen;
    if (watched) {
      minimize_bits(on, dc, BITS, results, 4, see_progress, &seen, racing_clock);
      EXPECT_GT(seen.calls, 0u);
      EXPECT_TRUE(seen.in_order);
    } else {
      minimize_bits(on, dc, BITS, results, 4);
    }
    for (unsigned bit = 0; bit < BITS; ++bit) {
      SCOPED_TRACE(bit);
      PhaseCovers alone = each_phase(on[bit], dc[bit]);
      ASSERT_EQ(results[bit].ones.count(), alone.ones.count());
      ASSERT_EQ(results[bit].zeros.count(), alone.zeros.count());
      Cover::Node* a = results[bit].ones.head();
      for (Cover::Node* b = alone.ones.head(); b; b = b->next, a = a->next) EXPECT_EQ(a->element, b->element);
      a = results[bit].zeros.head();
      for (Cover::Node* b = alone.zeros.head(); b; b = b->next, a = a->next) EXPECT_EQ(a->element, b->element);
    }
  }
}

}  // namespace

namespace {

// Parity of four lines needs its eight minterms in either phase: a cell of
// eight holds it, a cell of seven can't, however long the search.
TEST(LogicMinimize, WithinACellsRoomOrNotAtAll) {
  TruthTable on(4);
  for (std::uint32_t a = 0; a < 16; ++a) on.set(a, __builtin_popcount(a) % 2 == 1);
  const TruthTable dc(4);
  Cover eight;
  ASSERT_TRUE(minimize_within(on, dc, 8, eight));
  EXPECT_EQ(eight.count(), 8u);
  EXPECT_EQ(cover_table(eight, 4), on);
  Cover seven;
  EXPECT_FALSE(minimize_within(on, dc, 7, seven));
  EXPECT_TRUE(seven.is_empty());
  // Don't-cares at 0000 and 0011 let 0001 and 0010 share !A3 & !A2: seven.
  TruthTable free(4);
  free.set(0);
  free.set(3);
  Cover merged;
  ASSERT_TRUE(minimize_within(on, free, 7, merged));
  EXPECT_LE(merged.count(), 7u);
  EXPECT_EQ(cover_table(merged, 4) & ~free, on & ~free);
}

}  // namespace
