// The receipt controllers: the factory receipt controller playing its part source's receipt file
// (the pallet cut, the worker commands of both forms, the floor-storage place after WORK_END) and
// the branch transfer controller (berth jobs by time, receipt and shipment pallets, mixed loading,
// receipt kinds with the cage station's count, worker requests from the berth's part source), the
// receipt lines, the initialisation errors, removals, records and sheets.
#include <functional>

#include "PradolDocFixture.h"
#include "PradolStockDouble.h"
#include "common/DocTestSupport.h"
#include "core/GLBmfGraphicDevice.h"
#include "core/Message.h"
#include "core/MessageValue.h"
#include "custom/pradol/PradolFactoryController.h"
#include "custom/pradol/PradolHiraokiController.h"
#include "custom/pradol/PradolHotenController.h"
#include "custom/pradol/PradolMan.h"
#include "custom/pradol/PradolPartSource.h"
#include "custom/pradol/PradolPickingController.h"
#include "custom/pradol/PradolReceiptLine.h"
#include "custom/pradol/PradolTrackController.h"
#include "devices/conveyors/sections/GLInputSection.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "devices/stations/GLCageStation.h"
#include "fw/Archive.h"
#include "propsheet/GeneralDialog.h"

namespace {

using Texts = std::vector<std::string>;

// A stock controller whose entries are set by the test.
class EntryStockController : public CPradolStockController {
public:
    // Keyed by product code. The stocks are elements placed by the test, so this map frees none of
    // them.
    std::map<std::string, CPradolStock*> entries;
    // Uses find rather than operator[], so asking for an unknown code leaves the map as it was.
    // Null tells the controller under test that the product has no stock entry, and a test can add
    // the entry later to let a waiting line go on.
    CPradolStock* FindEntry(const CString& code) override {
        const auto found = entries.find(code.str());
        return found == entries.end() ? nullptr : found->second;
    }
};

// A cage station that keeps the messages it is given.
class CageCatcher : public CGLCageStation {
public:
    // Owns the messages, so a test can read them long after the sending step is over.
    std::vector<std::unique_ptr<CMessage>> jobs;
    // Replaces the station's own handling: a message is stored in order of arrival and nothing is
    // carried out.
    void AddJob(std::unique_ptr<CMessage> message) override { jobs.push_back(std::move(message)); }
};

// Plain pointers to elements that MakeBay has placed in the document; the struct frees nothing.
// Once a test removes one of these elements, the matching field must not be used again.
struct Bay {
    CPradolTrackController* bay = nullptr;
    CPradolPartSource* source = nullptr;
    CGLConveyer* sourceConveyor = nullptr;
    CGLConveyer* sinkConveyor = nullptr;
};

class ReceiptControllerTest : public PradolDocFixture {
protected:
    // The host is set first so that the messages of every later call reach m_recorder, from which
    // Shown reads. Data files and the day start are static settings shared by all controllers, so
    // they are put into a known state before any controller is made. With the day starting at
    // 8:00, a receipt at 10:00:00 has the time 7200.
    ReceiptControllerTest() {
        m_doc.SetHost(&m_recorder);
        CPradolController::ResetDataFiles();
        // The product rows below give the sizes the tests count with: a P1 pallet holds 10 cases
        // of 6, so 60 pieces; a P2 pallet holds 5 x 4 = 20 and a P2 cage 3 x 4 = 12; a P3 pallet
        // holds 5, and one P3 box has the volume 0.5 x 0.3 x 1.0 = 0.15. Z has no sizes at all and
        // serves the error case.
        CPradolPickingController::SetDayStart(8 * 3600);
        // Per pallet, per cage, per case, then the box's length, height and width.
        const std::string master = WriteShiftJis("products.txt",
                                                 "//Ver.2\r\nP1\tOne\t10\t0\t6\r\nP2\tTwo\t5\t3\t4\r\n"
                                                 "P3\tThree\t5\t3\t1\t0.5\t0.3\t1.0\r\nZ\tZero\t0\t0\t0\r\n");
        EXPECT_TRUE(thePradolProductMaster.ReadFile(nullptr, master.c_str()));
    }
    // The static settings outlive the fixture, so they are put back here; otherwise a later test
    // in the same program would count its times from 8:00.
    ~ReceiptControllerTest() override {
        CPradolController::ResetDataFiles();
        CPradolPickingController::SetDayStart(0);
    }

