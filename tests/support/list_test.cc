// list_test.cc - List building, walking, removal and printing.
#include "support/list.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "support/string.h"

namespace {

List<String>::Node* node_at(List<String>& list, int index) {
  List<String>::Node* node = list.head();
  while (index-- > 0) node = node->next;
  return node;
}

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
  list.skip(5);
  EXPECT_EQ(list.cursor(), nullptr);
}

TEST(List, RemoveRepairsHeadTailAndCursor) {
  List<String> only;
  only.append(String("x"));
  only.remove(only.head());
  EXPECT_EQ(only.head(), nullptr);
  EXPECT_EQ(only.cursor(), nullptr);
  only.append(String("y"));  // works as on a new list
  EXPECT_EQ(only.head(), only.tail());
  EXPECT_EQ(only.cursor(), only.head());

  List<String> three;
  for (const char* text : {"a", "b", "c"}) three.append(String(text));
  three.remove(three.tail());
  EXPECT_EQ(three.tail(), node_at(three, 1));
  EXPECT_EQ(three.tail()->next, nullptr);
  three.append(String("d"));
  EXPECT_EQ(joined(three), "a,b,d,");

  three.rewind();
  three.advance();  // cursor on b
  three.remove(three.head());
  EXPECT_STREQ(three.current().text(), "b");  // another node: cursor stays
  three.remove(three.cursor());
  EXPECT_STREQ(three.current().text(), "d");  // under the cursor: moves on
  EXPECT_EQ(joined(three), "d,");
}

TEST(List, RemovingEveryNodeUnderTheCursorWalksTheList) {
  List<String> list;
  for (const char* text : {"a", "b", "c"}) list.append(String(text));
  int removed = 0;
  for (list.rewind(); list.cursor();) {
    list.remove(list.cursor());
    ++removed;
  }
  EXPECT_EQ(removed, 3);
  EXPECT_TRUE(list.is_empty());
}

TEST(List, CopyIsDeep) {
  List<String> empty;
  List<String> empty_copy(empty);
  EXPECT_EQ(empty_copy.count(), 0u);

  auto* original = new List<String>;
  original->append(String("one"));
  original->append(String("two"));
  List<String> copy(*original);
  EXPECT_NE(copy.head()->element.text(), original->head()->element.text());
  EXPECT_EQ(copy.cursor(), copy.head());
  delete original;
  EXPECT_EQ(joined(copy), "one,two,");
}

TEST(List, StreamInsertionWritesElementsWithNothingBetween) {
  List<String> list;
  list.append(String("ab"));
  list.append(String("cd\n"));
  std::ostringstream out;
  out << list;
  EXPECT_EQ(out.str(), "abcd\n");
}

TEST(List, StreamExtractionAppendsEveryLineIncludingACutLastOne) {
  List<String> list;
  list.append(String("kept\n"));
  std::istringstream in("one\ntwo");
  in >> list;
  EXPECT_EQ(joined(list), "kept\n,one\n,two,");
}

TEST(PrintLines, WritesEachEntryWithALineFeed) {
  const char* const table[] = {"", "title", "", nullptr, "never"};
  std::ostringstream out;
  print_lines(table, out) << "after";
  EXPECT_EQ(out.str(), "\ntitle\n\nafter");
}

}  // namespace
