// The street barrier: its two add commands, the street type switch, its streets and obstacles for
// the route planners, its defaults in the settings file, its record, its move under a turned
// parent, its sheet and its drawing.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "common/FileBytes.h"
#include "common/SettingsFile.h"
#include "common/TopDownGlView.h"
#include "core/ElementContextMenus.h"
#include "core/GLElementCommands.h"
#include "core/Message.h"
#include "core/ParameterList.h"
#include "core/PlacementMatrix.h"
#include "core/doc/AddDeviceTable.h"
#include "custom/pradol/PradolDummy.h"
#include "custom/pradol/PradolMan.h"
#include "devices/storage/StockLocationFixture.h"
#include "fw/Archive.h"
#include "fw/ui/CommandTable.h"
#include "propsheet/GeneralDialog.h"

namespace {

// Exercises a street barrier from outside: through the document's commands, the route planner,
// archives, the settings file, the property sheet and a GL view. The inherited fixture supplies
// the document, host, planner and stock, and SetUp adds the command table that the tests execute.
// A barrier on a rack is made by selecting the rack and executing a command, while a free one is
// constructed directly, so the two helpers cover both kinds. Route tests first let the document
// rebuild the planner and then look records up again, because a rebuild replaces the earlier ones.
// The Ctrl key state decides whether constructing a barrier touches the settings file.
class BarrierTest : public StockLocationFixture {
protected:
    // The base set-up runs first, and the document's commands are then entered in the table.
    // Without the second step, Execute and Update would have nothing to find under the command
    // numbers.
    void SetUp() override {
        StockLocationFixture::SetUp();
        doc.AddDocumentCommands(commands);
    }
    // A free barrier at the point, Ctrl held so that the settings file stays out of it.
    CPradolDummy* FreeBarrier(const char* name, float x, float z, float length = 2.0f, float width = 1.0f) {
        // The key has to be down while the constructor runs, since that is when the settings file
        // is consulted. Otherwise a requested length of 2 could be replaced by a stored one, as
        // the defaults test shows with 1 becoming 3. It is released straight afterwards so that
        // later steps of a test start with Ctrl up.
        host.SetKeyHeld(UiKey::Control, true);
        auto* barrier = new CPradolDummy(x, 0.0f, z, name, "", 0, length, 0.05f, width, 0.4f, 0.4f, 0.4f, nullptr, &doc);
        host.SetKeyHeld(UiKey::Control, false);
        doc.AddElement(barrier, TRUE);
        return barrier;
    }
    // The rack's barrier made by its command.
    CPradolDummy* AddRackBarrier(CGLRack* rack) {
        // The command acts on the selection, so whatever an earlier step selected is dropped first
        // and the rack is the one element it sees.
        doc.ClearSelection();
        doc.SelectElement(rack);
        // True is expected even when the user cancels the replacement, so the result tells that
        // the command ran, not that a barrier was made. Callers judge by the returned pointer.
        EXPECT_TRUE(commands.Execute(33728));
        // The cast gives null when the rack has no barrier or holds an element of another type,
        // which is why callers assert the pointer before using it.
        return dynamic_cast<CPradolDummy*>(rack->GetBarrierElement());
    }
    // Walks the whole model list, so barriers that belong to a rack are counted as well as free
    // ones. This is how a replaced barrier that stayed in the model would show up.
    int CountBarriers() {
        int n = 0;
        for (CObject* o : doc.GetModelList()) n += dynamic_cast<CPradolDummy*>(o) ? 1 : 0;
        return n;
    }

