// The pallet source: when a pallet is due (interval, time window, count limit), a refused pallet
// offered again with its generation record, batch IDs repeated by the picking pattern, and the
// record with its file paths relative to the model's folder; order lines from a linked order
// scheduler, and batches started, queued and finished by batch files.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/DocTestSupport.h"
#include "common/ModelFileBytes.h"
#include "common/OutsideSettingsChange.h"
#include "common/ScratchDir.h"
#include "core/ConnectElements.h"
#include "core/ProfileDefaults.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/sources/GLPalletOfBaraSource.h"
#include "devices/loads/sources/GLPalletSource.h"
#include "fw/Archive.h"
#include "logic/batch/GLBatchOperator.h"
#include "logic/batch/GLBatchOperatorInfo.h"
#include "logic/jobs/GLOrderScheduler.h"
#include "logic/picking/PickingPatternInfo.h"
#include "wms/OrderData.h"
#include "wms/OrderFileDB.h"
#include "wms/OrderInfo.h"
#include "wms/OrderSection.h"
#include "wms/ProductMaster.h"
#include "wms/ProductMasterDB.h"

namespace {

// The next device: takes what it is offered unless told to refuse, and notes each load it took
// with the whole run seconds of the moment.
class Receiver : public CGLElement {
public:
    bool refuse = false;
    float space = 100.0f;
    std::vector<CGLElement*> taken;
    std::vector<int> seconds;

    float GetEntrySpace(CGLElement*, CGLElement*) override { return space; }
    BOOL AcceptLoad(CGLElement* load) override {
        if (refuse) return 0;
        taken.push_back(load);
        CKorvexDoc* doc = GetDocument();
        double days = doc->GetSimulationTime().m_dt - doc->GetStartDateTime().m_dt;
        seconds.push_back(int(days * 86400.0 + 1e-5));
        load->SetParent(this);
        return 1;
    }
};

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
        doc.SetRunningNumber(2);
        source->SetNextDevice(next);
        source->Reset();
    }
    void Steps(int n, float dt) {
        for (int i = 0; i < n; ++i) source->UpdateStep(dt, FALSE, nullptr);
    }
    // A batch operator "BATCH" linked to the source both ways, as the planner links them.
    CGLBatchOperator* LinkBatchOperator() {
        auto* op = new CGLBatchOperator;
        doc.AddElement(op, TRUE);
        op->SetDeviceNameEx("BATCH", FALSE);
        op->AddControlLink1("ControlConnect2", source);
        source->AddControlLink2("ControlConnect2", op);
        return op;
    }
    // Runs the document's clock in fixed steps of one second.
    void RunSeconds(int seconds) {
        doc.OnFixedInterval();
        doc.SetFixedStep(1.0);
        if (!doc.IsRunning()) doc.OnStartStop();
        for (int i = 0; i < seconds; ++i) doc.Tick(0.0);
    }
    // Written where the model looks for it (the data folder while it is not saved).
    void WriteText(const char* path, const std::string& text) { WriteModelFile(&doc, path, text); }
};

