// The completions of the hand-over keywords: the fit test per keyword, stacks handed one load a
// sub-step, deliveries by barcode and by selection, cartons handed in parts, loads taken from a
// device with a new barcode, and the failures that stop the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/DummyBox.h"
#include "devices/buffers/GLKarioki.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "worker/GLInstructionListMan.h"
#include "worker/WorkerTestSupport.h"

namespace {

// A conveyor that reports a fixed free space, notes every load offered to it (by barcode, with
// the receiving child's barcode for AddLoadByName) and refuses the barcodes it is told to.
class Receiver : public CGLConveyer {
public:
    // The same free space is answered whatever the load or the neighbour, so a fit test depends on
    // nothing but the space field and the length of the load a test hands over.
    float GetEntrySpace(CGLElement*, CGLElement*) override { return space; }
    BOOL AcceptLoad(CGLElement* load) override { return Take(load, ""); }
    BOOL AddLoadByName(CGLElement* load, CString name) override { return Take(load, name.str()); }
    // The offer is noted before the refusal is looked up, so a refused load appears in offered but
    // not in taken. A load named L meant for a child INTO is noted as "L>INTO", one given through
    // AcceptLoad as plain "L". An accepted load gets this conveyor as parent but does not enter
    // its child list; tests that need loads lying on the device fill that list themselves.
    BOOL Take(CGLElement* load, const std::string& into) {
        offered.push_back(load->GetBarcode().str() + (into.empty() ? "" : ">" + into));
        if (refused.count(load->GetBarcode().str())) return 0;
        load->SetParent(this);
        taken.push_back(load);
        return 1;
    }
    // Wide enough that the fit test lets the short boxes of these tests through; a test of the fit
    // itself lowers it.
    float space = 100.0f;
    std::set<std::string> refused;
    std::vector<std::string> offered;
    std::vector<CGLElement*> taken;
};

class HandOverTest : public WorkerRunFixture {
protected:
    // The conveyor is default-constructed, so its name and its document are set by hand before it
    // is added. Tests that call this in a loop remove the device at the end of a round, because
    // the next round uses the same name again.
    Receiver* AddReceiver(const char* name = "R1") {
        auto* r = new Receiver;
        r->SetDeviceNameEx(name, FALSE);
        r->SetDocument(&doc);
        return Add(r);
    }
    // The barcode doubles as the element's name, so one string identifies the box in every list
    // the tests compare.
    CGLBox* AddBox(const char* barcode, float length = 0.5f) {
        auto* box = AddLoad<CGLBox>(barcode, barcode);
        box->SetLength(length);
        box->SetHeight(0.25f);
        return box;
    }
    // The loads stacked on the worker, the first at the bottom.
    static void Stack(CGLInstructionListMan* w, std::initializer_list<CGLElement*> loads) {
        // Parent, list and stack height are set together because no pickup runs here that would do
        // it. The height has to match the list: deliveries take the handed loads off it again, and
        // the tests expect exactly 0 once the stack is gone.
        for (CGLElement* load : loads) {
            load->SetParent(w);
            w->GetChildList()->AddTail(load);
            w->m_fStackHeight += load->GetHeight();
        }
    }
    // Puts the worker straight into state 4, where the keyword is completed, without queueing an
    // instruction or walking. The barcodes, child levels and counts a keyword reads are not reset
    // here, so a test sets them itself, and values from an earlier call stay in force.
    static void AtCompletion(CGLInstructionListMan* w, const char* keyword, CGLElement* device) {
        w->m_strCommand = keyword;
        w->m_pTargetDevice = device;
        w->m_strTargetName = device ? device->GetName() : CString();
        w->m_nState = 4;
    }
    // Runs one sub-step with a fresh remainder of 0.1. The tests read three answers: 6 when the
    // keyword is finished and the state moves on to 5, 5 when the worker stays in state 4 and has
    // to be called again, and 3 when the instruction has failed.
    static int Step(CGLInstructionListMan* w) {
        float remaining = 0.1f;
        return w->RunCompletionStep(remaining);
    }
    static std::vector<std::string> StackBarcodes(CGLInstructionListMan* w) {
        std::vector<std::string> out;
        for (CObject* o : *w->GetChildList()) out.push_back(static_cast<CGLElement*>(o)->GetBarcode().str());
        return out;
    }
};

TEST_F(HandOverTest, ALoadAsLongAsTheFreeSpaceWaitsForDeliverButNotForDeliverBySelection) {
    struct Case {
        const char* keyword;
        float length;
        bool delivered;
    };
    // With a free space of 1.0, DELIVER needs a load that is strictly shorter: 0.9 goes, 1.0
    // waits. The selection keywords also accept equality, so 1.0 goes and 1.1 waits.
    const Case cases[] = {
        {"DELIVER", 1.0f, false},
        {"DELIVER", 0.9f, true},
        {"DELIVER_SELECTION2", 1.0f, true},
        {"DELIVER_SELECTION", 1.0f, true},
        {"DELIVER_SELECTION2", 1.1f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.keyword) + " " + std::to_string(c.length));
        Receiver* r = AddReceiver();
        r->space = 1.0f;
        auto* w = AddWorker();
        CGLBox* p = AddBox("P", c.length);
        w->TakeIntoHand(p, 1);
        AtCompletion(w, c.keyword, r);
        // The selection is described by these three fields: container barcode P, level 1 and an
        // empty child barcode pick the held box itself. DELIVER runs with the same values and
        // still hands over what is in hand.
        w->m_strBarcode2 = "P";
        w->m_nFromChildLevel = 1;
        w->m_strBarcode.Empty();
        EXPECT_EQ(Step(w), c.delivered ? 6 : 5);
        EXPECT_EQ(w->m_nState, c.delivered ? 5 : 4);
        EXPECT_EQ(w->GetLoad() == p, !c.delivered);
        EXPECT_EQ(p->GetParent() == r, c.delivered);
        // A load that had to wait is still in hand; the hand is emptied so that the worker is
        // removed holding nothing.
        if (!c.delivered) w->SetLoad(nullptr);
        doc.RemoveElement(w, TRUE);
        doc.RemoveElement(r, TRUE);
    }
}

