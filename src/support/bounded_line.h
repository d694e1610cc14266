// bounded_line.h - reading one line of text, cut at a fixed number of characters.
#ifndef FUSEMILL_SUPPORT_BOUNDED_LINE_H
#define FUSEMILL_SUPPORT_BOUNDED_LINE_H

#include <cstddef>
#include <streambuf>

/// The most characters that one line of a text file gives (read_line,
/// response files); a longer line is cut into runs of this many. It is
/// fusemill's line rule: derive writes no longer line, and the checker
/// tells of one.
constexpr std::size_t LINE_CAPACITY = 255;

/// Why a bounded read stopped.
enum class LineStop {
  LINE_FEED,  // the line feed came (taken or left, as asked)
  FULL,       // `capacity` characters were stored; the rest is left unread
  END,        // the input ended first
};

/// Reads characters from `source` into `line` until a line feed, until
/// `capacity` characters are stored or until the input ends, whichever comes
/// first, and returns how many were stored; no terminator is written. With
/// `keep_line_feed` the line feed is taken and stored as the last character
/// (it counts towards `capacity`); without, it is left unread and not stored.
std::size_t read_bounded_line(std::streambuf& source, char* line, std::size_t capacity,
                              bool keep_line_feed, LineStop& stop);

#endif
