// minimize_bench.cc - the minimizer on the public benchmark tables, beside
// the reference figures: cubes, literals and time per table, and totals.
//
// Usage: minimize_bench [-w<workers>] [-f<name>] [-v] [SET]
//   SET  the directory of the tables and their anchors.tsv (default: the
//        copy in tests/derive/pla of this source tree)
//   -w   threads per group of eight outputs (default: the usable processors);
//        -w1 gives the one-core time
//   -f   only the table of that name
//   -v   one line per output as well
//   -d   instead: an address decoder of 16 lines as a 64 KiB image gives
//        it, eight active-low selects, timed
//   -r<inputs>,<percent>  instead: one random function of that many inputs
//        with that share of 1s (fixed seed), both phases, timed
// Every output is minimized in both phases and the phase with fewer cubes
// (then fewer literals) is counted, as the reference's best-phase mode does;
// each group of eight outputs is timed as one run of the minimizer, since
// one image holds eight data bits. Every cover is checked against its table.
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "derive/bit_strings.h"
#include "derive/pla_reader.h"
#include "logic/minimize.h"
#include "platform/parallel.h"

namespace {

struct Anchor {
  long cubes = -1;
  long literals = -1;
  double ms = 0;
};

struct Anchors {
  Anchor heuristic;  // best phase, heuristic mode
  Anchor exact;      // best phase, exact mode; cubes -1 where it didn't finish
};

std::map<std::string, Anchors> read_anchors(const std::string& path) {
  std::map<std::string, Anchors> anchors;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#' || line.compare(0, 5, "name\t") == 0) continue;
    std::vector<std::string> cells;
    std::istringstream fields(line);
    std::string cell;
    while (std::getline(fields, cell, '\t')) cells.push_back(cell);
    if (cells.size() < 9) continue;
    Anchor anchor;
    anchor.cubes = std::atol(cells[6].c_str());
    anchor.literals = std::atol(cells[7].c_str());
    anchor.ms = std::atof(cells[8].c_str());
    if (cells[5] == "espresso -Dso_both") anchors[cells[0]].heuristic = anchor;
    if (cells[5] == "espresso -Dso_both -S1") anchors[cells[0]].exact = anchor;
  }
  return anchors;
}

struct Result {
  long cubes = 0;
  long literals = 0;
  double ms = 0;
  double cpu_ms = 0;  // processor time of the whole process, all threads
  long length = 0;    // characters of the strings fusemill-derive writes
  bool exact_cover = true;
};

Result run_table(const std::string& name, const PlaTable& table, unsigned workers, bool verbose) {
  Result result;
  std::vector<const PlaOutput*> columns;
  for (List<PlaOutput>::Node* node = table.columns.head(); node; node = node->next) {
    columns.push_back(&node->element);
  }
  for (unsigned first = 0; first < columns.size(); first += 8) {
    unsigned count = static_cast<unsigned>(columns.size() - first < 8 ? columns.size() - first : 8);
    TruthTable on[8], dc[8];
    PhaseCovers covers[8];
    for (unsigned j = 0; j < count; ++j) {
      on[j] = columns[first + j]->on;
      dc[j] = columns[first + j]->dc;
    }
    auto start = std::chrono::steady_clock::now();
    std::clock_t cpu_start = std::clock();
    minimize_bits(on, dc, count, covers, workers);
    std::clock_t cpu_stop = std::clock();
    auto stop = std::chrono::steady_clock::now();
    result.ms += std::chrono::duration<double, std::milli>(stop - start).count();
    result.cpu_ms += 1000.0 * static_cast<double>(cpu_stop - cpu_start) / CLOCKS_PER_SEC;
    for (unsigned j = 0; j < count; ++j) {
      TruthTable care = ~dc[j];
      if ((cover_table(covers[j].ones, table.inputs) & care) != (on[j] & care) ||
          (cover_table(covers[j].zeros, table.inputs) & care) != (~on[j] & care)) {
        result.exact_cover = false;
      }
      long ones = static_cast<long>(covers[j].ones.count());
      long zeros = static_cast<long>(covers[j].zeros.count());
      long ones_literals = static_cast<long>(literal_count(covers[j].ones));
      long zeros_literals = static_cast<long>(literal_count(covers[j].zeros));
      bool take_zeros = zeros < ones || (zeros == ones && zeros_literals < ones_literals);
      // The strings as fusemill-derive writes them: factored, the shorter
      // phase that fits the line rule (not timed).
      BitStrings plain, inverted;
      write_bit(covers[j].ones, false, j, table.inputs - 1, true, plain);
      write_bit(covers[j].zeros, true, j, table.inputs - 1, true, inverted);
      result.length += static_cast<long>(inverted.fits && inverted.length < plain.length
                                             ? inverted.length
                                             : plain.length);
      result.cubes += take_zeros ? zeros : ones;
      result.literals += take_zeros ? zeros_literals : ones_literals;
      if (verbose) {
        std::printf("  %s output %u: ones %ld/%ld zeros %ld/%ld\n", name.c_str(), first + j, ones,
                    ones_literals, zeros, zeros_literals);
      }
    }
  }
  return result;
}

