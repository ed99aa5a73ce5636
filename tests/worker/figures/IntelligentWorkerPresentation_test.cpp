// The intelligent worker as the planner meets it: placed from the device menu, saved and opened,
// its record in both layouts, the sheet, both parameter lists, the class defaults, the undo
// snapshot, copies with and without its two references, the 3DS model and the camera point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "common/DocTestSupport.h"
#include "core/GL3DSGraphic.h"
#include "core/GLElementParamProperty.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "core/doc/AddDeviceTable.h"
#include "fw/Archive.h"
#include "propsheet/GeneralDialog.h"
#include "worker/figures/GLAnimateMan2.h"
#include "worker/figures/GLAnimateMan2Links.h"
#include "worker/WorkerTestSupport.h"

namespace {

// Checks what a planner does with an intelligent worker by building it in the fixture's document
// and comparing what comes out on the far side of each route: archive, file, sheet, parameter
// list, defaults file, snapshot or copy. Workers and plain elements are added to one document
// under a shared running number, so references between them can be made and followed. Scenarios
// with a pick source record it by calling GetEntrySpace on an idle worker, while the stored target
// is set directly. Archive scenarios set the header flag by hand, and reader and writer must agree
// on it.
class IntelligentWorkerModelTest : public WorkerRunFixture {
protected:
    CGLAnimateMan2* AddMan(const char* name = "IM1") {
        auto* man = new CGLAnimateMan2;
        man->SetDeviceNameEx(name, FALSE);
        man->SetElementNumberOnly(++number);
        man->SetDocument(&doc);
        return Add(man);
    }
    // A bare element is enough to serve as pick source or target here, since these scenarios only
    // follow the pointer. It draws from the same counter as AddMan, so the numbers in one test
    // stay distinct.
    CGLElement* AddPlain(const char* name) {
        auto* e = new CGLElement;
        e->SetDeviceNameEx(name, FALSE);
        e->SetElementNumberOnly(++number);
        e->SetDocument(&doc);
        return Add(e);
    }
    // The list holds untyped pointers and the cast is unchecked, so it may contain nothing but
    // parameter entries. The names are copied out and stay usable after DeleteParameterList; the
    // list itself is left as it was.
    static std::vector<CString> Names(const CPtrList& list) {
        std::vector<CString> names;
        for (void* p : list) names.push_back(static_cast<CGLElementParamProperty*>(p)->GetName());
        return names;
    }
    static std::vector<uint8_t> Store(CGLAnimateMan2* man, bool current = true) {
        CArchive out;
        out.m_bVersionHeader = current;
        man->Serialize(out);
        return out.TakeBuffer();
    }
};

// Getters cover only some fields, so the read worker is written once more and the two byte streams
// compared: a value lost or changed on reading shows up there even if no getter is checked for it.
TEST_F(IntelligentWorkerModelTest, TheRecordRoundTripsByteForByteWithItsReferences) {
    auto* man = AddMan();
    CGLElement* source = AddPlain("SRC");
    CGLElement* target = AddPlain("DST");
    man->SetFigureForm(2);
    man->SetUniformScale(1.5f);
    man->SetBoxXPosn(0.1f), man->SetBoxYPosn(0.2f), man->SetBoxZPosn(0.3f);
    man->SetPickTime(2.0f);
    man->SetTargetSelectType(2);
    man->SetDataFileName("walk.dat");
    man->SetStoredTarget(target);
    man->GetEntrySpace(source, nullptr);  // records the pick source, state 1
    ASSERT_EQ(man->GetPickSource(), source);

    CArchive out;
    out.m_bVersionHeader = true;
    out.WriteObject(man);  // in one archive with the elements it refers to
    out.WriteObject(source);
    out.WriteObject(target);
    const std::vector<uint8_t> bytes = out.TakeBuffer();

    CArchive in(bytes);
    in.m_bVersionHeader = true;
    // Objects must be read in the order they were written. The pointer checks further down hold
    // because the archive yields one object per element, whether it is reached through the
    // worker's reference or read on its own.
    std::unique_ptr<CObject> read(in.ReadObject(RUNTIME_CLASS(CGLAnimateMan2)));
    std::unique_ptr<CObject> readSource(in.ReadObject(RUNTIME_CLASS(CGLElement)));
    std::unique_ptr<CObject> readTarget(in.ReadObject(RUNTIME_CLASS(CGLElement)));
    EXPECT_TRUE(in.IsAtEnd());
    auto* back = static_cast<CGLAnimateMan2*>(read.get());
    EXPECT_EQ(back->GetFigureForm(), 2);
    EXPECT_EQ(back->GetMotionState(), CGLAnimateMan2::kWalkToSource);
    EXPECT_FLOAT_EQ(back->GetUniformScale(), 1.5f);
    EXPECT_FLOAT_EQ(back->GetPickTime(), 2.0f);
    // This rate was not set by itself: it is 100 at a time of 1 s, so the pick time of 2 s gives
    // 100 / 2 = 50.
    EXPECT_FLOAT_EQ(back->GetPickElbowRate(), 50.0f);
    EXPECT_EQ(back->GetTargetSelectType(), 2);
    EXPECT_EQ(back->GetDataFileName(), "walk.dat");
    EXPECT_EQ(back->GetPickSource(), readSource.get());
    EXPECT_EQ(back->GetStoredTarget(), readTarget.get());

    CArchive again;
    again.m_bVersionHeader = true;
    again.WriteObject(back);
    again.WriteObject(readSource.get());
    again.WriteObject(readTarget.get());
    EXPECT_EQ(again.TakeBuffer(), bytes);
    // Locals are destroyed in reverse order, target and source before the worker, so the stored
    // target is cleared while its element still exists.
    back->SetStoredTarget(nullptr);
    // The copies were never part of a model: their links are dropped before they go.
    back->SetDocument(nullptr);
}

// The old records are put together by hand, value by value, with the type and order Serialize
// expects. Reaching the end of the archive shows that exactly those values were consumed, none
// skipped and none sought beyond them.
TEST_F(IntelligentWorkerModelTest, OlderRecordsReadWhatTheyHold) {
    auto* man = AddMan();
    man->SetUniformScale(1.25f);
    // Version 1: the times but no rates, files or selection.
    CArchive v1;
    v1.m_bVersionHeader = true;
    // The qualified call writes the base part alone, which leaves room to append an older tail in
    // place of the worker's current one.
    man->CGLElement::Serialize(v1);
    // The leading 1 is the version, then comes form 3; 1.25 is the scale and 0.1, 0.2, 0.3 the box
    // position.
    v1 << int32_t(1) << int32_t(3) << int32_t(0) << 1.25f << 0.1f << 0.2f << 0.3f << 0.5f << -0.5f << int32_t(0);
    // Empty references still take their places in the stream, ahead of the pick and hand-over
    // times.
    v1.WriteObject(nullptr);
    v1.WriteObject(nullptr);
    v1 << 0.5f << 4.0f;
    CGLAnimateMan2 first;
    CArchive in1(v1.TakeBuffer());
    in1.m_bVersionHeader = true;
    first.Serialize(in1);
    EXPECT_TRUE(in1.IsAtEnd());
    EXPECT_EQ(first.GetFigureForm(), 3);
    EXPECT_FLOAT_EQ(first.GetBoxZPosn(), 0.3f);
    EXPECT_FLOAT_EQ(first.GetPickTime(), 0.5f);
    EXPECT_FLOAT_EQ(first.GetDeliverTime(), 4.0f);
    // Setting 0.5 s through SetPickTime would give 100 / 0.5 = 200; reading the time alone does
    // not recompute the rate.
    EXPECT_FLOAT_EQ(first.GetPickElbowRate(), 100.0f);  // the rates stay those of the defaults
    EXPECT_EQ(first.GetDataFileName(), ".\\animate_man1.dat");
    EXPECT_EQ(first.GetTargetSelectType(), 0);

    // The legacy layout with class version 2: no velocities, state or references.
    CArchive legacy;
    legacy.m_bVersionHeader = false;
    man->CGLElement::Serialize(legacy);
    // Version 2, form 1, then a 6 that must not come back as the motion state, which is expected
    // to be 0. Scale and box position follow.
    legacy << int32_t(2) << int32_t(1) << int32_t(6) << 1.25f << 0.4f << 0.5f << 0.6f;
    CGLAnimateMan2 old;
    CArchive in2(legacy.TakeBuffer());
    in2.m_bVersionHeader = false;
    old.Serialize(in2);
    EXPECT_TRUE(in2.IsAtEnd());
    EXPECT_EQ(old.GetFigureForm(), 1);
    EXPECT_EQ(old.GetMotionState(), 0);
    EXPECT_FLOAT_EQ(old.GetUniformScale(), 1.25f);
    EXPECT_FLOAT_EQ(old.GetBoxXPosn(), 0.4f);
    EXPECT_FLOAT_EQ(old.GetBoxZPosn(), 0.6f);
    EXPECT_EQ(old.GetPickSource(), nullptr);
    EXPECT_EQ(old.GetStoredTarget(), nullptr);
}

TEST_F(IntelligentWorkerModelTest, TheDeviceMenuPlacesAWorkerThatIsSavedAndOpenedAgain) {
    FloorClickHost placement;
    doc.SetHost(&placement);
    auto* man = dynamic_cast<CGLAnimateMan2*>(PlaceThroughAddCommand(doc, 32946));
    // The placement host is a local and the document outlives it, so the fixture's host goes back
    // before an assertion can leave the test.
    doc.SetHost(&host);
    ASSERT_NE(man, nullptr);
    EXPECT_EQ(man->GetName(), "INTELLIGENT_MAN_00001");
    EXPECT_FLOAT_EQ(man->GetX(), 2.0f);
    EXPECT_FLOAT_EQ(man->GetZ(), 3.0f);
    EXPECT_FLOAT_EQ(man->GetSpeed(), 1.1f);
    CGLElement* target = AddPlain("DST");
    man->SetStoredTarget(target);
    man->SetFigureForm(3);
    man->SetDeliverTime(0.5f);
    man->SetTargetSelectType(1);

    const std::string path = scratch.file("intelligent.emu");
    ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
    // Declared before the document that uses it, so that it is destroyed after it.
    RecordingHost otherHost;
    CKorvexDoc other;
    other.SetHost(&otherHost);
    ASSERT_TRUE(other.OnOpenDocument(path.c_str()));
    auto* read = DynamicDownCast<CGLAnimateMan2>(other.FindElementByName("INTELLIGENT_MAN_00001"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetDocument(), &other);
    EXPECT_EQ(read->GetFigureForm(), 3);
    EXPECT_FLOAT_EQ(read->GetDeliverTime(), 0.5f);
    EXPECT_FLOAT_EQ(read->GetDeliverElbowRate(), 200.0f);
    EXPECT_EQ(read->GetTargetSelectType(), 1);
    // The comparison is with the opened document's own DST, not with the element in the first
    // document: the reference has to be resolved among the elements just read.
    EXPECT_EQ(read->GetStoredTarget(), other.FindElementByName("DST"));
    EXPECT_FLOAT_EQ(read->GetX(), 2.0f);
    other.OnCloseDocument();
}

TEST_F(IntelligentWorkerModelTest, TheSheetEditsTheModelScaleTheTimesAndTheTargetChoice) {
    doc.SetUnitCodes(0, 0, 0);  // mm, s, m/min
    auto* man = AddMan();
    ASSERT_EQ(man->EditProperties(), 1);
    CGeneralDialog* sheet = man->GetPropertySheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->GetTitle(), CString("Instruction List Man"));
    EXPECT_EQ(sheet->m_generalPage.m_strClass, CString("Man2"));
    // The sheet names the depth axis Y, which the code calls Z. The row labelled Y(3ds) therefore
    // ends up in Get3DSScaleZ.
    EXPECT_EQ(sheet->m_dimensionPage.m_strDimLabel[7], CString("尺度比例 Y(3ds)"));
    EXPECT_EQ(sheet->m_dimensionPage.m_strDimLabel[4], CString("货箱位置Y"));
    EXPECT_EQ(sheet->m_parameterPage.m_strSelectTitle[1], CString("在“下一个设备”的选择里用的变量"));
    EXPECT_TRUE(ui.MessageBoxes().empty());  // every label was found

    sheet->m_dimensionPage.m_fDimension[7] = 2.5f;  // the depth scale of the model
    sheet->m_parameterPage.m_nSelect[1] = 2;        // by barcode
    sheet->m_parameterPage.m_fParam[5] = 0.0f;  // pick time
    // Up to here only the page fields have changed; applying is what carries them to the worker.
    ASSERT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_FLOAT_EQ(man->Get3DSScaleZ(), 2.5f);
    EXPECT_EQ(man->GetTargetSelectType(), 2);
    // A time of 0 is raised to 0.001, which keeps the division finite: the shoulder rate becomes
    // -20 / 0.001 = -20000.
    EXPECT_FLOAT_EQ(man->GetPickTime(), 0.001f);
    EXPECT_FLOAT_EQ(man->GetPickShoulderRate(), -20000.0f);
}

TEST_F(IntelligentWorkerModelTest, BothParameterListsHoldTheWorkersEntriesInOrder) {
    auto* man = AddMan();
    CPtrList flat;
    man->BuildParameterList(&flat);
    const std::vector<CString> names = Names(flat);
    for (const char* gone : {"Length", "Height", "Width"})
        EXPECT_EQ(std::count(names.begin(), names.end(), CString(gone)), 0) << gone;
    // Without seven entries, end() - 7 below would point before the start of the vector, so this
    // has to stop the test.
    ASSERT_GE(names.size(), 7u);
    EXPECT_EQ(std::vector<CString>(names.end() - 7, names.end()),
              (std::vector<CString>{"Speed", "Scale", "BoxXPosn", "BoxYPosn", "BoxZPosn", "PickUpTime", "DeliverTime"}));
    EXPECT_NE(std::find(names.begin(), names.end(), CString("Form")), names.end());
    DeleteParameterList(&flat);

    CPtrList grouped;
    man->BuildGroupedParameterList(&grouped);
    const std::vector<CString> top = Names(grouped);
    ASSERT_FALSE(top.empty());
    // The spelling is the entry's actual name and the lookup below uses it too; correcting it in
    // one place would break the match.
    EXPECT_EQ(top.front(), "Dimention");
    EXPECT_EQ(Names(*GetGroupMembers(FindParameter(&grouped, "Dimention"))), std::vector<CString>{"Scale"});
    // The grouped list puts Z before Y, unlike the flat list with its X, Y, Z.
    EXPECT_EQ(Names(*GetGroupMembers(FindParameter(&grouped, "BoxPosition"))), (std::vector<CString>{"X", "Z", "Y"}));
    const auto form = std::find(top.begin(), top.end(), CString("Form"));
    ASSERT_NE(form, top.end());
    // Form must not be the last entry, or reading the one after it would go past the end.
    ASSERT_NE(form + 1, top.end());
    EXPECT_EQ(*(form + 1), "Visible");
    EXPECT_EQ(std::count(top.begin(), top.end(), CString("BarCode")), 0);
    DeleteParameterList(&grouped);
}

TEST_F(IntelligentWorkerModelTest, TheClassDefaultsAreWrittenAndReadWithTheFormOneBased) {
    ui.SetKeyHeld(UiKey::Control, false);
    // The path is global to the program, so it is kept here and put back at the end. The checks in
    // between are all EXPECT, which do not leave the function, so a failed one still reaches the
    // restore.
    const CString savedPath = GetDefaultParametersPath();
    SetDefaultParametersPath(scratch.file("Vemo.ini").c_str());
    { CGLAnimateMan2 first; }
    std::ifstream ini(scratch.file("Vemo.ini"));
    const std::string text((std::istreambuf_iterator<char>(ini)), std::istreambuf_iterator<char>());
    // Speed is written multiplied by 60: the default of 1.1 appears as 66.
    for (const char* line : {"[AnimateMan2]", "Speed=66.000000", "Scale=1.000000", "BoxXPosn=0.000000",
                             "Color_1_Red=127", "Color_3_Blue=76", "Form_1=1"})
        EXPECT_NE(text.find(line), std::string::npos) << line;

    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the next worker is built.
    std::ofstream(scratch.file("Vemo.ini")) << "[AnimateMan2]\nForm_1=2\nScale=1.5\n";
    CGLAnimateMan2 second;
    // Forms count from 1 in the file and from 0 in the code: Form_1=2 becomes form 1.
    EXPECT_EQ(second.GetFigureForm(), 1);
    EXPECT_FLOAT_EQ(second.GetUniformScale(), 1.5f);
    ui.SetKeyHeld(UiKey::Control, true);
    CGLAnimateMan2 withCtrl;  // Ctrl held: the defaults of the class only
    EXPECT_EQ(withCtrl.GetFigureForm(), 0);
    SetDefaultParametersPath(savedPath);
}

// Restoring swaps: the worker takes the snapshot's references and the snapshot keeps those the
// worker had. That lets one snapshot serve both undo and redo. Here the target goes from B to A on
// the first call and back to B on the second.
TEST_F(IntelligentWorkerModelTest, RestoringASnapshotTwiceReturnsToTheStateBeforeTheFirst) {
    auto* man = AddMan();
    CGLElement* a = AddPlain("A");
    CGLElement* b = AddPlain("B");
    man->SetStoredTarget(a);
    man->GetEntrySpace(a, nullptr);
    std::unique_ptr<CElementSnapshot> snapshot(man->CreateSnapshot());
    man->FillSnapshot(snapshot.get());
    man->SetStoredTarget(b);
    man->RestoreSnapshot(snapshot.get());
    EXPECT_EQ(man->GetStoredTarget(), a);
    EXPECT_EQ(man->GetPickSource(), a);
    man->RestoreSnapshot(snapshot.get());
    EXPECT_EQ(man->GetStoredTarget(), b);

    // A deleted element leaves the snapshot, and the snapshot names both references.
    CObList referenced;
    // After two swaps the snapshot holds A again, as target and as pick source, so removing A has
    // to empty both.
    EXPECT_TRUE(snapshot->CollectReferencedElements(referenced));
    EXPECT_TRUE(referenced.Find(a));
    snapshot->RemoveReferencesTo(a);
    auto* own = dynamic_cast<CTargetAndSourceSnapshot*>(snapshot.get());
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->m_pStoredTarget, nullptr);
    EXPECT_EQ(own->m_pPickSource, nullptr);
}

