// The temporary-placement area as loads flow through it: intake and the reservation count, the
// take-outs and the free places they leave, reservations with their withdrawal, the job managers
// chosen per kind and the requests sent to them, batch intake, the step, and the access points.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/DummyBox.h"
#include "core/doc/KorvexDoc.h"
#include "devices/buffers/GLKarioki.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "logic/jobs/GLJobManager.h"
#include "logic/jobs/GLJobRequestRouter.h"
#include "logic/jobs/GLReservationAgent.h"
#include "logic/jobs/JobInfo.h"
#include "wms/GLInTrack.h"

namespace {

// A job manager that keeps the requests it is handed.
class KeepingManager : public CGLJobManager {
public:
    // Takes ownership: the raw request goes straight into a unique_ptr, so a test may read it but
    // must not delete it. The cast is unchecked and relies on callers passing a CJobInfo. The head
    // flag is ignored, so the vector shows arrival order.
    void ReceiveJobRequest(CObject* request, int /*atHead*/) override {
        requests.emplace_back(static_cast<CJobInfo*>(request));
    }
    std::vector<std::unique_ptr<CJobInfo>> requests;
};

// Keeps requests in the same way as KeepingManager. It is a separate class because the area tells
// a router from a plain manager by its type, and the two lookups of the manager test differ
// exactly in whether a router is counted.
class KeepingRouter : public CGLJobRequestRouter {
public:
    void ReceiveJobRequest(CObject* request, int /*atHead*/) override {
        requests.emplace_back(static_cast<CJobInfo*>(request));
    }
    std::vector<std::unique_ptr<CJobInfo>> requests;
};

// An in-track that counts the notices of finished sources.
class CountingInTrack : public CGLInTrack {
public:
    // Stores the bare pointer for comparison only; the element stays owned elsewhere. Notices are
    // kept one by one, so a repeated notice shows up as a second entry.
    void OnSourceFinished(CGLElement* element) override { seen.push_back(element); }
    std::vector<CGLElement*> seen;
};

// A next device that takes loads only while open, and keeps them.
class Gate : public CGLElement {
public:
    // Reports room even while the gate is closed, so a refusal can only come from AcceptLoad. That
    // lets a test reach the case where a load has been offered and is turned down.
    float GetEntrySpace(CGLElement*, CGLElement*) override { return 10.0f; }
    // A refusal returns before the load is touched, so its parent is still whatever the caller
    // left there. On acceptance the gate becomes the parent, which the step test checks.
    BOOL AcceptLoad(CGLElement* load) override {
        if (!open) return 0;
        load->SetParent(this);
        taken.push_back(load);
        return 1;
    }
    bool open = true;
    std::vector<CGLElement*> taken;
};

// A reservation agent that names the area it is told to.
class NamingAgent : public CGLReservationAgent {
public:
    // Records every question and returns the preset answer, which may be an area other than the
    // agent itself. Until a test sets it, the answer is null, meaning no area.
    CGLKarioki* ReserveTarget(int kind, CGLElement* load, CGLKarioki* requester) override {
        asked.push_back({kind, load, requester});
        return answer;
    }
    struct Ask {
        int kind;
        CGLElement* load;
        CGLKarioki* requester;
    };
    std::vector<Ask> asked;
    CGLKarioki* answer = nullptr;
};

// Builds elements on the heap and registers them with one document, so tests hold plain pointers
// and delete nothing themselves.
class KariokiFlowTest : public ::testing::Test {
protected:
    KariokiFlowTest() { ui.SetKeyHeld(UiKey::Control, true); }
    // The document is closed in the destructor body, while all members still exist. Leaving it to
    // member destruction would drop this explicit close.
    ~KariokiFlowTest() override { doc.OnCloseDocument(); }

    // Name, number and document are set before the element is registered, so the document receives
    // it complete. The concrete type is returned, which keeps the fields of the test doubles
    // reachable without a cast.
    template <class T>
    T* Add(T* e, const char* name) {
        e->SetDeviceNameEx(name, FALSE);
        e->SetElementNumberOnly(++number);
        e->SetDocument(&doc);
        doc.AddElement(e, TRUE);
        return e;
    }
    // The constructor already takes name, number and document, so Add is not used, but both draw
    // on the same counter and numbers stay distinct. The height is fixed at 1.0. SetupArrange
    // comes after SetDimensions, and a test that later changes the size or m_bLimit calls it
    // again.
    CGLKarioki* Area(const char* name = "AREA", float length = 4.0f, float width = 2.0f) {
        auto* area = new CGLKarioki(0.0f, 0.0f, 0.0f, name, ++number, &doc);
        doc.AddElement(area, TRUE);
        area->SetDimensions(length, width, 1.0f);
        area->SetupArrange();
        return area;
    }
    // The name doubles as the barcode, so a box can be taken out by the name it was created with.
    // It belongs to no area yet: its parent is null until something accepts it.
    CGLElement* Box(const char* name, float length = 0.4f, float width = 0.4f, float height = 0.2f) {
        auto* box = Add(new CGLElement, name);
        box->SetBarcode(name);
        box->SetDimensions(length, width, height);
        return box;
    }
    // Returns a copy of the child list, so a snapshot taken before a call can be compared with the
    // list afterwards, by identity and by order. The pointers themselves are not kept alive by it.
    static std::vector<CGLElement*> List(CGLElement* e) {
        std::vector<CGLElement*> out;
        for (CObject* o : *e->GetChildList()) out.push_back(static_cast<CGLElement*>(o));
        return out;
    }
    // Counts free places by walking the list, independently of the area's own m_nFreePlaceCount,
    // so that the two can be checked against each other.
    static int FreePlaces(CGLKarioki* area) {
        int n = 0;
        for (CGLElement* e : List(area)) n += CKariokiArrange::IsFreePlace(e) ? 1 : 0;
        return n;
    }

