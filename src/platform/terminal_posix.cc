// terminal_posix.cc - standard_error_is_terminal through isatty.
#include "platform/terminal.h"

#include <unistd.h>

// Answers from isatty, whose 0 covers closed descriptors too; line feeds pass unchanged.
bool standard_error_is_terminal() { return isatty(STDERR_FILENO) == 1; }

bool console_writes_crlf() { return false; }
