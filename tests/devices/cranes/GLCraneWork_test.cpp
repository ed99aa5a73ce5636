// The crane's work list (priority order, the bound and its log) and the straight storing of
// pallets into its rack sides.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/DocTestSupport.h"
#include "common/ScratchDir.h"
#include "CraneTestSupport.h"
#include "core/Message.h"
#include "fw/ui/CommandTable.h"
#include "core/doc/KorvexDoc.h"
#include "devices/cranes/CraneRetrievalRequest.h"
#include "devices/cranes/GLCrane.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLOricon.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/pallets/GLPalletOfBara.h"

namespace {

// Builds a message with just the fields the list itself uses: the priority for its place, and the
// type and pallet name for the log line when it is dropped.
std::unique_ptr<CMessage> Job(const char* pallet, int priority, int type = 0) {
    auto m = std::make_unique<CMessage>();
    m->SetString("m_strPalletName", pallet);
    m->SetInt("m_nPriority", priority);
    m->SetInt("m_nMessageType", type);
    return m;
}

// Reads the list from head to tail, so the result shows the order of the queue. The names are
// copied, which keeps them valid after a message has been dropped.
std::vector<std::string> PalletNames(CGLCrane& crane) {
    std::vector<std::string> names;
    for (CObject* o : crane.GetWorkList()) names.push_back(static_cast<CMessage*>(o)->GetString("m_strPalletName").str());
    return names;
}

// A crane of 2 banks x 4 bays x 3 levels in a document whose messages are recorded.
class CraneWorkTest : public ::testing::Test {
protected:
    // The host is set before the crane is added, so messages from the adding are recorded too.
    void SetUp() override {
        doc.SetHost(&host);
        crane = AddCraneToDocument(doc, 4, 3);
    }
    CGLPallet* Pallet(const char* name, int bank, int bay, int level) {
        return AddPalletToDocument(doc, name, bank, bay, level);
    }
    // Counts the recorded messages that contain the text anywhere. A short text may therefore
    // match several kinds of line, and the tests pass enough of it to be specific.
    int Logged(const std::string& text) {
        int n = 0;
        for (const std::string& m : host.messages) n += m.find(text) != std::string::npos;
        return n;
    }

    ScratchDir dir;
    // Declared before the document on purpose of order: members are destroyed in reverse, so the
    // host still exists while the document that points to it is torn down.
    RecordingHost host;
    CKorvexDoc doc;
    CGLCrane* crane = nullptr;
};

}  // namespace

// A lower number is served earlier. M1 (4) and M2 (9) queue in order, M3 (2) goes to the head, M4
// (4) goes behind M1 as its equal but ahead of M2, and M5 (0) becomes the new head.
TEST_F(CraneWorkTest, MessagesQueueBehindTheRearmostPriorityNotAboveTheirOwn) {
    const struct { const char* name; int priority; } jobs[] = {{"M1", 4}, {"M2", 9}, {"M3", 2}, {"M4", 4}, {"M5", 0}};
    for (const auto& j : jobs) crane->AddJob(Job(j.name, j.priority));
    EXPECT_EQ(PalletNames(*crane), (std::vector<std::string>{"M5", "M3", "M1", "M4", "M2"}));
    EXPECT_TRUE(crane->HasWork());
    // A null message is ignored, and the count stays at 5.
    crane->AddJob(nullptr);
    EXPECT_EQ(crane->GetWorkList().GetCount(), 5);
}

