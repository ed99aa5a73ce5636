// The chute's record in a model file: the conveyor's part, then the chute's own fields (version,
// load limit, drawing form, pending count) under class schema 2, as other writers of the format
// store it; chutes this program saved before they had their own part (schema 1) still open.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "common/HostProgram.h"
#include "common/ModelFileFixture.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/sorters/GLShootConveyer.h"
#include "devices/loads/boxes/GLBox.h"
#include "fw/Archive.h"
#include "logic/jobs/GLJobManager.h"
#include "logic/jobs/JobInfo.h"
#include "propsheet/GeneralDialog.h"

namespace {

// The conveyor's part of the record (element base and the conveyor's own fields) of a 3 m
// conveyor at 0.6 m/s, written by the straight conveyor itself.
std::vector<uint8_t> ConveyorPart() {
    // This conveyor never joins a document. Its length of 3.0 is read back from each opened chute,
    // which shows the chute's own fields begin where the conveyor's end.
    CGLConveyer conveyor;
    conveyor.SetDeviceNameEx("SHOOT_00001", FALSE);
    conveyor.SetLength(3.0f);
    conveyor.SetSpeed(0.6f);
    CArchive ar;
    conveyor.Serialize(ar);
    return ar.GetBuffer();
}

// Null means either no chute or more than one, so a caller's null check also catches a record that
// was opened twice. The pointer belongs to an element of the document and is used only while that
// document is open.
CGLShootConveyer* OnlyChute(CKorvexDoc& doc) {
    CObList chutes;
    doc.GetElementsOfClass(RUNTIME_CLASS(CGLShootConveyer), chutes);
    return chutes.GetCount() == 1 ? static_cast<CGLShootConveyer*>(chutes.GetHead()) : nullptr;
}

}  // namespace

// Each case builds a model file in memory around one chute, opens it, checks the fields, saves it
// again, and then has the host program run the file as it was first built.
TEST(GLShootConveyer, ChuteRecordsOfSchemaTwoAndOneOpenAndRun) {
    ScratchDir dir;
    struct Case {
        uint16_t schema;
        std::vector<int32_t> own;  // the chute's fields after the conveyor's
        int limit, form, pending;
    };
    // The first of the chute's own numbers is its version, which tells how many follow: {2, 5, 1}
    // is version 2 with limit 5 and form 1, and the pending count comes out as 0. With schema 1
    // there is not even a version, so the limit must come out as 10.
    const Case cases[] = {
        {2, {3, 7, 1, 4}, 7, 1, 4},  // the current version
        {2, {2, 5, 1}, 5, 1, 0},     // version 2: no pending count
        {2, {1, 6}, 6, 0, 0},        // version 1: the load limit only
        {1, {}, 10, 0, 0},           // saved here before: nothing of the chute's own
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "schema " << c.schema << ", " << c.own.size() << " own fields");
        CArchive record;
        const std::vector<uint8_t> conveyor = ConveyorPart();
        // The conveyor's bytes have to go in first, since the chute's fields are expected directly
        // behind them.
        record.Write(conveyor.data(), conveyor.size());
        for (int32_t v : c.own) record << v;
        // The schema number is handed over apart from the record, so the same record bytes could
        // be tried under either schema.
        const std::vector<uint8_t> file = ModelFileWithOneObject("CGLShootConveyer", c.schema, record.GetBuffer());
        CKorvexDoc doc;
        ASSERT_TRUE(doc.LoadFromBytes(file)) << doc.GetLoadError().c_str();
        CGLShootConveyer* chute = OnlyChute(doc);
        ASSERT_NE(chute, nullptr);
        EXPECT_FLOAT_EQ(chute->GetLength(), 3.0f);
        EXPECT_EQ(chute->GetBoxLimit(), c.limit);
        EXPECT_EQ(chute->GetForm(), c.form);
        EXPECT_EQ(chute->GetPendingCount(), c.pending);
        // Written again: class schema 2 and the current version of the chute's fields, last in the file.
        const std::vector<uint8_t> saved = doc.SaveToBytes();
        EXPECT_EQ(ClassSchemaInFile(saved, "CGLShootConveyer"), 2);
        CArchive tail;
        for (int32_t v : {CGLShootConveyer::kRecordVersion, c.limit, c.form, c.pending}) tail << v;
        // The tail is four 32-bit values, 16 bytes. Without this check a shorter file would put
        // saved.end() - 16 before the start of the buffer.
        ASSERT_GE(saved.size(), 16u);
        EXPECT_EQ(std::vector<uint8_t>(saved.end() - 16, saved.end()), tail.GetBuffer());
        doc.OnCloseDocument();

        // The bytes written are the ones built above, not the saved ones, so the host program has
        // to open the older layouts too.
        const std::string path = dir.file("chute.emu");
        ASSERT_TRUE(fw::WriteFileBytes(path, file));
        // Starting at -1 makes the check fail if the run never sets a status.
        int status = -1;
        RunHostProgram(dir, path + " --step 0.1 --seconds 10", status);
        EXPECT_EQ(status, 0);
    }
}

