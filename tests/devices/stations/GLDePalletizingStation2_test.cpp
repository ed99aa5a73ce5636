// The second depalletizing station: the timing of items and pallets on a line, item jobs on the
// output arrow, the counts a load cannot give, the output arrow's making and aiming, reset,
// records, settings-file defaults, the device-parameter list, the sheet and a headless run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>
#include <sys/wait.h>

#include "common/FileBytes.h"
#include "common/HostProgram.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "core/UserMessageSink.h"
#include "devices/conveyors/sections/InOutSectionTestSupport.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "devices/loads/sources/GLPalletSource.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "devices/stations/DepalLogicDlg.h"
#include "devices/stations/GLDePalletizingStation2.h"
#include "devices/stations/PalletStationTestSupport.h"
#include "devices/storage/GLEditLocationArrow.h"
#include "fw/Archive.h"
#include "fw/ProfileFile.h"
#include "fw/ui/PropertySheet.h"
#include "logic/jobs/GLJobManager.h"
#include "logic/jobs/JobInfo.h"
#include "propsheet/GeneralDialog.h"

namespace {

using Receiver = RoomReceiver;
using RecordingManager = RecordingJobManager;

class DePalletizing2Test : public InOutSectionFixture {
protected:
    // The station feeds two receivers: pallets leave through its own next device, items through
    // the next device of its output arrow. AfterCreate is called before the arrow is used, as
    // GetArrow() is dereferenced without a check.
    void SetUp() override {
        InOutSectionFixture::SetUp();
        station = Add(new CGLDePalletizingStation2, "DE_PALLETIZING_STATION_00001");
        station->AfterCreate();
        station->SetSpeed(0.5f);
        // Two items are taken from each pallet, whatever it carries, so a pallet with four boxes
        // leaves with two.
        station->SetDePalletCount(2);
        station->SetProcessTime(1.5f);
        station->SetLastMarkMode(1);
        pallets = Add(new Receiver, "SINK_A");
        items = Add(new Receiver, "SINK_B");
        // Both receivers read the fixture's step counter through this pointer, so their steps
        // lists hold the step number of each arrival and can be compared with exact values.
        pallets->clock = items->clock = &step;
        station->SetNextDevice(pallets);
        station->GetArrow()->SetNextDevice(items);
    }
    // The pallet is 0.4 long, which the position checks rely on. Its boxes are numbered from 1 and
    // put on one by one; a refused box is reported but does not stop the test.
    CGLPallet* NewPallet(const char* name, int boxes) {
        auto* pallet = NewLoad<CGLPallet>(name, 0.4f, 0.3f, 0.2f);
        for (int i = 0; i < boxes; ++i)
            EXPECT_TRUE(pallet->AcceptLoad(NewLoad(FormatString("%s_BOX_%d", name, i + 1).c_str(), 0.1f, 0.1f, 0.1f)));
        return pallet;
    }
    void Step(int n) {
        for (int i = 0; i < n; ++i) {
            // The counter goes up before the update, so a load handed over in the first update is
            // noted under step 1.
            ++step;
            station->UpdateStep(0.0625f, FALSE, nullptr);
        }
    }

    CGLDePalletizingStation2* station = nullptr;
    Receiver* pallets = nullptr;
    Receiver* items = nullptr;
    // The receivers hold the address of this counter, and only Step changes it.
    int step = 0;
};

}  // namespace

