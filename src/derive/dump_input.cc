// dump_input.cc - the records of a dump placed into a chip's image.
#include "derive/dump_input.h"

#include <sstream>

#include "chip/chip_table.h"
#include "dump/readback.h"
#include "support/hex_digits.h"

namespace {

// A record's length is passed as one byte, so 255 is the longest piece that fits.
const std::uint32_t CHUNK = 255;
// The read-back reader's limit, for a dump read as it is too.
const std::uint64_t MAX_DUMP = 16u << 20;

// A binary dump read as it is, whatever its first byte: for -kbin.
bool read_raw_dump(const InputBytes& input, List<ReadRecord>& records,
                   List<FileFinding>& findings) {
  // The status is settled before the bytes are touched. An empty input is no error here: it gives
  // no records, and load_dump reports it.
  if (input.status() == InputRead::UNREADABLE) {
    add_finding(findings, Severity::ERROR, 0, unreadable_file(input.failure()).c_str());
    return false;
  }
  if (input.status() == InputRead::TOO_LARGE || input.size() > MAX_DUMP) {
    add_finding(findings, Severity::ERROR, 0, "larger than 16 MiB: no chip's dump");
    return false;
  }
  const std::uint8_t* bytes = reinterpret_cast<const std::uint8_t*>(input.data());
  // A dump of 600 bytes becomes records at 0, 255 and 510, of 255, 255 and 90 bytes. They touch
  // without gaps, so the highest end is the dump's size.
  for (std::size_t address = 0; address < input.size(); address += CHUNK) {
    // Compared at full width before the cast to one byte: 256 bytes left would otherwise turn into
    // a length of 0.
    const std::size_t left = input.size() - address;
    records.append_new(static_cast<std::uint32_t>(address),
                       static_cast<std::uint8_t>(left < CHUNK ? left : CHUNK), bytes + address,
                       0u);
  }
  return true;
}

// A read-back's records from the bytes, as the checker reads a read-back's
// file: its findings only when the file ends within the limit.
ReadbackStatus read_records(InputBytes& input, List<ReadRecord>& records,
                            List<FileFinding>& findings, ReadbackFormat& format) {
  if (input.status() == InputRead::UNREADABLE) {
    add_finding(findings, Severity::ERROR, 0, unreadable_file(input.failure()).c_str());
    return ReadbackStatus::UNREADABLE;
  }
  // Reported as UNREADABLE as well: the caller only needs to know that nothing was parsed, and the
  // finding already gives the reason.
  if (input.status() == InputRead::TOO_LARGE || input.size() > MAX_INPUT_FILE_SIZE) {
    add_finding(findings, Severity::ERROR, 0, INPUT_FILE_TOO_LARGE);
    return ReadbackStatus::UNREADABLE;
  }
  return parse_readback(input.stream(), records, findings, format);
}

// The end of the highest record: one past its last address.
std::uint64_t extent(const List<ReadRecord>& records) {
  // Summed in 64 bits, so a record of 16 bytes at FFFFFFF0 ends at 100000000 instead of wrapping
  // to 0. The records may come in any order.
  std::uint64_t end = 0;
  for (ListNode<ReadRecord>* node = records.head(); node; node = node->next) {
    const std::uint64_t last = std::uint64_t{node->element.record.address} +
                               node->element.record.length;
    if (last > end) end = last;
  }
  return end;
}

// The chip's size and the dump's address of its address 0; false after an
// error.
bool place(const DeriveSwitches& switches, bool binary, std::uint64_t end, std::uint32_t& size,
           std::uint32_t& base, List<FileFinding>& findings) {
  std::ostringstream text;
  if (switches.sliced) {
    // Both ends belong to the slice, hence the 1: 2000-23FF holds 1024 addresses. In 64 bits the
    // full range 0-FFFFFFFF doesn't wrap to 0.
    const std::uint64_t length = std::uint64_t{switches.slice.last} - switches.slice.first + 1;
    if (!is_chip_size(length)) {
      text << "the slice -r" << hex_text(switches.slice.first, 4) << '-'
           << hex_text(switches.slice.last, 4) << " holds " << length
           << " addresses; a chip holds a power of two from 2 to 65536";
      add_finding(findings, Severity::ERROR, 0, text.str().c_str());
      return false;
    }
    // Only a binary dump must reach the slice's end. Records may leave gaps, and the addresses
    // they don't hold become don't-cares in load_dump.
    if (binary && switches.slice.last >= end) {
      text << "the slice ends at " << hex_text(switches.slice.last, 4)
           << ", beyond the dump's last address "
           << hex_text(static_cast<std::uint32_t>(end - 1), 4);
      add_finding(findings, Severity::ERROR, 0, text.str().c_str());
      return false;
    }
    size = static_cast<std::uint32_t>(length);
    base = switches.slice.first;
    return true;
  }
  base = 0;
  // A flash part's dump is larger than 16 address lines reach: a design
  // goes into its low 64 KiB, and that is taken.
  const Chip* chip = switches.chip.is_null() ? nullptr : find_chip(switches.chip.text());
  // Taken only when the named chip and the dump both pass 64 KiB and the dump fits the chip. A
  // binary dump must have exactly the chip's size; records may stop short of it. Without a known
  // chip the ordinary limits below apply.
  if (chip && chip->size > TargetImage::MAX_SIZE && end > TargetImage::MAX_SIZE &&
      end <= chip->size && (!binary || end == chip->size)) {
    text << "the dump of the " << chip->name << " holds " << end
         << " bytes: its low 65536, the most 16 address lines reach, are taken, as -r0-FFFF "
            "would; -r10000-1FFFF takes the next 64 KiB";
    // A note and not an error: loading goes on with base 0, and load_dump skips the bytes above
    // the low 64 KiB.
    add_finding(findings, Severity::NOTE, 0, text.str().c_str());
    size = TargetImage::MAX_SIZE;
    return true;
  }
  if (binary) {
    // A binary dump has no gaps to fill, so its size is not rounded: 1024 bytes pass, 1000 are
    // refused.
    if (!is_chip_size(end)) {
      text << "a binary dump of " << end
           << " bytes; a chip holds a power of two from 2 to 65536: take its piece with "
              "-r<from>-<to>";
      add_finding(findings, Severity::ERROR, 0, text.str().c_str());
      return false;
    }
    size = static_cast<std::uint32_t>(end);
    return true;
  }
  if (end > TargetImage::MAX_SIZE) {
    text << "the dump reaches address " << hex_text(static_cast<std::uint32_t>(end - 1), 4)
         << ", beyond the 64 KiB of 16 address lines: take the chip's piece with -r<from>-<to>";
    add_finding(findings, Severity::ERROR, 0, text.str().c_str());
    return false;
  }
  // Records may end anywhere, so the size is the next power of two, at least 2: an end of 768
  // gives 1024. The check above keeps `end` at 65536 or less, where the doubling stops too.
  size = 2;
  while (size < end) size *= 2;
  return true;
}

}  // namespace

