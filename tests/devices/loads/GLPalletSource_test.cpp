// The pallet source: when a pallet is due (interval, time window, count limit), a refused pallet
// offered again with its generation record, batch IDs repeated by the picking pattern, and the
// record with its file paths relative to the model's folder.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/DocTestSupport.h"
#include "app/KorvexDoc.h"
#include "common/ScratchDir.h"
#include "core/ConnectElements.h"
#include "devices/loads/GLPallet.h"
#include "devices/loads/GLPalletSource.h"
#include "fw/Archive.h"
#include "logic/GLBatchOperator.h"
#include "logic/PickingPatternInfo.h"

namespace {

// The next device: takes what it is offered unless told to refuse, and notes each load it took
// with the whole run seconds of the moment.
class Receiver : public CGLElement {
public:
    // While set, AcceptLoad returns 0 before noting anything or changing the load's parent.
    bool refuse = false;
    // Reported for whatever load is asked about. 100 leaves ample room, and a test lowers it to
    // hold a pallet back before it is offered.
    float space = 100.0f;
    std::vector<CGLElement*> taken;
    // Filled together with taken, so equal indexes belong to the same load unless a test clears
    // just one of them.
    std::vector<int> seconds;

    float GetEntrySpace(CGLElement*, CGLElement*) override { return space; }
    BOOL AcceptLoad(CGLElement* load) override {
        if (refuse) return 0;
        taken.push_back(load);
        CKorvexDoc* doc = GetDocument();
        double days = doc->GetSimulationTime().m_dt - doc->GetStartDateTime().m_dt;
        // The difference is in days, hence 86400 seconds. The small addition keeps a value such as
        // 9.9999999 from being cut to 9 instead of 10.
        seconds.push_back(int(days * 86400.0 + 1e-5));
        load->SetParent(this);
        return 1;
    }
};

// Tests drive the source in two ways: Steps calls its UpdateStep directly without ticking the
// document, while RunSeconds goes through the document's clock, which the time window test needs.
class PalletSourceTest : public ::testing::Test {
protected:
    ScratchDir scratch;
    RecordingHost host;
    CKorvexDoc doc;
    CGLPalletSource* source = nullptr;
    Receiver* next = nullptr;

