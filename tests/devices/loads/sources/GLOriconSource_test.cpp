// The folding-container source: when a container leaves (the strict room test, the interval, a
// refused container kept), batch operation with its identities and the repeating batch, one job
// request per accepted container, loading batch files and the batch notice, the loads it makes,
// its record with the old layouts, its defaults and the add command.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "common/DocTestSupport.h"
#include "common/ScratchDir.h"
#include "common/SettingsFile.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/pallets/GLOricon.h"
#include "devices/loads/sources/GLOriconSource.h"
#include "devices/loads/pallets/GLPickingCart.h"
#include "fw/Archive.h"
#include "fw/ProfileFile.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "logic/jobs/JobInfo.h"
#include "logic/picking/PickingPatternInfo.h"

namespace {

// The next device: room as set, takes what it is offered unless told to refuse; notes the barcode
// each container carried when it was offered.
class Receiver : public CGLElement {
public:
    bool refuse = false;
    float space = 100.0f;
    std::vector<std::string> offeredBarcodes;
    std::vector<CGLElement*> taken;

    float GetEntrySpace(CGLElement*, CGLElement*) override { return space; }
    BOOL AcceptLoad(CGLElement* load) override {
        offeredBarcodes.push_back(load->GetBarcode().str());
        if (refuse) return 0;
        taken.push_back(load);
        load->SetParent(this);
        return 1;
    }
};

// A job manager as the source sees one (by its class name); keeps the requests it is handed.
class JobManagerDouble : public CGLElement {
public:
    static const CRuntimeClass classRecord;
    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }
    bool IsSteppable() override { return false; }
    ~JobManagerDouble() override {
        for (CJobInfo* job : jobs) delete job;
    }
    void ReceiveJobRequest(CObject* request, int atHead) override {
        jobs.push_back(static_cast<CJobInfo*>(request));
        atHeads.push_back(atHead);
    }
    std::vector<CJobInfo*> jobs;
    std::vector<int> atHeads;
};
const CRuntimeClass JobManagerDouble::classRecord = {"CGLJobManager", int(sizeof(JobManagerDouble)), 0xFFFFu, nullptr,
                                                     &CGLElement::classCGLElement};

void WriteLines(const std::string& path, const std::vector<std::string>& lines) {
    std::ofstream out(path, std::ios::binary);
    for (const std::string& line : lines) out << line << "\r\n";
}

std::vector<std::string> Texts(CStringList& list) {
    std::vector<std::string> out;
    for (const CString& s : list) out.push_back(s.str());
    return out;
}

class OriconSourceTest : public ::testing::Test {
protected:
    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scope{ui};
    RecordingHost host;
    CKorvexDoc doc;
    CGLOriconSource* source = nullptr;
    Receiver* next = nullptr;

    void SetUp() override {
        ui.SetKeyHeld(UiKey::Control, true);  // the built-in defaults, not the settings file's
        doc.SetHost(&host);
        source = new CGLOriconSource;
        doc.AddElement(source, TRUE);
        source->SetDeviceNameEx("ORICON_SOURCE_00001", FALSE);
        source->SetElementNumberOnly(1);
        next = new Receiver;
        doc.AddElement(next, TRUE);
        next->SetDeviceNameEx("NEXT", FALSE);
        next->SetElementNumberOnly(2);
        doc.SetRunningNumber(2);
        source->SetNextDevice(next);
        source->Reset();
    }
    // The step number (from 1) of every step that handed a container over.
    std::vector<int> StepsThatHandOver(int n, float dt) {
        std::vector<int> out;
        for (int i = 1; i <= n; ++i) {
            const size_t before = next->taken.size();
            source->UpdateStep(dt, FALSE, nullptr);
            if (next->taken.size() != before) out.push_back(i);
        }
        return out;
    }
    // A batch path in the scratch folder as the batch operator names it, with a backslash.
    std::string BatchPath(const std::string& name) { return scratch.file("") + "\\" + name; }
    void SetBatch(const std::vector<const char*>& texts) {
        for (const char* t : texts) source->GetBatchEntries().AddTail(t);
    }
    void HoldRepeatingPattern() {
        auto* pattern = new CPickingPatternInfo;
        pattern->SetRepeatFlag(1);
        source->SetPickingPattern(pattern);
    }
};

// ---- When a container leaves ---------------------------------------------------------------------

