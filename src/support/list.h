// list.h - List, the one container: a singly-linked list owning its elements.
#ifndef FUSEMILL_SUPPORT_LIST_H
#define FUSEMILL_SUPPORT_LIST_H

#include <cstddef>
#include <istream>
#include <new>
#include <ostream>
#include <utility>

#include "platform/heap.h"

template <class T>
struct ListNode {
  ListNode* next;
  T element;
};

/// A singly-linked list that owns copies of its elements and carries one
/// iteration position, `cursor`. Walk it with rewind(), current(), advance();
/// only one walk of a list can be under way at a time.
///
/// The nodes come from slabs of several nodes each, from the object
/// allocation, each slab twice the one before up to SLAB_NODES_MAX: a long
/// list costs a few allocations instead of one a node, and its nodes lie
/// close together. A removed node's place is reused by the next append;
/// the slabs are released with the list.
template <class T>
class List {
 public:
  typedef ListNode<T> Node;
  static constexpr std::size_t SLAB_NODES_FIRST = 4;
  static constexpr std::size_t SLAB_NODES_MAX = 512;

  List()
      : head_(nullptr), cursor_(nullptr), tail_(nullptr), slabs_(nullptr), fresh_(nullptr),
        fresh_left_(0), next_slab_nodes_(SLAB_NODES_FIRST), reusable_(nullptr) {}
  List(const List& other) : List() { append_all(other); }
  List& operator=(const List&) = delete;
  ~List() {
    while (head_) {
      Node* next = head_->next;
      head_->~Node();
      head_ = next;
    }
    while (slabs_) {
      Slab* next = slabs_->next;
      object_free(slabs_);
      slabs_ = next;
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
    void* block = take_place();
    if (!block) return nullptr;
    return link(new (block) Node{nullptr, element});
  }

  /// Links a node whose element is built in place from the arguments, as
  /// append() of an element built from them would, without the copy.
  template <class... Args>
  Node* append_new(Args&&... args) {
    void* block = take_place();
    if (!block) return nullptr;
    return link(new (block) Node{nullptr, T(std::forward<Args>(args)...)});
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

  /// Unlinks and destroys every node after `last`, a node of this list (all
  /// of them when it is null), in one walk. When the cursor was on one of
  /// them it becomes null.
  void remove_after(Node* last) {
    Node* node = last ? last->next : head_;
    if (!node) return;
    if (last) {
      last->next = nullptr;
      tail_ = last;
    } else {
      head_ = tail_ = nullptr;
    }
    while (node) {
      Node* next = node->next;
      if (cursor_ == node) cursor_ = nullptr;
      destroy(node);
      node = next;
    }
  }

 private:
  Node* link(Node* node) {
    if (!head_) {
      head_ = cursor_ = tail_ = node;
    } else {
      tail_->next = node;
      tail_ = node;
    }
    return node;
  }

  // A slab's header; its nodes follow, from NODES_AT.
  struct Slab {
    Slab* next;
  };
  static constexpr std::size_t NODES_AT =
      (sizeof(Slab) + alignof(Node) - 1) / alignof(Node) * alignof(Node);

  // Room for one node: a removed node's, the next one of the newest slab,
  // or the first one of a new slab. Null when no slab could be had.
  void* take_place() {
    if (reusable_) {
      void* place = reusable_;
      reusable_ = *static_cast<void**>(place);
      return place;
    }
    if (fresh_left_ == 0) {
      const std::size_t count = next_slab_nodes_;
      void* block = object_alloc(NODES_AT + count * sizeof(Node));
      if (!block) return nullptr;
      Slab* slab = new (block) Slab{slabs_};
      slabs_ = slab;
      fresh_ = static_cast<unsigned char*>(block) + NODES_AT;
      fresh_left_ = count;
      if (next_slab_nodes_ < SLAB_NODES_MAX) next_slab_nodes_ *= 2;
    }
    void* place = fresh_;
    fresh_ += sizeof(Node);
    --fresh_left_;
    return place;
  }

  // Ends the node's element and keeps its place for the next append.
  void destroy(Node* node) {
    node->~Node();
    new (static_cast<void*>(node)) void*(reusable_);
    reusable_ = node;
  }

  Node* head_;
  Node* cursor_;
  Node* tail_;
  Slab* slabs_;
  unsigned char* fresh_;  // the next unused place of the newest slab
  std::size_t fresh_left_;
  std::size_t next_slab_nodes_;
  void* reusable_;  // removed nodes' places, each holding the next one's address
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
