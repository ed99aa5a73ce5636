// The worker's pick-up and delivery instructions: the start halves (arguments, time log, the side
// of the device walked to, their refusals) and the arrival halves of the content pick-ups and the
// content deliveries, with the worker log lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/conveyors/sections/GLIOSection2.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/lifting/GLLifter.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "devices/loads/pallets/GLPickingCart.h"
#include "devices/storage/racks/GLRack.h"
#include "devices/storage/stocks/GLStock.h"
#include "worker/GLInstructionListMan.h"
#include "worker/script/WorkerLogLine.h"
#include "worker/WorkerTestSupport.h"

namespace {

// A device of fixed room that is never stepped: every load it accepts uses up its length of room.
class Receiver : public CGLElement {
public:
    explicit Receiver(const char* name) { SetDeviceNameEx(name, FALSE); }
    bool IsSteppable() override { return false; }
    // Reports the same remaining room whoever asks and whatever the load, so a test steers the
    // worker's room check simply by assigning room before a step.
    float GetEntrySpace(CGLElement*, CGLElement*) override { return room; }
    // Takes the load without checking room, so the caller has to ask GetEntrySpace first;
    // otherwise room can drop below zero. Both sides of the link are set here, the load's parent
    // and the child list.
    BOOL AcceptLoad(CGLElement* load) override {
        load->SetParent(this);
        m_lstChildren.AddTail(load);
        room -= load->GetLength();
        return 1;
    }
    // Lists the barcodes in the order of arrival, because AcceptLoad appends at the tail. Tests
    // use this to check the sequence of deliveries as well as their content.
    std::vector<std::string> Barcodes() {
        std::vector<std::string> out;
        for (CObject* o : m_lstChildren) out.push_back(static_cast<CGLElement*>(o)->GetBarcode().str());
        return out;
    }
    // Remaining length, not total length. With the default of 10 and boxes of 0.4 a device does
    // not fill up in these tests unless a test assigns a smaller value.
    float room = 10.0f;
};

// Helpers for driving a worker without a running simulation. The tests read plain numbers:
// m_nState 2 after a successful start, 4 at the device during the transfer, 5 once the transfer is
// complete. StepTransfer answers 5 when the worker has to wait, 6 when the step went through and 3
// when the instruction fails. The texts of stopped runs are collected in boxes.
class PickupDeliverTest : public WorkerRunFixture {
protected:
    Receiver* AddReceiver(const char* name) {
        auto* device = new Receiver(name);
        device->SetDocument(&doc);
        return Add(device);
    }
    // The new box belongs to the document but lies on nothing yet. Use PutOn to place it on a
    // device or another box, or TakeIntoHand to give it to a worker.
    CGLBox* NewBox(const char* barcode, float length = 0.4f) {
        auto* box = new CGLBox;
        box->SetDocument(&doc);
        box->SetBarcode(barcode);
        box->SetLength(length);
        return Add(box);
    }
    // The name is fixed because the DELIVER_CHILD2 test addresses the stock by it in its Device
    // argument, so a test should add one stock at most.
    CGLStock* AddStock() {
        auto* stock = new CGLStock(0.0f, 0.0f, 0.0f, "STOCK_00001", ++number, &doc);
        doc.AddElement(stock, TRUE);
        return stock;
    }
    // A rack of bank 1 in the stock, bays from 1.
    CGLRack* AddRack(CGLStock* stock, int bays, int levels) {
        auto* rack = new CGLRack;
        rack->SetDeviceNameEx("RACK_1", FALSE);
        rack->SetDocument(&doc);
        rack->SetBayCount(bays);
        rack->SetLevelCount(levels);
        rack->SetFirstBayNumber(1);
        doc.AddElement(rack, TRUE);
        stock->AddMember(rack);
        rack->SetBank(1);
        // The cells are built last, after the counts, the first bay number and the bank are set,
        // since the tests then address cells by exactly these numbers.
        rack->BuildCells();
        return rack;
    }
    // Links parent and child directly and bypasses AcceptLoad, so placing a load on a Receiver
    // this way uses up none of its room.
    static void PutOn(CGLElement* parent, CGLElement* load) {
        load->SetParent(parent);
        parent->GetChildList()->AddTail(load);
    }
    // Dispatches the one queued instruction; true when the worker was sent off.
    static bool Start(CGLInstructionListMan* w) { return w->DispatchNextInstruction(1.0f) == 1; }
    // Element 2 of the arm angles stands for the output side and element 4 for the input side. The
    // exact float comparison works as long as the start half stores that very element as the
    // target, without further arithmetic.
    static bool WalksToOutput(CGLInstructionListMan* w) { return w->m_fArmTargetA == w->m_fArmAngle[2]; }
    static bool WalksToInput(CGLInstructionListMan* w) { return w->m_fArmTargetA == w->m_fArmAngle[4]; }
    // The worker stands at the device in the transfer state of the keyword.
    static void AtTransfer(CGLInstructionListMan* w, const char* keyword, CGLElement* device) {
        // Replaces dispatch and walk by setting the fields the arrival half reads. Barcodes, child
        // levels and the cell are not touched and keep the values of earlier steps, so each test
        // must set those its keyword depends on.
        w->m_strCommand = keyword;
        w->m_strTargetName = device ? device->GetName() : CString();
        w->m_pTargetDevice = device;
        w->m_nState = 4;
    }
    // Builds the complete expected message, which is compared character for character. The
    // worker's name is part of the text, so it fits only a worker called W1.
    std::string Failure(const char* keyword) {
        return std::string("DEVICE ERROR:W1\n下列原因停止模拟。\n\n不能正常执行命令(") + keyword + ")。";
    }
};

// ---- Content pick-ups ---------------------------------------------------------------------------

TEST_F(PickupDeliverTest, AContentPickupWaitsForItsLoadAndThenTakesTheContentWithoutANewWalk) {
    struct Case {
        const char* keyword;
        std::vector<std::pair<const char*, const char*>> args;
        const char* taken;  // barcode of the content expected in the hand
    };
    // The barcode arguments change their meaning between the rows. In the first row Barcode names
    // the parent P1 and its first content C1 is taken. In the other two Barcode names the content
    // itself and ParentBarcode the parent. In all three the parent must end up in m_strBarcode2.
    const Case cases[] = {
        {"PICKUP_CONTENTS_BY_BARCODE", {{"Device", "CV1"}, {"Barcode", "P1"}}, "C1"},
        {"PICKUP_CONTENTS_BY_BARCODE2", {{"Device", "CV1"}, {"Barcode", "C2"}, {"ParentBarcode", "P1"}}, "C2"},
        {"LOAD_CONTENTS_BY_BARCODE", {{"Device", "CV1"}, {"Barcode", "C2"}, {"ParentBarcode", "P1"}}, "C2"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.keyword);
        Receiver* device = AddReceiver("CV1");
        CGLInstructionListMan* w = AddWorker("W1");
        auto* m = new CMessage;
        m->SetCommand(k.keyword);
        for (const auto& [name, value] : k.args) m->SetString(name, value);
        w->GetInstructions().AddTail(m);
        ASSERT_TRUE(Start(w));
        EXPECT_EQ(w->m_nState, 2);
        EXPECT_TRUE(WalksToOutput(w));
        EXPECT_EQ(w->m_strBarcode2, "P1");

        // Arrived: P1 is not on the device yet; the completion answers "not yet" and stays.
        w->m_nState = 4;
        float remaining = 0.1f;
        // A load with a different barcode lies on the device, so the wait is shown to depend on P1
        // itself and not merely on the device being empty.
        PutOn(device, NewBox("OTHER"));
        EXPECT_EQ(w->StepTransfer(remaining, FALSE), 5);
        EXPECT_EQ(w->m_nState, 4);

        CGLBox* parent = NewBox("P1");
        PutOn(device, parent);
        CGLBox* c1 = NewBox("C1");
        CGLBox* c2 = NewBox("C2");
        PutOn(parent, c1);
        PutOn(parent, c2);
        // One step finds the parent, takes the content and moves the state from 4 straight to 5.
        // No second walk with state 2 comes in between.
        EXPECT_EQ(w->StepTransfer(remaining, FALSE), 6);
        EXPECT_EQ(w->m_nState, 5);
        ASSERT_NE(w->GetLoad(), nullptr);
        EXPECT_EQ(w->GetLoad()->GetBarcode(), k.taken);
        EXPECT_EQ(w->GetLoad()->GetParent(), w);
        // The content must be moved, not shared: of C1 and C2 one remains on the parent, and it is
        // not the one in the worker's hand.
        EXPECT_EQ(parent->GetChildList()->GetCount(), 1);
        EXPECT_EQ(parent->GetChildList()->Find(w->GetLoad()), nullptr);

        // The instruction is ended before worker and device are removed, and both have to go
        // because the next row adds a CV1 and a W1 again.
        w->EndInstruction();
        doc.RemoveElement(w, TRUE);
        doc.RemoveElement(device, TRUE);
    }
}

// These keywords do not fetch the load themselves. The worker registers as the device's next
// device and the device then pushes the load through AcceptLoad. That is why a step can answer 6
// while the state remains 4.
TEST_F(PickupDeliverTest, APickupAtADeviceWaitsUntilTheWorkerIsItsNextDeviceAndTheDeviceHandsItTheLoad) {
    for (const char* keyword : {"PICKUP", "PICKUP_WITH_TIME_LOG", "LOAD", "LOAD_WITH_TIME_LOG"}) {
        SCOPED_TRACE(keyword);
        Receiver* device = AddReceiver("CV1");
        Receiver* other = AddReceiver("OTHER");
        CGLInstructionListMan* w = AddWorker("W1");
        AtTransfer(w, keyword, device);
        float remaining = 0.1f;

        // The device hands on to another element: the worker waits, linked to nothing.
        device->SetNextDevice(other);
        EXPECT_EQ(w->StepTransfer(remaining, FALSE), 5);
        EXPECT_EQ(w->GetPreviousDevice(), nullptr);
        EXPECT_EQ(w->m_nState, 4);

        // Free again: the worker becomes its next device, again and again until the load comes.
        device->SetNextDevice(nullptr);
        EXPECT_EQ(w->StepTransfer(remaining, FALSE), 6);
        EXPECT_EQ(device->GetNextDevice(), w);
        EXPECT_EQ(w->GetPreviousDevice(), device);
        EXPECT_EQ(w->StepTransfer(remaining, FALSE), 6);
        EXPECT_EQ(w->m_nState, 4);
        // The device pushes its load as it would at its end: the worker has room and takes it.
        CGLBox* box = NewBox("B1");
        // Receiver is not stepped, so the test plays the device's part: it asks the worker for
        // room, which must be larger than the box, and then hands the box over.
        ASSERT_GT(w->GetEntrySpace(device, box), box->GetLength());
        ASSERT_TRUE(w->AcceptLoad(box));
        EXPECT_EQ(w->GetCarriedObject(), box);
        EXPECT_EQ(box->GetParent(), w);

        // The instruction's end lets go of the device.
        w->EndInstruction();
        // The link has to be gone before the worker is removed below, or the device would keep
        // pointing to a deleted next device.
        EXPECT_EQ(device->GetNextDevice(), nullptr);
        doc.RemoveElement(w, TRUE);
        doc.RemoveElement(device, TRUE);
        doc.RemoveElement(other, TRUE);
    }
    // A device that is gone fails the instruction.
    CGLInstructionListMan* w = AddWorker("W1");
    // The target pointer is null and the name set next matches no element of the document, so
    // there is nothing the worker could link to.
    AtTransfer(w, "PICKUP", nullptr);
    w->m_strTargetName = "GONE";
    float remaining = 0.1f;
    EXPECT_EQ(w->StepTransfer(remaining, FALSE), 3);
}

TEST_F(PickupDeliverTest, ContentPickupsFailWithoutTheContentAndTakeLoosePiecesAndProducts) {
    Receiver* device = AddReceiver("CV1");
    CGLInstructionListMan* w = AddWorker("W1");
    CGLBox* parent = NewBox("P1");
    PutOn(device, parent);
    float remaining = 0.1f;

    // No content of that barcode: failure.
    AtTransfer(w, "PICKUP_CONTENTS_BY_BARCODE2", device);
    // The parent P1 is on the device but empty. This differs from a missing parent, which makes
    // the worker wait with 5: a parent without the wanted content fails at once with 3.
    w->m_strBarcode2 = "P1";
    w->m_strBarcode = "NONE";
    EXPECT_EQ(w->StepTransfer(remaining, FALSE), 3);

    // A loose piece: the parent's last load.
    PutOn(parent, NewBox("A"));
    PutOn(parent, NewBox("B"));
    AtTransfer(w, "PICKUP_BARA_BY_BARCODE", device);
    // For a loose piece the test sets just the parent's barcode. A was put on before B, so the
    // tail of the list, B, is the piece expected in the hand.
    w->m_strBarcode2 = "P1";
    EXPECT_EQ(w->StepTransfer(remaining, FALSE), 6);
    ASSERT_NE(w->GetLoad(), nullptr);
    EXPECT_EQ(w->GetLoad()->GetBarcode(), "B");

    // The product pick-up of level 0 takes the device's own child by barcode; a missing one fails.
    w->EndInstruction();
    // The pointer is saved first because SetLoad(nullptr) empties the hand, after which the piece
    // could no longer be reached for removal. The hand must be free for the next pick-up.
    CGLElement* held = w->GetLoad();
    w->SetLoad(nullptr);
    doc.RemoveElement(held, TRUE);
    AtTransfer(w, "PICKUP_CONTENTS_BY_SYOUHIN_CODE", device);
    w->m_nFromChildLevel = 0;
    w->m_nToChildLevel = 0;
    w->m_strBarcode = "NONE";
    EXPECT_EQ(w->StepTransfer(remaining, FALSE), 3);
    w->m_strBarcode = "P1";
    EXPECT_EQ(w->StepTransfer(remaining, FALSE), 6);
    // The parent itself is taken this time, with piece A still on it, which leaves the device
    // without children.
    EXPECT_EQ(w->GetLoad(), parent);
    EXPECT_TRUE(device->GetChildList()->IsEmpty());

    // From level 1 the source must be a pallet of loose goods.
    w->SetLoad(nullptr);
    PutOn(device, parent);
    AtTransfer(w, "PICKUP_CONTENTS_BY_SYOUHIN_CODE_WITH_TIME_LOG", device);
    w->m_nFromChildLevel = 1;
    // P1 is on the device again and its barcode is still the one asked for, but it is a plain
    // CGLBox and not a CGLPalletOfBara, so its type alone makes the step fail.
    EXPECT_EQ(w->StepTransfer(remaining, FALSE), 3);
}

// ---- Start halves ---------------------------------------------------------------------------------

TEST_F(PickupDeliverTest, APickupWithTimeLogArmsItsWaitAndPreparesThePickupLine) {
    AddReceiver("CV1");
    CGLInstructionListMan* w = AddWorker("W1");
    w->SetJobManagerName("JM");
    // All three low bits are set beforehand to show which of them the start clears: 0x07 becomes
    // 0x04, so bits 0 and 1 are reset and bit 2 survives.
    w->m_nExecFlags = 0x07;
    Queue(w, "LOAD_BY_BARCODE_WITH_TIME_LOG",
          {{"Device", "CV1"}, {"Barcode", "B7"}, {"Time", "3"}, {"LogNum", "N"}, {"LogMes", "M"}});
    ASSERT_TRUE(Start(w));
    EXPECT_EQ(w->m_nExecFlags, 0x04);
    EXPECT_FLOAT_EQ(w->m_fWaitTime, 3.0f);
    // The low two bits hold the mode of the armed wait, 1 for a pick-up and 2 for a delivery; the
    // mask keeps other bits of the field out of the comparison.
    EXPECT_EQ(w->m_nEndFlag & 3, 1);
    EXPECT_EQ(w->m_strPickupLogLine, "N,M,JM,CV1,B7");
    EXPECT_TRUE(w->m_strDeliverLogLine.IsEmpty());
    EXPECT_EQ(w->m_strBarcode, "B7");
    EXPECT_TRUE(WalksToOutput(w));

    // A delivery arms mode 2 and writes the delivery line.
    w->EndInstruction();
    // Cleared so that the mode read after the next start comes from the delivery alone and holds
    // no bits left from the pick-up.
    w->m_nEndFlag = 0;
    Queue(w, "DELIVER_BY_BARCODE_WITH_TIME_LOG",
          {{"Device", "CV1"}, {"Barcode", "B8"}, {"Time", "2"}, {"LogNum", "N2"}, {"LogMes", "M2"}});
    // The worker's hand is empty here, yet this delivery by barcode starts. The UNLOAD keywords in
    // the table of the next test refuse to start in the same situation.
    ASSERT_TRUE(Start(w));
    EXPECT_EQ(w->m_nEndFlag & 3, 2);
    EXPECT_EQ(w->m_strDeliverLogLine, "N2,M2,JM,CV1,B8");
    EXPECT_TRUE(WalksToInput(w));
}

TEST_F(PickupDeliverTest, StartHalvesStoreTheirArgumentsAndRefuseWhatTheyCannotDo) {
    AddReceiver("CV1");
    CGLInstructionListMan* w = AddWorker("W1");
    struct Case {
        const char* keyword;
        std::vector<std::pair<const char*, const char*>> args;
        bool holding;      // a load in hand before the start
        bool started;      // false: the run stops with the keyword's failure
        int fromLevel;     // expected m_nFromChildLevel (-1: not checked)
        int toLevel;       // expected m_nToChildLevel (-1: not checked)
        const char* barcode;
    };
    // The Level argument is translated, not copied: "1" is stored as 1, while "0" and "-3" both
    // become 2. The last-one check accepts the spellings BarCode and Barcode. Refused rows are a
    // pick-up with a full hand, an unload or PICKUP_FROM_PALLET with an empty hand, a piece count
    // of 0 and an unknown device. Their barcode is null because it is not compared.
    const Case cases[] = {
        {"DELIVER_BY_BARCODE", {{"Device", "CV1"}, {"Level", "0"}, {"Barcode", "X"}}, true, true, 2, -1, "X"},
        {"DELIVER_SELECTION2", {{"Device", "CV1"}, {"Level", "1"}, {"Barcode", "X"}}, true, true, 1, -1, "X"},
        {"DELIVER_SELECTION2", {{"Device", "CV1"}, {"Level", "-3"}}, true, true, 2, -1, ""},
        {"DELIVER_CHECK_LAST_ONE", {{"Device", "CV1"}, {"BarCode", "L1"}}, true, true, -1, -1, "L1"},
        {"DELIVER_CHECK_LAST_ONE", {{"Device", "CV1"}, {"Barcode", "L2"}}, true, true, -1, -1, "L2"},
        {"DELIVER_CHILD", {{"Device", "CV1"}, {"BarCode", "C"}, {"FromChildLevel", "1"}, {"ToChildLevel", "2"}},
         true, true, 1, 2, "C"},
        {"PICKUP_MISSING_BY_DESTINATION_BARCODE",
         {{"Device", "CV1"}, {"FromChildLevel", "2"}, {"FromBarCode", "F"}, {"ToChildLevel", "1"}}, false, true, 2, 1,
         "F"},
        {"LOAD", {{"Device", "CV1"}}, true, false, -1, -1, nullptr},
        {"LOAD_BY_BARCODE", {{"Device", "CV1"}, {"Barcode", "B"}}, true, false, -1, -1, nullptr},
        {"DELIVER_BARA", {{"Device", "CV1"}, {"BaraUnitCount", "0"}}, true, false, -1, -1, nullptr},
        {"UNLOAD_WITH_TIME_LOG", {{"Device", "CV1"}, {"Time", "1"}}, false, false, -1, -1, nullptr},
        {"UNLOAD_BY_BARCODE", {{"Device", "CV1"}}, false, false, -1, -1, nullptr},
        {"PICKUP_FROM_PALLET", {{"Device", "CV1"}, {"Count", "3"}}, false, false, -1, -1, nullptr},
        {"PICKUP", {{"Device", "NOWHERE"}}, false, false, -1, -1, nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.keyword);
        // Emptied for each row, so that the last message checked below was produced by this row
        // and not by an earlier one.
        boxes.clear();
        // No row expects -7, so a level that the start half fails to write cannot match by
        // accident with the value of the previous row.
        w->m_nFromChildLevel = w->m_nToChildLevel = -7;
        CGLBox* held = k.holding ? NewBox("H") : nullptr;
        if (held) w->TakeIntoHand(held, 1);
        auto* m = new CMessage;
        m->SetCommand(k.keyword);
        for (const auto& [name, value] : k.args) m->SetString(name, value);
        w->GetInstructions().AddTail(m);
        EXPECT_EQ(Start(w), k.started);
        if (k.started) {
            EXPECT_EQ(w->m_nState, 2);
            if (k.fromLevel != -1) {
                EXPECT_EQ(w->m_nFromChildLevel, k.fromLevel);
            }
            if (k.toLevel != -1) {
                EXPECT_EQ(w->m_nToChildLevel, k.toLevel);
            }
            EXPECT_EQ(w->m_strBarcode, k.barcode);
        } else if (std::string(k.keyword) == "PICKUP") {
            // An unknown device is told apart from the other refusals: the worker is expected to
            // remain in state 0, and no failure text is compared.
            EXPECT_EQ(w->m_nState, 0);
        } else {
            // Must stop the test when no message came, because calling back() on an empty vector
            // is undefined.
            ASSERT_FALSE(boxes.empty());
            EXPECT_EQ(boxes.back(), Failure(k.keyword));
        }
        // The order matters: end the instruction, empty the hand, then delete the box. Otherwise
        // the worker would still hold a pointer to a deleted load.
        w->EndInstruction();
        w->SetLoad(nullptr);
        if (held) doc.RemoveElement(held, TRUE);
    }
}

TEST_F(PickupDeliverTest, IOSectionsAreApproachedFromTheSideTheirDirectionModeLeavesFree) {
    auto* section = new CGLIOSection2;
    section->SetDeviceNameEx("IO1", FALSE);
    section->SetDocument(&doc);
    Add(section);
    AddReceiver("CV1");
    CGLInstructionListMan* w = AddWorker("W1");
    struct Case {
        const char* keyword;
        const char* device;
        int mode, form;
        bool output;
    };
    // For the keywords with a section rule, direction mode 1 leads to the output side and mode 0
    // to the input side. Form 5 sends the product pick-ups to the output side even in mode 0. CV1
    // is no IO section and gets the usual output side of a pick-up. The last two rows use modes
    // that would give the opposite side if the rule applied.
    const Case cases[] = {
        {"PICKUP_MISSING_BY_DESTINATION_BARCODE", "IO1", 0, 0, false},
        {"PICKUP_MISSING_BY_DESTINATION_BARCODE", "IO1", 1, 0, true},
        {"PICKUP_MISSING_BY_DESTINATION_BARCODE", "CV1", 0, 0, true},
        {"PICKUP_BY_SYOUHIN_CODE", "IO1", 0, 0, false},
        {"PICKUP_BY_SYOUHIN_CODE", "IO1", 0, 5, true},
        {"PICKUP_BY_SYOUHIN_CODE2_WITH_TIME_LOG", "IO1", 1, 5, true},
        {"DELIVER_CHILD", "IO1", 1, 0, true},
        {"DELIVER_CHILD", "IO1", 0, 0, false},
        {"DELIVER_MISSING_BY_DESTINATION_BARCODE", "IO1", 1, 0, true},
        {"DELIVER_BY_BARCODE", "IO1", 1, 0, false},  // no section rule
        {"PICKUP", "IO1", 0, 0, true},                // no section rule
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.keyword) + " " + k.device + " " + std::to_string(k.mode));
        section->SetDirectionMode(k.mode);
        section->SetForm(k.form);
        Queue(w, k.keyword, {{"Device", k.device}});
        ASSERT_TRUE(Start(w));
        // Both sides are checked, so a target angle that matches neither side, or both at once,
        // fails as well.
        EXPECT_EQ(WalksToOutput(w), k.output);
        EXPECT_EQ(WalksToInput(w), !k.output);
        w->EndInstruction();
    }
}

