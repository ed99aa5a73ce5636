// The records of the two replenishment controllers (the floor-storage and the digital-picking
// one): placed from their menu rows, stored as the element's record, their version and their
// links, and reopened linked to the same elements.
#include "PradolDocFixture.h"
#include "custom/pradol/PradolDPController.h"
#include "custom/pradol/PradolHiraokiController.h"
#include "custom/pradol/PradolMan.h"
#include "fw/Archive.h"
#include "fw/ui/CommandTable.h"
#include "propsheet/GeneralDialog.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// Adds nothing to the shared fixture and just gives these tests a suite name of their own.
class ReplenishmentRecordTest : public PradolDocFixture {};

// Goes the way of a user: menu row, click in the model, link, save and reopen. The record is
// compared before the link is added, since afterwards its link map is no longer empty.
TEST_F(ReplenishmentRecordTest, MenuRowsPlaceControllersWhoseRecordsReopenLinked) {
    struct Case {
        UINT row;
        const char* prefix;
    };
    CCommandTable commands;
    m_doc.AddDocumentCommands(commands);
    auto* worker = Add(new CPradolMan, "PICKING_MAN_00001");
    std::vector<CString> names;
    for (const Case& c : {Case{33050, "DP_CONTROLLER_"}, Case{33052, "HIRAOKI_CONTROLLER_"}}) {
        SCOPED_TRACE(c.prefix);
        // Executing the row only begins the placement. The element is put in the model by the
        // click, so the end of the model list may be taken as the new controller only after that.
        ASSERT_TRUE(commands.Execute(c.row));
        EXPECT_TRUE(commands.Update(c.row).m_bEnabled);
        EXPECT_TRUE(m_doc.IsPlacementPending());
        m_doc.OnPlacementClick();
        // The records name the element base, so the class is asked of the object itself.
        auto* controller = dynamic_cast<CPradolController*>(m_doc.GetModelList().GetTail());
        ASSERT_NE(controller, nullptr);
        // Just the prefix is compared, as the document adds the rest of the name; the full name is
        // kept for the search after reopening.
        EXPECT_EQ(controller->GetName().Left(int(strlen(c.prefix))), CString(c.prefix));

        // Without links: the element's record, version 1 and an empty link map, nothing else.
        CArchive bare;
        controller->Serialize(bare);
        CArchive expected;
        controller->CGLElement::Serialize(expected);
        expected << int32_t(1);
        expected.WriteCount(0);
        EXPECT_EQ(bare.GetBuffer(), expected.GetBuffer());

        // Linked from the controller's side alone; the check after reopening expects the worker to
        // hold the link back as well.
        controller->AddNamedLink2(worker);
        // The order matters: index 0 is the DP controller and index 1 the floor-storage one, as
        // the casts at the end assume.
        names.push_back(controller->GetName());
    }

    const std::string path = m_scratch.file("controllers.emu");
    ASSERT_TRUE(m_doc.OnSaveDocument(path.c_str()));
    CKorvexDoc reopened;
    reopened.SetLogSettings(&m_logSettings);
    ASSERT_TRUE(reopened.OnOpenDocument(path.c_str()));
    CGLElement* man = reopened.FindElementByName("PICKING_MAN_00001");
    ASSERT_NE(man, nullptr);
    for (const CString& name : names) {
        SCOPED_TRACE(name.str());
        CGLElement* controller = reopened.FindElementByName(name);
        ASSERT_NE(controller, nullptr);
        // The links must point to the worker of the reopened document, so they are compared with
        // man, which was looked up there.
        void* linked = nullptr;
        EXPECT_TRUE(controller->GetNamedLinks2().Lookup("PICKING_MAN_00001", linked));
        EXPECT_EQ(linked, man);
        EXPECT_TRUE(man->GetNamedLinks2().Lookup(name.c_str(), linked));
        EXPECT_EQ(linked, controller);
    }
    EXPECT_NE(dynamic_cast<CPradolDPController*>(reopened.FindElementByName(names[0])), nullptr);
    EXPECT_NE(dynamic_cast<CPradolHiraokiController*>(reopened.FindElementByName(names[1])), nullptr);

    // Saved again, the model is the same byte for byte.
    const std::string again = m_scratch.file("again.emu");
    // Saving the reopened model finds what a check of single fields would miss: any value lost or
    // changed in reading shows up as a difference between the two files.
    ASSERT_TRUE(reopened.OnSaveDocument(again.c_str()));
    // Binary mode keeps line-end translation from changing the bytes that are compared.
    std::ifstream a(path, std::ios::binary), b(again, std::ios::binary);
    const std::string first((std::istreambuf_iterator<char>(a)), std::istreambuf_iterator<char>());
    const std::string second((std::istreambuf_iterator<char>(b)), std::istreambuf_iterator<char>());
    EXPECT_EQ(first, second);
    reopened.OnCloseDocument();
}

TEST_F(ReplenishmentRecordTest, SheetsOfferTheirModes) {
    struct Case {
        CPradolController* controller;
        const char* title;
        std::vector<std::string> forms;
    };
    // Both controllers are made before the first pass, so they stand in the document together. The
    // forms are listed by form number.
    for (const Case& c : {Case{Add(new CPradolDPController, "DP_CONTROLLER_00001"), "DP Controller", {"Normal", "Simple"}},
                          Case{Add(new CPradolHiraokiController, "HIRAOKI_CONTROLLER_00001"), "Hiraoki Controller",
                               {"通常功能", "扩展功能"}}}) {
        SCOPED_TRACE(c.title);
        ASSERT_EQ(c.controller->EditProperties(), 1);
        CGeneralDialog* sheet = c.controller->GetPropertySheet();
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->GetTitle(), c.title);
        std::vector<std::string> forms;
        for (const CString& item : sheet->m_colorFormPage.m_formItems) forms.push_back(item.str());
        EXPECT_EQ(forms, c.forms);
        EXPECT_EQ(sheet->m_dimensionPage.m_strDimLabel[1], "高度");
        EXPECT_EQ(sheet->m_dimensionPage.m_strDimLabel[2], "长度");
        EXPECT_EQ(sheet->m_dimensionPage.m_strDimLabel[3], "宽度");
        EXPECT_EQ(sheet->m_colorFormPage.m_strFormCheckLabel[2], "显示");
        // A second call brings the same sheet forward.
        EXPECT_EQ(c.controller->EditProperties(), 1);
        // The same pointer proves that no second sheet was made.
        EXPECT_EQ(c.controller->GetPropertySheet(), sheet);
        // Closes this controller's sheet before the next one is opened.
        c.controller->DestroyProperties();
    }
}

}  // namespace
