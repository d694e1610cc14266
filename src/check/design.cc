// design.cc - reading fusemill's arguments into a design, with their findings.
#include "check/design.h"

#include <cstring>
#include <string>

#include "check/check_switches.h"
#include "check/design_directives.h"
#include "check/device_name.h"
#include "check/name_match.h"
#include "check/string_scan.h"
#include "dump/readback.h"
#include "platform/dir_search.h"
#include "platform/file_stream.h"
#include "reading/fusemill_arguments.h"
#include "reading/image_size.h"
#include "support/bounded_line.h"
#include "support/hex_digits.h"
#include "support/whitespace.h"

namespace {

// One argument on a command line of its own: every query of fusemill's
// treats each argument by itself, so this tells what becomes of this one.
class OneArgument {
 public:
  explicit OneArgument(const char* text) {
    const char* texts[] = {text};
    line_.add_arguments(texts, 1);
  }
  List<String> plain_strings() { return line_.strings(); }
  FileList file_arguments() { return line_.files(); }
  String option_value(const char* letters) { return line_.option_value(letters); }

 private:
  FusemillArguments line_;
};

// An "-i" option met on the way, for the checks of the output name.
struct OutputOption {
  ArgOrigin origin;
  std::size_t offset = 0;
  String value;
  String next_string;  // a string right after an empty "-i": the name meant
};

// A bit's number, with its signal's name where a #name gives one: the
// label "D0 /RAM_CS" as "0 (/RAM_CS)".
std::string named(const std::string& label) {
  const std::size_t blank = label.find(' ');
  const std::string number = std::to_string(hex_digit_value(label[1]));
  return blank == std::string::npos ? number : number + " (" + label.substr(blank + 1) + ")";
}

std::string unrecognised_hint(const char* head) {
  if (std::strcmp(head, "--help") == 0 || std::strcmp(head, "-h") == 0 ||
      std::strcmp(head, "-?") == 0) {
    return "fusemill has no help option; run it without arguments to see its usage";
  }
  switch (head[1]) {
    case '\0':
      return "a lone \"-\" is an option with no letter";
    case 'o':
      return "fusemill names its output file with -i<file>";
    case 'I':
      return "option letters are case-sensitive: write -i<file>";
    case 'X':
      return "option letters are case-sensitive: write -x<file>";
    case 's':
      return "fusemill takes each RPN string as an argument of its own";
    default:
      break;
  }
  return "fusemill knows only -i<file> and -x<file>";
}

class Reader {
 public:
  Reader(Design& design, Findings& findings)
      : design_(design), findings_(findings) {}

  void read(int argc, const char* const* argv) {
    std::size_t order = 0;  // counted here: List::count walks the list
    for (int k = 1; k < argc; ++k) {
      if (!argv[k] || is_check_switch(argv[k]) || is_detached_value(argc, argv, k)) continue;
      const char* texts[] = {argv[k]};
      command_line_.add_arguments(texts, 1);
      origins_.append(command_line_origin(static_cast<std::size_t>(k), argv[k], order++));
    }
    expand();
    if (command_line_.args.is_empty()) {
      findings_.add(Severity::WARNING,
                    "no arguments for fusemill: it prints its usage and writes no image");
      return;
    }
    ListNode<ArgOrigin>* origin = origins_.head();
    for (ListNode<String>* arg = command_line_.args.head(); arg; arg = arg->next) {
      argument(arg->element.text(), origin->element);
      origin = origin->next;
    }
    output_checks();
    string_checks();
  }

