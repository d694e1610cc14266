// gal_fit.cc - pins, phases and fuses: the fit of a PROM's bits onto a GAL in simple or combinational form.
#include "gal/gal_fit.h"

#include <sstream>

#include "directive/pin.h"

namespace {

unsigned cover_terms(const Cover* cover) { return cover ? static_cast<unsigned>(cover->count()) : 0; }

// The phase of fewer terms: the bit's 1s on a tie.
bool takes_zeros(const GalFitRequest& request, unsigned d) {
  return cover_terms(request.zeros[d]) < cover_terms(request.ones[d]);
}

unsigned best_terms(const GalFitRequest& request, unsigned d) {
  return takes_zeros(request, d) ? cover_terms(request.zeros[d]) : cover_terms(request.ones[d]);
}

unsigned count_dedicated(const GalDevice& device) {
  unsigned n = 0;
  while (n < 16 && device.inputs[n] != 0) ++n;
  return n;
}

unsigned count_readable_cells(const GalDevice& device, GalMode mode) {
  unsigned n = 0;
  for (unsigned k = 0; k < device.cell_count; ++k) {
    if (device.pair_of_pin(device.cells[k].pin, mode) >= 0) ++n;
  }
  return n;
}

unsigned widest_cell(const GalDevice& device, GalMode mode) {
  unsigned widest = 0;
  for (unsigned k = 0; k < device.cell_count; ++k) {
    if (device.term_rows(k, mode) > widest) widest = device.term_rows(k, mode);
  }
  return widest;
}

// Whether `lines` inputs and `bits` outputs fit the device's pins at all.
bool pins_suffice(const GalDevice& device, GalMode mode, unsigned lines, unsigned bits) {
  const unsigned dedicated = count_dedicated(device);
  const unsigned over = lines > dedicated ? lines - dedicated : 0;
  if (bits > device.cell_count) return false;
  const unsigned free_cells = device.cell_count - bits;
  return over <= count_readable_cells(device, mode) && over <= free_cells;
}

// The cells of a device that hold a bit of `terms` terms, as "pin 19 or 18".
std::string pins_holding(const GalDevice& device, GalMode mode, unsigned terms) {
  std::ostringstream text;
  unsigned listed = 0;
  unsigned count = 0;
  for (unsigned k = 0; k < device.cell_count; ++k) {
    if (device.term_rows(k, mode) >= terms) ++count;
  }
  for (unsigned k = 0; k < device.cell_count; ++k) {
    if (device.term_rows(k, mode) < terms) continue;
    ++listed;
    text << (listed == 1 ? (count == 1 ? "pin " : "pins ") : listed == count ? " or " : ", ")
         << device.cells[k].pin;
  }
  return text.str();
}

// The devices of the list, other than this one, whose pins take the
// signals and whose cells hold the bit; "" for none.
std::string other_devices(const GalDevice& device, bool enables, unsigned lines, unsigned bits,
                          unsigned terms) {
  std::string names;
  for (unsigned k = 0; k < GAL_DEVICE_COUNT; ++k) {
    const GalDevice& other = *GAL_DEVICES[k];
    const GalMode mode = gal_fit_mode(other, enables);
    if (&other == &device || !pins_suffice(other, mode, lines, bits)) continue;
    if (terms > widest_cell(other, mode)) continue;
    if (!names.empty()) names += " or ";
    names += std::string("-g") + other.name;
    if (terms > 0) names += std::string(" fits it on ") + pins_holding(other, mode, terms);
  }
  return names;
}

// The product of the enables, each at its active level, into a row.
void write_enable_row(const GalDevice& device, GalMode mode, const GalFitRequest& request,
                      const GalPinTable& pins, FuseMap& map, unsigned row) {
  map.set_range(row * device.columns, device.columns, true);
  for (unsigned e = 0; e < request.enables; ++e) {
    const int pair = device.pair_of_pin(pins.enable_pin[e], mode);
    map.set(row * device.columns + 2 * static_cast<unsigned>(pair) + (request.enable_low[e] ? 1 : 0),
            false);
  }
  if (!device.cell_fuses) map.set(device.ptd + row);
}

// Sets a row to the product: the columns of its literals intact, the rest blown.
void write_row(const GalDevice& device, GalMode mode, const GalPinTable& pins, FuseMap& map,
               unsigned row, Cube cube) {
  map.set_range(row * device.columns, device.columns, true);
  for (unsigned line = 0; line < pins.lines; ++line) {
    if (((cube.mask >> line) & 1u) == 0) continue;
    const int pair = device.pair_of_pin(pins.line_pin[line], mode);
    const bool level = ((cube.value >> line) & 1u) != 0;
    map.set(row * device.columns + 2 * static_cast<unsigned>(pair) + (level ? 0 : 1), false);
  }
  if (!device.cell_fuses) map.set(device.ptd + row);
}

// A row true where the pin is high: the feedback of a spare cell.
void write_feedback_row(const GalDevice& device, GalMode mode, FuseMap& map, unsigned row,
                        unsigned pin) {
  map.set_range(row * device.columns, device.columns, true);
  map.set(row * device.columns + 2 * static_cast<unsigned>(device.pair_of_pin(pin, mode)), false);
  if (!device.cell_fuses) map.set(device.ptd + row);
}

void write_fuses(const GalFitRequest& request, GalFit& fit) {
  const GalDevice& device = *request.device;
  const GalMode mode = fit.mode;
  FuseMap map(device.fuses);
  if (!device.cell_fuses) map.set(device.syn);
  if (mode == GalMode::COMPLEX) map.set(device.ac0);
  for (unsigned k = 0; k < device.cell_count; ++k) {
    const unsigned pin = device.cells[k].pin;
    int bit = -1;
    int part = -1;  // the bit whose spare this cell is
    for (unsigned d = 0; d < 8; ++d) {
      if (fit.pins.bit_pin[d] == pin) bit = static_cast<int>(d);
      if (fit.pins.part_pin[d] == pin) part = static_cast<int>(d);
    }
    const unsigned enable_row = device.cells[k].first_row;
    if (part >= 0) {
      // Active high and always enabled: its pin is the sum of its part.
      const Cover* cover = fit.active_low[part] ? request.zeros[part] : request.ones[part];
      if (device.cell_fuses) {
        map.set(device.polarity + 2 * k + 1);
        map.set(device.polarity + 2 * k);
        map.set_range(enable_row * device.columns, device.columns, true);
      } else {
        map.set(device.polarity + k);
        if (mode == GalMode::COMPLEX) {
          map.set(device.ac1 + k);
          map.set_range(enable_row * device.columns, device.columns, true);
          map.set(device.ptd + enable_row);
        }
      }
      unsigned row = device.first_term_row(k, mode);
      unsigned n = 0;
      for (ListNode<Cube>* node = cover->head(); node && n < fit.part_terms[part];
           node = node->next, ++n)
        write_row(device, mode, fit.pins, map, row++, node->element);
      continue;
    }
    if (device.cell_fuses) {
      // Combinational, so that a pin left as an input reads back its level.
      map.set(device.polarity + 2 * k + 1);
      if (bit < 0) continue;  // the enable row stays intact: never driven
      map.set(device.polarity + 2 * k, !fit.active_low[bit]);
      write_enable_row(device, mode, request, fit.pins, map, enable_row);
    } else if (mode == GalMode::COMPLEX) {
      // Every cell an I/O with its enable row; one that carries no bit is
      // never enabled (its row intact), so its pin is an input.
      map.set(device.ac1 + k);
      map.set(device.polarity + k, bit < 0 || !fit.active_low[bit]);
      map.set(device.ptd + enable_row);
      if (bit < 0) continue;
      write_enable_row(device, mode, request, fit.pins, map, enable_row);
    } else {
      if (bit < 0) {
        // An input: the cell drives nothing. Active high, so that a reader
        // that takes a cell without a path back for an output sees it 0.
        map.set(device.ac1 + k);
        map.set(device.polarity + k);
        continue;
      }
      map.set(device.polarity + k, !fit.active_low[bit]);
    }
    const Cover* cover = fit.active_low[bit] ? request.zeros[bit] : request.ones[bit];
    unsigned row = device.first_term_row(k, mode);
    unsigned n = 0;
    for (ListNode<Cube>* node = cover ? cover->head() : nullptr; node; node = node->next, ++n) {
      if (n < fit.part_terms[bit]) continue;  // on the spare cell
      write_row(device, mode, fit.pins, map, row++, node->element);
    }
    if (fit.pins.part_pin[bit] != 0)
      write_feedback_row(device, mode, map, row, fit.pins.part_pin[bit]);
  }
  fit.fuses = map;
}

}  // namespace