TEST_F(PickupDeliverTest, DeliverChild2ToAStockWalksToTheFirstCellWithRoomAndKeepsItsInstruction) {
    CGLStock* stock = AddStock();
    CGLRack* rack = AddRack(stock, 1, 2);
    // Level 1 of the single bay gets two loads and level 2 gets one. With LocHansoukiguMax at 2
    // the first level is full and the second has room for one more, so the search must pass over
    // 1-1-1 and choose 1-1-2.
    for (int i = 0; i < 2; ++i) ASSERT_EQ(rack->PlaceLoadAt(NewBox("FULL"), 1, 1, -1, -1), 1);
    ASSERT_EQ(rack->PlaceLoadAt(NewBox("ONE"), 1, 2, -1, -1), 1);

    CGLInstructionListMan* w = AddWorker("W1");
    // The location 00-00-00 names no particular cell, which leaves the choice to the search. The
    // lambda is used twice so that both runs differ in nothing but the contents of the rack.
    auto queue = [&] {
        return Queue(w, "DELIVER_CHILD2",
                     {{"Device", "STOCK_00001"}, {"Location", "00-00-00"}, {"ToChildLevel", "0"},
                      {"LocHansoukiguMax", "2"}, {"FromBarCode", "F"}, {"BarCode", "B"}});
    };
    CMessage* m = queue();
    ASSERT_TRUE(Start(w));
    EXPECT_EQ(w->GetCurrentInstruction(), m);
    float x = 0, y = 0, z = 0;
    stock->GetCellPoint2(1, 1, 2, &x, &y, &z);
    EXPECT_FLOAT_EQ(w->m_fTargetX, x);
    EXPECT_FLOAT_EQ(w->m_fTargetZ, z);
    // The cell found serves as the walking target here; the stored bank, bay and level remain 0,
    // as given in the Location argument.
    EXPECT_EQ(w->m_nChild2Bank + w->m_nChild2Bay + w->m_nChild2Level, 0);
    EXPECT_EQ(w->m_nCount, 1);
    EXPECT_EQ(w->m_nCounter, 0);
    EXPECT_EQ(w->m_bGenHansoukigu, 0);
    w->EndInstruction();

    // With every cell at the limit there is no cell: the run stops.
    ASSERT_EQ(rack->PlaceLoadAt(NewBox("TWO"), 1, 2, -1, -1), 1);
    queue();
    EXPECT_FALSE(Start(w));
    EXPECT_EQ(boxes.back(), Failure("DELIVER_CHILD2"));
}

