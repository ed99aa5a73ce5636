// The simulation master file read into a document: its settings, report targets and data files,
// the reset that keeps the data just read, the record's archive form, and every order handed to
// the devices its sections name.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "common/ScratchDir.h"
#include "core/UserMessageSink.h"
#include "core/doc/KorvexDoc.h"
#include "core/undo/UndoCommand.h"
#include "core/undo/UndoManager.h"
#include "custom/kvt/GLKVTSorterController.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/storage/racks/GLRack.h"
#include "devices/storage/stocks/GLStock.h"
#include "devices/storage/stocks/GLStockPalletManager.h"
#include "fw/ui/HeadlessUiHost.h"
#include "logic/jobs/GLOrderScheduler.h"
#include "propsheet/ProgressDlg.h"
#include "wms/GLInTrack.h"
#include "wms/GLNyuuShukkoMgr.h"
#include "wms/InTrackScheduleInfo.h"
#include "wms/OrderFileDB.h"
#include "wms/OrderInfo.h"
#include "wms/OrderScheduler.h"
#include "wms/ProductMasterDB.h"
#include "wms/RecordBytes.h"
#include "wms/TrackInfoDB.h"

namespace {

// The single product that Orders() names in its order lines. The tests compare GetProductCount()
// with 1, so a second product here would break them.
const char* const kProducts =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ProductMasterList><productMaster><product name=\"P1\"/>"
    "<data style=\"bara\"><size length=\"0.3\" width=\"0.2\" height=\"0.1\"/><simulation/></data></productMaster>"
    "</ProductMasterList>\n";
// One ShipData element, which the reset test expects back as one entry of the track info database.
const char* const kShipSchedule = "<ShipSchedule><ShipData ID=\"T1\"><Route>R1</Route></ShipData></ShipSchedule>";

// The root name is a parameter because it decides how the file is taken: with "OtherInfo" the
// settings and files inside are not read and the model is reset without orders.
std::string Master(const std::string& body, const std::string& root = "SimulationMasterInfo") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + root + ">" + body + "</" + root + ">\n";
}
// The path goes in as given, so a bare name such as products.xml is resolved against the folder of
// the document's path. Neither text is escaped, so neither may contain quotes or ampersands.
std::string File(const std::string& type, const std::string& path) {
    return "<file type=\"" + type + "\" path=\"" + path + "\"/>";
}
// Part of almost every body below, because under the usual root a load without a master file entry
// returns FALSE.
const std::string kMasterFile = File("master", "products.xml");

// Each string holds the attributes of one order line, so a vector of four strings gives four Order
// elements, whatever their quantities are.
std::string Orders(const std::vector<std::string>& orders) {
    std::string text;
    for (const std::string& order : orders) text += "<Order ProductID=\"P1\" " + order + "/>";
    return text;
}
// An order list of the orders, with further attributes of the list.
std::string List(const std::string& id, const std::string& orders, const std::string& attributes = "") {
    // With no further attributes the tag ends in a blank before its bracket, which XML permits.
    return "<OrderList ID=\"" + id + "\" " + attributes + ">" + orders + "</OrderList>";
}
// The kind becomes the element name itself. The master is the device meant to take the order and
// the sub the device it is planned for; either may be empty, which several tests use on purpose.
// Without a list argument the section carries a single line of quantity 1.
std::string Section(const std::string& kind, const std::string& master, const std::string& sub,
                    const std::string& lists = List("L1", Orders({"Quantity=\"1\""}))) {
    return "<" + kind + "><OrderInfo OrderMasterDevice=\"" + master + "\" OrderSubDevice=\"" + sub +
           "\" OrderKubun=\"01\"/>" + lists + "</" + kind + ">";
}
// The sections are inserted as finished XML. With an empty string the file is still read and
// counted as an order, but has nothing to hand to a device. The purpose is matched without regard
// to case: "Arrival" and "arrival" end up in the same list.
std::string OrderFile(const std::string& id, const std::string& purpose, const std::string& time,
                      const std::string& sections) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<KWTZ-VemoMivra-OrderFile><GeneralInfo Version=\"1.0\"/>"
           "<OrderFileInfo ID=\"" + id + "\" Purpose=\"" + purpose + "\" Time=\"" + time + "\"/>" + sections +
           "</KWTZ-VemoMivra-OrderFile>\n";
}

// An undo step that does nothing.
class NoOpUndo : public CUndoCommand {
public:
    // The tests only ask the undo manager whether it holds a step, so neither direction has to
    // change a model.
    int Undo() override { return 1; }
    int Redo() override { return 1; }
};

