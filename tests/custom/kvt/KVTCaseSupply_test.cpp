// The case-supply requester beside the sorter controller: which batch files it serves, the
// requests it makes for the chutes' pack stations, requests that wait for room, served chutes,
// its record and its placing.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "common/GlTestContext.h"
#include "core/Message.h"
#include "custom/kvt/GLKVTPackStation.h"
#include "custom/kvt/GLKVTTerminal.h"
#include "custom/kvt/KVTSorterTestSupport.h"
#include "devices/buffers/GLKarioki.h"
#include "devices/loads/pallets/GLOricon.h"
#include "fw/Archive.h"
#include "fw/StringMapObject.h"
#include "logic/jobs/GLCaseSupplyRequester.h"
#include "logic/jobs/GLJobManager.h"
#include "logic/jobs/JobInfo.h"

namespace {

// Wires a requester between the sorter controller and a job manager. Batch records go in, job
// requests come out at the manager, and the state of each chute can be read at the controller and
// at the requester.
class CaseSupplyTest : public KVTSorterFixture {
protected:
    // The base set-up comes first because the lines after it use its controller. Controller and
    // requester are linked in both directions through ControlConnect7, while the manager is linked
    // from the requester only.
    void SetUp() override {
        KVTSorterFixture::SetUp();
        requester = Add(new CGLCaseSupplyRequester, "CASE_SUPPLY_REQUESTER_00001");
        manager = AddJobManager("JM_SUPPLY");
        requester->AddControlLink1("JobRequestConnect1", manager);
        ctrl->AddControlLink1("ControlConnect7", requester);
        requester->AddControlLink2("ControlConnect7", ctrl);
    }
    // Deletes only the records in the fixture's own list; a record added to another list belongs
    // to that list's owner.
    ~CaseSupplyTest() override {
        for (CObject* o : records) delete o;
    }
    void Record(const char* batch, const char* chute, CObList* list = nullptr) {
        auto* m = new CMessage;
        m->SetString("BatchNo", batch);
        m->SetString("ChuteNo", chute);
        (list ? list : &records)->AddTail(m);
    }
    // A pack station of the chute with its terminal, linked to the requester.
    CGLKVTPackStation* Station(const char* name, const char* chute) {
        // The chute is entered twice, as the station's job request group and as the terminal's
        // chute number. The two texts have to match.
        auto* station = Add(new CGLKVTPackStation, name);
        station->SetJobRequestGroup(chute);
        requester->AddControlLink1("ControlConnect1", station);
        auto* terminal = Add(new CGLKVTTerminal, (std::string("T_") + name).c_str());
        terminal->SetChuteNo(chute);
        terminal->AddControlLink1("ControlConnect1", station);
        station->AddControlLink2("ControlConnect1", terminal);
        return station;
    }
    CGLOricon* Box(const char* name) { return AddLoad<CGLOricon>(name, name); }
    int Requests() const { return manager->m_listJobRequests.GetCount(); }
    // Gives an empty string for a chute the controller does not know, so a comparison simply
    // fails.
    std::string SupplyStatus(const char* chute) {
        CString status;
        return ctrl->m_CaseSupplyStatus.Lookup(chute, status) ? status.str() : std::string();
    }
    // True only once the request has gone out to the manager. The controller's status already
    // reads JOB_REQUESTED while the request still waits for room, so the two answers can differ.
    bool Requested(const char* chute) {
        CString status;
        return requester->GetRequestedChutes().Lookup(chute, status) && status == "JOB_REQUESTED";
    }