GalMode gal_fit_mode(const GalDevice& device, bool enables) {
  if (device.cell_fuses) return GalMode::CELLS;
  return enables ? GalMode::COMPLEX : GalMode::SIMPLE;
}

bool gal_pin_takes_line(const GalDevice& device, GalMode mode, unsigned pin) {
  for (unsigned k = 0; k < 16 && device.inputs[k] != 0; ++k) {
    if (device.inputs[k] == pin) return true;
  }
  return device.cell_of_pin(pin) >= 0 && device.pair_of_pin(pin, mode) >= 0;
}

bool gal_pin_takes_bit(const GalDevice& device, unsigned pin) {
  return device.cell_of_pin(pin) >= 0;
}

bool fit_gal(const GalFitRequest& request, GalFit& fit, std::string& why) {
  const GalDevice& device = *request.device;
  fit = GalFit();
  const bool enables = request.enables > 0;
  fit.mode = gal_fit_mode(device, enables);
  fit.pins.lines = request.lines;
  fit.pins.enables = request.enables;
  const GalMode mode = fit.mode;
  unsigned bits = 0;
  for (unsigned d = 0; d < 8; ++d) bits += request.used[d] ? 1 : 0;
  const unsigned inputs = request.lines + request.enables;
  if (!pins_suffice(device, mode, inputs, bits)) {
    std::ostringstream text;
    const unsigned dedicated = count_dedicated(device);
    text << request.lines << " address lines";
    if (enables) text << ", " << request.enables << (request.enables == 1 ? " enable" : " enables");
    text << " and " << bits << " data bits need " << inputs + bits << " pins; the " << device.name
         << (enables && !device.cell_fuses ? " in complex mode" : "") << " has " << dedicated
         << " inputs and " << device.cell_count << " outputs, "
         << count_readable_cells(device, mode) << " of which can be inputs";
    unsigned widest = 0;
    for (unsigned d = 0; d < 8; ++d) {
      if (request.used[d] && best_terms(request, d) > widest) widest = best_terms(request, d);
    }
    const std::string others = other_devices(device, enables, inputs, bits, 0);
    text << (others.empty() ? ": no device of the list takes them" : ": " + others + " takes them")
         << '\n';
    why = text.str();
    return false;
  }
  bool taken[32] = {};
  for (unsigned line = 0; line < request.lines; ++line) {
    fit.pins.line_pin[line] = request.line_pin[line];
    taken[request.line_pin[line]] = true;
  }
  for (unsigned e = 0; e < request.enables; ++e) {
    fit.pins.enable_pin[e] = request.enable_pin[e];
    fit.pins.enable_low[e] = request.enable_low[e];
    taken[request.enable_pin[e]] = true;
  }
  for (unsigned d = 0; d < 8; ++d) {
    if (!request.used[d]) continue;
    fit.pins.bit_pin[d] = request.bit_pin[d];
    taken[request.bit_pin[d]] = true;
    fit.active_low[d] = takes_zeros(request, d);
    fit.terms[d] = best_terms(request, d);
  }
  taken[0] = false;
  // Lines, then enables, on the dedicated inputs in order.
  auto slot = [&](unsigned input) -> unsigned& {
    return input < request.lines ? fit.pins.line_pin[input]
                                 : fit.pins.enable_pin[input - request.lines];
  };
  unsigned next_input = 0;
  unsigned line = 0;
  for (; line < inputs; ++line) {
    if (slot(line) != 0) continue;
    while (next_input < 16 && device.inputs[next_input] != 0 && taken[device.inputs[next_input]])
      ++next_input;
    if (next_input >= 16 || device.inputs[next_input] == 0) break;
    slot(line) = device.inputs[next_input];
    taken[device.inputs[next_input]] = true;
  }
  // The bits that want the most terms on the widest cells, before the
  // remaining lines take what is narrowest; the bits wait for their pin
  // where that could push a line off the cells it can use.
  unsigned lines_left = 0;
  for (unsigned a = line; a < inputs; ++a) lines_left += slot(a) == 0 ? 1 : 0;
  unsigned order[8];
  unsigned placed = 0;
  for (unsigned d = 0; d < 8; ++d) {
    if (request.used[d] && fit.pins.bit_pin[d] == 0) order[placed++] = d;
  }
  // Only the 22V10's cells differ in width; elsewhere the bits keep their order.
  for (unsigned a = 1; device.cell_fuses && a < placed; ++a) {
    for (unsigned b = a; b > 0 && fit.terms[order[b]] > fit.terms[order[b - 1]]; --b) {
      const unsigned swap = order[b];
      order[b] = order[b - 1];
      order[b - 1] = swap;
    }
  }
  // Cells that can't read back come first for the bits where lines will
  // need the others.
  unsigned readable_free = 0;
  for (unsigned k = 0; k < device.cell_count; ++k) {
    if (!taken[device.cells[k].pin] && device.pair_of_pin(device.cells[k].pin, mode) >= 0)
      ++readable_free;
  }
  for (unsigned i = 0; i < placed; ++i) {
    const unsigned d = order[i];
    int best = -1;
    for (unsigned k = 0; k < device.cell_count; ++k) {
      const unsigned pin = device.cells[k].pin;
      if (taken[pin]) continue;
      const bool readable = device.pair_of_pin(pin, mode) >= 0;
      // A readable cell stays for a line when no other is left for it.
      if (readable && readable_free <= lines_left) continue;
      if (best < 0 || device.term_rows(k, mode) > device.term_rows(static_cast<unsigned>(best), mode))
        best = static_cast<int>(k);
    }
    if (best < 0) break;
    const unsigned pin = device.cells[best].pin;
    taken[pin] = true;
    if (device.pair_of_pin(pin, mode) >= 0) --readable_free;
    fit.pins.bit_pin[d] = pin;
  }
  // The lines left, on the narrowest readable cells.
  for (; line < inputs; ++line) {
    if (slot(line) != 0) continue;
    int best = -1;
    for (unsigned k = 0; k < device.cell_count; ++k) {
      const unsigned pin = device.cells[k].pin;
      if (taken[pin] || device.pair_of_pin(pin, mode) < 0) continue;
      if (best < 0 || device.term_rows(k, mode) < device.term_rows(static_cast<unsigned>(best), mode))
        best = static_cast<int>(k);
    }
    if (best < 0) break;
    slot(line) = device.cells[best].pin;
    taken[device.cells[best].pin] = true;
  }
  std::ostringstream text;
  for (unsigned a = 0; a < request.lines; ++a) {
    if (fit.pins.line_pin[a] == 0)
      text << Pin{false, a} << " finds no pin of the " << device.name << " left that reads it\n";
  }
  for (unsigned e = 0; e < request.enables; ++e) {
    if (fit.pins.enable_pin[e] == 0)
      text << "enable " << e + 1 << " finds no pin of the " << device.name << " left that reads it\n";
  }
  for (unsigned d = 0; d < 8; ++d) {
    if (!request.used[d]) continue;
    if (fit.pins.bit_pin[d] == 0) {
      text << Pin{true, d} << " finds no output pin of the " << device.name << " left\n";
      continue;
    }
    const unsigned cell = static_cast<unsigned>(device.cell_of_pin(fit.pins.bit_pin[d]));
    fit.room[d] = device.term_rows(cell, mode);
    if (fit.terms[d] <= fit.room[d]) continue;
    // Split over the widest free cell that reads back: its part, and the
    // rest beside its feedback here.
    int spare = -1;
    for (unsigned k = 0; k < device.cell_count; ++k) {
      const unsigned pin = device.cells[k].pin;
      if (taken[pin] || device.pair_of_pin(pin, mode) < 0) continue;
      if (spare < 0 || device.term_rows(k, mode) > device.term_rows(static_cast<unsigned>(spare), mode))
        spare = static_cast<int>(k);
    }
    const unsigned spare_room = spare < 0 ? 0 : device.term_rows(static_cast<unsigned>(spare), mode);
    if (spare >= 0 && fit.terms[d] <= fit.room[d] - 1 + spare_room) {
      const unsigned pin = device.cells[spare].pin;
      taken[pin] = true;
      fit.pins.part_pin[d] = pin;
      fit.part_terms[d] = fit.terms[d] - (fit.room[d] - 1);
      fit.part_room[d] = spare_room;
      continue;
    }
    text << Pin{true, d} << " needs " << fit.terms[d] << " terms; "
         << (request.bit_pin[d] != 0 ? "its" : "the") << " " << device.name << " output on pin "
         << fit.pins.bit_pin[d] << " holds " << fit.room[d];
    if (spare < 0) {
      text << ", and no free cell that reads back is left to split it over";
    } else {
      text << ", and split over pin " << device.cells[spare].pin << " it would need "
           << fit.terms[d] - (fit.room[d] - 1) << " terms there, which holds " << spare_room;
    }
    if (fit.terms[d] <= widest_cell(device, mode)) {
      text << " (" << pins_holding(device, mode, fit.terms[d]) << " would hold it whole, were it free)\n";
      continue;
    }
    const std::string others = other_devices(device, enables, inputs, bits, fit.terms[d]);
    text << (others.empty() ? ": no device of the list holds it" : ": " + others) << '\n';
  }
  why = text.str();
  if (!why.empty()) return false;
  write_fuses(request, fit);
  return true;
}
