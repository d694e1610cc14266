// carried_directives.cc - names made unique and whole, vectors checked on the image before they are carried.
#include "derive/carried_directives.h"

#include <cstring>
#include <sstream>

#include "diagnostic/diagnostic.h"
#include "directive/directive.h"
#include "derive/map_input.h"
#include "directive/pin.h"
#include "support/bounded_line.h"

namespace {

std::string pin_text(const Pin& pin) {
  std::ostringstream text;
  text << pin;
  return text.str();
}

// Bytes the file shouldn't hold: they end a line or reach a terminal raw.
// A name holds no blank either, which would split it.
bool holds_control(const char* text, bool blanks_too) {
  // Bytes are compared as unsigned, so 80 and up pass; as negative chars they would fall below
  // 0x20 and count as control bytes. A tab passes unless blanks are refused too.
  for (const char* p = text; *p; ++p) {
    const unsigned char byte = static_cast<unsigned char>(*p);
    if (byte == 0x7F || (byte < 0x20 && !(byte == '\t' && !blanks_too)) ||
        (byte == ' ' && blanks_too))
      return true;
  }
  return false;
}

// The pins in the order their #name lines are written.
struct NamedPin {
  Pin pin;
  String* name;
};

// Fills all 24 places, A15 down to A0 and then D0 up to D7. The entries point into the image, so
// clearing a name through one changes the image itself.
unsigned named_pins(TargetImage& image, NamedPin (&pins)[24]) {
  unsigned count = 0;
  for (unsigned line = 16; line-- > 0;) pins[count++] = {Pin{false, line}, &image.address_names[line]};
  for (unsigned bit = 0; bit < 8; ++bit) pins[count++] = {Pin{true, bit}, &image.data_names[bit]};
  return count;
}

// Clears each name that can't be written, with a note. Pins are settled in written order, so of
// two pins with the same name the earlier keeps it: A3 wins over D0.
void settle_names(TargetImage& image, unsigned width, List<std::string>& notes) {
  NamedPin pins[24];
  const unsigned count = named_pins(image, pins);
  for (unsigned k = 0; k < count; ++k) {
    String& name = *pins[k].name;
    if (name.is_null()) continue;
    const Pin pin = pins[k].pin;
    // With a width of 4, names on D4 to D7 go without a note.
    if (pin.data && pin.bit >= width) {
      name = String();
      continue;
    }
    const std::string line = "#name " + pin_text(pin) + ' ' + name.text();
    const char* why = nullptr;
    if (name.text()[0] == '\0' || holds_control(name.text(), true)) {
      why = "holds a control byte or a blank";
    } else if (line.size() > LINE_CAPACITY) {
      why = "makes its #name line longer than a line may be";
    } else {
      // Only pins already settled are compared, so a name cleared from an earlier pin is free for
      // a later one.
      for (unsigned j = 0; j < k && !why; ++j) {
        if (!pins[j].name->is_null() && std::strcmp(pins[j].name->text(), name.text()) == 0)
          why = "is the name of another pin already";
      }
    }
    if (!why) continue;
    std::ostringstream note;
    note << "the name of " << pin << ' ' << why << ": " << pin << " is written unnamed";
    notes.append(note.str());
    name = String();
  }
}

// The pin a vector's word names in the file written, as the checker finds
// it: a signal's name first, then a data bit's token.
bool resolve(TargetImage& image, const char* word, Pin& pin, bool& active_low) {
  NamedPin pins[24];
  const unsigned count = named_pins(image, pins);
  for (unsigned k = 0; k < count; ++k) {
    if (pins[k].name->is_null() || std::strcmp(pins[k].name->text(), word) != 0) continue;
    // A name outranks a token: if an address line is named "D3", the word "D3" finds that line and
    // gives false, and data bit 3 is not tried.
    pin = pins[k].pin;
    active_low = is_active_low(word);
    return pin.data;
  }
  // A bare token still takes its polarity from the name its pin carries, if it has one.
  if (!read_pin(word, std::strlen(word), pin) || !pin.data) return false;
  const String& name = image.data_names[pin.bit];
  active_low = !name.is_null() && is_active_low(name.text());
  return true;
}

// Why the vector doesn't hold for the image, or null when it does.
const char* vector_fault(TargetImage& image, unsigned width, const Directive& vector) {
  ChipAddressSet cpu_addresses;
  if (vector.cpu && !cpu_vector_addresses(image, vector, cpu_addresses))
    return "gives a CPU's addresses, and no bus that takes them is carried";
  // The range includes its end, so for a size of 0x8000 the highest end allowed is 0x7FFF.
  if (!vector.cpu && vector.to >= image.size) return "reaches beyond the image";
  const std::uint8_t present = static_cast<std::uint8_t>(width >= 8 ? 0xFF : (1u << width) - 1);
  std::uint8_t care = 0;
  std::uint8_t want = 0;
  if (vector.has_byte) {
    care = present;
    // Byte bits above the width are dropped silently, whereas a word naming such a bit is a fault
    // below.
    want = static_cast<std::uint8_t>(vector.byte & present);
  }
  for (ListNode<ExpectBit>* node = vector.bits.head(); node; node = node->next) {
    Pin pin;
    bool active_low = false;
    if (!resolve(image, node->element.word.text(), pin, active_low)) {
      // A CPU vector's word for an input off the bus is a condition.
      if (vector.cpu && names_address_line(image, node->element.word.text())) continue;
      return "names no data bit of the file written";
    }
    const std::uint8_t mask = static_cast<std::uint8_t>(1u << pin.bit);
    if (!(present & mask)) return "names a data bit that isn't written";
    const BitWant given = node->element.want;
    // ACTIVE on an active-low pin wants a 0, and INACTIVE wants a 1.
    const bool one = given == BitWant::ONE || (given == BitWant::ACTIVE && !active_low) ||
                     (given == BitWant::INACTIVE && active_low);
    const std::uint8_t value = one ? mask : 0;
    // Naming a bit twice with the same value is allowed. The byte counts as well: byte 01 together
    // with bit 0 wanted as 0 is a conflict.
    if ((care & mask) && (want & mask) != value) return "gives a bit both values";
    care |= mask;
    want = static_cast<std::uint8_t>(want | value);
  }
  const std::uint32_t first = vector.cpu ? 0 : vector.from;
  const std::uint32_t last = vector.cpu ? image.size - 1 : vector.to;
  for (std::uint32_t address = first; address <= last; ++address) {
    if (vector.cpu ? !cpu_addresses.contains(address) : !vector.covers(address)) continue;
    // Checked before the value, since a free bit's stored value proves nothing. With care 81 and
    // want 01, a byte of 7F passes, because 7F & 81 is 01.
    if ((image.care[address] & care) != care) return "gives a bit that is free there";
    if ((image.bytes[address] & care) != want) return "doesn't hold for the image";
  }
  return nullptr;
}

}  // namespace

