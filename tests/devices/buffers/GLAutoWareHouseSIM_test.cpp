// The automated-warehouse host: its slot table and storage slots, its station table read from the
// crane and station files, the retrieval dispatch and the twin storage work, the initial-stock,
// transfer, label and trigger files, its values, sheet and record.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "AutoWareHouseSIMFixture.h"
#include "common/WorkingFolder.h"
#include "core/MessageValue.h"
#include "devices/buffers/AutoWHLocation.h"
#include "devices/buffers/GroupInfoEntry.h"
#include "devices/buffers/ShkoConv.h"
#include "devices/buffers/ShkoStation.h"
#include "devices/conveyors/sections/GLInputSection.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/stations/GLDePalletizingStation.h"
#include "fw/Path.h"
#include "logic/batch/GLBatchOperatorInfo.h"
#include "propsheet/GeneralDialog.h"
#include "wms/LabelDataTemp.h"
#include "wms/ShkoDataInfo.h"
#include "wms/ShkoDataListEntry.h"
#include "wms/StockDatabase.h"
#include "wms/WareHouseInfo.h"
#include "wms/ZaikoTable.h"

namespace {

using Sim = CGLAutoWareHouseSIM;

// ---- Slot table ---------------------------------------------------------------------------------

TEST_F(AutoWareHouseTest, TheSlotTableReservesBankOneBaysFiveToTwelveAndSetsStatusOnlyAsExpected) {
    // Two banks of 16 bays of 10 levels make 2 * 16 * 10 = 320 slots. Bank, bay and level count
    // from 1 in the calls.
    EXPECT_EQ(sim->GetSlotCount(), 320);
    EXPECT_EQ(sim->GetSlot(1, 5, 3)->m_nState, Sim::kSlotReserved);
    EXPECT_EQ(sim->GetSlot(1, 4, 3)->m_nState, Sim::kSlotFree);
    EXPECT_EQ(sim->GetSlot(2, 5, 3)->m_nState, Sim::kSlotFree);
    // The fourth argument is the state the slot is expected to have, the fifth the new one. The
    // slot is reserved, not 0, so its state stays, yet the call still returns the zero-based
    // index: (1 - 1) * 160 + (5 - 1) * 10 + (3 - 1) = 42. The return value therefore tells that
    // the slot exists, not that it was changed.
    EXPECT_EQ(sim->SetSlotStatus(1, 5, 3, 0, 1), 42);
    EXPECT_EQ(sim->GetSlot(1, 5, 3)->m_nState, Sim::kSlotReserved);
    // An expected state of 8 matches whatever the slot holds: here it overrides a reserved slot,
    // and the next test uses it on free ones.
    EXPECT_EQ(sim->SetSlotStatus(1, 5, 3, 8, 1), 42);
    EXPECT_EQ(sim->GetSlot(1, 5, 3)->m_nState, 1);
    // There is no bank 3, so no index can be given and -1 comes back.
    EXPECT_EQ(sim->SetSlotStatus(3, 1, 1, 8, 1), -1);
    // The text is one digit of bank, two of bay and one of level: 2, 03, 4. Bank 0 means "no cell"
    // and gives an empty text.
    EXPECT_EQ(Sim::SlotCode(2, 3, 4), "2034");
    EXPECT_EQ(Sim::SlotCode(0, 3, 4), "");
}

TEST_F(AutoWareHouseTest, AStorageSlotIsTheFirstFreeCellLevelByLevelWithItsBarcodeAndTheSectionsRouteByDestination) {
    CGLInputSection* sections[4];
    for (int n = 1; n <= 4; ++n) {
        sections[n - 1] = Add(new CGLInputSection, ("INPUT_0000" + std::to_string(n)).c_str());
        ASSERT_EQ(crane->AttachInputSectionAt(sections[n - 1], n, 0), 1);
    }
    // These are the bays of bank 1 that are not reserved, so with them filled level 1 of bank 1
    // has no free cell. The search must then go up to level 2 of the same bank before it looks at
    // bank 2, whose level 1 is still empty.
    for (int bay : {1, 2, 3, 4, 13, 14, 15, 16}) sim->SetSlotStatus(1, bay, 1, 8, Sim::kSlotFilled);
    auto* box = Add(new CGLBox, "BOX_00001");
    box->SetDestination("PartSink1");
    sim->AssignStorageSlot(box);
    // Bank, bay and level are packed into one number so that a single check covers all three: 1 *
    // 10000 + 1 * 100 + 2 = 10102 is bank 1, bay 1, level 2.
    EXPECT_EQ(box->GetBank() * 10000 + box->GetBay() * 100 + box->GetLevel(), 10102);
    // The barcode is a fixed head followed by the slot text of the cell just found, 1012.
    EXPECT_EQ(box->GetBarcode(), "0000AAAAA1012");
    // The load's own destination is moved into its text, because the destination itself is
    // replaced by the storage conveyor it has to take first. Conv4 is the first name of the
    // pattern when all counters are zero.
    EXPECT_EQ(box->GetText(), "PartSink1");
    EXPECT_EQ(box->GetDestination(), "Conv4");
    EXPECT_EQ(sim->GetSlot(1, 1, 2)->m_nState, Sim::kSlotAssigned);
    // The slot is given the load's barcode as its product code at assignment, while its state is
    // still assigned and not filled.
    EXPECT_EQ(sim->GetSlot(1, 1, 2)->m_strProductCode, "0000AAAAA1012");
    EXPECT_EQ(sim->GetSlot(1, 1, 2)->m_strLocation, "1012");
    for (CGLInputSection* section : sections) EXPECT_EQ(section->GetWorkListMode(), 1);

    // A load that has its cell keeps it.
    auto* placed = Add(new CGLBox, "BOX_00002");
    // A bank, bay and level set beforehand mark the load as placed, so neither the cell nor the
    // barcode is made anew.
    placed->SetBankBayLevel(2, 3, 4);
    placed->SetBarcode("OWN");
    sim->AssignStorageSlot(placed);
    EXPECT_EQ(placed->GetBank() * 10000 + placed->GetBay() * 100 + placed->GetLevel(), 20304);
    EXPECT_EQ(placed->GetBarcode(), "OWN");
}

TEST_F(AutoWareHouseTest, StorageConveyorsFollowTheirPatternFromTheCountersOfARecord) {
    auto* counted = Add(new Sim, "AUTO_WARE_HOUSE_00002");
    // One use of Conv3 and two of Conv4 are the counts left by the first three names of the full
    // pattern below (Conv4, Conv3, Conv4), so the reread host has to go on with the fourth, Conv3.
    counted->SetConvCount(3, 1);
    counted->SetConvCount(4, 2);
    std::unique_ptr<Sim> back = Reread(*counted);
    std::vector<CString> names;
    for (int i = 0; i < 5; ++i) names.push_back(back->NextStorageConveyor());
    EXPECT_EQ(names, (std::vector<CString>{"Conv3", "Conv2", "Conv1", "Conv2", ""}));

    Sim fresh;
    std::vector<CString> fromZero;
    for (int i = 0; i < 8; ++i) fromZero.push_back(fresh.NextStorageConveyor());
    // A full round is seven names: Conv4, Conv3 and Conv2 twice each and Conv1 once. Once these
    // counts are used up the name is empty, and the eighth call here shows it.
    EXPECT_EQ(fromZero, (std::vector<CString>{"Conv4", "Conv3", "Conv4", "Conv3", "Conv2", "Conv1", "Conv2", ""}));
}

TEST_F(AutoWareHouseTest, AFullTableGivesCellZeroAndABarcodeWithoutCell) {
    // With 0 as the expected state the free slots become filled while the reserved bays of bank 1
    // stay reserved. Neither kind is free, so the table counts as full.
    for (int bank = 1; bank <= 2; ++bank)
        for (int bay = 1; bay <= 16; ++bay)
            for (int level = 1; level <= 10; ++level) sim->SetSlotStatus(bank, bay, level, 0, Sim::kSlotFilled);
    auto* box = Add(new CGLBox, "BOX_00001");
    sim->AssignStorageSlot(box);
    EXPECT_EQ(box->GetBank() + box->GetBay() + box->GetLevel(), 0);
    // Cell zero has an empty slot text, so only the head of the barcode is left.
    EXPECT_EQ(box->GetBarcode(), "0000AAAAA");
}

// ---- Station table ------------------------------------------------------------------------------

TEST_F(AutoWareHouseTest, CraneAndStationLinesMakeGroupsAndADuplicateIsIgnored) {
    // A crane line is one digit of group, eight characters of crane name, two digits of aisle and
    // one of side: 1, CRANE101, 01, 1. The second line begins with a blank, which shifts its
    // columns, and it adds no crane.
    WriteFile("CraneInfo.dat", "1CRANE101011\n 2CRANE999011\n");
    // A station line is one digit of group, nine characters of station, nine of conveyor, then a
    // digit of free places and one of exit number: 1, APP002001, CONV00001, 2, 1. The repeated
    // line must not add a second conveyor.
    WriteFile("ShkoStation.dat", "1APP002001CONV0000121\n1APP002001CONV0000121\n2DEP001001DEPAL000111\n");
    // The order shows in the log texts checked below: the crane file has already made group 1, so
    // its station joins the "Same Group", while group 2 is first made by a station line.
    sim->ReadCraneInfoFile("CraneInfo.dat");
    sim->ReadShkoStationFile("ShkoStation.dat");
    ASSERT_EQ(sim->GetStationTable().GetCount(), 2);
    CGroupInfoEntry* one = sim->FindGroup(1);
    ASSERT_NE(one, nullptr);
    ASSERT_EQ(one->m_Cranes.GetCount(), 1);
    CAutoWHLocation* location = one->FindCrane("CRANE101");
    ASSERT_NE(location, nullptr);
    EXPECT_EQ(location->m_nAisleNo, 1);
    EXPECT_EQ(location->m_nSide, 1);
    CShkoStation* station = one->FindStation("APP002001");
    ASSERT_NE(station, nullptr);
    ASSERT_EQ(station->m_Conveyors.GetCount(), 1);
    CShkoConv* conveyor = station->FindConveyor("CONV00001");
    ASSERT_NE(conveyor, nullptr);
    EXPECT_EQ(conveyor->m_nFreeCount, 2);
    EXPECT_EQ(conveyor->m_nExitNo, 1);
    CGroupInfoEntry* two = sim->FindGroup(2);
    ASSERT_NE(two, nullptr);
    EXPECT_TRUE(two->m_Cranes.IsEmpty());
    // CRANE101 has side 1, an odd value, which is used as it is. CRANE102 below gets the same 3
    // although its aisle is 2, because its side 2 is replaced by the conveyor's exit number 1.
    EXPECT_EQ(sim->GetCraneExitNo(1, "CRANE101", "APP002001", "CONV00001"), 3);
    EXPECT_EQ(sim->GetShkoStation(1, "CONV00001"), "APP002001");
    // A conveyor missing from the group gives an empty station name and one log line, not a
    // failure.
    EXPECT_EQ(sim->GetShkoStation(1, "NOWHERE"), "");
    EXPECT_EQ(CountLogged("CraneInfoFileName=CraneInfo.dat OPEN"), 1);
    EXPECT_EQ(CountLogged("AddGroupInfoStationList Same Group New Station AddTail:1APP002001CONV0000121"), 1);
    EXPECT_EQ(CountLogged("AddGroupInfoStationList New Group New Station AddTail:2DEP001001DEPAL000111"), 1);
    EXPECT_EQ(CountLogged("GetShkoStation, GroupNo or ConvName was not found:NOWHERE"), 1);
    // An even side value takes the conveyor's exit number in its place.
    EXPECT_EQ(sim->AddGroupInfoCraneList("1CRANE102022"), 1);
    EXPECT_EQ(sim->GetCraneExitNo(1, "CRANE102", "APP002001", "CONV00001"), 1 + 2 * 2 - 2);
    // The return value tells new from known: 1 when the crane was added, 0 when the same line
    // comes again.
    EXPECT_EQ(sim->AddGroupInfoCraneList("1CRANE102022"), 0);
}

// Gives the dispatch tests a host with one crane, one station and one conveyor with two free
// places. A test puts an entry in the pending list, sets all-go and steps the host; the crane of
// the fixture keeps the works it is sent, so they can be read back.
class DispatchTest : public AutoWareHouseTest {
protected:
    // The SetUp of the base is not called from here, so sim and crane must already exist when the
    // base has been constructed.
    void SetUp() override {
        sim->AddGroupInfoCraneList("1CRANE101011");
        sim->AddGroupInfoStationList("1APP002001CONV0000121");
        conveyor = AddConveyor("CONV00001");
    }
    CGLConveyer* AddConveyor(const char* name) {
        auto* c = Add(new CGLConveyer, name);
        // The host takes a conveyor into account only if the crane reaches it on this port. A
        // conveyor that is merely in the station table leaves its entries pending.
        crane->AddControlLink1("ControlConnect4", c);
        return c;
    }
    // Puts a new retrieval entry at the tail of the host's pending list. The returned pointer
    // stays usable for comparing, since dispatch moves the same object from list to list and does
    // not copy it. The station code goes into m_strKind.
    CShkoDataListEntry* Pending(const char* location, const char* station) {
        auto* entry = new CShkoDataListEntry;
        entry->m_strLocation = location;
        entry->m_strKind = station;
        sim->GetRetrievalLists().m_pending.AddTail(entry);
        return entry;
    }
    void Step() { sim->UpdateStep(0.1f, FALSE, nullptr); }
    // The lookups are chained without null checks, so the name must be a conveyor added to station
    // APP002001 of group 1.
    CShkoConv* Conveyor(const char* name) {
        return sim->FindGroup(1)->FindStation("APP002001")->FindConveyor(name);
    }
    CGLConveyer* conveyor = nullptr;
};

TEST_F(DispatchTest, AfterAllGoAPendingRetrievalBecomesACraneWorkToAFreeConveyor) {
    // The last five digits of the location are the cell: bank 2, bay 03, level 10. They return as
    // the three crane destinations of the work below.
    CShkoDataListEntry* entry = Pending("10120310", "APP002001");
    Step();
    EXPECT_TRUE(crane->works.empty());  // no all-go yet
    sim->SetAllGo(1);
    Step();
    ASSERT_EQ(crane->works.size(), 1u);
    CMessage& work = *crane->works[0];
    EXPECT_EQ(work.GetInt("m_nMessageType"), 4);
    EXPECT_EQ(work.GetInt("m_nCraneBankDestination"), 2);
    EXPECT_EQ(work.GetInt("m_nCraneBayDestination"), 3);
    EXPECT_EQ(work.GetInt("m_nCraneLevelDestination"), 10);
    EXPECT_EQ(work.GetInt("m_nCraneExitNO"), 3);
    EXPECT_EQ(work.GetString("m_strPalletDestination"), "CONV00001");
    EXPECT_EQ(work.GetInt("m_nPriority"), 0);
    EXPECT_EQ(work.GetString("m_strPalletReturnDestination"), "");
    EXPECT_EQ(CountLogged("ShkoStationTable, ShkoConvName:CONV00001 was found in CRANE101"), 1);
    EXPECT_EQ(CountLogged("Shukko -> AddToWorkList to Crane, OutputStation:CONV00001"), 1);
    CShkoDataInfo& lists = sim->GetRetrievalLists();
    EXPECT_TRUE(lists.m_pending.IsEmpty());
    EXPECT_TRUE(lists.m_transient.IsEmpty());
    // The entry passes from the pending to the sent list within one step, and the transient list
    // is empty again at its end.
    ASSERT_EQ(lists.m_sent.GetCount(), 1);
    EXPECT_EQ(lists.m_sent.GetHead(), entry);
    // A place on the conveyor is taken when the work is sent, before the pallet has arrived: 2
    // becomes 1.
    EXPECT_EQ(Conveyor("CONV00001")->m_nFreeCount, 1);

    // A free count of 0 keeps the next entry pending until a pallet leaves the conveyor.
    Conveyor("CONV00001")->m_nFreeCount = 0;
    Pending("10120311", "APP002001");
    Step();
    Step();
    EXPECT_EQ(crane->works.size(), 1u);
    EXPECT_EQ(lists.m_pending.GetCount(), 1);
    // Gives back one place, 0 to 1, though no sent entry carries the pallet name P1. The next step
    // can then send the waiting entry.
    sim->ReleaseShkoConveyor(1, "CONV00001", "P1");
    Step();
    EXPECT_EQ(crane->works.size(), 2u);
    EXPECT_TRUE(lists.m_pending.IsEmpty());
}

// An output conveyor tells the host of its loads only when the host is linked to it on
// "ControlConnect4" (whichever of the two links it is); a host on another port hears nothing.
TEST_F(DispatchTest, AnOutputConveyorLinkedOnControlConnect4ReportsEachArrivalAndGivesItsPlaceBack) {
    // Each case names the port of the link, the side that holds it and whether the host should
    // hear of the load. Both ports and both directions are mixed, so the result can be seen to
    // depend on the port alone.
    struct Case {
        const char* port;
        bool fromConveyor;  // the conveyor holds the link (else the host does)
        bool heard;
    } const cases[] = {{"ControlConnect4", false, true}, {"ControlConnect4", true, true},
                       {"ControlConnect6", false, false}, {"ControlConnect1", true, false}};
    int number = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.port) + (k.fromConveyor ? " from the conveyor" : " from the host"));
        // The log is counted per case, so the arrival lines of the case before must go.
        host.messages.clear();
        // Each case has its own next conveyor, since the one before still carries the pallet of
        // its case.
        auto* next = Add(new CGLConveyer, ("NEXT" + std::to_string(++number)).c_str());
        conveyor->SetNextDevice(next);
        if (k.fromConveyor) {
            // A link is entered on both objects: as link 1 at the side that holds it and as link 2
            // at the other.
            conveyor->AddControlLink1(k.port, sim);
            sim->AddControlLink2(k.port, conveyor);
        } else {
            sim->AddControlLink1(k.port, conveyor);
            conveyor->AddControlLink2(k.port, sim);
        }
        // Group 1 is the group under which SetUp entered CONV00001 in the station table.
        conveyor->SetGroupNo(1);
        const CString barcode = ("PAL00" + std::to_string(number)).c_str();
        auto* entry = Pending("10120310", "APP002001");
        // The entry and the pallet carry the same name, so that a reported arrival can be matched
        // with the sent entry and take it off the list.
        entry->m_strPalletID = barcode;
        sim->SetAllGo(1);
        Step();
        ASSERT_EQ(sim->GetRetrievalLists().m_sent.GetCount(), 1);
        EXPECT_EQ(Conveyor("CONV00001")->m_nFreeCount, 1);
        auto* pallet = Add(new CGLPallet, ("PALLET_0000" + std::to_string(number)).c_str());
        pallet->SetBarcode(barcode);
        ASSERT_TRUE(conveyor->AcceptLoad(pallet));
        EXPECT_EQ(CountLogged(("ReportShippingToSTConveyer, CONV00001," + barcode + " was arrived").str()), k.heard ? 1 : 0);
        // An unheard arrival leaves the entry in the sent list, so the list is empty exactly in
        // the cases that are heard.
        EXPECT_EQ(sim->GetRetrievalLists().m_sent.IsEmpty(), k.heard);
        // The pallet leaves for the next conveyor: the host's free place comes back.
        for (int i = 0; i < 400 && pallet->GetParent() == conveyor; ++i) {
            // The conveyor is stepped directly, without the model, so the loop flips the step
            // parity between 0 and 1 itself. The bound of 400 steps of 0.05 s, 20 s in all, ends
            // the loop even if the pallet never leaves.
            conveyor->UpdateStep(0.05f, FALSE, nullptr);
            doc.SetStepParity(1 - doc.GetStepParity());
        }
        ASSERT_EQ(pallet->GetParent(), next);
        // Sending took one of two places, leaving 1. When the host hears the pallet leave it is 2
        // again, otherwise it stays 1.
        EXPECT_EQ(Conveyor("CONV00001")->m_nFreeCount, k.heard ? 2 : 1);
        // Back to the start for the next case.
        conveyor->RemoveControlLinks1(k.port);
        conveyor->RemoveControlLinks2(k.port);
        sim->RemoveControlLinks1(k.port);
        sim->RemoveControlLinks2(k.port);
        CObList& sent = sim->GetRetrievalLists().m_sent;
        while (!sent.IsEmpty()) delete static_cast<CShkoDataListEntry*>(sent.RemoveHead());
        // An unheard case ends with 1 free place, and the next case expects to start from 2.
        Conveyor("CONV00001")->m_nFreeCount = 2;
    }
}