    // Declaration order matters: the host is built before the scope that installs it and before
    // the document. Destruction runs in reverse, so the document goes first and the host outlives
    // both.
    CHeadlessUiHost ui;
    ScopedUiHost scopedUi{ui};
    CKorvexDoc doc;
    // Incremented before use, so the first element of a test gets number 1.
    int number = 0;
};

// ---- Intake ----------------------------------------------------------------------------------------

TEST_F(KariokiFlowTest, TheReservationCountLimitsIntakeAndAReservationForAnyoneIsNoObstacle) {
    CGLKarioki* area = Area();
    // The count limits real loads here: with L1 in, 1 of 2 is used and there is room; with L2 in,
    // 2 of 2 are used and L3 is refused.
    area->m_nMaxReserveCount = 2;
    ASSERT_TRUE(area->AcceptLoad(Box("L1")));
    EXPECT_EQ(area->GetEntrySpace(nullptr, nullptr), 10.0f);
    // A holder kept for anyone: a real load would take it over, a question without a load counts
    // no reservation either.
    ASSERT_TRUE(area->ReservePlace(nullptr, FALSE, FALSE, 0, 0, 0));
    // The new holder is at the tail of the list. The barcode UNKNOWN is what makes it free for
    // whichever load comes next.
    List(area).back()->SetBarcode("UNKNOWN");
    CGLElement* l2 = Box("L2");
    EXPECT_EQ(area->GetEntrySpace(nullptr, l2), 10.0f);
    EXPECT_EQ(area->GetEntrySpace(nullptr, nullptr), 10.0f);
    ASSERT_TRUE(area->AcceptLoad(l2));
    EXPECT_EQ(area->GetRealLoadCount(), 2);
    EXPECT_EQ(area->CountReservedMarks(), 0) << "L2 took the reservation over";
    CGLElement* l3 = Box("L3");
    EXPECT_EQ(area->GetEntrySpace(nullptr, l3), 0.0f);
    EXPECT_FALSE(area->AcceptLoad(l3));
    EXPECT_EQ(l3->GetParent(), nullptr);
    // Still two entries: L2 replaced the holder instead of being added beside it, and the refused
    // L3 left nothing in the list.
    EXPECT_EQ(area->GetChildList()->GetCount(), 2);
}

TEST_F(KariokiFlowTest, WithTheLimitOnAProbeDecidesAndLeavesNothingBehind) {
    CGLKarioki* area = Area("AREA", 1.0f, 1.0f);
    // One 0.8 m box fills the floor; a second one would go on a new layer above the 1.0 m height.
    ASSERT_TRUE(area->AcceptLoad(Box("L1", 0.8f, 0.8f, 0.9f)));
    CGLElement* tall = Box("L2", 0.8f, 0.8f, 0.9f);
    // Stacked, the boxes would reach 0.9 + 0.9 = 1.8 m in an area 1.0 m high, yet the answer is
    // yes as long as m_bLimit is off.
    EXPECT_EQ(area->GetEntrySpace(nullptr, tall), 10.0f) << "without the limit the area takes everything";
    area->m_bLimit = 1;
    // Setting the flag is not the whole change: the arrangement is set up again and the loads are
    // laid out anew, so that L1 occupies its place under the limit before the next question.
    area->SetupArrange();
    area->RelayoutLoads(1);
    EXPECT_EQ(area->GetEntrySpace(nullptr, tall), 0.0f);
    EXPECT_EQ(area->GetChildList()->GetCount(), 1);
    EXPECT_EQ(area->m_pSpareDummyBox != nullptr, true) << "the probe is kept for reuse, outside the list";
    // The small box fits either way: 0.2 m of floor is left beside L1, and on top of it 0.9 + 0.05
    // = 0.95 m stays under the height. The list must be unchanged after a yes as well as after a
    // no.
    EXPECT_EQ(area->GetEntrySpace(nullptr, Box("SMALL", 0.1f, 0.1f, 0.05f)), 10.0f);
    EXPECT_EQ(area->GetChildList()->GetCount(), 1);
}

// ---- Take-out --------------------------------------------------------------------------------------

TEST_F(KariokiFlowTest, TheNextLoadComesFromTheTailOrTheHeadPassingHolders) {
    // Both directions run in one fixture and one document, so areas and boxes get different names
    // in each round.
    for (int fromHead : {0, 1}) {
        SCOPED_TRACE(fromHead);
        CGLKarioki* area = Area(fromHead ? "AREA_H" : "AREA_T");
        area->m_bTakeFromHead = fromHead;
        CGLElement* first = Box(fromHead ? "H1" : "T1");
        CGLElement* second = Box(fromHead ? "H2" : "T2");
        // One holder goes in before the loads and one after, giving KEPT, first, second, KEPT2.
        // Whichever end the search starts from, it meets a holder first and must step over it.
        ASSERT_TRUE(area->ReservePlace(nullptr, FALSE, FALSE, 0, 0, 0));
        List(area).back()->SetBarcode("KEPT");  // kept for another load: nobody takes it over
        area->AcceptLoad(first);
        area->AcceptLoad(second);
        ASSERT_TRUE(area->ReservePlace(nullptr, FALSE, FALSE, 0, 0, 0));
        List(area).back()->SetBarcode("KEPT2");
        CObject* out = nullptr;
        ASSERT_EQ(area->TakeNextLoad(out), 1);
        // From the head the search passes KEPT and finds first; from the tail it passes KEPT2 and
        // finds second.
        EXPECT_EQ(out, fromHead ? first : second);
        EXPECT_EQ(static_cast<CGLElement*>(out)->GetParent(), nullptr);
        EXPECT_EQ(area->GetRealLoadCount(), 1);
        EXPECT_EQ(area->CountReservedMarks(), 2);
    }
}

TEST_F(KariokiFlowTest, WithoutRearrangingATakenLoadLeavesAFreePlaceAndTheLastOneStartsAfresh) {
    CGLKarioki* area = Area();
    auto* track = Add(new CountingInTrack, "IN_TRACK");
    // The link is made on both sides under the same name, so the area can reach the track when it
    // has something to report.
    track->AddControlLink1("ControlConnect1", area);
    area->AddControlLink2("ControlConnect1", track);
    area->m_bRearrange = 0;
    CGLElement* l1 = Box("L1");
    // L2 differs from L1 in size, so the measurements checked below can only have come from the
    // load that left.
    CGLElement* l2 = Box("L2", 0.5f, 0.3f, 0.2f);
    area->AcceptLoad(l1);
    area->AcceptLoad(l2);
    // Read before the take-out, because afterwards the position belongs to a load that is no
    // longer in the area.
    const float x2 = l2->GetX(), z2 = l2->GetZ();
    CObject* out = nullptr;
    ASSERT_EQ(area->TakeLoadByBarcode(out, "L2", FALSE), 1);
    std::vector<CGLElement*> list = List(area);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], l1);
    ASSERT_TRUE(CKariokiArrange::IsFreePlace(list[1]));
    EXPECT_FLOAT_EQ(list[1]->GetX(), x2);
    EXPECT_FLOAT_EQ(list[1]->GetZ(), z2);
    EXPECT_FLOAT_EQ(list[1]->GetLength(), 0.5f);
    EXPECT_FLOAT_EQ(list[1]->GetWidth(), 0.3f);
    EXPECT_FLOAT_EQ(list[1]->GetColor1Blue(), 0.8f);
    EXPECT_FLOAT_EQ(list[1]->GetColor1Red() + list[1]->GetColor1Green(), 0.0f);
    EXPECT_EQ(area->m_nFreePlaceCount, 1);
    // L1 is still there, so the source is not finished and the track hears nothing yet.
    EXPECT_TRUE(track->seen.empty());

    ASSERT_EQ(area->TakeLoadByBarcode(out, "L1", FALSE), 1);
    EXPECT_TRUE(area->GetChildList()->IsEmpty()) << "only free places were left: laid out again without them";
    EXPECT_EQ(area->m_nFreePlaceCount, 0);
    // Exactly one notice, sent when the last real load has gone. Free places do not count as
    // contents for this purpose.
    EXPECT_EQ(track->seen, std::vector<CGLElement*>{area});
}

