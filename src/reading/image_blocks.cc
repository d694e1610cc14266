// image_blocks.cc - the block loop of the sliced evaluator over an image.
#include "reading/image_blocks.h"

#include <cstring>
#include <new>

#include "platform/heap.h"

// Turns strings into programs, then runs all the programs on one block of addresses after another,
// gathering data bits in planes that are unpacked into bytes at the block's end. A single
// evaluator in object memory serves the blocks in turn, its planes cleared for each. The block
// count rounds up, so a short remainder still gets a block.
unsigned image_blocks(std::uint32_t size) {
  return (size + SlicedEval::BLOCK_ADDRESSES - 1) / SlicedEval::BLOCK_ADDRESSES;
}

std::uint32_t block_addresses(std::uint32_t size, unsigned block) {
  // The block must start below size: a start past it wraps this unsigned difference, which then
  // passes for a full block.
  const std::uint32_t left = size - block * SlicedEval::BLOCK_ADDRESSES;
  return left < SlicedEval::BLOCK_ADDRESSES ? left : SlicedEval::BLOCK_ADDRESSES;
}

StackFault read_programs(const List<String>& strings, List<SlicedProgram>& programs,
                         std::size_t& failed) {
  failed = 0;
  for (ListNode<String>* node = strings.head(); node; node = node->next, ++failed) {
    ListNode<SlicedProgram>* program = programs.append_new(node->element.text());
    if (!program) heap_exhausted();
    const StackFault fault = program->element.fault();
    // The faulty program stays appended, and failed still holds its string's place.
    if (fault != STACK_SOUND) return fault;
  }
  failed = 0;
  return STACK_SOUND;
}

BlockEvaluator* BlockEvaluator::make() {
  void* block = object_alloc(sizeof(BlockEvaluator));
  if (!block) heap_exhausted();
  return new (block) BlockEvaluator;
}

void BlockEvaluator::release(BlockEvaluator* evaluator) {
  if (!evaluator) return;
  // Placement new in make() leaves the destructor to be called by hand before the memory goes
  // back.
  evaluator->~BlockEvaluator();
  object_free(evaluator);
}

void BlockEvaluator::evaluate(const List<SlicedProgram>& programs, std::uint32_t size,
                              unsigned block, std::uint8_t* bytes, ProgramBits each,
                              void* context) {
  const std::uint32_t count = block_addresses(size, block);
  sliced_.start_block(block * SlicedEval::BLOCK_ADDRESSES, count);
  // Runs only OR bits in, so bits left from the previous block would show up in this one.
  std::memset(planes_, 0, sizeof planes_);
  std::size_t place = 0;
  for (ListNode<SlicedProgram>* node = programs.head(); node; node = node->next, ++place) {
    if (!each) {
      sliced_.run(node->element, planes_);
      continue;
    }
    std::memset(own_, 0, sizeof own_);
    sliced_.run(node->element, own_);
    each(context, place, own_, count);
    // Rounded up: 65 addresses take 2 words. Stray bits past count do no harm, as unpack writes
    // just count bytes.
    const unsigned words = (count + 63) / 64;
    for (unsigned bit = 0; bit < 8; ++bit) {
      for (unsigned w = 0; w < words; ++w) planes_[bit][w] |= own_[bit][w];
    }
  }
  sliced_.unpack(planes_, bytes);
}

void evaluate_image(const List<SlicedProgram>& programs, std::uint32_t size,
                    std::uint8_t* bytes, ProgramBits each, void* context) {
  BlockEvaluator* evaluator = BlockEvaluator::make();
  const unsigned blocks = image_blocks(size);
  for (unsigned block = 0; block < blocks; ++block) {
    // Blocks before the last are full, so these offsets leave no gaps.
    evaluator->evaluate(programs, size, block, bytes + block * SlicedEval::BLOCK_ADDRESSES,
                        each, context);
  }
  BlockEvaluator::release(evaluator);
}

StackFault evaluate_strings(const List<String>& strings, std::uint32_t size, std::uint8_t* bytes,
                            std::size_t& failed) {
  List<SlicedProgram> programs;
  const StackFault fault = read_programs(strings, programs, failed);
  if (fault == STACK_SOUND) evaluate_image(programs, size, bytes);
  return fault;
}
