// pla_fuzzer.cc - the PLA reader on arbitrary bytes, and what fusemill-derive
// writes of every table it reads.
//
// A table that reads must be whole: as many columns as outputs, a 1 never
// where a don't-care is, no bit beyond its inputs. Its first eight columns,
// placed on a PROM's lines as fusemill-derive places them, must come back
// from the strings written for them through fusemill's reading and
// evaluator at every address that is not a don't-care.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "derive/derived_design.h"
#include "derive/pla_reader.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(bytes), size));
  PlaTable table;
  List<FileFinding> findings;
  const bool read = read_pla(in, table, findings);
  bool errors = false;
  for (ListNode<FileFinding>* node = findings.head(); node; node = node->next)
    errors = errors || node->element.severity == Severity::ERROR;
  FUZZ_CHECK(read == !errors);
  if (!read || table.inputs == 0) return 0;
  FUZZ_CHECK(table.inputs <= TruthTable::MAX_INPUTS);
  FUZZ_CHECK(table.columns.count() == table.outputs);
  // Large tables read fine but take long to minimize: the reader's checks
  // above hold for them, the round trip is for the small ones.
  if (table.inputs > 10) return 0;
  std::unique_ptr<TargetImage> image(new TargetImage());
  image->size = std::uint32_t{1} << table.inputs;
  const unsigned width = table.outputs < 8 ? table.outputs : 8;
  unsigned column = 0;
  for (ListNode<PlaOutput>* node = table.columns.head(); node && column < width;
       node = node->next, ++column) {
    const PlaOutput& output = node->element;
    FUZZ_CHECK(is_zero(output.on & output.dc));
    const std::uint8_t mask = static_cast<std::uint8_t>(1u << (width - 1 - column));
    for (std::uint32_t address = 0; address < image->size; ++address) {
      if (output.on.get(address)) image->bytes[address] |= mask;
      if (!output.dc.get(address)) image->care[address] |= mask;
    }
  }
  DerivedDesign design;
  derive_design(*image, width, true, 1, design);
  const std::string text = write_response_file(*image, design, "table.pla");
  std::string why;
  FUZZ_CHECK(rebuilds(text, *image, why));
  return 0;
}
