// The FRW shop-sorting area: placement in rows and layers, the sorting of cases onto shop pallets
// with the quantities reported to the arrival and shipping manager, case transfers and pallet
// requests, the release of a destination, the job-request groups, and its sheet, defaults, export
// tree, menu and record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "common/DocArchive.h"
#include "common/DocTestSupport.h"
#include "common/FileBytes.h"
#include "common/ScratchDir.h"
#include "common/SettingsFile.h"
#include "core/DummyBox.h"
#include "core/ParameterList.h"
#include "core/doc/KorvexDoc.h"
#include "custom/ferrow/GLFRWKarioki.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLPallet.h"
#include "fw/Archive.h"
#include "fw/ui/ContextMenuHost.h"
#include "fw/ui/HeadlessUiHost.h"
#include "logic/jobs/GLJobManager.h"
#include "logic/jobs/JobInfo.h"
#include "propsheet/GeneralDialog.h"
#include "wms/GLNyuuShukkoMgr.h"

namespace {

// Keeps the job requests it is handed.
class KeepingManager : public CGLJobManager {
public:
    // Takes ownership of the request. The cast is unchecked and relies on the area sending
    // CJobInfo objects.
    void ReceiveJobRequest(CObject* request, int /*atHead*/) override {
        requests.emplace_back(static_cast<CJobInfo*>(request));
    }
    // Kept in order of arrival, which the tests index, and freed together with the manager.
    std::vector<std::unique_ptr<CJobInfo>> requests;
};

// Describes one case to build. The name also serves as its barcode and, prefixed with SEQ_, as its
// sequence id; the quantity is what gets deducted from the route.
struct CaseOnPallet {
    const char* name;
    const char* shop;
    int quantity;
};

// Each test gets its own document, scratch directory and headless user interface. The builders
// below create elements, link them to the area by port name and leave them in the document, so
// tests work with plain pointers. Areas start empty and fill through AcceptLoad, which also sets
// off the sorting.
class FRWKariokiTest : public ::testing::Test {
protected:
    // Control counts as held in these tests until one releases it, as the add-command test does
    // before it expects the defaults section to be written.
    FRWKariokiTest() { host.SetKeyHeld(UiKey::Control, true); }
    // The destructor body runs before the members are destroyed, so the document closes while the
    // interface host is still installed.
    ~FRWKariokiTest() override { doc.OnCloseDocument(); }

