// The part source: when a box is due (interval, random interval, time window, count limit), the
// generation, distribution and barcode files, the box made and the record in its current and
// legacy layouts.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "common/DocTestSupport.h"
#include "common/ModelFileBytes.h"
#include "common/ScratchDir.h"
#include "core/ElementRoutines.h"
#include "core/GL3DSGraphic.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/loads/sources/GLPartSource.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

namespace {

// The next device: takes what it is offered unless told to refuse, and notes each box it took
// with the whole run seconds of the moment.
class Receiver : public CGLElement {
public:
    // While this is set, AcceptLoad returns 0 before it notes anything, so taken and seconds stay
    // the same length.
    bool refuse = false;
    // Far more than the default box length of 0.3, so the source's room test passes unless a test
    // lowers it.
    float space = 100.0f;
    std::vector<CGLElement*> taken;
    std::vector<int> seconds;

    float GetEntrySpace(CGLElement*, CGLElement*) override { return space; }
    BOOL AcceptLoad(CGLElement* load) override {
        if (refuse) return 0;
        taken.push_back(load);
        CKorvexDoc* doc = GetDocument();
        double days = doc->GetSimulationTime().m_dt - doc->GetStartDateTime().m_dt;
        // The cast cuts off the fraction, and a difference of two day counts can land a hair under
        // a whole second: 4.9999999 would become 4. The added 1e-5 lifts it to 5.
        seconds.push_back(int(days * 86400.0 + 1e-5));
        load->SetParent(this);
        return 1;
    }
};

// Member order matters here. Destruction runs backwards, so the document goes before the host it
// points to, and the scope goes before the UI host it refers to.
class PartSourceTest : public ::testing::Test {
protected:
    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scope{ui};
    RecordingHost host;
    CKorvexDoc doc;
    // Both devices are handed to the document in SetUp, and no test deletes them through these
    // pointers.
    CGLPartSource* source = nullptr;
    Receiver* next = nullptr;