// At 0.5 m/s the pallet reaches the middle of the 2 m station in step 32; with 1.5 s per item at
// 1/16 s the items leave in steps 55 and 79, the pallet reaches the end in step 111.
TEST_F(DePalletizing2Test, ItemsOnePerProcessTimeThenThePalletRunsOn) {
    CGLPallet* pallet = NewPallet("P1", 4);
    ASSERT_TRUE(station->AcceptLoad(pallet));
    // The pallet enters with its middle at 0, so half its length of 0.4 lies behind the entry: 0 -
    // 0.2 = -0.2.
    EXPECT_FLOAT_EQ(station->GetEntrySpace(nullptr, nullptr), -0.2f) << "the rear end of the pallet";
    // Stops one step short of the first hand-over, with the pallet waiting at 1.0, the middle of
    // the station.
    Step(54);
    EXPECT_FLOAT_EQ(pallet->GetX(), 1.0f);
    EXPECT_TRUE(items->taken.empty());
    Step(200);
    // One step moves the pallet 0.5 * 0.0625 = 0.03125 m, so 1 m takes 32 steps, and 1.5 s are 24
    // steps. Steps 32 to 55 counted inclusively are 24, the second item follows at 55 + 24 = 79.
    ASSERT_EQ(items->steps, (std::vector<int>{55, 79}));
    EXPECT_EQ(items->taken[0]->GetPickState(), 0);
    EXPECT_EQ(items->taken[1]->GetPickState(), 1) << "the last item carries the pallet-end mark";
    // The last item frees the pallet: the second metre takes another 32 steps, 79 + 32 = 111.
    ASSERT_EQ(pallets->steps, std::vector<int>{111});
    EXPECT_EQ(pallet->GetLoadCount(), 2);
    EXPECT_EQ(pallet->GetPurpose(), 1) << "finished";
    // The unloading mark is set on the pallet itself, so it has to be gone when the pallet moves
    // on to another device.
    EXPECT_EQ(pallet->GetFlags() & CGLDePalletizingStation2::kUnloadingMark, 0);
    EXPECT_EQ(station->GetStationFlags(), 0);
    EXPECT_TRUE(station->IsItemListEmpty());
}

TEST_F(DePalletizing2Test, AFinishedPalletAndTheOneBehindIt) {
    CGLPallet* done = NewPallet("DONE", 2);
    ASSERT_TRUE(station->AcceptLoad(done));
    done->SetPurpose(1);  // finished by another device or a worker
    // 20 steps move the finished pallet to 0.625, with its rear end at 0.425, which leaves room
    // for the second one at the entry.
    Step(20);
    CGLPallet* next = NewPallet("NEXT", 2);
    ASSERT_TRUE(station->AcceptLoad(next));
    // The first pallet has now had 70 steps and needs 64 for the 2 m. The second reached the
    // middle after 32 of its 50 steps and has waited about 18, fewer than the 24 of one item, so
    // no item has left yet.
    Step(50);
    EXPECT_EQ(pallets->taken, std::vector<CGLElement*>{done}) << "a finished pallet passes the middle";
    EXPECT_TRUE(items->taken.empty());
    EXPECT_FLOAT_EQ(next->GetX(), 1.0f);

    // Without room after the arrow the item stays first; the pallet is held.
    items->room = 0.0f;
    // 100 steps are far more than the process time, so only the missing room can hold the item
    // back.
    Step(100);
    EXPECT_TRUE(items->taken.empty());
    EXPECT_FLOAT_EQ(next->GetX(), 1.0f);
    EXPECT_NE(station->GetFirstItem(), nullptr);
    items->room = 5.0f;
    // Two items need at most 48 steps of process time, so both are out well within these 100.
    Step(100);
    EXPECT_EQ(items->taken.size(), 2u);
}

