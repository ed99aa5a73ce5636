// The left/right merge conveyor's model: settings-file defaults, the creation operation, the merge,
// stop and sensor points, its model-file record (current and older versions, copies), undo
// snapshots of the feeder lists, and the add-device command that places it.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "LRMergeTestSupport.h"
#include "common/DocTestSupport.h"
#include "common/SettingsFile.h"
#include "core/ConnectElements.h"
#include "core/ElementSnapshot.h"
#include "core/InstanceCounters.h"
#include "core/doc/AddDeviceTable.h"
#include "core/undo/UndoManager.h"
#include "devices/general/GLWorkRecorder.h"
#include "fw/Archive.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/ContextMenuHost.h"

namespace {

// Binary mode keeps the line ends as they are on disk. A missing file gives an empty string, so
// the caller's first key search fails and names the key it missed.
std::string ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct RecordFields {
    int form = 4;  // version 1 only
};

// The class record item by item as its table gives it, for any version; every value recognisable.
std::vector<uint8_t> LRMergeRecord(int v, const RecordFields& f = {}) {
    // The record carries no field names or offsets, so the items must follow each other exactly as
    // SerializeRecord reads them. An item too many or too few shows as shifted values or as an
    // archive that is not at its end. The int32_t casts fix the stored size of each integer.
    CArchive ar;
    ar << int32_t(v);
    if (v < 2) ar << 0.5f << int32_t(f.form);                          // speed, old form
    ar << int32_t(0);                                                   // legs
    ar << int32_t(0) << int32_t(0);                                     // no messages in either list
    ar << int32_t(1) << -90.0f << int32_t(1) << 90.0f;                  // input rotations
    // The two pairs run in opposite order: the left stop comes before the right one, but the right
    // sensor before the left. The four values differ so that a mix-up is caught when they are read
    // back.
    ar << -0.05f << -0.1f << -0.3f << -0.25f << 0.125f;                 // L stop, R stop, R sensor, L sensor, reserved
    ar << int32_t(1) << 45.0f;                                          // merge point rotation
    ar << 1.5f << 60.0f << int32_t(2) << 0.6f;                          // trunk, angle, priority, left entry space
    for (int i = 0; i < 4; ++i) ar.WriteCount(0);                       // arrival order, feeder lists 0..2
    if (v >= 2) {
        ar << int32_t(2) << int32_t(1) << 0.25f << 0.375f << int32_t(1);  // form 2, form 3, timers, delay
        ar << int32_t(3) << int32_t(1) << 0.05f << int32_t(0);          // capacity, section mode, gap, reserved 2
    }
    // Version 4 adds no item of its own. A version 3 and a version 4 record have the same layout
    // and differ only in how the position is converted after reading.
    if (v >= 3) ar.WriteCount(0);                                       // second branch loads
    if (v >= 5) ar << 1.25f << 0.75f;                                   // right and left lengths
    return ar.TakeBuffer();
}

// Clicks in a view land at (1.5, -2.0) on the floor.
class PlacementTestHost : public RecordingHost {
public:
    // Stands in for the mouse: the point is fixed and the answer is true, so a placement click can
    // be run without a window and its result compared with known coordinates.
    bool GetFloorPointUnderMouse(float& x, float& z) override {
        x = 1.5f, z = -2.0f;
        return true;
    }
};

} // namespace

using LRMergeModelTest = LRMergeTest;

