// The job request router's routing: the candidates of a step, the round-robin, random and nearest
// choices, chained routers and the added priority; the sheet, the parameter list, the type
// defaults, the pop-up and the creation message; and the replenishment-shortage router's intake,
// keys and triggers. Managers, workers and routers are the real classes in a real document.
#include <gtest/gtest.h>
#include <GL/gl.h>

#include <string>
#include <vector>

#include "common/FileBytes.h"
#include "common/GlTestContext.h"
#include "common/SettingsFile.h"
#include "core/ElementContextMenus.h"
#include "core/ParameterList.h"
#include "fw/Archive.h"
#include "fw/CrtRandom.h"
#include "fw/StringArrayObject.h"
#include "fw/StringMapObject.h"
#include "fw/ProfileFile.h"
#include "fw/ui/ContextMenuHost.h"
#include "logic/batch/GLBatchOperator.h"
#include "logic/jobs/GLHojyuuFusokuJRRouter.h"
#include "logic/jobs/GLJobRequestRouter.h"
#include "logic/jobs/JobInfo.h"
#include "logic/picking/PickingPatternInfo.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/PropertySheetStrings.h"
#include "JobManagerTestBase.h"

namespace {

// A device that holds loads (a target of a manager's load check) or names a load's batch id.
class PlainDevice : public CGLElement {
public:
    // The answers come straight from two public fields, so a test can load or empty the device or
    // change its batch between two calls without running a simulation.
    bool IsSteppable() override { return false; }
    int GetLoadCount() override { return loads; }
    CString GetSequenceId() override { return batch; }
    int loads = 0;
    CString batch;
};

// The first seed whose first value is r.
uint32_t SeedGiving(int r) {
    // Tries seeds one after the other, because a test needs a given draw and not a given seed. The
    // value must be one the generator can return first, as the loop has no other way to end.
    for (uint32_t seed = 1;; ++seed)
        if (fw::CrtRandom(seed).Next() == r) return seed;
}

// Puts routers, plain devices and requests into the document of the base fixture, links them by
// port name and steps a router by hand. Results are read as marks and names in queue order, so a
// failure prints which request went where.
class RouterTest : public JobManagerTestBase {
protected:
    // Registering in the constructor puts the strings in place before SetUp and the test body run;
    // the sheet test compares titles.
    RouterTest() { RegisterPropertySheetStrings(); }