// The progress windows the host opened: title, text and range, and the bar's position when closed.
struct ProgressRecord {
    CString title, text;
    // These stay at -1 while the window is open, since they are read only at its closing. A -1 in
    // a failed check therefore means that the closing was not recorded.
    int lower = -1, upper = -1, closedAt = -1;
};
// Records the initial stock window between its opening and its closing and passes both calls on to
// the headless host, so dialogs behave as they do without the recording. It expects one such
// window at a time, as a closing is credited to the last record.
class ProgressHost : public CHeadlessUiHost {
public:
    std::vector<ProgressRecord> windows;
    bool ShowModeless(CDialog& dlg) override {
        // The base call comes first because its result tells whether the window was shown; one
        // that was not shown leaves no record.
        const bool shown = CHeadlessUiHost::ShowModeless(dlg);
        // The title keeps other modeless dialogs out of the list, so the number of records is the
        // number of stock windows.
        if (shown && dlg.GetWindowText() == "初始库存设定中...")
            windows.push_back({dlg.GetWindowText(), dlg.GetDlgItemText(CProgressDlg::IDC_TEXT)});
        return shown;
    }
    void DestroyDialog(CDialog& dlg) override {
        // The test for an empty list has to come first, since back() on an empty vector is
        // undefined.
        if (!windows.empty() && dlg.GetWindowText() == windows.back().title) {
            // The bar is read before the base call below, while the dialog and its controls still
            // exist.
            const DialogControl* bar = dlg.GetControl(CProgressDlg::IDC_PROGRESS);
            windows.back().lower = bar->rangeMin;
            windows.back().upper = bar->rangeMax;
            windows.back().closedAt = dlg.GetPos(CProgressDlg::IDC_PROGRESS);
        }
        CHeadlessUiHost::DestroyDialog(dlg);
    }
};

// Gives each test a document whose path lies in a scratch folder and a host that records message
// boxes. A test writes its data files, calls Load() and compares Boxes() and the state of the
// document and its devices.
class SimulationMasterTest : public ::testing::Test {
protected:
    SimulationMasterTest() {
        host.SetKeyHeld(UiKey::Control, true);
        // Turns user messages into message boxes, which the host records; Boxes() then sees them
        // in the order they were raised.
        SetUserMessageSink([](const CString& text) { UiMessageBox(text.c_str()); });
        // The path must be set before a load, as relative file paths are resolved against its
        // folder. The model file itself is not written.
        doc.SetPathName(dir.file("model.emu").c_str());
        Write("products.xml", kProducts);
    }
    ~SimulationMasterTest() override {
        // The document is closed in the destructor's body, while the host and the scratch folder,
        // being members, still exist.
        doc.OnCloseDocument();
        // The sink is set through a free function and not on a member, so it is cleared here to
        // keep it from outliving the test.
        SetUserMessageSink(nullptr);
    }

    void Write(const std::string& name, const std::string& text) {
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before a load opens it. An existing file of that name is replaced, which lets a test
        // load a changed s.xml under the same path.
        std::ofstream(dir.file(name), std::ios::binary) << text;
    }
    // Reads the master file through the document, as the command and the control server do.
    BOOL Load(const std::string& body, const std::string& root = "SimulationMasterInfo") {
        Write("plan.xml", Master(body, root));
        // Taken just before the read, so that Boxes() leaves out the messages of earlier loads in
        // the same test.
        mark = host.MessageBoxes().size();
        return doc.ReadSimulationDefinition(dir.file("plan.xml").c_str());
    }
    // The messages since the latest Load(), in order. Tests compare the whole vector, so an
    // additional message fails them as surely as a missing one.
    std::vector<CString> Boxes() const {
        std::vector<CString> texts;
        for (size_t i = mark; i < host.MessageBoxes().size(); ++i) texts.push_back(host.MessageBoxes()[i].text);
        return texts;
    }
    template <class T>
    T* Add(T* element, const char* name) {
        // Name and document are set before the element enters the model. The concrete type is
        // returned, so callers need no cast.
        element->SetDeviceNameEx(name, FALSE);
        element->SetDocument(&doc);
        doc.AddElement(element, TRUE);
        return element;
    }
    // Makes both halves of a control link under one name: the device in the owner's first list and
    // the owner in the device's second.
    static void Link(CGLElement* owner, CGLElement* device) {
        owner->AddControlLink1("ControlConnect1", device);
        device->AddControlLink2("ControlConnect1", owner);
    }
    // The times of a berth's entries, as the in-track keeps them.
    std::vector<CString> Times(CGLInTrack* track, const char* berth) {
        std::vector<CString> times;
        // The loop ends at the first null entry, so it relies on GetEntry() returning null for the
        // index after the last one.
        for (int i = 0; CInTrackScheduleInfo* entry = track->GetEntry(berth, i); ++i) times.push_back(entry->m_strTimeText);
        return times;
    }
    static int Entries(CGLInTrack* track, const char* device) {
        CObArray* entries = track->GetSchedule(device);
        // A device without a schedule counts as 0, the same as one whose schedule is empty.
        return entries ? int(entries->GetSize()) : 0;
    }
    void AddUndoStep() {
        doc.GetUndoManager()->AddToUndo(new NoOpUndo);
        // Makes sure that a step is really there, as otherwise an empty history after the load
        // would prove nothing.
        ASSERT_TRUE(doc.GetUndoManager()->CanUndo());
    }

