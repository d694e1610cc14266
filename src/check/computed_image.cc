// computed_image.cc - the image by blocks of the sliced evaluator.
#include "check/computed_image.h"

#include <cstring>

#include "driver/sliced_eval.h"
#include "driver/sliced_program.h"
#include "platform/heap.h"

namespace {

// Memory the image can't do without; the handler ends the run when it has none.
void* needed(std::size_t size) {
  void* block = object_alloc(size);
  if (!block) heap_exhausted();
  return block;
}

// True when a plane holds a 1 for any of the block's `count` addresses; the
// words past the block's end may hold bits of no address.
bool any_one(const std::uint64_t* plane, std::uint32_t count) {
  const std::uint32_t full = count / 64;
  for (std::uint32_t w = 0; w < full; ++w) {
    if (plane[w]) return true;
  }
  const std::uint32_t rest = count % 64;
  return rest != 0 && (plane[full] & ((std::uint64_t{1} << rest) - 1)) != 0;
}

}  // namespace

ComputedImage::~ComputedImage() { object_free(bytes_); }

void ComputedImage::compute(List<DesignString>& strings, std::uint32_t size) {
  object_free(bytes_);
  bytes_ = static_cast<std::uint8_t*>(needed(size));
  size_ = size;
  for (ListNode<DesignString>* node = strings.head(); node; node = node->next) {
    node->element.ever_one = 0;
  }

  // Each text read once, for every block. Only texts that set a data bit
  // are run, in list order.
  List<SlicedProgram> programs;
  for (ListNode<DesignString>* node = strings.head(); node; node = node->next) {
    if (node->element.sets && !programs.append_new(node->element.text.text())) heap_exhausted();
  }

  // About 50 KiB of evaluator and planes: off the stack.
  typedef SlicedEval::DataPlanes Planes;
  SlicedEval* sliced = new (needed(sizeof(SlicedEval))) SlicedEval();
  Planes* own = static_cast<Planes*>(needed(sizeof(Planes)));
  Planes* all = static_cast<Planes*>(needed(sizeof(Planes)));
  for (std::uint32_t first = 0; first < size; first += SlicedEval::BLOCK_ADDRESSES) {
    const std::uint32_t count =
        size - first < SlicedEval::BLOCK_ADDRESSES ? size - first : SlicedEval::BLOCK_ADDRESSES;
    const unsigned words = (count + 63) / 64;
    sliced->start_block(first, count);
    std::memset(*all, 0, sizeof *all);
    ListNode<SlicedProgram>* program = programs.head();
    for (ListNode<DesignString>* node = strings.head(); node; node = node->next) {
      DesignString& string = node->element;
      if (!string.sets) continue;  // no D0 to D7 token: it sets nothing
      std::memset(*own, 0, sizeof *own);
      sliced->run(program->element, *own);  // sound: the check found no stack fault
      program = program->next;
      for (unsigned bit = 0; bit < 8; ++bit) {
        if (!(string.sets & (1u << bit))) continue;
        if (any_one((*own)[bit], count)) {
          string.ever_one = static_cast<std::uint8_t>(string.ever_one | (1u << bit));
        }
        for (unsigned w = 0; w < words; ++w) (*all)[bit][w] |= (*own)[bit][w];
      }
    }
    sliced->unpack(*all, bytes_ + first);
  }
  sliced->~SlicedEval();
  object_free(sliced);
  object_free(own);
  object_free(all);

  for (unsigned bit = 0; bit < 8; ++bit) ones_[bit] = 0;
  for (std::uint32_t a = 0; a < size; ++a) {
    for (unsigned bit = 0; bit < 8; ++bit) ones_[bit] += (bytes_[a] >> bit) & 1u;
  }
}