    template <class T = CGLJobRequestRouter>
    T* AddRouter(const char* name) {
        auto* r = new T;
        r->SetDeviceNameEx(name, FALSE);
        r->SetElementNumberOnly(++number);
        doc.AddElement(r, TRUE);
        return r;
    }
    PlainDevice* AddDevice(const char* name) {
        auto* d = new PlainDevice;
        d->SetDeviceNameEx(name, FALSE);
        d->SetElementNumberOnly(++number);
        doc.AddElement(d, TRUE);
        return d;
    }
    // Records the link at both ends under the same port name, as the outgoing link of from and the
    // incoming link of to.
    static void Link(CGLElement* from, const char* port, CGLElement* to) {
        from->AddControlLink1(port, to);
        to->AddControlLink2(port, from);
    }
    // A request of the requester for the load, marked by its location.
    static CJobInfo* Request(const char* requester, const char* load, const char* mark) {
        // The caller passes the pointer on to a queue and does not delete it; the router's Reset
        // deletes what is still queued. The location serves as a label here, so a request can be
        // recognised after it has moved.
        auto* request = new CJobInfo;
        request->m_strRequestDeviceName = requester;
        request->m_strTrueRequestDeviceName = load;
        request->m_strRequestLocation = mark;
        return request;
    }
    // The marks of the requests queued at a manager or router, in order.
    static std::vector<std::string> Marks(CObList& queue) {
        // The cast is unchecked, so the queue must hold nothing but CJobInfo objects.
        std::vector<std::string> marks;
        for (CObject* o : queue) marks.push_back(static_cast<CJobInfo*>(o)->m_strRequestLocation.c_str());
        return marks;
    }
    static std::vector<std::string> Names(CObList& elements) {
        std::vector<std::string> names;
        for (CObject* o : elements) names.push_back(static_cast<CGLElement*>(o)->GetName().c_str());
        return names;
    }
    static void Step(CGLElement* e) { e->UpdateStep(0.1f, FALSE, nullptr); }
};

// ---- Candidates and choices ----------------------------------------------------------------------

TEST_F(RouterTest, RoundRobinRotatesAndRestartsPastAManagerThatCannotAccept) {
    CGLJobManager* a = AddManager("A");
    CGLJobManager* b = AddManager("B");
    CGLJobManager* c = AddManager("C");
    // With an idle worker a manager accepts even while requests are queued at it, which lets A
    // take a second request below.
    for (CGLJobManager* m : {a, b, c}) AddWorker(m, (std::string("W") + m->GetName().c_str()).c_str());
    auto* r = AddRouter("R");
    for (CGLJobManager* m : {a, b, c}) Link(r, "JobRequestConnect1", m);

    for (const char* mark : {"1", "2", "3", "4", "5", "6", "7"}) r->ReceiveJobRequest(Request("", "", mark), 0);
    // Each step routes one request: 1 to A, 2 to B, 3 to C, 4 to A again. Requests 5 to 7 stay
    // queued for the later steps, and the next turn is B's.
    for (int i = 0; i < 4; ++i) Step(r);
    EXPECT_EQ(Marks(a->m_listJobRequests), (std::vector<std::string>{"1", "4"}));
    EXPECT_EQ(Marks(b->m_listJobRequests), (std::vector<std::string>{"2"}));
    EXPECT_EQ(Marks(c->m_listJobRequests), (std::vector<std::string>{"3"}));
    EXPECT_EQ(r->m_strNextCandidateName, "B");
    // B without an idle worker and with a queued request cannot accept: its turn goes to the
    // first candidate and C is remembered.
    CObject* worker = b->m_listIdleWorkers.RemoveHead();
    // The candidates are now A and C. The remembered name B is not among them, so the choice
    // starts over at A, which takes 5, and the name after it, C, is stored.
    Step(r);
    EXPECT_EQ(Marks(a->m_listJobRequests), (std::vector<std::string>{"1", "4", "5"}));
    EXPECT_EQ(r->m_strNextCandidateName, "C");
    // B free again: C, then A.
    b->m_listIdleWorkers.AddTail(worker);
    // The turn is kept as a name and not as a position, so B's return to the candidates does not
    // shift it: C takes 6, then A takes 7, and B is next once more.
    Step(r);
    EXPECT_EQ(Marks(c->m_listJobRequests), (std::vector<std::string>{"3", "6"}));
    Step(r);
    EXPECT_EQ(Marks(a->m_listJobRequests), (std::vector<std::string>{"1", "4", "5", "7"}));
    EXPECT_EQ(Marks(b->m_listJobRequests), (std::vector<std::string>{"2"}));
    EXPECT_EQ(r->m_strNextCandidateName, "B");
    // The flag is still set after the step that routed the last request; it takes one more step,
    // with nothing to route, to clear it.
    EXPECT_EQ(r->IsBrighten(), 1);
    Step(r);
    EXPECT_EQ(r->IsBrighten(), 0);  // an empty queue only clears the flag
    // Reset deletes the queue and keeps the rotation.
    r->ReceiveJobRequest(Request("", "", "8"), 0);
    EXPECT_EQ(r->Reset(), 1);
    EXPECT_TRUE(r->m_listJobRequests.IsEmpty());
    EXPECT_EQ(r->m_strNextCandidateName, "B");
}

TEST_F(RouterTest, CandidatesFollowTheFreeTestTheBatchTestForceAndExclusions) {
    PlainDevice* load = AddDevice("LOAD");
    load->batch = "B1";
    PlainDevice* target = AddDevice("T");
    target->loads = 1;
    struct Case {
        // Each row fixes the two switches and the load the request names, then lists the expected
        // candidates in link order. EMPTY drops out of the batch test because "b1" differs from
        // "B1" in case. R2 stays in all four rows, since a router is subject to neither test.
        const char* what;
        int force, compare;
        const char* loadName;
        std::vector<std::string> expected;
    };
    // Managers: IDLE (worker, batch "B1"), EMPTY (no worker, empty queue, "b1"), BUSY (no worker,
    // a queued request, "B1"), CHECKED (no worker, empty queue, "B1", its checked target loaded);
    // then a router, a plain element and an excluded manager.
    const Case cases[] = {
        {"free test", 0, 0, "LOAD", {"IDLE", "EMPTY", "R2"}},
        {"batch test", 0, 1, "LOAD", {"IDLE", "R2"}},
        {"batch test, load not in the model", 0, 1, "GONE", {"R2"}},
        {"forced: no free test, no batch test", 1, 1, "LOAD", {"IDLE", "EMPTY", "BUSY", "CHECKED", "R2"}},
    };
    CGLJobManager* idle = AddManager("IDLE");
    AddWorker(idle, "W");
    idle->SetSequenceId("B1");
    CGLJobManager* empty = AddManager("EMPTY");
    empty->SetSequenceId("b1");
    CGLJobManager* busy = AddManager("BUSY");
    busy->SetSequenceId("B1");
    // A queued request together with no idle worker is what makes a manager fail the free test;
    // EMPTY has no worker either, but passes because its queue is empty.
    busy->ReceiveJobRequest(new CJobInfo, 0);
    CGLJobManager* checked = AddManager("CHECKED");
    checked->SetSequenceId("B1");
    // Turns on the check of the targets linked at "TargetDeviceConnect1". The device there reports
    // one load, so this manager fails the free test although its queue is empty.
    checked->m_nNextDeviceLoadCheck = 1;
    checked->AddControlLink1("TargetDeviceConnect1", target);
    auto* r2 = AddRouter("R2");
    PlainDevice* plain = AddDevice("PLAIN");
    CGLJobManager* excluded = AddManager("EXCLUDED");
    auto* r = AddRouter("R");
    for (CGLElement* e : std::vector<CGLElement*>{idle, empty, busy, checked, r2, plain, excluded})
        Link(r, "JobRequestConnect1", e);
    r->m_mapExcludedNames.SetAt("EXCLUDED", "true");
    for (const Case& c : cases) {
        r->Reset();
        // Set again after the Reset, so the exclusion holds in each case whatever Reset does to
        // the map. Forced routing does not lift it: EXCLUDED is missing from the forced row too.
        r->m_mapExcludedNames.SetAt("EXCLUDED", "true");
        r->SetForceRoutingMode(c.force);
        r->SetCompareBatchID(c.compare);
        r->ReceiveJobRequest(Request("", c.loadName, "x"), 0);
        // Called directly instead of through a step, so the request stays at the head and the
        // candidate list can be read without anything being routed.
        r->CollectCandidates();
        EXPECT_EQ(Names(r->m_listCandidates), c.expected) << c.what;
    }
    // A checked target that is empty lets the manager accept again.
    target->loads = 0;
    r->SetForceRoutingMode(0);
    r->SetCompareBatchID(0);
    // Collecting again starts from an empty list: the same request is still queued, and the names
    // appear once, now with CHECKED among them.
    r->CollectCandidates();
    EXPECT_EQ(Names(r->m_listCandidates), (std::vector<std::string>{"IDLE", "EMPTY", "CHECKED", "R2"}));
    // No candidate: the request waits at the head.
    r->Reset();
    r->SetCompareBatchID(1);
    r->SetRoutingPattern(0);
    // The batch test rejects the managers because the load "GONE" is not in the model. Excluding
    // the chained router as well leaves no candidate at all.
    r->m_mapExcludedNames.SetAt("R2", "true");
    r->ReceiveJobRequest(Request("", "GONE", "w"), 0);
    Step(r);
    EXPECT_EQ(Marks(r->m_listJobRequests), (std::vector<std::string>{"w"}));
}

TEST_F(RouterTest, ChainedRoutersForwardWithoutATestAndRaiseThePriority) {
    CGLJobManager* m = AddManager("M");  // no worker, so only a chained router passes the test
    m->ReceiveJobRequest(new CJobInfo, 0);
    auto* first = AddRouter("R1");
    auto* second = AddRouter("R2");
    Link(first, "JobRequestConnect1", second);
    Link(second, "JobRequestConnect1", m);
    first->SetAddPriorityLevel(2);
    second->SetAddPriorityLevel(3);
    second->SetForceRoutingMode(1);
    // Gives the second router a waiting request. A manager without an idle worker would refuse
    // another one in that state; a router takes it and appends it behind.
    second->ReceiveJobRequest(Request("", "", "queued"), 0);
    first->ReceiveJobRequest(Request("", "", "a"), 0);
    first->ReceiveJobRequest(Request("", "", "b"), 0);
    Step(first);  // one request per step
    EXPECT_EQ(Marks(first->m_listJobRequests), (std::vector<std::string>{"b"}));
    EXPECT_EQ(Marks(second->m_listJobRequests), (std::vector<std::string>{"queued", "a"}));
    // The first router adds its 2 as it passes the request on. The second adds its 3 on top, so
    // "a" reaches M with 5.
    EXPECT_EQ(static_cast<CJobInfo*>(second->m_listJobRequests.GetTail())->m_nJobPriority, 2);
    // Two steps are needed because "queued" goes out before "a". Forced routing lets both reach M,
    // which has no worker and already holds a request: 1 + 2 = 3.
    Step(second);
    Step(second);
    ASSERT_EQ(m->m_listJobRequests.GetCount(), 3);
    // The request is looked up by its mark, so the check does not depend on where M places it in
    // its queue. If it never arrived, -1 remains and the comparison fails.
    int aPriority = -1;
    for (CObject* o : m->m_listJobRequests)
        if (static_cast<CJobInfo*>(o)->m_strRequestLocation == "a") aPriority = static_cast<CJobInfo*>(o)->m_nJobPriority;
    EXPECT_EQ(aPriority, 5);
}

TEST_F(RouterTest, RandomChoiceUsesTheSinglePrecisionScaleAndNearestFallsBackToRandom) {
    auto* r = AddRouter("R");
    std::vector<CGLJobManager*> managers;
    for (const char* name : {"A", "B", "C"}) {
        managers.push_back(AddManager(name));
        AddWorker(managers.back(), (std::string("W") + name).c_str());
        Link(r, "JobRequestConnect1", managers.back());
    }
    r->SetRoutingPattern(1);
    r->ReceiveJobRequest(Request("", "", "x"), 0);
    r->CollectCandidates();
    // The draws sit on the edges of the three equal parts: 10922 * 3 / 32768 is just below 1 and
    // gives A, 10923 * 3 / 32768 is just above 1 and gives B. The largest draw, 32767, must still
    // give the last candidate and not an index past it.
    const struct {
        int r;
        const char* expected;
    } draws[] = {{32767, "C"}, {10922, "A"}, {10923, "B"}, {0, "A"}};
    for (const auto& d : draws) {
        // Seeding right before the choice makes its first draw the wanted value. Choosing leaves
        // the candidate list as it is, so one collection serves all four draws.
        fw::SeedRunRandom(SeedGiving(d.r));
        CGLElement* chosen = r->ChooseCandidate();
        ASSERT_NE(chosen, nullptr) << d.r;
        EXPECT_EQ(chosen->GetName(), d.expected) << d.r;
    }

    // Nearest: B and C at equal distance from the requester, A farther; the first linked wins.
    managers[0]->SetPosition(10.0f, 0.0f, 0.0f);
    managers[1]->SetPosition(0.0f, 5.0f, 2.0f);  // the height does not count
    managers[2]->SetPosition(-2.0f, 0.0f, 0.0f);
    PlainDevice* requester = AddDevice("REQ");
    requester->SetPosition(0.0f, 0.0f, 0.0f);
    r->SetRoutingPattern(2);
    r->Reset();
    r->ReceiveJobRequest(Request("REQ", "", "n"), 0);
    r->CollectCandidates();
    EXPECT_EQ(r->ChooseCandidate(), managers[1]);
    // A requester that names no element: random routing.
    r->Reset();
    // No element has this name, so there is no position to measure from. The draw of 32767 then
    // picks the last of the three, C, which the nearest rule would not have chosen on the tie
    // above.
    r->ReceiveJobRequest(Request("NOBODY", "", "n"), 0);
    r->CollectCandidates();
    fw::SeedRunRandom(SeedGiving(32767));
    EXPECT_EQ(r->ChooseCandidate(), managers[2]);
    // Another pattern routes nothing.
    r->SetRoutingPattern(3);
    EXPECT_EQ(r->ChooseCandidate(), nullptr);
    Step(r);
    EXPECT_EQ(r->m_listJobRequests.GetCount(), 1);
    // The generator is shared by the whole run, so the seeded state must not carry over into later
    // tests.
    fw::ResetRunRandom();
}

TEST_F(RouterTest, RequestJobNamesTheRequesterAndALoadWhenThereIsOne) {
    AddDevice("STATION");
    PlainDevice* load = AddDevice("PALLET_1");
    auto* r = AddRouter("R");
    // The arguments become the requester, the location, the job type and the load, of which the
    // request keeps the name. With no load that name stays empty. Requests are appended, so the
    // head is the first call and the tail the second.
    r->RequestJob("STATION", "01-02", 3, load);
    r->RequestJob("STATION", "01-03", 1, nullptr);  // a palletizing station passes no load
    ASSERT_EQ(r->m_listJobRequests.GetCount(), 2);
    auto* first = static_cast<CJobInfo*>(r->m_listJobRequests.GetHead());
    auto* second = static_cast<CJobInfo*>(r->m_listJobRequests.GetTail());
    EXPECT_EQ(first->m_strRequestDeviceName, "STATION");
    EXPECT_EQ(first->m_strRequestLocation, "01-02");
    EXPECT_EQ(first->m_nJobType, 3);
    EXPECT_EQ(first->m_strTrueRequestDeviceName, "PALLET_1");
    EXPECT_EQ(second->m_strTrueRequestDeviceName, "");
}

TEST_F(RouterTest, TheBatchOperatorIsTheFirstOneLinkedOnTheControlPort) {
    auto* r = AddRouter("R");
    EXPECT_EQ(r->FindBatchOperator(), nullptr);
    PlainDevice* plain = AddDevice("PLAIN");
    auto* op = new CGLBatchOperator;
    op->SetDeviceNameEx("OP", FALSE);
    doc.AddElement(op, TRUE);
    auto* elsewhere = new CGLBatchOperator;  // linked on the request port: not the router's operator
    elsewhere->SetDeviceNameEx("OTHER_PORT", FALSE);
    doc.AddElement(elsewhere, TRUE);
    Link(r, "JobRequestConnect1", elsewhere);
    Link(r, "ControlConnect1", plain);
    // Two near misses are linked by now: an operator on another port and an element of another
    // class on the control port. The plain device also comes before the real operator, so the
    // search must pass over it and not stop at the first link.
    EXPECT_EQ(r->FindBatchOperator(), nullptr);
    Link(r, "ControlConnect1", op);
    EXPECT_EQ(r->FindBatchOperator(), op);
}

// ---- Sheet, parameters, defaults, pop-up, creation -----------------------------------------------

TEST_F(RouterTest, TheSheetSetsForcedRoutingAndLeavesTheBatchTest) {
    auto* r = AddRouter("R");
    // Set before the sheet opens and to a value other than 0, so that an apply which overwrote it
    // would be noticed below.
    r->SetCompareBatchID(1);
    ASSERT_EQ(r->EditProperties(), 1);
    CGeneralDialog* sheet = r->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetTitle(), "JobRequest Router parameters");
    EXPECT_EQ(sheet->m_parameterPage.m_strSelectTitle[1], "路由选择类型");
    EXPECT_EQ(sheet->m_parameterPage.m_strSelectTitle[2], "强制的路由选择");
    EXPECT_EQ(sheet->m_parameterPage.m_nSelect[2], 0);
    // Entry 1 carries the routing pattern and entry 2 forced routing. The new values reach the
    // router with the apply, which also marks it as modified.
    sheet->m_parameterPage.m_nSelect[1] = 2;
    sheet->m_parameterPage.m_nSelect[2] = 1;
    EXPECT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_EQ(r->GetForceRoutingMode(), 1);
    EXPECT_EQ(r->GetRoutingPattern(), 2);
    EXPECT_EQ(r->GetCompareBatchID(), 1);
    EXPECT_EQ(r->IsModified(), 1);
    sheet->PressCancel();
    EXPECT_TRUE(ui.MessageBoxes().empty());