 private:
  // Response files, read as fusemill's expansion reads them (the names of
  // the arguments given, taken once; a file that exists but can't be read
  // is missing too), each read once by fusemill's own reader, which tells
  // where each of its arguments was written.
  void expand() {
    const std::size_t given = command_line_.args.count();
    ListNode<String>* arg = command_line_.args.head();
    ListNode<ArgOrigin>* origin = origins_.head();
    std::size_t order = given;
    for (std::size_t k = 0; k < given; ++k, arg = arg->next, origin = origin->next) {
      const char* head = argument_head(arg->element.text());
      if (head[0] != '-' || head[1] != 'x') continue;
      String value = OneArgument(arg->element.text()).option_value("x");
      const char* name = *value.text() ? value.text() : FusemillArguments::DEFAULT_RESPONSE_FILE;
      // fusemill reads a design of any size; the check stops at the limit
      // of every file it reads, so that one that never ends is refused.
      List<ArgumentPlace> places;
      const ResponseRead read =
          command_line_.read_response_file(name, MAX_INPUT_FILE_SIZE, &places);
      if (read == ResponseRead::READ) {
        append_file_origins(places, order, origins_);
        order += places.count();
        continue;
      }
      findings_.count_unreadable();
      const std::size_t offset = static_cast<std::size_t>(head - arg->element.text());
      const std::string what = *value.text() ? "the response file " + quoted(name)
                                             : "\"-x\" alone names " + quoted(name) + ", which";
      if (read == ResponseRead::TOO_LARGE) {
        findings_.add(Severity::ERROR, origin->element, offset,
                      what + " is larger than 16 MiB, far more than a design needs: not read");
        continue;
      }
      findings_.add(Severity::ERROR, origin->element, offset,
                    (*value.text() ? "can't open " + what : what + " can't be opened") +
                        ": fusemill stops with \"can't open\"");
    }
  }

  void argument(const char* text, const ArgOrigin& origin) {
    const char* head = argument_head(text);
    const std::size_t lead = static_cast<std::size_t>(head - text);
    const bool after_empty_i = expecting_name_;
    expecting_name_ = false;
    line_findings(text, origin);
    bool quiet = false;
    if (origin.byte_order_mark) quiet = byte_order_mark(text, origin);
    if (head[0] == '-') {
      option(text, head, lead, origin);
      return;
    }
    if (head[0] == '#') {
      // A comment, which fusemill drops: it may hold a directive.
      read_comment(head, lead, origin, origin.shown.size() > LINE_CAPACITY &&
                                           is_directive_line(origin),
                   design_.directives, findings_);
      return;
    }
    List<String> strings = OneArgument(text).plain_strings();
    if (strings.is_empty()) {
      dropped_file(text, lead, origin);
      return;
    }
    DesignString string;
    string.text = strings.head()->element;
    string.origin = origin;
    string.offset = lead;
    string.quiet = quiet;
    if (after_empty_i && !origin.from_file) {
      // "-i out.hex" typed as two arguments.
      string.quiet = true;
      outputs_.tail()->element.next_string = string.text;
      findings_.add(Severity::WARNING, origin, lead,
                    "this argument is taken for an RPN string, not for the file name of the "
                    "\"-i\" before it");
    }
    design_.strings.append(string);
  }

  // What a response file's line does to its arguments: cut, NUL, lone CR.
  void line_findings(const char* text, const ArgOrigin& origin) {
    if (!origin.from_file) return;
    if (origin.continued && is_directive_line(origin) && origin.order != cut_directive_order_) {
      // fusemill reads the rest of the line as an argument, a string most
      // likely: the directive meant to describe the design changes it.
      cut_directive_order_ = origin.order;
      findings_.add_leading(Severity::ERROR, origin, 0,
                            "this directive's line is longer than 255 characters: fusemill cuts "
                            "it here and reads the rest as an argument of its own, and the "
                            "directive is not read; keep directive lines to 255 characters");
    } else if (origin.continued) {
      findings_.add_leading(Severity::WARNING, origin, 0,
                    "this line is longer than 255 characters: fusemill cuts it here and reads the "
                    "rest as an argument of its own; keep lines to 255 characters");
    }
    const std::size_t kept = std::strlen(text);
    if (kept < origin.length) {
      findings_.add(Severity::WARNING, origin, kept,
                    "a NUL byte ends this argument: fusemill drops the " +
                        std::to_string(origin.length - kept - 1) + " bytes after it");
    }
    if (origin.lone_cr && !origin.continued && origin.lone_cr <= kept) {
      // An option on a later "line" is then part of the argument, no option.
      std::string hidden;
      for (const char* cr = std::strchr(text + origin.lone_cr - 1, '\r'); cr && hidden.empty();
           cr = std::strchr(cr + 1, '\r')) {
        const char* after = argument_head(cr + 1);
        if (after[0] == '-')
          hidden = ", so " + quoted(after, after[1] ? 2 : 1) + " there is no option";
      }
      findings_.add(Severity::WARNING, origin, origin.lone_cr - 1,
                    "a carriage return without a line feed ends no line: fusemill reads what "
                    "follows as part of this argument" +
                        hidden + "; end lines with LF or CR LF");
    }
  }