    // Power 1 makes the worker available: the tests set it to 0 to get the " Not Man. " error. The
    // form tells the kinds of worker apart: 0 is the person who serves cage receipts, 1 the
    // forklift of the transfer tests.
    CPradolMan* Man(const char* name, int form = 0) {
        auto* man = Add(new CPradolMan, name);
        man->SetPower(1);
        man->SetForm(form);
        return man;
    }
    // Floor and area are the pair by which a receipt kind is looked up, and the floor also decides
    // whether goods go straight to the stock or over the transfer conveyor.
    PradolStockDouble* Stock(const char* name, int floor = 1, int area = 0) {
        auto* stock = Add(new PradolStockDouble, name);
        stock->SetFloorId(floor);
        stock->SetAreaId(area);
        return stock;
    }
    EntryStockController* StockController(std::initializer_list<std::pair<const char*, CPradolStock*>> entries) {
        auto* controller = Add(new EntryStockController, "STOCK_CONTROLLER_00001");
        for (const auto& [code, stock] : entries) controller->entries[code] = stock;
        return controller;
    }
    // A truck berth with its devices, linked: source -> conveyor (or a cage station), conveyor -> sink.
    Bay MakeBay(const std::string& suffix, bool cage = false) {
        // The suffix is appended to each stem, so MakeBay("2") gives PRODUCT_SOURCE_2, OUT_CONV_2
        // and so on, and two berths can stand in one document without sharing a name.
        auto name = [&](const char* stem) { return std::string(stem) + suffix; };
        Bay b;
        b.bay = Add(new CPradolTrackController, name("TRUCK_CONTROLLER_").c_str());
        auto* truck = Add(new CGLBmfGraphicDevice, name("TRUCK_").c_str());
        b.source = Add(new CPradolPartSource, name("PRODUCT_SOURCE_").c_str());
        // Automatic mode is off, so that the request counts in the tests come from the
        // controller's own requests.
        b.source->SetAutoMode(0);
        b.sourceConveyor = Add(new CGLConveyer, name("IN_CONV_").c_str());
        b.source->SetNextDevice(b.sourceConveyor);
        auto* sink = Add(new CGLPartSink, name("SINK_").c_str());
        b.sinkConveyor = Add(new CGLConveyer, name("OUT_CONV_").c_str());
        // The sink is tied to the conveyor before it; this is the conveyor at which shipment
        // workers are told to UNLOAD.
        sink->SetPreviousDevice(b.sinkConveyor);
        for (CGLElement* e : std::initializer_list<CGLElement*>{truck, b.source, b.sourceConveyor, sink, b.sinkConveyor})
            b.bay->AddNamedLink2(e);
        // The catcher stands in the place of a real cage station under the name CAGE_ plus the
        // suffix. The source conveyor stays linked as well, so the controller has to choose the
        // station over it.
        if (cage) b.bay->AddNamedLink2(Add(new CageCatcher, name("CAGE_").c_str()));
        return b;
    }
    // Turns each waiting command into one line, in queue order and without taking it out. A field
    // is added only if the message has it, so the expected texts also prove which fields are
    // absent: "ASK_LOAD STOCK_1 HOTEN_SYUKO_00001 20 R1" has a count and a Reverse flag, "GOTO_POS
    // KOJYO_NYUKO" has neither, nor a device.
    static Texts Queue(CPradolMan* man) {
        Texts texts;
        for (int k = 0; k < man->GetQueueLength(); ++k) {
            CMessage* m = man->GetQueuedCommand(k);
            std::string text = m->GetCommand().str();
            for (const char* field : {"Device", "Server", "Param", "Comment"})
                if (m->GetValueObject(field)) text += std::string(" ") + m->GetString(field).str();
            if (m->GetValueObject("Count")) text += " " + std::to_string(m->GetInt("Count"));
            if (m->GetValueObject("Reverse")) text += " R" + std::to_string(m->GetBool("Reverse"));
            texts.push_back(text);
        }
        return texts;
    }
    // The message-window lines of the controller against the element, from the text after it.
    Texts Shown(const std::string& controller, const std::string& other) const {
        // The comma at the end of the prefix keeps PS1 from matching an element named PS10. What
        // remains starts with the comment field, then the command; the CREATE_PART lines have an
        // empty comment and therefore begin with a comma.
        Texts texts;
        const std::string head = controller + ",D," + other + ",";
        for (const std::string& line : m_recorder.messages)
            if (line.rfind(head, 0) == 0) texts.push_back(line.substr(head.size()));
        return texts;
    }
    // The sender is given as a name, and the controllers judge a message by it: a WORK_END counts
    // only if that name belongs to a picking man.
    static std::unique_ptr<CMessage> Message(const char* command, const char* sender) {
        auto m = std::make_unique<CMessage>();
        m->SetCommand(command);
        m->SetSender(sender);
        return m;
    }