    // The order of the members matters: they are destroyed from the last to the first, so the
    // document goes while the host is still installed and the folder still exists.
    ScratchDir dir;
    ProgressHost host;
    ScopedUiHost scoped{host};
    CKorvexDoc doc;
    size_t mark = 0;
};

// ---- Settings ----------------------------------------------------------------------------------------

TEST_F(SimulationMasterTest, TheStepTimeIsTheLeadingNumberKeptWithinItsRangeAndSwitchesToFixedSteps) {
    const struct {
        const char* text;
        // Values outside the range are moved to its ends, -1 to 0.1 and 25 to 10. Zero is not
        // raised to 0.1, and text without a usable number, "x" or "nan", also gives 0.
        double step;
    } cases[] = {{"3.5", 3.5}, {"7abc", 7.0}, {"x", 0.0}, {"-1", 0.1}, {"25", 10.0}, {"0", 0.0}, {"nan", 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case starts in real time with a step of 5, a value no case expects, so neither the
        // mode nor the step can pass by being left over.
        doc.OnRealTime();
        doc.SetFixedStep(5.0);
        ASSERT_TRUE(Load("<initialize steptime=\"" + std::string(c.text) + "\"/>" + kMasterFile));
        EXPECT_DOUBLE_EQ(doc.GetFixedStep(), c.step);
        EXPECT_TRUE(doc.IsFixedInterval());
    }
    // Without a step time the mode and the step stay.
    doc.OnRealTime();
    ASSERT_TRUE(Load(kMasterFile));
    // The 0 is what the last case of the table, "nan", left behind.
    EXPECT_DOUBLE_EQ(doc.GetFixedStep(), 0.0);
    EXPECT_FALSE(doc.IsFixedInterval());
}

TEST_F(SimulationMasterTest, TheStartTimeTheIdentifyingTextsAndABadTimeThatAppliesNothing) {
    const COleDateTime before(1998, 1, 1, 8, 0, 0);
    doc.SetStartDateTime(before);
    doc.SetModelName("old user");
    doc.SetModelIdentifier("old sim");
    doc.SetModelCode("old model");
    // These three texts leave the start time alone without failing the load, unlike "zz" further
    // down. The empty user name likewise keeps the old one.
    for (const char* keep : {"", "null", "NULL"}) {
        ASSERT_TRUE(Load("<initialize time=\"" + std::string(keep) + "\" user_name=\"\"/>" + kMasterFile)) << keep;
        EXPECT_EQ(doc.GetStartDateTime(), before) << keep;
    }
    EXPECT_EQ(doc.GetModelName(), "old user");

    // The settings are gathered from more than one initialize element, and the second one is found
    // although it is nested in another tag.
    ASSERT_TRUE(Load("<initialize time=\"1998/04/01 06:00:00\" user_name=\"U1\" sim_code=\"S1\"/>"
                     "<x><initialize model_code=\"M1\"/></x>" + kMasterFile));
    EXPECT_EQ(doc.GetStartDateTime(), COleDateTime(1998, 4, 1, 6, 0, 0));
    EXPECT_EQ(doc.GetModelName(), "U1");
    EXPECT_EQ(doc.GetModelIdentifier(), "S1");
    EXPECT_EQ(doc.GetModelCode(), "M1");

    // A time that does not parse fails before anything is applied or loaded.
    doc.OnRealTime();
    // Emptied first, so that a count of 0 after the failed load shows that the master file was not
    // read.
    doc.GetProductMasterDB()->Reset();
    // The bad time stands last among the attributes, yet the step time and the user name before it
    // must not take effect either.
    EXPECT_FALSE(Load("<initialize steptime=\"2\" user_name=\"U2\" time=\"zz\"/>" + kMasterFile));
    EXPECT_EQ(Boxes(), std::vector<CString>{"不能初始化时间和日期。"});
    EXPECT_EQ(doc.GetStartDateTime(), COleDateTime(1998, 4, 1, 6, 0, 0));
    EXPECT_FALSE(doc.IsFixedInterval());
    EXPECT_EQ(doc.GetModelName(), "U1");
    EXPECT_EQ(doc.GetProductMasterDB()->GetProductCount(), 0);
}

TEST_F(SimulationMasterTest, TheResetKeepsTheDataJustLoadedUnlessTheFileSaysNone) {
    auto* track = Add(new CGLInTrack, "IN1");
    CGLElement* berth = Add(new CGLElement, "S");
    Link(track, berth);
    // The order file has no sections and so plans nothing on the track. The only entry on the
    // berth is the one each case adds by hand.
    Write("a.xml", OrderFile("A", "shipment", "1998/01/01 07:00:00", ""));
    Write("ship.xml", kShipSchedule);
    const std::string files = kMasterFile + File("order", "a.xml") + File("ship_schedule", "ship.xml");
    const struct {
        const char* initialize;
        int entriesLeft;
    } cases[] = {{"<initialize reset=\"NONE\"/>", 1}, {"<initialize reset=\"None\"/>", 1},
                 {"<initialize reset=\"yes\"/>", 0}, {"", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.initialize);
        // Brings the track back to nothing before the entry is added, so a case whose entry
        // survived does not raise the count of the next.
        track->ClearArrivalScheduleMap();
        track->ClearPending();
        track->AddScheduleEntry(COleDateTime(1998, 1, 1, 9, 0, 0), "T.csv", "S");
        ASSERT_TRUE(Load(c.initialize + files));
        EXPECT_EQ(Entries(track, "S"), c.entriesLeft);
        // These counts are 1 in all four cases: the reset clears the track's schedule but not the
        // products, orders and ship data read by the same load.
        EXPECT_EQ(doc.GetProductMasterDB()->GetProductCount(), 1);
        EXPECT_EQ(doc.GetOrderFileDB()->GetOrderInfoCount(), 1);
        EXPECT_EQ(doc.GetOrderFileDB()->GetShipmentList().GetCount(), 1);
        EXPECT_EQ(doc.GetTrackInfoDB()->GetEntryCount(), 1);
        // The keep-data state must not last beyond the load.
        EXPECT_FALSE(doc.IsKeepData());
    }
}

TEST_F(SimulationMasterTest, ReportTargetsAndTheirErrors) {
    // The type is compared without regard to case and the later report of a type wins, so arrival
    // ends at 40 and 25, not 10 and 5. The count "7x" is read as 7 and the empty ratio as 0.
    ASSERT_TRUE(Load("<report type=\"Arrival\" count=\"10\" ratio=\"5\"/><report type=\"SHIPMENT\" count=\"30\" ratio=\"10\"/>"
                     "<report type=\"arrival\" count=\"40\" ratio=\"25\"/><report type=\"inventory\" count=\"7x\" ratio=\"\"/>" +
                     kMasterFile));
    EXPECT_EQ(doc.GetProgressCounter(0).target, 40);
    EXPECT_EQ(doc.GetProgressCounter(0).stepPercent, 25);
    EXPECT_EQ(doc.GetProgressCounter(1).target, 30);
    EXPECT_EQ(doc.GetProgressCounter(1).stepPercent, 10);
    EXPECT_EQ(doc.GetProgressCounter(2).target, 7);
    EXPECT_EQ(doc.GetProgressCounter(2).stepPercent, 0);

    const struct {
        const char* report;
        const char* box;
    } cases[] = {{"<report type=\"pallets\" count=\"1\" ratio=\"1\"/>", "report 标签中存在未知的属性。"},
                 {"<report type=\"arrival\" count=\"1\"/>", "没有定义属性值[ratio]。"},
                 {"<report count=\"1\" ratio=\"1\"/>", "没有定义属性值[type]。"},
                 {"<report type=\"arrival\" ratio=\"1\"/>", "没有定义属性值[count]。"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.report);
        // Set to 0 so that the check after the load would show a target taken over from the
        // failing file.
        doc.SetProgressTarget(0, 0, 0);
        EXPECT_FALSE(Load("<initialize steptime=\"2\"/>" + std::string(c.report) + kMasterFile));
        EXPECT_EQ(Boxes(), std::vector<CString>{c.box});
        EXPECT_EQ(doc.GetProgressCounter(0).target, 0);
    }
}

// ---- Data files --------------------------------------------------------------------------------------

TEST_F(SimulationMasterTest, FileElementsAndTheirErrors) {
    Write("a.xml", OrderFile("A", "shipment", "1998/01/01 07:00:00", ""));
    Write("ship.xml", kShipSchedule);
    // No file element at all.
    EXPECT_FALSE(Load("<initialize steptime=\"2\"/>"));
    EXPECT_EQ(Boxes(), std::vector<CString>{"没有定义要素标签的[file]。"});

    // Without a master file the product master is emptied and the load fails silently.
    ASSERT_TRUE(Load(kMasterFile));
    // Confirms one product before the next load, so the 0 afterwards means emptied and not never
    // filled.
    ASSERT_EQ(doc.GetProductMasterDB()->GetProductCount(), 1);
    EXPECT_FALSE(Load(File("order", "a.xml") + File("ship_schedule", "ship.xml")));
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(doc.GetProductMasterDB()->GetProductCount(), 0);

    // A file element without its type or path; a type nobody reads is passed over.
    EXPECT_FALSE(Load(kMasterFile + "<file path=\"a.xml\"/>"));
    EXPECT_EQ(Boxes(), std::vector<CString>{"没有定义属性值[type]。"});
    EXPECT_FALSE(Load(kMasterFile + "<file type=\"order\"/>"));
    EXPECT_EQ(Boxes(), std::vector<CString>{"没有定义属性值[path]。"});
    // The picture does not exist, and still no message appears: an entry of an unknown type is
    // skipped without opening its path.
    EXPECT_TRUE(Load(kMasterFile + File("picture", "missing.png")));
    EXPECT_TRUE(Boxes().empty());

    // An option file that cannot be read is ignored; an order file that cannot be read fails.
    EXPECT_TRUE(Load(kMasterFile + File("option", "missing.xml") + File("order", "a.xml")));
    // The order file stands after the missing option file, so its count of 1 shows that the load
    // went on.
    EXPECT_EQ(doc.GetOrderFileDB()->GetOrderInfoCount(), 1);
    // The type in capitals is still taken as an order file; if it were passed over as unknown, the
    // load would succeed.
    EXPECT_FALSE(Load(kMasterFile + File("ORDER", "missing.xml")));
    ASSERT_FALSE(Boxes().empty());
    // Only the last message is compared, as the reader may report details before it. The path is
    // named in its absolute form.
    EXPECT_EQ(Boxes().back(), "不能读取指定的文件 " + CString(dir.file("missing.xml")) + " 。\n");
}

TEST_F(SimulationMasterTest, AShipScheduleThatDoesNotReadFailsAfterTheDataBeforeItWasLoaded) {
    const COleDateTime start(1998, 1, 1, 8, 0, 0);
    doc.SetStartDateTime(start);
    Write("a.xml", OrderFile("A", "shipment", "1998/01/01 07:00:00", ""));
    // Well-formed XML that holds no ship data, so the failure comes from the content and not from
    // the parser.
    Write("bad.xml", "<ShipSchedule></ShipSchedule>");
    // No folder "orders" is created. The path must be reduced to a.xml in the model's folder,
    // under which the order is looked up at the end.
    EXPECT_FALSE(Load("<initialize time=\"1998/04/01 06:00:00\"/>" + kMasterFile +
                      File("order", "orders/../a.xml") + File("ship_schedule", "bad.xml")));
    // One failure is reported four times, from the missing ship data up to the file that could not
    // be read.
    EXPECT_EQ(Boxes(), (std::vector<CString>{"不包含卡车出库信息文件。", "不能解析到车信息文件格式。", "不能读取到车信息文件。",
                                             "不能读取指定的文件 " + CString(dir.file("bad.xml")) + " 。\n"}));
    // The new start time is not applied although the products and the order were loaded, so the
    // settings take effect only once the data files have been read.
    EXPECT_EQ(doc.GetStartDateTime(), start);
    EXPECT_EQ(doc.GetProductMasterDB()->GetProductCount(), 1);
    // The relative path was made absolute against the model's folder.
    EXPECT_NE(doc.GetOrderFileDB()->FindOrderInfo(dir.file("a.xml").c_str()), nullptr);
}

TEST_F(SimulationMasterTest, AnotherRootResetsTheModelWithNoOrdersAndSucceeds) {
    auto* track = Add(new CGLInTrack, "IN1");
    CGLElement* berth = Add(new CGLElement, "S");
    Link(track, berth);
    track->AddScheduleEntry(COleDateTime(1998, 1, 1, 9, 0, 0), "T.csv", "S");
    Write("a.xml", OrderFile("A", "shipment", "1998/01/01 07:00:00", ""));
    ASSERT_TRUE(Load(kMasterFile + File("order", "a.xml")));
    ASSERT_EQ(doc.GetOrderFileDB()->GetOrderInfoCount(), 1);
    // Neither attribute counts under this root: despite "none" the orders are gone, and despite
    // the step time the mode does not change to fixed steps.
    EXPECT_TRUE(Load("<initialize reset=\"none\" steptime=\"3\"/>" + kMasterFile, "OtherInfo"));
    EXPECT_EQ(doc.GetOrderFileDB()->GetOrderInfoCount(), 0);
    EXPECT_EQ(Entries(track, "S"), 0);
    EXPECT_FALSE(doc.IsFixedInterval());
}

TEST_F(SimulationMasterTest, TheUndoHistoryIsEmptyAfterEveryLoad) {
    // One body that loads and one that fails on its time, because the history has to be cleared on
    // both paths.
    for (const std::string& body : {kMasterFile, std::string("<initialize time=\"zz\"/>")}) {
        AddUndoStep();
        Load(body);
        EXPECT_FALSE(doc.GetUndoManager()->CanUndo());
        EXPECT_FALSE(doc.GetUndoManager()->CanRedo());
    }
    AddUndoStep();
    // Calls the document directly, since Load() would first write the file that has to be absent
    // here.
    EXPECT_FALSE(doc.ReadSimulationDefinition(dir.file("nothing.xml").c_str()));
    EXPECT_FALSE(doc.GetUndoManager()->CanUndo());
}

// ---- The record ----------------------------------------------------------------------------------------

TEST(OrderSchedulerRecord, TheArchiveFormAndItsInitialValues) {
    COrderScheduler record;
    EXPECT_EQ(record.GetDocument(), nullptr);
    EXPECT_EQ(record.m_bReset, 1);
    EXPECT_EQ(record.m_nVersion, 1);
    EXPECT_EQ(record.m_dtStart, COleDateTime());
    // The flags are mixed, and the numbers and texts below differ from one another, so two of
    // those fields exchanged in the archive would change the bytes.
    record.m_bArrivalReport = 1;
    record.m_bInventoryReport = 0;
    record.m_bShipmentReport = 1;
    record.m_bReset = 0;
    record.m_bStepTimeSet = 1;
    record.m_bStartTimeSet = 1;
    record.m_dStepTime = 2.5;
    record.m_dtStart = COleDateTime(2.25);
    record.m_nArrivalCount = 40;
    record.m_nArrivalRatio = 25;
    record.m_nInventoryCount = 3;
    record.m_nInventoryRatio = 4;
    record.m_nShipmentCount = 5;
    record.m_nShipmentRatio = 6;
    record.m_strModelCode = "M";
    record.m_strSimCode = "SC";
    record.m_strUserName = "U";
    // Appends a double as its eight bytes, lowest first. The bits are copied into an integer
    // because shifting needs one.
    auto Double = [](Bytes& b, double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, 8);
        for (int i = 0; i < 8; ++i) b.data.push_back(uint8_t(bits >> (8 * i)));
    };
    Bytes expected;
    // The version and the six flags, each as a full integer; the two zeros stand for the inventory
    // report and the reset.
    expected.Int(1).Int(1).Int(0).Int(1).Int(0).Int(1).Int(1);
    Double(expected, 2.5);
    expected.Int(0);  // the date-time's status, then its value
    Double(expected, 2.25);
    // The pairs of count and ratio follow in the order arrival, inventory, shipment, and then the
    // model code, simulation code and user name.
    expected.Int(40).Int(25).Int(3).Int(4).Int(5).Int(6).Text("M").Text("SC").Text("U");
    EXPECT_EQ(Store(record), expected.data);

    COrderScheduler read;
    // The free function that fills a record from bytes, not the fixture's Load(); this test has no
    // fixture. Storing the result again must give the same bytes.
    Load(read, expected.data);
    EXPECT_EQ(Store(read), expected.data);
    EXPECT_EQ(read.m_dtStart, COleDateTime(2.25));
    EXPECT_EQ(read.m_strUserName, "U");
    EXPECT_EQ(read.m_nInventoryRatio, 4);
    EXPECT_EQ(read.m_bReset, 0);
}

