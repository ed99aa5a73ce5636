// The pallet-of-loose-goods source: when a pallet leaves (the interval from the last acceptance,
// the room test, a refused pallet offered again), order lines from a linked order scheduler, the
// pallets handed out to workers with their pallet IDs, what a pallet takes from the source, the
// record with its old layouts, the settings-file defaults and the add command.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/DocTestSupport.h"
#include "common/ScratchDir.h"
#include "common/SettingsFile.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/sources/GLPalletIDManager.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "devices/loads/sources/GLPalletOfBaraSource.h"
#include "fw/Archive.h"
#include "fw/ProfileFile.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "logic/jobs/GLOrderScheduler.h"
#include "wms/OrderData.h"
#include "wms/OrderFileDB.h"
#include "wms/OrderInfo.h"
#include "wms/OrderSection.h"

namespace {

// The next device: room as set, takes what it is offered unless told to refuse, and counts the
// offers.
class Receiver : public CGLElement {
public:
    // While set, AcceptLoad returns 0 and leaves the load untouched, so the source still holds it
    // after the step.
    bool refuse = false;
    // The answer to every room query, whichever elements are passed in. The source compares it
    // with its own length, 1.0 by default, so 100 never holds a pallet back.
    float space = 100.0f;
    int offers = 0;
    // Accepted loads in order of arrival; the tests index it to match a pallet with its number or
    // order line.
    std::vector<CGLElement*> taken;

    float GetEntrySpace(CGLElement*, CGLElement*) override { return space; }
    BOOL AcceptLoad(CGLElement* load) override {
        // Counted before the refusal check, so a refused offer counts too. That lets a test tell
        // "offered and refused" from "not offered for lack of room".
        ++offers;
        if (refuse) return 0;
        taken.push_back(load);
        load->SetParent(this);
        return 1;
    }
};

// An order scheduler that notes how many pallets the next device had taken at each notice.
class CountingScheduler : public CGLOrderScheduler {
public:
    // Has to be set before the first notice, because OnSourceFinished reads it without a check.
    Receiver* next = nullptr;
    std::vector<size_t> notices;
    // Storing the size of the taken list, not just a count of calls, shows whether the notice
    // comes before or after the order's last pallet is handed over.
    void OnSourceFinished(CGLElement*) override { notices.push_back(next->taken.size()); }
};

class PalletOfBaraSourceTest : public ::testing::Test {
protected:
    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scope{ui};
    RecordingHost host;
    // Declared after the UI host, its scope and the recording host, so it is destroyed before them
    // and its elements never outlive what they may call.
    CKorvexDoc doc;
    CGLPalletOfBaraSource* source = nullptr;
    Receiver* next = nullptr;

