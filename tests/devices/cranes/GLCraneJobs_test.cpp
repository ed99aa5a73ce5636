// Which work message the crane starts next and what starting it sets up: alternation of storing
// and retrieval, the timed power-off, dropped storing messages, exits by rotation, attaching
// sections beside the racks, and retrievals rebuilt from the automated-warehouse host's stock.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CraneRunSupport.h"
#include "common/CraneFlowModel.h"
#include "devices/buffers/GLAutoWareHouseSIM.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/general/GLPowerControler.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLPalletOfBara.h"

namespace {

// Shorthand for the shared message builder. In these tests type 2 stores and type 0 retrieves a
// named pallet. Types 3 and 6 give an empty pallet name and find the load by its cell: 3 leaves by
// the exit whose turn it is, 6 through a linked section.
std::unique_ptr<CMessage> Work(int type, const char* pallet, int bank = 0, int bay = 0, int level = 0) {
    return CraneWorkMessage(type, pallet, bank, bay, level);
}

// A host whose stock confirms the location (or not) with the labels given.
class CraneJobsTest : public CraneRunTest {};

}  // namespace

// The storing message is queued first yet comes out second, so the turn, not the place in the
// queue, decides between the two kinds. Within one kind the order of arrival holds: R1 leaves
// before R2.
TEST_F(CraneJobsTest, AlternationServesARetrievalFirstThenTheStoringMessage) {
    crane->SetSelectionLogic(1);
    for (const char* name : {"S", "R1", "R2"}) {
        const bool storing = name[0] == 'S';
        auto m = Work(storing ? 2 : 0, name);
        crane->AddJob(std::move(m));
    }
    std::vector<std::string> order;
    std::vector<int> modes;
    // Each take removes a message from the queue and hands it over, so the loop ends on the null
    // returned once nothing is left. The mode is read after the take because it then tells whose
    // turn is next: 1 for storing, 2 for retrieval.
    while (auto m = crane->TakeNextWork()) {
        order.push_back(m->GetString("m_strPalletName").str());
        modes.push_back(crane->GetWorkSelectionMode());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"R1", "S", "R2"}));
    // After R1 a storing turn, after S a retrieval turn, and R2 (no storing left) keeps the turn clear.
    EXPECT_EQ(modes, (std::vector<int>{1, 2, 1}));
}

// No power controller is linked here, so this covers the waiting alone. The test further down with
// a controller on a channel covers the switching of the power flag.
TEST_F(CraneJobsTest, APowerOffMessageIdlesTheCraneForItsTimeThenStartsAsUsual) {
    auto* exit = new CGLConveyer(0.0f, 0.0f, -1.0f, "CONVEYER_00001", 1, &doc);
    doc.AddElement(exit, TRUE);
    // The null leaves the input side of station 1 empty; the conveyor is its output, which the
    // retrieval needs as its exit.
    crane->SetIOSection(1, nullptr, exit);
    Store("PALLET_A", 1, 3, 2);
    Start();
    auto m = Work(0, "PALLET_A", 1, 3, 2);
    m->SetFloat("m_fPowerOffTimer", 20.0f);
    crane->AddJob(std::move(m));
    // Running for exactly the timer's 20 seconds must not start the crane yet. The message is
    // still in the work list at that point, so a waiting message counts as queued work and not as
    // the running job.
    Run(20.0);
    EXPECT_EQ(Count(" Crane Start."), 0);
    EXPECT_EQ(crane->GetWorkList().GetCount(), 1);
    Run(1.0);
    // The start comes a sixteenth of a second after the 20 seconds are up. Sixteenths are exact in
    // binary, so the time can be compared as a double without a tolerance.
    EXPECT_DOUBLE_EQ(TimeOf(" Crane Start."), 20.0625);
    EXPECT_EQ(crane->GetJobState(), 1);
}

