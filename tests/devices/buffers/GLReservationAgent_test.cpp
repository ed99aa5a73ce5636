// The reservation agent: its initial values, the five selection rules, the request queues of the
// queued modes with the step that serves them, the reset, and its record.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/DocArchive.h"
#include "common/FileBytes.h"
#include "common/ScratchDir.h"
#include "core/ParameterList.h"
#include "core/doc/KorvexDoc.h"
#include "devices/buffers/GLShiwakeKarioki.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "logic/jobs/GLJobManager.h"
#include "logic/jobs/GLReservationAgent.h"
#include "logic/jobs/JobInfo.h"
#include "propsheet/GeneralDialog.h"

namespace {

// An area that notes every reservation asked of it (in a log shared by the areas of a test) and
// takes it only while told to.
class NotingArea : public CGLKarioki {
public:
    // The log is borrowed: the area stores a pointer to the vector and does not free it, so the
    // vector has to outlive each area that is given it.
    NotingArea(CString name, int number, CKorvexDoc* doc, std::vector<CString>* log)
        : CGLKarioki(0.0f, 0.0f, 0.0f, name, number, doc), m_log(log) {}
    // The name goes into the log before the decision, so the log shows refused attempts too, in
    // the order they were made. A refusal returns without reaching the base class, so it leaves no
    // reservation mark behind and the next try starts from the same state.
    BOOL ReservePlace(CGLElement* load, BOOL bySize, BOOL byBarcode, float length, float width, float height) override {
        m_log->push_back(GetName());
        return accept ? CGLKarioki::ReservePlace(load, bySize, byBarcode, length, width, height) : FALSE;
    }
    bool accept = false;

private:
    std::vector<CString>* m_log;
};

// A job manager that keeps the requests it is handed.
class KeepingManager : public CGLJobManager {
public:
    // Takes ownership of the request, which is freed together with this manager. The cast is
    // unchecked, so it relies on the sender handing over a CJobInfo. The base method is not
    // called, so nothing else consumes the request before a test looks at it.
    void ReceiveJobRequest(CObject* request, int /*atHead*/) override {
        requests.emplace_back(static_cast<CJobInfo*>(request));
    }
    std::vector<std::unique_ptr<CJobInfo>> requests;
};

// Fixture with one document and builders that register each element there. Member order matters:
// scopedUi refers to ui and so comes after it, and doc comes after both, so it is destroyed while
// the UI host still exists.
class ReservationAgentTest : public ::testing::Test {
protected:
    ReservationAgentTest() { ui.SetKeyHeld(UiKey::Control, true); }
    // The body of a destructor runs before the members are destroyed, so the document is closed
    // while log, to which the noting areas point, is still alive.
    ~ReservationAgentTest() override { doc.OnCloseDocument(); }

    // Returns the argument with its own type, so a builder can create, register and go on
    // configuring an element in one expression.
    template <class T>
    T* Add(T* e) {
        doc.AddElement(e, TRUE);
        return e;
    }
    // Agents, areas and boxes draw from the same counter, so no two elements built here share a
    // number. The first agent of a test that builds nothing before it is RESERVATION_AGENT_00001.
    CGLReservationAgent* Agent() {
        const int n = ++number;
        return Add(new CGLReservationAgent(0.0f, 0.0f, 0.0f, FormatString("RESERVATION_AGENT_%05d", n), n, &doc));
    }
    CGLKarioki* Area(const char* name) {
        auto* area = Add(new CGLKarioki(0.0f, 0.0f, 0.0f, name, ++number, &doc));
        area->SetDimensions(4.0f, 2.0f, 1.0f);
        area->SetupArrange();
        return area;
    }
    // Gets the same size as a plain area, so the areas of a test differ in what they hold and in
    // their limits, not in their room. It refuses reservations until a test sets accept.
    NotingArea* Noting(const char* name) {
        auto* area = Add(new NotingArea(name, ++number, &doc, &log));
        area->SetDimensions(4.0f, 2.0f, 1.0f);
        area->SetupArrange();
        return area;
    }
    // The name doubles as the barcode, so each box that a test names differently can also be told
    // apart by barcode.
    CGLElement* Box(const char* name, float size = 0.4f) {
        auto* box = Add(new CGLElement);
        box->SetDeviceNameEx(name, FALSE);
        box->SetElementNumberOnly(++number);
        box->SetBarcode(name);
        box->SetDimensions(size, size, size);
        return box;
    }
    // A requester holding the load it wants to move on, full for reservations of its own.
    CGLKarioki* Requester(const char* name, const char* loadName) {
        CGLKarioki* area = Area(name);
        EXPECT_TRUE(area->AcceptLoad(Box(loadName)));
        // One load is already held, so a count of 1 leaves no place for a reservation. Requesters
        // are linked to the agent beside the real target, and being full keeps one requester from
        // being chosen as the target of another.
        area->m_nMinReserveCount = 1;
        return area;
    }