// The source gives its pallets their own size, colours, form and limit; the rest comes from the
// pallet defaults in the settings file as they read when the pallet is made: whatever changed
// them since the last pallet (written through the profile calls, by another program, a key set
// to -1, another settings file) is taken by the next pallet and the ones after it.
TEST_F(PalletSourceTest, EachPalletTakesThePalletDefaultsAsTheSettingsFileReadsWhenItIsMade) {
    const std::string path = scratch.file("Vemo.ini");
    const std::string other = scratch.file("Other.ini");
    const CString previous = GetDefaultParametersPath();
    SetDefaultParametersPath(CString(path.c_str()));
    doc.RemoveElement(source->CreateCartLoad(), 1);  // writes the pallet defaults into the new file
    struct Case {
        const char* what;
        std::function<void()> change;
        float childLength;
        float childWidth;
    };
    const Case cases[] = {
        {"nothing", [] {}, 0.3f, 0.3f},
        {"a child length written",
         [&] { fw::WriteProfileString(path.c_str(), "Pallet", "ChildLength", "0.45"); }, 0.45f, 0.3f},
        {"a child width written by another program",
         [&] {
             std::string text = ReadBytes(path);
             const size_t at = text.find("ChildWidth=0.300000");
             ASSERT_NE(at, std::string::npos);
             text.replace(at, 19, "ChildWidth=0.700000");
             ASSERT_TRUE(ReplaceSettingsFromOutside(path, text));
         },
         0.45f, 0.7f},
        {"the child length set to -1", [&] { fw::WriteProfileString(path.c_str(), "Pallet", "ChildLength", "-1"); },
         0.3f, 0.7f},
        {"another settings file",
         [&] {
             fw::WriteProfileString(other.c_str(), "Pallet", "ChildLength", "0.9");
             SetDefaultParametersPath(CString(other.c_str()));
         },
         0.9f, 0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        for (int i = 0; i < 3; ++i) {
            auto* pallet = static_cast<CGLPallet*>(source->CreateCartLoad());
            EXPECT_FLOAT_EQ(pallet->GetChildLength(), c.childLength) << i;
            EXPECT_FLOAT_EQ(pallet->GetChildWidth(), c.childWidth) << i;
            EXPECT_FLOAT_EQ(pallet->GetLength(), source->GetPalletLength()) << i;
            doc.RemoveElement(pallet, 1);
        }
    }
    SetDefaultParametersPath(previous);
}

// The pallets made while the settings file reads the same take the defaults as a note of the
// first one's read, leaving out what the source sets itself: each is saved byte for byte as the
// first one, made by reading the file, with every key of the file unlike the built-in values.
TEST_F(PalletSourceTest, PalletsMadeFromTheKeptDefaultsAreTheOneMadeByReadingTheFile) {
    const std::string path = scratch.file("Vemo.ini");
    const CString previous = GetDefaultParametersPath();
    WriteText(path.c_str(),
              "[Pallet]\nLimit=TRUE\nLength=1.7\nHeight=0.4\nWidth=1.3\nChildLength=0.55\nChildHeight=0.35\n"
              "ChildWidth=0.45\nColor_1_Red=10\nColor_1_Green=20\nColor_1_Blue=30\nColor_2_Red=40\n"
              "Color_2_Green=50\nColor_2_Blue=60\nForm_1=3\n");
    const std::string written = ReadBytes(path);
    SetDefaultParametersPath(CString(path.c_str()));
    source->SetMaxLoadCount(7);
    source->SetPalletLength(1.1f);
    // Each pallet takes the same name and number.
    auto record = [&](CGLElement* pallet) {
        doc.SetRunningNumber(2);
        CArchive out;
        pallet->Serialize(out);
        doc.RemoveElement(pallet, 1);
        return out.GetBuffer();
    };
    const auto first = record(source->CreateCartLoad());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(record(source->CreateCartLoad()), first) << i;
    EXPECT_EQ(ReadBytes(path), written);  // every key was there: nothing written back
    SetDefaultParametersPath(previous);
}

TEST_F(PalletSourceTest, APalletIsDueOnlyWhenTheAccumulatedTimePassesTheInterval) {
    source->SetInterval(1.0f);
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
    Steps(3, 0.0f);
    EXPECT_EQ(next->taken.size(), 3u);
}

TEST_F(PalletSourceTest, PalletsAppearOnlyInsideTheTimeWindow) {
    source->SetInterval(0.5f);
    source->SetGenerationStartTimeFlag(1);
    source->SetGenerationStartTime(10.0f);
    source->SetGenerationEndTimeFlag(1);
    source->SetGenerationEndTime(20.0f);
    RunSeconds(30);
    ASSERT_FALSE(next->seconds.empty());
    EXPECT_EQ(next->seconds.front(), 10);
    EXPECT_EQ(next->seconds.back(), 19);
    for (int t : next->seconds) EXPECT_TRUE(t >= 10 && t <= 19) << t;
}

TEST_F(PalletSourceTest, TheCountLimitStopsGenerationUnlessADistributionFileTimesIt) {
    source->SetGenerationLimitCountFlag(1);
    source->SetGenerationLimitCount(3);
    Steps(20, 1.5f);
    EXPECT_EQ(next->taken.size(), 3u);
    EXPECT_EQ(source->GetCurrentGenerationCount(), 3);

    // A band from the run's start to an hour later with 3600 pallets: one a second.
    WriteText("Distribution.dat", "00:00:00,01:00:00,3600\n");
    source->Reset();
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
    Steps(3, 0.6f);
    CGLPallet* pending = source->GetPendingLoad();
    ASSERT_NE(pending, nullptr);
    const CString name = pending->GetName();
    const int number = pending->GetElementNumber();
    EXPECT_TRUE(next->taken.empty());
    EXPECT_FALSE(doc.GetModelList().Find(pending));
    EXPECT_EQ(source->GetCurrentGenerationCount(), 0);
    Steps(4, 0.6f);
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
    EXPECT_EQ(next->taken[1]->GetBarcode(), CString("P002"));
    EXPECT_EQ(next->taken[1]->GetDestination(), CString("GATE2"));
}

TEST_F(PalletSourceTest, NoRoomKeepsThePalletPendingAndModeOneStopsTheClock) {
    next->space = 0.5f;
    source->SetAddBoxInterval(1);
    Steps(3, 0.4f);
    ASSERT_NE(source->GetPendingLoad(), nullptr);
    const float held = source->GetElapsed();
    Steps(5, 0.4f);
    EXPECT_EQ(source->GetElapsed(), held);
    next->space = 100.0f;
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
    Steps(3, 1.5f);
    EXPECT_TRUE(next->taken.empty());  // no IDs, nothing made

    auto* pattern = new CPickingPatternInfo;
    pattern->SetRepeatFlag(1);
    source->SetPickingPattern(pattern);
    for (const char* id : {"A", "B", "C"}) source->GetIDQueue().AddTail(id);
    Steps(6, 1.5f);
    std::string barcodes;
    for (CGLElement* p : next->taken) barcodes += std::string(p->GetBarcode().c_str());
    EXPECT_EQ(barcodes, "ABCABC");
}

TEST_F(PalletSourceTest, TheRecordRoundTripsWithPathsRelativeToTheModel) {
    source->SetInterval(10.0f);
    source->SetGenerationLimitCount(7);
    source->SetGenerationFileName(CString(scratch.file("data/Gen.dat").c_str()));
    source->SetJobArea("A1");
    ASSERT_TRUE(doc.OnSaveDocument(CString(scratch.file("m.emu").c_str())));

    std::vector<uint8_t> bytes;
    ASSERT_TRUE(fw::ReadFileBytes(scratch.file("m.emu"), bytes));
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_NE(text.find("data\\Gen.dat"), std::string::npos);
    EXPECT_EQ(text.find(scratch.file("data/Gen.dat")), std::string::npos);

    CKorvexDoc back;
    ASSERT_TRUE(back.OnOpenDocument(CString(scratch.file("m.emu").c_str())));
    auto* copy = DynamicDownCast<CGLPalletSource>(back.FindElementByName("PALLET_SOURCE_00001"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetInterval(), 10.0f);
    EXPECT_EQ(copy->GetLocationName(), CString("A1"));
    EXPECT_EQ(std::string(copy->GetGenerationFileName().c_str()), scratch.file("data/Gen.dat"));
}

// The file paths of a model read are looked up on disk when first used, against the folder of the
// model they were read from: a file made after the model was read, under a name of other case, is
// found as it is then; saved elsewhere before any use, the paths still name the files beside the
// model they came from.
TEST_F(PalletSourceTest, PathsReadFromAModelAreLookedUpWhenFirstUsed) {
    std::filesystem::create_directories(scratch.file("data"));
    std::filesystem::create_directories(scratch.file("elsewhere"));
    source->SetGenerationFileName(CString(scratch.file("data/Gen.dat").c_str()));
    source->SetBarcodeFileName(CString(scratch.file("data/Codes.dat").c_str()));
    ASSERT_TRUE(doc.OnSaveDocument(CString(scratch.file("m.emu").c_str())));

    CKorvexDoc back;
    ASSERT_TRUE(back.OnOpenDocument(CString(scratch.file("m.emu").c_str())));
    auto* read = DynamicDownCast<CGLPalletSource>(back.FindElementByName("PALLET_SOURCE_00001"));
    ASSERT_NE(read, nullptr);
    WriteText(scratch.file("data/GEN.DAT").c_str(), "1,1,1,P001,0,GATE1,0,\r\n");
    EXPECT_EQ(std::string(read->GetGenerationFileName().c_str()), scratch.file("data/GEN.DAT"));
    EXPECT_EQ(std::string(read->GetBarcodeFileName().c_str()), scratch.file("data/Codes.dat"));

    CKorvexDoc unused;
    ASSERT_TRUE(unused.OnOpenDocument(CString(scratch.file("m.emu").c_str())));
    ASSERT_TRUE(unused.OnSaveDocument(CString(scratch.file("elsewhere/m.emu").c_str())));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(fw::ReadFileBytes(scratch.file("elsewhere/m.emu"), bytes));
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_NE(text.find("..\\data\\GEN.DAT"), std::string::npos);
    EXPECT_NE(text.find("..\\data\\Codes.dat"), std::string::npos);
    CKorvexDoc moved;
    ASSERT_TRUE(moved.OnOpenDocument(CString(scratch.file("elsewhere/m.emu").c_str())));
    auto* again = DynamicDownCast<CGLPalletSource>(moved.FindElementByName("PALLET_SOURCE_00001"));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(std::string(again->GetGenerationFileName().c_str()), scratch.file("data/GEN.DAT"));
    EXPECT_EQ(std::string(again->GetBarcodeFileName().c_str()), scratch.file("data/Codes.dat"));
}

} // namespace

namespace {

// An order scheduler that notes how many pallets the next device had taken at each notice.
class CountingScheduler : public CGLOrderScheduler {
public:
    Receiver* next = nullptr;
    std::vector<size_t> notices;
    void OnSourceFinished(CGLElement*) override { notices.push_back(next->taken.size()); }
};

COrderData* OrderLine(const char* product, int style, const char* barcode) {
    auto* line = new COrderData;
    line->SetProductID(product);
    line->SetStyle(style);
    line->SetBarCode(barcode);
    line->SetDestination(CString("D-") + barcode);
    line->SetAssortCode("S");
    line->SetTraceCode("T");
    line->SetOption("O");
    line->SetRoute("R");
    return line;
}

// A section for the device with the kind, holding one order list per entry of lists.
COrderSection* Section(const char* device, const char* kubun,
                       std::vector<std::pair<const char*, std::vector<COrderData*>>> lists) {
    auto* section = new COrderSection("", "", "SCHEDULER", device, kubun);
    for (auto& [id, lines] : lists) {
        auto* list = new CObList;
        for (COrderData* line : lines) list->AddTail(line);
        section->AddOrderList(id, list);
    }
    return section;
}

std::vector<std::string> Texts(CObject* line) {
    std::vector<std::string> texts;
    const CStringArray& a = static_cast<COrderLine*>(line)->m_texts;
    for (int i = 0; i < a.GetSize(); ++i) texts.emplace_back(a.GetAt(i).c_str());
    return texts;
}

} // namespace

TEST_F(PalletSourceTest, OrderLinesGoToThePalletsAndEachFinishedOrderIsReported) {
    const char* me = "PALLET_SOURCE_00001";
    auto* o1 = new COrderInfo("O1", "shipment", "", "01");
    o1->m_listDeviceOutOrder.AddTail(Section(me, "01", {{"L1", {OrderLine("P1", 1, "B1"), OrderLine("P9", 0, "B2")}}}));
    o1->m_listDeviceOutOrder.AddTail(Section(me, "03", {{"LX", {OrderLine("P1", 0, "NOT-MINE")}}}));
    o1->m_listPicking.AddTail(Section("OTHER", "01", {{"LY", {OrderLine("P1", 0, "NOT-MINE")}}}));
    auto* o2 = new COrderInfo("O2", "shipment", "", "01");
    o2->m_listDeviceGenerate.AddTail(
        Section(me, "01", {{"L2", {OrderLine("P1", 2, "B3")}}, {"L3", {OrderLine("P1", 7, "B4")}}}));
    ASSERT_TRUE(doc.GetOrderFileDB()->AddOrderInfo("orders\\O1.xml", o1));
    ASSERT_TRUE(doc.GetOrderFileDB()->AddOrderInfo("orders\\O2.xml", o2));
    auto* product = new CProductMaster;
    product->SetUnitDimensions(1, 1.2f, 0.8f, 0.6f);
    product->SetUnitColor(1, 0.5f, 0.25f, 0.125f);
    ASSERT_TRUE(doc.GetProductMasterDB()->AddProductMaster("P1", product));

    auto* scheduler = new CountingScheduler;
    scheduler->next = next;
    doc.AddElement(scheduler, TRUE);
    scheduler->SetDeviceNameEx("SCHEDULER", FALSE);
    scheduler->AddControlLink1("ControlConnect1", source);
    source->AddControlLink2("ControlConnect1", scheduler);

    Steps(3, 1.5f);
    EXPECT_TRUE(next->taken.empty());  // no order handed over yet
    EXPECT_EQ(source->ReadDataFile("orders\\unknown.xml"), 1);
    EXPECT_TRUE(source->GetOrderRecords().IsEmpty());
    EXPECT_EQ(source->ReadDataFile("orders\\O1.xml"), 1);
    EXPECT_EQ(source->ReadDataFile("orders\\O2.xml"), 1);
    ASSERT_EQ(source->GetOrderRecords().GetCount(), 4);
    EXPECT_EQ(Texts(source->GetOrderRecords().GetHead()),
              (std::vector<std::string>{"O1", "L1", "B1", "D-B1", "S", "T", "O", "R", "P1", "inner"}));
    EXPECT_EQ(Texts(source->GetOrderRecords().GetTail()),
              (std::vector<std::string>{"O2", "L3", "B4", "D-B4", "S", "T", "O", "R", "P1", "outer"}));

    Steps(8, 1.5f);
    ASSERT_EQ(next->taken.size(), 4u);  // one pallet per line, then nothing
    EXPECT_EQ(scheduler->notices, (std::vector<size_t>{2, 4}));
    EXPECT_TRUE(source->GetOrderRecords().IsEmpty());

    std::string barcodes;
    for (CGLElement* p : next->taken) barcodes += std::string(p->GetBarcode().c_str()) + " ";
    EXPECT_EQ(barcodes, "B1 B2 B3 B4 ");
    CGLPallet* first = static_cast<CGLPallet*>(next->taken[0]);
    EXPECT_EQ(first->GetSequenceId(), "O1");
    EXPECT_EQ(first->GetDestination(), "D-B1");
    EXPECT_FLOAT_EQ(first->GetLength(), 1.2f);
    EXPECT_FLOAT_EQ(first->GetHeight(), 0.6f);
    EXPECT_FLOAT_EQ(first->GetColor1Green(), 0.25f);
    // A product the master does not hold leaves the size alone but still gives every text.
    CGLPallet* second = static_cast<CGLPallet*>(next->taken[1]);
    EXPECT_FLOAT_EQ(second->GetLength(), 1.0f);
    EXPECT_EQ(second->GetDestination(), "D-B2");
    EXPECT_EQ(second->GetShiwakeCode(), "S");
    EXPECT_EQ(second->GetTraceCode(), "T;");  // a pallet lists its trace codes
    EXPECT_EQ(second->GetBunkiCode(), "O");
    EXPECT_EQ(second->GetRouteText(), "R");
}

// A model saved while the source works off an order keeps the lines not yet made: the record stays
// version 24, byte for byte as without lines, and the lines go into the block at the file's end.
TEST_F(PalletSourceTest, OrderLinesInHandAreKeptInTheModel) {
    auto* o1 = new COrderInfo("O1", "shipment", "", "01");
    o1->m_listDeviceOutOrder.AddTail(Section("PALLET_SOURCE_00001", "01",
                                             {{"L1", {OrderLine("P1", 1, "B1"), OrderLine("P9", 0, "B2"),
                                                      OrderLine("P9", 0, "B3")}}}));
    ASSERT_TRUE(doc.GetOrderFileDB()->AddOrderInfo("orders\\O1.xml", o1));
    auto* scheduler = new CGLOrderScheduler;
    doc.AddElement(scheduler, TRUE);
    scheduler->SetDeviceNameEx("SCHEDULER", FALSE);
    scheduler->AddControlLink1("ControlConnect1", source);
    source->AddControlLink2("ControlConnect1", scheduler);

    auto record = [this] {
        CArchive ar;
        source->Serialize(ar);
        return ar.TakeBuffer();
    };
    const std::vector<uint8_t> without = doc.SaveToBytes();
    const std::vector<uint8_t> plainRecord = record();
    ASSERT_EQ(source->ReadDataFile("orders\\O1.xml"), 1);
    const std::vector<uint8_t> linesRecord = record();
    EXPECT_EQ(linesRecord, plainRecord);
    Steps(1, 1.5f);
    ASSERT_EQ(next->taken.size(), 1u);
    const std::vector<uint8_t> with = doc.SaveToBytes();

    CKorvexDoc back;
    ASSERT_TRUE(back.LoadFromBytes(with)) << back.GetLoadError().c_str();
    auto* copy = DynamicDownCast<CGLPalletSource>(back.FindElementByName("PALLET_SOURCE_00001"));
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->GetOrderRecords().GetCount(), 2);
    EXPECT_EQ(Texts(copy->GetOrderRecords().GetHead()),
              (std::vector<std::string>{"O1", "L1", "B2", "D-B2", "S", "T", "O", "R", "P9", "bara"}));
    EXPECT_EQ(back.SaveToBytes(), with);
    auto* receiver = new Receiver;
    back.AddElement(receiver, TRUE);
    copy->SetNextDevice(receiver);
    for (int i = 0; i < 4; ++i) copy->UpdateStep(1.5f, FALSE, nullptr);
    std::string barcodes;
    for (CGLElement* p : receiver->taken) barcodes += std::string(p->GetBarcode().c_str()) + " ";
    EXPECT_EQ(barcodes, "B2 B3 ");
    EXPECT_TRUE(copy->GetOrderRecords().IsEmpty());

    // A version-24 record read over a source with lines leaves it none.
    CKorvexDoc plain;
    ASSERT_TRUE(plain.LoadFromBytes(without)) << plain.GetLoadError().c_str();
    auto* none = DynamicDownCast<CGLPalletSource>(plain.FindElementByName("PALLET_SOURCE_00001"));
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(none->GetOrderRecords().IsEmpty());
    EXPECT_EQ(plain.SaveToBytes(), without);
}

