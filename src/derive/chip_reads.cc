// chip_reads.cc - a dying chip read several times: the bits that don't read the same.
#include "derive/chip_reads.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "derive/dump_input.h"
#include "derive/input_bytes.h"
#include "derive/input_kind.h"
#include "derive/pla_input.h"
#include "derive/run_findings.h"
#include "diagnostic/file_finding.h"
#include "support/hex_digits.h"

namespace {

// Both ends of a range count as inside it. The -u ranges are looked up here directly because
// run_derive clears their care bits only after the reads are compared.
bool marked_free(const DeriveSwitches& switches, std::uint32_t address) {
  for (ListNode<AddressRange>* node = switches.unused.head(); node; node = node->next) {
    if (address >= node->element.first && address <= node->element.last) return true;
  }
  return false;
}

}  // namespace

bool compare_reads(const DeriveSwitches& switches, const char* first_name,
                   const TargetImage& first, std::ostream& err, FindingCounts& counts) {
  std::vector<std::unique_ptr<TargetImage>> reads;
  // Stays one entry longer than `reads`: names[0] is the first image's, and names[k] belongs to
  // reads[k - 1].
  std::vector<const char*> names = {first_name};
  for (ListNode<String>* node = switches.rereads.head(); node; node = node->next) {
    const char* name = node->element.text();
    InputBytes bytes(name, MAX_PLA_TABLE);
    InputKind kind = switches.kind;
    if (kind == InputKind::FROM_CONTENT) kind = kind_of_content(bytes.data(), bytes.size());
    List<FileFinding> findings;
    std::unique_ptr<TargetImage> image(new TargetImage());
    bool read = false;
    if (kind == InputKind::PLA) {
      add_finding(findings, Severity::ERROR, 0,
                  "a PLA table: several inputs are reads of one chip's dump");
    } else {
      read = load_dump(switches, kind, bytes, *image, findings);
    }
    // Printed and counted before `read` is tested, so that the reasons for a failed read still
    // reach the user.
    for (ListNode<FileFinding>* f = findings.head(); f; f = f->next)
      print_finding(err, name, f->element);
    count_findings(findings, counts);
    if (!read) return false;
    // The comparison below indexes every read up to first.size, so a read of another size must not
    // get past here.
    if (image->size != first.size) {
      std::ostringstream text;
      text << name << " holds " << image->size << " addresses and " << first_name << ' '
           << first.size << ": no reads of one chip";
      say(err, Severity::ERROR, text.str(), counts);
      return false;
    }
    reads.emplace_back(std::move(image));
    names.push_back(name);
  }
  std::uint32_t unstable = 0;
  std::uint32_t freed = 0;
  std::vector<std::string> listed;
  for (std::uint32_t address = 0; address < first.size; ++address) {
    unsigned differ = 0;
    // Holding each read against the first alone is enough: where all care, two later reads that
    // differ can't both equal it. With every bit cared for, 41 against 43 (hexadecimal) gives 02,
    // so D1 is reported.
    for (const std::unique_ptr<TargetImage>& read : reads) {
      differ |= (read->bytes[address] ^ first.bytes[address]) & read->care[address] &
                first.care[address];
    }
    if (differ == 0) continue;
    // Asked only once a difference is found, so `freed` counts the marked addresses that really
    // differ, not the whole of the -u ranges.
    if (marked_free(switches, address)) {
      ++freed;
      continue;
    }
    // The count goes on past the cap while the listing stops: the 17th unstable address is counted
    // but gets no line.
    if (++unstable > MAX_LISTED_UNSTABLE) continue;
    std::ostringstream line;
    line << "address " << hex_text(address, 4) << ": ";
    const char* separator = "";
    for (int bit = 7; bit >= 0; --bit) {
      if (((differ >> bit) & 1u) == 0) continue;
      line << separator << 'D' << bit;
      separator = ", ";
    }
    line << " unstable: reads ";
    // Three names a, b and c come out as "41 in a, 43 in b and 41 in c"; the whole byte is shown,
    // including bits that were not compared.
    for (std::size_t k = 0; k < names.size(); ++k) {
      const TargetImage& image = k == 0 ? first : *reads[k - 1];
      if (k > 0) line << (k + 1 == names.size() ? " and " : ", ");
      put_hex(line, image.bytes[address], 2);
      line << " in " << names[k];
    }
    listed.push_back(line.str());
  }
  std::ostringstream text;
  if (unstable == 0) {
    text << names.size() << " reads agree";
    if (freed > 0) text << " but at " << freed << " addresses that -u marks free";
    say(err, Severity::NOTE, text.str(), counts);
    return true;
  }
  // The total is known only after the last address, which is why the lines were held in `listed`:
  // the summary goes out ahead of them.
  text << "the " << names.size() << " reads differ at " << unstable
       << (unstable == 1 ? " address" : " addresses")
       << ": weak cells read differently from read to read; nothing written (-u marks free the "
          "addresses the board never reads)";
  say(err, Severity::ERROR, text.str(), counts);
  // Through the one writer: a name's control bytes never reach the terminal raw.
  for (const std::string& line : listed) say(err, Severity::ERROR, line, counts);
  if (unstable > MAX_LISTED_UNSTABLE) {
    std::ostringstream more;
    // With 20 unstable addresses, 16 were listed and this says 4.
    more << unstable - MAX_LISTED_UNSTABLE << " more unstable addresses";
    say(err, Severity::NOTE, more.str(), counts);
  }
  return false;
}
