// zip_readme_test.cc - the examples of the Windows zip's README, typed into
// cmd.exe as they are written there, print what it shows, in a folder laid
// out as the zip is; and the zip's text files end their lines in CR LF.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e_helper.h"

namespace {

const char PROMPT[] = "    C:\\fusemill>";

struct Example {
  std::string command;
  std::string shown;  // the lines after it, without their indent
};

// The folder of the zip's text files, as the build makes them.
std::string zip_dir() {
  const char* given = std::getenv("FUSEMILL_E2E_ZIP_DIR");
  return given ? given : "";
}

// The text's lines less trailing blanks, and no empty line at its end:
// what a reader sees, the same for the README and the console.
std::string as_seen(const std::string& text) {
  std::string seen;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    line.erase(line.find_last_not_of(' ') + 1);
    seen += line + "\n";
    start = end + 1;
  }
  while (seen.size() >= 2 && seen.compare(seen.size() - 2, 2, "\n\n") == 0) seen.pop_back();
  if (seen == "\n") seen.clear();
  return seen;
}

// Every "C:\fusemill>" line of the README, with the indented lines after it
// up to the next command or the first line of prose.
std::vector<Example> examples_of(const std::string& readme) {
  std::vector<Example> examples;
  bool in_example = false;
  std::size_t start = 0;
  while (start < readme.size()) {
    std::size_t end = readme.find('\n', start);
    if (end == std::string::npos) end = readme.size();
    const std::string line = readme.substr(start, end - start);
    start = end + 1;
    if (line.compare(0, sizeof PROMPT - 1, PROMPT) == 0) {
      examples.push_back({line.substr(sizeof PROMPT - 1), ""});
      in_example = true;
    } else if (in_example && (line.empty() || line.compare(0, 4, "    ") == 0)) {
      examples.back().shown += (line.empty() ? "" : line.substr(4)) + "\n";
    } else {
      in_example = false;
    }
  }
  for (Example& example : examples) example.shown = as_seen(example.shown);
  return examples;
}

TEST(ZipReadme, TheTextFilesEndTheirLinesInCrLf) {
  E2E_WINDOWS_ONLY("the zip is the Windows package");
  ASSERT_FALSE(zip_dir().empty()) << "FUSEMILL_E2E_ZIP_DIR names no folder";
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(zip_dir())) {
    if (!entry.is_regular_file()) continue;
    SCOPED_TRACE(entry.path().string());
    const std::string bytes = file_bytes(entry.path().string());
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.back(), '\n');
    for (std::size_t at = bytes.find('\n'); at != std::string::npos; at = bytes.find('\n', at + 1))
      ASSERT_TRUE(at > 0 && bytes[at - 1] == '\r') << "a bare line feed at byte " << at;
    ++files;
  }
  EXPECT_GE(files, 4);  // the README, the licence, the two manual pages at least
}

// Each command runs as a batch file of its own line, in one folder, in the
// README's order, so a "type" shows the image a run before it wrote.
TEST(ZipReadme, TheExamplesRunInCmdAsWritten) {
  E2E_WINDOWS_ONLY("cmd.exe and the zip are Windows's");
  ASSERT_FALSE(zip_dir().empty()) << "FUSEMILL_E2E_ZIP_DIR names no folder";
  E2eSandbox box;
  ASSERT_TRUE(box.write("fusemill.exe", file_bytes(e2e_binary())));
  ASSERT_TRUE(box.write("fusemill-check.exe", file_bytes(e2e_check_binary())));
  ASSERT_TRUE(box.make_dir("examples"));
  for (const auto& entry : std::filesystem::directory_iterator(zip_dir() + "/examples")) {
    const std::string name = "examples/" + entry.path().filename().string();
    ASSERT_TRUE(box.write(name, file_bytes(entry.path().string())));
  }
  std::string readme = file_bytes(zip_dir() + "/README.txt");
  for (std::size_t at = readme.find("\r\n"); at != std::string::npos; at = readme.find("\r\n", at))
    readme.erase(at, 1);
  const std::vector<Example> examples = examples_of(readme);
  ASSERT_GE(examples.size(), 5u) << readme;
  for (const Example& example : examples) {
    SCOPED_TRACE(example.command);
    ASSERT_TRUE(box.write("run.bat", "@echo off\r\n" + example.command + "\r\n"));
    const E2eResult run = box.run_program("cmd.exe", {"/c", "run.bat"});
    EXPECT_EQ(as_seen(e2e_as_on_a_terminal(run.out)), example.shown);
    EXPECT_EQ(run.err, "");
    const bool finding = example.shown.find(": warning: ") != std::string::npos ||
                         example.shown.find(": error: ") != std::string::npos;
    EXPECT_EQ(run.exit_code, finding ? 1 : 0);
  }
}

}  // namespace