    void SetUp() override {
        // Ctrl held: the sources keep their built-in defaults instead of the settings file's.
        ui.SetKeyHeld(UiKey::Control, true);
        doc.SetHost(&host);
        doc.SetStartDateTime(COleDateTime(2004, 9, 7, 0, 0, 0));
        // Tests that move the start time call ResetClock straight after it, because Receiver
        // measures its seconds as simulation time minus start time.
        doc.ResetClock();
        source = new CGLPartSource;
        doc.AddElement(source, TRUE);
        source->SetDeviceNameEx("PART_SOURCE_00001", FALSE);
        source->SetElementNumberOnly(1);
        next = new Receiver;
        doc.AddElement(next, TRUE);
        next->SetDeviceNameEx("NEXT", FALSE);
        next->SetElementNumberOnly(2);
        // Numbers 1 and 2 belong to the two devices, so the first box made gets number 3 and is
        // named BOX_00003.
        doc.SetRunningNumber(2);
        source->SetNextDevice(next);
        source->Reset();
    }
    // The number of the step (from 1) at which each box was taken, over n steps of dt.
    std::vector<int> StepsWithBoxes(int n, float dt) {
        std::vector<int> out;
        for (int i = 1; i <= n; ++i) {
            // Growth is measured within each step, so boxes already in the list from earlier steps
            // do not matter.
            const size_t before = next->taken.size();
            source->UpdateStep(dt, FALSE, nullptr);
            if (next->taken.size() > before) out.push_back(i);
        }
        return out;
    }
    void Steps(int n, float dt) {
        // Calls the source directly, without ticking the document. File times met this way must
        // already be due at the start time; tests that wait for a later time use RunSeconds
        // instead.
        for (int i = 0; i < n; ++i) source->UpdateStep(dt, FALSE, nullptr);
    }
    // Runs the document's clock in fixed steps of one second.
    void RunSeconds(int seconds) {
        doc.OnFixedInterval();
        doc.SetFixedStep(1.0);
        // Called only when the clock stands still, so a second RunSeconds in one test goes on
        // running the document.
        if (!doc.IsRunning()) doc.OnStartStop();
        // The argument is zero because the fixed step of 1.0 set above decides how far each tick
        // moves the clock.
        for (int i = 0; i < seconds; ++i) doc.Tick(0.0);
    }
    // Written where the model looks for it (the data folder while it is not saved).
    void WriteText(const std::string& path, const std::string& text) { WriteModelFile(&doc, path, text); }
    // The cast is unchecked and relies on the source making CGLBox objects; at() throws when fewer
    // boxes were taken than the test expects.
    CGLBox* Taken(size_t i) const { return static_cast<CGLBox*>(next->taken.at(i)); }
    int CountMessages(const std::string& text) const {
        int n = 0;
        for (const std::string& m : host.messages) n += m == text;
        return n;
    }
    // The messages of the source about its data files.
    std::vector<std::string> FileMessages() const {
        // Other messages of the host are left out, so a test can compare the complete list of file
        // complaints.
        std::vector<std::string> out;
        for (const std::string& m : host.messages)
            if (m.find("Error. File") != std::string::npos || m.find("not specified") != std::string::npos)
                out.push_back(m);
        return out;
    }
};

TEST_F(PartSourceTest, BoxesComeWhenTheAccumulatedTimeExceedsTheInterval) {
    struct Case {
        const char* what;
        std::function<void(CGLPartSource&)> setup;
        int steps;
        float dt;
        std::vector<int> boxesAt;
    };
    // First case, interval 1.25 in steps of 0.5: the sums run 0.5, 1.0, 1.5, so step 3 gives a box
    // and 0.25 is carried over. Step 5 reaches exactly 1.25 and gives nothing, step 6 gives a box
    // and leaves 0.5, and step 8 is due again at 1.5. Dropping the remainder would move the last
    // box to step 9.
    const std::vector<Case> cases = {
        {"a sum of exactly the interval is not due", [](CGLPartSource& s) { s.SetPartInterval(1.25f); }, 8, 0.5f,
         {3, 6, 8}},
        {"end time 0 with only the end flag",
         [](CGLPartSource& s) {
             // Steps of 0.6 pass 1.0 at step 2 and leave 0.2, then pass it again at step 4 with
             // 1.4. The end flag on its own does not close the window here, even with an end time
             // of 0.
             s.SetPartInterval(1.0f);
             s.SetEndTimeFlag(1);
         },
         4, 0.6f, {2, 4}},
        {"end time 0 with the start flag on too",
         [](CGLPartSource& s) {
             // Same timing as the case before, but with both flags on the window applies, and an
             // end time of 0 leaves no moment inside it.
             s.SetPartInterval(1.0f);
             s.SetEndTimeFlag(1);
             s.SetStartTimeFlag(1);
         },
         4, 0.6f, {}},
        {"limit 3", [](CGLPartSource& s) {
             // Each step of 1.0 is longer than the interval, so a box is due every time and only
             // the limit stops the source after step 3.
             s.SetPartInterval(0.5f);
             s.SetLimitCountFlag(1);
             s.SetLimitCount(3);
         },
         10, 1.0f, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts the defaults back, so that flags and limits set by one case do not leak into the
        // next; the case's own setup must therefore come after it.
        source->Init();
        source->Reset();
        next->taken.clear();
        c.setup(*source);
        EXPECT_EQ(StepsWithBoxes(c.steps, c.dt), c.boxesAt);
    }
}

TEST_F(PartSourceTest, TheLimitCountsEveryOfferThatPassedTheRoomTest) {
    source->SetPartInterval(0.5f);
    source->SetLimitCountFlag(1);
    source->SetLimitCount(10);
    next->refuse = true;
    Steps(3, 1.0f);
    // Three refused offers count as three although the receiver holds nothing: the count goes up
    // with the offer, not with the delivery.
    EXPECT_EQ(source->GetGeneratedCount(), 3);
    ASSERT_NE(source->GetPendingLoad(), nullptr);
    // The name is copied now because the pending box is handed over later in the test.
    const CString pendingName = source->GetPendingLoad()->GetName();
    next->space = 0.3f;  // not more than the box length: no offer, no count
    next->refuse = false;
    Steps(2, 1.0f);
    EXPECT_EQ(source->GetGeneratedCount(), 3);
    next->space = 100.0f;
    Steps(20, 1.0f);
    EXPECT_EQ(source->GetGeneratedCount(), 10);
    // Three of the ten offers were used up by refusals, so 10 - 3 = 7 boxes arrive however many
    // steps follow.
    ASSERT_EQ(next->taken.size(), 7u);
    EXPECT_EQ(next->taken[0]->GetName(), pendingName);  // the refused box is the one offered again
    EXPECT_EQ(pendingName, CString("BOX_00003"));
    EXPECT_TRUE(doc.GetModelList().Find(next->taken[0]));
}

TEST_F(PartSourceTest, RandomIntervalsAfterTheFirstBoxAreHundredthStepsOfTheRange) {
    source->SetPartInterval(1.0f);
    source->SetRandomInterval(1);
    source->SetMinInterval(0.5f);
    source->SetMaxInterval(2.0f);
    // 1.01 is just over the set interval of 1.0. The random interval is drawn once this box has
    // gone, so the loop below sees only drawn values.
    EXPECT_EQ(StepsWithBoxes(1, 1.01f), std::vector<int>{1});  // the set interval
    for (int i = 0; i < 30; ++i) {
        const float interval = source->GetPartInterval();
        ASSERT_GE(interval, 0.5f);
        ASSERT_LT(interval, 2.0f);
        // The range of 1.5 is cut into hundredths of 0.015, so a drawn interval is 0.5 + k * 0.015
        // with a whole k. For example 0.8 gives k = 20, and the largest below 2.0 is k = 99 with
        // 1.985.
        const double k = (interval - 0.5) / 0.015;
        EXPECT_NEAR(k, std::round(k), 1e-3);
        // Setting the elapsed time just past the interval makes a box due in a step of length
        // zero, and each such box draws the next interval.
        source->SetElapsed(interval + 0.001f);
        source->UpdateStep(0.0f, FALSE, nullptr);
    }
    // One box from the set interval and one for each of the 30 rounds.
    EXPECT_EQ(next->taken.size(), 31u);
}

TEST_F(PartSourceTest, RandomSizeKeepsTheRoomTestOnTheSetLength) {
    source->SetPartInterval(0.5f);
    source->SetRandomSize(1);
    next->space = 0.31f;  // room for the set length 0.3, not for any random one (0.4 to 0.6)
    Steps(1, 1.0f);
    ASSERT_EQ(next->taken.size(), 1u);
    CGLElement* box = next->taken[0];
    // The test sets no size or colour limits, so these are the source's default ranges, with the
    // lower end included and the upper end left out.
    EXPECT_GE(box->GetLength(), 0.4f);
    EXPECT_LT(box->GetLength(), 0.6f);
    EXPECT_GE(box->GetHeight(), 0.6f);
    EXPECT_LT(box->GetHeight(), 0.8f);
    EXPECT_GE(box->GetColor1Red(), 0.2f);
    EXPECT_LT(box->GetColor1Red(), 0.8f);
}

TEST_F(PartSourceTest, ABoxCarriesTheSourcesSettings) {
    source->SetPartInterval(0.5f);
    // The width is left at its default of 0.3, which is what the turned box answers as its length
    // further down.
    source->SetBoxLength(0.7f);
    source->SetBoxForm(2);
    source->SetDivisionCount(9);
    source->SetDestination("DEST");
    source->SetBarcode("BC1");
    source->SetRotation(0.0f, 90.0f, 0.0f);
    Steps(1, 1.0f);
    ASSERT_EQ(next->taken.size(), 1u);
    CGLBox* box = Taken(0);
    EXPECT_EQ(box->GetName(), CString("BOX_00003"));
    EXPECT_EQ(box->GetBarcode(), CString("BC1"));
    EXPECT_EQ(box->GetDestination(), CString("DEST"));
    // The box is carried (drawn by its carrier), so it answers its footprint: turned a quarter,
    // its length of 0.7 lies across.
    EXPECT_FALSE(box->IsDrawable());
    EXPECT_FLOAT_EQ(box->GetWidth(), 0.7f);
    EXPECT_FLOAT_EQ(box->GetLength(), 0.3f);
    EXPECT_EQ(box->GetForm(), 2);
    EXPECT_EQ(box->GetDivisionCount(), 9);
    EXPECT_EQ(box->GetYRotation(), 90.0f);
    EXPECT_EQ(box->GetDocument(), &doc);
    EXPECT_EQ(box->Get3dsModel(), nullptr);
}

TEST_F(PartSourceTest, APlacedSourceIsMadeByItsClassNameAndRecordsTheBoxSize) {
    const CRuntimeClass* cls = CRuntimeClass::FromName("CGLPartSource");
    ASSERT_NE(cls, nullptr);
    // The element is not added to the document's list, so the unique_ptr owns it and deletes it at
    // the end of the test.
    std::unique_ptr<CGLElement> placed(CreateElementOfClass(cls, 1.0f, 0.0f, 2.0f, "PART_SOURCE_00009", 9, &doc));
    auto* made = DynamicDownCast<CGLPartSource>(placed.get());
    ASSERT_NE(made, nullptr);
    // The third value is the box height. Length and width are both 0.3 by default, so this check
    // cannot tell the order of the first two.
    EXPECT_FLOAT_EQ(made->GetDrawValue1(), 0.3f);
    EXPECT_FLOAT_EQ(made->GetDrawValue2(), 0.3f);
    EXPECT_FLOAT_EQ(made->GetDrawValue3(), 0.2f);
    // The source is drawn at its own size, in the box colour.
    EXPECT_FLOAT_EQ(made->GetLength(), 0.5f);
    EXPECT_FLOAT_EQ(made->GetHeight(), 0.7f);
    EXPECT_FLOAT_EQ(made->GetColor1Blue(), 0.1f);
    EXPECT_EQ(made->GetX(), 1.0f);
}

TEST_F(PartSourceTest, AGenerationFileWithTheTimeColumnTimesTheBoxes) {
    WriteText("Times.dat", "00:00:05\n");
    source->SetGenerationFileName("Times.dat");
    source->SetGenerationFile(1);
    // The format flags say which columns a line has. With barcode and destination off, the whole
    // line is the time.
    source->SetGenerationFormatBarcode(0);
    source->SetGenerationFormatDestination(0);
    RunSeconds(10);
    ASSERT_EQ(next->seconds.size(), 1u);
    // The run starts at midnight, so 00:00:05 is five seconds into it. The remaining seconds of
    // the run find no further line and give no box.
    EXPECT_EQ(next->seconds[0], 5);
}

TEST_F(PartSourceTest, TheLimitAndTheWindowDoNotBindTheFiles) {
    // Limit reached and a window not yet open: the interval alone gives nothing.
    source->SetLimitCountFlag(1);
    // A limit of 0 with the flag on means already reached, not unlimited.
    source->SetLimitCount(0);
    source->SetStartTimeFlag(1);
    source->SetStartTime(1000.0f);
    source->SetPartInterval(0.5f);
    Steps(2, 1.0f);
    EXPECT_TRUE(next->taken.empty());

    // Timed by file, the lines decide.
    WriteText("Times.dat", "T1,00:00:00\nT2,00:00:00\n");
    source->SetGenerationFileName("Times.dat");
    source->SetGenerationFile(1);
    source->SetGenerationFormatDestination(0);
    // At most one line is used per step: T1, then T2, and the third step finds the end of the
    // file. Both times equal the start, so neither line has to wait.
    Steps(3, 1.0f);
    ASSERT_EQ(next->taken.size(), 2u);
    EXPECT_EQ(Taken(1)->GetBarcode(), CString("T2"));

    // A distribution file times the boxes whatever the limit and the window say.
    doc.SetStartDateTime(COleDateTime(2004, 9, 7, 8, 0, 0));
    doc.ResetClock();
    source->Reset();
    source->SetGenerationFile(0);
    // No name is set for this file, so the source looks for its default, Distribution.dat. 3600
    // boxes over one hour make a spacing of one second.
    WriteText("Distribution.dat", "08:00:00,09:00:00,3600\n");
    source->SetDistributionFile(1);
    RunSeconds(5);
    // The two boxes from the generation file are still in the list, since resetting the source
    // does not empty the receiver.
    EXPECT_GE(next->taken.size(), 2u + 4u);  // a box about every second of the band
}

TEST_F(PartSourceTest, ABadTimeIsLoggedAndTheNextLineIsReadAtTheNextStep) {
    // The minutes of the first line have a single digit, which the time format does not accept.
    WriteText("Times.dat", "B7,12:5:00\nB8,00:00:00\n");
    source->SetGenerationFileName("Times.dat");
    source->SetGenerationFile(1);
    source->SetGenerationFormatDestination(0);
    Steps(1, 1.0f);
    // The bad line uses up the whole step: it is skipped, and the good line behind it has to wait
    // for the next one.
    EXPECT_TRUE(next->taken.empty());
    const std::vector<std::string> logged = {"PART_SOURCE_00001, Time Format Error. File Times.dat Data B7,12:5:00"};
    EXPECT_EQ(FileMessages(), logged);
    Steps(1, 1.0f);
    ASSERT_EQ(next->taken.size(), 1u);
    EXPECT_EQ(Taken(0)->GetBarcode(), CString("B8"));
    Steps(3, 1.0f);  // the end of the file: no more boxes, nothing reported
    EXPECT_EQ(next->taken.size(), 1u);
    EXPECT_EQ(FileMessages(), logged);
}

TEST_F(PartSourceTest, ALineShortOfItsColumnsIsADataFormatError) {
    // All three columns are expected by default, in the order barcode, time, destination, so B1
    // alone is too short.
    WriteText("Gen.dat", "B1\nB2,00:00:00,D2\n");
    source->SetGenerationFileName("Gen.dat");
    source->SetGenerationFile(1);
    Steps(2, 1.0f);
    EXPECT_EQ(host.messages.at(0), "PART_SOURCE_00001, Data Format Error. File Gen.dat Data B1");
    ASSERT_EQ(next->taken.size(), 1u);
    EXPECT_EQ(Taken(0)->GetBarcode(), CString("B2"));
    EXPECT_EQ(Taken(0)->GetDestination(), CString("D2"));
}

TEST_F(PartSourceTest, WithOnlyTheDestinationColumnTheBarcodeFileIsAskedForUnknown) {
    // The blanks around the name are trimmed, as the destination checked below is plain D1.
    WriteText("Gen.dat", " D1 \n");
    // The columns after the barcode are length, height and width. The 9s of the first row would
    // show up in the box if the wrong row were used.
    WriteText("Barcode.dat", "B1,9,9,9\nUNKNOWN,0.5,0.4,0.6\n");
    source->SetGenerationFileName("Gen.dat");
    source->SetGenerationFile(1);
    source->SetGenerationFormatBarcode(0);
    source->SetGenerationFormatTime(0);
    source->SetBarcodeFile(1);
    // Without a time column the file gives only the contents of the boxes, and the interval
    // decides when they come.
    source->SetPartInterval(0.5f);
    source->SetBarcode("OWN");
    Steps(1, 1.0f);
    ASSERT_EQ(next->taken.size(), 1u);
    CGLBox* box = Taken(0);
    // UNKNOWN is only the key for looking up the size; the box itself carries the source's own
    // barcode.
    EXPECT_EQ(box->GetBarcode(), CString("OWN"));
    EXPECT_EQ(box->GetDestination(), CString("D1"));
    EXPECT_FLOAT_EQ(box->GetLength(), 0.5f);
    EXPECT_FLOAT_EQ(box->GetHeight(), 0.4f);
    EXPECT_FLOAT_EQ(box->GetWidth(), 0.6f);
}

TEST_F(PartSourceTest, AMissingFileIsReportedAtEveryStep) {
    source->SetGenerationFileName("Nowhere.dat");
    source->SetGenerationFile(1);
    Steps(3, 1.0f);
    // The message is not held back after its first appearance, so three steps log it three times.
    // Its text does not include the file name.
    EXPECT_EQ(CountMessages("PART_SOURCE_00001, is not specified."), 3);
    EXPECT_TRUE(next->taken.empty());
}

TEST_F(PartSourceTest, ARefusedBoxKeepsItsGenerationLine) {
    WriteText("Gen.dat", "A1\nA2\n");
    source->SetGenerationFileName("Gen.dat");
    source->SetGenerationFile(1);
    source->SetGenerationFormatTime(0);
    source->SetGenerationFormatDestination(0);
    source->SetPartInterval(0.5f);
    next->refuse = true;
    Steps(1, 1.0f);
    EXPECT_EQ(source->GetGeneratedCount(), 1);
    next->refuse = false;
    // The first step offers the waiting A1 box again without reading a new line, and the second
    // reads A2.
    Steps(2, 1.0f);
    ASSERT_EQ(next->taken.size(), 2u);
    EXPECT_EQ(Taken(0)->GetBarcode(), CString("A1"));
    EXPECT_EQ(Taken(1)->GetBarcode(), CString("A2"));
    // One refused offer of A1, then A1 and A2 accepted.
    EXPECT_EQ(source->GetGeneratedCount(), 3);
}

TEST_F(PartSourceTest, ADistributionBandSpreadsItsBoxes) {
    doc.SetStartDateTime(COleDateTime(2004, 9, 7, 8, 0, 0));
    doc.ResetClock();
    WriteText("Distribution.dat", "08:00:00,09:00:00,60\n");
    source->SetDistributionFile(1);
    RunSeconds(160);
    ASSERT_GE(next->seconds.size(), 3u);
    // 60 boxes in 3600 seconds are 60 seconds apart, and the first comes after half that spacing.
    // As with the plain interval, exactly 30 is not yet due, so the boxes fall at 31, 91 and 151.
    EXPECT_EQ(std::vector<int>(next->seconds.begin(), next->seconds.begin() + 3), (std::vector<int>{31, 91, 151}));
    EXPECT_EQ(source->GetGenerationFiles().m_fBandInterval, 60.0f);
}

TEST_F(PartSourceTest, ABandWithCountZeroGivesNoBoxUntilItsEnd) {
    doc.SetStartDateTime(COleDateTime(2004, 9, 7, 8, 0, 0));
    doc.ResetClock();
    // A count of 0 has no spacing to compute, so the first band must pass in silence. The second
    // puts 2 boxes into 60 seconds, 30 apart, with the first about 15 seconds after the band
    // opens; the next would fall beyond the 30 seconds run here.
    WriteText("Distribution.dat", "08:00:00,08:00:10,0\n08:00:10,08:01:10,2\n");
    source->SetDistributionFile(1);
    RunSeconds(30);
    EXPECT_TRUE(FileMessages().empty());
    ASSERT_EQ(next->seconds.size(), 1u);
    EXPECT_GT(next->seconds[0], 10);
}

// ---- Record --------------------------------------------------------------------------------------

namespace {

std::vector<uint8_t> Bytes(const std::function<void(CArchive&)>& write) {
    // An archive made without bytes is for writing, and one made from a byte vector is for
    // reading.
    CArchive out;
    write(out);
    return out.GetBuffer();
}

// The source part of a record by the table, version v, with the given generation-line fields.
void WriteSourcePart(CArchive& ar, int v, int barcodeFirst, int barcodeSecond, const CString& genPath) {
    // The casts fix each whole number at four bytes. Sizes go in the order height, length, width
    // and colours in the order blue, green, red, so the arguments must not be rearranged to look
    // natural.
    ar << int32_t(v) << int32_t(60) << 2.5f << 0.25f << 0.2f << 0.3f << 0.35f << 0.1f << 0.6f << 0.7f
       << int32_t(1) << int32_t(2);
    // Each block holds the fields that the next version added, so an older record is a shorter
    // prefix of a newer one. The running totals are 12 fields for version 1, 23 for version 2, 33
    // for version 3 and 68 from version 10 on.
    if (v > 1)
        ar << int32_t(1) << 3.0f << 1.0f << int32_t(1) << 100.0f << int32_t(9) << int32_t(1) << int32_t(4)
           << int32_t(1) << 5.0f << 0.0f;
    // The barcode column flag is stored twice, with one field between the two copies; the two
    // parameters let a test make them differ.
    if (v > 2)
        ar << int32_t(1) << CString("Dist.dat") << int32_t(1) << genPath << CString("Bar.dat") << int32_t(barcodeFirst)
           << int32_t(1) << int32_t(barcodeSecond) << int32_t(0) << int32_t(1);
    // 10, 20 and 5 are the band in hand: from 10 s to 20 s with 2 boxes, hence 5 seconds apart.
    // REC, 7.0 and DST are the generation line in hand.
    if (v > 3)
        ar << int32_t(1) << int32_t(1) << 10.0f << 20.0f << 5.0f << int32_t(0) << int32_t(0) << int32_t(0)
           << CString("REC") << 7.0f << CString("DST") << int32_t(0) << int32_t(1) << int32_t(1);
    if (v > 4) ar << int32_t(1);
    if (v > 5) ar << int32_t(1);
    // The maximum comes before the minimum, for length, width and height in turn.
    if (v > 6) ar << 0.9f << 0.5f << 0.8f << 0.45f << 0.7f << 0.4f;
    // The model placement is stored as scale, rotation, origin, the reverse of the argument order
    // of Set3DSPlacement.
    if (v > 7)
        ar << CString("box.3ds") << 2.0f << 3.0f << 4.0f << 10.0f << 20.0f << 30.0f << 0.1f << 0.2f << 0.3f
           << int32_t(0);
    if (v > 8) ar << int32_t(12);
    if (v > 9) ar << 0.5f;
}

void SetTableValues(CGLPartSource& s) {
    // These values must agree with the ones in WriteSourcePart; change both together. The band,
    // the line in hand and the lines read are not set here, so the record test gets them by
    // reading real files.
    s.SetPartInterval(2.5f);
    s.SetElapsed(0.25f);
    s.SetBoxHeight(0.2f), s.SetBoxLength(0.3f), s.SetBoxWidth(0.35f);
    s.SetColor1Red(0.7f), s.SetColor1Green(0.6f), s.SetColor1Blue(0.1f);
    s.SetRandomSize(1), s.SetBoxForm(2);
    s.SetRandomInterval(1), s.SetMaxInterval(3.0f), s.SetMinInterval(1.0f);
    s.SetEndTimeFlag(1), s.SetEndTime(100.0f), s.SetLimitCount(9), s.SetLimitCountFlag(1), s.SetGeneratedCount(4);
    s.SetStartTimeFlag(1), s.SetStartTime(5.0f);
    s.SetDistributionFile(1), s.SetDistributionFileName("Dist.dat");
    s.SetGenerationFile(1), s.SetGenerationFileName("Gen.dat"), s.SetBarcodeFileName("Bar.dat");
    s.SetGenerationFormatBarcode(1), s.SetBarcodeFormatRGB(1), s.SetGenerationFormatTime(0);
    s.SetGenerationFormatDestination(1);
    s.SetBarcodeFile(1), s.SetAddFailureTimeMode(1);
    s.SetMaxLength(0.9f), s.SetMinLength(0.5f), s.SetMaxWidth(0.8f), s.SetMinWidth(0.45f);
    s.SetMaxHeight(0.7f), s.SetMinHeight(0.4f);
    const float origin[3] = {0.1f, 0.2f, 0.3f}, rotation[3] = {10.0f, 20.0f, 30.0f}, scale[3] = {2.0f, 3.0f, 4.0f};
    s.Set3DSPlacement(origin, rotation, scale);
    s.SetDivisionCount(12);
    s.SetLoadAlpha(0.5f);
}

} // namespace

TEST_F(PartSourceTest, TheRecordWritesTheSixtyEightFieldsOfVersionEleven) {
    // The generation line and band in hand, as the table's fixture holds them.
    WriteText("Gen.dat", "REC,00:00:07,DST\nx\nx\nx\n");
    WriteText("Dist.dat", "00:00:10,00:00:20,2\nx\n");
    source->SetGenerationFileName("Gen.dat");
    source->SetGenerationFile(1);
    source->SetDistributionFileName("Dist.dat");
    source->SetDistributionFile(1);
    // A step of length zero leaves the clock at the start, so the line is read and held but gives
    // no box yet.
    Steps(1, 0.0f);  // reads the first generation line: due at 7 s
    // With the time column off, the held line no longer times the boxes and the next step turns to
    // the distribution file.
    source->SetGenerationFormatTime(0);
    Steps(1, 0.0f);  // reads the first band: due from 10 s
    source->SetNextDevice(nullptr);
    // Comes after the two steps, because they could change the elapsed time and the generated
    // count that are set here.
    SetTableValues(*source);

    const std::vector<uint8_t> base = Bytes([&](CArchive& ar) {
        ar.m_pDocument = &doc;
        // The qualified call writes the element part alone, so the expected bytes can be joined
        // from this and the source part built by hand.
        source->CGLElement::Serialize(ar);
    });
    const std::vector<uint8_t> whole = Bytes([&](CArchive& ar) {
        ar.m_pDocument = &doc;
        source->Serialize(ar);
    });
    std::vector<uint8_t> fixture = base;
    const std::vector<uint8_t> part = Bytes([](CArchive& ar) { WriteSourcePart(ar, 11, 1, 1, "Gen.dat"); });
    fixture.insert(fixture.end(), part.begin(), part.end());
    EXPECT_EQ(whole, fixture);

    CGLPartSource back;
    CArchive in(whole);
    in.m_pDocument = &doc;
    back.Serialize(in);
    // Reading must use up exactly what was written; a field missed or read twice would leave the
    // archive short of its end or past it.
    EXPECT_TRUE(in.IsAtEnd());
    const std::vector<uint8_t> again = Bytes([&](CArchive& ar) {
        ar.m_pDocument = &doc;
        back.Serialize(ar);
    });
    // Writing the copy again compares all stored fields at once, without a getter for each.
    EXPECT_EQ(again, whole);
}

TEST_F(PartSourceTest, OlderRecordsReadWhatTheirVersionCarries) {
    CGLPartSource plain;
    // An untouched source supplies a valid element part to put in front of the source part of any
    // version.
    const std::vector<uint8_t> base = Bytes([&](CArchive& ar) {
        ar.m_pDocument = &doc;
        plain.CGLElement::Serialize(ar);
    });
    auto read = [&](int v, int first, int second, CGLPartSource& into) {
        std::vector<uint8_t> bytes = base;
        const std::vector<uint8_t> part = Bytes([&](CArchive& ar) { WriteSourcePart(ar, v, first, second, "G.dat"); });
        bytes.insert(bytes.end(), part.begin(), part.end());
        CArchive in(bytes);
        in.m_pDocument = &doc;
        into.Serialize(in);
        EXPECT_TRUE(in.IsAtEnd()) << v;
    };
    {
        CGLPartSource s;
        read(11, 0, 1, s);
        EXPECT_EQ(s.GetGenerationFormatBarcode(), 1);  // the second of the two fields is kept
    }
    {
        CGLPartSource s;
        // The two copies are swapped against the case above, so reading the first one would give 1
        // here.
        read(3, 1, 0, s);
        EXPECT_EQ(s.GetGenerationFormatBarcode(), 0);
        EXPECT_EQ(s.GetGenerationFile(), 1);
        // Fields 34 on keep the defaults.
        EXPECT_EQ(s.GetGenerationFiles().m_strRecBarcode, CString("b00001"));
        EXPECT_EQ(s.GetGenerationFiles().m_strRecDestination, CString("UNKNOWN"));
        EXPECT_EQ(s.GetGenerationFiles().m_generation.m_nLinesRead, 0);
        EXPECT_EQ(s.GetBarcodeFile(), 0);
        EXPECT_EQ(s.GetDivisionCount(), 20);
        EXPECT_EQ(s.GetLoadAlpha(), 1.0f);
        EXPECT_EQ(s.Get3DSFile(), CString("box.3ds"));
    }
    {
        CGLPartSource s;
        // A version 1 record ends after its 12 fields, so the random interval flag and the maximum
        // interval keep their defaults of 0 and 2.0 instead of the table's 1 and 3.0.
        read(1, 1, 1, s);
        EXPECT_FLOAT_EQ(s.GetPartInterval(), 2.5f);
        EXPECT_EQ(s.GetBoxForm(), 2);
        EXPECT_EQ(s.GetRandomInterval(), 0);
        EXPECT_FLOAT_EQ(s.GetMaxInterval(), 2.0f);
    }
    {
        CGLPartSource s;
        // The division count came with version 9 and the load alpha with version 10, so 12 is read
        // while alpha stays at 1.0.
        read(9, 1, 1, s);
        EXPECT_EQ(s.GetDivisionCount(), 12);
        EXPECT_EQ(s.GetLoadAlpha(), 1.0f);
        EXPECT_EQ(s.GetGenerationFiles().m_strRecBarcode, CString("REC"));
        EXPECT_EQ(s.GetGenerationFiles().m_generation.m_nLinesRead, 1);
    }
}

TEST_F(PartSourceTest, PathsFromVersionElevenAreRelativeToTheModel) {
    // The folder of this path is the base that file names are made relative to when writing and
    // joined to again when reading.
    doc.SetPathName(CString(scratch.file("model.emu").c_str()));
    const std::string inData = scratch.file("data/G.dat");
    source->SetGenerationFileName(CString(inData.c_str()));
    source->SetNextDevice(nullptr);  // the test's receiver is no device a record can hold
    const std::vector<uint8_t> bytes = Bytes([&](CArchive& ar) {
        ar.m_pDocument = &doc;
        source->Serialize(ar);
    });
    const std::string text(bytes.begin(), bytes.end());
    // The text is stored as plain characters, so it can be searched for in the raw bytes. It
    // starts at the model's folder and uses backslashes, whatever separator the given path had.
    EXPECT_NE(text.find(".\\data\\G.dat"), std::string::npos);

    CGLPartSource back;
    CArchive in(bytes);
    in.m_pDocument = &doc;
    back.Serialize(in);
    EXPECT_EQ(std::string(back.GetGenerationFileName().c_str()), inData);

    // Version 10 keeps the name as it stands.
    CGLPartSource plain;
    std::vector<uint8_t> old = Bytes([&](CArchive& ar) {
        ar.m_pDocument = &doc;
        plain.CGLElement::Serialize(ar);
        WriteSourcePart(ar, 10, 1, 1, ".\\data\\G.dat");
    });
    CGLPartSource ten;
    CArchive in10(old);
    in10.m_pDocument = &doc;
    ten.Serialize(in10);
    EXPECT_EQ(ten.GetGenerationFileName(), CString(".\\data\\G.dat"));
}

TEST_F(PartSourceTest, TheLegacyLayoutPutsTheFirstFieldsBeforeTheElementPart) {
    CKorvexDoc old;
    old.SetHost(&host);
    // The legacy layout is chosen on the document and on each archive as well; the reading side
    // below sets the same flag, or the fields would be taken in the wrong order.
    old.SetVersionHeader(FALSE);
    CGLPartSource s;
    s.SetPartInterval(4.0f);
    s.SetBoxForm(1);
    s.SetRandomSize(1);
    const std::vector<uint8_t> bytes = Bytes([&](CArchive& ar) {
        ar.m_pDocument = &old;
        ar.m_bVersionHeader = false;
        s.Serialize(ar);
    });
    const std::vector<uint8_t> head = Bytes([](CArchive& ar) {
        // The same leading fields as in the versioned record but without the version number: 11
        // values of four bytes, 44 bytes in all.
        ar << int32_t(60) << 4.0f << 0.0f << 0.2f << 0.3f << 0.3f << 0.1f << 0.6f << 0.6f << int32_t(1) << int32_t(1);
    });
    // Must stop the test on failure, since the next line takes an iterator head.size() bytes into
    // the buffer.
    ASSERT_GT(bytes.size(), head.size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(head.size())), head);

    CGLPartSource back;
    CArchive in(bytes);
    in.m_pDocument = &old;
    in.m_bVersionHeader = false;
    back.Serialize(in);
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(back.GetPartInterval(), 4.0f);
    EXPECT_EQ(back.GetBoxForm(), 1);
    // The new source was never added to a document, so it has this one from the archive it was
    // read from.
    EXPECT_EQ(back.GetDocument(), &old);
}

TEST_F(PartSourceTest, AModelSavedAfterThreeLinesResumesWithTheFourth) {
    WriteText(scratch.file("Gen.dat"), "L1\nL2\nL3\nL4\nL5\n");
    source->SetGenerationFileName(CString(scratch.file("Gen.dat").c_str()));
    source->SetGenerationFile(1);
    source->SetGenerationFormatTime(0);
    source->SetGenerationFormatDestination(0);
    source->SetPartInterval(0.5f);
    // Each step of 1.0 exceeds the interval of 0.5, so L1 to L3 are used one per step.
    Steps(3, 1.0f);
    ASSERT_EQ(next->taken.size(), 3u);
    ASSERT_TRUE(doc.OnSaveDocument(CString(scratch.file("m.emu").c_str())));

    CKorvexDoc back;
    back.SetHost(&host);
    ASSERT_TRUE(back.OnOpenDocument(CString(scratch.file("m.emu").c_str())));
    auto* copy = DynamicDownCast<CGLPartSource>(back.FindElementByName("PART_SOURCE_00001"));
    ASSERT_NE(copy, nullptr);
    // The record keeps the number of lines used, so the reopened source has to pass over three
    // lines of the file before it goes on.
    EXPECT_EQ(copy->GetGenerationFiles().m_generation.m_nLinesRead, 3);
    auto* receiver = new Receiver;
    back.AddElement(receiver, TRUE);
    // The copy gets a fresh receiver to deliver to, so its list holds only what comes after the
    // reopening.
    copy->SetNextDevice(receiver);
    copy->UpdateStep(1.0f, FALSE, nullptr);
    ASSERT_EQ(receiver->taken.size(), 1u);
    // L1 here would mean the file was started again, and L5 that a line was lost in saving.
    EXPECT_EQ(receiver->taken[0]->GetBarcode(), CString("L4"));
}

} // namespace
