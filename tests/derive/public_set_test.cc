// public_set_test.cc - the 95 public benchmark tables: read as their README
// counts them, and every output covered exactly in both phases.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "derive/pla_reader.h"
#include "logic/minimize.h"
#include "platform/parallel.h"

namespace {

// Holds the reader and the minimizer to a folder of benchmark tables, with the README's own table
// as the list of files and expected counts. set_entries() parses that list, read_entry() loads one
// table from it, and the two tests share both. The first test compares sizes and totals; the
// second minimizes the outputs and expands the covers again to compare them address by address.
// The paths start at FUSEMILL_SOURCE_DIR, so the source tree must be there when the tests run.
const std::string SET = std::string(FUSEMILL_SOURCE_DIR) + "/tests/derive/pla/";

struct SetEntry {
  std::string file;
  unsigned inputs = 0;
  unsigned outputs = 0;
  unsigned long ones = 0;
  unsigned long dcs = 0;
};

// The rows of the README's table: "| file | from | inputs | outputs | ones | dcs |".
List<SetEntry> set_entries() {
  List<SetEntry> entries;
  std::ifstream readme(SET + "README.md");
  std::string line;
  while (std::getline(readme, line)) {
    // Heading, rule and prose lines have no ".pla |" and are passed over.
    if (line.compare(0, 2, "| ") != 0 || line.find(".pla |") == std::string::npos) continue;
    std::istringstream cells(line);
    SetEntry entry;
    std::string bar, from;
    // Cells are split at blanks, so each must be a single word: a blank inside the "from" cell
    // would push the numbers out of step.
    cells >> bar >> entry.file >> bar >> from >> bar >> entry.inputs >> bar >> entry.outputs >> bar >>
        entry.ones >> bar >> entry.dcs;
    entries.append(entry);
  }
  return entries;
}

bool read_entry(const SetEntry& entry, PlaTable& table) {
  // Binary mode hands the reader the line ends just as the file has them.
  std::ifstream in(SET + entry.file, std::ios::binary);
  List<FileFinding> findings;
  return read_pla(in, table, findings);
}

TEST(PublicSet, EveryTableReadsAsItsReadmeCountsIt) {
  List<SetEntry> entries = set_entries();
  // An unreadable README gives an empty list, and the loop below would then pass without testing a
  // table.
  ASSERT_EQ(entries.count(), 95u);
  for (List<SetEntry>::Node* node = entries.head(); node; node = node->next) {
    const SetEntry& entry = node->element;
    SCOPED_TRACE(entry.file);
    PlaTable table;
    ASSERT_TRUE(read_entry(entry, table));
    EXPECT_EQ(table.inputs, entry.inputs);
    EXPECT_EQ(table.outputs, entry.outputs);
    // The README's counts are sums over a table's outputs, so an address that is 1 in two outputs
    // counts twice.
    unsigned long ones = 0, dcs = 0;
    for (List<PlaOutput>::Node* column = table.columns.head(); column; column = column->next) {
      ones += count_ones(column->element.on);
      dcs += count_ones(column->element.dc);
    }
    EXPECT_EQ(ones, entry.ones);
    EXPECT_EQ(dcs, entry.dcs);
  }
}

TEST(PublicSet, EveryOutputIsCoveredExactlyInBothPhases) {
  List<SetEntry> entries = set_entries();
  for (List<SetEntry>::Node* node = entries.head(); node; node = node->next) {
    const SetEntry& entry = node->element;
    SCOPED_TRACE(entry.file);
    PlaTable table;
    ASSERT_TRUE(read_entry(entry, table));
    unsigned count = table.outputs;
    // minimize_bits takes arrays indexed by output, while the table keeps its columns in a list,
    // so the sets are copied over in column order.
    TruthTable* on = new TruthTable[count];
    TruthTable* dc = new TruthTable[count];
    PhaseCovers* covers = new PhaseCovers[count];
    unsigned j = 0;
    for (List<PlaOutput>::Node* column = table.columns.head(); column; column = column->next, ++j) {
      on[j] = column->element.on;
      dc[j] = column->element.dc;
    }
    minimize_bits(on, dc, count, covers, usable_processors());
    for (j = 0; j < count; ++j) {
      SCOPED_TRACE(j);
      // At a don't-care address a cover may give 0 or 1, so both sides are masked before they are
      // compared. Outside those addresses the match must be exact.
      TruthTable care = ~dc[j];
      EXPECT_EQ(cover_table(covers[j].ones, table.inputs) & care, on[j] & care);
      // The zeros cover describes where the output is 0, so it is compared with the complement of
      // the on set.
      EXPECT_EQ(cover_table(covers[j].zeros, table.inputs) & care, ~on[j] & care);
    }
    delete[] on;
    delete[] dc;
    delete[] covers;
  }
}

}  // namespace
