// check_run.cc - the checker's run: switches, design, findings, summary, exit code.
#include "check/check_run.h"

#include <cstring>

#include "check/check_switches.h"
#include "check/design.h"
#include "check/directive_check.h"
#include "check/finding.h"
#include "check/readback_run.h"
#include "support/list.h"

namespace {

const char* const CHECK_USAGE[] = {
    "usage   : fusemill-check [-q] [-t] [-m] [-r<from>-<to>] [-v<file>] [-c<name>] [-e<file>]",
    "                         [-w<file>] <fusemill arguments>",
    "          tells what fusemill will make of the same arguments",
    "options :",
    "  -q           no notes on the design and no summary: what is wrong alone",
    "  -t           the truth table: address, byte and bits D7 to D0",
    "  -m           the memory map: the addresses where each data bit is 1",
    "  -r<from>-<to> limits -t and -m to these addresses (hexadecimal)",
    "  -v<file>     verify a read-back (Intel HEX, S-records or binary) against the image",
    "  -c<name>     the chip the design goes into",
    "  -e<file>     read test vectors, one expect line each",
    "  -w<file>     a read of a used chip: can the image be burnt over it, without erasing?",
    "  --help       this usage; --version: the version; --chips: the chip table (each alone)",
    "exit    : 0 no finding but notes, 1 an error or a warning, 2 a file that can't be read",
    nullptr,
};

const char* const CHECK_VERSION = "fusemill-check 1.0";

}  // namespace

int run_check(int argc, const char* const* argv, std::ostream& out) {
  // Given with other arguments, "--help" is fusemill's, and told as such.
  const bool alone = argc == 2 && argv[1];
  if (argc <= 1 || (alone && std::strcmp(argv[1], "--help") == 0)) {
    print_lines(CHECK_USAGE, out);
    return 0;
  }
  if (alone && std::strcmp(argv[1], "--version") == 0) {
    out << CHECK_VERSION << '\n';
    return 0;
  }
  if (alone && std::strcmp(argv[1], "--chips") == 0) {
    print_chip_list(out);
    return 0;
  }
  const CheckSwitches switches = read_check_switches(argc, argv);
  Findings findings;
  Design design;
  read_design(argc, argv, design, findings);
  check_directives(switches, design, findings);
  // -q keeps what is wrong and drops what is only told of the design.
  findings.print(out, !switches.quiet);
  // The read-backs, held against the design's image, follow its findings
  // file by file in their own order; the exit code counts them too.
  FindingCounts counts = findings.counts();
  std::string checksums;
  check_readbacks(switches, design, out, counts, &checksums);
  if (!switches.quiet) {
    print_summary(out, design);
    print_directive_summary(out, design);
    out << checksums;
    out << counts << '\n';
  }
  return check_exit_code(counts);
}
