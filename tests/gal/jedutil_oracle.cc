// jedutil_oracle.cc - running jedutil and reading its printed equations.
#include "gal/jedutil_oracle.h"

#include <sstream>

#include "e2e_helper.h"

namespace {

// Takes an optional "/", then "rf", "i" or "o", then decimal digits up to the end of the word.
// "/rf17" gives negated, registered and pin 17; "i" alone or "i2x" is refused. The flags are only
// ever switched on here, so the caller must pass a fresh literal.
bool parse_literal(const std::string& word, OracleLiteral& literal) {
  std::size_t at = 0;
  if (at < word.size() && word[at] == '/') {
    literal.negated = true;
    ++at;
  }
  if (word.compare(at, 2, "rf") == 0) {
    literal.registered = true;
    at += 2;
  } else if (at < word.size() && (word[at] == 'i' || word[at] == 'o')) {
    ++at;
  } else {
    return false;
  }
  // A prefix with no digits would otherwise pass as pin 0.
  if (at >= word.size()) return false;
  literal.pin = 0;
  for (; at < word.size(); ++at) {
    if (word[at] < '0' || word[at] > '9') return false;
    literal.pin = literal.pin * 10 + static_cast<unsigned>(word[at] - '0');
  }
  return true;
}

// "a & /b + c" into terms; false on a word that is no literal.
bool parse_sum(const std::string& text, OracleSum& sum) {
  std::istringstream in(text);
  std::string word;
  std::vector<OracleLiteral> term;
  bool any = false;
  while (in >> word) {
    if (word == "+") {
      // A "+" with nothing before it is refused, because an empty term would count as true in
      // oracle_value.
      if (term.empty()) return false;
      sum.push_back(term);
      term.clear();
      continue;
    }
    if (word == "&") continue;
    OracleLiteral literal;
    if (!parse_literal(word, literal)) return false;
    term.push_back(literal);
    any = true;
  }
  // No "+" follows the last term, so it is stored here: "i2 & /i3 + o19" ends as {i2, /i3} and
  // {o19}. Blank text leaves no term, which is the constant false.
  if (!term.empty()) sum.push_back(term);
  return any || sum.empty();
}

// The equations after "Equations:": each starts at the line's first
// column; its continuation lines are indented.
bool parse_equations(const std::string& text, OracleReading& reading) {
  const std::size_t from = text.find("Equations:");
  if (from == std::string::npos) {
    reading.error = "no \"Equations:\" in jedutil's output";
    return false;
  }
  // 10 is the length of "Equations:".
  std::istringstream in(text.substr(from + 10));
  std::string line;
  std::vector<std::string> equations;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    if (line[0] == ' ' && !equations.empty()) {
      // Joining the continuation lines first lets the loop below treat each equation as one
      // string, however jedutil wrapped it.
      equations.back() += " " + line;
    } else {
      equations.push_back(line);
    }
  }
  for (const std::string& equation : equations) {
    const std::size_t eq = equation.find(" =");
    if (eq == std::string::npos) {
      reading.error = "no \" =\" in \"" + equation + "\"";
      return false;
    }
    std::string left = equation.substr(0, eq);
    const std::string right = equation.substr(eq + 2);
    bool active_low = false;
    if (!left.empty() && left[0] == '/') {
      active_low = true;
      left.erase(0, 1);
    }
    // The suffix must come off before parse_literal, which accepts nothing but digits after the
    // prefix: "o19.oe" becomes "o19" with enable set.
    const bool enable = left.size() > 3 && left.compare(left.size() - 3, 3, ".oe") == 0;
    if (enable) left.erase(left.size() - 3);
    OracleLiteral name;
    if (left.empty() || left[0] != 'o' || !parse_literal(left, name)) {
      reading.error = "no output in \"" + equation + "\"";
      return false;
    }
    // The sum and the enable of one pin come as separate equations, in either order, and meet in
    // one entry. The pointer is looked up anew for each equation, since push_back may move the
    // entries.
    OracleOutput* output = nullptr;
    for (OracleOutput& known : reading.outputs) {
      if (known.pin == name.pin) output = &known;
    }
    if (!output) {
      reading.outputs.push_back(OracleOutput());
      output = &reading.outputs.back();
      output->pin = name.pin;
    }
    std::istringstream words(right);
    std::string first;
    words >> first;
    if (enable && (first == "vcc" || first == "gnd")) {
      (first == "vcc" ? output->enable_vcc : output->enable_gnd) = true;
      continue;
    }
    OracleSum& sum = enable ? output->enable : output->sum;
    // Only the equation of the sum decides the polarity; a "/" before an enable is not recorded.
    if (!enable) output->active_low = active_low;
    if (!parse_sum(right, sum)) {
      reading.error = "can't read \"" + equation + "\"";
      return false;
    }
  }
  return true;
}

}  // namespace

const char* const NO_JEDUTIL = "jedutil is not installed (Debian package mame-tools)";

bool jedutil_installed() { return !e2e_find_program("jedutil").empty(); }

const OracleOutput* OracleReading::output(unsigned pin) const {
  for (const OracleOutput& known : outputs) {
    if (known.pin == pin) return &known;
  }
  return nullptr;
}

OracleReading jedutil_view(const std::string& jed_bytes, const std::string& device) {
  OracleReading reading;
  E2eSandbox dir;
  dir.write("in.jed", jed_bytes);
  E2eResult run = dir.run_program("jedutil", {"-view", "in.jed", device});
  // The text keeps both streams for failure messages, while only standard output is parsed below.
  reading.text = run.out + run.err;
  if (run.exit_code != 0) {
    reading.error = "jedutil ended with " + std::to_string(run.exit_code) + ": " + reading.text;
    return reading;
  }
  // The result needs no check here: each failing path of parse_equations sets reading.error, which
  // callers test.
  parse_equations(run.out, reading);
  return reading;
}

// The same -convert option serves both directions, with only the file names changed. Success
// leaves `error` untouched, so it should be empty on entry.
std::string jedutil_round_trip(const std::string& jed_bytes, std::string& error) {
  E2eSandbox dir;
  dir.write("in.jed", jed_bytes);
  E2eResult to_bin = dir.run_program("jedutil", {"-convert", "in.jed", "fuses.bin"});
  if (to_bin.exit_code != 0) {
    error = "jedutil -convert to binary: " + to_bin.out + to_bin.err;
    return "";
  }
  E2eResult to_jed = dir.run_program("jedutil", {"-convert", "fuses.bin", "back.jed"});
  if (to_jed.exit_code != 0) {
    error = "jedutil -convert back: " + to_jed.out + to_jed.err;
    return "";
  }
  return file_bytes(dir.path() + "/back.jed");
}

bool oracle_value(const OracleSum& sum, std::uint32_t high) {
  for (const std::vector<OracleLiteral>& term : sum) {
    bool value = true;
    for (const OracleLiteral& literal : term) {
      const bool level = ((high >> literal.pin) & 1) != 0;
      // A plain literal fails on a low pin and a negated one on a high pin: with `high` 0x4, "i2"
      // holds and "/i2" doesn't.
      if (level == literal.negated) value = false;
    }
    if (value) return true;
  }
  return false;
}

bool oracle_registered(const OracleSum& sum) {
  for (const std::vector<OracleLiteral>& term : sum) {
    for (const OracleLiteral& literal : term) {
      // One such literal in any term is enough, negated or not.
      if (literal.registered) return true;
    }
  }
  return false;
}