TEST_F(OriconSourceTest, OnlyMoreRoomThanTheSourceIsLongLetsAContainerLeave) {
    EXPECT_FLOAT_EQ(source->GetLength(), 0.6f);
    struct Case {
        float space;
        BOOL answer;
        bool handedOver;
    };
    for (const Case& c : {Case{0.6f, 0, false}, Case{0.5f, 1, false}, Case{0.61f, 1, true}}) {
        SCOPED_TRACE(c.space);
        next->space = c.space;
        const size_t before = next->taken.size();
        EXPECT_EQ(source->UpdateStep(1.0f, FALSE, nullptr), c.answer);
        EXPECT_EQ(next->taken.size() != before, c.handedOver);
        if (!c.handedOver) {
            EXPECT_NE(source->GetPendingOricon(), nullptr);
        }
    }
    ASSERT_EQ(next->taken.size(), 1u);
    EXPECT_EQ(next->offeredBarcodes.size(), 1u);  // no room: not even offered
    CGLElement* oricon = next->taken[0];
    EXPECT_NE(DynamicDownCast<CGLOricon>(oricon), nullptr);
    EXPECT_EQ(oricon->GetName(), CString("ORICON_00003"));
    EXPECT_TRUE(doc.GetModelList().Find(oricon));
    EXPECT_EQ(source->GetPendingOricon(), nullptr);
    EXPECT_EQ(source->GetElapsed(), 0.0f);

    // Interval 1 with half-second steps: sub-steps 2 and 4.
    next->space = 100.0f;
    EXPECT_EQ(StepsThatHandOver(4, 0.5f), (std::vector<int>{2, 4}));

    // Without a next device nothing is made.
    source->SetNextDevice(nullptr);
    EXPECT_EQ(source->UpdateStep(5.0f, FALSE, nullptr), 0);
    EXPECT_EQ(source->GetPendingOricon(), nullptr);
}

TEST_F(OriconSourceTest, ARefusedContainerStaysPendingAndHoldTimeTakesTheSubStepBack) {
    for (int hold : {0, 1}) {
        SCOPED_TRACE(hold);
        source->Reset();
        next->taken.clear();
        source->SetHoldTimeWhileRefused(hold);
        next->refuse = true;
        EXPECT_EQ(source->UpdateStep(1.0f, FALSE, nullptr), 0);
        CGLElement* pending = source->GetPendingOricon();
        ASSERT_NE(pending, nullptr);
        EXPECT_FALSE(doc.GetModelList().Find(pending));
        EXPECT_EQ(source->UpdateStep(0.25f, FALSE, nullptr), 0);
        EXPECT_EQ(source->GetPendingOricon(), pending);
        EXPECT_FLOAT_EQ(source->GetElapsed(), hold ? 0.25f : 1.25f);
        if (hold) {
            // With the time held back the interval must run again before the next offer.
            const size_t offers = next->offeredBarcodes.size();
            EXPECT_EQ(source->UpdateStep(0.5f, FALSE, nullptr), 0);
            EXPECT_EQ(next->offeredBarcodes.size(), offers);
        }
        next->refuse = false;
        EXPECT_EQ(source->UpdateStep(1.0f, FALSE, nullptr), 1);
        ASSERT_EQ(next->taken.size(), 1u);
        EXPECT_EQ(next->taken[0], pending);
    }
}

// ---- Batch operation -----------------------------------------------------------------------------

TEST_F(OriconSourceTest, BatchContainersTakeTheirIdentitiesAndStopWhenTheBatchIsUsed) {
    source->SetBatchOperation(1);
    source->SetSequenceId("E1010101");
    source->SetBarcode("OWN");
    // An empty batch: nothing, and the interval does not run.
    EXPECT_EQ(source->UpdateStep(5.0f, FALSE, nullptr), 0);
    EXPECT_EQ(source->GetElapsed(), 0.0f);

    SetBatch({"B1", "0110", "S1", "B2", "0010", "S2"});
    EXPECT_EQ(StepsThatHandOver(4, 1.0f), (std::vector<int>{1, 2}));
    EXPECT_EQ(next->offeredBarcodes, (std::vector<std::string>{"B1", "B2"}));
    ASSERT_EQ(next->taken.size(), 2u);
    CGLElement* first = next->taken[0];
    EXPECT_EQ(first->GetBarcode(), CString("B1"));
    EXPECT_EQ(first->GetBunkiCode(), CString("0110"));
    EXPECT_EQ(first->GetShiwakeCode(), CString("S1"));
    EXPECT_EQ(first->GetSequenceId(), CString("E1010101"));
    EXPECT_EQ(next->taken[1]->GetBarcode(), CString("B2"));
    EXPECT_EQ(next->taken[1]->GetShiwakeCode(), CString("S2"));
    EXPECT_TRUE(source->GetBatchEntries().IsEmpty());
    EXPECT_TRUE(source->GetUsedBatchEntries().IsEmpty());
}

