// The lift store: its defaults and stored settings, the cells attached by the document's section
// commands, the six-state step with both hand-overs, the choice of the output cell, and its record
// with the older layouts.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <filesystem>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "common/DocTestSupport.h"
#include "common/GlTestContext.h"
#include "common/ScratchDir.h"
#include "common/SettingsFile.h"
#include "common/TopDownGlView.h"
#include "core/ParameterList.h"
#include "core/Message.h"
#include "core/ProfileDefaults.h"
#include "core/doc/AddDeviceTable.h"
#include "core/doc/DocumentHost.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "core/log/LogOutputSettings.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/conveyors/sections/GLIOSection2.h"
#include "devices/conveyors/sections/GLInputSection.h"
#include "devices/cranes/GLCrane.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/storage/stores/GLReserver.h"
#include "devices/vehicles/GLLinearTrackSystem.h"
#include "fw/Archive.h"
#include "fw/ProfileFile.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/HeadlessUiHost.h"
#include "propsheet/AccelMotionDialog.h"
#include "propsheet/GeneralDialog.h"

namespace {

std::string Bytes(const CArchive& ar) { return std::string(ar.GetBuffer().begin(), ar.GetBuffer().end()); }

class ReserverTest : public ::testing::Test {
protected:
    ReserverTest() : scope(ui) {
        previous = GetDefaultParametersPath();
        ResetDefaultParametersPath();
    }
    ~ReserverTest() override { SetDefaultParametersPath(previous); }
    void TearDown() override { doc.OnCloseDocument(); }

    CGLReserver* AddLift() {
        auto* lift = new CGLReserver;
        lift->SetDeviceNameEx("ELEVATOR_00001", FALSE);
        lift->SetElementNumberOnly(1);
        lift->SetDocument(&doc);
        doc.AddElement(lift, TRUE);
        doc.SetRunningNumber(1);
        return lift;
    }
    // A section added to the lift by command 33332 (in) or 33590 (out).
    bool RunSectionCommand(CGLReserver* lift, UINT id) {
        CCommandTable commands;
        doc.AddDocumentCommands(commands);
        doc.ClearSelection();
        doc.SelectElement(lift);
        return commands.Execute(id);
    }
    // A real conveyor standing in an output slot: its length is its entry space, and the space
    // it reports for its next device is the given one.
    CGLConveyer* OutputConveyor(CGLReserver* lift, int index, float length, float nextSpace = 3.0f) {
        auto* conveyor = new CGLConveyer(0.0f, 0.0f, 0.0f, "CONV_OUT", 50 + index, &doc);
        conveyor->SetLength(length);
        conveyor->SetEntrySpace(nextSpace);
        doc.AddElement(conveyor, TRUE);
        EXPECT_TRUE(lift->NotifyConnection(conveyor, CGLReserver::kCellConnection, 0, index, 0, 0.0, nullptr));
        conveyor->SetParent(lift);
        conveyor->SetY(float(index) * 1.0f + 0.25f);
        return conveyor;
    }
    CGLPallet* Pallet(float length, float width) {
        auto* pallet = new CGLPallet(0.0f, 0.0f, 0.0f, "PALLET_00009", 9, &doc, nullptr);
        pallet->SetLength(length);
        pallet->SetWidth(width);
        doc.AddElement(pallet, TRUE);
        return pallet;
    }
    // Steps until the predicate holds, at most the given time; answers the time taken.
    template <class Pred>
    float StepUntil(CGLReserver* lift, Pred done, float limit, float dt = 0.01f) {
        float t = 0.0f;
        while (!done() && t < limit) {
            lift->UpdateStep(dt, FALSE, nullptr);
            t += dt;
        }
        return t;
    }

