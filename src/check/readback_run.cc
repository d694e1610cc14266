// readback_run.cc - the image of a design against its read-backs, and as a table.
#include "check/readback_run.h"

#include <cstring>
#include <string>

#include "check/image_compare.h"
#include "check/truth_table.h"
#include "check/verify.h"

namespace {

// For each data bit, the strings that set it, quoted, as the findings of a
// differing bit name them.
struct SetterTexts {
  std::string bit[8];
  explicit SetterTexts(const Design& design) {
    for (ListNode<DesignString>* node = design.strings.head(); node; node = node->next) {
      const DesignString& string = node->element;
      const char* text = string.text.text() ? string.text.text() : "";
      for (unsigned d = 0; d < 8; ++d) {
        if (!(string.sets & (1u << d))) continue;
        if (!bit[d].empty()) bit[d] += ", ";
        bit[d] += quoted(text, std::strlen(text));
      }
    }
  }
};

}  // namespace

void check_readbacks(const CheckSwitches& switches, const Design& design, std::ostream& out,
                     FindingCounts& counts) {
  if (switches.readbacks.is_empty() && !switches.truth_table) return;
  if (!design.sound) {
    Finding finding;
    finding.text = String("no image to verify or show: the design has errors");
    out << finding;
    ++counts.notes;
    return;
  }
  const SetterTexts setters(design);
  ExpectedImage image{design.image.bytes(), design.image.size(), {}};
  for (unsigned d = 0; d < 8; ++d) image.setters[d] = setters.bit[d].c_str();
  verify_readbacks(switches.readbacks, image, out, counts);
  if (switches.truth_table) print_truth_table(out, design.image.bytes(), design.image.size());
}