TEST_F(PalletSourceTest, AnOrderReadFromAFileIsReadLikeOneEnteredByHand) {
    // Order O1 of the test above as a file: its "01" section for this source and one of kind "03".
    std::filesystem::create_directory(scratch.path() / "orders");
    std::ofstream(scratch.file("orders/O1.xml"))
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<KWTZ-VemoMivra-OrderFile><GeneralInfo Version=\"1\"/>"
           "<OrderFileInfo ID=\"O1\" Purpose=\"shipment\" ProcessCode=\"01\"/>"
           "<Device-OutOrderSection><OrderInfo OrderMasterDevice=\"SCHEDULER\" OrderSubDevice=\"PALLET_SOURCE_00001\" "
           "OrderKubun=\"01\"/><OrderList ID=\"L1\">"
           "<Order ProductID=\"P1\" Style=\"inner\" BarCode=\"B1\" Destination=\"D-B1\" AssortCode=\"S\" "
           "TraceCode=\"T\" Option=\"O\" Route=\"R\"/>"
           "<Order ProductID=\"P9\" BarCode=\"B2\" Destination=\"D-B2\" AssortCode=\"S\" TraceCode=\"T\" "
           "Option=\"O\" Route=\"R\"/></OrderList></Device-OutOrderSection>"
           "<Device-OutOrderSection><OrderInfo OrderMasterDevice=\"SCHEDULER\" OrderSubDevice=\"PALLET_SOURCE_00001\" "
           "OrderKubun=\"03\"/><OrderList ID=\"LX\"><Order ProductID=\"P1\" BarCode=\"NOT-MINE\"/></OrderList>"
           "</Device-OutOrderSection></KWTZ-VemoMivra-OrderFile>\n";
    // Loaded under the scheduler's "/" path, asked for with its "\" path.
    const std::string folder = scratch.path().string();
    ASSERT_TRUE(doc.GetOrderFileDB()->LoadOrderFile((folder + "/orders/O1.xml").c_str()));
    EXPECT_EQ(source->ReadDataFile((folder + "\\orders\\O1.xml").c_str()), 1);
    ASSERT_EQ(source->GetOrderRecords().GetCount(), 2);
    EXPECT_EQ(Texts(source->GetOrderRecords().GetHead()),
              (std::vector<std::string>{"O1", "L1", "B1", "D-B1", "S", "T", "O", "R", "P1", "inner"}));
    const std::vector<std::string> tail = Texts(source->GetOrderRecords().GetTail());
    ASSERT_EQ(tail.size(), 10u);
    EXPECT_EQ(std::vector<std::string>(tail.begin(), tail.begin() + 9),
              (std::vector<std::string>{"O1", "L1", "B2", "D-B2", "S", "T", "O", "R", "P9"}));
}

