// The model index: entries that stay put, and look-ups by name and number among elements that
// share them, as they are filed, renamed, unfiled and erased.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/GLElement.h"
#include "core/doc/ModelIndex.h"
#include "fw/String.h"

namespace {

// Elements outside any document: renaming one does not refile it, the test does.
std::unique_ptr<CGLElement> MakeElement(const std::string& name, int number) {
    auto e = std::make_unique<CGLElement>();
    e->SetDeviceNameEx(CString(name.c_str()), FALSE);
    e->SetElementNumberOnly(number);
    return e;
}

// Enters an element as the document does for a model element.
void FileAsModel(CModelIndex& index, CGLElement* e) {
    CModelIndex::Entry& entry = index.Get(e);
    entry.model = reinterpret_cast<POSITION>(e);
    index.FileKeys(e, entry);
}

} // namespace

TEST(ModelIndex, ElementsSharingANameOrNumberAnswerMostRecentlyFiledFirst) {
    CModelIndex index;
    auto a = MakeElement("SAME", 7), b = MakeElement("SAME", 7), c = MakeElement("SAME", 7);
    for (CGLElement* e : {a.get(), b.get(), c.get()}) FileAsModel(index, e);

    EXPECT_EQ(index.FindByName("SAME"), c.get());
    EXPECT_EQ(index.FindByNumber(7), c.get());
    EXPECT_EQ(index.FindByName("SAME", c.get()), b.get());
    EXPECT_EQ(index.FindByNumber(7, c.get()), b.get());
    EXPECT_EQ(index.FindByName("same"), nullptr);
    EXPECT_EQ(index.FindByNumber(8), nullptr);

    // Out of the middle, then the newest, then the oldest of a chain.
    index.Erase(b.get());
    EXPECT_EQ(index.FindByName("SAME", c.get()), a.get());
    index.Erase(c.get());
    EXPECT_EQ(index.FindByName("SAME"), a.get());
    EXPECT_EQ(index.FindByNumber(7), a.get());
    EXPECT_EQ(index.Find(c.get()), nullptr);
    index.Erase(a.get());
    EXPECT_EQ(index.FindByName("SAME"), nullptr);
    EXPECT_EQ(index.FindByNumber(7), nullptr);
    EXPECT_EQ(index.Size(), 0u);

    // Erasing an element twice, or one never entered, changes nothing.
    index.Erase(a.get());
    FileAsModel(index, b.get());
    index.Erase(c.get());
    EXPECT_EQ(index.FindByName("SAME"), b.get());
}

TEST(ModelIndex, ARenamedElementIsFoundUnderItsNewKeysOnceRefiled) {
    CModelIndex index;
    auto a = MakeElement("A", 1), b = MakeElement("B", 2);
    FileAsModel(index, a.get());
    FileAsModel(index, b.get());

    // Until refiled, the old keys no longer answer (the element does not hold them now) and the
    // new ones do not answer yet.
    a->SetDeviceNameEx("B", FALSE);
    a->SetElementNumberOnly(2);
    EXPECT_EQ(index.FindByName("A"), nullptr);
    EXPECT_EQ(index.FindByName("B"), b.get());
    EXPECT_EQ(index.FindByNumber(1), nullptr);
    EXPECT_EQ(index.FindByNumber(2), b.get());

    index.RefileKeys(a.get());
    EXPECT_EQ(index.FindByName("B"), a.get());
    EXPECT_EQ(index.FindByNumber(2), a.get());
    EXPECT_EQ(index.FindByName("B", a.get()), b.get());
    EXPECT_EQ(index.Find(a.get())->name, "B");
    EXPECT_EQ(index.Find(a.get())->number, 2);

    // Unfiled twice (taken off the lists, then erased) is the same as once.
    CModelIndex::Entry* entry = index.Find(b.get());
    index.UnfileKeys(b.get(), *entry);
    index.UnfileKeys(b.get(), *entry);
    EXPECT_EQ(index.FindByName("B"), a.get());
    EXPECT_EQ(index.FindByName("B", a.get()), nullptr);
    index.Erase(b.get());
    EXPECT_EQ(index.FindByNumber(2), a.get());

    // An element not in the model is not filed by a refile.
    auto loose = MakeElement("LOOSE", 3);
    index.Get(loose.get());
    index.RefileKeys(loose.get());
    EXPECT_EQ(index.FindByName("LOOSE"), nullptr);
    EXPECT_EQ(index.FindByNumber(3), nullptr);
}