    // Attached to the document by the constructor; it gathers the lines of the whole test, so
    // Shown returns old ones too and some checks look at back() alone.
    RecordingHost m_recorder;
};

// ---- Receipt lines ----------------------------------------------------------------------------------

TEST_F(ReceiptControllerTest, ReceiptLinesTakeTheirTimeFromTheDayStartAndTheAddressWhenComplete) {
    // The field whole is the parser's third argument. With it set, bank, bay and level are taken
    // only when all three are there; without it, as many as the line has are taken.
    struct Case {
        const char* text;
        bool whole;
        bool usable;
        int time;
        const char* warehouse;
        int bank, bay, level;
    };
    // Times are seconds from the day start, and an earlier clock time belongs to the end of the
    // day: 7:00 is 25200 - 28800 + 86400 = 82800. The two rows with the address "1, 2" differ in
    // whole alone and give 0, 0, 0 against 1, 2, 0. A line without a count, a comment and an empty
    // line are refused.
    const Case cases[] = {
        {"9:05:00\tP1\t5", true, true, 3900, "", 0, 0, 0},
        {"07:00:00\tP1\t5", true, true, 82800, "", 0, 0, 0},
        {"08:00:00\tP1\t5\tWH", true, true, 0, "WH", 0, 0, 0},
        {"08:00:10\tP1\t5\tWH\t1", true, true, 10, "WH", 0, 0, 0},
        {"08:00:10\tP1\t5\tWH\t1\t2", true, true, 10, "WH", 0, 0, 0},
        {"08:00:10\tP1\t5\tWH\t1\t2\t3", true, true, 10, "WH", 1, 2, 3},
        {"08:00:10\tP1\t5\tWH\t1\t2", false, true, 10, "WH", 1, 2, 0},
        {"08:00:10\tP1", true, false, 0, "", 0, 0, 0},
        {"// 08:00:10\tP1\t5", true, false, 0, "", 0, 0, 0},
        {"", true, false, 0, "", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CPradolReceiptLine line;
        ASSERT_EQ(ParsePradolReceiptLine(c.text, line, c.whole), c.usable);
        // For a refused line the fields are left unchecked; the return value is what a caller may
        // rely on.
        if (!c.usable) continue;
        EXPECT_EQ(line.m_nTime, c.time);
        EXPECT_EQ(line.m_strCode, CString("P1"));
        EXPECT_EQ(line.m_nCount, 5);
        EXPECT_EQ(line.m_strWarehouseName, CString(c.warehouse));
        EXPECT_EQ(std::vector<int>({line.m_nBank, line.m_nBay, line.m_nLevel}), std::vector<int>({c.bank, c.bay, c.level}));
    }
    // The third argument puts the remainder first: 130 = 10 + 60 + 60. Without it the remainder
    // comes last, as 25 = 20 + 5. An exact multiple such as 40 gives no empty pallet, and a pallet
    // size of 0 gives an empty list instead of a division by zero.
    EXPECT_EQ(CutIntoPallets(130, 60, true), std::vector<int>({10, 60, 60}));
    EXPECT_EQ(CutIntoPallets(25, 20, false), std::vector<int>({20, 5}));
    EXPECT_EQ(CutIntoPallets(40, 20, true), std::vector<int>({20, 20}));
    EXPECT_TRUE(CutIntoPallets(25, 0, true).empty());
}

// ---- Factory receipts ---------------------------------------------------------------------------------

class FactoryTest : public ReceiptControllerTest {
protected:
    // Source and worker are linked to the controller as well as to the conveyor line: the links
    // tell it whom to command, the line tells it where the goods arrive. No stock controller is
    // linked here, so a test that needs one adds it before initialising.
    FactoryTest() {
        controller = Add(new CPradolFactoryController, "FC1");
        source = Add(new CPradolPartSource, "PS1");
        source->SetAutoMode(0);
        // The receiving line: source -> C1 -> C2 -> the worker standing at its end.
        auto* c1 = Add(new CGLConveyer, "C1");
        auto* c2 = Add(new CGLConveyer, "C2");
        source->SetNextDevice(c1);
        c1->SetNextDevice(c2);
        man = Man("MAN_A");
        c2->SetNextDevice(man);
        stock = Stock("STOCK_1");
        controller->AddNamedLink2(source);
        controller->AddNamedLink2(man);
        // KOJYO.txt itself is never written. The controller puts its part source's name before the
        // extension and reads KOJYO_PS1.txt, so every part source has its own receipts.
        CPradolController::SetDataFile(kKojyoNyuko, m_scratch.file("KOJYO.txt").c_str());
        WriteShiftJis("KOJYO_PS1.txt", "// receipts\r\n9:05:00\tP1\t130\r\n\r\n9:10:00\tNONE\t5\r\n9:10:00\tP1\t6\r\n");
    }
    // Advances the controller alone. Source and worker do not move, so requests and commands pile
    // up and can be counted, and one large dt can jump over hours.
    void Step(float dt) { controller->UpdateStep(dt, FALSE, nullptr); }

    CPradolFactoryController* controller = nullptr;
    CPradolPartSource* source = nullptr;
    CPradolMan* man = nullptr;
    PradolStockDouble* stock = nullptr;
};

// Follows one file from the first line to its end: wait for the time, cut, request parts, queue
// the worker's commands, and fall idle when the file has no more lines.
TEST_F(FactoryTest, NormalFormCutsTheLineIntoPalletsAndSendsEachIntoTheStock) {
    controller->AddNamedLink2(StockController({{"P1", stock}}));
    ASSERT_TRUE(controller->InitializeFromFiles(nullptr));
    // The pick point is found by following the line from the source: C2 is its last conveyor, as
    // the device after it is the worker.
    EXPECT_EQ(controller->ReceiptFileName(), CString(m_scratch.file("KOJYO_PS1.txt").c_str()));
    EXPECT_EQ(controller->FindPickPoint()->GetName(), CString("C2"));

    // The first step reads a line and then waits for its time; blank and comment lines are passed
    // over.
    Step(1.0f);
    EXPECT_EQ(controller->GetReceiptState(), CPradolFactoryController::kWaitForTime);
    EXPECT_EQ(controller->GetReceiptTime(), 3900);
    // Brings the clock to 3899, one second short. The next step reaches 3900 exactly and must
    // already release the goods, so the comparison includes the due time itself.
    Step(3898.0f);
    EXPECT_EQ(source->GetRequestCount(), 0);
    Step(1.0f);
    // Receipts send the remainder first, so 130 pieces of P1 leave as 10, 60 and 60, with one
    // source request for each pallet.
    EXPECT_EQ(Shown("FC1", "PS1"), (Texts{",CREATE_PART,P1,3900,10", ",CREATE_PART,P1,3900,60", ",CREATE_PART,P1,3900,60"}));
    EXPECT_EQ(source->GetRequestCount(), 3);
    // Each pallet puts four commands in the queue, the last one a further LOAD at the pick point,
    // so three pallets make twelve. Index 2, the GOTO_POS, holds the home place: the controller's
    // x plus 1.
    const Texts pallet{"LOAD C2 KOJYO_NYUKO", "ASK_UNLOAD STOCK_1 KOJYO_NYUKO R0", "GOTO_POS KOJYO_NYUKO",
                       "LOAD C2 KOJYO_NYUKO"};
    Texts expected;
    for (int k = 0; k < 3; ++k) expected.insert(expected.end(), pallet.begin(), pallet.end());
    EXPECT_EQ(Queue(man), expected);
    // Home: the worker's place along the controller's x axis.
    EXPECT_FLOAT_EQ(man->GetQueuedCommand(2)->GetFloat("XPos"), 1.0f);

    // The unknown product is dropped and the next line read at once.
    Step(300.0f);
    // The clock stands at 4200, which is 9:10. NONE is not in the product master, and its line
    // does not cost a step: the P1 line behind it is released in the same one. Its 6 pieces are
    // less than a pallet and go as a single one.
    EXPECT_EQ(Shown("FC1", "PS1").back(), ",CREATE_PART,P1,4200,6");
    Step(1.0f);
    EXPECT_EQ(controller->GetReceiptState(), CPradolFactoryController::kIdle);
}

// Shows that the two shortages are treated differently: a missing stock entry holds the line back
// and is tried again at each step, while a missing worker gives the line up.
TEST_F(FactoryTest, WaitsForAStockEntryAndEndsTheLineWithoutAWorker) {
    auto* stockController = StockController({});
    controller->AddNamedLink2(stockController);
    ASSERT_TRUE(controller->InitializeFromFiles(nullptr));
    // One step can both read a line and find it due, so the first error comes here and the second
    // from the next step. No part may be requested while the goods have nowhere to go.
    Step(3900.0f);
    Step(1.0f);
    EXPECT_EQ(CountLogged(" ERROR! No Stock. "), 2);
    EXPECT_EQ(source->GetRequestCount(), 0);

    // The stock is now known but the only worker is off. The state goes back to reading, and the
    // 130 pieces are dropped without any request to the source.
    stockController->entries["P1"] = stock;
    man->SetPower(0);
    Step(1.0f);
    EXPECT_TRUE(LoggedAs(" Not Man. ", 1, 12));
    EXPECT_EQ(source->GetRequestCount(), 0);
    EXPECT_EQ(controller->GetReceiptState(), CPradolFactoryController::kReadLine);
}

// In this form the storage place is left open when the pallet is requested and chosen only when
// the worker reports WORK_END. The queue therefore gets two commands for each pallet at first, and
// the other two later.
TEST_F(FactoryTest, EnhancementFormSendsTheWorkerToAFloorStoragePlaceAfterItsWorkEnd) {
    controller->SetForm(CPradolFactoryController::kEnhancement);
    // The floor-storage controller is a precondition of this form alone; the same links without it
    // pass in the normal form.
    ASSERT_FALSE(controller->InitializeFromFiles(nullptr));
    EXPECT_TRUE(LoggedAs(" Error! 平置きコントローラが接続されていません.", 1, 12));

    auto* floor = Add(new CPradolHiraokiController, "HIRAOKI_CONTROLLER_00001");
    auto* buffer = Stock("BUFFER_1");
    // Buffers are given by name, so the stock BUFFER_1 has to be in the document before a place is
    // looked for.
    floor->SetShipBuffers({"BUFFER_1"});
    controller->AddNamedLink2(floor);
    ASSERT_TRUE(controller->InitializeFromFiles(nullptr));
    // Moved off the origin to show that the home place is relative to the controller: 10 + 1 = 11
    // below.
    controller->SetPosition(10.0f, 0.0f, 0.0f);
    Step(3900.0f);
    EXPECT_EQ(source->GetRequestCount(), 3);
    // Three pallets times LOAD and WORK_END. The WORK_END names the controller as the device to
    // report to and carries the product code, which is needed later to find a place.
    ASSERT_EQ(man->GetQueueLength(), 6);
    EXPECT_EQ(Queue(man)[0], "LOAD C2 KOJYO_NYUKO");
    EXPECT_EQ(Queue(man)[1], "WORK_END FC1 P1");

    // Only a picking man's WORK_END puts commands at the head of a queue.
    Add(new CGLConveyer, "NOT_A_MAN");
    auto end = Message("WORK_END", "NOT_A_MAN");
    end->SetString("Param", "P1");
    // A received message is kept and handled in the following step, hence the Step before the
    // checks.
    controller->ReceiveMessage(std::move(end));
    Step(1.0f);
    EXPECT_TRUE(LoggedAs("NOT_A_MAN", 1, 12));
    EXPECT_EQ(man->GetQueueLength(), 6);

    end = Message("WORK_END", "MAN_A");
    end->SetString("Param", "P1");
    controller->ReceiveMessage(std::move(end));
    Step(1.0f);
    // The two new commands go to the head, before the LOAD of the next pallet. At the tail the
    // worker would try to load again while still holding the first pallet. The queue grows from 6
    // to 8, as the worker does not run here and the old commands stay.
    ASSERT_EQ(man->GetQueueLength(), 8);
    EXPECT_EQ(Queue(man)[0], "ASK_UNLOAD BUFFER_1 KOJYO_NYUKO R0");
    EXPECT_EQ(Queue(man)[1], "GOTO_POS KOJYO_NYUKO");
    EXPECT_FLOAT_EQ(man->GetQueuedCommand(1)->GetFloat("XPos"), 11.0f);
    EXPECT_EQ(Queue(man)[2], "LOAD C2 KOJYO_NYUKO");
    (void)buffer;
}

// Each part mends the previous fault and meets the next one, in the order in which the
// initialisation looks: part source, conveyor behind it, receipt file.
TEST_F(FactoryTest, LinksFileAndPackSizeErrorsAreReported) {
    // Passes without a stock controller, so that link is not a condition of the initialisation in
    // the normal form.
    ASSERT_TRUE(controller->InitializeFromFiles(nullptr));
    controller->RemoveNamedLink2("PS1");
    EXPECT_FALSE(controller->InitializeFromFiles(nullptr));
    EXPECT_TRUE(LoggedAs(" Error! パートソースが接続されていません.", 1, 12));
    auto* bare = Add(new CPradolPartSource, "PS2");
    controller->AddNamedLink2(bare);
    EXPECT_FALSE(controller->InitializeFromFiles(nullptr));
    EXPECT_TRUE(LoggedAs(" Error! パートソースの次にコンベアが接続されていません.", 1, 12));
    // With the conveyor in place the file is tried; its name now follows the new source,
    // KOJYO_PS2.txt.
    bare->SetNextDevice(Add(new CGLConveyer, "C3"));
    EXPECT_FALSE(controller->InitializeFromFiles(nullptr));
    EXPECT_TRUE(LoggedAs("KOJYO_PS2.txt Not File Open.", 1, 5));

    // A product without pack sizes is skipped with one error.
    WriteShiftJis("KOJYO_PS2.txt", "8:00:00\tZ\t5\r\n8:00:00\tP1\t6\r\n");
    // Both lines are at 8:00:00, time 0, and so due at once. The error must come once over two
    // steps, which proves that the Z line is dropped and not tried again, and the P1 line behind
    // it still makes its request.
    ASSERT_TRUE(controller->InitializeFromFiles(nullptr));
    Step(1.0f);
    Step(1.0f);
    EXPECT_EQ(CountLogged("No Pallet Size"), 1);
    EXPECT_EQ(bare->GetRequestCount(), 1);
}

// ---- Branch transfers -------------------------------------------------------------------------------

class TransferTest : public ReceiptControllerTest {
protected:
    // One stock holds all three products and one forklift (form 1) is linked. Berths are left to
    // the tests, as their number and devices are what differs.
    TransferTest() {
        controller = Add(new CPradolHotenController, "TRANSFER_CONTROLLER_00001");
        man = Man("MAN_A", 1);
        stock = Stock("STOCK_1");
        stockController = StockController({{"P1", stock}, {"P2", stock}, {"P3", stock}});
        for (CGLElement* e : std::initializer_list<CGLElement*>{man, stockController}) controller->AddNamedLink2(e);
    }
    void Step(float dt) { controller->UpdateStep(dt, FALSE, nullptr); }
    // The form must be set before the initialisation, since it decides which of the two data files
    // is read. The tests on form count on kReceipts being 0 and kShipments not.
    void Play(const std::string& lines, int form = CPradolHotenController::kReceipts) {
        controller->SetForm(form);
        const std::string path = WriteShiftJis(form ? "syuko.txt" : "nyuko.txt", lines);
        CPradolController::SetDataFile(form ? kHotenSyuko : kHotenNyuko, path.c_str());
        // A failed ASSERT leaves this helper but not the calling test, so later failures in a test
        // may only follow from this one.
        ASSERT_TRUE(controller->InitializeFromFiles(nullptr));
    }

    CPradolHotenController* controller = nullptr;
    CPradolMan* man = nullptr;
    PradolStockDouble* stock = nullptr;
    EntryStockController* stockController = nullptr;
};

// A job is the set of consecutive lines with the same time. It takes one berth and one truck, and
// its number goes on counting across the berths.
TEST_F(TransferTest, LinesOfOneTimeMakeOneBerthJobOnTheLeastUsedReadyBerth) {
    Bay first = MakeBay("1"), second = MakeBay("2");
    controller->AddNamedLink2(first.bay);
    controller->AddNamedLink2(second.bay);
    // Set before Play to show that the initialisation clears it; the count set after Play is the
    // one that steers the choice.
    first.bay->SetUseCount(3);
    Play("10:00:00\tP2\t25\r\n10:00:00\tP1\t6\r\n// comment\r\n10:00:00\tP1\t12\r\n10:05:00\tP2\t4\r\n");
    EXPECT_EQ(first.bay->GetUseCount(), 0);  // reset by the initialisation
    first.bay->SetUseCount(1);
    // 10:00 is 7200 s. The berths have the use counts 1 and 0, so the second one is taken.
    Step(7200.0f);
    EXPECT_EQ(controller->GetJobCount(), 1);
    EXPECT_EQ(controller->GetCurrentBerth(), second.bay);
    EXPECT_EQ(second.bay->GetTruckNumber(), 1);
    EXPECT_TRUE(second.bay->IsTruckPresent());
    // The other lines of 10:00 are played without opening a new job, and the comment between them
    // does not end the group. P2 gives 5 and 20, the two P1 lines stay separate as 6 and 12: four
    // requests in all.
    Step(1.0f);
    Step(1.0f);
    EXPECT_EQ(controller->GetJobCount(), 1);
    EXPECT_EQ(Shown("TRANSFER_CONTROLLER_00001", "PRODUCT_SOURCE_2"),
              (Texts{",CREATE_PART,P2,7200,5", ",CREATE_PART,P2,7200,20", ",CREATE_PART,P1,7200,6",
                     ",CREATE_PART,P1,7200,12"}));
    EXPECT_EQ(second.source->GetRequestCount(), 4);
    // The second time: a new job on the other berth (the first one's truck still stands).
    Step(300.0f);
    // The clock is past 7500 now. The truck number 2 is the job's number and not a count for this
    // berth, whose use count goes from 1 to 2. The same number, padded to five digits, ends the
    // job comment that the worker commands carry.
    EXPECT_EQ(controller->GetJobCount(), 2);
    EXPECT_EQ(controller->GetCurrentBerth(), first.bay);
    EXPECT_EQ(first.bay->GetTruckNumber(), 2);
    EXPECT_EQ(first.bay->GetUseCount(), 2);
    EXPECT_EQ(Shown("TRANSFER_CONTROLLER_00001", "PRODUCT_SOURCE_1"), (Texts{",CREATE_PART,P2,7500,4"}));
    EXPECT_EQ(controller->JobComment(), CString("HOTEN_NYUKO_00002"));
    // The end of the file is noticed in the step after the last line, and the file is closed then.
    Step(1.0f);
    EXPECT_FALSE(controller->IsFileOpen());
}

// The way of the goods is turned round: the worker loads at the stock and unloads at the conveyor
// before the berth's sink, so the part source gets no part in it.
TEST_F(TransferTest, ShipmentsSendWorkersFromTheStockToTheBerthLastPalletTheRest) {
    Bay b = MakeBay("1");
    controller->AddNamedLink2(b.bay);
    stock->SetLoadingPosition(1);
    Play("10:00:00\tP2\t25\r\n", CPradolHotenController::kShipments);
    Step(7200.0f);
    // Shipments put the remainder last: 25 pieces go as 20 and then 5, where a receipt would begin
    // with the 5. The count is on ASK_LOAD alone, because it is the stock that has to hand over
    // the right number.
    EXPECT_EQ(Queue(man), (Texts{"ASK_LOAD STOCK_1 HOTEN_SYUKO_00001 20 R1", "UNLOAD OUT_CONV_1 HOTEN_SYUKO_00001",
                                 "GOTO_POS HOTEN_SYUKO_00001", "ASK_LOAD STOCK_1 HOTEN_SYUKO_00001 5 R1",
                                 "UNLOAD OUT_CONV_1 HOTEN_SYUKO_00001", "GOTO_POS HOTEN_SYUKO_00001"}));
    // One pending pallet is booked for each one sent off, so the truck knows how many it still has
    // to receive.
    EXPECT_EQ(b.bay->GetPendingPallets(), 2);
    EXPECT_EQ(b.bay->GetDirection(), CPradolTrackController::kDeparture);
}

// With mixed loading the fourth column is the pallet's capacity in volume and no longer a
// warehouse name. Lines are gathered on one pending pallet until it is full, the capacity changes
// or the controller has to wait.
TEST_F(TransferTest, MixedLoadingPacksByVolumeAndSendsThePendingPalletWhenWaiting) {
    Bay b = MakeBay("1");
    controller->AddNamedLink2(b.bay);
    controller->SetMixLoad(1);
    Play("10:00:00\tP3\t10\t1.0\r\n10:00:00\tP3\t2\t2.0\r\n10:30:00\tP3\t1\t2.0\r\n");
    Step(7200.0f);
    // A pallet is full when its volume reaches the capacity, so the piece that passes the limit
    // still goes on: six P3 make 0.90, which is below 1.0, and the seventh makes 1.05. The other 3
    // of the 10 start a new pallet with 3 x 0.15 = 0.45.
    EXPECT_EQ(Shown("TRANSFER_CONTROLLER_00001", "PRODUCT_SOURCE_1"),
              (Texts{",CREATE_PART,MIX", ",CREATE_LIST,P3,7", ",CREATE_PART,MIX", ",CREATE_LIST,P3,3"}));
    // The first pallet left when full; the second is pending with the rest.
    EXPECT_EQ(b.source->GetRequestCount(), 1);
    // The contents travel inside the request as a list, with one CREATE_LIST sub-message of code
    // and count for each product line put on the pallet.
    ASSERT_NE(controller->GetPendingMix(), nullptr);
    const CMessageValue* list = controller->GetPendingMix()->GetValueObject("CreateList");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetListItemCount(), 1);
    POSITION pos = list->GetListHeadPosition();
    std::unique_ptr<CMessage> part = list->GetNextListItem(pos)->GetSubMessage();
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->GetCommand(), CString("CREATE_LIST"));
    EXPECT_EQ(part->GetString("CODE"), CString("P3"));
    EXPECT_EQ(part->GetInt("COUNT"), 3);
    EXPECT_FLOAT_EQ(controller->GetMixVolume(), 0.45f);
    // A line of another capacity sends the pending pallet first.
    Step(1.0f);
    // The capacity changes from 1.0 to 2.0, so the pallet with 3 pieces is the second request and
    // a new one is begun with 2.
    EXPECT_EQ(b.source->GetRequestCount(), 2);
    EXPECT_EQ(Shown("TRANSFER_CONTROLLER_00001", "PRODUCT_SOURCE_1").back(), ",CREATE_LIST,P3,2");
    // Waiting for the next line's time sends it too.
    Step(1.0f);
    // The next line is due at 10:30. Holding the pallet until then would keep its goods back for
    // half an hour, so it is sent as the third request and nothing is pending.
    EXPECT_EQ(controller->GetPendingMix(), nullptr);
    EXPECT_EQ(b.source->GetRequestCount(), 3);
    // The part source makes a mixed pallet of such a request.
    auto request = Message("CREATE_PART", "TRANSFER_CONTROLLER_00001");
    // Built by hand in the same layout as the controller's request, with part taken from the
    // pending pallet above, so both ends of the format are tested against each other.
    request->SetInt("MIX", 1);
    auto entry = std::make_unique<CMessageValue>();
    entry->SetSubMessage(part.get());
    request->AddListItem("CreateList", "CREATE_LIST", std::move(entry));
    EXPECT_NE(b.source->CreateMixedPallet(*request), nullptr);
}

