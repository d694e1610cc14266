// map_input.cc - a design's map and vectors turned into the bits, the don't-cares and their checks.
#include "derive/map_input.h"

#include <cstring>
#include <sstream>
#include <string>

#include "directive/pin.h"
#include "memmap/map_reading.h"
#include "support/hex_digits.h"

namespace {

// Turns a design's #map, #bus, #free and #expect directives into the bytes and care masks of its
// image. The directives, each with its position in the design's list, are read into a MemoryMap,
// and a problem finds the text to quote through that position. Givens then gathers what the
// vectors say, checking each against the map's selects and the vectors before it, and apply_map
// writes the image last, when no step can fail any more. A second path reads just the #bus
// directives to find the chip addresses that a CPU vector reaches. Both paths sort a vector's
// words alike: a data bit first, an address line second.
std::string written(const Directive& directive) {
  std::ostringstream text;
  text << directive;
  return text.str();
}

// `source` counts from 0 over the whole directive list, whatever the kinds, and must be below its
// length: the walk has no end check.
const Directive& directive_at(const TargetImage& image, std::size_t source) {
  ListNode<Directive>* node = image.map_directives.head();
  for (std::size_t k = 0; k < source; ++k) node = node->next;
  return node->element;
}

PinNames names_of(const TargetImage& image) {
  PinNames names;
  for (unsigned line = 0; line < 16; ++line) names.address[line] = image.address_names[line];
  for (unsigned d = 0; d < 8; ++d) names.data[d] = image.data_names[d];
  return names;
}

// The problems told with the directive they are about.
bool tell(const TargetImage& image, const List<MapProblem>& problems,
          List<FileFinding>& findings) {
  // Stays true through warnings; one error makes it false, but the loop goes on so that the
  // remaining problems are told too.
  bool sound = true;
  for (ListNode<MapProblem>* node = problems.head(); node; node = node->next) {
    const MapProblem& problem = node->element;
    std::string text = "\"" + written(directive_at(image, problem.source)) + "\": " + problem.text;
    if (problem.other != MapProblem::NO_OTHER)
      text += "\"" + written(directive_at(image, problem.other)) + "\"" + problem.tail;
    add_finding(findings, problem.warning ? Severity::WARNING : Severity::ERROR, 0, text.c_str());
    sound = sound && problem.warning;
  }
  return sound;
}

// Gives "D3" for an unnamed bit and "D3 NAME" for a named one.
std::string bit_name(const TargetImage& image, unsigned bit) {
  std::string name = "D" + std::to_string(bit);
  if (!image.data_names[bit].is_null()) name += std::string(" ") + image.data_names[bit].text();
  return name;
}

// The data bit a vector's word gives: a data bit's name, or its pin.
bool vector_bit(const TargetImage& image, const char* word, unsigned& bit, bool& low) {
  // Names are tried before pins, so a word that is one bit's #name and also reads as another bit's
  // pin means the named bit.
  for (unsigned d = 0; d < 8; ++d) {
    if (!image.data_names[d].is_null() && std::strcmp(image.data_names[d].text(), word) == 0) {
      bit = d;
      low = is_active_low(word);
      return true;
    }
  }
  Pin pin;
  if (!read_pin(word, std::strlen(word), pin) || !pin.data) return false;
  bit = pin.bit;
  // A pin says nothing of polarity itself, so it takes that of the bit's name; an unnamed bit
  // counts as active high.
  low = !image.data_names[bit].is_null() && is_active_low(image.data_names[bit].text());
  return true;
}

// An address line's name or its pin. A word that is also a data bit's name matches here too, so
// callers ask vector_bit first.
bool names_line_of(const TargetImage& image, const char* word) {
  for (unsigned line = 0; line < 16; ++line) {
    if (!image.address_names[line].is_null() && std::strcmp(image.address_names[line].text(), word) == 0)
      return true;
  }
  Pin pin;
  return read_pin(word, std::strlen(word), pin) && !pin.data;
}

// What the map and the vectors give each bit that no string sets.
class Givens {
 public:
  // Keeps references to the image and the map, so both must outlive it. Vectors go in through
  // add_vector in the design's order, then complete and given read the result.
  Givens(const TargetImage& image, const MemoryMap& map)
      : image_(image), map_(map), target_(map.target()) {
    // A bit the chip lacks is no vector's to give.
    for (std::uint32_t a = 0; a < image.size; ++a) present_ = static_cast<std::uint8_t>(present_ | image.care[a]);
    // One set of addresses per data bit, each sized by the map's address lines.
    for (unsigned d = 0; d < 8; ++d) {
      defined_[d] = ChipAddressSet(map.inputs);
      ones_[d] = ChipAddressSet(map.inputs);
    }
  }