TEST_F(DispatchTest, TwoUsableConveyorsOfAStationAlternate) {
    // The second conveyor has 5 free places, the first 2 from SetUp, so both remain usable for all
    // three entries: the first is used twice, the second once.
    sim->AddGroupInfoStationList("1APP002001CONV0000251");
    AddConveyor("CONV00002");
    sim->SetAllGo(1);
    for (const char* location : {"10120310", "10120311", "10120312"}) Pending(location, "APP002001");
    // One step sends every entry it finds a conveyor for, here three works, and does not stop
    // after the first.
    Step();
    ASSERT_EQ(crane->works.size(), 3u);
    EXPECT_EQ(crane->works[0]->GetString("m_strPalletDestination"), "CONV00001");
    EXPECT_EQ(crane->works[1]->GetString("m_strPalletDestination"), "CONV00002");
    EXPECT_EQ(crane->works[2]->GetString("m_strPalletDestination"), "CONV00001");
}

TEST_F(DispatchTest, WithoutACraneOrWithAConveyorTheCraneDoesNotReachTheEntryStaysPending) {
    // A conveyor that the crane does not reach on its "ControlConnect4" is not usable.
    crane->RemoveControlLinks1("ControlConnect4");
    sim->SetAllGo(1);
    Pending("10120310", "APP002001");
    Step();
    EXPECT_TRUE(crane->works.empty());
    EXPECT_EQ(Conveyor("CONV00001")->m_nFreeCount, 2);

    // The conveyor is reachable again, so from here the missing crane on the host's own port is
    // the only reason left for the entry to wait.
    crane->AddControlLink1("ControlConnect4", conveyor);
    sim->RemoveControlLinks1("ControlConnect5");
    Step();
    // The second step checks that the missing crane is logged once per run and not once per step.
    Step();
    EXPECT_TRUE(crane->works.empty());
    EXPECT_EQ(sim->GetRetrievalLists().m_pending.GetCount(), 1);
    EXPECT_EQ(Conveyor("CONV00001")->m_nFreeCount, 2);  // no conveyor was chosen for nowhere
    EXPECT_EQ(CountLogged("no crane on ControlConnect5"), 1);

    // The model's reset starts a new run: a crane still missing is told of again, once.
    doc.OnReset();
    // Table, all-go and entry are given again after the reset, so that the new run lacks nothing
    // but its crane and the second log line can come from that alone.
    sim->AddGroupInfoCraneList("1CRANE101011");
    sim->AddGroupInfoStationList("1APP002001CONV0000121");
    sim->SetAllGo(1);
    Pending("10120310", "APP002001");
    Step();
    Step();
    EXPECT_TRUE(crane->works.empty());
    // The log was not cleared in between: one line from the first run and one from the second make
    // 2.
    EXPECT_EQ(CountLogged("no crane on ControlConnect5"), 2);
}