    ScratchDir dir;
    CHeadlessUiHost ui;
    ScopedUiHost scope;
    CString previous;
    CLogOutputSettings logSettings;
    CKorvexDoc doc;
};

TEST_F(ReserverTest, ANewLiftHasItsDefaultsAndWritesThemToItsSection) {
    CGLReserver lift;
    EXPECT_FLOAT_EQ(lift.GetLength(), 0.8f);
    EXPECT_FLOAT_EQ(lift.GetWidth(), 1.0f);
    EXPECT_FLOAT_EQ(lift.GetHeight(), 5.0f);
    EXPECT_FLOAT_EQ(lift.GetColor1Red(), 0.5f);
    EXPECT_FLOAT_EQ(lift.GetColor1Green(), 0.5f);
    EXPECT_FLOAT_EQ(lift.GetColor1Blue(), 0.1f);
    EXPECT_EQ(lift.IsStopped(), 1);
    EXPECT_EQ(lift.GetLiftState(), 0);
    EXPECT_EQ(lift.GetLastOutputCell(), -1);
    EXPECT_FLOAT_EQ(lift.GetVerticalSpeed(), 3.0f);
    EXPECT_FLOAT_EQ(lift.GetTakeTime(), 1.0f);
    EXPECT_FLOAT_EQ(lift.GetPutTime(), 1.0f);
    EXPECT_FLOAT_EQ(lift.GetVerticalAcceleration(), 1.2f);
    EXPECT_FLOAT_EQ(lift.GetPlatformLength(), 1.2f);
    EXPECT_FLOAT_EQ(lift.GetPlatformHeight(), 0.05f);
    EXPECT_FLOAT_EQ(lift.GetPlatformWidth(), 1.1f);
    EXPECT_FLOAT_EQ(lift.GetRack1stLevelHeight(), 0.25f);
    EXPECT_FLOAT_EQ(lift.GetCellLength(), 1.0f);
    EXPECT_FLOAT_EQ(lift.GetCellHeight(), 1.0f);
    EXPECT_FLOAT_EQ(lift.GetCellWidth(), 1.0f);
    EXPECT_FLOAT_EQ(lift.GetTakeSpeed(), 1.1f);
    for (int i = 0; i < CGLReserver::kCellSlots; ++i) {
        EXPECT_EQ(lift.GetInputCell(i), nullptr);
        EXPECT_EQ(lift.GetOutputCell(i), nullptr);
    }
    EXPECT_EQ(fw::ReadProfileString(SettingsFile(), "Reserver", "CraneSpeed", "<none>"), CString("180.000000"));
    EXPECT_EQ(fw::ReadProfileString(SettingsFile(), "Reserver", "Color_1_Red", "<none>"), CString("127"));
    EXPECT_EQ(fw::ReadProfileString(SettingsFile(), "Reserver", "Color_1_Blue", "<none>"), CString("25"));
    EXPECT_EQ(fw::ReadProfileString(SettingsFile(), "Reserver", "PalletVisible", "<none>"), CString("TRUE"));

    // Stored defaults reach the next new lift.
    fw::WriteProfileString(SettingsFile(), "Reserver", "CraneSpeed", "60.0");
    fw::WriteProfileString(SettingsFile(), "Reserver", "RackCellHeight", "1.5");
    CGLReserver next;
    EXPECT_FLOAT_EQ(next.GetVerticalSpeed(), 1.0f);
    EXPECT_FLOAT_EQ(next.GetCellHeight(), 1.5f);
}

TEST_F(ReserverTest, TheMotionSetUpReplacesValuesThatAreNotPositive) {
    CGLReserver lift;
    lift.SetTakeTime(0.0f);
    lift.SetPutTime(-1.0f);
    lift.SetSlowTime(0.0f);
    lift.SetSlowLength(0.0f);
    lift.SetVerticalAcceleration(0.0f);
    lift.SetUpMotion();
    EXPECT_FLOAT_EQ(lift.GetTakeSpeed(), 100.0f);
    EXPECT_FLOAT_EQ(lift.GetPutSpeed(), 100.0f);
    EXPECT_FLOAT_EQ(lift.GetPutTime(), 0.0f);
    EXPECT_FLOAT_EQ(lift.GetSlowTime(), 0.8f);
    EXPECT_FLOAT_EQ(lift.GetSlowLength(), 0.2f);
    EXPECT_FLOAT_EQ(lift.GetVerticalAcceleration(), 1.0f);
}

TEST_F(ReserverTest, SectionCommandsAttachCellsOnBothSidesUntilASideIsFull) {
    CGLReserver* lift = AddLift();
    const AddDeviceRow* row = FindAddDeviceRow(33332);
    ASSERT_TRUE(row);
    EXPECT_TRUE(IsAddDeviceRowEnabled(*row));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(RunSectionCommand(lift, 33332));
    ASSERT_TRUE(RunSectionCommand(lift, 33590));

    CGLElement* third = lift->GetInputCell(2);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->GetParent(), lift);
    EXPECT_TRUE(doc.IsInModel(third));
    EXPECT_NEAR(third->GetX(), 1.15f, 1e-5);
    EXPECT_NEAR(third->GetY(), 2.25f, 1e-5);
    EXPECT_NEAR(third->GetZ(), 0.0f, 1e-6);
    EXPECT_FLOAT_EQ(third->GetYRotation(), -180.0f);  // a new section faces -90, then the turn
    EXPECT_FLOAT_EQ(third->GetLength(), 1.0f);
    EXPECT_FLOAT_EQ(third->GetHeight(), 0.0f);

    CGLElement* out = lift->GetOutputCell(0);
    ASSERT_TRUE(out);
    EXPECT_NEAR(out->GetX(), -1.15f, 1e-5);
    EXPECT_NEAR(out->GetY(), 0.25f, 1e-5);
    EXPECT_FLOAT_EQ(out->GetYRotation(), 0.0f);  // from -90: turned by 180 first, then by -90
    EXPECT_EQ(lift->GetOutputCell(1), nullptr);

    // Anything but an input/output section is refused.
    CGLConveyer conveyor;
    EXPECT_EQ(lift->AddIOSection(&conveyor), 0);
    EXPECT_EQ(lift->AddIOSection(nullptr), 0);

    // Fill the input side to 60; the 61st is refused and the command takes no number.
    while (lift->HasFreeIOSlot(1)) ASSERT_TRUE(RunSectionCommand(lift, 33332));
    CGLIOSection2 extra;
    EXPECT_EQ(lift->AddIOSection(&extra), 0);
    const int models = doc.GetModelList().GetCount();
    const int number = doc.GetRunningNumber();
    RunSectionCommand(lift, 33332);
    EXPECT_EQ(doc.GetModelList().GetCount(), models);
    EXPECT_EQ(doc.GetRunningNumber(), number);
    // The output side still has room.
    int free = -1;
    EXPECT_TRUE(lift->HasFreeIOSlot(2, &free));
    EXPECT_EQ(free, 1);

    // A current element of another kind gets nothing.
    doc.ClearSelection();
    CCommandTable commands;
    doc.AddDocumentCommands(commands);
    doc.SelectElement(third);
    commands.Execute(33590);
    EXPECT_EQ(doc.GetModelList().GetCount(), models);
}

