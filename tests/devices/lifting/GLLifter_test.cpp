// The lifter: placement on the document's floors and its I/O points, the move and the arrival
// report, the worker operations, the side positions and commands, its record, defaults, sheets,
// pop-up and drawing.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdint>
#include <string>
#include <vector>

#include "common/DocTestSupport.h"
#include "common/FileBytes.h"
#include "common/GlTestContext.h"
#include "common/ModelFileFixture.h"
#include "common/ScratchDir.h"
#include "common/SettingsFile.h"
#include "core/ElementContextMenus.h"
#include "core/ElementRoutines.h"
#include "core/ParameterList.h"
#include "core/doc/AddDeviceTable.h"
#include "core/doc/DeviceCommandRegistry.h"
#include "core/doc/KorvexDoc.h"
#include "devices/lifting/GLLifter.h"
#include "devices/lifting/GLLifterIOPoint.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "logic/jobs/GLJobManager.h"
#include "logic/jobs/JobInfo.h"
#include "propsheet/GeneralDialog.h"

namespace {

// Checks the lifter from outside, through a document that owns it, a headless user interface and a
// recording host. A test enters a lift with Place or Add, drives it by direct calls, by Step or by
// the document's commands, and reads the result from the lift, its I/O points, the job manager's
// list or saved bytes. Two floor numberings run side by side: GetFloor, stored levels and point
// floors count from 0, while calls, loads, sides and the current floor count from 1. Record tests
// build bytes by hand and load them into a second document.
class LifterTest : public ::testing::Test {
protected:
    LifterTest() {
        // Has to come before a test makes its first lift, since the constructor is what looks at
        // the key; a test about the settings file lets the key go first.
        ui.SetKeyHeld(UiKey::Control, true);  // new lifts keep their built-in defaults
        doc.SetHost(&host);
    }
    // Closes the document while the host and user interface still exist. The members below are
    // destroyed in reverse order, so doc, declared last, goes first and ui outlives it.
    ~LifterTest() override { doc.OnCloseDocument(); }