TEST_F(DispatchTest, ADepalletizingRetrievalNamesItsReturnAndIsHandedToTheStation) {
    sim->AddGroupInfoStationList("1DEP001001DEPAL000111");
    auto* station = Add(new CGLDePalletizingStation, "DEPAL0001");
    // A depalletizing station is linked to the crane on the same port as an output conveyor and is
    // found the same way through the station table.
    crane->AddControlLink1("ControlConnect4", station);
    sim->SetAllGo(1);
    CShkoDataListEntry* entry = Pending("10110101", "DEP001001");
    entry->m_strPalletID = "PAL001";
    Step();
    ASSERT_EQ(crane->works.size(), 1u);
    EXPECT_EQ(crane->works[0]->GetString("m_strPalletDestination"), "DEPAL0001");
    // A return destination is filled in for this kind of station; for the APP station above it was
    // empty.
    EXPECT_EQ(crane->works[0]->GetString("m_strPalletReturnDestination"), "01");
    EXPECT_EQ(crane->works[0]->GetInt("m_nCraneExitNO"), 1 + 2 * 1 - 2);
    ASSERT_EQ(station->GetRetrievalEntries().size(), 1u);
    // The station refers to the same entry object the host dispatched, not to a copy, so the
    // lifetime of the entry matters to both.
    EXPECT_EQ(station->GetRetrievalEntries()[0].entry, entry);
    EXPECT_EQ(station->GetRetrievalEntries()[0].pallet, "PAL001");
    station->Reset();
    EXPECT_TRUE(station->GetRetrievalEntries().empty());
}

