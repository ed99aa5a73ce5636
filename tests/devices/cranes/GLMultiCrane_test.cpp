// The two-arm crane: its defaults and record (the current block byte for byte, the version gates
// of older blocks, the relocation cells of double rack mode), its four rack sides with their
// location log and cell tests, the start of each arm's job, its reset and its values.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MultiCraneTestSupport.h"
#include "core/ElementRoutines.h"
#include "core/Timer.h"
#include "devices/storage/GLEditLocationBox.h"
#include "fw/Archive.h"

namespace {

// The cast to int32_t fixes the width at four bytes, which the byte comparisons of these records
// depend on. Values go out in list order, so the order inside the braces is the field order of the
// block.
void Ints(CArchive& ar, std::initializer_list<int> values) {
    for (int v : values) ar << int32_t(v);
}
void Floats(CArchive& ar, std::initializer_list<float> values) {
    for (float v : values) ar << v;
}
// A 16-bit zero stands where the block holds an object reference, telling the reader that no
// object follows. It takes two bytes, so an int zero in its place would shift the fields after it.
void Null(CArchive& ar) { ar << uint16_t(0); }

// The crane record of `model`, then a two-arm block of version v as its table lists it, the timer
// record and an empty action list.
std::vector<uint8_t> MultiCraneRecord(CGLMultiCrane& model, int v, int doubleRack) {
    CArchive ar;
    // The qualified call bypasses virtual dispatch, so just the base crane's part is written here,
    // with the bay, level and bank layout that `model` has at this moment. The layout must
    // therefore be final before this helper is called.
    model.CGLCrane::Serialize(ar);
    Ints(ar, {v, 3, 1, 1, 7, 1});                                         // 1-6
    // Retired fields carry negative markers that no live field uses, so a reader that fails to
    // skip one shows it in the next field. At version 9 this line writes nothing and the next
    // writes -2; the transfer bank of the second arm must then still read 4, not -2.
    if (v < 8) Ints(ar, {-1});                                            // retired
    if (v < 10) Ints(ar, {-2});                                           // retired
    // The comma operators keep all three writes under the one condition; splitting them into
    // statements without braces would write the last two for version 1 as well.
    if (v > 1) Ints(ar, {4}), Null(ar), Ints(ar, {6});                    // 7-9
    if (v > 2) Ints(ar, {doubleRack});                                    // 10
    if (v > 3) ar.WriteCount(0), ar.WriteCount(0), Null(ar);              // 11-13
    // The test is for equality, unlike the other gates: this int exists in version 5 alone. A
    // version 5 block thus carries three retired ints, -1, -2 and -3, while version 6 has the
    // first two.
    if (v == 5) Ints(ar, {-3});                                           // retired
    if (v > 4) Ints(ar, {1, 2}), Floats(ar, {0.5f}), Ints(ar, {1, 1}), Floats(ar, {0.04f});  // 14-19
    if (v > 5) Floats(ar, {12.0f}), Ints(ar, {3});                        // 20-21
    if (v > 6) Floats(ar, {45.0f});                                       // 22
    if (v > 7) {                                                          // 23-28
        CTimer cycle;
        cycle.SetLimit(45.0f);
        cycle.Serialize(ar);
        for (int i = 0; i < 5; ++i) ar.WriteCount(0);
    }
    if (v > 10) Ints(ar, {1});                                            // 29
    if (v > 11) Ints(ar, {0, 0});                                         // 30-31
    // These closing parts follow the block at every version, so they carry no gate. They also let
    // IsAtEnd() catch a misread block: one field too many or too few would leave the archive short
    // or with bytes over.
    CTimer fresh;
    fresh.Serialize(ar);
    ar.WriteCount(0);
    return ar.GetBuffer();
}

}  // namespace

// The record tests lean on these values, because a field that an older block lacks must keep its
// default after reading. The bank count of 2 goes with double rack mode being 0; the mode turned
// on gives 4.
TEST(GLMultiCraneRecord, ANewCraneHasTheTwoArmDefaults) {
    ScratchDir dir;
    CGLMultiCrane crane;
    EXPECT_EQ(crane.GetPlatformKind(), 2);
    EXPECT_EQ(crane.GetJobState2(), 0);
    EXPECT_EQ(crane.GetArmOut2(), 1);
    EXPECT_EQ(crane.GetDoubleRackMode(), 0);
    EXPECT_FLOAT_EQ(crane.GetCycleWaitTime(), 30.0f);
    EXPECT_FLOAT_EQ(crane.GetAuxTimerLimit(), 10.0f);
    EXPECT_FLOAT_EQ(crane.GetCycleTimer().m_fLimit, 30.0f);
    EXPECT_EQ(crane.GetBankCount(), 2);
    // The crane's own defaults stay.
    EXPECT_EQ(crane.GetBayCount(), 10);
    EXPECT_EQ(crane.GetArmMode(), 1);
}

