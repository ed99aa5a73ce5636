// Every element class the program can make opens its property sheet with every text found: no
// "Error Loading String" box or row, which is what a row shows when its id has no text, no row
// that shows its string key (IDS_...) in place of its text, and no shown row without a label. Opening a sheet and closing it without
// a change leaves the model unchanged.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "common/DocTestSupport.h"
#include "core/GLCube.h"
#include "core/GLElement.h"
#include "core/doc/KorvexDoc.h"
#include "fw/RuntimeClassTable.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/PropertyPage.h"
#include "fw/ui/PropertySheet.h"
#include "fw/ui/StringTable.h"
#include "propsheet/GeneralDialog.h"
#include "view/KorvexView.h"

namespace {

// Calls the visit with a fresh document holding one element of every class the element factory
// makes, the element selected, and the headless host the sheets open in.
void ForEveryElementClass(const std::function<void(const CRuntimeClass*, CKorvexDoc&, CGLElement*)>& visit) {
    for (const CRuntimeClass* rc : fw::ListRuntimeClasses()) {
        if (!rc->m_pfnCreateObject || !rc->IsDerivedFrom(RUNTIME_CLASS(CGLElement))) continue;
        RecordingHost host;
        CKorvexDoc doc;
        doc.SetHost(&host);
        auto* element = static_cast<CGLElement*>(rc->CreateObject());
        element->SetDocument(&doc);
        doc.AddElement(element, TRUE);
        visit(rc, doc, element);
        element->DestroyProperties();
        doc.OnCloseDocument();
    }
}

// Rows of the lift-table station, the movable rack, the product source and the sorter sections that
// have a key and no text of their own: they show the key.
const std::set<std::string> kKeysWithoutText = {
    "IDS_ARM_MOVE_TIME", "IDS_SIDEBAR_LENGTH", "IDS_SIDEBAR_HEIGHT", "IDS_SIDEBAR_WIDHT", "IDS_DANDUMI",
    "IDS_DANBARASI", "IDS_TUMITUKE_COUNT", "IDS_DESIDE_TIME", "IDS_RACK_MOVE_SPEED", "IDS_RACK_COUNT1",
    "IDS_RACK2", "IDS_UN_LOADING_POSITION", "IDS_INSIDE_INOUT", "IDS_OUTSIDE_INOUT", "IDS_RACK_TYPE",
    "IDS_SINGLE", "IDS_DOUBLE", "IDS_LEVELCOUNT", "IDS_FLOOR_ID", "IDS_AREA_ID", "IDS_LEVEL_ID",
    "IDS_DISABLE_HEIGHT_UP", "IDS_ATTACH_SIDE", "IDS_WORKER_INVEST", "IDS_CONVEYER_INVEST",
    "IDS_AUTOMODE", "IDS_DAIHSA", "IDS_CONTAINER", "IDS_MULTIPALLET", "IDS_USE_PALLET", "IDS_NOT_USE",
    "IDS_PALLET_ENGLISH"};

// What a row shows that is not its text: the table's fallback or a string key.
bool ShowsNoText(const CString& text) {
    if (text.Find(CStringTable::kMissingPrefix) >= 0 || text.Find("Error Loading String") >= 0) return true;
    if (text.Find("IDS_") < 0) return false;
    CString key = text;
    key.TrimRight();
    return kKeysWithoutText.count(key.str()) == 0;
}

// The shown rows of the element sheet's own pages that have no label.
void AddUnlabelledRows(const std::string& name, const CGeneralDialog& sheet, std::vector<std::string>& missing) {
    auto check = [&](const char* page, int row, int shown, const CString& label) {
        if (shown && label.IsEmpty()) missing.push_back(name + " (" + page + " row " + std::to_string(row) + "): no label");
    };
    const CGeneralDialogPage2& dims = sheet.m_dimensionPage;
    for (int r = 1; r <= CGeneralDialogPage2::kRows; ++r) check("dimension", r, dims.m_bDimShown[r], dims.m_strDimLabel[r]);
    const CGeneralDialogPage3List& colors = sheet.m_colorFormPage;
    for (int r = 1; r <= 8; ++r) check("colour", r, colors.m_bColorShown[r], colors.m_strColorLabel[r]);
    for (int r = 1; r <= 5; ++r) check("form check", r, colors.m_bFormCheckShown[r], colors.m_strFormCheckLabel[r]);
    const CGeneralDialogPage4& params = sheet.m_parameterPage;
    for (int r = 1; r <= 18; ++r) check("parameter", r, params.m_bParamShown[r], params.m_strParamLabel[r]);
    for (int r = 1; r <= 6; ++r) check("check", r, params.m_bCheckShown[r], params.m_strCheckLabel[r]);
    for (int g = 1; g <= 3; ++g) check("choice group", g, params.m_bSelectShown[g], params.m_strSelectTitle[g]);
    for (int i = 1; i <= 11; ++i) check("choice", i, params.m_bChoiceShown[i], params.m_strChoiceLabel[i]);
}

} // namespace