TEST_F(HandOverTest, DeliverHandsAStackOneLoadASubStepBottomFirst) {
    Receiver* r = AddReceiver();
    auto* w = AddWorker();
    Stack(w, {AddBox("A"), AddBox("B"), AddBox("C")});
    AtCompletion(w, "DELIVER", r);
    // What remains on the worker after sub-steps 1, 2 and 3. The first two answer 5 because loads
    // are left, and the third empties the stack and answers 6.
    const std::vector<std::vector<std::string>> left = {{"B", "C"}, {"C"}, {}};
    for (size_t i = 0; i < left.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Step(w), i + 1 < left.size() ? 5 : 6);
        EXPECT_EQ(StackBarcodes(w), left[i]);
    }
    EXPECT_EQ(r->offered, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(w->m_nState, 5);
    EXPECT_FLOAT_EQ(w->m_fStackHeight, 0.0f);

    // Nothing carried, or no target: finished at once.
    for (CGLElement* target : {static_cast<CGLElement*>(r), static_cast<CGLElement*>(nullptr)}) {
        // Two ways to have nothing to do: a valid target with empty hands, then a held box without
        // a target. Both must end with 6 and state 5, or the worker would be stuck on an
        // instruction that can make no progress.
        auto* idle = AddWorker("W2");
        CGLBox* box = target ? nullptr : AddBox("D");
        if (box) idle->TakeIntoHand(box, 1);
        AtCompletion(idle, "DELIVER", target);
        EXPECT_EQ(Step(idle), 6);
        EXPECT_EQ(idle->m_nState, 5);
        if (box) idle->SetLoad(nullptr);
        doc.RemoveElement(idle, TRUE);
    }
}

TEST_F(HandOverTest, DeliverByBarcodePutsARefusedLoadOnTopAndTriesAgainNextSubStep) {
    Receiver* r = AddReceiver();
    r->refused = {"B"};
    auto* w = AddWorker();
    Stack(w, {AddBox("A"), AddBox("B"), AddBox("C")});
    AtCompletion(w, "DELIVER_BY_BARCODE", r);
    w->m_strBarcode = "CASE1";
    // Unlike DELIVER, this keyword goes on to the next load within the same sub-step until one is
    // refused. A is taken, B is refused and moved to the end of the list, and C is not offered any
    // more, which leaves C, B.
    EXPECT_EQ(Step(w), 5);
    EXPECT_EQ(r->offered, (std::vector<std::string>{"A>CASE1", "B>CASE1"}));
    EXPECT_EQ(StackBarcodes(w), (std::vector<std::string>{"C", "B"}));
    EXPECT_EQ(w->m_nState, 4);
    r->refused.clear();
    // With the refusal lifted, C and B both go in this one sub-step, so the answer is 6 and not 5.
    EXPECT_EQ(Step(w), 6);
    EXPECT_TRUE(StackBarcodes(w).empty());
    EXPECT_EQ(w->m_nState, 5);
    EXPECT_FLOAT_EQ(w->m_fStackHeight, 0.0f);
}

