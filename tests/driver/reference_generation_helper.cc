// reference_generation_helper.cc - the address-by-address generation stage.
#include "driver/reference_generation.h"

#include <cstring>
#include <iomanip>

#include "platform/console.h"
#include "reading/eval_stack.h"

// Builds the expected image the slow way: for each address it runs all strings in list order on
// one stack and one data byte, then packs full rows into data records and closes with an end
// record. Images below 16 bytes use their own size as row length, so 4 bytes give one 4-byte
// record.
void reference_generate_image(List<String>& strings, std::uint32_t image_size,
                              List<HexRecord>& records) {
  std::ostream& out = console();
  out << std::hex << std::setfill('0');
  out << "Maximum address = " << std::setw(4) << image_size - 1 << "\n";
  out << "RPN strings : \n    ";
  strings.print_each(out, "\n    ");
  out << "\n";

  EvalStack stack;
  const std::uint16_t record_length =
      image_size < 16 ? static_cast<std::uint16_t>(image_size) : 16;
  std::uint8_t buffer[16];
  std::uint32_t record_start = 0;
  for (std::uint32_t address = 0; address < image_size; ++address) {
    const std::uint16_t offset = static_cast<std::uint16_t>(address % record_length);
    if (offset == 0) {
      record_start = address;
      // Strings share the byte at one address, so it is cleared per row, before the first string
      // runs.
      std::memset(buffer, 0, sizeof buffer);
    }
    // Printed and flushed before evaluation, so a stack failure's message follows this line.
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