TEST_F(ReserverTest, CellsAreReportedAndRestoredThroughTheirConnectionKinds) {
    CGLReserver* lift = AddLift();
    ASSERT_TRUE(RunSectionCommand(lift, 33332));
    ASSERT_TRUE(RunSectionCommand(lift, 33332));
    ASSERT_TRUE(RunSectionCommand(lift, 33590));
    struct Case {
        CGLElement* cell;
        int kind, side, index;
    } cases[] = {{lift->GetInputCell(1), 1, 1, 1}, {lift->GetOutputCell(0), 1, 0, 0}};
    for (const Case& c : cases) {
        int owner = -9, kind = -9, index = -9, sub = 0;
        double value = 0;
        ASSERT_TRUE(lift->GetConnectionKind(c.cell, &owner, &kind, &index, &sub, &value, nullptr));
        EXPECT_EQ(owner, c.kind);
        EXPECT_EQ(kind, c.side);
        EXPECT_EQ(index, c.index);
    }
    int owner = 0, kind = 0, index = 0, sub = 0;
    double value = 0;
    CGLConveyer stranger;
    EXPECT_FALSE(lift->GetConnectionKind(&stranger, &owner, &kind, &index, &sub, &value, nullptr));
    EXPECT_EQ(owner, -1);

    // Removing a cell clears its slot; undo puts it back into the same slot.
    CGLElement* cell = lift->GetInputCell(1);
    const CString name = cell->GetName();
    doc.ClearSelection();
    doc.SelectElement(cell);
    doc.OnDelete();
    EXPECT_EQ(lift->GetInputCell(1), nullptr);
    EXPECT_TRUE(lift->GetInputCell(0));
    ASSERT_TRUE(doc.Undo());
    ASSERT_TRUE(lift->GetInputCell(1));
    EXPECT_EQ(lift->GetInputCell(1)->GetName(), name);

    EXPECT_FALSE(lift->NotifyConnection(cell, 1, 2, 0, 0, 0.0, nullptr));
    EXPECT_FALSE(lift->NotifyConnection(cell, 1, 0, 60, 0, 0.0, nullptr));
}

TEST_F(ReserverTest, AnEntrySpaceQueryStartsAnIdleLiftAndJobsWaitInOrder) {
    CGLReserver* lift = AddLift();
    auto* sender = new CGLConveyer(0.0f, 2.0f, 0.0f, "CONV_IN", 20, &doc);
    doc.AddElement(sender, TRUE);
    EXPECT_FLOAT_EQ(lift->GetEntrySpace(sender, nullptr), 0.0f);
    EXPECT_EQ(lift->GetLiftState(), 1);
    EXPECT_EQ(lift->IsStopped(), 0);
    float x, y, z;
    sender->GetExitPosition(&x, &y, &z);
    EXPECT_FLOAT_EQ(lift->GetTargetHeight(), y);
    // A busy lift answers 0 and keeps its target.
    auto* other = new CGLConveyer(0.0f, 4.0f, 0.0f, "CONV_IN2", 21, &doc);
    doc.AddElement(other, TRUE);
    EXPECT_FLOAT_EQ(lift->GetEntrySpace(other, nullptr), 0.0f);
    EXPECT_FLOAT_EQ(lift->GetTargetHeight(), y);

    // Jobs queue while the lift is busy.
    for (float h : {3.0f, 1.0f}) {
        auto job = std::make_unique<CMessage>();
        job->SetFloat("m_fYDestination", h);
        job->SetString("m_strDestinationElementName", h > 2 ? "FIRST" : "SECOND");
        lift->AddJob(std::move(job));
    }
    lift->UpdateStep(0.01f, FALSE, nullptr);
    EXPECT_EQ(lift->GetJobList().GetCount(), 2);
    StepUntil(lift, [&] { return lift->GetLiftState() == 2; }, 20.0f);
    ASSERT_EQ(lift->GetLiftState(), 2);
    EXPECT_EQ(lift->IsStopped(), 1);
    EXPECT_NEAR(lift->GetPlatformHeightNow(), y, 1e-3);
    // Waiting at the pick-up height is not idle: the jobs still wait.
    lift->UpdateStep(0.01f, FALSE, nullptr);
    EXPECT_EQ(lift->GetJobList().GetCount(), 2);

    lift->SetLiftState(0);
    lift->UpdateStep(0.01f, FALSE, nullptr);
    EXPECT_EQ(lift->GetLiftState(), 1);
    EXPECT_EQ(lift->GetJobList().GetCount(), 1);
    EXPECT_FLOAT_EQ(lift->GetTargetHeight(), 3.0f);
    EXPECT_EQ(lift->GetDestination(), CString("FIRST"));
}