    CCommandTable commands;
};

// ---- Commands -------------------------------------------------------------------------------------

TEST_F(BarrierTest, RackBarrierIsFittedBesideTheRackAndReplacedOnlyWhenConfirmed) {
    CGLRack* rack = AddRack("R1", 1, 1);
    // Set before the command runs, because the new barrier takes both its width and its distance
    // from the rack from this value: width 1.8, and x = 1.8 plus the cell width.
    rack->SetRackSeparation(1.8f);
    const AddDeviceRow* row = FindAddDeviceRow(33728);
    ASSERT_TRUE(row);
    EXPECT_TRUE(IsAddDeviceRowEnabled(*row));
    // The rack's pop-up offers the command.
    const MenuItem popup = LoadElementPopup(141);
    // Stays 0 when no item carries the text, so a missing menu entry fails the comparison with
    // 33728 below.
    UINT offered = 0;
    for (const MenuItem& item : popup.items)
        if (item.text == "增加通路群障碍物(&B)") offered = item.id;
    EXPECT_EQ(offered, 33728u);
    EXPECT_STREQ(row->text, "增加通路群障碍物(&B)");
    CPradolDummy* first = AddRackBarrier(rack);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(host.MessageBoxes().empty());
    CString expected;
    // The name is built from the element number padded to five digits, so number 7 would give
    // BARRIER_00007.
    expected.Format("BARRIER_%05d", first->GetElementNumber());
    EXPECT_EQ(first->GetName(), expected);
    EXPECT_EQ(first->GetParent(), rack);
    EXPECT_FLOAT_EQ(first->GetWidth(), 1.8f);
    // The position is in the rack's frame, as the rack is the parent. With the turn of -90 degrees
    // the barrier's length runs along the rack, which is why it equals the rack's length.
    EXPECT_FLOAT_EQ(first->GetX(), 1.8f + rack->GetCellWidth());
    EXPECT_FLOAT_EQ(first->GetYRotation(), -90.0f);
    EXPECT_FLOAT_EQ(first->GetLength(), rack->GetRackLength());
    EXPECT_FLOAT_EQ(first->GetHeight(), 0.05f);

    // Cancel on message 11870 keeps the old one and takes no number.
    const int models = doc.GetModelList().GetCount();
    // The answer is queued before the command, because the message box opens and closes inside
    // Execute.
    host.AnswerMessageBox(IDCANCEL);
    EXPECT_EQ(AddRackBarrier(rack), first);
    ASSERT_EQ(host.MessageBoxes().size(), 1u);
    EXPECT_EQ(host.MessageBoxes()[0].text, "障碍物已存在。\n您要重做码？");
    EXPECT_EQ(doc.GetModelList().GetCount(), models);

    // OK replaces it: one barrier belongs to the rack, with the next number.
    const int number = first->GetElementNumber();
    // No answer is queued this time. The earlier Cancel served one box, and the host's own answer
    // lets the replacement go ahead.
    CPradolDummy* second = AddRackBarrier(rack);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->GetElementNumber(), number + 1);
    EXPECT_EQ(CountBarriers(), 1);
    EXPECT_EQ(doc.GetModelList().GetCount(), models);
}

TEST_F(BarrierTest, FreeBarrierCommandPlacesItAtTheClickedPoint) {
    // With Ctrl held the factory's own sizes, 3 by 0.05 by 2, reach the barrier whatever the
    // settings file holds.
    host.SetKeyHeld(UiKey::Control, true);
    ASSERT_TRUE(commands.Update(33070).m_bEnabled);
    const AddDeviceFactory* factory = FindAddDeviceFactory(33070);
    ASSERT_NE(factory, nullptr);
    // The factory is called with the point, name and number a click would supply. The result is
    // not added to the document here, so the unique_ptr owns it and deletes it at the end of the
    // test.
    std::unique_ptr<CGLElement> made((*factory)({&doc, 4.0f, 0.0f, -2.0f, "BARRIER_00007", 7}));
    auto* barrier = dynamic_cast<CPradolDummy*>(made.get());
    ASSERT_NE(barrier, nullptr);
    EXPECT_EQ(barrier->GetName(), "BARRIER_00007");
    EXPECT_FLOAT_EQ(barrier->GetX(), 4.0f);
    EXPECT_FLOAT_EQ(barrier->GetZ(), -2.0f);
    EXPECT_FLOAT_EQ(barrier->GetLength(), 3.0f);
    EXPECT_FLOAT_EQ(barrier->GetHeight(), 0.05f);
    EXPECT_FLOAT_EQ(barrier->GetWidth(), 2.0f);
    EXPECT_FLOAT_EQ(barrier->GetColor1Red(), 0.4f);
    EXPECT_EQ(barrier->GetParent(), nullptr);
    EXPECT_EQ(barrier->GetBarcode(), "");
}

