// derive_run.cc - fusemill-derive's run, from its arguments to the exit code.
#include "derive/derive_run.h"

#include <memory>
#include <sstream>
#include <string>

#include "chip/chip_table.h"
#include "derive/carried_directives.h"
#include "derive/chip_reads.h"
#include "derive/derive_switches.h"
#include "derive/derived_design.h"
#include "derive/design_input.h"
#include "derive/dump_input.h"
#include "derive/dump_notes.h"
#include "derive/gal_output.h"
#include "derive/input_kind.h"
#include "derive/map_input.h"
#include "derive/pla_input.h"
#include "derive/run_findings.h"
#include "diagnostic/diagnostic.h"
#include "gal/jedec_writer.h"
#include "platform/clock.h"
#include "platform/file_stream.h"
#include "platform/parallel.h"
#include "platform/terminal.h"
#include "support/hex_digits.h"

namespace {

const char* const DERIVE_USAGE[] = {
    "usage   : fusemill-derive [options] FILE [FILE...]",
    "          writes the fusemill strings that rebuild a chip's dump or a truth table",
    "input   : FILE is a PLA table, Intel HEX, S-records or a binary dump, found from its content;",
    "          several dumps are reads of one chip: they must agree where -u marks nothing free",
    "options :",
    "  -k<kind>       read FILE as pla, hex, srec or bin",
    "  -r<from>-<to>  take the dump's addresses from..to (hexadecimal), re-based at 0",
    "  -u<from>-<to>  addresses the board never drives: don't-cares (repeatable)",
    "  -b<first>      a PLA of more than 8 outputs: its 8 columns from <first> (0 at the left)",
    "  -x<file>       read a fusemill design instead: the same image, written shorter;",
    "                 its #map and #expect give the data bits that no string sets",
    "  -c<chip>       the chip it goes into: its size is checked, the data bits it lacks are free",
    "  -g<device>     write a JEDEC fuse map for a GAL16V8, GAL20V8 or GAL22V10 instead",
    "  -o<file>       write the response file to <file>, not to standard output",
    "  --help         this text;  --version  the program's version",
    "exit    : 0 written, 1 a warning (no -o file written), 2 nothing written",
    nullptr,
};

void print_usage(std::ostream& out) {
  // The closing null of DERIVE_USAGE ends the walk, so new usage lines belong before it.
  for (const char* const* line = DERIVE_USAGE; *line; ++line) out << *line << '\n';
}

// The chip's size and data bits applied; false after an error.
bool apply_chip(const char* name, TargetImage& image, unsigned& width, std::ostream& err,
                FindingCounts& counts) {
  const Chip* chip = find_chip(name);
  if (!chip) {
    say(err, Severity::ERROR,
        std::string("no chip \"") + name + "\" in the table: fusemill-check --chips lists it",
        counts);
    return false;
  }
  // A dump is of the whole chip; a HEX dump's highest record may lie
  // below the chip's top, the rest then free. Of a flash part larger than
  // 16 address lines reach, a design takes the low 64 KiB.
  const std::uint32_t reach =
      chip->size < TargetImage::MAX_SIZE ? chip->size : TargetImage::MAX_SIZE;
  const bool fills = image.sparse && image.size < reach;
  if (image.size > reach || (image.dump && !fills && image.size != reach)) {
    std::ostringstream text;
    text << (image.dump ? "the dump holds " : "the image holds ") << image.size
         << " addresses and the " << chip->name << ' ' << chip->size;
    if (reach < chip->size) text << ", of which a design takes the low " << reach;
    say(err, Severity::ERROR, text.str(), counts);
    return false;
  }
  // A map speaks of the whole chip.
  if (!image.dump && image.size < reach && has_map_bits(image)) size_design(image, reach);
  if (fills) {
    std::ostringstream text;
    text << "the dump's records lie below " << hex_text(image.size, 4) << "; the "
         << chip->name << "'s addresses from there to " << hex_text(reach - 1, 4)
         << " are taken as don't-cares";
    say(err, Severity::NOTE, text.str(), counts);
    image.size = reach;
  }
  image.chip = String(chip->name);  // the table's name, which the checker reads back
  if (chip->width < width) width = chip->width;
  for (std::uint32_t address = 0; address < image.size; ++address)
    image.care[address] &= chip->data_mask();
  return true;
}

void mark_unused(const DeriveSwitches& switches, TargetImage& image, std::ostream& err,
                 FindingCounts& counts) {
  for (ListNode<AddressRange>* node = switches.unused.head(); node; node = node->next) {
    const AddressRange& range = node->element;
    if (range.first >= image.size) {
      say(err, Severity::WARNING,
          "-u" + hex_text(range.first, 4) + "-" + hex_text(range.last, 4) +
              " lies beyond the image's last address " + hex_text(image.size - 1, 4) +
              ": nothing marked (its addresses count from the chip's 0)", counts);
      continue;
    }
    const std::uint32_t last = range.last < image.size ? range.last : image.size - 1;
    for (std::uint32_t address = range.first; address <= last; ++address) image.care[address] = 0;
  }
}

// "#free 2000-7FFF", or with a design's bus, whose #free lines are the
// CPU's addresses, "#free chip 2000-7FFF".
String free_line(bool bus, std::uint32_t first, std::uint32_t last) {
  std::string text = bus ? "#free chip " : "#free ";
  text += hex_text(first, 4);
  if (last != first) text += "-" + hex_text(last, 4);
  return String(text.c_str());
}

// What derive was told is free, carried into its output, so that the
// checker's -v compares nothing there: a dump's addresses that no record
// covers (and a chip's beyond them), and the -u ranges.
void carry_free(const DeriveSwitches& switches, TargetImage& image) {
  bool bus = false;
  for (ListNode<Directive>* node = image.map_directives.head(); node; node = node->next)
    bus = bus || node->element.kind == DirectiveKind::BUS;
  if (image.dump) {
    for (std::uint32_t address = 0; address < image.size;) {
      if (image.care[address] != 0) {
        ++address;
        continue;
      }
      std::uint32_t last = address;
      while (last + 1 < image.size && image.care[last + 1] == 0) ++last;
      image.free_lines.append(free_line(bus, address, last));
      address = last + 1;
    }
    return;
  }
  for (ListNode<AddressRange>* node = switches.unused.head(); node; node = node->next) {
    const AddressRange& range = node->element;
    if (range.first >= image.size) continue;
    const std::uint32_t last = range.last < image.size ? range.last : image.size - 1;
    image.free_lines.append(free_line(bus, range.first, last));
  }
}

const char* kind_name(const DeriveSwitches& switches, InputKind kind) {
  // Asked first because the kind is never found from content for a design, so it says nothing
  // about one.
  if (!switches.design.is_null()) return "a design";
  return kind == InputKind::PLA ? "a PLA table" : "a dump";
}

// An option that means nothing for this input: a slip, not to be passed
// over. What it is for, or empty when every option given applies.
std::string idle_option(const DeriveSwitches& switches, InputKind kind) {
  const bool design = !switches.design.is_null();
  if (design && switches.kind != InputKind::FROM_CONTENT)
    return "-k names the kind of FILE, not of a design";
  if (switches.sliced && (design || kind == InputKind::PLA))
    return "-r takes a slice of a chip's dump";
  if (switches.first_output_given && (design || kind != InputKind::PLA))
    return "-b picks the columns of a PLA table";
  return std::string();
}

// A run that ends with a warning (exit code 1) writes no -o file: a build
// stops at it, and would go on the next time with a file newer than its
// input. Standard output can't be taken back, and is written as ever.
void keep_output(const char* name, std::ostream& err, FindingCounts& counts) {
  // A name that leads to the file it names is one that exists.
  const bool kept = names_one_file(name, name);
  say(err, Severity::NOTE,
      std::string("nothing written to ") + name + ", for the warning above" +
          (kept ? ": the file keeps what it held" : ""), counts);
}

// Writes the file; false, with the system's reason told, when it can't be stored.
bool store(const char* name, const std::string& text, std::ostream& err) {
  OutputFile file(name, FileMode::TEXT);
  file.stream() << text;
  if (file.close() == 0) return true;
  std::string why = std::string("can't write ") + name;
  if (*file.failure()) why += std::string(": ") + file.failure();
  say(err, Severity::ERROR, why);
  return false;
}

}  // namespace

