// list_sort.h - sorting a List by its elements' order and searching it.
#ifndef FUSEMILL_SUPPORT_LIST_SORT_H
#define FUSEMILL_SUPPORT_LIST_SORT_H

#include <cstddef>

#include "platform/heap.h"
#include "support/list.h"

/// Sorts the array of node pointers in place by the elements they lead to,
/// with T's less-than alone; equal elements may come out in any order. The
/// pivot is the element of the middle node. Only the smaller part of each
/// partition is sorted by a nested call and the larger one by the loop, so
/// the nesting stays below log2(n) whatever the input.
template <class T>
void sort_node_array(ListNode<T>** nodes, std::size_t n) {
  while (n >= 2) {
    const T& pivot = nodes[n / 2]->element;  // stays in its node as pointers move
    std::ptrdiff_t i = 0;
    std::ptrdiff_t j = static_cast<std::ptrdiff_t>(n) - 1;
    do {
      while (nodes[i]->element < pivot) ++i;
      while (pivot < nodes[j]->element) --j;
      if (i <= j) {
        ListNode<T>* swap = nodes[i];
        nodes[i] = nodes[j];
        nodes[j] = swap;
        ++i;
        --j;
      }
    } while (i <= j);
    // nodes[0..j] and nodes[i..n-1] are left to sort; j may be -1.
    std::size_t left = static_cast<std::size_t>(j + 1);
    std::size_t right = n - static_cast<std::size_t>(i);
    if (left < right) {
      sort_node_array(nodes, left);
      nodes += i;
      n = right;
    } else {
      sort_node_array(nodes + i, right);
      n = left;
    }
  }
}

/// The nodes of a list in list order, in an array that lives for one call.
/// Its memory comes from the object allocation; when none can be had the
/// run ends as out of memory.
template <class T>
class NodeArray {
 public:
  NodeArray(const List<T>& list, std::size_t n)
      : nodes_(static_cast<ListNode<T>**>(object_alloc(n * sizeof(ListNode<T>*)))) {
    if (!nodes_) heap_exhausted();
    std::size_t k = 0;
    for (ListNode<T>* node = list.head(); node; node = node->next) nodes_[k++] = node;
  }
  ~NodeArray() { object_free(nodes_); }
  NodeArray(const NodeArray&) = delete;
  NodeArray& operator=(const NodeArray&) = delete;

  ListNode<T>** nodes() const { return nodes_; }

 private:
  ListNode<T>** nodes_;
};

/// Relinks the nodes in ascending order of their elements; head and tail are
/// set anew, the cursor stays on its node. Elements are never copied.
template <class T>
void sort(List<T>& list) {
  std::size_t n = list.count();
  if (n < 2) return;
  NodeArray<T> array(list, n);
  ListNode<T>** nodes = array.nodes();
  sort_node_array(nodes, n);
  for (std::size_t k = 0; k + 1 < n; ++k) nodes[k]->next = nodes[k + 1];
  list.relink(nodes[0], nodes[n - 1]);
}

/// The position, from 0, of an element equal to the key in the ascending
/// order of the list's elements (the order sort would give; the list itself
/// is not changed), or -1 when there is none. Among equal elements the
/// halving decides which position is found.
template <class T>
long find(const List<T>& list, const T& key) {
  std::size_t n = list.count();
  if (n == 0) return -1;
  if (n == 1) return list.head()->element == key ? 0 : -1;
  NodeArray<T> array(list, n);
  ListNode<T>** nodes = array.nodes();
  sort_node_array(nodes, n);
  if (key < nodes[0]->element || nodes[n - 1]->element < key) return -1;
  std::size_t lo = 0;
  std::size_t hi = n - 1;
  while (hi - lo > 1) {
    std::size_t mid = lo + (hi - lo) / 2;
    if (key < nodes[mid]->element) {
      hi = mid;
    } else {
      lo = mid;
    }
  }
  if (nodes[lo]->element == key) return static_cast<long>(lo);
  if (nodes[hi]->element == key) return static_cast<long>(hi);
  return -1;
}

#endif
