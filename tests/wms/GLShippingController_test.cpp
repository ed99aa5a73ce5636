// The shipping controller: round-robin retrieval jobs at a fixed interval with its count limit and
// time window, jobs from a generation file with their exits and errors, the host's ship data, the
// answer to an unknown command, the record, the defaults and the sheet's checks.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/DocTestSupport.h"
#include "common/FileBytes.h"
#include "common/GlTestContext.h"
#include "common/TopDownGlView.h"
#include "common/ScratchDir.h"
#include "core/Message.h"
#include "core/ProfileDefaults.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/sections/GLIOSection2.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/cranes/GLCrane.h"
#include "fw/Archive.h"
#include "fw/DateTime.h"
#include "fw/ui/HeadlessUiHost.h"
#include "wms/GLShippingController.h"

namespace {

// A crane that notes the jobs handed to it with the step they came in, and holds as many loads as
// the test says.
class NotingCrane : public CGLCrane {
public:
    struct Job {
        int step;
        std::unique_ptr<CMessage> message;
    };
    std::vector<Job> jobs;
    int loads = 1;
    // Points at the test's step counter, so a job is stamped with the value at the moment it
    // arrives. The counter must outlive the crane's use of it; without one the stamp is 0.
    int* step = nullptr;
    void AddJob(std::unique_ptr<CMessage> message) override { jobs.push_back({step ? *step : 0, std::move(message)}); }
    // With 0 loads the controller passes the crane over when it makes interval jobs.
    int GetLoadCount() override { return loads; }
};

// An element that keeps the messages it receives.
class Inbox : public CGLElement {
public:
    std::vector<std::unique_ptr<CMessage>> received;
    void ReceiveMessage(std::unique_ptr<CMessage> message) override { received.push_back(std::move(message)); }
};

// The fixture steps the controller alone, with a clock it sets itself, and reads the outcome from
// the cranes' notes and the host's messages. The host is declared before the document that keeps a
// pointer to it, so it is destroyed later.
struct ShippingControllerTest : ::testing::Test {
    ScratchDir dir;
    CHeadlessUiHost ui;
    ScopedUiHost scopedUi{ui};
    RecordingHost host;
    CKorvexDoc doc;
    CGLShippingController* controller = nullptr;
    CGLElement* exitSection = nullptr;
    int step = 0;
    CString previousDefaults;