    auto* s = AddRouter<CGLHojyuuFusokuJRRouter>("S");
    ASSERT_EQ(s->EditProperties(), 1);
    sheet = s->GetPropertySheet();
    EXPECT_EQ(sheet->GetTitle(), "Hojyuu Fusoku JR Router parameters");
    EXPECT_EQ(sheet->m_parameterPage.m_strSelectTitle[1], "不足货品分拣要求");
    // The same entry 1 stands for the shortage request mode on this sheet. It opens at 1, the mode
    // a new shortage router has, so the change to 0 proves that applying writes it.
    EXPECT_EQ(sheet->m_parameterPage.m_nSelect[1], 1);
    sheet->m_parameterPage.m_nSelect[1] = 0;
    EXPECT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_EQ(s->m_nShortageRequestMode, 0);
    sheet->PressCancel();
    EXPECT_TRUE(ui.MessageBoxes().empty());
}

TEST_F(RouterTest, TheParameterListEndsWithTheRoutingParameters) {
    CGLJobRequestRouter r;
    CPtrList list;
    r.BuildParameterList(&list);
    std::vector<std::string> names;
    for (void* p : list) names.push_back(static_cast<CGLElementParamProperty*>(p)->GetName().c_str());
    // The next check steps back four places from the end, which would be undefined with fewer
    // names, so the test has to stop here in that case.
    ASSERT_GE(names.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(names.end() - 4, names.end()),
              (std::vector<std::string>{"AddPriorityLevel", "RoutingPattern", "ForceRoutingMode", "CompareBatchID"}));
    for (const char* gone : {"Color2R", "Color3B", "Form"}) EXPECT_EQ(FindParameter(&list, gone), nullptr) << gone;
    // The list holds bare pointers and does not delete what they point to, so the entries have to
    // be released explicitly.
    DeleteParameterList(&list);
}

