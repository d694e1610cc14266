// pla_reader_test.cc - what the PLA reader accepts and refuses, and the sets it reads.
#include "derive/pla_reader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// Feeds PLA text to read_pla from a string and compares the sets of addresses and the findings
// that come back. Text goes through read(), which fills a Read with the verdict, the table and the
// findings flattened to lines; addresses() and column() then turn one output's sets into short
// strings. Two tables of cases drive most of it, one for text that must be accepted and one for
// text that must be refused. Findings are compared whole nearly everywhere, so a reworded message
// or a shifted column shows up as a failure.
struct Read {
  bool ok = false;
  PlaTable table;
  std::string findings;  // "LINE:COL: SEVERITY: TEXT" lines
};

// Fills a result that the caller has just made: findings are appended to the string, so a Read
// used twice would hold both runs.
void read(const std::string& text, Read& result) {
  std::istringstream in(text);
  List<FileFinding> findings;
  result.ok = read_pla(in, result.table, findings);
  // Indexed by the numeric value of Severity, so the names must stand in the order of that enum.
  static const char* const NAMES[] = {"error", "warning", "note"};
  for (List<FileFinding>::Node* node = findings.head(); node; node = node->next) {
    const FileFinding& f = node->element;
    result.findings += std::to_string(f.line) + ":" + std::to_string(f.column) + ": " +
                       NAMES[static_cast<int>(f.severity)] + ": " + f.text.text() + "\n";
  }
}

// The addresses of a table, "1 2 3", for comparing sets at a glance.
std::string addresses(const TruthTable& table) {
  // Numbers are decimal and go up, with one blank between; an empty set gives an empty string.
  std::string text;
  for (std::uint32_t a = 0; a < table.size(); ++a) {
    if (!table.get(a)) continue;
    if (!text.empty()) text += ' ';
    text += std::to_string(a);
  }
  return text;
}

// Counts from 0 at the leftmost output. The number must be below the table's count of outputs,
// because the walk takes each next node to be there.
const PlaOutput& column(const PlaTable& table, unsigned j) {
  List<PlaOutput>::Node* node = table.columns.head();
  while (j-- > 0) node = node->next;
  return node->element;
}

// The output member picks the column to look at; on and dc are its addresses as addresses() writes
// them. An empty findings string means that the reader must say nothing.
struct Accepted {
  const char* why;
  const char* text;
  unsigned output;
  const char* on;
  const char* dc;
  const char* findings;
};

// An input row is a binary number with its leftmost digit highest: "1-" is addresses 2 and 3, and
// "1 2|0" is read as 1-0, addresses 4 and 6. Under type fr, rows 11 for 1 and 0- for 0 leave
// address 2 unnamed, so it becomes a don't-care. Where "1- 1" and "11 -" meet at address 3, the
// don't-care wins and 3 leaves the on set.
const Accepted ACCEPTED[] = {
    {"the leftmost input column is the highest line", ".i 3\n.o 1\n100 1\n", 0, "4", "", ""},
    {"- fills in both values; fd gives don't-cares", ".i 2\n.o 1\n1- 1\n01 -\n.e\n", 0, "2 3", "1",
     ""},
    {"outputs left to right", ".i 2\n.o 2\n11 01\n00 10\n", 1, "3", "", ""},
    {"blanks and | inside a row, 2 as -", ".i 3\n.o 1\n1 2|0 | 1\n", 0, "4 6", "", ""},
    {"comments at the start and after a row", "# a table\n.i 2\n.o 1\n11 1 # both\n", 0, "3", "", ""},
    {"CR LF line ends", ".i 2\r\n.o 1\r\n10 1\r\n.e\r\n", 0, "2", "", ""},
    {"a name line before .i is skipped", "test2\n.i 1\n.o 1\n1 1\n", 0, "1", "",
     "1:1: note: skipped: a line before .i\n"},
    {"a wrong .p is no error, a missing .e ends at the end", ".i 1\n.o 1\n.p 7\n0 1\n", 0, "0", "",
     ""},
    {"what follows .e is not read", ".i 1\n.o 1\n0 1\n.e\n1 1\nrubbish\n", 0, "0", "", ""},
    {"a don't-care outweighs a 1", ".i 2\n.o 1\n1- 1\n11 -\n", 0, "2", "3", ""},
    {"4 as 1, 2 as -, ~ says nothing", ".i 2\n.o 3\n11 4~2\n", 0, "3", "", ""},
    {"2 in an output is a don't-care", ".i 2\n.o 3\n11 4~2\n", 2, "", "3", ""},
    {"type f: - says nothing", ".type f\n.i 2\n.o 1\n1- 1\n0- -\n", 0, "2 3", "", ""},
    {"type fr: what no row gives is a don't-care", ".type fr\n.i 2\n.o 1\n11 1\n0- 0\n", 0, "3",
     "2", ""},
    {"type fdr: - is a don't-care too", ".type fdr\n.i 2\n.o 1\n11 1\n10 -\n0- 0\n", 0, "3", "2", ""},
    {"3 is read as 0", ".type fr\n.i 1\n.o 1\n1 1\n0 3\n", 0, "1", "",
     "5:3: note: '3' is read as '0'\n"},
    {"? in the inputs makes an empty row", ".i 2\n.o 1\n1? 1\n01 1\n", 0, "1", "", ""},
};