    void SetUp() override {
        // Has to come before the source is created, since the constructor is where the defaults
        // are picked up.
        ui.SetKeyHeld(UiKey::Control, true);  // the built-in defaults, not the settings file's
        doc.SetHost(&host);
        source = new CGLPalletOfBaraSource;
        doc.AddElement(source, TRUE);
        source->SetDeviceNameEx("PALLET_OF_BARA_SOUECE_00001", FALSE);
        // The two fixture elements take numbers 1 and 2 and the running number is set to match, so
        // the next element made is numbered 3. The names ending in 00003 in the tests below depend
        // on this.
        source->SetElementNumberOnly(1);
        next = new Receiver;
        doc.AddElement(next, TRUE);
        next->SetDeviceNameEx("NEXT", FALSE);
        next->SetElementNumberOnly(2);
        doc.SetRunningNumber(2);
        source->SetNextDevice(next);
        // Starts each test with no elapsed time and no pending pallet.
        source->Reset();
    }
    // The step number (from 1) of every step that handed a pallet over.
    std::vector<int> StepsThatHandOver(int n, float dt) {
        std::vector<int> out;
        for (int i = 1; i <= n; ++i) {
            // The return value of UpdateStep cannot be used here, as it is 1 for a refused offer
            // too. Only growth of the taken list proves a hand-over.
            const size_t before = next->taken.size();
            source->UpdateStep(dt, FALSE, nullptr);
            if (next->taken.size() != before) out.push_back(i);
        }
        return out;
    }
    // The manager counts up before it gives out an ID, so starting from 000040 the first pallet
    // gets PB000041. The link name is what ties it to the source.
    CGLPalletIDManager* LinkIdManager() {
        auto* manager = new CGLPalletIDManager;
        doc.AddElement(manager, TRUE);
        manager->SetHeader("PB");
        manager->SetHeaderUsed(1);
        manager->SetPalletId("000040");
        source->AddControlLink1("IDManagerConnect", manager);
        return manager;
    }
};

TEST_F(PalletOfBaraSourceTest, APalletLeavesOnceTheIntervalHasRunSinceTheLastAcceptance) {
    source->SetPartInterval(1.0f);
    // Four steps of 0.25 add up to exactly 1.0, so the fourth hands over and the count starts
    // again from 0, giving the eighth. A quarter is exact in binary, so no rounding can shift the
    // step.
    EXPECT_EQ(StepsThatHandOver(8, 0.25f), (std::vector<int>{4, 8}));
    ASSERT_EQ(next->taken.size(), 2u);
    EXPECT_EQ(next->taken[0]->GetName(), CString("PALLET_OF_BARA_00003"));
    EXPECT_TRUE(doc.GetModelList().Find(next->taken[0]));
    EXPECT_EQ(source->GetElapsed(), 0.0f);

    // An interval of 0: one pallet per sub-step, however long the sub-step.
    source->SetPartInterval(0.0f);
    // Ten seconds per step do not release a backlog: the two earlier pallets plus one for each of
    // the three steps make five, which the size check below confirms.
    EXPECT_EQ(StepsThatHandOver(3, 10.0f), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(next->taken.size(), 5u);

    // Less room than the source's own length: nothing is offered, the pallet waits.
    next->space = 0.99f;
    // The pallet is made even though it cannot leave: the step returns 0 and the offers stay at 5,
    // but a pending load now exists.
    EXPECT_EQ(source->UpdateStep(1.0f, FALSE, nullptr), 0);
    EXPECT_EQ(next->offers, 5);
    EXPECT_NE(source->GetPendingLoad(), nullptr);
    next->space = 1.0f;
    // Room equal to the length is enough. The step adds no time, so the waiting pallet leaves only
    // because the interval had already run.
    EXPECT_EQ(source->UpdateStep(0.0f, FALSE, nullptr), 1);
    EXPECT_EQ(next->taken.size(), 6u);

    // Without a next device or powered off the step does nothing.
    source->SetNextDevice(nullptr);
    EXPECT_EQ(source->UpdateStep(1.0f, FALSE, nullptr), 0);
    // The next device is put back first, so that the missing power is the only reason left for the
    // step to do nothing.
    source->SetNextDevice(next);
    source->SetPower(0);
    EXPECT_EQ(source->UpdateStep(1.0f, FALSE, nullptr), 0);
    EXPECT_EQ(next->taken.size(), 6u);
}

TEST_F(PalletOfBaraSourceTest, ARefusedPalletIsOfferedAgainAsTheSamePallet) {
    LinkIdManager();
    // With this interval the single step of 1.0 below is just long enough for the first offer.
    source->SetPartInterval(1.0f);
    source->SetLoadAlpha(0.5f);
    next->refuse = true;
    EXPECT_EQ(StepsThatHandOver(1, 1.0f), std::vector<int>{});
    // Each short step repeats the offer at once, without waiting for another interval. With the
    // first refusal that makes five offers.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(source->UpdateStep(0.1f, FALSE, nullptr), 1);
    EXPECT_EQ(next->offers, 5);
    CGLElement* pending = source->GetPendingLoad();
    ASSERT_NE(pending, nullptr);
    EXPECT_FALSE(doc.GetModelList().Find(pending));  // not in the model until taken
    // A refusal does not restart the interval: 1.0 plus four times 0.1 gives 1.4. The sum is
    // compared loosely because 0.1 is not exact in binary.
    EXPECT_FLOAT_EQ(source->GetElapsed(), 1.4f);

    next->refuse = false;
    EXPECT_EQ(source->UpdateStep(0.1f, FALSE, nullptr), 1);
    ASSERT_EQ(next->taken.size(), 1u);
    // Comparing pointers proves that the waiting pallet itself was taken, not a new one with the
    // same settings.
    EXPECT_EQ(next->taken[0], pending);
    EXPECT_EQ(pending->GetName(), CString("PALLET_OF_BARA_00003"));
    EXPECT_EQ(pending->GetBarcode(), CString("PB000041"));           // one ID for all five offers
    // Only acceptance clears the elapsed time and the pending pallet; both had survived the
    // refusals above.
    EXPECT_EQ(source->GetElapsed(), 0.0f);
    EXPECT_EQ(source->GetPendingLoad(), nullptr);
    EXPECT_TRUE(doc.GetModelList().Find(pending));
    EXPECT_TRUE(pending->GetFlags() & CGLElement::FLAG_TRANSPARENT);  // the load's alpha is given at the hand-over
    EXPECT_FLOAT_EQ(pending->GetAlpha(), 0.5f);
}

TEST_F(PalletOfBaraSourceTest, APalletCarriesTheSourcesSettings) {
    // Nearly all values here differ from each other, so a setting copied into the wrong field of
    // the pallet would show.
    source->SetDimensions(1.2f, 0.8f, 0.4f);
    source->SetColor1(0.1f, 0.3f, 0.5f);
    source->SetDestination("GATE");
    source->SetForm(1);
    source->SetForm2(2);
    source->SetRandomColor(0);
    source->SetBarcode("BC");
    source->SetMaxCountByPiece(12);
    source->SetMaxVolume(3.5f);
    source->SetDrawChildOricon(1);
    // Called directly, so neither the interval nor the next device plays a part.
    CGLElement* made = source->CreateLoad();
    auto* pallet = DynamicDownCast<CGLPalletOfBara>(made);
    ASSERT_NE(pallet, nullptr);
    EXPECT_FALSE(doc.GetModelList().Find(pallet));
    // The pallet already knows its source and its document although it is not in the model list,
    // so its state before the hand-over is not that of a free-standing object.
    EXPECT_EQ(pallet->GetParent(), source);
    EXPECT_EQ(pallet->GetDocument(), &doc);
    // The qualified call reads the length held by the base element, whatever the pallet class
    // itself returns for GetLength.
    EXPECT_FLOAT_EQ(pallet->CGLElement::GetLength(), 1.2f);
    EXPECT_FLOAT_EQ(pallet->CGLElement::GetWidth(), 0.8f);
    EXPECT_FLOAT_EQ(pallet->GetHeight(), 0.4f);
    EXPECT_FLOAT_EQ(pallet->GetColor1Green(), 0.3f);
    EXPECT_EQ(pallet->IsDrawable(), 0);
    EXPECT_EQ(pallet->GetDestination(), CString("GATE"));
    EXPECT_EQ(pallet->GetForm(), 1);
    // Some settings change name on the way: the source's second form becomes the carrier form,
    // random colour becomes automatic colour by name, and the count by piece becomes the limit.
    EXPECT_EQ(pallet->GetCarrierForm(), 2);
    EXPECT_EQ(pallet->GetAutoColorByName(), 0);
    EXPECT_EQ(pallet->GetBarcode(), CString("BC"));  // no ID manager
    EXPECT_EQ(pallet->GetLimit(), 12);
    EXPECT_FLOAT_EQ(pallet->GetVolume(), 3.5f);
    EXPECT_EQ(pallet->GetDrawChildOricon(), 1);
    // CreateLoad does not enter the pallet in the model, so the test does it here, after the check
    // that it was absent.
    doc.AddElement(made, TRUE);
}

TEST_F(PalletOfBaraSourceTest, WorkersAreHandedFreshPalletsWithTheirIds) {
    LinkIdManager();
    // Unlike CreateLoad, this enters the pallet in the model straight away, with no next device
    // involved.
    CGLElement* cart = source->CreateCartLoad();
    ASSERT_NE(cart, nullptr);
    EXPECT_EQ(cart->GetBarcode(), CString("PB000041"));
    EXPECT_TRUE(doc.GetModelList().Find(cart));

    CGLElement* taken = nullptr;
    // Taking a load this way uses up two IDs, so after 41 for the cart the pallet ends with 43 and
    // no pallet keeps 42.
    EXPECT_EQ(source->TakeNewLoad(&taken), 1);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->GetBarcode(), CString("PB000043"));  // made with 42, renumbered on taking
    EXPECT_TRUE(doc.GetModelList().Find(taken));

    // A pending pallet is what the name query hands out, whatever the name; the cart query leaves
    // it alone.
    next->refuse = true;
    // The default interval is 1.0, so this one step makes a pallet, and the refusal leaves it
    // pending.
    source->UpdateStep(1.0f, FALSE, nullptr);
    CGLElement* pending = source->GetPendingLoad();
    ASSERT_NE(pending, nullptr);
    CGLElement* other = source->CreateCartLoad();
    EXPECT_NE(other, pending);
    EXPECT_EQ(source->GetPendingLoad(), pending);
    // The query changes state: it releases the pending pallet from the source and enters it in the
    // model. A caller that only wants to look would still take the pallet away.
    EXPECT_EQ(source->FindChildByName("ANYTHING"), pending);
    EXPECT_EQ(source->GetPendingLoad(), nullptr);
    EXPECT_TRUE(doc.GetModelList().Find(pending));
    // Nothing is pending any more, so this call makes a new pallet rather than returning null.
    CGLElement* fresh = source->FindChildByName("");
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, pending);
    EXPECT_TRUE(doc.GetModelList().Find(fresh));
}

