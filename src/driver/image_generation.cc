// image_generation.cc - the range line, the blocks on threads, the progress lines and the records.
#include "driver/image_generation.h"

#include <atomic>
#include <iomanip>

#include "platform/console.h"
#include "platform/heap.h"
#include "platform/parallel.h"
#include "platform/process.h"
#include "reading/eval_stack.h"
#include "reading/image_blocks.h"
#include "reading/sliced_eval.h"
#include "reading/sliced_program.h"
#include "support/hex_digits.h"

namespace {

const std::uint16_t MAX_RECORD_LENGTH = 16;

// The progress line, flushed at once so that it shows while the run goes on.
// Every address is below 0x10000, so four lowercase digits are what the
// stream's hexadecimal, width 4 and fill "0" would print; written as one
// piece, the 257 lines of a full image skip the number formatting.
void print_progress(std::ostream& out, std::uint32_t address) {
  char line[] = "\raddress = 0000";
  put_hex(line + 11, address, 4, HexCase::LOWER);
  out.write(line, sizeof line - 1) << std::flush;
}

// The records of `count` data bytes from address `first`, each preceded by
// the progress line where one is due, in address order, so that the console
// shows the same lines before each record as an address-by-address run
// would, out-of-memory endings included. A record length divides 256.
void append_records(std::ostream& out, const std::uint8_t* bytes, std::uint32_t first,
                    std::uint32_t count, std::uint32_t record_length,
                    List<HexRecord>& records) {
  for (std::uint32_t offset = 0; offset < count; offset += record_length) {
    const std::uint32_t address = first + offset;
    if ((address & 0xFF) == 0 && address != 0) print_progress(out, address);
    records.append_new(address, static_cast<std::uint8_t>(record_length), bytes + offset,
                       RECORD_DATA);
  }
}

// Every address is below 0x10000.
const unsigned MAX_BLOCKS = 0x10000 / SlicedEval::BLOCK_ADDRESSES;

// Steps times words that make a thread worth starting: about 0.2 ms of
// work, several times what starting and joining one costs.
const std::uint64_t WORK_PER_THREAD = std::uint64_t{6000} * SlicedEval::BLOCK_WORDS;

// What every worker of the evaluation shares, and each one's scratch.
struct Evaluation {
  const List<SlicedProgram>* programs;
  std::uint32_t image_size;
  std::uint8_t* bytes;          // the data bytes from address `bytes_first` on
  std::uint32_t bytes_first;
  BlockEvaluator* evaluators[MAX_BLOCKS];

  // On threads, the caller's own (worker 0) appends the records of the
  // blocks finished so far, in address order, after each block of its own:
  // the list and the progress lines grow while the others still evaluate.
  // Null `records`: the caller appends them itself.
  List<HexRecord>* records;
  std::ostream* out;
  std::uint32_t record_length;
  unsigned blocks;
  unsigned appended;  // blocks whose records are in the list; worker 0's alone
  std::atomic<bool> finished[MAX_BLOCKS];
};

// Appends the records of the finished blocks that follow those appended.
// Records come in the same order as on one thread, so a failed allocation
// ends the run at the same record; the helpers still running then touch
// only the evaluation's own memory, which the exit leaves alone.
void append_finished(Evaluation& evaluation) {
  while (evaluation.appended < evaluation.blocks &&
         evaluation.finished[evaluation.appended].load(std::memory_order_acquire)) {
    const std::uint32_t first = evaluation.appended * SlicedEval::BLOCK_ADDRESSES;
    append_records(*evaluation.out, evaluation.bytes + first, first,
                   block_addresses(evaluation.image_size, evaluation.appended),
                   evaluation.record_length, *evaluation.records);
    ++evaluation.appended;
  }
}

// Evaluates one block of addresses into its bytes of the image.
void evaluate_block(void* context, unsigned block, unsigned worker) {
  Evaluation& evaluation = *static_cast<Evaluation*>(context);
  const std::uint32_t first = block * SlicedEval::BLOCK_ADDRESSES;
  evaluation.evaluators[worker]->evaluate(*evaluation.programs, evaluation.image_size, block,
                                          evaluation.bytes + (first - evaluation.bytes_first));
  if (!evaluation.records) return;
  evaluation.finished[block].store(true, std::memory_order_release);
  if (worker == 0) append_finished(evaluation);
}

// How many threads the evaluation gets: one unless the work pays for more,
// never more than there are blocks or processors.
unsigned workers_for(const List<SlicedProgram>& programs, unsigned blocks) {
  std::uint64_t steps = 0;
  for (ListNode<SlicedProgram>* node = programs.head(); node; node = node->next) {
    steps += node->element.size();
  }
  const std::uint64_t work = steps * blocks * SlicedEval::BLOCK_WORDS;
  std::uint64_t workers = 1 + work / WORK_PER_THREAD;
  if (workers > blocks) workers = blocks;
  // A light design asks the system nothing: one thread is its answer anyway.
  if (workers == 1) return 1;
  const unsigned processors = usable_processors();
  return workers < processors ? static_cast<unsigned>(workers) : processors;
}

void* allocate(std::size_t size) {
  void* block = object_alloc(size);
  if (!block) heap_exhausted();
  return block;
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

}  // namespace

void generate_image(List<String>& strings, std::uint32_t image_size,
                    List<HexRecord>& records) {
  std::ostream& out = console();
  out << std::hex << std::setfill('0');
  out << "Maximum address = " << std::setw(4) << image_size - 1 << "\n";
  out << "RPN strings : \n    ";
  strings.print_each(out, "\n    ");
  out << "\n";
  print_progress(out, 0);

  // Every text read once. A text fails alike at every address, so the
  // first failing text in list order ends the run here, before any record
  // exists and right after the progress line of address 0.
  List<SlicedProgram> programs;
  std::size_t failed = 0;
  const StackFault fault = read_programs(strings, programs, failed);
  if (fault != STACK_SOUND) {
    ListNode<String>* node = strings.head();
    for (std::size_t k = 0; k < failed; ++k) node = node->next;
    end_with_stack_fault(node->element.text(), fault);
  }

  const std::uint32_t record_length =
      image_size < MAX_RECORD_LENGTH ? image_size : MAX_RECORD_LENGTH;
  const unsigned blocks = image_blocks(image_size);
  const unsigned workers = workers_for(programs, blocks);
  Evaluation evaluation{&programs, image_size, nullptr, 0, {}, nullptr, &out,
                        record_length, blocks, 0, {}};
  for (unsigned k = 0; k < workers; ++k) evaluation.evaluators[k] = BlockEvaluator::make();
  if (workers == 1) {
    // A block at a time, its records at once: the image never lies in
    // memory whole.
    std::uint8_t bytes[SlicedEval::BLOCK_ADDRESSES];
    evaluation.bytes = bytes;
    for (unsigned block = 0; block < blocks; ++block) {
      const std::uint32_t first = block * SlicedEval::BLOCK_ADDRESSES;
      evaluation.bytes_first = first;
      evaluate_block(&evaluation, block, 0);
      append_records(out, bytes, first, block_addresses(image_size, block), record_length,
                     records);
    }
  } else {
    evaluation.bytes = static_cast<std::uint8_t*>(allocate(image_size));
    evaluation.records = &records;  // `finished` starts all false
    run_parallel(blocks, workers, evaluate_block, &evaluation);
    append_finished(evaluation);  // every block has finished: the rest
    object_free(evaluation.bytes);
  }
  for (unsigned k = 0; k < workers; ++k) BlockEvaluator::release(evaluation.evaluators[k]);
  records.append_new(0, 0, nullptr, RECORD_END);
}