int run_derive(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
               std::ostream* progress) {
  if (argc <= 1) {
    print_usage(out);
    return 0;
  }
  DeriveSwitches switches;
  if (!read_derive_switches(argc, argv, switches, err)) return 2;
  if (switches.help) {
    print_usage(out);
    return 0;
  }
  if (switches.version) {
    out << "fusemill-derive 1.0\n";
    return 0;
  }
  if (switches.input.is_null() == switches.design.is_null()) {
    say(err, Severity::ERROR,
        switches.input.is_null()
            ? "no input: name a dump or a PLA table, or a design with -x<file>"
            : "two inputs: a FILE and -x; give one");
    return 2;
  }
  const char* input = switches.design.is_null() ? switches.input.text() : switches.design.text();
  // Often the only copy of a dying chip's content: never written over.
  const auto overwrites = [&](const char* read) {
    if (switches.output.is_null() || !names_one_file(switches.output.text(), read)) return false;
    say(err, Severity::ERROR,
        std::string("-o") + switches.output.text() + " names the input " + read +
            ": it would be written over; nothing written, give -o another name");
    return true;
  };
  if (overwrites(input)) return 2;
  for (ListNode<String>* node = switches.rereads.head(); node; node = node->next) {
    if (overwrites(node->element.text())) return 2;
  }
  FindingCounts counts;
  std::unique_ptr<TargetImage> image(new TargetImage());
  unsigned width = 8;
  List<FileFinding> findings;
  bool read = false;
  InputKind kind = switches.kind;
  // Read once: a pipe or a FIFO gives its bytes only once, and the kind is
  // found in the same bytes that are then read as it.
  std::unique_ptr<InputBytes> bytes;
  if (switches.design.is_null()) {
    bytes.reset(new InputBytes(input, MAX_PLA_TABLE));
    if (kind == InputKind::FROM_CONTENT) kind = kind_of_content(bytes->data(), bytes->size());
  }
  const std::string idle = idle_option(switches, kind);
  if (!idle.empty()) {
    say(err, Severity::ERROR, idle + "; " + input + " is " + kind_name(switches, kind) +
                                  ": leave it out");
    return 2;
  }
  FindingCounts capped;  // findings past the reader's cap, counted alone
  if (!switches.design.is_null()) {
    read = load_design(input, *image, findings);
  } else {
    read = kind == InputKind::PLA ? load_pla(switches, *bytes, *image, width, findings, capped)
                                  : load_dump(switches, kind, *bytes, *image, findings);
    bytes.reset();
  }
  for (ListNode<FileFinding>* node = findings.head(); node; node = node->next)
    print_finding(err, input, node->element);
  write_left_out(err, printable_name(input).c_str(), "file", capped);
  count_findings(findings, counts);
  counts.errors += capped.errors;
  counts.warnings += capped.warnings;
  counts.notes += capped.notes;
  if (!read) return 2;
  if (!switches.rereads.is_empty()) {
    if (kind == InputKind::PLA || !switches.design.is_null()) {
      say(err, Severity::ERROR,
          std::string("several inputs are reads of one chip's dump; ") + input + " is " +
              kind_name(switches, kind) + ": give it alone");
      return 2;
    }
    if (!compare_reads(switches, input, *image, err, counts)) return 2;
  }
  // -c wins over a design's #chip.
  const String chip = switches.chip.is_null() ? image->chip : switches.chip;
  if (!chip.is_null() && !apply_chip(chip.text(), *image, width, err, counts)) return 2;
  if (image->size == 0) {
    say(err, Severity::ERROR,
        std::string(input) + " has no string to size the image: name the chip with #chip or -c");
    return 2;
  }
  mark_unused(switches, *image, err, counts);
  carry_free(switches, *image);
  List<FileFinding> map_findings;
  const bool mapped = apply_map(*image, map_findings);
  for (ListNode<FileFinding>* node = map_findings.head(); node; node = node->next)
    print_finding(err, input, node->element);
  count_findings(map_findings, counts);
  if (!mapped) return 2;

  const unsigned workers = usable_processors();
  if (!switches.gal.is_null()) {
    std::string jed;
    if (!derive_gal(*image, width, switches.gal.text(), input, workers, jed, err, counts)) return 2;
    // The file's bytes end their lines in CR LF, which its checksum counts.
    if (switches.output.is_null()) {
      out << (console_writes_crlf() ? jed : with_crlf(jed));
    } else if (counts.warnings > 0) {
      keep_output(switches.output.text(), err, counts);
    } else if (!store(switches.output.text(), jed, err)) {
      return 2;
    }
    if (counts.errors > 0) return 2;
    return counts.warnings > 0 ? 1 : 0;
  }
  List<std::string> left_out;
  settle_directives(*image, width, left_out);
  for (ListNode<std::string>* node = left_out.head(); node; node = node->next) {
    say(err, Severity::NOTE, node->element, counts);
  }
  ProgressLine line(progress, steady_milliseconds);
  DerivedDesign design;
  derive_design(*image, width, true, workers, design, &line);
  std::string text = write_response_file(*image, design, input);
  std::string why;
  if (!rebuilds(text, *image, why)) {
    // Factoring is the part most likely to be wrong: the terms in full,
    // and a word of it, since it is a fault of ours.
    say(err, Severity::NOTE,
        "the factored strings don't rebuild the image (" + why +
            "): the terms are written in full; please report it",
        counts);
    DerivedDesign plain;
    derive_design(*image, width, false, workers, plain, &line);
    text = write_response_file(*image, plain, input);
    if (!rebuilds(text, *image, why)) {
      say(err, Severity::ERROR,
          "internal error: the derived strings don't rebuild the image: " + why +
              "; nothing written");
      return 2;
    }
  }
  if (design.dense_bit < 8) {
    std::ostringstream note;
    note << "D" << design.dense_bit << " takes " << design.bits[design.dense_bit].cubes
         << " terms for " << image->size
         << " addresses: the content looks like data (code, text, a table), not logic";
    say(err, Severity::NOTE, note.str(), counts);
  }
  for (const std::string& note :
       {narrow_chip_note(*image, width),
        switches.sliced || !chip.is_null() ? std::string() : larger_dump_note(*image)}) {
    if (note.empty()) continue;
    say(err, Severity::NOTE, note, counts);
  }
  if (design.lone_bit < 8) {
    std::ostringstream note;
    note << "D" << design.lone_bit << " has a term for "
         << (design.lone_count == 1 ? "address " : "addresses ") << hex_text(design.lone_first, 4);
    if (design.lone_count == 2) note << " and " << hex_text(design.lone_last, 4);
    note << " alone: a flipped bit in the dump? read the chip again";
    say(err, Severity::NOTE, note.str(), counts);
  }
  if (design.unkept_phase < 8) {
    std::ostringstream note;
    note << "D" << design.unkept_phase
         << " is marked for a cover of its 0s, which takes more than one line: it is given by "
            "its 1s";
    say(err, Severity::NOTE, note.str(), counts);
  }
  if (switches.output.is_null()) {
    out << text;
  } else if (counts.warnings > 0) {
    keep_output(switches.output.text(), err, counts);
  } else if (!store(switches.output.text(), text, err)) {
    return 2;
  }
  if (counts.errors > 0) return 2;
  return counts.warnings > 0 ? 1 : 0;
}