TEST_F(PickupDeliverTest, UnloadSpIgnoresAJobAreaOutsideTheBranchCode) {
    AddReceiver("CV1");
    CGLInstructionListMan* w = AddWorker("W1");
    CGLBox* held = NewBox("H");
    w->TakeIntoHand(held, 1);
    for (const char* area : {"", "0"}) {
        SCOPED_TRACE(area);
        w->SetJobArea(area);
        Queue(w, "UNLOAD_SP_WITH_TIME_LOG", {{"Device", "CV1"}, {"Time", "1"}});
        ASSERT_TRUE(Start(w));  // a load that reports its route complete goes to the device itself
        EXPECT_EQ(w->m_pTargetDevice->GetName(), "CV1");
        EXPECT_TRUE(WalksToInput(w));
        w->EndInstruction();
    }

    // A picking cart marks its branch served and goes on to the conveyor of its next branch.
    w->SetLoad(nullptr);
    auto* cart = new CGLPickingCart;
    cart->SetDocument(&doc);
    Add(cart);
    // Each character stands for one branch, counted from 1, so "0101" has branches 2 and 4 open.
    // Serving job area 2 turns it into "0001", and the next open branch, 4, gives the device name
    // CONVEYER04.
    cart->SetBoxFlagText("0101");
    w->TakeIntoHand(cart, 1);
    w->SetJobArea("2");
    Queue(w, "UNLOAD_SP_WITH_TIME_LOG", {{"Device", "CV1"}, {"Time", "1"}});
    EXPECT_FALSE(Start(w));  // no "CONVEYER04" yet
    EXPECT_EQ(boxes.back(), Failure("UNLOAD_SP_WITH_TIME_LOG"));
    // The branch is marked as served even though the start fails for lack of the conveyor, which
    // is why the text is set to "0101" again before the second try.
    EXPECT_EQ(cart->GetBunkiCode(), "0001");
    AddReceiver("CONVEYER04");
    cart->SetBoxFlagText("0101");
    Queue(w, "UNLOAD_SP_WITH_TIME_LOG", {{"Device", "CV1"}, {"Time", "1"}});
    ASSERT_TRUE(Start(w));
    EXPECT_EQ(w->m_pTargetDevice->GetName(), "CONVEYER04");
    w->EndInstruction();
    // An area beyond the branch code marks nothing.
    cart->SetBoxFlagText("0101");
    w->SetJobArea("9");
    Queue(w, "UNLOAD_SP_WITH_TIME_LOG", {{"Device", "CV1"}, {"Time", "1"}});
    // The result of the start is deliberately not checked, since this part is about the branch
    // code, which must be unchanged: it has four characters and area 9 lies beyond them.
    Start(w);
    EXPECT_EQ(cart->GetBunkiCode(), "0101");
    w->EndInstruction();
}

