// device_name.cc - the reserved device names of Windows, matched as it matches them.
#include "check/device_name.h"

#include <cstring>

namespace {

struct Reserved {
  const char* name;
  const char* kind;
};

// COM and LPT take a digit 1 to 9 after them.
const Reserved RESERVED[] = {
    {"CON", "console"},     {"PRN", "printer port"}, {"AUX", "serial port"},
    {"NUL", "null device"}, {"COM", "serial port"},  {"LPT", "printer port"},
};

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

WindowsDevice windows_device(const char* file_name) {
  WindowsDevice device;
  const char* start = file_name;
  for (const char* at = file_name; *at; ++at) {
    if (*at == '/' || *at == '\\') start = at + 1;
  }
  // A drive ("c:nul") only where no directory follows it.
  if (start == file_name && start[0] && start[1] == ':') start += 2;
  const char* dot = std::strchr(start, '.');
  const char* end = dot ? dot : start + std::strlen(start);
  while (end > start && (end[-1] == ' ' || end[-1] == ':')) --end;
  const std::size_t length = static_cast<std::size_t>(end - start);
  if (length != 3 && length != 4) return device;
  std::string base;
  for (const char* at = start; at < end; ++at) base += upper(*at);
  for (const Reserved& reserved : RESERVED) {
    if (base.compare(0, 3, reserved.name) != 0) continue;
    const bool numbered = std::strcmp(reserved.name, "COM") == 0 ||
                          std::strcmp(reserved.name, "LPT") == 0;
    if (numbered ? length != 4 || base[3] < '1' || base[3] > '9' : length != 3) continue;
    device.name = base;
    device.kind = reserved.kind;
    return device;
  }
  return device;
}
