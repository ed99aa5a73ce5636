// The second palletizing station: the entry arrow's making and aiming, the ready state that the
// arrow reports, cases one per process time, completion by count and marks, the time-out, the
// queue of pallets, records, settings keys, parameters and sheet, and the add-device rows of the
// stations with arrows.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/DocTestSupport.h"
#include "common/FileBytes.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "core/doc/PlacementStagger.h"
#include "devices/conveyors/sections/InOutSectionTestSupport.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/stations/GLDePalletizingStation2.h"
#include "devices/stations/GLEntryPalletizeStation.h"
#include "devices/stations/GLPalletizingStation2.h"
#include "devices/stations/PalletStationTestSupport.h"
#include "devices/storage/GLEditLocationArrow.h"
#include "fw/Archive.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "logic/jobs/GLJobManager.h"
#include "logic/jobs/JobInfo.h"
#include "propsheet/GeneralDialog.h"

namespace {

using Receiver = RoomReceiver;
using RecordingManager = RecordingJobManager;

// The numbers are chosen for exact counting. A sub-step of 0.0625 s at speed 0.5 moves a pallet
// 0.03125, so the middle of the 2.0 long station is reached after 32 sub-steps, and the process
// time of 1.5 s lasts 24. These are exact binary fractions, so no rounding drift shifts the
// expected step.
class Palletizing2Test : public InOutSectionFixture {
protected:
    void SetUp() override {
        InOutSectionFixture::SetUp();
        station = Add(new CGLPalletizingStation2, "PALLETIZING_STATION_00001");
        // Called by hand because the tests need the entry arrow. A station that is only
        // constructed, as in the record test, has none.
        station->AfterCreate();
        station->SetSpeed(0.5f);
        station->SetProcessTime(1.5f);
        next = Add(new Receiver, "NEXT");
        station->SetNextDevice(next);
        manager = Add(new RecordingManager, "JM");
        station->AddControlLink1("JobRequestConnect1", manager);
    }
    CGLPallet* NewPallet(const char* name, float length = 0.4f) { return NewLoad<CGLPallet>(name, length, 0.3f, 0.2f); }
    void Step(int n) {
        for (int i = 0; i < n; ++i) station->UpdateStep(0.0625f, FALSE, nullptr);
    }
    // Offers a case to the arrow in every step; answers the steps (counted from 1) that took one.
    std::vector<int> OfferCases(int steps, int* made) {
        std::vector<int> taken;
        CGLBox* pending = nullptr;
        // The step comes before the offer, so the answer i means that i sub-steps had run when the
        // case was taken. A refused case stays pending and is offered again, so no new load is
        // made until the old one has gone.
        for (int i = 1; i <= steps; ++i) {
            Step(1);
            // The counter lives with the caller, so case names stay unique if the helper is called
            // more than once on the same document.
            if (!pending) pending = NewLoad(FormatString("CASE_%d", ++*made).c_str(), 0.1f, 0.1f, 0.1f);
            if (station->GetArrow()->AcceptLoad(pending)) {
                taken.push_back(i);
                pending = nullptr;
            }
        }
        return taken;
    }

    CGLPalletizingStation2* station = nullptr;
    Receiver* next = nullptr;
    RecordingManager* manager = nullptr;
};

}  // namespace

