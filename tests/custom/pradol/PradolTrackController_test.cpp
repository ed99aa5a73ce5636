// The branch-transfer truck bay: the devices it takes from its links and the error for the first
// one missing, arrivals and departures with the change time between them, the pallets of a
// departing truck, what an arriving truck waits for, reset, the devices leaving the model, and
// its record, parameters, sheet and menu row.
#include <functional>

#include "PradolDocFixture.h"
#include "common/DocTestSupport.h"
#include "core/GLBmfGraphicDevice.h"
#include "core/Message.h"
#include "core/ParameterList.h"
#include "custom/pradol/PradolHotenController.h"
#include "custom/pradol/PradolPallet.h"
#include "custom/pradol/PradolPartSource.h"
#include "custom/pradol/PradolTrackController.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "devices/stations/GLCageStation.h"
#include "fw/Archive.h"
#include "fw/ui/CommandTable.h"
#include "propsheet/GeneralDialog.h"

namespace {

// Plain pointers to the elements that MakeBay adds, null until it fills them. A test that takes an
// element out of m_doc should not go through its pointer here afterwards.
struct Bay {
    CPradolTrackController* bay = nullptr;
    CGLBmfGraphicDevice* truck = nullptr;
    CPradolPartSource* source = nullptr;
    CGLConveyer* sourceConveyor = nullptr;
    CGLPartSink* sink = nullptr;
    CGLConveyer* sinkConveyor = nullptr;
};

class TruckBayTest : public PradolDocFixture {
protected:
    // The recorder is attached before a test adds anything, because CountShown reads the messages
    // it collects.
    TruckBayTest() { m_doc.SetHost(&m_recorder); }

    // A bay with its five devices, linked and connected: source -> conveyor, conveyor -> sink; the
    // names carry the suffix.
    Bay MakeBay(const std::string& suffix = "") {
        // Links are removed and elements looked up by name, so the suffix lets one document hold
        // several bays, such as TRUCK_1 and TRUCK_2.
        auto name = [&](const char* stem) { return std::string(stem) + suffix; };
        Bay b;
        b.bay = Add(new CPradolTrackController, name("TRUCK_CONTROLLER_00001").c_str());
        b.truck = Add(new CGLBmfGraphicDevice, name("TRUCK").c_str());
        b.source = Add(new CPradolPartSource, name("PRODUCT_SOURCE_00001").c_str());
        b.source->SetAutoMode(0);
        b.sourceConveyor = Add(new CGLConveyer, name("IN_CONV").c_str());
        b.sourceConveyor->SetLength(5.0f);
        // The bay reaches this conveyor through the source, and the other one through the sink's
        // previous device. Their own links to the bay do not replace this chain: the two conveyor
        // cases below leave those links in place and the search still fails.
        b.source->SetNextDevice(b.sourceConveyor);
        b.sink = Add(new CGLPartSink, name("SINK").c_str());
        b.sinkConveyor = Add(new CGLConveyer, name("OUT_CONV").c_str());
        b.sink->SetPreviousDevice(b.sinkConveyor);
        for (CGLElement* e : std::initializer_list<CGLElement*>{b.truck, b.source, b.sourceConveyor, b.sink,
                                                                b.sinkConveyor})
            b.bay->AddNamedLink2(e);
        return b;
    }
    // Visibility as 1 or 0 in the order truck, source, sink, source conveyor, sink conveyor, to be
    // compared with kAllShown and kNoneShown. On a failure the position in the printed vector
    // tells which device is wrong.
    static std::vector<int> Shown(const Bay& b) {
        std::vector<int> shown;
        for (CGLElement* e : std::initializer_list<CGLElement*>{b.truck, b.source, b.sink, b.sourceConveyor,
                                                                b.sinkConveyor})
            shown.push_back(e->IsVisible() ? 1 : 0);
        return shown;
    }
    // With the fixed step and the largest step equal, a tick moves the model by exactly one step.
    // After StartRun(1.0), Ticks(10) is therefore 10 s of model time, which the change-time
    // figures below rely on.
    void StartRun(double step) {
        m_doc.OnFixedInterval();
        m_doc.SetFixedStep(step);
        m_doc.SetMaxStep(step);  // one step a tick
        m_doc.OnStartStop();
    }
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) m_doc.Tick(0.0);
    }
    // Counts the lines that contain the text, one per line however often it occurs there. The
    // match is a plain substring: HOTEN_NYUKO_1 would also count a line with HOTEN_NYUKO_12, so
    // choose texts long enough to tell trucks apart. HOTEN_VISIBLE does not match HOTEN_INVISIBLE.
    int CountShown(const std::string& text) const {
        int n = 0;
        for (const std::string& line : m_recorder.messages) n += line.find(text) != std::string::npos;
        return n;
    }
    // The result is handed over by unique_ptr, so the receiver owns the message and a test needs a
    // new one for every ReceiveMessage call.
    static std::unique_ptr<CMessage> Message(const char* command) {
        auto m = std::make_unique<CMessage>();
        m->SetCommand(command);
        m->SetSender("SINK");
        return m;
    }

    RecordingHost m_recorder;
    const std::vector<int> kAllShown{1, 1, 1, 1, 1};
    const std::vector<int> kNoneShown{0, 0, 0, 0, 0};
};