    CHeadlessUiHost ui;
    ScopedUiHost scopedUi{ui};
    CKorvexDoc doc;
    ScratchDir scratch;
    int number = 0;
    std::vector<CString> log;
};

} // namespace

TEST_F(ReservationAgentTest, StartsAsASmallAgentWithBothModesAtZero) {
    CGLReservationAgent* agent = Agent();
    EXPECT_FLOAT_EQ(agent->GetLength(), 0.8f);
    EXPECT_FLOAT_EQ(agent->GetWidth(), 0.8f);
    EXPECT_FLOAT_EQ(agent->GetHeight(), 1.0f);
    EXPECT_FLOAT_EQ(agent->GetColor1Red(), 1.0f);
    EXPECT_FLOAT_EQ(agent->GetColor1Green(), 0.8f);
    EXPECT_FLOAT_EQ(agent->GetColor1Blue(), 0.4f);
    EXPECT_FLOAT_EQ(agent->GetColor2Red(), 1.0f);
    EXPECT_FLOAT_EQ(agent->GetColor2Green(), 0.5f);
    EXPECT_FLOAT_EQ(agent->GetColor2Blue(), 1.0f);
    EXPECT_EQ(agent->m_nRequestMode, 0);
    EXPECT_EQ(agent->m_nSelectMode, 0);

    CPtrList list;
    agent->BuildParameterList(&list);
    std::vector<std::string> names;
    for (void* p : list) names.push_back(static_cast<CGLElementParamProperty*>(p)->GetName().str());
    // Has to stop the test on failure: size() is unsigned, so with fewer than two names the index
    // size() - 2 below would wrap around to a huge value.
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names[names.size() - 2], "ReservationFlag1");
    EXPECT_EQ(names.back(), "ReservationFlag2");
    // The list holds plain pointers and does not delete what they point to, so the caller frees
    // the properties.
    for (void* p : list) delete static_cast<CGLElementParamProperty*>(p);
}

TEST_F(ReservationAgentTest, TheSheetOffersBothModesAndApplyingTakesThemBack) {
    CGLReservationAgent* agent = Agent();
    ASSERT_EQ(agent->EditProperties(), 1);
    CGeneralDialog* sheet = agent->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->m_generalPage.m_strClass, "Reservation Agent");
    EXPECT_EQ(sheet->m_dimensionPage.m_strDimLabel[1], "长度");
    // The sheet works in millimetres while the element keeps metres: 0.8 becomes 800.
    EXPECT_FLOAT_EQ(sheet->m_dimensionPage.m_fDimension[1], 800.0f);
    const CGeneralDialogPage4& page = sheet->m_parameterPage;
    EXPECT_EQ(page.m_strSelectTitle[1], "预约要求的处理");
    EXPECT_EQ(page.m_strSelectTitle[3], "预约对象的选定");
    const char* choices[12] = {"", "要求顺序", "连接顺序", "均等", "", "", "", "连接顺序", "均等", "容量低的顺序",
                               "少个数顺序", "放置数多的顺序"};
    // The labels are numbered across the groups: 1 to 3 belong to the first selection and 7 to 11
    // to the third. The empty entries of the table only keep the positions aligned and are not
    // compared.
    for (int i : {1, 2, 3, 7, 8, 9, 10, 11}) EXPECT_EQ(page.m_strChoiceLabel[i], choices[i]) << i;
    // Selections count from 0 and are stored as they are, so 2 is the third choice of its group
    // (label 3) and 4 is the fifth (label 11).
    sheet->m_parameterPage.m_nSelect[1] = 2;
    sheet->m_parameterPage.m_nSelect[3] = 4;
    EXPECT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_EQ(agent->m_nRequestMode, 2);
    EXPECT_EQ(agent->m_nSelectMode, 4);
    ASSERT_EQ(agent->EditProperties(), 1);
    EXPECT_EQ(agent->GetPropertySheet(), sheet) << "an open sheet is brought forward";
}

