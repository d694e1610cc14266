// response_file_fuzzer.cc - reading a response file of arbitrary bytes.
//
// The bytes become a file; read_response_file must append exactly the
// arguments that the line rules give (CR LF read as LF, lines cut into runs
// of 255 characters, each argument ending at its first NUL), after the
// arguments that were there before, and each argument's place must show it
// at its column of its line.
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
  List<ArgumentPlace> places;
  FUZZ_CHECK(command_line.read_response_file(name.c_str(), NO_SIZE_LIMIT, &places) ==
             ResponseRead::READ);

  const std::vector<std::string> expected = response_lines(content);
  command_line.args.rewind();
  FUZZ_CHECK(std::string(command_line.args.current().text()) == "-xresponse");
  command_line.args.advance();
  ListNode<ArgumentPlace>* place = places.head();
  std::size_t line = 1;
  for (const std::string& argument : expected) {
    FUZZ_CHECK(command_line.args.cursor() != nullptr);
    FUZZ_CHECK(command_line.args.current().text() == argument);
    FUZZ_CHECK(place != nullptr);
    const ArgumentPlace& at = place->element;
    // Lines in order from 1, a later piece of a line 255 columns on.
    FUZZ_CHECK(at.line == line || at.line == line + 1);
    FUZZ_CHECK(at.line == line ? at.column > 1 || place == places.head() : at.column == 1);
    line = at.line;
    const std::string shown(at.text.text(), at.text.size());
    FUZZ_CHECK(at.column - 1 + at.length <= shown.size());
    FUZZ_CHECK(shown.substr(at.column - 1, at.length).c_str() == argument);
    command_line.args.advance();
    place = place->next;
  }
  FUZZ_CHECK(command_line.args.cursor() == nullptr);
  FUZZ_CHECK(place == nullptr);
  return 0;
}