// ---- Orders to the devices -------------------------------------------------------------------------------

TEST_F(SimulationMasterTest, ArrivalOrdersReachTheirInTracksInTimeOrder) {
    auto* track = Add(new CGLInTrack, "IN1");
    CGLElement* berth = Add(new CGLElement, "S");
    Link(track, berth);
    auto* scheduler = Add(new CGLOrderScheduler, "PLAN");
    CGLElement* source = Add(new CGLElement, "SRC");
    Link(scheduler, source);
    // The three files are listed as 10:30, 09:15 and 09:45, so the expected order can only come
    // from sorting by time, not from the order of reading.
    Write("a.xml", OrderFile("A", "arrival", "1998/01/01 10:30:00", Section("Device-InOrderSection", "IN1", "S")));
    // Three sections with one entry to show for them: the empty name and NOPE each give a message,
    // while the third reaches the track under another section name and supplies its 09:15 entry.
    Write("b.xml", OrderFile("B", "Arrival", "1998/01/01 09:15:00",
                             Section("Device-InOrderSection", "", "S") + Section("Device-InOrderSection", "NOPE", "S") +
                                 Section("KvtSection", "IN1", "S")));
    // One order serves two devices here, the track and the scheduler, each through its own
    // section.
    Write("c.xml", OrderFile("C", "arrival", "1998/01/01 09:45:00",
                             Section("Device-InOrderSection", "IN1", "S") + Section("ArrivalSection", "PLAN", "SRC")));
    ASSERT_TRUE(Load("<initialize reset=\"none\"/>" + kMasterFile + File("order", "a.xml") + File("order", "b.xml") +
                     File("order", "c.xml")));
    EXPECT_EQ(Boxes(), (std::vector<CString>{"管理设备 不存在。", "管理设备NOPE 不存在。"}));
    EXPECT_EQ(Times(track, "S"), (std::vector<CString>{"09:15:00", "09:45:00", "10:30:00"}));
    ASSERT_EQ(Entries(scheduler, "SRC"), 1);
    EXPECT_EQ(scheduler->GetEntry("SRC", 0)->m_dtRelease, COleDateTime(1998, 1, 1, 9, 45, 0));
    // The order is found again by the path the entry hands its device.
    const CInTrackScheduleInfo* planned = scheduler->GetEntry("SRC", 0);
    EXPECT_EQ(planned->m_strFileName, "c.xml");
    // The entry keeps folder and file name apart; joined with a backslash they must give the very
    // path under which the database holds the order.
    EXPECT_NE(doc.GetOrderFileDB()->FindOrderInfo(planned->m_strFolder + "\\" + planned->m_strFileName), nullptr);
    // The database's arrival list is left in time order.
    std::vector<CString> ids;
    for (CObject* o : doc.GetOrderFileDB()->GetArrivalList()) ids.push_back(static_cast<COrderInfo*>(o)->GetID());
    EXPECT_EQ(ids, (std::vector<CString>{"B", "C", "A"}));
}