TEST_F(PalletSourceTest, BatchFilesAreFilteredStartedQueuedAndTakenUpWhenTheFirstEnds) {
    // The files it names without a folder are counted from the scratch folder, made current.
    std::filesystem::current_path(scratch.path());
    std::filesystem::create_directory("batches");
    WriteText("batches/EA1AR0102.csv", "P1,x\nP2,y\nP1,z\n");
    WriteText("batches/EB2AR0102.csv", "Q1,a\n");
    const CString first = "batches\\EA1AR0102.csv", second = "batches\\EB2AR0102.csv";
    auto* op = LinkBatchOperator();
    auto* entry = new CGLBatchOperatorInfo(second, "B2", "AR", "01", "02");
    entry->m_nStatus = CGLBatchOperatorInfo::kWaiting;
    op->AddBatch(entry);
    source->SetBatchMode(1);

    source->SetJobArea("XX");
    EXPECT_EQ(source->ParseCommandCode("A1", first, "01", "02"), 0);  // another working area
    source->SetJobArea("nn");
    EXPECT_EQ(source->ParseCommandCode("", "batches\\batch.csv", "", ""), 0);  // not a batch title
    EXPECT_EQ(source->GetCurrentBatch(), "");

    EXPECT_EQ(source->ParseCommandCode("A1", first, "01", "02"), 1);
    EXPECT_EQ(source->GetCurrentBatch(), first);
    EXPECT_EQ(source->ParseCommandCode("B2", second, "01", "02"), 0);  // queued while one is under way
    ASSERT_EQ(source->GetQueuedBatches().GetCount(), 1);

    Steps(4, 1.5f);
    std::string barcodes;
    for (CGLElement* p : next->taken) barcodes += std::string(p->GetBarcode().c_str()) + " ";
    EXPECT_EQ(barcodes, "P1 P2 ");  // one pallet per key, then the batch waits

    source->OnMessageHook(second);  // not the batch under way: nothing happens
    EXPECT_EQ(source->GetCurrentBatch(), first);
    source->OnMessageHook(first);
    EXPECT_EQ(source->GetCurrentBatch(), second);
    EXPECT_TRUE(source->GetQueuedBatches().IsEmpty());
    EXPECT_EQ(entry->m_nStatus, CGLBatchOperatorInfo::kRunning);
    Steps(2, 1.5f);
    ASSERT_EQ(next->taken.size(), 3u);
    EXPECT_EQ(next->taken[2]->GetBarcode(), "Q1");

    DisconnectBothWays(op, source);
    EXPECT_FALSE(source->IsBatchOperatorLinked());
}