TEST(GLMultiCraneRecord, TheCurrentBlockIsReadAndWrittenBackByteForByte) {
    ScratchDir dir;
    CGLMultiCrane model;
    // Mode and dimensions take effect on the banks through UpdateRackLayout(), so it comes last.
    // The record needs a crane that really has four banks, since its field 10 announces double
    // rack mode and the cells checked below include bank 3.
    model.SetDoubleRackMode(1);
    model.SetBayCount(4);
    model.SetLevelCount(3);
    model.UpdateRackLayout();
    ASSERT_EQ(model.GetBankCount(), 4);
    const std::vector<uint8_t> bytes = MultiCraneRecord(model, CGLMultiCrane::kMultiCraneVersion, 1);
    CGLMultiCrane read;
    CArchive in(bytes);
    read.Serialize(in);
    EXPECT_TRUE(in.IsAtEnd());
    // The values come from the literals in MultiCraneRecord: field 2 is 3, field 5 is 7, field 7
    // is 4 and field 9 is 6. Where possible they differ from the defaults, so a skipped field
    // shows up.
    EXPECT_EQ(read.GetTransferBank(), 3);
    EXPECT_EQ(read.GetCurrentAction(), 7);
    EXPECT_EQ(read.GetTransferBank2(), 4);
    EXPECT_EQ(read.GetJobState2(), 6);
    EXPECT_EQ(read.GetCycleMode(), 1);
    EXPECT_FLOAT_EQ(read.GetSecondArmPosition(), 0.5f);
    EXPECT_FLOAT_EQ(read.GetSecondForkMotion(), 0.04f);
    EXPECT_FLOAT_EQ(read.GetAuxTimerLimit(), 12.0f);
    EXPECT_EQ(read.GetArmState2(), 3);
    EXPECT_FLOAT_EQ(read.GetCycleWaitTime(), 45.0f);
    EXPECT_EQ(read.GetPriorityOut(), 1);
    EXPECT_EQ(read.GetArmSide2(), 0);
    // A new crane has 1 here, so the 0 can only have come from the last pair of the block.
    EXPECT_EQ(read.GetArmOut2(), 0);
    // The relocation cells of double rack mode, whatever the record's status bytes held.
    for (const auto& c : {std::array<int, 3>{1, 1, 1}, {1, 2, 1}, {3, 1, 1}, {3, 2, 1}})
        EXPECT_EQ(read.GetCellStatus(c[0], c[1], c[2]), CGLMultiCrane::kCellRelocation) << c[0] << c[2];
    EXPECT_EQ(read.GetCellStatus(2, 1, 1), 0);
    EXPECT_FALSE(read.IsCellFree(3, 1, 1));
    CArchive again;
    read.Serialize(again);
    std::vector<uint8_t> written = again.GetBuffer();
    // The crane's own record holds the status bytes as they stand now.
    CArchive expected;
    // Loading rewrote the status bytes of the relocation cells, so the crane's part can no longer
    // equal the input. Serialising that part alone gives its length, and the comparison then
    // covers what follows it: with 500 bytes written and a prefix of 300, the last 200 of each
    // buffer.
    read.CGLCrane::Serialize(expected);
    const size_t prefix = expected.GetBuffer().size();
    ASSERT_GT(written.size(), prefix);
    EXPECT_EQ(std::vector<uint8_t>(written.begin() + long(prefix), written.end()),
              std::vector<uint8_t>(bytes.end() - long(written.size() - prefix), bytes.end()));
}

