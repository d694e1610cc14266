// list_test.cc - List building, walking, removal and printing.
#include "support/list.h"

#include <gtest/gtest.h>

#include <new>
#include <sstream>
#include <string>

#include "platform/heap.h"
#include "support/string.h"

namespace {

// Drives List, mostly with String elements, and judges it by its end nodes, cursor, count and the
// text that joined() builds. The tests go from an empty list through appends, cursor walks and
// removal to deep copies, slab reuse, failed allocation and the stream operators. node_at()
// follows links unchecked, so its index must not exceed the count; an index equal to the count
// gives null. The heap's failure countdown and the new handler outlive a test, so the one test
// that changes them puts them back.
List<String>::Node* node_at(List<String>& list, int index) {
  List<String>::Node* node = list.head();
  while (index-- > 0) node = node->next;
  return node;
}

// The separator follows the last element too: a and b give "a,b,".
std::string joined(const List<String>& list) {
  std::ostringstream out;
  list.print_each(out, ",");
  return out.str();
}

TEST(List, NewListIsEmptyAndItsWalkEndsAtOnce) {
  List<String> list;
  EXPECT_EQ(list.count(), 0u);
  EXPECT_EQ(joined(list), "");
  list.rewind();
  EXPECT_EQ(list.cursor(), nullptr);
  // The cursor is already null, so advance() has no link to follow and must leave it null.
  list.advance();
  EXPECT_EQ(list.cursor(), nullptr);
}

TEST(List, AppendKeepsOrderAndPutsTheCursorOnTheFirstNode) {
  List<String> list;
  String a("a");
  list.append(a);
  list.append(String("b"));
  List<String>::Node* third = list.append(String("c"));
  EXPECT_EQ(list.count(), 3u);
  // No rewind() came before this: the first append set the cursor and the later two left it there.
  EXPECT_EQ(list.cursor(), list.head());
  EXPECT_EQ(list.tail(), third);
  EXPECT_EQ(third->next, nullptr);
  EXPECT_NE(list.head()->element.text(), a.text());  // the list holds a copy
  EXPECT_EQ(joined(list), "a,b,c,");
}

TEST(List, SkipAndAdvanceStopAtTheEnd) {
  List<String> list;
  list.append(String("a"));
  list.append(String("b"));
  list.rewind();
  list.skip(1);
  EXPECT_STREQ(list.current().text(), "b");
  list.rewind();
  // Five steps on two nodes: the second makes the cursor null and the other three must do nothing.
  list.skip(5);
  EXPECT_EQ(list.cursor(), nullptr);
}

TEST(List, RemoveRepairsHeadTailAndCursor) {
  List<String> only;
  only.append(String("x"));
  // The sole node is head, tail and cursor at once. A tail left behind would make the next append
  // link onto a removed node.
  only.remove(only.head());
  EXPECT_EQ(only.head(), nullptr);
  EXPECT_EQ(only.cursor(), nullptr);
  only.append(String("y"));  // works as on a new list
  EXPECT_EQ(only.head(), only.tail());
  EXPECT_EQ(only.cursor(), only.head());

  List<String> three;
  for (const char* text : {"a", "b", "c"}) three.append(String(text));
  // The node before the tail becomes the tail and its link is cleared. Appending d then proves the
  // repair, since it must come right after b.
  three.remove(three.tail());
  EXPECT_EQ(three.tail(), node_at(three, 1));
  EXPECT_EQ(three.tail()->next, nullptr);
  three.append(String("d"));
  EXPECT_EQ(joined(three), "a,b,d,");

  three.rewind();
  three.advance();  // cursor on b
  three.remove(three.head());
  EXPECT_STREQ(three.current().text(), "b");  // another node: cursor stays
  // b is now both head and cursor, so this removal has to move both to d.
  three.remove(three.cursor());
  EXPECT_STREQ(three.current().text(), "d");  // under the cursor: moves on
  EXPECT_EQ(joined(three), "d,");
}

TEST(List, RemovingEveryNodeUnderTheCursorWalksTheList) {
  List<String> list;
  for (const char* text : {"a", "b", "c"}) list.append(String(text));
  int removed = 0;
  // The loop has no advance(): remove() already moves the cursor to the following node, and a
  // second step would leave b in the list. Removing c makes the cursor null, which ends the loop.
  for (list.rewind(); list.cursor();) {
    list.remove(list.cursor());
    ++removed;
  }
  EXPECT_EQ(removed, 3);
  EXPECT_TRUE(list.is_empty());
}

TEST(List, RemoveAfterCutsTheTailAndReusesItsPlaces) {
  struct Case {
    int keep;  // nodes kept; -1 cuts after a null node: all go
    int cursor;
    const char* left;
    bool cursor_left;
    const char* why;
  } cases[] = {
      {1, 3, "a,", false, "a cursor on a removed node becomes null"},
      {2, 0, "a,b,", true, "a cursor on a kept node stays"},
      {-1, 2, "", false, "after null: the whole list goes"},
      {4, 1, "a,b,c,d,", true, "after the tail: nothing goes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    List<String> list;
    for (const char* text : {"a", "b", "c", "d"}) list.append(String(text));
    list.rewind();
    list.skip(static_cast<std::size_t>(c.cursor));
    List<String>::Node* const cursor = list.cursor();
    list.remove_after(c.keep < 0 ? nullptr : node_at(list, c.keep - 1));
    EXPECT_EQ(joined(list), c.left);
    EXPECT_EQ(list.cursor(), c.cursor_left ? cursor : nullptr);
    if (!list.is_empty()) {
      EXPECT_EQ(list.tail()->next, nullptr);
    }
    list.append(String("e"));  // the tail is right: appends follow the kept nodes
    EXPECT_EQ(joined(list), std::string(c.left) + "e,");
    EXPECT_EQ(list.tail()->element.text(), std::string("e"));
  }
}

TEST(List, CopyIsDeep) {
  List<String> empty;
  List<String> empty_copy(empty);
  EXPECT_EQ(empty_copy.count(), 0u);

  // Made with new so that it can be destroyed before the copy is read: nodes or text shared by the
  // two would be gone by the last check.
  auto* original = new List<String>;
  original->append(String("one"));
  original->append(String("two"));
  List<String> copy(*original);
  EXPECT_NE(copy.head()->element.text(), original->head()->element.text());
  EXPECT_EQ(copy.cursor(), copy.head());
  delete original;
  EXPECT_EQ(joined(copy), "one,two,");
}

// Nodes come from slabs of growing size: lists across many slab edges keep
// their order and every element, and removed nodes' places serve the next
// appends without disturbing the nodes still linked.
TEST(List, LongListsAcrossSlabsKeepEveryElement) {
  // The counts end a list on its first node, on the last place of the first slab, one node past
  // it, and far beyond.
  for (std::size_t count : {std::size_t{1}, List<String>::SLAB_NODES_FIRST,
                            List<String>::SLAB_NODES_FIRST + 1, std::size_t{3000}}) {
    SCOPED_TRACE(count);
    List<String> list;
    std::string expected;
    for (std::size_t k = 0; k < count; ++k) {
      const std::string text = std::to_string(k);
      ASSERT_NE(list.append(String(text.c_str())), nullptr);
      expected += text + ",";
    }
    EXPECT_EQ(list.count(), count);
    EXPECT_EQ(joined(list), expected);
    List<String> copy(list);
    EXPECT_EQ(joined(copy), expected);
  }

  List<String> list;
  for (int k = 0; k < 40; ++k) list.append(String(std::to_string(k).c_str()));
  // Every other node out, then as many in: the places are reused.
  for (List<String>::Node* node = list.head(); node && node->next;) {
    // The link of gone is read before the removal, while the node is still in the list. From 0 to
    // 39 this takes out 1, 3 and so on to 39; the last step sets node to null and ends the loop.
    List<String>::Node* gone = node->next;
    node = gone->next;
    list.remove(gone);
  }
  for (int k = 0; k < 20; ++k) list.append(String(("n" + std::to_string(k)).c_str()));
  std::string expected;
  // Order follows the appends, not the places in memory: 0, 2 up to 38, then n0 to n19.
  for (int k = 0; k < 40; k += 2) expected += std::to_string(k) + ",";
  for (int k = 0; k < 20; ++k) expected += "n" + std::to_string(k) + ",";
  EXPECT_EQ(joined(list), expected);
}

// An append that needs a new slab and can't have one returns null and
// leaves the list as it was; one that fits the slab in use needs no memory.
TEST(List, AppendWithoutASlabLeavesTheList) {
  // An installed new handler would be called when an allocation fails and might not return, so
  // none is set during the test.
  const std::new_handler saved = std::set_new_handler(nullptr);
  List<int> list;
  heap_fail_after(0);
  EXPECT_EQ(list.append(1), nullptr);
  heap_fail_after(-1);
  EXPECT_TRUE(list.is_empty());
  ASSERT_NE(list.append(1), nullptr);
  heap_fail_after(0);
  // Starts at 1 because the append above took the slab's first place. The remaining
  // SLAB_NODES_FIRST - 1 appends succeed while allocation fails; the one after the loop needs
  // another slab.
  for (std::size_t k = 1; k < List<int>::SLAB_NODES_FIRST; ++k) {
    EXPECT_NE(list.append(static_cast<int>(k)), nullptr);
  }
  EXPECT_EQ(list.append(99), nullptr);
  heap_fail_after(-1);
  EXPECT_EQ(list.count(), List<int>::SLAB_NODES_FIRST);
  EXPECT_EQ(list.tail()->element, static_cast<int>(List<int>::SLAB_NODES_FIRST) - 1);
  EXPECT_EQ(list.tail()->next, nullptr);
  std::set_new_handler(saved);
}

TEST(List, StreamInsertionWritesElementsWithNothingBetween) {
  List<String> list;
  list.append(String("ab"));
  list.append(String("cd\n"));
  std::ostringstream out;
  out << list;
  EXPECT_EQ(out.str(), "abcd\n");
}

// Extraction adds to the list and keeps what it held. Each line keeps its line feed, "two" has
// none to keep, and no empty element follows it.
TEST(List, StreamExtractionAppendsEveryLineIncludingACutLastOne) {
  List<String> list;
  list.append(String("kept\n"));
  std::istringstream in("one\ntwo");
  in >> list;
  EXPECT_EQ(joined(list), "kept\n,one\n,two,");
}

// A null pointer ends the table; an empty string is an entry and gives a blank line. The returned
// stream is the one passed in, so "after" lands behind the lines.
TEST(PrintLines, WritesEachEntryWithALineFeed) {
  const char* const table[] = {"", "title", "", nullptr, "never"};
  std::ostringstream out;
  print_lines(table, out) << "after";
  EXPECT_EQ(out.str(), "\ntitle\n\nafter");
}

}  // namespace