// ---- Devices -------------------------------------------------------------------------------------------

TEST_F(TruckBayTest, EachMissingDeviceIsReportedInOrderAndKeepsTheBayFromBeingReady) {
    // One way to break a complete bay: the label for the trace, the change to make, and the
    // message expected between " Error! " and the closing full stop.
    struct Case {
        const char* what;
        std::function<void(Bay&)> breakIt;
        const char* text;
    };
    // Without the source or the sink, the conveyor behind it cannot be reached either. Those two
    // cases still expect a single line, which shows that the search stops at the device and does
    // not go on to its conveyor.
    const Case cases[] = {
        // A conveyor or a branch-transfer controller in the links is no truck.
        {"truck",
         [this](Bay& b) {
             b.bay->RemoveNamedLink2(b.truck->GetName());
             b.bay->AddNamedLink2(Add(new CPradolHotenController, "TRANSFER_CONTROLLER_00001"));
         },
         "トラックが接続されていない"},
        {"source", [](Bay& b) { b.bay->RemoveNamedLink2(b.source->GetName()); }, "パートソースが接続されていない"},
        {"sink", [](Bay& b) { b.bay->RemoveNamedLink2(b.sink->GetName()); }, "パートシンクが接続されていない"},
        {"source conveyor", [this](Bay& b) { b.source->SetNextDevice(Add(new CGLPartSink, "NOT_A_CONVEYOR")); },
         "パートソースの次にコンベアが接続されていない"},
        {"sink conveyor", [](Bay& b) { b.sink->SetPreviousDevice(nullptr); }, "パートシンクの前にコンベアが接続されていない"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The bays of earlier cases stay in the document, so the counter gives the names of each
        // case their own suffix, _1 to _5.
        Bay b = MakeBay("_" + std::to_string(++n));
        // A successful search comes first, so that the null source checked after the break shows
        // that the failed search cleared it, not that it was never set.
        ASSERT_EQ(b.bay->FindDevices(), 1);
        EXPECT_EQ(b.bay->GetPartSource(), b.source);
        c.breakIt(b);
        // Lines logged while the bay was built and first searched must not count towards the
        // single line expected below.
        m_lines.clear();
        EXPECT_EQ(b.bay->FindDevices(), 0);
        // Only the first missing device is reported.
        ASSERT_EQ(m_lines.size(), 1u);
        EXPECT_TRUE(LoggedAs(std::string(" Error! ") + c.text + ".", 1, 12)) << m_lines[0];
        // In four of the five cases the source is still linked, yet a failed search leaves no
        // source set.
        EXPECT_EQ(b.bay->GetPartSource(), nullptr);
        // These two calls come after the line count because readiness checks and resets search
        // again and log the error again.
        EXPECT_EQ(b.bay->IsReady(), 0);
        EXPECT_EQ(b.bay->Reset(), 0);
    }
}

TEST_F(TruckBayTest, AnyOtherLinkedElementIsTheTruckAndTheLoadingPlaceIsTheCageStationWhenThereIsOne) {
    Bay b = MakeBay();
    b.bay->RemoveNamedLink2("TRUCK");
    // A pallet is no vehicle at all, but it is not one of the types the bay looks for in other
    // roles, so it is taken as the truck.
    auto* other = Add(new CPradolPallet, "SOME_ELEMENT");
    b.bay->AddNamedLink2(other);
    CGLElement* loading = nullptr;
    CGLElement* sinkConveyor = nullptr;
    // Both results come back through pointers. The caller may pass nullptr for one it does not
    // need, as the second call below does.
    ASSERT_EQ(b.bay->IsReady(&loading, &sinkConveyor), 1);
    EXPECT_EQ(b.bay->GetTruck(), other);
    EXPECT_EQ(loading, b.sourceConveyor);
    EXPECT_EQ(sinkConveyor, b.sinkConveyor);
    // The source asks for workers for this bay.
    EXPECT_EQ(b.source->GetBerth(), b.bay);

    auto* station = Add(new CGLCageStation, "CAGE_STATION_1");
    b.bay->AddNamedLink2(station);
    // No separate FindDevices call is needed after the new link: IsReady searches the links itself
    // and now prefers the station to the source conveyor.
    ASSERT_EQ(b.bay->IsReady(&loading, nullptr), 1);
    EXPECT_EQ(loading, station);
    EXPECT_EQ(b.bay->GetCageStation(), station);

    // A source no longer linked forgets the bay.
    b.bay->RemoveNamedLink2("PRODUCT_SOURCE_00001");
    // The search fails because the source is missing, but it still has to release the source used
    // before. Otherwise that source would go on asking for workers for a bay it no longer belongs
    // to.
    EXPECT_EQ(b.bay->FindDevices(), 0);
    EXPECT_EQ(b.source->GetBerth(), nullptr);
}

TEST_F(TruckBayTest, WithoutAPartSinkEveryReadinessCheckLogsAndNoTruckIsShown) {
    Bay b = MakeBay();
    b.bay->RemoveNamedLink2("SINK");
    ASSERT_EQ(b.bay->Reset(), 0);
    EXPECT_EQ(b.bay->IsReady(), 0);
    EXPECT_EQ(b.bay->IsReady(), 0);
    b.bay->Arrive(0, 1);
    // One line from Reset, two from the IsReady calls and one from Arrive: 1 + 2 + 1 = 4. A failed
    // search is not remembered, so each call repeats it and logs again.
    EXPECT_EQ(CountLogged(" Error! パートシンクが接続されていない."), 4);
    EXPECT_TRUE(LoggedAs(" Error! パートシンクが接続されていない.", 1, 12));
    EXPECT_FALSE(b.bay->IsTruckPresent());
    EXPECT_EQ(CountShown("HOTEN_VISIBLE"), 0);
}

// ---- Trucks ----------------------------------------------------------------------------------------------

TEST_F(TruckBayTest, ADepartingTruckLeavesAfterItsPalletsAndTheNextComesOnlyAfterTheChangeTime) {
    Bay b = MakeBay();
    // Set to a value other than zero so that the zero read after Reset proves that Reset clears
    // it.
    b.bay->SetUseCount(4);
    ASSERT_EQ(b.bay->Reset(), 1);
    EXPECT_EQ(Shown(b), kNoneShown);
    EXPECT_EQ(b.bay->GetUseCount(), 0);
    StartRun(1.0);
    Ticks(2);

    // The first argument is the direction: 1 gives a departing truck and the SYUKO text, 0 an
    // arriving one and NYUKO. The second is the truck number.
    b.bay->Arrive(1, 7);
    EXPECT_EQ(Shown(b), kAllShown);
    // The number is written plainly when the truck appears and padded to five digits when it
    // leaves: HOTEN_SYUKO_7 here, HOTEN_SYUKO_00007 further down.
    EXPECT_EQ(CountShown("TRUCK_CONTROLLER_00001,D,,,HOTEN_VISIBLE,HOTEN_SYUKO_7"), 1);
    b.bay->AddPendingPallets(3);
    Ticks(3);
    // Other messages count nothing.
    b.bay->ReceiveMessage(Message("PALLET_ARRIVED"));
    // Two of the three pending pallets go, which leaves 3 - 2 = 1. The ticks in between give the
    // bay the chance to send the truck off too early.
    for (int pallet = 1; pallet <= 2; ++pallet) {
        b.bay->ReceiveMessage(Message("PALLET_DELETED"));
        Ticks(2);
        EXPECT_TRUE(b.bay->IsTruckPresent()) << pallet;
    }
    // While the truck stands, an announcement changes nothing.
    b.bay->Arrive(0, 9);
    EXPECT_EQ(b.bay->GetTruckNumber(), 7);
    b.bay->ReceiveMessage(Message("PALLET_DELETED"));
    // The last pallet brings the pending count to 0, but receiving the message does not send the
    // truck away. The departure happens in the bay's next step, hence the tick before the next
    // check.
    EXPECT_TRUE(b.bay->IsTruckPresent());
    Ticks(1);
    EXPECT_FALSE(b.bay->IsTruckPresent());
    EXPECT_EQ(Shown(b), kNoneShown);
    EXPECT_EQ(CountShown("TRUCK_CONTROLLER_00001,D,,,HOTEN_INVISIBLE,HOTEN_SYUKO_00007"), 1);

    // 10 s later the bay is not ready; 30 s after the departure it is (the bay slept meanwhile).
    Ticks(10);
    b.bay->Arrive(0, 8);
    EXPECT_FALSE(b.bay->IsTruckPresent());
    EXPECT_EQ(Shown(b), kNoneShown);
    // 10 + 19 = 29 s since the departure, one short of the default change time of 30 s. The next
    // tick makes it 30, and reaching the change time exactly is enough.
    Ticks(19);
    EXPECT_EQ(b.bay->IsReady(), 0);
    Ticks(1);
    b.bay->Arrive(0, 8);
    EXPECT_TRUE(b.bay->IsTruckPresent());
    EXPECT_EQ(b.bay->GetDirection(), CPradolTrackController::kArrival);
    EXPECT_EQ(Shown(b), kAllShown);
    EXPECT_EQ(CountShown(",HOTEN_VISIBLE,HOTEN_NYUKO_8"), 1);
    // The first truck of a run needs no change time.
    EXPECT_EQ(CountLogged(" Error!"), 0);
}

TEST_F(TruckBayTest, AnArrivingTruckWaitsForItsSourceItsConveyorAndItsCageStation) {
    // The request below names product P, so the product master, which is shared by the whole
    // program, must hold it first.
    ASSERT_EQ(thePradolProductMaster.ReadFile(nullptr, WriteShiftJis("master.txt", "P\tProduct\t3\t12\r\n").c_str()), 1);
    Bay b = MakeBay();
    auto* station = Add(new CGLCageStation, "CAGE_STATION_1");
    b.bay->AddNamedLink2(station);
    b.bay->Arrive(0, 12);
    ASSERT_TRUE(b.bay->IsTruckPresent());
    EXPECT_EQ(CountShown(",HOTEN_VISIBLE,HOTEN_NYUKO_12"), 1);
    // The run is not started here. This steps the bay alone, by 1 s, while the source and the
    // conveyors stand still until the test moves them. The result is 1 in the step in which the
    // truck leaves and 0 while it waits.
    auto step = [&] { return b.bay->UpdateStep(1.0f, FALSE, nullptr); };

    b.source->SetPower(0);
    EXPECT_EQ(step(), 0);
    EXPECT_TRUE(b.bay->IsTruckPresent());
    // Each obstacle is taken away before the next is set up, so a truck that stays can be put down
    // to one cause at a time.
    b.source->SetPower(1);

    // A request still to be worked off, then its pallet on the conveyor.
    auto request = std::make_unique<CMessage>();
    request->SetCommand("CREATE_PART");
    request->SetSender("NOBODY");
    request->SetString("CODE", "P");
    request->SetInt("COUNT", 12);
    b.source->AddJob(std::move(request));
    EXPECT_EQ(step(), 0);
    EXPECT_TRUE(b.bay->IsTruckPresent());
    // Stepping the source works off the request and puts its pallet on the conveyor. The reason to
    // wait thus passes from the busy source to the loaded conveyor, with no gap in which the truck
    // could leave.
    b.source->UpdateStep(1.0f, FALSE, nullptr);
    ASSERT_FALSE(b.source->IsBusy());
    ASSERT_EQ(b.sourceConveyor->GetLoadCount(), 1);
    EXPECT_EQ(step(), 0);
    EXPECT_TRUE(b.bay->IsTruckPresent());
    m_doc.RemoveElement(static_cast<CGLElement*>(b.sourceConveyor->GetChildList()->GetHead()), 0);
    ASSERT_EQ(b.sourceConveyor->GetLoadCount(), 0);

    // A cage at the station.
    auto* cage = Add(new CPradolPallet, "CAGE");
    ASSERT_TRUE(station->AcceptLoad(cage));
    EXPECT_EQ(station->IsOccupied(), 1);
    EXPECT_EQ(step(), 0);
    EXPECT_TRUE(b.bay->IsTruckPresent());
    // Taking the cage out of the document also frees the station, which is the last thing the
    // truck was waiting for.
    m_doc.RemoveElement(cage, 0);
    EXPECT_EQ(station->IsOccupied(), 0);

    EXPECT_EQ(step(), 1);
    EXPECT_FALSE(b.bay->IsTruckPresent());
    EXPECT_EQ(Shown(b), kNoneShown);
    EXPECT_EQ(CountShown(",HOTEN_INVISIBLE,HOTEN_NYUKO_00012"), 1);
    // The clock starts again at the departure. The steps the truck spent waiting do not count
    // towards the change time of the next one.
    EXPECT_FLOAT_EQ(b.bay->GetTimeSinceChange(), 0.0f);
}

TEST_F(TruckBayTest, ResetSendsTheTruckAwayWithoutTouchingTheChangeTimeAndDevicesLeavingAreForgotten) {
    Bay b = MakeBay();
    b.bay->Arrive(1, 3);
    b.bay->AddPendingPallets(2);
    b.bay->SetUseCount(5);
    ASSERT_EQ(b.bay->Reset(), 1);
    EXPECT_FALSE(b.bay->IsTruckPresent());
    EXPECT_EQ(b.bay->GetPendingPallets(), 0);
    EXPECT_EQ(b.bay->GetUseCount(), 0);
    EXPECT_EQ(Shown(b), kNoneShown);
    // The truck never left, so the clock still allows the next one.
    b.bay->Arrive(0, 4);
    EXPECT_TRUE(b.bay->IsTruckPresent());

    // Removing the element from the document must also take its name out of the bay's link map, or
    // the next search would follow a pointer to a device that is gone.
    m_doc.RemoveElement(b.sink, 1);
    void* linked = nullptr;
    EXPECT_FALSE(b.bay->GetNamedLinks2().Lookup("SINK", linked));
    // An arriving truck does not wait for the sink.
    EXPECT_EQ(b.bay->UpdateStep(1.0f, FALSE, nullptr), 1);
    EXPECT_EQ(b.bay->Reset(), 0);
    EXPECT_TRUE(LoggedAs(" Error! パートシンクが接続されていない.", 1, 12));
    m_doc.RemoveElement(b.source, 1);
    m_doc.RemoveElement(b.sourceConveyor, 1);
    EXPECT_EQ(b.bay->GetLineConveyor(), nullptr);
    // Nothing is expected of the result. The step just has to run with the source, its conveyor
    // and the sink gone, so the bay must hold no stale pointer to them.
    b.bay->UpdateStep(1.0f, FALSE, nullptr);
}

// ---- Record, parameters, sheet and menu row -------------------------------------------------------

TEST_F(TruckBayTest, MenuRowPlacesABayWhoseRecordRoundTripsWithItsLinks) {
    CCommandTable commands;
    m_doc.AddDocumentCommands(commands);
    ASSERT_TRUE(commands.Update(33056).m_bEnabled);
    // The command only begins the placement. The click that follows puts the bay into the model,
    // at the tail of the list.
    ASSERT_TRUE(commands.Execute(33056));
    m_doc.OnPlacementClick();
    auto* bay = dynamic_cast<CPradolTrackController*>(m_doc.GetModelList().GetTail());
    ASSERT_NE(bay, nullptr);
    EXPECT_EQ(bay->GetName().Left(17), CString("TRUCK_CONTROLLER_"));
    // 17 characters of prefix and a five-digit number, as in TRUCK_CONTROLLER_00001.
    EXPECT_EQ(bay->GetName().GetLength(), 22);

    bay->SetFloorId(3);
    bay->SetChangeTime(12.5f);
    CArchive bare;
    bay->Serialize(bare);
    CArchive expected;
    bay->CGLElement::Serialize(expected);
    // The first 3 is the record version and the second the floor id; the change time follows. The
    // count of 0 after them is for the links, as this bay has none.
    expected << int32_t(3) << int32_t(3) << 12.5f;
    expected.WriteCount(0);
    EXPECT_EQ(bare.GetBuffer(), expected.GetBuffer());

    // Older records: version 1 has neither value, version 2 the floor id alone.
    for (int version : {1, 2}) {
        SCOPED_TRACE(version);
        CArchive old;
        bay->CGLElement::Serialize(old);
        old << int32_t(version);
        if (version == 2) old << int32_t(4);
        old.WriteCount(0);
        CArchive reading(old.GetBuffer());
        CPradolTrackController fresh;
        // Values that differ from the defaults, so that the checks show that reading replaces
        // them: version 1 must give floor 1 and 30 s, version 2 floor 4 and 30 s.
        fresh.SetFloorId(9);
        fresh.SetChangeTime(1.0f);
        fresh.Serialize(reading);
        EXPECT_EQ(fresh.GetFloorId(), version == 2 ? 4 : 1);
        EXPECT_FLOAT_EQ(fresh.GetChangeTime(), 30.0f);
        // Whatever version was read, the bay writes version 3, with the defaults filled in for the
        // values the old record lacked.
        CArchive again;
        fresh.Serialize(again);
        CArchive v3;
        fresh.CGLElement::Serialize(v3);
        v3 << int32_t(3) << int32_t(fresh.GetFloorId()) << 30.0f;
        v3.WriteCount(0);
        EXPECT_EQ(again.GetBuffer(), v3.GetBuffer());
    }

    Bay b = MakeBay("_B");
    b.bay->SetChangeTime(45.0f);
    const CString name = b.bay->GetName();
    ExpectReopensAlike("bay", [&](CKorvexDoc& reopened) {
        auto* again = dynamic_cast<CPradolTrackController*>(reopened.FindElementByName(name));
        ASSERT_NE(again, nullptr);
        EXPECT_FLOAT_EQ(again->GetChangeTime(), 45.0f);
        EXPECT_EQ(again->GetFloorId(), 1);
        // This succeeds only if the reopened document restored the bay's links and also the chains
        // from source to conveyor and from conveyor to sink.
        ASSERT_EQ(again->FindDevices(), 1);
        EXPECT_EQ(again->GetTruck(), reopened.FindElementByName("TRUCK_B"));
        EXPECT_EQ(again->GetLineConveyor(), reopened.FindElementByName("IN_CONV_B"));
    });
}

TEST_F(TruckBayTest, ParametersAndTheSheetCarryFloorIdAndChangeTime) {
    auto* bay = Add(new CPradolTrackController, "TRUCK_CONTROLLER_00001");
    CPtrList list;
    bay->BuildParameterList(&list);
    std::vector<std::string> names;
    for (void* p : list) names.push_back(static_cast<CGLElementParamProperty*>(p)->GetName().str());
    ASSERT_GE(names.size(), 3u);
    // Time1 ends the parameters that come before the bay's own two. Comparing just the tail keeps
    // the test independent of the rest of the list.
    EXPECT_EQ(std::vector<std::string>(names.end() - 3, names.end()),
              (std::vector<std::string>{"Time1", "FloorID", "ChangeTime"}));
    for (const char* gone : {"Form", "Color2R", "Color3B"}) EXPECT_EQ(FindParameter(&list, gone), nullptr) << gone;
    // The list holds untyped pointers and does not delete what they point to, so the parameters
    // have to be released explicitly.
    DeleteParameterList(&list);

    // This value belongs to another part of the sheet. It is checked after Apply to show that
    // applying the two bay values leaves it as it was.
    bay->SetFloatMember(2.0f);
    ASSERT_EQ(bay->EditProperties(), 1);
    CGeneralDialog* sheet = bay->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetTitle(), "Truck Controller");
    EXPECT_TRUE(sheet->m_generalPage.m_bSpeed1Shown);
    CGeneralDialogPage4& page = sheet->m_parameterPage;
    // Label and value share an index, here 1 among the integers and 5 among the floats. Apply
    // reads the values back from the same places.
    EXPECT_EQ(page.m_strParamLabel[1], "Floor ID");
    EXPECT_EQ(page.m_nParam[1], 1);
    EXPECT_EQ(page.m_strParamLabel[5], "Change Time");
    EXPECT_FLOAT_EQ(page.m_fParam[5], 30.0f);
    page.m_nParam[1] = 2;
    page.m_fParam[5] = 45.0f;
    EXPECT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_EQ(bay->GetFloorId(), 2);
    EXPECT_FLOAT_EQ(bay->GetChangeTime(), 45.0f);
    EXPECT_FLOAT_EQ(bay->GetFloatMember(), 2.0f);
    bay->DestroyProperties();
}

}  // namespace