TEST(SortOrdersByTime, PutsOrdersInAscendingTime) {
    // Holds one value twice and the smallest at the end, so equal times must both survive and the
    // last element has to move to the front.
    const int minutes[] = {30, 15, 45, 15, 0};
    CObList orders;
    for (int m : minutes) orders.AddTail(new COrderInfo(FormatString("%d", m), COleDateTime(1998, 1, 1, 9, m, 0), "arrival", "", ""));
    SortOrdersByTime(orders);
    std::vector<int> sorted;
    for (CObject* o : orders) sorted.push_back(static_cast<COrderInfo*>(o)->GetTime().GetMinute());
    EXPECT_EQ(sorted, (std::vector<int>{0, 15, 15, 30, 45}));
    // The list holds plain pointers and does not delete its objects, so the test does.
    for (CObject* o : orders) delete o;
}

TEST_F(SimulationMasterTest, ShipmentAndInventoryOrdersReachTheirSchedulers) {
    auto* scheduler = Add(new CGLOrderScheduler, "PLAN");
    CGLElement* first = Add(new CGLElement, "D1");
    CGLElement* second = Add(new CGLElement, "D2");
    Link(scheduler, first);
    Link(scheduler, second);
    // A device that exists in the model but is no scheduler. It is reported in the same words as a
    // name that is not found.
    Add(new CGLConveyer, "CONV");
    Write("s.xml", OrderFile("S", "shipment", "1998/01/01 09:00:00",
                             Section("InitializeSection", "PLAN", "D1") + Section("DeviceGenerateSection", "", "D1") +
                                 Section("DeviceGenerateSection", "CONV", "D1") +
                                 Section("ReplenishSection", "PLAN", "D2")));
    Write("i.xml", OrderFile("I", "inventory", "1998/01/01 10:00:00",
                             Section("Man-OutOrderSection", "PLAN", "D1") + Section("Man-OutOrderSection", "PLAN", "") +
                                 Section("Man-OutOrderSection", "CONV", "D1")));
    // No reset attribute is given, so the reset runs in this load, and the planned entries must be
    // present after it all the same.
    ASSERT_TRUE(Load(kMasterFile + File("order", "s.xml") + File("order", "i.xml")));
    // Two sections name CONV, one in each file, but a single message is expected. The section with
    // an empty master device goes unreported here.
    EXPECT_EQ(Boxes(), std::vector<CString>{"管理设备CONV 不存在。"});
    // D1: the shipment's initialize section and the inventory's two sections; D2: the replenish
    // section and the inventory's two sections.
    EXPECT_EQ(Entries(scheduler, "D1"), 3);
    // The inventory sections name D1 or no device, and both still count for D2: one replenish
    // entry plus two inventory entries make 3.
    EXPECT_EQ(Entries(scheduler, "D2"), 3);
    EXPECT_EQ(scheduler->GetEntry("D2", 0)->m_dtRelease, COleDateTime(1998, 1, 1, 9, 0, 0));
    // Index 0 is the 09:00 replenish entry, so index 2 is the second of the two inventory entries
    // at 10:00.
    EXPECT_EQ(scheduler->GetEntry("D2", 2)->m_dtRelease, COleDateTime(1998, 1, 1, 10, 0, 0));

    // A shipment's initialize section without a scheduler is reported, also with an empty name.
    Write("s.xml", OrderFile("S", "shipment", "1998/01/01 09:00:00",
                             Section("InitializeSection", "", "D1") + Section("InitializeSection", "CONV", "D1")));
    ASSERT_TRUE(Load(kMasterFile + File("order", "s.xml")));
    EXPECT_EQ(Boxes(), (std::vector<CString>{"管理设备 不存在。", "管理设备CONV 不存在。"}));
}

