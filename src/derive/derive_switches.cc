// derive_switches.cc - reading fusemill-derive's arguments.
#include "derive/derive_switches.h"

#include <cstring>
#include <sstream>
#include <string>

#include "diagnostic/diagnostic.h"
#include "gal/gal_device.h"

namespace {

// One decimal number below 1000 from the whole text.
bool read_column(const char* text, unsigned& value) {
  // Cleared before the checks, so a refused text overwrites it too: "12x" leaves 12.
  value = 0;
  if (!*text) return false;
  for (const char* p = text; *p; ++p) {
    // The offset test refuses a fourth digit before it is multiplied in, so the value stays at 999
    // or less and can't overflow. Leading zeros count as digits: "0012" is refused.
    if (*p < '0' || *p > '9' || p - text == 3) return false;
    value = value * 10 + static_cast<unsigned>(*p - '0');
  }
  return true;
}

// Matches the whole text, lower case only, and leaves `kind` as it was when nothing matches.
// FROM_CONTENT has no name here, so -k can't ask for it.
bool read_kind(const char* text, InputKind& kind) {
  static const struct {
    const char* name;
    InputKind kind;
  } KINDS[] = {{"pla", InputKind::PLA},
               {"hex", InputKind::HEX},
               {"srec", InputKind::SREC},
               {"bin", InputKind::BINARY}};
  for (const auto& known : KINDS) {
    if (std::strcmp(text, known.name) == 0) {
      kind = known.kind;
      return true;
    }
  }
  return false;
}

// `index` is the position in argv and `column` counts from 1 within the argument: 1 is its dash, 3
// the first character of a value after "-k".
void complain(std::ostream& err, int index, const char* argument, std::size_t column,
              const char* text) {
  std::ostringstream where;
  where << "argument " << index;
  write_diagnostic(err, where.str().c_str(), column, argument, Severity::ERROR, text);
}

// A value option given once only: a second one is a slip, never a choice.
bool once(String& field, const char* value, std::ostream& err, int index, const char* argument) {
  // A null String stands for "not given", so no separate flag is needed for these options.
  if (!field.is_null()) {
    complain(err, index, argument, 1, "given twice; give it once");
    return false;
  }
  field = String(value);
  return true;
}

}  // namespace

bool read_derive_switches(int argc, const char* const* argv, DeriveSwitches& switches,
                          std::ostream& err) {
  for (int k = 1; k < argc; ++k) {
    const char* argument = argv[k];
    // Both long options only set a flag and go on, so a bad argument after --help still makes the
    // whole reading fail.
    if (std::strcmp(argument, "--help") == 0) {
      switches.help = true;
      continue;
    }
    if (std::strcmp(argument, "--version") == 0) {
      switches.version = true;
      continue;
    }
    // A lone "-" and an empty argument count as plain ones. Past this point the letter is not the
    // terminator, which strchr below would otherwise find in its list.
    if (argument[0] != '-' || argument[1] == '\0') {
      if (switches.input.is_null()) {
        switches.input = String(argument);
      } else {
        switches.rereads.append(String(argument));  // another read of the chip
      }
      continue;
    }
    const char letter = argument[1];
    const char* value = argument + 2;
    const bool needs_value = std::strchr("krubxcog", letter) != nullptr;
    // An unknown letter doesn't ask for a value and falls through to the default case. The next
    // argument is joined into the hint only if it doesn't start with a dash; otherwise fixed
    // examples are shown.
    if (needs_value && !*value) {
      // "-c 82S129" typed as two words: the one argument it is meant as.
      const char* apart = k + 1 < argc ? argv[k + 1] : nullptr;
      const bool typed_apart = apart && *apart && *apart != '-';
      const std::string text =
          std::string("its value stands in the same argument, with no blank: ") +
          (typed_apart ? std::string(argument) + apart : std::string("-oout.xcl, -r2000-23ff"));
      complain(err, k, argument, 1, text.c_str());
      return false;
    }
    AddressRange range;
    // Stays -1 while the range is good; otherwise it is an offset into `value` counted from 0.
    // Adding 3 skips the dash and the letter and makes it a column: offset 0 is column 3.
    int wrong = -1;
    switch (letter) {
      case 'k':
        if (!read_kind(value, switches.kind)) {
          complain(err, k, argument, 3, "unknown kind; give pla, hex, srec or bin");
          return false;
        }
        break;
      case 'r':
      case 'u':
        wrong = read_address_range(value, range, SingleAddress::TAKEN);
        if (wrong >= 0) {
          complain(err, k, argument, static_cast<std::size_t>(wrong) + 3,
                   "not an address range: give FROM-TO in hexadecimal, FROM at most TO");
          return false;
        }
        // -u may be repeated and collects its ranges in order, while -r is taken once. The range
        // is read first, so a malformed second -r is reported as malformed, not as given twice.
        if (letter == 'u') {
          switches.unused.append(range);
        } else if (switches.sliced) {
          complain(err, k, argument, 1, "given twice; give it once");
          return false;
        } else {
          switches.sliced = true;
          switches.slice = range;
        }
        break;
      case 'b':
        // The flag is tested first, so a repeated -b never reaches read_column and the first value
        // survives. The message below relies on the flag still being unset when the number itself
        // is bad.
        if (switches.first_output_given || !read_column(value, switches.first_output)) {
          complain(err, k, argument, 3,
                   switches.first_output_given ? "given twice; give it once"
                                               : "not a column: give its number, 0 at the left");
          return false;
        }
        switches.first_output_given = true;
        break;
      case 'x':
        if (!once(switches.design, value, err, k, argument)) return false;
        break;
      case 'c':
        if (!once(switches.chip, value, err, k, argument)) return false;
        break;
      case 'o':
        if (!once(switches.output, value, err, k, argument)) return false;
        break;
      case 'g':
        // Looked up only to refuse an unknown name early; what is stored is the text as typed.
        if (!find_gal_device(value)) {
          complain(err, k, argument, 3,
                   "no GAL of that name; give GAL16V8, GAL20V8, GAL22V10, ATF16V8B or ATF22V10C");
          return false;
        }
        if (!once(switches.gal, value, err, k, argument)) return false;
        break;
      default:
        complain(err, k, argument, 1, "unknown option; fusemill-derive --help lists them");
        return false;
    }
  }
  return true;
}