TEST_F(OriconSourceTest, ARepeatingPatternCyclesTheBatchWithoutGrowingIt) {
    source->SetBatchOperation(1);
    HoldRepeatingPattern();
    SetBatch({"B1", "0110", "S1", "B2", "0010", "S2"});
    for (int i = 0; i < 8; ++i) {
        source->UpdateStep(1.0f, FALSE, nullptr);
        EXPECT_LE(source->GetBatchEntries().GetCount() + source->GetUsedBatchEntries().GetCount(), 6) << i;
        EXPECT_LE(source->GetBatchEntries().GetCount(), 6) << i;
    }
    std::vector<std::string> barcodes;
    for (CGLElement* e : next->taken) barcodes.push_back(e->GetBarcode().str());
    EXPECT_EQ(barcodes, (std::vector<std::string>{"B1", "B2", "B1", "B2", "B1", "B2", "B1", "B2"}));
    EXPECT_EQ(next->taken[2]->GetBunkiCode(), CString("0110"));
    EXPECT_EQ(Texts(source->GetBatchEntries()), (std::vector<std::string>{"B1", "0110", "S1", "B2", "0010", "S2"}));

    // A pattern that does not cycle: one pass.
    source->GetPickingPattern()->SetRepeatFlag(0);
    next->taken.clear();
    EXPECT_EQ(StepsThatHandOver(4, 1.0f), (std::vector<int>{1, 2}));
}

TEST_F(OriconSourceTest, TwoTextsLeftAreNeverUsedAndContainersLeaveWithTheSourcesBarcode) {
    source->SetBatchOperation(1);
    source->SetBarcode("OWN");
    SetBatch({"B1", "0110"});
    EXPECT_EQ(StepsThatHandOver(3, 1.0f), (std::vector<int>{1, 2, 3}));
    for (CGLElement* e : next->taken) {
        EXPECT_EQ(e->GetBarcode(), CString("OWN"));
        EXPECT_EQ(e->GetBunkiCode(), CString(""));
        EXPECT_EQ(e->GetShiwakeCode(), CString(""));
    }
    EXPECT_EQ(Texts(source->GetBatchEntries()), (std::vector<std::string>{"B1", "0110"}));
}

TEST_F(OriconSourceTest, RepeatBatchMovesTheUsedEntriesBack) {
    SetBatch({"B3", "1", "S3"});
    for (const char* t : {"B1", "0110", "S1"}) source->GetUsedBatchEntries().AddTail(t);
    source->RepeatBatch();
    EXPECT_EQ(Texts(source->GetBatchEntries()), (std::vector<std::string>{"B3", "1", "S3", "B1", "0110", "S1"}));
    EXPECT_TRUE(source->GetUsedBatchEntries().IsEmpty());
    source->RepeatBatch();
    EXPECT_EQ(source->GetBatchEntries().GetCount(), 6);
}

// ---- Job requests --------------------------------------------------------------------------------

TEST_F(OriconSourceTest, EachAcceptedContainerSendsOneJobRequest) {
    JobManagerDouble manager;
    source->AddControlLink1("JobRequestConnect1", &manager);
    next->refuse = true;
    source->UpdateStep(1.0f, FALSE, nullptr);
    source->UpdateStep(1.0f, FALSE, nullptr);
    EXPECT_TRUE(manager.jobs.empty());  // refused offers ask for nothing
    next->refuse = false;
    EXPECT_EQ(StepsThatHandOver(2, 1.0f), (std::vector<int>{1, 2}));
    ASSERT_EQ(manager.jobs.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const CJobInfo& job = *manager.jobs[i];
        EXPECT_EQ(job.m_strRequestDeviceName, CString("ORICON_SOURCE_00001"));
        EXPECT_EQ(job.m_strRequestLocation, CString(""));
        EXPECT_EQ(job.m_nJobType, 1);
        EXPECT_EQ(job.m_strTrueRequestDeviceName, next->taken[i]->GetName());
        EXPECT_EQ(job.m_strLoadBarcode, next->taken[i]->GetBarcode());
        EXPECT_EQ(job.m_strJobRequestGroup, CString(""));
        EXPECT_EQ(manager.atHeads[i], 0);
    }
    source->RemoveControlLink1(&manager);
    EXPECT_EQ(StepsThatHandOver(1, 1.0f), (std::vector<int>{1}));  // no manager: the container still leaves
    EXPECT_EQ(manager.jobs.size(), 2u);
}

