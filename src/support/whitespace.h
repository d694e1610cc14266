// whitespace.h - the one definition of whitespace: bytes 9 to 13 and 32.
#ifndef FUSEMILL_SUPPORT_WHITESPACE_H
#define FUSEMILL_SUPPORT_WHITESPACE_H

/// True for tab, line feed, vertical tab, form feed, carriage return and
/// space; false for every other byte, those from 128 up included.
inline bool is_whitespace(char ch) {
  return ch == ' ' || (ch >= '\t' && ch <= '\r');
}

#endif
