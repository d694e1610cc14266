// gal_fit_bench.cc - fusemill-derive's GAL fit on the public benchmark tables: how many groups of
// outputs fit each device, the terms used against the cells' room, and the time.
//
// Usage: gal_fit_bench [-v] [SET]
//   SET  the directory of the tables and their anchors.tsv (default: the
//        copy in tests/derive/pla of this source tree)
//   -v   one line per group as well
// A table's outputs go in groups that fit the device's pins beside its
// inputs (a 16V8 in simple mode takes 10 inputs on its dedicated pins and
// up to 6 more on cells, each taking a cell from the outputs); a table with
// more inputs than the device reads fits none. Each group is fitted as
// fusemill-derive -g fits a PROM's bits, and each fitted map is simulated
// at every input against the table's cared bits.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "derive/gal_output.h"
#include "derive/pla_reader.h"
#include "gal/gal_fit.h"
#include "gal/gal_logic.h"
#include "logic/minimize.h"
#include "platform/parallel.h"

namespace {

struct DeviceTotals {
  long groups = 0;        // groups of outputs tried
  long fitted = 0;        // groups whose every bit fitted
  long bits = 0;          // outputs tried
  long bits_fitting = 0;  // outputs whose better phase fits some cell of the device
  long wide_tables = 0;   // tables with more inputs than the device reads
  long terms = 0;         // terms of the fitted groups
  long room = 0;          // room of their cells
  long proof_failures = 0;
  long tightened = 0;     // groups that fitted only with the longer search's covers
  double tighten_ms = 0;  // that search
  double ms = 0;          // fitting
  double proof_ms = 0;    // simulating the fitted maps
};

unsigned count_dedicated(const GalDevice& device) {
  unsigned n = 0;
  while (n < 16 && device.inputs[n] != 0) ++n;
  return n;
}

unsigned readable_cells(const GalDevice& device) {
  unsigned n = 0;
  for (unsigned k = 0; k < device.cell_count; ++k)
    n += device.pair_of_pin(device.cells[k].pin, gal_fit_mode(device)) >= 0 ? 1 : 0;
  return n;
}

unsigned widest(const GalDevice& device) {
  unsigned w = 0;
  for (unsigned k = 0; k < device.cell_count; ++k) {
    const unsigned rows = device.term_rows(k, gal_fit_mode(device));
    if (rows > w) w = rows;
  }
  return w;
}

// The fitted map at every input against the outputs' cared bits.
bool proved(const GalFit& fit, const GalDevice& device, unsigned inputs,
            const std::vector<const PlaOutput*>& group) {
  const GalLogic logic = decode_gal(device, fit.fuses);
  for (std::uint32_t address = 0; address < (std::uint32_t{1} << inputs); ++address) {
    const GalRead read = read_gal(logic, fit.pins, address);
    for (unsigned d = 0; d < group.size(); ++d) {
      if (group[d]->dc.get(address)) continue;
      const bool want = group[d]->on.get(address);
      if (!((read.driven >> d) & 1u) || (((read.value >> d) & 1u) != 0) != want) return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string set = std::string(FUSEMILL_SOURCE_DIR) + "/tests/derive/pla";
  bool verbose = false;
  for (int k = 1; k < argc; ++k) {
    if (std::strcmp(argv[k], "-v") == 0) {
      verbose = true;
    } else {
      set = argv[k];
    }
  }
  std::vector<std::string> names;
  {
    std::ifstream in(set + "/anchors.tsv");
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#' || line.compare(0, 5, "name\t") == 0) continue;
      const std::string name = line.substr(0, line.find('\t'));
      if (names.empty() || names.back() != name) names.push_back(name);
    }
  }
  if (names.empty()) {
    std::fprintf(stderr, "gal_fit_bench: no anchors.tsv in %s\n", set.c_str());
    return 2;
  }
  DeviceTotals totals[3];
  double minimize_ms = 0;
  long tables = 0;
  const unsigned workers = usable_processors();
  for (const std::string& name : names) {
    PlaTable table;
    List<FileFinding> findings;
    std::ifstream in(set + "/" + name + ".pla", std::ios::binary);
    if (!read_pla(in, table, findings)) continue;
    ++tables;
    std::vector<const PlaOutput*> columns;
    for (List<PlaOutput>::Node* node = table.columns.head(); node; node = node->next)
      columns.push_back(&node->element);
    std::vector<PhaseCovers> covers(columns.size());
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t first = 0; first < columns.size(); first += 8) {
      const unsigned count = static_cast<unsigned>(columns.size() - first < 8 ? columns.size() - first : 8);
      TruthTable on[8], dc[8];
      for (unsigned j = 0; j < count; ++j) {
        on[j] = columns[first + j]->on;
        dc[j] = columns[first + j]->dc;
      }
      minimize_bits(on, dc, count, covers.data() + first, workers);
    }
    minimize_ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    for (unsigned k = 0; k < GAL_DEVICE_COUNT; ++k) {
      const GalDevice& device = *GAL_DEVICES[k];
      DeviceTotals& total = totals[k];
      const unsigned dedicated = count_dedicated(device);
      const unsigned over = table.inputs > dedicated ? table.inputs - dedicated : 0;
      if (over > readable_cells(device) || over >= device.cell_count) {
        ++total.wide_tables;
        continue;
      }
      // Eight bits at most: the fit places a PROM's data bits.
      const unsigned size = device.cell_count - over < 8 ? device.cell_count - over : 8;
      for (std::size_t first = 0; first < columns.size(); first += size) {
        const std::size_t count = columns.size() - first < size ? columns.size() - first : size;
        GalFitRequest request;
        request.device = &device;
        request.lines = table.inputs;
        std::vector<const PlaOutput*> group;
        for (std::size_t j = 0; j < count; ++j) {
          request.used[j] = true;
          request.ones[j] = &covers[first + j].ones;
          request.zeros[j] = &covers[first + j].zeros;
          group.push_back(columns[first + j]);
          const std::size_t terms = covers[first + j].ones.count() < covers[first + j].zeros.count()
                                        ? covers[first + j].ones.count()
                                        : covers[first + j].zeros.count();
          total.bits_fitting += terms <= widest(device) ? 1 : 0;
        }
        total.bits += static_cast<long>(count);
        ++total.groups;
        GalFit fit;
        std::string why;
        const auto fit_start = std::chrono::steady_clock::now();
        bool fits = fit_gal(request, fit, why);
        total.ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - fit_start).count();
        std::vector<PhaseCovers> tight(8);
        if (!fits) {
          TruthTable on[8], dc[8];
          for (std::size_t j = 0; j < count; ++j) {
            on[j] = group[j]->on;
            dc[j] = group[j]->dc;
          }
          const auto tighten_start = std::chrono::steady_clock::now();
          if (tighten(request, fit, on, dc, tight.data())) {
            why.clear();
            fits = fit_gal(request, fit, why);
            total.tightened += fits ? 1 : 0;
          }
          total.tighten_ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - tighten_start).count();
        }
        if (fits) {
          ++total.fitted;
          for (std::size_t j = 0; j < count; ++j) {
            total.terms += fit.terms[j];
            total.room += fit.room[j];
          }
          const auto proof_start = std::chrono::steady_clock::now();
          if (!proved(fit, device, table.inputs, group)) ++total.proof_failures;
          total.proof_ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - proof_start).count();
        }
        if (verbose) {
          std::printf("  %s %s outputs %zu-%zu: %s\n", name.c_str(), device.name, first,
                      first + count - 1, fits ? "fits" : why.substr(0, why.find('\n')).c_str());
        }
      }
    }
  }
  std::printf("%ld tables; both phases of every output minimized in %.0f ms (%u workers)\n", tables,
              minimize_ms, workers);
  std::printf("%-9s %12s %14s %14s %10s %16s %9s %9s %10s %11s\n", "device", "wide tables",
              "groups fitted", "bits in a cell", "proofs", "terms of room", "fit ms", "proof ms",
              "by search", "search ms");
  bool good = true;
  for (unsigned k = 0; k < GAL_DEVICE_COUNT; ++k) {
    const DeviceTotals& t = totals[k];
    char groups[32], bits[32], terms[32], proofs[16];
    std::snprintf(groups, sizeof groups, "%ld/%ld", t.fitted, t.groups);
    std::snprintf(bits, sizeof bits, "%ld/%ld", t.bits_fitting, t.bits);
    std::snprintf(terms, sizeof terms, "%ld/%ld", t.terms, t.room);
    std::snprintf(proofs, sizeof proofs, "%s", t.proof_failures ? "FAILED" : "all");
    std::printf("%-9s %12ld %14s %14s %10s %16s %9.1f %9.1f %10ld %11.0f\n", GAL_DEVICES[k]->name,
                t.wide_tables, groups, bits, proofs, terms, t.ms, t.proof_ms, t.tightened,
                t.tighten_ms);
    good = good && t.proof_failures == 0;
  }
  return good ? 0 : 1;
}