    // A lift placed by a click on the floor, as row 33607 places it.
    CGLLifter* Place(float x, float y, float z, int floor) {
        // The current floor is set before the lift is made and entered, so the lift takes it as
        // its own floor.
        doc.SetCurrentFloor(floor);
        CString name;
        // Gives back the running number and fills in the name made from it, so the two agree when
        // both are handed to the creation call.
        const int number = doc.MakeUniqueName(CGLLifter::kNamePrefix, name);
        auto* lift = static_cast<CGLLifter*>(CreateElementOfClass(RUNTIME_CLASS(CGLLifter), x, y, z, name, number, &doc));
        doc.AddNewElement(lift);
        return lift;
    }
    // A lift entered in the model without the placement's hook: no floor heights, no points yet.
    CGLLifter* Add(float x, float y, float z) {
        // The stored levels of such a lift stay at 0 until a test sets them, so a call to another
        // floor can end in a single step. The document takes ownership on AddElement.
        auto* lift = new CGLLifter;
        lift->SetDeviceNameEx("LIFTER_00009", FALSE);
        lift->SetElementNumberOnly(UniqueNumber());
        lift->SetPosition(x, y, z);
        doc.AddElement(lift, TRUE);
        return lift;
    }
    // Enters an element of the given class under a fixed name, so that a test can look for that
    // name in reports and saved models. It serves loads and the job manager alike.
    template <class L>
    L* Load(const char* name) {
        auto* load = new L;
        load->SetDeviceNameEx(name, FALSE);
        load->SetElementNumberOnly(UniqueNumber());
        doc.AddElement(load, TRUE);
        return load;
    }
    // A running number no element of the model has.
    int UniqueNumber() {
        // Only the number is wanted; the name made on the way is dropped.
        CString unused;
        return doc.MakeUniqueName("NUMBER_", unused);
    }
    // Steps the lift directly, without the document's clock, so that a test can count steps
    // exactly: 10 steps are 1 s.
    static void Step(CGLLifter* lift, int steps) {
        for (int i = 0; i < steps; ++i) lift->UpdateStep(0.1f, FALSE, nullptr);
    }
    // Floors are counted from 0 here and listed in the order the lift holds its points, so a
    // comparison checks the order as well.
    static std::vector<int> PointFloors(CGLLifter* lift) {
        std::vector<int> floors;
        for (int i = 0; i < lift->GetIOPointCount(); ++i) floors.push_back(lift->GetIOPoint(i)->GetFloor());
        return floors;
    }
    // Goes through the registered device commands and runs the one with this id on the document,
    // which acts on the selected element. An id that no command has does nothing, so a test has to
    // check the effect.
    void RunCommand(UINT id) {
        ForEachDocumentDeviceCommand([&](const DocumentDeviceCommand& command) {
            if (command.GetId() == id) command.Run(doc);
        });
    }
    // Takes the floor as text, such as "2F", and returns the put-in place in model coordinates,
    // not relative to the lift.
    static std::vector<float> Entry(CGLLifter* lift, const char* floor) {
        float x = 0, y = 0, z = 0;
        lift->GetEntryPositionAt(floor, &x, &y, &z);
        return {x, y, z};
    }
    static std::vector<float> Exit(CGLLifter* lift, const char* floor) {
        float x = 0, y = 0, z = 0;
        lift->GetExitPositionAt(floor, &x, &y, &z);
        return {x, y, z};
    }

    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scopedUi{ui};
    RecordingHost host;
    CKorvexDoc doc;
};

void ExpectPoint(const std::vector<float>& p, float x, float y, float z) {
    // Guards the indexing below: a failed ASSERT leaves this helper at once, though the calling
    // test goes on.
    ASSERT_EQ(p.size(), 3u);
    EXPECT_NEAR(p[0], x, 1e-5f);
    EXPECT_NEAR(p[1], y, 1e-5f);
    EXPECT_NEAR(p[2], z, 1e-5f);
}

// ---- Placement and I/O points ----------------------------------------------------------------------

TEST_F(LifterTest, APlacedLiftMeasuresTheFloorsFromItselfAndMarksTheFloorsFromItsOwnUp) {
    // Elevations 0, 3, 6 and 9 with the lift at y = 3 on floor index 1 give levels of -3, 0, 3 and
    // 6 as seen from the lift.
    for (int i = 0; i < 4; ++i) doc.SetFloorElevation(i, 3.0 * i);
    CGLLifter* lift = Place(1.0f, 3.0f, 2.0f, 1);
    EXPECT_EQ(lift->GetFloor(), 1);
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(lift->GetStoredFloorLevel(i), -3.0f + 3.0f * i) << i;
    ASSERT_EQ(PointFloors(lift), (std::vector<int>{1, 2, 3}));
    for (int i = 0; i < lift->GetIOPointCount(); ++i) {
        CGLLifterIOPoint* point = lift->GetIOPoint(i);
        EXPECT_EQ(point->GetName().Left(16), CString("LIFTER_IO_POINT_"));
        EXPECT_EQ(doc.FindElementByName(point->GetName()), point);
        EXPECT_EQ(point->GetParent(), lift);
        EXPECT_FALSE(point->IsDrawable());
        // A point's height is relative to the lift, so the first one, at the lift's own floor, is
        // at 0 and the next ones at 3 and 6.
        EXPECT_FLOAT_EQ(point->GetY(), 3.0f * float(i));
        EXPECT_FLOAT_EQ(point->GetColor1Red(), lift->GetColor3Red());
    }
    // Reset: at its own floor, the platform at that floor's level; the points stay as they are.
    CGLLifterIOPoint* first = lift->GetIOPoint(0);
    // Hiding the point marks this very object: had the reset made new points, the visible flag
    // would be back and the check below would fail.
    first->SetVisible(0);
    ASSERT_TRUE(lift->Reset());
    // Floor index 1 is floor 2 in the count from 1 used here.
    EXPECT_EQ(lift->GetCurrentFloor(), 2);
    EXPECT_EQ(lift->GetTargetFloor(), 2);
    EXPECT_FLOAT_EQ(lift->GetPlatformLevel(), 0.0f);
    EXPECT_EQ(lift->GetIOPoint(0), first);
    EXPECT_FALSE(first->IsVisible());

    // A point lost is made again, all of them, at the next reset.
    const CString firstName = first->GetName();
    // Removing the element from the document also takes it off the lift's own list, which drops
    // from 3 to 2.
    doc.RemoveElement(lift->GetIOPoint(2), 1);
    ASSERT_EQ(lift->GetIOPointCount(), 2);
    doc.OnReset();
    EXPECT_EQ(PointFloors(lift), (std::vector<int>{1, 2, 3}));
    // The first point was still there, yet its name is gone after the reset: the whole set is
    // replaced, not just the missing one. The count of 3 below shows that no old point stays
    // behind in the model.
    EXPECT_EQ(doc.FindElementByName(firstName), nullptr);
    CObList points;
    doc.GetElementsOfClass(RUNTIME_CLASS(CGLLifterIOPoint), points);
    EXPECT_EQ(points.GetCount(), 3);
}

// The lift keeps four floors whatever the document has. Floors the document lacks take the level
// of its last floor, and a lift placed above the fourth floor is treated as serving the fourth.
TEST_F(LifterTest, FloorsMissingFromTheDocumentOrAboveTheFourthStayWithinTheLiftsFloors) {
    doc.SetFloorCount(2);
    doc.SetFloorElevation(1, 4.0);
    CGLLifter* low = Place(0.0f, 0.0f, 0.0f, 0);
    // All four floors get a point even though the document has only two; the upper two share the
    // 4.0 level.
    EXPECT_EQ(PointFloors(low), (std::vector<int>{0, 1, 2, 3}));
    for (int i : {2, 3}) EXPECT_FLOAT_EQ(low->GetStoredFloorLevel(i), 4.0f) << i;

    doc.SetFloorCount(6);
    for (int i = 0; i < 6; ++i) doc.SetFloorElevation(i, 3.0 * i);
    CGLLifter* high = Place(0.0f, 15.0f, 0.0f, 5);
    EXPECT_EQ(high->GetFloor(), 5);
    EXPECT_EQ(PointFloors(high), (std::vector<int>{3}));
    ASSERT_TRUE(high->Reset());
    EXPECT_EQ(high->GetCurrentFloor(), 4);
    // The fourth floor is at 9 and the lift stands at 15, so the platform goes to 9 - 15 = -6,
    // below the lift's own origin.
    EXPECT_FLOAT_EQ(high->GetPlatformLevel(), -6.0f);
}

// ---- Move and arrival report -----------------------------------------------------------------------

TEST_F(LifterTest, TheLiftMovesAtItsSpeedAndTellsTheFloorsJobManagerOnArrival) {
    CGLLifter* lift = Add(0.0f, 0.0f, 0.0f);
    // Index 2 is floor 3, so the platform has 3.0 m to travel from floor 1.
    lift->SetStoredFloorLevel(2, 3.0f);
    auto* manager = Load<CGLJobManager>("JM_1");
    // The link is entered on both ends under the same connection name. The 3 in it ties the
    // manager to floor 3, and no other floor gets one in this test.
    lift->AddControlLink1("JobRequestConnect3", manager);
    manager->AddControlLink2("JobRequestConnect3", lift);
    auto* box = Load<CGLBox>("BOX_1");
    ASSERT_EQ(lift->PutLoad(box, 1, 0), 1);

    // A floor above the fourth is refused with 0 and leaves the state alone.
    EXPECT_EQ(lift->CallToFloor(5), 0);
    EXPECT_EQ(lift->GetState(), CGLLifter::kIdle);
    ASSERT_EQ(lift->CallToFloor(3), 1);
    EXPECT_EQ(lift->GetState(), CGLLifter::kMoving);
    // The built-in speed is 0.7 m/s, so a step covers 0.07 m: 42 steps reach 2.94 m and the 43rd
    // would reach 3.01 m. Both are well clear of 3.0, so rounding can't shift the arrival by a
    // step.
    Step(lift, 42);  // 4.2 s: 2.94 m
    EXPECT_EQ(lift->GetState(), CGLLifter::kMoving);
    // The current floor changes on arrival only; on the way it is still the floor the lift left.
    EXPECT_EQ(lift->GetCurrentFloor(), 1);
    EXPECT_EQ(manager->m_listJobRequests.GetCount(), 0);
    Step(lift, 1);  // 4.3 s
    EXPECT_EQ(lift->GetState(), CGLLifter::kIdle);
    EXPECT_EQ(lift->GetCurrentFloor(), 3);
    // The last step would overshoot to 3.01 m, so the platform is set to the floor's level
    // exactly.
    EXPECT_FLOAT_EQ(lift->GetPlatformLevel(), 3.0f);
    ASSERT_EQ(manager->m_listJobRequests.GetCount(), 1);
    auto* job = static_cast<CJobInfo*>(manager->m_listJobRequests.GetHead());
    EXPECT_EQ(job->m_strRequestDeviceName, CString("LIFTER_00009"));
    EXPECT_EQ(job->m_strRequestLocation, CString("3F"));
    EXPECT_EQ(job->m_nJobType, 1);
    // The request carries the name of the load aboard next to the lift's own name.
    EXPECT_EQ(job->m_strTrueRequestDeviceName, CString("BOX_1"));
    EXPECT_EQ(job->m_nJobPriority, 0);
    EXPECT_EQ(job->m_strJobRequestGroup, CString());

    // Called to the floor it stands at: idle again at the next step, nothing reported.
    ASSERT_EQ(lift->CallToFloor(3), 1);
    Step(lift, 1);
    EXPECT_EQ(lift->GetState(), CGLLifter::kIdle);
    EXPECT_EQ(manager->m_listJobRequests.GetCount(), 1);

    // Down to floor 1 (no manager there), without a load: 3.0 / 0.7 s again.
    ASSERT_EQ(lift->TakeLoad(3), box);
    ASSERT_EQ(lift->CallToFloor(1), 1);
    Step(lift, 42);
    EXPECT_EQ(lift->GetCurrentFloor(), 3);
    Step(lift, 1);
    EXPECT_EQ(lift->GetCurrentFloor(), 1);
    EXPECT_FLOAT_EQ(lift->GetPlatformLevel(), 0.0f);
    EXPECT_EQ(manager->m_listJobRequests.GetCount(), 1);

    // A report without a load names none.
    ASSERT_EQ(lift->CallToFloor(3), 1);
    Step(lift, 43);
    ASSERT_EQ(manager->m_listJobRequests.GetCount(), 2);
    EXPECT_EQ(static_cast<CJobInfo*>(manager->m_listJobRequests.GetTail())->m_strTrueRequestDeviceName, CString());
}

// An idle lift drops out of the stepping to save work, so CallToFloor has to wake it; otherwise it
// would never start to move when the document does the stepping.
TEST_F(LifterTest, AnIdleLiftSleepsUntilItIsCalled) {
    CGLLifter* lift = Add(0.0f, 0.0f, 0.0f);
    lift->SetStoredFloorLevel(1, 1.0f);
    doc.OnFixedInterval();
    doc.SetFixedStep(0.1);
    doc.SetMaxStep(0.1);
    doc.OnStartStop();
    // Tick is given no elapsed time, so the run advances by the fixed step of 0.1 s. The first
    // step makes the points that Add left out, then the lift goes to sleep.
    doc.Tick(0.0);
    EXPECT_EQ(lift->GetIOPointCount(), 4);
    EXPECT_TRUE(lift->IsAsleep());
    ASSERT_EQ(lift->CallToFloor(2), 1);
    EXPECT_FALSE(lift->IsAsleep());
    // A rise of 1.0 m at 0.07 m a step takes 15 steps, so 20 ticks cover the arrival and leave
    // some over in which the lift falls asleep again.
    for (int i = 0; i < 20; ++i) doc.Tick(0.0);
    EXPECT_EQ(lift->GetCurrentFloor(), 2);
    EXPECT_TRUE(lift->IsAsleep());
    doc.OnStartStop();
}

// ---- Worker operations -------------------------------------------------------------------------------

TEST_F(LifterTest, WorkersReserveTheLiftAndHandLoadsAtItsFloorOnly) {
    CGLLifter* lift = Add(0.0f, 0.0f, 0.0f);
    // Reserve and Release return 1 only when they change something: releasing a free lift or
    // reserving a taken one gives 0.
    EXPECT_EQ(lift->Release(), 0);
    EXPECT_EQ(lift->Reserve(), 1);
    EXPECT_EQ(lift->Reserve(), 0);
    EXPECT_EQ(lift->Release(), 1);

    auto* box = Load<CGLBox>("BOX_1");
    auto* other = Load<CGLBox>("BOX_2");
    // The arguments are the load, the floor counted from 1, and a test flag. With the flag at 1
    // the call only answers whether a load could be put, needs no load to do so and changes
    // nothing.
    EXPECT_EQ(lift->PutLoad(box, 2, 0), 0);        // another floor
    EXPECT_EQ(lift->PutLoad(nullptr, 1, 1), 1);    // the test: it could be put now
    EXPECT_EQ(lift->PutLoad(box, 1, 1), 1);
    EXPECT_EQ(lift->GetLoad(), nullptr);
    // A position away from zero shows that putting the load aboard resets it: once the lift is its
    // parent, the load's place is relative to the platform.
    box->SetPosition(3.0f, 4.0f, 5.0f);
    ASSERT_EQ(lift->PutLoad(box, 1, 0), 1);
    EXPECT_EQ(lift->GetLoad(), box);
    EXPECT_TRUE(lift->HasLoad());
    EXPECT_EQ(box->GetParent(), lift);
    EXPECT_FALSE(box->IsDrawable());
    EXPECT_FLOAT_EQ(box->GetX() + box->GetY() + box->GetZ(), 0.0f);
    EXPECT_EQ(lift->PutLoad(other, 1, 0), 0);      // a loaded platform
    EXPECT_EQ(lift->PutLoad(nullptr, 1, 1), 0);
    // Asking at the wrong floor returns nothing and leaves the load aboard, as the next line shows
    // by taking it.
    EXPECT_EQ(lift->TakeLoad(2), nullptr);
    EXPECT_EQ(lift->TakeLoad(1), box);
    EXPECT_EQ(box->GetParent(), nullptr);
    EXPECT_EQ(lift->GetLoad(), nullptr);
    EXPECT_EQ(lift->TakeLoad(1), nullptr);

    // Ready: a load at the platform's floor, but no empty pallet.
    auto* pallet = Load<CGLPallet>("PALLET_1");
    auto* bara = Load<CGLPalletOfBara>("BARA_1");
    auto* carton = Load<CGLBoxOfCarton>("CARTON_1");
    struct Case {
        CGLElement* load;
        bool withCarton;
        int floor, ready;
    };
    // The platform stays at floor 1 throughout; c.floor is only the floor asked about. The third
    // case therefore fails on the floor alone, with the same loaded pallet that is ready in the
    // second.
    for (const Case& c : {Case{pallet, false, 1, 0}, Case{pallet, true, 1, 1}, Case{pallet, true, 2, 0},
                          Case{bara, false, 1, 0}, Case{box, false, 1, 1}, Case{nullptr, false, 1, 0}}) {
        SCOPED_TRACE(testing::Message() << (c.load ? c.load->GetName().c_str() : "none") << c.withCarton << c.floor);
        if (c.withCarton) {
            // The carton is tied to the pallet from both ends, as parent and as child; it is the
            // child list that makes the pallet count as loaded.
            carton->SetParent(c.load);
            c.load->GetChildList()->AddTail(carton);
        }
        if (c.load) { ASSERT_EQ(lift->PutLoad(c.load, 1, 0), 1); }
        EXPECT_EQ(lift->IsLoadReady(c.floor), c.ready);
        // Empties the platform for the next case, as PutLoad refuses a loaded one. Clearing the
        // child list then lets the same carton and pallet be used again.
        if (c.load) lift->TakeLoad(1);
        if (c.withCarton) c.load->GetChildList()->RemoveAll();
    }
    // At floor 3 a box is ready at 3.
    lift->CallToFloor(3);
    Step(lift, 1);
    ASSERT_EQ(lift->PutLoad(box, 3, 0), 1);
    // The answer is the floor number itself, not a plain 1; cases at floor 1 can't tell the two
    // apart.
    EXPECT_EQ(lift->IsLoadReady(3), 3);

    // A load that leaves the model leaves the platform; a reset keeps the load and the lock goes.
    lift->Reserve();
    ASSERT_TRUE(lift->Reset());
    EXPECT_EQ(lift->GetLoad(), box);
    EXPECT_EQ(lift->IsReserved(), 0);
    EXPECT_EQ(lift->GetCurrentFloor(), 1);
    doc.RemoveElement(box, 1);
    EXPECT_EQ(lift->GetLoad(), nullptr);
}

// ---- Sides -----------------------------------------------------------------------------------------

TEST_F(LifterTest, TheSidesArePublishedFromThePlacementAndTurnedByTheSideCommands) {
    for (int i = 0; i < 4; ++i) doc.SetFloorElevation(i, 3.0 * i);
    // The lift stands away from the origin in x and z, so a place given relative to the lift would
    // not pass for one in model coordinates.
    CGLLifter* lift = Place(10.0f, 0.0f, 5.0f, 0);
    // Before any draw.
    ExpectPoint(Entry(lift, "1F"), 9.45f, 0.0f, 5.0f);
    ExpectPoint(Exit(lift, "1F"), 9.45f, 0.0f, 5.0f);
    doc.SelectElement(lift);
    RunCommand(33609);  // floor 1's put-in side
    EXPECT_EQ(lift->GetInputDirection(1), 1);
    // Side 0 is -x and side 1 is -z. Half the platform width of 1.1 gives 10 - 0.55 = 9.45, and
    // half the length of 1.2 gives 5 - 0.6 = 4.4.
    ExpectPoint(Entry(lift, "1F"), 10.0f, 0.0f, 4.4f);
    ExpectPoint(Exit(lift, "1F"), 9.45f, 0.0f, 5.0f);
    // Three more turns after the first make four, and the side wraps round from 3 to 0.
    for (int i = 0; i < 3; ++i) RunCommand(33609);
    ExpectPoint(Entry(lift, "1F"), 9.45f, 0.0f, 5.0f);
    // Each command turns its own floor and side.
    for (UINT id = CGLLifter::kFirstSideCommand; id <= CGLLifter::kLastSideCommand; ++id) RunCommand(id);
    for (int floor = 1; floor <= 4; ++floor) {
        EXPECT_EQ(lift->GetInputDirection(floor), 1) << floor;
        EXPECT_EQ(lift->GetOutputDirection(floor), 1) << floor;
    }
    RunCommand(33612);  // floor 2's take-out side: +x
    // A second turn brings side 2, +x: 10 + 0.55 = 10.55. The put-in side of the same floor stays
    // at -z.
    ExpectPoint(Exit(lift, "2F"), 10.55f, 3.0f, 5.0f);
    ExpectPoint(Entry(lift, "2F"), 10.0f, 3.0f, 4.4f);
    // Other texts name floor 1.
    for (const char* text : {"X", "12F", "", "0F", "F"}) ExpectPoint(Exit(lift, text), 10.0f, 0.0f, 4.4f);
    ExpectPoint(Exit(lift, "4F"), 10.0f, 9.0f, 4.4f);
    // Out-of-range floors change nothing; another element takes no side commands.
    lift->RotateInputDirection(0);
    lift->RotateInputDirection(5);
    EXPECT_EQ(lift->GetInputDirection(1), 1);
    auto* box = Load<CGLBox>("BOX_1");
    doc.SelectElement(box);
    RunCommand(33609);
    EXPECT_EQ(lift->GetInputDirection(1), 1);

    // A moved or turned lift publishes its sides where it stands now.
    lift->SetPosition(0.0f, 0.0f, 0.0f);
    lift->SetYRotation(90.0f);
    // Turned by 90 degrees about y, the +x side points to -z, so the offset of 0.55 moves from x
    // to z.
    ExpectPoint(Exit(lift, "2F"), 0.0f, 3.0f, -0.55f);
}

// ---- Record ----------------------------------------------------------------------------------------

// The lift's own part of the record as the table gives it.
std::vector<uint8_t> LifterPart(int version, int count, const std::vector<int32_t>& sides, int column, int marks) {
    // Writes by hand the bytes that follow the common element part, so the reading is checked
    // against a fixed layout and not against the lift's own writing. The sides hold two values per
    // floor and must match count. Versions 1 to 3 differ in length; version 4 has the fields of
    // version 3.
    CArchive ar;
    ar << int32_t(version);
    for (float f : {0.5f, 1.3f, 0.06f, 1.0f, 0.2f, 6.0f}) ar << f;  // speed, platform L H W, column, height
    ar << int32_t(count);
    for (int i = 0; i < count; ++i) ar << float(-3.0f + 3.0f * float(i));
    // Ports run down from 4, unlike the order of the floors, so a port mixed up with a floor
    // number shows.
    for (int i = 0; i < count; ++i) ar << int32_t(4 - i);
    ar << int32_t(2) << int32_t(3) << 0.25f;  // current, target, platform level
    ar << int32_t(2) << int32_t(1);           // moving, reserved
    if (version >= 2) {
        // Put-in sides of all floors come first, then the take-out sides. With {1, 2, 3, 0, 3, 2,
        // 1, 0}, floor 2 puts in at side 2 and floor 4 takes out at side 0.
        for (int32_t s : sides) ar << s;
        ar << int32_t(column);
    }
    if (version >= 3) ar << int32_t(marks);
    return ar.TakeBuffer();
}

std::vector<uint8_t> LifterBase() {
    CGLLifter lift;
    lift.SetDeviceNameEx("LIFTER_00001", FALSE);
    lift.SetPosition(1.0f, 3.0f, 2.0f);
    CArchive ar;
    // The qualified call skips the lift's own override and writes the base class part only, so
    // that any version of the lift's part can be joined to it.
    lift.CGLElement::Serialize(ar);
    return ar.TakeBuffer();
}

// Takes the first part by value, so a base kept by the caller can be used again for the next
// record.
std::vector<uint8_t> Concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Gives null unless the model holds exactly one lift, so a lost lift and a doubled one both fail
// at the caller's check.
CGLLifter* OnlyLifter(CKorvexDoc& doc) {
    CObList lifts;
    doc.GetElementsOfClass(RUNTIME_CLASS(CGLLifter), lifts);
    return lifts.GetCount() == 1 ? static_cast<CGLLifter*>(lifts.GetHead()) : nullptr;
}

TEST_F(LifterTest, TheRecordReadsAndWritesEveryFieldOfTheTable) {
    // Version 4: every field, floor by floor (job ports 4, 3, 2, 1 as a file gives them).
    const std::vector<int32_t> sides = {1, 2, 3, 0, 3, 2, 1, 0};
    const std::vector<uint8_t> base = LifterBase();
    const std::vector<uint8_t> file = ModelFileWithOneObject("CGLLifter", 1, Concat(base, LifterPart(4, 4, sides, 0, 1)));
    CKorvexDoc loaded;
    loaded.SetHost(&host);
    ASSERT_TRUE(loaded.LoadFromBytes(file)) << loaded.GetLoadError().c_str();
    CGLLifter* read = OnlyLifter(loaded);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetCurrentFloor(), 2);
    EXPECT_EQ(read->GetTargetFloor(), 3);
    EXPECT_EQ(read->GetState(), CGLLifter::kMoving);
    EXPECT_EQ(read->IsReserved(), 1);
    EXPECT_FLOAT_EQ(read->GetPlatformLevel(), 0.25f);
    EXPECT_EQ(read->GetFloorJobPort(0), 4);
    EXPECT_EQ(read->GetInputDirection(2), 2);
    EXPECT_EQ(read->GetOutputDirection(4), 0);
    EXPECT_EQ(read->GetColumnVisible(), 0);
    // Version 4 with no points: none are made at loading (the first step or reset makes them).
    EXPECT_EQ(read->GetIOPointCount(), 0);
    // Written again, the lift's part is the same bytes.
    CArchive out;
    out.m_pDocument = &loaded;
    read->Serialize(out);
    const std::vector<uint8_t>& bytes = out.GetBuffer();
    const std::vector<uint8_t> part = LifterPart(4, 4, sides, 0, 1);
    ASSERT_GE(bytes.size(), part.size());
    // Only the tail is compared, since Serialize writes the base class part first and the lift's
    // own part ends the buffer.
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - std::ptrdiff_t(part.size()), bytes.end()), part);
    loaded.OnCloseDocument();
}