TEST_F(KariokiFlowTest, OnlyALoadOfTheListLeavesWithTheTakeOutsSideEffects) {
    CGLKarioki* area = Area();
    auto* track = Add(new CountingInTrack, "IN_TRACK");
    track->AddControlLink1("ControlConnect1", area);
    area->AddControlLink2("ControlConnect1", track);
    area->m_nMaxReserveCount = 3;
    // Set by hand to a full count, so that a single take-out is visible as a drop from 3 to 2
    // without running a step.
    area->m_nStandingRequestCount = 3;
    CGLElement* stranger = Box("STRANGER");
    // The stranger was never accepted. Removing it must not lower the request count or report the
    // area as finished, since no load has actually left.
    area->RemoveReference(stranger);
    EXPECT_EQ(area->m_nStandingRequestCount, 3);
    EXPECT_TRUE(track->seen.empty());
    CGLElement* held = Box("HELD");
    area->AcceptLoad(held);
    area->RemoveReference(held);
    EXPECT_EQ(area->GetRealLoadCount(), 0);
    EXPECT_EQ(area->m_nStandingRequestCount, 2);
    EXPECT_EQ(track->seen.size(), 1u);
}

TEST_F(KariokiFlowTest, ARelayoutKeepsALoadThatFindsNoPlaceInTheList) {
    CGLKarioki* area = Area("AREA", 1.0f, 1.0f);
    area->m_bRearrange = 0;
    CGLElement* a = Box("A", 0.8f, 0.8f, 0.9f);
    CGLElement* b = Box("B", 0.8f, 0.8f, 0.9f);
    area->AcceptLoad(a);
    area->AcceptLoad(b);  // on a second layer, sticking out: the limit is off
    // Both boxes went in while the limit was off. Once it is on, a relayout has room for one only,
    // as two layers need 1.8 m of the 1.0 m height. B finds no place but must stay in the list
    // with the area as its parent, or the load would be lost.
    area->m_bLimit = 1;
    area->SetupArrange();
    area->RelayoutLoads(1);
    EXPECT_EQ(List(area), (std::vector<CGLElement*>{a, b}));
    EXPECT_EQ(b->GetParent(), area);
    CObject* out = nullptr;
    EXPECT_EQ(area->TakeLoadByBarcode(out, "B", FALSE), 1) << "still the area's to hand out";
}