TEST_F(Palletizing2Test, TheEntryArrowIsMadeAimedAndMadeAgain) {
    CGLEditLocationArrow* arrow = station->GetArrow();
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->GetName().Left(14), "EDIT_IN_ARROW_");
    EXPECT_EQ(arrow->GetParent(), station);
    EXPECT_TRUE(doc.IsInModel(arrow));
    EXPECT_FLOAT_EQ(arrow->GetZ(), 0.5f);
    EXPECT_FLOAT_EQ(arrow->GetY(), station->GetHeight());
    EXPECT_FLOAT_EQ(arrow->GetYRotation(), 90.0f);
    EXPECT_EQ(arrow->GetContextMenuIndex(), 140);
    EXPECT_FLOAT_EQ(arrow->GetColor1Blue(), 0.8f);
    EXPECT_FLOAT_EQ(arrow->GetColor1Green(), 0.2f);
    struct Place {
        float x, z, rotation;
    };
    // 135 and 0 degrees; on the origin the last rotation is kept.
    for (const Place& p : {Place{1.0f, 1.0f, 135.0f}, Place{-1.0f, 0.0f, 0.0f}, Place{0.0f, 0.0f, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.z);
        // The height 3.0 is deliberately wrong. Drawing the arrow turns it towards the station and
        // also puts it back to the station's height, so a position given by the user counts only
        // in x and z.
        arrow->SetPosition(p.x, 3.0f, p.z);
        arrow->Draw(nullptr, 0, 1);
        EXPECT_FLOAT_EQ(arrow->GetYRotation(), p.rotation);
        EXPECT_FLOAT_EQ(arrow->GetY(), station->GetHeight());
    }
    // Removing the arrow must clear the station's pointer to it, or later steps would use a
    // deleted element. Reset then makes a new arrow.
    doc.RemoveElement(arrow, TRUE);
    EXPECT_EQ(station->GetArrow(), nullptr);
    station->Reset();
    ASSERT_NE(station->GetArrow(), nullptr);
}

// At 1/16 s a process time of 1.5 s is 24 sub-steps: the arrow reports room only once the pallet
// has stood in the middle that long, and takes back-to-back cases one per 24 sub-steps.
TEST_F(Palletizing2Test, CasesOnePerProcessTimeAfterThePalletStoodForIt) {
    CGLPallet* pallet = NewPallet("P1");
    ASSERT_TRUE(station->AcceptLoad(pallet));
    CGLEditLocationArrow* arrow = station->GetArrow();
    EXPECT_FLOAT_EQ(arrow->GetEntrySpace(nullptr, nullptr), 0.0f);
    // Sub-steps 32 to 55 are the 24 of the process time. After 54 the pallet stands in the middle
    // but is one sub-step short, so the arrow still reports no room, and the next single step
    // makes the station ready.
    Step(32 + 22);  // in the middle from sub-step 32 on
    EXPECT_FLOAT_EQ(pallet->GetX(), 1.0f);
    EXPECT_FLOAT_EQ(arrow->GetEntrySpace(nullptr, nullptr), 0.0f);
    // The refused case must leave no trace: the load count of 3 further down would be 4 if it had
    // been placed.
    EXPECT_EQ(arrow->AcceptLoad(NewLoad("EARLY", 0.1f, 0.1f, 0.1f)), 0) << "not ready: refused";
    Step(1);
    EXPECT_EQ(station->IsReady(), 1);
    EXPECT_EQ(station->GetWaitingPallet(), pallet);
    // Once ready, the arrow has no figure of its own and passes on the entry space of the waiting
    // pallet.
    EXPECT_FLOAT_EQ(arrow->GetEntrySpace(nullptr, nullptr), pallet->GetEntrySpace(nullptr, nullptr));
    int made = 0;
    // The station is ready at the start, so the first offer succeeds. Each accepted case starts
    // the process time again: 1 + 24 = 25 and 25 + 24 = 49, while the next would be 73, beyond the
    // 60 steps.
    EXPECT_EQ(OfferCases(60, &made), (std::vector<int>{1, 25, 49}));
    EXPECT_EQ(pallet->GetLoadCount(), 3);
    EXPECT_TRUE(manager->requests.empty());

    // A case with the pallet-end mark completes the pallet: job request, then it runs on.
    Step(24);
    auto* last = NewLoad("LAST", 0.1f, 0.1f, 0.1f);
    // This mark on the case, and not a count, is what ends the pallet here. The request and the
    // pallet's finished flag are both there right after AcceptLoad, without another step.
    last->SetPickState(1);
    ASSERT_TRUE(arrow->AcceptLoad(last));
    ASSERT_EQ(manager->requests.size(), 1u);
    EXPECT_EQ(manager->requests[0]->m_strRequestDeviceName, station->GetName());
    EXPECT_EQ(pallet->GetPurpose(), 1);
    // From the middle to the end is 1.0, which is 32 sub-steps at this speed. 40 leave a margin
    // for the hand-over.
    Step(40);
    EXPECT_EQ(next->taken, std::vector<CGLElement*>{pallet});
    EXPECT_EQ(station->GetWaitingPallet(), nullptr);
}