TEST_F(DispatchTest, TwinStorageSendsOneWorkForTheSecondLoadsOfSectionsOneAndFourAndHoldsRetrievals) {
    CGLInputSection* sections[4];
    for (int n = 1; n <= 4; ++n) {
        sections[n - 1] = Add(new CGLInputSection, ("INPUT_0000" + std::to_string(n)).c_str());
        ASSERT_EQ(crane->AttachInputSectionAt(sections[n - 1], n, 0), 1);
        sections[n - 1]->SetWorkListMode(1);
    }
    auto* right = Add(new CGLPallet, "PALLET_00001");
    right->SetBankBayLevel(1, 2, 3);
    auto* left = Add(new CGLPallet, "PALLET_00002");
    left->SetBankBayLevel(2, 4, 5);
    // Section 1 supplies the right load and section 4 the left one. The two cells differ in every
    // digit, so a swap of the sides would show in the sums 123 and 245 below.
    ASSERT_TRUE(sections[0]->AcceptLoad(right));
    ASSERT_TRUE(sections[3]->AcceptLoad(left));
    sim->SetAllGo(1);
    Pending("10120310", "APP002001");
    CMessageValue one;
    one.SetInt(1);
    // The counters are set from outside by their value names, as a linked program would do it, and
    // not by moving loads.
    sim->SetValueByName("BoxCount1", one);
    sim->SetValueByName("BoxCount2", one);
    Step();
    // The second step must add nothing: the host remembers that the twin work was sent. The
    // retrieval stays pending too, although its conveyor is free and all-go is set.
    Step();
    ASSERT_EQ(crane->works.size(), 1u);
    CMessage& work = *crane->works[0];
    EXPECT_EQ(work.GetInt("m_nMessageType"), 2);
    EXPECT_EQ(work.GetInt("m_nLeftCraneBankDestination") * 100 + work.GetInt("m_nLeftCraneBayDestination") * 10 +
                  work.GetInt("m_nLeftCraneLevelDestination"),
              245);
    EXPECT_EQ(work.GetInt("m_nRightCraneBankDestination") * 100 + work.GetInt("m_nRightCraneBayDestination") * 10 +
                  work.GetInt("m_nRightCraneLevelDestination"),
              123);
    EXPECT_EQ(work.GetInt("m_nCraneEntryNo"), 1);
    // The crane is sent to the middle between the two sections, so that it can take both loads in
    // one stop.
    EXPECT_NEAR(work.GetFloat("m_fXDestination"), (sections[0]->GetX() + sections[3]->GetX()) / 2.0f, 1e-5);
    EXPECT_EQ(CountLogged("Nyuuko -> AddToWorkList to Crane"), 1);
    EXPECT_TRUE(sim->IsTwinStorageSent());
    EXPECT_EQ(sim->GetRetrievalLists().m_pending.GetCount(), 1);
}