// ---- Batch files ---------------------------------------------------------------------------------

TEST_F(OriconSourceTest, ABatchFileAppendsItsIdentitiesAndNamesTheBatch) {
    WriteLines(scratch.file("E1010101.csv"), {"B1,0110,S1", "B1,0110,S1", "B2,0010,S2"});
    WriteLines(scratch.file("E1010102.csv"), {"B3,1000,S3"});
    WriteLines(scratch.file("e1010103.csv"), {"B9,1111,S9"});
    source->LoadBatchFile(BatchPath("E1010101.csv").c_str(), 1);
    EXPECT_EQ(Texts(source->GetBatchEntries()), (std::vector<std::string>{"B1", "0110", "S1", "B2", "0010", "S2"}));
    EXPECT_EQ(source->GetSequenceId(), CString("E1010101"));

    source->LoadBatchFile(BatchPath("E1010102.csv").c_str(), 1);
    EXPECT_EQ(source->GetBatchEntries().GetCount(), 9);
    EXPECT_EQ(source->GetBatchEntries().GetTail(), CString("S3"));
    EXPECT_EQ(source->GetSequenceId(), CString("E1010102"));

    // Not a batch file name: ignored.
    source->LoadBatchFile(BatchPath("e1010103.csv").c_str(), 1);
    EXPECT_EQ(source->GetBatchEntries().GetCount(), 9);
    EXPECT_EQ(source->GetSequenceId(), CString("E1010102"));
    EXPECT_TRUE(ui.MessageBoxes().empty());

    // A missing file: reported for this source's own batch only.
    source->LoadBatchFile(BatchPath("E1010109.csv").c_str(), 0);
    EXPECT_TRUE(ui.MessageBoxes().empty());
    source->LoadBatchFile(BatchPath("E1010109.csv").c_str(), 1);
    ASSERT_EQ(ui.MessageBoxes().size(), 1u);
    EXPECT_EQ(ui.MessageBoxes()[0].text, CString("批处理文件不存在。\n"));
    EXPECT_EQ(ui.MessageBoxes()[0].type, UINT(MB_OK));
    EXPECT_EQ(source->GetBatchEntries().GetCount(), 9);
}

TEST_F(OriconSourceTest, ABatchForEverySourceTakesTheLinesOfTheSourcesArea) {
    WriteLines(scratch.file("E1010101.csv"), {"B1,0110,S1,A1", "B2,0010,S2,A2", "B3,0011,S3,A1"});
    source->SetArea("A1");
    source->LoadBatchFile(BatchPath("E1010101.csv").c_str(), 0);
    EXPECT_EQ(Texts(source->GetBatchEntries()), (std::vector<std::string>{"B1", "0110", "S1", "B3", "0011", "S3"}));
    // An area that is not two characters long takes every line.
    source->Reset();
    source->SetArea("AREA");
    source->LoadBatchFile(BatchPath("E1010101.csv").c_str(), 0);
    EXPECT_EQ(source->GetBatchEntries().GetCount(), 9);
}

TEST_F(OriconSourceTest, TheBatchNoticeEndsTheCurrentFileAndTakesTheFirstWaitingOne) {
    source->SetCurrentBatchFile("C:\\b\\E1010101.csv");
    source->GetBatchFiles().AddTail("C:\\b\\E1010102.csv");
    source->GetBatchFiles().AddTail("C:\\b\\E1010103.csv");
    source->OnMessageHook("C:\\b\\E1010109.csv");
    EXPECT_EQ(source->GetCurrentBatchFile(), CString("C:\\b\\E1010101.csv"));
    EXPECT_EQ(source->GetBatchFiles().GetCount(), 2);
    source->OnMessageHook("C:\\b\\E1010101.csv");
    EXPECT_EQ(source->GetCurrentBatchFile(), CString(""));
    EXPECT_EQ(Texts(source->GetBatchFiles()), (std::vector<std::string>{"C:\\b\\E1010103.csv"}));
}

// ---- The loads -----------------------------------------------------------------------------------