// A 6502-style memory map: each data bit is 0 where its range is selected.
int run_decoder(unsigned workers) {
  struct Range {
    const char* name;
    std::uint32_t from, to;
  };
  const Range RANGES[8] = {
      {"/RAM0", 0x0000, 0x3FFF}, {"/RAM1", 0x4000, 0x7FFF}, {"/VIA", 0x8000, 0x800F},
      {"/ACIA", 0x8010, 0x801F}, {"/VIDEO", 0x9000, 0x97FF}, {"/IO", 0x8000, 0x9FFF},
      {"/ROM", 0xC000, 0xFFFF},  {"/BASIC", 0xA000, 0xBFFF},
  };
  TruthTable on[8], dc[8];
  PhaseCovers covers[8];
  for (unsigned bit = 0; bit < 8; ++bit) {
    on[bit] = TruthTable(16);
    dc[bit] = TruthTable(16);
    for (std::uint32_t a = 0; a < 65536; ++a) {
      on[bit].set(a, a < RANGES[bit].from || a > RANGES[bit].to);
    }
  }
  auto start = std::chrono::steady_clock::now();
  std::clock_t cpu_start = std::clock();
  minimize_bits(on, dc, 8, covers, workers);
  std::clock_t cpu_stop = std::clock();
  auto stop = std::chrono::steady_clock::now();
  std::size_t terms = 0, literals = 0;
  bool exact = true;
  for (unsigned bit = 0; bit < 8; ++bit) {
    std::size_t ones = covers[bit].ones.count(), zeros = covers[bit].zeros.count();
    bool take_zeros = zeros < ones;
    const Cover& cover = take_zeros ? covers[bit].zeros : covers[bit].ones;
    terms += cover.count();
    literals += literal_count(cover);
    exact = exact && cover_table(covers[bit].ones, 16) == on[bit] &&
            cover_table(covers[bit].zeros, 16) == ~on[bit];
    std::printf("  D%u %s: %zu terms of its 1s, %zu of its 0s\n", bit, RANGES[bit].name, ones, zeros);
  }
  std::printf("decoder, 16 lines, 8 bits: %zu terms, %zu literals, %.1f ms (%.1f ms processor), "
              "%u workers%s\n",
              terms, literals, std::chrono::duration<double, std::milli>(stop - start).count(),
              1000.0 * static_cast<double>(cpu_stop - cpu_start) / CLOCKS_PER_SEC, workers,
              exact ? "" : " (WRONG COVER)");
  return exact ? 0 : 1;
}

