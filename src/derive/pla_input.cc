// pla_input.cc - a PLA table's columns placed on address lines and data bits.
#include "derive/pla_input.h"

#include <sstream>
#include <string>

#include "derive/pla_reader.h"

// Input digits, a blank, output digits and CR LF.
const std::uint64_t LONGEST_ROW = 16 + 1 + 256 + 2;
// 65536 rows of 275 bytes are 18022400, and the extra 1048576 for keywords and names make 19070976
// bytes.
const std::uint64_t MAX_PLA_TABLE = (std::uint64_t{1} << 16) * LONGEST_ROW + (1u << 20);

namespace {

void add(List<FileFinding>& findings, const std::string& text) {
  add_finding(findings, Severity::ERROR, 0, text.c_str());
}

}  // namespace

// The input's state is checked first, then the table is parsed, then the columns are chosen; the
// image is filled only after all of these succeed. Bits are only ever set in it, so its bytes and
// care masks must be 0 on entry for the addresses and bits used.
bool load_pla(const DeriveSwitches& switches, InputBytes& input, TargetImage& image,
              unsigned& width, List<FileFinding>& findings, FindingCounts& left_out) {
  if (input.status() != InputRead::READ || input.size() > MAX_PLA_TABLE) {
    std::ostringstream text;
    if (input.status() == InputRead::UNREADABLE)
      text << unreadable_file(input.failure());
    else
      text << "larger than " << MAX_PLA_TABLE
           << " bytes: more than a complete table of 16 inputs and 256 outputs needs";
    add(findings, text.str());
    return false;
  }
  PlaTable table;
  if (!read_pla(input.stream(), table, findings, left_out)) return false;
  if (table.inputs == 0) {
    add(findings, "a table of no inputs: a PROM has at least one address line");
    return false;
  }
  unsigned first = 0;
  unsigned count = table.outputs;
  if (switches.first_output_given) {
    if (switches.first_output >= table.outputs) {
      std::ostringstream text;
      text << "-b" << switches.first_output << ": the table's output columns are 0 to "
           << table.outputs - 1;
      add(findings, text.str());
      return false;
    }
    first = switches.first_output;
    // Fewer than 8 columns may remain: 20 outputs with -b16 take columns 16 to 19.
    count = table.outputs - first < 8 ? table.outputs - first : 8;
  } else if (table.outputs > 8) {
    std::ostringstream text;
    text << "the table has " << table.outputs
         << " outputs and a PROM 8 data bits: pick the 8 columns from one with -b<first> "
            "(0 at the left: -b0, -b8, ...)";
    add(findings, text.str());
    return false;
  }
  image.size = std::uint32_t{1} << table.inputs;
  width = count;
  image.described = "PLA table";
  unsigned column = 0;
  for (ListNode<PlaOutput>* node = table.columns.head(); node; node = node->next, ++column) {
    if (column < first || column >= first + count) continue;
    // The leftmost chosen column gets the highest bit: with first 8 and count 2, column 8 is D1
    // and column 9 is D0.
    const unsigned bit = first + count - 1 - column;
    const PlaOutput& output = node->element;
    for (std::uint32_t address = 0; address < image.size; ++address) {
      const std::uint8_t mask = static_cast<std::uint8_t>(1u << bit);
      // The reader keeps `on` and `dc` apart, so a don't-care leaves both the byte's bit and its
      // care bit at 0.
      if (output.on.get(address)) image.bytes[address] |= mask;
      if (!output.dc.get(address)) image.care[address] |= mask;
    }
    if (!output.name.is_null()) image.data_names[bit] = output.name;
    if (output.phase_zero) image.phase_zero |= static_cast<std::uint8_t>(1u << bit);
  }
  unsigned j = 0;
  for (ListNode<String>* node = table.input_names.head(); node; node = node->next, ++j) {
    // Names run from the highest line down: of 3 inputs, the first name goes to A2 and the last to
    // A0.
    if (j < table.inputs) image.address_names[table.inputs - 1 - j] = node->element;
  }
  return true;
}