  const MapTarget& target() const { return target_; }
  std::uint8_t vector_bits() const { return vector_bits_; }

  // Records one vector, or adds an error and returns false when it contradicts what is already
  // known. `care` holds the bits it speaks of and `want` their values; the addresses are worked
  // out afterwards, and then each bit is checked at each address.
  bool add_vector(const Directive& directive, List<FileFinding>& findings) {
    std::uint8_t care = 0;
    std::uint8_t want = 0;
    if (directive.has_byte) {
      care = 0xFF;
      want = directive.byte;
    }
    for (ListNode<ExpectBit>* node = directive.bits.head(); node; node = node->next) {
      const ExpectBit& given = node->element;
      unsigned bit = 0;
      bool low = false;
      // A word that names no data bit is the checker's to tell; a CPU
      // vector's input off the bus is a condition.
      if (!vector_bit(image_, given.word.text(), bit, low)) continue;
      // ACTIVE and INACTIVE are turned into levels by the name's polarity: ACTIVE on an active-low
      // bit asks for 0, INACTIVE for 1. ONE and ZERO are levels already and ignore it.
      const bool one = given.want == BitWant::ONE || (given.want == BitWant::ACTIVE && !low) ||
                       (given.want == BitWant::INACTIVE && low);
      care = static_cast<std::uint8_t>(care | 1u << bit);
      if (one) want = static_cast<std::uint8_t>(want | 1u << bit);
    }
    // Drops the bits that strings set and those no address cares for. With care 0xFF, present_
    // 0x0F and string_bits 0x03, 0x0C is left.
    care = static_cast<std::uint8_t>(care & present_ & ~image_.string_bits);
    // A vector of the strings' bits alone is theirs to meet.
    if (care == 0) return true;
    ChipAddressSet addresses(map_.inputs);
    List<ExpectBit> conditions;
    // A CPU vector's range is in the CPU's addresses, so read_span translates it through the bus
    // into cubes of chip addresses. Its words for address lines narrow that span as conditions
    // instead of giving bits.
    if (directive.cpu) {
      for (ListNode<ExpectBit>* node = directive.bits.head(); node; node = node->next) {
        unsigned bit = 0;
        bool low = false;
        if (!vector_bit(image_, node->element.word.text(), bit, low) &&
            names_line_of(image_, node->element.word.text()))
          conditions.append(node->element);
      }
      List<ChipCube> cubes;
      List<MapProblem> problems;
      if (!read_span(map_, directive, true, conditions, names_of(image_), 0, cubes, problems)) {
        return fail(findings, directive, problems.head()->element.text);
      }
      for (ListNode<ChipCube>* node = cubes.head(); node; node = node->next)
        addresses.add(node->element);
    } else {
      if (directive.to >= (std::uint32_t{1} << map_.inputs)) return true;  // the checker tells it
      // The range includes `to`, hence the test after the body. Addresses inside it that the
      // directive doesn't cover are passed over.
      for (std::uint32_t a = directive.from;; ++a) {
        if (directive.covers(a)) addresses.add(a);
        if (a == directive.to) break;
      }
    }
    for (unsigned d = 0; d < 8; ++d) {
      if (!((care >> d) & 1u)) continue;
      const bool one = (want >> d) & 1u;
      const bool select = (map_.selects >> d) & 1u;
      // Three cases at each address: an earlier vector gave the bit, the map fixes it as a select,
      // or it is still open and this vector defines it. The first two must agree with the new
      // value, so repeating a value is no error.
      for (std::uint32_t a = 0; a < addresses.size(); ++a) {
        if (!addresses.contains(a)) continue;
        bool earlier = false;
        if (defined_[d].contains(a)) {
          earlier = ones_[d].contains(a);
        } else if (select && target_.level(d, a) != Level::FREE) {
          earlier = target_.value(d, target_.level(d, a));
        } else {
          // A select's bit gets here too where its level is FREE, which lets a vector give a value
          // at an address the map leaves open.
          defined_[d].add(a);
          if (one) ones_[d].add(a);
          continue;
        }
        if (earlier != one) {
          return fail(findings, directive,
                      bit_name(image_, d) + " is " + (one ? "1" : "0") + " here and " +
                          (earlier ? "1" : "0") + " by the map or an earlier vector at " +
                          hex_text(a, 4) + "; nothing is written");
        }
      }
      // Set even if the map had already fixed the bit at each address; apply_map sorts out which
      // bits rest on vectors alone.
      vector_bits_ = static_cast<std::uint8_t>(vector_bits_ | 1u << d);
    }
    return true;
  }

