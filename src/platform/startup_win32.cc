// startup_win32.cc - what the Windows C runtime does before main: nothing to argv.
//
// Linked into each executable itself, not the library, so the linker takes
// this definition before the runtime's own.

// The runtime would expand "*" and "?" in the arguments; an RPN string or a
// pattern must reach the program as it was typed, as on every other system.
extern "C" {
int _dowildcard = 0;
}