// ---- Files --------------------------------------------------------------------------------------

TEST_F(AutoWareHouseTest, InitialStockFillsSlotsAndRacksCartonsByBank) {
    // The level digit of a stock line counts from 0, so 1011 is bank 1, bay 01, level 2, and the
    // slot shows 1012. The first line has 24 characters; the second leaves out the cell and its
    // blank and has 19.
    WriteFile("stock.dat", "1011 PALLET0000001 00010\nPALLET0000002 00020\n");
    // The arguments are two rows of the sheet, each a use flag and a file name: first the stock
    // file, then the transfer file, which is off here.
    sim->SetStockFileRows(1, "stock.dat", 0, "");
    sim->ApplyProperties();
    CZaikoTable* slot = sim->GetSlot(1, 1, 2);
    EXPECT_EQ(slot->m_nState, Sim::kSlotFilled);
    EXPECT_EQ(slot->m_strLocation, "1012");
    EXPECT_EQ(slot->m_strProductCode, "PALLET0000001");
    EXPECT_EQ(slot->m_nQuantity, 10);
    // The carton of bank 1 goes to the first rack side and gets PartSource1 as its destination;
    // the one on the second side gets PartSource2.
    ASSERT_EQ(crane->racked1.size(), 1u);
    CGLElement* carton = crane->racked1[0];
    EXPECT_EQ(carton->GetName().Left(4), "BOX_");
    EXPECT_EQ(carton->GetBarcode(), "PALLET0000001");
    EXPECT_EQ(carton->GetDestination(), "PartSource1");
    EXPECT_EQ(carton->GetLevel(), 2);
    // The 19-character line has no cell: bank 0, offered to the second rack side at level 1.
    ASSERT_EQ(crane->racked2.size(), 1u);
    EXPECT_EQ(crane->racked2Banks[0], 0);
    EXPECT_EQ(crane->racked2[0]->GetLevel(), 1);
    EXPECT_EQ(crane->racked2[0]->GetDestination(), "PartSource2");
    EXPECT_EQ(sim->GetNykoDataFileName(), Sim::kNykoDataFile);
}