TEST_F(RouterTest, ANewRouterWritesItsDefaultsAndLaterOnesReadThem) {
    // SetUp holds Ctrl down, and with it held the settings file is not read. It is released here
    // because this test is about that file.
    ui.SetKeyHeld(UiKey::Control, false);
    {
        CGLJobRequestRouter first;
    }
    // The comparison covers the whole file byte by byte, so the order of the keys, the six
    // decimals, the whole-number colours and the line ends all count.
    EXPECT_EQ(ReadBytes(SettingsFile()), "[JobRequestRouter]\r\nLength=0.500000\r\nHeight=0.200000\r\nWidth=0.500000\r\n"
                                     "Color_1_Red=76\r\nColor_1_Green=102\r\nColor_1_Blue=51\r\n");
    // A length other than the default 0.5 tells a value read from the file apart from the built-in
    // one; the last router, made with Ctrl held, must be back at 0.5.
    ASSERT_TRUE(fw::WriteProfileString(SettingsFile(), "JobRequestRouter", "Length", "1.5"));
    CGLJobRequestRouter second;
    EXPECT_FLOAT_EQ(second.GetLength(), 1.5f);
    // The shortage router shares the section and keeps a colour of its own.
    CGLHojyuuFusokuJRRouter shortage;
    EXPECT_FLOAT_EQ(shortage.GetLength(), 1.5f);
    EXPECT_FLOAT_EQ(shortage.GetColor1Green(), 0.7f);
    // With Ctrl held the file is not read.
    ui.SetKeyHeld(UiKey::Control, true);
    CGLJobRequestRouter third;
    EXPECT_FLOAT_EQ(third.GetLength(), 0.5f);
}