TEST_F(OriconSourceTest, AContainerCarriesTheSourcesSettings) {
    source->SetDimensions(0.7f, 0.45f, 0.3f);
    source->SetColor1(0.1f, 0.3f, 0.5f);
    source->SetColor2(0.6f, 0.7f, 0.8f);
    source->SetDestination("GATE");
    source->SetBarcode("BC");
    source->SetMaxCountByPiece(12);
    source->SetMaxVolume(3.5f);
    source->SetDrawChildOricon(1);
    source->SetOriconShowMarkInBlue(1);
    source->SetOriconShowPendingInRed(1);
    source->SetOriconAlpha(0.5f);
    source->UpdateStep(1.0f, FALSE, nullptr);
    ASSERT_EQ(next->taken.size(), 1u);
    auto* oricon = DynamicDownCast<CGLOricon>(next->taken[0]);
    ASSERT_NE(oricon, nullptr);
    EXPECT_EQ(oricon->GetForm(), 0);
    EXPECT_EQ(oricon->GetDocument(), &doc);
    EXPECT_FLOAT_EQ(oricon->CGLElement::GetLength(), 0.7f);
    EXPECT_FLOAT_EQ(oricon->CGLElement::GetWidth(), 0.45f);
    EXPECT_FLOAT_EQ(oricon->GetHeight(), 0.3f);
    EXPECT_FLOAT_EQ(oricon->GetColor1Green(), 0.3f);
    EXPECT_FLOAT_EQ(oricon->GetColor2Blue(), 0.8f);
    EXPECT_EQ(oricon->GetDestination(), CString("GATE"));
    EXPECT_EQ(oricon->GetBarcode(), CString("BC"));
    EXPECT_EQ(oricon->GetLimit(), 12);
    EXPECT_FLOAT_EQ(oricon->GetVolume(), 3.5f);
    EXPECT_EQ(oricon->GetDrawChildOricon(), 1);
    EXPECT_EQ(oricon->GetShowMarkInBlue(), 1);
    EXPECT_EQ(oricon->GetShowPendingInRed(), 1);
    EXPECT_EQ(oricon->GetFloor(), source->GetFloor());
    EXPECT_TRUE(oricon->GetFlags() & CGLElement::FLAG_TRANSPARENT);
    EXPECT_FLOAT_EQ(oricon->GetAlpha(), 0.5f);

    // The cart query: a new container in the document with the display marks.
    CGLElement* cart = source->CreateCartLoad();
    ASSERT_NE(DynamicDownCast<CGLOricon>(cart), nullptr);
    EXPECT_TRUE(doc.GetModelList().Find(cart));
    EXPECT_EQ(static_cast<CGLOricon*>(cart)->GetShowPendingInRed(), 1);
}

TEST_F(OriconSourceTest, AColumnContainerTakesTheColumnDivisionKeptWithinItsRange) {
    source->SetForm(CGLOriconSource::FORM_COLUMN);
    struct Case {
        int division;
        int given;
    };
    for (const Case& c : {Case{24, 24}, Case{8, 8}, Case{40, 24}, Case{1, 3}}) {
        source->SetColumnDivision(c.division);
        CGLElement* made = source->CreateLoad();
        auto* oricon = DynamicDownCast<CGLOricon>(made);
        ASSERT_NE(oricon, nullptr);
        EXPECT_EQ(oricon->GetName().Left(7), CString("ORICON_"));
        EXPECT_EQ(oricon->GetForm(), 3);
        EXPECT_EQ(oricon->GetDivision(), c.given) << c.division;
        doc.AddElement(made, TRUE);
    }
    // Other forms keep the container's own division.
    source->SetForm(0);
    CGLElement* made = source->CreateLoad();
    EXPECT_EQ(static_cast<CGLOricon*>(made)->GetDivision(), CGLOricon().GetDivision());
    doc.AddElement(made, TRUE);
}

TEST_F(OriconSourceTest, FormFiveMakesPickingCartsThatTakeNoColumnDivision) {
    source->SetForm(CGLOriconSource::FORM_PICKING_CART);
    source->SetColumnDivision(10);
    source->SetDestination("GATE");
    source->SetBarcode("BC");
    source->SetOriconShowPendingInRed(1);
    EXPECT_EQ(source->UpdateStep(1.0f, FALSE, nullptr), 1);
    ASSERT_EQ(next->taken.size(), 1u);
    auto* cart = DynamicDownCast<CGLPickingCart>(next->taken[0]);
    ASSERT_NE(cart, nullptr);
    EXPECT_EQ(cart->GetName(), CString("PICKING_CART_00003"));
    EXPECT_EQ(cart->GetForm(), CGLOriconSource::FORM_PICKING_CART);
    EXPECT_EQ(cart->GetDivision(), CGLPickingCart().GetDivision());
    EXPECT_FLOAT_EQ(cart->CGLElement::GetLength(), 0.6f);
    EXPECT_EQ(cart->GetDestination(), CString("GATE"));
    EXPECT_EQ(cart->GetBarcode(), CString("BC"));
    EXPECT_EQ(cart->GetShowPendingInRed(), 1);
    EXPECT_TRUE(doc.GetModelList().Find(cart));
}