TEST_F(LRMergeModelTest, ANewConveyorWritesItsSectionInOrderWhenTheSettingsFileIsMissing) {
    // Ctrl decides whether a new conveyor uses the settings file at all, so its state is set
    // explicitly before each construction whose outcome depends on it.
    m_host.SetKeyHeld(UiKey::Control, false);
    { CGLLRMergeConveyer m(0, 0, 0, "M", 1, nullptr); }
    const std::string text = ReadFile(SettingsFile());
    const char* keys[] = {"[LR_MergeConveyer]", "Speed=48.000000", "StartLength=1.000000", "EndLength=1.000000",
                          "Height=0.700000", "Width=0.400000", "BranchLength=1.000000",
                          "R_StopPosition=0.000000", "L_StopPosition=0.000000", "R_SensorPosition=-0.200000",
                          "L_SensorPosition=-0.200000", "BranchAngle=90.000000", "MergePointRotation=FALSE",
                          "Color_1_Red=204", "Color_1_Green=153", "Color_1_Blue=76", "Color_2_Red=102",
                          "Color_2_Green=102", "Color_2_Blue=229", "Form_1=1", "Form_2=1", "Form_3=1",
                          "Arrow=TRUE", "Legs=TRUE"};
    size_t at = 0;
    for (const char* key : keys) {
        // Each search starts just past the previous hit, so a key that is present but stands too
        // early in the file is not found. This checks the order as well as the presence of the
        // keys.
        const size_t found = text.find(key, at);
        ASSERT_NE(found, std::string::npos) << key << "\n" << text;
        at = found + 1;
    }

    // Stored values are read back into a new conveyor, the element length following the lines.
    std::ofstream(SettingsFile()) << "[LR_MergeConveyer]\r\nStartLength=1.5\r\nEndLength=0.5\r\nBranchLength=0.8\r\n";
    CGLLRMergeConveyer read(0, 0, 0, "R", 1, nullptr);
    EXPECT_FLOAT_EQ(read.GetTrunkLength(), 0.8f);
    EXPECT_FLOAT_EQ(read.GetLength(), 2.0f);
    EXPECT_FLOAT_EQ(read.LineLength(CGLLRMergeConveyer::kRightLine), 1.5f);

    // Ctrl held: the built-in defaults, the file left alone.
    m_host.SetKeyHeld(UiKey::Control, true);
    // Deleting the file first makes both effects visible: it must not be created again, and the
    // trunk must be 1.0 rather than the 0.8 stored a moment ago.
    std::remove(SettingsFile());
    CGLLRMergeConveyer held(0, 0, 0, "H", 1, nullptr);
    EXPECT_FALSE(std::ifstream(SettingsFile()).good());
    EXPECT_FLOAT_EQ(held.GetTrunkLength(), 1.0f);
}

TEST_F(LRMergeModelTest, TheCreationOperationNamesTheFirstInstanceOfTheProcess) {
    // The counter is shared by the whole process, so conveyors made by earlier tests would
    // otherwise shift the numbers. The prototype made next must not use one up, since the first
    // created instance still has to be number 1.
    ResetElementInstanceCounter();
    CGLLRMergeConveyer prototype;
    std::unique_ptr<CGLElement> first(prototype.CreateInstance());
    std::unique_ptr<CGLElement> second(prototype.CreateInstance());
    ASSERT_TRUE(first->IsKindOf(RUNTIME_CLASS(CGLLRMergeConveyer)));
    EXPECT_EQ(first->GetName(), CString("LRMERGE_CONVEYER_00001"));
    EXPECT_EQ(first->GetElementNumber(), 1);
    EXPECT_EQ(second->GetName(), CString("LRMERGE_CONVEYER_00002"));
}

