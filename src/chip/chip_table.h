// chip_table.h - the chips a design goes into: their names, size, width and blank state.
#ifndef FUSEMILL_CHIP_CHIP_TABLE_H
#define FUSEMILL_CHIP_CHIP_TABLE_H

#include <cstddef>
#include <cstdint>
#include <ostream>

/// What an unprogrammed chip reads. EPROMs and EEPROMs read FF; Signetics'
/// bipolar PROMs are supplied with every output 0 (programming makes a 1);
/// the other makers' bipolar PROMs are taken as reading either.
enum class BlankState : unsigned char {
  ONES,    ///< every data bit 1: FF on an 8-bit chip, F on a 4-bit one
  ZEROS,   ///< every data bit 0
  EITHER,  ///< all 1 or all 0, whichever the chip shows
};

/// Writes "FF", "00" or "FF or 00".
std::ostream& operator<<(std::ostream& out, BlankState blank);

/// One part of the table.
struct Chip {
  const char* name;    ///< the part number as printed on the part: "27C256", "Am27S21"
  /// Addresses: a power of two from 32 up. A flash part may hold more than
  /// 65536, the most a design's 16 address lines reach: a design goes into
  /// its low 64 KiB.
  std::uint32_t size;
  unsigned width;      ///< data bits: 4 or 8
  BlankState blank;
  const char* kind;    ///< "EPROM", "CMOS EPROM", "EEPROM", "flash" or "bipolar PROM"

  /// The data bits the chip has, D0 up: 0F for a 4-bit chip, FF for 8.
  std::uint8_t data_mask() const {
    return static_cast<std::uint8_t>(width >= 8 ? 0xFFu : (1u << width) - 1u);
  }
  /// The number of address lines: A0 up to A(n-1).
  unsigned address_lines() const {
    unsigned lines = 0;
    while ((std::uint32_t{1} << lines) < size) ++lines;
    return lines;
  }
};

/// Writes "SIZE x WIDTH" with the size as a number of addresses, in K from
/// 1024 up: "32K x 8", "256 x 4".
void put_shape(std::ostream& out, const Chip& chip);

/// Writes "NAME, " and the shape: "27C256, 32K x 8", "82S129, 256 x 4".
std::ostream& operator<<(std::ostream& out, const Chip& chip);

/// The table, in the order it is listed: EPROMs, CMOS EPROMs, EEPROMs, the
/// EEPROMs and flash parts sold in their place, then the bipolar PROMs by
/// size. CHIP_COUNT entries; static, never freed.
extern const Chip CHIP_TABLE[];
extern const std::size_t CHIP_COUNT;

/// The chip that a name given by a user means, or null when the table has
/// none. Case doesn't count, nor the letters of a maker's prefix before the
/// part number ("TMS", "AM", "N"), nor a suffix after it (a row named with
/// its maker's letters, "W27C512", is found by them first, before a row of
/// the same number alone): package letters
/// ("N82S129N") or "-" and a speed grade ("TMS27C256-20"). Only whole part
/// numbers match: "2716" is no "27160", "27C25" no "27C256".
const Chip* find_chip(const char* name);

/// Whether a name given by a user means the part number `number` (which
/// starts with a digit), as find_chip matches a name against a row.
bool names_part(const char* name, const char* number);

/// The first chip of the table with that size and width, the part most
/// boards carry (82S129 for 256 x 4); null when the table has none.
const Chip* chip_of_shape(std::uint32_t size, unsigned width);

#endif