TEST_F(PalletOfBaraSourceTest, ResetDropsThePendingPalletAndGivesItsNumberBack) {
    next->refuse = true;
    source->UpdateStep(1.0f, FALSE, nullptr);
    ASSERT_NE(source->GetPendingLoad(), nullptr);
    EXPECT_EQ(source->GetPendingLoad()->GetName(), CString("PALLET_OF_BARA_00003"));
    // Dropping the pallet must also wind the running number back. Otherwise the next pallet would
    // be named 00004 and a restarted run would not repeat the names of the first.
    EXPECT_EQ(source->Reset(), 1);
    EXPECT_EQ(source->GetPendingLoad(), nullptr);
    EXPECT_EQ(source->GetElapsed(), 0.0f);
    next->refuse = false;
    // A full interval is needed again because Reset cleared the elapsed time.
    source->UpdateStep(1.0f, FALSE, nullptr);
    ASSERT_EQ(next->taken.size(), 1u);
    EXPECT_EQ(next->taken[0]->GetName(), CString("PALLET_OF_BARA_00003"));
}

// ---- Orders -------------------------------------------------------------------------------------

COrderData* Record(const char* barcode) {
    auto* r = new COrderData;
    r->SetProductID("P1");
    r->SetStyle(0);
    r->SetBarCode(barcode);
    // The destination is built from the barcode, for example D-B4 for B4, so a test can see that
    // both fields of a pallet came from the same record.
    r->SetDestination(CString("D-") + barcode);
    return r;
}

