// design_directives.cc - gathering a design's directives, with their findings.
#include "check/design_directives.h"

#include <cstring>
#include <sstream>

#include "support/whitespace.h"

namespace {

// The directive's first word, "#" included, as the user wrote it.
std::string first_word(const char* text) {
  // Stops at whitespace or at the terminating NUL, so an empty text gives an empty word.
  std::size_t length = 0;
  while (text[length] && !is_whitespace(text[length])) ++length;
  return std::string(text, length);
}

// Keeps at most one name per pin. A second #name for a pin is warned about and dropped, even when
// it repeats the same signal, so name_of has a single answer.
void add_name(const Directive& directive, std::size_t lead, const ArgOrigin& origin,
              DesignDirectives& directives, Findings& findings) {
  const std::string here = string_place(origin, lead);
  if (const SignalName* earlier = directives.name_of(directive.pin)) {
    std::ostringstream text;
    text << directive.pin << " is named twice: " << quoted(earlier->signal.text()) << " at "
         << string_place(earlier->origin, earlier->offset) << " and "
         << quoted(directive.signal.text()) << " here; the first name counts";
    findings.add(Severity::WARNING, origin, lead, text.str());
    return;
  }
  // Reached only for a pin that has no name yet, so a match belongs to another pin. There is no
  // return here: the entry is still appended, which gives the later pin its label, while
  // find_signal scans from the head and goes on giving the earlier pin.
  if (const SignalName* earlier = directives.find_signal(directive.signal.text())) {
    std::ostringstream text;
    text << quoted(directive.signal.text()) << " names two pins: " << earlier->pin << " at "
         << string_place(earlier->origin, earlier->offset) << " and " << directive.pin
         << " here";
    findings.add(Severity::WARNING, origin, lead, text.str());
  }
  SignalName name;
  name.pin = directive.pin;
  name.signal = directive.signal;
  name.active_low = directive.active_low;
  name.origin = origin;
  name.offset = lead;
  directives.names.append(name);
}

// The first #chip fixes both the chip and the place that later messages quote. Chips are compared
// as pointers, so a repeat of the same one passes silently and a different one gets a warning.
void add_chip(const Directive& directive, std::size_t lead, const ArgOrigin& origin,
              DesignDirectives& directives, Findings& findings) {
  if (!directives.chip_given) {
    directives.chip_given = true;
    directives.chip = directive.chip;
    directives.chip_origin = origin;
    directives.chip_offset = lead;
    return;
  }
  if (directive.chip == directives.chip) return;
  findings.add(Severity::WARNING, origin, lead,
               std::string("a second #chip, which is ignored: the first, ") +
                   directives.chip->name + " at " +
                   string_place(directives.chip_origin, directives.chip_offset) + ", counts");
}

}  // namespace

const SignalName* DesignDirectives::name_of(Pin pin) const {
  for (ListNode<SignalName>* node = names.head(); node; node = node->next) {
    if (node->element.pin == pin) return &node->element;
  }
  return nullptr;
}

const SignalName* DesignDirectives::find_signal(const char* signal) const {
  for (ListNode<SignalName>* node = names.head(); node; node = node->next) {
    if (std::strcmp(node->element.signal.text(), signal) == 0) return &node->element;
  }
  return nullptr;
}

std::string DesignDirectives::label(Pin pin) const {
  std::ostringstream text;
  text << pin;
  if (const SignalName* name = name_of(pin)) text << ' ' << printable_name(name->signal.text());
  return text.str();
}

DataBitNames DesignDirectives::data_bit_names() const {
  DataBitNames names;
  for (unsigned bit = 0; bit < 8; ++bit) {
    const SignalName* name = name_of(Pin{true, bit});
    // A bit with no name keeps its empty label and a clear active_low bit. With active-low names
    // on D0 and D3 alone, active_low ends as 0x01 | 0x08 = 0x09.
    if (!name) continue;
    names.label[bit] = data_label(bit);
    if (name->active_low) names.active_low = static_cast<std::uint8_t>(names.active_low | 1u << bit);
  }
  return names;
}

void read_comment(const char* head, std::size_t lead, const ArgOrigin& origin, bool cut,
                  DesignDirectives& directives, Findings& findings) {
  const Directive directive = read_directive(head);
  switch (directive.kind) {
    case DirectiveKind::PROSE:
      return;
    case DirectiveKind::NEAR_MISS: {
      // The directive's offset counts from head, so lead is added to get the place in the
      // argument: lead 2 and offset 4 give 6. A near miss is told even on a cut line.
      const std::string word = first_word(head + directive.offset);
      findings.add(Severity::WARNING, origin, lead + directive.offset,
                   quoted(word) + " is " + directive.reason.text());
      return;
    }
    case DirectiveKind::UNREADABLE:
      // A cut line's directive is unread anyway; its error says so at the cut.
      if (cut) return;
      findings.add(Severity::WARNING, origin, lead + directive.offset,
                   "this " + first_word(head) + " counts for nothing: " + directive.reason.text());
      return;
    default:
      break;
  }
  // A cut line may have lost the end of its directive, so nothing of it is kept.
  if (cut) return;
  switch (directive.kind) {
    case DirectiveKind::CHIP:
      add_chip(directive, lead, origin, directives, findings);
      return;
    case DirectiveKind::NAME:
      add_name(directive, lead, origin, directives, findings);
      return;
    case DirectiveKind::BUS:
    case DirectiveKind::MAP:
    case DirectiveKind::FREE:
      // Three kinds share this list, so its readers must test the kind, as print_directive_summary
      // does for MAP.
      directives.map_lines.append(TestVector{directive, origin, lead, false, false});
      return;
    case DirectiveKind::PIN:
    case DirectiveKind::ENABLE:
      directives.pins.append(TestVector{directive, origin, lead, false, false});
      return;
    default:
      break;
  }
  // Every kind without a case above lands here and is later run by check_vector, so a new kind of
  // directive needs its own case.
  directives.vectors.append(TestVector{directive, origin, lead, false, false});
}