    template <class T>
    T* Add(T* e, const CString& name) {
        e->SetDeviceNameEx(name, FALSE);
        // A running number gives each element its own, also across several areas in one test.
        e->SetElementNumberOnly(++m_number);
        e->SetDocument(&doc);
        doc.AddElement(e, TRUE);
        return e;
    }
    CGLFRWKarioki* Area(const char* name = "FRW_KARIOKI_00001") {
        auto* area = Add(new CGLFRWKarioki, name);
        // With the area at the origin, the expected load positions can be read as offsets from its
        // centre.
        area->SetPosition(0.0f, 0.0f, 0.0f);
        return area;
    }
    // An arrival and shipping manager that links the area and plans the route.
    CGLNyuuShukkoMgr* ShippingManager(CGLFRWKarioki* area, const char* route, int units) {
        auto* manager = Add(new CGLNyuuShukkoMgr, "NYUUSHUKKO_MGR");
        // The link is made from both ends, so the manager can reach the area and the area can
        // report quantities back.
        manager->AddControlLink1("ControlConnect2", area);
        area->AddControlLink2("ControlConnect2", manager);
        // The units planned here are the total from which sorted quantities are deducted.
        manager->AddRoute(route, units, "");
        return manager;
    }
    // The port decides which requests the manager receives: JobRequestConnect2 for carrying a
    // case, JobRequestConnect3 for taking a pallet away, JobRequestConnect4 for asking for a
    // pallet. JobRequestConnect1 serves the job-request groups.
    KeepingManager* JobManager(CGLFRWKarioki* area, const char* port) {
        auto* jm = Add(new KeepingManager, CString("JM_") + port);
        area->AddControlLink1(port, jm);
        return jm;
    }
    CGLBoxOfCarton* Case(const CaseOnPallet& item) {
        auto* c = Add(new CGLBoxOfCarton, item.name);
        c->SetBarcode(item.name);
        c->SetSequenceId(CString("SEQ_") + item.name);
        c->SetQuantity(item.quantity);
        c->SetDimensions(0.3f, 0.3f, 0.2f);
        CString shop = item.shop;
        // Despite its name, the call with a first argument of 1 stores the value; Shop() below
        // reads it back with 0.
        c->GetAttribute(1, "Shop", &shop);
        return c;
    }
    // A pallet of 1.2 x 1.0 x 0.5 with the limit, carrying the cases, bound for the destination.
    CGLPallet* Pallet(const char* name, int limit, std::initializer_list<CaseOnPallet> cases, const char* destination = "D1") {
        auto* p = Add(new CGLPallet(0.0f, 0.0f, 0.0f, name, 0, &doc, nullptr), name);
        p->SetBarcode(name);
        p->SetSequenceId(CString("SEQ_") + name);
        p->SetDimensions(1.2f, 1.0f, 0.5f);
        p->SetDestination(destination);
        // EXPECT is used because gtest's ASSERT macros cannot stand in a function that returns a
        // value.
        for (const CaseOnPallet& item : cases) EXPECT_TRUE(p->AcceptLoad(Case(item))) << item.name;
        // The limit is set after loading, so a pallet may already carry more cases than it allows,
        // such as four cases with a limit of 0.
        p->SetLimit(limit);
        return p;
    }
    // A plain load of the size, for the placement.
    CGLElement* Block(const char* name, float l = 1.2f, float w = 1.0f, float h = 0.5f) {
        auto* e = Add(new CGLElement, name);
        // The barcode is what TakeLoadByBarcode looks for, so plain loads need one too.
        e->SetBarcode(name);
        e->SetDimensions(l, w, h);
        return e;
    }
    // The marks are bits that can combine. The tests meet 0x02 on a sort pallet and on a sorted
    // case, 0x08 on a case waiting to be carried, and 0x40 once a load has been requested away, so
    // a requested sort pallet shows 0x42.
    static int Marks(CGLElement* e) { return CGLFRWKarioki::GetMarks(e); }
    // Marks in child-list order, so a test can compare the cases in the order they were loaded.
    static std::vector<int> ChildMarks(CGLElement* p) {
        std::vector<int> out;
        for (CObject* o : *p->GetChildList()) out.push_back(Marks(static_cast<CGLElement*>(o)));
        return out;
    }
    static std::vector<std::string> Names(CObList& list) {
        std::vector<std::string> out;
        for (CObject* o : list) out.push_back(static_cast<CGLElement*>(o)->GetName().str());
        return out;
    }
    // For parameter lists, whose entries are untyped pointers; the cast is valid only if each
    // entry is a CGLElementParamProperty.
    static std::vector<std::string> Names(const CPtrList& list) {
        std::vector<std::string> out;
        for (void* p : list) out.push_back(static_cast<CGLElementParamProperty*>(p)->GetName().str());
        return out;
    }
    // Gives an empty text for a load that no shop has been assigned to.
    static CString Shop(CGLElement* e) {
        CString shop;
        e->GetAttribute(0, "Shop", &shop);
        return shop;
    }
    std::vector<std::string> Messages() {
        std::vector<std::string> out;
        for (const auto& box : host.MessageBoxes()) out.push_back(box.text.str());
        return out;
    }

    ScratchDir scratch;
    CHeadlessUiHost host;
    // Declared after the host it refers to and before the document, so destruction runs document,
    // registration, host.
    ScopedUiHost scoped{host};
    CKorvexDoc doc;
    int m_number = 0;
};

} // namespace

// ---- Placement -----------------------------------------------------------------------------------

TEST_F(FRWKariokiTest, LoadsStandInRowsAcrossTheWidthThenInNewRowsAlongTheLength) {
    CGLFRWKarioki* area = Area();
    // The area is 3.3 wide and the loads 1.0, with gaps of 0.02: three fit across in steps of
    // 1.02, a fourth would need more than 4. It therefore opens a new row 1.2 + 0.02 = 1.22
    // further along x.
    const float expected[4][3] = {{-2.2f, 0.0f, -1.04f}, {-2.2f, 0.0f, -0.02f}, {-2.2f, 0.0f, 1.0f}, {-0.98f, 0.0f, -1.04f}};
    for (int i = 0; i < 4; ++i) {
        CGLElement* load = Block(FormatString("L%d", i + 1).c_str());
        ASSERT_TRUE(area->AcceptLoad(load));
        EXPECT_NEAR(load->GetX(), expected[i][0], 1e-4) << i;
        EXPECT_NEAR(load->GetY(), expected[i][1], 1e-4) << i;
        EXPECT_NEAR(load->GetZ(), expected[i][2], 1e-4) << i;
        EXPECT_EQ(load->GetParent(), area);
    }
    EXPECT_EQ(area->GetLoadCount(), 4);
    EXPECT_EQ(area->IsFullFlag(), 0);
}

