#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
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

// The order and the look-ups hold at every size the map passes through, with short keys and keys
// too long to sit inside a text, for the default table and for other table sizes: entries are
// added, set again (which keeps their place), removed and added back (which makes them newest),
// and finally removed one by one while the map is walked.
TEST(StringMap, OrderAndLookupHoldAtEverySize) {
    struct Case {
        int count;
        uint32_t tableSize;
    };
    const Case cases[] = {{1, 17}, {8, 17}, {9, 17}, {40, 17}, {300, 17}, {12, 1}, {30, 3}, {60, 1031}};
    for (const Case& c : cases) {
        SCOPED_TRACE("count " + std::to_string(c.count) + ", table " + std::to_string(c.tableSize));
        CMapStringToString m;
        m.InitHashTable(c.tableSize);
        auto keyOf = [](int i) {
            return i % 2 ? "K" + std::to_string(i) : "A_KEY_LONGER_THAN_ANY_SHORT_TEXT_" + std::to_string(i);
        };
        // key -> (value, when it was last added)
        std::map<std::string, std::pair<std::string, int>> model;
        int clock = 0;
        auto set = [&](const std::string& key, const std::string& value) {
            m.SetAt(key.c_str(), value.c_str());
            auto it = model.find(key);
            if (it == model.end()) model[key] = {value, clock++};
            else it->second.first = value;
        };
        for (int i = 0; i < c.count; ++i) set(keyOf(i), "v" + std::to_string(i));
        for (int i = 0; i < c.count; i += 4) set(keyOf(i), "again" + std::to_string(i));
        for (int i = 1; i < c.count; i += 3) {
            EXPECT_TRUE(m.RemoveKey(keyOf(i).c_str()));
            model.erase(keyOf(i));
        }
        for (int i = 1; i < c.count; i += 6) set(keyOf(i), "back" + std::to_string(i));

        ASSERT_EQ(m.GetCount(), int(model.size()));
        for (int i = 0; i < c.count; ++i) {
            const std::string key = keyOf(i);
            CString value;
            const auto it = model.find(key);
            ASSERT_EQ(m.Lookup(key.c_str(), value), it != model.end()) << key;
            if (it != model.end()) {
                EXPECT_EQ(value.str(), it->second.first) << key;
            }
        }
        EXPECT_FALSE(m.Contains("K-absent"));

        // Buckets ascending, the most recently added first within a bucket.
        std::vector<std::string> expected;
        for (const auto& [key, entry] : model) expected.push_back(key);
        std::sort(expected.begin(), expected.end(), [&](const std::string& a, const std::string& b) {
            const uint32_t ba = OldFrameworkStringHash(a.c_str()) % c.tableSize;
            const uint32_t bb = OldFrameworkStringHash(b.c_str()) % c.tableSize;
            return ba != bb ? ba < bb : model[a].second > model[b].second;
        });
        std::vector<std::string> walked;
        CString key, value;
        for (POSITION p = m.GetStartPosition(); p;) {
            m.GetNextAssoc(p, key, value);
            walked.push_back(key.str());
        }
        EXPECT_EQ(walked, expected);

        // Removing the entry just read does not disturb the walk.
        size_t visited = 0;
        for (POSITION p = m.GetStartPosition(); p;) {
            m.GetNextAssoc(p, key, value);
            ASSERT_LT(visited, expected.size());
            EXPECT_EQ(key.str(), expected[visited++]);
            EXPECT_TRUE(m.RemoveKey(key));
        }
        EXPECT_EQ(visited, expected.size());
        EXPECT_TRUE(m.IsEmpty());
        EXPECT_EQ(m.GetStartPosition(), nullptr);
        // An emptied map fills again from the start.
        m.SetAt("again", "1");
        EXPECT_EQ(m.GetCount(), 1);
        EXPECT_TRUE(m.Contains("again"));
    }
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

namespace {

template <class T>
std::vector<T> Forward(const CListT<T>& l) {
    std::vector<T> out;
    for (POSITION p = l.GetHeadPosition(); p;) out.push_back(l.GetNext(p));
    return out;
}

template <class T>
std::vector<T> Backward(const CListT<T>& l) {
    std::vector<T> out;
    for (POSITION p = l.GetTailPosition(); p;) out.push_back(l.GetPrev(p));
    return {out.rbegin(), out.rend()};
}

} // namespace

// Values added, inserted and removed in a fixed pseudo-random mix, against a vector that does
// the same: order both ways, count, and every position kept stays on its own value while others
// come and go (nodes taken again from the list's free ones).
TEST(List, KeepsOrderAndPositionsWhileNodesAreReused) {
    for (int blockSize : {1, 2, 10, 0 /* default */}) {
        SCOPED_TRACE(blockSize);
        CListT<CString> l = blockSize ? CListT<CString>(blockSize) : CListT<CString>();
        std::vector<std::pair<POSITION, CString>> model;  // in list order
        unsigned seed = 12345;
        auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
        for (int step = 0; step < 3000; ++step) {
            const CString value = FormatString("v%d", step);
            const unsigned what = next() % 7;
            if (what < 2 || model.empty()) {
                model.emplace_back(l.AddTail(value), value);
            } else if (what == 2) {
                model.insert(model.begin(), {l.AddHead(value), value});
            } else if (what == 3) {
                const size_t at = next() % model.size();
                model.insert(model.begin() + long(at) + 1, {l.InsertAfter(model[at].first, value), value});
            } else if (what == 4) {
                const size_t at = next() % model.size();
                model.insert(model.begin() + long(at), {l.InsertBefore(model[at].first, value), value});
            } else if (what == 5) {
                EXPECT_EQ(l.RemoveHead(), model.front().second);
                model.erase(model.begin());
            } else {
                const size_t at = next() % model.size();
                l.RemoveAt(model[at].first);
                model.erase(model.begin() + long(at));
            }
            if (step % 500 == 499) l.RemoveAll(), model.clear();
        }
        ASSERT_EQ(l.GetCount(), int(model.size()));
        std::vector<CString> expected;
        for (auto& [pos, value] : model) {
            EXPECT_EQ(l.GetAt(pos), value);
            expected.push_back(value);
        }
        EXPECT_EQ(Forward(l), expected);
        EXPECT_EQ(Backward(l), expected);

        // A copy and an assignment hold the same values in their own nodes.
        CListT<CString> copy = l;
        CListT<CString> assigned;
        assigned.AddTail("old");
        assigned = l;
        l.RemoveAll();
        l.AddTail("fresh");
        EXPECT_EQ(Forward(copy), expected);
        EXPECT_EQ(Forward(assigned), expected);
        EXPECT_EQ(Forward(l), std::vector<CString>{"fresh"});
    }
}

// A queue that one value at a time passes through, as loads pass a conveyor.
TEST(List, QueueThroughOneNode) {
    CObList queue;
    struct Item : CObject {};
    Item objects[3];
    for (int round = 0; round < 100; ++round) {
        queue.AddTail(&objects[round % 3]);
        if (round % 2) queue.AddTail(&objects[(round + 1) % 3]);
        EXPECT_EQ(queue.RemoveHead(), &objects[round % 3]);
        if (round % 2) {
            EXPECT_EQ(queue.RemoveTail(), &objects[(round + 1) % 3]);
        }
        EXPECT_TRUE(queue.IsEmpty());
        EXPECT_EQ(queue.GetHeadPosition(), nullptr);
        EXPECT_EQ(queue.GetTailPosition(), nullptr);
    }
}