// Each pass marks which elements travel along, writes the worker and those elements, and reads the
// copy back. A reference to an element outside the subset must come back null rather than lead to
// something not in the archive.
TEST_F(IntelligentWorkerModelTest, ACopyKeepsTheReferencesOnlyToElementsCopiedWithIt) {
    auto* man = AddMan();
    CGLElement* source = AddPlain("SRC");
    CGLElement* target = AddPlain("DST");
    man->SetStoredTarget(target);
    man->GetEntrySpace(source, nullptr);
    struct Case {
        bool withOthers;
    } cases[] = {{true}, {false}};
    for (const Case& c : cases) {
        CObList subset;
        subset.AddTail(man);
        if (c.withOthers) subset.AddTail(source), subset.AddTail(target);
        // Has to precede the writing, since it decides which references the record will contain.
        man->MaskExternalConnections(&subset);
        CArchive out;
        out.m_bVersionHeader = true;
        out.WriteObject(man);
        for (CObject* o : subset)
            if (o != man) out.WriteObject(o);
        // The masking is undone before the next pass; otherwise the worker would go on being
        // written with the first subset's marks.
        man->DeleteConnectionInfo();
        man->SetWriteMask(0);
        CArchive in(out.TakeBuffer());
        in.m_bVersionHeader = true;
        std::unique_ptr<CObject> copy(in.ReadObject(RUNTIME_CLASS(CGLAnimateMan2)));
        std::vector<std::unique_ptr<CObject>> others;
        // Starts at 1 because the worker, first in the subset, has been read already. The rest
        // follow in subset order, which makes others[0] the source and others[1] the target.
        for (int i = 1; i < subset.GetCount(); ++i) others.emplace_back(in.ReadObject(RUNTIME_CLASS(CGLElement)));
        auto* read = static_cast<CGLAnimateMan2*>(copy.get());
        if (c.withOthers) {
            EXPECT_EQ(read->GetPickSource(), others[0].get());
            EXPECT_EQ(read->GetStoredTarget(), others[1].get());
        } else {
            EXPECT_EQ(read->GetPickSource(), nullptr);
            EXPECT_EQ(read->GetStoredTarget(), nullptr);
        }
        read->SetDocument(nullptr);
    }
    // The worker itself keeps both.
    EXPECT_EQ(man->GetPickSource(), source);
    EXPECT_EQ(man->GetStoredTarget(), target);
}