TEST_F(ReservationAgentTest, EachRuleTriesTheLinkedAreasInItsOwnOrder) {
    CGLReservationAgent* agent = Agent();
    CGLKarioki* requester = Area("REQUESTER");
    NotingArea* a = Noting("A");
    NotingArea* b = Noting("B");
    NotingArea* c = Noting("C");
    // The requester is linked first and so takes index 0, with A, B and C at 1, 2 and 3. The
    // positions used below count in this list.
    agent->AddControlLink1("ReserveTargetConnect1", requester);
    for (CGLKarioki* k : {static_cast<CGLKarioki*>(a), static_cast<CGLKarioki*>(b), static_cast<CGLKarioki*>(c)})
        agent->AddControlLink1("ReserveTargetConnect1", k);
    // Measures: loads A 2 (fill 0.04), B 0, C 1 (fill 0.02 by a larger load: 0.08 / 8).
    a->AcceptLoad(Box("A1"));
    a->AcceptLoad(Box("A2"));
    c->AcceptLoad(Box("C1", 0.4f));
    CGLElement* load = Box("L");

    struct Case {
        int rule;
        int position;
        std::vector<CString> tried;
    };
    // Rule 1 from position 2 goes B (2), C (3), passes over the requester (0) and ends with A (1).
    // Rules 2 and 3 give the same order here because B is empty, C holds one load and A holds two.
    const std::vector<Case> cases = {
        {0, 0, {"A", "B", "C"}},
        {1, 2, {"B", "C", "A"}},  // the requester counts in the circle but is never its own target
        {2, 0, {"B", "C", "A"}},
        {3, 0, {"B", "C", "A"}},
    };
    // All areas refuse in this loop, so a call runs through its complete order and returns null.
    // That makes the log the whole order and not just its beginning.
    for (const Case& k : cases) {
        log.clear();
        agent->m_nSelectMode = k.rule;
        agent->m_nSelectPosition = k.position;
        EXPECT_EQ(agent->ReserveTarget(0, load, requester), nullptr) << k.rule;
        EXPECT_EQ(log, k.tried) << k.rule;
        EXPECT_EQ(agent->m_nSelectPosition, k.position) << "a full circle ends where it began";
    }

    // Rule 1 after a success starts behind the chosen area.
    b->accept = true;
    // The last case left the position at 0, so the search passes over the requester, is refused by
    // A (1) and succeeds at B (2). The next search therefore starts at 3, which is C.
    agent->m_nSelectMode = 1;
    log.clear();
    EXPECT_EQ(agent->ReserveTarget(0, load, requester), b);
    EXPECT_EQ(agent->m_nSelectPosition, 3);
    EXPECT_EQ(b->CountReservedMarks(), 1);
    b->accept = false;

    // Rule 4: free places; a limit of 0 counts 99999 and goes first, a full area is never tried.
    a->m_nMaxReserveCount = 5;  // 3 free
    b->m_nMaxReserveCount = 0;  // 99999
    c->m_nMaxReserveCount = 1;  // full
    agent->m_nSelectMode = 4;
    log.clear();
    // A holds two loads, so its limit of 5 leaves 3 places, and C holds one against a limit of 1,
    // which leaves none. The order is by most free places: B with 99999, then A with 3.
    EXPECT_EQ(agent->ReserveTarget(0, load, requester), nullptr);
    EXPECT_EQ(log, (std::vector<CString>{"B", "A"}));
    a->m_nMaxReserveCount = 2;  // full
    // B needs a load of its own before a limit of 1 can make it full. With A at 2 of 2 and C at 1
    // of 1, no candidate is left.
    ASSERT_TRUE(b->AcceptLoad(Box("B1")));
    b->m_nMaxReserveCount = 1;  // full as well
    log.clear();
    EXPECT_EQ(agent->ReserveTarget(0, load, requester), nullptr);
    EXPECT_TRUE(log.empty()) << "every area full: none tried";

    // A mode outside the five rules, 0 to 4, chooses nothing and yields null.
    agent->m_nSelectMode = 7;
    EXPECT_EQ(agent->ReserveTarget(0, load, requester), nullptr);
}