  // Returns true when the mark's line needs no other finding.
  bool byte_order_mark(const char* text, const ArgOrigin& origin) {
    const char* rest = argument_head(text + 3);
    std::string finding =
        "a UTF-8 byte-order mark starts the file: fusemill reads it as part of the first line";
    if (rest[0] == '-') {
      finding +=
          ", so it takes " + quoted(rest, rest[1] ? 2 : 1) + " for an RPN string, not an option";
    }
    findings_.add(Severity::WARNING, origin, 0, finding + "; save the file without the mark");
    return rest[0] == '-' || rest[0] == '#' || rest[0] == '\0';
  }

  void option(const char* text, const char* head, std::size_t lead, const ArgOrigin& origin) {
    if (head[1] == 'i') {
      OutputOption output;
      output.origin = origin;
      output.offset = lead;
      output.value = OneArgument(text).option_value("i");
      expecting_name_ = !*output.value.text() && !origin.from_file;
      outputs_.append(output);
      commented_name(text, head, origin, output.value);
      return;
    }
    if (head[1] == 'x') {
      if (origin.from_file) {
        findings_.add(Severity::WARNING, origin, lead,
                      "\"-x\" in a response file is not read: fusemill reads only the response "
                      "files named on its command line; name the file with -x there");
      }
      return;
    }
    findings_.add(Severity::ERROR, origin, lead,
                  "unrecognised option " + quoted(head, head[1] ? 2 : 1) +
                      ": fusemill stops with \"unrecognised argument(s)\"; " +
                      unrecognised_hint(head));
  }

  // A comment of another language after "-iNAME" becomes part of the name:
  // fusemill writes a file of that name, and the one meant stays as it was.
  void commented_name(const char* text, const char* head, const ArgOrigin& origin,
                      const String& value) {
    const std::size_t length = std::strlen(text);
    for (std::size_t p = static_cast<std::size_t>(head - text) + 3; p < length; ++p) {
      const std::size_t comment = is_whitespace(text[p - 1]) ? foreign_comment(text, length, p) : 0;
      if (!comment) continue;
      findings_.add(Severity::WARNING, origin, p,
                    quoted(text + p, comment) +
                        " starts no comment: fusemill takes it and what follows for part of the "
                        "file name, " +
                        quoted(value.text()) + "; put the comment " +
                        (origin.from_file ? "on a line" : "in an argument") +
                        " of its own that starts with #");
      return;
    }
  }

  // A plain argument that gives no string: empty, a comment, or the name of
  // an existing file.
  void dropped_file(const char* text, std::size_t lead, const ArgOrigin& origin) {
    FileList files = OneArgument(text).file_arguments();
    if (files.is_empty()) return;
    const char* path = files.head()->element.path();
    // A name too long for a file entry is still told, by its own text.
    String name = path && *path ? String(path) : String(argument_head(text));
    std::string found = "names the existing file " + quoted(name.text());
    if (std::strpbrk(name.text(), "*?")) {
      FileList matches = files;
      matches.expand_wildcards(DIR_ANY_FILE);
      found = matches.is_empty()
                  ? "matches an existing file"
                  : "matches the existing file " + quoted(matches.head()->element.path());
    }
    findings_.add(Severity::WARNING, origin, lead,
                  "this argument " + found +
                      ": fusemill takes it for a file name and drops the string; write it with a "
                      "blank between its tokens");
  }