// Count 3 (default mode 1): which case completes the pallet, what the pallet and that case carry
// then, and that the count starts again for the next pallet.
TEST_F(Palletizing2Test, CountedCasesCompleteByCountAndMarks) {
    struct Row {
        const char* what;
        int mode, batchAt, palletEndAt;  // case number with the mark, 0 none
        int completesAt;
        int palletBatchMark;
    };
    const Row rows[] = {
        {"no marks", 1, 0, 0, 3, 0},          {"batch end, mode 1", 1, 2, 0, 2, 0}, {"batch end, mode 2", 2, 2, 0, 2, 1},
        {"batch end, mode 0", 0, 2, 0, 3, 0}, {"pallet end, mode 0", 0, 0, 1, 1, 0},
    };
    // The count stays at 3 for all the rows, so a row that completes at case 1 or 2 was ended by a
    // mark.
    station->SetPalletizeCount(3);
    CGLEditLocationArrow* arrow = station->GetArrow();
    int n = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        station->SetLastGoodsMode(r.mode);
        CGLPallet* pallet = NewPallet(FormatString("PAL_%d", ++n).c_str());
        pallet->SetPickState(1);  // the pallet's own pallet-end mark is cleared on completion
        ASSERT_TRUE(station->AcceptLoad(pallet));
        // The manager's list grows over the rows, so the single request per pallet is checked
        // against the size taken here.
        const size_t requests = manager->requests.size();
        int completedAt = 0;
        std::vector<CGLBoxOfCarton*> cases;
        for (int i = 1; i <= 3 && !completedAt; ++i) {
            // Waits for the station to be ready before each case. The bound of 200 turns a station
            // that never gets ready into a failed test instead of an endless loop.
            for (int s = 0; s < 200 && !station->IsReady(); ++s) Step(1);
            auto* c = NewLoad<CGLBoxOfCarton>(FormatString("CASE_%d_%d", n, i).c_str(), 0.1f, 0.1f, 0.1f);
            // Case numbers start at 1, so the 0 in a row never matches and leaves all of its cases
            // unmarked.
            c->SetBatchLast(i == r.batchAt);
            c->SetPickState(i == r.palletEndAt);
            ASSERT_EQ(arrow->AcceptLoad(c), 1) << i;
            cases.push_back(c);
            // The finished flag on the pallet shows which case completed it. At that moment the
            // placed count must already be back at 0; up to then it follows the case number.
            if (pallet->GetPurpose()) completedAt = i;
            EXPECT_EQ(station->GetPlacedCount(), completedAt ? 0 : i);
        }
        // Two rows show how the marks differ in mode 0: the batch-end mark on case 2 is ignored,
        // so the count completes at 3, but the pallet-end mark on case 1 still completes at once.
        EXPECT_EQ(completedAt, r.completesAt);
        EXPECT_EQ(pallet->GetLoadCount(), r.completesAt);
        // The batch-end mark moves from the case to the pallet in mode 2 only. In mode 1 it
        // completes the pallet as well, but the pallet does not carry it on.
        EXPECT_EQ(pallet->IsBatchLast(), r.palletBatchMark);
        EXPECT_EQ(pallet->GetPickState(), 0);
        EXPECT_EQ(cases.back()->IsBatchLast(), 0) << "the completing case's marks are cleared";
        EXPECT_EQ(cases.back()->GetPickState(), 0);
        ASSERT_EQ(manager->requests.size(), requests + 1) << "one job request";
        EXPECT_EQ(manager->requests.back()->m_strRequestDeviceName, station->GetName());
        EXPECT_EQ(arrow->AcceptLoad(NewLoad(FormatString("AFTER_%d", n).c_str(), 0.1f, 0.1f, 0.1f)), 0)
            << "a completed pallet takes no more cases";
        // Lets the finished pallet leave before the next row, whose pallet has to reach the middle
        // of the same station.
        Step(40);
        ASSERT_FALSE(next->taken.empty());
        EXPECT_EQ(next->taken.back(), pallet) << "it ran on to the next device";
    }
}