TEST_F(BarrierTest, TheSwitchCyclesAStreetTypeOnARackAndTheOneWayFlagOtherwise) {
    CPradolDummy* onRack = AddRackBarrier(AddRack("R1", 1, 1));
    ASSERT_NE(onRack, nullptr);
    CPradolDummy* free = FreeBarrier("FREE", 5.0f, 5.0f);
    const MenuItem popup = LoadElementPopup(146);
    bool offered = false;
    for (const MenuItem& item : popup.items) offered = offered || (item.id == 33730 && item.text == "切换障碍物类型(&S)");
    EXPECT_TRUE(offered);

    doc.ClearSelection();
    doc.SelectElement(onRack);
    // Starting from type 0, four executions pass through 1, 2 and 3 and wrap to 0. The one-way
    // flag stays 0 throughout, even at types 1 and 2, which the planner treats as lanes: flag and
    // type are separate values.
    for (int expected : {1, 2, 3, 0}) {
        ASSERT_TRUE(commands.Execute(33730));
        EXPECT_EQ(onRack->GetStreetType(), expected);
        EXPECT_EQ(onRack->IsOneWay(), 0);
    }
    doc.ClearSelection();
    doc.SelectElement(free);
    // Without a rack the same command toggles the flag, 0 to 1 to 0, and leaves the street type
    // alone.
    for (int expected : {1, 0}) {
        ASSERT_TRUE(commands.Execute(33730));
        EXPECT_EQ(free->IsOneWay(), expected);
        EXPECT_EQ(free->GetStreetType(), 0);
    }
}

// ---- Streets and obstacles ---------------------------------------------------------------------------

TEST_F(BarrierTest, StreetRecordsNameTheStockAndGroupAndTypesOneAndTwoAreOneWay) {
    CGLRack* rack = AddRack("R1", 1, 1);
    CPradolDummy* barrier = AddRackBarrier(rack);
    ASSERT_NE(barrier, nullptr);
    // The two numbers are carried into each street record: the 1 arrives as closed and the 3 as
    // closedWhenFlagged.
    barrier->SetAccessLimit(1, 3);
    // A group made by hand lets AddStreet be tried without a full obstacle pass. Each call appends
    // a part, so back() is the street of the current type and four parts remain after the loop.
    RouteObstacle* network = planner->AddObstacleGroup(0, {0, 0}, {1, 0}, {1, 1}, {0, 1});
    for (int type : {0, 1, 2, 3}) {
        barrier->SetStreetType(type);
        barrier->AddStreet(network);
        const RouteObstacle& street = *network->namedParts.back();
        EXPECT_EQ(street.IsLane(), type == 1 || type == 2) << type;
        EXPECT_EQ(street.partType, type);
        EXPECT_EQ(street.firstName, "STOCK_00001");
        EXPECT_EQ(street.secondName, rack->GetGroupName());
        EXPECT_EQ(street.closed, 1);
        EXPECT_EQ(street.closedWhenFlagged, 3);
    }
    // The corners are the barrier's floor corners in the world: along the rack beside it.
    const RouteObstacle& street = *network->namedParts.front();
    double c[4][2];
    barrier->GetWorldCorners(c);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(street.corners[i].x, c[i][0], 1e-6);
        EXPECT_NEAR(street.corners[i].z, c[i][1], 1e-6);
    }
    // The second index is 0 for x and 1 for z. Corners 0 and 1 therefore differ in z by the rack's
    // length, so the street's first edge runs along the rack.
    EXPECT_NEAR(c[1][1] - c[0][1], rack->GetRackLength(), 1e-4);

    // The obstacle pass: the stock's rack registers its footprint and its barrier's street; the
    // rack's barrier registers nothing of its own.
    doc.RegisterRouteObstacles();
    ASSERT_EQ(planner->GetGroupCount(), 1);
    ASSERT_EQ(planner->GetGroup(0)->namedParts.size(), 1u);
    EXPECT_EQ(planner->GetGroup(0)->namedParts[0]->partType, 3);
    EXPECT_TRUE(planner->FindAreaObstacle("R1"));

    // Asked for its outline alone, a rack with a barrier answers with what the barrier registers in
    // its place: nothing, the barrier being a street of its rack. Without the barrier the rack's
    // footprint is its outline again.
    planner->ClearObstacles();
    EXPECT_FALSE(rack->GetOutlineQuad());
    EXPECT_EQ(planner->FindAreaObstacle("R1"), nullptr);
    EXPECT_EQ(planner->GetObstacleCount(), 0);
    EXPECT_EQ(planner->GetGroupCount(), 0);
    doc.RemoveElement(barrier, 1);
    ASSERT_EQ(rack->GetBarrierElement(), nullptr);
    EXPECT_TRUE(rack->GetOutlineQuad());
    EXPECT_TRUE(planner->FindAreaObstacle("R1"));
}

