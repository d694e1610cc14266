// jedutil_oracle.h - MAME's jedutil as an independent reader of JEDEC files: its equations parsed and evaluated.
#ifndef FUSEMILL_TESTS_GAL_JEDUTIL_ORACLE_H
#define FUSEMILL_TESTS_GAL_JEDUTIL_ORACLE_H

#include <cstdint>
#include <string>
#include <vector>

/// A literal of jedutil's equations: a pin's level ("i2", "o19", "rf17") or
/// its complement ("/i2").
struct OracleLiteral {
  unsigned pin = 0;
  bool negated = false;
  bool registered = false;  ///< "rf": a flip-flop's output, no logic of the inputs
};

/// A sum of products; no term at all is false.
typedef std::vector<std::vector<OracleLiteral>> OracleSum;

/// An output's two equations: "[/]oN = SUM" and "oN.oe = vcc|gnd|SUM".
struct OracleOutput {
  unsigned pin = 0;
  bool active_low = false;  ///< "/oN =": the pin is the sum's complement
  OracleSum sum;
  bool enable_vcc = false;  ///< "oN.oe = vcc"
  bool enable_gnd = false;  ///< "oN.oe = gnd"
  OracleSum enable;         ///< otherwise
};

/// What jedutil printed of a file: its outputs, or why it couldn't be had.
struct OracleReading {
  std::string error;  ///< empty when the equations were read
  std::string text;   ///< jedutil's own output
  std::vector<OracleOutput> outputs;
  const OracleOutput* output(unsigned pin) const;
};

/// Whether jedutil is on the PATH; tests skip with the reason where not.
bool jedutil_installed();
extern const char* const NO_JEDUTIL;

/// Runs `jedutil -view FILE DEVICE` on the bytes of a JEDEC file (written to
/// a fresh directory) and parses the equations it prints.
OracleReading jedutil_view(const std::string& jed_bytes, const std::string& device);

/// Runs `jedutil -convert` from the JEDEC file to its binary fuse form and
/// back to a JEDEC file, and returns that file's bytes ("" on a failure,
/// with `error` set).
std::string jedutil_round_trip(const std::string& jed_bytes, std::string& error);

/// The value of a sum with the pins at `high` (bit p: pin p high).
bool oracle_value(const OracleSum& sum, std::uint32_t high);

/// Whether a term of the sum reads a flip-flop.
bool oracle_registered(const OracleSum& sum);

#endif