TEST_F(HandOverTest, ACartonIsHandedInPartsAndARefusedPartGoesBackIntoIt) {
    Receiver* r = AddReceiver();
    // Just the second part is refused, which shows that a refusal in the middle of a carton loses
    // neither pieces nor part numbers.
    r->refused = {"K5_D2"};
    auto* w = AddWorker();
    auto* carton = AddLoad<CGLBoxOfCarton>("CARTON", "K5");
    carton->SetQuantity(7);
    carton->SetLength(0.4f);
    w->TakeIntoHand(carton, 1);
    AtCompletion(w, "DELIVER_BARA", r);
    w->m_nBaraUnitCount = 2;
    // This field holds the number of the next part as well as switching the partial delivery on:
    // it starts at 1, names the first part K5_D1, and stands at 2 after that part is accepted.
    w->m_bDeliverBara = 1;
    // Counted before the first part is created, so that a refused part left behind in the document
    // would show up as one element too many.
    const int elements = int(doc.GetModelList().GetCount());

    Step(w);
    ASSERT_EQ(r->taken.size(), 1u);
    EXPECT_EQ(r->taken[0]->GetBarcode(), "K5_D1");
    EXPECT_EQ(r->taken[0]->GetItemCount(), 2);
    EXPECT_EQ(carton->GetItemCount(), 5);
    EXPECT_EQ(w->GetLoad(), carton);
    EXPECT_EQ(w->m_bDeliverBara, 2);

    // The next part is refused: its pieces go back, it leaves the document, the worker waits.
    Step(w);
    EXPECT_EQ(r->offered.back(), "K5_D2");
    EXPECT_EQ(carton->GetItemCount(), 5);
    EXPECT_EQ(w->GetLoad(), carton);
    EXPECT_EQ(w->m_nState, 4);
    EXPECT_EQ(int(doc.GetModelList().GetCount()), elements + 1);  // only the first part is new
    // The refused part is offered under the same number again, so the number advances on
    // acceptance and not on the attempt. The carton keeps its plain barcode K5 while its parts are
    // derived from it.
    Step(w);
    EXPECT_EQ(r->offered.back(), "K5_D2");
    EXPECT_EQ(carton->GetBarcode(), "K5");

    // Accepted at last, the rest follows; the carton's own last part is numbered too.
    r->refused.clear();
    // These two sub-steps hand over K5_D2 and K5_D3 with 2 pieces each, taking the carton from 5
    // to 3 to 1.
    Step(w);
    Step(w);
    EXPECT_EQ(carton->GetItemCount(), 1);
    // One piece is no more than the part size of 2, so no new part is split off: the carton itself
    // is handed over, renamed K5_D4, and the hand is empty.
    Step(w);
    EXPECT_EQ(w->m_nState, 5);
    EXPECT_EQ(carton->GetParent(), r);
    EXPECT_EQ(carton->GetBarcode(), "K5_D4");
    EXPECT_EQ(w->GetLoad(), nullptr);
}

// A carton handed over from the second carried list goes back to the head of that list between
// its parts; the first list is left as it was.
TEST_F(HandOverTest, ACartonFromTheSecondCarriedListGoesBackThereBetweenItsParts) {
    Receiver* r = AddReceiver();
    auto* w = AddWorker();
    CGLBox* box = AddBox("BOX");
    // A load in the first list makes a mix-up visible: a carton returned to the wrong list would
    // stand beside BOX in StackBarcodes.
    Stack(w, {box});
    auto* carton = AddLoad<CGLBoxOfCarton>("CARTON", "K5");
    auto* other = AddLoad<CGLBoxOfCarton>("OTHER", "K6");
    // Four pieces in parts of 2 make two sub-steps: the first splits off K5_D1, the second finds 2
    // pieces left, which is one full part, and gives the carton itself.
    carton->SetQuantity(4);
    for (CGLElement* c : {carton, other}) {
        c->SetParent(w);
        w->GetChildList2()->AddTail(c);
    }
    AtCompletion(w, "DELIVER_BARA", r);
    w->m_nBaraUnitCount = 2;
    w->m_bDeliverBara = 1;
    Step(w);
    ASSERT_EQ(r->taken.size(), 1u);
    EXPECT_EQ(r->taken[0]->GetBarcode(), "K5_D1");
    EXPECT_EQ(StackBarcodes(w), std::vector<std::string>{"BOX"});
    ASSERT_EQ(w->GetChildList2()->GetCount(), 2);
    // The carton has to be back at the head, before OTHER, since the next sub-step must continue
    // with the same carton and not start on the second one.
    EXPECT_EQ(w->GetChildList2()->GetHead(), carton);
    EXPECT_EQ(w->GetCarriedObject(), carton);
    Step(w);
    EXPECT_EQ(carton->GetParent(), r);
    ASSERT_EQ(w->GetChildList2()->GetCount(), 1);
    EXPECT_EQ(w->GetChildList2()->GetHead(), other);
    EXPECT_EQ(StackBarcodes(w), std::vector<std::string>{"BOX"});
}