// Count 0: cases go on until no place holder is left on the pallet with the row arrangement on;
// the case that fills it completes the pallet, which then runs on.
TEST_F(Palletizing2Test, CountZeroCompletesThePalletOnceItIsFull) {
    station->SetPalletizeCount(0);
    CGLPallet* pallet = NewPallet("P1");
    pallet->SetLimited(1);
    ASSERT_TRUE(station->AcceptLoad(pallet));
    CGLEditLocationArrow* arrow = station->GetArrow();
    int i = 0;
    bool fullBefore = false;
    // The pallet decides how many cases fit, so the loop ends on its finished flag. The bound of
    // 50 is there only to end the test if fullness is never noticed.
    while (!pallet->GetPurpose() && i < 50) {
        for (int s = 0; s < 200 && !station->IsReady(); ++s) Step(1);
        ASSERT_TRUE(station->IsReady()) << "the station waits with case " << i + 1 << " pending";
        // Sampled before each case goes on. If it stays false while the pallet is full after the
        // loop, the last case was the one that filled it and completion was neither early nor
        // late.
        fullBefore = fullBefore || pallet->IsOverLimit();
        ASSERT_EQ(arrow->AcceptLoad(NewLoad(FormatString("CASE_%d", ++i).c_str(), 0.1f, 0.1f, 0.1f)), 1);
    }
    ASSERT_LT(i, 50) << "the full pallet was never completed";
    EXPECT_FALSE(fullBefore);
    // Rules out a pallet that is completed by its very first case, which would also pass the other
    // checks.
    EXPECT_GT(i, 1);
    EXPECT_TRUE(pallet->IsOverLimit()) << "completed by the case after which it was full";
    EXPECT_EQ(pallet->GetLoadCount(), i);
    ASSERT_EQ(manager->requests.size(), 1u);
    Step(40);
    EXPECT_EQ(next->taken, std::vector<CGLElement*>{pallet});
}

// The time-out counts from the last placed case, completes the waiting pallet once and stops.
TEST_F(Palletizing2Test, TheTimeOutCountsFromTheLastCaseAndStopsAfterFiring) {
    // Two cases are placed against a count of 5, so neither the count nor a mark can complete the
    // pallet and a request has to come from the time-out.
    station->SetPalletizeCount(5);
    station->SetTimeout(1, 2.0f);
    CGLEditLocationArrow* arrow = station->GetArrow();
    CGLPallet* pallet = NewPallet("P1");
    ASSERT_TRUE(station->AcceptLoad(pallet));
    // 100 sub-steps are 6.25 s, well over the limit of 2 s, so a time-out that ran from the
    // pallet's arrival would have fired by now.
    Step(100);
    EXPECT_TRUE(manager->requests.empty()) << "no time-out before the first case";
    ASSERT_EQ(station->IsReady(), 1);
    ASSERT_TRUE(arrow->AcceptLoad(NewLoad("C1", 0.1f, 0.1f, 0.1f)));
    // One process time, 1.5 s, is needed before the second case is accepted. It is shorter than
    // the 2 s limit, so the first case's time has not run out.
    Step(24);
    ASSERT_TRUE(arrow->AcceptLoad(NewLoad("C2", 0.1f, 0.1f, 0.1f)));
    EXPECT_EQ(station->GetPlacedCount(), 2);
    // 31 sub-steps are 1.9375 s and the 32nd makes 2.0 s. Had the second case not restarted the
    // time, it would have run out in the 8th sub-step here, as 24 + 8 = 32.
    Step(31);
    EXPECT_TRUE(manager->requests.empty()) << "2 s counted from the second case";
    Step(1);
    ASSERT_EQ(manager->requests.size(), 1u);
    EXPECT_EQ(pallet->GetPurpose(), 1);
    EXPECT_EQ(station->GetPlacedCount(), 0);
    EXPECT_EQ(station->IsReady(), 0);
    // A timer left running would fire again, which the 100 further sub-steps check from the
    // outside.
    EXPECT_FALSE(station->GetTimeoutTimer().m_bRunning);
    Step(100);
    EXPECT_EQ(manager->requests.size(), 1u) << "fired once";
    EXPECT_EQ(next->taken, std::vector<CGLElement*>{pallet});
}

