// chip_table.cc - the chip table and the matching of a user's part name.
#include "chip/chip_table.h"

namespace {

const BlankState FF = BlankState::ONES;
const BlankState ZERO = BlankState::ZEROS;
const BlankState EITHER = BlankState::EITHER;

bool is_letter(char ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'); }
bool is_digit(char ch) { return ch >= '0' && ch <= '9'; }
char upper(char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch; }

// The part number without a maker's prefix: from the first digit on.
const char* skip_prefix(const char* name) {
  while (is_letter(*name)) ++name;
  return name;
}

// What may follow a whole part number: package or revision letters, then
// optionally "-" and a speed grade that starts with a digit ("-20", "-15PU").
bool is_suffix(const char* rest) {
  while (is_letter(*rest)) ++rest;
  if (*rest == '\0') return true;
  if (rest[0] != '-' || !is_digit(rest[1])) return false;
  for (++rest; *rest; ++rest) {
    if (!is_letter(*rest) && !is_digit(*rest)) return false;
  }
  return true;
}

// The rest of `given` after the part number `number`, without case; null
// when `given` doesn't start with it.
const char* after_number(const char* given, const char* number) {
  for (; *number; ++number, ++given) {
    if (upper(*given) != upper(*number)) return nullptr;
  }
  return given;
}

}  // namespace

// Every part number ends in a digit and no whole one is another's start
// followed by letters, so at most one row matches a name by its number,
// and one by its maker's letters and number.
const Chip CHIP_TABLE[] = {
    {"2716", 2048, 8, FF, "EPROM"},
    {"2732", 4096, 8, FF, "EPROM"},
    {"2764", 8192, 8, FF, "EPROM"},
    {"27128", 16384, 8, FF, "EPROM"},
    {"27256", 32768, 8, FF, "EPROM"},
    {"27512", 65536, 8, FF, "EPROM"},
    {"27C16", 2048, 8, FF, "CMOS EPROM"},
    {"27C32", 4096, 8, FF, "CMOS EPROM"},
    {"27C64", 8192, 8, FF, "CMOS EPROM"},
    {"27C128", 16384, 8, FF, "CMOS EPROM"},
    {"27C256", 32768, 8, FF, "CMOS EPROM"},
    {"27C512", 65536, 8, FF, "CMOS EPROM"},
    {"28C16", 2048, 8, FF, "EEPROM"},
    {"28C64", 8192, 8, FF, "EEPROM"},
    {"28C256", 32768, 8, FF, "EEPROM"},
    // Parts sold today to burn in place of an EPROM: EEPROMs, and flash whose
    // first 64 KiB, the most 16 address lines reach, a design goes into.
    {"2816", 2048, 8, FF, "EEPROM"},
    {"2817", 2048, 8, FF, "EEPROM"},
    {"28C17", 2048, 8, FF, "EEPROM"},
    {"2864", 8192, 8, FF, "EEPROM"},
    {"28HC64", 8192, 8, FF, "EEPROM"},
    {"28HC256", 32768, 8, FF, "EEPROM"},
    {"W27E257", 32768, 8, FF, "EEPROM"},
    {"W27C512", 65536, 8, FF, "EEPROM"},
    {"SST27SF256", 32768, 8, FF, "flash"},
    {"SST27SF512", 65536, 8, FF, "flash"},
    {"AT29C256", 32768, 8, FF, "flash"},
    {"AT29C512", 65536, 8, FF, "flash"},
    {"AT29C010", 131072, 8, FF, "flash"},
    {"AT29C020", 262144, 8, FF, "flash"},
    {"AT29C040", 524288, 8, FF, "flash"},
    {"SST39SF512", 65536, 8, FF, "flash"},
    {"SST39SF010", 131072, 8, FF, "flash"},
    {"SST39SF020", 262144, 8, FF, "flash"},
    {"SST39SF040", 524288, 8, FF, "flash"},
    // Bipolar PROMs sold for logic. Signetics' 82S parts are supplied with
    // every output 0; the other makers' are taken as either.
    {"82S123", 32, 8, ZERO, "bipolar PROM"},
    {"82S23", 32, 8, ZERO, "bipolar PROM"},
    {"74S288", 32, 8, EITHER, "bipolar PROM"},
    {"TBP18S030", 32, 8, EITHER, "bipolar PROM"},
    {"6331", 32, 8, EITHER, "bipolar PROM"},
    {"Am27S19", 32, 8, EITHER, "bipolar PROM"},
    // The first row of a size is the part most boards carry: a dump of that
    // size is told as one of it.
    {"82S129", 256, 4, ZERO, "bipolar PROM"},
    {"82S126", 256, 4, ZERO, "bipolar PROM"},
    {"74S287", 256, 4, EITHER, "bipolar PROM"},
    {"TBP24S10", 256, 4, EITHER, "bipolar PROM"},
    {"6301", 256, 4, EITHER, "bipolar PROM"},
    {"Am27S21", 256, 4, EITHER, "bipolar PROM"},
    {"MB7114", 256, 4, EITHER, "bipolar PROM"},
    {"82S131", 512, 4, ZERO, "bipolar PROM"},
    {"82S130", 512, 4, ZERO, "bipolar PROM"},
    {"74S570", 512, 4, EITHER, "bipolar PROM"},
    {"74S571", 512, 4, EITHER, "bipolar PROM"},
    {"82S147", 512, 8, ZERO, "bipolar PROM"},
    {"74S472", 512, 8, EITHER, "bipolar PROM"},
    {"82S137", 1024, 4, ZERO, "bipolar PROM"},
    {"82S181", 1024, 8, ZERO, "bipolar PROM"},
    {"82S191", 2048, 8, ZERO, "bipolar PROM"},
};
const std::size_t CHIP_COUNT = sizeof CHIP_TABLE / sizeof CHIP_TABLE[0];

std::ostream& operator<<(std::ostream& out, BlankState blank) {
  switch (blank) {
    case BlankState::ONES:
      return out << "FF";
    case BlankState::ZEROS:
      return out << "00";
    case BlankState::EITHER:
      break;
  }
  return out << "FF or 00";
}

void put_shape(std::ostream& out, const Chip& chip) {
  if (chip.size >= 1024) {
    out << chip.size / 1024 << 'K';
  } else {
    out << chip.size;
  }
  out << " x " << chip.width;
}

std::ostream& operator<<(std::ostream& out, const Chip& chip) {
  out << chip.name << ", ";
  put_shape(out, chip);
  return out;
}

const Chip* find_chip(const char* name) {
  if (!name) return nullptr;
  const char* number = skip_prefix(name);
  if (!is_digit(*number)) return nullptr;
  // A row named with its maker's letters, given with them, is that maker's
  // part: W27C512 is Winbond's EEPROM, 27C512 the EPROM it replaces.
  for (std::size_t k = 0; k < CHIP_COUNT; ++k) {
    const char* rest = after_number(name, CHIP_TABLE[k].name);
    if (rest && skip_prefix(CHIP_TABLE[k].name) != CHIP_TABLE[k].name && is_suffix(rest))
      return &CHIP_TABLE[k];
  }
  for (std::size_t k = 0; k < CHIP_COUNT; ++k) {
    const char* rest = after_number(number, skip_prefix(CHIP_TABLE[k].name));
    if (rest && is_suffix(rest)) return &CHIP_TABLE[k];
  }
  return nullptr;
}

bool names_part(const char* name, const char* number) {
  if (!name) return false;
  const char* digits = skip_prefix(name);
  if (!is_digit(*digits)) return false;
  const char* rest = after_number(digits, number);
  return rest && is_suffix(rest);
}

const Chip* chip_of_shape(std::uint32_t size, unsigned width) {
  for (std::size_t k = 0; k < CHIP_COUNT; ++k) {
    if (CHIP_TABLE[k].size == size && CHIP_TABLE[k].width == width) return &CHIP_TABLE[k];
  }
  return nullptr;
}
