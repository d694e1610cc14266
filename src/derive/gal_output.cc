// gal_output.cc - from a target image to a GAL's JEDEC file, with the proof before writing.
#include "derive/gal_output.h"

#include <memory>
#include <sstream>

#include "derive/bit_tables.h"
#include "derive/run_findings.h"
#include "diagnostic/file_finding.h"
#include "directive/pin.h"
#include "gal/gal_fit.h"
#include "gal/gal_logic.h"
#include "gal/jedec_writer.h"
#include "logic/minimize.h"
#include "platform/file_stream.h"
#include "support/hex_digits.h"

namespace {

// The first address where a bit of the map differs from the image; "" for none.
std::string first_difference(const GalLogic& logic, const GalPinTable& pins,
                             const TargetImage& image, const bool* used) {
  // Walks every address and stops at the first fault, so the text names the lowest failing
  // address. With two enables each address takes three reads: one per enable made inactive, then
  // one in normal use.
  for (std::uint32_t address = 0; address < image.size; ++address) {
    // With an enable inactive, every output floats.
    for (unsigned e = 0; e < pins.enables; ++e) {
      // The mask switches off one enable at a time, since each alone must float the outputs: for e
      // = 2 it is 4, the third enable inactive and the others left active.
      const GalRead off = read_gal(logic, pins, address, std::uint32_t{1} << e);
      for (unsigned d = 0; d < 8; ++d) {
        // Only the driver counts here, not the value or the care mask: an output driven with an
        // enable inactive is refused even at a don't-care address.
        if (!used[d] || ((off.driven >> d) & 1u) == 0) continue;
        std::ostringstream text;
        text << Pin{true, d} << " on pin " << pins.bit_pin[d] << " is driven at ";
        put_hex(text, address, 4);
        text << " with enable " << e + 1 << " inactive";
        return text.str();
      }
    }
    const GalRead read = read_gal(logic, pins, address);
    for (unsigned d = 0; d < 8; ++d) {
      // Bits without a pin and don't-cares may read as the minimizer left them. Only what the
      // image states is held against the map.
      if (!used[d] || ((image.care[address] >> d) & 1u) == 0) continue;
      const bool want = ((image.bytes[address] >> d) & 1u) != 0;
      const bool driven = ((read.driven >> d) & 1u) != 0;
      const bool got = ((read.value >> d) & 1u) != 0;
      // All three must hold: a value that agrees is still refused if the output isn't driven or
      // the read didn't settle.
      if (read.settled && driven && got == want) continue;
      std::ostringstream text;
      text << Pin{true, d} << " on pin " << pins.bit_pin[d] << " at ";
      put_hex(text, address, 4);
      text << " reads " << (!driven ? "undriven" : got ? "1" : "0") << ", the image has "
           << (want ? 1 : 0);
      return text.str();
    }
  }
  return std::string();
}

std::string header_of(const TargetImage& image, const GalDevice& device, const char* part,
                      const char* input, const GalFit& fit, const bool* used, unsigned width) {
  std::ostringstream head;
  head << part;
  // The part asked for may differ in name from the device whose map is used, and then the header
  // names both.
  if (std::string(part) != device.name) head << " (the " << device.name << " fuse map)";
  if (device.cell_fuses) {
    head << ", combinational: 8 to 16 terms per cell, "
         << (fit.pins.enables ? "each output enabled by the chip's enables (#enable)\n"
                              : "outputs always enabled\n");
  } else if (fit.mode == GalMode::COMPLEX) {
    head << ", complex mode: 7 terms and an enable term per output, since #enable gives the "
            "outputs' enables\n";
  } else {
    head << ", " << gal_mode_name(fit.mode) << " mode: 8 terms per output, outputs always enabled\n";
  }
  head << "from " << input << ", " << image.described;
  if (!image.chip.is_null()) head << ", in place of: " << image.chip;
  head << '\n';
  std::string text = head.str();
  // These arrays borrow their text from the image's strings, so they hold only as long as the
  // image does.
  const char* line_names[16] = {};
  const char* bit_names[8] = {};
  for (unsigned a = 0; a < 16; ++a) line_names[a] = image.address_names[a].text();
  for (unsigned d = 0; d < 8; ++d) bit_names[d] = image.data_names[d].text();
  const char* enable_names[8] = {};
  unsigned e = 0;
  // Stops at the array's size. derive_gal refuses a ninth enable earlier, so none is dropped on
  // that path.
  for (ListNode<String>* node = image.enables.head(); node && e < 8; node = node->next)
    enable_names[e++] = node->element.text();
  // The pin lines go onto the string itself, which is why the head is taken out of its stream
  // first and the term lines use a second one.
  write_pin_lines(text, fit.pins, line_names, bit_names, enable_names);
  std::ostringstream terms;
  for (unsigned d = 0; d < width; ++d) {
    // A bit is unused only when no address needs a 1 from it and the design neither names nor pins
    // it, so there is no pin or term count to print.
    if (!used[d]) {
      terms << Pin{true, d} << " is 0 at every address: no pin\n";
      continue;
    }
    terms << Pin{true, d} << " on pin " << fit.pins.bit_pin[d] << ": " << fit.terms[d]
          << (fit.terms[d] == 1 ? " term" : " terms");
    // A part pin of 0 means no split. Otherwise terms[d] counts both halves: with 12 terms of
    // which 5 sit on the part pin, the line says 7 here and 5 there.
    if (fit.pins.part_pin[d] != 0) {
      terms << ", split: " << fit.terms[d] - fit.part_terms[d] << " and pin "
            << fit.pins.part_pin[d] << "'s feedback of " << fit.room[d] << " here, "
            << fit.part_terms[d] << " of " << fit.part_room[d] << " on pin " << fit.pins.part_pin[d]
            << " (one more pin, one more gate delay)";
    } else {
      terms << " of " << fit.room[d];
    }
    terms << ", " << (fit.active_low[d] ? "active low (the sum of its 0s)" : "active high") << '\n';
  }
  terms << "written by fusemill-derive 1.0\n";
  return text + terms.str();
}

// Where a directive's argument stands in the design file: its line and the
// column of its first byte, both from 1; false where no line of the file
// holds it (a response file that the design names).
bool locate(const char* file, const char* text, std::uint32_t& line, std::uint32_t& column,
            std::string& shown) {
  // Reads the design again from its start, so this cost falls only on a run that has an error to
  // show. A file that can't be opened counts as text not found.
  InputFile in(file, FileMode::TEXT);
  if (!in.is_open()) return false;
  std::string read;
  for (std::uint32_t number = 1; std::getline(in.stream(), read); ++number) {
    const std::size_t at = read.find(text);
    if (at == std::string::npos) continue;
    line = number;
    // find counts from 0 and columns from 1: an argument whose first byte is at offset 5 gives
    // column 6.
    column = static_cast<std::uint32_t>(at + 1);
    shown = read;
    return true;
  }
  return false;
}

// Prints one finding at once and counts it. `offset` is the place of the wrong word within the
// #pin's argument: an argument at column 6 with offset 3 is marked at column 9.
void pin_error(const char* input, const PinRequest& pin, std::size_t offset, const std::string& text,
               std::ostream& err, FindingCounts& counts) {
  List<FileFinding> findings;
  std::uint32_t line = 0;
  std::uint32_t column = 0;
  std::string shown;
  const std::string said = "#pin " + std::to_string(pin.number) + " " + pin.signal.text() + ": " + text;
  if (locate(input, pin.text.text(), line, column, shown)) {
    add_finding(findings, Severity::ERROR, line, column + static_cast<std::uint32_t>(offset),
                shown.c_str(), text.c_str());
  } else {
    // With no source line to show, the text itself must say which #pin is meant, so `said` puts
    // the directive in front.
    add_finding(findings, Severity::ERROR, 0, said.c_str());
  }
  print_finding(err, input, findings.head()->element);
  counts.count(Severity::ERROR);
}

// The enable a #pin names, from 0; -1 for none.
int enable_of(const TargetImage& image, const char* signal) {
  int e = 0;
  for (ListNode<String>* node = image.enables.head(); node; node = node->next, ++e) {
    // The spelling must match the enable's own exactly. The index returned is also the enable's
    // place in the request's arrays, as derive_gal fills them in the same list order.
    if (node->element == String(signal)) return e;
  }
  return -1;
}

// The signal a #pin names: a line or bit as fusemill's tokens or a
// schematic write it, or a #name; false for none.
bool resolve(const TargetImage& image, const char* signal, Pin& pin) {
  // The token form is tried before the names, so a #name spelled like a token can't take over that
  // line or bit. Among names, data bits come before address lines.
  if (read_pin(signal, std::string(signal).size(), pin)) return true;
  for (unsigned d = 0; d < 8; ++d) {
    if (image.data_names[d] == String(signal)) {
      pin = Pin{true, d};
      return true;
    }
  }
  for (unsigned a = 0; a < 16; ++a) {
    if (image.address_names[a] == String(signal)) {
      pin = Pin{false, a};
      return true;
    }
  }
  return false;
}

// The design's #pin lines into the request, each checked against the
// device; false after an error, each said at its column.
bool take_pins(const TargetImage& image, const GalDevice& device, unsigned width,
               const char* input, GalFitRequest& request, std::ostream& err,
               FindingCounts& counts) {
  // The mode depends on whether there are enables, and it decides which pins can take an input, so
  // derive_gal counts the enables before it calls this.
  const GalMode mode = gal_fit_mode(device, request.enables > 0);
  bool good = true;
  // Indexed by pin number, null while the pin is free. The checks below compare the number with
  // the device's pins before they index it.
  String given_to[32];
  for (ListNode<PinRequest>* node = image.pins.head(); node; node = node->next) {
    const PinRequest& pin = node->element;
    Pin signal;
    const int enable = enable_of(image, pin.signal.text());
    // Enables are looked up first, so an enable's name wins over a line or bit of the same
    // spelling.
    if (enable >= 0) {
      std::string why;
      if (pin.number > device.pins) {
        why = std::string("the ") + device.name + " has " + std::to_string(device.pins) + " pins";
      } else if (!gal_pin_takes_line(device, mode, pin.number)) {
        why = "pin " + std::to_string(pin.number) + " can't take an input in the " + device.name +
              "'s " + gal_mode_name(mode) + " mode";
      } else if (!given_to[pin.number].is_null()) {
        why = "pin " + std::to_string(pin.number) + " is given twice: first to " +
              given_to[pin.number].text();
      } else if (request.enable_pin[enable] != 0) {
        pin_error(input, pin, pin.signal_offset,
                  std::string(pin.signal.text()) + " is on two pins: pin " +
                      std::to_string(request.enable_pin[enable]) + " and pin " +
                      std::to_string(pin.number),
                  err, counts);
        good = false;
        // Each error skips its own #pin only. The loop goes on, so one run reports the errors of
        // all the lines.
        continue;
      }
      if (!why.empty()) {
        pin_error(input, pin, pin.number_offset, why, err, counts);
        good = false;
        continue;
      }
      request.enable_pin[enable] = pin.number;
      given_to[pin.number] = pin.signal;
      continue;
    }
    if (!resolve(image, pin.signal.text(), signal)) {
      pin_error(input, pin, pin.signal_offset,
                "no such signal: #pin takes an address line (A0), a data bit (D0) or a #name",
                err, counts);
      good = false;
      continue;
    }
    std::ostringstream token;
    token << signal;
    // With 13 lines the image has A0 to A12, so A13 is refused. This check also keeps the indexes
    // of bit_pin and line_pin below within range.
    if ((!signal.data && signal.bit >= request.lines) || (signal.data && signal.bit >= width)) {
      std::ostringstream why;
      if (signal.data) {
        why << token.str() << " is no data bit of this chip: it has D0 to "
            << Pin{true, width - 1};
      } else {
        why << token.str() << " is no address line of this image: it has A0 to "
            << Pin{false, request.lines - 1};
      }
      pin_error(input, pin, pin.signal_offset, why.str(), err, counts);
      good = false;
      continue;
    }
    // The first reason that applies is the one given, so a power pin is called that rather than a
    // pin no input can reach.
    std::string why;
    if (pin.number > device.pins) {
      why = std::string("the ") + device.name + " has " + std::to_string(device.pins) + " pins";
    } else if (pin.number == device.vcc || pin.number == device.ground) {
      why = "pin " + std::to_string(pin.number) + " is the " + device.name + "'s " +
            (pin.number == device.vcc ? "power" : "ground");
    } else if (signal.data && !gal_pin_takes_bit(device, pin.number)) {
      why = "pin " + std::to_string(pin.number) + " is an input of the " + device.name +
            ": a data bit goes on an output pin, " + std::to_string(device.cells[device.cell_count - 1].pin) +
            " to " + std::to_string(device.cells[0].pin);
    } else if (!signal.data && !gal_pin_takes_line(device, mode, pin.number)) {
      why = "pin " + std::to_string(pin.number) + " has no path back into the " + device.name +
            "'s array in " + gal_mode_name(mode) + " mode: an address line can't go there";
    } else if (!given_to[pin.number].is_null()) {
      why = "pin " + std::to_string(pin.number) + " is given twice: first to " +
            given_to[pin.number].text();
    }
    if (!why.empty()) {
      pin_error(input, pin, pin.number_offset, why, err, counts);
      good = false;
      continue;
    }
    // One reference serves both tables. Pin 0 stands for "not placed yet", and those signals are
    // left to the fit.
    unsigned& slot = signal.data ? request.bit_pin[signal.bit] : request.line_pin[signal.bit];
    if (slot != 0) {
      pin_error(input, pin, pin.signal_offset,
                token.str() + " is on two pins: pin " + std::to_string(slot) + " and pin " +
                    std::to_string(pin.number),
                err, counts);
      good = false;
      continue;
    }
    slot = pin.number;
    given_to[pin.number] = token.str().c_str();
    // Naming a pin asks for the output, so even a bit that is 0 at every address now takes a cell.
    if (signal.data) request.used[signal.bit] = true;
  }
  return good;
}

}  // namespace

