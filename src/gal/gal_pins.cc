// gal_pins.cc - the pin table: the PROM's signals on a GAL's pins, written and read in a header.
#include "gal/gal_pins.h"

#include <sstream>

#include "directive/pin.h"

// Carries a PROM's signals over to GAL pins and back. A GalPinTable links the parts:
// read_pin_lines fills one from header text, write_pin_lines turns one into lines of the same
// form, and read_gal uses one to place an address and the enable levels on the input pins,
// evaluate the logic once and gather the data bits from their pins. Pin 0 in the table stands for
// a signal without a pin.
GalRead read_gal(const GalLogic& logic, const GalPinTable& table, std::uint32_t address,
                 std::uint32_t inactive) {
  std::uint32_t inputs = 0;
  for (unsigned e = 0; e < table.enables; ++e) {
    const bool active = ((inactive >> e) & 1u) == 0;
    // An active enable that is active low gives true != true and leaves its pin at 0; made
    // inactive, it gives false != true and sets the pin high. Active-high enables come out the
    // other way round.
    if (active != table.enable_low[e]) inputs |= std::uint32_t{1} << table.enable_pin[e];
  }
  for (unsigned line = 0; line < table.lines; ++line) {
    if (table.line_pin[line] != 0 && ((address >> line) & 1u))
      inputs |= std::uint32_t{1} << table.line_pin[line];
  }
  const GalPins pins = evaluate_gal(logic, inputs);
  GalRead read;
  read.settled = pins.settled;
  for (unsigned d = 0; d < 8; ++d) {
    const unsigned pin = table.bit_pin[d];
    if (pin == 0) continue;
    const std::uint8_t bit = static_cast<std::uint8_t>(1u << d);
    if ((pins.driven >> pin) & 1u) read.driven = static_cast<std::uint8_t>(read.driven | bit);
    if ((pins.high >> pin) & 1u) read.value = static_cast<std::uint8_t>(read.value | bit);
  }
  return read;
}

void write_pin_lines(std::string& out, const GalPinTable& table, const char* const* line_names,
                     const char* const* bit_names, const char* const* enable_names) {
  for (unsigned pin = 1; pin <= 28; ++pin) {
    std::ostringstream line;
    for (unsigned a = 0; a < table.lines; ++a) {
      if (table.line_pin[a] != pin) continue;
      line << "pin " << pin << " = " << Pin{false, a};
      if (line_names && line_names[a]) line << ' ' << line_names[a];
    }
    for (unsigned d = 0; d < 8; ++d) {
      if (table.bit_pin[d] != pin) continue;
      line << "pin " << pin << " = " << Pin{true, d};
      if (bit_names && bit_names[d]) line << ' ' << bit_names[d];
    }
    for (unsigned d = 0; d < 8; ++d) {
      if (table.part_pin[d] == pin) line << "pin " << pin << " = (part of " << Pin{true, d} << ')';
    }
    for (unsigned e = 0; e < table.enables; ++e) {
      if (table.enable_pin[e] == pin && enable_names && enable_names[e])
        line << "pin " << pin << " = " << enable_names[e];
    }
    if (!line.str().empty()) out += line.str() + "\n";
  }
}

bool read_pin_lines(const std::string& header, GalPinTable& table, std::string& why,
                    std::string* enable_names) {
  table = GalPinTable();
  std::istringstream in(header);
  std::string text;
  bool seen_pin[32] = {};
  bool seen_line[16] = {};
  bool seen_bit[8] = {};
  while (std::getline(in, text)) {
    // getline splits at the line feed alone, so a header with CR LF line ends leaves the CR at the
    // end of the text.
    if (!text.empty() && text.back() == '\r') text.pop_back();
    if (text.compare(0, 4, "pin ") != 0) continue;
    std::istringstream words(text.substr(4));
    unsigned pin = 0;
    std::string equals;
    std::string signal;
    Pin named;
    // The pin number indexes seen_pin, which has 32 entries, so 31 is the highest accepted. Words
    // after the signal, such as a net name, are not read.
    if (!(words >> pin >> equals >> signal) || equals != "=" || pin == 0 || pin >= 32) {
      why = "can't read \"" + text + "\" as pin NUMBER = SIGNAL";
      return false;
    }
    if (seen_pin[pin]) {
      why = "pin " + std::to_string(pin) + " is given twice";
      return false;
    }
    // The pin is marked as used, so a second line for it is refused, but part_pin stays 0.
    if (signal[0] == '(') {
      // A spare cell holding part of a bit: the map drives it itself.
      seen_pin[pin] = true;
      continue;
    }
    if (!read_pin(signal.data(), signal.size(), named)) {
      // An enable: no address line of the image.
      if (table.enables == 8) {
        why = "more than 8 enables";
        return false;
      }
      if (enable_names) enable_names[table.enables] = signal;
      table.enable_low[table.enables] = is_active_low(signal.c_str());
      table.enable_pin[table.enables++] = pin;
      seen_pin[pin] = true;
      continue;
    }
    bool& seen = named.data ? seen_bit[named.bit] : seen_line[named.bit];
    if (seen) {
      why = signal + " is on two pins";
      return false;
    }
    seen = true;
    seen_pin[pin] = true;
    if (named.data) {
      table.bit_pin[named.bit] = pin;
    } else {
      table.line_pin[named.bit] = pin;
      // The count runs up to the highest line named: A0 and A4 alone give 5, with A1 to A3 left at
      // pin 0, which read_gal skips.
      if (named.bit + 1 > table.lines) table.lines = named.bit + 1;
    }
  }
  return true;
}