// Fields that an older version lacks keep their built-in values: sides 0, columns and marks shown.
// Points are made from the stored floors after loading, which version 4 leaves to the first step
// or reset.
TEST_F(LifterTest, OlderRecordsReadWhatTheyHoldAndGetTheirPointsOnceTheModelIsLoaded) {
    struct Case {
        int version, count;
        std::vector<int32_t> sides;
        int column, marks;
        int wantSide, wantColumn, wantMarks;
    };
    // The second case passes marks = 1 and the third column = 1 as well, but LifterPart doesn't
    // write them for those versions; the wanted 1 comes from the defaults.
    const Case cases[] = {
        {3, 2, {1, 2, 3, 0}, 0, 0, 2, 0, 0},
        {2, 3, {1, 2, 3, 3, 2, 1}, 0, 1, 2, 0, 1},
        {1, 4, {}, 1, 1, 0, 1, 1},
    };
    const std::vector<uint8_t> base = LifterBase();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        const std::vector<uint8_t> file =
            ModelFileWithOneObject("CGLLifter", 1, Concat(base, LifterPart(c.version, c.count, c.sides, c.column, c.marks)));
        CKorvexDoc loaded;
        loaded.SetHost(&host);
        ASSERT_TRUE(loaded.LoadFromBytes(file)) << loaded.GetLoadError().c_str();
        CGLLifter* lift = OnlyLifter(loaded);
        ASSERT_NE(lift, nullptr);
        EXPECT_EQ(lift->GetFloorCount(), c.count);
        EXPECT_EQ(lift->GetInputDirection(2), c.wantSide);
        EXPECT_EQ(lift->GetColumnVisible(), c.wantColumn);
        EXPECT_EQ(lift->GetIOMarkVisible(), c.wantMarks);
        // The points of the lift's floors from its own up, in the model.
        EXPECT_EQ(lift->GetIOPointCount(), c.count);
        for (int i = 0; i < lift->GetIOPointCount(); ++i) {
            // Being on the lift's list isn't enough: points made during loading have to be entered
            // in the loaded document too.
            EXPECT_TRUE(loaded.IsInModel(lift->GetIOPoint(i)));
            EXPECT_FLOAT_EQ(lift->GetIOPoint(i)->GetY(), -3.0f + 3.0f * float(i));
        }
        loaded.OnCloseDocument();
    }
}

