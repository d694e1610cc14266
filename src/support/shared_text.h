// shared_text.h - one copy of a text, shared by every value that shows it.
#ifndef FUSEMILL_SUPPORT_SHARED_TEXT_H
#define FUSEMILL_SUPPORT_SHARED_TEXT_H

#include <cstddef>

/// An unchangeable text held once: copies share it, and the last one to go
/// releases it. A long response-file line is shown by each of its pieces
/// and by every finding in it, yet kept once. Empty ("") until given one.
class SharedText {
 public:
  SharedText() {}
  /// Copies `size` bytes (a NUL among them ends the text as C sees it);
  /// running out of memory ends the run as every object allocation does.
  SharedText(const char* bytes, std::size_t size);
  explicit SharedText(const char* text);
  SharedText(const SharedText& other);
  SharedText& operator=(const SharedText& other);
  ~SharedText();

  /// The text, NUL-terminated; "" when there is none.
  const char* text() const { return block_ ? block_->bytes : ""; }
  /// The bytes given, the terminator not counted.
  std::size_t size() const { return block_ ? block_->size : 0; }

 private:
  struct Block {
    std::size_t users;
    std::size_t size;
    char bytes[1];
  };
  void release();

  Block* block_ = nullptr;
};

#endif