// A receipt kind of 2 turns the berth to cages: the unit becomes the cage instead of the pallet,
// the station is told its case counts, and a person with form 0 is called instead of the forklift.
TEST_F(TransferTest, ReceiptKindsCageUnitsAndWorkerRequestsByFloor) {
    Bay b = MakeBay("1", true);
    controller->AddNamedLink2(b.bay);
    // The cast is unchecked and relies on MakeBay having made this element as a CageCatcher, which
    // it does when its second argument is true.
    auto* cage = static_cast<CageCatcher*>(m_doc.FindElementByName("CAGE_1"));
    // Together with the default floor 1 this matches the table row "2 1 3", read as kind 2 for
    // floor 1 and area 3.
    stock->SetAreaId(3);
    auto* person = Man("MAN_P", 0);
    controller->AddNamedLink2(person);
    // Must be set before Play, as the table is read during the initialisation.
    CPradolController::SetDataFile(kNyukoKubun, WriteShiftJis("kubun.txt", "// kind floor area\r\n2\t1\t3\r\n").c_str());
    // P2: 4 pieces a case, 3 cases a cage.
    Play("10:00:00\tP2\t30\r\n");
    ASSERT_EQ(controller->GetKubunTable().size(), 1u);
    EXPECT_EQ(controller->GetReceiptKind(stock), 2);
    // A cage takes 3 x 4 = 12 pieces, so 30 become 6, 12 and 12, again with the remainder first.
    Step(7200.0f);
    EXPECT_EQ(Shown("TRANSFER_CONTROLLER_00001", "PRODUCT_SOURCE_1"),
              (Texts{",CREATE_PART,P2,7200,6", ",CREATE_PART,P2,7200,12", ",CREATE_PART,P2,7200,12"}));
    ASSERT_EQ(cage->jobs.size(), 3u);
    std::vector<int> counts;
    for (const auto& job : cage->jobs) {
        EXPECT_EQ(job->GetCommand(), CString("SET_COUNT"));
        EXPECT_EQ(job->GetInt("KUBUN"), 2);
        counts.push_back(job->GetInt("COUNT"));
    }
    // Counts are in cases and rounded up: 6 pieces at 4 a case are 1.5 and need 2, 12 pieces are
    // 3. The order is that of the parts, so station and source stay in step.
    EXPECT_EQ(counts, std::vector<int>({2, 3, 3}));

    // The part source's request: a person (form 0) for a cage receipt on the stock's floor.
    auto request = Message("REQUEST_MAN", "CAGE_1");
    // The request names the product and the floor on which the goods lie. That is the stock's
    // floor, so one worker can do the whole way, and the sender is the place to load from.
    request->SetString("CODE", "P2");
    request->SetInt("FLOOR", 1);
    controller->AddJob(std::move(request));
    Step(1.0f);
    EXPECT_EQ(Queue(person), (Texts{"LOAD CAGE_1 HOTEN_NYUKO_00001", "ASK_UNLOAD STOCK_1 HOTEN_NYUKO_00001 R0",
                                    "GOTO_POS HOTEN_NYUKO_00001"}));
    EXPECT_EQ(man->GetQueueLength(), 0);

    // From another floor the goods go up the transfer conveyor; no free person: the request waits,
    // and the messages behind it are served all the same.
    auto* lift = Add(new CGLConveyer, "LIFT_CONV");
    // The transfer conveyor is linked to the controller itself and not to a berth, and leads to an
    // input section.
    lift->SetNextDevice(Add(new CGLInputSection, "INPUT_1"));
    controller->AddNamedLink2(lift);
    // The only person is off and the forklift does not qualify, so the request has to wait
    // although a worker is free.
    person->SetPower(0);
    request = Message("REQUEST_MAN", "CAGE_1");
    request->SetString("CODE", "P2");
    request->SetInt("FLOOR", 2);
    controller->AddJob(std::move(request));
    // Queued behind the blocked request on purpose: its error below proves that the message was
    // reached.
    auto end = Message("WORK_END", "LIFT_CONV");
    end->SetString("Param", "P2");
    controller->ReceiveMessage(std::move(end));
    Step(1.0f);
    Step(1.0f);
    // The request has moved from the message list to a list of its own; that is what lets later
    // messages through.
    EXPECT_EQ(controller->GetMessages().GetCount(), 0);
    EXPECT_EQ(controller->GetWaitingRequests().GetCount(), 1);
    EXPECT_TRUE(LoggedAs(" WORK_END from LIFT_CONV is not from a picking man. ", 1, 12));
    Step(1.0f);
    // Three steps have tried the request in vain, but the error is logged once, so a long wait
    // does not fill the log.
    EXPECT_EQ(CountLogged(" Not Man. "), 1);
    person->SetPower(1);
    Step(1.0f);
    EXPECT_EQ(controller->GetWaitingRequests().GetCount(), 0);
    // The three old commands plus two new ones. The person's work ends with the UNLOAD at the
    // conveyor; no stock is named, as the goods still have to reach the other floor.
    EXPECT_EQ(Queue(person).size(), 5u);
    EXPECT_EQ(Queue(person)[3], "LOAD CAGE_1 HOTEN_NYUKO_00001");
    EXPECT_EQ(Queue(person)[4], "UNLOAD LIFT_CONV HOTEN_NYUKO_00001");
}

