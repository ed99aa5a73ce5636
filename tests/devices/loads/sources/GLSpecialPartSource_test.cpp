// The special part source: the cartons of truck files and of order files, the release to its next
// device, its record, creation, defaults and sheet.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/DocTestSupport.h"
#include "common/ScratchDir.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "core/log/LogOutputSettings.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/sources/GLPalletIDManager.h"
#include "devices/loads/sources/GLSpecialPartSource.h"
#include "devices/storage/stocks/GLStock.h"
#include "fw/Archive.h"
#include "fw/ProfileFile.h"
#include "fw/ui/HeadlessUiHost.h"
#include "propsheet/GeneralDialog.h"
#include "wms/Denpyou.h"
#include "wms/GLDenpyouKanriMgr.h"
#include "wms/OrderData.h"
#include "wms/OrderFileDB.h"
#include "wms/OrderInfo.h"
#include "wms/OrderListAttr.h"
#include "wms/OrderSection.h"
#include "wms/ProductMasterDB.h"
#include "wms/RecordBytes.h"

namespace {

// The truck line of the carton code test: three cartons of 10, 10 and 5 pieces.
const char* const kTruckLine = "X,01020304,ABC,1,12,123456789012345,1,2,300,200,250,2,100,100,100,5,25,3,A,1,7, BC1 ";

// Appends a float as its 32-bit pattern, because the record is built from integers. The copy
// through memcpy keeps the bits as they are, where a plain conversion would turn 0.25 into 0. The
// builder comes back, so calls can be chained.
Bytes& Float(Bytes& b, float v) {
    uint32_t bits = 0;
    std::memcpy(&bits, &v, 4);
    return b.Int(int32_t(bits));
}

// Shared ground of the tests: one document driven without a window, holding one source as its
// first element. Tests fill the source from files written to a scratch folder and read its waiting
// list back through Carton and Counts. Those that let time pass call Start before Tick.
class SpecialPartSourceTest : public ::testing::Test {
protected:
    // Control has to be held before the source is constructed, since the element constructor looks
    // at the key to choose between built-in values and the settings file. The source gets element
    // number 1.
    SpecialPartSourceTest() {
        ui.SetKeyHeld(UiKey::Control, true);  // the built-in defaults, not the settings file's
        doc.SetHost(&host);
        source = Add(new CGLSpecialPartSource, "SP_PART_SOURCE_00001");
    }
    // Takes the recording host off the document first, so that nothing the document does while it
    // is being destroyed is reported to it.
    ~SpecialPartSourceTest() override { doc.SetHost(nullptr); }

    // Names and numbers the element before the document gets it. Numbers run on from the source's
    // 1, so the elements a test adds next get 2 and 3, which the suffixes in their names follow by
    // hand. Tests do not delete what they add here.
    template <class T>
    T* Add(T* element, const char* name) {
        element->SetDeviceNameEx(name, FALSE);
        element->SetElementNumberOnly(++number);
        doc.AddElement(element, TRUE);
        return element;
    }
    // Creates the folders on the way, so a name may contain one. Binary mode keeps "\r\n" and "\n"
    // exactly as the test wrote them. The stream is a temporary that closes at the end of its
    // statement, so the file is complete before its path is returned.
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = scratch.file(name);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // Gives null past the end of the list. Most callers use the result at once, so check the
    // number of cartons before asking for one.
    CGLBoxOfCarton* Carton(int index) {
        POSITION pos = source->GetWaitingLoads().FindIndex(index);
        return pos ? static_cast<CGLBoxOfCarton*>(source->GetWaitingLoads().GetAt(pos)) : nullptr;
    }
    // The pieces of each waiting carton from head to tail, so one comparison covers how many
    // cartons there are, their contents and their order.
    std::vector<int> Counts() {
        std::vector<int> counts;
        for (CObject* o : source->GetWaitingLoads()) counts.push_back(static_cast<CGLBoxOfCarton*>(o)->GetItemCount());
        return counts;
    }
    // Sets a fixed step of 0.1, which keeps the runs independent of the clock. The start call is
    // guarded, so a test may call this again after a message has stopped the run, and a run in
    // progress is left going.
    void Start() {
        doc.OnFixedInterval();
        doc.SetFixedStep(0.1);
        doc.SetMaxStep(0.1);
        if (!doc.IsRunning()) doc.OnStartStop();
    }
    void Tick() { doc.Tick(0.0); }
    // The event lines written from now on.
    void CaptureLog() {
        doc.SetLogSettings(&logSettings);
        doc.GetLogFiles().Open("", "spsource", FALSE);
        CEventLog* log = doc.GetLogFiles().GetEventLog();
        // A failed ASSERT leaves only this helper, not the test that called it. Here it keeps the
        // next line from using a null log.
        ASSERT_NE(log, nullptr);
        // The listener writes into the fixture through this. logLines is declared before the
        // document and so outlives it, which keeps a line written during the document's
        // destruction from reaching a dead vector.
        log->SetLineListener([this](const CString& line) { logLines.push_back(line.str()); });
    }
    // Counts lines, not occurrences: a line that holds the text twice adds one.
    size_t LogLinesWith(const std::string& text) const {
        size_t n = 0;
        for (const std::string& line : logLines) n += line.find(text) != std::string::npos ? 1 : 0;
        return n;
    }

