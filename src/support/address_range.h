// address_range.h - a range of addresses, and reading one as a switch gives it.
#ifndef FUSEMILL_SUPPORT_ADDRESS_RANGE_H
#define FUSEMILL_SUPPORT_ADDRESS_RANGE_H

#include <cstdint>

/// Addresses `first` to `last`, both included.
struct AddressRange {
  std::uint32_t first = 0;
  std::uint32_t last = 0;
};

/// Whether one address alone ("AT", read as AT-AT) is a range.
enum class SingleAddress : std::uint8_t { REFUSED, TAKEN };

/// Reads the whole text as "FROM-TO", two hexadecimal addresses of one to
/// eight digits (either case) with "-" between, FROM not above TO; or as
/// one address where `single` takes it. Returns -1 when the text was read
/// into `range`; else the offset of the first byte that is wrong (0 for
/// FROM above TO and for a null text), `range` untouched.
int read_address_range(const char* text, AddressRange& range,
                       SingleAddress single = SingleAddress::REFUSED);

#endif
