// chip_table_test.cc - the chip table's rows and the matching of part names.
#include "chip/chip_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>

namespace {

TEST(ChipTable, NamesMatchWithoutCasePrefixOrSuffix) {
  struct Case {
    const char* given;
    const char* chip;  // the row's name, null for no match
  } cases[] = {
      {"27C256", "27C256"},
      {"27c256", "27C256"},          // case doesn't count
      {"TMS27C256-20", "27C256"},    // maker's prefix, speed grade
      {"tms27c256-20jl", "27C256"},  // grade with package letters after it
      {"M27C256B-10F1", "27C256"},   // revision letter, then the grade
      {"AT28C256-15PU", "28C256"},
      {"N82S129N", "82S129"},        // Signetics' prefix and package letter
      {"N82S129AN", "82S129"},
      {"AM27S21", "Am27S21"},        // the maker's letters are the row's own
      {"27S21", "Am27S21"},          // and may be left out
      {"Am27S21PC", "Am27S21"},
      {"SN74S287N", "74S287"},
      {"TBP24S10N", "TBP24S10"},
      {"24S10", "TBP24S10"},
      {"6301-1J", "6301"},
      {"MB7114E", "MB7114"},
      {"2732A", "2732"},
      {"D2716", "2716"},
      {"82S23", "82S23"},            // not 82S123, which holds it
      {"82S123", "82S123"},
      {"2716", "2716"},              // not 27C16
      {"27C16", "27C16"},
      {"27160", nullptr},            // only a whole part number
      {"27C25", nullptr},
      {"27C2560", nullptr},
      {"27C256-", nullptr},          // a dash with no grade
      {"27C256-X", nullptr},         // a grade starts with a digit
      {"27C256-20/883", nullptr},
      {"27C256 ", nullptr},
      {"27C010", nullptr},           // larger than 16 address lines, and no flash
      {"W27C512", "W27C512"},        // a maker's letters name its own row first
      {"w27c512-45", "W27C512"},
      {"27C512", "27C512"},          // and the number alone the EPROM
      {"TMS27C512", "27C512"},
      {"W27E257", "W27E257"},
      {"SST27SF512", "SST27SF512"},  // a flash part replacing a 27C512
      {"27SF256", "SST27SF256"},
      {"AT28C64B", "28C64"},         // the B revision is a suffix
      {"AT28C256-15PU", "28C256"},
      {"AT28HC64B", "28HC64"},       // the faster 28HC parts have rows of their own
      {"AT28HC256", "28HC256"},
      {"X2816B", "2816"},
      {"2817A", "2817"},
      {"AT28C17", "28C17"},
      {"2864", "2864"},
      {"AT29C010A", "AT29C010"},
      {"SST39SF040", "SST39SF040"},
      {"39SF010A-70", "SST39SF010"},
      {"TMS", nullptr},
      {"", nullptr},
      {"PAL16L8", nullptr},
      {"-27C256", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    const Chip* chip = find_chip(c.given);
    if (!c.chip) {
      EXPECT_EQ(chip, nullptr) << chip->name;
      continue;
    }
    ASSERT_NE(chip, nullptr);
    EXPECT_STREQ(chip->name, c.chip);
  }
  EXPECT_EQ(find_chip(nullptr), nullptr);
}

TEST(ChipTable, EveryRowIsFoundByItsOwnNameAlone) {
  for (std::size_t k = 0; k < CHIP_COUNT; ++k) {
    const Chip& chip = CHIP_TABLE[k];
    SCOPED_TRACE(chip.name);
    EXPECT_EQ(find_chip(chip.name), &chip);
    std::string lower(chip.name);
    for (char& ch : lower) ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
    EXPECT_EQ(find_chip((lower + "n").c_str()), &chip);
    EXPECT_EQ(find_chip((std::string(chip.name) + "-45").c_str()), &chip);
    // Another maker's letters: the row of the number, the first with it.
    const Chip* by_number = find_chip(("x" + lower + "n").c_str());
    ASSERT_NE(by_number, nullptr);
    EXPECT_LE(by_number, &chip);
    EXPECT_EQ(find_chip(by_number->name), by_number);
    // A size of 2^n addresses, 4 or 8 bits; beyond the 16 address lines of
    // a design, flash parts alone, of 19 lines at most.
    EXPECT_EQ(chip.size & (chip.size - 1), 0u);
    EXPECT_GE(chip.size, 32u);
    EXPECT_LE(chip.size, chip.size > 65536u ? 524288u : 65536u);
    if (chip.size > 65536u) {
      EXPECT_STREQ(chip.kind, "flash");
    }
    EXPECT_EQ(std::uint32_t{1} << chip.address_lines(), chip.size);
    EXPECT_TRUE(chip.width == 4 || chip.width == 8);
  }
}

TEST(ChipTable, RowsOfTheIssuedParts) {
  struct Case {
    const char* name;
    std::uint32_t size;
    unsigned width;
    BlankState blank;
  } cases[] = {
      {"2716", 2048, 8, BlankState::ONES},       // EPROMs read FF
      {"27512", 65536, 8, BlankState::ONES},
      {"27C512", 65536, 8, BlankState::ONES},
      {"28C64", 8192, 8, BlankState::ONES},       // and EEPROMs
      {"82S123", 32, 8, BlankState::ZEROS},       // Signetics: all outputs 0
      {"82S129", 256, 4, BlankState::ZEROS},
      {"82S191", 2048, 8, BlankState::ZEROS},
      {"74S287", 256, 4, BlankState::EITHER},     // other makers: either
      {"6331", 32, 8, BlankState::EITHER},
      {"74S472", 512, 8, BlankState::EITHER},
      {"82S137", 1024, 4, BlankState::ZEROS},
      // Parts sold today in place of EPROMs, all erased to FF.
      {"W27E257", 32768, 8, BlankState::ONES},
      {"W27C512", 65536, 8, BlankState::ONES},
      {"SST27SF256", 32768, 8, BlankState::ONES},
      {"SST27SF512", 65536, 8, BlankState::ONES},
      {"2816", 2048, 8, BlankState::ONES},
      {"2817", 2048, 8, BlankState::ONES},
      {"28C17", 2048, 8, BlankState::ONES},
      {"2864", 8192, 8, BlankState::ONES},
      {"28HC64", 8192, 8, BlankState::ONES},
      {"28HC256", 32768, 8, BlankState::ONES},
      {"AT29C256", 32768, 8, BlankState::ONES},
      {"AT29C512", 65536, 8, BlankState::ONES},
      {"AT29C010A", 131072, 8, BlankState::ONES},  // flash larger than a design
      {"AT29C020", 262144, 8, BlankState::ONES},
      {"AT29C040A", 524288, 8, BlankState::ONES},
      {"SST39SF512", 65536, 8, BlankState::ONES},
      {"SST39SF010A", 131072, 8, BlankState::ONES},
      {"SST39SF020A", 262144, 8, BlankState::ONES},
      {"SST39SF040", 524288, 8, BlankState::ONES},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Chip* chip = find_chip(c.name);
    ASSERT_NE(chip, nullptr);
    EXPECT_EQ(chip->size, c.size);
    EXPECT_EQ(chip->width, c.width);
    EXPECT_EQ(chip->blank, c.blank);
  }
}

TEST(ChipTable, TheDataMaskHoldsTheBitsTheChipHas) {
  EXPECT_EQ(find_chip("82S129")->data_mask(), 0x0F);
  EXPECT_EQ(find_chip("27C64")->data_mask(), 0xFF);
}

TEST(ChipTable, Printed) {
  std::ostringstream out;
  out << *find_chip("27C256") << "; " << *find_chip("82S129") << "; " << *find_chip("2716")
      << "; " << BlankState::ONES << ' ' << BlankState::ZEROS << ' ' << BlankState::EITHER;
  EXPECT_EQ(out.str(), "27C256, 32K x 8; 82S129, 256 x 4; 2716, 2K x 8; FF 00 FF or 00");
}

}  // namespace