TEST_F(LRMergeModelTest, MergeStopAndSensorPointsFollowTheAngleAndWidth) {
    struct Case {
        float angle, rStop, rSensor;
        float rightOffset, leftOffset, rightStop, rightSensor, leftStop, leftSensor;
    } cases[] = {
        {60.0f, 0.0f, -0.2f, -0.3464102f, -0.1154701f, -0.3464102f, -0.5464102f, -0.1154701f, -0.3154701f},
        {90.0f, 0.0f, -0.2f, -0.2f, -0.2f, -0.2f, -0.4f, -0.2f, -0.4f},
        // A stop position forward of the junction edge is ignored; a sensor not behind the stop sits on it.
        {90.0f, 0.3f, -0.2f, -0.2f, -0.2f, -0.2f, -0.2f, -0.2f, -0.4f},
        {90.0f, -0.1f, 0.0f, -0.2f, -0.2f, -0.3f, -0.3f, -0.2f, -0.4f},
    };
    // Only the right line's settings vary, so the left points show that the lines do not affect
    // each other. In the last case the right stop is -0.2 - 0.1 = -0.3, and the sensor, set to 0
    // and so forward of that stop, also lands on -0.3.
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.angle << " " << k.rStop << " " << k.rSensor);
        CGLLRMergeConveyer* m = AddLRMerge();
        m->SetMergeAngle(k.angle);
        m->SetRStopPosition(k.rStop);
        m->SetRSensorPosition(k.rSensor);
        m->UpdateMergeGeometry();
        using C = CGLLRMergeConveyer;
        EXPECT_NEAR(m->MergeOffset(C::kRightLine), k.rightOffset, 1e-6);
        EXPECT_NEAR(m->MergeOffset(C::kLeftLine), k.leftOffset, 1e-6);
        EXPECT_NEAR(m->StopPoint(C::kRightLine), k.rightStop, 1e-6);
        EXPECT_NEAR(m->SensorPoint(C::kRightLine), k.rightSensor, 1e-6);
        EXPECT_NEAR(m->StopPoint(C::kLeftLine), k.leftStop, 1e-6);
        EXPECT_NEAR(m->SensorPoint(C::kLeftLine), k.leftSensor, 1e-6);
    }
}

// At 0 degrees the tangent of half the angle is zero and at 180 it has no finite value, so each
// line has one end of the range where its offset would run off. The limiting belongs to the
// calculation: 200 still reads as 200 afterwards, whereas confirming the property sheet stores
// 180.
TEST_F(LRMergeModelTest, AStraightOrNoTrunkAngleKeepsTheGeometryFinite) {
    for (float angle : {0.0f, 180.0f, -5.0f, 200.0f}) {
        CGLLRMergeConveyer* m = AddLRMerge();
        m->SetMergeAngle(angle);
        m->UpdateMergeGeometry();
        m->ComputeConnectionPoints(nullptr);
        for (int line : {0, 1}) {
            EXPECT_TRUE(std::isfinite(m->MergeOffset(line))) << angle;
            EXPECT_TRUE(std::isfinite(m->SensorPoint(line))) << angle;
        }
        EXPECT_TRUE(std::isfinite(m->Port(1)[0]) && std::isfinite(m->Port(1)[2])) << angle;
        EXPECT_FLOAT_EQ(m->GetMergeAngle(), angle);  // the stored value stays
    }
}

// Reading comes first and writing the same object back must give identical bytes. The getters in
// between tell which field is wrong when two errors, one in reading and one in writing, would
// cancel each other out in the bytes.
TEST_F(LRMergeModelTest, TheCurrentRecordIsReadAndWrittenByteForByte) {
    const std::vector<uint8_t> bytes = LRMergeRecord(5);
    CGLLRMergeConveyer* m = AddLRMerge();
    CArchive in(bytes);
    m->SerializeRecord(in);
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(m->GetLegs(), 0);
    EXPECT_EQ(m->GetInputRotation(), 1);
    EXPECT_FLOAT_EQ(m->GetLStopPosition(), -0.05f);
    EXPECT_FLOAT_EQ(m->GetRStopPosition(), -0.1f);
    EXPECT_FLOAT_EQ(m->GetRSensorPosition(), -0.3f);
    EXPECT_FLOAT_EQ(m->GetLSensorPosition(), -0.25f);
    EXPECT_FLOAT_EQ(m->GetReserved(), 0.125f);
    EXPECT_FLOAT_EQ(m->GetTrunkLength(), 1.5f);
    EXPECT_FLOAT_EQ(m->GetMergeAngle(), 60.0f);
    EXPECT_EQ(m->GetMergePriority(), 2);
    EXPECT_FLOAT_EQ(m->GetLeftEntrySpace(), 0.6f);
    EXPECT_EQ(m->GetForm2(), 2);
    EXPECT_EQ(m->GetForm3(), 1);
    EXPECT_FLOAT_EQ(m->DelayTimer(CGLLRMergeConveyer::kRightLine), 0.25f);
    EXPECT_FLOAT_EQ(m->DelayTimer(CGLLRMergeConveyer::kLeftLine), 0.375f);
    EXPECT_EQ(m->GetSectionCapacity(), 3);
    EXPECT_FLOAT_EQ(m->GetGap(), 0.05f);
    EXPECT_FLOAT_EQ(m->GetStartLength(), 1.25f);
    EXPECT_FLOAT_EQ(m->GetEndLength(), 0.75f);
    // The offset is not part of the record. It has to be worked out again from the angle of 60
    // just read, or it would still be the -0.2 that belongs to 90 degrees.
    EXPECT_NEAR(m->MergeOffset(CGLLRMergeConveyer::kRightLine), -0.3464102f, 1e-6);  // recomputed

    CArchive out;
    m->SerializeRecord(out);
    EXPECT_EQ(out.TakeBuffer(), bytes);
}

