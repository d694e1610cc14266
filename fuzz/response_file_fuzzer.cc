// response_file_fuzzer.cc - reading a response file of arbitrary bytes.
//
// The bytes become a file; read_response_file must append exactly the
// arguments that the line rules give (CR LF read as LF, lines cut into runs
// of 255 characters, each argument ending at its first NUL), after the
// arguments that were there before.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "cmdline/command_line.h"
#include "fuzz_check.h"
#include "response_lines.h"
#include "scratch_dir.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  static const std::string name = (scratch_dir() / "response").string();
  const std::string content(reinterpret_cast<const char*>(bytes), size);
  {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out << content;
    FUZZ_CHECK(out.good());
  }

  CommandLine command_line(CUT_COMMENT | TRIM_LEADING | TRIM_TRAILING | CLOSE_VALUE_GAP, '#',
                           '-');
  const char* first[] = {"-xresponse"};
  command_line.add_arguments(first, 1);
  FUZZ_CHECK(command_line.read_response_file(name.c_str()));

  const std::vector<std::string> expected = response_lines(content);
  command_line.args.rewind();
  FUZZ_CHECK(std::string(command_line.args.current().text()) == "-xresponse");
  command_line.args.advance();
  for (const std::string& argument : expected) {
    FUZZ_CHECK(command_line.args.cursor() != nullptr);
    FUZZ_CHECK(command_line.args.current().text() == argument);
    command_line.args.advance();
  }
  FUZZ_CHECK(command_line.args.cursor() == nullptr);
  return 0;
}
