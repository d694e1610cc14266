// list.h - List, the one container: a singly-linked list owning its elements.
#ifndef FUSEMILL_SUPPORT_LIST_H
#define FUSEMILL_SUPPORT_LIST_H

#include <cstddef>
#include <istream>
#include <new>
#include <ostream>

#include "platform/heap.h"

template <class T>
struct ListNode {
  ListNode* next;
  T element;
};

/// A singly-linked list that owns copies of its elements and carries one
/// iteration position, `cursor`. Walk it with rewind(), current(), advance();
/// only one walk of a list can be under way at a time.
template <class T>
class List {
 public:
  typedef ListNode<T> Node;

  List() : head_(nullptr), cursor_(nullptr), tail_(nullptr) {}
  List(const List& other) : List() { append_all(other); }
  List& operator=(const List&) = delete;
  ~List() {
    while (head_) {
      Node* next = head_->next;
      destroy(head_);
      head_ = next;
    }
  }

  Node* head() const { return head_; }
  Node* cursor() const { return cursor_; }
  /// Meaningful only while the list is not empty.
  Node* tail() const { return tail_; }
  bool is_empty() const { return head_ == nullptr; }

  /// Links a node holding a copy of the element after the tail and returns
  /// it; null (list unchanged) when no node could be had. The cursor moves
  /// only when the list was empty: onto the new node.
  Node* append(const T& element) {
    void* block = object_alloc(sizeof(Node));
    if (!block) return nullptr;
    Node* node = new (block) Node{nullptr, element};
    if (!head_) {
      head_ = cursor_ = tail_ = node;
    } else {
      tail_->next = node;
      tail_ = node;
    }
    return node;
  }

  /// Appends a copy of every element of another list, in order.
  void append_all(const List& other) {
    for (Node* node = other.head_; node; node = node->next) append(node->element);
  }

  std::size_t count() const {
    std::size_t n = 0;
    for (Node* node = head_; node; node = node->next) ++n;
    return n;
  }

  /// Inserts every element followed by the separator, the last one too.
  void print_each(std::ostream& out, const char* separator) const {
    for (Node* node = head_; node; node = node->next) out << node->element << separator;
  }

  void rewind() { cursor_ = head_; }
  /// The element under the cursor; valid only while cursor() is not null.
  T& current() const { return cursor_->element; }
  void advance() {
    if (cursor_) cursor_ = cursor_->next;
  }
  void skip(std::size_t n) {
    while (n-- > 0 && cursor_) advance();
  }

  /// Makes `first` the head and `last` the tail, whose `next` becomes null,
  /// after a caller has relinked every node of this list in a new order (the
  /// sort). The cursor stays on its node.
  void relink(Node* first, Node* last) {
    head_ = first;
    tail_ = last;
    tail_->next = nullptr;
  }

  /// Unlinks and destroys a node of this list. When it was under the cursor,
  /// the cursor moves on to the following node.
  void remove(Node* node) {
    if (!node || !head_) return;
    if (head_ == tail_) {
      head_ = cursor_ = tail_ = nullptr;
      destroy(node);
      return;
    }
    if (node == head_) {
      head_ = node->next;
    } else {
      Node* before = head_;
      while (before->next != node) before = before->next;
      before->next = node->next;
      if (node == tail_) tail_ = before;
    }
    if (cursor_ == node) cursor_ = node->next;
    destroy(node);
  }

 private:
  static void destroy(Node* node) {
    node->~Node();
    object_free(node);
  }

  Node* head_;
  Node* cursor_;
  Node* tail_;
};

/// Writes every element with its own inserter, nothing before, between or
/// after them.
template <class T>
std::ostream& operator<<(std::ostream& out, const List<T>& list) {
  for (ListNode<T>* node = list.head(); node; node = node->next) out << node->element;
  return out;
}

/// Reads elements with their own extractor and appends each one read while
/// the stream is neither failed nor bad; stops when the stream is not good.
template <class T>
std::istream& operator>>(std::istream& in, List<T>& list) {
  T work;
  while (in.good()) {
    in >> work;
    if (!in.fail()) list.append(work);
  }
  return in;
}

/// Writes each text of a table closed by a null entry, each followed by a
/// line feed. Returns the stream so that a message can follow.
std::ostream& print_lines(const char* const* table, std::ostream& out);

#endif