    // The order of these members matters, as they are destroyed from the last to the first. The
    // log settings, the user interface and the host stand before the document because it uses
    // them, and ui stands before scopedUi, which refers to it.
    CLogOutputSettings logSettings;
    std::vector<std::string> logLines;
    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scopedUi{ui};
    RecordingHost host;
    CKorvexDoc doc;
    int number = 0;
    CGLSpecialPartSource* source = nullptr;
};

// ---- Truck files -------------------------------------------------------------------------------

TEST_F(SpecialPartSourceTest, ATruckLineBuildsItsCartonsWithTheFieldsInPlace) {
    // The file ends with a blank line, which must neither make a carton nor fail the load.
    ASSERT_TRUE(source->LoadTruckFile(Write("IN/TRUCK01.csv", std::string(kTruckLine) + "\r\n\r\n").c_str()));
    // A full carton holds 2 inner packs of 5 pieces, so 10. The total of 25 is dealt out in order:
    // 10, 10, and the 5 that remain.
    ASSERT_EQ(Counts(), (std::vector<int>{10, 10, 5}));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        CGLBoxOfCarton* c = Carton(i);
        // The text is made of fixed widths: ABC filled with zeros to 13 characters, 01, the first
        // 13 of the 15 characters of the sixth field, 01, 02, and the 12 of the fifth field as
        // 0012.
        EXPECT_EQ(c->GetLoadText(), "0000000000ABC01123456789012301020012");
        // The field is written with a blank on either side, which must be trimmed.
        EXPECT_EQ(c->GetBarcode(), "BC1");
        // Sizes in the file are a thousand times those of the carton: 300, 200 and 250 become 0.3,
        // 0.2 and 0.25. The inner pack's 100 becomes 0.1 in the same way.
        EXPECT_FLOAT_EQ(c->GetLength(), 0.3f);
        EXPECT_FLOAT_EQ(c->GetWidth(), 0.2f);
        EXPECT_FLOAT_EQ(c->GetHeight(), 0.25f);
        EXPECT_EQ(c->GetPackUnitText(), "OUTER");
        EXPECT_EQ(c->GetInnersPerOuter(), 2);
        EXPECT_EQ(c->GetInnerPieces(), 5);
        float l = 0, w = 0, h = 0;
        c->GetInnerSize(&l, &w, &h);
        EXPECT_FLOAT_EQ(l, 0.1f);
        // Bank, bay and level are the second, third and fourth pairs of digits in 01020304. The
        // first pair is in none of them.
        EXPECT_EQ(c->GetBank(), 2);
        EXPECT_EQ(c->GetBay(), 3);
        EXPECT_EQ(c->GetLevel(), 4);
        EXPECT_EQ(c->GetLoadingPosition(), "01020304");
        EXPECT_EQ(c->GetLocationDivision(), "A");
        int group = 0;
        c->GetGroupNumber(&group);
        EXPECT_EQ(group, 7);
        // The sequence id is the file's name without folder and extension.
        EXPECT_EQ(c->GetSequenceId(), "TRUCK01");
        EXPECT_EQ(c->GetPickState(), i == 2 ? 1 : 0) << "only the last carton of the line is handed over";
        EXPECT_EQ(c->GetParent(), source);
        EXPECT_EQ(c->GetName(), FormatString("BOX_OF_CARTON_%05d", c->GetElementNumber()));
        EXPECT_FALSE(doc.IsInModel(c)) << "a waiting carton joins the model when released";
    }
    EXPECT_EQ(source->GetDataFileName(), scratch.file("IN/TRUCK01.csv"));
}

// Every case has 10 pieces to a full carton. Four cartons for 25 pieces give 10, 10, 5 and an
// empty one, because the number of cartons is kept even when the pieces run out. Zero, negative
// and empty numbers make none. A total of 7.9 is cut to 7, so two cartons hold 7 and 0.
TEST_F(SpecialPartSourceTest, CartonCountsFollowTheTotalOverTheCartons) {
    const struct {
        const char* cartons;  // field 18
        const char* total;    // field 17
        std::vector<int> counts;
    } cases[] = {{"3", "25", {10, 10, 5}}, {"4", "25", {10, 10, 5, 0}}, {"0", "25", {}},
                 {"-2", "25", {}},        {"2", "7.9", {7, 0}},         {"", "", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cartons);
        // Empties the list, so that the counts belong to this case's file alone.
        source->Reset();
        const std::string line = std::string("X,01020304,ABC,1,12,S,1,2,300,200,250,2,100,100,100,5,") + c.total + "," +
                                 c.cartons + ",A,0,7,";
        // The load succeeds even when the line makes no carton: true means that the file was read.
        ASSERT_TRUE(source->LoadTruckFile(Write("T.csv", line + "\n").c_str()));
        EXPECT_EQ(Counts(), c.counts);
        if (!c.counts.empty()) {
            EXPECT_EQ(Carton(0)->GetBarcode(), source->GetBarcode()) << "an empty barcode field keeps the source's";
            EXPECT_EQ(Carton(int(c.counts.size()) - 1)->GetPickState(), 0) << "field 20 is not 1";
        }
    }
}

