// The multiple-copy dialog: its unit labels, the count's range, OK while something is selected,
// and the counts and spacings it hands its caller, pasted as the views' multiple copy pastes them.
#include <gtest/gtest.h>

#include <vector>

#include "common/DocTestSupport.h"
#include "common/FirstFlowModel.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "fw/Archive.h"
#include "fw/ui/DataExchange.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "view/DeviceCopyDlg.h"

namespace {

using D = CDeviceCopyDlg;

// Drives the copy dialog without a screen. Each test sets the selection, gives the UI host a
// script and calls DoModal, which runs the script while the dialog is open; the answers are then
// read from the dialog object. The fixture builds a small flow model for each test and closes the
// document in TearDown, while the hosts still exist.
class DeviceCopyDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui.SetKeyHeld(UiKey::Control, true);
        doc.SetHost(&host);
        BuildFirstFlowModel(doc);  // PALLET_SOURCE_00001, CONVEYER_00002..4, PART_SINK_00005
    }
    void TearDown() override { doc.OnCloseDocument(); }
    CGLElement* Named(const char* name) { return doc.FindElementByName(name); }

    // The order matters: scopedUi is built from ui, and destruction runs backwards, so doc goes
    // before the hosts.
    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scopedUi{ui};
    RecordingHost host;
    CKorvexDoc doc;
};

TEST_F(DeviceCopyDlgTest, OpensWithTheDocumentsUnitAndOneCopyAndOkOnlyWithASelection) {
    doc.SetUnitCodes(0, 0, 0);  // mm
    for (bool selected : {false, true}) {
        // Makes sure the false pass has nothing selected, whatever building the model or the pass
        // before left behind.
        doc.ClearSelection();
        if (selected) doc.SelectElement(Named("CONVEYER_00003"));
        D dlg(&doc);
        // Has to be set before DoModal. Capturing by reference works because the script runs
        // within this pass.
        ui.ScriptModal([&](CDialog& d) {
            for (UINT id : {UINT(D::IDC_UNIT_X), UINT(D::IDC_UNIT_Y), UINT(D::IDC_UNIT_Z)})
                EXPECT_EQ(d.GetDlgItemText(id), "mm");
            EXPECT_EQ(d.GetDlgItemText(D::IDC_COUNT), "1");
            EXPECT_EQ(d.IsControlEnabled(IDOK), selected);
            d.UserClick(IDCANCEL);
        });
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(dlg.m_pCurrent, selected ? Named("CONVEYER_00003") : nullptr);
    }
    doc.SetUnitCodes(2, 0, 0);  // m
    D dlg(&doc);
    ui.ScriptModal([](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(D::IDC_UNIT_X), "m");
        d.UserClick(IDCANCEL);
    });
    dlg.DoModal();
}

TEST_F(DeviceCopyDlgTest, TheCountRunsFromOneTo999) {
    doc.SelectElement(Named("CONVEYER_00003"));
    // Built by a function from the two limits, so the test fixes 1 and 999 but not the wording.
    const CString range = DataExchangeIntRangeMessage(1, 999);
    struct Case {
        const char* typed;
        bool refused;
    };
    // Both sides of each limit: 0 and 1, 999 and 1000.
    for (const Case& c : {Case{"0", true}, Case{"1000", true}, Case{"999", false}, Case{"1", false}}) {
        SCOPED_TRACE(c.typed);
        // The host keeps the boxes of earlier cases, so each case counts from here.
        const size_t boxes = ui.MessageBoxes().size();
        D dlg(&doc);
        int result = 0;
        ui.ScriptModal([&](CDialog& d) {
            d.UserSetText(D::IDC_COUNT, c.typed);  // read back at once: a bad count is told now
            d.UserClick(IDOK);  // a refused count keeps the dialog open: the host cancels it
        });
        result = dlg.DoModal();
        EXPECT_EQ(result, c.refused ? IDCANCEL : IDOK);
        // Refused on the typing and again on OK.
        const size_t told = ui.MessageBoxes().size() - boxes;
        EXPECT_EQ(told, c.refused ? 2u : 0u);
        if (told) {
            EXPECT_EQ(ui.MessageBoxes().back().text, range);
        }
    }
}

TEST_F(DeviceCopyDlgTest, CountAndSpacingsPasteTheCopiesSideBySide) {
    doc.SetUnitCodes(0, 0, 0);  // mm
    CGLElement* source = Named("CONVEYER_00003");
    // Taken before any paste: the copies of all three cases are measured from this point.
    const float x0 = source->GetX(), y0 = source->GetY(), z0 = source->GetZ();
    struct Case {
        UINT edit;
        float dx, dy, dz;  // metres per copy along the model's axes
    };
    for (const Case& c : {Case{D::IDC_INTERVAL_X, 2, 0, 0}, Case{D::IDC_INTERVAL_Y, 0, 2, 0},
                          Case{D::IDC_INTERVAL_Z, 0, 0, 2}}) {
        SCOPED_TRACE(c.edit);
        // The last pasted copy is still selected after a case; without this the next case would
        // not copy source alone.
        doc.ClearSelection();
        doc.SelectElement(source);
        D dlg(&doc);
        ui.ScriptModal([&](CDialog& d) {
            d.UserSetText(D::IDC_COUNT, "3");
            d.UserSetText(c.edit, "2000");
            d.UserLeaveControl(c.edit);
            d.UserClick(IDOK);
        });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        ASSERT_EQ(dlg.m_nCount, 3);
        const float spacing[3] = {dlg.m_fIntervalX, dlg.m_fIntervalY, dlg.m_fIntervalZ};
        // Only one edit was filled, so the sum serves all three cases; the positions below show
        // whether the spacing reached the right axis.
        EXPECT_FLOAT_EQ(spacing[0] + spacing[1] + spacing[2], 2000.0f);

        // What the views' multiple copy does with the answer.
        CArchive out;
        // Copied once, ahead of the pastes, since each paste moves the selection to the new copy.
        doc.CopySelection(out);
        const std::vector<uint8_t> bytes = out.TakeBuffer();
        // 2000 mm becomes 2 m, the unit of the expected offsets.
        const float mx = float(doc.LengthFromDisplayUnit(dlg.m_fIntervalX));
        const float my = float(doc.LengthFromDisplayUnit(dlg.m_fIntervalY));
        const float mz = float(doc.LengthFromDisplayUnit(dlg.m_fIntervalZ));
        for (int i = 1; i <= dlg.m_nCount; ++i) {
            // Reading uses an archive up, so each copy gets a new one over the same bytes. Offsets
            // count from the source: the copies lie 2, 4 and 6 m away.
            CArchive in(bytes);
            doc.PasteCopyAtOffset(in, mx * float(i), my * float(i), mz * float(i));
            // Fatal, as GetHead below needs a selected element.
            ASSERT_EQ(doc.GetSelectedCount(), 1);
            auto* copy = static_cast<CGLElement*>(doc.GetSelection().GetHead());
            EXPECT_NE(copy, source);
            EXPECT_NEAR(copy->GetX(), x0 + c.dx * float(i), 1e-4);
            EXPECT_NEAR(copy->GetY(), y0 + c.dy * float(i), 1e-4);
            EXPECT_NEAR(copy->GetZ(), z0 + c.dz * float(i), 1e-4);
        }
    }
}

}  // namespace