TEST_F(LifterTest, AFloorCountOutsideOneToFourIsADamagedRecord) {
    const std::vector<uint8_t> base = LifterBase();
    for (int count : {5, 0, -1}) {
        SCOPED_TRACE(count);
        CArchive part;
        part << int32_t(4);
        for (int i = 0; i < 6; ++i) part << 1.0f;
        part << int32_t(count);
        // Enough filler for the record to be read to its end even with five floors, which would
        // take 27 values after the count. The load thus fails on the count and not on running out
        // of data.
        for (int i = 0; i < 40; ++i) part << int32_t(0);
        CKorvexDoc loaded;
        loaded.SetHost(&host);
        EXPECT_FALSE(loaded.LoadFromBytes(ModelFileWithOneObject("CGLLifter", 1, Concat(base, part.TakeBuffer()))));
        EXPECT_FALSE(loaded.GetLoadError().IsEmpty());
        loaded.OnCloseDocument();
    }
}

TEST_F(LifterTest, ALiftWithALoadAboardAndItsPointsReopensIntoTheSameModel) {
    for (int i = 0; i < 4; ++i) doc.SetFloorElevation(i, 3.0 * i);
    CGLLifter* lift = Place(2.0f, 0.0f, 1.0f, 0);
    auto* box = Load<CGLBox>("BOX_00001");
    ASSERT_EQ(lift->PutLoad(box, 1, 0), 1);
    lift->RotateOutputDirection(2);
    lift->Reserve();
    const std::vector<uint8_t> saved = doc.SaveToBytes();
    CKorvexDoc loaded;
    loaded.SetHost(&host);
    ASSERT_TRUE(loaded.LoadFromBytes(saved)) << loaded.GetLoadError().c_str();
    CGLLifter* read = OnlyLifter(loaded);
    ASSERT_NE(read, nullptr);
    ASSERT_NE(read->GetLoad(), nullptr);
    EXPECT_EQ(read->GetLoad()->GetName(), CString("BOX_00001"));
    EXPECT_EQ(read->GetLoad()->GetParent(), read);
    ASSERT_EQ(PointFloors(read), (std::vector<int>{0, 1, 2, 3}));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(read->GetIOPoint(i)->GetParent(), read);
    EXPECT_EQ(read->GetOutputDirection(2), 1);
    EXPECT_EQ(read->IsReserved(), 1);
    // One turn puts floor 2's take-out side at -z, so z is 1 - 0.6 = 0.4. It shows that levels and
    // sides both survive the reopening.
    ExpectPoint(Exit(read, "2F"), 2.0f, 3.0f, 0.4f);
    // Saving the reopened model gives the same bytes, so nothing is lost, added or reordered by a
    // round trip.
    EXPECT_EQ(loaded.SaveToBytes(), saved);
    loaded.OnCloseDocument();

    // The point's own part: the version, skipped when read.
    CArchive point;
    lift->GetIOPoint(0)->Serialize(point);
    const std::vector<uint8_t>& bytes = point.GetBuffer();
    // The last four bytes are version 1 as a 32-bit integer with its low byte first.
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 4, bytes.end()), (std::vector<uint8_t>{1, 0, 0, 0}));

    // A deleted lift takes its points and its load out of the model, and they come back with it.
    auto count = [this](const CRuntimeClass* cls) {
        CObList found;
        doc.GetElementsOfClass(cls, found);
        return found.GetCount();
    };
    doc.SelectElement(lift);
    doc.OnDelete();
    EXPECT_EQ(count(RUNTIME_CLASS(CGLLifter)), 0);
    EXPECT_EQ(count(RUNTIME_CLASS(CGLLifterIOPoint)), 0);
    EXPECT_EQ(count(RUNTIME_CLASS(CGLBox)), 0);
    ASSERT_TRUE(doc.CanUndo());
    doc.Undo();
    // Undo brings back the same objects and not copies, which is why the old lift and box pointers
    // can still be compared here.
    ASSERT_EQ(OnlyLifter(doc), lift);
    EXPECT_EQ(count(RUNTIME_CLASS(CGLLifterIOPoint)), 4);
    EXPECT_EQ(lift->GetIOPointCount(), 4);
    EXPECT_EQ(lift->GetLoad(), box);
    // Without undo the lift is deleted, and its points with it.
    doc.SetUndoLimit(0);
    // With no undo to hold it the lift is destroyed here, so the pointer must not be used after
    // this line; the check asks the document instead.
    doc.RemoveElement(lift, 1);
    EXPECT_EQ(count(RUNTIME_CLASS(CGLLifterIOPoint)), 0);
}