// Fault mended: a line asking for millions of cartons made them all at once (gigabytes, then an
// abort), and the pieces a carton holds (pieces per inner pack x inner packs) and the total were
// taken into int unchecked. A line beyond what is made is left out with its event line and the
// file's message; the other lines are read.
TEST_F(SpecialPartSourceTest, ALineBeyondWhatIsMadeIsLeftOutAndTheOthersAreRead) {
    CaptureLog();
    const struct {
        const char* fields;  // fields 12 to 18: inners per case ... number of cartons
        std::vector<int> counts;
        bool refused;
    } cases[] = {
        {"1,100,100,100,10,40,3000000", {}, true},   // three million cartons
        {"2,100,100,100,5,1e30,3", {}, true},         // a total beyond int
        {"2,100,100,100,5,25,10001", {}, true},       // one carton more than a line makes
        {"500,100,100,100,10300001,7,2", {7, 0}, false},  // 5.15e9 pieces a carton
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields);
        source->Reset();
        // Message boxes pile up over the cases, so each case compares with the number before its
        // load. The event lines are cleared instead.
        const size_t boxes = ui.MessageBoxes().size();
        logLines.clear();
        const std::string line = std::string("X,01020304,P1,1,12,S,1,1,300,200,250,") + c.fields + ",A,1,1,";
        // The line under test stands between two good ones. Their cartons on both sides of the
        // expected counts show that reading went on after it and that nothing before it was lost.
        ASSERT_TRUE(source->LoadTruckFile(
            Write("TRUCK01.csv", std::string(kTruckLine) + "\r\n" + line + "\r\n" + kTruckLine + "\r\n").c_str()));
        std::vector<int> counts = {10, 10, 5};
        counts.insert(counts.end(), c.counts.begin(), c.counts.end());
        counts.insert(counts.end(), {10, 10, 5});
        EXPECT_EQ(Counts(), counts);
        if (c.refused) {
            ASSERT_EQ(ui.MessageBoxes().size(), boxes + 1);
            EXPECT_EQ(ui.MessageBoxes().back().text, "不存在卡车信息文件。\n");
            EXPECT_EQ(LogLinesWith(line), 1u) << "the event line names the line left out";
        } else {
            EXPECT_EQ(ui.MessageBoxes().size(), boxes);
        }
    }
}

// Fault mended: a line longer than 1023 characters was read as two records.
TEST_F(SpecialPartSourceTest, ALongLineIsOneRecord) {
    // The 1100 letters take the place of the X in the first field, so the remaining fields keep
    // their positions and the line still makes 10, 10 and 5. The normal line after it shows that
    // the next record starts where it should.
    const std::string line = std::string(1100, 'Z') + std::string(kTruckLine).substr(1);
    ASSERT_TRUE(source->LoadTruckFile(Write("LONG.csv", line + "\r\n" + kTruckLine + "\r\n").c_str()));
    EXPECT_EQ(Counts(), (std::vector<int>{10, 10, 5, 10, 10, 5}));
    EXPECT_TRUE(ui.MessageBoxes().empty());
}

// Fault mended: a truck file that could not be opened reset the source, which deleted the cartons
// of the truck still being unloaded.
TEST_F(SpecialPartSourceTest, AMissingFileShowsItsMessageAndKeepsTheWaitingCartons) {
    ASSERT_TRUE(source->LoadTruckFile(Write("T1.csv", std::string(kTruckLine) + "\n").c_str()));
    EXPECT_FALSE(source->LoadTruckFile(scratch.file("NONE.csv").c_str()));
    ASSERT_EQ(ui.MessageBoxes().size(), 1u);
    EXPECT_EQ(ui.MessageBoxes()[0].text, "不存在卡车信息文件。\n");
    EXPECT_EQ(Counts(), (std::vector<int>{10, 10, 5}));
    // The new name is kept although the load failed, so the name and the waiting cartons then
    // belong to different files.
    EXPECT_EQ(source->GetDataFileName(), scratch.file("NONE.csv"));
}

TEST_F(SpecialPartSourceTest, AnEmptyOrRelativeFolderIsTheModelsFolder) {
    Write("model/TRUCK01.csv", std::string(kTruckLine) + "\n");
    // The model's path must be set before the loads, since its folder is what the names below are
    // resolved against. A leading backslash counts as no folder, not as the root of the drive.
    doc.SetPathName(scratch.file("model/m.emu").c_str());
    for (const char* path : {"\\TRUCK01.csv", "TRUCK01.csv", ".\\TRUCK01.csv"}) {
        SCOPED_TRACE(path);
        source->Reset();
        EXPECT_TRUE(source->LoadTruckFile(path));
        EXPECT_EQ(Counts().size(), 3u);
        EXPECT_EQ(Carton(0)->GetSequenceId(), "TRUCK01");
    }
}

// ---- Release -----------------------------------------------------------------------------------

TEST_F(SpecialPartSourceTest, TheHeadLeavesOnlyWhenTheConveyorHasMoreRoomThanItsLength) {
    auto* conveyor = Add(new CGLConveyer(2.0f, 0.0f, 0.0f, "STRAIGHT_CONVEYER_00002", 2, &doc), "STRAIGHT_CONVEYER_00002");
    source->SetNextDevice(conveyor);
    source->SetDestination("DEST");
    ASSERT_TRUE(source->LoadTruckFile(Write("T.csv", std::string(kTruckLine) + "\n").c_str()));
    // The three cartons cover the three cases of a destination: the first keeps the UNKNOWN it was
    // made with, the second has its own, and the third is empty. Only the second may keep its
    // value; the other two take DEST on release.
    Carton(1)->SetDestination("OWN");
    Carton(2)->SetDestination("");
    conveyor->SetLength(0.3f);  // as long as a carton: no room
    Start();
    for (int i = 0; i < 5; ++i) Tick();
    EXPECT_EQ(source->GetWaitingLoads().GetCount(), 3);
    // The comparison is strict: 0.3 of room held a 0.3 carton back for five steps, and 0.31 lets
    // it go at the next one.
    conveyor->SetLength(0.31f);
    Tick();
    ASSERT_EQ(source->GetWaitingLoads().GetCount(), 2) << "one carton a sub-step at most";
    CGLElement* first = static_cast<CGLElement*>(conveyor->GetChildList()->GetHead());
    EXPECT_TRUE(doc.IsInModel(first));
    EXPECT_EQ(first->GetDestination(), "DEST") << "UNKNOWN takes the source's destination";
    // Makes room for the rest. The loop has a limit, so a source that stops releasing fails the
    // count below instead of hanging the test.
    conveyor->SetLength(20.0f);
    for (int i = 0; i < 500 && source->HasWaitingLoads(); ++i) Tick();
    ASSERT_EQ(conveyor->GetChildList()->GetCount(), 3);
    // Loads join the conveyor's child list at the tail, so index 1 is the second carton released
    // and the tail is the third.
    EXPECT_EQ(static_cast<CGLElement*>(conveyor->GetChildList()->GetAt(conveyor->GetChildList()->FindIndex(1)))
                  ->GetDestination(),
              "OWN");
    EXPECT_EQ(static_cast<CGLElement*>(conveyor->GetChildList()->GetTail())->GetDestination(), "DEST");
}