TEST_F(AutoWareHouseTest, AModelNotYetSavedReadsItsFilesFromTheDataFolderNeverTheWorkingFolder) {
    doc.SetPathName(CString());
    // File names are appended directly, so the folder text has to end with a separator. Each
    // stream is a temporary that closes at the end of its statement, so the files are complete
    // before the host reads them.
    const std::string data = fw::GetUserDataFolder().str();
    std::ofstream(data + "stock.dat", std::ios::binary) << "1011 PALLET0000001 00010\n";
    std::ofstream(data + "CraneInfo.dat", std::ios::binary) << "1CRANE101011\n";
    // The same names in the working folder must not be taken.
    std::ofstream(WorkingFolder() / "stock.dat", std::ios::binary) << "1011 PALLET0000009 00099\n";
    sim->SetStockFileRows(1, "stock.dat", 0, "");
    sim->ApplyProperties();
    EXPECT_EQ(sim->GetSlot(1, 1, 2)->m_strProductCode, "PALLET0000001");
    EXPECT_EQ(sim->GetSlot(1, 1, 2)->m_nQuantity, 10);
    ASSERT_NE(sim->FindGroup(1), nullptr);
    EXPECT_NE(sim->FindGroup(1)->FindCrane("CRANE101"), nullptr);
    // The test's own file is removed first; whatever is then left in the folder would have been
    // written by the host.
    std::filesystem::remove(WorkingFolder() / "stock.dat");
    EXPECT_TRUE(WorkingFolderEntries().empty());
}

TEST_F(AutoWareHouseTest, AMissingStockFileIsLoggedAndTheTablesAreStillRead) {
    WriteFile("CraneInfo.dat", "1CRANE101011\n");
    sim->SetStockFileRows(1, "missing.dat", 1, "missing2.dat");
    sim->ApplyProperties();
    EXPECT_EQ(CountLogged("missing.dat can not open"), 1);
    EXPECT_EQ(CountLogged("missing2.dat can not open"), 1);
    ASSERT_NE(sim->FindGroup(1), nullptr);
    // The crane line holds no bay count; 16 is the count of bays per bank in the slot table.
    EXPECT_EQ(sim->FindGroup(1)->FindCrane("CRANE101")->m_nBayCount, 16);
}

TEST_F(AutoWareHouseTest, ATransferPairOfTwoStockedPalletsSendsOneTransferWork) {
    // 2050 has level digit 0 and so means level 1 of bank 2, bay 5.
    WriteFile("stock.dat", "1011 PALLET0000001 00010\n2050 PALLET0000002 00020\n");
    // Two lines make one transfer. The third names a pallet that is not in stock and adds no work.
    WriteFile("move.dat", "\n1011 PALLET0000001 00004\n2050 PALLET0000002 00005\nNOSUCHPALLET1 00001\n");
    sim->SetStockFileRows(1, "stock.dat", 1, "move.dat");
    sim->ApplyProperties();
    ASSERT_EQ(crane->works.size(), 1u);
    CMessage& work = *crane->works[0];
    EXPECT_EQ(work.GetInt("m_nMessageType"), 0);
    // The plain fields hold the cell of the second line, 2 * 100 + 5 = 205, and the fields ending
    // in 1 that of the first, 1 * 100 + 1 = 101.
    EXPECT_EQ(work.GetInt("m_nCraneBankDestination") * 100 + work.GetInt("m_nCraneBayDestination"), 205);
    EXPECT_EQ(work.GetInt("m_nCraneLevelDestination"), 1);  // the slot text holds one level digit
    EXPECT_EQ(work.GetInt("m_nCraneBankDestination1") * 100 + work.GetInt("m_nCraneBayDestination1"), 101);
    EXPECT_EQ(work.GetInt("m_nCraneExitNO"), 1);
    // Each pallet loses the quantity of its own line: 10 - 4 = 6 and 20 - 5 = 15. Nothing is added
    // to the other one.
    EXPECT_EQ(sim->GetSlot(1, 1, 2)->m_nQuantity, 6);
    EXPECT_EQ(sim->GetSlot(2, 5, 1)->m_nQuantity, 15);
}

