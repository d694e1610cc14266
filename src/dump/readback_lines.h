// readback_lines.h - the lines of a text read-back, and the pieces its readers share.
#ifndef FUSEMILL_DUMP_READBACK_LINES_H
#define FUSEMILL_DUMP_READBACK_LINES_H

#include <cstddef>
#include <memory>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>

#include "diagnostic/file_finding.h"

/// Room for the longest record (":" and 520 digits) with blanks around it.
const std::size_t LINE_AREA = 600;

/// Leading blanks of a line are kept as they are up to this many; beyond,
/// they are dropped in runs of as many, so that the line area starts at the
/// first byte that is no blank however far the line is indented.
const std::size_t LEAD_KEPT = 64;

/// One line of the file, its line feed and trailing blanks dropped.
struct Line {
  char text[LEAD_KEPT + LINE_AREA + 1];  ///< one more for a line feed or NUL after it
  std::size_t length = 0;   ///< bytes kept in text
  std::size_t first = 0;    ///< index of the first non-blank byte
  std::size_t skipped = 0;  ///< leading blanks dropped before text[0]
  bool too_long = false;    ///< non-blank bytes beyond LINE_AREA from the first

  /// True for a line of blanks alone.
  bool blank() const { return first == length && !too_long; }
};

/// The input's lines, read from the stream a block at a time.
class LineReader {
 public:
  explicit LineReader(std::streambuf* source) : source_(source) {}

  /// Reads the next line; false at the end of input when no byte is left.
  bool next(Line& line);

 private:
  bool fill() {
    const std::streamsize got = source_->sgetn(block_, sizeof block_);
    position_ = 0;
    end_ = got > 0 ? static_cast<std::size_t>(got) : 0;
    return end_ > 0;
  }

  std::streambuf* source_;
  char block_[16 * 1024];
  std::size_t position_ = 0;
  std::size_t end_ = 0;
};

/// Builds one finding's text. Its stream is made only when a text is
/// written: a sound line, the common case, costs a null pointer (an empty
/// optional stream was cleared whole at every line).
class Message {
 public:
  std::ostream& out() {
    if (!out_) out_.reset(new std::ostringstream);
    return *out_;
  }
  std::string text() const { return out_ ? out_->str() : std::string(); }

 private:
  std::unique_ptr<std::ostringstream> out_;
};

/// Writes a byte of the file for a message: 'c' where it is printable,
/// "byte XX" where it isn't.
void show_byte(std::ostream& out, char ch);

/// Adds the error of the line numbered `number`: at the line when `column`
/// is 0, else at that column of the bytes kept (from 1), showing the line;
/// the blanks dropped before them count. An error in the columns of the
/// first record's line adds the note `read_as` after it: a binary image
/// may start as text does, and its first line then holds bytes that are no
/// digits.
void add_line_error(List<FileFinding>& findings, Line& line, std::uint32_t number,
                    bool first_record, std::uint32_t column, const std::string& text,
                    const char* read_as);

/// Reads the lines after the end record, counting them in `number`, and
/// adds the note `text` at the first that is not blank.
void note_text_after_end(LineReader& lines, Line& line, std::uint32_t& number,
                         List<FileFinding>& findings, const char* text);

#endif
