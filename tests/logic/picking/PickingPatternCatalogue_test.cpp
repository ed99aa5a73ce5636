// The picking pattern catalogue's record, its defaults, and the column map that readers of batch
// files take from the model's catalogues (directly and through the shortage router's request key).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "fw/Archive.h"
#include "fw/StringArrayObject.h"
#include "fw/ui/HeadlessUiHost.h"
#include "logic/jobs/GLHojyuuFusokuJRRouter.h"
#include "logic/picking/GLPickingPatternCatalogue.h"
#include "logic/jobs/JobInfo.h"
#include "logic/picking/PickingColumnMap.h"
#include "propsheet/GeneralDialog.h"
#include "logic/picking/PickingPatternInfo.h"

namespace {

// Makes a record that the caller owns: the tests give it to AddPattern or, when they write it
// themselves, hold it in a smart pointer. idColumn counts from 1, while the column map counts from
// 0, so 7 here becomes 6 there.
CPickingPatternInfo* Pattern(const char* id, int itemCount, int idColumn) {
    auto* p = new CPickingPatternInfo;
    p->SetName(id);
    p->m_nItemMaxCount = itemCount;
    p->m_nColID = idColumn;
    p->m_strComment = CString("about ") + id;
    return p;
}

class CatalogueTest : public ::testing::Test {
protected:
    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scope{ui};
    // Declared after the UI host and its scope, so it is destroyed before them; TearDown closes it
    // earlier still, while the host is in place.
    CKorvexDoc doc;
    int number = 0;

    void SetUp() override { ui.SetKeyHeld(UiKey::Control, true); }
    void TearDown() override { doc.OnCloseDocument(); }