TEST_F(SimulationMasterTest, OptionSectionsReachTheArrivalAndShippingManagerAndTheSorterController) {
    auto* manager = Add(new CGLNyuuShukkoMgr, "NS");
    auto* controller = Add(new CGLKVTSorterController, "KVT");
    // Twelve pieces go to route R1: five from SRC and seven from another device.
    Write("s.xml", OrderFile("S", "shipment", "1998/01/01 09:00:00",
                             Section("Man-OutOrderSection", "", "SRC", List("L1", Orders({"Quantity=\"5\""}), "To=\"R1\"")) +
                                 Section("Man-OutOrderSection", "", "OTHER",
                                         List("L2", Orders({"Quantity=\"7\""}), "To=\"R1\""))));
    // The option section names SRC as its sub device, so of the 5 + 7 = 12 pieces for R1 only the
    // five from SRC are expected as remaining.
    Write("o.xml", OrderFile("O", "option", "1998/01/01 09:00:00",
                             Section("OptionSection", "NS", "SRC", List("RootSequence", Orders({"Option=\"R1\""}))) +
                                 Section("OptionSection", "KVT", "CHUTES",
                                         List("KVT_CHUTE_MODE", Orders({"Option=\"2\""})) +
                                             List("ORICON_COUNT", Orders({"Option=\"4\""}))) +
                                 Section("OptionSection", "", "X") + Section("OptionSection", "NOPE", "X")));
    ASSERT_TRUE(Load(kMasterFile + File("order", "s.xml") + File("option", "o.xml")));
    // Of the last two sections only NOPE gives a message; an option section with an empty master
    // device is passed over silently.
    EXPECT_EQ(Boxes(), std::vector<CString>{"管理设备NOPE 不存在。"});
    ASSERT_EQ(manager->GetRouteSequence().GetCount(), 1);
    EXPECT_EQ(manager->GetRouteRemaining("R1"), 5);
    EXPECT_EQ(controller->GetOptionSubDevice(), "CHUTES");
    // The chute mode is kept as text, the count below it as a number.
    EXPECT_EQ(controller->m_strOrderChuteMode, "2");
    EXPECT_EQ(controller->m_nOriconCount, 4);
}

