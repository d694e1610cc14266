// list_sort_test.cc - sorting and searching lists of strings, records and entries.
#include "support/list_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "hex/hex_record.h"
#include "platform/heap.h"
#include "support/file_entry.h"
#include "support/string.h"
#include "test_support.h"

namespace {

template <class T>
ListNode<T>* node_at(const List<T>& list, std::size_t position) {
  ListNode<T>* node = list.head();
  while (position-- > 0) node = node->next;
  return node;
}

HexRecord record_at(std::uint32_t address, std::uint8_t tag = 0) {
  return HexRecord(address, 1, &tag, RECORD_DATA);
}

TEST(ListSort, ShortListsStayAsTheyAreWithoutAnArray) {
  List<String> empty;
  List<String> one = string_list({"only"});
  ListNode<String>* node = one.head();
  const String key("only");
  const String other("other");
  heap_fail_after(0);  // any allocation now would end the run
  sort(empty);
  sort(one);
  long in_empty = find(empty, key);
  long in_one = find(one, key);
  long missing = find(one, other);
  heap_fail_after(-1);
  EXPECT_TRUE(empty.is_empty());
  EXPECT_EQ(one.head(), node);
  EXPECT_EQ(one.tail(), node);
  EXPECT_EQ(one.cursor(), node);
  EXPECT_EQ(in_empty, -1);
  EXPECT_EQ(in_one, 0);
  EXPECT_EQ(missing, -1);
}

TEST(ListSort, StringsSortBytewiseAndTheCursorStaysOnItsNode) {
  List<String> list = string_list({"c", "a", "b"});
  ListNode<String>* c = list.head();
  ListNode<String>* a = c->next;
  list.rewind();  // the cursor on the node of c
  sort(list);
  EXPECT_EQ(texts_of(list), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(list.head(), a);  // nodes are relinked, not refilled
  EXPECT_EQ(list.tail(), c);
  EXPECT_EQ(list.tail()->next, nullptr);
  EXPECT_EQ(list.cursor(), c);
  EXPECT_EQ(list.count(), 3u);

  // A following append links after the new tail.
  list.append(String("after"));
  EXPECT_EQ(c->next, list.tail());

  List<String> bytes = string_list({"a", "B", "\x80", "ab", ""});
  sort(bytes);
  EXPECT_EQ(texts_of(bytes), (std::vector<std::string>{"", "B", "a", "ab", "\x80"}));
}

TEST(ListSort, RecordsSortByAddressAlone) {
  List<HexRecord> records;
  records.append(record_at(0x20));
  records.append(record_at(0x10, 1));
  records.append(record_at(0x10, 2));
  records.append(record_at(0xFFFFFFFFu));
  records.append(record_at(0x7FFFFFFFu));
  sort(records);
  std::vector<std::uint32_t> addresses;
  std::vector<int> tags;
  for (ListNode<HexRecord>* node = records.head(); node; node = node->next) {
    addresses.push_back(node->element.address);
    tags.push_back(node->element.data[0]);
  }
  EXPECT_EQ(addresses,
            (std::vector<std::uint32_t>{0x10, 0x10, 0x20, 0x7FFFFFFFu, 0xFFFFFFFFu}));
  EXPECT_EQ(tags[0] + tags[1], 3);  // both 0x10 records first, in either order
  EXPECT_EQ(records.tail()->element.address, 0xFFFFFFFFu);

  EXPECT_EQ(find(records, record_at(0x20, 9)), 2);  // the data plays no part
  EXPECT_EQ(find(records, record_at(0x7FFFFFFFu)), 3);
  EXPECT_EQ(find(records, record_at(0x15)), -1);
}

TEST(ListSort, FileEntriesSortByDriveDirectoryExtensionName) {
  List<FileEntry> entries;
  for (const char* name : {"b.c", "A.C", "z.a", "D:x.y", "\\dir\\a.a", "a.b"}) {
    entries.append(FileEntry(name));
  }
  sort(entries);
  std::vector<std::string> paths;
  for (ListNode<FileEntry>* node = entries.head(); node; node = node->next) {
    paths.push_back(node->element.path());
  }
  EXPECT_EQ(paths,
            (std::vector<std::string>{"z.a", "a.b", "A.C", "b.c", "\\dir\\a.a", "D:x.y"}));
  EXPECT_EQ(find(entries, FileEntry("B.C")), 3);  // without regard to case
  EXPECT_EQ(find(entries, FileEntry("d:X.Y")), 5);
  EXPECT_EQ(find(entries, FileEntry("b.d")), -1);
}

TEST(ListFind, PositionsInSortedOrder) {
  struct Case {
    std::vector<const char*> texts;
    const char* key;
    long position;
    const char* why;
  } cases[] = {
      {{}, "a", -1, "an empty list"},
      {{"k"}, "k", 0, "only the key"},
      {{"a", "c"}, "0", -1, "smaller than every element"},
      {{"a", "c"}, "d", -1, "greater than every element"},
      {{"a", "c"}, "b", -1, "between the two, no halving"},
      {{"a", "c"}, "a", 0, "the first of two"},
      {{"a", "c"}, "c", 1, "the second of two"},
      {{"c", "a", "b"}, "b", 1, "its place in sorted order"},
      {{"a", "b", "b"}, "b", 1, "among equal elements, as the halving falls"},
      {{"a", "b", "b", "b", "c"}, "b", 3, "among three equal elements"},
      {{"e", "d", "c", "b", "a"}, "e", 4, "the last of reverse-sorted texts"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    List<String> list = string_list(c.texts);
    std::vector<std::string> before = texts_of(list);
    EXPECT_EQ(find(list, String(c.key)), c.position);
    EXPECT_EQ(texts_of(list), before);  // the list keeps its order
  }
}

// Ascending, descending, equal and scattered inputs of 100000 records:
// more than a 16-bit count holds.
TEST(ListSort, HundredThousandElements) {
  const std::uint32_t n = 100000;
  struct Case {
    const char* why;
    std::uint32_t (*address)(std::uint32_t k, std::uint32_t n);
  } cases[] = {
      {"already sorted", [](std::uint32_t k, std::uint32_t) { return k; }},
      {"reverse sorted", [](std::uint32_t k, std::uint32_t n) { return n - 1 - k; }},
      {"all equal", [](std::uint32_t, std::uint32_t) { return 7u; }},
      {"scattered", [](std::uint32_t k, std::uint32_t) { return (k * 2654435761u) >> 8; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    List<HexRecord> records;
    std::vector<std::uint32_t> expected;
    for (std::uint32_t k = 0; k < n; ++k) {
      records.append(HexRecord(c.address(k, n), 0, nullptr, RECORD_DATA));
      expected.push_back(c.address(k, n));
    }
    std::sort(expected.begin(), expected.end());
    sort(records);
    ASSERT_EQ(records.count(), n);
    std::vector<std::uint32_t> got;
    for (ListNode<HexRecord>* node = records.head(); node; node = node->next) {
      got.push_back(node->element.address);
    }
    EXPECT_EQ(got, expected);
    EXPECT_EQ(records.tail()->element.address, expected.back());
    EXPECT_EQ(records.tail()->next, nullptr);

    // The found position holds an equal element, far past 65535 too.
    long position = find(records, HexRecord(expected[n - 2], 0, nullptr, RECORD_DATA));
    ASSERT_GE(position, 0);
    EXPECT_EQ(expected[static_cast<std::size_t>(position)], expected[n - 2]);
  }
}

// Rising then falling: the input that makes a sort partitioning at the
// middle element split off only a few nodes at every step.
TEST(ListSort, DegeneratePartitionsStillSort) {
  const std::uint32_t n = 20000;
  List<HexRecord> records;
  std::vector<std::uint32_t> expected;
  for (std::uint32_t k = 0; k < n; ++k) {
    std::uint32_t address = k < n / 2 ? k : n - k;
    records.append(HexRecord(address, 0, nullptr, RECORD_DATA));
    expected.push_back(address);
  }
  std::sort(expected.begin(), expected.end());
  sort(records);
  std::vector<std::uint32_t> got;
  for (ListNode<HexRecord>* node = records.head(); node; node = node->next) {
    got.push_back(node->element.address);
  }
  EXPECT_EQ(got, expected);
}

// McIlroy's adversary: every key starts as "gas", above all others, and is
// frozen to the next solid value only when a comparison of two gas keys
// needs it, the one frozen being the sort's likely pivot. Against a sort
// whose pivot is a fixed position it forces about n*n/4 comparisons; the
// keys it hands out form an input like any other, fixed as it goes.
struct Adversary {
  std::vector<std::size_t> value;
  std::size_t gas = 0;
  std::size_t solid = 0;
  std::size_t candidate = 0;
  std::uint64_t comparisons = 0;
};
Adversary* g_adversary = nullptr;

struct LazyKey {
  std::size_t index;
};

bool operator<(const LazyKey& a, const LazyKey& b) {
  Adversary& adversary = *g_adversary;
  ++adversary.comparisons;
  std::vector<std::size_t>& value = adversary.value;
  const std::size_t gas = adversary.gas;
  if (value[a.index] == gas && value[b.index] == gas) {
    value[a.index == adversary.candidate ? a.index : b.index] = adversary.solid++;
  }
  if (value[a.index] == gas) {
    adversary.candidate = a.index;
  } else if (value[b.index] == gas) {
    adversary.candidate = b.index;
  }
  return value[a.index] < value[b.index];
}

TEST(ListSort, AnAdversaryCantForceMoreThanNLogNComparisons) {
  for (std::size_t n : {100000u, 1000000u}) {
    SCOPED_TRACE("records: " + std::to_string(n));
    Adversary adversary;
    adversary.gas = n;
    adversary.value.assign(n, n);
    g_adversary = &adversary;
    List<LazyKey> list;
    for (std::size_t k = 0; k < n; ++k) list.append(LazyKey{k});
    sort(list);
    g_adversary = nullptr;
    const double bound = 1.25 * static_cast<double>(n) * std::log2(static_cast<double>(n));
    EXPECT_LE(static_cast<double>(adversary.comparisons), bound);
    // The keys as they were fixed are in order (gas that was never frozen
    // stays above all of them).
    ASSERT_EQ(list.count(), n);
    std::size_t previous = 0;
    bool ordered = true;
    for (ListNode<LazyKey>* node = list.head(); node; node = node->next) {
      const std::size_t key = adversary.value[node->element.index];
      ordered = ordered && previous <= key;
      previous = key;
    }
    EXPECT_TRUE(ordered);
  }
}

TEST(ListSortDeathTest, NoMemoryForTheMergeEndsTheRunAsOutOfMemory) {
  List<HexRecord> records;
  for (std::uint32_t k = 0; k < 100; ++k) records.append(record_at(100 - k));
  EXPECT_EXIT(
      {
        console_to_stderr();
        std::set_new_handler(nullptr);
        heap_fail_after(1);  // the node array is had, the merge's scratch array not
        sort(records);
      },
      testing::ExitedWithCode(1), "^\nerror : out of memory\n$");
}

TEST(ListSort, HundredThousandStrings) {
  List<String> list;
  for (int k = 99999; k >= 0; --k) list.append(String(std::to_string(1000000 + k).c_str()));
  sort(list);
  ASSERT_EQ(list.count(), 100000u);
  EXPECT_STREQ(list.head()->element.text(), "1000000");
  EXPECT_STREQ(list.tail()->element.text(), "1099999");
  EXPECT_EQ(find(list, String("1070000")), 70000);
  bool ordered = true;
  for (ListNode<String>* node = list.head(); node->next; node = node->next) {
    ordered = ordered && node->element < node->next->element;
  }
  EXPECT_TRUE(ordered);
}

}  // namespace