TEST_F(HandOverTest, DeliverBaraOfSomethingThatIsNoCartonFailsAndLeavesItOnTheWorker) {
    Receiver* r = AddReceiver();
    auto* w = AddWorker();
    CGLBox* box = AddBox("BOX");
    w->TakeIntoHand(box, 1);
    AtCompletion(w, "DELIVER_BARA", r);
    w->m_nBaraUnitCount = 2;
    // The kind of load is checked before anything is offered: the sub-step fails with 3, the
    // receiver has seen no offer, and the box is still in hand.
    EXPECT_EQ(Step(w), 3);
    EXPECT_EQ(w->GetLoad(), box);
    EXPECT_TRUE(r->offered.empty());
    w->SetLoad(nullptr);
}

TEST_F(HandOverTest, ARefusedChildStaysWithItsSourceAndTheWorkerWaits) {
    Receiver* r = AddReceiver();
    r->refused = {"X"};
    auto* w = AddWorker();
    Stack(w, {AddBox("X"), AddBox("Y")});
    // Neither keyword reorders the stack on a refusal: X stays at the bottom, whereas
    // DELIVER_BY_BARCODE moves a refused load to the top.
    for (const char* keyword : {"DELIVER_CHILD", "DELIVER_CHILDREN"}) {
        SCOPED_TRACE(keyword);
        AtCompletion(w, keyword, r);
        w->m_strBarcode = "X";
        // Source level 0 means the loads lying directly on the worker. The loads on a pallet the
        // worker carries are addressed with level 1.
        w->m_nFromChildLevel = 0;
        w->m_nToChildLevel = 0;
        EXPECT_EQ(Step(w), 5);
        EXPECT_EQ(StackBarcodes(w), (std::vector<std::string>{"X", "Y"}));
        EXPECT_EQ(w->m_nState, 4);
    }
    r->refused.clear();
    // The worker is still armed with DELIVER_CHILDREN from the last round. Y stays behind because
    // its barcode does not match, and the instruction is finished all the same.
    EXPECT_EQ(Step(w), 6);
    EXPECT_EQ(StackBarcodes(w), (std::vector<std::string>{"Y"}));
    EXPECT_EQ(w->m_nState, 5);
}

TEST_F(HandOverTest, ALabelledPickupTakesTheDevicesFirstLoadWithTheNewBarcode) {
    Receiver* device = AddReceiver("DEV");
    auto* w = AddWorker();
    AtCompletion(w, "PICKUP_LABELING", device);
    // For this keyword the field holds the barcode to be given and not one to search for, so the
    // first load on the device is taken whatever its own barcode is.
    w->m_strBarcode = "Barcode";
    EXPECT_EQ(Step(w), 5);  // nothing on the device yet
    CGLBox* first = AddBox("OLD");
    CGLBox* second = AddBox("OTHER");
    // Both boxes are entered in the child list by hand, since the receiver's own AcceptLoad would
    // not put them there. OLD comes first and is therefore the one that is taken.
    for (CGLBox* box : {first, second}) {
        box->SetParent(device);
        device->GetChildList()->AddTail(box);
    }
    EXPECT_EQ(Step(w), 6);
    EXPECT_EQ(first->GetBarcode(), "Barcode");
    EXPECT_EQ(first->GetParent(), w);
    EXPECT_EQ(device->GetChildList()->GetCount(), 1);
    EXPECT_EQ(w->m_nState, 5);
}

TEST_F(HandOverTest, LoadByBarcodeWithoutSuchALoadStopsTheRunWithTheProcessError) {
    Receiver* device = AddReceiver("DEV");
    auto* w = AddWorker();
    AtCompletion(w, "LOAD_BY_BARCODE", device);
    w->m_strBarcode = "NONE";
    StartRun(1.0);
    // The worker already stands in state 4, so this one tick reaches the completion. Its failure
    // has to stop the whole document run, and not merely this worker.
    doc.Tick(0.0);
    EXPECT_FALSE(doc.IsRunning());
    std::vector<WorkerEvent> system = EventsOfKind("SYSTEM_MSG");
    ASSERT_EQ(system.size(), 1u);
    // The space after the full stop belongs to the message; the comparison is exact.
    EXPECT_EQ(system[0].text, "LOAD_BY_BARCODE Process Error. ");
    ASSERT_EQ(boxes.size(), 1u);
    // The message box says in Chinese that the command cannot be carried out normally. It is
    // searched for as a part of the text, so anything around it may vary.
    EXPECT_NE(boxes[0].find("不能正常执行命令(LOAD_BY_BARCODE)。"), std::string::npos);
}

