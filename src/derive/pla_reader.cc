// pla_reader.cc - the Berkeley PLA format: keywords, rows and their sets.
#include "derive/pla_reader.h"

#include <string>

#include "logic/cube.h"
#include "platform/heap_allocator.h"

namespace {

// Reads a PLA table line by line into one pair of sets, 1s and don't-cares, for each output
// column. Keywords set the sizes, names, phases and row type; each row becomes a cube of addresses
// that is added to the working sets of the columns it marks. .i must come before .o, and .o before
// the rows, since the sets are sized from them. A final step runs after the last line, because the
// row type and overlapping rows decide together what is a don't-care. The first error ends the
// reading, while notes and warnings let it go on.
bool is_blank(char c) { return c == ' ' || (c >= 9 && c <= 13); }

// What one row says of one output column.
enum Mark { NONE, ONE, ZERO, DC };

// Which sets the rows give, from `.type`: 1s always, don't-cares (d), 0s (r).
struct RowType {
  // Without a .type line the table is read as fd: a - is a don't-care and a 0 says nothing.
  bool dcs = true;
  bool zeros = false;
};

// Holds the state of one table's reading: line() is called for each line until it returns false,
// then finish() once. The table must come in empty, since columns and names are appended to it,
// and the references must outlive the reader.
class PlaReader {
 public:
  PlaReader(PlaTable& table, List<FileFinding>& findings, FindingCounts& left_out)
      : table_(table), findings_(findings), left_out_(left_out) {}

  // Reads one line; false once the table has ended (`.e`, `.end`) or an
  // error was found: what follows an error would only repeat it.
  bool line(const std::string& text);
  // Checks what only the whole table shows and fills in the sets.
  void finish();
  bool failed() const { return failed_; }

 private:
  void add(Severity severity, std::size_t column, const std::string& text) {
    // Set before the cap is looked at, so an error that isn't shown still fails the table.
    if (severity == Severity::ERROR) failed_ = true;
    // Each severity apart, so that an error after a flood of notes or
    // warnings is still shown: a refused table always says why.
    std::size_t& kept = kept_[static_cast<unsigned>(severity)];
    // At most MAX_SHOWN_FINDINGS are kept of each severity; later ones are only counted in
    // left_out_.
    if (kept >= MAX_SHOWN_FINDINGS) {
      left_out_.count(severity);
      return;
    }
    ++kept;
    findings_.append(FileFinding{severity, line_number_, static_cast<std::uint32_t>(column),
                                 String(text.c_str()),
                                 text_ ? String(text_->c_str()) : String()});
  }
  // The next token at or after `at`: its start, and `at` moved past it.
  std::string token(std::size_t& at, std::size_t& start) const {
    // An empty result means the line has no more tokens. The CR of a CR LF line end counts as a
    // blank, so it never sticks to a token.
    const std::string& text = *text_;
    while (at < text.size() && is_blank(text[at])) ++at;
    start = at;
    while (at < text.size() && !is_blank(text[at])) ++at;
    return text.substr(start, at - start);
  }
  bool keyword(const std::string& word, std::size_t start, std::size_t at);
  void count(const std::string& word, std::size_t start, std::size_t at);
  void names(const std::string& word, std::size_t start, std::size_t at);
  void phase(std::size_t at, std::size_t start);
  void row(std::size_t at);
  void set_columns();