TEST_F(FRWKariokiTest, ALayerAboveTheHeightIsRefusedOnlyWithTheLimitFlag) {
    // One load a row and a row a layer: the second load needs the second layer at 0.5 of 1.0.
    for (int limit : {1, 0}) {
        SCOPED_TRACE(limit);
        // Both areas live in the same document, so each pass needs its own names.
        CGLFRWKarioki* area = Area(limit ? "FRW_A" : "FRW_B");
        area->SetDimensions(1.3f, 1.1f, 1.0f);
        area->SetLimitFlag(limit);
        area->Reset();
        ASSERT_TRUE(area->AcceptLoad(Block(limit ? "A1" : "B1")));
        CGLElement* second = Block(limit ? "A2" : "B2");
        if (limit) {
            // The second load would reach exactly 0.5 + 0.5 = 1.0, and coming level with the
            // height is already refused.
            EXPECT_FALSE(area->AcceptLoad(second));
            // The entry space of -1 marks the area as full.
            EXPECT_FLOAT_EQ(area->GetEntrySpaceMember(), -1.0f);
            // A refused load must stay unattached, so that the caller can still place it
            // elsewhere.
            EXPECT_EQ(second->GetParent(), nullptr);
            // Full: nothing more goes in at the cursor, not even a small load.
            EXPECT_FALSE(area->AcceptLoad(Block("A3", 0.2f, 0.2f, 0.1f)));
            EXPECT_EQ(area->GetLoadCount(), 1);
        } else {
            ASSERT_TRUE(area->AcceptLoad(second));
            EXPECT_NEAR(second->GetY(), 0.5f, 1e-5);
            ASSERT_TRUE(area->AcceptLoad(Block("B3")));
            // The list's tail is the load just accepted. Without the limit flag it stands on top
            // of the area's height.
            EXPECT_NEAR(static_cast<CGLElement*>(area->GetChildList()->GetTail())->GetY(), 1.0f, 1e-5);
        }
    }
}

TEST_F(FRWKariokiTest, ATakenLoadLeavesAFreePlaceThatTheNextLoadTakes) {
    CGLFRWKarioki* area = Area();
    for (const char* name : {"L1", "L2"}) ASSERT_TRUE(area->AcceptLoad(Block(name)));
    CObject* out = nullptr;
    ASSERT_TRUE(area->TakeLoadByBarcode(out, "L1", FALSE));
    // Two children remain because a placeholder has taken the place of L1.
    ASSERT_EQ(area->GetChildList()->GetCount(), 2);
    auto* hole = static_cast<CGLElement*>(area->GetChildList()->GetHead());
    ASSERT_TRUE(hole->IsPlaceholder());
    CGLElement* next = Block("L3");
    ASSERT_TRUE(area->AcceptLoad(next));
    // The new load replaces the placeholder in the same list position and at the same coordinates,
    // so the count stays 2.
    EXPECT_EQ(area->GetChildList()->GetHead(), next);
    EXPECT_NEAR(next->GetZ(), -1.04f, 1e-4);
    EXPECT_EQ(area->GetChildList()->GetCount(), 2);
    EXPECT_EQ(out->IsKindOf(RUNTIME_CLASS(CGLElement)), TRUE);
}

// ---- Sorting -------------------------------------------------------------------------------------

TEST_F(FRWKariokiTest, APalletOfOneShopBecomesItsSortPalletUpToItsLimit) {
    // One pass: the pallet's limit, the marks expected on its cases, the units left on the route
    // and the cases left waiting.
    struct Row {
        int limit;
        std::vector<int> marks;
        int remaining;
        std::vector<std::string> waiting;
    };
    // A limit of 4 sorts all cases and deducts 3 + 5 + 2 + 4 = 14. A limit of 0 still sorts the
    // first case, deducting 3, and the other three wait.
    const Row rows[] = {
        {4, {2, 2, 2, 2}, 100 - 14, {}},
        {0, {2, 0, 0, 0}, 100 - 3, {"C2", "C3", "C4"}},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.limit);
        CGLFRWKarioki* area = Area(FormatString("FRW_%d", ++n).c_str());
        ShippingManager(area, "D1", 100);
        CGLPallet* p = Pallet(FormatString("P%d", n).c_str(), row.limit,
                              {{"C1", "S1", 3}, {"C2", "S1", 5}, {"C3", "S1", 2}, {"C4", "S1", 4}});
        ASSERT_TRUE(area->AcceptLoad(p));
        EXPECT_EQ(ChildMarks(p), row.marks);
        EXPECT_EQ(Marks(p), 0x02);
        EXPECT_EQ(Shop(p), "S1");
        EXPECT_EQ(GetNyuuShukkoRemaining(area, "D1"), row.remaining);
        EXPECT_EQ(Names(area->GetWaitingList()), row.waiting);
        // Each case gets its shop as the sorting code, including the ones that are still waiting.
        for (CObject* o : *p->GetChildList()) EXPECT_EQ(static_cast<CGLElement*>(o)->GetShiwakeCode(), "S1");
    }
}

