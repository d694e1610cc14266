// response_lines.h - the arguments a response file's bytes must give.
#ifndef FUSEMILL_FUZZ_RESPONSE_LINES_H
#define FUSEMILL_FUZZ_RESPONSE_LINES_H

#include <cstddef>
#include <string>
#include <vector>

/// Written from the line rules, independently of read_response_file: CR LF
/// reads as LF, every line (the empty last one after a final LF included)
/// is cut into runs of 255 characters, an empty line is one empty argument,
/// and each argument ends at its first NUL.
inline std::vector<std::string> response_lines(const std::string& bytes) {
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    text += bytes[i];
  }
  std::vector<std::string> lines(1);
  for (char ch : text) {
    if (ch == '\n') {
      lines.emplace_back();
    } else {
      lines.back() += ch;
    }
  }
  std::vector<std::string> arguments;
  for (const std::string& line : lines) {
    std::size_t start = 0;
    do {
      arguments.push_back(line.substr(start, 255).c_str());
      start += 255;
    } while (start < line.size());
  }
  return arguments;
}

#endif