  PlaTable& table_;
  List<FileFinding>& findings_;
  FindingCounts& left_out_;
  std::size_t kept_[3] = {0, 0, 0};  // by Severity
  // Points at the caller's string and is valid only during line(); finish() clears it, so its
  // findings quote no line.
  const std::string* text_ = nullptr;
  // Counted from 1; finish() sets it to 0 for a finding that belongs to no line.
  unsigned line_number_ = 0;
  bool failed_ = false;
  bool inputs_read_ = false;
  bool outputs_read_ = false;
  bool rows_read_ = false;
  bool note_for_three_ = false;
  RowType type_;
  // Each output column's sets as the rows give them, before `.type` decides.
  List<PlaOutput> ones_;
  List<PlaOutput> zeros_;  // the `on` table holds the 0s, `dc` is unused
  // Direct access by column number to the nodes of ones_, zeros_ and the table's columns, which
  // are linked lists; a row would otherwise walk them for each mark.
  HeapArray<PlaOutput*> one_at_;
  HeapArray<PlaOutput*> zero_at_;
  HeapArray<PlaOutput*> column_at_;
  // The current row's mark of each output column, and where it stands.
  HeapArray<Mark> marks_;
  HeapArray<std::size_t> mark_at_;
  // One character per output column, '0' or '1', with the blanks between groups removed.
  std::string phase_marks_;
  // 0 means no phase line was seen; otherwise finish() reports a wrong count at this line.
  unsigned phase_line_ = 0;
  // True once the marks were counted against .o, which can't be done yet when the phase line comes
  // first.
  bool phase_checked_ = false;
};

// Sorts a line by its first token: a comment, a keyword or a row. Empty lines are passed over but
// still counted, so that the findings' line numbers hold.
bool PlaReader::line(const std::string& text) {
  ++line_number_;
  text_ = &text;
  std::size_t at = 0, start = 0;
  std::string first = token(at, start);
  if (first.empty()) return true;
  if (first[0] == '#') {
    // A phase line may be written as a comment, and is obeyed all the same. The 7 skips the
    // "#.phase" itself, so marks joined to it are read too.
    if (first.compare(0, 7, "#.phase") == 0) phase(start + 7, start);
    return !failed_;
  }
  if (first[0] == '.') return keyword(first, start, at) && !failed_;
  if (!inputs_read_) {
    add(Severity::NOTE, start + 1, "skipped: a line before .i");
    return true;
  }
  if (!outputs_read_) {
    add(Severity::ERROR, start + 1, "a row before .o: the number of outputs is not known yet");
    return false;
  }
  // Starts at the token's beginning, not past it: a row is read character by character, and its
  // columns may be split by blanks anywhere.
  row(start);
  return !failed_;
}

// Returns false only for the end of the table. Errors are left in failed_, which line() checks as
// well.
bool PlaReader::keyword(const std::string& word, std::size_t start, std::size_t at) {
  if (word == ".e" || word == ".end") return false;
  if (word == ".i" || word == ".o") {
    count(word, start, at);
  } else if (word == ".ilb" || word == ".ob") {
    names(word, start, at);
  } else if (word == ".phase") {
    phase(at, start);
  } else if (word == ".p") {
    // The row count is not checked: the rows themselves count.
  } else if (word == ".type") {
    std::size_t type_start = 0;
    std::string type = token(at, type_start);
    // Rows are turned into marks as they are read, so a later .type would leave the earlier ones
    // read under other rules.
    if (rows_read_) {
      add(Severity::ERROR, start + 1, ".type after the first row: it must come before the rows");
    } else if (type == "f" || type == "fd" || type == "fr" || type == "fdr") {
      // Each letter switches one set: "fr" has 0s but no don't-cares from -, "fdr" has both, and
      // "f" has neither.
      type_.dcs = type.find('d') != std::string::npos;
      type_.zeros = type.find('r') != std::string::npos;
    } else if (type == "r" || type == "dr") {
      add(Severity::ERROR, type_start + 1,
          ".type " + type + " is not supported: give the 1s too and write .type f" + type);
    } else {
      add(Severity::ERROR, type_start + 1,
          "'" + type + "' is not a table type: f, fd, fr or fdr");
    }
  } else if (word == ".mv" || word == ".label" || word == ".symbolic" ||
             word == ".symbolic-output" || word == ".pair" || word == ".kiss") {
    add(Severity::ERROR, start + 1,
        word + " is not supported: a chip's table has two-valued inputs and outputs only");
  } else {
    add(Severity::WARNING, start + 1, "unknown keyword " + word + ": its line is skipped");
  }
  return true;
}

void PlaReader::count(const std::string& word, std::size_t start, std::size_t at) {
  bool inputs = word == ".i";
  if (!inputs && !inputs_read_) {
    add(Severity::ERROR, start + 1, ".o before .i: the inputs come first");
    return;
  }
  // The first count stands, because the columns' tables already have its size.
  if (inputs ? inputs_read_ : outputs_read_) {
    add(Severity::WARNING, start + 1, "a second " + word + " is ignored");
    return;
  }
  std::size_t number_start = 0;
  std::string number = token(at, number_start);
  unsigned long value = 0;
  // Six digits at most keep a valid value to 999999. For a longer or malformed number the loop's
  // result is meaningless and is not used.
  bool digits = !number.empty() && number.size() <= 6;
  for (char c : number) {
    if (c < '0' || c > '9') digits = false;
    value = value * 10 + static_cast<unsigned long>(c - '0');
  }
  std::size_t end_start = 0;
  std::string rest = token(at, end_start);
  // A comment may follow the number. The finding points at the extra word when the number itself
  // is good, otherwise at the number.
  if (!digits || (!rest.empty() && rest[0] != '#')) {
    add(Severity::ERROR, (digits ? end_start : number_start) + 1,
        word + " takes one number, the count of " + (inputs ? "inputs" : "outputs"));
    return;
  }
  if (inputs && (value < 1 || value > TruthTable::MAX_INPUTS)) {
    add(Severity::ERROR, number_start + 1,
        value < 1 ? std::string("a table needs at least 1 input")
                  : "more than 16 inputs: a chip has at most 16 address lines");
    return;
  }
  if (!inputs && (value < 1 || value > PLA_MAX_OUTPUTS)) {
    add(Severity::ERROR, number_start + 1,
        value < 1 ? std::string("a table needs at least 1 output")
                  : "more than " + std::to_string(PLA_MAX_OUTPUTS) + " outputs");
    return;
  }
  if (inputs) {
    table_.inputs = static_cast<unsigned>(value);
    inputs_read_ = true;
    return;
  }
  table_.outputs = static_cast<unsigned>(value);
  outputs_read_ = true;
  set_columns();
}

// Runs once, from the first valid .o, and relies on table_.inputs being set by then.
void PlaReader::set_columns() {
  for (unsigned j = 0; j < table_.outputs; ++j) {
    one_at_.push_back(&ones_.append_new(table_.inputs)->element);
    zero_at_.push_back(&zeros_.append_new(table_.inputs)->element);
    column_at_.push_back(&table_.columns.append_new(table_.inputs)->element);
  }
  marks_.resize(table_.outputs);
  mark_at_.resize(table_.outputs);
}

void PlaReader::names(const std::string& word, std::size_t start, std::size_t at) {
  bool inputs = word == ".ilb";
  if (!(inputs ? inputs_read_ : outputs_read_)) {
    add(Severity::ERROR, start + 1, word + " before " + (inputs ? ".i" : ".o") +
                                        ": the names are counted against it");
    return;
  }
  unsigned wanted = inputs ? table_.inputs : table_.outputs;
  // Whether names were stored is told from the table itself, so a names line dropped for its wrong
  // count doesn't block a later, correct one. The column list has a head here, as .o gives at
  // least 1 output.
  if (inputs ? !table_.input_names.is_empty() : !table_.columns.head()->element.name.is_null()) {
    add(Severity::WARNING, start + 1, "a second " + word + " is ignored");
    return;
  }
  // Only as many names as the table has columns are kept: a line of
  // millions of them is counted.
  List<String> found;
  std::size_t given = 0;
  std::size_t name_start = 0;
  for (std::string name = token(at, name_start); !name.empty(); name = token(at, name_start)) {
    if (name[0] == '#') break;
    // `given` counts on past `wanted`, so the note can tell the real number while `found` stays
    // small.
    if (given++ < wanted) found.append(String(name.c_str()));
  }
  if (given != wanted) {
    // A public benchmark table has such a line; its names can't be matched
    // up, but its rows can still be read. A note: mending it means editing
    // a file the user didn't write, and a warning would stop their build.
    add(Severity::NOTE, start + 1,
        word + " gives " + std::to_string(given) + " names for " +
            std::to_string(wanted) + (inputs ? " inputs" : " outputs") + ": they are ignored");
    return;
  }
  if (inputs) {
    table_.input_names.append_all(found);
    return;
  }
  unsigned j = 0;
  for (List<String>::Node* node = found.head(); node; node = node->next) {
    column_at_[j++]->name = node->element;
  }
}

void PlaReader::phase(std::size_t at, std::size_t start) {
  if (phase_line_) {
    add(Severity::WARNING, start + 1, "a second phase line is ignored");
    return;
  }
  std::string marks;
  std::size_t mark_start = 0;
  // The marks may be split into groups: "10 01" is read as "1001".
  for (std::string part = token(at, mark_start); !part.empty(); part = token(at, mark_start)) {
    for (std::size_t i = 0; i < part.size(); ++i) {
      if (part[i] != '0' && part[i] != '1') {
        add(Severity::ERROR, mark_start + i + 1,
            "'" + part.substr(i, 1) + "' is not a phase mark: 1 for the 1s, 0 for the 0s");
        return;
      }
    }
    marks += part;
  }
  phase_marks_ = marks;
  phase_line_ = line_number_;
  // With .o still to come the count can't be compared, so finish() does it.
  if (!outputs_read_) return;
  phase_checked_ = true;
  if (marks.size() == table_.outputs) return;
  add(Severity::ERROR, start + 1, "the phase line has " + std::to_string(marks.size()) +
                                      " marks for " + std::to_string(table_.outputs) + " outputs");
}

// Works in two passes: the characters are read into a cube and one mark per output, then the marks
// are applied. A row with a bad character or a wrong length therefore adds nothing to the sets.
void PlaReader::row(std::size_t at) {
  rows_read_ = true;
  const std::string& text = *text_;
  unsigned inputs = table_.inputs, outputs = table_.outputs;
  unsigned columns = inputs + outputs;
  // `mask` has a 1 for each input the row fixes and `value` the level it asks for. With 4 inputs,
  // "1-01" gives mask 1011 and value 1001, which holds addresses 9 and 13.
  std::uint16_t value = 0, mask = 0;
  bool empty = false;
  unsigned column = 0;
  Mark* marks = marks_.data();
  std::size_t* mark_at = mark_at_.data();
  for (; at < text.size() && column < columns; ++at) {
    char c = text[at];
    // Blanks and bars don't count as columns, wherever they stand.
    if (is_blank(c) || c == '|') continue;
    if (column < inputs) {
      std::uint16_t bit = static_cast<std::uint16_t>(1u << (inputs - 1 - column));
      if (c == '0' || c == '1') {
        mask = static_cast<std::uint16_t>(mask | bit);
        if (c == '1') value = static_cast<std::uint16_t>(value | bit);
      } else if (c == '?') {
        // Reading goes on, so the rest of such a row is still checked before it is dropped.
        empty = true;  // a row that holds no address
      } else if (c != '-' && c != '2') {
        add(Severity::ERROR, at + 1, "'" + std::string(1, c) + "' is not an input value: 0, 1 or -");
        return;
      }
    } else {
      unsigned j = column - inputs;
      mark_at[j] = at;
      if (c == '1' || c == '4') {
        marks[j] = ONE;
      } else if (c == '0' || c == '3') {
        // Unless the type has r, a 0 says nothing of the column: another row may give a 1 there
        // without conflict.
        marks[j] = type_.zeros ? ZERO : NONE;
        if (c == '3' && !note_for_three_) {
          note_for_three_ = true;
          add(Severity::NOTE, at + 1, "'3' is read as '0'");
        }
      } else if (c == '-' || c == '2') {
        marks[j] = type_.dcs ? DC : NONE;
      } else if (c == '~') {
        marks[j] = NONE;
      } else {
        add(Severity::ERROR, at + 1,
            "'" + std::string(1, c) + "' is not an output value: 1, 0, - or ~");
        return;
      }
    }
    ++column;
  }
  while (at < text.size() && (is_blank(text[at]) || text[at] == '|')) ++at;
  // The loop can only stop short at the end of the text, so the finding points just past the last
  // character.
  if (column < columns) {
    add(Severity::ERROR, at + 1,
        "the row ends after " + std::to_string(column) + " of its " + std::to_string(columns) +
            " columns (" + std::to_string(inputs) + " inputs, " + std::to_string(outputs) +
            " outputs)");
    return;
  }
  // After the last column only blanks, bars or a comment may follow.
  if (at < text.size() && text[at] != '#') {
    add(Severity::ERROR, at + 1,
        "the row is longer than its " + std::to_string(columns) + " columns (" +
            std::to_string(inputs) + " inputs, " + std::to_string(outputs) + " outputs)");
    return;
  }
  if (empty) return;
  Cube cube(value, mask);
  for (unsigned j = 0; j < outputs; ++j) {
    PlaOutput& ones = *one_at_[j];
    TruthTable& zeros = zero_at_[j]->on;
    switch (marks[j]) {
      case NONE:
        break;
      case ONE:
        // 1s and 0s must not overlap at any address. A 1 over an earlier don't-care is allowed,
        // and finish() settles it.
        if (type_.zeros && cube_meets(cube, zeros)) {
          add(Severity::ERROR, mark_at[j] + 1, "a 1 of output column " + std::to_string(j + 1) +
                                                   " that an earlier row gives as 0");
          return;
        }
        add_cube(ones.on, cube);
        break;
      case ZERO:
        // The same rule seen from the other side, so a conflict is found whichever row comes
        // first.
        if (cube_meets(cube, ones.on) || cube_meets(cube, ones.dc)) {
          add(Severity::ERROR, mark_at[j] + 1,
              "a 0 of output column " + std::to_string(j + 1) +
                  " that an earlier row gives as 1 or don't-care");
          return;
        }
        add_cube(zeros, cube);
        break;
      case DC:
        if (type_.zeros && cube_meets(cube, zeros)) {
          add(Severity::ERROR, mark_at[j] + 1, "a don't-care of output column " + std::to_string(j + 1) +
                                                   " that an earlier row gives as 0");
          return;
        }
        add_cube(ones.dc, cube);
        break;
    }
  }
}

void PlaReader::finish() {
  text_ = nullptr;
  if (failed_) return;
  if (!inputs_read_ || !outputs_read_) {
    // A missing keyword has no line of its own to point at.
    line_number_ = 0;
    add(Severity::ERROR, 0, inputs_read_ ? "no .o line: not a PLA table" : "no .i line: not a PLA table");
    return;
  }
  // Catches a phase line that came before .o. From here on there is one mark per output, which the
  // lookup by column below depends on.
  if (phase_line_ && !phase_checked_ && phase_marks_.size() != table_.outputs) {
    line_number_ = phase_line_;
    add(Severity::ERROR, 0, "the phase line has " + std::to_string(phase_marks_.size()) +
                                " marks for " + std::to_string(table_.outputs) + " outputs");
  }
  if (failed_) return;
  table_.phases_given = phase_line_ != 0;
  for (unsigned j = 0; j < table_.outputs; ++j) {
    PlaOutput& column = *column_at_[j];
    const PlaOutput& given = *one_at_[j];
    // A don't-care outweighs a 1; under fr and fdr what no row gives is one too.
    column.dc = given.dc;
    // Under f and fd an address that no row gives stays 0. With r the 0s are written out, so the
    // complement of all three sets becomes don't-care.
    if (type_.zeros) column.dc |= ~(given.on | given.dc | zero_at_[j]->on);
    // Keeps the two sets apart: an address given 1 by one row and - by another ends up in `dc`
    // alone.
    column.on = given.on & ~column.dc;
    column.phase_zero = phase_line_ && phase_marks_[j] == '0';
  }
}

}  // namespace

// What follows .e or an error is not read. finish() runs in each case, as an input that simply
// ends may still lack .i or .o.
bool read_pla(std::istream& in, PlaTable& table, List<FileFinding>& findings,
              FindingCounts& left_out) {
  PlaReader reader(table, findings, left_out);
  std::string text;
  while (std::getline(in, text)) {
    if (!reader.line(text)) break;
  }
  reader.finish();
  return !reader.failed();
}