// ---- The lane: arrivals, the step, room, packing and records ------------------------------------

namespace {

// Stands in for the job manager and keeps what it is sent. The override does not call the base
// class, so no request is processed further.
class RecordingManager : public CGLJobManager {
public:
    void ReceiveJobRequest(CObject* request, int atHead) override {
        // The vector takes ownership of the request, so the sender must not delete it. The cast is
        // unchecked and relies on every request being a CJobInfo.
        requests.emplace_back(static_cast<CJobInfo*>(request));
        heads.push_back(atHead);
    }
    std::vector<std::unique_ptr<CJobInfo>> requests;
    // Filled in step with requests: heads[i] belongs to requests[i].
    std::vector<int> heads;
};

class ShootLaneTest : public ::testing::Test {
protected:
    CKorvexDoc doc;
    CGLShootConveyer* lane = nullptr;
    // Numbers the boxes from 1 in each test. The job test relies on this when it expects BOX_00001
    // as the first arrival.
    int boxes = 0;

    void SetUp() override { lane = Lane("SHOOT_00001", 3.0f); }
    void TearDown() override { doc.OnCloseDocument(); }

    CGLShootConveyer* Lane(const char* name, float length) {
        auto* l = new CGLShootConveyer;
        l->SetDeviceNameEx(name, FALSE);
        l->SetDocument(&doc);
        doc.AddElement(l, TRUE);
        l->SetLength(length);
        l->SetSpeed(0.8f);
        return l;
    }
    CGLBox* Box(float length) {
        auto* box = new CGLBox;
        box->SetDeviceNameEx(FormatString("BOX_%05d", ++boxes), FALSE);
        box->SetDocument(&doc);
        doc.AddElement(box, TRUE);
        box->SetLength(length);
        return box;
    }
    // Steps only the lane it is given, so other devices in the document are not advanced by this
    // loop. At 0.8 m/s, 8 seconds allow 6.4 m of travel, more than the longest lane here.
    void Run(CGLShootConveyer* l, float seconds) {
        for (float t = 0.0f; t < seconds; t += 0.05f) l->UpdateStep(0.05f, FALSE, nullptr);
    }
};

}  // namespace

TEST_F(ShootLaneTest, LoadsSettleAtTheFarEndEachATenthOfItsLengthBehindTheOneAhead) {
    struct Case {
        float length;
        std::vector<float> loads, centres;
    };
    const Case cases[] = {
        {3.0f, {0.6f, 0.4f, 0.8f}, {2.7f, 2.16f, 1.48f}},
        {4.0f, {1.0f, 1.0f, 1.0f}, {3.5f, 2.4f, 1.3f}},
    };
    for (const Case& c : cases) {
        CGLShootConveyer* l = Lane("LANE", c.length);
        std::vector<CGLBox*> placed;
        for (float length : c.loads) {
            placed.push_back(Box(length));
            ASSERT_TRUE(l->AcceptLoad(placed.back()));
            EXPECT_FLOAT_EQ(placed.back()->GetX(), 0.0f);
            EXPECT_EQ(placed.back()->GetParent(), l);
            // Each load settles before the next one enters, so a new arrival at x = 0 meets only
            // standing loads.
            Run(l, 8.0f);
        }
        for (size_t i = 0; i < placed.size(); ++i) EXPECT_NEAR(placed[i]->GetX(), c.centres[i], 1e-5) << i;
    }
}