TEST_F(IntelligentWorkerModelTest, OneChosenModelFileLoadsAtTheScaleInThousandths) {
    // The length is given because the text contains zero bytes; built from the pointer alone, the
    // string would end at the first of them, after 3 bytes instead of 6.
    std::ofstream(scratch.file("man.3ds"), std::ios::binary) << std::string("MM\x06\0\0\0", 6);  // no meshes
    auto* man = AddMan();
    const CString one[1] = {"man.3ds"};
    EXPECT_EQ(man->OnDataFilesSelected(1, one), 0);
    CGL3DSGraphic* model = man->Get3DSGraphic();
    ASSERT_NE(model, nullptr);
    // The worker's scale of 1 becomes 0.001 on the model, so 1000 units in the model file measure
    // 1 in the scene.
    EXPECT_FLOAT_EQ(model->GetScaleX(), 0.001f);
    EXPECT_FLOAT_EQ(model->GetScaleZ(), 0.001f);
    const CString two[2] = {"man.3ds", "man.3ds"};
    // Returns 1 for more than one file and leaves the loaded model in place, where a single file
    // returned 0.
    EXPECT_EQ(man->OnDataFilesSelected(2, two), 1);
    EXPECT_EQ(man->Get3DSGraphic(), model);  // nothing changed
}