TEST(GLMultiCraneRecord, OlderBlocksReadWhatTheyHeldAndAreWrittenAsTheCurrentOne) {
    ScratchDir dir;
    struct Case {
        int version;
        std::function<void(CGLMultiCrane&)> check;
    };
    // The versions sit next to gates, and the checks look at both sides of them. Version 5 has the
    // second arm's position but not the timer limit, which stays at 10; version 6 has the arm
    // state but not the cycle wait time, which stays at 30; version 11 has the output priority but
    // not the arm's out flag, which stays at 1.
    const Case cases[] = {
        {1,
         [](CGLMultiCrane& k) {
             EXPECT_EQ(k.GetCurrentAction(), 7);
             EXPECT_EQ(k.GetTransferBank2(), 0);
             EXPECT_EQ(k.GetJobState2(), 0);
             EXPECT_EQ(k.GetPlatformKind(), 2);
             EXPECT_FLOAT_EQ(k.GetCycleWaitTime(), 30.0f);
         }},
        {5,
         [](CGLMultiCrane& k) {
             EXPECT_EQ(k.GetCycleMode(), 1);  // after the extra retired int
             EXPECT_FLOAT_EQ(k.GetSecondArmPosition(), 0.5f);
             EXPECT_FLOAT_EQ(k.GetAuxTimerLimit(), 10.0f);
         }},
        {6,
         [](CGLMultiCrane& k) {
             EXPECT_EQ(k.GetCycleMode(), 1);
             EXPECT_EQ(k.GetArmState2(), 3);
             EXPECT_FLOAT_EQ(k.GetCycleWaitTime(), 30.0f);
         }},
        {9,
         [](CGLMultiCrane& k) {
             EXPECT_EQ(k.GetTransferBank2(), 4);  // only the second retired int skipped
             EXPECT_FLOAT_EQ(k.GetCycleTimer().m_fLimit, 45.0f);
             EXPECT_EQ(k.GetPriorityOut(), 0);
         }},
        {11,
         [](CGLMultiCrane& k) {
             EXPECT_EQ(k.GetPriorityOut(), 1);
             EXPECT_EQ(k.GetArmOut2(), 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        CGLMultiCrane model;
        const std::vector<uint8_t> bytes = MultiCraneRecord(model, c.version, 0);
        CGLMultiCrane read;
        CArchive in(bytes);
        read.Serialize(in);
        EXPECT_TRUE(in.IsAtEnd());
        EXPECT_EQ(read.GetTransferBank(), 3);
        EXPECT_EQ(read.GetCellStatus(1, 1, 1), 0);  // single rack mode: no relocation cells
        c.check(read);
        // An older block cannot be compared with its own rewrite, since the rewrite has more
        // fields. Instead the rewrite is read and written once more: equal bytes show that nothing
        // is lost or altered after the first conversion.
        CArchive again;
        read.Serialize(again);
        CArchive in2(again.GetBuffer());
        CGLMultiCrane reread;
        reread.Serialize(in2);
        EXPECT_TRUE(in2.IsAtEnd());
        CArchive third;
        reread.Serialize(third);
        EXPECT_EQ(third.GetBuffer(), again.GetBuffer());
    }
}

TEST_F(MultiCraneTest, ABackRackPalletIsFoundCountedAndItsPutAndTakeAreLogged) {
    KeepLogLines();
    CGLPallet* p = StoreOn("P_BACK", 3, 2, 4);
    EXPECT_EQ(multi->FindStoredLoadAt(3, 2, 4), p);
    EXPECT_EQ(multi->GetLoadCount(), 1);
    EXPECT_EQ(multi->GetCellLoad(3, 2, 4), p);
    EXPECT_EQ(multi->FindStoredLoadByName("P_BACK"), p);
    EXPECT_EQ(Count("P_BACK,CRANE_00001,Location 03-02-04."), 1);
    EXPECT_EQ(LevelAndKindOf(",Location 03-02-04."), "S,SET_LOCATION");
    EXPECT_EQ(Count(" Put down P_BACK"), 1);
    EXPECT_EQ(LevelAndKindOf(" Put down P_BACK"), "S,CRANE_DLVR");
    EXPECT_EQ(multi->AddPalletToRack3(p), 0);  // already on that side
    EXPECT_EQ(Count(" Put down P_BACK"), 1);

    // The cell is reserved before the take, so the later IsCellFree() check covers a cell that had
    // a reservation as well as a load. The log lines are cleared because the earlier put lines
    // also contain the pallet's name and could be matched instead.
    multi->SetCellFlag4(3, 2, 4, true);
    logLines.clear();
    EXPECT_EQ(multi->TakeLoadFromCell(3, 2, 4), p);
    EXPECT_EQ(LevelAndKindOf("P_BACK"), "S,GET_LOCATION");
    EXPECT_EQ(multi->GetLoadCount(), 0);
    EXPECT_EQ(multi->GetCellLoad(3, 2, 4), nullptr);
    EXPECT_TRUE(multi->IsCellFree(3, 2, 4));
    // Taking from an empty cell returns null and logs the location. Bank 5 lies outside the four
    // rack sides and gets the same answer, so a caller cannot tell the two apart by the return
    // value.
    EXPECT_EQ(multi->TakeLoadFromCell(3, 2, 4), nullptr);
    EXPECT_EQ(Count("Not Element,CRANE_00001,Location 03-02-04."), 1);
    EXPECT_EQ(multi->TakeLoadFromCell(5, 1, 1), nullptr);
    EXPECT_EQ(Count("Not Element,CRANE_00001,Location 05-01-01."), 1);
}

TEST_F(MultiCraneTest, SelectingTheCraneSelectsThePalletsOfEverySide) {
    std::vector<CGLPallet*> stored;
    for (int side = 1; side <= 4; ++side) stored.push_back(StoreOn(("P_SEL" + std::to_string(side)).c_str(), side, 2, 1));
    // Emptying the selection first makes sure that whatever is found below was put there by the
    // one call on the crane.
    doc.ClearSelection();
    SelectElementAndContents(&doc, multi);
    const CObList& selection = doc.GetSelection();
    EXPECT_NE(selection.Find(multi), nullptr);
    for (CGLPallet* p : stored) EXPECT_NE(selection.Find(p), nullptr) << p->GetName();
}

TEST_F(MultiCraneTest, TheFullestSideGivesTheRandomAndTheFreePallet) {
    // Sides 2 and 3 tie at four pallets, and the pick must go to the lower side. The bays start at
    // 3, so the fullest sides fill bays 3 to 6, which is the last bay of this crane. The total is
    // 2 + 4 + 4 + 3 = 13.
    const int counts[] = {2, 4, 4, 3};
    for (int side = 1; side <= 4; ++side)
        for (int i = 0; i < counts[side - 1]; ++i)
            StoreOn(("P" + std::to_string(side) + std::to_string(i)).c_str(), side, i + 3, side == 3 || side == 1 ? 2 : 1);
    ASSERT_EQ(multi->GetLoadCount(), 13);
    // One pick could hit side 2 by chance, so the pick is repeated.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(multi->PickRandomRackSide()->GetBank(), 2);
    // The head of side 2 is the first arm's target; the next one has its cell reserved.
    multi->SetTargetCell(2, 3, 1);
    multi->SetCellFlag4(2, 4, 1, true);
    // The search runs along side 2 in storing order: P20 in bay 3 is the target, P21 in bay 4 is
    // reserved, so P22 in bay 5 is the first one left.
    CGLElement* free = multi->FindFreeStoredLoad();
    ASSERT_NE(free, nullptr);
    EXPECT_EQ(free->GetName(), "P22");
    CStringList locations;
    multi->ListLoadLocations("", locations);
    ASSERT_EQ(locations.GetCount(), 13);
    // The list goes side by side in storing order. Its first entry is side 1, bay 3, level 2; its
    // last is the third pallet of side 4, in bay 3 + 2 = 5 on level 1.
    EXPECT_EQ(locations.GetHead(), "01-03-02");
    EXPECT_EQ(locations.GetTail(), "04-05-01");
    multi->DeleteStoredLoads();
    EXPECT_EQ(multi->GetLoadCount(), 0);
    EXPECT_EQ(multi->PickRandomRackSide(), nullptr);
    EXPECT_EQ(multi->FindFreeStoredLoad(), nullptr);
    EXPECT_EQ(multi->GetCellLoad(3, 3, 2), nullptr);
}

TEST_F(MultiCraneTest, ARelocationCellIsNotFreeAndItsMarkerShowsDisabled) {
    multi->SetCellStatus(2, 3, 1, 0);
    multi->SetCellFlag8(2, 4, 2, true);
    EXPECT_FALSE(multi->IsCellFree(2, 4, 2));
    EXPECT_TRUE(multi->IsCellFree(2, 3, 1));
    multi->ShowLocationMarkers(1);
    ASSERT_EQ(multi->GetLocationMarkers().GetCount(), 4 * 6 * 4);
    // Bank, bay and level are all below 10, so the packed number names one cell: 2, 4, 2 gives
    // 242. The count of one also relies on the fixture's crane starting without relocation cells
    // of its own.
    int disabled = 0;
    for (CObject* o : multi->GetLocationMarkers()) {
        auto* box = static_cast<CGLEditLocationBox*>(o);
        if ((box->GetLocationState() & 1) == 0) continue;
        ++disabled;
        EXPECT_EQ(box->GetBank() * 100 + box->GetBay() * 10 + box->GetLevel(), 242);
    }
    EXPECT_EQ(disabled, 1);
    EXPECT_EQ(multi->GetCellStatus(2, 4, 2), CGLMultiCrane::kCellRelocation);
    multi->ShowLocationMarkers(0);
}

// The check depends on what the arms are doing. With both arms idle, or one in relocation state 15
// and the other idle, the status bits do not matter and only a foreign pallet blocks the cell.
// With the first arm in state 5 the status counts too: 0x01 and 0x08 refuse, 0x04 lets the pallet
// in.
TEST_F(MultiCraneTest, StoringIsCheckedByTheStateOfBothArms) {
    struct Case {
        int state1, state2;
        unsigned char status;
        const char* occupant;  // another pallet already in the cell, "self" for the pallet itself
        int reassign;
        int want;
        bool moved;  // bay and level chosen again
    };
    const Case cases[] = {
        {0, 0, 0x01, nullptr, 0, 1, false},
        {0, 0, 0x08, "self", 0, 1, false},
        {0, 0, 0x00, "other", 0, 0, false},
        {15, 0, 0x01, nullptr, 0, 1, false},
        {15, 0, 0x00, "other", 0, 0, false},
        {0, 15, 0x08, nullptr, 0, 1, false},
        {5, 0, 0x01, nullptr, 0, 0, false},
        {5, 6, 0x08, nullptr, 0, 0, false},
        {5, 0, 0x04, nullptr, 0, 1, false},
        {5, 0, 0x00, "other", 0, 0, false},
        {5, 0, 0x01, nullptr, 1, 1, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        // A name of its own for each case ties the refusal line to that case's pallet; the pallets
        // of earlier cases stay in the document.
        const std::string name = "C" + std::to_string(n++);
        CGLPallet* pallet = AddPalletToDocument(doc, name.c_str(), 4, 5, 3);
        CGLPallet* other = nullptr;
        if (c.occupant && std::string(c.occupant) == "other")
            other = AddPalletToDocument(doc, (name + "X").c_str(), 4, 5, 3), multi->SetCellLoad(4, 5, 3, other);
        if (c.occupant && std::string(c.occupant) == "self") multi->SetCellLoad(4, 5, 3, pallet);
        // The status is set after the occupant, so the value from the table is what the check
        // finds, whatever placing the occupant did to the cell.
        multi->SetCellStatus(4, 5, 3, c.status);
        multi->SetJobState(c.state1);
        multi->SetJobState2(c.state2);
        multi->SetReassignLocation(c.reassign);
        host.events.clear();
        EXPECT_EQ(multi->CanStorePallet(pallet), c.want);
        EXPECT_EQ(pallet->GetBank(), 4);
        // Reassignment may change bay and level but keeps the bank, as the line above requires. In
        // the last case the cell 5, 3 is refused for its status 0x01, and the pallet must come out
        // with another bay or level and be accepted.
        EXPECT_EQ(pallet->GetBay() != 5 || pallet->GetLevel() != 3, c.moved);
        EXPECT_EQ(Count(name + " Not Add Element. "), c.want ? 0 : 1);
        // All cases share the cell 4, 5, 3, so its load and status are put back or the next case
        // would inherit them.
        multi->ClearCellLoad(4, 5, 3);
        multi->SetCellStatus(4, 5, 3, 0);
    }
}

TEST_F(MultiCraneTest, RetrievalStartsDropAnUnknownBarcodeAndRequeueWithoutAnExit) {
    KeepLogLines();
    StoreOn("P1", 1, 3, 2);
    // No exit linked: the job waits on the job list and the arm is cleared.
    auto job = Job(3);
    // The start functions take the job by reference. A null pointer afterwards means the crane has
    // kept or discarded it, and the job list count tells which: 1 here, and still 1 after the
    // unknown barcodes below. State 7 is set beforehand so that the return to 0 is visible.
    job->SetString("m_strBarcode", "Q5");
    multi->SetJobState(7);
    EXPECT_EQ(multi->StartJob(job), 0);
    EXPECT_EQ(job, nullptr);
    EXPECT_EQ(multi->GetJobList().GetCount(), 1);
    EXPECT_EQ(multi->GetJobState(), 0);

    LinkExit();
    for (bool second : {false, true}) {
        SCOPED_TRACE(second);
        auto barcodeJob = Job(3, second);
        barcodeJob->SetString(second ? "m_strBarcode2" : "m_strBarcode", "Q5");
        // The first arm's text is a prefix of the second arm's, which just adds a 2, so lines left
        // from the first pass must not remain when the second is counted.
        host.events.clear();
        EXPECT_EQ(second ? multi->StartSecondArmJob(barcodeJob) : multi->StartJob(barcodeJob), 0);
        EXPECT_EQ(barcodeJob, nullptr);
        const std::string text = std::string("CRANE_00001 No Shipping Pallet  -barcode-Q5at ") +
                                 (second ? "GET_ELEMENT_FROM_RACK_FOR_EXIT_ANY2" : "GET_ELEMENT_FROM_RACK_FOR_EXIT_ANY");
        EXPECT_EQ(Count(text), 1);
        EXPECT_EQ(multi->GetJobList().GetCount(), 1);
    }
    EXPECT_EQ(multi->GetJobState(), 0);
    EXPECT_EQ(multi->GetJobState2(), 0);

    // A random pallet: the only one, its cell reserved for retrieval.
    auto any = Job(3);
    // This spelling is the value that asks for any pallet, whereas Q5 in the same field was looked
    // up and dropped. The target that follows is bay 3 at a pitch of 1.1, which makes 3.3.
    any->SetString("m_strBarcode", "UNKOWN");
    EXPECT_EQ(multi->StartJob(any), 1);
    ASSERT_NE(any, nullptr);
    EXPECT_EQ(multi->GetJobPallet()->GetName(), "P1");
    EXPECT_FLOAT_EQ(multi->GetTravelTarget(), 3 * 1.1f);
    EXPECT_EQ(multi->GetCellStatus(1, 3, 2), CGLCrane::kCellRetrieving);
    EXPECT_EQ(multi->GetJobState(), 1);
}

// Both arms share one body: the second pass uses the keys, getters and start function of the
// second arm. Job type 9 leads to state 15 and type 10 to state 16. Bay 5 gives a travel target of
// 5 x 1.1 = 5.5, and the lift target lies 0.13 below the base of level 2.
TEST_F(MultiCraneTest, ARelocationStartHeadsForItsSourceCellAndTypeZeroMovesNothing) {
    CGLPallet* p = StoreOn("P_FRONT", 1, 5, 2);
    for (bool second : {false, true}) {
        SCOPED_TRACE(second);
        auto job = Job(9, second);
        job->SetInt(second ? "m_nCraneBankOriginal2" : "m_nCraneBankOriginal", 1);
        job->SetInt(second ? "m_nCraneBayOriginal2" : "m_nCraneBayOriginal", 5);
        job->SetInt(second ? "m_nCraneLevelOriginal2" : "m_nCraneLevelOriginal", 2);
        job->SetInt(second ? "m_nCraneBankDestination2" : "m_nCraneBankDestination", 2);
        EXPECT_EQ(second ? multi->StartSecondArmJob(job) : multi->StartJob(job), 1);
        EXPECT_EQ(second ? multi->GetJobState2() : multi->GetJobState(), 15);
        EXPECT_FLOAT_EQ(second ? multi->GetTravelTarget2() : multi->GetTravelTarget(), 5.5f);
        EXPECT_FLOAT_EQ(second ? multi->GetLiftTarget2() : multi->GetLiftTarget(), multi->GetLevelBase(2) - 0.13f);
        EXPECT_EQ(second ? multi->GetJobPallet2() : multi->GetJobPallet(), p);
        // Either arm's move makes the source level the crane's destination height.
        multi->SetDestinationY(-1.0f);
        // The destination height was set to -1 just before, because both passes expect the same
        // height and the first pass's value would otherwise satisfy the second. It is the level
        // base itself, without the 0.13 of the lift target.
        second ? multi->StartMoveToTarget() : multi->StartAxes();
        EXPECT_FLOAT_EQ(multi->GetDestinationY(), multi->GetLevelBase(2));
    }
    auto back = Job(10);
    EXPECT_EQ(multi->StartJob(back), 1);
    EXPECT_EQ(multi->GetJobState(), 16);

    // The state is put back to 0 since the type 10 job left it at 16. SetAxisTargets takes lift
    // before travel, so 2 is the lift and 3 the travel target; a job of type 0 is accepted with 1
    // and leaves both alone.
    multi->SetJobState(0);
    multi->SetAxisTargets(2.0f, 3.0f);
    auto nothing = Job(0);
    EXPECT_EQ(multi->StartJob(nothing), 1);
    EXPECT_EQ(multi->GetJobState(), 0);
    EXPECT_FLOAT_EQ(multi->GetTravelTarget(), 3.0f);
    EXPECT_FLOAT_EQ(multi->GetLiftTarget(), 2.0f);
}

TEST_F(MultiCraneTest, TheStrokeReachesTheBackBanksAndTheSecondArmMovesByItsPlatform) {
    multi->SetRackSeperation(2.0f);
    multi->SetCraneBaseLength(1.0f);
    auto storing = Job(2);
    ASSERT_EQ(multi->StartJob(storing), 1);
    EXPECT_EQ(multi->GetJobState(), 5);
    // The side gives the sign, 1 for positive and 0 for negative. Front banks get a stroke of 1.0
    // and back banks 1.5, but the action matters as well: bank 3 reaches 1.5 in action 0 and just
    // 1.0 in action 2.
    const struct { int bank, side, action; float want; } cases[] = {
        {1, 1, 0, 1.0f}, {2, 0, 0, -1.0f}, {3, 1, 0, 1.5f}, {4, 0, 1, -1.5f}, {3, 1, 2, 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bank * 10 + c.action);
        multi->SetTransferBank(c.bank);
        multi->SetCurrentAction(c.action);
        float stroke = 0.0f, dt = 100.0f;
        EXPECT_EQ(multi->MoveArmStroke(1, c.side, &stroke, &dt), 1);
        EXPECT_FLOAT_EQ(stroke, c.want);
        // The time budget goes in by pointer and may have been used up by the outward stroke, so
        // it is filled again before the way back. It is large enough for the whole stroke to
        // finish in one call, which the return value 1 confirms.
        dt = 100.0f;
        EXPECT_EQ(multi->MoveArmStroke(0, c.side, &stroke, &dt), 1);
        EXPECT_FLOAT_EQ(stroke, 0.0f);
    }
    multi->SetTargetCell2(2, 4, 1);
    EXPECT_FLOAT_EQ(multi->GetSecondArmTravelPosition(), 4.45f);
    multi->SetAxisTargets2(1.0f, multi->GetSecondArmTravelPosition());
    multi->StartMoveToTarget();
    // With this budget one call brings the axes to their targets. The second arm was sent to 4.45
    // while the crane's own travel position ends at 3.25, so the two differ by 1.2 along the
    // aisle, and a target for one arm cannot be used unchanged for the other.
    float dt = 1000.0f;
    multi->AdvanceSecondArmAxes(&dt);
    EXPECT_TRUE(multi->HaveSecondArmAxesArrived());
    EXPECT_NEAR(multi->GetTravelPosition(), 3.25f, 1e-4);
}

TEST_F(MultiCraneTest, ResetLogsTheTargetCellClearsReservationsAndJobLists) {
    KeepLogLines();
    multi->SetTargetCell(4, 2, 1);
    multi->SetTargetCell2(3, 3, 3);
    // Reset clears the bits 0x02 and 0x04 and keeps 0x01 and 0x08: 0x0F becomes 0x09 and 0x06
    // becomes 0. The permanent marks of a cell thus outlive a reset while reservations do not.
    multi->SetCellStatus(2, 2, 2, 0x0F);
    multi->SetCellStatus(4, 6, 4, 0x06);
    multi->SetTravelPosition(4.0f);
    multi->SetJobState2(5);
    multi->GetJobList().AddTail(new CMessage);
    multi->GetActionList().AddTail(new CMessage);
    multi->GetSubJobList().AddTail(new CMessage);
    host.events.clear();
    EXPECT_TRUE(multi->Reset());
    // The line names the first arm's target 4, 2, 1 although Reset also clears the targets, so it
    // must be logged before they are cleared. The key spelling is part of the logged text.
    EXPECT_EQ(Count(" CraneBankDestination 4 CraneBayDestination 2 CraneLevekDestination 1 Reset "), 1);
    EXPECT_EQ(LevelAndKindOf(" CraneBankDestination "), "I,DEVICE_DATA");
    EXPECT_EQ(Count(" This Device Reset. "), 0);
    EXPECT_EQ(multi->GetCellStatus(2, 2, 2), 0x09);
    EXPECT_EQ(multi->GetCellStatus(4, 6, 4), 0);
    EXPECT_TRUE(multi->GetJobList().IsEmpty());
    EXPECT_TRUE(multi->GetActionList().IsEmpty());
    EXPECT_TRUE(multi->GetSubJobList().IsEmpty());
    EXPECT_EQ(multi->GetJobState2(), 0);
    // Starting from -1 makes sure the zeros were written by GetTargetCell2 and are not left from
    // the declaration.
    int bank = -1, bay = -1, level = -1;
    multi->GetTargetCell2(bank, bay, level);
    EXPECT_EQ(bank + bay + level, 0);
    EXPECT_FLOAT_EQ(multi->GetTravelPosition(), 1.0f);
    EXPECT_FLOAT_EQ(multi->GetLiftPosition(), 1.0f);
}

TEST_F(MultiCraneTest, GetValueListsTheBackRacksAndLeavesTheSectionNames) {
    TestGateway in1;
    in1.SetDeviceNameEx("IN_1", FALSE);
    multi->SetIOSection(1, &in1, nullptr);
    multi->AddNamedLink1(&gateway);
    StoreOn("P3", 3, 4, 2);
    auto m = Message("GetValue");
    m->SetVariable("PalletRack3List");
    m->SetVariable("PalletRack4List");
    // This entry arrives with a value already set, unlike the variables around it. It must come
    // back unchanged even though a section named IN_1 is linked, so GetValue does not fill it in.
    m->SetString("InputSection1Name", "as it came");
    m->SetVariable("BankCount");
    multi->ReceiveMessage(std::move(m));
    ASSERT_EQ(gateway.received.size(), 1u);
    const CMessage& answer = *gateway.received[0];
    EXPECT_EQ(answer.GetCommand(), "Return(GetValue)");
    EXPECT_EQ(answer.GetString("InputSection1Name"), "as it came");
    EXPECT_EQ(answer.GetInt("BankCount"), 4);
    // An empty side is answered with a list of no items, not by leaving the entry out; the pointer
    // is used here without a null check.
    EXPECT_EQ(answer.GetValueObject("PalletRack4List")->GetListItemCount(), 0);
    const CMessageValue* list = answer.GetValueObject("PalletRack3List");
    ASSERT_EQ(list->GetListItemCount(), 1);
    POSITION pos = list->GetListHeadPosition();
    EXPECT_NE(list->GetNextListItem(pos)->ToText().str().find("P3"), std::string::npos);
    // The section is a local object and the fixture's crane outlives it, so the link is cut before
    // the object goes out of scope.
    multi->SetIOSection(1, nullptr, nullptr);
}

TEST_F(MultiCraneTest, AModelSavedInDoubleRackModeKeepsItsBackRackPallets) {
    StoreOn("P3", 3, 1, 1);
    // Bank 4, bay 6, level 4 is the last cell of this crane, so a reload that restored fewer
    // banks, bays or levels would lose this pallet.
    StoreOn("P4", 4, 6, 4);
    CKorvexDoc again;
    CGLMultiCrane* read = SaveAndReload(again);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetLoadCount(), 2);
    ASSERT_NE(read->GetCellLoad(4, 6, 4), nullptr);
    EXPECT_EQ(read->GetCellLoad(4, 6, 4)->GetName(), "P4");
    EXPECT_EQ(read->GetCellStatus(3, 1, 1), CGLMultiCrane::kCellRelocation);
    // Loading marked the relocation cells; from then on a model saves as it loaded.
    const std::vector<uint8_t> marked = again.SaveToBytes();
    again.OnCloseDocument();
    CKorvexDoc third;
    ASSERT_TRUE(third.LoadFromBytes(marked));
    EXPECT_EQ(third.SaveToBytes(), marked);
    third.OnCloseDocument();
}

TEST_F(MultiCraneTest, ASectionRetrievalIsDroppedOnAHostRefusalAndWaitsWithoutItsSection) {
    StockHost host5;
    multi->AddControlLink2("ControlConnect5", &host5);
    StoreOn("OLD", 3, 2, 1);
    // The keys of the second arm are those of the first with a 2 appended. The section key has to
    // keep its spelling, since the crane looks the name up under exactly that key.
    auto sectionJob = [](bool second) {
        auto job = Job(6, second);
        job->SetInt(second ? "m_nCraneBankDestination2" : "m_nCraneBankDestination", 3);
        job->SetInt(second ? "m_nCraneBayDestination2" : "m_nCraneBayDestination", 2);
        job->SetInt(second ? "m_nCraneLevelDestination2" : "m_nCraneLevelDestination", 1);
        job->SetString(second ? "m_strIOSecitionName2" : "m_strIOSecitionName", "IOSECTION_00001");
        job->SetString(second ? "m_strBarcode2" : "m_strBarcode", "BC1");
        return job;
    };
    // On a refusal the job is dropped, not queued again, and the pallet the crane believed to be
    // in the cell leaves both the rack and the document.
    host5.confirm = 0;
    auto refused = sectionJob(false);
    EXPECT_EQ(multi->StartJob(refused), 0);
    EXPECT_EQ(refused, nullptr);
    EXPECT_EQ(Count("CRANE_00001 Location Not Confirmed -03-02-01 at GET_ELEMENT_FROM_RACK_TO_IOSECTION"), 1);
    EXPECT_EQ(doc.FindElementByName("OLD"), nullptr);
    EXPECT_EQ(multi->GetLoadCount(), 0);
    EXPECT_TRUE(multi->GetJobList().IsEmpty());

    // Confirmed, but no such section yet: the host's pallet stands in the back rack and the job
    // waits on the job list.
    host5.confirm = 1;
    auto waiting = sectionJob(true);
    EXPECT_EQ(multi->StartSecondArmJob(waiting), 0);
    EXPECT_EQ(waiting, nullptr);
    EXPECT_EQ(multi->GetJobList().GetCount(), 1);
    EXPECT_EQ(multi->GetJobState2(), 0);
    CGLElement* rebuilt = multi->GetCellLoad(3, 2, 1);
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(rebuilt->GetName().Left(15), "PALLET_OF_BARA_");
    // One pallet on side 3 shows that the rebuilt one has taken the place of OLD and does not
    // stand beside it.
    EXPECT_EQ(multi->GetRackSide(3).GetCount(), 1);

    CGLIOSection2* section = AddSection("IOSECTION_00001", 1);
    // A new job is built because the first was handed over when it went to the job list. This time
    // the section exists, so the pointer stays with the caller, the arm enters state 13 and the
    // cell is reserved for retrieval.
    auto started = sectionJob(true);
    EXPECT_EQ(multi->StartSecondArmJob(started), 1);
    ASSERT_NE(started, nullptr);
    EXPECT_EQ(multi->GetJobState2(), 13);
    EXPECT_EQ(multi->GetIOSection2(), section);
    EXPECT_EQ(multi->GetJobPallet2(), multi->GetCellLoad(3, 2, 1));
    EXPECT_EQ(multi->GetJobPallet2()->GetBarcode(), "BC1");
    EXPECT_EQ(multi->GetCellStatus(3, 2, 1), CGLCrane::kCellRetrieving);
    // The host is local to this test while the crane belongs to the fixture, so the link has to go
    // before the host is destroyed.
    multi->RemoveControlLink2(&host5);
}