TEST(PlaReader, AcceptsTheFormsTablesAreWrittenIn) {
  for (const Accepted& row : ACCEPTED) {
    SCOPED_TRACE(row.why);
    Read result;
    read(row.text, result);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.findings, row.findings);
    // After a refusal the table may have fewer columns than the row asks for, and column() would
    // walk off the list.
    if (!result.ok) continue;
    const PlaOutput& output = column(result.table, row.output);
    EXPECT_EQ(addresses(output.on), row.on);
    EXPECT_EQ(addresses(output.dc), row.dc);
  }
}

TEST(PlaReader, KeepsNamesAndPhaseMarks) {
  Read result;
  // The phase line counts although it starts with "#". Its marks go left to right, so 01 sets
  // phase_zero for RAM and leaves it unset for ROM. The table is closed by .end here rather than
  // .e.
  read(".i 2\n.o 2\n.ilb /CS A0\n.ob RAM ROM\n#.phase 01\n11 11\n.end\n", result);
  ASSERT_TRUE(result.ok) << result.findings;
  EXPECT_EQ(result.table.inputs, 2u);
  EXPECT_EQ(result.table.outputs, 2u);
  ASSERT_EQ(result.table.input_names.count(), 2u);
  EXPECT_STREQ(result.table.input_names.head()->element.text(), "/CS");
  EXPECT_STREQ(column(result.table, 1).name.text(), "ROM");
  EXPECT_TRUE(result.table.phases_given);
  EXPECT_TRUE(column(result.table, 0).phase_zero);
  EXPECT_FALSE(column(result.table, 1).phase_zero);
}

TEST(PlaReader, SixteenInputsFillTheirTables) {
  Read result;
  read(".i 16\n.o 1\n1--------------0 1\n", result);
  ASSERT_TRUE(result.ok) << result.findings;
  const PlaOutput& output = column(result.table, 0);
  EXPECT_EQ(count_ones(output.on), 16384u);
  EXPECT_TRUE(output.on.get(0x8000));
  EXPECT_FALSE(output.on.get(0x8001));
}

// The findings member is the whole output, one error per case. A place of 0:0 stands for a fault
// with no line of its own, such as text without .i.
struct Refused {
  const char* why;
  const char* text;
  const char* findings;
};