// ---- Defaults, sheets, menu, copies ------------------------------------------------------------------

TEST_F(LifterTest, ANewLiftWritesItsDefaultsAndReadsThemBack) {
    // Undoes the fixture's setting, so that the constructor uses the settings file.
    ui.SetKeyHeld(UiKey::Control, false);
    { CGLLifter first; }
    // Making a lift is enough to write the section when the file has none. The speed is kept per
    // minute: 42 in the file is the 0.7 m/s used in the move.
    EXPECT_EQ(ReadBytes(SettingsFile()),
              "[Lifter]\r\nLifterSpeed=42.000000\r\nLifterHeight=5.000000\r\nLifterPlatformLength=1.200000\r\n"
              "LifterPlatformHeight=0.050000\r\nLifterPlatformWidth=1.100000\r\n"
              "Color_3_Red=127\r\nColor_3_Green=127\r\nColor_3_Blue=25\r\n"
              "ColumnVisible=TRUE\r\nIOMarkVisible=TRUE\r\n");
    // A section with only some keys: 30 per minute reads as 0.5 m/s, and the missing ColumnVisible
    // falls back to its built-in value.
    WriteBytes(SettingsFile(), "[Lifter]\r\nLifterSpeed=30\r\nLifterHeight=7.5\r\nIOMarkVisible=FALSE\r\n");
    CGLLifter second;
    EXPECT_FLOAT_EQ(second.GetVerticalSpeed(), 0.5f);
    EXPECT_FLOAT_EQ(second.GetLifterHeight(), 7.5f);
    EXPECT_EQ(second.GetIOMarkVisible(), 0);
    EXPECT_EQ(second.GetColumnVisible(), 1);
    EXPECT_EQ(second.HasDefaultParameters(), 1);
    // Held Ctrl: the built-in values.
    ui.SetKeyHeld(UiKey::Control, true);
    CGLLifter third;
    // The file still says 7.5, so 5.0 shows that it was not read.
    EXPECT_FLOAT_EQ(third.GetLifterHeight(), 5.0f);
}