// The bound is 201 messages, and filling the list exactly to it drops nothing. One more message
// first drops the head, whatever its priority, and is then queued by its own.
TEST_F(CraneWorkTest, AFullListDropsItsHeadWithALogLineAndKeepsTheBound) {
    for (int i = 0; i < CGLCrane::kWorkListBound; ++i) crane->AddJob(Job(("Q" + std::to_string(i)).c_str(), 5));
    ASSERT_EQ(crane->GetWorkList().GetCount(), 201);
    EXPECT_EQ(Logged("Dropped"), 0);

    // The urgent message is queued at the head after the old head was dropped...
    crane->AddJob(Job("URGENT", 0, 2));
    EXPECT_EQ(crane->GetWorkList().GetCount(), 201);
    EXPECT_EQ(PalletNames(*crane).front(), "URGENT");
    // Q0 was the head and is gone, so Q1 follows directly behind the urgent message.
    EXPECT_EQ(PalletNames(*crane)[1], "Q1");
    EXPECT_EQ(Logged(" Work List Full. Dropped Message Type 0 Q0"), 1);
    // ...and it is the one the next message drops.
    crane->AddJob(Job("LATE", 7));
    EXPECT_EQ(crane->GetWorkList().GetCount(), 201);
    // The urgent message was the head, so it was dropped in its turn although it had the best
    // priority. The count never passes 201.
    EXPECT_EQ(PalletNames(*crane).front(), "Q1");
    EXPECT_EQ(PalletNames(*crane).back(), "LATE");
    EXPECT_EQ(Logged(" Work List Full. Dropped Message Type 2 URGENT"), 1);
}

// An odd bank goes to side 1 and an even one to side 2, so 5 is stored on side 1 and 4 on side 2.
// A negative bank is refused with 0, even though -3 is odd.
TEST_F(CraneWorkTest, TheLocationCodeStoresByTheParityOfTheBank) {
    const struct { int bank; int result; int side; } cases[] = {{5, 1, 1}, {4, 1, 2}, {-3, 0, 0}};
    int bay = 1;
    for (const auto& c : cases) {
        CGLPallet* p = Pallet("P", 0, 0, 0);
        int bank = c.bank, level = 2;
        // Each case gets a bay of its own, 2, 3 and 4 of the rack's four, so no case meets a cell
        // filled by an earlier one. The call takes the place by pointer, and the bay is read back
        // after it below.
        ++bay;
        EXPECT_EQ(crane->GetLocationCode(p, &bank, &bay, &level), c.result) << c.bank;
        if (c.side == 0) {
            EXPECT_FALSE(crane->GetRackSide(1).Find(p) || crane->GetRackSide(2).Find(p));
            continue;
        }
        // The pallet carries the side it was stored on and no longer the bank it was asked for:
        // bank 5 reads back as 1.
        EXPECT_EQ(p->GetBank(), c.side) << c.bank;
        EXPECT_TRUE(crane->GetRackSide(c.side).Find(p)) << c.bank;
        EXPECT_EQ(crane->GetCellLoad(c.side, bay, 2), p) << c.bank;
        EXPECT_EQ(p->GetParent(), crane);
    }
}

TEST_F(CraneWorkTest, StoringWritesAChosenCellIntoThePalletAndRefusesWhatCannotBeStored) {
    // No cell given: the first free cell.
    CGLPallet* loose = Pallet("LOOSE", 0, 0, 0);
    ASSERT_EQ(crane->AddPalletToRack1(loose), 1);
    // The pallet came with 0 for its whole place. The cell is looked up with what the pallet says
    // now, so this holds only if the chosen place was written back into it.
    EXPECT_EQ(crane->GetCellLoad(loose->GetBank(), loose->GetBay(), loose->GetLevel()), loose);
    EXPECT_NE(loose->GetBay(), 0);

    // A disabled cell: another free cell of the bank while reassignment is on...
    crane->SetCellStatus(2, 3, 2, CGLCrane::kCellDisabled);
    CGLPallet* moved = Pallet("MOVED", 2, 3, 2);
    ASSERT_EQ(crane->AddPalletToRack2(moved), 1);
    // Reassignment may change the bay and the level but not the bank, since the pallet was handed
    // to side 2.
    EXPECT_EQ(moved->GetBank(), 2);
    EXPECT_FALSE(moved->GetBay() == 3 && moved->GetLevel() == 2);
    EXPECT_EQ(crane->GetCellLoad(2, moved->GetBay(), moved->GetLevel()), moved);
    // ...refused with a log line without it, as is a cell outside the rack.
    crane->SetReassignLocation(0);
    // The same disabled cell is asked for again, now with reassignment off, so the pallet must be
    // refused and not moved.
    CGLPallet* refused = Pallet("REFUSED", 2, 3, 2);
    EXPECT_EQ(crane->AddPalletToRack2(refused), 0);
    EXPECT_EQ(Logged("REFUSED Not Add Element. "), 1);
    // Bay 9 does not exist in a rack of four bays.
    CGLPallet* outside = Pallet("OUTSIDE", 1, 9, 1);
    EXPECT_EQ(crane->AddPalletToRack1(outside), 0);
    EXPECT_EQ(Logged("OUTSIDE Not Add Element. "), 1);
    EXPECT_FALSE(crane->GetRackSide(2).Find(refused));
}

