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
//   -r<inputs>,<percent>  instead: one random function of that many inputs
//        with that share of 1s (fixed seed), both phases, timed
// Every output is minimized in both phases and the phase with fewer cubes
// (then fewer literals) is counted, as the reference's best-phase mode does;
// each group of eight outputs is timed as one run of the minimizer, since
// one image holds eight data bits. Every cover is checked against its table.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "derive/minimize.h"
#include "derive/pla_reader.h"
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
    minimize_bits(on, dc, count, covers, workers);
    auto stop = std::chrono::steady_clock::now();
    result.ms += std::chrono::duration<double, std::milli>(stop - start).count();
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

int run_random(const char* spec) {
  unsigned inputs = static_cast<unsigned>(std::atoi(spec));
  const char* comma = std::strchr(spec, ',');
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
  bool verbose = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "-w", 2) == 0) {
      workers = static_cast<unsigned>(std::atoi(argv[i] + 2));
    } else if (std::strncmp(argv[i], "-f", 2) == 0) {
      only = argv[i] + 2;
    } else if (std::strncmp(argv[i], "-r", 2) == 0) {
      return run_random(argv[i] + 2);
    } else if (std::strcmp(argv[i], "-v") == 0) {
      verbose = true;
    } else {
      set = argv[i];
    }
  }
  if (workers < 1) workers = 1;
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
  std::printf("| table | in | out | cubes | literals | ms | ref cubes | ref literals | ref ms | "
              "exact cubes | exact literals |\n");
  std::printf("|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");
  long cubes = 0, literals = 0, ref_cubes = 0, ref_literals = 0;
  double ms = 0, ref_ms = 0;
  int above_exact = 0, below_exact = 0, exact_known = 0, above_reference = 0, wrong = 0;
  for (const std::string& name : names) {
    if (!only.empty() && name != only) continue;
    std::ifstream in(set + "/" + name + ".pla", std::ios::binary);
    PlaTable table;
    List<PlaFinding> findings;
    if (!read_pla(in, table, findings)) {
      std::fprintf(stderr, "minimize_bench: %s.pla can't be read\n", name.c_str());
      return 2;
    }
    Result result = run_table(name, table, workers, verbose);
    const Anchors& anchor = anchors[name];
    cubes += result.cubes;
    literals += result.literals;
    ms += result.ms;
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
    std::printf("| %s%s | %u | %u | %ld | %ld | %.1f | %ld | %ld | %.1f | ", name.c_str(),
                mark.c_str(), table.inputs, table.outputs, result.cubes, result.literals,
                result.ms, anchor.heuristic.cubes, anchor.heuristic.literals, anchor.heuristic.ms);
    if (anchor.exact.cubes >= 0) {
      std::printf("%ld | %ld |\n", anchor.exact.cubes, anchor.exact.literals);
    } else {
      std::printf("- | - |\n");
    }
    std::fflush(stdout);
  }
  std::printf("| total | | | %ld | %ld | %.1f | %ld | %ld | %.1f | | |\n", cubes, literals, ms,
              ref_cubes, ref_literals, ref_ms);
  std::printf("\n%u workers. Tables with more cubes than the reference: %d. Tables of at most 12 "
              "inputs with a known exact result: %d, above it: %d, below it: %d. Wrong covers: %d.\n",
              workers, above_reference, exact_known, above_exact, below_exact, wrong);
  return wrong ? 1 : 0;
}
