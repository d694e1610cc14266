// driver.h - the program's run, from its arguments to the exit code.
#ifndef FUSEMILL_DRIVER_DRIVER_H
#define FUSEMILL_DRIVER_DRIVER_H

/// Writes "\nerror : out of memory\n" and ends the process with exit code 1.
/// Installed as the new handler before anything is allocated.
[[noreturn]] void out_of_memory_handler();

/// Runs fusemill on the program's arguments (the first, the program's own
/// name, is ignored) and ends the process with the run's exit code.
[[noreturn]] void run_fusemill(int argc, char** argv);

#endif