// In a cell with room for 8 terms, 9 or 10 are worth the longer search, and 11 is left alone.
const unsigned TIGHTEN_MARGIN = 2;

bool tighten(GalFitRequest& request, const GalFit& fit, const TruthTable* on, const TruthTable* dc,
             PhaseCovers* tight) {
  bool any = false;
  for (unsigned d = 0; d < 8; ++d) {
    // A longer search finds a term or two fewer, where it finds any: a bit
    // further over its cell is left to the error, which costs nothing.
    if (!request.used[d] || fit.room[d] == 0 || fit.terms[d] <= fit.room[d] ||
        fit.terms[d] > fit.room[d] + TIGHTEN_MARGIN || fit.pins.part_pin[d] != 0)
      continue;
    const bool ones = minimize_within(on[d], dc[d], fit.room[d], tight[d].ones);
    // The 0s of the bit are the addresses neither in its 1s nor in its don't-cares.
    const bool zeros = minimize_within(~(on[d] | dc[d]), dc[d], fit.room[d], tight[d].zeros);
    if (!ones && !zeros) continue;
    // If only one phase got under the limit, the other keeps its old cover, copied so that both
    // pointers lead into `tight[d]`.
    if (!ones) tight[d].ones.append_all(*request.ones[d]);
    if (!zeros) tight[d].zeros.append_all(*request.zeros[d]);
    request.ones[d] = &tight[d].ones;
    request.zeros[d] = &tight[d].zeros;
    any = true;
  }
  return any;
}