    void SetUp() override {
        previousDefaults = GetDefaultParametersPath();
        // This has to come before the first controller is created, because its constructor writes
        // defaults into the settings file. The path is shared beyond this fixture, so TearDown
        // puts the old one back.
        SetDefaultParametersPath(CString(dir.file("Vemo.ini").c_str()));
        doc.SetHost(&host);
        doc.SetPathName(CString(dir.file("model.emu").c_str()));
        doc.SetStartDateTime(COleDateTime(2024, 1, 1, 9, 0, 0));
        controller = new CGLShippingController;
        controller->SetDeviceNameEx("SHIPPING_CONTROLLER_00001", FALSE);
        controller->SetDocument(&doc);
        doc.AddElement(controller, TRUE);
        exitSection = Add(new CGLElement, "OUT");
    }
    void TearDown() override {
        doc.OnCloseDocument();
        SetDefaultParametersPath(previousDefaults);
    }
    template <class T>
    T* Add(T* element, const char* name) {
        element->SetDeviceNameEx(name, FALSE);
        element->SetDocument(&doc);
        doc.AddElement(element, TRUE);
        return element;
    }
    // The crane gets a retrieval exit at once, as it would receive no interval job without one. It
    // is not linked to the controller: interval tests add it to the first link list, file tests
    // reach it by name.
    NotingCrane* AddCrane(const char* name) {
        auto* crane = Add(new NotingCrane, name);
        crane->step = &step;
        crane->SetIOSection(1, nullptr, exitSection);
        return crane;
    }
    // Steps of one second; the document's clock shows the run time t = the step's number.
    void Run(int steps) {
        for (int i = 0; i < steps; ++i) {
            // Counter and clock move on before the controller is stepped, so a job made in step 10
            // is stamped 10 and sees the time 09:00:10.
            ++step;
            doc.SetClockTimeOfDay(9 * 3600 + step, -1);
            controller->UpdateStep(1.0f, FALSE, nullptr);
        }
    }
    static std::vector<int> Steps(const NotingCrane& crane) {
        std::vector<int> steps;
        for (const auto& job : crane.jobs) steps.push_back(job.step);
        return steps;
    }
    bool Logged(const std::string& text) const {
        for (const std::string& m : host.messages)
            if (m.find(text) != std::string::npos) return true;
        return false;
    }
    // Counts messages that contain the text, each of them once, over the whole test. Where earlier
    // ones may already match, the caller has to compare with a count taken before.
    int CountLogged(const std::string& text) const {
        int n = 0;
        for (const std::string& m : host.messages) n += m.find(text) != std::string::npos;
        return n;
    }
    // Each flag says whether a column follows the device name, in the order of the arguments. The
    // second one stands for three fields, so a line with all but the time reads device, bank, bay,
    // level, barcode, exit, destination.
    void UseFile(const std::string& text, int time, int bankBayLevel, int barcode, int exit, int destination) {
        WriteBytes(dir.file("Generation.dat"), text);
        controller->SetGenerationFileName(CString(dir.file("Generation.dat").c_str()));
        controller->SetUseGenerationFile(1);
        controller->SetColumns(time, bankBayLevel, barcode, exit, destination);
    }
};

TEST_F(ShippingControllerTest, IntervalJobsGoRoundRobinToTheCranesOfTheFirstLinkList) {
    NotingCrane* c1 = AddCrane("C1");
    CGLElement* conveyor = Add(new CGLConveyer, "X");
    NotingCrane* c2 = AddCrane("C2");
    for (CGLElement* e : {static_cast<CGLElement*>(c1), conveyor, static_cast<CGLElement*>(c2)})
        controller->AddToLinkList1(e);
    Run(33);
    // The interval is 10 seconds and has to be exceeded: after ten steps of one second the sum is
    // only 10, so the first job leaves at step 11, then at 22 and 33. The conveyor between the
    // cranes does not use up a turn.
    EXPECT_EQ(Steps(*c1), (std::vector<int>{11, 33}));
    EXPECT_EQ(Steps(*c2), (std::vector<int>{22}));
    const CMessage& job = *c1->jobs[0].message;
    for (const char* name : {"m_nCraneBankDestination", "m_nCraneBayDestination", "m_nCraneLevelDestination", "m_nPriority"})
        EXPECT_EQ(job.GetInt(name), 0) << name;
    EXPECT_EQ(job.GetInt("m_nMessageType"), 3);
    EXPECT_EQ(job.GetInt("m_nNyuSyukoMode"), 3);
    // A single-load job must not contain the second set of values at all.
    EXPECT_EQ(job.GetValueObject("m_nMessageType2"), nullptr);

    // Two loads per job: the second triple and mode 7.
    controller->SetLoadsPerJob(2);
    // Step 44 is the next turn and falls to C2, because C1 had step 33.
    Run(11);
    ASSERT_EQ(c2->jobs.size(), 2u);
    const CMessage& twice = *c2->jobs[1].message;
    EXPECT_EQ(twice.GetInt("m_nMessageType2"), 3);
    EXPECT_EQ(twice.GetInt("m_nCraneBayDestination2"), 0);
    EXPECT_EQ(twice.GetInt("m_nNyuSyukoMode"), 7);

    // A crane without loads, or without a retrieval exit, gets nothing.
    c1->loads = 0;
    Run(11);
    EXPECT_EQ(c1->jobs.size(), 2u);
}

TEST_F(ShippingControllerTest, TheCountLimitStopsIntervalJobsUntilReset) {
    NotingCrane* crane = AddCrane("C1");
    controller->AddToLinkList1(crane);
    controller->SetLimit(2);
    // Fifty steps would be enough for jobs at 11, 22, 33 and 44; the limit of 2 ends them after
    // the second.
    Run(50);
    EXPECT_EQ(Steps(*crane), (std::vector<int>{11, 22}));
    // Reset clears the count towards the limit, so a further full interval brings the third job.
    controller->Reset();
    Run(11);
    EXPECT_EQ(crane->jobs.size(), 3u);

}

// In a running document the controller sleeps once its job limit is out or past its end time,
// and the run goes on as it would awake.
TEST_F(ShippingControllerTest, AtItsLimitOrPastItsEndTimeTheControllerSleepsAndRunsAsAwake) {
    struct Result {
        std::vector<int> steps;
        bool asleepAtLimit = false;
        bool asleepPastEnd = false;
    };
    // The same scenario runs twice in a document of its own, once with sleeping allowed and once
    // with the devices kept awake. Unlike the other tests it goes through Tick, since the document
    // decides whether a device sleeps.
    auto run = [](bool keepAwake) {
        Result result;
        CKorvexDoc doc;
        doc.SetKeepDevicesAwake(keepAwake ? TRUE : FALSE);
        auto* controller = new CGLShippingController;
        controller->SetDeviceNameEx("SHIPPING_CONTROLLER_00001", FALSE);
        controller->SetDocument(&doc);
        doc.AddElement(controller, TRUE);
        auto* crane = new NotingCrane;
        crane->SetDeviceNameEx("C1", FALSE);
        crane->SetDocument(&doc);
        doc.AddElement(crane, TRUE);
        auto* exit = new CGLElement;
        exit->SetDeviceNameEx("OUT", FALSE);
        doc.AddElement(exit, TRUE);
        crane->SetIOSection(1, nullptr, exit);
        int step = 0;
        // The crane points at a local counter, so the document is closed before the lambda
        // returns.
        crane->step = &step;
        controller->AddToLinkList1(crane);
        controller->SetLimit(2);
        doc.OnFixedInterval();
        doc.SetFixedStep(1.0);
        doc.SetRunLength(0);
        doc.OnStartStop();
        for (; step < 40; ++step) doc.Tick(0.0);
        result.asleepAtLimit = controller->IsAsleep();
        // A higher limit wakes it: the next job goes out at once.
        controller->SetLimit(3);
        for (; step < 45; ++step) doc.Tick(0.0);
        // An end time already passed puts it to sleep for good.
        controller->SetGenerationEndTime(1.0f);
        controller->SetEndTimeEnabled(1);
        controller->SetLimit(0);
        for (; step < 60; ++step) doc.Tick(0.0);
        result.asleepPastEnd = controller->IsAsleep();
        result.steps = Steps(*crane);
        // The second OnStartStop ends the run that the first one began, ahead of closing the
        // document.
        doc.OnStartStop();
        doc.OnCloseDocument();
        return result;
    };
    const Result asleep = run(false);
    const Result awake = run(true);
    EXPECT_TRUE(asleep.asleepAtLimit);
    EXPECT_TRUE(asleep.asleepPastEnd);
    EXPECT_FALSE(awake.asleepAtLimit);
    // Two jobs came under the first limit and one more after it was raised to 3. Comparing the
    // step numbers then shows that sleeping did not shift a job.
    EXPECT_EQ(asleep.steps.size(), 3u);
    EXPECT_EQ(asleep.steps, awake.steps);
}

TEST_F(ShippingControllerTest, NoIntervalJobBeforeTheStartTimeNorFromTheEndTimeOn) {
    NotingCrane* crane = AddCrane("C1");
    controller->AddToLinkList1(crane);
    controller->SetGenerationStartTime(60.0f);
    controller->SetGenerationEndTime(100.0f);
    controller->SetStartTimeEnabled(1);
    controller->SetEndTimeEnabled(1);
    // Time gathered before the window opens is not counted.
    Run(130);
    // Counting begins with step 60, so the eleventh counted step is 70, followed by 81 and 92. The
    // next would be 103, past the end at 100.
    EXPECT_EQ(Steps(*crane), (std::vector<int>{70, 81, 92}));
}

TEST_F(ShippingControllerTest, FileRecordsBecomeJobsForTheCraneTheyName) {
    NotingCrane* crane = AddCrane("CRANE_A");
    Add(new CGLIOSection2, "IO_7");
    Add(new CGLConveyer, "CONV");
    // There is no time column, so the interval paces the records. The four lines cover an exit by
    // number, an exit from the crane's table, an exit by section name, and a device that is not a
    // crane.
    UseFile("CRANE_A,1,12,3,BC1,EXIT2,D1\r\nCRANE_A,2,1,1,BC2,EXIT31,D2\r\nCRANE_A,2,2,2,BC3,IO_7,D3\r\nCONV,1,1,1,B,EXIT1,D\n",
            0, 1, 1, 1, 1);
    controller->SetInterval(5.0f);
    // With an interval of 5 the sum first exceeds it at step 6, which releases the first record.
    Run(6);
    ASSERT_EQ(crane->jobs.size(), 1u);
    const CMessage& first = *crane->jobs[0].message;
    EXPECT_EQ(first.GetInt("m_nCraneBankDestination"), 1);
    EXPECT_EQ(first.GetInt("m_nCraneBayDestination"), 12);
    EXPECT_EQ(first.GetInt("m_nCraneLevelDestination"), 3);
    EXPECT_EQ(first.GetInt("m_nMessageType"), 1);
    EXPECT_EQ(first.GetString("m_strBarcode"), CString("BC1"));
    EXPECT_EQ(first.GetString("m_strDestination"), CString("D1"));
    EXPECT_EQ(first.GetInt("m_nNyuSyukoMode"), 3);

    // EXIT31 needs the crane's exit-table entry (1, 3): without it the record waits.
    Run(20);
    EXPECT_EQ(crane->jobs.size(), 1u);
    EXPECT_TRUE(controller->IsRecordPending());
    crane->SetOutputSectionAt(1, 2, exitSection);
    // The record has been due all along, so a single step is enough once its exit exists.
    Run(1);
    ASSERT_EQ(crane->jobs.size(), 2u);
    EXPECT_EQ(crane->jobs[1].message->GetInt("m_nMessageType"), 4);
    EXPECT_EQ(crane->jobs[1].message->GetInt("m_nCraneExitNO"), 6);

    Run(6);
    ASSERT_EQ(crane->jobs.size(), 3u);
    EXPECT_EQ(crane->jobs[2].message->GetInt("m_nMessageType"), 6);
    EXPECT_EQ(crane->jobs[2].message->GetString("m_strIOSecitionName"), CString("IO_7"));

    // A record naming a conveyor stays pending, step after step.
    Run(20);
    EXPECT_EQ(crane->jobs.size(), 3u);
    EXPECT_TRUE(controller->IsRecordPending());
    EXPECT_EQ(controller->GetRecordDevice(), CString("CONV"));
    EXPECT_EQ(controller->GetLinesConsumed(), 4);
}

TEST_F(ShippingControllerTest, TimedRecordsWaitForTheirTimeOfDay) {
    NotingCrane* crane = AddCrane("C1");
    // Taking exit 1 away leaves exit 2 as the crane's only way out, so the choice for a record
    // without an exit column is certain.
    crane->SetIOSection(1, nullptr, nullptr);
    crane->SetIOSection(2, nullptr, exitSection);
    // Only the time column; the exit is then left to the crane: exit 2 here, message type 1.
    UseFile("C1,09:00:10\nC1,09:00:05", 1, 0, 0, 0, 0);
    Run(12);
    // Records are taken in file order and not sorted by time. The second is due at 09:00:05 but is
    // reached only after the first has left at step 10, so it goes out one step later.
    EXPECT_EQ(Steps(*crane), (std::vector<int>{10, 11}));
    EXPECT_EQ(crane->jobs[0].message->GetInt("m_nMessageType"), 1);
}

TEST_F(ShippingControllerTest, BadLinesAndAMissingFileAreLogged) {
    AddCrane("CRANE_A");
    UseFile("CRANE_A,1,1,1,B,EXIT1,D\nCRANE_A,1,2\nCRANE_A,1,1,1,B,EXIT1,D\nNOBODY,1,1,1,B,EXIT1,D\n", 0, 1, 1, 1, 1);
    // Half a second is exceeded by every step of one second, so the interval does not hold a
    // record back.
    controller->SetInterval(0.5f);
    Run(6);
    EXPECT_EQ(CountLogged(" Data Format Error. File " + dir.file("Generation.dat") + " Data CRANE_A,1,2"), 1);
    // The reported line number is 4, so the malformed second line is counted as well.
    EXPECT_EQ(CountLogged(" Device not found.  file " + dir.file("Generation.dat") + " Device Name NOBODY Line no 4"), 1);
    EXPECT_FALSE(controller->IsRecordPending());

    // The time has no seconds, while the accepted form is like 09:00:10.
    UseFile("CRANE_A,9:00\n", 1, 0, 0, 0, 0);
    controller->Reset();
    Run(2);
    EXPECT_EQ(CountLogged(" Time Format Error. File " + dir.file("Generation.dat") + " Data CRANE_A,9:00"), 1);

    // A missing file: reported at once, then at most once a minute.
    controller->Reset();
    controller->SetGenerationFileName(CString(dir.file("none.dat").c_str()));
    // The host keeps its messages for the whole test, so the checks below compare with this count.
    const int before = CountLogged(" is not specified.");
    // Fifty-nine steps stay within the first minute and bring one report; two more cross it and
    // bring the second.
    Run(59);
    EXPECT_EQ(CountLogged(" is not specified."), before + 1);
    Run(2);
    EXPECT_EQ(CountLogged(" is not specified."), before + 2);
}

TEST_F(ShippingControllerTest, ShipDataFromAHostBecomesTheGenerationFile) {
    // Each call is one message of the transfer. Only "SendShipDate" carries a line; the start and
    // end commands go without one.
    auto send = [&](const char* command, const char* line = nullptr) {
        auto message = std::make_unique<CMessage>();
        message->SetCommand(command);
        if (line) message->SetString("ShipDate", line);
        controller->ReceiveMessage(std::move(message));
    };
    send("StartShipDate");
    const std::string first = controller->GetShipDataFileName().str();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(std::filesystem::path(first).filename().string().substr(0, 3), "sip");
    send("SendShipDate", "CRANE_A,1,1,1,X,EXIT1,D");
    // A line break ends the line: one message is one record.
    send("SendShipDate", "CRANE_A,1,1,2,Y,EXIT1,D\nCRANE_A,9,9,9,Z,EXIT1,D");
    send("EndShipDate");
    EXPECT_EQ(controller->GetGenerationFileName().str(), first);
    // The file holds the first line of each message, ended by a line feed. The record after the
    // break in the second message is dropped.
    EXPECT_EQ(ReadBytes(first), "CRANE_A,1,1,1,X,EXIT1,D\nCRANE_A,1,1,2,Y,EXIT1,D\n");
    controller->SetUseGenerationFile(1);
    controller->SetColumns(0, 1, 1, 1, 1);
    // Reading directly leaves interval and clock out of it: one call takes one line and makes it
    // pending.
    controller->ReadNextRecord();
    EXPECT_TRUE(controller->IsRecordPending());
    EXPECT_EQ(controller->GetLinesConsumed(), 1);

    // A second transfer supersedes the first file, which goes; the pending record stays.
    send("StartShipDate");
    send("SendShipDate", "CRANE_A,3,3,3,W,EXIT1,D");
    send("EndShipDate");
    EXPECT_FALSE(std::filesystem::exists(first));
    EXPECT_TRUE(controller->IsRecordPending());
    // The line count starts again at 0 for the new file, although the pending record still comes
    // from the old one.
    EXPECT_EQ(controller->GetLinesConsumed(), 0);
    // The second transfer file is still there at the end, so the test removes it itself.
    std::filesystem::remove(controller->GetGenerationFileName().str());
}

TEST_F(ShippingControllerTest, AnUnknownCommandIsAnsweredThroughTheGateway) {
    auto* gateway = Add(new Inbox, "G");
    // The answer is sent to the linked element whose name equals the message's gateway text, so
    // the inbox has to be linked and called "G".
    controller->AddNamedLink1(gateway);
    auto message = std::make_unique<CMessage>();
    message->SetCommand("Hello");
    message->SetGateway("G");
    message->SetSender("HOST");
    controller->ReceiveMessage(std::move(message));
    ASSERT_EQ(gateway->received.size(), 1u);
    const CMessage& answer = *gateway->received[0];
    EXPECT_EQ(answer.GetCommand(), CString("Error(Hello)"));
    EXPECT_EQ(answer.GetString("ErrorInfo"), CString("Unknown Command"));
    EXPECT_EQ(answer.GetSender(), CString("SHIPPING_CONTROLLER_00001"));
    // The answer swaps the two ends: the sender of the question becomes its destination, and the
    // controller signs with its own name.
    EXPECT_EQ(answer.GetDestination(), CString("HOST"));
    // No gateway of that name: no answer.
    auto lost = std::make_unique<CMessage>();
    lost->SetCommand("Hello");
    lost->SetGateway("NONE");
    controller->ReceiveMessage(std::move(lost));
    EXPECT_EQ(gateway->received.size(), 1u);
}

std::vector<uint8_t> Store(CKorvexDoc& doc, CGLElement& element, bool versionHeader = true) {
    CArchive out;
    out.m_pDocument = &doc;
    out.m_bVersionHeader = versionHeader;
    // The header flag is set on both the archive and the document while the element is written.
    // The document's flag goes back to TRUE afterwards, so a call without the header does not
    // affect later ones.
    doc.SetVersionHeader(versionHeader);
    element.Serialize(out);
    doc.SetVersionHeader(TRUE);
    return out.GetBuffer();
}

TEST_F(ShippingControllerTest, TheRecordKeepsTheFileRunWithTheNameBesideTheModel) {
    AddCrane("CRANE_A");
    // The crane cannot serve EXIT9, so the first record stays pending and the controller is saved
    // in the middle of its file.
    UseFile("CRANE_A,1,1,1,B,EXIT9,D\nCRANE_A,1,1,1,B,EXIT1,D\n", 0, 1, 1, 1, 1);
    controller->SetColumns(0, 1, 1, 1, 1);
    controller->SetIntervalMode(1);
    controller->SetLimit(7);
    Run(3);
    ASSERT_TRUE(controller->IsRecordPending());
    const std::vector<uint8_t> bytes = Store(doc, *controller);
    // The file name is stored relative to the model's folder.
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_NE(text.find("Generation.dat"), std::string::npos);
    EXPECT_EQ(text.find(dir.path().string()), std::string::npos);

    CGLShippingController back;
    CArchive in(bytes);
    // The stored name has no folder, so the reader needs the document to turn it back into the
    // full path checked below.
    in.m_pDocument = &doc;
    back.Serialize(in);
    EXPECT_TRUE(back.IsRecordPending());
    EXPECT_EQ(back.GetLinesConsumed(), 1);
    EXPECT_EQ(back.GetColumn(0), 0);
    EXPECT_EQ(back.GetIntervalMode(), 1);
    EXPECT_EQ(back.GetLimit(), 7);
    EXPECT_EQ(back.GetGenerationFileName(), CString(dir.file("Generation.dat").c_str()));
    // Storing the copy again must give the same bytes, which also covers fields that have no check
    // of their own here.
    EXPECT_EQ(Store(doc, back), bytes);
    // The run goes on with the second line.
    back.ReadNextRecord();
    EXPECT_EQ(back.GetLinesConsumed(), 2);

    // Without the "Version Checker" header nothing of the controller is in the file.
    EXPECT_TRUE(Store(doc, *controller, false).empty());
}

TEST_F(ShippingControllerTest, AVersionTwoRecordKeepsTheNewerFieldsAtTheirDefaults) {
    // Both values differ from their defaults, so a reader that still took them from the record
    // would be noticed.
    controller->SetLoadsPerJob(2);
    controller->SetRandomIntervalMax(50.0f);
    std::vector<uint8_t> bytes = Store(doc, *controller);
    // The element part, then version 8: cut the rows from loads per job on and mark version 2.
    CArchive base;
    base.m_pDocument = &doc;
    // Writing the base class part alone gives its length, which is the offset where the
    // controller's own version number begins.
    controller->CGLElement::Serialize(base);
    const size_t start = base.GetBuffer().size();
    bytes[start] = 2;
    CGLShippingController reader;
    std::vector<uint8_t> version2(bytes.begin(), bytes.end());
    // Loads per job, limit, mode, max, min, current, generated, re-check, reserved: 9 values, then
    // the round-robin record (version, two positions).
    version2.resize(version2.size() - 9 * 4 - 3 * 4);
    CArchive in(version2);
    in.m_pDocument = &doc;
    reader.Serialize(in);
    EXPECT_EQ(reader.GetLoadsPerJob(), 1);
    EXPECT_EQ(reader.GetRandomIntervalMax(), 180.0f);
    EXPECT_EQ(reader.GetIntervalMode(), 0);
}

TEST_F(ShippingControllerTest, ANewControllerWritesItsDefaultsIntoANewSettingsFile) {
    // SetUp has already created a controller and with it the file. It has to go first, so that
    // what is read below comes from the new controller.
    std::filesystem::remove(dir.file("Vemo.ini"));
    CGLShippingController fresh;
    const std::string ini = ReadBytes(dir.file("Vemo.ini"));
    EXPECT_NE(ini.find("[ShippingController]"), std::string::npos);
    // Each text includes its line end, so a longer value such as Interval=100 would not pass for
    // Interval=10.
    for (const char* line : {"Interval=10\r\n", "Scale=1.000000\r\n", "Color_1_Red=51\r\n", "Color_1_Green=178\r\n",
                             "Color_1_Blue=153\r\n"})
        EXPECT_NE(ini.find(line), std::string::npos) << line << ini;
}

TEST_F(ShippingControllerTest, ApplyingTheSheetReportsAReversedWindowAndBadRandomBounds) {
    controller->SetGenerationStartTime(50.0f);
    controller->SetGenerationEndTime(40.0f);
    controller->SetStartTimeEnabled(1);
    controller->SetEndTimeEnabled(1);
    // The call returns 1 although the window is reversed: the message box reports it, and the
    // entered start time is kept as it was.
    EXPECT_EQ(controller->ApplyProperties(), 1);
    ASSERT_FALSE(ui.MessageBoxes().empty());
    EXPECT_EQ(ui.MessageBoxes().back().text, CString("开始生成时间 =<生成结束时间"));
    EXPECT_EQ(controller->GetGenerationStartTime(), 50.0f);
    EXPECT_EQ(controller->GetCurrentInterval(), -1.0f);

    // With the end time off the window check no longer applies, so the last box must come from the
    // random bounds.
    controller->SetEndTimeEnabled(0);
    controller->SetIntervalMode(1);
    controller->SetRandomIntervalMin(20.0f);
    // Equal bounds are enough to be refused, as the minimum has to be smaller than the maximum.
    // The value itself is not corrected.
    controller->SetRandomIntervalMax(20.0f);
    controller->ApplyProperties();
    EXPECT_EQ(ui.MessageBoxes().back().text, CString("敬请设定为随机出库最小值＜随机出库最大值"));
    EXPECT_EQ(controller->GetRandomIntervalMax(), 20.0f);

    // The sheet opens with its rows; the double click starts linking cranes.
    EXPECT_EQ(controller->EditProperties(), 1);
    controller->DestroyProperties();
}

TEST_F(ShippingControllerTest, FromAboveThePalletDecksShowColourOne) {
    GlTestContext* gl = GlTestContext::Get();
    // Without an OpenGL context there is nothing to draw into, so the test is skipped and does not
    // fail.
    if (!gl) GTEST_SKIP() << "no display";
    controller->SetUserValue2(3.0f);  // decks of 2.4 m
    controller->SetColor1(0.1f, 0.9f, 0.1f);
    gl->ResetToPlanView(3.0);
    top_down_gl::Clear();
    controller->Draw(nullptr, 1, 1);
    // Beside the arrow, which runs along z through the middle.
    const std::array<int, 3> c = top_down_gl::ColourAt(1.6f, 1.2f);
    // Green only has to exceed red and blue, matching the colour set above; exact values are not
    // compared.
    EXPECT_GT(c[1], c[0]) << c[0] << "," << c[1] << "," << c[2];
    EXPECT_GT(c[1], c[2]) << c[0] << "," << c[1] << "," << c[2];
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    top_down_gl::End();
}

}  // namespace