TEST_F(SpecialPartSourceTest, ARefusedCartonStaysAtTheHead) {
    auto* refusing = Add(new CGLElement, "REFUSES");  // the base refuses every load
    source->SetNextDevice(refusing);
    ASSERT_TRUE(source->LoadTruckFile(Write("T.csv", std::string(kTruckLine) + "\n").c_str()));
    CGLBoxOfCarton* head = Carton(0);
    // Calls the step directly, without a running document. A refusal is not an error: the step
    // still answers 1, and the carton must remain the same object at the head, ready for the next
    // try.
    EXPECT_EQ(source->UpdateStep(0.1f, FALSE, nullptr), 1);
    EXPECT_EQ(source->GetWaitingLoads().GetCount(), 3);
    EXPECT_EQ(Carton(0), head);
}

TEST_F(SpecialPartSourceTest, ReleasedCartonsTakeTheManagersIdsAndTheTruckModelShowsWhileCartonsWait) {
    auto* conveyor = Add(new CGLConveyer(2.0f, 0.0f, 0.0f, "STRAIGHT_CONVEYER_00002", 2, &doc), "STRAIGHT_CONVEYER_00002");
    conveyor->SetLength(50.0f);
    source->SetNextDevice(conveyor);
    auto* manager = Add(new CGLPalletIDManager, "PALLET_ID_MANAGER_00003");
    // The two links are told apart by their names: one leads to the manager that gives out ids,
    // the other to the element shown or hidden as the truck.
    source->AddControlLink1("IDManagerConnect", manager);
    auto* truck = Add(new CGLElement, "TRUCK_MODEL");
    source->AddControlLink1("ControlConnect1", truck);
    source->SetLoadAlpha(0.5f);
    Start();
    Tick();
    EXPECT_FALSE(truck->IsVisible()) << "hidden while no carton waits";
    ASSERT_TRUE(source->LoadTruckFile(Write("T.csv", std::string(kTruckLine) + "\n").c_str()));
    // One step called by hand is enough to show the truck, since cartons were waiting when it
    // began.
    source->UpdateStep(0.1f, FALSE, nullptr);
    EXPECT_TRUE(truck->IsVisible());
    for (int i = 0; i < 2000 && source->HasWaitingLoads(); ++i) Tick();
    ASSERT_FALSE(source->HasWaitingLoads());
    std::vector<std::string> ids;
    for (CObject* o : *conveyor->GetChildList()) ids.push_back(static_cast<CGLElement*>(o)->GetBarcode().str());
    // The ids are six digits counting from 1 in order of release, and they replace the barcode BC1
    // that the cartons got from the file.
    EXPECT_EQ(ids, (std::vector<std::string>{"000001", "000002", "000003"}));
    // Visibility is settled before the release within a step. The step that released the last
    // carton still found it waiting, so the truck is hidden one step later.
    EXPECT_TRUE(truck->IsVisible());
    Tick();
    EXPECT_FALSE(truck->IsVisible()) << "hidden from the step after the last release";
}

TEST_F(SpecialPartSourceTest, ResetDeletesTheWaitingCartons) {
    ASSERT_TRUE(source->LoadTruckFile(Write("T.csv", std::string(kTruckLine) + "\n").c_str()));
    // Reset also forgets the file name, so the source is back to having no truck at all.
    EXPECT_EQ(source->Reset(), 1);
    EXPECT_FALSE(source->HasWaitingLoads());
    EXPECT_EQ(source->GetDataFileName(), "");
}

// ---- Record --------------------------------------------------------------------------------------

// The element base record of the source, then the class record of the version, assembled.
std::vector<uint8_t> RecordOfVersion(CGLSpecialPartSource& base, int version, const char* spare = "spare") {
    CArchive element;
    // The qualified call writes only the element base part, without the source's own record, which
    // is put together by hand below.
    base.CGLElement::Serialize(element);
    Bytes b;
    b.data = element.GetBuffer();
    b.Int(version);
    // Versions 1 and 2 carry six integers before the colour. They are filled with 99 so that a
    // reader that fails to skip them gets visibly wrong colours.
    if (version <= 2)
        for (int i = 0; i < 6; ++i) b.Int(99);
    // The colour is stored as blue, green, red, the reverse of the order in which GetLoadColor
    // returns it. The three values differ, so a swap would be noticed.
    Float(b, 0.3f);  // blue
    Float(b, 0.2f);  // green
    Float(b, 0.1f);  // red
    // Only version 1 has one more integer here; leaving it unread would shift the text that
    // follows.
    if (version == 1) b.Int(99);
    b.Text("trucks\\T9.csv").Text(spare).Int(0).Int(0);
    // The tail grows with the version: version 3 adds a word and version 4 the alpha after it. New
    // fields go at the end, behind a version check, so that older records keep their layout.
    if (version >= 3) b.Word(0);
    if (version >= 4) Float(b, 0.25f);
    return b.data;
}