TEST_F(OriconSourceTest, ResetEmptiesTheBatchAndDropsThePendingContainer) {
    next->refuse = true;
    source->UpdateStep(1.0f, FALSE, nullptr);
    ASSERT_NE(source->GetPendingOricon(), nullptr);
    EXPECT_EQ(source->GetPendingOricon()->GetName(), CString("ORICON_00003"));
    SetBatch({"B1", "0110", "S1"});
    source->GetUsedBatchEntries().AddTail("X");
    source->GetBatchFiles().AddTail("C:\\E1010101.csv");
    HoldRepeatingPattern();
    EXPECT_EQ(source->Reset(), 1);
    EXPECT_EQ(source->GetPendingOricon(), nullptr);
    EXPECT_TRUE(source->GetBatchEntries().IsEmpty());
    EXPECT_TRUE(source->GetUsedBatchEntries().IsEmpty());
    EXPECT_TRUE(source->GetBatchFiles().IsEmpty());
    EXPECT_EQ(source->GetPickingPattern(), nullptr);
    EXPECT_EQ(source->GetElapsed(), 0.0f);
    next->refuse = false;
    source->UpdateStep(1.0f, FALSE, nullptr);
    ASSERT_EQ(next->taken.size(), 1u);
    EXPECT_EQ(next->taken[0]->GetName(), CString("ORICON_00003"));  // the number came back
}

// ---- Record -------------------------------------------------------------------------------------

// The element and pallet-of-loose-goods parts of a default source of the form, then the source's
// own fields.
std::vector<uint8_t> SourceRecord(int form, const std::function<void(CArchive&)>& ownFields) {
    CGLOriconSource blank;
    blank.SetForm(form);
    CArchive base;
    blank.CGLPalletOfBaraSource::Serialize(base);
    std::vector<uint8_t> bytes = base.TakeBuffer();
    CArchive own;
    ownFields(own);
    bytes.insert(bytes.end(), own.GetBuffer().begin(), own.GetBuffer().end());
    return bytes;
}

void WriteTexts(CArchive& ar, const std::vector<const char*>& texts) {
    ar.WriteCount(uint32_t(texts.size()));
    for (const char* t : texts) ar << CString(t);
}

TEST_F(OriconSourceTest, TheRecordIsVersionThirteenAndReadsBackByteForByte) {
    const std::vector<uint8_t> fixture = SourceRecord(3, [](CArchive& ar) {
        ar << int32_t(13) << int32_t(1);
        WriteTexts(ar, {"B1", "0110", "S1"});
        ar << int32_t(1) << int32_t(1) << int32_t(1) << int32_t(0);
        ar << CString("C:\\b\\E1010101.csv");
        WriteTexts(ar, {"C:\\b\\E1010102.csv"});
        ar << int32_t(1);  // a pattern follows, whole, with the repeat batch end
        CPickingPatternInfo pattern;
        pattern.SetName("P1");
        pattern.SetRepeatFlag(1);
        pattern.Serialize(ar);
        ar << int32_t(12) << 0.25f;
    });
    CGLOriconSource read;
    CArchive in(fixture);
    in.SetObjectSchema(2);
    read.Serialize(in);
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(read.GetForm(), 3);  // a current record keeps the column form
    EXPECT_EQ(read.GetHoldTimeWhileRefused(), 1);
    EXPECT_EQ(Texts(read.GetBatchEntries()), (std::vector<std::string>{"B1", "0110", "S1"}));
    EXPECT_EQ(read.GetBatchOperation(), 1);
    EXPECT_EQ(read.GetDoubleSide(), 1);
    EXPECT_EQ(read.GetOriconShowMarkInBlue(), 1);
    EXPECT_EQ(read.GetOriconShowPendingInRed(), 0);
    EXPECT_EQ(read.GetCurrentBatchFile(), CString("C:\\b\\E1010101.csv"));
    EXPECT_EQ(Texts(read.GetBatchFiles()), (std::vector<std::string>{"C:\\b\\E1010102.csv"}));
    ASSERT_NE(read.GetPickingPattern(), nullptr);
    EXPECT_EQ(read.GetPickingPattern()->GetRepeatFlag(), 1);
    EXPECT_EQ(read.GetPickingPattern()->GetName(), "P1");
    EXPECT_EQ(read.GetColumnDivision(), 12);
    EXPECT_EQ(read.GetOriconAlpha(), 0.25f);
    CArchive out;
    read.Serialize(out);
    EXPECT_EQ(out.GetBuffer(), fixture);
}

