// An element deleted while its property sheet is open takes the sheet with it, and with it the
// pages that only the element's own class knows of.
#include <gtest/gtest.h>

#include <functional>

#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "custom/ksv/GLKSVMachine.h"
#include "custom/kvt/GLKVTSorterController.h"
#include "devices/lifting/GLTraverser.h"
#include "devices/stations/GLDePalletizingStation.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "propsheet/GeneralDialog.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// Nonzero when memory nothing points at is found (always 0 without the leak checker).
int FindLeaks() {
#if defined(__SANITIZE_ADDRESS__)
    return __lsan_do_recoverable_leak_check();
#else
    return 0;
#endif
}

class DeletedElementSheetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui.SetKeyHeld(UiKey::Control, true);
        doc.SetUndoLimit(0);
    }
    void TearDown() override { doc.OnCloseDocument(); }

    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scopedUi{ui};
    CKorvexDoc doc;
};

}  // namespace

TEST_F(DeletedElementSheetsTest, TheOwnPagesOfAnOpenSheetGoWithTheElement) {
    const struct {
        const char* name;
        std::function<CGLElement*()> make;
    } kinds[] = {
        {"DE_PALLETIZING_STATION_00001", [] { return new CGLDePalletizingStation; }},
        {"KSV_MACHINE_00001", [] { return new CGLKSVMachine; }},
        {"KVT_SORTER_CONTROLLER_00001", [] { return new CGLKVTSorterController; }},
        {"TRAVERSER_00001", [] { return new CGLTraverser; }},
    };
    const int leaksBefore = FindLeaks();
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        CGLElement* element = kind.make();
        element->SetDeviceNameEx(kind.name, FALSE);
        element->SetDocument(&doc);
        doc.AddElement(element, TRUE);
        ASSERT_EQ(element->EditProperties(), 1);
        CGeneralDialog* sheet = element->GetPropertySheet();
        ASSERT_NE(sheet, nullptr);
        EXPECT_GT(sheet->GetPageCount(), 1);
        doc.RemoveElement(element, 1);
        EXPECT_EQ(doc.FindElementByName(kind.name), nullptr);
        EXPECT_TRUE(ui.OpenSheets().empty());
    }
    // Whatever the checker found before is found again; only a new finding is ours.
    if (leaksBefore == 0) {
        EXPECT_EQ(FindLeaks(), 0);
    }
}