TEST_F(LRMergeModelTest, OlderRecords) {
    struct Case {
        int version, form;
        float start, z;
        int form1, form2, reserved2;
    } cases[] = {
        {1, 4, 1.5f, 2.2f, 0, 1, 1},  // chain, lengths halved, moved by half the width
        {1, 5, 1.5f, 2.2f, 0, 2, 1},  // rollers
        {1, 3, 1.5f, 2.2f, 3, 0, 1},
        {3, 4, 1.5f, 2.2f, 0, 2, 0},
        {4, 4, 1.5f, 2.0f, 0, 2, 0},  // lengths halved in place
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.version << " " << k.form);
        CGLLRMergeConveyer* m = AddLRMerge();
        // Length, width and position must be set before the record is read, because the conversion
        // works from them and they are not in the record built here.
        m->SetDimensions(3.0f, 0.4f, 0.7f);
        m->SetZ(2.0f);
        RecordFields f;
        f.form = k.form;
        CArchive in(LRMergeRecord(k.version, f));
        m->SerializeRecord(in);
        EXPECT_TRUE(in.IsAtEnd());
        EXPECT_FLOAT_EQ(m->GetStartLength(), k.start);
        EXPECT_FLOAT_EQ(m->GetEndLength(), k.start);
        EXPECT_FLOAT_EQ(m->GetZ(), k.z);
        EXPECT_EQ(m->GetForm(), k.form1);
        EXPECT_EQ(m->GetForm2(), k.form2);
        EXPECT_EQ(m->GetReserved2(), k.reserved2);
    }
}

// A conveyor read from a file starts from the defaults a new one has, the settings file's included:
// a version-1 record, which holds no surface or shape, takes them from there.
TEST_F(LRMergeModelTest, AConveyorReadFromAFileStartsFromTheSettingsFilesDefaults) {
    m_host.SetKeyHeld(UiKey::Control, false);
    std::ofstream(SettingsFile()) << "[LR_MergeConveyer]\r\nForm_2=3\r\nForm_3=2\r\nBranchAngle=60\r\n";
    CGLLRMergeConveyer placed(0, 0, 0, "P", 1, nullptr);
    // The comparison in the loop would prove little if the expected value were zero, which is also
    // what the second form is without the settings file.
    ASSERT_NE(placed.GetForm2(), 0);
    // Forms 0 and 3 are used because the old forms 4 and 5 set the second form themselves and
    // would hide the value taken from the settings file.
    for (int form : {0, 3}) {
        SCOPED_TRACE(form);
        // As a file is read: the class made by its name.
        auto* m = static_cast<CGLLRMergeConveyer*>(RUNTIME_CLASS(CGLLRMergeConveyer)->CreateObject());
        ASSERT_NE(m, nullptr);
        RecordFields f;
        f.form = form;
        CArchive in(LRMergeRecord(1, f));
        m->SerializeRecord(in);
        EXPECT_EQ(m->GetForm2(), placed.GetForm2());
        EXPECT_EQ(m->GetForm3(), placed.GetForm3());
        // The object was made by its class and never handed to the document, so the test has to
        // delete it.
        delete m;
    }
}

