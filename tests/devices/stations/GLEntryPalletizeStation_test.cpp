// The entry palletizing station: its requests on the three ports, the box end by pallet kind, the
// finished pallet's hand-over, entry space, record versions, the creation counter, copy, the sheet,
// the parameter list, and the held pallet leaving with the station.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/InstanceCounters.h"
#include "core/ParameterList.h"
#include "devices/conveyors/sections/InOutSectionTestSupport.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "devices/stations/GLEntryPalletizeStation.h"
#include "devices/stations/PalletStationTestSupport.h"
#include "fw/Archive.h"
#include "fw/ui/PropertySheet.h"
#include "logic/jobs/GLJobManager.h"
#include "propsheet/GeneralDialog.h"

namespace {

// A job manager that notes the requests it is asked (requester, text).
class AskedManager : public CGLJobManager {
public:
    // Records the request text and requester instead of starting a job. The two expectations run
    // on every request in the tests, so a station that asks with a job file other than 1, or hands
    // over a load, fails wherever it happens.
    void RequestJob(CString requester, CString location, int jobFile, CGLElement* load) override {
        asked.push_back(location.str());
        EXPECT_EQ(jobFile, 1);
        EXPECT_EQ(load, nullptr);
        lastRequester = requester.str();
    }
    std::vector<std::string> asked;
    std::string lastRequester;
};

using Receiver = RoomReceiver;

class EntryPalletizeTest : public InOutSectionFixture {
protected:
    void SetUp() override {
        InOutSectionFixture::SetUp();
        station = Add(new CGLEntryPalletizeStation(0.0f, 0.0f, 0.0f, "ENTRY_PALLETIZE_STATION_00001", 1, &doc),
                      "ENTRY_PALLETIZE_STATION_00001");
        // One manager per port, so a test can tell from port[0], port[1] or port[2] which of the
        // three requests was sent. The array index is one below the port number in the link name.
        for (int i = 0; i < 3; ++i) {
            port[i] = Add(new AskedManager, FormatString("JM%d", i + 1).c_str());
            station->AddControlLink1(FormatString("JobRequestConnect%d", i + 1), port[i]);
        }
        // A second listener on the first port. It shows that a request goes to all the elements
        // linked there and not just to the first.
        second = Add(new AskedManager, "JM1B");
        station->AddControlLink1("JobRequestConnect1", second);
    }
    void Step() { station->UpdateStep(0.1f, FALSE, nullptr); }

    CGLEntryPalletizeStation* station = nullptr;
    AskedManager* port[3] = {};
    AskedManager* second = nullptr;
};

}  // namespace

TEST_F(EntryPalletizeTest, OneRequestPerPalletOnTheFirstPort) {
    // An empty station offers 2.4. The same call answers 0 below, once a pallet is held.
    EXPECT_FLOAT_EQ(station->GetEntrySpace(nullptr, nullptr), 2.4f);
    Step();
    EXPECT_EQ(port[0]->asked, std::vector<std::string>{""});
    EXPECT_EQ(second->asked, std::vector<std::string>{""}) << "every element on the port";
    EXPECT_EQ(port[0]->lastRequester, "ENTRY_PALLETIZE_STATION_00001");
    // Five more steps without a pallet add no request: the station remembers that it has asked and
    // does not repeat itself at each step.
    for (int i = 0; i < 5; ++i) Step();
    EXPECT_EQ(port[0]->asked.size(), 1u);

    // A pallet arrives ("On Box": the third port hears its barcode), the boxes are finished while
    // the next device has no room: the next pallet is asked for all the same.
    auto* pallet = NewLoad<CGLPallet>("PALLET", 1.0f, 1.0f, 0.2f);
    pallet->SetBarcode("P1");
    ASSERT_TRUE(station->AcceptLoad(pallet));
    EXPECT_EQ(station->AcceptLoad(NewLoad<CGLPallet>("OTHER")), 0) << "one pallet at a time";
    EXPECT_FLOAT_EQ(station->GetEntrySpace(nullptr, nullptr), 0.0f);
    EXPECT_EQ(port[2]->asked, std::vector<std::string>{"P1"});
    CGLElement* open = nullptr;
    EXPECT_TRUE(station->GetOpenPallet(&open));
    EXPECT_EQ(open, pallet);
    Step();
    EXPECT_EQ(port[0]->asked.size(), 1u) << "boxes open: nothing";
    auto* next = Add(new Receiver, "NEXT");
    // With no room ahead the finished pallet has to stay, which separates the two effects of
    // FinishBoxes: the request for the next pallet and the hand-over of this one.
    next->room = 0.0f;
    station->SetNextDevice(next);
    EXPECT_EQ(station->FinishBoxes(), 1);
    EXPECT_FALSE(station->GetOpenPallet(&open));
    EXPECT_EQ(open, nullptr);
    Step();
    EXPECT_EQ(port[0]->asked.size(), 2u) << "the finished pallet waiting for room does not delay it";
    EXPECT_EQ(station->GetLoad(), pallet);
    // Room for the pallet lets a single step hand it over. The request count stays at 2, because
    // the replacement was already asked for while the pallet waited; leaving does not ask again.
    next->room = 5.0f;
    Step();
    EXPECT_EQ(next->taken, std::vector<CGLElement*>{pallet});
    EXPECT_EQ(station->GetLoad(), nullptr);
    EXPECT_EQ(port[0]->asked.size(), 2u);
}