// Many elements filed, renamed and erased in turn, across many blocks of entries and with erased
// entries used again: every look-up answers as a plain walk over the filed elements would.
TEST(ModelIndex, LookupsAgreeWithAWalkOverTheFiledElements) {
    CModelIndex index;
    index.Reserve(500);
    std::vector<std::unique_ptr<CGLElement>> elements;
    std::vector<CGLElement*> filed;  // oldest first
    auto expectedByName = [&](const std::string& name, CGLElement* except) -> CGLElement* {
        for (auto e = filed.rbegin(); e != filed.rend(); ++e)
            if (*e != except && index.Find(*e)->name == name && (*e)->GetName().str() == name) return *e;
        return nullptr;
    };
    auto expectedByNumber = [&](int number, CGLElement* except) -> CGLElement* {
        for (auto e = filed.rbegin(); e != filed.rend(); ++e)
            if (*e != except && index.Find(*e)->number == number && (*e)->GetElementNumber() == number) return *e;
        return nullptr;
    };
    auto erase = [&](size_t at) {
        index.Erase(filed[at]);
        filed.erase(filed.begin() + long(at));
    };

    unsigned seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    for (int step = 0; step < 6000; ++step) {
        const unsigned what = next() % 10;
        if (what < 5 || filed.empty()) {
            elements.push_back(MakeElement(FormatString("E_%d", int(next() % 40)).str(), int(next() % 60) - 5));
            FileAsModel(index, elements.back().get());
            filed.push_back(elements.back().get());
        } else if (what < 8) {
            erase(next() % filed.size());
        } else {
            // Renamed; refiled only every other time (a stale entry meanwhile).
            CGLElement* e = filed[next() % filed.size()];
            e->SetDeviceNameEx(FormatString("E_%d", int(next() % 40)), FALSE);
            e->SetElementNumberOnly(int(next() % 60) - 5);
            if (next() % 2) {
                // Filed again (as the newest) only when its keys changed.
                const CModelIndex::Entry& was = *index.Find(e);
                const bool changed = was.name != e->GetName().str() || was.number != e->GetElementNumber();
                index.RefileKeys(e);
                if (changed) {
                    filed.erase(std::find(filed.begin(), filed.end(), e));
                    filed.push_back(e);
                }
            }
        }
        if (step % 50 != 0) continue;
        ASSERT_EQ(index.Size(), filed.size());
        CGLElement* except = filed.empty() ? nullptr : filed[next() % filed.size()];
        for (int k = 0; k < 40; ++k) {
            const std::string name = FormatString("E_%d", k).str();
            ASSERT_EQ(index.FindByName(name), expectedByName(name, nullptr)) << step << " " << name;
            ASSERT_EQ(index.FindByName(name, except), expectedByName(name, except)) << step << " " << name;
            const int number = int(next() % 70) - 10;
            ASSERT_EQ(index.HoldsNameOrNumber(name, number),
                      expectedByName(name, nullptr) || expectedByNumber(number, nullptr))
                << step << " " << name << " " << number;
        }
        for (int number = -5; number < 55; ++number) {
            ASSERT_EQ(index.FindByNumber(number), expectedByNumber(number, nullptr)) << step << " " << number;
            ASSERT_EQ(index.FindByNumber(number, except), expectedByNumber(number, except)) << step << " " << number;
        }
    }
    EXPECT_GT(elements.size(), 2000u);

    // Entries keep their addresses while others come and go.
    CGLElement* kept = filed.front();
    CModelIndex::Entry* entry = index.Find(kept);
    for (int i = 0; i < 3000; ++i) {
        elements.push_back(MakeElement("MORE", 100000 + i));
        FileAsModel(index, elements.back().get());
    }
    EXPECT_EQ(index.Find(kept), entry);

    index.Clear();
    EXPECT_EQ(index.Size(), 0u);
    EXPECT_EQ(index.FindByName("MORE"), nullptr);
    EXPECT_EQ(index.Find(kept), nullptr);
}

// Names of every length around the eight-byte words the name keys are made of, differing from one
// another in a single byte anywhere (the last one, one past a word, one with the top bit set) or
// only in their length: each is found as itself and as no other.
TEST(ModelIndex, NamesDifferingInOneByteOrInLengthAreFoundEachAsItself) {
    CModelIndex index;
    std::vector<std::unique_ptr<CGLElement>> elements;
    std::vector<std::string> names;
    for (size_t length = 1; length <= 25; ++length) {
        const std::string base(length, 'P');
        names.push_back(base);
        for (size_t at : {size_t(0), length / 2, length - 1}) {
            std::string changed = base;
            changed[at] = 'Q';
            names.push_back(changed);
            changed[at] = '\xE9';
            names.push_back(changed);
        }
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    for (size_t i = 0; i < names.size(); ++i) {
        elements.push_back(MakeElement(names[i], int(i) + 1));
        FileAsModel(index, elements.back().get());
    }
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(index.FindByName(names[i]), elements[i].get()) << names[i];
        EXPECT_EQ(index.FindByName(names[i], elements[i].get()), nullptr) << names[i];
    }
    EXPECT_EQ(index.FindByName(std::string(26, 'P')), nullptr);
    EXPECT_EQ(index.FindByName(std::string(8, 'P') + '\0'), nullptr);
    EXPECT_EQ(index.FindByName(""), nullptr);
}
