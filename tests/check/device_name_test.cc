// device_name_test.cc - which file names open a device on Windows.
#include "check/device_name.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowsDevice, ReservedNamesInAnyCaseDirectoryAndExtension) {
  struct Case {
    const char* file_name;
    const char* device;  // "" for a plain file
  } cases[] = {
      {"aux.hex", "AUX"},         // an extension changes nothing
      {"com1", "COM1"},
      {"Lpt9.Hex", "LPT9"},       // nor does case
      {"NUL", "NUL"},
      {"con.tar.gz", "CON"},      // the name ends at the first dot
      {"prn.", "PRN"},
      {"out/com3.hex", "COM3"},   // the last component counts
      {"out\\nul.hex", "NUL"},
      {"c:aux", "AUX"},           // a drive ends no more than a directory
      {"c:\\hex\\lpt1.hex", "LPT1"},
      {"nul .hex", "NUL"},        // blanks before the extension are dropped
      {"com1:", "COM1"},          // and so is DOS's colon after a device
      {"nul:.hex", "NUL"},
      {"com0", ""},               // COM and LPT take 1 to 9 alone
      {"com10.hex", ""},
      {"lpt", ""},
      {"con1", ""},               // CON, PRN, AUX and NUL take no digit
      {"nul/out.hex", ""},        // a directory of that name is no device
      {"auxiliary.hex", ""},
      {"my aux.hex", ""},
      {".nul", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file_name);
    const WindowsDevice device = windows_device(c.file_name);
    EXPECT_EQ(device.name, c.device);
    EXPECT_EQ(device.kind != nullptr, *c.device != '\0');
  }
}

TEST(WindowsDevice, EachDeviceSaysWhatItIs) {
  EXPECT_STREQ(windows_device("con").kind, "console");
  EXPECT_STREQ(windows_device("prn").kind, "printer port");
  EXPECT_STREQ(windows_device("lpt2").kind, "printer port");
  EXPECT_STREQ(windows_device("aux").kind, "serial port");
  EXPECT_STREQ(windows_device("com2").kind, "serial port");
  EXPECT_STREQ(windows_device("nul").kind, "null device");
}

}  // namespace