// ---- Reservations ----------------------------------------------------------------------------------

TEST_F(KariokiFlowTest, TheReserveLimitRefusesWithoutTouchingTheArea) {
    CGLKarioki* area = Area();
    // Despite its name the field acts as a ceiling here: two loads and one holder make three, so
    // the next reservation is refused.
    area->m_nMinReserveCount = 3;
    area->AcceptLoad(Box("L1"));
    area->AcceptLoad(Box("L2"));
    CGLElement expected;
    expected.SetBarcode("E1");
    ASSERT_TRUE(area->ReservePlace(&expected, FALSE, TRUE, 0, 0, 0));
    const std::vector<CGLElement*> before = List(area);
    EXPECT_FALSE(area->ReservePlace(&expected, FALSE, TRUE, 0, 0, 0));
    // The question must agree with the reservation itself, and neither may leave a trace. The list
    // is compared element by element, so a holder swapped for an equal one would also be noticed.
    EXPECT_FALSE(area->CanReservePlaces(&expected, FALSE, TRUE, 0, 0, 0, 1));
    EXPECT_EQ(List(area), before);
}

TEST_F(KariokiFlowTest, ContentsAreReservedWhollyOrNotAtAll) {
    auto* pallet = Add(new CGLPalletOfBara, "BULK");
    for (int items : {2, 3}) {
        auto* carton = Add(new CGLBoxOfCarton, items == 2 ? "C2" : "C3");
        carton->SetDimensions(0.4f, 0.4f, 0.2f);
        carton->SetQuantity(items);
        carton->SetParent(pallet);
        // The cartons go into the pallet's second child list. Their quantities, 2 and 3, ask for
        // five places in total, one per item and not one per carton.
        pallet->GetChildList2()->AddTail(carton);
    }
    // Four 0.4 m places in a row of 2.0 m, one row, one layer (limit on, height 0.3).
    CGLKarioki* small = Area("SMALL", 2.0f, 0.5f);
    // The height drops from the 1.0 m that Area sets to 0.3 m, which rules out a second layer of
    // 0.2 m boxes (0.4 m). SetupArrange then has to follow, after both the size and the limit are
    // in place.
    small->SetDimensions(2.0f, 0.5f, 0.3f);
    small->m_bLimit = 1;
    small->SetupArrange();
    // Five places are wanted and four exist, so the attempt fails partway. Removing the holders is
    // not enough: the layout cursor must also return to where it was, or the next load would be
    // placed behind a gap.
    const CKariokiArrange::State before = small->GetArrange().GetState();
    EXPECT_FALSE(small->ReservePlacesForContents(pallet, TRUE, TRUE));
    EXPECT_TRUE(small->GetChildList()->IsEmpty());
    const CKariokiArrange::State after = small->GetArrange().GetState();
    EXPECT_FLOAT_EQ(after.cursorX, before.cursorX);
    EXPECT_FLOAT_EQ(after.cursorY, before.cursorY);
    EXPECT_FLOAT_EQ(after.restY, before.restY);

    CGLKarioki* large = Area("LARGE", 4.0f, 2.0f);
    EXPECT_TRUE(large->ReservePlacesForContents(pallet, TRUE, TRUE));
    EXPECT_EQ(large->CountReservedMarks(), 5);
    for (CGLElement* holder : List(large)) EXPECT_EQ(holder->GetBarcode(), "UNKNOWN");
}

