// directive_fuzzer.cc - the directive reader over arbitrary comment lines.
//
// Input: one line of text, read as a design's comment and as a line of a
// file of test vectors. The reader must end on every input; a fault or a
// near miss must point inside the text; a directive it reads must be
// written back as a line that reads into the same value, and the values it
// holds must be in range.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>

#include "directive/directive.h"
#include "fuzz_check.h"

namespace {

std::string written(const Directive& directive) {
  std::ostringstream out;
  out << directive;
  return out.str();
}

void check(const char* text, bool hash_optional) {
  const Directive directive = read_directive(text, hash_optional);
  const std::size_t length = std::strlen(text);
  switch (directive.kind) {
    case DirectiveKind::PROSE:
      FUZZ_CHECK(written(directive).empty());
      return;
    case DirectiveKind::NEAR_MISS:
    case DirectiveKind::UNREADABLE:
      FUZZ_CHECK(directive.offset <= length);
      FUZZ_CHECK(!directive.reason.is_null() && *directive.reason.text());
      FUZZ_CHECK(written(directive).empty());
      return;
    case DirectiveKind::CHIP:
      FUZZ_CHECK(directive.chip != nullptr);
      break;
    case DirectiveKind::NAME:
      FUZZ_CHECK(directive.pin.bit < (directive.pin.data ? 8u : 16u));
      FUZZ_CHECK(directive.signal.text() && *directive.signal.text());
      FUZZ_CHECK(directive.active_low == is_active_low(directive.signal.text()));
      break;
    case DirectiveKind::ENABLE:
      FUZZ_CHECK(!directive.signals.is_empty());
      break;
    case DirectiveKind::PIN:
      FUZZ_CHECK(directive.pin_number >= 1 && directive.pin_number <= 99);
      FUZZ_CHECK(directive.signal.text() && *directive.signal.text());
      FUZZ_CHECK(directive.signal_offset < length && directive.range_offset < length);
      break;
    case DirectiveKind::EXPECT:
      FUZZ_CHECK(directive.from <= directive.to && (directive.cpu || directive.to <= 0xFFFF));
      FUZZ_CHECK(directive.cpu || directive.has_byte != !directive.bits.is_empty());
      FUZZ_CHECK((directive.from & directive.free_bits) == 0);
      for (ListNode<ExpectBit>* node = directive.bits.head(); node; node = node->next) {
        FUZZ_CHECK(node->element.offset < length);
        FUZZ_CHECK(*node->element.word.text());
      }
      break;
    case DirectiveKind::BUS:
      FUZZ_CHECK(!directive.bus.is_empty());
      for (ListNode<BusLine>* node = directive.bus.head(); node; node = node->next) {
        FUZZ_CHECK(node->element.chip < 16 && node->element.cpu < 32);
        FUZZ_CHECK(node->element.offset < length);
      }
      break;
    case DirectiveKind::MAP:
      FUZZ_CHECK(!directive.signals.is_empty());
      FUZZ_CHECK(directive.from <= directive.to);
      for (ListNode<MapSignal>* node = directive.signals.head(); node; node = node->next)
        FUZZ_CHECK(node->element.offset < length && *node->element.word.text());
      break;
    case DirectiveKind::FREE:
      FUZZ_CHECK(directive.from <= directive.to);
      FUZZ_CHECK(!directive.chip_range || directive.to <= 0xFFFF);
      break;
  }
  // Written back, the line reads into a directive that is written the same.
  const std::string line = written(directive);
  const Directive again = read_directive(line.c_str());
  FUZZ_CHECK(again.kind == directive.kind);
  FUZZ_CHECK(written(again) == line);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(bytes), size);  // a NUL ends it, as in C
  check(text.c_str(), false);
  check(text.c_str(), true);
  return 0;
}
