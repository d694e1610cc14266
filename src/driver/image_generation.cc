// image_generation.cc - the address range, the address loop and the records.
#include "driver/image_generation.h"

#include <cstring>
#include <iomanip>

#include "driver/eval_stack.h"
#include "platform/console.h"

namespace {

const char* const NEEDLES[16] = {"A0", "A1", "A2", "A3", "A4", "A5", "A6", "A7",
                                 "A8", "A9", "Aa", "Ab", "Ac", "Ad", "Ae", "Af"};
const std::uint16_t MAX_RECORD_LENGTH = 16;

bool any_holds(List<String>& strings, const char* needle) {
  for (strings.rewind(); strings.cursor(); strings.advance()) {
    const char* text = strings.current().text();
    if (text && std::strstr(text, needle)) return true;
  }
  return false;
}

}  // namespace

std::uint32_t find_image_size(List<String>& strings) {
  for (int bit = 15; bit >= 0; --bit) {
    if (any_holds(strings, NEEDLES[bit])) return std::uint32_t{2} << bit;
  }
  return 0;
}

void generate_image(List<String>& strings, std::uint32_t image_size,
                    List<HexRecord>& records) {
  std::ostream& out = console();
  out << std::hex << std::setfill('0');
  out << "Maximum address = " << std::setw(4) << image_size - 1 << "\n";
  out << "RPN strings : \n    ";
  strings.print_each(out, "\n    ");
  out << "\n";

  EvalStack stack;
  const std::uint16_t record_length =
      image_size < MAX_RECORD_LENGTH ? static_cast<std::uint16_t>(image_size) : MAX_RECORD_LENGTH;
  std::uint8_t buffer[MAX_RECORD_LENGTH];
  std::uint32_t record_start = 0;
  for (std::uint32_t address = 0; address < image_size; ++address) {
    const std::uint16_t offset = static_cast<std::uint16_t>(address % record_length);
    if (offset == 0) {
      record_start = address;
      std::memset(buffer, 0, sizeof buffer);
    }
    if ((address & 0xFF) == 0) out << "\raddress = " << std::setw(4) << address << std::flush;
    for (strings.rewind(); strings.cursor(); strings.advance()) {
      stack.evaluate(address, buffer[offset], strings.current().text());
    }
    if (offset == record_length - 1) {
      HexRecord record(record_start, static_cast<std::uint8_t>(record_length), buffer,
                       RECORD_DATA);
      records.append(record);
    }
  }
  records.append(HexRecord(0, 0, nullptr, RECORD_END));
}
