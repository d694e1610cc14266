// readback_samples.h - read-backs written and parsed for tests: S-record lines, the records read.
#ifndef FUSEMILL_TESTS_DUMP_READBACK_SAMPLES_H
#define FUSEMILL_TESTS_DUMP_READBACK_SAMPLES_H

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "dump/readback.h"

/// One record as read: its load address, bytes and line.
struct ReadRun {
  std::uint32_t address;
  std::vector<std::uint8_t> bytes;
  std::uint32_t line;
  bool operator==(const ReadRun& other) const {
    return address == other.address && bytes == other.bytes && line == other.line;
  }
};

std::ostream& operator<<(std::ostream& out, const ReadRun& run);

/// What parse_readback made of an input.
struct Parsed {
  ReadbackStatus status;
  ReadbackFormat format;
  std::vector<ReadRun> runs;
  std::string findings;  ///< printed as the checker prints them, for file "f",
                         ///< the line and a caret under a finding with a column
};

/// Runs parse_readback on `input`.
Parsed parse_readback_text(const std::string& input);

/// The image a HEX or S-record file holds, byte n at address n (a gap is 0);
/// empty when it can't be read.
std::string hex_file_image(const std::string& hex);

/// One S-record: "S", type, count, address (2, 3 or 4 bytes by type), data,
/// checksum (ones' complement of the sum), CR LF.
std::string srecord_line(unsigned type, std::uint32_t address,
                         const std::vector<std::uint8_t>& data);

#endif