TEST_F(FRWKariokiTest, ASecondShopsCaseIsReservedOnAnotherPalletAndCountedWhenItArrives) {
    CGLFRWKarioki* area = Area();
    ShippingManager(area, "D1", 100);
    KeepingManager* carry = JobManager(area, "JobRequestConnect2");
    CGLPallet* first = Pallet("P1", 4, {{"C1", "S1", 3}, {"C2", "S1", 5}, {"C3", "S2", 2}});
    ASSERT_TRUE(area->AcceptLoad(first));
    // The first case makes this the pallet of S1, so the case for S2 stays unmarked although the
    // limit leaves room for it.
    EXPECT_EQ(ChildMarks(first), (std::vector<int>{2, 2, 0}));
    EXPECT_EQ(Names(area->GetWaitingList()), (std::vector<std::string>{"C3"}));
    // A carry needs a destination pallet, and none is free for S2 yet.
    EXPECT_TRUE(carry->requests.empty());
    // Only the two sorted cases count: 100 - 3 - 5 = 92.
    EXPECT_EQ(GetNyuuShukkoRemaining(area, "D1"), 92);

    // An empty pallet arrives: it becomes S2's sort pallet, with a place reserved for the case.
    CGLPallet* second = Pallet("P2", 4, {});
    ASSERT_TRUE(area->AcceptLoad(second));
    EXPECT_EQ(Shop(second), "S2");
    EXPECT_EQ(second->GetDestination(), "D1");
    ASSERT_EQ(second->GetChildList()->GetCount(), 1);
    // The reservation is a dummy box that carries the waiting case's barcode, which is how the
    // arriving case finds its place.
    auto* holder = DynamicDownCast<CDummyBox>(static_cast<CGLElement*>(second->GetChildList()->GetHead()));
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->GetBarcode(), "C3");
    EXPECT_EQ(second->GetLimit(), 4);
    CGLElement* moving = static_cast<CGLElement*>(first->GetChildList()->GetTail());
    // The case is still on the first pallet, now marked as reserved for carrying and no longer in
    // the waiting list.
    EXPECT_EQ(Marks(moving), 0x08);
    EXPECT_TRUE(area->GetWaitingList().IsEmpty());
    ASSERT_EQ(carry->requests.size(), 1u);
    // The request names the area as the sender, the case to be moved and the pallet to receive it,
    // together with that pallet's sequence id.
    const CJobInfo& job = *carry->requests[0];
    EXPECT_EQ(job.m_strRequestDeviceName, area->GetName());
    EXPECT_EQ(job.m_strTrueRequestDeviceName, "C3");
    EXPECT_EQ(job.m_strReserveDeviceName, "P2");
    EXPECT_EQ(job.m_strBatchID, "SEQ_P2");
    EXPECT_EQ(job.m_nJobType, 1);

    // The worker carries it over: it takes the reserved place and its contents are reported.
    CGLElement* taken = nullptr;
    ASSERT_TRUE(first->TakeChildByBarcode(&taken, "C3"));
    ASSERT_TRUE(second->AcceptLoad(taken));
    EXPECT_EQ(Marks(taken), 0x02);
    // The case has replaced the dummy box at the head of the list instead of being added behind
    // it.
    EXPECT_EQ(second->GetChildList()->GetHead(), taken);
    // The quantity of 2 is deducted on arrival, 92 - 2 = 90; the reservation alone did not change
    // the count.
    EXPECT_EQ(GetNyuuShukkoRemaining(area, "D1"), 90);
}