TEST_F(BarrierTest, APickingWorkerWalksRoundARackWithABarrier) {
    CGLRack* rack = AddRack("R1", 1, 1);
    ASSERT_NE(AddRackBarrier(rack), nullptr);
    stock->SetPassThrough(0);  // only the rack and its street stand in the way
    doc.RegisterRouteObstacles();
    // The rack's footprint in the world.
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    // All four corners go through LocalToWorld and the extremes are kept, so the box is right even
    // if the rack is turned in the world.
    for (float lx : {0.0f, rack->GetWidth()})
        for (float lz : {0.0f, rack->GetLength()}) {
            float x = 0, y = 0, z = 0;
            rack->LocalToWorld(lx, 0.0f, lz, &x, &y, &z);
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minZ = std::min(minZ, z), maxZ = std::max(maxZ, z);
        }
    // Guards the test itself. Worker and goal lie level with the middle of the rack, so a
    // footprint longer than 10 means a detour of more than 5 to either end.
    ASSERT_GT(maxZ - minZ, 10.0f);
    const float midZ = 0.5f * (minZ + maxZ);

    auto* worker = new CPradolMan;
    worker->SetDeviceNameEx("W1", FALSE);
    worker->SetDocument(&doc);
    doc.AddElement(worker, TRUE);
    worker->SetXZ(minX - 1.0f, midZ);
    // The named file is not written by this test, which leaves the walk given below as the
    // worker's job.
    worker->SetDataFileName(scratch.file("none.dat").c_str());
    worker->TakeNextCommand();
    worker->SetSpeed(1.0f);
    const float goalX = maxX + 4.0f;
    CString line;
    line.Format("GOTO_POS,%f,0,%f", goalX, midZ);
    std::unique_ptr<CMessage> message = CreateMessageFromCommandLine(worker, line);
    ASSERT_NE(message, nullptr);
    worker->AddJob(std::move(message));
    // The straight way crosses the rack; the walk goes round one of its ends.
    bool arrived = false;
    // At speed 1 a step of 0.05 covers 0.05 units, so 4000 steps allow a way of 200 units before
    // the test gives up.
    for (int i = 0; i < 4000 && !arrived; ++i) {
        worker->UpdateStep(0.05f, FALSE, nullptr);
        const float x = worker->GetX(), z = worker->GetZ();
        // The comparisons are strict, so a walk along the very edge of the rack passes and a point
        // inside fails.
        ASSERT_FALSE(x > minX && x < maxX && z > minZ && z < maxZ) << "inside the rack at " << x << ", " << z;
        arrived = worker->GetCurrentCommand().IsEmpty();
    }
    ASSERT_TRUE(arrived);
    EXPECT_NEAR(worker->GetX(), goalX, 1e-3f);
    EXPECT_NEAR(worker->GetZ(), midZ, 1e-3f);
}

TEST_F(BarrierTest, AFreeOneWayBarrierIsAOneWayObstacleEachTimeThePlannersAreRebuilt) {
    CPradolDummy* barrier = FreeBarrier("FREE", 2.0f, 3.0f, 4.0f, 1.0f);
    // The barrier's record among the planner's obstacles (the stock registers its own).
    auto find = [&]() -> const RouteObstacle* {
        const RouteObstacle* found = nullptr;
        for (int i = 0; i < planner->GetObstacleCount(); ++i) {
            const RouteObstacle* o = planner->GetObstacle(i);
            if (std::fabs(o->corners[0].x - 2.0) < 1e-5 && std::fabs(o->corners[0].z - 3.0) < 1e-5) {
                EXPECT_EQ(found, nullptr) << "registered twice";
                found = o;
            }
        }
        return found;
    };
    // Two passes without a change in between: if the second added to the first, the search would
    // report a duplicate.
    for (int pass = 0; pass < 2; ++pass) {
        doc.RegisterRouteObstacles();
        ASSERT_NE(find(), nullptr) << pass;
        EXPECT_FALSE(find()->IsLane());
    }
    barrier->CycleStreetType();  // one-way on
    doc.RegisterRouteObstacles();
    const RouteObstacle* lane = find();
    ASSERT_NE(lane, nullptr);
    EXPECT_TRUE(lane->IsLane());
    // Walked from the start edge (x = 2) to the end edge (x = 6).
    const double expected[4][2] = {{2, 3}, {6, 3}, {6, 4}, {2, 4}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(lane->corners[i].x, expected[i][0], 1e-5) << i;
        EXPECT_NEAR(lane->corners[i].z, expected[i][1], 1e-5) << i;
    }
    EXPECT_TRUE(lane->IsLaneForward({2.5, 3.5}, {5.5, 3.5}));
    EXPECT_FALSE(lane->IsLaneForward({5.5, 3.5}, {2.5, 3.5}));
    // Street type 1 alone makes it one-way too.
    barrier->SetOneWay(0);
    barrier->SetStreetType(1);
    doc.RegisterRouteObstacles();
    ASSERT_NE(find(), nullptr);
    EXPECT_TRUE(find()->IsLane());
}

