// burn_over.cc - a used chip's read against the image: the bits burning can't move.
#include "check/burn_over.h"

#include <sstream>
#include <string>

#include "check/read_image.h"
#include "diagnostic/file_finding.h"
#include "dump/readback.h"
#include "support/hex_digits.h"

namespace {

// "37 bits at 12 addresses", "1 bit at 1 address".
std::string counted(std::uint64_t bits, std::uint32_t addresses) {
  return std::to_string(bits) + (bits == 1 ? " bit at " : " bits at ") +
         std::to_string(addresses) + (addresses == 1 ? " address" : " addresses");
}

// Works as a chain of verdicts in which each early return rests on the ones before: blank,
// incomplete, direction unknown, then the comparison bit by bit. Each path adds exactly one
// finding, and only the incomplete file and the stuck bits are errors.
void judge(const List<ReadRecord>& records, const ExpectedImage& image, BlankState blank,
           List<FileFinding>& findings) {
  // An image_size of 0 falls back to size.
  const std::uint32_t size = image.image_size ? image.image_size : image.size;
  const std::uint8_t mask = image.mask;
  ReadImage old(size);
  bool ones = true;   // every byte of the file reads all 1 in the chip's bits
  bool zeros = true;  // every one all 0
  bool any = false;
  for (ListNode<ReadRecord>* node = records.head(); node; node = node->next) {
    const HexRecord& record = node->element.record;
    for (std::uint32_t k = 0; k < record.length; ++k) {
      const std::uint8_t byte = static_cast<std::uint8_t>(record.data[k] & mask);
      any = true;
      ones = ones && byte == mask;
      zeros = zeros && byte == 0;
      // Summed in 64 bits, so a record near the top of the address range can't wrap round to 0 and
      // land inside the image. Bytes outside it are skipped here but have already counted towards
      // ones and zeros.
      const std::uint64_t at = std::uint64_t{record.address} + k;
      if (!old.holds(at)) continue;
      old.set(static_cast<std::uint32_t>(at), byte);  // the later line's byte stands
    }
  }
  // Without any, a file with no data bytes would pass as blank, since ones and zeros both start
  // true. EITHER accepts both patterns, but not a mix of them.
  const bool is_blank = any && (blank == BlankState::ONES     ? ones
                                : blank == BlankState::ZEROS ? zeros
                                                             : ones || zeros);
  if (is_blank) {
    add_finding(findings, Severity::NOTE, 0, "the chip is blank");
    return;
  }
  std::uint32_t missing = 0;
  std::uint32_t first_missing = 0;
  // Counting down leaves the lowest uncovered address in first_missing.
  for (std::uint32_t a = size; a-- > 0;) {
    if (old.covered(a)) continue;
    ++missing;
    first_missing = a;
  }
  std::ostringstream text;
  if (missing > 0) {
    text << "the file holds " << size - missing << " of the image's " << size
         << " addresses, none from ";
    put_hex(text, first_missing, 4);
    text << " on: what the chip holds there is not known";
    add_finding(findings, Severity::ERROR, 0, text.str().c_str());
    return;
  }
  if (blank == BlankState::EITHER) {
    add_finding(findings, Severity::WARNING, 0,
                "the chip reads blank as FF or 00 in the table: which way its cells burn is not "
                "known, so whether the image can be burnt over it can't be told");
    return;
  }
  // An EPROM's cells burn from 1 to 0, a Signetics PROM's fuses from 0 to 1.
  const bool from_ones = blank == BlankState::ONES;
  // 64 bits wide because each address can add up to eight.
  std::uint64_t bits = 0;
  std::uint32_t addresses = 0;
  std::uint32_t first = 0;
  unsigned first_bit = 0;
  for (std::uint32_t a = 0; a < size; ++a) {
    const std::uint8_t wanted = static_cast<std::uint8_t>(image.bytes[a] & mask);
    const unsigned held = old.byte(a);
    // Keeps the bits that would have to move against the burning direction. With mask FF, held 3C
    // and wanted 5A, a chip that burns from 1 to 0 gives C3 & 5A = 42, so D6 and D1 are stuck; the
    // other direction gives 3C & A5 = 24, D5 and D2.
    const unsigned stuck = from_ones ? (~held & wanted) & mask : (held & ~wanted) & mask;
    if (stuck == 0) continue;
    // Only the first stuck address is kept for the message, with its highest stuck bit. The search
    // down from D7 ends because stuck is not zero here.
    if (addresses++ == 0) {
      first = a;
      first_bit = 7;
      while (((stuck >> first_bit) & 1u) == 0) --first_bit;
    }
    // Each round clears the lowest set bit, so 42 takes two rounds.
    for (unsigned b = stuck; b; b &= b - 1) ++bits;
  }
  if (bits == 0) {
    add_finding(findings, Severity::NOTE, 0,
                "the image can be burnt over what the chip holds, without erasing");
    return;
  }
  text << "the image can't be burnt over what the chip holds: " << counted(bits, addresses)
       << " must go from " << (from_ones ? "0 to 1" : "1 to 0") << ", the first at ";
  put_hex(text, first, 4);
  text << " D" << first_bit
       << (from_ones ? "; erase the chip first" : "; a fused PROM can't be erased: burn a blank one");
  add_finding(findings, Severity::ERROR, 0, text.str().c_str());
}

}  // namespace

// Judges each file on its own, with fresh lists, so a file that fails to read doesn't stop the
// rest. Any status but READ counts as unreadable, and the findings gathered by then are still
// printed and counted.
void check_burn_over(const List<String>& names, const ExpectedImage& image, BlankState blank,
                     std::ostream& out, FindingCounts& counts) {
  for (ListNode<String>* node = names.head(); node; node = node->next) {
    const char* name = node->element.text() ? node->element.text() : "";
    List<ReadRecord> records;
    List<FileFinding> findings;
    ReadbackFormat format;
    const ReadbackStatus status = read_readback(name, records, findings, format);
    if (status == ReadbackStatus::READ) {
      judge(records, image, blank, findings);
    } else {
      ++counts.unreadable;
    }
    for (ListNode<FileFinding>* f = findings.head(); f; f = f->next)
      print_finding(out, name, f->element);
    count_findings(findings, counts);
  }
}