  // A bit the vectors give, but not everywhere that isn't free.
  bool complete(unsigned d, List<FileFinding>& findings) const {
    std::string missing;
    std::uint32_t count = 0;
    for (std::uint32_t a = 0; a < defined_[d].size(); ++a) {
      // An address is missing when no vector defines the bit there and no #free holds. The first 8
      // are listed and the rest counted: 11 missing give 8 addresses and "and 3 more".
      if (defined_[d].contains(a) || target_.free.contains(a)) continue;
      if (++count <= 8) missing += (count > 1 ? ", " : "") + hex_text(a, 4);
    }
    if (count == 0) return true;
    if (count > 8) missing += " and " + std::to_string(count - 8) + " more";
    const std::string text =
        bit_name(image_, d) + " is given by #expect at some addresses but not at " + missing +
        ", which no #free frees: a select left undefined could drive the bus; give it there or "
        "free them; nothing is written";
    add_finding(findings, Severity::ERROR, 0, text.c_str());
    return false;
  }

  // The bit's value at an address, and whether it is cared for.
  bool given(unsigned d, std::uint32_t a, bool& one) const {
    // Vectors are asked first: where one defined a bit, the map had no level for it or left it
    // FREE. `one` is left unset when the result is false.
    if (defined_[d].contains(a)) {
      one = ones_[d].contains(a);
      return true;
    }
    const Level level = target_.level(d, a);
    if (level == Level::FREE || !((map_.selects >> d) & 1u)) return false;
    one = target_.value(d, level);
    return true;
  }

 private:
  // Returns false so that a caller can report and give up in one statement.
  bool fail(List<FileFinding>& findings, const Directive& directive, const std::string& why) {
    const std::string text = "\"" + written(directive) + "\": " + why;
    add_finding(findings, Severity::ERROR, 0, text.c_str());
    return false;
  }

  const TargetImage& image_;
  const MemoryMap& map_;
  const MapTarget target_;
  // Addresses where a vector, not the map, settled bit d. ones_[d] is the part of them where the
  // value is 1, so an address in defined_[d] alone means 0.
  ChipAddressSet defined_[8];
  ChipAddressSet ones_[8];
  std::uint8_t vector_bits_ = 0;
  // The union of the care masks over the image: a bit absent from it is a don't-care at each
  // address.
  std::uint8_t present_ = 0;
};

}  // namespace

bool names_address_line(const TargetImage& image, const char* word) {
  return names_line_of(image, word);
}

