// image_blocks_test.cc - the block loop over an image against EvalStack at
// every address, each program's own bits, and the first fault's place.
#include "reading/image_blocks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "reading/rpn_texts.h"
#include "test_support.h"

namespace {

// EvalStack's data byte at every address below `size`, ORed over the texts.
std::vector<std::uint8_t> address_by_address(const std::vector<std::string>& texts,
                                             std::uint32_t size) {
  std::vector<std::uint8_t> bytes(size);
  EvalStack stack;
  for (std::uint32_t address = 0; address < size; ++address) {
    for (const std::string& text : texts) stack.evaluate(address, bytes[address], text.c_str());
  }
  return bytes;
}

List<SlicedProgram> programs_of(const std::vector<std::string>& texts) {
  List<SlicedProgram> programs;
  for (const std::string& text : texts) programs.append_new(text.c_str());
  return programs;
}

TEST(ImageBlocks, BlocksCoverTheImageTheLastOneCutShort) {
  struct Case {
    std::uint32_t size;
    unsigned blocks;
    std::uint32_t last;
    const char* why;
  } cases[] = {
      {2, 1, 2, "the smallest image: one short block"},
      {8192, 1, 8192, "exactly one block"},
      {8193, 2, 1, "one address more starts a block of its own"},
      {65536, 8, 8192, "the largest image: whole blocks"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(image_blocks(c.size), c.blocks);
    EXPECT_EQ(block_addresses(c.size, c.blocks - 1), c.last);
    if (c.blocks > 1) {
      EXPECT_EQ(block_addresses(c.size, 0), std::uint32_t{SlicedEval::BLOCK_ADDRESSES});
    }
  }
}

// Images of every size class, the one that isn't a power of two too: the
// bytes are EvalStack's at every address, a block's end included.
TEST(ImageBlocks, ImageIsEvalStacksAtEveryAddress) {
  rpn_texts::TextMaker maker(424242);
  for (std::uint32_t size : {2u, 64u, 4096u, 8192u, 10000u, 65536u}) {
    SCOPED_TRACE(size);
    const std::vector<std::string> texts = maker.sound_list(16);
    const List<SlicedProgram> programs = programs_of(texts);
    std::vector<std::uint8_t> bytes(size, 0xA5);
    evaluate_image(programs, size, bytes.data());
    EXPECT_EQ(bytes, address_by_address(texts, size));
  }
}

// What `each` is told: every program in list order in every block, with
// its own bits alone; the image is still the OR of them all.
struct Seen {
  std::vector<std::vector<std::uint8_t>> own;  // each program's bytes, gathered
  std::uint32_t first = 0;                     // the block's first address
  std::size_t expected = 0;                    // the program told next
  bool in_order = true;
};

void gather(void* context, std::size_t program, const SlicedEval::DataPlanes& planes,
            std::uint32_t count) {
  Seen& seen = *static_cast<Seen*>(context);
  if (program != seen.expected) seen.in_order = false;
  seen.expected = program + 1 == seen.own.size() ? 0 : program + 1;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint8_t byte = 0;
    for (unsigned bit = 0; bit < 8; ++bit) {
      byte = static_cast<std::uint8_t>(byte | (((planes[bit][i / 64] >> (i % 64)) & 1u) << bit));
    }
    seen.own[program][seen.first + i] = byte;
  }
  if (seen.expected == 0) seen.first += count;
}

TEST(ImageBlocks, EachProgramIsToldItsOwnBits) {
  const std::vector<std::string> texts = {"A0D0", "AfD1 A0A1&D0", "xyz", "A3!D7 AdD6"};
  const std::uint32_t size = 65536;
  const List<SlicedProgram> programs = programs_of(texts);
  Seen seen;
  seen.own.assign(texts.size(), std::vector<std::uint8_t>(size, 0xFF));
  std::vector<std::uint8_t> bytes(size);
  evaluate_image(programs, size, bytes.data(), gather, &seen);
  EXPECT_TRUE(seen.in_order);
  EXPECT_EQ(seen.first, size);  // every block told, to its end
  for (std::size_t k = 0; k < texts.size(); ++k) {
    SCOPED_TRACE(texts[k]);
    EXPECT_EQ(seen.own[k], address_by_address({texts[k]}, size));
  }
  EXPECT_EQ(bytes, address_by_address(texts, size));
}

TEST(ImageBlocks, TheFirstFaultStopsTheReadingAndNamesItsPlace) {
  struct Case {
    std::vector<const char*> strings;
    StackFault fault;
    std::size_t failed;
    std::size_t programs;
    const char* why;
  } cases[] = {
      {{"A0D0", "A1D1"}, STACK_SOUND, 0, 2, "all sound: every one read"},
      {{"D0", "A0D0"}, STACK_UNDERFLOW, 0, 1, "the first fails"},
      {{"A0D0", "A0A1D0", "D0"}, STACK_RESIDUE, 1, 2, "the first of two faults counts"},
      {{}, STACK_SOUND, 0, 0, "no strings"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const List<String> strings = string_list(c.strings);
    List<SlicedProgram> programs;
    std::size_t failed = 99;
    EXPECT_EQ(read_programs(strings, programs, failed), c.fault);
    EXPECT_EQ(failed, c.failed);
    EXPECT_EQ(programs.count(), c.programs);
  }
}

TEST(ImageBlocks, StringsWithAFaultWriteNoByte) {
  const List<String> strings = string_list({"A0D0", "A1D1", "A0&D2"});
  std::vector<std::uint8_t> bytes(4, 0x5A);
  std::size_t failed = 0;
  EXPECT_EQ(evaluate_strings(strings, 4, bytes.data(), failed), STACK_UNDERFLOW);
  EXPECT_EQ(failed, 2u);
  EXPECT_EQ(bytes, std::vector<std::uint8_t>(4, 0x5A));
  const List<String> sound = string_list({"A0D0", "A1D1"});
  EXPECT_EQ(evaluate_strings(sound, 4, bytes.data(), failed), STACK_SOUND);
  EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0, 1, 2, 3}));
}

}  // namespace