TEST_F(KariokiFlowTest, AHolderOnAFreePlaceKeepsItAsPartnerAndGivesItBackInTheSameListPlace) {
    CGLKarioki* area = Area();
    area->m_bRearrange = 0;
    CGLElement* l1 = Box("L1");
    CGLElement* l2 = Box("L2");
    CGLElement* l3 = Box("L3");
    for (CGLElement* l : {l1, l2, l3}) area->AcceptLoad(l);
    CObject* out = nullptr;
    ASSERT_EQ(area->TakeLoadByBarcode(out, "L2", FALSE), 1);
    // Taking L2 left its free place at index 1, between L1 and L3. The pointer is kept to check
    // later that the very same object comes back.
    CGLElement* freePlace = List(area)[1];
    ASSERT_EQ(area->m_nFreePlaceCount, 1);

    auto* one = Add(new CGLBoxOfCarton, "ONE");
    one->SetQuantity(1);
    CObList holders;
    // This only makes the holders, one for a quantity of 1, and collects them in the list;
    // PlaceAll then puts them into the area. The two steps are separate so that a group can be
    // withdrawn again.
    area->MakePlaceHoldersForProduct(one, FALSE, "", 0, holders);
    ASSERT_EQ(holders.GetCount(), 1);
    ASSERT_TRUE(area->PlaceAll(holders));
    auto* holder = static_cast<CDummyBox*>(holders.GetHead());
    // The holder stands in the free place's list position, while the free place is out of the list
    // and reachable only through the link. DropPlaceHolders needs that link to put it back between
    // L1 and L3.
    EXPECT_EQ(List(area), (std::vector<CGLElement*>{l1, holder, l3}));
    EXPECT_EQ(holder->GetLinkedBox(), freePlace);
    // Checks the running counter against the list itself, as the two are kept separately and have
    // to move together.
    EXPECT_EQ(area->m_nFreePlaceCount, FreePlaces(area));
    area->DropPlaceHolders(holders);
    EXPECT_EQ(List(area), (std::vector<CGLElement*>{l1, freePlace, l3}));
    EXPECT_EQ(area->m_nFreePlaceCount, 1);

    // A single reservation commits at once: the free place is gone and counted off once.
    ASSERT_TRUE(area->ReservePlace(nullptr, FALSE, FALSE, 0, 0, 0));
    EXPECT_EQ(area->m_nFreePlaceCount, 0);
    EXPECT_EQ(area->CountReservedMarks(), 1);
    EXPECT_EQ(List(area)[1]->GetParent(), area);
}

TEST_F(KariokiFlowTest, TheReservationTargetIsCountedAmongAreasAndAnAgentChoosesForItself) {
    CGLKarioki* area = Area("AREA");
    CGLKarioki* k0 = Area("K0");
    auto* agent = Add(new NamingAgent, "AGENT");
    CGLKarioki* k2 = Area("K2");
    // Linked first but not an area, so it must be skipped when counting. The areas are then K0 =
    // 0, AGENT = 1, K2 = 2; if the manager counted too, index 2 would name the agent.
    area->AddControlLink1("ReserveTargetConnect1", Add(new KeepingManager, "NOT_AN_AREA"));
    // The agent is cast because the braced list needs a single element type.
    for (CGLKarioki* k : {k0, static_cast<CGLKarioki*>(agent), k2}) area->AddControlLink1("ReserveTargetConnect1", k);
    CGLElement* load = Box("L1", 0.5f, 0.5f, 0.5f);

    area->m_nReserveTargetIndex[3] = 2;
    EXPECT_EQ(area->GetReserveTarget(3), k2);
    EXPECT_EQ(area->ReserveAtTarget(3, load), k2);
    ASSERT_EQ(k2->CountReservedMarks(), 1);
    EXPECT_EQ(List(k2)[0]->GetBarcode(), "L1");
    // The holder takes over barcode and size from the load, so it keeps the right amount of room
    // for that particular load.
    EXPECT_FLOAT_EQ(List(k2)[0]->GetLength(), 0.5f);

    area->m_nReserveTargetIndex[4] = 1;
    agent->answer = k0;
    // The result is the area the agent names, not the agent. It is asked once and receives the
    // kind, the load and the area that is asking.
    EXPECT_EQ(area->ReserveAtTarget(4, load), k0);
    ASSERT_EQ(agent->asked.size(), 1u);
    EXPECT_EQ(agent->asked[0].kind, 4);
    EXPECT_EQ(agent->asked[0].load, load);
    EXPECT_EQ(agent->asked[0].requester, area);

    // With three areas the valid indexes are 0 to 2, so index 3 names nothing and the result is
    // null instead of the last area.
    area->m_nReserveTargetIndex[5] = 3;
    EXPECT_EQ(area->ReserveAtTarget(5, load), nullptr);
}

TEST_F(KariokiFlowTest, TheFillRatioIsTheVolumeHeldOverTheAreasOwn) {
    CGLKarioki* area = Area("AREA", 2.0f, 1.0f);
    area->AcceptLoad(Box("L1", 1.0f, 0.5f, 0.5f));
    // The box holds 1.0 x 0.5 x 0.5 = 0.25 and the area 2.0 x 1.0 x 1.0 = 2.0, which gives 0.125.
    EXPECT_NEAR(area->GetFillRatio(), 0.25 / 2.0, 1e-9);
}

// ---- Job managers and requests ---------------------------------------------------------------------