TEST_F(ReservationAgentTest, InConnectOrderTheFirstRequesterIsServedAndTheSecondWaits) {
    CGLReservationAgent* agent = Agent();
    agent->m_nRequestMode = 1;
    CGLKarioki* r1 = Requester("R1", "L1");
    CGLKarioki* r2 = Requester("R2", "L2");
    CGLKarioki* target = Area("TARGET");
    target->m_nMinReserveCount = 1;  // one free place
    for (CGLKarioki* k : {r1, r2, target}) agent->AddControlLink1("ReserveTargetConnect1", k);
    CGLElement* l1 = r1->FindRealLoadByName("L1");
    CGLElement* l2 = r2->FindRealLoadByName("L2");

    // In a queued mode the call only files the request and returns null. The agent's step makes
    // the reservation later, and a further call for the same load collects the target. The
    // requester therefore has to keep asking.
    EXPECT_EQ(agent->ReserveTarget(0, l1, r1), nullptr);
    EXPECT_EQ(agent->ReserveTarget(0, l1, r1), nullptr);
    EXPECT_EQ(agent->GetRequestCount("R1"), 1) << "asked twice for one load: one request";
    EXPECT_EQ(agent->ReserveTarget(0, l2, r2), nullptr);
    EXPECT_EQ(target->CountReservedMarks(), 0) << "nothing is reserved before the step";

    agent->UpdateStep(0.0f, FALSE, nullptr);
    EXPECT_EQ(target->CountReservedMarks(), 1);
    // The single place was reserved for L1, so R2 still gets null although it asks first after the
    // step. Its request stays in the queue.
    EXPECT_EQ(agent->ReserveTarget(0, l2, r2), nullptr);
    // Collecting the answer is what removes the request: R1's count falls to 0 here, not in the
    // step that reserved the place.
    EXPECT_EQ(agent->ReserveTarget(0, l1, r1), target);
    EXPECT_EQ(agent->GetRequestCount("R1"), 0);
    EXPECT_EQ(agent->GetRequestCount("R2"), 1);
    agent->UpdateStep(0.0f, FALSE, nullptr);
    EXPECT_EQ(agent->ReserveTarget(0, l2, r2), nullptr) << "the target stays full";
}