TEST_F(LRMergeModelTest, ACopyCarriesOnlyTheFeedersAndQueuedLoadsInsideTheCopiedSet) {
    CGLLRMergeConveyer* m = AddLRMerge();
    CGLElement* outside = AddLoad("OUTSIDE");
    CGLElement* inside = AddLoad("INSIDE");
    m->AddPreviousDevice(outside, 1, 1);
    m->AddPreviousDevice(inside, 2, 1);
    // A load enters with its centre at 0, so a length of 1.8 puts its front at 0.9. The right line
    // is 1.0 long and its sensor point lies 0.4 before the end, at 0.6, so the load enters the
    // arrival order without a single step.
    TestLoad* queued = Offer(m, nullptr, "QUEUED", 1.8f);  // past the sensor point at once
    ASSERT_EQ(m->GetArrivalOrder().GetCount(), 1);
    CObList subset;
    subset.AddTail(m);
    subset.AddTail(inside);
    // The mask affects what the following write puts into the record, not the conveyor's own
    // lists. The feeder outside the set and the queued load are missing from the copy, yet the
    // original still holds both at the end.
    m->MaskExternalConnections(&subset);
    CArchive out;
    m->SerializeRecord(out);
    CGLLRMergeConveyer copy;
    CArchive in(out.TakeBuffer());
    copy.SerializeRecord(in);
    EXPECT_TRUE(copy.GetFeeders(1).IsEmpty());
    EXPECT_TRUE(copy.GetArrivalOrder().IsEmpty());
    ASSERT_EQ(copy.GetFeeders(2).GetCount(), 1);
    EXPECT_TRUE(m->GetFeeders(1).Find(outside));
    EXPECT_TRUE(m->GetArrivalOrder().Find(queued));
    // Read on its own, the record brings a new object for the feeder.
    for (CObject* o : copy.GetFeeders(2)) delete o;
    copy.GetFeeders(2).RemoveAll();
}

// A feeder goes into the list numbered by the second argument, and adding it twice leaves one
// entry, so a single removal is enough. The snapshot is filled while the feeder is still listed,
// before the removal it is meant to reverse.
TEST_F(LRMergeModelTest, FeedersAreListedByExitAndUndoSnapshotsCarryThem) {
    CGLLRMergeConveyer* m = AddLRMerge();
    CGLElement* f = AddLoad("F");
    m->AddPreviousDevice(f, 1, 0);  // mode 0 does nothing
    EXPECT_TRUE(m->GetFeeders(1).IsEmpty());
    m->AddPreviousDevice(f, 1, 1);
    m->AddPreviousDevice(f, 1, 1);
    EXPECT_EQ(m->GetFeeders(1).GetCount(), 1);
    EXPECT_EQ(m->GetPreviousBranchDevice(), f);

    std::unique_ptr<CElementSnapshot> s(m->CreateSnapshot());
    m->FillSnapshot(s.get());
    EXPECT_EQ(m->RemoveFeeder1(f), 1);
    EXPECT_TRUE(m->GetFeeders(1).IsEmpty());
    EXPECT_EQ(m->GetPreviousBranchDevice(), nullptr);
    // Restoring exchanges the two states: the conveyor gets the list holding the feeder, and the
    // snapshot keeps the empty list it replaced. That is how one snapshot serves both undo and
    // redo.
    m->RestoreSnapshot(s.get());
    EXPECT_TRUE(m->GetFeeders(1).Find(f));
    m->RestoreSnapshot(s.get());  // applying it again undoes the restore
    EXPECT_TRUE(m->GetFeeders(1).IsEmpty());
}