// Separates two kinds of unusable location. One outside the rack can never become valid and its
// message is removed with an error in the log; an occupied one may become free, so its message
// stays queued.
TEST_F(CraneJobsTest, AStoringMessageWithAnInvalidLocationIsDroppedOnlyWhenItCanNeverStart) {
    crane->SetStorageLogic(2);
    crane->SetReassignLocation(0);
    Store("OCCUPANT", 1, 2, 3);
    auto storing = [](const char* pallet, int bank, int bay, int level) {
        // The message is built without a location and the three numbers are written into it
        // afterwards, so each call below chooses its own target cell.
        auto m = Work(2, pallet);
        m->SetInt("m_nBank", bank), m->SetInt("m_nBay", bay), m->SetInt("m_nLevel", level);
        return m;
    };
    KeepLogLines();
    crane->AddJob(storing("P0", 0, 0, 0));     // never valid: dropped
    crane->AddJob(storing("P1", 1, 2, 3));     // occupied: waits
    crane->AddJob(storing("P2", 1, 99, 1));    // outside the rack: dropped
    // One call goes through the whole queue: it drops P0, steps over P1, drops P2 and returns null
    // because nothing can start. A message that has to wait does not stop those behind it from
    // being examined.
    EXPECT_EQ(crane->TakeNextWork(), nullptr);
    ASSERT_EQ(crane->GetWorkList().GetCount(), 1);
    EXPECT_EQ(static_cast<CMessage*>(crane->GetWorkList().GetHead())->GetString("m_strPalletName"), "P1");
    // The log entry names the refused location as two-digit bank, bay and level, so 0-0-0 reads
    // 00-00-00 and 1-99-1 reads 01-99-01. That tells the two drops apart and shows each was logged
    // once.
    EXPECT_EQ(Count("CRANE_00001,无效的入库位置。\nCRANE_00001:00-00-00"), 1);
    EXPECT_EQ(Count("CRANE_00001,无效的入库位置。\nCRANE_00001:01-99-01"), 1);
    EXPECT_EQ(LevelAndKindOf("无效的入库位置。"), "E,ADD_ELEMENT");

    // With reassignment the occupied cell's pallet gets a free cell (and the named pallet it).
    CGLPallet* p1 = AddPalletToDocument(doc, "P1", 1, 2, 3);
    // P1's message is still queued from the step above and is not added again. Changing this one
    // setting is enough to make the same message startable on the next call.
    crane->SetReassignLocation(1);
    auto taken = crane->TakeNextWork();
    ASSERT_NE(taken, nullptr);
    // The pallet was created at 1-2-3, where OCCUPANT stands. A usable cell here therefore means
    // that taking the message rewrote the pallet's own bank, bay and level.
    EXPECT_TRUE(crane->IsCellUsable(p1->GetBank(), p1->GetBay(), p1->GetLevel()));
}

// The turn passes through the numbered output conveyors first, then through the linked sections
// that are set to output, and then wraps round to the first conveyor. IOSECTION_00002 is set to
// input and gets no turn.
TEST_F(CraneJobsTest, AnyExitRetrievalsRotateOverTheOutputSectionsAndOutputInOutSections) {
    auto* out1 = new CGLConveyer(0.0f, 0.0f, -1.0f, "CONVEYER_00001", 1, &doc);
    auto* out2 = new CGLConveyer(0.0f, 0.0f, -3.0f, "CONVEYER_00002", 2, &doc);
    doc.AddElement(out1, TRUE);
    doc.AddElement(out2, TRUE);
    crane->SetIOSection(1, nullptr, out1);
    crane->SetIOSection(2, nullptr, out2);
    AddSection("IOSECTION_00001", 1);
    AddSection("IOSECTION_00002", 0);
    AddSection("IOSECTION_00003", 1);
    // Each of the five retrievals below empties a different bay, so every start finds a stored
    // pallet.
    for (int bay = 1; bay <= 5; ++bay) Store(("P" + std::to_string(bay)).c_str(), 1, bay, 1);

    CString peeked;
    EXPECT_TRUE(crane->TakeNextExitName(peeked));
    EXPECT_EQ(peeked, "CONVEYER_00001");
    EXPECT_EQ(crane->GetExitCounter(), 0);  // a look does not use the turn up

    // The job state tells the two kinds of exit apart: 1 for a conveyor, 13 for a linked section.
    // Conveyor exits count from 1 and sections from 0, so exit 1 means CONVEYER_00001 with state 1
    // but the second output section with state 13.
    const struct { int exit, state; } expected[] = {{1, 1}, {2, 1}, {0, 13}, {1, 13}, {1, 1}};
    int bay = 0;
    for (const auto& e : expected) {
        auto m = Work(3, "", 1, ++bay, 1);
        ASSERT_TRUE(crane->StartJob(m)) << bay;
        EXPECT_EQ(crane->GetExitNo(), e.exit) << bay;
        EXPECT_EQ(crane->GetJobState(), e.state) << bay;
        // The job is ended before the next start so that each message meets a crane with no job
        // running and the turn is the one thing that changes.
        crane->EndJob(0);
    }
}