// Keys of its own section with the speed first, the parameter list with "Form2" for the belt
// kind, and the sheet.
TEST_F(Palletizing2Test, SettingsKeysParametersAndSheet) {
    station->SetPalletizeCount(3);
    // The settings file stores the belt kind one higher than the member, so kind 1 appears as
    // "Form_2=2" and has to come back as 1 below.
    station->SetBeltKind(1);
    const std::string ini = scratch.file("Vemo.ini");
    const CString previousPath = GetDefaultParametersPath();
    // The path is shared by everything that reads the defaults, so it is pointed at a scratch file
    // for this part and put back afterwards.
    SetDefaultParametersPath(ini);
    // The argument 1 writes the station's values to the file; 0, used on the fresh station, reads
    // them.
    station->SyncDefaultParameters(1);
    const std::string text = ReadBytes(ini);
    const size_t section = text.find("[PalletizingStation2]");
    ASSERT_NE(section, std::string::npos) << text;
    // Both searches start at the section header, so equal positions mean that the first speed
    // entry in the section is the expected one. The file holds the speed multiplied by 60: 0.5
    // becomes 30.
    EXPECT_EQ(text.find("Speed=30.000000", section), text.find("Speed=", section));
    for (const char* line : {"Speed=30.000000", "Length=2.000000", "DePalletCount=3", "Form_2=2", "Arrow="})
        EXPECT_NE(text.find(line, section), std::string::npos) << line << "\n" << text;
    auto* fresh = Add(new CGLPalletizingStation2, "PALLETIZING_STATION_00009");
    fresh->SyncDefaultParameters(0);
    EXPECT_FLOAT_EQ(fresh->GetSpeed(), 0.5f);
    EXPECT_EQ(fresh->GetPalletizeCount(), 3);
    EXPECT_EQ(fresh->GetBeltKind(), 1);
    SetDefaultParametersPath(previousPath);

    CPtrList list;
    station->BuildGroupedParameterList(&list);
    std::vector<std::string> names;
    for (void* p : list) names.push_back(static_cast<CGLElementParamProperty*>(p)->GetName().str());
    for (void* p : list) delete static_cast<CGLElementParamProperty*>(p);
    EXPECT_EQ(std::count(names.begin(), names.end(), "BarCode"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Color3"), 0);
    const auto form2 = std::find(names.begin(), names.end(), "Form2");
    ASSERT_NE(form2, names.end());
    // Makes sure that there is an entry after "Form2" before it is read. The order matters here,
    // since "Form" must follow it directly.
    ASSERT_NE(form2 + 1, names.end());
    EXPECT_EQ(*(form2 + 1), "Form");
    EXPECT_EQ(names.back(), "Arrow");

    ASSERT_EQ(station->EditProperties(), 1);
    CGeneralDialog* sheet = station->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetTitle(), "Palletizing Station");
    station->SetProcessTime(0.5f);
    station->SetTimeout(1, 7.0f);
    // Applying the sheet has to leave both timers with the limits set while it was open, 0.5 and
    // 7.0, and not just the station's own fields.
    station->ApplyProperties();
    EXPECT_FLOAT_EQ(station->GetProcessTimer().m_fLimit, 0.5f);
    EXPECT_FLOAT_EQ(station->GetTimeoutTimer().m_fLimit, 7.0f);
    station->DestroyProperties();
}

TEST_F(Palletizing2Test, QueueFinishedPalletsAndAStationAsLongAsThePallet) {
    CGLPallet* first = NewPallet("P1");
    ASSERT_TRUE(station->AcceptLoad(first));
    Step(40);
    CGLPallet* second = NewPallet("P2");
    ASSERT_TRUE(station->AcceptLoad(second));
    // The second pallet could travel 1.875 in 60 sub-steps, so it is the pallet in front that
    // stops it, not a lack of time. Positions are pallet centres, one length of 0.4 plus the gap
    // apart.
    Step(60);
    EXPECT_FLOAT_EQ(first->GetX(), 1.0f);
    EXPECT_FLOAT_EQ(second->GetX(), 1.0f - 0.4f - 0.03f) << "0.03 behind the pallet in the middle";

    // A pallet finished elsewhere passes the middle.
    first->SetPurpose(1);
    Step(40);
    EXPECT_EQ(next->taken, std::vector<CGLElement*>{first});
    EXPECT_FLOAT_EQ(second->GetX(), 1.0f);

    // The next device refuses: the pallets behind the front one stay 0.03 behind it.
    auto* third = NewPallet("P3");
    ASSERT_TRUE(station->AcceptLoad(third));
    // Both pallets are marked as finished, so neither stops in the middle and only the refusing
    // device ahead holds them up.
    second->SetPurpose(1);
    third->SetPurpose(1);
    next->room = 0.0f;
    Step(80);
    EXPECT_FLOAT_EQ(third->GetX(), second->GetX() - 0.4f - 0.03f);
    EXPECT_LT(second->GetX(), station->GetLength());

    // A station exactly as long as the pallet takes it when the next device has room for the rest.
    auto* shortStation = Add(new CGLPalletizingStation2, "PALLETIZING_STATION_00002");
    shortStation->SetLength(0.4f);
    EXPECT_EQ(shortStation->AcceptLoad(NewPallet("P4")), 1) << "no next device: its own length";
    auto* other = Add(new CGLPalletizingStation2, "PALLETIZING_STATION_00003");
    other->SetLength(0.4f);
    auto* full = Add(new Receiver, "FULL");
    full->room = 0.0f;
    other->SetNextDevice(full);
    // The 1.0 long pallet needs 0.6 beyond the 0.4 long station. A room of 0 refuses it and a room
    // of 1.0 is enough. The refused pallet must not stay on the station, or the next one could not
    // enter.
    EXPECT_EQ(other->AcceptLoad(NewPallet("P5", 1.0f)), 0) << "longer than the station, no room after it";
    full->room = 1.0f;
    EXPECT_EQ(other->AcceptLoad(NewPallet("P6", 1.0f)), 1);
}

TEST_F(Palletizing2Test, TheTimeOutWithoutAWaitingPalletSendsNothing) {
    CGLPallet* pallet = NewPallet("P1");
    ASSERT_TRUE(station->AcceptLoad(pallet));
    // One sub-step more than the 55 after which the station is ready, so the pallet is registered
    // as waiting when it is removed.
    Step(56);
    ASSERT_EQ(station->GetWaitingPallet(), pallet);
    doc.RemoveElement(pallet, TRUE);
    EXPECT_EQ(station->GetWaitingPallet(), nullptr);
    EXPECT_EQ(station->IsReady(), 0);
    // Called directly, without a running timer, to reach the case where the time runs out and
    // there is no pallet left to complete.
    station->OnTimeout();
    EXPECT_TRUE(manager->requests.empty());

    CGLPallet* again = NewPallet("P2");
    ASSERT_TRUE(station->AcceptLoad(again));
    Step(60);
    // With a pallet waiting, the same call completes it even though no case has been placed on it.
    station->OnTimeout();
    ASSERT_EQ(manager->requests.size(), 1u);
    EXPECT_EQ(again->GetPurpose(), 1);
}

TEST_F(Palletizing2Test, RecordPartsOfVersionsTwoAndOne) {
    CGLPalletizingStation2 own;  // without an arrow: the record holds this station alone
    own.SetJobRequestGroup("G2");
    own.SetProcessTime(0.75f);
    CArchive out;
    own.Serialize(out);
    std::vector<uint8_t> bytes = out.TakeBuffer();
    // Version 2, the timer (20 bytes), ready 0, process time 0.75, the group "G2".
    const std::vector<uint8_t> tail = {2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0,
                                       0, 0, 0x40, 0x3F, 0, 0, 0, 0, 0, 0, 0x40, 0x3F, 2, 'G', '2'};
    // The tail is 35 bytes: 4 for the version, 20 for the timer, 4 for the ready state, 4 for the
    // process time and 3 for the group. The length is asserted first because the next line steps
    // back from end().
    ASSERT_GT(bytes.size(), tail.size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - long(tail.size()), bytes.end()), tail);
    {
        CGLPalletizingStation2 copy;
        CArchive in(bytes);
        copy.Serialize(in);
        EXPECT_FLOAT_EQ(copy.GetProcessTime(), 0.75f);
        EXPECT_EQ(copy.GetJobRequestGroup(), "G2");
        EXPECT_FLOAT_EQ(copy.GetProcessTimer().m_fLimit, 0.75f);
    }
    // Version 1 has no group.
    bytes[bytes.size() - tail.size()] = 1;
    // The group takes 3 bytes at the end of the record, its length and two characters. Cutting
    // them off gives what a version 1 reader expects.
    bytes.resize(bytes.size() - 3);
    CGLPalletizingStation2 old;
    // Set before loading so that the test can tell "left alone" from "read as empty": a version 1
    // record must not touch the group.
    old.SetJobRequestGroup("KEPT");
    CArchive in(bytes);
    old.Serialize(in);
    EXPECT_FLOAT_EQ(old.GetProcessTime(), 0.75f);
    EXPECT_EQ(old.GetJobRequestGroup(), "KEPT");
}

