// The barcode reader: the hand-over with its arrival event, the watch over the linked device's
// loads with the worker test, the power switch, the record with its links, and the parameters.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/DocTestSupport.h"
#include "common/DrawnExtent.h"
#include "common/GlFeedback.h"
#include "common/GlTestContext.h"
#include "common/ParameterNames.h"
#include "core/ElementContextMenus.h"
#include "core/ParameterList.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/LogOutputSettings.h"
#include "fw/DateTime.h"
#include "common/ScratchDir.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "wms/GLBarcodeReader.h"
#include "worker/figures/GLAnimateMan3.h"

namespace {

// Links a reader to the device W, whose child list holds loads with the barcodes X, X and Y, and
// names MAN_1 as its worker. The reader looks for X and sends matches to ST1. Tests change one
// condition, run a step and compare the three destinations in list order.
class BarcodeReaderTest : public ::testing::Test {
protected:
    template <class T>
    T* Add(T* element, const char* name) {
        element->SetDeviceNameEx(name, FALSE);
        doc.AddElement(element, TRUE);
        return element;
    }
    CGLElement* Load(const char* barcode) {
        CGLElement* box = doc.CreateBox();
        box->SetBarcode(barcode);
        // D0 marks a load the reader has not touched; the tests tell it from ST1 and from UNKNOWN.
        box->SetDestination("D0");
        // The load goes straight into the child list without being offered to W. A test that
        // depends on the load's parent sets it itself.
        watched->GetChildList()->AddTail(box);
        return box;
    }
    std::vector<std::string> Destinations() {
        std::vector<std::string> out;
        for (CGLElement* load : loads) out.emplace_back(load->GetDestination().c_str());
        return out;
    }
    // A failed ASSERT leaves this helper only, not the calling test, so the checks after a Step
    // still run.
    void Step() { ASSERT_TRUE(reader->UpdateStep(0.1f, FALSE, nullptr)); }

    CHeadlessUiHost host;
    ScopedUiHost scope{host};
    CKorvexDoc doc;
    CGLBarcodeReader* reader = Add(new CGLBarcodeReader, "READER");
    CGLElement* watched = Add(new CGLElement, "W");
    CGLAnimateMan3* man = Add(new CGLAnimateMan3, "MAN_1");
    // Has to stay below doc and watched, because Load uses both while the members are being
    // initialised.
    std::vector<CGLElement*> loads{Load("X"), Load("X"), Load("Y")};