TEST_F(KariokiFlowTest, ManagersAreCountedOnTheirOwnOrWithRoutersAndTheGroupLetsMatchingOnesIn) {
    CGLKarioki* area = Area();
    auto* j0 = Add(new KeepingManager, "J0");
    auto* r = Add(new KeepingRouter, "R");
    auto* j1 = Add(new KeepingManager, "J1");
    for (CGLElement* e : {static_cast<CGLElement*>(j0), static_cast<CGLElement*>(r), static_cast<CGLElement*>(j1)})
        area->AddControlLink1("JobRequestConnect1", e);
    // The same index gives two results. GetJobManagerForKind passes over the router, so J0 = 0 and
    // J1 = 1; CollectJobManagers counts it, so J0 = 0, R = 1 and J1 = 2. Indexes are stored as
    // text.
    area->m_JobManagerIndexList[2].AddTail("1");
    EXPECT_EQ(area->GetJobManagerForKind(2), j1);
    CObList collected;
    area->CollectJobManagers(2, collected);
    ASSERT_EQ(collected.GetCount(), 1);
    EXPECT_EQ(collected.GetHead(), r);

    CGLKarioki* grouped = Area("GROUPED");
    grouped->SetJobRequestGroup("AB");
    struct Case {
        const char* job;
        bool in;
    };
    // The area's group is AB. An empty group on the manager lets it in, an equal one matches, and
    // A.* matches as a pattern; X does not.
    const std::vector<Case> cases = {{"", true}, {"AB", true}, {"A.*", true}, {"X", false}};
    for (size_t i = 0; i < cases.size(); ++i) {
        auto* jm = Add(new KeepingManager, cases[i].job[0] ? cases[i].job : "EMPTY");
        jm->m_strJobRequestGroup = cases[i].job;
        grouped->AddControlLink1("JobRequestConnect1", jm);
        // Every manager is listed for kind 0, so if one is absent from the result, the group kept
        // it out and not the index list.
        grouped->m_JobManagerIndexList[0].AddTail(CString(std::to_string(i).c_str()));
    }
    CObList in;
    grouped->CollectJobManagers(0, in);
    std::vector<CString> jobs;
    for (CObject* o : in) jobs.push_back(static_cast<CGLElement*>(o)->GetJobText());
    EXPECT_EQ(jobs, (std::vector<CString>{"", "AB", "A.*"}));
}

TEST_F(KariokiFlowTest, StandingRequestsStayAtMaxCountAndARequestCarriesTheLoadAndItsTarget) {
    CGLKarioki* area = Area();
    auto* standing = Add(new KeepingManager, "STANDING");
    area->AddControlLink1("JobRequestConnect3", standing);
    area->m_nMaxReserveCount = 3;
    area->SetJobRequestGroup("G1");
    area->UpdateStep(0.0f, FALSE, nullptr);
    // The first step fills up from zero open requests to three. The second finds three open and
    // sends none. After one load has left, two are open, so the third step sends one and the total
    // is 4.
    ASSERT_EQ(standing->requests.size(), 3u);
    for (const auto& request : standing->requests) {
        EXPECT_EQ(request->m_strRequestDeviceName, "AREA");
        EXPECT_EQ(request->m_strTrueRequestDeviceName, "");
        // Standing requests are sent for no particular load, and the area's group G1 is left out
        // of them, unlike in the request for a load further down.
        EXPECT_EQ(request->m_strJobRequestGroup, "");
        EXPECT_EQ(request->m_strLoadBarcode, "");
    }
    area->UpdateStep(0.0f, FALSE, nullptr);
    EXPECT_EQ(standing->requests.size(), 3u);
    area->AcceptLoad(Box("L1"));
    CObject* out = nullptr;
    area->TakeNextLoad(out);
    area->UpdateStep(0.0f, FALSE, nullptr);
    EXPECT_EQ(standing->requests.size(), 4u);
    // The planner lowers the count to 2: the area counts 2 open, and the next load that leaves
    // brings one more request.
    area->m_nMaxReserveCount = 2;
    area->UpdateStep(0.0f, FALSE, nullptr);
    // The open count is cut down to the new limit without sending anything. When L2 leaves it
    // falls to 1, and one request brings it back to 2, the fifth in total.
    EXPECT_EQ(area->m_nStandingRequestCount, 2);
    EXPECT_EQ(standing->requests.size(), 4u);
    area->AcceptLoad(Box("L2"));
    area->TakeNextLoad(out);
    area->UpdateStep(0.0f, FALSE, nullptr);
    EXPECT_EQ(standing->requests.size(), 5u);

    auto* jm = Add(new KeepingManager, "JM");
    auto* load = Add(new CGLPallet, "L7");
    load->SetBarcode("L7");
    load->SetSequenceId("S9");
    CGLKarioki* target = Area("TARGET");
    // The manager is passed in directly and needs no link to the area. The load's sequence id
    // travels as the batch id, and the target's name as the device where the place is reserved.
    area->SendJobRequest(jm, load, target);
    ASSERT_EQ(jm->requests.size(), 1u);
    const CJobInfo& r = *jm->requests[0];
    EXPECT_EQ(r.m_strRequestDeviceName, "AREA");
    EXPECT_EQ(r.m_strRequestLocation, "");
    EXPECT_EQ(r.m_nJobType, 1);
    EXPECT_EQ(r.m_strTrueRequestDeviceName, "L7");
    EXPECT_EQ(r.m_nJobPriority, 0);
    EXPECT_EQ(r.m_strJobRequestGroup, "G1");
    EXPECT_EQ(r.m_strReserveDeviceName, "TARGET");
    EXPECT_EQ(r.m_strBatchID, "S9");
    EXPECT_EQ(r.m_strLoadBarcode, "L7");
}