// ---- Content deliveries --------------------------------------------------------------------------

TEST_F(PickupDeliverTest, APalletOfLooseGoodsIsUnpackedPieceByPieceAsTheDeviceHasRoom) {
    Receiver* device = AddReceiver("CV1");
    CGLInstructionListMan* w = AddWorker("W1");
    auto* pallet = new CGLPalletOfBara;
    pallet->SetDocument(&doc);
    Add(pallet);
    pallet->SetBarcode("Q");
    float length = 0.0f;
    // Two cartons with two pieces each make four pieces in total, which explains the numbers in
    // the barcodes expected below.
    for (const char* code : {"ITEM1", "ITEM2"}) {
        auto* carton = static_cast<CGLBoxOfCarton*>(doc.CreateBoxOfCarton());
        carton->SetProductCode(code);
        carton->SetQuantity(2);
        carton->SetBaraSize(0.3f, 0.2f, 0.1f);
        carton->SetPackUnitText("BARA");
        length = carton->GetLength();
        pallet->AddCartonToStock(carton);
    }
    // A length of zero would make the room assigned below zero too, and the split into two steps
    // would no longer mean anything.
    ASSERT_GT(length, 0.0f);
    w->TakeIntoHand(pallet, 1);
    device->room = 2.0f * length;

    AtTransfer(w, "DELIVER_CONTENTS_ALL_OF_CHILD", device);
    float remaining = 0.1f;
    EXPECT_EQ(w->StepTransfer(remaining, FALSE), 5);
    // A piece is named after the pallet's barcode and the number of pieces left before it is
    // taken, so the count runs down: Q_4 and Q_3 in this step, Q_2 and Q_1 in the next.
    EXPECT_EQ(device->Barcodes(), (std::vector<std::string>{"Q_4", "Q_3"}));
    // The cartons are kept in the second child list. The two delivered pieces used up one carton
    // completely, so a single carton with both of its pieces remains, and the worker waits in
    // state 4 for more room.
    ASSERT_EQ(pallet->GetChildList2()->GetCount(), 1);
    auto* back = DynamicDownCast<CGLBoxOfCarton>(pallet->GetChildList2()->GetHead());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetItemCount(), 2);
    EXPECT_EQ(w->m_nState, 4);
    for (CObject* o : *device->GetChildList()) EXPECT_EQ(static_cast<CGLElement*>(o)->GetItemCount(), 1);

    device->room = 2.0f * length;
    EXPECT_EQ(w->StepTransfer(remaining, FALSE), 6);
    EXPECT_EQ(device->Barcodes(), (std::vector<std::string>{"Q_4", "Q_3", "Q_2", "Q_1"}));
    EXPECT_EQ(w->m_nState, 5);
    EXPECT_TRUE(pallet->GetChildList2()->IsEmpty());

    // Nothing carried, or not a pallet of loose goods: failure.
    w->SetLoad(nullptr);
    w->m_nState = 4;
    EXPECT_EQ(w->StepTransfer(remaining, FALSE), 3);
}