  void output_checks() {
    if (outputs_.is_empty()) {
      findings_.add(Severity::ERROR,
                    "no -i option: fusemill stops with \"no output file specified\"; name the "
                    "output file with -i<file>");
      return;
    }
    const OutputOption& first = outputs_.head()->element;
    // The name fusemill writes: its own query over all the arguments.
    const String output_name = command_line_.output_name();
    if (!*output_name.text()) {
      std::string hint = "; write -i<file>";
      if (!first.next_string.is_null()) {
        const std::string name = first.next_string.text();
        hint = "; write -i" + name + " for -i " + name;
      }
      findings_.add(
          Severity::ERROR, first.origin, first.offset,
          "\"-i\" has no file name: fusemill stops with \"no output file specified\"" + hint);
    } else {
      design_.output_name = output_name;
      device_check(first, output_name.text());
    }
    if (command_line_.count_options("i") < 2) return;
    // The same name again (a Makefile's -i$@ beside the file's own) changes
    // nothing; another name is told where it stands, with the one written.
    for (ListNode<OutputOption>* node = outputs_.head()->next; node; node = node->next) {
      if (std::strcmp(node->element.value.text(), first.value.text()) == 0) continue;
      const std::string writes =
          *output_name.text() ? ": fusemill writes " + quoted(output_name.text()) +
                                    ", named by the -i at " +
                                    string_place(first.origin, first.offset) + ","
                              : ": fusemill";
      findings_.add(Severity::NOTE, node->element.origin, node->element.offset,
                    "only the first -i counts" + writes + " and ignores this one");
    }
  }

  // On Windows "aux.hex" is the serial port, so fusemill writes the image
  // there and makes no file. Elsewhere a note: the design may be built there.
  void device_check(const OutputOption& option, const char* name) {
    const WindowsDevice device = windows_device(name);
    if (device.name.empty()) return;
    const std::string what = quoted(name) + " names the " + device.kind + " " + device.name +
                             " on Windows (in any directory, with any extension): ";
    if (reserved_names_open_devices()) {
      findings_.add(Severity::WARNING, option.origin, option.offset,
                    what + "fusemill writes the image to the device, not to a file; name the "
                           "output file otherwise");
    } else {
      findings_.add(Severity::NOTE, option.origin, option.offset,
                    what + "built there, this design writes its image to the device, not to a "
                           "file");
    }
  }

  void string_checks() {
    if (design_.strings.is_empty()) {
      findings_.add(Severity::ERROR,
                    "no RPN strings: fusemill stops with \"no strings specified\"");
      return;
    }
    List<String> texts;
    ScanContext context;
    context.directives = &design_.directives;
    for (ListNode<DesignString>* node = design_.strings.head(); node; node = node->next) {
      texts.append(node->element.text);
      const int top = tested_needle_top(node->element.text.text());
      if (top > context.tested_top_bit) context.tested_top_bit = top;
    }
    design_.image_size = find_image_size(texts);
    for (int bit = 15; bit >= 0 && design_.image_size; --bit) {
      if (design_.image_size == (std::uint32_t{2} << bit)) context.image_top_bit = bit;
    }
    context_top_bit_ = context.image_top_bit;
    if (context.image_top_bit >= 0) sizing_needle(context.image_top_bit);
    bool sound = true;
    for (ListNode<DesignString>* node = design_.strings.head(); node; node = node->next) {
      DesignString& string = node->element;
      scan_string(string, context, findings_);
      sound = sound && string.fault == STACK_SOUND;
      if (!design_.output_name.is_null()) output_name_check(string);
    }
    if (design_.image_size == 0) {
      findings_.add(Severity::ERROR,
                    "no string holds A0 to Af, the tokens that size the image: fusemill stops "
                    "with \"bad RPN string(s)\"");
    }
    shared_bits();
    design_.sound = sound && design_.image_size > 0;
    if (!design_.sound) return;
    design_.image.compute(design_.strings, design_.image_size);
    for (ListNode<DesignString>* node = design_.strings.head(); node; node = node->next) {
      const DesignString& string = node->element;
      if (!string.sets || (string.ever_one & string.sets) || string.quiet) continue;
      if (only_sizes(string)) {
        findings_.add(Severity::NOTE, string.origin, string.offset,
                      "this string only sizes the image: its data bits are 0 at every address");
        continue;
      }
      findings_.add(Severity::WARNING, string.origin, string.offset,
                    "this string's data bits are 0 at every address of the image");
    }
  }

