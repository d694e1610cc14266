// tool_run_helper.h - runs a program in a directory and keeps what it printed.
#ifndef FUSEMILL_EXAMPLES_TOOL_RUN_HELPER_H
#define FUSEMILL_EXAMPLES_TOOL_RUN_HELPER_H

#include <string>
#include <vector>

/// What one run of a program left behind.
struct ToolRun {
  int exit_code;    ///< the exit code; -1 when the program could not be started
  std::string out;  ///< every byte written to standard output
  std::string err;  ///< every byte written to standard error
};

/// Runs the program args[0] with the other entries as its arguments, each
/// passed as it is, in the directory dir, with an empty standard input.
/// A program that can't be found gives the shell's exit code 127.
ToolRun run_tool(const std::string& dir, const std::vector<std::string>& args);

/// True when a program of that name is found on the PATH.
bool tool_on_path(const std::string& name);

/// The bytes of the file at path, or "<missing>" when it can't be read.
std::string file_bytes(const std::string& path);

/// The bytes as two-digit uppercase hexadecimal pairs, 16 to a line, so
/// that a failed comparison of two images shows where they differ.
std::string hex_dump(const std::string& bytes);

#endif
