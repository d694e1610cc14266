// bit_tables.cc - a target image's data bits as the minimizer takes them.
#include "derive/bit_tables.h"

void make_bit_tables(const TargetImage& image, unsigned width, TruthTable* on, TruthTable* dc) {
  const unsigned inputs = image.top_line() + 1;
  for (unsigned d = 0; d < width; ++d) {
    on[d] = TruthTable(inputs);
    dc[d] = TruthTable(inputs);
    for (std::uint32_t address = 0; address < image.size; ++address) {
      const bool cared = image.care[address] >> d & 1u;
      if (!cared) dc[d].set(address);
      if (cared && (image.bytes[address] >> d & 1u)) on[d].set(address);
    }
  }
}