// ---- Defaults, record and parameters -------------------------------------------------------------

TEST_F(BarrierTest, DefaultsAreWrittenOnceAndTakenByTheNextBarrierUnlessCtrlIsHeld) {
    std::remove(SettingsFile());  // whatever the stock and racks of the fixture wrote
    ASSERT_TRUE(commands.Update(33070).m_bEnabled);
    const AddDeviceFactory* factory = FindAddDeviceFactory(33070);
    std::unique_ptr<CGLElement> first((*factory)({&doc, 0.0f, 0.0f, 0.0f, "BARRIER_00001", 1}));
    // Colours are stored as whole numbers up to 255, so 0.4 is written as 0.4 * 255 = 102. The
    // comparison is byte for byte, including the order of the keys and the CRLF line ends.
    EXPECT_EQ(ReadBytes(SettingsFile()),
              "[Barrier]\r\nLength=3.000000\r\nHeight=0.050000\r\nWidth=2.000000\r\nColor_1_Red=102\r\n"
              "Color_1_Green=102\r\nColor_1_Blue=102\r\n");
    // The values asked for here differ from the stored ones on purpose: length 1 comes out as 3,
    // height 0.2 as 0.05 and green 1.0 as 102 / 255 = 0.4.
    CPradolDummy other(0, 0, 0, "B2", "", 2, 1.0f, 0.2f, 0.5f, 0.5f, 1.0f, 0.5f, nullptr, &doc);
    EXPECT_FLOAT_EQ(other.GetLength(), 3.0f);
    EXPECT_FLOAT_EQ(other.GetHeight(), 0.05f);
    EXPECT_FLOAT_EQ(other.GetWidth(), 2.0f);
    EXPECT_NEAR(other.GetColor1Green(), 0.4f, 0.002f);

    // With Ctrl held nothing is read or written.
    std::remove(SettingsFile());
    host.SetKeyHeld(UiKey::Control, true);
    CPradolDummy held(0, 0, 0, "B3", "", 3, 1.0f, 0.2f, 0.5f, 0.5f, 1.0f, 0.5f, nullptr, &doc);
    EXPECT_FALSE(std::ifstream(SettingsFile()).good());
    EXPECT_FLOAT_EQ(held.GetLength(), 1.0f);
    // A new barrier: colour 2 the access-limit purple, every own value 0.
    EXPECT_FLOAT_EQ(held.GetColor2Red(), 0.5f);
    EXPECT_FLOAT_EQ(held.GetColor2Green(), 0.0f);
    EXPECT_FLOAT_EQ(held.GetColor2Blue(), 0.5f);
    EXPECT_EQ(held.GetOnewayWork(), 0);
    EXPECT_EQ(held.GetAccessLimitValue(), 0);
    EXPECT_EQ(held.IsAccessLimited(), 0);
    EXPECT_EQ(held.GetDataVersion(), 3);
}