TEST_F(PalletSourceTest, ABatchInModeZeroRunsTheGenerationFileNamedAfterIt) {
    // The files it names without a folder are counted from the scratch folder, made current.
    std::filesystem::current_path(scratch.path());
    std::filesystem::create_directory("batches");
    WriteText("batches/GA1AR0102.csv", "1,1,1,G1,00:00:00\n1,1,2,G2,00:00:00\n");
    WriteText("batches/GB2AR0102.csv", "1,1,1,H1,00:00:00\n");
    auto* op = new CGLBatchOperator;
    doc.AddElement(op, TRUE);
    op->AddControlLink1("ControlConnect2", source);
    source->AddControlLink2("ControlConnect2", op);
    Steps(3, 1.5f);
    EXPECT_TRUE(next->taken.empty());  // no batch under way

    ASSERT_EQ(source->ParseCommandCode("A1", "batches\\EA1AR0102.csv", "01", "02"), 1);
    EXPECT_EQ(source->GetGenerationFile(), 1);
    EXPECT_EQ(source->GetGenerationFileName(), "batches\\GA1AR0102.csv");
    ASSERT_EQ(source->ParseCommandCode("B2", "batches\\EB2AR0102.csv", "01", "02"), 0);
    Steps(5, 1.5f);
    std::string barcodes;
    for (CGLElement* p : next->taken) barcodes += std::string(p->GetBarcode().c_str()) + " ";
    EXPECT_EQ(barcodes, "G1 G2 ");  // the file's end ends generation until the next batch

    source->OnMessageHook("batches\\EA1AR0102.csv");
    EXPECT_EQ(source->GetGenerationFileName(), "batches\\GB2AR0102.csv");
    Steps(3, 1.5f);
    ASSERT_EQ(next->taken.size(), 3u);
    EXPECT_EQ(next->taken[2]->GetBarcode(), "H1");  // the new file is read from its start
}