TEST_F(CraneWorkTest, AStoredPalletIsPutDownClearingTheStoringMarkAndIsNotTakenTwice) {
    // Sets the storing mark in advance, so that the check after storing shows it being cleared.
    crane->SetCellFlag2(1, 2, 3, true);
    CGLPallet* p = Pallet("P7", 1, 2, 3);
    p->SetStatusValue(1);
    ASSERT_EQ(crane->AddPalletToRack(p), 1);
    EXPECT_EQ(crane->GetCellStatus(1, 2, 3) & CGLCrane::kCellStoring, 0);
    EXPECT_EQ(p->IsDrawable(), 0);
    EXPECT_EQ(Logged(" Put down P7"), 1);
    EXPECT_EQ(crane->GetRackSide(1).GetCount(), 1);
    // Storing the same pallet again returns 0, adds no second entry to the side and logs no second
    // put-down line. Without this a pallet could stand in the rack list twice.
    EXPECT_EQ(crane->AddPalletToRack1(p), 0);
    EXPECT_EQ(crane->GetRackSide(1).GetCount(), 1);
    EXPECT_EQ(Logged(" Put down P7"), 1);
}

// The mode is not the logic number itself: with logic 0 it is 0, and with logic 1 it is 2 on a
// crane that has done no work yet.
TEST_F(CraneWorkTest, TheSelectionModeFollowsTheLogicAndTheTurn) {
    EXPECT_EQ(crane->GetWorkSelectionMode(), 0);
    crane->SetSelectionLogic(1);
    EXPECT_EQ(crane->GetWorkSelectionMode(), 2);
}

TEST_F(CraneWorkTest, ALoadRequestQueuesARetrievalOfTheNamedPalletsCell) {
    ASSERT_EQ(crane->AddPalletToRack1(Pallet("P3", 1, 1, 1)), 1);
    CGLPallet* p7 = Pallet("P7", 2, 4, 3);
    ASSERT_EQ(crane->AddPalletToRack2(p7), 1);
    // The earlier job has priority 0, the same as the request will get. The new message must
    // therefore queue behind it, which is why it is read from the tail below.
    crane->AddJob(Job("EARLIER", 0));
    CCraneRetrievalRequest request(&doc, crane);
    // No pallet of this name is stored, so the request fails and leaves the queue alone.
    EXPECT_FALSE(request.RequestLoad("IOSECTION_OUT", "P8"));
    EXPECT_EQ(crane->GetWorkList().GetCount(), 1);
    ASSERT_TRUE(request.RequestLoad("IOSECTION_OUT", "P7"));
    ASSERT_EQ(crane->GetWorkList().GetCount(), 2);
    const auto* m = static_cast<CMessage*>(crane->GetWorkList().GetTail());
    EXPECT_EQ(m->GetInt("m_nMessageType"), 6);
    EXPECT_EQ(m->GetInt("m_nPriority"), 0);
    EXPECT_EQ(m->GetString("m_strIOSecitionName"), "IOSECTION_OUT");
    const int cell[] = {m->GetInt("m_nCraneBankDestination"), m->GetInt("m_nCraneBayDestination"),
                        m->GetInt("m_nCraneLevelDestination")};
    EXPECT_EQ(cell[0], 2);
    EXPECT_EQ(cell[1], 4);
    EXPECT_EQ(cell[2], 3);
}