    void SetUp() override {
        doc.SetHost(&host);
        source = new CGLPalletSource;
        doc.AddElement(source, TRUE);
        source->SetDeviceNameEx("PALLET_SOURCE_00001", FALSE);
        source->SetElementNumberOnly(1);
        next = new Receiver;
        doc.AddElement(next, TRUE);
        next->SetDeviceNameEx("NEXT", FALSE);
        next->SetElementNumberOnly(2);
        // Numbers 1 and 2 are given by hand above, so the running number is moved to 2 and the
        // first generated pallet becomes number 3.
        doc.SetRunningNumber(2);
        source->SetNextDevice(next);
        source->Reset();
    }
    void Steps(int n, float dt) {
        for (int i = 0; i < n; ++i) source->UpdateStep(dt, FALSE, nullptr);
    }
    // Runs the document's clock in fixed steps of one second.
    void RunSeconds(int seconds) {
        doc.OnFixedInterval();
        doc.SetFixedStep(1.0);
        // Start and stop share one command, so it is sent only when the document is not yet
        // running.
        if (!doc.IsRunning()) doc.OnStartStop();
        // The fixed step of one second moves the clock, so the elapsed time passed here can be
        // zero.
        for (int i = 0; i < seconds; ++i) doc.Tick(0.0);
    }
    void WriteText(const char* path, const std::string& text) {
        std::vector<uint8_t> bytes(text.begin(), text.end());
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE(fw::WriteFileBytes(path, bytes));
    }
};

TEST_F(PalletSourceTest, APalletIsDueOnlyWhenTheAccumulatedTimePassesTheInterval) {
    source->SetInterval(1.0f);
    // Two steps reach 0.8, short of the interval of 1. The third reaches 1.2, which releases one
    // pallet and carries 0.2 over rather than starting again from zero.
    Steps(2, 0.4f);
    EXPECT_TRUE(next->taken.empty());
    Steps(1, 0.4f);
    ASSERT_EQ(next->taken.size(), 1u);
    EXPECT_NEAR(source->GetElapsed(), 0.2f, 1e-5f);
    EXPECT_EQ(source->GetCurrentGenerationCount(), 1);
    EXPECT_EQ(next->taken[0]->GetName(), CString("PALLET_00003"));
    EXPECT_TRUE(doc.GetModelList().Find(next->taken[0]));

    // Exactly one interval is not yet due.
    source->Reset();
    // 0.5 + 0.5 is exact in binary floating point, so this really tests equality with the
    // interval. The next step reaches 1.5 and releases the pallet.
    Steps(2, 0.5f);
    EXPECT_EQ(source->GetElapsed(), 1.0f);
    EXPECT_EQ(next->taken.size(), 1u);
    Steps(1, 0.5f);
    EXPECT_EQ(next->taken.size(), 2u);
}

TEST_F(PalletSourceTest, WithoutANextDeviceTheTimeKeepsGrowingAndIsWorkedOffLater) {
    source->SetNextDevice(nullptr);
    Steps(5, 1.0f);
    EXPECT_EQ(source->GetElapsed(), 5.0f);
    EXPECT_EQ(source->GetPendingLoad(), nullptr);
    source->SetNextDevice(next);
    // Steps of zero length add no time, so these three pallets come from the 5 seconds saved up,
    // one per step.
    Steps(3, 0.0f);
    EXPECT_EQ(next->taken.size(), 3u);
}

TEST_F(PalletSourceTest, PalletsAppearOnlyInsideTheTimeWindow) {
    // An interval shorter than the one-second step makes a pallet due at every step, so the first
    // and last arrivals show the window's edges: 10 is inside, 20 is not.
    source->SetInterval(0.5f);
    source->SetGenerationStartTimeFlag(1);
    source->SetGenerationStartTime(10.0f);
    source->SetGenerationEndTimeFlag(1);
    source->SetGenerationEndTime(20.0f);
    RunSeconds(30);
    // front and back on an empty vector are undefined, so the test must stop here if nothing
    // arrived.
    ASSERT_FALSE(next->seconds.empty());
    EXPECT_EQ(next->seconds.front(), 10);
    EXPECT_EQ(next->seconds.back(), 19);
    for (int t : next->seconds) EXPECT_TRUE(t >= 10 && t <= 19) << t;
}

TEST_F(PalletSourceTest, TheCountLimitStopsGenerationUnlessADistributionFileTimesIt) {
    source->SetGenerationLimitCountFlag(1);
    source->SetGenerationLimitCount(3);
    // 20 steps of 1.5 make 30 seconds, far more than three pallets need, so it is the limit that
    // stops generation.
    Steps(20, 1.5f);
    EXPECT_EQ(next->taken.size(), 3u);
    EXPECT_EQ(source->GetCurrentGenerationCount(), 3);

    // A band from the run's start to an hour later with 3600 pallets: one a second.
    WriteText("Distribution.dat", "00:00:00,01:00:00,3600\n");
    source->Reset();
    // Emptied so that the size below counts only pallets of the second run. The limit of 3 is
    // still switched on.
    next->taken.clear();
    source->SetDistributionFile(1);
    Steps(10, 1.5f);
    EXPECT_GT(next->taken.size(), 3u);
}

TEST_F(PalletSourceTest, ARefusedPalletKeepsItsNameAndItsGenerationRecord) {
    WriteText("Generation.dat", "1,2,3,P001,GATE1,2,B01\n4,5,6,P002,GATE2,1,B02\n");
    source->SetGenerationFile(1);
    source->SetGenerationFormat(CLoadGenerationFiles::COL_TIME, 0);
    next->refuse = true;
    // The time passes the interval at the second step (1.2), so the pallet is made there, refused
    // and kept by the source.
    Steps(3, 0.6f);
    CGLPallet* pending = source->GetPendingLoad();
    ASSERT_NE(pending, nullptr);
    // Copied now, so that the comparison after acceptance shows the retries gave the pallet no new
    // name or number.
    const CString name = pending->GetName();
    const int number = pending->GetElementNumber();
    EXPECT_TRUE(next->taken.empty());
    // Until it is accepted, the pallet is neither in the model list nor counted as generated.
    EXPECT_FALSE(doc.GetModelList().Find(pending));
    EXPECT_EQ(source->GetCurrentGenerationCount(), 0);
    Steps(4, 0.6f);
    // Further steps offer the same object again instead of making another, and its record stays
    // ready.
    EXPECT_EQ(source->GetPendingLoad(), pending);
    EXPECT_TRUE(source->GetGenerationFiles().m_bGenRecordReady);

    next->refuse = false;
    Steps(2, 0.6f);
    ASSERT_GE(next->taken.size(), 1u);
    auto* first = static_cast<CGLPallet*>(next->taken[0]);
    EXPECT_EQ(first, pending);
    EXPECT_EQ(first->GetName(), name);
    EXPECT_EQ(first->GetElementNumber(), number);
    EXPECT_EQ(first->GetBarcode(), CString("P001"));
    EXPECT_EQ(first->GetDestination(), CString("GATE1"));
    EXPECT_EQ(first->GetBank(), 1);
    EXPECT_EQ(first->GetLoadCount(), 2);
    Steps(3, 0.6f);
    ASSERT_EQ(next->taken.size(), 2u);
    // The second pallet carries the second record, so the refused offers used up none of the
    // records.
    EXPECT_EQ(next->taken[1]->GetBarcode(), CString("P002"));
    EXPECT_EQ(next->taken[1]->GetDestination(), CString("GATE2"));
}

TEST_F(PalletSourceTest, NoRoomKeepsThePalletPendingAndModeOneStopsTheClock) {
    // 0.5 is too little room for the pallet, so it stays pending even though the receiver is not
    // set to refuse.
    next->space = 0.5f;
    source->SetAddBoxInterval(1);
    Steps(3, 0.4f);
    ASSERT_NE(source->GetPendingLoad(), nullptr);
    const float held = source->GetElapsed();
    Steps(5, 0.4f);
    // Five steps would have added 2 seconds, but in this mode the time stands still while a pallet
    // waits.
    EXPECT_EQ(source->GetElapsed(), held);
    next->space = 100.0f;
    // The waiting pallet goes out in the first step that finds room.
    Steps(1, 0.4f);
    EXPECT_EQ(next->taken.size(), 1u);
}

TEST_F(PalletSourceTest, BatchIdsRepeatWhenThePickingPatternSaysSo) {
    auto* op = new CGLBatchOperator;
    doc.AddElement(op, TRUE);
    op->SetDeviceNameEx("BATCH", FALSE);
    source->AddControlLink2("ControlConnect2", op);
    ASSERT_TRUE(source->IsBatchOperatorLinked());
    source->SetBatchMode(1);
    // 4.5 seconds pass the interval several times, but in batch mode a pallet also needs an ID
    // from the queue.
    Steps(3, 1.5f);
    EXPECT_TRUE(next->taken.empty());  // no IDs, nothing made

    auto* pattern = new CPickingPatternInfo;
    pattern->SetRepeatFlag(1);
    source->SetPickingPattern(pattern);
    for (const char* id : {"A", "B", "C"}) source->GetIDQueue().AddTail(id);
    // Six steps release six pallets from three IDs. Each pallet carries its ID as barcode, and
    // after C the order starts again at A.
    Steps(6, 1.5f);
    std::string barcodes;
    for (CGLElement* p : next->taken) barcodes += std::string(p->GetBarcode().c_str());
    EXPECT_EQ(barcodes, "ABCABC");
}

TEST_F(PalletSourceTest, TheRecordRoundTripsWithPathsRelativeToTheModel) {
    source->SetInterval(10.0f);
    source->SetGenerationLimitCount(7);
    // The test never creates this file, so only the path itself has to survive saving and loading.
    source->SetGenerationFileName(CString(scratch.file("data/Gen.dat").c_str()));
    source->SetJobArea("A1");
    ASSERT_TRUE(doc.OnSaveDocument(CString(scratch.file("m.emu").c_str())));

    std::vector<uint8_t> bytes;
    ASSERT_TRUE(fw::ReadFileBytes(scratch.file("m.emu"), bytes));
    const std::string text(bytes.begin(), bytes.end());
    // The saved path is relative and uses a backslash, and the full scratch path must not appear
    // anywhere in the file.
    EXPECT_NE(text.find("data\\Gen.dat"), std::string::npos);
    EXPECT_EQ(text.find(scratch.file("data/Gen.dat")), std::string::npos);

    // A second document is used so that the values checked below can only have come from the saved
    // file.
    CKorvexDoc back;
    ASSERT_TRUE(back.OnOpenDocument(CString(scratch.file("m.emu").c_str())));
    auto* copy = DynamicDownCast<CGLPalletSource>(back.FindElementByName("PALLET_SOURCE_00001"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetInterval(), 10.0f);
    // The job area set above is read back through the location name.
    EXPECT_EQ(copy->GetLocationName(), CString("A1"));
    // Opening joins the relative path to the model's folder again and restores the forward slash.
    EXPECT_EQ(std::string(copy->GetGenerationFileName().c_str()), scratch.file("data/Gen.dat"));
}

} // namespace