TEST_F(SimulationMasterTest, InitialStockGoesToTheStockPalletManagerUnderAProgressWindow) {
    auto* manager = Add(new CGLStockPalletManager, "SPM");
    // The stock gets its name and document through the constructor and is therefore added
    // directly, without the Add() helper.
    auto* stock = new CGLStock(0.0f, 0.0f, 0.0f, "STOCK", 0, &doc);
    doc.AddElement(stock, TRUE);
    stock->SetWorkingArea("A1");
    auto* rack = new CGLRack;
    rack->SetDeviceNameEx("STOCK_RACK", FALSE);
    rack->SetDocument(&doc);
    // Sized to hold the location used below, A1-02-05-02: area A1, bank 2, bay 5 of 12 and level 2
    // of 3.
    rack->SetBayCount(12);
    rack->SetLevelCount(3);
    rack->SetFirstBayNumber(1);
    rack->BuildCells();
    doc.AddElement(rack, TRUE);
    stock->AddMember(rack);
    rack->SetBank(2);
    // Only the manager's half of the link is made here, unlike in Link(), which also enters the
    // owner in the device's second list.
    manager->AddControlLink1("ControlConnect1", stock);
    // Lines of option "other": the manager finds their location and builds nothing there.
    auto lines = [](int n) {
        std::vector<std::string> orders(n, "Location=\"A1-02-05-02\" Option=\"other\" Quantity=\"1\"");
        return Orders(orders);
    };
    Write("init.xml", OrderFile("INIT", "initialize", "1998/01/01 07:00:00",
                                Section("InitializeSection", "SPM", "", List("L1", lines(4)) + List("L2", lines(2))) +
                                    Section("InitializeSection", "NOPE", "", List("L3", lines(1)))));
    ASSERT_TRUE(Load(kMasterFile + File("order", "init.xml")));
    EXPECT_EQ(Boxes(), std::vector<CString>{"指定设备 NOPE 不存在。"});
    // One window serves the whole file, although it has two sections and three lists.
    ASSERT_EQ(host.windows.size(), 1u);
    EXPECT_EQ(host.windows[0].title, "初始库存设定中...");
    EXPECT_EQ(host.windows[0].text, "初始化文件： init.xml");
    EXPECT_EQ(host.windows[0].lower, 0);
    // The range counts the lines of the whole file, 4 + 2 + 1 = 7, including the line of the
    // device that does not exist.
    EXPECT_EQ(host.windows[0].upper, 7);
    // The manager stepped the bar once per line it handled; the third section's line had none.
    EXPECT_EQ(host.windows[0].closedAt, 6);
    // The window must also be closed when the bar stopped short of its end, at 6 of 7.
    EXPECT_TRUE(host.OpenDialogs().empty());
}

}  // namespace