TEST_F(FRWKariokiTest, ASortPalletThatCannotTakeTheCaseIsReportedAndTheCarryStillRequested) {
    struct Row {
        const char* what;
        bool pallet;
        const char* message;
    };
    // Both targets are picked for the shop but cannot hold a reservation: one is not a pallet, the
    // other is too small.
    const Row rows[] = {
        {"not a pallet", false, "ERROR:分类对象托盘只是标准托盘。"},
        {"too small a pallet", true, "ERROR:不能预约分类对象托盘。"},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CGLFRWKarioki* area = Area(FormatString("FRW_%d", ++n).c_str());
        KeepingManager* carry = JobManager(area, "JobRequestConnect2");
        // The unassigned load stands first: the case's shop takes it.
        CGLElement* target = nullptr;
        if (row.pallet) {
            auto* small = Pallet(FormatString("SMALL%d", n).c_str(), 4, {});
            // The case measures 0.3 by 0.3 and cannot stand on a base of 0.2 by 0.2.
            small->SetDimensions(0.2f, 0.2f, 0.2f);
            small->SetLimited(1);
            target = small;
        } else {
            target = Block(FormatString("BLOCK%d", n).c_str());
        }
        ASSERT_TRUE(area->AcceptLoad(target));
        // The host collects messages across both passes, so the count is taken relative to this
        // point.
        const size_t before = host.MessageBoxes().size();
        CGLPallet* p = Pallet(FormatString("P%d", n).c_str(), 4, {{FormatString("K%d", n).c_str(), "S1", 1}});
        ASSERT_TRUE(area->AcceptLoad(p));
        ASSERT_EQ(host.MessageBoxes().size(), before + 1);
        EXPECT_EQ(host.MessageBoxes().back().text, row.message);
        // Without a reservation the case does not get the mark 0x08, yet the carry request below
        // is still sent.
        EXPECT_EQ(Marks(static_cast<CGLElement*>(p->GetChildList()->GetHead())), 0);
        ASSERT_EQ(carry->requests.size(), 1u);
        EXPECT_EQ(carry->requests[0]->m_strReserveDeviceName, target->GetBarcode());
    }
}

TEST_F(FRWKariokiTest, PalletsAreAskedForTheWaitingShopsOnceEveryCaseStillToComeWaits) {
    CGLFRWKarioki* area = Area();
    area->SetDestination("D1");
    // Three units are planned, one for each case on the pallet, so the last two waiting cases are
    // all that is still to come.
    ShippingManager(area, "D1", 3);
    KeepingManager* pallets = JobManager(area, "JobRequestConnect4");
    // Three cases to come: one is sorted on the arriving pallet (limit 0), two wait, two remain.
    CGLPallet* p = Pallet("P1", 0, {{"C1", "S1", 1}, {"C2", "S2", 1}, {"C3", "S3", 1}});
    ASSERT_TRUE(area->AcceptLoad(p));
    // C1 is sorted and deducted, leaving 3 - 1 = 2 units. Two cases wait, which matches the
    // remainder and triggers the pallet requests.
    EXPECT_EQ(area->GetWaitingList().GetCount(), 2);
    ASSERT_EQ(pallets->requests.size(), 2u);
    std::vector<std::string> ids;
    for (const auto& r : pallets->requests) {
        EXPECT_EQ(r->m_strRequestLocation, "D1");
        EXPECT_EQ(r->m_strTrueRequestDeviceName, area->GetName());
        ids.push_back(r->m_strBatchID.str());
    }
    // Sorted first, because the order of the requests is not part of what is checked.
    std::sort(ids.begin(), ids.end());
    // Each request carries the sequence id of the case that waits for the pallet.
    EXPECT_EQ(ids, (std::vector<std::string>{"SEQ_C2", "SEQ_C3"}));
    CString value;
    // The map remembers which shops have been asked for, keyed by shop, and keeps later events
    // from asking again.
    ASSERT_TRUE(area->GetShopRequests().Lookup("S2", value));
    EXPECT_EQ(value, area->GetName());

    // Asked once: another case event sends nothing new.
    area->OnCaseArrived(p, static_cast<CGLElement*>(p->GetChildList()->GetHead()));
    EXPECT_EQ(pallets->requests.size(), 2u);

    // A waiting case that leaves the model leaves the waiting list; the reset empties the rest.
    CGLElement* gone = static_cast<CGLElement*>(area->GetWaitingList().GetHead());
    // The removed element must not remain in the waiting list, where it would be a stale pointer.
    doc.RemoveElement(gone, 1);
    EXPECT_EQ(area->GetWaitingList().GetCount(), 1);
    area->Reset();
    EXPECT_TRUE(area->GetWaitingList().IsEmpty());
    EXPECT_EQ(area->GetShopRequests().GetCount(), 0);
}

// ---- Release and take-out ------------------------------------------------------------------------

