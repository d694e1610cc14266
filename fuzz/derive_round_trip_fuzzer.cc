// derive_round_trip_fuzzer.cc - fusemill-derive's strings for arbitrary
// images, read back through fusemill's reading and evaluator.
//
// The first byte picks which data bits are don't-cares at the addresses
// whose byte has bit 7 set in the second half of the input; the image is the
// first half, its size the largest chip size it fills (at most 4 KiB, so
// that a run stays short). Factored and plain, the strings must rebuild the
// image at every cared bit, every line must fit fusemill's 255 characters,
// and the same image must give the same text again.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "derive/derived_design.h"
#include "fuzz_check.h"

namespace {

std::string derived(const TargetImage& image, bool factor) {
  DerivedDesign design;
  derive_design(image, 8, factor, 1, design);
  return write_response_file(image, design, "dump.bin");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  if (size < 5) return 0;
  const std::uint8_t free_bits = bytes[0];
  const std::size_t half = (size - 1) / 2;
  std::uint32_t chip = 2;
  while (chip * 2 <= half && chip * 2 <= 4096) chip *= 2;
  std::unique_ptr<TargetImage> image(new TargetImage());
  image->size = chip;
  for (std::uint32_t address = 0; address < chip; ++address) {
    image->bytes[address] = bytes[1 + address];
    const bool loose = address < size - 1 - half && (bytes[1 + half + address] & 0x80) != 0;
    image->care[address] = static_cast<std::uint8_t>(loose ? ~free_bits : 0xFF);
  }
  for (bool factor : {true, false}) {
    const std::string text = derived(*image, factor);
    std::string why;
    FUZZ_CHECK(rebuilds(text, *image, why));
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) FUZZ_CHECK(line.size() <= LINE_CAPACITY);
    FUZZ_CHECK(derived(*image, factor) == text);
  }
  return 0;
}
