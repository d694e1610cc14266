// hex_writer_bench.cc - a 64 KiB image's 4097 records as Intel HEX text:
// the lines alone, through the stream and straight into bytes, and the whole
// store in a file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <sstream>

#include "driver/image_generation.h"
#include "hex/list_storage.h"
#include "reading/image_size.h"
#include "test_support.h"
#include "workload.h"

namespace {

List<HexRecord> typical_image() {
  ConsoleCapture sink;
  List<String> strings = typical_strings();
  List<HexRecord> records;
  generate_image(strings, find_image_size(strings), records);
  return records;
}

void BM_HexLines(benchmark::State& state) {
  const List<HexRecord> records = typical_image();
  for (auto _ : state) {
    std::ostringstream out;
    out << records;
    benchmark::DoNotOptimize(out.tellp());
  }
  state.SetItemsProcessed(state.iterations() * 4097);
}

// The lines as the store formats them, straight into the file's bytes.
void BM_FileLines(benchmark::State& state) {
  const List<HexRecord> records = typical_image();
  static char text[4097 * MAX_HEX_LINE];
  for (auto _ : state) {
    char* end = text;
    for (auto* node = records.head(); node; node = node->next) end = put_line(node->element, end);
    benchmark::DoNotOptimize(end);
  }
  state.SetItemsProcessed(state.iterations() * 4097);
}

void BM_SaveImage(benchmark::State& state) {
  const List<HexRecord> records = typical_image();
  const char* name = "fusemill_bench_save.hex";  // in the working directory, removed after
  for (auto _ : state) benchmark::DoNotOptimize(save(records, name, STORE_TEXT));
  std::remove(name);
  state.SetItemsProcessed(state.iterations() * 4097);
}

}  // namespace

BENCHMARK(BM_HexLines)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FileLines)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveImage)->Unit(benchmark::kMicrosecond);