TEST_F(LifterTest, Row33607PlacesALiftAndItsSheetsOpenAndApply) {
    const AddDeviceRow* row = FindAddDeviceRow(33607);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(IsAddDeviceRowEnabled(*row, &doc));
    EXPECT_EQ(GetAddDeviceClass(*row), RUNTIME_CLASS(CGLLifter));
    CGLElement* placed = doc.CreateElementAtPlacement(GetAddDeviceClass(*row), row->prefix);
    auto* lift = DynamicDownCast<CGLLifter>(placed);
    ASSERT_NE(lift, nullptr);
    EXPECT_EQ(lift->GetName(), FormatString("LIFTER_%05d", lift->GetElementNumber()));
    EXPECT_EQ(lift->GetIOPointCount(), 4);

    ASSERT_EQ(lift->EditProperties(), 1);
    CGeneralDialog* sheet = lift->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->m_colorFormPage.m_strColorLabel[3], CString("平台的颜色"));
    EXPECT_EQ(sheet->m_colorFormPage.m_strFormCheckLabel[1], CString("显示柱子"));
    // Edits the sheet's own copy of the values; the lift changes only when Apply is pressed.
    sheet->m_colorFormPage.m_fColor[3][0] = 0.25f;
    sheet->m_colorFormPage.m_bFormCheck[1] = 0;
    EXPECT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_FLOAT_EQ(lift->GetColor3Red(), 0.25f);
    EXPECT_EQ(lift->GetColumnVisible(), 0);
    lift->DestroyProperties();

    CGLLifterIOPoint* point = lift->GetIOPoint(1);
    // Moves the point off the lift's axis and turns it. Apply brings x, z and the turn back to 0
    // and leaves the height, so a point can't be shifted sideways from its sheet.
    point->SetPosition(0.3f, 3.0f, -0.2f);
    point->SetRotation(0.0f, 45.0f, 0.0f);
    ASSERT_EQ(point->EditProperties(), 1);
    ASSERT_NE(point->GetPropertySheet(), nullptr);
    EXPECT_EQ(point->GetPropertySheet()->OnApplyButton(), 1);
    EXPECT_FLOAT_EQ(point->GetX(), 0.0f);
    EXPECT_FLOAT_EQ(point->GetY(), 3.0f);
    EXPECT_FLOAT_EQ(point->GetZ(), 0.0f);
    EXPECT_FLOAT_EQ(point->GetYRotation(), 0.0f);
    point->DestroyProperties();

    // Copies are refused with a message.
    EXPECT_EQ(lift->CreateInstance(), nullptr);
    CGLLifter target;
    lift->Copy(&target);
    ASSERT_GE(ui.MessageBoxes().size(), 2u);
    // The messages are counted from the end, as earlier steps may have left some of their own:
    // CreateInstance's comes before Copy's.
    EXPECT_EQ(ui.MessageBoxes()[ui.MessageBoxes().size() - 2].text, CString("CGLLifter::Create() not implemented!"));
    EXPECT_EQ(ui.MessageBoxes().back().text, CString("CGLLifter::Copy() not implemented!"));
}