// Sections fill the table column by column, row 0 before row 1. The section with index i lands in
// row i % 2 and column i / 2: index 1 goes to row 1, column 0, and index 10 to row 0, column 5.
TEST_F(CraneJobsTest, SectionsAttachColumnByColumnAtTheFloorHeightsAndAboveThem) {
    doc.SetFloorCount(4);
    for (int i = 0; i < 4; ++i) doc.SetFloorElevation(i, 3.0 * i);
    std::vector<std::unique_ptr<CGLIOSection2>> sections;
    // The vector keeps ownership and the crane gets a bare pointer. The section is pushed before
    // the crane answers, so a refused one still takes up an index in the vector.
    auto attach = [&] {
        sections.push_back(std::make_unique<CGLIOSection2>());
        return crane->AddInputSection(sections.back().get());
    };
    // Twenty sections fill the table at its initial size of 2 rows by 10 columns.
    for (int i = 1; i <= 20; ++i) ASSERT_EQ(attach(), 1) << i;
    EXPECT_EQ(crane->GetInputSectionAt(1, 0), sections[1].get());
    CGLIOSection2* eleventh = sections[10].get();
    EXPECT_EQ(crane->GetInputSectionAt(0, 5), eleventh);
    // The four floors put columns 0 to 3 at heights 0, 3, 6 and 9. Above the top floor each column
    // adds 2.5, so column 5 is at 9 + 2 * 2.5 = 14 and column 11 at 9 + 8 * 2.5 = 29.
    EXPECT_FLOAT_EQ(eleventh->GetY(), 14.0f);
    EXPECT_FLOAT_EQ(eleventh->GetX(), 1.3f);
    EXPECT_FLOAT_EQ(eleventh->GetZ(), 0.8f);
    // The two rows stand at opposite ends along Z: row 0 at 0.8 and row 1 at -11.8.
    EXPECT_FLOAT_EQ(sections[1]->GetZ(), -(10 * 1.1f) - 0.8f);
    // The table is full, so the 21st section is refused with 0. It stays in the vector as index
    // 20, which shifts the indices used below by one.
    EXPECT_EQ(attach(), 0);

    // Enlarging the table keeps the sections already attached, and filling goes on at column 10.
    // Indices 21 and 22 take its two rows and index 23 opens column 11.
    crane->SetSectionTableSize(2, 12);
    EXPECT_EQ(attach(), 1);
    EXPECT_EQ(attach(), 1);
    EXPECT_EQ(attach(), 1);  // the 23rd attached, in the twelfth column
    EXPECT_EQ(crane->GetInputSectionAt(0, 11), sections[23].get());
    EXPECT_FLOAT_EQ(sections[23]->GetY(), 29.0f);
    // The sections die with the local vector at the end of the test, while the crane belongs to
    // the fixture and lives longer. Clearing the table keeps it from holding pointers to destroyed
    // sections.
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 12; ++column) crane->SetInputSectionAt(row, column, nullptr);
}