TEST_F(PickupDeliverTest, TheCarriedObjectGoesIntoTheStockCellUnlessTheCellIsComplete) {
    CGLStock* stock = AddStock();
    CGLRack* rack = AddRack(stock, 2, 1);
    auto* stored = new CGLPalletOfBara;
    stored->SetDocument(&doc);
    Add(stored);
    ASSERT_EQ(rack->PlaceLoadAt(stored, 1, 1, -1, -1), 1);
    // The flag makes the cell report status 4, the complete one that refuses the box. The other
    // cell holds a plain pallet without the flag and reports 6.
    rack->SetCellFlag(0x04, 1, 1);
    ASSERT_EQ(stock->GetLocationStatus(1, 1, 1), 4);
    // Cell 1-2-1 holds a pallet that takes the box (kind 1).
    auto* pallet = new CGLPallet;
    pallet->SetDocument(&doc);
    Add(pallet);
    ASSERT_EQ(rack->PlaceLoadAt(pallet, 2, 1, -1, -1), 1);
    ASSERT_EQ(stock->GetLocationStatus(1, 2, 1), 6);

    CGLInstructionListMan* w = AddWorker("W1");
    CGLBox* box = NewBox("BX");
    w->TakeIntoHand(box, 1);
    // Starts from a value other than zero to show that waiting leaves the total at 7 and a
    // successful delivery adds exactly one.
    w->m_nPickedTotal = 7;
    float remaining = 0.1f;
    AtTransfer(w, "DELIVER_CONTENTS_LOCATION", stock);
    w->SetBankBayLevel(1, 1, 1);
    // The refusal is tried twice to show that it changes nothing: the worker still holds the box
    // and may ask again.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(w->StepTransfer(remaining, FALSE), 5);
        EXPECT_EQ(w->GetLoad(), box);
        EXPECT_EQ(w->m_nPickedTotal, 7);
    }
    w->SetBankBayLevel(1, 2, 1);
    EXPECT_EQ(w->StepTransfer(remaining, FALSE), 6);
    EXPECT_EQ(w->GetLoad(), nullptr);
    EXPECT_EQ(w->m_nState, 5);
    EXPECT_EQ(w->m_nPickedTotal, 8);
    // The box ends up on the pallet standing in the cell, not directly in the stock or the rack.
    EXPECT_EQ(box->GetParent(), pallet);
}