TEST_F(FRWKariokiTest, AReleasedDestinationsPalletsAreTakenAwayAndTheLastOneEndsTheRelease) {
    CGLFRWKarioki* area = Area();
    area->SetDestination("D1");
    KeepingManager* away = JobManager(area, "JobRequestConnect3");
    CGLPallet* a = Pallet("PA", 4, {{"A1", "S1", 1}});
    CGLPallet* b = Pallet("PB", 4, {{"B1", "S2", 1}});
    // The third pallet is bound for D2 and shows that the release selects by destination.
    CGLPallet* other = Pallet("PC", 4, {{"X1", "S3", 1}}, "D2");
    for (CGLPallet* p : {a, b, other}) ASSERT_TRUE(area->AcceptLoad(p));
    area->ReleaseDestination("D1");
    // The sort-pallet bit 0x02 stays and the request bit 0x40 is added.
    EXPECT_EQ(Marks(a), 0x42);
    EXPECT_EQ(Marks(b), 0x42);
    EXPECT_EQ(Marks(other), 0x02);
    ASSERT_EQ(away->requests.size(), 2u);
    EXPECT_EQ(away->requests[0]->m_strTrueRequestDeviceName, "PA");
    EXPECT_EQ(away->requests[0]->m_strBatchID, a->GetSequenceId());
    EXPECT_EQ(away->requests[1]->m_strTrueRequestDeviceName, "PB");
    // The release stays pending until the marked pallets have actually left the area.
    EXPECT_EQ(area->IsReleaseRequested(), 1);
    area->ReleaseDestination("D1");  // marked already: no second request
    EXPECT_EQ(away->requests.size(), 2u);

    CObject* out = nullptr;
    ASSERT_TRUE(area->TakeLoadByBarcode(out, "PA", FALSE));
    EXPECT_EQ(out, a);
    // Leaving the area wipes the marks, the shop and the marks of the cases, so the pallet carries
    // no sorting state to its next place.
    EXPECT_EQ(Marks(a), 0);
    EXPECT_EQ(Shop(a), "");
    EXPECT_EQ(ChildMarks(a), (std::vector<int>{0}));
    // PB still stands on the area, so the release goes on and the destination is kept.
    EXPECT_EQ(area->IsReleaseRequested(), 1);
    EXPECT_EQ(area->GetDestination(), "D1");
    ASSERT_TRUE(area->TakeLoadByBarcode(out, "PB", FALSE));
    // PC is still there, but it belongs to D2 and does not hold up the end of the release, which
    // also clears the area's destination.
    EXPECT_EQ(area->IsReleaseRequested(), 0);
    EXPECT_EQ(area->GetDestination(), "");
}

TEST_F(FRWKariokiTest, GroupTwoAsksOnceForAnEmptyUnassignedLoadAndGroupOneAsksNothing) {
    CGLFRWKarioki* area = Area();
    auto* jm = Add(new KeepingManager, "JM");
    area->AddControlLink1("JobRequestConnect1", jm);
    // Both groups are switched on and pointed at the first linked manager, so the silence of group
    // 1 is not due to missing setup.
    for (int kind : {1, 2}) {
        area->m_bJobRequestEnabled[kind] = 1;
        area->m_JobManagerIndexList[kind].AddTail("0");
    }
    CGLPallet* loaded = Pallet("P1", 4, {{"C1", "S1", 1}});
    CGLElement* empty = Block("E1");
    ASSERT_TRUE(area->AcceptLoad(loaded));
    ASSERT_TRUE(area->AcceptLoad(empty));
    area->UpdateStep(0.1f, FALSE, nullptr);
    // The second step finds E1 already marked 0x40 and sends nothing, so one request remains.
    area->UpdateStep(0.1f, FALSE, nullptr);
    ASSERT_EQ(jm->requests.size(), 1u);
    EXPECT_EQ(jm->requests[0]->m_strTrueRequestDeviceName, "E1");
    EXPECT_EQ(Marks(empty), 0x40);
    // The loaded pallet belongs to shop S1 and is not asked for; its marks stay as the sorting
    // left them.
    EXPECT_EQ(Marks(loaded), 0x02);
}

// ---- Surface -------------------------------------------------------------------------------------