TEST_F(OriconSourceTest, OlderRecordsReadWhatTheyHoldAndKeepTheDefaultsOfTheRest) {
    // Version 10, form 3: a picking cart; no pattern, division or alpha.
    {
        const std::vector<uint8_t> v10 = SourceRecord(3, [](CArchive& ar) {
            ar << int32_t(10) << int32_t(0);
            WriteTexts(ar, {});
            ar << int32_t(0) << int32_t(0) << int32_t(0) << int32_t(1) << CString("");
            WriteTexts(ar, {});
            ar << int32_t(0);
        });
        CGLOriconSource read;
        CArchive in(v10);
        in.SetObjectSchema(2);
        read.Serialize(in);
        EXPECT_TRUE(in.IsAtEnd());
        EXPECT_EQ(read.GetForm(), CGLOriconSource::FORM_PICKING_CART);
        EXPECT_EQ(read.GetOriconShowPendingInRed(), 1);
        EXPECT_EQ(read.GetColumnDivision(), 24);
        EXPECT_EQ(read.GetOriconAlpha(), 1.0f);
        EXPECT_EQ(read.GetPickingPattern(), nullptr);
    }
    // Version 8: the old elapsed time and interval after the version; version 5 its old area text.
    {
        const std::vector<uint8_t> v8 = SourceRecord(0, [](CArchive& ar) {
            ar << int32_t(8) << 0.75f << 4.0f << int32_t(1);
            WriteTexts(ar, {"B1", "1", "S1"});
            ar << int32_t(1) << int32_t(0) << int32_t(1) << int32_t(1) << CString("CUR");
            WriteTexts(ar, {});
        });
        CGLOriconSource read;
        CArchive in(v8);
        in.SetObjectSchema(2);
        read.Serialize(in);
        EXPECT_TRUE(in.IsAtEnd());
        EXPECT_EQ(read.GetElapsed(), 0.75f);
        EXPECT_EQ(read.GetPartInterval(), 4.0f);
        EXPECT_EQ(read.GetHoldTimeWhileRefused(), 1);
        EXPECT_EQ(read.GetBatchEntries().GetCount(), 3);
        EXPECT_EQ(read.GetCurrentBatchFile(), CString("CUR"));
        EXPECT_EQ(read.GetForm(), 0);
    }
    {
        const std::vector<uint8_t> v5 = SourceRecord(0, [](CArchive& ar) {
            ar << int32_t(5) << 0.5f << 2.0f << int32_t(0);
            WriteTexts(ar, {});
            ar << int32_t(1) << CString("OLD-AREA") << int32_t(1);
        });
        CGLOriconSource read;
        CArchive in(v5);
        in.SetObjectSchema(2);
        read.Serialize(in);
        EXPECT_TRUE(in.IsAtEnd());
        EXPECT_EQ(read.GetLocationText(), CString("OLD-AREA"));
        EXPECT_EQ(read.GetDoubleSide(), 1);
        EXPECT_EQ(read.GetOriconShowMarkInBlue(), 0);
    }
    // Class schema 1: nothing of this class follows the base parts.
    {
        const std::vector<uint8_t> s1 = SourceRecord(3, [](CArchive&) {});
        CGLOriconSource read;
        CArchive in(s1);
        in.SetObjectSchema(1);
        read.Serialize(in);
        EXPECT_TRUE(in.IsAtEnd());
        EXPECT_EQ(read.GetForm(), 3);
        EXPECT_EQ(read.GetHoldTimeWhileRefused(), 0);
        EXPECT_EQ(read.GetBatchOperation(), 0);
        EXPECT_TRUE(read.GetBatchEntries().IsEmpty());
        EXPECT_EQ(read.GetColumnDivision(), 24);
        EXPECT_EQ(read.GetOriconAlpha(), 1.0f);
    }
}