TEST_F(LifterTest, ThePopupHoldsTheEightSideCommandsAndTheParameterListsNameTheLiftsValues) {
    const MenuItem popup = LoadElementPopup(CGLLifter::kLifterPopup);
    std::vector<UINT> ids;
    for (const MenuItem& item : popup.items)
        if (item.id) ids.push_back(item.id);
    EXPECT_EQ(ids, (std::vector<UINT>{33000, 33609, 33610, 33611, 33612, 33613, 33614, 33615, 33616, 32778, 32793,
                                       32794, 32830, 32781, 32837, 32777}));

    CGLLifter lift;
    CPtrList flat;
    lift.BuildParameterList(&flat);
    for (const char* name : {"VerticalSpeed", "PlatformLength", "PlatformHeight", "PlatformWidth", "LifterHeight",
                             "LifterColumnDiameter"})
        EXPECT_NE(FindParameter(&flat, name), nullptr) << name;
    // The list holds plain pointers, so its entries have to be freed by this call; the list going
    // out of scope would not do it.
    DeleteParameterList(&flat);

    CPtrList grouped;
    lift.BuildGroupedParameterList(&grouped);
    std::vector<std::string> names;
    for (void* p : grouped) names.push_back(static_cast<CGLElementParamProperty*>(p)->GetName().str());
    ASSERT_GE(names.size(), 6u);
    // Only the first six names are compared, in order; what follows them may change without
    // breaking this check.
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 6),
              (std::vector<std::string>{"Dimention-Platform", "Dimention", "Position", "Rotate", "Speed", "Color3"}));
    for (const char* gone : {"BarCode", "Color1", "Color2", "Form"}) EXPECT_EQ(FindParameter(&grouped, gone), nullptr) << gone;
    for (const char* there : {"ColumnVisible", "IOMarkVisible"}) EXPECT_NE(FindParameter(&grouped, there), nullptr) << there;
    DeleteParameterList(&grouped);
}