// Pallets carrying folding containers of product "P", stored on either side of the crane.
class CraneProductRetrievalTest : public CraneWorkTest {
protected:
    // Each quantity fills one container; a container of 3 is short of its outer pack of 4.
    CGLElement* Stored(const char* name, int bank, int bay, std::vector<int> quantities, bool looseGoods = false) {
        // The two pallet classes are different pointer types, so one branch is cast to their
        // common base for the conditional to compile.
        CGLElement* p = looseGoods ? static_cast<CGLElement*>(new CGLPalletOfBara) : new CGLPallet;
        p->SetDeviceNameEx(name, FALSE);
        p->SetDocument(&doc);
        doc.AddElement(p, TRUE);
        p->SetBankBayLevel(bank, bay, 1);
        // The sizes are nested: a carton of 0.2 goes into a container of 0.3, and several
        // containers go onto a pallet of 2.0.
        p->SetDimensions(2.0f, 2.0f, 2.0f);
        p->SetBarcode(CString("BC_") + name);
        for (int q : quantities) {
            auto* oricon = new CGLOricon(0, 0, 0, "ORICON", 2, &doc, nullptr);
            oricon->SetDimensions(0.3f, 0.3f, 0.3f);
            doc.AddElement(oricon, TRUE);
            auto* carton = static_cast<CGLBoxOfCarton*>(doc.CreateBoxOfCarton());
            carton->SetDimensions(0.2f, 0.2f, 0.2f);
            carton->SetProductCode("P");
            carton->SetQuantity(q);
            // The packing figures must agree with each other: 2 pieces in an inner pack times 2
            // inner packs makes the 4 pieces of an outer pack.
            carton->SetInnerPieces(2);
            carton->SetInnersPerOuter(2);
            carton->SetOuterPieces(4);
            // Filled from the inside out: the carton goes into its container before the container
            // goes onto the pallet, and the pallet is stored in the rack last, with its goods in
            // place.
            oricon->AcceptLoad(carton);
            EXPECT_TRUE(p->AcceptLoad(oricon)) << name;
        }
        EXPECT_EQ(bank == 1 ? crane->AddPalletToRack1(p) : crane->AddPalletToRack2(p), 1);
        return p;
    }
    CraneProductRequest Ask(const char* kind, int requested, const char* code = "P") {
        CraneProductRequest r;
        r.sectionName = "IOSECTION_OUT";
        r.quantityKind = kind;
        r.productCode = code;
        r.requested = requested;
        // Starts both results at 99, a value none of the tests expects, so that a 0 or any other
        // answer must have been written by the crane.
        r.totalQuantity = r.remainingQuantity = 99;
        return r;
    }
    // The request is granted, the retrieval of the pallet in that bay queued, the out values set.
    void ExpectGranted(CraneProductRequest& r, int bay, int total, int remaining, const char* barcode) {
        // A failed assertion leaves only this helper, not the test that called it. The bay then
        // identifies the pallet, as each test stores its pallets in different bays.
        ASSERT_TRUE(crane->RequestProductRetrieval(r));
        EXPECT_EQ(static_cast<CMessage*>(crane->GetWorkList().GetTail())->GetInt("m_nCraneBayDestination"), bay);
        EXPECT_EQ(r.totalQuantity, total);
        EXPECT_EQ(r.remainingQuantity, remaining);
        EXPECT_EQ(r.barcode, barcode);
    }
};

TEST_F(CraneProductRetrievalTest, PiecesComeFromThePalletWithTheLeastFilledContainer) {
    Stored("A", 1, 1, {8, 6});   // least container 6, total 14
    Stored("B", 2, 2, {4, 12});  // least container 4, total 16
    CraneProductRequest r = Ask("PIECES", 20);
    // B is chosen for its container of 4 against A's least of 6. It holds 4 + 12 = 16 pieces, so
    // of the 20 requested 4 are still wanting.
    ExpectGranted(r, 2, 16, 4, "BC_B");
    const auto* m = static_cast<CMessage*>(crane->GetWorkList().GetTail());
    EXPECT_EQ(m->GetInt("m_nMessageType"), 6);
    EXPECT_EQ(m->GetString("m_strIOSecitionName"), "IOSECTION_OUT");

    // Equal least containers go to side 1; a request the pallet covers leaves nothing wanting.
    Stored("C", 1, 3, {4});
    CraneProductRequest r2 = Ask("PIECES", 3);
    // C holds 4 pieces for a request of 3, and the remainder stops at 0 instead of going to -1.
    ExpectGranted(r2, 3, 4, 0, "BC_C");
}