    CGLCaseSupplyRequester* requester = nullptr;
    CGLJobManager* manager = nullptr;
    CObList records;
};

TEST_F(CaseSupplyTest, TheBatchFileMustBelongToTheAreaAndWorkType) {
    struct Case {
        const char* area;
        const char* type;
        const char* title;
        bool accepted;
    };
    // In E1030102 the 03 is the area and the 01 after it the work type, so the filter 05 refuses
    // it. The 02 at the end is not the work type, as the filter 02 refuses E1nn0102.
    const Case cases[] = {
        {"05", "", "E1nn0102", true},   // "nn" is every area
        {"05", "", "E1030102", false},  // another area
        {"05", "", "E1050102", true},
        {"", "", "E7030102", true},     // empty filters take every title that parses
        {"", "", "E123450102", true},
        {"", "02", "E1nn0102", false},  // another work type
        {"", "01", "E1nn0102", true},
        {"", "", "X1nn0102", false},    // no batch title
    };
    for (const Case& c : cases) {
        requester->SetWorkingArea(c.area);
        requester->SetWorkType(c.type);
        // -1 shows whether the call wrote the count: a refused file leaves it alone, an accepted
        // one sets it to 0, as there are no records.
        int count = -1;
        const std::string path = BatchPath(c.title);
        // The batch number is 1 in each call, yet E7030102 is accepted, so the number in the title
        // does not have to agree with it.
        EXPECT_EQ(requester->OnBatchStarted(records, &count, "1", path.c_str(), ""), c.accepted) << c.title;
        EXPECT_EQ(count, c.accepted ? 0 : -1) << c.title;
    }
}

TEST_F(CaseSupplyTest, OneRequestPerChuteOfTheBatchByNumberAndByExactChuteText) {
    CGLKVTPackStation* first = Station("P1", "01");
    Station("P2", "7");
    Record("007", "01");  // batch 7 by number
    Record("7", "01");    // the same chute again
    Record("7", "07");    // "07" is not the job text "7"
    Record("8", "7");     // another batch
    int count = 0;
    // Of the four records, two match both the batch and a station, and they share chute 01. That
    // leaves one request. P2 gets none, because its only record belongs to batch 8.
    ASSERT_TRUE(requester->OnBatchStarted(records, &count, "7", BatchPath("E7nn0102").c_str(), ""));
    EXPECT_EQ(count, 1);
    ASSERT_EQ(Requests(), 1);
    auto* request = static_cast<CJobInfo*>(manager->m_listJobRequests.GetHead());
    EXPECT_EQ(request->m_strRequestDeviceName, "P1");
    EXPECT_EQ(request->m_nJobType, 1);
    EXPECT_TRUE(Requested("01"));
    EXPECT_EQ(SupplyStatus("01"), "JOB_REQUESTED");
    // The station holds a marked placeholder for the case that was requested.
    EXPECT_EQ(first->HasMarkedPlaceholder(), 1);
}

TEST_F(CaseSupplyTest, ARequestWaitsForRoomAndAServedChuteReachesTheController) {
    CGLKVTPackStation* station = Station("P1", "01");
    CGLOricon* full = Box("FULL");
    ASSERT_TRUE(station->AcceptLoad(full));  // the station's one place is taken
    Record("1", "01", &ctrl->GetSorterDataList());  // the controller owns its records
    // This time the batch goes through the controller, which passes it on to the linked requester.
    // State 1 lasts until the chutes are served.
    ctrl->RequestCaseSupply("1", BatchPath("E1nn0102").c_str(), "");
    EXPECT_EQ(ctrl->m_nCaseSupplyState, 1);
    EXPECT_EQ(Requests(), 0);
    EXPECT_EQ(requester->GetPendingRequests().GetCount(), 1);
    EXPECT_EQ(SupplyStatus("01"), "JOB_REQUESTED");
    EXPECT_FALSE(Requested("01"));
    StartRun(0.25);
    // A step with the station still full: the request is tried again and stays pending.
    Step();
    EXPECT_EQ(requester->GetPendingRequests().GetCount(), 1);
    // The place frees: the request goes out and the placeholder is no case yet.
    ASSERT_EQ(station->FindChildByName("FULL"), full);
    // The deletion is only scheduled. The next step removes the box and also sends the waiting
    // request.
    doc.ScheduleDeletion(full);
    Step();
    EXPECT_EQ(Requests(), 1);
    EXPECT_TRUE(requester->GetPendingRequests().IsEmpty());
    EXPECT_TRUE(Requested("01"));
    // A further step with only the placeholder at the station; the supply must not count as
    // finished.
    Step();
    EXPECT_EQ(ctrl->m_nCaseSupplyState, 1);
    // The empty case arrives.
    ASSERT_TRUE(station->AcceptLoad(Box("EMPTY")));
    Step();
    EXPECT_EQ(SupplyStatus("01"), "FINISH");
    EXPECT_EQ(ctrl->m_nCaseSupplyState, 2);
    // The served chute lowers the counter and leaves the requested chutes, so nothing of the
    // request remains.
    EXPECT_EQ(requester->GetOutstandingRequests(), 0);
    EXPECT_FALSE(Requested("01"));
}

TEST_F(CaseSupplyTest, WithoutAManagerNothingIsRequestedAndPendingRequestsWait) {
    Station("P1", "01");
    // Without a manager the batch is still accepted, but nothing is requested and the count stays
    // 0.
    requester->RemoveControlLink1(manager);
    Record("1", "01");
    int count = 0;
    ASSERT_TRUE(requester->OnBatchStarted(records, &count, "1", BatchPath("E1nn0102").c_str(), ""));
    EXPECT_EQ(count, 0);
    // A pending request of an area that is no pack station stays pending.
    requester->AddControlLink1("JobRequestConnect1", manager);
    auto* area = Add(new CGLKarioki, "AREA");
    // Entered by hand together with the counter. The manager is linked again by now, so the kind
    // of the area is what keeps the request from going out.
    requester->GetPendingRequests().AddTail(new CJobInfo(area, area, "AREA", "", 1, "AREA", 0, "01"));
    requester->m_nOutstandingRequests = 1;
    requester->RetryPendingRequests();
    EXPECT_EQ(requester->GetPendingRequests().GetCount(), 1);
    EXPECT_EQ(Requests(), 0);
}

TEST_F(CaseSupplyTest, TheRecordKeepsPendingRequests) {
    // A requester without links: the element part then holds no other element.
    CGLCaseSupplyRequester r;
    // Hides the fixture's requester of the same name, so the lines below work on the local one.
    CGLCaseSupplyRequester* requester = &r;
    requester->SetWorkingArea("03");
    requester->SetWorkType("01");
    requester->m_nOutstandingRequests = 2;
    requester->GetRequestedChutes().SetAt("05", "JOB_REQUESTED");
    requester->GetPendingRequests().AddTail(new CJobInfo(nullptr, nullptr, "P1", "", 1, "P1", 0, "01"));
    CArchive expected, whole;
    // The qualified call writes the element part alone. The rest is then written field by field,
    // so the test fixes the byte layout and not just that writing and reading agree.
    requester->CGLElement::Serialize(expected);
    // The work type comes before the working area, the reverse of the order in which they were set
    // above. The last number is the count of outstanding requests.
    expected << int32_t(4) << CString("01") << CString("03") << int32_t(2);
    SerializeStringToStringMap(expected, requester->GetRequestedChutes());
    SerializeObList(expected, requester->GetPendingRequests(), RUNTIME_CLASS(CJobInfo));
    const std::vector<uint8_t> bytes = expected.TakeBuffer();
    requester->Serialize(whole);
    EXPECT_EQ(whole.TakeBuffer(), bytes);

    CGLCaseSupplyRequester read;
    CArchive in(bytes);
    read.Serialize(in);
    // Reading has to use up the whole record; bytes left over would mean that the two directions
    // differ.
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(read.GetWorkingArea(), "03");
    EXPECT_EQ(read.GetWorkType(), "01");
    EXPECT_EQ(read.GetOutstandingRequests(), 2);
    ASSERT_EQ(read.GetPendingRequests().GetCount(), 1);
    EXPECT_EQ(static_cast<CJobInfo*>(read.GetPendingRequests().GetHead())->m_strRequestDeviceName, "P1");
    // Reset drops the pending requests and keeps the rest.
    read.Reset();
    EXPECT_TRUE(read.GetPendingRequests().IsEmpty());
    // The counter is not adjusted to the emptied list: it still reads 2.
    EXPECT_EQ(read.GetOutstandingRequests(), 2);
}

TEST_F(CaseSupplyTest, RowPlacesARequesterThatWritesItsDefaultsIntoANewSettingsFile) {
    const std::string ini = scratch.file("Vemo.ini");
    CGLElement* placed = PlaceWithSettingsFile(doc, ui, host, ini, 33285);
    // A checked cast, because the element comes from a placing command and its type is part of
    // what is tested.
    auto* r = dynamic_cast<CGLCaseSupplyRequester*>(placed);
    ASSERT_NE(r, nullptr);
    EXPECT_FLOAT_EQ(r->GetLength(), 0.6f);
    const std::vector<std::string> section = {
        "[CaseSupplyRequester]", "Length=0.600000",  "Height=0.600000",  "Width=0.600000",  "Color_1_Red=76",
        "Color_1_Green=51",      "Color_1_Blue=153", "Color_2_Red=76",   "Color_2_Green=127", "Color_2_Blue=153"};
    // Compares the header and the nine lines after it, so the order of the entries matters as well
    // as their values.
    EXPECT_EQ(SectionLines(ini, section[0], section.size()), section);
}

// The requester's body, drawn after the loads on top of it, is picked as the requester, not as
// the last load.
TEST_F(CaseSupplyTest, TheBodyDrawnAfterTheLoadsOnTopIsPickedAsTheRequester) {
    KX_REQUIRE_GL();
    CGLOricon* box = Box("B1");
    // The box is attached by hand on both sides, as the parent's child and with its parent set,
    // and both have to be undone afterwards.
    box->SetParent(requester);
    requester->GetChildList()->AddTail(box);
    GlTestContext::Get()->ResetToPlanView(3.0);
    const std::vector<unsigned> names = CapturePickNames([&] { requester->Draw(nullptr, 0, 1); });
    // Detached before the assertions, since a failed ASSERT returns at once and would leave the
    // box attached.
    requester->GetChildList()->RemoveAll();
    box->SetParent(nullptr);
    GlTestContext::Get()->Reset();
    ASSERT_FALSE(names.empty());
    EXPECT_NE(std::find(names.begin(), names.end(), unsigned(box->GetElementNumber())), names.end());
    // The requester's number has to come last, after that of the box.
    EXPECT_EQ(names.back(), unsigned(requester->GetElementNumber()));
}

} // namespace