// Columns count from 1 and include blanks, but the row's own columns don't: "10 1" holds 3 of the
// 4 values asked for, and its error is at 5, one past the end. In the contradictions the place is
// the output character of the later row, the one that can't be reconciled with what came before.
const Refused REFUSED[] = {
    {"a multiple-valued keyword", ".i 2\n.o 1\n.mv 3 1 2 2\n",
     "3:1: error: .mv is not supported: a chip's table has two-valued inputs and outputs only\n"},
    {"a short row", ".i 3\n.o 1\n10 1\n",
     "3:5: error: the row ends after 3 of its 4 columns (3 inputs, 1 outputs)\n"},
    {"a long row", ".i 2\n.o 1\n10 11\n",
     "3:5: error: the row is longer than its 3 columns (2 inputs, 1 outputs)\n"},
    {"a character outside the input plane", ".i 2\n.o 1\n1x 1\n",
     "3:2: error: 'x' is not an input value: 0, 1 or -\n"},
    {"a character outside the output plane", ".i 2\n.o 1\n10 5\n",
     "3:4: error: '5' is not an output value: 1, 0, - or ~\n"},
    {"more than 16 inputs", ".i 17\n.o 1\n",
     "1:4: error: more than 16 inputs: a chip has at most 16 address lines\n"},
    {"no inputs", ".i 0\n.o 1\n",
     "1:4: error: a table needs at least 1 input\n"},
    {".o before .i", ".o 1\n.i 2\n",
     "1:1: error: .o before .i: the inputs come first\n"},
    {"no .o", ".i 1\n", "0:0: error: no .o line: not a PLA table\n"},
    {"a count that is not a number", ".i 2x\n.o 1\n",
     "1:4: error: .i takes one number, the count of inputs\n"},
    {"a 1 that an earlier row gives as 0 under fr", ".type fr\n.i 2\n.o 1\n1- 0\n11 1\n",
     "5:4: error: a 1 of output column 1 that an earlier row gives as 0\n"},
    {"a 0 where a row gave a don't-care under fdr", ".type fdr\n.i 1\n.o 1\n1 -\n1 0\n",
     "5:3: error: a 0 of output column 1 that an earlier row gives as 1 or don't-care\n"},
    {"an unknown type", ".type q\n.i 1\n.o 1\n", "1:7: error: 'q' is not a table type: f, fd, fr or fdr\n"},
    {"a type without 1s", ".type r\n.i 1\n.o 1\n",
     "1:7: error: .type r is not supported: give the 1s too and write .type fr\n"},
    {"phase marks that don't count up", ".i 1\n.o 2\n#.phase 0\n",
     "3:1: error: the phase line has 1 marks for 2 outputs\n"},
    {"a row before .o", ".i 1\n1 1\n",
     "2:1: error: a row before .o: the number of outputs is not known yet\n"},
    {"reading stops at the first error", ".i 1\n.o 1\nx 1\ny 1\n",
     "3:1: error: 'x' is not an input value: 0, 1 or -\n"},
    {"nothing at all", "", "0:0: error: no .i line: not a PLA table\n"},
};

TEST(PlaReader, RefusesWithLineAndColumn) {
  for (const Refused& row : REFUSED) {
    SCOPED_TRACE(row.why);
    Read result;
    read(row.text, result);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.findings, row.findings);
  }
}

TEST(PlaReader, WarnsOfWhatItIgnores) {
  Read result;
  // The row "1 11" fits one input and two outputs, so it reads well just because the second .i
  // changed nothing. Three names for two outputs can't be matched up, and the whole list is
  // dropped, which leaves the names null.
  read(".i 1\n.o 2\n.i 2\n.model x\n.ob a b c\n1 11\n", result);
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.findings,
            "3:1: warning: a second .i is ignored\n"
            "4:1: warning: unknown keyword .model: its line is skipped\n"
            "5:1: note: .ob gives 3 names for 2 outputs: they are ignored\n");
  EXPECT_EQ(result.table.inputs, 1u);
  EXPECT_TRUE(column(result.table, 0).name.is_null());
}

// The cap on findings is per severity: a refusal after a flood of warnings
// still says why the table is refused.
TEST(PlaReader, AnErrorAfterAFloodOfWarningsIsShown) {
  // The 60 unknown keywords give warnings first; the bad .o line comes last, when a cap shared by
  // all severities could already be used up.
  std::string text = ".i 1\n";
  for (int k = 0; k < 60; ++k) text += ".model x\n";
  text += ".o 1 2\n";
  Read result;
  read(text, result);
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.findings.find(": error: "), std::string::npos) << result.findings;
}

}  // namespace
