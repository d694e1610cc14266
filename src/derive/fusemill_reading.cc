// fusemill_reading.cc - fusemill's strings evaluated into an image.
#include "derive/fusemill_reading.h"

#include <memory>

#include "driver/sliced_eval.h"
#include "driver/sliced_program.h"

// Works in two passes: every string becomes a program first, and only then are addresses
// evaluated, so a stack fault returns with `bytes` untouched.
StackFault evaluate_strings(const List<String>& strings, std::uint32_t size, std::uint8_t* bytes,
                            std::size_t& failed) {
  failed = 0;
  List<SlicedProgram> programs;
  std::size_t place = 0;
  for (ListNode<String>* node = strings.head(); node; node = node->next, ++place) {
    const StackFault fault = programs.append_new(node->element.text())->element.fault();
    if (fault != STACK_SOUND) {
      failed = place;
      return fault;
    }
  }
  std::unique_ptr<SlicedEval> sliced(new SlicedEval());
  struct Planes {
    SlicedEval::DataPlanes planes;
  };
  // One set of planes serves every block, so its contents must be cleared before each.
  std::unique_ptr<Planes> held(new Planes);
  SlicedEval::DataPlanes* planes = &held->planes;
  for (std::uint32_t first = 0; first < size; first += SlicedEval::BLOCK_ADDRESSES) {
    // The last block may be short: `count` stops at `size`, keeping the unpacking within `bytes`.
    const std::uint32_t count =
        size - first < SlicedEval::BLOCK_ADDRESSES ? size - first : SlicedEval::BLOCK_ADDRESSES;
    sliced->start_block(first, count);
    // Cleared per block, not per program, since all programs run into the same planes before they
    // are unpacked once.
    for (auto& plane : *planes)
      for (auto& word : plane) word = 0;
    for (ListNode<SlicedProgram>* node = programs.head(); node; node = node->next)
      sliced->run(node->element, *planes);
    sliced->unpack(*planes, bytes + first);
  }
  return STACK_SOUND;
}