TEST_F(SpecialPartSourceTest, RecordsOfEveryVersionOpenWithTheirValues) {
    for (int version = 1; version <= 4; ++version) {
        SCOPED_TRACE(version);
        CGLSpecialPartSource read;
        CArchive in(RecordOfVersion(*source, version));
        in.m_pDocument = &doc;
        read.Serialize(in);
        float r = 0, g = 0, bl = 0;
        read.GetLoadColor(r, g, bl);
        EXPECT_FLOAT_EQ(r, 0.1f);
        EXPECT_FLOAT_EQ(g, 0.2f);
        EXPECT_FLOAT_EQ(bl, 0.3f);
        EXPECT_EQ(read.GetDataFileName(), "trucks\\T9.csv");
        // Records before version 4 hold no alpha, so the source keeps its starting value of 1,
        // fully opaque.
        EXPECT_FLOAT_EQ(read.GetLoadAlpha(), version >= 4 ? 0.25f : 1.0f);
    }
    // Writing always gives version 4.
    CGLSpecialPartSource copy;
    CArchive in(RecordOfVersion(*source, 2));
    copy.Serialize(in);
    copy.SetLoadAlpha(0.25f);
    // The expected bytes take their base part from the copy itself, and their colours and file
    // name equal those just read from version 2. Alpha was set to 0.25 to match. The second text
    // is expected empty: what an old record held there is not written back.
    EXPECT_EQ(Store(copy), RecordOfVersion(copy, 4, ""));
}

TEST_F(SpecialPartSourceTest, TheWaitingCartonsAreSavedWithTheModel) {
    ASSERT_TRUE(source->LoadTruckFile(Write("T.csv", std::string(kTruckLine) + "\n").c_str()));
    const std::vector<uint8_t> bytes = doc.SaveToBytes();
    CKorvexDoc reopened;
    ASSERT_TRUE(reopened.LoadFromBytes(bytes)) << reopened.GetLoadError().c_str();
    auto* again = DynamicDownCast<CGLSpecialPartSource>(reopened.FindElementByName("SP_PART_SOURCE_00001"));
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(again->GetWaitingLoads().GetCount(), 3);
    auto* last = static_cast<CGLBoxOfCarton*>(again->GetWaitingLoads().GetTail());
    EXPECT_EQ(last->GetItemCount(), 5);
    EXPECT_EQ(last->GetPickState(), 1);
    // Parent and document are links to live objects, so loading has to set them anew to the
    // reopened source and document.
    EXPECT_EQ(last->GetParent(), again);
    EXPECT_EQ(last->GetDocument(), &reopened);
    // Saving the reopened model must give the same bytes, which also covers fields that are not
    // checked one by one above.
    EXPECT_EQ(reopened.SaveToBytes(), bytes);
    reopened.OnCloseDocument();
}

// ---- Creation, parameters, defaults, sheet ---------------------------------------------------------

// Fault mended: the names made by the creation operation repeated after 100 creations.
TEST_F(SpecialPartSourceTest, CreatedSourcesAreNamedWithFiveDigits) {
    // The counter is raised first and then used for the name, so 99 gives 00100, the first name
    // with three digits in use.
    source->SetInstanceCounter(99);
    CGLElement* made = source->CreateInstance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetName(), "SP_PART_SOURCE_00100");
    EXPECT_EQ(source->GetInstanceCounter(), 100);
    // The new element belongs to no document yet. The caller owns it, hence the delete below.
    EXPECT_EQ(made->GetDocument(), nullptr);
    delete made;
}

TEST_F(SpecialPartSourceTest, ParametersDefaultsAndSheet) {
    CPtrList list;
    source->BuildParameterList(&list);
    for (const char* gone : {"Color2R", "Color2G", "Color2B"}) EXPECT_EQ(FindParameter(&list, gone), nullptr) << gone;
    ASSERT_NE(FindParameter(&list, "BarCode"), nullptr);
    ASSERT_NE(FindParameter(&list, "CurrentDestination"), nullptr);
    // Frees the entries along with the list, so nothing found in it may be used after this.
    DeleteParameterList(&list);
    CGLSpecialPartSource placed(1.0f, 0.0f, 2.0f, "SP_PART_SOURCE_00009", 9, &doc);
    EXPECT_EQ(placed.GetBarcode(), "barcode001");
    EXPECT_FLOAT_EQ(placed.GetHeight(), 0.7f);
    EXPECT_FLOAT_EQ(placed.GetColor1Red(), 0.6f);

    // A source made without Control held reads the section, written from its values when absent.
    ui.SetKeyHeld(UiKey::Control, false);
    // The path is shared by the whole program and must be put back at the end. The checks up to
    // there are EXPECT, which carries on after a failure; an ASSERT could leave the test before
    // the path is restored.
    const CString savedPath = GetDefaultParametersPath();
    const std::string ini = scratch.file("Vemo.ini");
    SetDefaultParametersPath(ini.c_str());
    // Only Length is in the section. The constructor must take 1.5 from it and write the Height it
    // lacks from its own value, 0.7, as 0.700000.
    fw::WriteProfileString(ini.c_str(), "Special Part Source", "Length", "1.5");
    CGLSpecialPartSource withDefaults;
    EXPECT_FLOAT_EQ(withDefaults.GetLength(), 1.5f);
    EXPECT_EQ(fw::ReadProfileString(ini.c_str(), "Special Part Source", "Height", ""), "0.700000");
    ui.SetKeyHeld(UiKey::Control, true);
    CGLSpecialPartSource builtIn;
    // The section still says 1.5, so getting 0.5 shows that holding Control passes over the file.
    EXPECT_FLOAT_EQ(builtIn.GetLength(), 0.5f);
    SetDefaultParametersPath(savedPath);

    ASSERT_EQ(source->EditProperties(), 1);
    CGeneralDialog* sheet = source->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetTitle(), "Special Part Source");
    EXPECT_EQ(sheet->m_generalPage.m_strClass, "Special Part Source");
    // Of the alphas on the colour page, index 2 is the one that reaches the source's load alpha,
    // and only once the change is applied.
    sheet->m_colorFormPage.m_fAlpha[2] = 0.4f;
    EXPECT_EQ(sheet->OnApplyButton(), 1);
    EXPECT_FLOAT_EQ(source->GetLoadAlpha(), 0.4f);
    source->DestroyProperties();
}