// The one test here that runs the document's own clock, so that source, controller and worker
// answer one another without messages made by hand.
TEST_F(TransferTest, InARunTheBerthsSourceMakesThePalletAndAsksForItsWorker) {
    Bay b = MakeBay("1");
    b.sourceConveyor->SetLength(5.0f);
    controller->AddNamedLink2(b.bay);
    Play("08:00:01\tP2\t20\r\n");
    // Twenty ticks with a step of half a second give ten seconds, well beyond the receipt's time
    // of 1 s.
    m_doc.OnFixedInterval();
    m_doc.SetFixedStep(0.5);
    m_doc.SetMaxStep(0.5);
    m_doc.OnStartStop();
    for (int i = 0; i < 20; ++i) m_doc.Tick(0.0);
    EXPECT_EQ(Shown("TRANSFER_CONTROLLER_00001", "PRODUCT_SOURCE_1"), (Texts{",CREATE_PART,P2,1,20"}));
    EXPECT_EQ(b.sourceConveyor->GetLoadCount(), 1);
    // The part source's worker request came back and went to the forklift.
    Texts commands;
    // Cuts each line at its second comma, keeping job comment and command: the devices and values
    // behind them are not the point here.
    for (const std::string& line : Shown("TRANSFER_CONTROLLER_00001", "MAN_A"))
        commands.push_back(line.substr(0, line.find(',', line.find(',') + 1)));
    EXPECT_EQ(commands, (Texts{"HOTEN_NYUKO_00001,LOAD", "HOTEN_NYUKO_00001,ASK_UNLOAD", "HOTEN_NYUKO_00001,GOTO_POS"}));
    // An empty list shows that the source's request was taken and handled, not left waiting.
    EXPECT_EQ(controller->GetMessages().GetCount(), 0);
}