// The host decides what the cell really holds. Whichever way it answers, the pallet the model had
// there is thrown away: a refusal leaves the cell empty, a confirmation puts a newly built pallet
// in its place.
TEST_F(CraneJobsTest, TheHostRebuildsTheCellsPalletOrTheStartIsDroppedWhenItDoesNotConfirm) {
    StockHost host5;
    crane->AddControlLink2("ControlConnect5", &host5);
    AddSection("IOSECTION_00001", 1);
    CGLPallet* old = Store("OLD", 2, 4, 2);
    crane->SetGroupNo(3);

    host5.confirm = 0;
    auto refused = Work(6, "", 2, 4, 2);
    // StartJob takes the message by reference and resets it when it drops the job, so the caller
    // can tell a drop from a wait. OLD is gone after this call, and its pointer must not be
    // followed any more.
    EXPECT_FALSE(crane->StartJob(refused));
    EXPECT_EQ(refused, nullptr);  // dropped, not kept to be asked again
    EXPECT_EQ(Count("CRANE_00001 Location Not Confirmed -02-04-02 at GET_ELEMENT_FROM_RACK_TO_IOSECTION"), 1);
    EXPECT_EQ(crane->GetCellLoad(2, 4, 2), nullptr);
    EXPECT_EQ(doc.FindElementByName("OLD"), nullptr);
    (void)old;

    host5.confirm = 1;
    // Each label is a comma-separated line: the first field becomes the carton's load text and the
    // third its item count, so "A100,first,12" gives a carton A100 with 12 items.
    host5.labels = {"A100,first,12", "B200,second,7"};
    auto confirmed = Work(6, "", 2, 4, 2);
    confirmed->SetString("m_strBarcode", "BC1");
    confirmed->SetString("m_strGroup", "G2");
    ASSERT_TRUE(crane->StartJob(confirmed));
    auto* pallet = dynamic_cast<CGLPalletOfBara*>(crane->GetCellLoad(2, 4, 2));
    ASSERT_NE(pallet, nullptr);
    EXPECT_FLOAT_EQ(pallet->GetLength(), 2.0f);
    EXPECT_FLOAT_EQ(pallet->GetWidth(), 2.4f);
    EXPECT_FLOAT_EQ(pallet->GetHeight(), 1.6f);
    int group = 0;
    pallet->GetGroupNumber(group);
    // The group number comes from the crane, set to 3 above, while the group text and the barcode
    // come from the message.
    EXPECT_EQ(group, 3);
    EXPECT_EQ(pallet->GetGroupText(), "G2");
    EXPECT_EQ(pallet->GetName().Left(15), "PALLET_OF_BARA_");
    EXPECT_EQ(pallet->GetBarcode(), "BC1");
    EXPECT_EQ(crane->GetJobPallet(), pallet);
    EXPECT_EQ(crane->GetJobState(), 13);
    std::vector<std::pair<std::string, int>> cartons;
    // Both child lists are searched in turn, and children of other types are skipped. The cartons
    // are compared as a sequence, so they must also come in the order of the host's labels.
    for (CObList* list : {pallet->GetChildList(), pallet->GetChildList2()})
        for (CObject* o : *list)
            if (auto* carton = dynamic_cast<CGLBoxOfCarton*>(o)) {
                EXPECT_EQ(carton->GetName().Left(14), "BOX_OF_CARTON_");
                cartons.emplace_back(carton->GetLoadText().str(), carton->GetItemCount());
                // An outer case of a fifth of the pallet (length from its width, width from its
                // length), one piece a pack, in the crane's group, with no ticket.
                EXPECT_EQ(carton->GetPackUnitText(), "OUTER");
                // With a pallet of 2.0 by 2.4 by 1.6, a carton measures 0.48 long, 0.40 wide and
                // 0.32 high.
                EXPECT_FLOAT_EQ(carton->GetLength(), 0.2f * 2.4f);
                EXPECT_FLOAT_EQ(carton->GetHeight(), 0.2f * 1.6f);
                EXPECT_FLOAT_EQ(carton->GetWidth(), 0.2f * 2.0f);
                float l = 0, w = 0, h = 0;
                carton->GetBaraSize(&l, &w, &h);
                EXPECT_FLOAT_EQ(l, 0.2f * 2.4f);
                EXPECT_FLOAT_EQ(w, 0.2f * 2.0f);
                EXPECT_FLOAT_EQ(h, 0.2f * 1.6f);
                EXPECT_EQ(carton->GetInnerPieces(), 1);
                EXPECT_EQ(carton->GetInnersPerOuter(), 1);
                int cartonGroup = 0;
                carton->GetGroupNumber(&cartonGroup);
                EXPECT_EQ(cartonGroup, 3);
                EXPECT_EQ(carton->GetCartonText(), "");
                // Cartons take the crane's own barcode, not the BC1 that the message gave to the
                // pallet.
                EXPECT_EQ(carton->GetBarcode(), crane->GetBarcode());
            }
    EXPECT_EQ(cartons, (std::vector<std::pair<std::string, int>>{{"A100", 12}, {"B200", 7}}));
    crane->EndJob(0);
    crane->SetJobPallet(nullptr);
    // The host is a local object, so the crane's link to it is taken away before it goes out of
    // scope.
    crane->RemoveControlLink2(&host5);
}