    // Names and numbers the element, ties it to the document and then adds it. The same pointer
    // comes back, so a test can chain AddPattern. The order of the calls is the order the
    // catalogues are searched in.
    template <class E>
    E* Add(E* element, const char* name) {
        element->SetDeviceNameEx(name, FALSE);
        element->SetElementNumberOnly(++number);
        element->SetDocument(&doc);
        doc.AddElement(element, TRUE);
        return element;
    }
};

TEST_F(CatalogueTest, TheRecordHoldsTheVersionAndThePatternsWithTheirClass) {
    CGLPickingPatternCatalogue catalogue;
    catalogue.AddPattern(Pattern("P1", 18, 1));
    catalogue.AddPattern(Pattern("P2", 20, 4));
    CArchive out;
    catalogue.Serialize(out);

    // The expected record is built by hand. The qualified call writes the base class part alone;
    // version 1, the count and the two patterns follow.
    CArchive expected;
    catalogue.CGLElement::Serialize(expected);
    expected << int32_t(1);
    expected.WriteCount(2);
    std::unique_ptr<CPickingPatternInfo> p1(Pattern("P1", 18, 1)), p2(Pattern("P2", 20, 4));
    expected.WriteObject(p1.get());
    expected.WriteObject(p2.get());
    EXPECT_EQ(out.GetBuffer(), expected.GetBuffer());

    // Read at another version, the patterns come back in order and replace those held.
    CArchive other;
    catalogue.CGLElement::Serialize(other);
    other << int32_t(5);
    other.WriteCount(2);
    other.WriteObject(p1.get());
    other.WriteObject(p2.get());
    CGLPickingPatternCatalogue read;
    // Held before the read, so a load that appended would end with three patterns instead of two.
    read.AddPattern(Pattern("OLD", 18, 1));
    CArchive in(other.TakeBuffer());
    read.Serialize(in);
    EXPECT_TRUE(in.IsAtEnd());
    ASSERT_EQ(read.GetPatterns().GetCount(), 2);
    CPickingPatternInfo found;
    EXPECT_EQ(read.FindPattern("P2", &found), 1);
    EXPECT_EQ(found.m_nItemMaxCount, 20);
    EXPECT_EQ(found.m_strComment, "about P2");
    EXPECT_EQ(read.FindPattern("OLD", &found), 0);
    // Writing again gives the first record byte for byte, so the 5 that was read is not kept: the
    // catalogue writes version 1.
    CArchive again;
    read.Serialize(again);
    EXPECT_EQ(again.GetBuffer(), out.GetBuffer());
}

TEST_F(CatalogueTest, ANewCatalogueHasItsDefaults) {
    CGLPickingPatternCatalogue catalogue;
    EXPECT_FLOAT_EQ(catalogue.GetLength(), 1.0f);
    EXPECT_FLOAT_EQ(catalogue.GetWidth(), 1.0f);
    EXPECT_FLOAT_EQ(catalogue.GetHeight(), 0.5f);
    EXPECT_FLOAT_EQ(catalogue.GetColor1Red(), 0.5f);
    EXPECT_FLOAT_EQ(catalogue.GetColor2Green(), 0.8f);
    EXPECT_EQ(catalogue.ApplyProperties(), 1);
    ASSERT_EQ(catalogue.EditProperties(), 1);
    ASSERT_NE(catalogue.GetPropertySheet(), nullptr);
    EXPECT_EQ(catalogue.GetPropertySheet()->GetTitle(), "Picking Pattern Catalogue parameters");
}

TEST_F(CatalogueTest, TheColumnMapComesFromTheFirstCatalogueThatHoldsThePattern) {
    Add(new CGLPickingPatternCatalogue, "CAT1")->AddPattern(Pattern("P2", 20, 7));
    Add(new CGLPickingPatternCatalogue, "CAT2")->AddPattern(Pattern("P2", 30, 9));
    int map[kPickingColumnCount];
    // A marker outside the range of real columns shows which entries the call leaves alone.
    for (int& m : map) m = 99;
    CPickingPatternInfo* pattern = nullptr;
    LoadPickingColumnMap("P2", pattern, map, &doc);
    ASSERT_NE(pattern, nullptr);
    EXPECT_EQ(pattern->m_nItemMaxCount, 20);
    // Entry 0 is the ID column less one, 7 - 1 = 6. Entries 5 to 7 keep the marker. From entry 18
    // on, the value is the item count plus the distance from 18: entry 18 gives 20 and entry 27
    // gives 29. CAT2 would have given 8 and 30 instead.
    const std::vector<int> expected = {6, 1, 2, 3, 4, 99, 99, 99, 8, 9, 10, 11, 12, 13,
                                       14, 15, 16, 17, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29};
    EXPECT_EQ(std::vector<int>(map, map + kPickingColumnCount), expected);

    // An unknown pattern: the record goes and the map is the identity.
    LoadPickingColumnMap("P9", pattern, map, &doc);
    EXPECT_EQ(pattern, nullptr);
    for (int i = 0; i < kPickingColumnCount; ++i) EXPECT_EQ(map[i], i);
}

TEST_F(CatalogueTest, TheShortageRouterKeysARequestByTheColumnMapOfItsOwnPattern) {
    // The catalogue's P1 has changed to 20 items since the request took its copy of 10.
    Add(new CGLPickingPatternCatalogue, "CAT")->AddPattern(Pattern("P1", 20, 1));
    auto* router = Add(new CGLHojyuuFusokuJRRouter, "ROUTER");
    CJobInfo request;
    CStringArray row;
    // Each cell's text is its own index, so the key tells which column was read.
    for (int i = 0; i < 30; ++i) row.Add(FormatString("C%d", i));
    request.m_pRecord = std::make_unique<CStringArrayObject>(row);
    // The request owns this copy. Its count of 10 turns entry 22 into 10 + (22 - 18) = 14; the
    // catalogue's 20 would give C24.
    request.m_pPickingPattern.reset(Pattern("P1", 10, 1));
    // Entry 22 of the map: the item count 10, then 3 columns on.
    EXPECT_EQ(router->GetRequestKey(&request), "C14");
    // A pattern no catalogue holds keys the same way.
    request.m_pPickingPattern->SetName("P7");
    EXPECT_EQ(router->GetRequestKey(&request), "C14");
    // A request without a pattern: the identity.
    request.m_pPickingPattern.reset();
    EXPECT_EQ(router->GetRequestKey(&request), "C22");
}

}  // namespace
