// design_directives.h - the directives of a design: its chip, signal names and test vectors.
#ifndef FUSEMILL_CHECK_DESIGN_DIRECTIVES_H
#define FUSEMILL_CHECK_DESIGN_DIRECTIVES_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "check/finding.h"
#include "check/origin.h"
#include "chip/chip_table.h"
#include "directive/directive.h"
#include "directive/pin.h"
#include "memmap/memory_map.h"
#include "support/list.h"
#include "support/string.h"

/// A signal that a #name gives a pin, and where it was given.
struct SignalName {
  Pin pin;
  String signal;
  bool active_low = false;
  ArgOrigin origin;
  std::size_t offset = 0;  ///< where the directive starts in its argument or line
};

/// An #expect as read, and where: in the design, or a line of a "-e" file.
struct TestVector {
  Directive directive;
  ArgOrigin origin;
  std::size_t offset = 0;
  bool checked = false;  ///< held against the image
  bool passed = false;
};

/// The data bits as the table and the map show them.
struct DataBitNames {
  std::string label[8];          ///< "D0 /RAM_CS" for a named bit; "" for one with no name
  std::uint8_t active_low = 0;   ///< the named bits whose signal is active low
};

/// What the directives of a design say, gathered while its arguments are
/// read; the chip of "-c" replaces that of #chip afterwards.
struct DesignDirectives {
  const Chip* chip = nullptr;   ///< the chip the design goes into, null when none is given
  bool chip_from_switch = false;  ///< given by "-c", which wins over #chip
  ArgOrigin chip_origin;        ///< where the first #chip stands
  std::size_t chip_offset = 0;
  bool chip_given = false;      ///< a #chip was read
  List<SignalName> names;       ///< every readable #name, in order
  List<TestVector> vectors;     ///< every readable #expect of the design
  /// The vectors of the "-e" files, each checked as it is read and then let
  /// go, so that a file of a million vectors costs no more than its text.
  std::size_t file_vectors = 0;
  std::size_t file_vectors_checked = 0;
  std::size_t file_vectors_passed = 0;
  /// Every readable #bus, #map and #free, in order; a #map's `checked` and
  /// `passed` as a vector's.
  List<TestVector> map_lines;
  /// Every readable #pin and #enable, in order: the signals on a GAL's pins.
  List<TestVector> pins;
  /// The map they make, once the checks have read it; null before, and
  /// for a design with none of them.
  std::shared_ptr<const MemoryMap> map;

  /// The first name given to the pin, or null.
  const SignalName* name_of(Pin pin) const;
  /// The first #name that gives this signal, case counting, or null.
  const SignalName* find_signal(const char* signal) const;
  /// The pin alone ("D0", "Ad"), or the pin and its name ("D0 /RAM_CS").
  std::string label(Pin pin) const;
  /// The data bit alone ("D3") or with its name, as label().
  std::string data_label(unsigned bit) const { return label(Pin{true, bit}); }
  /// The address line alone ("Ad"), or with its name.
  std::string line_label(unsigned bit) const { return label(Pin{false, bit}); }
  /// The names of the data bits, for the table and the map.
  DataBitNames data_bit_names() const;
};

/// Reads one comment argument of the design (`head` is its text from the
/// "#", `lead` that "#"'s offset in the argument) into the directives, and
/// adds its findings: a warning for a near miss of a directive word and for
/// a directive that can't be read, at their column; for a pin named twice
/// or a signal given to two pins, a warning at the later #name. A line cut
/// at 255 characters (`cut`) is not read: its error is told at the cut.
void read_comment(const char* head, std::size_t lead, const ArgOrigin& origin, bool cut,
                  DesignDirectives& directives, Findings& findings);

#endif
