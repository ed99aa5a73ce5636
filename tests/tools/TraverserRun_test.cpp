// korvex-run with a traverser 2: a box waiting on an input section is fetched by the car, carried
// along the rail and pushed into the output section its destination names; the model saved in the
// middle of the trip reopens into the same run.
#include <gtest/gtest.h>

#include <string>

#include "common/FileBytes.h"
#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/sections/GLIOSection2.h"
#include "devices/lifting/GLTraverser2.h"
#include "devices/loads/boxes/GLBox.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

namespace {

// The car at the origin with its home at the input section IN (x 2) and the output section OUT
// (x 6) across the rail; a 1.0 x 0.8 box bound for OUT waits on IN.
void BuildTraverserModel(CKorvexDoc& doc) {
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);  // built-in defaults whatever the settings file says
    ScopedUiHost scoped(host);
    int number = 0;
    auto add = [&](CGLElement* e, const CString& name) {
        e->SetDeviceNameEx(name, FALSE);
        e->SetElementNumberOnly(++number);
        e->SetDocument(&doc);
        doc.AddElement(e, TRUE);
    };
    auto* car = new CGLTraverser2;
    add(car, "TRAVERSER_00001");
    car->SetHomeSection("IOSECTION_00002");
    const struct {
        const char* name;
        int mode;
        float x;
    } sections[] = {{"IOSECTION_00002", 0, 2.0f}, {"IOSECTION_00003", 1, 6.0f}};
    for (const auto& s : sections) {
        auto* section = new CGLIOSection2;
        add(section, s.name);
        section->SetMode(s.mode);
        ASSERT_TRUE(car->AddIOSection(section));
        section->SetX(s.x);
    }
    auto* box = new CGLBox;
    add(box, "BOX_00004");
    box->SetLength(1.0f);
    box->SetWidth(0.8f);
    box->SetDestination("IOSECTION_00003");
    ASSERT_TRUE(doc.FindElementByName("IOSECTION_00002")->AcceptLoad(box));
    ASSERT_EQ(car->GetJobList().GetCount(), 1);
    doc.SetRunningNumber(number);
}

}  // namespace

TEST(KorvexRunTraverser, TheCarFetchesTheBoxAndPushesItIntoItsSectionAcrossASave) {
    ScratchDir dir;
    {
        CKorvexDoc doc;
        BuildTraverserModel(doc);
        ASSERT_TRUE(fw::WriteFileBytes(dir.file("car.emu"), doc.SaveToBytes()));
        doc.OnCloseDocument();
    }
    int status = -1;
    RunHostProgram(dir, dir.file("car.emu") + " --seconds 12 --save " + dir.file("mid.emu"), status);
    ASSERT_EQ(status, 0) << ReadBytes(dir.file("err.txt"));
    {
        CKorvexDoc mid;
        ASSERT_TRUE(mid.OnOpenDocument(CString(dir.file("mid.emu").c_str())));
        auto* car = DynamicDownCast<CGLTraverser2>(mid.FindElementByName("TRAVERSER_00001"));
        ASSERT_TRUE(car);
        EXPECT_EQ(car->GetIOSections().GetCount(), 2);
        CGLElement* box = mid.FindElementByName("BOX_00004");
        ASSERT_TRUE(box);
        EXPECT_EQ(box->GetParent(), car) << "the box is on the car at that moment";
        EXPECT_TRUE(car->GetLoad() == box || car->GetCargo().Find(box));
        mid.OnCloseDocument();
    }
    const std::string out =
        RunHostProgram(dir, dir.file("mid.emu") + " --seconds 120 --save " + dir.file("after.emu"), status);
    ASSERT_EQ(status, 0) << ReadBytes(dir.file("err.txt"));
    CKorvexDoc after;
    ASSERT_TRUE(after.OnOpenDocument(CString(dir.file("after.emu").c_str())));
    auto* car = DynamicDownCast<CGLTraverser2>(after.FindElementByName("TRAVERSER_00001"));
    CGLElement* box = after.FindElementByName("BOX_00004");
    ASSERT_TRUE(car && box);
    EXPECT_EQ(box->GetParent(), after.FindElementByName("IOSECTION_00003")) << out;
    EXPECT_TRUE(car->GetCargo().IsEmpty());
    EXPECT_EQ(car->GetLoad(), nullptr);
    EXPECT_EQ(car->GetTraverserState(), CGLTraverser2::AtHome);
    EXPECT_NEAR(car->GetCarriagePosition(), 2.0f, 1e-3);
    after.OnCloseDocument();
}
