// string.h - String, an owned copy of a NUL-terminated text, or null.
#ifndef FUSEMILL_SUPPORT_STRING_H
#define FUSEMILL_SUPPORT_STRING_H

#include <istream>
#include <ostream>

/// An owned heap copy of a text. Null (no value) and "" are different states.
/// Copies come from the plain allocation: when one can't be had, the String is
/// left null, silently.
class String {
 public:
  String() : text_(nullptr) {}
  /// Copies the text; null gives the null String.
  String(const char* text);  // NOLINT(google-explicit-constructor): a value type
  String(const String& other);
  String& operator=(const String& other);
  ~String();

  /// The held text, or null.
  const char* text() const { return text_; }
  /// The held text for editing in place; callers only ever shorten it.
  char* edit() { return text_; }
  bool is_null() const { return text_ == nullptr; }

 private:
  char* text_;
};

/// Writes the text's characters alone; a null String writes nothing.
std::ostream& operator<<(std::ostream& out, const String& string);

/// Reads one line, keeping its line feed, at most 255 characters. A line that
/// the end of input cuts after some characters sets only eofbit; a read that
/// finds no character at all sets eofbit, failbit and badbit. A stream that is
/// not good on entry reads nothing and gives "".
std::istream& read_line(std::istream& in, String& string);
inline std::istream& operator>>(std::istream& in, String& string) {
  return read_line(in, string);
}

/// Byte-wise comparison, bytes taken as unsigned; a null text counts as "".
int compare(const String& left, const String& right);
inline bool operator==(const String& a, const String& b) { return compare(a, b) == 0; }
inline bool operator!=(const String& a, const String& b) { return compare(a, b) != 0; }
inline bool operator<(const String& a, const String& b) { return compare(a, b) < 0; }
inline bool operator>(const String& a, const String& b) { return compare(a, b) > 0; }
inline bool operator<=(const String& a, const String& b) { return compare(a, b) <= 0; }
inline bool operator>=(const String& a, const String& b) { return compare(a, b) >= 0; }

#endif