// Initialisation is run again and again with another link or file missing. Earlier faults partly
// remain, so a false result alone would prove little; the logged text tells which fault was named.
TEST_F(TransferTest, InitialisationNamesWhatIsMissing) {
    CPradolController::SetDataFile(kHotenNyuko, WriteShiftJis("nyuko.txt", "").c_str());
    EXPECT_FALSE(controller->InitializeFromFiles(nullptr));
    EXPECT_TRUE(LoggedAs(" Error! トラックコントローラが接続されていません.", 1, 12));
    // A berth without its devices cannot be reset.
    auto* lone = Add(new CPradolTrackController, "TRUCK_CONTROLLER_9");
    controller->AddNamedLink2(lone);
    EXPECT_FALSE(controller->InitializeFromFiles(nullptr));
    EXPECT_TRUE(LoggedAs(" Error! トラックコントローラが初期化できません.", 1, 12));
    controller->RemoveNamedLink2("TRUCK_CONTROLLER_9");
    Bay b = MakeBay("1");
    controller->AddNamedLink2(b.bay);
    // A receipt-kind file that is set but cannot be opened stops the initialisation, although the
    // tests above run without any such file being set.
    CPradolController::SetDataFile(kNyukoKubun, m_scratch.file("missing.txt").c_str());
    EXPECT_FALSE(controller->InitializeFromFiles(nullptr));
    EXPECT_TRUE(LoggedAs("missing.txt Not File Open.", 1, 5));
    // The kind file is still missing here, yet the missing worker has to be named.
    controller->RemoveNamedLink2("MAN_A");
    EXPECT_FALSE(controller->InitializeFromFiles(nullptr));
    EXPECT_TRUE(LoggedAs(" Error! 作業員が接続されていません.", 1, 12));
    controller->RemoveNamedLink2("STOCK_CONTROLLER_00001");
    EXPECT_FALSE(controller->InitializeFromFiles(nullptr));
    EXPECT_TRUE(LoggedAs(" Error! ストックコントローラに接続されていません.", 1, 12));
}

