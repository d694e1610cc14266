// string.cc - String copies, line reading and comparison.
#include "support/string.h"

#include <cstring>

#include "platform/heap.h"
#include "support/bounded_line.h"

namespace {

// Gives null both for a null text and when the allocation fails; callers can't tell the two apart.
char* copy_text(const char* text) {
  if (!text) return nullptr;
  std::size_t size = std::strlen(text) + 1;
  char* copy = static_cast<char*>(plain_alloc(size));
  if (copy) std::memcpy(copy, text, size);
  return copy;
}

}  // namespace

String::String(const char* text) : text_(copy_text(text)) {}

String::String(const String& other) : text_(copy_text(other.text_)) {}

String& String::operator=(const String& other) {
  // Without this check, self-assignment would free the very text it is about to copy.
  if (this == &other) return *this;
  plain_free(text_);
  text_ = copy_text(other.text_);
  return *this;
}

String::~String() { plain_free(text_); }

std::ostream& operator<<(std::ostream& out, const String& string) {
  if (string.text()) out << string.text();
  return out;
}

std::istream& read_line(std::istream& in, String& string) {
  char buffer[LINE_CAPACITY + 1];
  std::size_t stored = 0;
  if (in.good()) {
    LineStop stop;
    stored = read_bounded_line(*in.rdbuf(), buffer, LINE_CAPACITY, true, stop);
    if (stop == LineStop::END) {
      // A last line without a line feed, such as "ab", sets eofbit alone, so a loop testing fail()
      // still keeps it; an end with nothing stored fails the read.
      in.setstate(stored == 0 ? std::ios::eofbit | std::ios::failbit | std::ios::badbit
                              : std::ios::eofbit);
    }
  }
  // Index 255 at most, the buffer's extra byte. A stream that wasn't good gives "".
  buffer[stored] = '\0';
  string = String(buffer);
  return in;
}

int compare(const String& left, const String& right) {
  // Null and "" compare equal.
  const char* a = left.text() ? left.text() : "";
  const char* b = right.text() ? right.text() : "";
  return std::strcmp(a, b);  // strcmp compares as unsigned char
}
