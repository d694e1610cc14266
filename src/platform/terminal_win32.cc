// terminal_win32.cc - standard_error_is_terminal through the console API.
#include "platform/terminal.h"

#include <windows.h>

bool standard_error_is_terminal() {
  // Only a console has a mode: _isatty is also true for the null device.
  DWORD mode = 0;
  HANDLE handle = GetStdHandle(STD_ERROR_HANDLE);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

bool console_writes_crlf() { return true; }
