// Every element class the program can make opens its property sheet with every text found: no
// "Error Loading String" box, which is what a row shows when its string key has no text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/DocTestSupport.h"
#include "core/GLElement.h"
#include "core/doc/KorvexDoc.h"
#include "fw/RuntimeClassTable.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/PropertyPage.h"
#include "fw/ui/PropertySheet.h"
#include "fw/ui/StringTable.h"

TEST(EveryDeviceSheet, OpensWithEveryTextFound) {
    CHeadlessUiHost ui;
    ScopedUiHost scoped(ui);
    std::vector<std::string> missing;
    int opened = 0;
    for (const CRuntimeClass* rc : fw::ListRuntimeClasses()) {
        if (!rc->m_pfnCreateObject || !rc->IsDerivedFrom(RUNTIME_CLASS(CGLElement))) continue;
        RecordingHost host;
        CKorvexDoc doc;
        doc.SetHost(&host);
        auto* element = static_cast<CGLElement*>(rc->CreateObject());
        element->SetDocument(&doc);
        doc.AddElement(element, TRUE);
        const size_t before = ui.MessageBoxes().size();
        if (element->EditProperties()) ++opened;
        for (size_t i = before; i < ui.MessageBoxes().size(); ++i)
            if (ui.MessageBoxes()[i].text.Find("Error Loading String") >= 0)
                missing.push_back(std::string(rc->m_lpszClassName) + ": " + ui.MessageBoxes()[i].text.str());
        // The rows of the open sheet show their texts too (a row's label, a list's items).
        for (CPropertySheet* sheet : ui.OpenSheets())
            for (int p = 0; p < sheet->GetPageCount(); ++p)
                for (const DialogControl& control : sheet->GetPage(p)->Controls()) {
                    std::vector<CString> texts = control.items;
                    texts.push_back(control.text);
                    for (const CString& text : texts)
                        if (text.Find("Error Loading String") >= 0)
                            missing.push_back(std::string(rc->m_lpszClassName) + " (sheet row): " + text.str());
                }
        element->DestroyProperties();
        doc.OnCloseDocument();
    }
    EXPECT_GT(opened, 100);
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

// Two built-in tables that give one id different texts leave the text to the order the program's
// files start in.
TEST(EveryDeviceSheet, NoTwoTextTablesGiveOneIdDifferentTexts) {
    const std::vector<std::string> conflicts = CStringTable::Instance().ConflictingBuiltInIds();
    EXPECT_TRUE(conflicts.empty()) << ::testing::PrintToString(conflicts);
}