TEST_F(PickupDeliverTest, DeliverContentsByBarcodeChoosesTheBoxAndItsDeviceAndFindsTheBoxAgainOnArrival) {
    Receiver* first = AddReceiver("CV1");
    AddReceiver("CV2");
    CGLInstructionListMan* w = AddWorker("W1");
    // The tray is longer than the box on it, 0.5 against 0.3, so the room test at the end can tell
    // which of the two lengths is used.
    CGLBox* tray = NewBox("T", 0.5f);
    CGLBox* a = NewBox("A", 0.3f);
    PutOn(tray, a);
    w->TakeIntoHand(tray, 1);
    // CGLBox reports its route complete, so the second device would be chosen; an unknown one fails.
    Queue(w, "DELIVER_CONTENTS_BY_BARCODE", {{"Device", "CV1"}, {"Device2", "NONE"}, {"BoxID", "A"}});
    EXPECT_FALSE(Start(w));
    Queue(w, "DELIVER_CONTENTS_BY_BARCODE", {{"Device", "CV1"}, {"Device2", "CV2"}, {"BoxID", "MISSING"}});
    EXPECT_FALSE(Start(w));
    Queue(w, "DELIVER_CONTENTS_BY_BARCODE", {{"Device", "CV1"}, {"Device2", "CV2"}, {"BoxID", "A"}});
    ASSERT_TRUE(Start(w));
    ASSERT_NE(w->m_pTargetDevice, nullptr);
    // The cast is valid because CV1 and CV2, the two devices the start can choose from, were both
    // created as Receiver.
    Receiver* receiver = static_cast<Receiver*>(w->m_pTargetDevice);
    EXPECT_EQ(receiver->GetName(), a->SetBoxText(0, 0) ? "CV2" : "CV1");
    (void)first;

    // The box is gone from the tray before the worker arrives: failure, nothing used after deletion.
    w->m_nState = 4;
    // The tray's child list must let go of the box before it is deleted, or the search on arrival
    // would run into a dangling pointer.
    tray->GetChildList()->RemoveValue(a);
    doc.RemoveElement(a, TRUE);
    float remaining = 0.1f;
    EXPECT_EQ(w->StepTransfer(remaining, FALSE), 3);

    // A box of that barcode again: the room test uses the tray's length (equal room waits).
    CGLBox* again = NewBox("A", 0.3f);
    PutOn(tray, again);
    // The box of 0.3 would fit into 0.5, but the tray's length of 0.5 is what counts and the room
    // must be larger than it. At 0.6 the delivery goes through, and the box alone is handed over,
    // without the tray.
    receiver->room = 0.5f;
    EXPECT_EQ(w->StepTransfer(remaining, FALSE), 5);
    receiver->room = 0.6f;
    EXPECT_EQ(w->StepTransfer(remaining, FALSE), 6);
    EXPECT_EQ(receiver->Barcodes(), std::vector<std::string>{"A"});
    EXPECT_EQ(w->m_nState, 5);
}

