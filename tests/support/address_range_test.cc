// address_range_test.cc - "FROM-TO" read as -r and -u give it.
#include "support/address_range.h"

#include <gtest/gtest.h>

namespace {

TEST(AddressRange, ReadOrRefusedAtTheFirstWrongByte) {
  const int READ = -1;
  struct Case {
    const char* text;
    SingleAddress single;
    int result;  // READ, or the offset of the first wrong byte
    std::uint32_t first, last;
  } cases[] = {
      {"0000-7FFF", SingleAddress::REFUSED, READ, 0, 0x7FFF},
      {"8000-ffff", SingleAddress::REFUSED, READ, 0x8000, 0xFFFF},  // either case
      {"0-0", SingleAddress::REFUSED, READ, 0, 0},                   // one address
      {"1-FFFFFFFF", SingleAddress::REFUSED, READ, 1, 0xFFFFFFFFu},  // eight digits at most
      {"00000000-1", SingleAddress::REFUSED, READ, 0, 1},            // leading zeros count
      {"10-F", SingleAddress::REFUSED, 0, 0, 0},                     // from above to
      {"0-100000000", SingleAddress::REFUSED, 10, 0, 0},             // a ninth digit
      {"100000000-1", SingleAddress::REFUSED, 8, 0, 0},
      {"-FF", SingleAddress::REFUSED, 0, 0, 0},
      {"0-", SingleAddress::REFUSED, 2, 0, 0},
      {"00FF", SingleAddress::REFUSED, 4, 0, 0},  // one address, not taken here
      {"00FF", SingleAddress::TAKEN, READ, 0xFF, 0xFF},
      {"00FF-", SingleAddress::TAKEN, 5, 0, 0},   // a dash asks for a second
      {"0-FF-1", SingleAddress::REFUSED, 4, 0, 0},  // a second dash is no digit
      {"0x10-0x20", SingleAddress::REFUSED, 1, 0, 0},  // no prefix
      {"10:20", SingleAddress::TAKEN, 2, 0, 0},   // ':' is no digit, though it follows '9'
      {"1G", SingleAddress::TAKEN, 1, 0, 0},
      {" 0-1", SingleAddress::REFUSED, 0, 0, 0},
      {"0-1 ", SingleAddress::REFUSED, 3, 0, 0},
      {"", SingleAddress::TAKEN, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    AddressRange range;
    range.first = 7;
    range.last = 9;
    EXPECT_EQ(read_address_range(c.text, range, c.single), c.result);
    // A text that isn't read leaves the range as it was.
    EXPECT_EQ(range.first, c.result == READ ? c.first : 7u);
    EXPECT_EQ(range.last, c.result == READ ? c.last : 9u);
  }
  AddressRange range;
  EXPECT_EQ(read_address_range(nullptr, range, SingleAddress::TAKEN), 0);
}

}  // namespace
