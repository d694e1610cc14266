// eval_bench.cc - one image's evaluation: EvalStack address by address
// against SlicedEval a block at a time.
#include <benchmark/benchmark.h>

#include <cstring>

#include "reading/eval_stack.h"
#include "reading/row_ops.h"
#include "reading/sliced_eval.h"
#include "reading/sliced_program.h"
#include "workload.h"

namespace {

// Times the evaluation of RPN strings over a memory image in two ways. reference_image hands every
// string to EvalStack at each address, while sliced_image first turns the strings into programs
// and then runs each program over a block of addresses at once. Parsing stays outside the timed
// loop there, and reading measures it alone. The BM_ wrappers choose the workload, and
// BM_SlicedScaling varies both string count and image size to fit the cost.
const std::uint32_t IMAGE = 65536;

void reference_image(benchmark::State& state, List<String> strings) {
  EvalStack stack;
  for (auto _ : state) {
    std::uint8_t sum = 0;
    for (std::uint32_t address = 0; address < IMAGE; ++address) {
      std::uint8_t data = 0;
      for (auto* node = strings.head(); node; node = node->next) {
        stack.evaluate(address, data, node->element.text());
      }
      sum = static_cast<std::uint8_t>(sum + data);
    }
    // The sum may wrap, since it only makes the result depend on every address so that the
    // compiler can't drop the loops.
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * IMAGE);
}

// Each text read once, as the generation stage reads it.
List<SlicedProgram> programs_of(const List<String>& strings) {
  List<SlicedProgram> programs;
  for (auto* node = strings.head(); node; node = node->next) {
    programs.append_new(node->element.text());
  }
  return programs;
}

// The whole image a block at a time on one thread, with the vector row
// loops or the portable ones.
void sliced_image(benchmark::State& state, List<String> strings, bool vector = true) {
  // The choice of row loops outlasts this call, so it is made before timing and set back to vector
  // at the end; otherwise a portable run would slow the benchmarks after it.
  if (!use_vector_row_ops(vector)) {
    state.SkipWithError("no vector row loops on this processor");
    return;
  }
  const List<SlicedProgram> programs = programs_of(strings);
  SlicedEval sliced;
  SlicedEval::DataPlanes planes;
  static std::uint8_t bytes[SlicedEval::BLOCK_ADDRESSES];
  for (auto _ : state) {
    // Every block is started at full length, so the blocks cover the image exactly only while
    // BLOCK_ADDRESSES divides 65536.
    for (std::uint32_t first = 0; first < IMAGE; first += SlicedEval::BLOCK_ADDRESSES) {
      sliced.start_block(first, SlicedEval::BLOCK_ADDRESSES);
      // All programs of a block work on the same planes, so these are cleared once per block,
      // before the first program; later clearing would lose earlier programs' results.
      std::memset(planes, 0, sizeof planes);
      for (auto* node = programs.head(); node; node = node->next) {
        sliced.run(node->element, planes);
      }
      sliced.unpack(planes, bytes);
      benchmark::DoNotOptimize(bytes);
    }
  }
  state.SetItemsProcessed(state.iterations() * IMAGE);
  use_vector_row_ops(true);
}

// Reading the texts into programs, once per run.
void reading(benchmark::State& state, List<String> strings) {
  for (auto _ : state) {
    // The list is built and destroyed within the iteration, so the time includes releasing the
    // programs.
    const List<SlicedProgram> programs = programs_of(strings);
    benchmark::DoNotOptimize(programs.head());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(total_length(strings)));
}

void BM_EvalStack_W1(benchmark::State& state) { reference_image(state, typical_strings()); }
void BM_EvalStack_W2(benchmark::State& state) { reference_image(state, heavy_strings()); }
void BM_SlicedEval_W1(benchmark::State& state) { sliced_image(state, typical_strings()); }
void BM_SlicedEval_W2(benchmark::State& state) { sliced_image(state, heavy_strings()); }
void BM_SlicedEval_W3(benchmark::State& state) { sliced_image(state, heaviest_strings()); }
void BM_SlicedEvalPortable_W3(benchmark::State& state) {
  sliced_image(state, heaviest_strings(), false);
}
void BM_ReadPrograms_W3(benchmark::State& state) { reading(state, heaviest_strings()); }

// The evaluation's scaling: 1, 4, 16 and 64 strings of 255 characters on
// images of 256 B to 64 KiB. The fit is against addresses x total length.
void BM_SlicedScaling(benchmark::State& state) {
  const unsigned count = static_cast<unsigned>(state.range(0));
  const unsigned bits = static_cast<unsigned>(state.range(1));
  const std::uint32_t image = std::uint32_t{1} << bits;
  List<String> strings = make_strings(count, bits, 255, false, 100 + bits);
  const List<SlicedProgram> programs = programs_of(strings);
  SlicedEval sliced;
  SlicedEval::DataPlanes planes;
  static std::uint8_t bytes[SlicedEval::BLOCK_ADDRESSES];
  for (auto _ : state) {
    for (std::uint32_t first = 0; first < image; first += SlicedEval::BLOCK_ADDRESSES) {
      // Clips the last block, so an image smaller than BLOCK_ADDRESSES is one block of its own
      // size. The subtraction can't wrap because first stays below image.
      const std::uint32_t block =
          image - first < SlicedEval::BLOCK_ADDRESSES ? image - first : SlicedEval::BLOCK_ADDRESSES;
      sliced.start_block(first, block);
      std::memset(planes, 0, sizeof planes);
      for (auto* node = programs.head(); node; node = node->next) {
        sliced.run(node->element, planes);
      }
      sliced.unpack(planes, bytes);
      benchmark::DoNotOptimize(bytes);
    }
  }
  // Four strings of 255 characters on 10 address bits give 1024 x 1020 = 1044480.
  const double work = static_cast<double>(image) * static_cast<double>(total_length(strings));
  state.SetComplexityN(static_cast<std::int64_t>(work));
  state.counters["addr*char/s"] =
      benchmark::Counter(work, benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

BENCHMARK(BM_EvalStack_W1)->Unit(benchmark::kMillisecond);
// One iteration makes 65536 x 64 = 4194304 evaluate calls, so the count is fixed at two.
BENCHMARK(BM_EvalStack_W2)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_SlicedEval_W1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SlicedEval_W2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SlicedEval_W3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SlicedEvalPortable_W3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadPrograms_W3)->Unit(benchmark::kMicrosecond);
// The first list is the string count and the second the address bits, giving 36 runs; oN fits
// their times to a line through the values given to SetComplexityN.
BENCHMARK(BM_SlicedScaling)
    ->ArgsProduct({{1, 4, 16, 64}, {8, 9, 10, 11, 12, 13, 14, 15, 16}})
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);