TEST_F(BarrierTest, RecordKeepsOneWayFrameAndStreetTypeByVersionButNoAccessLimit) {
    CPradolDummy* barrier = FreeBarrier("FREE", 1.0f, 2.0f);
    barrier->SetOneWay(1);
    barrier->SetStreetType(2);
    // Set so that its absence can be proved: neither the 1 nor the 4 may come back from the
    // record.
    barrier->SetAccessLimit(1, 4);
    double corners[4][2];
    barrier->GetWorldCorners(corners);  // the frame as captured

    // The record, assembled: the cube's part, then version 3, one-way, the frame, the street type.
    CArchive out;
    barrier->Serialize(out);
    const std::vector<uint8_t> bytes = out.TakeBuffer();
    CArchive expected;
    // The qualified call writes the base class's part alone. A plain call would be virtual and
    // write the whole barrier record.
    barrier->CGLCube::Serialize(expected);
    expected << int32_t(3) << int32_t(1);
    CLocalMatrixCalculator frame;
    CaptureElementWorldFrame(frame, barrier);
    frame.Serialize(expected);
    expected << int32_t(2);
    EXPECT_EQ(bytes, expected.TakeBuffer());

    // Read back under each schema and version.
    auto load = [&](unsigned schema, int version) {
        CArchive ar;
        barrier->CGLCube::Serialize(ar);
        if (version >= 0) ar << int32_t(version);
        if (version > 0) ar << int32_t(1);
        if (version > 1) frame.Serialize(ar);
        if (version > 2) ar << int32_t(2);
        auto back = std::make_unique<CPradolDummy>();
        CArchive in(ar.TakeBuffer());
        in.m_pDocument = &doc;
        in.SetObjectSchema(schema);
        back->Serialize(in);
        EXPECT_TRUE(in.IsAtEnd()) << schema << "/" << version;
        return back;
    };
    auto old = load(1, -1);
    EXPECT_EQ(old->IsOneWay(), 0);
    EXPECT_EQ(old->GetStreetType(), 0);
    EXPECT_EQ(old->GetDocument(), &doc);
    auto v1 = load(2, 1);
    EXPECT_EQ(v1->IsOneWay(), 1);
    EXPECT_EQ(v1->GetStreetType(), 0);
    auto v3 = load(2, 3);
    EXPECT_EQ(v3->IsOneWay(), 1);
    EXPECT_EQ(v3->GetStreetType(), 2);
    EXPECT_EQ(v3->IsAccessLimited(), 0);
    EXPECT_EQ(v3->GetAccessLimitValue(), 0);
    EXPECT_FLOAT_EQ(v3->GetLength(), barrier->GetLength());
    // Written again it is the same record.
    CArchive again;
    // The bytes match although the original has an access limit of 1 and 4 and the copy has 0 and
    // 0, which confirms that the limit is not part of the record.
    v3->Serialize(again);
    EXPECT_EQ(again.TakeBuffer(), bytes);

    // The model file: the barrier comes back with its values.
    const std::string path = scratch.file("barrier.emu");
    ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
    CKorvexDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(path.c_str()));
    auto* back = dynamic_cast<CPradolDummy*>(reopened.FindElementByName("FREE"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetStreetType(), 2);
    EXPECT_EQ(back->IsOneWay(), 1);
    EXPECT_EQ(back->IsAccessLimited(), 0);
    reopened.OnCloseDocument();
}

TEST_F(BarrierTest, OneWayWorkingValueAppliesAsAFlagAndTheListsNameIt) {
    CPradolDummy* barrier = FreeBarrier("FREE", 0.0f, 0.0f);
    // The working value is separate from the flag until ApplyProperties runs. There 1 switches
    // one-way on and 2 switches it off, while a new barrier starts with 0.
    barrier->SetOnewayWork(1);
    EXPECT_EQ(barrier->IsOneWay(), 0);
    EXPECT_EQ(barrier->ApplyProperties(), 1);
    EXPECT_EQ(barrier->IsOneWay(), 1);
    barrier->SetOnewayWork(2);
    barrier->ApplyProperties();
    EXPECT_EQ(barrier->IsOneWay(), 0);

    CPtrList flat;
    barrier->BuildParameterList(&flat);
    EXPECT_NE(FindParameter(&flat, "OnewayWork"), nullptr);
    // The list holds plain pointers, so its parameters have to be released by this call before the
    // list goes out of scope.
    DeleteParameterList(&flat);
    CPtrList grouped;
    barrier->BuildGroupedParameterList(&grouped);
    for (const char* gone : {"Power", "Speed", "BarCode", "Form", "Color2", "Color3"})
        EXPECT_EQ(FindParameter(&grouped, gone), nullptr) << gone;
    EXPECT_NE(FindParameter(&grouped, "Color1"), nullptr);
    DeleteParameterList(&grouped);
    EXPECT_FLOAT_EQ(barrier->GetDimensionForKind(1, 0), 0.05f);
    EXPECT_FLOAT_EQ(barrier->GetDimensionForKind(2, 1), 100.0f);
    EXPECT_TRUE(barrier->IsHighlighted());
    EXPECT_TRUE(barrier->HasOutline());
}