// ---- The add-device rows --------------------------------------------------------------------------

namespace {

class FloorHost : public RecordingHost {
public:
    // Always finds the same floor point, 2.0 and -1.0, so the placed station's position can be
    // checked exactly.
    bool GetFloorPointUnderMouse(float& x, float& z) override {
        x = 2.0f, z = -1.0f;
        return true;
    }
};

}  // namespace

TEST(PalletStationRows, TheRowsPlaceTheStationsWithTheirArrows) {
    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scopedUi{ui};
    ui.SetKeyHeld(UiKey::Control, true);
    FloorHost host;
    CKorvexDoc doc;
    doc.SetHost(&host);
    CCommandTable commands;
    doc.AddDocumentCommands(commands);
    ResetStaggerOffsets();
    // Placement takes two actions: the command starts it and the click on the floor completes it.
    // Without the click the element would not be placed where the host reports the mouse.
    auto place = [&](UINT id) {
        EXPECT_TRUE(commands.Update(id).m_bEnabled) << id;
        commands.Execute(id);
        doc.OnPlacementClick();
    };
    // The order fixes the numbers expected below. The first two stations each use two numbers, for
    // themselves and their arrow, so the third, which brings no arrow, gets 5.
    place(33708);
    place(33726);
    place(33117);
    // The document numbers new elements in one series: each arrow takes the number after its station.
    CGLDePalletizingStation2* depal = nullptr;
    CGLPalletizingStation2* pal = nullptr;
    CGLEntryPalletizeStation* entry = nullptr;
    for (CObject* o : doc.GetModelList()) {
        // The casts give null for other types, so each object is tried against all three and the
        // first match of each kind is kept.
        if (!depal) depal = dynamic_cast<CGLDePalletizingStation2*>(o);
        if (!pal) pal = dynamic_cast<CGLPalletizingStation2*>(o);
        if (!entry) entry = dynamic_cast<CGLEntryPalletizeStation*>(o);
    }
    ASSERT_NE(depal, nullptr);
    ASSERT_NE(pal, nullptr);
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(depal->GetArrow(), nullptr);
    ASSERT_NE(pal->GetArrow(), nullptr);
    EXPECT_EQ(depal->GetName(), "DE_PALLETIZING_STATION_00001");
    EXPECT_EQ(depal->GetArrow()->GetName(), "EDIT_OUT_ARROW_00002");
    EXPECT_EQ(pal->GetName(), "PALLETIZING_STATION_00003");
    EXPECT_EQ(pal->GetArrow()->GetName(), "EDIT_IN_ARROW_00004");
    EXPECT_EQ(entry->GetName(), "ENTRY_PALLETIZE_STATION_00005");
    EXPECT_FLOAT_EQ(entry->GetX(), 2.0f);
    EXPECT_FLOAT_EQ(entry->GetZ(), -1.0f);
    doc.OnCloseDocument();
}
