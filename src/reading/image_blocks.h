// image_blocks.h - fusemill's strings evaluated over an image a block at a time.
#ifndef FUSEMILL_READING_IMAGE_BLOCKS_H
#define FUSEMILL_READING_IMAGE_BLOCKS_H

#include <cstddef>
#include <cstdint>

#include "reading/eval_stack.h"
#include "reading/sliced_eval.h"
#include "reading/sliced_program.h"
#include "support/list.h"
#include "support/string.h"

/// The blocks of SlicedEval::BLOCK_ADDRESSES consecutive addresses that an
/// image of `size` addresses (1 to 0x10000) is evaluated in; block k starts
/// at address k * BLOCK_ADDRESSES.
unsigned image_blocks(std::uint32_t size);
/// The addresses block `block` of that image holds: BLOCK_ADDRESSES, fewer
/// for a last block cut short.
std::uint32_t block_addresses(std::uint32_t size, unsigned block);

/// Reads every string, in list order, into a program appended to
/// `programs`, and stops after the first one with a stack fault: returns
/// that fault, with the string's place in the list (from 0) in `failed`;
/// STACK_SOUND when none has one. A program that can't be had ends the run
/// as out of memory.
StackFault read_programs(const List<String>& strings, List<SlicedProgram>& programs,
                         std::size_t& failed);

/// Told what one program sets by itself in a block, for a caller that asks
/// which bits each program makes 1: `planes` hold the data bits of program
/// `program` (its place in the list, from 0) alone, for the block's `count`
/// addresses; the words past them may hold bits of no address.
typedef void (*ProgramBits)(void* context, std::size_t program,
                            const SlicedEval::DataPlanes& planes, std::uint32_t count);

/// The sliced evaluator with the planes it fills: about 54 KiB, so it lives
/// in object memory, never on the stack. Not copyable.
class BlockEvaluator {
 public:
  /// One from object memory; none to be had ends the run as out of memory.
  static BlockEvaluator* make();
  /// Gives back one that make() gave; null is left alone.
  static void release(BlockEvaluator* evaluator);
  BlockEvaluator(const BlockEvaluator&) = delete;
  BlockEvaluator& operator=(const BlockEvaluator&) = delete;

  /// Runs the programs, in list order, at every address of block `block` of
  /// an image of `size` addresses, ORing the data bits they set, and writes
  /// the data byte of each of the block's addresses to bytes[0] on, in
  /// address order. A program with a fault runs the steps before it. With
  /// `each`, every program runs on planes of its own, and `each` is called
  /// with them before they are ORed into the rest.
  void evaluate(const List<SlicedProgram>& programs, std::uint32_t size, unsigned block,
                std::uint8_t* bytes, ProgramBits each = nullptr, void* context = nullptr);

 private:
  BlockEvaluator() {}

  SlicedEval sliced_;
  SlicedEval::DataPlanes planes_;
  SlicedEval::DataPlanes own_;  // one program's bits, when they are asked for
};

/// Runs the programs over every block of an image of `size` addresses in
/// turn, as BlockEvaluator::evaluate does, into bytes[0] to bytes[size - 1].
void evaluate_image(const List<SlicedProgram>& programs, std::uint32_t size,
                    std::uint8_t* bytes, ProgramBits each = nullptr, void* context = nullptr);

/// Evaluates every string at every address below `size` (2 to 65536) as
/// fusemill does, into bytes[0] to bytes[size - 1]. Returns the stack fault
/// of the first string that has one, with its place in the list (from 0) in
/// `failed`, and then writes nothing; STACK_SOUND when none has.
StackFault evaluate_strings(const List<String>& strings, std::uint32_t size, std::uint8_t* bytes,
                            std::size_t& failed);

#endif