TEST_F(KariokiFlowTest, KindFiveRecordsWhatALoadCarriesAndPickingManagersAreExpectedOncePerLoad) {
    CGLKarioki* area = Area();
    area->m_bJobRequestEnabled[5] = 1;
    auto* load = Add(new CGLPalletOfBara, "CAGE");
    load->SetBarcode("CAGE");
    auto* item = Add(new CGLBoxOfCarton, "ITEM");
    item->SetBarcode("P1");
    item->SetQuantity(4);
    item->SetParent(load);
    // The item goes into the first child list, which is where the contents are looked up here, and
    // its quantity of 4 is still open, so the load is not complete.
    load->GetChildList()->AddTail(item);
    area->RecordReturnContents(load);
    EXPECT_EQ(area->m_OriconReturnTable.FindLoadOfItem("P1"), "CAGE");
    EXPECT_FALSE(area->m_OriconReturnTable.IsComplete("CAGE"));

    auto* jm = Add(new KeepingManager, "JM");
    area->AddControlLink1("JobRequestConnect1", jm);
    area->m_JobManagerIndexList[0].AddTail("0");
    area->RecordPickingManagers(load);
    EXPECT_FALSE(area->m_OriconReturnTable2.IsComplete("CAGE")) << "picking is off";
    // Both switches are on before the second call. A false from IsComplete now means JM is still
    // expected, whereas before it meant nothing had been recorded.
    area->m_bPickingRequest[0] = 1;
    area->m_bJobRequestEnabled[0] = 1;
    area->RecordPickingManagers(load);
    EXPECT_FALSE(area->m_OriconReturnTable2.IsComplete("CAGE"));
    // One subtraction completes the load, which shows that JM was expected exactly once.
    area->m_OriconReturnTable2.SubtractCount("CAGE", "JM", 1);
    EXPECT_TRUE(area->m_OriconReturnTable2.IsComplete("CAGE"));
}

// ---- Batch intake ----------------------------------------------------------------------------------

TEST_F(KariokiFlowTest, ABatchFileMustFitTheAreaAndWaitsBehindTheCurrentOne) {
    CGLKarioki* area = Area();
    area->SetWorkArea("WA");
    area->SetWorkType("02");
    area->m_strBatchProcessId = "03";
    // After the two leading characters the name carries work area, work type and process id: E1,
    // WA, 02, 03. Nothing is current yet, so the file is taken at once and its sender recorded.
    EXPECT_EQ(area->ParseCommandCode("S", "C:\\b\\E1WA0203.dat", "", ""), 1);
    EXPECT_EQ(area->m_strCurrentCommand, "C:\\b\\E1WA0203.dat");
    EXPECT_TRUE(area->HasCommandSender("S"));
    // The file with nn in place of the work area is accepted for this area too, but E1 is current,
    // so it waits. Waiting and refusal both return 0; only the queue tells them apart. The next
    // three differ from WA, 02 and 03 in one part each.
    EXPECT_EQ(area->ParseCommandCode("T", "C:\\b\\E2nn0203.dat", "", ""), 0);
    EXPECT_EQ(area->ParseCommandCode("U", "C:\\b\\E3WB0203.dat", "", ""), 0);
    EXPECT_EQ(area->ParseCommandCode("U", "C:\\b\\E3WA0303.dat", "", ""), 0);
    EXPECT_EQ(area->ParseCommandCode("U", "C:\\b\\E3WA0204.dat", "", ""), 0);
    EXPECT_EQ(area->ParseCommandCode("U", "C:\\b\\notabatch.dat", "", ""), 0);
    ASSERT_EQ(area->m_CommandQueue.GetCount(), 1) << "only the file that fits waits";
    EXPECT_EQ(area->m_CommandQueue.GetHead(), "C:\\b\\E2nn0203.dat");
    // A sender whose file is merely waiting is not recorded yet.
    EXPECT_FALSE(area->HasCommandSender("T"));
}

// ---- The step --------------------------------------------------------------------------------------

TEST_F(KariokiFlowTest, TheStepPushesOneLoadOnAndARefusedOneStaysInPlace) {
    CGLKarioki* area = Area();
    auto* gate = Add(new Gate, "GATE");
    CGLElement* l1 = Box("L1");
    CGLElement* l2 = Box("L2");
    area->AcceptLoad(l1);
    area->AcceptLoad(l2);
    // Closed before it is linked, so the first step already runs into the refusal. L1 must then be
    // back in its old list position, with the area as parent, as if it had not been offered.
    gate->open = false;
    area->SetNextDevice(gate);
    area->UpdateStep(0.5f, FALSE, nullptr);
    EXPECT_EQ(List(area), (std::vector<CGLElement*>{l1, l2}));
    EXPECT_EQ(l1->GetParent(), area);
    gate->open = true;
    area->UpdateStep(0.5f, FALSE, nullptr);
    EXPECT_EQ(gate->taken, std::vector<CGLElement*>{l1});
    EXPECT_EQ(l1->GetParent(), gate);
    // One load per step: L2 stays although the gate is open and would take it.
    EXPECT_EQ(List(area), std::vector<CGLElement*>{l2});
    EXPECT_TRUE(area->IsSteppable());
}