// A section of the order for the device and kind, with one record list per key.
COrderSection* Section(const char* device, const char* kubun,
                       std::vector<std::pair<const char*, std::vector<const char*>>> lists) {
    // The device name and the kind, passed last, are what a source matches to find its own
    // sections.
    auto* section = new COrderSection("", "", "SCHEDULER", device, kubun);
    for (auto& [key, barcodes] : lists) {
        // Each key gets its own list. The lists and records are passed on as raw pointers and not
        // deleted here.
        auto* list = new CObList;
        for (const char* b : barcodes) list->AddTail(Record(b));
        section->AddOrderList(key, list);
    }
    return section;
}

// Writes each line as order/key/barcode followed by a space, so the expected strings end in a
// space too. The cast is unchecked: the list may hold nothing but COrderLine objects.
std::string HeldBarcodes(CObList& lines) {
    std::string out;
    for (CObject* o : lines) {
        const CStringArray& t = static_cast<COrderLine*>(o)->m_texts;
        out += std::string(t.GetAt(COrderLine::ORDER_ID).c_str()) + "/" + t.GetAt(COrderLine::KEY).c_str() + "/" +
               t.GetAt(COrderLine::BARCODE).c_str() + " ";
    }
    return out;
}

TEST_F(PalletOfBaraSourceTest, OrderLinesGateTheSourceAndEachFinishedOrderIsReported) {
    // Has to equal the device name given in SetUp, or none of the sections below would belong to
    // the source.
    const char* me = "PALLET_OF_BARA_SOUECE_00001";
    auto* o1 = new COrderInfo("O1", "shipment", "", "01");
    o1->m_listDeviceOutOrder.AddTail(Section(me, "01", {{"K1", {"B1", "B2"}}, {"K2", {"B3"}}}));
    // The right device but another kind, so its record must not turn up among the held lines.
    o1->m_listDeviceOutOrder.AddTail(Section(me, "03", {{"KX", {"NOT-MINE"}}}));
    o1->m_listPicking.AddTail(Section("OTHER", "01", {{"KY", {"NOT-MINE"}}}));
    auto* o2 = new COrderInfo("O2", "shipment", "", "01");
    // The second order uses a different device list, which shows that sections are collected from
    // both the out-order and the generate lists.
    o2->m_listDeviceGenerate.AddTail(Section(me, "01", {{"K3", {"B4"}}}));
    // The path is the key by which ReadDataFile finds the order later; no file of that name is
    // written here.
    ASSERT_TRUE(doc.GetOrderFileDB()->AddOrderInfo("orders\\O1.xml", o1));
    ASSERT_TRUE(doc.GetOrderFileDB()->AddOrderInfo("orders\\O2.xml", o2));

    auto* scheduler = new CountingScheduler;
    scheduler->next = next;
    doc.AddElement(scheduler, TRUE);
    source->AddControlLink2("ControlConnect1", scheduler);

    // Linked without lines: nothing is made and the interval does not run.
    EXPECT_EQ(source->UpdateStep(5.0f, FALSE, nullptr), 0);
    EXPECT_EQ(source->GetElapsed(), 0.0f);
    EXPECT_EQ(source->GetPendingLoad(), nullptr);

    // An unknown path also returns 1, so the return value does not tell whether any lines were
    // added; the list has to be checked.
    EXPECT_EQ(source->ReadDataFile("orders\\unknown.xml"), 1);
    EXPECT_TRUE(source->GetOrderLines().IsEmpty());
    EXPECT_EQ(source->ReadDataFile("orders\\O1.xml"), 1);
    EXPECT_EQ(source->ReadDataFile("orders\\O2.xml"), 1);
    // The second read adds to the end and does not replace what is held. Lines keep the order of
    // files, then keys, then records.
    EXPECT_EQ(HeldBarcodes(source->GetOrderLines()), "O1/K1/B1 O1/K1/B2 O1/K2/B3 O2/K3/B4 ");

    // One line is used per pallet and the interval equals the step, so four lines last for four
    // steps. Steps 5 and 6 find no line and make nothing.
    EXPECT_EQ(StepsThatHandOver(6, 1.0f), (std::vector<int>{1, 2, 3, 4}));
    // O1 has three lines and O2 one, so the notices come at 3 and 4 pallets taken. Notices sent
    // before the hand-over would read 2 and 3.
    EXPECT_EQ(scheduler->notices, (std::vector<size_t>{3, 4}));
    std::string barcodes;
    for (CGLElement* p : next->taken) barcodes += std::string(p->GetBarcode().c_str()) + " ";
    EXPECT_EQ(barcodes, "B1 B2 B3 B4 ");
    // The order's ID travels on the pallet as its sequence ID, while barcode and destination come
    // from the record.
    EXPECT_EQ(next->taken[0]->GetSequenceId(), CString("O1"));
    EXPECT_EQ(next->taken[3]->GetDestination(), CString("D-B4"));

    // Reset forgets the lines.
    source->ReadDataFile("orders\\O2.xml");
    source->Reset();
    EXPECT_TRUE(source->GetOrderLines().IsEmpty());
}