TEST_F(CraneProductRetrievalTest, ALooseGoodsPalletAnswersWithItsOwnTotal) {
    Stored("A", 1, 1, {8});
    Stored("BARA", 2, 2, {4, 4, 4}, true);
    CraneProductRequest r = Ask("PIECES", 10);
    // Its three containers of 4 make a total of 12, which covers the 10 asked for.
    ExpectGranted(r, 2, 12, 0, "BC_BARA");
}

TEST_F(CraneProductRetrievalTest, OuterCountsTakeTheFewestContainersAndTiesTheShorterSide) {
    Stored("A", 1, 1, {4, 4, 4});
    Stored("B", 1, 2, {4, 4});
    Stored("C", 2, 3, {4, 4});
    // Two containers on each side; side 2 holds fewer pallets.
    CraneProductRequest r = Ask("OUTER_COUNT", 5);
    // The total is in pieces but the remainder is in outer packs: C holds 8 pieces, which is 2
    // outer packs of 4, so 5 - 2 = 3 are wanting. Side 2 wins the tie with one pallet against two.
    ExpectGranted(r, 3, 8, 3, "BC_C");
    // C is ordered out now: the next request takes the fewest containers of the others.
    CraneProductRequest covered = Ask("OUTER_COUNT", 1);
    // Of the pallets left, B has two containers and A three. B's 2 outer packs cover the single
    // one requested.
    ExpectGranted(covered, 2, 8, 0, "BC_B");
}

TEST_F(CraneProductRetrievalTest, NoPalletOfTheProductQueuesNothingAndAnswersZero) {
    Stored("A", 1, 1, {4});
    // A pallet without any containers takes part in the search as well, so the test also covers a
    // side that has a pallet but no goods.
    crane->AddPalletToRack2(Pallet("EMPTY", 2, 2, 1));
    for (const char* kind : {"OUTER_COUNT", "PIECES"}) {
        CraneProductRequest r = Ask(kind, 5, "X");
        EXPECT_FALSE(crane->RequestProductRetrieval(r)) << kind;
        EXPECT_EQ(r.totalQuantity, 0) << kind;
        EXPECT_EQ(r.remainingQuantity, 0) << kind;
    }
    EXPECT_TRUE(crane->GetWorkList().IsEmpty());
    // Asking for a pallet by its name does not depend on the product search: the same rack that
    // had nothing of product X still gives up pallet A. The unknown name after it queues nothing,
    // so one message remains.
    EXPECT_TRUE(crane->RequestLoadRetrievalToIOSection("IOSECTION_OUT", "A"));
    EXPECT_FALSE(crane->RequestLoadRetrievalToIOSection("IOSECTION_OUT", "NONE"));
    EXPECT_EQ(crane->GetWorkList().GetCount(), 1);
}

TEST_F(CraneWorkTest, TheRackCommandsStoreNewPalletsInFreeCellsOfTheirSide) {
    CCommandTable commands;
    doc.AddDocumentCommands(commands);
    // The crane is selected first because the commands are run by number alone, with no argument
    // that says which crane is meant.
    doc.SelectElement(crane);
    const struct { UINT id; int side; } cases[] = {{32838, 1}, {32838, 1}, {32839, 2}};
    for (const auto& c : cases) {
        const int before = crane->GetRackSide(c.side).GetCount();
        ASSERT_TRUE(commands.Execute(c.id)) << c.id;
        ASSERT_EQ(crane->GetRackSide(c.side).GetCount(), before + 1) << c.id;
        // A new pallet is appended to its side, so the tail is the one just made. Side 1 is filled
        // twice in a row, which makes the second command look for another cell.
        auto* p = static_cast<CGLElement*>(crane->GetRackSide(c.side).GetTail());
        EXPECT_EQ(p->GetBank(), c.side);
        EXPECT_EQ(crane->GetCellLoad(c.side, p->GetBay(), p->GetLevel()), p);
        EXPECT_TRUE(doc.IsInModel(p));
    }
    auto* first = static_cast<CGLElement*>(crane->GetRackSide(1).GetHead());
    auto* second = static_cast<CGLElement*>(crane->GetRackSide(1).GetTail());
    // Both pallets are in bank 1, so they share a cell only if bay and level are both equal.
    EXPECT_FALSE(first->GetBay() == second->GetBay() && first->GetLevel() == second->GetLevel());
}
