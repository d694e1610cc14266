// e2e_expected.h - the console text and HEX files a run of fusemill must give,
// built from their parts so that end-to-end tests share one copy.
#ifndef FUSEMILL_TESTS_E2E_EXPECTED_H
#define FUSEMILL_TESTS_E2E_EXPECTED_H

#include <cstdint>
#include <string>
#include <vector>

/// The banner that opens every run.
std::string banner();
/// The usage table that precedes every message given before the store.
std::string usage();
/// The range line ("Maximum address = " and four lowercase digits) and the
/// listing of the strings, up to the first progress line.
std::string listing(std::uint32_t image_size, const std::vector<std::string>& strings);
/// One "\raddress = " line for every address whose low 8 bits are 0.
std::string progress(std::uint32_t image_size);

/// The whole console text of a run that stored the image as `name`.
std::string success_out(std::uint32_t image_size, const std::vector<std::string>& strings,
                        const std::string& name);
/// The whole console text of a run whose store to `name` failed.
std::string write_error_out(std::uint32_t image_size, const std::vector<std::string>& strings,
                            const std::string& name);
/// The whole console text of a stack failure, which always happens at
/// address 0, right after its progress line; `message` follows that line.
std::string stack_error_out(std::uint32_t image_size, const std::vector<std::string>& strings,
                            const std::string& message);
/// The whole console text of a run stopped before the strings are listed.
std::string usage_error(const std::string& message);

/// The Intel HEX file of an image: records of min(size, 16) bytes, uppercase
/// digits, CR LF after every line, then the end-of-file record.
std::string intel_hex(const std::vector<std::uint8_t>& image);

/// The bytes as two-digit uppercase hexadecimal pairs, 16 to a line, so
/// that a failed comparison of two images shows where they differ.
std::string hex_dump(const std::string& bytes);

#endif  // FUSEMILL_TESTS_E2E_EXPECTED_H