TEST_F(ReservationAgentTest, EquallyTheRequestersAreServedInTurnFromTheRotatingPosition) {
    CGLReservationAgent* agent = Agent();
    agent->m_nRequestMode = 2;
    CGLKarioki* r1 = Requester("R1", "L1");
    CGLKarioki* r2 = Requester("R2", "L2");
    CGLKarioki* target = Area("TARGET");
    for (CGLKarioki* k : {r1, r2, target}) agent->AddControlLink1("ReserveTargetConnect1", k);
    CGLElement* l1 = r1->FindRealLoadByName("L1");
    CGLElement* l2 = r2->FindRealLoadByName("L2");
    // R2 accepts a second load although its count is 1, so that count limits reservations and not
    // the loads an area takes in. R2 can then have two requests waiting.
    CGLElement* l3 = r2->AcceptLoad(Box("L3")) ? r2->FindRealLoadByName("L3") : nullptr;
    ASSERT_NE(l3, nullptr);

    // One place left: the requester at the rotating position (R2) gets it.
    target->m_nMinReserveCount = 1;
    // The position counts in the link order, R1 at 0 and R2 at 1. R2 is served first although R1
    // asked first, which tells this mode apart from connect order.
    agent->m_nServePosition = 1;
    agent->ReserveTarget(0, l1, r1);
    agent->ReserveTarget(0, l2, r2);
    agent->UpdateStep(0.0f, FALSE, nullptr);
    EXPECT_EQ(agent->ReserveTarget(0, l2, r2), target);
    EXPECT_EQ(agent->ReserveTarget(0, l1, r1), nullptr);

    // Room for all: every waiting request is served in one step, one per requester per circle.
    target->m_nMinReserveCount = 0;
    agent->ReserveTarget(0, l3, r2);
    agent->UpdateStep(0.0f, FALSE, nullptr);
    EXPECT_EQ(agent->ReserveTarget(0, l1, r1), target);
    EXPECT_EQ(agent->ReserveTarget(0, l3, r2), target);
    EXPECT_EQ(target->CountReservedMarks(), 3);
}

TEST_F(ReservationAgentTest, TheResetEmptiesTheQueuesAndARequestForAVanishedLoadIsDropped) {
    CGLReservationAgent* agent = Agent();
    agent->m_nRequestMode = 1;
    CGLKarioki* r1 = Requester("R1", "L1");
    CGLKarioki* target = Area("TARGET");
    for (CGLKarioki* k : {r1, target}) agent->AddControlLink1("ReserveTargetConnect1", k);
    CGLElement* gone = Box("GONE");
    // This request is filed ahead of the one for L1, so it is at the head of the queue when its
    // load disappears.
    agent->ReserveTarget(0, gone, r1);
    agent->ReserveTarget(0, r1->FindRealLoadByName("L1"), r1);
    doc.RemoveElement(gone, TRUE);
    // The vanished load's request no longer keeps the next one waiting.
    agent->UpdateStep(0.0f, FALSE, nullptr);
    // The one request left is that of L1, already served but not yet collected. The request for
    // the removed load is gone from the count.
    EXPECT_EQ(agent->GetRequestCount("R1"), 1);
    EXPECT_EQ(agent->ReserveTarget(0, r1->FindRealLoadByName("L1"), r1), target);

    agent->ReserveTarget(0, Box("L9"), r1);
    EXPECT_EQ(agent->GetRequestCount("R1"), 1);
    agent->Reset();
    EXPECT_EQ(agent->GetRequestCount("R1"), 0);
}

TEST_F(ReservationAgentTest, TheRecordEndsWithVersionAndModesAndAVersionOneHeightIsOldUnits) {
    CGLReservationAgent* agent = Agent();
    agent->m_nRequestMode = 2;
    agent->m_nSelectMode = 3;
    agent->SetHeight(30.0f);
    auto writer = [&] { return DocRecordWriter(&doc); };
    auto reader = [&](std::vector<uint8_t> bytes) { return DocRecordReader(&doc, std::move(bytes)); };
    auto areaPart = writer();
    // The qualified call writes only the base part of the record. The expected bytes are that part
    // followed by three 32-bit integers: version 2, request mode 2, selection mode 3.
    agent->CGLKarioki::Serialize(*areaPart);
    std::vector<uint8_t> expected = areaPart->TakeBuffer();
    auto tail = writer();
    *tail << int32_t(2) << int32_t(2) << int32_t(3);
    const std::vector<uint8_t> more = tail->TakeBuffer();
    expected.insert(expected.end(), more.begin(), more.end());
    auto whole = writer();
    agent->Serialize(*whole);
    EXPECT_EQ(whole->TakeBuffer(), expected);

    auto old = writer();
    // The modes written here, 1 and 4, differ from the agent's own 2 and 3, so matching values can
    // only have come from this record.
    agent->CGLKarioki::Serialize(*old);
    *old << int32_t(1) << int32_t(1) << int32_t(4);
    CGLReservationAgent read;
    read.Serialize(*reader(old->TakeBuffer()));
    // A height from a version 1 record is scaled on reading: 30 times 0.033333335 gives about 1.0.
    // The version then becomes 2, so saving again does not write a scaled height under the old
    // number.
    EXPECT_FLOAT_EQ(read.GetHeight(), 30.0f * 0.033333335f);
    EXPECT_EQ(read.m_nRequestMode, 1);
    EXPECT_EQ(read.m_nSelectMode, 4);
    EXPECT_EQ(read.m_nAgentVersion, 2);
}

