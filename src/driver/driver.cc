// driver.cc - the run sequence: banner, arguments, checks, image, file.
#include "driver/driver.h"

#include <new>

#include "driver/image_generation.h"
#include "hex/hex_record.h"
#include "hex/list_storage.h"
#include "platform/console.h"
#include "platform/process.h"
#include "reading/fusemill_arguments.h"
#include "reading/image_size.h"
#include "support/list.h"
#include "support/string.h"

namespace {

// Runs the program once, from arguments to exit code, as a chain of checks that each end the
// process on failure. The order matters: response files are read before the arguments are judged,
// and the image size is found before the records are built. Records are collected in a list, and
// only a complete list is saved. The exit code is 2 for a response file that can't be opened, 1
// for other failures, and 0 after a save or a bare usage display.
const char* const BANNER[] = {
    "",
    "fusemill v1.0 - Fusemill PROM generator",
    "Computes PROM logic images from RPN strings and writes them as Intel HEX",
    "",
    nullptr,
};

const char* const USAGE[] = {
    "usage   : fusemill <RPN strings> <options> #<comment>",
    "options :",
    "  -i<file>     output in Intel Hex format to file",
    "  -x<file>     extend command line with file",
    "",
    nullptr,
};

// Every failure before the store: the usage, then the message, then the end.
[[noreturn]] void usage_failure(const char* message, int code) {
  print_lines(USAGE, console()) << message;
  exit_process(code);
}

// The same, with a list of names each followed by a blank.
[[noreturn]] void usage_failure(const char* message, const List<String>& names, int code) {
  print_lines(USAGE, console()) << message;
  names.print_each(console(), " ");
  console() << "\n";
  exit_process(code);
}

}  // namespace

void run_fusemill(int argc, char** argv) {
  end_on_out_of_memory("\nerror : out of memory\n", 1);
  print_lines(BANNER, console());

  FusemillArguments command_line;
  // With argc at 0, argc - 1 would turn into a huge size_t, hence the guard; argc 3 passes two
  // arguments.
  if (argc > 1) command_line.add_arguments(argv + 1, static_cast<std::size_t>(argc - 1));

  List<String> missing = command_line.read_response_files();
  if (!missing.is_empty()) usage_failure("\nerror : can't open ", missing, 2);

  if (command_line.args.is_empty()) {
    print_lines(USAGE, console());
    exit_process(0);
  }

  List<String> unknown = command_line.unknown();
  if (!unknown.is_empty()) {
    usage_failure("\nwarning : unrecognised argument(s) : ", unknown, 1);
  }

  List<String> strings = command_line.strings();
  if (strings.is_empty()) usage_failure("\nerror : no strings specified\n", 1);

  String output_name = command_line.output_name();
  // The null test comes first, so the first character is read only from a name that exists.
  if (output_name.is_null() || !*output_name.text()) {
    usage_failure("\nerror : no output file specified\n", 1);
  }

  // Zero means failure; stopping here also keeps generate_image's "image_size - 1" from wrapping.
  std::uint32_t image_size = find_image_size(strings);
  if (image_size == 0) usage_failure("\nerror : bad RPN string(s)\n", 1);

  List<HexRecord> records;
  // A string that misuses the stack ends the process inside this call, so save is never reached.
  generate_image(strings, image_size, records);

  if (save(records, output_name.text(), STORE_TEXT) == 0) {
    // The "\r" returns to the start of the unfinished progress line, whose 14 characters the 17 of
    // "Data written to " and the name's first cover.
    console() << "\rData written to " << output_name << "\n";
    exit_process(0);
  }
  // A failed store must reach the exit code, or scripts burn what isn't there.
  console() << "\rError writing to " << output_name << "\n";
  exit_process(1);
}