TEST_F(PalletSourceTest, ABatchUnderWayIsSavedAndResumedWithItsRecords) {
    std::filesystem::create_directory("batches");
    WriteText("batches/EA1AR0102.csv", "P1,x\nP2,y\nP1,z\nP3,w\n");
    const CString first = "batches\\EA1AR0102.csv";
    LinkBatchOperator();
    source->SetBatchMode(1);
    ASSERT_EQ(source->ParseCommandCode("A1", first, "01", "02"), 1);
    Steps(1, 1.5f);
    ASSERT_EQ(next->taken.size(), 1u);
    EXPECT_EQ(next->taken[0]->GetBarcode(), "P1");

    const std::vector<uint8_t> saved = doc.SaveToBytes();
    std::filesystem::remove_all("batches");  // the batch goes on from the model alone
    CKorvexDoc back;
    ASSERT_TRUE(back.LoadFromBytes(saved)) << back.GetLoadError().c_str();
    auto* copy = DynamicDownCast<CGLPalletSource>(back.FindElementByName("PALLET_SOURCE_00001"));
    ASSERT_NE(copy, nullptr);
    const CBatchFileReader& batch = copy->GetBatchFile();
    ASSERT_EQ(batch.GetRecordCount(), 4);
    ASSERT_EQ(batch.GetKeys().GetSize(), 3);
    EXPECT_EQ(batch.GetKeys().GetTail(), "P3");
    auto p1 = batch.GetRecords("P1");
    ASSERT_EQ(p1.size(), 2u);
    EXPECT_EQ((*p1[1])[1], "z");
    EXPECT_EQ(copy->GetCurrentBatch(), first);
    EXPECT_EQ(back.SaveToBytes(), saved);

    auto* receiver = new Receiver;
    back.AddElement(receiver, TRUE);
    copy->SetNextDevice(receiver);
    for (int i = 0; i < 4; ++i) copy->UpdateStep(1.5f, FALSE, nullptr);
    std::string barcodes;
    for (CGLElement* p : receiver->taken) barcodes += std::string(p->GetBarcode().c_str()) + " ";
    EXPECT_EQ(barcodes, "P2 P3 ");
}