TEST_F(ShootLaneTest, TheBoxLimitRefusesLoadsUntilOneLeavesAndTheEntrySpaceFollowsIt) {
    lane->SetBoxLimit(2);
    CGLBox* a = Box(0.6f);
    EXPECT_FLOAT_EQ(lane->GetEntrySpace(nullptr, a), 3.0f);  // empty: its length
    ASSERT_TRUE(lane->AcceptLoad(a));
    CGLBox* b = Box(0.5f);
    EXPECT_FLOAT_EQ(lane->GetEntrySpace(nullptr, b), 0.6f);  // room: the load's length + 0.1
    // With no load given there is no length to go by, and the answer is 0 although the lane has
    // room.
    EXPECT_FLOAT_EQ(lane->GetEntrySpace(nullptr, nullptr), 0.0f);
    ASSERT_TRUE(lane->AcceptLoad(b));
    CGLBox* c = Box(0.4f);
    EXPECT_TRUE(lane->IsFull());
    EXPECT_FLOAT_EQ(lane->GetEntrySpace(nullptr, c), 0.0f);
    EXPECT_FALSE(lane->AcceptLoad(c));
    EXPECT_EQ(lane->GetFreePlaces(0), 0);
    // Removing the load from the document also takes it off the lane's child list, which frees its
    // place: limit 2 less one load leaves 1. The pointer a is not used after this.
    doc.RemoveElement(a, 1);
    EXPECT_EQ(lane->GetChildList()->GetCount(), 1);
    EXPECT_EQ(lane->GetFreePlaces(0), 1);
    EXPECT_TRUE(lane->AcceptLoad(c));
}

TEST_F(ShootLaneTest, AHeadTheNextDeviceHasNoRoomForStopsShortAndIsNeverHandedOver) {
    CGLShootConveyer* l = Lane("LANE", 4.0f);
    // A conveyor whose last load's rear edge stands at 0.3 offers 0.3.
    auto* next = new CGLConveyer;
    next->SetDeviceNameEx("NEXT", FALSE);
    next->SetDocument(&doc);
    doc.AddElement(next, TRUE);
    next->SetLength(2.0f);
    CGLBox* blocker = Box(0.4f);
    // Centre 0.5 less half of the 0.4 length puts the rear edge at 0.3.
    blocker->SetX(0.5f);
    ASSERT_TRUE(next->TakeChildLoad(blocker));
    l->SetNextDevice(next);
    CGLBox* head = Box(1.0f);
    ASSERT_FLOAT_EQ(next->GetEntrySpace(l, head), 0.3f);
    ASSERT_TRUE(l->AcceptLoad(head));
    Run(l, 10.0f);
    // With its centre at 3.7 the head's front edge is at 4.2, which is 0.2 beyond the lane's end
    // and within the 0.3 offered. With no next device a load of this length settles at 3.5.
    EXPECT_NEAR(head->GetX(), 3.7f, 1e-5);
    EXPECT_EQ(head->GetParent(), l);
    EXPECT_EQ(next->GetChildList()->GetCount(), 1);
}

TEST_F(ShootLaneTest, EveryArrivalRequestsAJobAndTheLogLineCarriesTheCount) {
    auto* manager = new RecordingManager;
    manager->SetDeviceNameEx("JM_1", FALSE);
    manager->SetDocument(&doc);
    doc.AddElement(manager, TRUE);
    // The link has to exist before the loads arrive, because AcceptLoad itself sends the request;
    // no step runs before the requests are counted.
    lane->AddControlLink1("JobRequestConnect1", manager);
    for (float length : {0.5f, 0.5f, 0.5f}) ASSERT_TRUE(lane->AcceptLoad(Box(length)));
    ASSERT_EQ(manager->requests.size(), 3u);
    EXPECT_EQ(manager->requests[0]->m_strRequestDeviceName, "SHOOT_00001");
    EXPECT_EQ(manager->requests[0]->m_strTrueRequestDeviceName, "BOX_00001");
    EXPECT_EQ(manager->heads, (std::vector<int>{0, 0, 0}));

    const CString before = doc.GetLogLine();
    lane->UpdateStep(0.1f, TRUE, nullptr);
    EXPECT_EQ(doc.GetLogLine(), before);  // logging off
    lane->SetBoxCountLogFlag(1);
    lane->UpdateStep(0.1f, TRUE, nullptr);
    // The entry is added behind the text already in the log line: the lane's name with _BOX_COUNT,
    // then the number of loads.
    EXPECT_EQ(doc.GetLogLine(), before + "SHOOT_00001_BOX_COUNT,3,");
}

TEST_F(ShootLaneTest, PackingPutsTheLoadsAtTheFarEnd) {
    CGLShootConveyer* l = Lane("LANE", 2.0f);
    CGLBox* a = Box(1.0f);
    CGLBox* b = Box(0.5f);
    ASSERT_TRUE(l->AcceptLoad(a));
    ASSERT_TRUE(l->AcceptLoad(b));
    l->PackToEnd();
    EXPECT_NEAR(a->GetX(), 1.5f, 1e-6);
    EXPECT_NEAR(b->GetX(), 0.7f, 1e-6);
}

