// tool_run_helper.cc - runs a program through the shell with its output in files.
#include "examples/tool_run_helper.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "temp_dir.h"

namespace {

// One shell word that stands for the text exactly.
std::string quoted(const std::string& text) {
  std::string word = "'";
  for (char c : text) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return word + "'";
}

}  // namespace

ToolRun run_tool(const std::string& dir, const std::vector<std::string>& args) {
  TempDir capture;  // kept apart, so the run's own directory holds only its files
  std::string command = "cd " + quoted(dir) + " || exit;";
  for (const std::string& arg : args) command += " " + quoted(arg);
  command += " </dev/null >" + quoted(capture.file("out")) + " 2>" + quoted(capture.file("err")) +
             "; echo $? >" + quoted(capture.file("rc"));
  std::fflush(nullptr);
  (void)std::system(command.c_str());  // the code comes from the rc file

  ToolRun run{-1, capture.read("out"), capture.read("err")};
  std::ifstream rc(capture.file("rc"));
  if (!(rc >> run.exit_code)) run.exit_code = -1;
  return run;
}

bool tool_on_path(const std::string& name) {
  return std::system(("command -v " + quoted(name) + " >/dev/null 2>&1").c_str()) == 0;
}

std::string file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "<missing>";
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string hex_dump(const std::string& bytes) {
  static const char DIGITS[] = "0123456789ABCDEF";
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    unsigned char byte = static_cast<unsigned char>(bytes[i]);
    text += DIGITS[byte >> 4];
    text += DIGITS[byte & 0x0F];
    text += (i % 16 == 15) ? '\n' : ' ';
  }
  return text;
}