    void SetUp() override {
        reader->AddNamedLink2(watched);
        reader->SetWatchedBarcode("X");
        reader->SetDestinationText("ST1");
        reader->SetManName("MAN_1");
    }
    // Runs before the fixture's members are destroyed, so W no longer lists the loads when the
    // document goes.
    void TearDown() override { watched->GetChildList()->RemoveAll(); }
};

TEST_F(BarcodeReaderTest, MatchingLoadsGoToTheStationWhileTheWorkerIsIdle) {
    EXPECT_EQ(reader->GetBarcode(), "X");
    ASSERT_EQ(man->GetMotionState(), CGLAnimateMan3::kIdle);
    Step();
    EXPECT_EQ(Destinations(), (std::vector<std::string>{"ST1", "ST1", "D0"}));
}

TEST_F(BarcodeReaderTest, ABusyWorkerKeepsOnlyTheLoadItFetches) {
    // The worker is offered the second load and walks to fetch it.
    man->GetEntrySpace(watched, loads[1]);
    ASSERT_EQ(man->GetMotionState(), CGLAnimateMan3::kWalkToSource);
    ASSERT_EQ(man->GetFetchLoad(), loads[1]);
    Step();
    // The first load matches but the worker is busy with another one, so it gets UNKNOWN. The
    // second is the one being fetched and still gets ST1. The third does not match and is left
    // alone.
    EXPECT_EQ(Destinations(), (std::vector<std::string>{"UNKNOWN", "ST1", "D0"}));
    // Availability is judged for a given load: the same busy worker is free for the load it
    // fetches and not for the other.
    EXPECT_FALSE(reader->IsManAvailable(loads[0]));
    EXPECT_TRUE(reader->IsManAvailable(loads[1]));
}

TEST_F(BarcodeReaderTest, NoWorkerOrNoDestinationOrNoPower) {
    struct Case {
        const char* man;
        const char* destination;
        int power;
        std::vector<std::string> expected;
    };
    // A worker name that finds nothing, or finds a device that is no worker, turns matching loads
    // to UNKNOWN. An empty destination or a switched-off reader changes no load at all, though
    // just the latter makes UpdateStep answer 0.
    const Case cases[] = {
        {"NOBODY", "ST1", 1, {"UNKNOWN", "UNKNOWN", "D0"}},
        {"W", "ST1", 1, {"UNKNOWN", "UNKNOWN", "D0"}},  // not a worker
        {"MAN_1", "", 1, {"D0", "D0", "D0"}},
        {"MAN_1", "ST1", 0, {"D0", "D0", "D0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.man + std::string("/") + c.destination + std::to_string(c.power));
        // The cases share the same loads, so the marks of the case before have to be wiped first.
        for (CGLElement* load : loads) load->SetDestination("D0");
        reader->SetManName(c.man);
        reader->SetDestinationText(c.destination);
        reader->SetPower(c.power);
        const BOOL stepped = reader->UpdateStep(0.1f, FALSE, nullptr);
        EXPECT_EQ(stepped, c.power ? 1 : 0);
        EXPECT_EQ(Destinations(), c.expected);
    }
}

TEST_F(BarcodeReaderTest, AnEmptyBarcodeRoutesLoadsWithoutABarcode) {
    loads[2]->SetBarcode("");
    // An empty barcode is compared like any other and is no wildcard: the two loads with X keep D0
    // and just the one without a barcode is routed.
    reader->SetWatchedBarcode("");
    Step();
    EXPECT_EQ(Destinations(), (std::vector<std::string>{"D0", "D0", "ST1"}));
}

TEST_F(BarcodeReaderTest, LoadsPassToTheNextDeviceWithAnArrivalEvent) {
    ScratchDir logDir;
    // The fixed time decides the log file name read below: the 7th at 14:02 gives 071402.
    fw::ManualClock clock{COleDateTime(2004, 9, 7, 14, 2, 11), 0.0};
    fw::ScopedClock scoped{clock};
    CLogOutputSettings settings;
    doc.SetLogSettings(&settings);
    doc.GetLogFiles().Open("", "model", TRUE);
    auto* sink = Add(new CGLPartSink, "SINK");
    CGLElement* box = doc.CreateBox();
    EXPECT_FALSE(reader->AcceptLoad(box));  // no next device
    EXPECT_EQ(reader->GetEntrySpace(nullptr, box), 0.0f);
    reader->SetNextDevice(sink);
    // Compared with the sink's own answer rather than a number, since the reader passes the
    // question on.
    EXPECT_EQ(reader->GetEntrySpace(nullptr, box), sink->GetEntrySpace(nullptr, box));
    // Switched off, the reader behaves as it does without a next device: it refuses the load and
    // reports no space, although the sink is still connected.
    reader->SetPower(0);
    EXPECT_FALSE(reader->AcceptLoad(box));
    EXPECT_EQ(reader->GetEntrySpace(nullptr, box), 0.0f);
    reader->SetPower(1);
    EXPECT_TRUE(reader->AcceptLoad(box));
    EXPECT_EQ(box->GetParent(), sink);
    const std::vector<std::string> events = ReadLogLines("model_071402.LOG");
    doc.GetLogFiles().Close();
    // The settings object dies with this test body, ahead of the document, which must not keep
    // pointing at it.
    doc.SetLogSettings(nullptr);
    int arrivals = 0;
    for (const std::string& line : events)
        if (line.find(",ARRIVE,READER," + std::string(box->GetName().c_str()) + " arrived at here.") != std::string::npos)
            ++arrivals;
    // The box was offered three times, first without a next device, then without power, and at
    // last accepted. One arrival means that refused offers write no event.
    EXPECT_EQ(arrivals, 1);
}

TEST_F(BarcodeReaderTest, TheRecordDropsUnknownLinksAndReadsLinksFromVersionTwoOnly) {
    CGLElement unknown;
    unknown.SetDeviceNameEx("UNKNOWN", FALSE);
    reader->AddNamedLink2(&unknown);
    ASSERT_EQ(reader->GetNamedLinks2().GetCount(), 2);
    const std::vector<uint8_t> bytes = doc.SaveToBytes();
    // Saving changes the live reader too: the link to the device named UNKNOWN is taken out of its
    // list, which shrinks from two to one.
    EXPECT_EQ(reader->GetNamedLinks2().GetCount(), 1);
    // This device is a local outside the document, and linking is mutual, so its side of the link
    // is cleared before it is destroyed.
    unknown.GetNamedLinks2().RemoveAll();

    CKorvexDoc loaded;
    ASSERT_TRUE(loaded.LoadFromBytes(bytes));
    auto* read = DynamicDownCast<CGLBarcodeReader>(loaded.FindElementByName("READER"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetBarcode(), "X");
    EXPECT_EQ(read->GetDestinationText(), "ST1");
    EXPECT_EQ(read->GetManName(), "MAN_1");
    // The link has to lead to the W of the loaded document, not to the one it was saved from.
    EXPECT_EQ(read->GetWatchedDevice(), loaded.FindElementByName("W"));
    EXPECT_EQ(read->GetWatchedDevice()->GetNamedLinks2().GetCount(), 1);  // linked back
    EXPECT_EQ(loaded.SaveToBytes(), bytes);

    // The version-1 record: the texts only.
    CArchive base;
    reader->CGLElement::Serialize(base);
    CArchive v1;
    v1.Write(base.GetBuffer().data(), base.GetBuffer().size());
    // The record is put together by hand: the element part, the number 1 and three texts, with no
    // links behind them.
    v1 << int32_t(1) << CString("B") << CString("D") << CString("M");
    CGLBarcodeReader old;
    CArchive in(v1.GetBuffer());
    old.Serialize(in);
    // Reaching the end exactly shows that the reader did not look for links in a version 1 record;
    // trying to would ask for bytes that are not there.
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(old.GetBarcode(), "B");
    EXPECT_EQ(old.GetDestinationText(), "D");
    EXPECT_EQ(old.GetManName(), "M");
    EXPECT_EQ(old.GetWatchedDevice(), nullptr);
}

TEST_F(BarcodeReaderTest, ParametersAndThePopup) {
    CPtrList list;
    reader->BuildParameterList(&list);
    const std::vector<std::string> names = ParameterNames(&list);
    DeleteParameterList(&list);
    // Guards the next check, where end() - 3 would lie before the beginning of a shorter list.
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(names.end() - 3, names.end()),
              (std::vector<std::string>{"BarCode", "Destination", "ManName"}));
    EXPECT_EQ(std::find(names.begin(), names.end(), "Form"), names.end());
    const MenuItem popup = LoadElementPopup(kTimerCounterPopup);
    ASSERT_FALSE(popup.items.empty());
    EXPECT_EQ(popup.items.front().text, "与参照/更新的设备相连(&C)");
    ASSERT_EQ(reader->EditProperties(), 1);
    EXPECT_NE(reader->GetPropertySheet(), nullptr);
    reader->DestroyProperties();
}

}  // namespace

namespace {

TEST_F(BarcodeReaderTest, DrawsItsFrame) {
    KX_REQUIRE_GL();
    GlTestContext::Get()->Reset();
    GLint viewport[4];
    const std::vector<GLfloat> drawn = RecordFeedback(GL_3D, [&] { reader->Draw(nullptr, 1, 0); }, viewport);
    EXPECT_FALSE(drawn.empty());
}

TEST(BarcodeReaderDrawing, TheFrameStandsOnTheFloorFromTheReadersCorner) {
    KX_REQUIRE_GL();
    // Its outline in either mode, from the corner at its place over its length, height and width.
    CGLBarcodeReader reader;
    reader.SetDimensions(1.5f, 0.8f, 2.0f);
    reader.SetPosition(0.5f, 0.0f, -1.0f);
    for (int solid : {1, 0}) {
        GlTestContext::Get()->Reset();
        const DrawnExtent e = ExtentDrawnBy([&] { reader.Draw(nullptr, 1, solid); });
        // The dimensions are given as length, width, height and lie along x, z and y. From the
        // corner (0.5, 0, -1) that gives x up to 0.5+1.5=2.0, y up to 2.0 and z up to -1+0.8=-0.2.
        const float lo[3] = {0.5f, 0.0f, -1.0f}, hi[3] = {2.0f, 2.0f, -0.2f};
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(e.lo[a], lo[a], 1e-3) << solid << " axis " << a;
            EXPECT_NEAR(e.hi[a], hi[a], 1e-3) << solid << " axis " << a;
        }
    }
    GlTestContext::Get()->Reset();
}

}  // namespace

namespace {

// The worker fetches the first load, delivers it to a sink and walks home: on its way home it
// counts as free again.
TEST_F(BarcodeReaderTest, AWorkerWalkingHomeIsFree) {
    auto* sink = Add(new CGLPartSink, "SINK");
    man->SetNextDevice(sink);
    watched->SetPosition(2.0f, 0.0f, 0.0f);
    CGLElement* fetched = loads[0];
    fetched->SetParent(watched);
    fetched->SetDestination("");
    // Starts the fetch, as asking the worker for space does.
    man->GetEntrySpace(watched, fetched);
    bool handed = false, home = false;
    // The bound keeps the test from hanging if the worker never turns home: 5000 steps of 0.05 are
    // 250 units of simulated time.
    for (int i = 0; i < 5000 && !home; ++i) {
        man->UpdateStep(0.05f, FALSE, nullptr);
        if (!handed && man->GetMotionState() == CGLAnimateMan3::kReadyToTake) {
            // The load leaves W's list before the worker takes it, so it is not held in two
            // places.
            watched->GetChildList()->RemoveValue(fetched);
            ASSERT_TRUE(man->AcceptLoad(fetched));
            // Dropped here too, since Destinations() reads each pointer in the list and this load
            // is on its way to the sink. X and Y remain.
            loads.erase(loads.begin());
            handed = true;
        }
        if (handed && man->GetMotionState() == CGLAnimateMan3::kWalkHome) home = true;
        // The last load is Y, never the one being fetched, for which the worker would count as
        // free. The check covers each state seen between idle and the walk home.
        if (!home && man->GetMotionState() != CGLAnimateMan3::kIdle) { EXPECT_FALSE(reader->IsManAvailable(loads.back())); }
    }
    ASSERT_TRUE(home);
    Step();
    EXPECT_EQ(Destinations(), (std::vector<std::string>{"ST1", "D0"}));
}

}  // namespace