// ---- Order files ---------------------------------------------------------------------------------

class SpecialPartSourceOrdersTest : public SpecialPartSourceTest {
protected:
    // The products must be known before an order is read, because the pieces of an outer case
    // decide how a line is split. P0 with its zero serves the failing case. EXPECT is used because
    // ASSERT returns from the function, which a constructor does not allow.
    SpecialPartSourceOrdersTest() {
        // P1: ten pieces an outer case; P0: none.
        const std::string master =
            "<ProductMasterList><productMaster><product name=\"P1\"/><data style=\"outer\">"
            "<size length=\"0.3\" width=\"0.2\" height=\"0.1\"/><baracount count=\"10\"/><simulation/></data>"
            "</productMaster><productMaster><product name=\"P0\"/><data style=\"outer\">"
            "<size length=\"0.3\" width=\"0.2\" height=\"0.1\"/><baracount count=\"0\"/><simulation/></data>"
            "</productMaster></ProductMasterList>";
        EXPECT_TRUE(doc.GetProductMasterDB()->LoadFile(Write("products.xml", master).c_str()));
    }
    // An order file of the sections given, read into the document's order database; its name.
    std::string Order(const std::string& sections, const char* id = "ORD1") {
        // The id serves both as the file's name and as the order's ID. The path returned is what
        // ReadDataFile uses to find the order in the database.
        const std::string path = Write(std::string(id) + ".xml",
                                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<KWTZ-VemoMivra-OrderFile>"
                                       "<GeneralInfo Version=\"1.0\"/><OrderFileInfo ID=\"" +
                                           std::string(id) + "\" Purpose=\"arrival\" Time=\"1998/01/01 08:00:00\"/>" +
                                           sections + "</KWTZ-VemoMivra-OrderFile>\n");
        EXPECT_TRUE(doc.GetOrderFileDB()->LoadOrderFile(path.c_str()));
        return path;
    }
    // The device goes into OrderSubDevice, the name the source compares with its own to decide
    // whether the section is meant for it.
    static std::string Section(const char* kind, const char* device, const std::string& lists) {
        return std::string("<") + kind + "><OrderInfo OrderMasterDevice=\"M\" OrderSubDevice=\"" + device +
               "\" OrderKubun=\"01\"/>" + lists + "</" + kind + ">";
    }
    static std::string List(const char* id, const char* to, const char* group, const std::string& orders) {
        return std::string("<OrderList ID=\"") + id + "\" To=\"" + to + "\" Group=\"" + group + "\">" + orders +
               "</OrderList>";
    }
    static std::string Line(const char* product, int quantity, const char* group = "", const char* to = "") {
        return std::string("<Order ProductID=\"") + product + "\" Quantity=\"" + std::to_string(quantity) +
               "\" Style=\"outer\" Group=\"" + group + "\" To=\"" + to + "\"/>";
    }
};