TEST_F(DePalletizing2Test, ItemJobsGoToTheArrowsManagersAndTheReleaseToTheStations) {
    auto* itemJobs = Add(new RecordingManager, "JM_ITEMS");
    auto* release = Add(new RecordingManager, "JM_RELEASE");
    CGLEditLocationArrow* arrow = station->GetArrow();
    // The managers are linked at two places: the one on the arrow receives the item jobs, the one
    // on the station the release of the pallet.
    arrow->AddControlLink1("JobRequestConnect1", itemJobs);
    arrow->SetJobRequestGroup("G7");
    station->AddControlLink1("JobRequestConnect1", release);
    CGLPallet* pallet = NewPallet("P1", 3);
    auto* carton = NewLoad<CGLBoxOfCarton>("P1_BOX_0", 0.1f, 0.1f, 0.1f);
    carton->SetSequenceId("S-1");
    // The carton is put at the head so that it becomes the first item. This bypasses AcceptLoad,
    // so its parent has to be set by hand.
    pallet->GetChildList()->AddHead(carton);
    carton->SetParent(pallet);
    ASSERT_TRUE(station->AcceptLoad(pallet));
    // Step 55 is the hand-over of the first item. Both item jobs exist by then, so the second item
    // is announced before its own process time is over.
    Step(55);
    ASSERT_EQ(itemJobs->requests.size(), 2u);
    const CJobInfo& first = *itemJobs->requests[0];
    // The requesting device is the arrow, while the true requesting device names the item. The
    // group comes from the arrow and the batch from the carton's sequence id.
    EXPECT_EQ(first.m_strRequestDeviceName, arrow->GetName());
    EXPECT_EQ(first.m_strTrueRequestDeviceName, "P1_BOX_0");
    EXPECT_EQ(first.m_nJobType, 1);
    EXPECT_EQ(first.m_strJobRequestGroup, "G7");
    EXPECT_EQ(first.m_strBatchID, "S-1");
    EXPECT_EQ(itemJobs->requests[1]->m_strTrueRequestDeviceName, "P1_BOX_1");
    EXPECT_TRUE(release->requests.empty());
    // 24 more steps lead to step 79, where the second and last item leaves; only now is the
    // pallet's release requested, in the station's own name.
    Step(24);
    ASSERT_EQ(release->requests.size(), 1u);
    EXPECT_EQ(release->requests[0]->m_strRequestDeviceName, station->GetName());
    EXPECT_EQ(itemJobs->requests.size(), 2u) << "the items are announced once";
}

TEST_F(DePalletizing2Test, ResetRemovesPreparedItemsThatWereNotHandedOver) {
    auto* carton = NewLoad<CGLBoxOfCarton>("CARTON", 0.4f, 0.3f, 0.2f);
    carton->SetQuantity(3);
    items->room = 0.0f;
    ASSERT_TRUE(station->AcceptLoad(carton));
    // Without a product record no piece is made: the list stays empty and the carton goes on.
    Step(60);
    // A purpose of 1 marks the carton as finished although nothing was taken from it, so a load
    // that yields no pieces does not block the line.
    EXPECT_EQ(carton->GetPurpose(), 1);

    // A pallet's own cases are not the station's: reset keeps them on the pallet.
    CGLPallet* pallet = NewPallet("P2", 3);
    ASSERT_TRUE(station->AcceptLoad(pallet));
    Step(60);
    ASSERT_NE(station->GetFirstItem(), nullptr);
    auto* made = NewLoad("MADE", 0.1f, 0.1f, 0.1f);
    // The mark is what tells an item prepared by the station from a case that belongs to the
    // pallet. It is added to the existing flags so that the others are kept.
    made->SetFlags(made->GetFlags() | CGLDePalletizingStation2::kItemMark);
    station->GetChildList2()->AddTail(made);
    // Counted after the marked item was made, so the model must shrink by exactly one; a
    // difference of four would mean that the pallet's three cases were removed too.
    const int before = doc.GetModelList().GetCount();
    station->Reset();
    EXPECT_TRUE(station->IsItemListEmpty());
    EXPECT_EQ(doc.GetModelList().GetCount(), before - 1) << "the marked item left the model";
    EXPECT_EQ(doc.FindElementByName("MADE"), nullptr);
    EXPECT_EQ(pallet->GetLoadCount(), 3);
    EXPECT_EQ(station->GetStationFlags(), 0);
}