TEST_F(FRWKariokiTest, TheAddCommandPlacesAnAreaAndWritesItsDefaultsSection) {
    host.SetKeyHeld(UiKey::Control, false);
    // The file must not exist beforehand, so that the section found later can only come from the
    // command.
    ASSERT_FALSE(std::filesystem::exists(SettingsFile()));
    CGLElement* e = PlaceThroughAddCommand(doc, 33692);
    auto* area = DynamicDownCast<CGLFRWKarioki>(e);
    ASSERT_NE(area, nullptr);
    // The name ends in the element's own number, padded to five digits.
    EXPECT_EQ(area->GetName(), FormatString("FRW_KARIOKI_%05d", area->GetElementNumber()));
    EXPECT_FLOAT_EQ(area->GetLength(), 6.0f);
    EXPECT_FLOAT_EQ(area->GetWidth(), 3.3f);
    EXPECT_FLOAT_EQ(area->GetHeight(), 1.0f);
    const std::string ini = ReadBytes(SettingsFile());
    // Searching for the section as one text fixes the order of the keys, the number formats and
    // the line ends as well as the values.
    EXPECT_NE(ini.find("[FRW Karioki]\r\nLimit=FALSE\r\nEnableBatchID=FALSE\r\nLength=6.000000\r\nHeight=1.000000\r\n"
                       "Width=3.300000\r\nChildLength=0.400000\r\nChildHeight=0.200000\r\nChildWidth=0.400000\r\n"
                       "XGap=0.020000\r\nZGap=0.020000\r\nYGap=0.000000\r\nColor_1_Red=25\r\nColor_1_Green=153\r\n"
                       "Color_1_Blue=127\r\nColor_2_Red=255\r\nColor_2_Green=255\r\nColor_2_Blue=255\r\n"),
              std::string::npos)
        << ini;

    // Stored values apply to the next area; the make-default command writes the area's own.
    area->SetZGap(0.05f);
    area->SyncDefaultParameters(1);
    // The new area reads the stored defaults in its constructor, without being added to a
    // document.
    CGLFRWKarioki next;
    EXPECT_FLOAT_EQ(next.GetZGap(), 0.05f);
    EXPECT_NE(ReadBytes(SettingsFile()).find("ZGap=0.050000\r\n"), std::string::npos);
}

TEST_F(FRWKariokiTest, TheSheetOpensOnceWithTheGapRowsAndTheDirections) {
    CGLFRWKarioki* area = Area();
    ASSERT_EQ(area->EditProperties(), 1);
    CGeneralDialog* sheet = area->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(area->EditProperties(), 1);
    // A second call must reuse the open sheet instead of creating another one.
    EXPECT_EQ(area->GetPropertySheet(), sheet);
    EXPECT_EQ(host.OpenSheets().size(), 1u);
    EXPECT_EQ(sheet->GetTitle(), "FRW Karioki parameters");
    auto& dims = sheet->m_dimensionPage;
    EXPECT_EQ(dims.m_strDimLabel[9], "X轴方向间隔");
    EXPECT_EQ(dims.m_strDimLabel[10], "Y轴方向间隔");
    EXPECT_EQ(dims.m_strDimLabel[11], "Z轴方向间隔");
    auto& params = sheet->m_parameterPage;
    EXPECT_EQ(params.m_strChoiceLabel[1], "正面");
    EXPECT_EQ(params.m_strChoiceLabel[2], "背面");
    EXPECT_EQ(params.m_strParamLabel[1], "最大数");
    EXPECT_EQ(params.m_strParamLabel[13], "已分配的路径");

    // The row labelled Y is the gap along the width, the row labelled Z the vertical one.
    dims.m_fDimension[10] = 50.0f;
    // The sheet shows lengths a thousand times larger than the area stores them, so 50 becomes
    // 0.05 and 10 becomes 0.01.
    dims.m_fDimension[11] = 10.0f;
    params.m_strParam[13] = "D7";
    // One apply carries over the values of both the dimension page and the parameter page.
    EXPECT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_FLOAT_EQ(area->GetZGap(), 0.05f);
    EXPECT_FLOAT_EQ(area->GetYGap(), 0.01f);
    EXPECT_EQ(area->GetDestination(), "D7");
}