// ---- Record -------------------------------------------------------------------------------------

// The element's part of a default source, followed by the source's own fields.
std::vector<uint8_t> SourceRecord(const std::function<void(CArchive&)>& ownFields) {
    CGLPalletOfBaraSource blank;
    CArchive base;
    // The qualified call writes only the base part. Taking it from a live object keeps the
    // fixtures valid for the source's own fields when the element's layout changes.
    blank.CGLElement::Serialize(base);
    std::vector<uint8_t> bytes = base.TakeBuffer();
    CArchive own;
    ownFields(own);
    // Both archives are plain byte runs, so joining them gives the same stream as one continuous
    // write.
    bytes.insert(bytes.end(), own.GetBuffer().begin(), own.GetBuffer().end());
    return bytes;
}

void Reserved(CArchive& ar) {
    // The last three go out in reverse: the stream holds 6.5, 5.5, 4.5 where memory holds 4.5,
    // 5.5, 6.5. Six different values make any other order visible.
    for (float f : {0.5f, 1.5f, 2.5f, 6.5f, 5.5f, 4.5f}) ar << f;
}

TEST_F(PalletOfBaraSourceTest, TheRecordIsVersionFourteenAndReadsBackByteForByte) {
    const std::vector<uint8_t> fixture = SourceRecord([](CArchive& ar) {
        ar << int32_t(14);
        Reserved(ar);
        ar << CString("BATCH") << CString("GRP") << CString("AREA");
        // In stream order: elapsed time, interval, second form, count by piece, volume, child
        // drawing, random colour and load alpha. Random colour 0 and alpha 0.25 differ from their
        // defaults, so a skipped field would be noticed.
        ar << 0.75f << 2.5f << int32_t(2) << int32_t(30) << 4.5f << int32_t(1) << int32_t(0) << 0.25f;
    });
    CGLPalletOfBaraSource read;
    CArchive in(fixture);
    read.Serialize(in);
    // Reading to the exact end shows that no field was left over; the same check closes each of
    // the older layouts below.
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(read.GetSequenceId(), CString("BATCH"));
    EXPECT_EQ(read.GetJobRequestGrp(), CString("GRP"));
    EXPECT_EQ(read.GetLocationText(), CString("AREA"));
    EXPECT_EQ(read.GetElapsed(), 0.75f);
    EXPECT_EQ(read.GetPartInterval(), 2.5f);
    EXPECT_EQ(read.GetForm2(), 2);
    EXPECT_EQ(read.GetMaxCountByPiece(), 30);
    EXPECT_EQ(read.GetMaxVolume(), 4.5f);
    EXPECT_EQ(read.GetDrawChildOricon(), 1);
    EXPECT_EQ(read.GetRandomColor(), 0);
    EXPECT_EQ(read.GetLoadAlpha(), 0.25f);
    const float reserved[6] = {0.5f, 1.5f, 2.5f, 4.5f, 5.5f, 6.5f};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(read.GetReserved()[i], reserved[i]) << i;
    CArchive out;
    read.Serialize(out);
    // Writing back must give the same bytes, which also proves that the swapped floats are swapped
    // again on the way out.
    EXPECT_EQ(out.GetBuffer(), fixture);

    // The defaults: the reserved floats go out as 1, 2, 3, 6, 5, 4.
    CGLPalletOfBaraSource defaults;
    CArchive base, all;
    defaults.CGLElement::Serialize(base);
    defaults.Serialize(all);
    CArchive head;
    // The 0.8 is the fourth float in memory but is written last, after the sixth and fifth, which
    // are both 0.1.
    head << int32_t(14) << 0.1f << 2.4f << 1.6f << 0.1f << 0.1f << 0.8f;
    const std::vector<uint8_t>& bytes = all.GetBuffer();
    // The base part written alone gives the offset at which the source's own fields begin.
    const size_t at = base.GetBuffer().size();
    // Guards the iterators below: a shorter buffer would put them past the end.
    ASSERT_GE(bytes.size(), at + head.GetBuffer().size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + long(at), bytes.begin() + long(at + head.GetBuffer().size())),
              head.GetBuffer());
}

