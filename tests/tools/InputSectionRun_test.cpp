// korvex-run with a stacker crane whose floor-1 input section, added by its command, takes the
// pallets a source line brings and announces each one to the crane.
#include <gtest/gtest.h>

#include <string>

#include "common/CraneFlowModel.h"
#include "common/FileBytes.h"
#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "core/ConnectElements.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/conveyors/sections/GLInputSection.h"
#include "devices/cranes/GLCrane.h"
#include "devices/loads/sources/GLPalletSource.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

// The section is not constructed here but comes from the crane's own document command. The inner
// scope builds, saves and closes the model, korvex-run takes it from the file, and the run's
// result is opened in a fresh document, so the section checked at the end has been through two
// saves.
TEST(KorvexRunInputSection, ASectionAddedByCommandTakesTheLinesPalletsAndIsSavedWithTheCrane) {
    ScratchDir dir;
    CString sectionName;
    {
        CKorvexDoc doc;
        CHeadlessUiHost host;
        host.SetKeyHeld(UiKey::Control, true);
        ScopedUiHost scoped(host);
        doc.SetMaxStep(0.0625);
        int number = 0;
        auto* crane = new CGLCrane;
        AddCraneFlowCrane(doc, crane, number, "CRANE_00001");
        // The counter goes to the document before the command and is read back after it, so the
        // source and the conveyor number on from whatever the section took.
        doc.SetRunningNumber(number);
        CCommandTable commands;
        doc.AddDocumentCommands(commands);
        // The command is given no crane as an argument; the selection is what names it.
        doc.SelectElement(crane);
        ASSERT_TRUE(commands.Execute(33093));
        auto* section = DynamicDownCast<CGLInputSection>(doc.GetModelList().GetTail());
        ASSERT_TRUE(section);
        // The name is copied out of the scope because the section itself belongs to a document
        // that is closed before the run.
        sectionName = section->GetName();
        number = doc.GetRunningNumber();
        CGLPalletSource* source = AddCraneFlowSource(doc, number);
        CGLConveyer* feed = AddCraneFlowConveyor(doc, number, 3.3f, 0.8f, 0.3f);
        ConnectElements(source, feed, 0, 0, 0);
        ConnectElements(feed, section, 0, 0, 0);
        doc.SetRunningNumber(number);
        ASSERT_TRUE(fw::WriteFileBytes(dir.file("in.emu"), doc.SaveToBytes()));
        doc.OnCloseDocument();
    }
    // Starting at -1 makes the check below fail if the run never reports a status.
    int status = -1;
    const std::string out =
        RunHostProgram(dir, dir.file("in.emu") + " --step 0.0625 --seconds 150 --save " + dir.file("after.emu"), status);
    ASSERT_EQ(status, 0) << ReadBytes(dir.file("err.txt"));

    // The saved model holds the section where the crane placed it; the run names it.
    CKorvexDoc after;
    ASSERT_TRUE(after.OnOpenDocument(CString(dir.file("after.emu").c_str())));
    auto* section = DynamicDownCast<CGLInputSection>(after.FindElementByName(sectionName));
    ASSERT_TRUE(section) << out;
    EXPECT_TRUE(DynamicDownCast<CGLCrane>(section->GetParent()));
    EXPECT_NEAR(section->GetX(), 1.3f, 1e-4);
    EXPECT_NEAR(section->GetZ(), 0.8f, 1e-4);
    EXPECT_NE(out.find(sectionName.str()), std::string::npos) << out;
    after.OnCloseDocument();
}