TEST_F(ShootLaneTest, PendingNotificationsHideTheFreePlacesUnlessForcedAndAResetClearsThem) {
    lane->SetBoxLimit(4);
    ASSERT_TRUE(lane->AcceptLoad(Box(0.5f)));
    EXPECT_EQ(lane->GetFreePlaces(0), 3);
    lane->IncrementPendingCount();
    lane->IncrementPendingCount();
    EXPECT_TRUE(lane->ReleaseChildren());
    EXPECT_EQ(lane->GetFreePlaces(0), 0);
    // Limit 4 less one load gives 3, so the load still counts as on the lane after
    // ReleaseChildren.
    EXPECT_EQ(lane->GetFreePlaces(1), 3);
    EXPECT_EQ(lane->DecrementPendingCount(), 1);
    lane->Reset();
    EXPECT_EQ(lane->GetPendingCount(), 0);
    EXPECT_EQ(lane->DecrementPendingCount(), 0);  // never below 0
    // Without a satellite-fork crane as parent a notification does nothing.
    EXPECT_EQ(lane->NotifyCrane(), 0);
    EXPECT_EQ(lane->GetPendingCount(), 0);
}

TEST_F(ShootLaneTest, ARecordRoundTripsByteForByteAndTheOldLayoutLoads) {
    lane->SetBoxLimit(7);
    lane->SetForm(2);
    lane->IncrementPendingCount();
    CArchive out;
    out.m_pDocument = &doc;
    lane->Serialize(out);
    const std::vector<uint8_t> bytes = out.GetBuffer();
    CArchive in(bytes);
    in.m_pDocument = &doc;
    // The record is read here without a model file around it, so the schema has to be set by hand
    // before Serialize.
    in.SetObjectSchema(2);
    CGLShootConveyer copy;
    copy.Serialize(in);
    EXPECT_EQ(copy.GetBoxLimit(), 7);
    EXPECT_EQ(copy.GetForm(), 2);
    EXPECT_EQ(copy.GetPendingCount(), 1);
    CArchive again;
    again.m_pDocument = &doc;
    copy.Serialize(again);
    // Comparing the bytes also covers the conveyor's fields, which the getters above do not check.
    EXPECT_EQ(again.GetBuffer(), bytes);

    // The old layout: the box limit, then the conveyor's fields.
    CArchive old;
    lane->SerializeOldLayout(old);
    const std::vector<uint8_t> oldBytes = old.GetBuffer();
    CArchive conveyor;
    // The qualified call bypasses the chute's override and writes the conveyor's fields alone.
    lane->CGLConveyer::Serialize(conveyor);
    CArchive limit;
    // The explicit 32-bit type fixes the width of the limit in the expected bytes. Form 2 and
    // pending count 1 are set on the lane but have no place in this layout.
    limit << int32_t(7);
    std::vector<uint8_t> expected = limit.GetBuffer();
    const std::vector<uint8_t> tail = conveyor.GetBuffer();
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(oldBytes, expected);
    CArchive oldIn(oldBytes);
    CGLShootConveyer fromOld;
    fromOld.SerializeOldLayout(oldIn);
    EXPECT_EQ(fromOld.GetBoxLimit(), 7);
    EXPECT_FLOAT_EQ(fromOld.GetLength(), 3.0f);
}

TEST_F(ShootLaneTest, TheSheetOpensOnceAndItsInputRotationTurnsArrivingLoads) {
    ASSERT_EQ(lane->EditProperties(), 1);
    CGeneralDialog* sheet = lane->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetTitle(), "Conveyer Parameters");
    EXPECT_EQ(sheet->m_generalPage.m_strClass, "Chute Conveyer");
    EXPECT_EQ(lane->EditProperties(), 1);
    EXPECT_EQ(lane->GetPropertySheet(), sheet);
    // The turned angle is 170 plus the input rotation, brought back into the half turn either side
    // of zero: 170 - 90 = 80, while 170 + 90 = 260 becomes -100.
    const struct {
        int choice;
        float angle, turned;
    } cases[] = {{0, 0.0f, 170.0f}, {1, -90.0f, 80.0f}, {2, 90.0f, -100.0f}};
    for (const auto& c : cases) {
        lane->SetInputRotation(c.choice);
        EXPECT_EQ(lane->ApplyProperties(), 1);
        EXPECT_FLOAT_EQ(lane->GetInputRotationAngle(), c.angle);
        CGLBox* box = Box(0.2f);
        box->SetRotation(0.0f, 170.0f, 0.0f);
        // The rotation is applied on arrival, so the box must get its own 170 degrees before this
        // call.
        ASSERT_TRUE(lane->AcceptLoad(box));
        EXPECT_FLOAT_EQ(box->GetYRotation(), c.turned) << c.choice;
    }
    lane->DestroyProperties();
}