TEST_F(AutoWareHouseTest, TriggerFilesAreTakenOnlyOffLine) {
    // The first digit announces an instruction file, the second a label file, so 10 sets only the
    // first flag.
    WriteFile("trigger.txt", "10\n");
    CGLBatchOperatorInfo sk("trigger.txt", "1", "SK", "", "");
    EXPECT_EQ(sim->ReadTriggerFile(&sk, nullptr), 0);  // On Line
    // Line status 0 is Off Line. The choice on the sheet counts the other way round, with On Line
    // as its first entry.
    sim->SetLineStatus(0);
    EXPECT_EQ(sim->ReadTriggerFile(&sk, nullptr), 1);
    EXPECT_EQ(sim->GetInstructionFileWaiting(), 1);
    EXPECT_EQ(sim->GetLabelFileWaiting(), 0);

    sim->AddGroupInfoStationList("3AB");  // a short line: station code "AB"
    WriteFile("start.txt", "X12345678013AB3\n");
    CGLBatchOperatorInfo start("start.txt", "1", "ST", "", "");
    EXPECT_EQ(sim->ReadTriggerFile(&start, nullptr), 0);  // 15 characters
    // A start line has exactly 14 characters: one letter, eight digits, a two-digit count 01, the
    // station AB and the group 3. The line above has one more and is refused as a whole.
    WriteFile("start.txt", "X1234567801AB3\n");
    EXPECT_EQ(sim->ReadTriggerFile(&start, nullptr), 1);
    EXPECT_EQ(sim->FindGroup(3)->FindStation("AB")->m_bBusy, 1);
    WriteFile("start.txt", "X1234567801CD3\n");
    EXPECT_EQ(sim->ReadTriggerFile(&start, nullptr), 0);  // no station "CD" in group 3
    WriteFile("start.txt", "X1234567800AB3\n");
    EXPECT_EQ(sim->ReadTriggerFile(&start, nullptr), 0);  // count 0
}

TEST_F(AutoWareHouseTest, ALabelFileEndsAtALineBeginningWithABlank) {
    const std::string line(312, 'L');
    // The third line begins with a blank and ends the reading, so the valid fourth line is not
    // taken and 2 labels result.
    WriteFile("Shkolabl.txt", line + "\n" + line + "\n " + line + "\n" + line + "\n");
    sim->SetLineStatus(0);
    WriteFile("trigger.txt", "01\n");
    CGLBatchOperatorInfo sk("trigger.txt", "1", "SK", "", "");
    ASSERT_EQ(sim->ReadTriggerFile(&sk, nullptr), 1);
    sim->ReadLabelFile("Shkolabl.txt");
    EXPECT_EQ(sim->GetLabelList().m_list.GetCount(), 2);
    // Reading the labels does not clear the flag the trigger file set.
    EXPECT_EQ(sim->GetLabelFileWaiting(), 1);
    // Labels are appended to the list and not exchanged, so reading the same file twice gives 2 +
    // 2 = 4.
    sim->ReadLabelFile("Shkolabl.txt");  // read again: two more, the file closed both times
    EXPECT_EQ(sim->GetLabelList().m_list.GetCount(), 4);
}

// ---- Values, sheet and record --------------------------------------------------------------------

TEST_F(AutoWareHouseTest, BoxCountersOneToSevenAreWrittenAndAllEightRead) {
    CMessageValue value;
    value.SetInt(5);
    EXPECT_EQ(sim->SetValueByName("BoxCount7", value), 1);
    EXPECT_EQ(sim->GetBoxCount(7), 5);
    // The eighth counter can be read by name but not written by name; only the direct setter below
    // changes it. A name without a number is refused too.
    EXPECT_EQ(sim->SetValueByName("BoxCount8", value), 0);
    EXPECT_EQ(sim->SetValueByName("BoxCount", value), 0);
    sim->SetBoxCount(8, 9);
    CMessageValue read;
    EXPECT_EQ(sim->GetValueByName("BoxCount8", read), 1);
    EXPECT_EQ(read.GetInt(), 9);
    int count = 0;
    // The 17 characters are the last entry of the schema: 9 for the name, 1 for the comma and 7
    // for the type.
    EXPECT_EQ(sim->GetReadValueSchema(&count).Right(17), "BoxCount8,INTEGER");
    EXPECT_EQ(count, 8);
    EXPECT_EQ(sim->GetWriteValueSchema(&count).Right(17), "BoxCount7,INTEGER");
    EXPECT_EQ(count, 7);
}

TEST_F(AutoWareHouseTest, ADataFileNameFromOutsideMustStayInTheModelsFolder) {
    sim->SetDataFileNameParam("../secret.dat");
    sim->SetDataFileNameParam("/etc/passwd");
    // Both names are refused without an error, and the default name stays. A relative name in a
    // subfolder is accepted.
    EXPECT_EQ(sim->GetDataFileName(), Sim::kStationFile);
    sim->SetDataFileNameParam("data/Stations.dat");
    EXPECT_EQ(sim->GetDataFileName(), "data/Stations.dat");
}

TEST_F(AutoWareHouseTest, ARereadHostKeepsItsTablesAndCountersButNotTheRunsAnnouncements) {
    // A host without links: its record alone.
    Sim* sim = Add(new Sim, "AUTO_WARE_HOUSE_00002");
    sim->AddGroupInfoCraneList("1CRANE101011");
    sim->AddGroupInfoStationList("1APP002001CONV0000121");
    sim->AddGroupInfoStationList("1APP002001CONV0000231");
    CShkoStation* station = sim->FindGroup(1)->FindStation("APP002001");
    station->m_bBusy = 1;
    sim->FindShkoConveyor(1, "APP002001", "CRANE101");
    sim->SetSlotStatus(2, 7, 4, 8, Sim::kSlotFilled);
    sim->SetSlotContents(2, 7, 4, "PALLET0000009", 12, 1);
    sim->SetBoxCount(5, 3);
    sim->SetConvCount(2, 1);
    sim->SetNykoDataFileName("other.dat");
    sim->GetWareHouseInfo().AddPalletEntry(1, CString(std::string(201, 'P').c_str()));
    std::unique_ptr<Sim> back = Reread(*sim);
    CShkoStation* read = back->FindGroup(1)->FindStation("APP002001");
    ASSERT_NE(read, nullptr);
    // Busy was 1 when the host was written: it belongs to the run, so a reread station starts
    // idle. The free places and the slots do come back.
    EXPECT_EQ(read->m_bBusy, 0);
    EXPECT_EQ(read->m_pCursor, nullptr);
    EXPECT_EQ(read->m_Conveyors.GetCount(), 2);
    EXPECT_EQ(read->FindConveyor("CONV00002")->m_nFreeCount, 3);
    EXPECT_EQ(back->FindGroup(1)->FindCrane("CRANE101")->m_nSide, 1);
    EXPECT_EQ(back->GetSlot(2, 7, 4)->m_strProductCode, "PALLET0000009");
    EXPECT_EQ(back->GetSlot(2, 7, 4)->m_nQuantity, 12);
    EXPECT_EQ(back->GetSlot(1, 6, 1)->m_nState, Sim::kSlotReserved);
    EXPECT_EQ(back->GetBoxCount(5), 3);
    EXPECT_EQ(back->GetConvCount(2), 1);
    EXPECT_EQ(back->GetWareHouseInfo().GetCount(), 0);
    EXPECT_EQ(back->GetNykoDataFileName(), Sim::kNykoDataFile);
    // The same bytes again.
    CArchive first, second;
    first.m_pDocument = second.m_pDocument = &doc;
    // Before the two records are compared, the original gets the values the reread host came back
    // with for the file name, the busy flag and the pallet entries. A difference would otherwise
    // come from data that is not meant to be kept.
    sim->SetNykoDataFileName(Sim::kNykoDataFile);
    read->m_bBusy = 0;
    sim->FindGroup(1)->FindStation("APP002001")->m_bBusy = 0;
    sim->GetWareHouseInfo().RemoveAll();
    sim->Serialize(first);
    back->Serialize(second);
    EXPECT_EQ(first.TakeBuffer(), second.TakeBuffer());
}