// Turns either kind of input into records, finds their end, lets `place` choose size and base,
// then copies the bytes in. `image.care` must be 0 on entry, since a set entry counts as already
// filled. After an error the image may be partly filled, so it is of use only when this returns
// true.
bool load_dump(const DeriveSwitches& switches, InputKind kind, InputBytes& input,
               TargetImage& image, List<FileFinding>& findings) {
  List<ReadRecord> records;
  bool binary = true;
  ReadbackFormat format = ReadbackFormat::BINARY;
  // -kbin skips the detection of the format, so a dump whose first bytes look like a record is
  // still taken byte for byte.
  if (kind == InputKind::BINARY) {
    if (!read_raw_dump(input, records, findings)) return false;
  } else {
    // Held apart until the format is known, because the findings are passed on only if the reading
    // isn't refused.
    List<FileFinding> read;
    const ReadbackStatus status = read_records(input, records, read, format);
    const bool refused = status == ReadbackStatus::READ &&
                         ((kind == InputKind::HEX && format != ReadbackFormat::HEX) ||
                          (kind == InputKind::SREC && format != ReadbackFormat::SRECORD));
    // The notes of a reading as another kind tell of a reading that -k refuses.
    if (!refused) findings.append_all(read);
    // Comes after the findings are handed over, so a failed reading still shows its errors.
    if (status != ReadbackStatus::READ) return false;
    binary = format == ReadbackFormat::BINARY;
    if (kind == InputKind::HEX && format != ReadbackFormat::HEX) {
      add_finding(findings, Severity::ERROR, 0,
                  "not Intel HEX: its first byte that is not blank is no ':'");
      return false;
    }
    if (kind == InputKind::SREC && format != ReadbackFormat::SRECORD) {
      add_finding(findings, Severity::ERROR, 0,
                  "not S-records: its first bytes that are not blank are no 'S' and a digit");
      return false;
    }
  }
  image.described = binary                                ? "binary dump"
                    : format == ReadbackFormat::SRECORD ? "S-record dump"
                                                        : "Intel HEX dump";
  image.dump = true;
  image.sparse = !binary;
  const std::uint64_t end = extent(records);
  // Must come before `place`, whose messages use `end - 1` as the last address.
  if (end == 0) {
    add_finding(findings, Severity::ERROR, 0,
                binary ? "the dump is empty" : "the dump holds no data record");
    return false;
  }
  std::uint32_t base = 0;
  if (!place(switches, binary, end, image.size, base, findings)) return false;

  std::uint32_t covered = 0;
  for (ListNode<ReadRecord>* node = records.head(); node; node = node->next) {
    const HexRecord& record = node->element.record;
    for (std::uint32_t i = 0; i < record.length; ++i) {
      const std::uint64_t at = std::uint64_t{record.address} + i;
      // The test against `base` comes first, as the unsigned difference would wrap below it. With
      // the slice 2000-23FF, address 2010 goes to 10, while 2400 gives 400, the size itself, and
      // is skipped.
      if (at < base || at - base >= image.size) continue;
      const std::uint32_t address = static_cast<std::uint32_t>(at - base);
      // A set `care` marks an address an earlier record filled. The same byte again is passed over
      // without being counted; a different one ends the load.
      if (image.care[address] != 0) {
        if (image.bytes[address] == record.data[i]) continue;
        std::ostringstream text;
        // Names the dump's own address, not the one re-based at 0, so it can be found in the
        // input.
        text << "address " << hex_text(static_cast<std::uint32_t>(at), 4) << " reads ";
        put_hex(text, record.data[i], 2);
        text << " here and ";
        put_hex(text, image.bytes[address], 2);
        text << " in an earlier record: which does the chip hold?";
        add_finding(findings, Severity::ERROR, node->element.line, text.str().c_str());
        return false;
      }
      image.bytes[address] = record.data[i];
      image.care[address] = 0xFF;
      // Counts addresses and not bytes read, so the number of gaps below is exact even where
      // records overlap.
      ++covered;
    }
  }
  // A slice can fall wholly into a gap between records, which `place` doesn't check for record
  // formats.
  if (covered == 0) {
    add_finding(findings, Severity::ERROR, 0, "no record holds a byte of the slice");
    return false;
  }
  // The gaps keep a `care` of 0: 768 bytes from address 0 in an image of 1024 leave 256
  // don't-cares.
  if (covered < image.size) {
    std::ostringstream text;
    text << image.size - covered << " of the " << image.size
         << " addresses are in no record: taken as don't-cares";
    add_finding(findings, Severity::NOTE, 0, text.str().c_str());
  }
  return true;
}
