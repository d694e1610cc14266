// list.cc - print_lines, the writer of fixed text tables.
#include "support/list.h"

std::ostream& print_lines(const char* const* table, std::ostream& out) {
  for (; *table; ++table) out << *table << '\n';
  return out;
}