TEST_F(EntryPalletizeTest, BoxEndRequestsByKindOfPallet) {
    struct Case {
        const char* kind;  // nullptr: a plain pallet
        int port;          // 0: none
    };
    // A plain pallet and the kinds "1" and "2" report on the second port, kind "0" on the third,
    // and a kind such as "7" on neither. FinishBoxes still answers 1 for "7", so its result tells
    // that the boxes were closed, not that a request went out.
    const Case cases[] = {{nullptr, 2}, {"1", 2}, {"2", 2}, {"0", 3}, {"7", 0}};
    station->SetCallJM(0);  // "Box End": nothing on arrival
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind ? c.kind : "pallet");
        CGLElement* pallet = nullptr;
        const CString name = FormatString("PALLET_%d", ++n);
        if (c.kind) {
            auto* bara = Add(new CGLPalletOfBara, name.c_str());
            bara->SetKubunText(1, c.kind);
            pallet = bara;
        } else {
            pallet = NewLoad<CGLPallet>(name.c_str());
        }
        pallet->SetBarcode("B");
        // The managers keep their lists over all five cases, so each case is judged by the growth
        // since this point and not by the totals.
        const size_t before2 = port[1]->asked.size(), before3 = port[2]->asked.size();
        ASSERT_TRUE(station->AcceptLoad(pallet));
        EXPECT_EQ(port[2]->asked.size(), before3) << "Box End: no request on arrival";
        EXPECT_EQ(station->FinishBoxes(), 1);
        EXPECT_EQ(station->FinishBoxes(), 0) << "a second report sends nothing";
        EXPECT_EQ(port[1]->asked.size() - before2, c.port == 2 ? 1u : 0u);
        EXPECT_EQ(port[2]->asked.size() - before3, c.port == 3 ? 1u : 0u);
        CGLElement* taken = nullptr;
        // Taking the pallet by hand stands in for a next device. It also empties the station,
        // which holds one pallet at a time and would refuse the pallet of the next case otherwise.
        EXPECT_EQ(station->TakeFinishedPallet(&taken), 1);
        EXPECT_EQ(taken, pallet);
    }
    EXPECT_EQ(station->FinishBoxes(), 0) << "no pallet";
}