TEST_F(RouterTest, CreateInstanceRefusesAndThePopupIsTheRoutersOwn) {
    CGLJobRequestRouter r;
    EXPECT_EQ(r.CreateInstance(), nullptr);
    // ASSERT, because back() on an empty vector in the next line would be undefined.
    ASSERT_EQ(ui.MessageBoxes().size(), 1u);
    EXPECT_EQ(ui.MessageBoxes().back().text, "CGLJobRequestRouter::Create() not implemented!");

    CHeadlessContextMenuHost menus;
    // The host is a local object, so the previous one is put back before any ASSERT can leave the
    // function; otherwise a pointer to a destroyed host would remain installed.
    ContextMenuHost* previous = SetContextMenuHost(&menus);
    r.GetContextMenu(nullptr, 0, 0);
    SetContextMenuHost(previous);
    ASSERT_EQ(menus.PopupMenus().size(), 1u);
    EXPECT_EQ(menus.PopupMenus().back().ids, (std::vector<UINT>{32778, 32793, 32794, 32830, 32781, 32777}));
}

TEST_F(RouterTest, InPlanViewTheRoutersCentreShowsItsColour) {
    KX_REQUIRE_GL();
    GlTestContext* gl = GlTestContext::Get();
    CGLJobRequestRouter r;
    gl->ResetToPlanView(1.0);
    r.Draw(nullptr, 0, 1);
    // Waits until the drawing is complete before the pixels are read back.
    glFinish();
    const auto p = gl->ReadPixel(GlTestContext::kWidth / 2, GlTestContext::kHeight / 2);
    // The same three values stand in the settings file as the default colour. A tolerance of 3
    // allows for rounding, and the two comparisons after it make sure green remains the strongest
    // channel.
    EXPECT_NEAR(p[0], 76, 3);
    EXPECT_NEAR(p[1], 102, 3);
    EXPECT_NEAR(p[2], 51, 3);
    EXPECT_GT(p[1], p[0]);
    EXPECT_GT(p[1], p[2]);
    // Outside the star of two boxes and the cones nothing is drawn.
    const auto corner = gl->ReadPixel(2, 2);
    EXPECT_EQ(corner[0] + corner[1] + corner[2], 0);
}