TEST_F(SpecialPartSourceOrdersTest, OrderLinesBecomeCartonsOfTheirUnit) {
    // With ten pieces a case, 25 gives 10, 10 and 5, while 10 gives one carton and no empty one
    // after it. A quantity of 0 still makes one carton, with nothing in it.
    const struct {
        int quantity;
        std::vector<int> counts;
    } cases[] = {{25, {10, 10, 5}}, {0, {0}}, {10, {10}}, {11, {10, 1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quantity);
        source->Reset();
        // Each case uses its own order id, so an order read earlier cannot be found in its place.
        const std::string id = "Q" + std::to_string(c.quantity);
        const std::string name = Order(Section("Device-InOrderSection", "SP_PART_SOURCE_00001",
                                               List("L1", "AB-1-2-3", "G1", Line("P1", c.quantity, "SHOP", "D9"))),
                                       id.c_str());
        EXPECT_EQ(source->ReadDataFile(name.c_str()), 1);
        EXPECT_EQ(Counts(), c.counts);
        CGLBoxOfCarton* last = Carton(int(c.counts.size()) - 1);
        EXPECT_EQ(last->GetPickState(), 1);
        EXPECT_EQ(last->IsBatchLast(), 1);
        EXPECT_EQ(Carton(0)->GetPackUnitText(), "OUTER");
        EXPECT_EQ(Carton(0)->GetSequenceId(), CString(id));
        // The list's To becomes the loading position and its Group the group text. The line's To
        // becomes the destination, and its Group both the sorting code and the Shop attribute.
        EXPECT_EQ(Carton(0)->GetLoadingPosition(), "AB-1-2-3");
        EXPECT_EQ(Carton(0)->GetDestination(), "D9");
        EXPECT_EQ(Carton(0)->GetShiwakeCode(), "SHOP");
        EXPECT_EQ(Carton(0)->GetGroupText(), "G1");
        CString shop;
        Carton(0)->GetAttribute(0, "Shop", &shop);
        EXPECT_EQ(shop, "SHOP");
    }
    EXPECT_TRUE(ui.MessageBoxes().empty());
}

TEST_F(SpecialPartSourceOrdersTest, ListDestinationsOfElevenCharactersAreWrittenByPass) {
    const std::string name = Order(
        Section("Device-InOrderSection", "SP_PART_SOURCE_00001", List("L1", "AB-01-02-03", "", Line("P1", 1))) +
        Section("Device-OutOrderSection", "SP_PART_SOURCE_00001", List("L2", "AB-01-02-03", "", Line("P1", 1))) +
        Section("Device-OutOrderSection", "sp_part_source_00001", List("L3", "AB-01-02-03", "", Line("P1", 1))));
    EXPECT_EQ(source->ReadDataFile(name.c_str()), 1);
    ASSERT_EQ(Counts().size(), 2u) << "a section naming another device (case counts) is skipped";
    EXPECT_EQ(Carton(0)->GetLoadingPosition(), "AB-01-02-03");
    // The device-out pass drops the hyphens, so AB-01-02-03 becomes AB010203, while the device-in
    // pass keeps them. Bank and level still come out of either form.
    EXPECT_EQ(Carton(1)->GetLoadingPosition(), "AB010203");
    EXPECT_EQ(Carton(0)->GetBank(), 1);
    EXPECT_EQ(Carton(1)->GetLevel(), 3);
    EXPECT_EQ(Carton(0)->IsBatchLast(), 1);
    EXPECT_EQ(Carton(1)->IsBatchLast(), 0) << "only the device-in pass marks a batch end";
}

TEST_F(SpecialPartSourceOrdersTest, SlipsStocksAndArrivalLines) {
    // The manager and the source are linked in both directions. The key mode is set before the
    // order is read, as it decides what the slip's quantities are grouped by.
    auto* manager = Add(new CGLDenpyouKanriMgr, "DENPYOU_00002");
    manager->AddControlLink1("ControlConnect2", source);
    source->AddControlLink2("ControlConnect2", manager);
    manager->SetKeyMode(1);
    auto* stock = Add(new CGLStock, "STOCK_00003");
    source->AddControlLink1("ControlConnect2", stock);
    const std::string name =
        Order(Section("Device-InOrderSection", "SP_PART_SOURCE_00001",
                      List("L1", "", "LG", Line("P1", 3, "S1") + Line("P1", 4, "") + Line("P1", 2, "S1")) +
                          List("L2", "", "LG", "")) +
              "<ArrivalSection><OrderInfo OrderMasterDevice=\"M\" OrderSubDevice=\"SP_PART_SOURCE_00001\" "
              "OrderKubun=\"01\"/><OrderList ID=\"A1\"><Order ProductID=\"P1\" Quantity=\"1\" Style=\"outer\" "
              "Location2=\"ZZ-09\" BarCode=\"AB\" Destination=\"OUT\"/></OrderList></ArrivalSection>");
    EXPECT_EQ(source->ReadDataFile(name.c_str()), 1);
    ASSERT_EQ(Counts(), (std::vector<int>{3, 4, 2, 1}));
    CGLBoxOfCarton* arrival = Carton(3);
    EXPECT_EQ(arrival->GetLoadingPosition(), "ZZ-09");
    EXPECT_EQ(arrival->GetBarcode(), "AB");
    EXPECT_EQ(arrival->GetDestination(), "OUT");
    EXPECT_EQ(arrival->GetPickState(), 1);
    // Key mode 1: the lines' groups; the empty group adds nothing.
    CDenpyou* slip = manager->FindDenpyou("ORD1");
    ASSERT_NE(slip, nullptr);
    // S1 gets 3 and 2 pieces, so 5. The 4 pieces of the line without a group are in no entry,
    // which leaves the slip with a single one.
    EXPECT_EQ(slip->GetPlanned("S1"), 5);
    EXPECT_EQ(slip->GetItemCount(), 1);
    // The stock expects the order once for each list: L1 and the arrival list (a list without
    // lines is not in the file).
    std::vector<std::string> queued;
    for (const CString& id : stock->GetProductQueue()) queued.push_back(id.str());
    EXPECT_EQ(queued, (std::vector<std::string>{"ORD1", "ORD1"}));
}

// Fault mended: an order that queued no carton answered 1, which held the scheduler's entry as
// running for ever; and the slip of an order given up on the way leaked.
TEST_F(SpecialPartSourceOrdersTest, AnOrderWithoutCartonsIsTakenAndFinished) {
    const std::string other =
        Order(Section("Device-InOrderSection", "OTHER", List("L1", "", "G", Line("P1", 3, "G"))), "ORD2");
    // ReadDataFile has three answers: 1 when cartons were queued, -1 when the order was read but
    // held nothing for this source, and 0 when it was given up.
    EXPECT_EQ(source->ReadDataFile(other.c_str()), -1);
    EXPECT_FALSE(source->HasWaitingLoads());
    // A list without attributes ends the order with the cartons made so far; the slip of the list
    // before it is freed, not handed on.
    auto* manager = Add(new CGLDenpyouKanriMgr, "DENPYOU_00002");
    manager->AddControlLink1("ControlConnect2", source);
    source->AddControlLink2("ControlConnect2", manager);
    // Built by hand, because the List helper writes the attributes into every list and this order
    // needs one without.
    auto* order = new COrderInfo("ORD3", "arrival", "", "01");
    auto* section = new COrderSection("", "", "M", "SP_PART_SOURCE_00001", "01");
    auto line = [](int quantity) {
        auto* l = new COrderData;
        l->SetProductID("P1");
        l->SetQuantity(quantity);
        l->SetStyle(2);
        return l;
    };
    auto* first = new CObList;
    first->AddTail(line(3));
    auto* attributes = new COrderListAttr;
    attributes->SetID("L1");
    attributes->SetGroup("G");
    section->AddOrderList("L1", first, attributes);
    auto* second = new CObList;
    second->AddTail(line(1));
    // Added without attributes, unlike L1. This is the point at which the reading ends.
    section->AddOrderList("L2", second);
    order->m_listDeviceInOrder.AddTail(section);
    doc.GetOrderFileDB()->AddOrderInfo("ORD3.xml", order);
    EXPECT_EQ(source->ReadDataFile("ORD3.xml"), 0);
    // The 3 pieces of L1 stay queued and the second list's single piece is not made, so an answer
    // of 0 does not mean an empty list.
    EXPECT_EQ(Counts(), (std::vector<int>{3}));
    EXPECT_EQ(manager->GetDenpyouCount(), 0);
    EXPECT_TRUE(ui.MessageBoxes().empty());
}

// Fault mended: an order line of a huge quantity made quantity / unit cartons, without bound. The
// line is left out with its event line and the order file's message; the order is read on.
TEST_F(SpecialPartSourceOrdersTest, AnOrderLineBeyondWhatIsMadeIsLeftOutAndTheOrderReadOn) {
    CaptureLog();
    const std::string oversized = Line("P1", 100001, "SHOP", "D9");  // 10,001 cartons of ten
    const std::string name =
        Order(Section("Device-InOrderSection", "SP_PART_SOURCE_00001",
                      List("L1", "AB-1-2-3", "G1", Line("P1", 25, "SHOP", "D9") + oversized + Line("P1", 11))) +
                  Section("ArrivalSection", "SP_PART_SOURCE_00001", List("L2", "", "", oversized + Line("P1", 3))),
              "BIG");
    // The document runs before the order is read, so that the check at the end can tell whether
    // the messages stopped it.
    Start();
    EXPECT_EQ(source->ReadDataFile(name.c_str()), 1);
    // The oversized line leaves a gap in the middle of the first list and at the head of the
    // second. 25 gives 10, 10, 5, then 11 gives 10, 1, and the arrival line gives 3.
    EXPECT_EQ(Counts(), (std::vector<int>{10, 10, 5, 10, 1, 3}));
    ASSERT_EQ(ui.MessageBoxes().size(), 2u);
    for (const auto& box : ui.MessageBoxes()) EXPECT_EQ(box.text, "未能读取计划管理器里设定的XML文件[BIG.xml]。");
    EXPECT_EQ(LogLinesWith("quantity 100001 makes 10001 cartons"), 2u);
    EXPECT_TRUE(doc.IsRunning()) << "the other lines' cartons are released";
    // Up to the bound a line is made whole.
    source->Reset();
    // 100000 pieces in tens are exactly the permitted number of cartons, so the bound itself is
    // still allowed.
    const std::string whole = Order(Section("ArrivalSection", "SP_PART_SOURCE_00001",
                                            List("L1", "", "", Line("P1", 100000))),
                                    "WHOLE");
    EXPECT_EQ(source->ReadDataFile(whole.c_str()), 1);
    EXPECT_EQ(source->GetWaitingLoads().GetCount(), CGLSpecialPartSource::kMaxCartonsPerLine);
}

TEST_F(SpecialPartSourceOrdersTest, AMissingOrderOrProductStopsTheRunWithItsMessage) {
    Start();
    // The order is not in the database. The message names the file without its folder, and unlike
    // an oversized line this stops the run.
    EXPECT_EQ(source->ReadDataFile(scratch.file("gone/name.xml").c_str()), 0);
    ASSERT_FALSE(ui.MessageBoxes().empty());
    EXPECT_EQ(ui.MessageBoxes().back().text, "未能读取计划管理器里设定的XML文件[name.xml]。");
    EXPECT_FALSE(doc.IsRunning());

    // The failure above stopped the run, so it has to be started again for the second stop to be
    // seen.
    Start();
    // P1 comes first, so its 12 pieces are already queued as 10 and 2 when P0, with zero pieces a
    // case, ends the order.
    const std::string name = Order(Section("Device-InOrderSection", "SP_PART_SOURCE_00001",
                                           List("L1", "", "", Line("P1", 12) + Line("P0", 1))));
    EXPECT_EQ(source->ReadDataFile(name.c_str()), 0);
    EXPECT_EQ(ui.MessageBoxes().back().text, "商品管理文件的STYLE的散件数有不恰当的值(负值)。");
    EXPECT_FALSE(doc.IsRunning());
    EXPECT_EQ(Counts(), (std::vector<int>{10, 2})) << "the cartons made before stay";
}

}  // namespace