TEST_F(KariokiFlowTest, WithoutRearrangingALoadPushedOntoAConveyorLeavesItsFreePlaceWhereItStood) {
    CGLKarioki* area = Area();
    area->m_bRearrange = 0;
    auto* conveyor = Add(new CGLConveyer, "CONV");
    // The conveyor stands well away from the area, so a free place wrongly built from the load's
    // position after the hand-over would show in the coordinates.
    conveyor->SetPosition(10.0f, 0.0f, 10.0f);
    CGLElement* l1 = Box("L1");
    CGLElement* l2 = Box("L2");
    area->AcceptLoad(l1);
    area->AcceptLoad(l2);
    // Taken before the step, since the conveyor may move the load once it holds it.
    const float x1 = l1->GetX(), y1 = l1->GetY(), z1 = l1->GetZ();
    area->SetNextDevice(conveyor);
    area->UpdateStep(0.5f, FALSE, nullptr);
    ASSERT_EQ(l1->GetParent(), conveyor);
    std::vector<CGLElement*> list = List(area);
    ASSERT_EQ(list.size(), 2u);
    ASSERT_TRUE(CKariokiArrange::IsFreePlace(list[0]));
    EXPECT_FLOAT_EQ(list[0]->GetX(), x1);
    EXPECT_FLOAT_EQ(list[0]->GetY(), y1);
    EXPECT_FLOAT_EQ(list[0]->GetZ(), z1);
    EXPECT_EQ(list[1], l2);

    // The next load placed takes the free place over, at the spot the first one left.
    area->SetNextDevice(nullptr);
    CGLElement* l3 = Box("L3");
    ASSERT_TRUE(area->AcceptLoad(l3));
    EXPECT_EQ(List(area).front(), l3);
    EXPECT_FLOAT_EQ(l3->GetX(), x1);
    EXPECT_FLOAT_EQ(l3->GetZ(), z1);
}

// ---- Access points ---------------------------------------------------------------------------------

TEST_F(KariokiFlowTest, AccessPointsFollowTheSidesAndTheAreaWithoutADraw) {
    CGLKarioki* area = Area();
    area->SetPosition(10.0f, 0.0f, 5.0f);
    area->m_fOutputPositionAdjust = 0.5f;
    float x, y, z;
    area->GetExitPosition(&x, &y, &z);
    // The exit lies half the length plus the adjustment from the centre: 10 + 2 + 0.5 = 12.5. With
    // direction 1 it is on the other side: 10 - 2 - 0.5 = 7.5.
    EXPECT_NEAR(x, 12.5f, 1e-4);
    area->SetOutputDirection(1);
    area->GetExitPosition(&x, &y, &z);
    EXPECT_NEAR(x, 7.5f, 1e-4);
    area->GetEntryPosition(0, &x, &y, &z);
    EXPECT_NEAR(x, 10.0f, 1e-4);
    EXPECT_NEAR(y, 0.0f, 1e-4);
    EXPECT_NEAR(z, 4.2667f, 1e-4);
    // Asking where a load would enter must not leave a holder or probe in the list.
    EXPECT_TRUE(area->GetChildList()->IsEmpty());
    // The two lookups fall back differently for an unknown name: this one gives the area's own
    // position, the other gives the entry position found above.
    area->GetPlacePointByName2("", "NOBODY", &x, &y, &z, nullptr);
    EXPECT_NEAR(x, 10.0f, 1e-4);
    EXPECT_NEAR(z, 5.0f, 1e-4);
    area->GetPlacePointByName("NOBODY", &x, &y, &z, nullptr);
    EXPECT_NEAR(z, 4.2667f, 1e-4);

    CGLElement* load = Box("L1", 0.4f, 0.6f, 0.2f);
    area->AcceptLoad(load);
    area->GetOutputPointByBarcode("L1", &x, &y, &z);
    EXPECT_NEAR(x, 7.5f, 1e-4);
    // A load's coordinates are relative to the area, so the area's z of 5.0 is added. The x comes
    // from the output side, not from the load.
    EXPECT_NEAR(z, 5.0f + load->GetZ(), 1e-4);
    area->GetLoadPointByBarcode("L1", &x, &y, &z);
    EXPECT_NEAR(x, 10.0f, 1e-4);
    CGLElement expected;
    expected.SetBarcode("E1");
    ASSERT_TRUE(area->ReservePlace(&expected, FALSE, TRUE, 0, 0, 0));
    area->m_fInputPositionAdjust = 0.25f;
    area->GetInputPointByName("E1", &x, &y, &z, nullptr);
    // The input side lies opposite the output side set above: 10 + 2 + 0.25 = 12.25. The holder
    // reserved for E1 is found by its barcode, although no such load has arrived.
    EXPECT_NEAR(x, 12.25f, 1e-4);
    EXPECT_NEAR(z, 5.0f + List(area).back()->GetZ(), 1e-4);

    // The points are worked out from the area's current position at each call, so a move takes
    // effect at once.
    area->SetPosition(20.0f, 0.0f, 5.0f);
    area->GetLoadPointByBarcode("L1", &x, &y, &z);
    EXPECT_NEAR(x, 20.0f, 1e-4) << "moved without a draw";
}

} // namespace