// ---- The shortage router -------------------------------------------------------------------------

class ShortageRouterTest : public RouterTest {
protected:
    // A kind-1 request whose record row holds the key at entry 22 (or is short of it).
    static CJobInfo* Shortage(const char* requester, const char* key, int kind = 1, int rowSize = 23) {
        // A row of 23 entries ends exactly at index 22, where the key goes; with 20 entries there
        // is no place for it and the key argument serves as the mark alone. Without a kind given
        // the request is of kind 1, which is queued; kind 3 is a trigger and kind 2 a direct
        // record.
        auto* request = new CJobInfo;
        request->m_nJobDetailType = kind;
        request->m_strRequestDeviceName = requester;
        request->m_strRequestLocation = "L";
        request->m_strProductCode = "P";
        auto* row = new CStringArrayObject;
        row->m_texts.SetSize(rowSize);
        if (rowSize > 22) row->m_texts.SetAt(22, key);
        request->SetRecord(row);
        // This is the location that counts. Tests that match requests with triggers set it again
        // afterwards, because the location is one of the texts compared.
        request->m_strRequestLocation = key;  // the mark
        return request;
    }
};

TEST_F(ShortageRouterTest, ModeZeroHandsOverWhatFindsAManagerAndKeepsTheRest) {
    CGLJobManager* p1 = AddManager("M1");
    p1->SetBatchProcessID("P1");
    CGLJobManager* p2 = AddManager("M2");
    p2->SetBatchProcessID("P2");
    // This manager is there for the row that is too short: such a request has an empty key, which
    // matches the empty batch process id.
    CGLJobManager* none = AddManager("M0");  // empty batch process id
    auto* s = AddRouter<CGLHojyuuFusokuJRRouter>("S");
    for (CGLJobManager* m : {p1, p2, none}) Link(s, "JobRequestConnect1", m);
    s->m_nShortageRequestMode = 0;
    s->AcceptShortageRequest(Shortage("R", "P1"));
    s->AcceptShortageRequest(Shortage("R", "P9"));
    s->AcceptShortageRequest(Shortage("R", "short", 1, 20));
    // One step goes through the whole queue, unlike the plain router's one request per step. "P1"
    // goes to M1 and "short" to M0, while "P9" matches no manager and stays without blocking the
    // request behind it.
    Step(s);
    EXPECT_EQ(Marks(p1->m_listJobRequests), (std::vector<std::string>{"P1"}));
    EXPECT_EQ(Marks(s->m_listJobRequests), (std::vector<std::string>{"P9"}));
    EXPECT_EQ(Marks(none->m_listJobRequests), (std::vector<std::string>{"short"}));
    EXPECT_TRUE(p2->m_listJobRequests.IsEmpty());
    // Triggers wait in mode 0 until a reset.
    s->AcceptShortageRequest(Shortage("R", "", 3));
    Step(s);
    EXPECT_EQ(s->m_listTriggers.GetCount(), 1);
    s->Reset();
    EXPECT_TRUE(s->m_listTriggers.IsEmpty());
    EXPECT_TRUE(s->m_listJobRequests.IsEmpty());
}