TEST_F(OriconSourceTest, AModelWithTheSourceSavesAndOpensWithItsBatch) {
    source->SetBatchOperation(1);
    source->SetArea("A1");
    source->SetColumnDivision(10);
    SetBatch({"B1", "0110", "S1"});
    HoldRepeatingPattern();
    const std::vector<uint8_t> saved = doc.SaveToBytes();
    CKorvexDoc back;
    ASSERT_TRUE(back.LoadFromBytes(saved)) << back.GetLoadError().c_str();
    auto* copy = DynamicDownCast<CGLOriconSource>(back.FindElementByName("ORICON_SOURCE_00001"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetBatchOperation(), 1);
    EXPECT_EQ(copy->GetLocationText(), CString("A1"));
    EXPECT_EQ(copy->GetColumnDivision(), 10);
    EXPECT_EQ(Texts(copy->GetBatchEntries()), (std::vector<std::string>{"B1", "0110", "S1"}));
    ASSERT_NE(copy->GetPickingPattern(), nullptr);
    ASSERT_NE(copy->GetNextDevice(), nullptr);
    EXPECT_EQ(copy->GetNextDevice()->GetName(), CString("NEXT"));
    EXPECT_EQ(back.SaveToBytes(), saved);
}

// ---- Settings-file defaults and the add command ---------------------------------------------------

TEST_F(OriconSourceTest, DefaultsComeFromTheOriconSectionUnlessCtrlIsHeld) {
    ui.SetKeyHeld(UiKey::Control, false);
    const auto value = [](const char* key) { return fw::ReadProfileString(SettingsFile(), "OriconSource", key, ""); };
    {
        CGLOriconSource made;
        for (const char* key : {"PartInterval", "BatchOperation", "Length", "Height", "Width", "Color_1_Red",
                                "Color_1_Green", "Color_1_Blue", "Color_2_Red", "Color_2_Green", "Color_2_Blue",
                                "Form_1", "DrawChildOricon"})
            EXPECT_FALSE(value(key).IsEmpty()) << key;
        EXPECT_TRUE(value("Color_3_Red").IsEmpty());
        EXPECT_EQ(value("Length"), CString("0.600000"));
        EXPECT_EQ(value("Color_2_Red"), CString("63"));
        EXPECT_EQ(value("BatchOperation"), CString("FALSE"));
        EXPECT_EQ(value("Form_1"), CString("1"));
    }
    ASSERT_TRUE(fw::WriteProfileString(SettingsFile(), "OriconSource", "Form_1", "6"));
    ASSERT_TRUE(fw::WriteProfileString(SettingsFile(), "OriconSource", "BatchOperation", "TRUE"));
    ASSERT_TRUE(fw::WriteProfileString(SettingsFile(), "OriconSource", "PartInterval", "2.5"));
    ASSERT_TRUE(fw::WriteProfileString(SettingsFile(), "PalletOfBaraSource", "Length", "3"));
    CGLOriconSource read;
    EXPECT_EQ(read.GetForm(), CGLOriconSource::FORM_PICKING_CART);
    EXPECT_EQ(read.GetBatchOperation(), 1);
    EXPECT_EQ(read.GetPartInterval(), 2.5f);
    EXPECT_FLOAT_EQ(read.GetLength(), 0.6f);  // the section of its own decides

    ui.SetKeyHeld(UiKey::Control, true);
    CGLOriconSource plain;
    EXPECT_EQ(plain.GetForm(), 0);
    EXPECT_EQ(plain.GetBatchOperation(), 0);
    EXPECT_EQ(plain.GetPartInterval(), 1.0f);
}

TEST_F(OriconSourceTest, TheAddCommandPlacesASourceWhereTheUserClicks) {
    CCommandTable commands;
    doc.AddDocumentCommands(commands);
    EXPECT_TRUE(commands.Update(33190).m_bEnabled);
    commands.Execute(33190);
    doc.OnPlacementClick();
    auto* placed = DynamicDownCast<CGLOriconSource>(static_cast<CGLElement*>(doc.GetModelList().GetTail()));
    ASSERT_NE(placed, nullptr);
    EXPECT_NE(placed, source);
    EXPECT_EQ(placed->GetName(), CString("ORICON_SOURCE_00003"));
    EXPECT_FLOAT_EQ(placed->GetLength(), 0.6f);
    EXPECT_FLOAT_EQ(placed->GetWidth(), 0.5f);
    EXPECT_FLOAT_EQ(placed->GetHeight(), 0.4f);
    EXPECT_FLOAT_EQ(placed->GetColor2Red(), 0.25f);
    EXPECT_FLOAT_EQ(placed->GetDrawValue1(), 0.0f);
    EXPECT_FLOAT_EQ(placed->GetDrawValue2(), 0.2f);
    EXPECT_EQ(placed->GetColumnDivision(), 24);
}

} // namespace