// ---- Worker log lines -----------------------------------------------------------------------------

TEST_F(PickupDeliverTest, WorkerLogLinesJoinLogNumLogMesTheJobManagerAndTheValues) {
    CGLInstructionListMan* w = AddWorker("W1");
    w->SetJobManagerName("JM");
    CMessage m;
    m.SetString("LogNum", "7");
    m.SetString("LogMes", "MSG");
    // The old text must disappear completely: the line is rebuilt, not appended to. The digit in
    // each function's name is the number of values that follow the job manager.
    CString out = "old";
    BuildWorkerLogLine1(*w, &m, out, "a");
    EXPECT_EQ(out, "7,MSG,JM,a");
    BuildWorkerLogLine5(*w, &m, out, "a", "b", "c", "d", "e");
    EXPECT_EQ(out, "7,MSG,JM,a,b,c,d,e");
    // A variable reference is read from the worker's variables.
    w->GetParameters().SetString("@num", "9");
    m.SetString("LogNum", "@num");
    BuildWorkerLogLine3(*w, &m, out, "a", "b", "c");
    EXPECT_EQ(out, "9,MSG,JM,a,b,c");
    // Without a LogNum the line stays, even with a LogMes.
    CMessage empty;
    empty.SetString("LogMes", "MSG");
    out = "kept";
    BuildWorkerLogLine2(*w, &empty, out, "a", "b");
    EXPECT_EQ(out, "kept");
    BuildWorkerLogLine4(*w, &empty, out, "a", "b", "c", "d");
    EXPECT_EQ(out, "kept");
}