TEST_F(ShortageRouterTest, ARequestIsKeyedByTheColumnsOfItsOwnPattern) {
    CGLJobManager* p1 = AddManager("M1");
    p1->SetBatchProcessID("P1");
    auto* s = AddRouter<CGLHojyuuFusokuJRRouter>("S");
    Link(s, "JobRequestConnect1", p1);
    s->m_nShortageRequestMode = 0;
    // A pattern of 10 items that the model's catalogue does not hold: the key stands at entry 14.
    CJobInfo* request = Shortage("R", "");
    request->m_pPickingPattern = std::make_unique<CPickingPatternInfo>();
    request->m_pPickingPattern->SetName("GONE");
    // The item count moves the key from entry 22 to entry 14. The helper put an empty text at 22,
    // so a lookup there would match no manager and the request would stay queued.
    request->m_pPickingPattern->m_nItemMaxCount = 10;
    request->m_pRecord->m_texts.SetAt(14, "P1");
    request->m_strRequestLocation = "own";
    s->AcceptShortageRequest(request);
    Step(s);
    EXPECT_EQ(Marks(p1->m_listJobRequests), (std::vector<std::string>{"own"}));
    EXPECT_TRUE(s->m_listJobRequests.IsEmpty());
}

TEST_F(ShortageRouterTest, ModeOneReleasesMatchingRequestsPerTriggerAndRoutesDirectRecords) {
    CGLJobManager* p1 = AddManager("M1");
    p1->SetBatchProcessID("P1");
    CGLJobManager* direct = AddManager("D");
    auto* s = AddRouter<CGLHojyuuFusokuJRRouter>("S");
    Link(s, "JobRequestConnect1", p1);
    Link(s, "JobRequestConnect1", direct);
    // The rest of the test relies on mode 1 being what a new shortage router starts with, so it
    // stops here if that changes.
    ASSERT_EQ(s->m_nShortageRequestMode, 1);
    for (int i = 0; i < 3; ++i) {
        CJobInfo* q = Shortage("R", "P1");
        // The helper left the key as the location. It is replaced by the text the trigger will
        // carry, since the two must agree for a release.
        q->m_strRequestLocation = "L";
        s->AcceptShortageRequest(q);
    }
    // Differs from the other three in its requester alone, which shows that R's trigger does not
    // release it.
    CJobInfo* other = Shortage("Q", "P1");
    other->m_strRequestLocation = "L";
    s->AcceptShortageRequest(other);
    Step(s);
    EXPECT_EQ(s->m_listJobRequests.GetCount(), 4);  // no trigger yet

    // A trigger matching nothing is deleted all the same.
    CJobInfo* miss = Shortage("R", "", 3);
    // Requester and product agree with the queued requests; the different location is enough to
    // prevent a release, yet the trigger is used up.
    miss->m_strRequestLocation = "other";
    s->AcceptShortageRequest(miss);
    Step(s);
    EXPECT_EQ(s->m_listJobRequests.GetCount(), 4);
    EXPECT_TRUE(s->m_listTriggers.IsEmpty());
    // R's trigger with the same texts releases all three of R's requests.
    CJobInfo* trigger = Shortage("R", "", 3);
    trigger->m_strRequestLocation = "L";
    s->AcceptShortageRequest(trigger);
    Step(s);
    EXPECT_EQ(p1->m_listJobRequests.GetCount(), 3);
    EXPECT_EQ(s->m_listJobRequests.GetCount(), 1);
    EXPECT_TRUE(s->m_listTriggers.IsEmpty());

    // Kind 2 goes to the manager named for its requester; without a target, or of another kind,
    // a record is logged and deleted.
    s->m_mapDirectTargets.SetAt("R", "D");
    s->m_mapDirectTargets.SetAt("X", "NOT_LINKED");
    // No step follows: a kind 2 record is passed on during the call itself and never enters the
    // queue.
    s->AcceptShortageRequest(Shortage("R", "k", 2));
    EXPECT_EQ(Marks(direct->m_listJobRequests), (std::vector<std::string>{"k"}));
    // Three ways to find no target: X is mapped to a name that is not linked, Y has no entry in
    // the map, and kind 7 is not handled. The counts stay as they were, and the one queued request
    // is still Q's.
    s->AcceptShortageRequest(Shortage("X", "k", 2));
    s->AcceptShortageRequest(Shortage("Y", "k", 2));
    s->AcceptShortageRequest(Shortage("R", "k", 7));
    EXPECT_EQ(direct->m_listJobRequests.GetCount(), 1);
    EXPECT_EQ(s->m_listJobRequests.GetCount(), 1);
    EXPECT_TRUE(s->m_listTriggers.IsEmpty());
}