  void sizing_needle(int bit) {
    const char needle[3] = {'A', LOWER_HEX_DIGITS[bit], '\0'};
    for (ListNode<DesignString>* node = design_.strings.head(); node; node = node->next) {
      const char* at = std::strstr(node->element.text.text(), needle);
      if (!at) continue;
      design_.sized_by = &node->element;
      design_.sized_at = static_cast<std::size_t>(at - node->element.text.text());
      return;
    }
  }

  // The next run would take a string that names the output file for a file.
  void output_name_check(const DesignString& string) {
    const char* name = design_.output_name.text();
    const char* text = string.text.text();
    if (std::strcmp(text, name) != 0 && !name_matches(text, name)) return;
    findings_.add(Severity::WARNING, string.origin, string.offset,
                  std::string("this string ") +
                      (std::strcmp(text, name) == 0 || !std::strpbrk(text, "*?") ? "names"
                                                                                : "matches") +
                      " the output file " +
                      quoted(name) +
                      ": once a run has written it, fusemill takes this argument for a file and "
                      "drops the string; name the output file otherwise");
  }

  // Strings that set the same data bit are ORed: one note a bit, at the
  // first one's D token, naming them all.
  void shared_bits() {
    for (unsigned bit = 0; bit < 8; ++bit) {
      const DesignString* first = nullptr;
      std::size_t count = 0;
      std::string places;
      for (ListNode<DesignString>* node = design_.strings.head(); node; node = node->next) {
        const DesignString& string = node->element;
        if (!(string.sets & (1u << bit))) continue;
        if (!first) first = &string;
        places += (count++ ? ", " : "") + string_place(string.origin, string.offset);
      }
      if (count < 2) continue;
      findings_.add(Severity::NOTE, first->origin, first->offset + first->set_at[bit],
                    "data bit " + named(design_.directives.data_label(bit)) + " is set by " +
                        std::to_string(count) +
                        " strings, which fusemill ORs: " + places);
    }
  }

  // A string whose bits are 0 everywhere may be there to size the image: it
  // alone holds the needle of the top address bit.
  bool only_sizes(const DesignString& string) const {
    if (context_top_bit_ < 0) return false;
    const char needle[3] = {'A', LOWER_HEX_DIGITS[context_top_bit_], '\0'};
    for (ListNode<DesignString>* node = design_.strings.head(); node; node = node->next) {
      const bool holds = std::strstr(node->element.text.text(), needle) != nullptr;
      if (holds != (&node->element == &string)) return false;
    }
    return true;
  }

  // A response-file line whose first piece is a directive, or near one.
  // Read once a line: each piece of a long line asks again.
  bool is_directive_line(const ArgOrigin& origin) {
    if (!origin.from_file) return false;
    if (origin.order != directive_read_order_) {
      directive_read_order_ = origin.order;
      directive_line_ = read_directive(origin.shown.text()).kind != DirectiveKind::PROSE;
    }
    return directive_line_;
  }

  Design& design_;
  Findings& findings_;
  std::size_t cut_directive_order_ = static_cast<std::size_t>(-1);  // whose cut was told
  std::size_t directive_read_order_ = static_cast<std::size_t>(-1);  // the line read last
  bool directive_line_ = false;  // whether that line is a directive's
  FusemillArguments command_line_;
  List<ArgOrigin> origins_;
  List<OutputOption> outputs_;
  bool expecting_name_ = false;
  int context_top_bit_ = -1;  // the address bit that sizes the image, -1 for none
};

}  // namespace

void read_design(int argc, const char* const* argv, Design& design, Findings& findings) {
  Reader(design, findings).read(argc, argv);
}
