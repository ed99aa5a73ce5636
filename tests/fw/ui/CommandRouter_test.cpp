// Ids that no entry names reach the router of a command table, in routing order.
#include <gtest/gtest.h>

#include <vector>

#include "fw/ui/CommandTable.h"

namespace {

TEST(CommandTable, RouterTakesIdsWithoutEntriesInRoutingOrder) {
    std::vector<int> codes;
    std::vector<UINT> routed;
    int frameRuns = 0, documentRuns = 0;
    CCommandTable frame, document;
    frame.Add(40500, "frame item", [&] { ++frameRuns; });
    frame.Add(32777, "delete", [&] { ++frameRuns; });
    document.Add(32777, "delete", [&] { ++documentRuns; });
    // The document's router takes 40000..40999 (greying 40998) and refuses every other id.
    document.SetRouter([&](UINT id, int code, CCmdUI* ui) -> BOOL {
        if (id < 40000 || id > 40999) return FALSE;
        codes.push_back(code);
        if (code == 0) routed.push_back(id);
        if (code == -1 && ui) {
            EXPECT_TRUE(ui->m_bEnabled);  // a routed item starts enabled
            if (id == 40998) ui->Enable(FALSE);
            ui->SetCheck(1);
        }
        return TRUE;
    });
    frame.SetFirst(&document);

    // An entry of the document comes before its router and before the frame.
    EXPECT_TRUE(frame.Execute(32777));
    EXPECT_EQ(documentRuns, 1);
    EXPECT_EQ(frameRuns, 0);
    EXPECT_TRUE(codes.empty());

    // The router's range: state first, then the command; the frame's own 40500 is not reached.
    CCmdUI ui = frame.Update(40123);
    EXPECT_TRUE(ui.m_bEnabled);
    EXPECT_EQ(ui.m_nCheck, 1);
    EXPECT_TRUE(frame.Execute(40123));
    EXPECT_TRUE(frame.Execute(40500));
    EXPECT_EQ(frameRuns, 0);
    EXPECT_EQ(routed, (std::vector<UINT>{40123, 40500}));
    EXPECT_EQ(codes, (std::vector<int>{-1, -1, 0, -1, 0}));

    // A disabled routed item does not run; ids the router refuses go on to the frame or nowhere.
    EXPECT_FALSE(frame.Update(40998).m_bEnabled);
    EXPECT_FALSE(frame.Execute(40998));
    EXPECT_EQ(routed.size(), 2u);
    EXPECT_FALSE(frame.Update(41000).m_bEnabled);
    EXPECT_FALSE(frame.Execute(41000));

    // Without the document the frame's own entry answers.
    frame.SetFirst(nullptr);
    EXPECT_TRUE(frame.Execute(40500));
    EXPECT_EQ(frameRuns, 1);
}

}  // namespace
