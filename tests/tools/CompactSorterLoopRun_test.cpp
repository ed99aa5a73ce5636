// A compact sorter loop of two straight pieces with three trays made by tray generation: korvex-run
// turns the trays round it for ten minutes, and the saved model still holds the three trays on the
// two pieces, none lost or doubled. A loop through an up-curve and an upright piece, with an input
// and an output section, runs and reopens the same way.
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
#include "devices/conveyors/sorters/GLSorterInputSection.h"
#include "devices/conveyors/sorters/GLSorterOutputSection.h"
#include "devices/conveyors/sorters/GLUpCurveCompactSorter.h"
#include "devices/conveyors/sorters/GLVerticalCompactSorter.h"
#include "devices/vehicles/GLTray.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

namespace {

// A (4 m) -> B (3 m) -> A at 2 m/s, three trays at the rounded pitch 7/3 m.
std::vector<uint8_t> LoopModelBytes() {
    CHeadlessUiHost host;
    // Control is held while the elements are made so that they take the built-in defaults and not
    // those of a settings file; otherwise the model could differ between machines.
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
    // Both directions of each link are set by hand, and B leads back to A, which closes the ring.
    a->SetNextDevice(b);
    b->SetPreviousDevice(a);
    b->SetNextDevice(a);
    a->SetPreviousDevice(b);
    doc.SetRunningNumber(number);
    // The pitch is the loop length, 4 + 3 = 7 m, shared by three trays, about 2.333 m. The pieces
    // must have their lengths and links by now, since the trays are laid out along the loop.
    a->GenerateTrays(1, a, 0.0f, 7.0f / 3.0f, 0.332f, 0.192f);
    doc.SetDeviceLibraryFolder("设备库\\");
    return doc.SaveToBytes();
}

// Collects the trays in one piece's child list and checks each on the way: its parent must be that
// same piece, and its position must lie on the piece, both ends included. A name that finds no
// compact sorter fails the test and gives an empty list.
std::vector<CGLElement*> TraysOn(CKorvexDoc& doc, const char* name) {
    std::vector<CGLElement*> trays;
    auto* piece = DynamicDownCast<CGLCompactSorter>(doc.FindElementByName(name));
    EXPECT_TRUE(piece) << name;
    // The ASSERT macros return without a value and cannot be used in a function that returns one,
    // so the null case leaves by hand.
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

// 600 s at 0.0625 s are 9600 steps. At 2 m/s an unhindered tray covers 1200 m, about 171 laps of
// the 7 m loop, so each handover between the pieces is repeated many times.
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
    // A set drops repeated pointers, so equal sizes mean that no tray is listed twice, for example
    // by both A and B during a handover.
    EXPECT_EQ(std::set<CGLElement*>(trays.begin(), trays.end()).size(), trays.size());
    // The model list is counted apart from the pieces: a tray that dropped out of a child list but
    // stayed in the model would give 2 above and 3 here.
    int inModel = 0;
    for (CObject* o : after.GetModelList()) inModel += DynamicDownCast<CGLTray>(o) ? 1 : 0;
    EXPECT_EQ(inModel, 3);
    auto* a = DynamicDownCast<CGLCompactSorter>(after.FindElementByName("A"));
    ASSERT_TRUE(a);
    EXPECT_FALSE(a->IsBlocked());
    after.OnCloseDocument();
}

// A (4 m) -> up-curve U (90 degrees, 0.75 m) -> upright V (2 m) -> A, three trays; A has a conveyor
// input at 1 m turned by 45 degrees and an output at 3 m. *trays: how many trays the generation made.
std::vector<uint8_t> ShapedLoopModelBytes(size_t* trays) {
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(host);
    CKorvexDoc doc;
    int number = 0;
    auto* a = new CGLCompactSorter;
    auto* u = new CGLUpCurveCompactSorter;
    auto* v = new CGLVerticalCompactSorter;
    a->Init();
    u->Init();
    v->Init();
    a->SetLength(4.0f);
    u->SetLength(0.0f);
    v->SetLength(2.0f);
    v->SetHeight(0.0f);
    AddNumberedElement(doc, number, a, "A", 0.0f, 0.0f);
    AddNumberedElement(doc, number, u, "U", 4.0f, 0.0f);
    AddNumberedElement(doc, number, v, "V", 4.75f, 0.0f);
    CGLCompactSorter* loop[] = {a, u, v};
    for (int i = 0; i < 3; ++i) {
        loop[i]->SetDocument(&doc);
        // The modulo closes the ring: for i = 2 the next index is 3 % 3 = 0, so V leads back to A.
        loop[i]->SetNextDevice(loop[(i + 1) % 3]);
        loop[(i + 1) % 3]->SetPreviousDevice(loop[i]);
    }
    doc.SetRunningNumber(number);
    CString name;
    int n = doc.MakeUniqueName(CGLSorterInputSection::kNamePrefix, name);
    auto* in = new CGLSorterInputSection(1.0f, 0.0f, 0.0f, name, n, &doc, a);
    // The section is entered in two places, the document's model and A's list of input sections;
    // the test looks for it in both after reopening.
    doc.AddNewElement(in);
    a->AddInputSection(in);
    in->SetSheetMode(CGLSorterInputSection::kConveyorInput);
    in->SetInputAngle(45.0f);
    // Mode and angle are set first and then applied together; the reopened section must show the
    // 45 degrees as its input angle and as its rotation about Y.
    in->ApplyProperties();
    n = doc.MakeUniqueName(CGLSorterOutputSection::kNamePrefix, name);
    auto* out = new CGLSorterOutputSection(3.0f, 0.0f, 0.0f, name, n, &doc, a);
    doc.AddNewElement(out);
    a->AddOutputSection(out);
    // The length is asked of the finished loop, not added up by hand as for the flat one, because
    // the up-curve was given length 0 and its share of the path is not a plain number here.
    const float loopLength = a->GetLoopLength();
    a->GenerateTrays(1, a, 0.0f, loopLength / 3.0f, 0.332f, 0.192f);
    *trays = 0;
    // Counts the trays really present in the model, so the caller can compare with what was made
    // and need not assume exactly three.
    for (CObject* o : doc.GetModelList()) *trays += DynamicDownCast<CGLTray>(o) ? 1 : 0;
    doc.SetDeviceLibraryFolder("设备库\\");
    return doc.SaveToBytes();
}

TEST(CompactSorterLoopRun, ALoopThroughTheUpCurveAndTheUprightPieceKeepsTraysAndSections) {
    ScratchDir dir;
    size_t made = 0;
    ASSERT_TRUE(fw::WriteFileBytes(dir.file("shaped.emu"), ShapedLoopModelBytes(&made)));
    // Without this lower bound a generation that made no tray would still pass the later
    // comparison, as 0 equals 0.
    ASSERT_GE(made, 3u);
    int status = -1;
    RunHostProgram(dir, dir.file("shaped.emu") + " --step 0.0625 --seconds 120 --save " + dir.file("after.emu"), status);
    ASSERT_EQ(status, 0) << ReadBytes(dir.file("err.txt"));

    CHeadlessUiHost ui;
    ScopedUiHost scoped(ui);
    CKorvexDoc after;
    ASSERT_TRUE(after.OnOpenDocument(CString(dir.file("after.emu").c_str())));
    auto* u = DynamicDownCast<CGLUpCurveCompactSorter>(after.FindElementByName("U"));
    auto* v = DynamicDownCast<CGLVerticalCompactSorter>(after.FindElementByName("V"));
    ASSERT_TRUE(u && v);
    // The builder never sets the curve angle, so this checks the 90 degrees the piece has of
    // itself, after a save, a run and a second save.
    EXPECT_FLOAT_EQ(u->GetCurveAngle(), 90.0f);
    EXPECT_FLOAT_EQ(v->GetHeight(), 0.0f);
    size_t trays = 0;
    // The up-curve and the upright piece are compact sorters too, so the same helper checks their
    // trays against the length each piece reports.
    for (const char* piece : {"A", "U", "V"}) trays += TraysOn(after, piece).size();
    EXPECT_EQ(trays, made);
    auto* a = DynamicDownCast<CGLCompactSorter>(after.FindElementByName("A"));
    ASSERT_TRUE(a);
    EXPECT_FALSE(a->IsBlocked());
    ASSERT_EQ(a->GetInputSections().GetCount(), 1);
    ASSERT_EQ(a->GetOutputSections().GetCount(), 1);
    auto* in = DynamicDownCast<CGLSorterInputSection>(a->GetInputSections().GetHeadCargo());
    ASSERT_TRUE(in);
    // The parent must be the reopened A itself, which shows that the link between section and
    // piece was restored along with the list entry.
    EXPECT_EQ(in->GetParent(), a);
    EXPECT_EQ(in->GetInputMode(), CGLSorterInputSection::kConveyorInput);
    EXPECT_FLOAT_EQ(in->GetInputAngle(), 45.0f);
    EXPECT_FLOAT_EQ(in->GetYRotation(), 45.0f);
    EXPECT_TRUE(after.IsInModel(in));
    after.OnCloseDocument();
}

}  // namespace