TEST_F(ReserverTest, ALoadHandedOverIsPulledOnCarriedAndPushedIntoItsCell) {
    CGLReserver* lift = AddLift();
    CGLConveyer* cell = OutputConveyor(lift, 1, 3.0f);
    CGLPallet* pallet = Pallet(1.0f, 1.0f);
    // Refused unless the lift waits at a pick-up height.
    EXPECT_EQ(lift->OnStatusChanged(pallet, nullptr), 0);
    lift->SetLiftState(2);
    ASSERT_EQ(lift->OnStatusChanged(pallet, nullptr), 1);
    EXPECT_EQ(lift->GetLoad2(), pallet);
    EXPECT_EQ(pallet->GetParent(), lift);
    EXPECT_EQ(lift->GetLiftState(), 4);
    EXPECT_EQ(lift->IsStopped(), 0);
    EXPECT_EQ(lift->GetDestinationCell(), 1);
    EXPECT_EQ(lift->GetLastOutputCell(), 1);
    EXPECT_FLOAT_EQ(lift->GetTargetHeight(), 1.25f);
    EXPECT_FLOAT_EQ(lift->GetLoadOffset(), 1.05f);
    // A second hand-over while busy is refused; the sender keeps its load.
    CGLPallet* second = Pallet(1.0f, 1.0f);
    EXPECT_EQ(lift->OnStatusChanged(second, nullptr), 0);
    EXPECT_EQ(lift->AcceptLoad(second), 0);
    EXPECT_EQ(second->GetParent(), nullptr);

    // Pulled on in 1.05 / 1.1 = 0.9545 s.
    const float taken = StepUntil(lift, [&] { return lift->GetLiftState() != 4; }, 5.0f, 0.0005f);
    EXPECT_NEAR(taken, 0.9545f, 0.001f);
    EXPECT_EQ(lift->GetLiftState(), 3);
    EXPECT_FLOAT_EQ(lift->GetLoadOffset(), 0.0f);

    // The arrival step hands what is left of it to the push already.
    StepUntil(lift, [&] { return lift->GetLiftState() != 3; }, 20.0f);
    ASSERT_EQ(lift->GetLiftState(), 5);
    EXPECT_LE(lift->GetLoadOffset(), 0.0f);
    EXPECT_GT(lift->GetLoadOffset(), -0.011f * 1.1f);
    EXPECT_NEAR(lift->GetPlatformHeightNow(), 1.25f, 1e-3);
    const float put = StepUntil(lift, [&] { return lift->GetLiftState() != 5; }, 5.0f, 0.0005f);
    EXPECT_NEAR(put, 0.9545f, 0.011f);
    EXPECT_EQ(lift->GetLiftState(), 0);
    EXPECT_EQ(lift->IsStopped(), 1);
    EXPECT_EQ(lift->GetLoad2(), nullptr);
    EXPECT_EQ(pallet->GetParent(), cell);
}

TEST_F(ReserverTest, ALoadHandedOverByItsCarrierIsCarriedToTheCarriersDestinationHeight) {
    // The carrier: a crane that has set off for the deck of its input section on the second floor.
    doc.SetFloorElevation(1, 3.0);
    auto* crane = new CGLCrane;
    crane->SetDeviceNameEx("CRANE_00002", FALSE);
    crane->SetDocument(&doc);
    doc.AddElement(crane, TRUE);
    crane->UpdateRackLayout();
    auto* section = new CGLInputSection(0.0f, 0.0f, 0.0f, "INPUT_00003", 3, &doc, crane);
    doc.AddElement(section, TRUE);
    ASSERT_EQ(crane->AttachInputSectionAt(section, 2, 0), 1);
    CGLPallet* incoming = Pallet(1.0f, 1.0f);
    incoming->SetBankBayLevel(1, 2, 2);
    ASSERT_TRUE(section->AcceptLoad(incoming));
    crane->UpdateStep(0.0625f, FALSE, nullptr);
    ASSERT_EQ(crane->GetJobState(), 5);
    const float secondFloorDeck = 3.0f + section->GetHeight();
    ASSERT_FLOAT_EQ(crane->GetDestinationY(), secondFloorDeck);

    // A pallet on the crane's fork goes to the lift: the platform heads for the crane's height.
    CGLReserver* lift = AddLift();
    CGLPallet* pallet = Pallet(1.0f, 1.0f);
    crane->AttachLoad(pallet);
    lift->SetLiftState(2);
    ASSERT_EQ(lift->AcceptLoad(pallet), 1);
    EXPECT_EQ(pallet->GetParent(), lift);
    EXPECT_FLOAT_EQ(lift->GetTargetHeight(), secondFloorDeck);
    StepUntil(lift, [] { return false; }, 10.0f);
    EXPECT_EQ(lift->GetLiftState(), 3);  // no output cell: it waits there
    EXPECT_NEAR(lift->GetPlatformHeightNow(), secondFloorDeck, 1e-3);
}

TEST_F(ReserverTest, AFullDestinationHoldsTheLiftAndEveryStepTriesAgain) {
    CGLReserver* lift = AddLift();
    OutputConveyor(lift, 0, 0.5f);  // shorter than the load: never room
    CGLPallet* pallet = Pallet(1.0f, 1.0f);
    lift->PlaceLoadOnPlatform(pallet, 0);
    StepUntil(lift, [] { return false; }, 10.0f);
    EXPECT_EQ(lift->GetLiftState(), 3);
    // No output cell with room: the status hand-over is refused and the lift keeps waiting.
    CGLReserver* idle = new CGLReserver;
    idle->SetDocument(&doc);
    doc.AddElement(idle, TRUE);
    idle->SetLiftState(2);
    CGLPallet* other = Pallet(1.0f, 1.0f);
    EXPECT_EQ(idle->OnStatusChanged(other, nullptr), 0);
    EXPECT_EQ(idle->GetLiftState(), 2);
    EXPECT_EQ(idle->ChooseOutputCell(other), -1);

    // A removed platform load returns the lift to idle; Reset clears jobs and motion, each job
    // logged as a device reset.
    doc.RemoveElement(pallet, FALSE);
    EXPECT_EQ(lift->GetLoad2(), nullptr);
    EXPECT_EQ(lift->GetLiftState(), 0);
    doc.SetLogSettings(&logSettings);
    doc.GetLogFiles().Open("", "lift", FALSE);
    std::vector<std::string> lines;
    ASSERT_NE(doc.GetLogFiles().GetEventLog(), nullptr);
    doc.GetLogFiles().GetEventLog()->SetLineListener([&](const CString& line) { lines.push_back(line.str()); });
    for (int i = 0; i < 2; ++i) lift->AddJob(std::make_unique<CMessage>());
    EXPECT_TRUE(lift->Reset());
    EXPECT_TRUE(lift->GetJobList().IsEmpty());
    int resets = 0;
    for (const std::string& line : lines)
        if (line.rfind("S,", 0) == 0 && line.find(",RESET,") != std::string::npos &&
            line.find(" This Device Reset ELEVATOR_00001.") != std::string::npos)
            ++resets;
    EXPECT_EQ(resets, 2);
    doc.GetLogFiles().GetEventLog()->SetLineListener(nullptr);
    EXPECT_FLOAT_EQ(lift->GetPlatformHeightNow(), 0.0f);
}

