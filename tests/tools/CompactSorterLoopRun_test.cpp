// A compact sorter loop of two straight pieces with three trays made by tray generation: korvex-run
// turns the trays round it for ten minutes, and the saved model still holds the three trays on the
// two pieces, none lost or doubled.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "common/ExampleModel.h"
#include "common/FileBytes.h"
#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/sorters/GLCompactSorter.h"
#include "devices/vehicles/GLTray.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

namespace {

// A (4 m) -> B (3 m) -> A at 2 m/s, three trays at the rounded pitch 7/3 m.
std::vector<uint8_t> LoopModelBytes() {
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(host);
    CKorvexDoc doc;
    int number = 0;
    auto* a = new CGLCompactSorter;
    auto* b = new CGLCompactSorter;
    a->Init();
    b->Init();
    a->SetLength(4.0f);
    b->SetLength(3.0f);
    AddNumberedElement(doc, number, a, "A", 0.0f, 0.0f);
    AddNumberedElement(doc, number, b, "B", 4.0f, 0.0f);
    for (CGLCompactSorter* p : {a, b}) p->SetDocument(&doc);
    a->SetNextDevice(b);
    b->SetPreviousDevice(a);
    b->SetNextDevice(a);
    a->SetPreviousDevice(b);
    doc.SetRunningNumber(number);
    a->GenerateTrays(1, a, 0.0f, 7.0f / 3.0f, 0.332f, 0.192f);
    doc.SetDeviceLibraryFolder("设备库\\");
    return doc.SaveToBytes();
}

std::vector<CGLElement*> TraysOn(CKorvexDoc& doc, const char* name) {
    std::vector<CGLElement*> trays;
    auto* piece = DynamicDownCast<CGLCompactSorter>(doc.FindElementByName(name));
    EXPECT_TRUE(piece) << name;
    if (!piece) return trays;
    for (CObject* o : *piece->GetChildList()) {
        auto* tray = DynamicDownCast<CGLTray>(o);
        EXPECT_TRUE(tray);
        EXPECT_EQ(tray->GetParent(), piece);
        EXPECT_GE(tray->GetX(), 0.0f);
        EXPECT_LE(tray->GetX(), piece->GetLength());
        trays.push_back(tray);
    }
    return trays;
}

TEST(CompactSorterLoopRun, TenMinutesLeaveTheThreeTraysOnTheLoop) {
    ScratchDir dir;
    ASSERT_TRUE(fw::WriteFileBytes(dir.file("loop.emu"), LoopModelBytes()));
    int status = -1;
    RunHostProgram(dir, dir.file("loop.emu") + " --step 0.0625 --seconds 600 --save " + dir.file("after.emu"), status);
    ASSERT_EQ(status, 0) << ReadBytes(dir.file("err.txt"));

    CHeadlessUiHost ui;
    ScopedUiHost scoped(ui);
    CKorvexDoc after;
    ASSERT_TRUE(after.OnOpenDocument(CString(dir.file("after.emu").c_str())));
    std::vector<CGLElement*> trays = TraysOn(after, "A");
    for (CGLElement* t : TraysOn(after, "B")) trays.push_back(t);
    EXPECT_EQ(trays.size(), 3u);
    EXPECT_EQ(std::set<CGLElement*>(trays.begin(), trays.end()).size(), trays.size());
    int inModel = 0;
    for (CObject* o : after.GetModelList()) inModel += DynamicDownCast<CGLTray>(o) ? 1 : 0;
    EXPECT_EQ(inModel, 3);
    auto* a = DynamicDownCast<CGLCompactSorter>(after.FindElementByName("A"));
    ASSERT_TRUE(a);
    EXPECT_FALSE(a->IsBlocked());
    after.OnCloseDocument();
}

}  // namespace
