// image_generation.cc - the address range, the address loop and the records.
#include "driver/image_generation.h"

#include <cstring>
#include <iomanip>

#include "driver/eval_stack.h"
#include "driver/sliced_eval.h"
#include "platform/console.h"
#include "platform/process.h"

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

// Ends the run for a string that the sliced evaluator found at fault. The
// message comes from EvalStack itself, run at address 0 as an
// address-by-address run would have run it; were EvalStack ever to pass
// the string, the sliced verdict still ends the run, with its message.
[[noreturn]] void end_with_stack_fault(const char* text, StackFault fault) {
  EvalStack stack;
  std::uint8_t unused = 0;
  stack.evaluate(0, unused, text);
  fatal(stack_fault_message(fault), 1);
}

// The progress line, flushed at once so that it shows while the run goes on.
void print_progress(std::ostream& out, std::uint32_t address) {
  out << "\raddress = " << std::setw(4) << address << std::flush;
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
  print_progress(out, 0);

  const std::uint32_t record_length =
      image_size < MAX_RECORD_LENGTH ? image_size : MAX_RECORD_LENGTH;
  SlicedEval sliced;
  SlicedEval::DataPlanes planes;
  std::uint8_t bytes[SlicedEval::BLOCK_ADDRESSES];
  for (std::uint32_t first = 0; first < image_size; first += SlicedEval::BLOCK_ADDRESSES) {
    const std::uint32_t count = image_size - first < SlicedEval::BLOCK_ADDRESSES
                                    ? image_size - first
                                    : SlicedEval::BLOCK_ADDRESSES;
    sliced.start_block(first, count);
    std::memset(planes, 0, sizeof planes);
    // A string fails alike in every block, so the first failing string in
    // list order ends the run in the first block, before any record exists
    // and right after the progress line of address 0.
    for (strings.rewind(); strings.cursor(); strings.advance()) {
      const char* text = strings.current().text();
      const StackFault fault = sliced.evaluate(text, planes);
      if (fault != STACK_SOUND) end_with_stack_fault(text, fault);
    }
    sliced.unpack(planes, bytes);
    // Progress lines and records in address order, so that the console shows
    // the same lines before each record as an address-by-address run would,
    // out-of-memory endings included. A record length divides 256.
    for (std::uint32_t offset = 0; offset < count; offset += record_length) {
      const std::uint32_t address = first + offset;
      if ((address & 0xFF) == 0 && address != 0) print_progress(out, address);
      records.append_new(address, static_cast<std::uint8_t>(record_length), bytes + offset,
                         RECORD_DATA);
    }
  }
  records.append_new(0, 0, nullptr, RECORD_END);
}
