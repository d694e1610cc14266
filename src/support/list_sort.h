// list_sort.h - sorting a List by its elements' order and searching it.
#ifndef FUSEMILL_SUPPORT_LIST_SORT_H
#define FUSEMILL_SUPPORT_LIST_SORT_H

#include <cstddef>

#include "platform/heap.h"
#include "support/list.h"

// Runs of this many nodes are sorted by insertion before the merging
// starts: fewer passes, and a short run costs few comparisons.
const std::size_t SORT_RUN = 16;

/// Sorts nodes[begin, end) in place by insertion, keeping equal elements in
/// their order.
template <class T>
void insertion_sort_nodes(ListNode<T>** nodes, std::size_t begin, std::size_t end) {
  for (std::size_t k = begin + 1; k < end; ++k) {
    ListNode<T>* moving = nodes[k];
    std::size_t j = k;
    for (; j > begin && moving->element < nodes[j - 1]->element; --j) nodes[j] = nodes[j - 1];
    nodes[j] = moving;
  }
}

/// Merges the sorted runs from[begin, middle) and from[middle, end) into
/// to[begin, end); of two equal elements the left one comes first.
template <class T>
void merge_nodes(ListNode<T>* const* from, ListNode<T>** to, std::size_t begin,
                 std::size_t middle, std::size_t end) {
  std::size_t left = begin;
  std::size_t right = middle;
  std::size_t out = begin;
  while (left < middle && right < end) {
    to[out++] = from[right]->element < from[left]->element ? from[right++] : from[left++];
  }
  while (left < middle) to[out++] = from[left++];
  while (right < end) to[out++] = from[right++];
}

/// Sorts the array of node pointers in place by the elements they lead to,
/// with T's less-than alone, by merge sort: at most about n log2 n
/// comparisons whatever the input, and equal elements keep their order.
/// The merges need a second array of n pointers from the object allocation;
/// when none can be had the run ends as out of memory.
template <class T>
void sort_node_array(ListNode<T>** nodes, std::size_t n) {
  if (n < 2) return;
  for (std::size_t begin = 0; begin < n; begin += SORT_RUN) {
    insertion_sort_nodes(nodes, begin, n - begin < SORT_RUN ? n : begin + SORT_RUN);
  }
  if (n <= SORT_RUN) return;
  if (n > static_cast<std::size_t>(-1) / sizeof(ListNode<T>*)) heap_exhausted();
  ListNode<T>** const scratch =
      static_cast<ListNode<T>**>(object_alloc(n * sizeof(ListNode<T>*)));
  if (!scratch) heap_exhausted();
  // Each pass merges pairs of runs from one array into the other.
  ListNode<T>** from = nodes;
  ListNode<T>** to = scratch;
  for (std::size_t width = SORT_RUN; width < n; width *= 2) {
    for (std::size_t begin = 0; begin < n; begin += 2 * width) {
      const std::size_t middle = n - begin < width ? n : begin + width;
      const std::size_t end = n - middle < width ? n : middle + width;
      merge_nodes(from, to, begin, middle, end);
    }
    ListNode<T>** const swap = from;
    from = to;
    to = swap;
  }
  if (from != nodes) {
    for (std::size_t k = 0; k < n; ++k) nodes[k] = from[k];
  }
  object_free(scratch);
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