// The counts a load cannot give stop the run with the device error.
TEST(DePalletizing2Errors, CountsALoadCannotGive) {
    struct Case {
        const char* kind;
        // A count of 0 asks for everything and a stock of -1 stands for an unlimited one, so the
        // pair 0 and -1 has no answer and is refused.
        int count, stock;
        const char* reason;
    };
    // The wording depends on the kind of load as well as on the numbers: asking for more than
    // there is, such as 4 of 2, 3 of 2 or 6 of 4, gives a different text for each kind.
    const Case cases[] = {
        {"bara", -2, 2, "指定的卸货数(-2)异常。"},
        {"bara", 0, -1, "对于无限库存，不能全部卸货。"},
        {"bara", 4, 2, "卸货数(4)的货物不存在托盘("},
        {"carton", 0, -1, "对于无限数，不能全部卸货。"},
        {"carton", 3, 2, "没有指定的卸货数(3)货物(2)。"},
        {"pallet", 6, 4, "指定的卸货数货物(6)不在托盘(4)上。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.count);
        std::vector<std::string> texts;
        // The sink collects the messages of this case in a local vector. It is replaced by the
        // previous one after the inner block, when the document is closed and before the vector
        // ends.
        UserMessageSink previous = SetUserMessageSink([&texts](const CString& t) { texts.push_back(t.str()); });
        {
            CKorvexDoc doc;
            auto add = [&doc](CGLElement* e, const char* name) {
                e->SetDeviceNameEx(name, FALSE);
                e->SetDocument(&doc);
                doc.AddElement(e, TRUE);
                return e;
            };
            auto* station = static_cast<CGLDePalletizingStation2*>(add(new CGLDePalletizingStation2, "DEPAL"));
            station->AfterCreate();
            station->SetDePalletCount(c.count);
            // 0.25 s equals the fixed step set below, so one tick covers a whole process time.
            station->SetProcessTime(0.25f);
            CGLElement* load = nullptr;
            // Each kind holds its stock differently: the bara in a product carton added to its
            // stock, the carton in its own quantity, and the pallet as real boxes on it.
            if (std::string(c.kind) == "bara") {
                auto* bara = static_cast<CGLPalletOfBara*>(add(new CGLPalletOfBara, "BARA"));
                auto* stock = static_cast<CGLBoxOfCarton*>(doc.CreateBoxOfCarton());
                stock->SetProductCode("ITEM");
                stock->SetQuantity(c.stock);
                bara->AddCartonToStock(stock);
                load = bara;
            } else if (std::string(c.kind) == "carton") {
                auto* carton = static_cast<CGLBoxOfCarton*>(add(new CGLBoxOfCarton, "CARTON"));
                carton->SetQuantity(c.stock);
                load = carton;
            } else {
                auto* pallet = static_cast<CGLPallet*>(add(new CGLPallet, "PALLET"));
                for (int i = 0; i < c.stock; ++i) pallet->AcceptLoad(add(new CGLBox, FormatString("B%d", i).c_str()));
                load = pallet;
            }
            load->SetLength(0.4f);
            ASSERT_TRUE(station->AcceptLoad(load));
            doc.OnFixedInterval();
            doc.SetFixedStep(0.25);
            doc.OnStartStop();
            // At most 40 ticks of 0.25 s, 10 s in all; the loop ends early once the error has
            // stopped the run.
            for (int i = 0; i < 40 && doc.IsRunning(); ++i) doc.Tick(0.0);
            EXPECT_FALSE(doc.IsRunning());
            ASSERT_EQ(texts.size(), 1u);
            // Searching backwards from position 0 can only match at the start, so this tests that
            // the message begins with the device's name.
            EXPECT_EQ(texts[0].rfind("DEVICE ERROR:DEPAL\n", 0), 0u) << texts[0];
            EXPECT_NE(texts[0].find(c.reason), std::string::npos) << texts[0];
            EXPECT_TRUE(station->IsItemListEmpty());
            doc.OnCloseDocument();
        }
        SetUserMessageSink(previous);
    }
}

TEST_F(DePalletizing2Test, TheOutputArrowIsMadeAimedAndMadeAgain) {
    CGLEditLocationArrow* arrow = station->GetArrow();
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->GetName().Left(15), "EDIT_OUT_ARROW_");
    EXPECT_EQ(arrow->GetParent(), station);
    EXPECT_TRUE(doc.IsInModel(arrow));
    EXPECT_FLOAT_EQ(arrow->GetX(), 0.0f);
    EXPECT_FLOAT_EQ(arrow->GetZ(), 1.0f);
    // The arrow stands at the station's height before anything was drawn.
    EXPECT_FLOAT_EQ(arrow->GetY(), station->GetHeight()) << "aimed at once";
    EXPECT_FLOAT_EQ(arrow->GetYRotation(), -90.0f) << "270 degrees";
    EXPECT_FLOAT_EQ(arrow->GetLength(), 0.5f);
    EXPECT_FLOAT_EQ(arrow->GetWidth(), 0.3f);
    EXPECT_EQ(arrow->GetContextMenuIndex(), 133);
    EXPECT_EQ(arrow->IsDrawable(), 0);
    // The expected rotations equal minus the angle of the point (x, z) seen from the station's
    // origin: (0, 1) gives -90, (1, 1) gives -45 and (-1, 0) gives 180.
    struct Place {
        float x, z, rotation;
    };
    // Rotations are kept in [-180, 180]: 315 degrees is -45.
    for (const Place& p : {Place{1.0f, 1.0f, -45.0f}, Place{-1.0f, 0.0f, 180.0f}, Place{0.0f, 0.0f, 180.0f}}) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.z);
        // The height of 2 is deliberately off and is put back to the station's height by the
        // aiming. The order of the places matters too: the origin has no direction, so the last
        // one keeps the 180 of the place before it.
        arrow->SetPosition(p.x, 2.0f, p.z);
        arrow->Draw(nullptr, 0, 1);  // the arrow asks the station to aim it
        EXPECT_FLOAT_EQ(arrow->GetYRotation(), p.rotation) << "on the origin the rotation is kept";
        EXPECT_FLOAT_EQ(arrow->GetY(), station->GetHeight());
    }
    doc.RemoveElement(arrow, TRUE);
    // Removing the arrow from the model also clears the station's pointer to it, so no dangling
    // arrow is left; the reset then makes a new one.
    EXPECT_EQ(station->GetArrow(), nullptr);
    station->Reset();
    ASSERT_NE(station->GetArrow(), nullptr);
    EXPECT_TRUE(doc.IsInModel(station->GetArrow()));
}

