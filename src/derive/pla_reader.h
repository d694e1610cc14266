// pla_reader.h - a truth table in the Berkeley PLA format, read into tables.
#ifndef FUSEMILL_DERIVE_PLA_READER_H
#define FUSEMILL_DERIVE_PLA_READER_H

#include <istream>

#include "diagnostic/file_finding.h"
#include "logic/truth_table.h"
#include "support/list.h"
#include "support/string.h"

/// One output column of the table.
struct PlaOutput {
  explicit PlaOutput(unsigned inputs) : on(inputs), dc(inputs) {}

  TruthTable on;            ///< where the output is 1 (never where it is a don't-care)
  TruthTable dc;            ///< where it is a don't-care
  bool phase_zero = false;  ///< a phase mark of 0: the output is to be given by a cover of its 0s
  String name;              ///< from `.ob`; null without one
};

/// What a table holds. Input column j from the left (0) is address line
/// inputs - 1 - j: the leftmost is the highest line, the rightmost A0. An
/// address is one row of the input plane with every `-` filled in.
struct PlaTable {
  unsigned inputs = 0;
  unsigned outputs = 0;
  List<String> input_names;  ///< from `.ilb`, left to right; empty without one
  List<PlaOutput> columns;   ///< the output columns, left to right
  bool phases_given = false; ///< a `.phase` line or `#.phase` comment was read
};

/// The most output columns a table may have.
constexpr unsigned PLA_MAX_OUTPUTS = 256;

/// Reads a whole table from the stream into `table` (empty on entry) and
/// appends what it found to `findings`, in line order, in the words of a
/// table's author (column 0 when the whole line is meant, line 0 when no
/// line is): the first MAX_SHOWN_FINDINGS of each severity,
/// the rest counted in `left_out` alone, so that a table of millions of bad
/// lines costs no more than its text. Names past a table's count are
/// counted, not kept. Returns false when a finding is an error: the table
/// is then incomplete and not to be used.
bool read_pla(std::istream& in, PlaTable& table, List<FileFinding>& findings,
              FindingCounts& left_out);
/// The same, for a caller that only asks whether the table can be used.
inline bool read_pla(std::istream& in, PlaTable& table, List<FileFinding>& findings) {
  FindingCounts left_out;
  return read_pla(in, table, findings, left_out);
}

#endif
