// The pairing of a processing machine's input parts with its input sections: the dialog offers the
// parts and input sections not yet paired and changes the machine's pair list at once.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/sections/GLIOSection2.h"
#include "devices/conveyors/sections/InputPartsDlg.h"
#include "devices/loads/pallets/GLPallet.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

namespace {

using D = CInputPartsDlg;

// Entries come in the order shown, and their positions are the indices that UserSelect takes.
std::vector<std::string> Items(const CDialog& dialog, UINT id) {
    std::vector<std::string> items;
    for (int i = 0; i < dialog.GetItemCount(id); ++i) items.push_back(dialog.GetItemText(id, i).str());
    return items;
}

// A pair stores the names of its part and its section as text, not pointers to them, so lists can
// be compared without the elements.
std::vector<std::pair<std::string, std::string>> Pairs(const PartSectionPairList& list) {
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const auto& pair : list) pairs.emplace_back(pair->strPart.str(), pair->strSection.str());
    return pairs;
}

class InputPartsDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui.SetKeyHeld(UiKey::Control, true);
        // Each part goes into the document and also into its part list. The dialog is given only
        // the part list, so a part missing there would not be offered.
        for (const char* name : {"A", "B"}) {
            auto* part = new CGLPallet;
            part->SetDeviceNameEx(name, FALSE);
            part->SetDocument(&doc);
            doc.AddElement(part, TRUE);
            doc.GetPartList().AddTail(part);
        }
    }
    void TearDown() override {
        // The part list holds plain pointers to the parts, so it is emptied before the document is
        // closed.
        doc.GetPartList().RemoveAll();
        doc.OnCloseDocument();
    }
    // A section attached to the machine, in the direction.
    CGLIOSection2& Section(const char* name, int direction) {
        // The vector owns the sections through unique_ptr, so their addresses stay fixed when it
        // grows. The plain pointers in the attached list and the returned reference depend on
        // that. Direction 0 is an input section and 1 an output section.
        auto& section = sections.emplace_back(std::make_unique<CGLIOSection2>());
        section->SetDeviceNameEx(name, FALSE);
        section->SetMode(direction);
        attached.AddTail(section.get());
        return *section;
    }
    // Runs the dialog on the machine's lists; the script works it and closes it.
    void Open(const std::function<void(D&)>& script) {
        D dialog;
        dialog.m_pPartList = &doc.GetPartList();
        dialog.m_pSectionList = &attached;
        dialog.m_pPairList = &pairs;
        // The script must be set before DoModal, which runs it and returns when it has closed the
        // dialog. The cast holds because no other dialog is shown in between. As each call builds
        // a new dialog, only the pair list carries results from one opening to the next.
        ui.ScriptModal([&](CDialog& shown) { script(static_cast<D&>(shown)); });
        dialog.DoModal();
    }
    // The indices count the entries offered at the moment of the call, not the original lists. A
    // failed ASSERT leaves only this helper, and the calling script goes on.
    static void Pair(D& d, int part, int section) {
        ASSERT_TRUE(d.UserSelect(D::IDC_PARTS, part));
        ASSERT_TRUE(d.UserSelect(D::IDC_SECTIONS, section));
        ASSERT_TRUE(d.UserClick(D::IDC_NEW));
    }

    ScratchDir dir;
    CHeadlessUiHost ui;
    ScopedUiHost scope{ui};
    CKorvexDoc doc;
    std::vector<std::unique_ptr<CGLIOSection2>> sections;
    CObList attached;
    PartSectionPairList pairs;
};

}  // namespace