TEST_F(ReserverTest, TheFirstOutputCellWithRoomIsChosen) {
    CGLReserver* lift = AddLift();
    // Cell 0 is too short, cell 1's next device has no room, cell 2 is the first with room.
    OutputConveyor(lift, 0, 0.5f);
    OutputConveyor(lift, 1, 3.0f, 0.5f);
    OutputConveyor(lift, 2, 3.0f);
    OutputConveyor(lift, 3, 3.0f);
    CGLPallet* pallet = Pallet(1.0f, 1.0f);
    EXPECT_EQ(lift->ChooseOutputCell(pallet), 2);
    EXPECT_EQ(lift->GetLastOutputCell(), 2);
}

// The element base record of a lift followed by the lift's own fields of the given version, with
// null cells and the recognisable values the checks look for.
std::vector<uint8_t> OldRecord(int version, float rotationY) {
    CGLReserver lift;
    lift.SetRotation(0.0f, rotationY, 0.0f);
    CArchive ar;
    lift.CGLElement::Serialize(ar);
    ar << int32_t(version) << int32_t(0);
    ar << uint16_t(0);  // spare object
    const int pairs = version <= 4 ? 20 : 60;
    for (int i = 0; i < 2 * pairs; ++i) ar << uint16_t(0);
    ar << int32_t(0) << 0.0f << 2.0f << int32_t(3);
    if (version <= 2)
        for (float f : {0.0f, 0.0f, 0.0f, 0.2f, 0.4f, 0.6f}) ar << f;
    for (float f : {2.5f, 6.0f, 1.3f, 0.06f, 1.2f, 0.15f, 0.3f, 1.1f, 1.05f, 0.95f}) ar << f;
    ar << uint16_t(0) << uint16_t(0) << uint16_t(0);  // jobs and both link lists
    if (version >= 2) {
        for (float f : {0.5f, 0.6f, 1.5f, 0.1f, 0.9f, 0.0f}) ar << f;
        CAccelMotion motion;
        motion.Serialize(ar);
    }
    if (version >= 4) ar << int32_t(4) << int32_t(0);
    if (version >= 6) ar << int32_t(1);
    return ar.GetBuffer();
}

TEST_F(ReserverTest, TheRecordRoundTripsAndReadsTheOlderLayouts) {
    CGLReserver lift;
    lift.SetRelocationMode(1);
    lift.SetVerticalSpeed(2.5f);
    lift.SetUpMotion();
    auto job = std::make_unique<CMessage>();
    job->SetFloat("m_fYDestination", 2.0f);
    lift.AddJob(std::move(job));
    CArchive first;
    lift.Serialize(first);
    CGLReserver loaded;
    CArchive in(first.GetBuffer());
    loaded.Serialize(in);
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(loaded.GetRelocationMode(), 1);
    EXPECT_EQ(loaded.GetJobList().GetCount(), 1);
    EXPECT_FLOAT_EQ(loaded.GetX(), 0.0f);  // a current record is not shifted
    CArchive second;
    loaded.Serialize(second);
    EXPECT_EQ(Bytes(second), Bytes(first));

    // Version 4, turned 90 degrees: 20 cell pairs, then the position moves 0.8 along the heading.
    CGLReserver v4;
    CArchive in4(OldRecord(4, 90.0f));
    v4.Serialize(in4);
    EXPECT_TRUE(in4.IsAtEnd());
    EXPECT_EQ(v4.GetLoadedVersion(), 4);
    EXPECT_NEAR(v4.GetX(), 0.8f, 1e-5);
    EXPECT_NEAR(v4.GetZ(), 0.0f, 1e-5);
    EXPECT_FLOAT_EQ(v4.GetVerticalSpeed(), 2.5f);
    EXPECT_FLOAT_EQ(v4.GetCellWidth(), 0.95f);
    EXPECT_FLOAT_EQ(v4.GetTakeTime(), 0.5f);
    EXPECT_EQ(v4.GetLastOutputCell(), 4);
    EXPECT_EQ(v4.GetDestinationCell(), 3);
    EXPECT_EQ(v4.GetRelocationMode(), 0);

    // Version 2 takes colour 1 from its legacy floats.
    CGLReserver v2;
    CArchive in2(OldRecord(2, 0.0f));
    v2.Serialize(in2);
    EXPECT_TRUE(in2.IsAtEnd());
    EXPECT_FLOAT_EQ(v2.GetColor1Red(), 0.2f);
    EXPECT_FLOAT_EQ(v2.GetColor1Green(), 0.4f);
    EXPECT_FLOAT_EQ(v2.GetColor1Blue(), 0.6f);
    EXPECT_NEAR(v2.GetZ(), 0.8f, 1e-5);

    // Version 6 reads the relocation mode.
    CGLReserver v6;
    CArchive in6(OldRecord(6, 0.0f));
    v6.Serialize(in6);
    EXPECT_TRUE(in6.IsAtEnd());
    EXPECT_EQ(v6.GetRelocationMode(), 1);
}