TEST_F(HandOverTest, UnloadsAndDeliveriesIntoALoadWaitWhileRefusedAndFailOnlyWhereTheyMust) {
    struct Case {
        const char* keyword;
        bool inHand;     // the load is held, else stacked
        bool refuse;     // the target refuses it
        int code;        // what the sub-step answers
        const char* offered;
    };
    // A refused UNLOAD_SP ends in failure 3, while the barcode forms answer 5 and try again. The
    // offer text also shows the route: plain "L" came through AcceptLoad, "L>INTO" through
    // AddLoadByName with the barcode of the receiving child.
    const Case cases[] = {
        {"UNLOAD_WITH_TIME_LOG", true, false, 6, "L"},
        {"UNLOAD_SP_WITH_TIME_LOG", true, true, 3, "L"},
        {"UNLOAD_BY_BARCODE", true, false, 6, "L>INTO"},
        {"UNLOAD_BY_BARCODE_WITH_TIME_LOG", true, true, 5, "L>INTO"},
        {"DELIVER_CONTENTS_BY_CONTENTS_BARCODE", false, false, 6, "L>INTO"},
        {"DELIVER_CONTENTS_BY_CONTENTS_BARCODE", false, true, 5, "L>INTO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.keyword) + (c.refuse ? " refused" : ""));
        Receiver* r = AddReceiver();
        if (c.refuse) r->refused = {"L"};
        auto* w = AddWorker();
        CGLBox* load = AddBox("L");
        if (c.inHand) w->TakeIntoHand(load, 1);
        else Stack(w, {load});
        AtCompletion(w, c.keyword, r);
        // Set in every case, though the two forms without a barcode must ignore it: their expected
        // offer carries no ">INTO".
        w->m_strBarcode = "INTO";
        EXPECT_EQ(Step(w), c.code);
        EXPECT_EQ(r->offered, std::vector<std::string>{c.offered});
        const bool given = c.code == 6;
        EXPECT_EQ(load->GetParent() == r, given);
        // A load that was not handed over must still be where it started, in the hand or in the
        // stack; one that was handed over must have left both.
        EXPECT_EQ(w->GetLoad() == load || !w->GetChildList()->IsEmpty(), !given);
        w->SetLoad(nullptr);
        w->GetChildList()->RemoveAll();
        doc.RemoveElement(w, TRUE);
        doc.RemoveElement(r, TRUE);
    }
}

TEST_F(HandOverTest, CheckProductByBarcodeChangesNothing) {
    auto* w = AddWorker();
    AtCompletion(w, "CHECK_PRODUCT_BY_BARCODE", nullptr);
    // The answer is 5 with the state still 4, so the sub-step neither finishes nor fails the
    // instruction, even without a target device.
    EXPECT_EQ(Step(w), 5);
    EXPECT_EQ(w->m_nState, 4);
}

}  // namespace

