// shared_text.cc - the shared block of a SharedText, counted by its users.
#include "support/shared_text.h"

#include <cstring>

#include "platform/heap.h"

SharedText::SharedText(const char* bytes, std::size_t size) {
  if (size > static_cast<std::size_t>(-1) - sizeof(Block)) heap_exhausted();
  // The one byte in `bytes[1]` already covers the terminator: a 5-byte text fills bytes[0] to
  // bytes[4], its NUL bytes[5].
  block_ = static_cast<Block*>(object_alloc(sizeof(Block) + size));
  if (!block_) heap_exhausted();
  block_->users = 1;
  block_->size = size;
  // A null text arrives with size 0, and memcpy must not get a null pointer even then.
  if (size > 0) std::memcpy(block_->bytes, bytes, size);
  block_->bytes[size] = '\0';
}

SharedText::SharedText(const char* text) : SharedText(text, text ? std::strlen(text) : 0) {}

SharedText::SharedText(const SharedText& other) : block_(other.block_) {
  if (block_) ++block_->users;
}

SharedText& SharedText::operator=(const SharedText& other) {
  if (other.block_) ++other.block_->users;  // first, so that a = a keeps the block
  release();
  block_ = other.block_;
  return *this;
}

SharedText::~SharedText() { release(); }

void SharedText::release() {
  // The count is a plain integer, so values sharing a block must not be copied or dropped
  // concurrently.
  if (block_ && --block_->users == 0) object_free(block_);
  block_ = nullptr;
}
