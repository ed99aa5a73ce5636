#include <gtest/gtest.h>

#include <vector>

#include "fw/List.h"
#include "fw/StringMap.h"

TEST(StringMap, IteratesInOldFrameworkOrder) {
    // Hash buckets ascending (17 buckets), newest first within a bucket.
    CMapStringToString m;
    const char* keys[] = {"A", "B", "R", "CONVEYER_00001", "PALLET_1", "X"};
    for (const char* k : keys) m.SetAt(k, CString(k) + "!");
    std::vector<std::pair<uint32_t, std::string>> expected;
    for (const char* k : keys) expected.emplace_back(OldFrameworkStringHash(k) % 17, k);
    std::stable_sort(expected.begin(), expected.end(), [](auto& a, auto& b) { return a.first < b.first; });
    // within a bucket newest first: reverse runs of equal buckets
    for (size_t i = 0; i < expected.size();) {
        size_t j = i;
        while (j < expected.size() && expected[j].first == expected[i].first) ++j;
        std::reverse(expected.begin() + long(i), expected.begin() + long(j));
        i = j;
    }
    std::vector<std::string> got;
    CString key, value;
    for (POSITION p = m.GetStartPosition(); p;) {
        m.GetNextAssoc(p, key, value);
        EXPECT_EQ(value, key + "!");
        got.push_back(key.str());
    }
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], expected[i].second);
    // "A" (65) and "R" (82) share bucket 14: R, set later, comes first.
    EXPECT_EQ(OldFrameworkStringHash("A") % 17, OldFrameworkStringHash("R") % 17);
}

TEST(StringMap, LookupRemoveAndReplace) {
    CMapStringToPtr m;
    int a = 1, b = 2;
    m.SetAt("k", &a);
    m["k"] = &b;
    void* out = nullptr;
    EXPECT_TRUE(m.Lookup("k", out));
    EXPECT_EQ(out, &b);
    EXPECT_EQ(m.GetCount(), 1);
    EXPECT_FALSE(m.RemoveKey("absent"));
    EXPECT_TRUE(m.RemoveKey("k"));
    EXPECT_FALSE(m.Lookup("k", out));
    EXPECT_EQ(m.GetStartPosition(), nullptr);
}

TEST(List, PositionsInsertAndRemove) {
    CListT<int> l;
    POSITION p2 = l.AddTail(2);
    l.AddHead(1);
    l.InsertAfter(p2, 4);
    l.InsertBefore(l.Find(4), 3);
    std::vector<int> seen;
    for (int v : l) seen.push_back(v);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4}));
    l.RemoveAt(p2);
    EXPECT_EQ(l.GetCount(), 3);
    EXPECT_EQ(l.GetAt(l.FindIndex(1)), 3);
    EXPECT_TRUE(l.RemoveValue(4));
    EXPECT_FALSE(l.RemoveValue(9));
    EXPECT_EQ(l.RemoveTail(), 3);
    EXPECT_EQ(l.RemoveHead(), 1);
    EXPECT_TRUE(l.IsEmpty());
}