TEST_F(PalletOfBaraSourceTest, OlderRecordsTakeTheirOldFlagsAndKeepTheDefaultsOfWhatTheyLack) {
    struct Case {
        int version;
        int carrierFlag;
        int autoFormFlag;
        // The two form values are what the reader should arrive at; the flags above are what the
        // record holds.
        int form2;
        int form;
    };
    // Versions 3 to 9 carry the carrier flag, 4 to 9 the automatic-form flag; below 8 the carrier
    // flag also sets the automatic form.
    for (const Case& c : {Case{9, 1, 0, 1, 0}, Case{7, 1, 0, 1, 1}, Case{9, 0, 1, 0, 1}, Case{5, 0, 0, 0, 0},
                          Case{3, 3, 0, 1, 1}}) {
        SCOPED_TRACE(c.version);
        const std::vector<uint8_t> fixture = SourceRecord([&](CArchive& ar) {
            ar << int32_t(c.version);
            Reserved(ar);
            ar << int32_t(c.carrierFlag);
            // Each condition adds the field that appeared after that version, in stream order. A
            // version 5 record, for example, ends after the batch ID.
            if (c.version > 3) ar << int32_t(c.autoFormFlag);
            if (c.version > 4) ar << CString("BATCH");
            if (c.version > 5) ar << CString("GRP");
            if (c.version > 6) ar << CString("AREA");
            if (c.version > 8) ar << 0.5f << 3.0f;
        });
        CGLPalletOfBaraSource read;
        CArchive in(fixture);
        read.Serialize(in);
        EXPECT_TRUE(in.IsAtEnd());
        EXPECT_EQ(read.GetForm2(), c.form2);
        EXPECT_EQ(read.GetForm(), c.form);
        // Only the version 9 cases carry an interval, 3.0; the rest keep the constructor's 1.0.
        EXPECT_EQ(read.GetPartInterval(), c.version > 8 ? 3.0f : 1.0f);
        EXPECT_EQ(read.GetJobRequestGrp(), CString(c.version > 5 ? "GRP" : ""));
        EXPECT_EQ(read.GetLoadAlpha(), 1.0f);
        EXPECT_EQ(read.GetRandomColor(), 1);
        // Written back in the current layout.
        CArchive out;
        // Saving turns the old carrier flag into the stored second form, so the value must survive
        // without the flag it came from.
        read.Serialize(out);
        CArchive back(out.GetBuffer());
        CGLPalletOfBaraSource again;
        again.Serialize(back);
        EXPECT_TRUE(back.IsAtEnd());
        EXPECT_EQ(again.GetForm2(), c.form2);
    }

    // Version 4: no batch id, job-request group or area, the default interval.
    const std::vector<uint8_t> v4 = SourceRecord([](CArchive& ar) {
        ar << int32_t(4);
        Reserved(ar);
        // The record stops after the two flags, so everything checked below comes from the
        // constructor.
        ar << int32_t(0) << int32_t(0);
    });
    CGLPalletOfBaraSource read;
    CArchive in(v4);
    read.Serialize(in);
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(read.GetSequenceId(), CString(""));
    EXPECT_EQ(read.GetJobRequestGrp(), CString(""));
    EXPECT_EQ(read.GetLocationText(), CString(""));
    EXPECT_EQ(read.GetPartInterval(), 1.0f);
}