// The controller keeps plain pointers to the berth, its source and the stock controller. They must
// be cleared when the element goes, or the next step would use a deleted object.
TEST_F(TransferTest, RemovalsClearTheBerthAndDropThePendingMixedPallet) {
    Bay b = MakeBay("1");
    controller->AddNamedLink2(b.bay);
    controller->SetMixLoad(1);
    // Two P3 make 0.30 of a capacity of 1.0, so the pallet is still pending when its source is
    // removed; with no source left to send it to, it is dropped.
    Play("10:00:00\tP3\t2\t1.0\r\n10:30:00\tP3\t1\t1.0\r\n");
    Step(7200.0f);
    ASSERT_NE(controller->GetPendingMix(), nullptr);
    m_doc.RemoveElement(b.source, 1);
    EXPECT_EQ(controller->GetPendingMix(), nullptr);
    EXPECT_EQ(controller->GetCurrentPartSource(), nullptr);
    m_doc.RemoveElement(b.bay, 1);
    EXPECT_EQ(controller->GetCurrentBerth(), nullptr);
    m_doc.RemoveElement(stockController, 1);
    EXPECT_EQ(controller->GetStockController(), nullptr);
    // The clock goes to 10801, beyond the second line's 9000, so that line falls due with no berth
    // and no stock controller. Getting through both steps is the whole check.
    Step(1.0f);
    Step(3600.0f);
}

