// computed_image.cc - the image by blocks of the sliced evaluator.
#include "check/computed_image.h"

#include "platform/heap.h"
#include "reading/image_blocks.h"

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

// The strings that are run, in list order: the program of each in turn.
struct RunStrings {
  List<DesignString>* strings;
  ListNode<DesignString>* at = nullptr;  // the string of the program told last
};

// Every string that sets a bit is a program; its own bits tell its `ever_one`.
void note_ones(void* context, std::size_t program, const SlicedEval::DataPlanes& planes,
               std::uint32_t count) {
  RunStrings& run = *static_cast<RunStrings*>(context);
  run.at = program == 0 ? run.strings->head() : run.at->next;
  while (!run.at->element.sets) run.at = run.at->next;
  DesignString& string = run.at->element;
  for (unsigned bit = 0; bit < 8; ++bit) {
    if ((string.sets & (1u << bit)) && any_one(planes[bit], count)) {
      string.ever_one = static_cast<std::uint8_t>(string.ever_one | (1u << bit));
    }
  }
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
  // are run (no D0 to D7 token: it sets nothing), in list order; all are
  // sound, as the check found no stack fault.
  List<SlicedProgram> programs;
  for (ListNode<DesignString>* node = strings.head(); node; node = node->next) {
    if (node->element.sets && !programs.append_new(node->element.text.text())) heap_exhausted();
  }
  RunStrings run{&strings};
  evaluate_image(programs, size, bytes_, note_ones, &run);

  for (unsigned bit = 0; bit < 8; ++bit) ones_[bit] = 0;
  for (std::uint32_t a = 0; a < size; ++a) {
    for (unsigned bit = 0; bit < 8; ++bit) ones_[bit] += (bytes_[a] >> bit) & 1u;
  }
}