namespace {

TEST_F(HandOverTest, ProductsFromAPalletComeToTheWorkerUnderTheHomeNumber) {
    auto* pallet = new CGLPalletOfBara(0, 0, 0, "POB", ++number, &doc, nullptr);
    doc.AddElement(pallet, TRUE);
    auto* carton = static_cast<CGLBoxOfCarton*>(doc.CreateBoxOfCarton());
    carton->SetProductCode("P1");
    carton->SetQuantity(10);
    pallet->AcceptLoad(carton);
    auto* w = AddWorker("W1", 3.0f, 0.0f);
    CMessage* instruction = Queue(w, "PICKUP_THE_PRODUCTS_FROM_PALLET",
                                  {{"Device", "POB"}, {"ProductsCode", "P1"}, {"NumberOfPicking", "4"},
                                   {"HomeNumber", "H7"}});
    w->m_strCommand = "PICKUP_THE_PRODUCTS_FROM_PALLET";
    int started = 0;
    // A return of 0 together with started set to 1 means that the instruction was taken on; state
    // 2 is the walk to the pallet.
    EXPECT_EQ(w->HandleProductsFromPallet(instruction, &started), 0);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(w->m_nState, 2);
    EXPECT_EQ(w->m_nNumberOfPicking, 4);

    // The walk is skipped by setting the completion state directly. The product code, the number
    // and the home number read from the instruction stay in the worker for the sub-step.
    w->m_nState = 4;
    EXPECT_EQ(Step(w), 6);
    CGLElement* taken = w->GetCarriedObject();
    ASSERT_NE(taken, nullptr);
    // The 4 pieces arrive as a load of their own, whose barcode is the home number H7 and not the
    // product code P1.
    EXPECT_EQ(taken->GetBarcode(), "H7");
    EXPECT_EQ(taken->GetItemCount(), 4);
    EXPECT_EQ(w->m_nState, 5);

    // Nothing left of the product: a failure.
    w->m_strProductsCode = "P9";
    w->m_nState = 4;
    EXPECT_EQ(Step(w), 3);
    // A target that is no pallet of loose goods fails at once.
    Receiver* r = AddReceiver("R");
    CMessage* other = Queue(w, "PICKUP_THE_PRODUCTS_FROM_PALLET", {{"Device", "R"}});
    EXPECT_EQ(w->HandleProductsFromPallet(other, &started), 1);
    (void)r;
}

// ---- Contents taken out of a container on the device ------------------------------------------------

// Containers with the barcodes of what they hold.
class ContentsTest : public HandOverTest {
protected:
    CGLPallet* AddPallet(const char* barcode, std::initializer_list<CGLElement*> contents = {}) {
        auto* pallet = AddLoad<CGLPallet>(barcode, barcode);
        for (CGLElement* load : contents) PutOn(pallet, load);
        return pallet;
    }
    // Links parent and child list directly without asking the device to accept the load, so the
    // receiver's refusals do not apply and its list of offers stays untouched.
    static void PutOn(CGLElement* device, CGLElement* load) {
        load->SetParent(device);
        device->GetChildList()->AddTail(load);
    }
    // The barcodes of the loads in the container, placeholders left out.
    static std::vector<std::string> Holds(CGLElement* container) {
        std::vector<std::string> out;
        for (CObject* o : *container->GetChildList()) {
            auto* load = static_cast<CGLElement*>(o);
            if (!load->GetBarcode().IsEmpty()) out.push_back(load->GetBarcode().str());
        }
        return out;
    }
    CGLBox* AddSmallBox(const char* barcode) { return AddBox(barcode, 0.2f); }
    // A worker holding an empty tote, the container that contents go onto.
    CGLInstructionListMan* WorkerWithTote(CGLPallet*& tote) {
        auto* w = AddWorker();
        tote = AddPallet("TOTE");
        w->TakeIntoHand(tote, 1);
        return w;
    }
};

TEST_F(ContentsTest, EveryContentOfTheLoadOnTheDeviceGoesOntoTheLoadInHand) {
    Receiver* device = AddReceiver("DEV");
    CGLPallet* container = AddPallet("PAL", {AddSmallBox("A"), AddSmallBox("B")});
    PutOn(device, container);
    CGLPallet* tote = nullptr;
    auto* w = WorkerWithTote(tote);
    AtCompletion(w, "PICKUP_CONTENTS_ALL_TO_CHILD_BY_BARCODE_WITH_TIME_LOG", device);
    // This names the container on the device whose contents are wanted, not one of the contents.
    w->m_strBarcode = "PAL";
    // Both contents move within a single sub-step. Their order on the tote is no part of the rule,
    // so the barcodes are sorted before they are compared.
    EXPECT_EQ(Step(w), 6);
    EXPECT_EQ(w->m_nState, 5);
    EXPECT_TRUE(Holds(container).empty());
    std::vector<std::string> onTote = Holds(tote);
    std::sort(onTote.begin(), onTote.end());
    EXPECT_EQ(onTote, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(w->GetLoad(), tote);

    // Emptied, the container finishes at once; a container that is not there fails.
    AtCompletion(w, "PICKUP_CONTENTS_ALL_TO_CHILD_BY_BARCODE", device);
    EXPECT_EQ(Step(w), 6);
    w->m_strBarcode = "NONE";
    AtCompletion(w, "PICKUP_CONTENTS_ALL_TO_CHILD_BY_BARCODE", device);
    EXPECT_EQ(Step(w), 3);
    AtCompletion(w, "PICKUP_CONTENTS_ALL_TO_CHILD_BY_BARCODE", nullptr);
    EXPECT_EQ(Step(w), 3);
}

TEST_F(ContentsTest, AContentTheWorkerCannotTakeStaysInTheContainerAndTheInstructionFails) {
    Receiver* device = AddReceiver("DEV");
    CGLPallet* container = AddPallet("PAL", {AddSmallBox("A"), AddSmallBox("B")});
    PutOn(device, container);
    // Empty-handed, the worker takes the first content into its hand; a box takes nothing more.
    auto* w = AddWorker();
    AtCompletion(w, "PICKUP_CONTENTS_ALL_TO_CHILD_BY_BARCODE", device);
    w->m_strBarcode = "PAL";
    // The first content goes into the empty hand and then becomes the receiver for the second. A
    // plain box accepts nothing, so the instruction fails with one content moved and one left.
    EXPECT_EQ(Step(w), 3);
    ASSERT_NE(w->GetLoad(), nullptr);
    // Which content is taken first is left open; the test just requires that the other one is
    // still in the container.
    const std::string inHand = w->GetLoad()->GetBarcode().str();
    EXPECT_EQ(Holds(container), std::vector<std::string>{inHand == "A" ? "B" : "A"});
    // The list alone would not show a content whose parent was changed during the failed attempt,
    // so the parent is checked as well.
    for (CObject* o : *container->GetChildList()) {
        auto* load = static_cast<CGLElement*>(o);
        if (!load->GetBarcode().IsEmpty()) {
            EXPECT_EQ(load->GetParent(), container);
        }
    }
}

TEST_F(ContentsTest, TheEmptiedChildGoesBackToTheDeviceOrIntoItsContainerWhenRefused) {
    for (bool refuse : {false, true}) {
        SCOPED_TRACE(refuse ? "refused" : "taken");
        Receiver* device = AddReceiver("DEV");
        if (refuse) device->refused = {"CH"};
        CGLPallet* child = AddPallet("CH", {AddSmallBox("X"), AddSmallBox("Y")});
        CGLPallet* parent = AddPallet("PAR", {AddPallet("OTHER"), child});
        PutOn(device, parent);
        CGLPallet* tote = nullptr;
        auto* w = WorkerWithTote(tote);
        AtCompletion(w, "PICKUP_CONTENTS_ALL_TO_CHILD_BY_BARCODE2", device);
        // Two barcodes are needed here: PAR is the container lying on the device, CH the child in
        // it that is to be emptied.
        w->m_strBarcode2 = "PAR";
        w->m_strBarcode = "CH";
        // The contents reach the tote in both rounds. The result depends on the emptied child:
        // accepted by the device it gives 6, refused it returns to PAR and gives 3, without the
        // contents being moved back.
        EXPECT_EQ(Step(w), refuse ? 3 : 6);
        EXPECT_TRUE(Holds(child).empty());
        EXPECT_EQ(Holds(tote).size(), 2u);
        EXPECT_EQ(device->offered.back(), "CH");
        EXPECT_EQ(child->GetParent(), refuse ? static_cast<CGLElement*>(parent) : device);
        EXPECT_EQ(Holds(parent).size(), refuse ? 2u : 1u);

        // No child of that barcode in the container: a failure, nothing moves.
        w->m_strBarcode = "NONE";
        AtCompletion(w, "PICKUP_CONTENTS_ALL_TO_CHILD_BY_BARCODE2_WITH_TIME_LOG", device);
        EXPECT_EQ(Step(w), 3);
        EXPECT_EQ(Holds(parent).size(), refuse ? 2u : 1u);
        w->SetLoad(nullptr);
        doc.RemoveElement(w, TRUE);
        doc.RemoveElement(device, TRUE);
    }
}

TEST_F(ContentsTest, OneContentOfAnAreasLoadGoesIntoTheWorkersLoadAndItsBarcodeIntoTheVariable) {
    auto* area = new CGLKarioki(0.0f, 0.0f, 0.0f, "KARIOKI_00001", ++number, &doc);
    doc.AddElement(area, TRUE);
    CGLPallet* source = AddPallet("SRC", {AddSmallBox("X"), AddSmallBox("Y")});
    ASSERT_TRUE(area->AcceptLoad(source));
    CGLPallet* tote = nullptr;
    auto* w = WorkerWithTote(tote);
    // Sets all the fields again for every attempt: SRC is the load in the area, receiving names
    // the load that gets the content, and barcode names the content. The barcode taken is to be
    // written to the variable @taken.
    const auto arm = [&](CGLElement* target, const char* receiving, const char* barcode) {
        AtCompletion(w, "PICKUP_ONE_CONTENTS_TO_CHILD_BY_BARCODE", target);
        w->m_strBarcode2 = "SRC";
        w->m_strToBarcode = receiving;
        w->m_strBarcode = barcode;
        w->m_strTakeBarcodeVar = "@taken";
    };
    arm(area, "TOTE", "Y");
    EXPECT_EQ(Step(w), 6);
    EXPECT_EQ(Holds(tote), std::vector<std::string>{"Y"});
    EXPECT_EQ(Holds(source), std::vector<std::string>{"X"});
    EXPECT_EQ(w->GetParameters().GetValue("@taken"), "Y");

    // Each failure leaves the loads where they were.
    Receiver* notAnArea = AddReceiver("DEV");
    // This device holds a load SRC with a content Z of its own, so the kind of device is what
    // makes that case fail and not a missing load.
    PutOn(notAnArea, AddPallet("SRC", {AddSmallBox("Z")}));
    struct Case {
        const char* what;
        CGLElement* target;
        const char* receiving;
        const char* barcode;
    };
    const Case cases[] = {
        {"no target", nullptr, "TOTE", "X"},
        {"not an area", notAnArea, "TOTE", "Z"},
        {"no receiving load", area, "NONE", "X"},
        {"nothing of that barcode", area, "TOTE", "Q"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        arm(c.target, c.receiving, c.barcode);
        EXPECT_EQ(Step(w), 3);
        EXPECT_EQ(Holds(tote), std::vector<std::string>{"Y"});
        EXPECT_EQ(Holds(source), std::vector<std::string>{"X"});
    }
    // A receiving load that takes nothing: the content goes back to the area's load.
    w->SetLoad(nullptr);
    // The box is found under its barcode but cannot hold anything, so this attempt fails later
    // than the cases above, after the receiving load and the content are both found.
    CGLBox* box = AddBox("BOX");
    w->TakeIntoHand(box, 1);
    arm(area, "BOX", "X");
    EXPECT_EQ(Step(w), 3);
    EXPECT_EQ(Holds(source), std::vector<std::string>{"X"});
    // The variable still holds Y from the successful attempt; a failed one must not write the
    // barcode X into it.
    EXPECT_EQ(w->GetParameters().GetValue("@taken"), "Y");
    w->SetLoad(nullptr);
}

TEST_F(ContentsTest, ADeliveryBySelectionLeavesTheSummaryOfTheDeliveredLoad) {
    Receiver* r = AddReceiver();
    auto* w = AddWorker();
    CGLPallet* pallet = AddPallet("P", {AddSmallBox("A"), AddSmallBox("B")});
    w->TakeIntoHand(pallet, 1);
    // Summary and piece count are taken while the pallet is still in hand, to be compared with
    // what the worker has stored after the delivery.
    const CString summary = CGLInstructionListMan::BuildLoadSummary(pallet);
    const int pieces = pallet->CountChildren(1);
    AtCompletion(w, "DELIVER_SELECTION", r);
    w->m_strBarcode2 = "P";
    w->m_nFromChildLevel = 1;
    w->m_strBarcode.Empty();
    // A marker value, so that a delivery that stored no summary would be noticed.
    w->m_strSelectedLoadSummary = "before";
    EXPECT_EQ(Step(w), 6);
    EXPECT_EQ(pallet->GetParent(), r);
    EXPECT_EQ(w->m_strSelectedLoadSummary, summary);
    EXPECT_EQ(w->m_nSelectedLoadPieces, pieces);
}

}  // namespace

namespace {

// The loads of the container by barcode, the fillers that keep the places of taken loads left out.
std::vector<std::string> Loads(CGLElement* container) {
    std::vector<std::string> out;
    for (CObject* o : *container->GetChildList())
        if (!DynamicDownCast<CDummyBox>(o)) out.push_back(static_cast<CGLElement*>(o)->GetBarcode().str());
    return out;
}

// The loads the receiver holds now, by barcode.
std::vector<std::string> Received(Receiver* r) {
    std::vector<std::string> out;
    // The taken list is a record that does not shrink, so a load that has since moved to another
    // parent is left out by the check of its parent.
    for (CGLElement* load : r->taken)
        if (load->GetParent() == r) out.push_back(load->GetBarcode().str());
    return out;
}

TEST_F(ContentsTest, ChildDeliveriesFromACarriedPalletMoveItsLoadsOfTheBarcodeToTheTarget) {
    struct Case {
        const char* keyword;
        std::vector<std::string> received;  // what reaches the target
        std::vector<std::string> left;      // what stays on the carried pallet
    };
    // The pallet holds A, B, A. The single deliveries leave A, B, whereas taking the first A out
    // in place would leave B, A. DELIVER_CHILDREN moves both A loads in the same sub-step.
    const Case cases[] = {
        {"DELIVER_CHILD", {"A"}, {"A", "B"}},
        {"DELIVER_CHILDREN", {"A", "A"}, {"B"}},
        {"DELIVER_CHILD2", {"A"}, {"A", "B"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.keyword);
        Receiver* r = AddReceiver("DEV");
        auto* w = AddWorker();
        CGLPallet* carried = AddPallet("PAL", {AddSmallBox("A"), AddSmallBox("B"), AddSmallBox("A")});
        w->TakeIntoHand(carried, 1);
        AtCompletion(w, k.keyword, r);
        w->m_strBarcode = "A";
        w->m_strBarcode2 = "PAL";
        // Level 1 addresses the loads on the carried pallet and not the pallet itself, which
        // therefore has to stay in hand.
        w->m_nFromChildLevel = 1;
        w->m_nToChildLevel = 0;
        Step(w);
        EXPECT_EQ(Received(r), k.received);
        EXPECT_EQ(Loads(carried), k.left);
        EXPECT_EQ(w->GetLoad(), carried);
        EXPECT_EQ(w->m_nState, 5);
    }
}

}  // namespace