TEST(EveryDeviceSheet, OpensWithEveryTextFound) {
    CHeadlessUiHost ui;
    ScopedUiHost scoped(ui);
    std::vector<std::string> missing;
    int opened = 0;
    ForEveryElementClass([&](const CRuntimeClass* rc, CKorvexDoc&, CGLElement* element) {
        const std::string name = rc->m_lpszClassName;
        const size_t before = ui.MessageBoxes().size();
        if (element->EditProperties()) ++opened;
        for (size_t i = before; i < ui.MessageBoxes().size(); ++i)
            if (ShowsNoText(ui.MessageBoxes()[i].text)) missing.push_back(name + ": " + ui.MessageBoxes()[i].text.str());
        // Every page of the open sheet, shown as a person opens it tab by tab: a row's label, a
        // list's items, a button's caption.
        for (CPropertySheet* sheet : ui.OpenSheets()) {
            if (auto* general = dynamic_cast<CGeneralDialog*>(sheet)) AddUnlabelledRows(name, *general, missing);
            for (int p = 0; p < sheet->GetPageCount(); ++p) {
                sheet->SetActivePage(p);
                for (const DialogControl& control : sheet->GetPage(p)->Controls()) {
                    std::vector<CString> texts = control.items;
                    texts.push_back(control.text);
                    for (const CString& text : texts)
                        if (ShowsNoText(text))
                            missing.push_back(name + " (" + sheet->GetPage(p)->GetCaption().str() + "): " + text.str());
                }
            }
        }
    });
    EXPECT_GT(opened, 100);
    std::string listed;
    for (const std::string& m : missing) listed += m + "\n";
    EXPECT_TRUE(missing.empty()) << missing.size() << " rows\n" << listed;
}

// The 属性 command opens a sheet that is left open; the model changes only when the sheet writes a
// change back. Cancelled, or confirmed as it was opened, it leaves no "*" in the title.
TEST(EveryDeviceSheet, SheetOpenedAndClosedWithoutAChangeLeavesTheModelUnchanged) {
    CHeadlessUiHost ui;
    ScopedUiHost scoped(ui);
    std::vector<std::string> changed;
    int sheets = 0;
    ForEveryElementClass([&](const CRuntimeClass* rc, CKorvexDoc& doc, CGLElement* element) {
        const std::string name = rc->m_lpszClassName;
        CKorvexView view;
        view.SetDocument(&doc);
        doc.ClearSelection();
        doc.SelectElement(element);
        const struct {
            const char* how;
            std::function<void(CPropertySheet&)> close;
        } closings[] = {
            {"opened", [](CPropertySheet&) {}},
            {"cancelled", [](CPropertySheet& s) { s.PressCancel(); }},
            {"confirmed unchanged", [](CPropertySheet& s) { s.PressOK(); }},
        };
        for (const auto& closing : closings) {
            doc.SetModifiedFlag(FALSE);
            const size_t before = ui.OpenSheets().size();
            view.OnEditProperties();
            if (ui.OpenSheets().size() <= before) return;  // a sheet shown modally, or none
            CPropertySheet* sheet = ui.OpenSheets().back();
            if (closing.how == closings[0].how) ++sheets;
            if (doc.IsModified()) changed.push_back(name + ": opening");
            closing.close(*sheet);
            if (doc.IsModified()) changed.push_back(name + ": " + closing.how);
            element->DestroyProperties();
        }
    });
    EXPECT_GT(sheets, 100);
    EXPECT_TRUE(changed.empty()) << changed.size() << "\n" << ::testing::PrintToString(changed);
}

// Changing a row and confirming still marks the model changed.
TEST(EveryDeviceSheet, ConfirmingAChangedRowMarksTheModelChanged) {
    CHeadlessUiHost ui;
    ScopedUiHost scoped(ui);
    RecordingHost host;
    CKorvexDoc doc;
    doc.SetHost(&host);
    auto* element = new CGLCube;
    element->SetDocument(&doc);
    doc.AddElement(element, TRUE);
    doc.SelectElement(element);
    CKorvexView view;
    view.SetDocument(&doc);
    doc.SetModifiedFlag(FALSE);
    view.OnEditProperties();
    ASSERT_FALSE(ui.OpenSheets().empty());
    CPropertySheet* sheet = ui.OpenSheets().back();
    EXPECT_FALSE(doc.IsModified());
    sheet->SetActivePage(1);
    CPropertyPage* page = sheet->GetPage(1);
    for (const DialogControl& control : page->Controls())
        if (control.kind == ControlKind::Edit && control.visible) {
            page->UserSetText(control.id, "2.5");
            break;
        }
    ASSERT_TRUE(page->IsModified());
    sheet->PressOK();
    EXPECT_TRUE(doc.IsModified());
    element->DestroyProperties();
    doc.OnCloseDocument();
}

// Two built-in tables that give one id different texts leave the text to the order the program's
// files start in.
TEST(EveryDeviceSheet, NoTwoTextTablesGiveOneIdDifferentTexts) {
    const std::vector<std::string> conflicts = CStringTable::Instance().ConflictingBuiltInIds();
    EXPECT_TRUE(conflicts.empty()) << ::testing::PrintToString(conflicts);
}
