// generation_bench.cc - the whole generation stage: range line, listing,
// progress lines (into a sink), evaluation and the record list.
#include <benchmark/benchmark.h>

#include "driver/image_generation.h"
#include "reading/image_size.h"
#include "test_support.h"
#include "workload.h"

namespace {

void generation(benchmark::State& state, List<String> strings) {
  ConsoleCapture sink;
  const std::uint32_t size = find_image_size(strings);
  for (auto _ : state) {
    List<HexRecord> records;
    generate_image(strings, size, records);
    benchmark::DoNotOptimize(records.head());
    sink.clear();
  }
  state.SetItemsProcessed(state.iterations() * size);
}

void BM_GenerateImage_W1(benchmark::State& state) { generation(state, typical_strings()); }
void BM_GenerateImage_W2(benchmark::State& state) { generation(state, heavy_strings()); }
// W3 spreads its blocks over threads where there are several processors.
void BM_GenerateImage_W3(benchmark::State& state) { generation(state, heaviest_strings()); }

}  // namespace

BENCHMARK(BM_GenerateImage_W1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GenerateImage_W2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GenerateImage_W3)->Unit(benchmark::kMicrosecond)->UseRealTime();