// `shape` is "-r"'s value: the inputs, then optionally "," and the percent of 1s.
int run_random(const char* shape) {
  unsigned inputs = static_cast<unsigned>(std::atoi(shape));
  const char* comma = std::strchr(shape, ',');
  unsigned percent = comma ? static_cast<unsigned>(std::atoi(comma + 1)) : 50;
  TruthTable on(inputs), dc(inputs);
  std::uint32_t state = 12345;
  for (std::uint32_t a = 0; a < on.size(); ++a) {
    state = state * 1103515245u + 12345u;
    on.set(a, (state >> 16) % 100 < percent);
  }
  auto start = std::chrono::steady_clock::now();
  Cover ones = minimize(on, dc);
  auto middle = std::chrono::steady_clock::now();
  Cover zeros = minimize(~on, dc);
  auto stop = std::chrono::steady_clock::now();
  bool exact = cover_table(ones, inputs) == on && cover_table(zeros, inputs) == ~on;
  std::printf("random, %u inputs, %u%% ones (%u): 1s %zu cubes %zu literals %.1f ms, "
              "0s %zu cubes %zu literals %.1f ms%s\n",
              inputs, percent, count_ones(on), ones.count(), literal_count(ones),
              std::chrono::duration<double, std::milli>(middle - start).count(), zeros.count(),
              literal_count(zeros), std::chrono::duration<double, std::milli>(stop - middle).count(),
              exact ? "" : " (WRONG COVER)");
  return exact ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string set = std::string(FUSEMILL_SOURCE_DIR) + "/tests/derive/pla";
  unsigned workers = usable_processors();
  std::string only;
  bool verbose = false, decoder = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "-w", 2) == 0) {
      workers = static_cast<unsigned>(std::atoi(argv[i] + 2));
    } else if (std::strncmp(argv[i], "-f", 2) == 0) {
      only = argv[i] + 2;
    } else if (std::strcmp(argv[i], "-d") == 0) {
      decoder = true;
    } else if (std::strncmp(argv[i], "-r", 2) == 0) {
      return run_random(argv[i] + 2);
    } else if (std::strcmp(argv[i], "-v") == 0) {
      verbose = true;
    } else {
      set = argv[i];
    }
  }
  if (workers < 1) workers = 1;
  if (decoder) return run_decoder(workers);
  std::map<std::string, Anchors> anchors = read_anchors(set + "/anchors.tsv");
  if (anchors.empty()) {
    std::fprintf(stderr, "minimize_bench: no anchors.tsv in %s\n", set.c_str());
    return 2;
  }
  // In the order of the anchors file: by inputs, as the set's README lists them.
  std::vector<std::string> names;
  {
    std::ifstream in(set + "/anchors.tsv");
    std::string line;
    while (std::getline(in, line)) {
      std::string name = line.substr(0, line.find('\t'));
      if (anchors.count(name) && (names.empty() || names.back() != name)) names.push_back(name);
    }
  }
  std::printf("| table | in | out | cubes | literals | length | ms | cpu ms | ref cubes | "
              "ref literals | ref ms | exact cubes | exact literals |\n");
  std::printf("|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");
  long cubes = 0, literals = 0, length = 0, ref_cubes = 0, ref_literals = 0;
  double ms = 0, cpu_ms = 0, ref_ms = 0;
  int above_exact = 0, below_exact = 0, exact_known = 0, above_reference = 0, wrong = 0;
  for (const std::string& name : names) {
    if (!only.empty() && name != only) continue;
    std::ifstream in(set + "/" + name + ".pla", std::ios::binary);
    PlaTable table;
    List<FileFinding> findings;
    if (!read_pla(in, table, findings)) {
      std::fprintf(stderr, "minimize_bench: %s.pla can't be read\n", name.c_str());
      return 2;
    }
    Result result = run_table(name, table, workers, verbose);
    const Anchors& anchor = anchors[name];
    cubes += result.cubes;
    literals += result.literals;
    ms += result.ms;
    cpu_ms += result.cpu_ms;
    length += result.length;
    ref_cubes += anchor.heuristic.cubes;
    ref_literals += anchor.heuristic.literals;
    ref_ms += anchor.heuristic.ms;
    if (!result.exact_cover) ++wrong;
    std::string mark;
    if (result.cubes > anchor.heuristic.cubes) {
      ++above_reference;
      mark += " (more than ref)";
    }
    if (anchor.exact.cubes >= 0 && table.inputs <= 12) {
      ++exact_known;
      if (result.cubes > anchor.exact.cubes) {
        ++above_exact;
        mark += " (above exact)";
      }
      if (result.cubes < anchor.exact.cubes) ++below_exact;
    }
    if (!result.exact_cover) mark += " (WRONG COVER)";
    std::printf("| %s%s | %u | %u | %ld | %ld | %ld | %.1f | %.1f | %ld | %ld | %.1f | ",
                name.c_str(), mark.c_str(), table.inputs, table.outputs, result.cubes,
                result.literals, result.length, result.ms, result.cpu_ms, anchor.heuristic.cubes,
                anchor.heuristic.literals, anchor.heuristic.ms);
    if (anchor.exact.cubes >= 0) {
      std::printf("%ld | %ld |\n", anchor.exact.cubes, anchor.exact.literals);
    } else {
      std::printf("- | - |\n");
    }
    std::fflush(stdout);
  }
  std::printf("| total | | | %ld | %ld | %ld | %.1f | %.1f | %ld | %ld | %.1f | | |\n", cubes,
              literals, length, ms, cpu_ms, ref_cubes, ref_literals, ref_ms);
  std::printf("\n%u workers. Tables with more cubes than the reference: %d. Tables of at most 12 "
              "inputs with a known exact result: %d, above it: %d, below it: %d. Wrong covers: %d.\n",
              workers, above_reference, exact_known, above_exact, below_exact, wrong);
  return wrong ? 1 : 0;
}