TEST_F(ReserverTest, AModelWithCellsAndACarriedLoadIsSavedAndReadBack) {
    // The files it names without a folder are counted from the scratch folder, made current.
    std::filesystem::current_path(dir.path());
    CGLReserver* lift = AddLift();
    ASSERT_TRUE(RunSectionCommand(lift, 33332));
    ASSERT_TRUE(RunSectionCommand(lift, 33332));
    ASSERT_TRUE(RunSectionCommand(lift, 33590));
    CGLPallet* pallet = Pallet(1.0f, 1.0f);
    lift->PlaceLoadOnPlatform(pallet, 0);
    const CString path = "lift.emu";
    ASSERT_TRUE(doc.OnSaveDocument(path));

    CKorvexDoc reread;
    ASSERT_TRUE(reread.OnOpenDocument(path));
    auto* back = dynamic_cast<CGLReserver*>(reread.FindElementByName("ELEVATOR_00001"));
    ASSERT_TRUE(back);
    for (int i : {0, 1}) {
        ASSERT_TRUE(back->GetInputCell(i));
        EXPECT_EQ(back->GetInputCell(i)->GetName(), lift->GetInputCell(i)->GetName());
        EXPECT_EQ(back->GetInputCell(i)->GetParent(), back);
    }
    ASSERT_TRUE(back->GetOutputCell(0));
    EXPECT_EQ(back->GetOutputCell(1), nullptr);
    ASSERT_TRUE(back->GetLoad2());
    EXPECT_EQ(back->GetLoad2()->GetName(), pallet->GetName());
    EXPECT_EQ(back->GetLiftState(), 3);
    reread.OnCloseDocument();
}

TEST_F(ReserverTest, CreatingByCopyIsNotSupported) {
    CGLReserver lift;
    EXPECT_EQ(lift.CreateInstance(), nullptr);
    ASSERT_FALSE(ui.MessageBoxes().empty());
    EXPECT_EQ(ui.MessageBoxes().back().text, CString("CGLReserver::Create() not implemented!"));
}

}  // namespace

namespace {

// A lift whose first output cell feeds a linear track system that finds no location.
class ReserverTrackSystemTest : public ReserverTest {
protected:
    void SetUp() override {
        lift = AddLift();
        system = new CGLLinearTrackSystem;
        system->SetDeviceNameEx("SYSTEM_STREAMER_00002", FALSE);
        system->SetDocument(&doc);
        doc.AddElement(system, TRUE);
        CGLConveyer* cell = OutputConveyor(lift, 0, 3.0f);
        cell->SetNextDevice(system);
    }
    CGLReserver* lift = nullptr;
    CGLLinearTrackSystem* system = nullptr;
};

TEST_F(ReserverTrackSystemTest, ALoadNamingALevelIsRefusedOrRelocatedByTheRelocationMode) {
    struct Case {
        int mode;
        int level;
        int levelAfter;
    } cases[] = {{CGLReserver::kWaitUntilEmpty, 3, 3}, {CGLReserver::kRelocate, 3, 0}, {CGLReserver::kRelocate, 0, 0}};
    for (const Case& c : cases) {
        lift->SetRelocationMode(c.mode);
        CGLPallet* pallet = Pallet(1.0f, 1.0f);
        pallet->SetBankBayLevel(c.level > 0 ? 2 : 0, c.level > 0 ? 5 : 0, c.level);
        // The system decides, even though the cell itself has room.
        EXPECT_EQ(lift->ChooseOutputCell(pallet), -1) << c.mode;
        EXPECT_EQ(pallet->GetLevel(), c.levelAfter) << c.mode;
        EXPECT_EQ(pallet->GetBank(), c.levelAfter > 0 ? 2 : 0) << c.mode;
        lift->SetLiftState(2);
        EXPECT_EQ(lift->OnStatusChanged(pallet, nullptr), 0);
        EXPECT_EQ(lift->GetLiftState(), 2);
    }
    EXPECT_EQ(lift->GetLastOutputCell(), -1);
}

// A cell that feeds one of the system's port stations leaves the choice to the system as well.
TEST_F(ReserverTrackSystemTest, ACellFeedingAPortStationOfTheSystemLeavesTheChoiceToTheSystem) {
    CGLReserver* other = new CGLReserver;
    other->SetDeviceNameEx("ELEVATOR_00003", FALSE);
    other->SetDocument(&doc);
    doc.AddElement(other, TRUE);
    CGLConveyer* cell = OutputConveyor(other, 0, 3.0f);
    auto* station = new CGLConveyer(0.0f, 0.0f, 0.0f, "STATION", 70, &doc);
    station->SetLength(3.0f);
    doc.AddElement(station, TRUE);
    station->SetParent(system);
    cell->SetNextDevice(station);
    CGLPallet* pallet = Pallet(1.0f, 1.0f);
    EXPECT_EQ(other->ChooseOutputCell(pallet), -1);  // the system finds no location
    // The same cell feeding a device of no system is chosen for its room.
    station->SetParent(nullptr);
    EXPECT_EQ(other->ChooseOutputCell(pallet), 0);
}

TEST_F(ReserverTrackSystemTest, TheReservoirCommandServesTheSystemsPortsWithoutALift) {
    CCommandTable commands;
    doc.AddDocumentCommands(commands);
    const AddDeviceRow* row = FindAddDeviceRow(33755);
    ASSERT_TRUE(row);
    EXPECT_TRUE(IsAddDeviceRowEnabled(*row));
    // Another current element: nothing.
    const int models = doc.GetModelList().GetCount();
    doc.ClearSelection();
    doc.SelectElement(lift);
    commands.Execute(33755);
    EXPECT_EQ(doc.GetModelList().GetCount(), models);

    // Port 1 (input) only: one lift with its stations and cells.
    system->SetPort(2, 0, 2, 0, 0, 1);
    doc.ClearSelection();
    doc.SelectElement(system);
    ASSERT_TRUE(commands.Execute(33755));
    EXPECT_EQ(doc.GetModelList().GetCount(), models + 1 + 6 + 7);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(system->HasReserver(i));
    CGLElement* cell = system->GetStation(1, 1)->GetPreviousDevice();
    ASSERT_TRUE(cell);
    auto* made = dynamic_cast<CGLReserver*>(cell->GetParent());
    ASSERT_TRUE(made);
    EXPECT_NE(made, lift);
    EXPECT_TRUE(made->GetName().Left(9) == CString("ELEVATOR_"));
    // Every port served: nothing more is made.
    const int number = doc.GetRunningNumber();
    commands.Execute(33755);
    EXPECT_EQ(doc.GetModelList().GetCount(), models + 14);
    EXPECT_EQ(doc.GetRunningNumber(), number);
    // The lift, its stations and cells are undone together.
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(doc.GetModelList().GetCount(), models);
}

TEST_F(ReserverTest, TheAddRowCreatesTheLiftClassAndItsSheetOpensOnce) {
    const AddDeviceRow* row = FindAddDeviceRow(33018);
    ASSERT_TRUE(row);
    EXPECT_TRUE(IsAddDeviceRowEnabled(*row));
    EXPECT_EQ(GetAddDeviceClass(*row), RUNTIME_CLASS(CGLReserver));
    {
        class ClickHost : public CDocumentHost {
        public:
            bool GetFloorPointUnderMouse(float& x, float& z) override {
                x = 2.0f, z = -1.0f;
                return true;
            }
        } clickHost;
        CKorvexDoc placed;
        placed.SetHost(&clickHost);
        CGLElement* made = PlaceThroughAddCommand(placed, 33018);
        ASSERT_TRUE(dynamic_cast<CGLReserver*>(made));
        EXPECT_EQ(made->GetName(), CString("ELEVATOR_00001"));
        EXPECT_FLOAT_EQ(made->GetX(), 2.0f);
        EXPECT_FLOAT_EQ(made->GetZ(), -1.0f);
        placed.OnCloseDocument();
    }

    doc.SetUnitCodes(0, 0, 0);  // mm, s, m/min
    CGLReserver* lift = AddLift();
    ASSERT_TRUE(lift->EditProperties());
    CGeneralDialog* sheet = lift->GetPropertySheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->GetTitle(), CString("Reserver parameters"));
    EXPECT_EQ(sheet->m_generalPage.m_strClass, CString("Reserver"));
    EXPECT_FLOAT_EQ(sheet->m_generalPage.m_fSpeed1, 180.0f);       // 3 m/s in m/min
    EXPECT_FLOAT_EQ(sheet->m_dimensionPage.m_fDimension[1], 1000.0f);  // the cell length in mm
    EXPECT_FLOAT_EQ(sheet->m_dimensionPage.m_fDimension[6], 1100.0f);  // the platform width
    EXPECT_TRUE(ui.MessageBoxes().empty());  // every label was found
    EXPECT_TRUE(FindAccelMotionPage(sheet));
    ASSERT_TRUE(lift->EditProperties());
    EXPECT_EQ(lift->GetPropertySheet(), sheet);