TEST_F(PickupDeliverTest, LifterInstructionsWalkToTheLiftersPointOfTheFloor) {
    AddReceiver("CV1");
    auto* lifter = new CGLLifter;
    lifter->SetDeviceNameEx("LIFTER_1", FALSE);
    lifter->SetDocument(&doc);
    // With the lifter at z = 0 the sign of the target's z tells on which side of it the worker
    // will stop.
    lifter->SetPosition(4.0f, 0.0f, 0.0f);
    Add(lifter);
    // Floor 2 is taken out on the +z side and put in on the -z side.
    for (int i = 0; i < 3; ++i) lifter->RotateOutputDirection(2);
    lifter->RotateInputDirection(2);
    CGLInstructionListMan* w = AddWorker("W1");

    // CV1 exists but is not a lifter, so the start must refuse it by its type.
    Queue(w, "PICKUP_FROM_LIFTER", {{"Device", "CV1"}, {"Floor", "2F"}});
    EXPECT_FALSE(Start(w));
    EXPECT_EQ(boxes.back(), Failure("PICKUP_FROM_LIFTER"));

    struct Case {
        const char* keyword;
        const char* mode;
        float z;  // the point walked to lies on this side of the lifter
        int fromLevel;
    };
    // The Mode of a delivery selects the source level: WITH_CART gives 1 and ALONE gives 0, and
    // the target level becomes 0 in both. The pick-ups leave the levels alone, which shows as the
    // preset -7.
    const Case cases[] = {
        {"PICKUP_FROM_LIFTER", "", 3.0f, -7},
        {"PICKUP_FROM_PALLET_ON_LIFTER_WITH_TIME_LOG", "", 3.0f, -7},
        {"DELIVER_TO_LIFTER", "WITH_CART", -3.0f, 1},
        {"DELIVER_TO_LIFTER_WITH_TIME_LOG", "ALONE", -3.0f, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.keyword);
        w->m_nFromChildLevel = w->m_nToChildLevel = -7;
        Queue(w, k.keyword, {{"Device", "LIFTER_1"}, {"Floor", "2F"}, {"Mode", k.mode}});
        ASSERT_TRUE(Start(w));
        EXPECT_EQ(w->m_strTargetFloor, "2F");
        EXPECT_EQ(w->m_nState, 2);
        EXPECT_FLOAT_EQ(w->m_fTargetX, 4.0f);  // facing the lifter
        // The product is positive only if both values have the same sign, so this checks the side
        // of the lifter and not the exact distance.
        EXPECT_EQ(w->GetGotoAction().GetTargetZ() * k.z > 0.0f, true);
        EXPECT_EQ(w->m_nFromChildLevel, k.fromLevel);
        if (k.fromLevel != -7) {
            EXPECT_EQ(w->m_nToChildLevel, 0);
        }
        w->EndInstruction();
    }
}

TEST_F(PickupDeliverTest, VariableArgumentsAreKeptAsNamesAndCarrierGenerationNeedsAChildLevel) {
    AddReceiver("CV1");
    CGLInstructionListMan* w = AddWorker("W1");
    w->SetJobManagerName("JM");
    w->GetParameters().SetString("@code", "ITEM9");

    Queue(w, "PICKUP_BY_SYOUHIN_CODE2",
          {{"Device", "CV1"}, {"SyouhinCode", "@code"}, {"CaseBarCode", "CASE"}, {"PickedOuterCount", "@outer"},
           {"PickedBaraCount", "@bara"}, {"ReturnInfo", "@ret"}, {"BaraCount", "4"}});
    ASSERT_TRUE(Start(w));
    // SyouhinCode is an input and is replaced by the value of @code. The arguments checked next
    // name variables, and there the name itself has to be kept, not a value.
    EXPECT_EQ(w->m_strProductCode, "ITEM9");  // a read argument is resolved
    EXPECT_EQ(w->m_strPickedOuterCountVar, "@outer");
    EXPECT_EQ(w->m_strPickedBaraCountVar, "@bara");
    EXPECT_EQ(w->m_strReturnInfoVar, "@ret");
    EXPECT_EQ(w->m_strToBarcode, "CASE");
    EXPECT_EQ(w->m_nCount, 4);
    w->EndInstruction();

    // The taken barcode's variable is kept only when the argument names one.
    for (const char* take : {"@taken", "LITERAL"}) {
        // Preset so that a literal argument can be seen to leave the field untouched, while
        // "@taken" overwrites it.
        w->m_strTakeBarcodeVar = "before";
        Queue(w, "PICKUP_ONE_CONTENTS_TO_CHILD_BY_BARCODE", {{"Device", "CV1"}, {"TakeBarcode", take}});
        ASSERT_TRUE(Start(w));
        EXPECT_EQ(w->m_strTakeBarcodeVar, take[0] == '@' ? "@taken" : "before");
        w->EndInstruction();
    }

    struct Case {
        const char* flag;
        const char* toLevel;
        int generate;
    };
    // Generation needs both the exact text "TRUE" and a target level above 0. Level 0 switches it
    // off, and so does the lower-case "true", because the comparison respects case.
    for (const Case& k : {Case{"TRUE", "1", 1}, Case{"TRUE", "0", 0}, Case{"true", "1", 0}}) {
        SCOPED_TRACE(std::string(k.flag) + " " + k.toLevel);
        // The instruction carries no target barcode of its own, so the value already in the worker
        // appears as the fifth part of the record, ahead of the source barcode F.
        w->m_strToBarcode = "TB";
        Queue(w, "DELIVER_CHILD2",
              {{"Device", "CV1"}, {"FromBarCode", "F"}, {"ToChildLevel", k.toLevel}, {"GenHansoukiguFlag", k.flag},
               {"HansouKiguGenLogNum", "LN"}, {"HansoukiguGenLogMes", "LM"}, {"HansouKiguGenTime", "1.5"}});
        ASSERT_TRUE(Start(w));
        EXPECT_EQ(w->m_bGenHansoukigu, k.generate);
        EXPECT_EQ(w->m_nGenHansoukigu, k.generate);
        // Time and record are filled in for all three rows, also where generation is off, so their
        // presence says nothing about whether a carrier will be generated.
        EXPECT_FLOAT_EQ(w->m_fHansoukiguGenTime, 1.5f);
        EXPECT_EQ(w->m_strHansoukiguRecord, "LN,LM,JM,CV1,TB,F");
        EXPECT_TRUE(WalksToInput(w));
        w->EndInstruction();
    }
}

}  // namespace
