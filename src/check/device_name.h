// device_name.h - the Windows device that a file name reaches, if any.
#ifndef FUSEMILL_CHECK_DEVICE_NAME_H
#define FUSEMILL_CHECK_DEVICE_NAME_H

#include <string>

/// A device of Windows, as a file name reaches it.
struct WindowsDevice {
  std::string name;            ///< in capitals, "AUX" or "COM1"; empty for no device
  const char* kind = nullptr;  ///< what it is to a user: "serial port", "printer port"...
};

/// The device that the file name opens on Windows, whatever its directory,
/// extension and case: its last component ("\", "/" and a drive's ":" end
/// directories) up to the first ".", less trailing blanks and ":", is CON,
/// PRN, AUX, NUL, or COM or LPT with a digit 1 to 9. No device otherwise.
WindowsDevice windows_device(const char* file_name);

#endif