    // Applying copies colour 1 into the record's legacy colour and derives the motion again.
    lift->SetTakeTime(0.0f);
    lift->ApplyProperties();
    EXPECT_FLOAT_EQ(lift->GetTakeSpeed(), 100.0f);
    lift->DestroyProperties();
    EXPECT_EQ(lift->GetPropertySheet(), nullptr);
}

TEST_F(ReserverTest, TheFlatAndGroupedParameterListsNameTheLiftsSettings) {
    CGLReserver lift;
    CPtrList flat{10};
    lift.BuildParameterList(&flat);
    for (const char* name : {"Length", "Height", "Width", "VerticalSpeed", "VerticalAcceleration", "PlatformLength",
                             "PlatformHeight", "PlatformWidth", "CraneHeight", "Rack1stLevelHeight", "TakeTime",
                             "PutTime", "SlowLength", "SlowTime", "PalletsVisible"})
        EXPECT_TRUE(FindParameter(&flat, name)) << name;
    DeleteParameterList(&flat);

    CPtrList grouped{10};
    lift.BuildGroupedParameterList(&grouped);
    for (const char* name : {"Dimention", "Dimention-CranePlatform", "Speed", "Color1", "PalletsVisible"})
        EXPECT_TRUE(FindParameter(&grouped, name)) << name;
    for (const char* name : {"Color2", "Color3", "BarCode", "Form"}) EXPECT_FALSE(FindParameter(&grouped, name)) << name;
    CPtrList* platform = GetGroupMembers(FindParameter(&grouped, "Dimention-CranePlatform"));
    ASSERT_TRUE(platform);
    EXPECT_TRUE(FindParameter(platform, "Width"));
    DeleteParameterList(&grouped);
}

TEST_F(ReserverTest, ThePlatformIsDrawnInColourOneAtItsHeight) {
    if (!top_down_gl::Begin()) GTEST_SKIP() << "no X display for GL";
    CGLReserver lift;
    lift.SetColor1(1.0f, 0.0f, 0.0f);
    top_down_gl::Clear();
    lift.Draw(nullptr, 1, 1);
    const std::array<int, 3> platform = top_down_gl::ColourAt(0.3f, 0.0f);
    EXPECT_EQ(platform[0], 255);
    EXPECT_EQ(platform[1], 0);
    EXPECT_EQ(platform[2], 0);
    EXPECT_FLOAT_EQ(lift.GetMastSide(), 1.0f);
    top_down_gl::End();
}