bool cpu_vector_addresses(const TargetImage& image, const Directive& vector,
                          ChipAddressSet& addresses) {
  List<PlacedDirective> placed;
  std::size_t source = 0;
  for (ListNode<Directive>* node = image.map_directives.head(); node; node = node->next) {
    // `source` advances for skipped directives as well, so that it stays a position in the full
    // list.
    if (node->element.kind == DirectiveKind::BUS) placed.append(PlacedDirective{node->element, source});
    ++source;
  }
  List<MapProblem> problems;
  // The number of address lines is the top line's number plus one: a top line of 14 gives 15.
  const MemoryMap map = read_memory_map(placed, names_of(image), image.top_line() + 1, problems);
  if (map.bus.is_empty()) return false;
  List<ExpectBit> conditions;
  for (ListNode<ExpectBit>* node = vector.bits.head(); node; node = node->next) {
    unsigned bit = 0;
    bool low = false;
    if (!vector_bit(image, node->element.word.text(), bit, low) &&
        names_line_of(image, node->element.word.text()))
      conditions.append(node->element);
  }
  List<ChipCube> cubes;
  // `addresses` is replaced only after the span has been read; a false return leaves the caller's
  // set as it was.
  if (!read_span(map, vector, true, conditions, names_of(image), 0, cubes, problems)) return false;
  addresses = ChipAddressSet(map.inputs);
  for (ListNode<ChipCube>* node = cubes.head(); node; node = node->next) addresses.add(node->element);
  return true;
}

// A #bus only describes the wiring, so it alone doesn't count.
bool has_map_bits(const TargetImage& image) {
  for (ListNode<Directive>* node = image.map_directives.head(); node; node = node->next) {
    if (node->element.kind != DirectiveKind::BUS) return true;
  }
  return false;
}

bool apply_map(TargetImage& image, List<FileFinding>& findings) {
  // A #bus alone gives no bit, but is carried: its faults are told all the same.
  if (image.map_directives.is_empty()) return true;
  List<PlacedDirective> placed;
  std::size_t source = 0;
  for (ListNode<Directive>* node = image.map_directives.head(); node; node = node->next)
    placed.append(PlacedDirective{node->element, source++});
  List<MapProblem> problems;
  const MemoryMap map =
      read_memory_map(placed, names_of(image), image.top_line() + 1, problems);
  // A map with errors stops here, before a vector is weighed against it; warnings let the work go
  // on.
  if (!tell(image, problems, findings)) return false;
  if (!has_map_bits(image)) return true;
  Givens givens(image, map);
  for (ListNode<Directive>* node = image.map_directives.head(); node; node = node->next) {
    if (node->element.kind == DirectiveKind::EXPECT && !givens.add_vector(node->element, findings))
      return false;
  }
  // The bits to write. Strings outrank both the map and the vectors, so their bits are taken out.
  const std::uint8_t derived =
      static_cast<std::uint8_t>((map.selects | givens.vector_bits()) & ~image.string_bits);
  for (unsigned d = 0; d < 8; ++d) {
    // Selects are exempt from the completeness check: away from their #map lines the map itself
    // gives their inactive level.
    const bool vectors_alone = ((givens.vector_bits() & ~map.selects) >> d) & 1u;
    if (((derived >> d) & 1u) && vectors_alone && !givens.complete(d, findings)) return false;
  }
  // First change to the image: each failure has returned by now, so a refused design leaves it
  // untouched.
  for (std::uint32_t a = 0; a < image.size; ++a) {
    // A #free frees every bit, those of the strings too; a vector there
    // still gives its bit.
    const std::uint8_t cared = image.care[a];
    // The mask is saved in `cared` first because a vector may still claim a bit at a freed
    // address. With care 0x0F and a vector giving bit 2 there, the mask drops to 0 and comes back
    // as 0x04.
    if (givens.target().free.contains(a)) image.care[a] = 0;
    for (unsigned d = 0; d < 8; ++d) {
      if (!((derived >> d) & 1u)) continue;
      const std::uint8_t mask = static_cast<std::uint8_t>(1u << d);
      bool one = false;
      if (!givens.given(d, a, one)) {
        image.care[a] = static_cast<std::uint8_t>(image.care[a] & ~mask);
        continue;
      }
      image.bytes[a] = static_cast<std::uint8_t>(one ? image.bytes[a] | mask : image.bytes[a] & ~mask);
      // Only restores care the image had before: a bit that was a don't-care on entry stays one,
      // even though its value is written.
      image.care[a] = static_cast<std::uint8_t>(image.care[a] | (cared & mask));
    }
  }
  return true;
}