// `part` must be a name find_gal_device knows, as its result is used without a test, and `width`
// is at most 8, the size of the tables.
bool derive_gal(const TargetImage& image, unsigned width, const char* part, const char* input,
                unsigned workers, std::string& text, std::ostream& err, FindingCounts& counts) {
  const GalDevice& device = *find_gal_device(part);
  const unsigned inputs = image.top_line() + 1;
  std::unique_ptr<TruthTable[]> on(new TruthTable[8]);
  std::unique_ptr<TruthTable[]> dc(new TruthTable[8]);
  GalFitRequest request;
  request.device = &device;
  request.lines = inputs;
  make_bit_tables(image, width, on.get(), dc.get());
  for (unsigned d = 0; d < width; ++d) {
    // A bit no string sets is fusemill's 0: it needs no pin unless named.
    request.used[d] = !is_zero(on[d]) || !image.data_names[d].is_null();
  }
  for (ListNode<String>* node = image.enables.head(); node; node = node->next) {
    // Tested before the store, because the slot written is the count so far: the eighth enable
    // goes to index 7.
    if (request.enables == 8) {
      say(err, Severity::ERROR, "more than 8 enables: a GAL's outputs take so many inputs in no term",
          counts);
      return false;
    }
    request.enable_low[request.enables++] = is_active_low(node->element.text());
  }
  // The pins are checked before the minimizer runs, so a wrong #pin ends the run without that
  // work.
  if (!take_pins(image, device, width, input, request, err, counts)) return false;
  std::unique_ptr<PhaseCovers[]> covers(new PhaseCovers[8]);
  minimize_bits(on.get(), dc.get(), width, covers.get(), workers);
  for (unsigned d = 0; d < width; ++d) {
    request.ones[d] = &covers[d].ones;
    request.zeros[d] = &covers[d].zeros;
  }
  std::unique_ptr<GalFit> fit(new GalFit());
  std::string why;
  // Declared out here because the request points into these covers during the second fit.
  std::unique_ptr<PhaseCovers[]> tight(new PhaseCovers[8]);
  // The longer search runs only after a failed fit, and a second fit only if the search changed a
  // cover. Otherwise the first reasons stay in `why`.
  if (!fit_gal(request, *fit, why) && tighten(request, *fit, on.get(), dc.get(), tight.get())) {
    // The old reasons must go, since an empty `why` is what tells success from failure below.
    why.clear();
    fit_gal(request, *fit, why);
  }
  if (!why.empty()) {
    std::istringstream lines(why);
    std::string line;
    while (std::getline(lines, line)) say(err, Severity::ERROR, line, counts);
    return false;
  }
  // The proof starts from the fuses, not from the covers, so it also catches a mistake made in
  // placing the terms.
  const GalLogic logic = decode_gal(device, fit->fuses);
  const std::string difference = first_difference(logic, fit->pins, image, request.used);
  if (!difference.empty()) {
    say(err, Severity::ERROR,
        "internal error: the fuse map doesn't give the image: " + difference +
            "; nothing written, please report it",
        counts);
    return false;
  }
  // `text` is set only after the proof, so a false return leaves the caller's string as it was.
  text = jedec_text(header_of(image, device, part, input, *fit, request.used, width), device.pins,
                    fit->fuses, device.columns);
  return true;
}