// Trimmed fields, an empty line and a key with two records come back the same from the model.
TEST_F(PalletSourceTest, TheBatchFileReadIsKeptInTheModel) {
    // The files it names without a folder are counted from the scratch folder, made current.
    std::filesystem::current_path(scratch.path());
    std::filesystem::create_directory("batches");
    WriteText("batches/EA1AR0102.csv", "  S1 , 01-02-03-04 ,7\n\nS2,01-02-03-05,3\nS1,02-01-01-01,2\n");
    LinkBatchOperator();
    source->SetBatchMode(1);
    ASSERT_EQ(source->ParseCommandCode("A1", "batches\\EA1AR0102.csv", "01", "02"), 1);
    auto keysAndRecords = [](const CBatchFileReader& batch) {
        std::vector<std::string> out;
        for (const CString& key : batch.GetKeys()) {
            out.push_back(key.str() + ":");
            for (const CStringArray* record : batch.GetRecords(key)) {
                std::string row;
                for (const CString& field : *record) row += "[" + field.str() + "]";
                out.push_back(row);
            }
        }
        return out;
    };
    const std::vector<std::string> expected = {"S1:", "[S1][01-02-03-04][7]", "[S1][02-01-01-01][2]",
                                               "S2:", "[S2][01-02-03-05][3]"};
    EXPECT_EQ(keysAndRecords(source->GetBatchFile()), expected);

    const std::vector<uint8_t> saved = doc.SaveToBytes();
    CKorvexDoc back;
    ASSERT_TRUE(back.LoadFromBytes(saved)) << back.GetLoadError().c_str();
    auto* copy = DynamicDownCast<CGLPalletSource>(back.FindElementByName("PALLET_SOURCE_00001"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetBatchFile().GetRecordCount(), 3);
    EXPECT_EQ(keysAndRecords(copy->GetBatchFile()), expected);
    EXPECT_EQ(back.SaveToBytes(), saved);
}

TEST_F(PalletSourceTest, PlainBoxesKeepTheBoxColourAndSizedBoxesTakeTheBarcodeFile) {
    auto boxes = [](CGLElement* pallet) {
        std::vector<CGLElement*> out;
        for (CObject* o : *pallet->GetChildList()) out.push_back(static_cast<CGLElement*>(o));
        return out;
    };
    // Plain load-count boxes: the source's box size, the colour of a new box, also with the colour
    // columns of the barcode file on; the pallet carries the source's barcode.
    source->SetLoadCount(2);
    source->SetBarcodeFormatRGB(1);
    Steps(1, 1.5f);
    ASSERT_EQ(next->taken.size(), 1u);
    EXPECT_EQ(next->taken[0]->GetBarcode(), "barcode001");
    ASSERT_EQ(boxes(next->taken[0]).size(), 2u);
    for (CGLElement* box : boxes(next->taken[0])) {
        EXPECT_EQ(box->GetBarcode(), "UNKOWN");
        EXPECT_FLOAT_EQ(box->GetLength(), 0.3f);
        EXPECT_FLOAT_EQ(box->GetWidth(), 0.3f);
        EXPECT_FLOAT_EQ(box->GetHeight(), 0.2f);
        EXPECT_FLOAT_EQ(box->GetColor1Red(), 0.7f);
        EXPECT_FLOAT_EQ(box->GetColor1Green(), 0.8f);
        EXPECT_FLOAT_EQ(box->GetColor1Blue(), 0.0f);
    }

    // A generation record's load count and load barcode: sizes and colour from the barcode file;
    // without the colour columns the boxes keep the colour of a new box.
    for (int rgb : {1, 0}) {
        SCOPED_TRACE(rgb);
        WriteText("Generation.dat", "1,2,3,P001,00:00:00,GATE1,3,B01\n");
        WriteText("Barcode.dat", rgb ? "B01,0.5,0.6,0.7,0.1,0.2,0.3\n" : "B01,0.5,0.6,0.7\n");
        source->Reset();
        next->taken.clear();
        source->SetGenerationFile(1);
        source->SetBarcodeFile(1);
        source->SetBarcodeFormatRGB(rgb);
        Steps(1, 1.5f);
        ASSERT_EQ(next->taken.size(), 1u);
        EXPECT_EQ(next->taken[0]->GetBarcode(), "P001");
        EXPECT_EQ(next->taken[0]->GetDestination(), "GATE1");
        ASSERT_EQ(boxes(next->taken[0]).size(), 3u);
        CGLElement* box = boxes(next->taken[0])[2];
        EXPECT_EQ(box->GetBarcode(), "B01");
        EXPECT_FLOAT_EQ(box->GetLength(), 0.5f);
        EXPECT_FLOAT_EQ(box->GetHeight(), 0.6f);
        EXPECT_FLOAT_EQ(box->GetWidth(), 0.7f);
        EXPECT_FLOAT_EQ(box->GetColor1Red(), rgb ? 0.1f : 0.7f);
        EXPECT_FLOAT_EQ(box->GetColor1Blue(), rgb ? 0.3f : 0.0f);
    }
}

TEST_F(PalletSourceTest, RandomIntervalsAreHundredthStepsOfTheRange) {
    source->SetRandomGeneration(1);
    source->SetRandomGenerationMinTime(0.5f);
    source->SetRandomGenerationMaxTime(2.0f);
    std::vector<float> intervals;
    for (int i = 0; i < 200 && intervals.size() < 20; ++i) {
        const size_t before = next->taken.size();
        Steps(1, 0.5f);
        if (next->taken.size() > before) intervals.push_back(source->GetInterval());
    }
    ASSERT_EQ(intervals.size(), 20u);
    for (float interval : intervals) {
        const float k = (interval - 0.5f) / 0.015f;
        EXPECT_NEAR(k, std::round(k), 1e-3f) << interval;
        EXPECT_GE(interval, 0.5f);
        EXPECT_LT(interval, 2.0f);
    }
}

TEST_F(PalletSourceTest, InModeZeroTheWaitingTimeCountsTowardsTheNextPallet) {
    source->SetInterval(1.0f);
    source->SetAddBoxInterval(0);
    next->space = 0.5f;  // shorter than the pallet: no room for 5 s
    Steps(10, 0.5f);
    EXPECT_TRUE(next->taken.empty());
    ASSERT_NE(source->GetPendingLoad(), nullptr);
    EXPECT_FLOAT_EQ(source->GetElapsed(), 5.0f);  // the waiting time counts
    next->space = 100.0f;
    Steps(1, 0.5f);
    EXPECT_EQ(next->taken.size(), 1u);
    Steps(1, 0.5f);
    EXPECT_EQ(next->taken.size(), 2u);  // the next pallet follows at once
}