TEST_F(AutoWareHouseTest, ARecordWithAWrongCartonOrSlotCountIsRefused) {
    Sim* sim = Add(new Sim, "AUTO_WARE_HOUSE_00002");
    CArchive out;
    out.m_pDocument = &doc;
    sim->Serialize(out);
    const std::vector<uint8_t> bytes = out.TakeBuffer();
    // The tail of a fresh host: the carton count and four absent cartons, the slot count and 320
    // empty slots (presence, version, empty location, quantity, empty product, state), then the
    // two database ints.
    constexpr size_t kSlotBytes = 4 + 4 + 1 + 4 + 1 + 4;
    // Counted from the end: 8 bytes for the two ints, 320 * 18 = 5760 for the slots and 4 for the
    // count itself, 5772 in all. The carton count lies another 4 * 4 + 4 = 20 bytes before. A
    // change in the layout of a slot must be followed in kSlotBytes.
    const size_t slotCountAt = bytes.size() - 8 - 320 * kSlotBytes - 4;
    const size_t cartonCountAt = slotCountAt - 4 * 4 - 4;
    // 320 is 0x140, stored with the low byte first: 0x40, then 1. These checks prove that the
    // offsets hit the counts before any byte is damaged.
    ASSERT_EQ(bytes[slotCountAt], 0x40);
    ASSERT_EQ(bytes[slotCountAt + 1], 1);
    ASSERT_EQ(bytes[cartonCountAt], 4);
    // One carton too few, one too many, and 0x41 for 321 slots. A count that differs by one must
    // already stop the reading, since all that follows would be read from the wrong place.
    const std::pair<size_t, uint8_t> damages[] = {{cartonCountAt, 3}, {cartonCountAt, 5}, {slotCountAt, 0x41}};
    for (const auto& [at, value] : damages) {
        std::vector<uint8_t> damaged = bytes;
        damaged[at] = value;
        CArchive in(damaged);
        in.m_pDocument = &doc;
        // A new host for each damage, as the exception leaves the one before partly read.
        Sim back;
        EXPECT_THROW(back.Serialize(in), CArchiveException) << at << " " << int(value);
    }
}

TEST_F(AutoWareHouseTest, TheSheetOpensWithItsHeadingsAndUseOpensTheDatabaseAndRegistersTheAisle) {
    WriteFile("CraneInfo.dat", "1CRANE101011\n");
    // An empty file is enough for the database to be opened by its name.
    WriteFile("autowarehouse.mdb", "");
    ASSERT_EQ(sim->EditProperties(), 1);
    CGeneralDialog* sheet = sim->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sim->GetListHeading(0, 0), "位置");
    EXPECT_EQ(sim->GetListHeading(0, 1), "商品信息");
    EXPECT_EQ(sim->GetListHeading(1, 1), "个数");
    // A column beyond the last heading gives an empty text.
    EXPECT_EQ(sim->GetListHeading(1, 2), "");
    auto* stockPage = FindSheetPage<CZaikoMentePage>(sheet);
    ASSERT_NE(stockPage, nullptr);
    // Without the stock database no pallet is found.
    stockPage->m_strPalletID = "PAL001";
    stockPage->LookUpPallet();
    EXPECT_EQ(stockPage->m_bPalletChosen, 0);
    EXPECT_EQ(sheet->m_parameterPage.m_nSelect[2], 0);  // Line Status: On Line, the first choice
    EXPECT_EQ(sheet->m_parameterPage.m_nSelect[3], 1);  // Data Base: Not Use, the second
    // The choice is a position in the list, so 0 selects Use, while the host then stores 1 for it.
    sheet->m_parameterPage.m_nSelect[3] = 0;            // Use
    ASSERT_TRUE(sheet->PressApply());
    EXPECT_EQ(sim->GetUseDataBase(), 1);
    ASSERT_NE(sim->GetStockDatabase(), nullptr);
    // Starting from -1 shows that the call really writes a status, since the expected value is 0.
    int status = -1;
    EXPECT_TRUE(sim->GetStockDatabase()->GetLocationStatus("10110101", status));
    EXPECT_EQ(status, 0);
    // The first and the last cell of the aisle are asked for: bank 1, bay 1, level 1 and bank 2,
    // bay 16, level 10.
    EXPECT_TRUE(sim->GetStockDatabase()->GetLocationStatus("10121610", status));
    // With it, a pallet the database does not hold is still not found.
    stockPage->LookUpPallet();
    EXPECT_EQ(stockPage->m_bPalletChosen, 0);
    sim->DestroyProperties();
}

}  // namespace
