// derive_check_fuzzer.cc - fusemill-derive's output for arbitrary designs and
// tables, read by fusemill-check, which must find nothing to warn about.
//
// The first byte picks how the rest, the file "in", is read: bits 0-1 as a
// design (-x), a PLA table (-kpla), by its content, or as a design for a
// 4-bit chip (-c82S129); bit 2 adds -b0, for a table of more than eight
// outputs. Where fusemill-derive writes its response file (exit 0, or 1 on
// standard output), the checker run over it as the round trip's users run
// it must end with 0 and print nothing: every name, chip and vector that
// derive carries reads back as derive meant it.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "check/check_run.h"
#include "derive/derive_run.h"
#include "fuzz_check.h"
#include "scratch_dir.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  if (size < 1) return 0;
  const std::string in = (scratch_dir() / "in").string();
  const std::string design = (scratch_dir() / "out.xcl").string();
  {
    std::ofstream file(in, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes + 1), static_cast<std::streamsize>(size - 1));
  }
  std::vector<std::string> args{"fusemill-derive"};
  switch (bytes[0] & 3) {
    case 0:
      args.push_back("-x" + in);
      break;
    case 1:
      args.push_back("-kpla");
      args.push_back(in);
      break;
    case 2:
      args.push_back(in);
      break;
    default:
      args.push_back("-c82S129");
      args.push_back("-x" + in);
      break;
  }
  if (bytes[0] & 4) args.push_back("-b0");
  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  std::ostringstream out, err;
  const int derived = run_derive(static_cast<int>(argv.size()), argv.data(), out, err);
  FUZZ_CHECK(derived >= 0 && derived <= 2);
  if (derived == 2) return 0;
  {
    std::ofstream file(design, std::ios::binary | std::ios::trunc);
    file << out.str();
  }

  const std::string image = "-i" + (scratch_dir() / "image.hex").string();
  const std::string x = "-x" + design;
  const char* check[] = {"fusemill-check", "-q", x.c_str(), image.c_str()};
  std::ostringstream said;
  const int checked = run_check(4, check, said);
  if (checked != 0 || !said.str().empty()) {
    std::fprintf(stderr, "fusemill-check on derive's output:\n%s", said.str().c_str());
    FUZZ_CHECK(checked == 0 && said.str().empty());
  }
  return 0;
}