// The mast, drawn after the load on the platform, is picked as the lift, not as the load.
TEST_F(ReserverTest, TheMastDrawnAfterTheLoadIsPickedAsTheLift) {
    KX_REQUIRE_GL();
    CGLReserver* lift = AddLift();
    OutputConveyor(lift, 1, 3.0f);
    CGLPallet* pallet = Pallet(1.0f, 1.0f);
    lift->SetLiftState(2);
    ASSERT_EQ(lift->OnStatusChanged(pallet, nullptr), 1);
    ASSERT_EQ(lift->GetLoad2(), pallet);
    GlTestContext::Get()->ResetToPlanView(10.0);
    const std::vector<unsigned> names = CapturePickNames([&] { lift->Draw(nullptr, 0, 1); });
    GlTestContext::Get()->Reset();
    ASSERT_FALSE(names.empty());
    EXPECT_NE(std::find(names.begin(), names.end(), unsigned(pallet->GetElementNumber())), names.end());
    EXPECT_EQ(names.back(), unsigned(lift->GetElementNumber()));
}

TEST_F(ReserverTest, ThePlatformAndTheMastStandOnTheLiftsBase) {
    KX_REQUIRE_GL();
    GlTestContext* gl = GlTestContext::Get();
    // Seen from the side in a 20 m box: a height h lands at window row (h / 10 + 1) * 64.
    struct Case {
        float mast, top;
    } cases[] = {{5.0f, 5.0f}, {0.0f, 0.05f}};  // without a mast the platform's top is the highest point
    for (const Case& c : cases) {
        gl->Reset();
        glMatrixMode(GL_PROJECTION);
        glOrtho(-10.0, 10.0, -10.0, 10.0, -10.0, 10.0);
        glMatrixMode(GL_MODELVIEW);
        CGLReserver lift;
        lift.SetCraneHeight(c.mast);
        float low = 1e9f, high = -1e9f;
        for (const FeedbackPrimitive& p : CaptureFeedback([&] { lift.Draw(nullptr, 1, 1); }))
            for (const auto& v : p.vertices) {
                low = std::min(low, v[1]);
                high = std::max(high, v[1]);
            }
        EXPECT_NEAR(low, 64.0f, 0.01f) << c.mast;
        EXPECT_NEAR(high, (c.top / 10.0f + 1.0f) * 64.0f, 0.01f) << c.mast;
    }
}

TEST_F(ReserverTrackSystemTest, TheMastStandsOnTheSideTheTrackSystemGives) {
    if (!top_down_gl::Begin()) GTEST_SKIP() << "no X display for GL";
    // World offset from the system, whether the system is reached through an input cell or
    // through one of its port stations, and the system's turn: the sign is taken in its frame.
    struct Case {
        float x, z;
        bool throughInput, throughStation;
        float turn, side;
    } cases[] = {{2.0f, 3.0f, false, false, 0.0f, 1.0f},  {-2.0f, 3.0f, false, false, 0.0f, -1.0f},
                 {2.0f, 3.0f, true, false, 0.0f, -1.0f},   {-2.0f, 3.0f, false, true, 0.0f, -1.0f},
                 {-2.0f, 3.0f, true, true, 0.0f, 1.0f},    {2.0f, 3.0f, false, false, 90.0f, -1.0f},
                 {-2.0f, 3.0f, false, false, 90.0f, 1.0f}};
    const float turn = system->GetYRotation();
    for (const Case& c : cases) {
        system->SetYRotation(c.turn);
        CGLReserver probe;
        probe.SetPosition(system->GetX() + c.x, 0.0f, system->GetZ() + c.z);
        CGLConveyer station;
        station.SetParent(system);
        CGLElement* neighbour = c.throughStation ? static_cast<CGLElement*>(&station) : system;
        CGLConveyer cell;
        if (c.throughInput) {
            cell.SetPreviousDevice(neighbour);
            probe.NotifyConnection(&cell, CGLReserver::kCellConnection, 1, 0, 0, 0.0, nullptr);
        } else {
            cell.SetNextDevice(neighbour);
            probe.NotifyConnection(&cell, CGLReserver::kCellConnection, 0, 0, 0, 0.0, nullptr);
        }
        top_down_gl::Clear();
        probe.Draw(nullptr, 1, 1);
        EXPECT_FLOAT_EQ(probe.GetMastSide(), c.side)
            << c.x << "," << c.throughInput << "," << c.throughStation << "," << c.turn;
        probe.RemoveReference(&cell);
        station.SetParent(nullptr);
    }
    system->SetYRotation(turn);
    top_down_gl::End();
}

}  // namespace

namespace {

TEST_F(ReserverTest, RemovingTheLiftRemovesItsCellsAndItsLoad) {
    CGLReserver* lift = AddLift();
    ASSERT_TRUE(RunSectionCommand(lift, 33332));
    ASSERT_TRUE(RunSectionCommand(lift, 33590));
    const CString in = lift->GetInputCell(0)->GetName(), out = lift->GetOutputCell(0)->GetName();
    lift->PlaceLoadOnPlatform(Pallet(1.0f, 1.0f), 0);
    doc.RemoveElement(lift, FALSE);
    for (const CString& name : {in, out, CString("PALLET_00009")}) EXPECT_EQ(doc.FindElementByName(name), nullptr) << name;
}

}  // namespace