TEST_F(ShortageRouterTest, TheRecordFollowsTheRoutersAndOlderVersionsHaveNoMode) {
    CGLHojyuuFusokuJRRouter s;
    s.m_mapDirectTargets.SetAt("R", "D");
    s.m_mapTriggerTargets.SetAt("R", "T");
    s.m_nShortageRequestMode = 0;
    s.SetAddPriorityLevel(4);
    // A waiting trigger is present while saving, but the expected bytes have no place for it:
    // triggers are not part of the record.
    s.AcceptShortageRequest(Shortage("R", "", 3));
    CArchive out;
    s.Serialize(out);
    CArchive base;
    // The qualified call skips the override and gives just the plain router's part, which must
    // form the beginning of the full record.
    s.CGLJobRequestRouter::Serialize(base);
    std::vector<uint8_t> expected = base.GetBuffer();
    CArchive tail;
    // Builds the expected rest by hand, in writing order: a 32-bit 3, the direct targets, the
    // trigger targets and the mode. Changing this order or the width of a value breaks the match
    // with saved records.
    tail << int32_t(3);
    SerializeStringToStringMap(tail, s.m_mapDirectTargets);
    SerializeStringToStringMap(tail, s.m_mapTriggerTargets);
    tail << int32_t(0);
    expected.insert(expected.end(), tail.GetBuffer().begin(), tail.GetBuffer().end());
    EXPECT_EQ(out.GetBuffer(), expected);

    // A new shortage router starts in mode 1 and with empty maps, so finding mode 0 and both
    // entries afterwards proves that they were read.
    CGLHojyuuFusokuJRRouter back;
    CArchive in(out.GetBuffer());
    back.Serialize(in);
    CString value;
    EXPECT_TRUE(back.m_mapDirectTargets.Lookup("R", value));
    EXPECT_EQ(value, "D");
    EXPECT_TRUE(back.m_mapTriggerTargets.Lookup("R", value));
    EXPECT_EQ(value, "T");
    EXPECT_EQ(back.m_nShortageRequestMode, 0);
    EXPECT_EQ(back.GetAddPriorityLevel(), 4);
    // Saving the loaded router again must give the same bytes, which also covers fields that have
    // no check of their own here.
    CArchive again;
    back.Serialize(again);
    EXPECT_EQ(again.GetBuffer(), out.GetBuffer());
}

} // namespace