// GetConnectionKind describes a link as owner, kind and index, and NotifyConnection takes the same
// three values to restore it. The index is the section's position in the linked list, counted from
// 0.
TEST_F(CraneJobsTest, LinkedSectionsAreConnectionsOfKind1AtTheirPlaceInTheList) {
    CGLIOSection2* first = AddSection("IOSECTION_00001", 0);
    CGLIOSection2* second = AddSection("IOSECTION_00002", 1);
    int owner = -1, kind = -1, index = -1, sub = 0;
    double value = 0.0;
    ASSERT_TRUE(crane->GetConnectionKind(second, &owner, &kind, &index, &sub, &value, nullptr));
    EXPECT_EQ(owner, 0);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(index, 1);
    crane->GetIOSections().RemoveValue(second);
    // The section had been last. Restoring it with index 0 puts it in front of the other one,
    // which shows that the index is obeyed and the section is not simply appended.
    EXPECT_TRUE(crane->NotifyConnection(second, 0, 1, 0, 0, 0.0, nullptr));
    EXPECT_EQ(crane->GetIOSections().GetHead(), second);
    EXPECT_EQ(crane->GetIOSections().GetTail(), first);
    EXPECT_TRUE(crane->NotifyConnection(second, 0, 1, 5, 0, 0.0, nullptr));  // already there: kept once
    EXPECT_EQ(crane->GetIOSections().GetCount(), 2);
    // Another kind, or another owner on the next line, is not a section link, so the crane answers
    // false.
    EXPECT_FALSE(crane->NotifyConnection(second, 0, 2, 0, 0, 0.0, nullptr));
    EXPECT_FALSE(crane->NotifyConnection(second, 1, 1, 0, 0, 0.0, nullptr));
}

// The crane does not cut its own power alone: the controller switches a whole channel, so the
// neighbour on the same port loses and regains power with it.
TEST_F(CraneJobsTest, ATimedPowerOffSwitchesTheCranesPowerChannelOffAndOnAgain) {
    auto* exit = new CGLConveyer(0.0f, 0.0f, -1.0f, "CONVEYER_00001", 1, &doc);
    doc.AddElement(exit, TRUE);
    crane->SetIOSection(1, nullptr, exit);
    auto* neighbour = new CGLConveyer(0.0f, 0.0f, -5.0f, "CONVEYER_00002", 2, &doc);
    doc.AddElement(neighbour, TRUE);
    auto* controller = new CGLPowerControler;
    controller->SetDeviceNameEx("POWER_CONTROLLER_00001", FALSE);
    controller->SetDocument(&doc);
    doc.AddElement(controller, TRUE);
    // The casts give both entries of the braced list the same type, which the loop needs. Each
    // device is linked in both directions under the port name of channel 1.
    for (CGLElement* device : {static_cast<CGLElement*>(crane), static_cast<CGLElement*>(neighbour)}) {
        const CString port = CGLPowerControler::ChannelPortName(1);
        controller->AddControlLink1(port, device);
        device->AddControlLink2(port, controller);
    }
    Store("PALLET_A", 1, 3, 2);
    Start();
    auto m = Work(0, "PALLET_A", 1, 3, 2);
    m->SetFloat("m_fPowerOffTimer", 30.0f);
    crane->AddJob(std::move(m));
    Run(1.0);
    EXPECT_FALSE(crane->GetPower());
    EXPECT_FALSE(neighbour->GetPower());
    // The clock now stands at 30 seconds, the full timer, and the power is still off. It returns
    // together with the start a sixteenth of a second later.
    Run(29.0);
    EXPECT_EQ(Count(" Crane Start."), 0);
    EXPECT_FALSE(neighbour->GetPower());
    Run(1.0);
    EXPECT_TRUE(crane->GetPower());
    EXPECT_TRUE(neighbour->GetPower());
    EXPECT_DOUBLE_EQ(TimeOf(" Crane Start."), 30.0625);
    EXPECT_EQ(crane->GetJobState(), 1);
    controller->RemoveControlLink1(crane);
    crane->RemoveControlLink2(controller);
}