// Names are settled first because vectors are resolved against the names that remain: a vector
// using a cleared name is left out, unless the word also reads as a data bit's token.
void settle_directives(TargetImage& image, unsigned width, List<std::string>& notes) {
  settle_names(image, width, notes);
  for (ListNode<String>* node = image.expects.head(), *next = nullptr; node; node = next) {
    // Taken before the body can remove the node.
    next = node->next;
    const char* written = node->element.text();
    const Directive vector = read_directive(written);
    if (vector.kind != DirectiveKind::EXPECT) {
      image.expects.remove(node);
      continue;
    }
    std::ostringstream line;
    line << vector;
    const char* why = vector_fault(image, width, vector);
    std::string text = line.str();
    // The vector is normally carried as the directive writes itself out; when that is too long,
    // the original wording gets a chance before the vector is given up.
    if (!why && text.size() > LINE_CAPACITY) text = written;
    if (!why && text.size() > LINE_CAPACITY) why = "is longer than a line may be";
    if (!why && holds_control(text.c_str(), false)) why = "holds a control byte";
    if (why) {
      // At most 60 bytes are quoted, and "..." marks a cut.
      notes.append(std::string("the vector \"") + printable_name(text.substr(0, 60).c_str()) +
                   (text.size() > 60 ? "...\" " : "\" ") + why + ": it is left out");
      image.expects.remove(node);
      continue;
    }
    node->element = String(text.c_str());
  }
}