TEST_F(InputPartsDlgTest, PairingEmptiesTheBoxesAndDeletingOffersThePairAgain) {
    Section("IN_1", 0);
    Section("OUT_1", 1);
    Section("IN_2", 0);
    // Expectations inside a script that is never called would pass unnoticed, so the flag proves
    // that it ran.
    bool ran = false;
    Open([&](D& d) {
        ran = true;
        EXPECT_EQ(d.GetTemplateId(), 326u);
        // OUT_1 is attached between the two input sections but is not offered, since its direction
        // is 1.
        EXPECT_EQ(Items(d, D::IDC_SECTIONS), (std::vector<std::string>{"IN_1", "IN_2"}));
        EXPECT_EQ(Items(d, D::IDC_PARTS), (std::vector<std::string>{"A", "B"}));
        EXPECT_EQ(d.GetCurSel(D::IDC_PARTS), -1);
        EXPECT_EQ(d.GetCurSel(D::IDC_SECTIONS), -1);
        EXPECT_TRUE(d.IsControlEnabled(D::IDC_NEW));
        EXPECT_FALSE(d.IsControlEnabled(D::IDC_DELETE));
        ASSERT_EQ(d.GetColumns().size(), 2u);
        EXPECT_EQ(d.GetColumns()[0].text, "入力パーツ");
        EXPECT_EQ(d.GetColumns()[1].text, "インプットセクション");
        EXPECT_EQ(d.GetColumns()[0].width, d.GetListClientWidth() / 2);
        EXPECT_EQ(d.GetColumns()[1].width, d.GetListClientWidth() / 2);
        EXPECT_EQ(d.GetListExtendedStyle() & (D::kFullRowSelect | D::kGridLines), D::kFullRowSelect | D::kGridLines);

        // New with nothing chosen in a box pairs nothing.
        ASSERT_TRUE(d.UserClick(D::IDC_NEW));
        ASSERT_TRUE(d.UserSelect(D::IDC_PARTS, 0));
        ASSERT_TRUE(d.UserClick(D::IDC_NEW));
        EXPECT_TRUE(pairs.empty());

        Pair(d, 0, 0);
        EXPECT_EQ(Pairs(pairs), (std::vector<std::pair<std::string, std::string>>{{"A", "IN_1"}}));
        EXPECT_EQ(Items(d, D::IDC_PARTS), (std::vector<std::string>{"B"}));
        EXPECT_EQ(Items(d, D::IDC_SECTIONS), (std::vector<std::string>{"IN_2"}));
        EXPECT_TRUE(d.IsControlEnabled(D::IDC_DELETE));
        EXPECT_TRUE(d.IsControlEnabled(D::IDC_NEW));
        // The same indices now mean other entries: A and IN_1 have left the boxes, so 0 and 0 pair
        // B with IN_2.
        Pair(d, 0, 0);
        EXPECT_TRUE(Items(d, D::IDC_PARTS).empty());
        EXPECT_TRUE(Items(d, D::IDC_SECTIONS).empty());
        // New needs something left to pair and goes out with both boxes empty. Before, it stayed
        // enabled even with nothing chosen.
        EXPECT_FALSE(d.IsControlEnabled(D::IDC_NEW));
        ASSERT_EQ(d.GetItemCount(D::IDC_PAIRS), 2);
        EXPECT_EQ(d.GetRowText(1, 0), "B");
        EXPECT_EQ(d.GetRowText(1, 1), "IN_2");

        // Delete without a row chosen changes nothing; A's row gives A and its section back.
        ASSERT_TRUE(d.UserClick(D::IDC_DELETE));
        EXPECT_EQ(pairs.size(), 2u);
        ASSERT_TRUE(d.UserSelect(D::IDC_PAIRS, 0));
        ASSERT_TRUE(d.UserClick(D::IDC_DELETE));
        // Only A and IN_1 come back, because B and IN_2 are still held by the remaining row. That
        // row also keeps Delete enabled.
        EXPECT_EQ(Items(d, D::IDC_PARTS), (std::vector<std::string>{"A"}));
        EXPECT_EQ(Items(d, D::IDC_SECTIONS), (std::vector<std::string>{"IN_1"}));
        EXPECT_TRUE(d.IsControlEnabled(D::IDC_NEW));
        EXPECT_TRUE(d.IsControlEnabled(D::IDC_DELETE));
        d.UserClose();
    });
    ASSERT_TRUE(ran);
    // The close box keeps what was done.
    EXPECT_EQ(Pairs(pairs), (std::vector<std::pair<std::string, std::string>>{{"B", "IN_2"}}));

    // The next opening shows the pair and offers the rest; deleting the last row disables Delete.
    Open([&](D& d) {
        EXPECT_EQ(d.GetItemCount(D::IDC_PAIRS), 1);
        EXPECT_EQ(Items(d, D::IDC_PARTS), (std::vector<std::string>{"A"}));
        EXPECT_EQ(Items(d, D::IDC_SECTIONS), (std::vector<std::string>{"IN_1"}));
        EXPECT_TRUE(d.IsControlEnabled(D::IDC_DELETE));
        ASSERT_TRUE(d.UserSelect(D::IDC_PAIRS, 0));
        ASSERT_TRUE(d.UserClick(D::IDC_DELETE));
        EXPECT_FALSE(d.IsControlEnabled(D::IDC_DELETE));
        d.UserClose();
    });
    EXPECT_TRUE(pairs.empty());
}

TEST_F(InputPartsDlgTest, SectionsAreKnownByTheirNames) {
    // Two different sections share one name. As a pair records only the name, pairing one of them
    // counts for both.
    Section("IN", 0);
    Section("IN", 0);
    Open([&](D& d) {
        EXPECT_EQ(Items(d, D::IDC_SECTIONS), (std::vector<std::string>{"IN", "IN"}));
        EXPECT_TRUE(d.IsSectionPaired("IN") == FALSE);
        // Index 1 is part B, so the pair is B with IN. The name is compared with regard to case:
        // "in" does not match.
        Pair(d, 1, 0);
        EXPECT_TRUE(d.IsSectionPaired("IN"));
        EXPECT_FALSE(d.IsSectionPaired("in"));
        EXPECT_TRUE(d.IsPartPaired("B"));
        EXPECT_FALSE(d.IsPartPaired("A"));
        d.UserClose();
    });
    Open([&](D& d) {
        // A single pair takes both sections of that name out of the box, although only one was
        // chosen. Part A is left without a partner.
        EXPECT_TRUE(Items(d, D::IDC_SECTIONS).empty());
        EXPECT_EQ(Items(d, D::IDC_PARTS), (std::vector<std::string>{"A"}));
        // No free input section: New stays disabled; the pair can still be deleted.
        EXPECT_FALSE(d.IsControlEnabled(D::IDC_NEW));
        EXPECT_TRUE(d.IsControlEnabled(D::IDC_DELETE));
        d.UserClose();
    });
}