// The timer is driven by hand here, without the work queue. StepPowerOff answers true while time
// remains: 1 of 5 seconds leaves it waiting, and a further 5 overrun the end and give false.
TEST_F(CraneJobsTest, WithoutAPowerControllerATimedPowerOffLeavesThePowerFlagAlone) {
    Store("PALLET_A", 1, 3, 2);
    auto m = Work(0, "PALLET_A", 1, 3, 2);
    m->SetFloat("m_fPowerOffTimer", 5.0f);
    ASSERT_TRUE(crane->StartPowerOffTimer(*m));
    EXPECT_TRUE(crane->GetPower());
    EXPECT_TRUE(crane->StepPowerOff(1.0f));
    EXPECT_FALSE(crane->StepPowerOff(5.0f));
    EXPECT_TRUE(crane->GetPower());
}

// A load on the section or the wrong direction makes the message wait; in none of the cases is it
// marked for dropping. The timeout clock is started in one case alone, an empty section still set
// to input.
TEST_F(CraneJobsTest, AnAutomaticSectionThatWantsNoDeliveryHoldsBackAnIOSectionRetrieval) {
    struct Case {
        int direction;
        bool loaded;
        bool startable;
        bool timeoutStarted;
    };
    const Case cases[] = {
        {0, false, false, true},   // input: asked to turn round, the message waits
        {1, false, true, false},   // output and empty
        {1, true, false, false},   // a load still on it
        {0, true, false, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        CString name;
        // The counter is raised inside this call, so the section numbers run from 1 while the
        // trace above shows one less.
        name.Format("IOSECTION_%05d", ++n);
        CGLIOSection2* section = AddSection(name.c_str(), c.direction);
        section->SetMode(2);
        // The direction is set again after the mode, so the case's value is the last one written
        // before the check.
        section->SetDirection(c.direction);
        section->SetInputPriority(-1);
        // The clock is stopped first, so that finding it running afterwards can be put down to the
        // check itself.
        section->GetTimeoutClock().Stop();
        if (c.loaded) {
            CGLPallet* load = AddPalletToDocument(doc, ("ON_" + std::to_string(n)).c_str(), 1, 1, 1);
            load->SetParent(section);
            section->GetChildList()->AddTail(load);
        }
        auto m = Work(6, "", 1, 3, 2);
        m->SetString("m_strIOSecitionName", name);
        bool drop = false;
        EXPECT_EQ(crane->CheckWorkMessage(*m, drop), c.startable);
        EXPECT_FALSE(drop);
        EXPECT_EQ(section->GetTimeoutClock().m_bRunning != 0, c.timeoutStarted);
        // A section that takes deliveries whatever its priority: only its loads count.
        section->SetInputPriority(0);
        section->GetTimeoutClock().Stop();
        // With priority 0 the direction no longer matters: the first case, an empty input section,
        // becomes startable, and the two loaded ones still wait.
        EXPECT_EQ(crane->CheckWorkMessage(*m, drop), !c.loaded);
    }
}

// The message carries SeqID S7 in both cases, but the pallet receives it with purpose 2 and stays
// without it with purpose 1. The batch is passed on in both.
TEST_F(CraneJobsTest, AnIOSectionRetrievalCarriesTheOrdersSequenceAndDepalletizeCountToThePallet) {
    AddSection("IOSECTION_00001", 1);
    struct Case {
        int purpose;
        const char* seq;
        int count;
    } cases[] = {{2, "S7", 4}, {1, "", 0}};
    int bay = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.purpose);
        CGLPallet* pallet = Store(("P" + std::to_string(bay)).c_str(), 1, bay, 1);
        auto m = Work(6, "", 1, bay, 1);
        m->SetString("m_strIOSecitionName", "IOSECTION_00001");
        m->SetInt("m_nPurpose", c.purpose);
        m->SetString("SeqID", "S7");
        m->SetString("BatchID", "B1");
        m->SetInt("m_nDepalltizeCount", c.count);
        ASSERT_TRUE(crane->StartJob(m));
        EXPECT_EQ(pallet->GetSeqId(), CString(c.seq));
        EXPECT_EQ(pallet->GetDepalletizeCount(), c.count);
        // Two similar getters hold different things: GetSeqId returns the message's SeqID,
        // GetSequenceId its BatchID.
        EXPECT_EQ(pallet->GetSequenceId(), CString("B1"));
        crane->EndJob(0);
        crane->SetJobPallet(nullptr);
        ++bay;
    }
}