TEST_F(BarrierTest, SheetsShowTheStreetTypeOnARackAndTheOneWayChoiceOtherwise) {
    CPradolDummy* onRack = AddRackBarrier(AddRack("R1", 1, 1));
    ASSERT_NE(onRack, nullptr);
    ASSERT_EQ(onRack->EditProperties(), 1);
    CGeneralDialog* sheet = onRack->GetPropertySheet();
    EXPECT_EQ(sheet->GetTitle(), "Barrier Parameters");
    // Selection 1 has two meanings: the street type for a barrier on a rack, and the one-way
    // choice for a free one further down.
    sheet->m_parameterPage.m_nSelect[1] = 3;
    EXPECT_EQ(sheet->OnApplyButton(), 1);
    // The sheet pointer is finished with once the sheet is destroyed. It is fetched anew for the
    // free barrier before it is used again.
    onRack->DestroyProperties();
    EXPECT_EQ(onRack->GetStreetType(), 3);

    CPradolDummy* free = FreeBarrier("FREE", 0.0f, 0.0f);
    ASSERT_EQ(free->EditProperties(), 1);
    sheet = free->GetPropertySheet();
    EXPECT_EQ(sheet->m_parameterPage.m_nSelect[1], 0);
    sheet->m_parameterPage.m_nSelect[1] = 1;  // 可
    EXPECT_EQ(sheet->OnApplyButton(), 1);
    free->DestroyProperties();
    EXPECT_EQ(free->IsOneWay(), 1);
}

// ---- Moving and drawing --------------------------------------------------------------------------------

TEST_F(BarrierTest, AMoveIsTurnedIntoTheParentsFrame) {
    CPradolDummy* free = FreeBarrier("FREE", 0.0f, 0.0f);
    free->MoveBy(1.0f, 0.5f, 0.0f);
    EXPECT_FLOAT_EQ(free->GetX(), 1.0f);
    EXPECT_FLOAT_EQ(free->GetY(), 0.5f);

    CGLRack* rack = AddRack("R1", 1, 1);
    // The rack is turned before its barrier is added. A world move of 1 along x then has to appear
    // as +1 along the barrier's local z with its x unchanged, since the offset is turned into the
    // rack's frame.
    rack->SetYRotation(90.0f);
    CPradolDummy* onRack = AddRackBarrier(rack);
    ASSERT_NE(onRack, nullptr);
    const float x = onRack->GetX(), z = onRack->GetZ();
    onRack->MoveBy(1.0f, 0.0f, 0.0f);
    EXPECT_NEAR(onRack->GetX() - x, 0.0f, 1e-6f);
    EXPECT_NEAR(onRack->GetZ() - z, 1.0f, 1e-6f);
}

TEST_F(BarrierTest, ALimitedBarrierIsDrawnInItsAccessLimitColour) {
    if (!top_down_gl::Begin()) GTEST_SKIP() << "no X display for GL";
    CPradolDummy* barrier = FreeBarrier("FREE", -0.5f, -0.5f, 1.0f, 1.0f);
    barrier->SetColor1(0.0f, 1.0f, 0.0f);
    // Two steps of tolerance per channel absorb rounding: 0.5 * 255 is 127.5, which may be drawn
    // as 127 or 128.
    auto near = [](std::array<int, 3> a, std::array<int, 3> b) {
        for (int i = 0; i < 3; ++i)
            if (std::abs(a[i] - b[i]) > 2) return false;
        return true;
    };
    const struct {
        int limited;
        std::array<int, 3> colour;
    } cases[] = {{1, {128, 0, 128}}, {0, {0, 255, 0}}};
    for (const auto& c : cases) {
        barrier->SetAccessLimit(c.limited, 0);
        top_down_gl::Clear();
        barrier->Draw(nullptr, 1, 1);
        // The barrier covers -0.5 to 0.5 both ways, so this point lies well inside it. The checks
        // in the loop are EXPECTs, so a wrong colour still lets End run.
        const std::array<int, 3> seen = top_down_gl::ColourAt(0.2f, 0.2f);
        EXPECT_TRUE(near(seen, c.colour)) << c.limited << ": " << seen[0] << "," << seen[1] << "," << seen[2];
    }
    top_down_gl::End();
}

}  // namespace
