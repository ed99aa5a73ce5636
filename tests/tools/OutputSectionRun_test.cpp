// korvex-run with an output section that lowers each pallet of a line on its lift before it hands it
// on: the pallets pass the section to the sink, and the saved model keeps the lift.
#include <gtest/gtest.h>

#include <string>

#include "common/CraneFlowModel.h"
#include "common/FileBytes.h"
#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "core/ConnectElements.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/conveyors/sections/GLOutputSection.h"
#include "devices/loads/sources/GLPalletSource.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

TEST(KorvexRunOutputSection, PalletsPassTheLiftToTheSinkAndTheLiftIsSaved) {
    ScratchDir dir;
    {
        CKorvexDoc doc;
        CHeadlessUiHost host;
        host.SetKeyHeld(UiKey::Control, true);
        ScopedUiHost scoped(host);
        doc.SetMaxStep(0.0625);
        int number = 0;
        CGLPalletSource* source = AddCraneFlowSource(doc, number);
        CGLConveyer* feed = AddCraneFlowConveyor(doc, number, 3.3f, 0.3f, 0.3f);
        ++number;
        auto* section = new CGLOutputSection(2.0f, 0.0f, 0.3f, "OUTPUT_SECTION", number, &doc, nullptr);
        section->SetAction(1);
        section->Reset();
        doc.AddElement(section, TRUE);
        CGLConveyer* away = AddCraneFlowConveyor(doc, number, 0.7f, 0.3f, 0.3f);
        CGLPartSink* sink = AddCraneFlowSink(doc, number, -1.0f, 0.3f);
        ConnectElements(source, feed, 0, 0, 0);
        ConnectElements(feed, section, 0, 0, 0);
        ConnectElements(section, away, 0, 0, 0);
        ConnectElements(away, sink, 0, 0, 0);
        doc.SetRunningNumber(number);
        ASSERT_TRUE(fw::WriteFileBytes(dir.file("in.emu"), doc.SaveToBytes()));
        doc.OnCloseDocument();
    }
    int status = -1;
    const std::string out =
        RunHostProgram(dir, dir.file("in.emu") + " --step 0.0625 --seconds 200 --save " + dir.file("after.emu"), status);
    ASSERT_EQ(status, 0) << ReadBytes(dir.file("err.txt"));

    // One pallet a minute: those made by 150 s have passed the lift (2.4 s down, 2 s of process
    // time, 2.4 s up again) and reached the sink.
    const size_t made = out.find(" loads made, ");
    ASSERT_NE(made, std::string::npos) << out;
    const size_t start = out.rfind(' ', made - 1) + 1;
    const int madeCount = std::stoi(out.substr(start, made - start));
    const int reached = std::stoi(out.substr(made + 13));
    EXPECT_GE(reached, 3) << out;
    EXPECT_LE(reached, madeCount) << out;

    CKorvexDoc after;
    ASSERT_TRUE(after.OnOpenDocument(CString(dir.file("after.emu").c_str())));
    auto* section = DynamicDownCast<CGLOutputSection>(after.FindElementByName("OUTPUT_SECTION"));
    ASSERT_TRUE(section);
    EXPECT_EQ(section->GetAction(), 1);
    EXPECT_LE(section->GetCarriagePosition(), 0.5f);
    EXPECT_GE(section->GetCarriagePosition(), 0.02f);
    after.OnCloseDocument();
}