// ---- Drawing ---------------------------------------------------------------------------------------

TEST_F(LifterTest, APointDrawsThePutInMarkInsideTheTakeOutMarkOutsideThePlatform) {
    // The marks' triangles: put-in apex towards the platform, take-out apex away from it.
    float c[3][2];
    // A put-in mark on the -x side has its base at 0.99, which is 1.8 times half the width of 1.1,
    // and its apex on the platform's edge at 0.55. It reaches 0.24 to each side, a fifth of the
    // length.
    CGLLifterIOPoint::MarkTriangle(0, -1.0f, 0.0f, 1.1f, 1.2f, c);
    EXPECT_NEAR(c[0][0], -0.99f, 1e-6f);
    EXPECT_NEAR(c[0][1], 0.24f, 1e-6f);
    EXPECT_NEAR(c[1][1], -0.24f, 1e-6f);
    EXPECT_NEAR(c[2][0], -0.55f, 1e-6f);
    CGLLifterIOPoint::MarkTriangle(1, 0.0f, 1.0f, 1.1f, 1.2f, c);
    // The take-out mark on the +z side starts at 1.32 and ends in its apex at 1.8, which is 2.2
    // and 3 times half the length. It lies beyond where a put-in mark would end, so both fit on
    // one side.
    EXPECT_NEAR(c[0][1], 1.32f, 1e-6f);
    EXPECT_NEAR(c[2][1], 1.8f, 1e-6f);

    // The triangle checks above need no drawing context, so they stand ahead of this line.
    KX_REQUIRE_GL();
    CGLLifter* lift = Add(0.0f, 0.0f, 0.0f);
    // Add skips the placement's hook, so the points are made by hand before one is fetched.
    lift->CreateIOPoints();
    lift->SetColor3(1.0f, 0.0f, 0.0f);
    CGLLifterIOPoint* point = lift->GetIOPoint(0);
    point->SetColor1(0.0f, 1.0f, 0.0f);
    lift->RotateOutputDirection(1);
    lift->RotateOutputDirection(1);  // take-out side +x
    GlTestContext* gl = GlTestContext::Get();
    auto pixel = [&](float x, float z) {
        const auto w = gl->Project(x, 0.0, z);
        return gl->ReadPixel(int(w[0]), int(w[1]));
    };
    gl->ResetToPlanView(2.0);
    point->Draw(nullptr, 0, 1);
    // Green is read on the z = 0 line. By the ratios above the put-in mark covers 0.55 to 0.99 and
    // the take-out mark 1.21 to 1.65, so 0.9 and 1.3 each hit one mark and miss the other.
    EXPECT_EQ(pixel(-0.9f, 0.0f)[1], 255);  // the put-in mark on the -x side
    EXPECT_EQ(pixel(-1.3f, 0.0f)[1], 0);
    EXPECT_EQ(pixel(1.3f, 0.0f)[1], 255);   // the take-out mark beyond the +x side
    EXPECT_EQ(pixel(0.9f, 0.0f)[1], 0);
    // The lift draws its platform and its points.
    gl->ResetToPlanView(2.0);
    lift->Draw(nullptr, 0, 1);
    EXPECT_EQ(pixel(0.0f, 0.0f)[0], 255);
    EXPECT_EQ(pixel(-0.9f, 0.0f)[1], 255);
    gl->Reset();
}

// The columns, drawn after the load aboard, are picked as the lift, not as the load.
TEST_F(LifterTest, TheColumnsDrawnAfterTheLoadAboardArePickedAsTheLift) {
    KX_REQUIRE_GL();
    CGLLifter* lift = Add(0.0f, 0.0f, 0.0f);
    auto* box = Load<CGLBox>("BOX_00001");
    ASSERT_EQ(lift->PutLoad(box, 1, 0), 1);
    GlTestContext::Get()->ResetToPlanView(2.0);
    const std::vector<unsigned> names = CapturePickNames([&] { lift->Draw(nullptr, 0, 1); });
    ASSERT_FALSE(names.empty());
    EXPECT_NE(std::find(names.begin(), names.end(), unsigned(box->GetElementNumber())), names.end());
    // Drawing the load puts the load's number in place as the pick name, so the lift has to set
    // its own again before the columns; otherwise a click on a column would select the box.
    EXPECT_EQ(names.back(), unsigned(lift->GetElementNumber()));
    GlTestContext::Get()->Reset();
}

}  // namespace