TEST_F(DePalletizing2Test, RecordDefaultsParametersAndSheet) {
    station->SetJobRequestGroup("GRP");
    station->SetBeltKind(2);
    CArchive out;
    out.m_pDocument = &doc;
    out.WriteObject(station);
    const std::vector<uint8_t> bytes = out.TakeBuffer();
    // The station's own part closes its record: version 1, process time 1.5, flags 0, the timer
    // (version 1, limit flag 1, running 1, elapsed 0, limit 1.5) and the group; the arrow's
    // record follows it.
    const std::vector<uint8_t> own = {1, 0, 0, 0, 0, 0, 0xC0, 0x3F, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0,
                                      0, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0x3F, 3, 'G', 'R', 'P'};
    // The 36 bytes are searched for as one block, because the base record before them and the
    // arrow's record after them vary in length. A float of 1.5 is stored as 00 00 C0 3F, and the
    // group has one length byte before its text.
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), own.begin(), own.end()), bytes.end());

    // Saved and opened with the arrow and its link.
    station->GetArrow()->SetJobRequestGroup("ARROW_GRP");
    ASSERT_TRUE(doc.OnSaveDocument(scratch.file("depal2.emu")));
    {
        // A second document is used while the first is still open, so the copies are separate
        // objects and have to be found by name.
        CKorvexDoc opened;
        ASSERT_TRUE(opened.OnOpenDocument(scratch.file("depal2.emu")));
        auto* copy = dynamic_cast<CGLDePalletizingStation2*>(opened.FindElementByName(station->GetName()));
        ASSERT_NE(copy, nullptr);
        EXPECT_FLOAT_EQ(copy->GetProcessTime(), 1.5f);
        EXPECT_EQ(copy->GetJobRequestGroup(), "GRP");
        EXPECT_EQ(copy->GetBeltKind(), 2);
        EXPECT_EQ(copy->GetDePalletCount(), 2);
        ASSERT_NE(copy->GetArrow(), nullptr);
        // The arrow is restored as a part of the loaded station and not as a free element of the
        // model.
        EXPECT_EQ(copy->GetArrow()->GetParent(), copy);
        EXPECT_EQ(copy->GetArrow()->GetJobRequestGroup(), "ARROW_GRP");
        EXPECT_EQ(copy->GetArrowNextDevice(), opened.FindElementByName("SINK_B"));
        opened.OnCloseDocument();
    }

    // Settings file: the speed per minute first in the section of its own.
    const std::string ini = scratch.file("Vemo.ini");
    const CString previousPath = GetDefaultParametersPath();
    SetDefaultParametersPath(ini);
    station->SyncDefaultParameters(1);
    const std::string text = ReadBytes(ini);
    const size_t section = text.find("[DePalletizingStation2]");
    ASSERT_NE(section, std::string::npos);
    // The first speed entry after the section's name must be the one per minute, 0.5 * 60 = 30. If
    // neither text were found, both searches would return npos and be equal, so the next check is
    // needed as well.
    EXPECT_EQ(text.find("Speed=30.000000", section), text.find("Speed=", section));
    EXPECT_NE(text.find("Speed=30.000000", section), std::string::npos);
    auto* fresh = Add(new CGLDePalletizingStation2, "DE_PALLETIZING_STATION_00002");
    // With the argument 0 the values are read from the file, and 30 per minute turns back into 0.5
    // per second.
    fresh->SyncDefaultParameters(0);
    EXPECT_FLOAT_EQ(fresh->GetSpeed(), 0.5f);
    SetDefaultParametersPath(previousPath);

    CPtrList list;
    station->BuildGroupedParameterList(&list);
    std::vector<std::string> names;
    // The names are copied before the entries are deleted, since the checks that follow run after
    // the list's contents are gone.
    for (void* p : list) names.push_back(static_cast<CGLElementParamProperty*>(p)->GetName().str());
    for (void* p : list) delete static_cast<CGLElementParamProperty*>(p);
    EXPECT_EQ(std::count(names.begin(), names.end(), "BarCode"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Color3"), 0);
    const auto form2 = std::find(names.begin(), names.end(), "Form2");
    ASSERT_NE(form2, names.end());
    ASSERT_NE(form2 + 1, names.end());
    // Here Form comes directly after Form2, the reverse of the stacking machine's order.
    EXPECT_EQ(*(form2 + 1), "Form");
    EXPECT_EQ(names.back(), "Arrow");

    // The sheet: the base rows with the speed, the process time and the group, and the logic page.
    station->EditProperties();
    CGeneralDialog* sheet = station->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetTitle(), "De-Palletizing Station");
    EXPECT_NE(FindSheetPage<CDepalLogicDlg>(sheet), nullptr);
    // Changing the time and applying the sheet must also reach the process timer, which keeps a
    // limit of its own.
    station->SetProcessTime(0.5f);
    station->ApplyProperties();
    EXPECT_FLOAT_EQ(station->GetProcessTimer().m_fLimit, 0.5f);
    station->DestroyProperties();
}