// Entry 1 of the conveyor corresponds to feeder list 0, so the two numbers must not be taken for
// each other. After disconnecting, all three lists and the feeder's own next device are checked,
// because a link left on either side would point to a device no longer connected.
TEST_F(LRMergeModelTest, DisconnectingBothWaysDropsTheFeederFromEveryList) {
    CGLLRMergeConveyer* m = AddLRMerge();
    CGLConveyer* left = AddConveyor("LEFT");
    ASSERT_EQ(ConnectElements(left, m, 0, 1, 0), 1);  // entry 1: the left line
    ASSERT_TRUE(m->GetFeeders(0).Find(left));
    EXPECT_EQ(m->IsFeedingDevice(left), 1);
    EXPECT_NE(DisconnectBothWays(left, m), 0);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(m->GetFeeders(i).IsEmpty()) << i;
    EXPECT_EQ(left->GetNextDevice(), nullptr);
}

TEST_F(LRMergeModelTest, TheDeviceMenuPlacesIt) {
    PlacementTestHost host;
    m_doc.SetHost(&host);
    CCommandTable commands;
    m_doc.AddDocumentCommands(commands);
    ASSERT_TRUE(IsAddDeviceRowEnabled(*FindAddDeviceRow(33204)));
    const int before = m_doc.GetModelList().GetCount();
    // The command only starts the placement; the conveyor is created by the click that follows, at
    // the floor point the host reports.
    commands.Execute(33204);
    m_doc.OnPlacementClick();
    ASSERT_EQ(m_doc.GetModelList().GetCount(), before + 1);
    auto* m = DynamicDownCast<CGLLRMergeConveyer>(static_cast<CGLElement*>(m_doc.GetModelList().GetTail()));
    ASSERT_NE(m, nullptr);
    // Just the 17 characters of the prefix are compared, since the number after it depends on how
    // many conveyors the process has already made.
    EXPECT_EQ(m->GetName().Left(17), CString("LRMERGE_CONVEYER_"));
    EXPECT_FLOAT_EQ(m->GetX(), 1.5f);
    EXPECT_FLOAT_EQ(m->GetZ(), -2.0f);
    EXPECT_FLOAT_EQ(m->GetLeftEntrySpace(), 0.4f);
    EXPECT_EQ(m_doc.GetUndoManager()->GetUndoCount(), 1);
    // The host is local to this test while the document belongs to the fixture, so it is detached
    // before it goes out of scope.
    m_doc.SetHost(nullptr);
}

TEST_F(LRMergeModelTest, ItsContextMenuIsItsOwnNotTheWorkRecorders) {
    CGLLRMergeConveyer* m = AddLRMerge();
    CGLWorkRecorder recorder;
    CHeadlessContextMenuHost menus;
    // The menu host is a global setting. The previous one is put back before the first ASSERT,
    // because a failing ASSERT leaves the function at once and would otherwise keep a pointer to
    // the local host in place.
    ContextMenuHost* previous = SetContextMenuHost(&menus);
    m->GetContextMenu(nullptr, 0, 0);
    recorder.GetContextMenu(nullptr, 0, 0);
    SetContextMenuHost(previous);
    ASSERT_EQ(menus.PopupMenus().size(), 2u);
    EXPECT_EQ(menus.PopupMenus()[0].title, CString("left/right merge conveyer"));
    // The job-manager link item is left out when the menu shows.
    EXPECT_EQ(menus.PopupMenus()[0].ids,
              (std::vector<UINT>{32782, 32783, 33000, 32778, 32793, 32794, 32830, 32781, 33235, 32777}));
    // Popups are recorded in the order of the calls, so index 1 is the work recorder's. Comparing
    // both title and ids shows that neither class answers with the other's menu.
    EXPECT_EQ(menus.PopupMenus()[1].title, CString("work recorder"));
    EXPECT_EQ(menus.PopupMenus()[1].ids,
              (std::vector<UINT>{32783, 33618, 33000, 32778, 32793, 32794, 32830, 32781, 32777}));
}
