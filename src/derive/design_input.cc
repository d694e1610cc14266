// design_input.cc - fusemill's reading of a design, and its image.
#include "derive/design_input.h"

#include <cstring>
#include <sstream>
#include <string>

#include "derive/map_input.h"
#include "directive/directive.h"
#include "dump/readback.h"
#include "platform/file_stream.h"
#include "reading/fusemill_arguments.h"
#include "reading/image_blocks.h"
#include "reading/image_size.h"

namespace {

// The design's directives carried over: its chip, its names and its test
// vectors, which hold for the same image written shorter. fusemill-check
// reports the ones that can't be read; here they are passed over.
void read_directives(const List<String>& lines, TargetImage& image) {
  for (ListNode<String>* node = lines.head(); node; node = node->next) {
    if (*argument_head(node->element.text()) != '#') continue;
    const Directive directive = read_directive(node->element.text());
    if (directive.kind == DirectiveKind::CHIP && image.chip.is_null()) {
      image.chip = String(directive.chip->name);
    } else if (directive.kind == DirectiveKind::NAME) {
      String& name = directive.pin.data ? image.data_names[directive.pin.bit]
                                        : image.address_names[directive.pin.bit];
      if (name.is_null()) name = directive.signal;
    } else if (directive.kind == DirectiveKind::PIN) {
      PinRequest request;
      request.number = directive.pin_number;
      request.signal = directive.signal;
      request.text = node->element;
      request.number_offset = directive.range_offset;
      request.signal_offset = directive.signal_offset;
      image.pins.append(request);
    } else if (directive.kind == DirectiveKind::ENABLE) {
      for (ListNode<MapSignal>* signal = directive.signals.head(); signal; signal = signal->next)
        image.enables.append(signal->element.word);
    } else if (directive.kind == DirectiveKind::EXPECT) {
      image.expects.append(String(argument_head(node->element.text())));
      image.map_directives.append(directive);
    } else if (directive.kind == DirectiveKind::BUS || directive.kind == DirectiveKind::MAP ||
               directive.kind == DirectiveKind::FREE) {
      image.map_directives.append(directive);
    }
  }
}

// fusemill's reading of response files keeps no reason: the file is asked
// again for it.
std::string unreadable_design(const char* name) {
  BoundedInputFile file(name, 1);
  if (file.is_open()) file.stream().get();
  return unreadable_file(file.failure());
}

}  // namespace

bool load_design(const char* name, TargetImage& image, List<FileFinding>& findings) {
  FusemillArguments arguments;
  const std::string option = std::string("-x") + name;
  // Read as fusemill reads it, but only up to the limit of every file read
  // here: one that never ends (/dev/zero) is refused, not held.
  switch (arguments.read_response_file(FusemillArguments::response_file_name(option.c_str()).text(),
                                       MAX_INPUT_FILE_SIZE)) {
    case ResponseRead::READ:
      break;
    case ResponseRead::UNREADABLE:
      add_finding(findings, Severity::ERROR, 0, unreadable_design(name).c_str());
      return false;
    case ResponseRead::TOO_LARGE:
      add_finding(findings, Severity::ERROR, 0, "larger than 16 MiB: far more than a design needs");
      return false;
  }
  const List<String> unknown = arguments.unknown();
  if (!unknown.is_empty()) {
    const std::string text = std::string("fusemill stops at the option \"") +
                             unknown.head()->element.text() +
                             "\": check the design with fusemill-check";
    add_finding(findings, Severity::ERROR, 0, text.c_str());
    return false;
  }
  image.described = "design";
  // Before the strings are taken: taking them cuts the comments.
  read_directives(arguments.args, image);
  List<String> strings = arguments.strings();
  if (strings.is_empty()) {
    // A map or vectors alone: the chip gives the size.
    if (has_map_bits(image)) return true;
    add_finding(findings, Severity::ERROR, 0, "holds no RPN string");
    return false;
  }
  for (ListNode<String>* node = strings.head(); node; node = node->next) {
    // Each "D<bit>" token sets its bit, as fusemill's evaluator reads them.
    for (const char* p = node->element.text(); *p; ++p) {
      if (*p == 'A' && p[1]) {
        ++p;
      } else if (*p == 'D' && p[1] >= '0' && p[1] <= '7') {
        image.string_bits = static_cast<std::uint8_t>(image.string_bits | 1u << (p[1] - '0'));
        ++p;
      }
    }
  }
  image.size = find_image_size(strings);
  if (image.size == 0) {
    add_finding(findings, Severity::ERROR, 0,
                "no string names an address line A0 to Af: fusemill finds no image size");
    return false;
  }
  std::size_t failed = 0;
  const StackFault fault = evaluate_strings(strings, image.size, image.bytes, failed);
  if (fault != STACK_SOUND) {
    ListNode<String>* node = strings.head();
    for (std::size_t k = 0; k < failed; ++k) node = node->next;
    std::string message = stack_fault_message(fault);
    while (!message.empty() && message[0] == '\n') message.erase(0, 1);
    while (!message.empty() && message.back() == '\n') message.pop_back();
    const std::string text = std::string("the string \"") + node->element.text() + "\" ends fusemill's run with \"" + message + "\"";
    add_finding(findings, Severity::ERROR, 0, text.c_str());
    return false;
  }
  for (std::uint32_t address = 0; address < image.size; ++address) image.care[address] = 0xFF;
  image.strings.append_all(strings);
  return true;
}

void size_design(TargetImage& image, std::uint32_t size) {
  std::size_t failed = 0;
  for (std::uint32_t address = 0; address < size; ++address) {
    image.bytes[address] = 0;
    image.care[address] = 0xFF;
  }
  image.size = size;
  // Sound at the smaller size, so at this one: the stack's use doesn't
  // change with the address.
  evaluate_strings(image.strings, size, image.bytes, failed);
}