// ---- Records, sheets ----------------------------------------------------------------------------------

TEST_F(ReceiptControllerTest, RecordsRoundTripAndAVersionOneTransferRecordHasNoMixedLoading) {
    auto* factory = Add(new CPradolFactoryController, "FACTORY_CONTROLLER_00001");
    auto* transfer = Add(new CPradolHotenController, "TRANSFER_CONTROLLER_00001");
    auto* man = Man("MAN_A");
    auto* other = Man("MAN_B");
    factory->AddNamedLink2(man);
    transfer->AddNamedLink2(man);
    transfer->AddNamedLink2(other);
    transfer->SetMixLoad(1);
    factory->SetForm(1);

    CArchive bare;
    auto* loneFactory = Add(new CPradolFactoryController, "FACTORY_CONTROLLER_00002");
    loneFactory->Serialize(bare);
    CArchive expected;
    // The qualified call writes the base part alone; version 1 and an empty link map must be all
    // that the factory controller adds.
    loneFactory->CGLElement::Serialize(expected);
    expected << int32_t(1);
    expected.WriteCount(0);
    EXPECT_EQ(bare.GetBuffer(), expected.GetBuffer());
    // Taken out again so that the model saved at the end holds just the linked controllers and
    // their workers.
    m_doc.RemoveElement(loneFactory, 1);

    CArchive mixed;
    auto* lone = Add(new CPradolHotenController, "TRANSFER_CONTROLLER_00002");
    lone->SetMixLoad(1);
    lone->Serialize(mixed);
    CArchive expectedMixed;
    lone->CGLElement::Serialize(expectedMixed);
    expectedMixed << int32_t(2);
    expectedMixed.WriteCount(0);
    expectedMixed << int32_t(1);
    EXPECT_EQ(mixed.GetBuffer(), expectedMixed.GetBuffer());

    // A version-1 record ends after the link map.
    CArchive old;
    lone->CGLElement::Serialize(old);
    old << int32_t(1);
    old.WriteCount(0);
    // An archive made from a buffer is read from. No document opens it, so the document is set by
    // hand.
    CArchive reader(old.GetBuffer());
    reader.m_pDocument = &m_doc;
    auto* read = Add(new CPradolHotenController, "TRANSFER_CONTROLLER_00003");
    // Set to 1 beforehand so that the 0 afterwards must come from reading the old record and
    // cannot be the value left by the constructor.
    read->SetMixLoad(1);
    read->Serialize(reader);
    EXPECT_EQ(read->GetMixLoad(), 0);
    m_doc.RemoveElement(read, 1);
    m_doc.RemoveElement(lone, 1);

    // The links must lead to the workers of the reopened document, which is why the pointers are
    // compared with that document's own elements and not with man and other.
    ExpectReopensAlike("receipts", [](CKorvexDoc& reopened) {
        auto* f = dynamic_cast<CPradolFactoryController*>(reopened.FindElementByName("FACTORY_CONTROLLER_00001"));
        auto* t = dynamic_cast<CPradolHotenController*>(reopened.FindElementByName("TRANSFER_CONTROLLER_00001"));
        ASSERT_NE(f, nullptr);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(f->GetForm(), 1);
        EXPECT_EQ(t->GetMixLoad(), 1);
        void* linked = nullptr;
        EXPECT_TRUE(t->GetNamedLinks2().Lookup("MAN_B", linked));
        EXPECT_EQ(linked, reopened.FindElementByName("MAN_B"));
        EXPECT_TRUE(f->GetNamedLinks2().Lookup("MAN_A", linked));
        EXPECT_EQ(linked, reopened.FindElementByName("MAN_A"));
    });
}

TEST_F(ReceiptControllerTest, SheetsShowTheFormsAndTheMixedLoadingCheck) {
    auto* factory = Add(new CPradolFactoryController, "FACTORY_CONTROLLER_00001");
    auto* transfer = Add(new CPradolHotenController, "TRANSFER_CONTROLLER_00001");
    struct Case {
        CPradolController* controller;
        const char* title;
        Texts forms;
    };
    // The place of a text in the list is the form number: "Syuko" at 1 is the transfer
    // controller's shipment form.
    for (const Case& c : {Case{factory, "Factory Controller", {"通常功能", "扩展功能"}},
                          Case{transfer, "Transfer Controller", {"Nyuko", "Syuko"}}}) {
        SCOPED_TRACE(c.title);
        ASSERT_EQ(c.controller->EditProperties(), 1);
        CGeneralDialog* sheet = c.controller->GetPropertySheet();
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->GetTitle(), c.title);
        Texts forms;
        for (const CString& item : sheet->m_colorFormPage.m_formItems) forms.push_back(item.str());
        EXPECT_EQ(forms, c.forms);
    }
    // The sheet opened in the loop is still there and is used on here.
    CGeneralDialogPage3List& page = transfer->GetPropertySheet()->m_colorFormPage;
    EXPECT_TRUE(page.m_bFormCheckShown[3]);
    EXPECT_EQ(page.m_strFormCheckLabel[3], "混载");
    // Sets the page's value only; the controller takes it over when Apply is pressed.
    page.m_bFormCheck[3] = 1;
    ASSERT_EQ(transfer->GetPropertySheet()->OnApplyButton(), 1);
    EXPECT_EQ(transfer->GetMixLoad(), 1);
}

}  // namespace