TEST_F(ReservationAgentTest, AModelWithTheThreeKindsOfAreaSavesAgainToTheSameBytes) {
    CGLKarioki* area = Area("KARIOKI_00001");
    auto* sorting = Add(new CGLShiwakeKarioki(2.0f, 0.0f, 0.0f, "SHIWAKE_KARIOKI_00001", ++number, &doc));
    CGLReservationAgent* agent = Agent();
    agent->m_nRequestMode = 1;
    agent->m_nSelectMode = 4;
    // The links run from the area to the agent and from the agent to the sorting area, so the file
    // has to restore references between all three kinds.
    area->AddControlLink1("ReserveTargetConnect1", agent);
    agent->AddControlLink1("ReserveTargetConnect1", sorting);
    ASSERT_TRUE(area->AcceptLoad(Box("L1")));
    const std::string first = scratch.file("agent.emu"), second = scratch.file("again.emu");
    ASSERT_TRUE(doc.OnSaveDocument(first));
    CKorvexDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(first));
    auto* copy = dynamic_cast<CGLReservationAgent*>(opened.FindElementByName(agent->GetName()));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->m_nRequestMode, 1);
    EXPECT_EQ(copy->m_nSelectMode, 4);
    ASSERT_TRUE(opened.OnSaveDocument(second));
    EXPECT_EQ(ReadBytes(second), ReadBytes(first));
    // The fixture closes only its own document, so this second one is closed here.
    opened.OnCloseDocument();
}

TEST_F(ReservationAgentTest, AnAreaSendsItsRequestOnlyOnceTheAgentNamedTheTarget) {
    // Both passes share the fixture's document, which is why the elements get a different name in
    // each.
    for (int mode : {0, 1}) {
        CGLReservationAgent* agent = Agent();
        agent->m_nRequestMode = mode;
        CGLKarioki* area = Requester(mode ? "AREA1" : "AREA0", mode ? "LOAD1" : "LOAD0");
        CGLKarioki* target = Area(mode ? "TARGET1" : "TARGET0");
        auto* jm = Add(new KeepingManager);
        jm->SetDeviceNameEx(mode ? "JM1" : "JM0", FALSE);
        area->AddControlLink1("JobRequestConnect1", jm);
        area->AddControlLink1("ReserveTargetConnect1", agent);
        for (CGLKarioki* k : {area, target}) agent->AddControlLink1("ReserveTargetConnect1", k);
        area->m_bJobRequestEnabled[0] = 1;
        area->m_JobManagerIndexList[0].AddTail("0");
        area->m_bReserveEnabled[0] = 1;

        // In mode 0 the agent answers within this call, so one step of the area reserves the place
        // and sends the request. In mode 1 it takes three steps: the area files its request, the
        // agent serves it, and the area collects the target and sends.
        area->UpdateStep(0.0f, FALSE, nullptr);
        if (mode == 1) {
            EXPECT_TRUE(jm->requests.empty()) << "nothing before the agent served the request";
            agent->UpdateStep(0.0f, FALSE, nullptr);
            area->UpdateStep(0.0f, FALSE, nullptr);
        }
        // Has to stop the test on failure, since the next line reads the first request.
        ASSERT_EQ(jm->requests.size(), 1u) << mode;
        EXPECT_EQ(jm->requests[0]->m_strReserveDeviceName, target->GetName()) << mode;
        EXPECT_EQ(target->CountReservedMarks(), 1) << mode;
        EXPECT_EQ(agent->GetRequestCount(area->GetName()), 0) << mode;
    }
}
