// derived_design_test.cc - the response file's equation comments: wrapped
// at blanks alone, every other blank kept.
#include "derive/derived_design.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

namespace {

// The comment lines of D0's equation in the response file.
std::string equation_lines(const std::string& equation, const char* name) {
  // The image and the design carry just enough for one data bit: sixteen addresses, a width of 1
  // and an equation put straight into bit 0, so no minimizing is run to get the text.
  std::unique_ptr<TargetImage> image(new TargetImage());
  image->size = 16;
  // With a null name the pin stays unnamed, and the line reads "# D0 = ..." with nothing between.
  if (name) image->data_names[0] = String(name);
  DerivedDesign design;
  design.width = 1;
  design.bits[0].equation = equation;
  const std::string text = write_response_file(*image, design, "d.bin");
  std::string lines;
  std::istringstream in(text);
  std::string line;
  bool in_equation = false;
  while (std::getline(in, line)) {
    // A continuation is "#" and four blanks; a line that is neither this nor the opening ends the
    // equation, so later comments stay out.
    if (line.compare(0, 4, "# D0") == 0) in_equation = true;
    else if (line.compare(0, 5, "#    ") != 0) in_equation = false;
    if (in_equation) lines += line + "\n";
  }
  return lines;
}

TEST(EquationComment, WrapsAtBlanksAloneAndKeepsTheRest) {
  // The break after "Ac" leaves a first line of 72 columns; " |" would make it 74.
  const std::string long_sum =
      "!(A3 & (A1 & A0 | A2 | A4 & A5 | A6 & A7 | A8 & A9 | Aa & Ab | Ac | Ad & Ae))";
  // Sixty letters bring "# D0 NAME = " to 68 columns: "A1 &" fills 72, and " !A0" would make 76.
  const std::string name(60, 'N');
  struct Case {
    std::string equation;
    const char* name;
    std::string lines;
    const char* why;
  } cases[] = {
      {"A0", nullptr, "# D0 = A0\n", "short: one line"},
      {long_sum, nullptr,
       "# D0 = !(A3 & (A1 & A0 | A2 | A4 & A5 | A6 & A7 | A8 & A9 | Aa & Ab | Ac\n"
       "#    | Ad & Ae))\n",
       "a continuation keeps the blanks of its first words"},
      {"A1 & !A0 | A2 & A3", name.c_str(),
       "# D0 " + name + " = A1 &\n"
       "#    !A0 | A2 & A3\n",
       "after a long name the next line has its blanks"},
      {"A1  &  A0 | A2 & A3 | A4 & A5 | A6 & A7 | A8 & A9 | Aa & Ab | Ac  |  Ad", nullptr,
       "# D0 = A1  &  A0 | A2 & A3 | A4 & A5 | A6 & A7 | A8 & A9 | Aa & Ab | Ac \n"
       "#    |  Ad\n",
       "two blanks: the break takes one, the other stays"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const std::string lines = equation_lines(c.equation, c.name);
    EXPECT_EQ(lines, c.lines);
    // Joined again at the breaks, the lines give the equation whole.
    std::string joined;
    std::istringstream in(lines);
    std::string line;
    while (std::getline(in, line)) {
      // The equation starts three characters after " = " is found, or after the five of "#    " on
      // a continuation. The one blank put between lines is the one that the break took.
      const std::size_t start = joined.empty() ? line.find(" = ") + 3 : 5;
      joined += (joined.empty() ? "" : " ") + line.substr(start);
    }
    EXPECT_EQ(joined, c.equation);
  }
}

}  // namespace