// A pallet source every 10 s, the station, sink A after it and sink B after its arrow, run by the
// headless host for 600 s.
TEST(DePalletizing2Run, ALineRunByTheHeadlessHost) {
    // The scratch directory outlives the block below, because the host program reads the saved
    // model from it and writes its own result there.
    ScratchDir dir;
    {
        CKorvexDoc doc;
        auto add = [&doc](CGLElement* e, const char* name) {
            e->SetDeviceNameEx(name, FALSE);
            e->SetDocument(&doc);
            doc.AddElement(e, TRUE);
            return e;
        };
        auto* source = static_cast<CGLPalletSource*>(add(new CGLPalletSource, "PALLET_SOURCE_00001"));
        // The interval of 10 s is longer than the roughly 7 s a pallet spends in the station, so
        // the pallets do not hold each other up.
        source->SetInterval(10.0f);
        source->SetPalletLength(0.4f);
        source->SetPalletWidth(0.3f);
        source->SetPalletHeight(0.2f);
        source->SetLoadCount(4);
        auto* station = static_cast<CGLDePalletizingStation2*>(add(new CGLDePalletizingStation2, "DE_PALLETIZING_STATION_00002"));
        station->AfterCreate();
        station->SetSpeed(0.5f);
        station->SetDePalletCount(2);
        station->SetProcessTime(1.5f);
        station->SetLastMarkMode(1);
        CGLElement* sinkA = add(new CGLPartSink, "SINK_A");
        CGLElement* sinkB = add(new CGLPartSink, "SINK_B");
        source->SetNextDevice(station);
        station->SetNextDevice(sinkA);
        station->GetArrow()->SetNextDevice(sinkB);
        ASSERT_TRUE(doc.OnSaveDocument(dir.file("in.emu")));
        // The model is closed before the host starts; from here on the saved file is the only link
        // between the two.
        doc.OnCloseDocument();
    }
    // Starts at -1 so that a status that was never filled in is not taken for success.
    int status = -1;
    const std::string out = RunHostProgram(dir, dir.file("in.emu") + " --step 0.0625 --seconds 600 --save " + dir.file("out.emu"),
                   status);
    ASSERT_EQ(status, 0) << ReadBytes(dir.file("err.txt"));
    // Pallet j's items reach B in seconds 10j + 3 and 10j + 5, the pallet reaches A in 10j + 7.
    const std::vector<int> atA = DeviceArrivalSeconds(out, "SINK_A");
    const std::vector<int> atB = DeviceArrivalSeconds(out, "SINK_B");
    // The last pallet to reach A within 600 s is number 59, at 597; number 60 would need until
    // 607. Each of the 59 delivers two items, which gives 118 at B.
    EXPECT_EQ(atA.size(), 59u);
    EXPECT_EQ(atB.size(), 118u);
    // The sizes are asserted first because the comparisons below build ranges of 4 and 2 entries
    // from the start, which would run past the end of a shorter list.
    ASSERT_GE(atA.size(), 2u);
    ASSERT_GE(atB.size(), 4u);
    // For the first pallet 10 + 3 and 10 + 5, for the second 20 + 3 and 20 + 5. This agrees with
    // the stepped test, where 55 and 79 steps are 3.44 and 4.94 s.
    EXPECT_EQ(std::vector<int>(atB.begin(), atB.begin() + 4), (std::vector<int>{13, 15, 23, 25}));
    EXPECT_EQ(std::vector<int>(atA.begin(), atA.begin() + 2), (std::vector<int>{17, 27}));
    CKorvexDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(dir.file("out.emu")));
    CGLElement* sinkB = doc.FindElementByName("SINK_B");
    auto* station = dynamic_cast<CGLDePalletizingStation2*>(doc.FindElementByName("DE_PALLETIZING_STATION_00002"));
    ASSERT_NE(station, nullptr);
    ASSERT_NE(station->GetArrow(), nullptr);
    // The arrow's link has been through two saves and two loads by now, once into the host and
    // once back, and must still lead to sink B.
    EXPECT_EQ(station->GetArrow()->GetNextDevice(), sinkB);
    doc.OnCloseDocument();
}