TEST_F(IntelligentWorkerModelTest, TheCameraPointAndTheHandFollowTheForm) {
    auto* man = AddMan();
    const struct {
        int form;
        double x, y, z;
    } cases[] = {{0, 0.0, 1.885, 0.0}, {1, -0.27, 1.785, 0.0}, {2, -1.2, 1.63, 0.13}, {3, -0.8, 1.64, 0.0}};
    for (const auto& c : cases) {
        man->SetFigureForm(c.form);
        // The 9s show up any output the call leaves unwritten: three untouched angles would add up
        // to 27 instead of 0.
        double v[6] = {9, 9, 9, 9, 9, 9};
        man->GetMotionValues(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
        EXPECT_FLOAT_EQ(float(v[0]), float(c.x)) << c.form;
        EXPECT_FLOAT_EQ(float(v[1]), float(c.y)) << c.form;
        EXPECT_FLOAT_EQ(float(v[2]), float(c.z)) << c.form;
        EXPECT_EQ(v[3] + v[4] + v[5], 0.0) << c.form;
    }
    // The hand point turns with the worker: a quarter turn carries it a quarter turn round.
    man->SetFigureForm(0);
    float x0, y0, z0, x1, y1, z1;
    man->GetHandPosition(&x0, &y0, &z0);
    man->SetYRotation(90.0f);
    man->GetHandPosition(&x1, &y1, &z1);
    EXPECT_FLOAT_EQ(y0, y1);
    // A quarter turn about the vertical axis takes (x, z) to (z, -x): a hand at (0.2, 0.5) would
    // move to (0.5, -0.2). Height is unaffected.
    EXPECT_NEAR(x1, z0, 1e-5);
    EXPECT_NEAR(z1, -x0, 1e-5);
    // A hand on the axis itself would satisfy the checks above without turning at all, so it must
    // stand clear of it.
    EXPECT_GT(std::hypot(x0, z0), 0.1f);
}

} // namespace