TEST_F(EntryPalletizeTest, RecordVersionsCounterCopySheetAndParameters) {
    CGLEntryPalletizeStation own;  // without links: the record holds this station alone
    own.SetCallJM(0);
    CArchive out;
    own.Serialize(out);
    std::vector<uint8_t> bytes = out.TakeBuffer();
    // Version 3, the six floats, the two flags (nothing requested, box end), "CallJM" 0.
    const std::vector<uint8_t> tail = {3, 0, 0, 0, 0xCD, 0xCC, 0xCC, 0x3D, 0x9A, 0x99, 0x19, 0x40, 0xCD, 0xCC,
                                       0xCC, 0x3F, 0x9A, 0x99, 0x99, 0x3E, 0x9A, 0x99, 0x99, 0x3E, 0xCD, 0xCC,
                                       0xCC, 0x3E, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
    // The tail is 40 bytes: 4 for the version, 24 for the floats, 8 for the flags and 4 for
    // "CallJM". The check must stop the test here, since the subtraction from end() below would
    // leave the buffer if the record were shorter.
    ASSERT_GT(bytes.size(), tail.size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - long(tail.size()), bytes.end()), tail);
    {
        CGLEntryPalletizeStation copy;
        // Reading into a station built with its defaults shows that the 0 comes from the record: a
        // record without the field gives 1, as the version 2 part below shows.
        CArchive in(bytes);
        copy.Serialize(in);
        EXPECT_EQ(copy.GetCallJM(), 0);
        EXPECT_EQ(copy.GetBoxEnd(), 1);
        EXPECT_FLOAT_EQ(copy.GetEmptyEntrySpace(), 2.4f);
    }
    bytes[bytes.size() - tail.size()] = 2;  // a version 2 record has no "CallJM"
    bytes.resize(bytes.size() - 4);
    {
        CGLEntryPalletizeStation old;
        CArchive in(bytes);
        old.Serialize(in);
        EXPECT_EQ(old.GetCallJM(), 1);
    }

    // The new element takes its name and number from this counter, so it has to start afresh for
    // the number 1 to be expected.
    ResetElementInstanceCounter();
    CGLElement* made = station->CreateInstance();
    EXPECT_EQ(made->GetName(), "ENTRY_PALLETIZE_STATION_00001");
    EXPECT_EQ(made->GetElementNumber(), 1);
    EXPECT_EQ(made->GetDocument(), nullptr);
    station->SetColor1(0.1f, 0.2f, 0.3f);
    // The made element is in no document, so nothing else will free it and the test deletes it
    // after reading back the copied colour.
    station->Copy(made);
    float r, g, b;
    static_cast<CGLEntryPalletizeStation*>(made)->GetSavedColor(&r, &g, &b);
    EXPECT_FLOAT_EQ(r, 0.1f);
    EXPECT_FLOAT_EQ(g, 0.2f);
    EXPECT_FLOAT_EQ(b, 0.3f);
    delete made;

    CPtrList list;
    station->BuildParameterList(&list);
    std::vector<std::string> names;
    // The names are copied out before the entries are deleted. The list holds untyped pointers, so
    // both loops have to cast back to the parameter type, and the caller is the one who frees
    // them.
    for (void* p : list) names.push_back(static_cast<CGLElementParamProperty*>(p)->GetName().str());
    for (void* p : list) delete static_cast<CGLElementParamProperty*>(p);
    // Guards the end() - 3 in the next check, which needs at least three names.
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(names.end() - 3, names.end()),
              (std::vector<std::string>{"CallJM", "BarCode", "Destination"}));
    for (const char* gone : {"Form", "Color2R", "Color3R"})
        EXPECT_EQ(std::count(names.begin(), names.end(), gone), 0) << gone;

    station->SetCallJM(1);
    station->EditProperties();
    ASSERT_NE(station->GetPropertySheet(), nullptr);
    EXPECT_EQ(station->GetPropertySheet()->GetTitle(), "Entry Palletize Station");
    // Applying the untouched sheet must write back the value it was opened with, so a choice list
    // shifted by one entry would show up as a changed CallJM.
    EXPECT_EQ(station->ApplyProperties(), 1);
    EXPECT_EQ(station->GetCallJM(), 1) << "the first choice, On Box";
    station->DestroyProperties();
}

TEST_F(EntryPalletizeTest, TheHeldPalletLeavesWithTheStation) {
    auto* pallet = NewLoad<CGLPallet>("PALLET");
    ASSERT_TRUE(station->AcceptLoad(pallet));
    EXPECT_EQ(pallet->GetParent(), station);
    doc.RemoveElement(station, TRUE);
    // The pallet is looked up by name because the pointer may no longer be valid once the station
    // has been removed together with its load.
    EXPECT_EQ(doc.FindElementByName("PALLET"), nullptr);
}