TEST_F(FRWKariokiTest, TheExportTreeThePopupAndTheRecord) {
    CGLFRWKarioki* area = Area();
    CPtrList tree;
    area->BuildGroupedParameterList(&tree);
    const std::vector<std::string> names = Names(tree);
    for (const char* gone : {"Speed", "BarCode", "Color3", "Form", "AutoIDSet"})
        EXPECT_EQ(std::count(names.begin(), names.end(), gone), 0) << gone;
    // Protects the iterator arithmetic below, which steps back four entries from the end.
    ASSERT_GE(names.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(names.end() - 4, names.end()),
              (std::vector<std::string>{"Child", "Gap", "EnableBatchID", "Limit"}));
    EXPECT_EQ(Names(*GetGroupMembers(FindParameter(&tree, "Child"))),
              (std::vector<std::string>{"Length", "Height", "Width"}));
    EXPECT_EQ(Names(*GetGroupMembers(FindParameter(&tree, "Gap"))), (std::vector<std::string>{"X", "Z", "Y"}));
    // The list holds raw pointers and does not free its entries itself; the names above are
    // copies.
    DeleteParameterList(&tree);

    CHeadlessContextMenuHost menus;
    ContextMenuHost* previous = SetContextMenuHost(&menus);
    area->GetContextMenu(nullptr, 0, 0);
    // The host on the stack must be unhooked before the test ends, or the global pointer would
    // outlive it.
    SetContextMenuHost(previous);
    ASSERT_EQ(menus.PopupMenus().size(), 1u);
    const std::vector<UINT>& ids = menus.PopupMenus().back().ids;
    EXPECT_NE(std::find(ids.begin(), ids.end(), 32778u), ids.end());
    EXPECT_EQ(std::find(ids.begin(), ids.end(), 33119u), ids.end());  // job-manager link items left out

    // The area's record, then the version 1; read back to the same bytes.
    area->SetLimitFlag(1);
    area->SetZGap(0.07f);
    auto out = DocRecordWriter(&doc);
    area->Serialize(*out);
    const std::vector<uint8_t> bytes = out->TakeBuffer();
    auto baseOnly = DocRecordWriter(&doc);
    // The qualified call bypasses the override and writes just the base class part for comparison.
    area->CGLKarioki::Serialize(*baseOnly);
    const std::vector<uint8_t> base = baseOnly->TakeBuffer();
    // The area adds one 32-bit version number to the base record, so the limit flag and the gap
    // set above are stored in the base part.
    ASSERT_EQ(bytes.size(), base.size() + 4);
    EXPECT_TRUE(std::equal(base.begin(), base.end(), bytes.begin()));
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 4, bytes.end()), (std::vector<uint8_t>{1, 0, 0, 0}));
    CGLFRWKarioki read;
    read.Serialize(*DocRecordReader(&doc, bytes));
    EXPECT_EQ(read.GetLimitFlag(), 1);
    EXPECT_FLOAT_EQ(read.GetZGap(), 0.07f);
    auto again = DocRecordWriter(&doc);
    read.Serialize(*again);
    // Writing the copy again also catches fields that were read but not kept, beyond the two
    // checked above.
    EXPECT_EQ(again->TakeBuffer(), bytes);
}

TEST_F(FRWKariokiTest, ASavedModelReopensWithItsWaitingCasesAndPlacesOnInTheSameRun) {
    CGLFRWKarioki* area = Area();
    // The limit of 0 lets C1 be sorted and leaves C2 waiting, so there is a waiting list to save.
    CGLPallet* p = Pallet("P1", 0, {{"C1", "S1", 1}, {"C2", "S1", 1}});
    ASSERT_TRUE(area->AcceptLoad(p));
    // Two more pallets, each its own shop's sort pallet: none is left for the waiting case.
    ASSERT_TRUE(area->AcceptLoad(Pallet("P2", 4, {{"C3", "S2", 1}})));
    ASSERT_TRUE(area->AcceptLoad(Pallet("P3", 4, {{"C4", "S3", 1}})));
    ASSERT_TRUE(doc.OnSaveDocument(scratch.file("frw.emu")));

    CKorvexDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(scratch.file("frw.emu")));
    auto* copy = dynamic_cast<CGLFRWKarioki*>(opened.FindElementByName(area->GetName()));
    ASSERT_NE(copy, nullptr);
    // The names are compared because the reopened list must refer to the new document's own
    // elements, not to those of the saved one.
    EXPECT_EQ(Names(copy->GetWaitingList()), (std::vector<std::string>{"C2"}));
    auto* pallet = dynamic_cast<CGLPallet*>(opened.FindElementByName("P1"));
    ASSERT_NE(pallet, nullptr);
    EXPECT_EQ(Marks(pallet), 0x02);
    EXPECT_EQ(ChildMarks(pallet), (std::vector<int>{0x02, 0}));
    // The row is full: the next load opens the next row, as it would have before the save.
    auto* next = new CGLElement;
    next->SetDeviceNameEx("L4", FALSE);
    next->SetDimensions(1.2f, 1.0f, 0.5f);
    // Added by hand, since the fixture's Add works on the first document only.
    opened.AddElement(next, TRUE);
    ASSERT_TRUE(copy->AcceptLoad(next));
    // Three loads already fill the first row, so this is the start of the second one, the same
    // spot as the fourth load in the placement test.
    EXPECT_NEAR(next->GetX(), -0.98f, 1e-4);
    EXPECT_NEAR(next->GetZ(), -1.04f, 1e-4);
    // The fixture's destructor closes only its own document, so this one is closed here.
    opened.OnCloseDocument();
}
