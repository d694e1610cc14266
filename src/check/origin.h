// origin.h - where each of fusemill's arguments was written.
#ifndef FUSEMILL_CHECK_ORIGIN_H
#define FUSEMILL_CHECK_ORIGIN_H

#include <cstddef>
#include <string>

#include "cmdline/command_line.h"
#include "support/list.h"
#include "support/shared_text.h"
#include "support/string.h"

/// The place of one argument of fusemill's `CommandLine::args`: an argument
/// of the checker's own command line, or one piece of a response-file line.
/// Kept beside `args`, one origin per argument, in the same order.
struct ArgOrigin {
  String where;            ///< "argument 3", or "NAME:LINE" for a response-file line,
                           ///< a control byte of the name as \xNN
  SharedText shown;        ///< the argument, or the whole line without its line end, as written
                           ///< (a NUL byte of the line as "?"); one copy for all its pieces
  std::size_t order = 0;   ///< sort key: the index in `args` of the line's first piece
  std::size_t column = 1;  ///< the column of the argument's first byte in `shown`, from 1
  std::size_t length = 0;  ///< characters the argument took (a NUL cuts its text short)
  bool from_file = false;  ///< a line of a response file
  bool continued = false;  ///< a later piece of a line longer than 255 characters
  bool byte_order_mark = false;  ///< the file's first piece, which starts with a UTF-8 BOM
  std::size_t lone_cr = 0;       ///< column of the line's first CR that ends no line, 0 if none
};

/// The place that names a string starting at byte `offset` of the argument:
/// "argument 3", or "NAME:LINE" for a response-file line; a later piece of a
/// line cut at 255 characters adds the string's column ("NAME:LINE:COL"), as
/// the line then holds more than one argument. Never the string itself.
std::string string_place(const ArgOrigin& origin, std::size_t offset);

/// The origin of argument `number` of the checker's command line.
ArgOrigin command_line_origin(std::size_t number, const char* text, std::size_t order);

/// Appends to `origins` the origin of each argument a response file gave,
/// from its place, in order; `order` is the index in `args` of the first.
/// The pieces of one line show one copy of it.
void append_file_origins(const List<ArgumentPlace>& places, std::size_t order,
                         List<ArgOrigin>& origins);

#endif