TEST_F(PalletOfBaraSourceTest, AModelWithTheSourceSavesAndOpensWithItsSettingsAndLinks) {
    source->SetPartInterval(2.0f);
    source->SetArea("A1");
    source->SetJobRequestGrp("G1");
    source->SetForm2(1);
    const std::vector<uint8_t> saved = doc.SaveToBytes();
    CKorvexDoc back;
    // The load error is printed on failure, and the assertion ends the test before a half-read
    // model is searched.
    ASSERT_TRUE(back.LoadFromBytes(saved)) << back.GetLoadError().c_str();
    auto* copy = DynamicDownCast<CGLPalletOfBaraSource>(back.FindElementByName("PALLET_OF_BARA_SOUECE_00001"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetPartInterval(), 2.0f);
    EXPECT_EQ(copy->GetLocationText(), CString("A1"));
    EXPECT_EQ(copy->GetJobText(), CString("G1"));
    EXPECT_EQ(copy->GetForm2(), 1);
    // The link has to lead to an element of the reopened model, so it is checked for null and then
    // by name, not against the old pointer.
    ASSERT_NE(copy->GetNextDevice(), nullptr);
    EXPECT_EQ(copy->GetNextDevice()->GetName(), CString("NEXT"));
    // Saving the reopened model must give identical bytes, which covers the fields not checked one
    // by one.
    EXPECT_EQ(back.SaveToBytes(), saved);
}

// ---- Settings-file defaults -------------------------------------------------------------------------

TEST_F(PalletOfBaraSourceTest, DefaultsComeFromTheSettingsFileUnlessCtrlIsHeld) {
    // SetUp left the key held, so it is released before the sources below are constructed.
    ui.SetKeyHeld(UiKey::Control, false);
    {
        // A missing file is created with every key.
        CGLPalletOfBaraSource made;
        const auto value = [](const char* key) {
            // The fallback is empty, so a key that was not written shows up as an empty value.
            return fw::ReadProfileString(SettingsFile(), "PalletOfBaraSource", key, "");
        };
        for (const char* key : {"PartInterval", "Length", "Height", "Width", "Color_1_Red", "Color_1_Green",
                                "Color_1_Blue", "Color_2_Red", "Color_2_Green", "Color_2_Blue", "Color_3_Red",
                                "Color_3_Green", "Color_3_Blue", "Form_1", "Form_2", "DrawChildOricon", "RandomColor"})
            EXPECT_FALSE(value(key).IsEmpty()) << key;
        // Colours are stored on a scale of 0 to 255: 51 / 255 is 0.2, the value expected for green
        // further down.
        EXPECT_EQ(value("Color_1_Red"), CString("51"));
        // Forms count from 1 in the file and from 0 in the source, so a stored 2 is read as 1.
        EXPECT_EQ(value("Form_1"), CString("1"));
        EXPECT_EQ(value("RandomColor"), CString("TRUE"));
        EXPECT_EQ(value("PartInterval"), CString("1.000000"));
    }
    ASSERT_TRUE(fw::WriteProfileString(SettingsFile(), "PalletOfBaraSource", "Form_1", "1"));
    ASSERT_TRUE(fw::WriteProfileString(SettingsFile(), "PalletOfBaraSource", "Form_2", "2"));
    ASSERT_TRUE(fw::WriteProfileString(SettingsFile(), "PalletOfBaraSource", "Color_1_Green", "51"));
    ASSERT_TRUE(fw::WriteProfileString(SettingsFile(), "PalletOfBaraSource", "Length", "2.5"));
    // Lower case on purpose: the source writes TRUE in capitals but also has to accept this
    // spelling.
    ASSERT_TRUE(fw::WriteProfileString(SettingsFile(), "PalletOfBaraSource", "DrawChildOricon", "true"));
    // The file is read during construction, so a new source is needed to see the values just
    // written.
    CGLPalletOfBaraSource read;
    EXPECT_EQ(read.GetForm(), 0);
    EXPECT_EQ(read.GetForm2(), 1);
    EXPECT_FLOAT_EQ(read.GetColor1Green(), 0.2f);
    EXPECT_EQ(read.GetLength(), 2.5f);
    EXPECT_EQ(read.GetDrawChildOricon(), 1);

    ui.SetKeyHeld(UiKey::Control, true);
    CGLPalletOfBaraSource plain;
    // The file still holds 2 for this form and 2.5 for the length, so 0 and 1.0 prove that it was
    // passed over.
    EXPECT_EQ(plain.GetForm2(), 0);
    EXPECT_EQ(plain.GetLength(), 1.0f);
    EXPECT_FLOAT_EQ(plain.GetColor1Blue(), 0.7f);
}

// ---- The add command -----------------------------------------------------------------------------

TEST_F(PalletOfBaraSourceTest, TheAddCommandPlacesASourceWhereTheUserClicks) {
    CCommandTable commands;
    doc.AddDocumentCommands(commands);
    EXPECT_TRUE(commands.Update(33131).m_bEnabled);
    // Running the command is followed by a simulated click, which stands for the user choosing the
    // place; the new source is looked for only after both.
    commands.Execute(33131);
    doc.OnPlacementClick();
    // New elements join the end of the model list, so the tail is the one just placed.
    auto* placed =
        DynamicDownCast<CGLPalletOfBaraSource>(static_cast<CGLElement*>(doc.GetModelList().GetTail()));
    ASSERT_NE(placed, nullptr);
    EXPECT_NE(placed, source);
    // Numbers 1 and 2 belong to the fixture's elements, so the placed source gets 3.
    EXPECT_EQ(placed->GetName(), CString("PALLET_OF_BARA_SOUECE_00003"));
    EXPECT_EQ(placed->GetBarcode(), CString("barcode001"));
    EXPECT_FLOAT_EQ(placed->GetColor2Red(), 0.8f);
    EXPECT_FLOAT_EQ(placed->GetColor3Red(), 0.5f);
    EXPECT_FLOAT_EQ(placed->GetDrawValue1(), 0.5f);
}

} // namespace
