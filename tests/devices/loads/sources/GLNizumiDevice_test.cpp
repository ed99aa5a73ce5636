// The loading device: which batch files it takes, how it fills the containers a batch names, how it
// passes them on and tells its batch operator, its record, sheet, defaults and menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <string>
#include <vector>

#include "common/DocTestSupport.h"
#include "common/GlTestContext.h"
#include "common/LoadingDeviceModel.h"
#include "common/ScratchDir.h"
#include "core/ElementContextMenus.h"
#include "core/GLElementParamProperty.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/sources/GLNizumiDevice.h"
#include "devices/loads/pallets/GLOricon.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/sources/GLOriconSource.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "fw/Archive.h"
#include "fw/ProfileFile.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/HeadlessUiHost.h"
#include "logic/batch/GLBatchOperator.h"
#include "logic/batch/GLBatchOperatorInfo.h"
#include "logic/picking/PickingPatternInfo.h"
#include "propsheet/GeneralDialog.h"

namespace {

// The next device: reports the room the test gives it and takes or refuses what it is offered.
class Receiver : public CGLElement {
public:
    // Unlimited room by default; a test blocks the way by lowering it.
    float space = FLT_MAX;
    int refusals = 0;  // offers still to refuse
    int offers = 0;
    std::vector<CGLElement*> taken;
    float GetEntrySpace(CGLElement*, CGLElement*) override { return space; }
    // An offer is counted before it is decided, so offers includes the refused ones. A refusal
    // changes nothing on the load, which lets a test check that the device still holds it.
    BOOL AcceptLoad(CGLElement* load) override {
        ++offers;
        if (refusals > 0) {
            --refusals;
            return 0;
        }
        taken.push_back(load);
        load->SetParent(this);
        return 1;
    }
};

// One batch record of 14 fields: ID, -, sort code, location, container barcode, -, -, -, product,
// pieces, folding containers, division texts 1 to 3.
std::string Row(const std::string& id, const std::string& container, int pieces, int cases,
                const std::string& product = "P100", const std::string& suffix = "") {
    // Row("Q7", "OC1", 11, 4) gives Q7,x,SC,A-01-02-03,OC1,x,x,x,P100,11,4,K1,K2,K3. The suffix
    // marks the sort code and the division texts, so that a test can tell which of several records
    // a load took them from.
    return id + ",x,SC" + suffix + ",A-01-02-03," + container + ",x,x,x," + product + "," + std::to_string(pieces) +
           "," + std::to_string(cases) + ",K1" + suffix + ",K2" + suffix + ",K3" + suffix;
}

// The list must hold elements only, since the cast is not checked.
std::vector<CString> Barcodes(CObList* list) {
    std::vector<CString> out;
    for (CObject* o : *list) out.push_back(static_cast<CGLElement*>(o)->GetBarcode());
    return out;
}

// The document is declared after the host, the UI and the scratch folder, so it is destroyed
// before them and can still use them while it goes.
class NizumiTest : public ::testing::Test {
protected:
    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scope{ui};
    RecordingHost host;
    CKorvexDoc doc;
    CGLNizumiDevice* device = nullptr;
    Receiver* next = nullptr;

    void SetUp() override {
        // Has to come before the device is made: the constructor looks at the key, and without it
        // would take its sizes and colours from the settings file.
        ui.SetKeyHeld(UiKey::Control, true);  // the built-in defaults
        doc.SetHost(&host);
        // The model stands in the scratch folder, apart from the folder the program works in: the
        // batch files named without a folder lie beside it.
        doc.SetPathName(scratch.file("model.emu").c_str());
        device = new CGLNizumiDevice;
        doc.AddElement(device, TRUE);
        device->SetDeviceNameEx("NIZUMI_DEVICE_00001", FALSE);
        next = new Receiver;
        doc.AddElement(next, TRUE);
        next->SetDeviceNameEx("NEXT", FALSE);
        device->SetNextDevice(next);
    }
    void TearDown() override {
        // The device is null here when a test has deleted it itself.
        if (device) device->SetNextDevice(nullptr);
    }

    // Writes one CR LF line per row beside the model. A failed ASSERT leaves just this helper, so
    // a caller that must not go on has to ask HasFatalFailure.
    void WriteBatch(const std::string& name, const std::vector<std::string>& rows) {
        std::string text;
        for (const std::string& row : rows) text += row + "\r\n";
        ASSERT_TRUE(fw::WriteFileBytes(scratch.file(name), std::vector<uint8_t>(text.begin(), text.end())));
    }
    // The barcode is what ties a container to the batch; its PALLET_ name plays no part in the
    // filling. The container stands in the model but is not yet held by the device.
    CGLPallet* NewContainer(const char* barcode) {
        CString name;
        const int number = doc.MakeUniqueName("PALLET_", name);
        auto* pallet = new CGLPallet(0, 0, 0, name, number, &doc, nullptr);
        doc.AddElement(pallet, TRUE);
        pallet->SetBarcode(barcode);
        return pallet;
    }
    // Ties the two together in both directions under one link name. The operator can then be told
    // of batch starts by the device and be asked for the next batch.
    CGLBatchOperator* LinkOperator() {
        auto* op = new CGLBatchOperator;
        doc.AddElement(op, TRUE);
        op->SetDeviceNameEx("BATCH_OPERATOR_00009", FALSE);
        op->AddControlLink1("ControlConnect1", device);
        device->AddControlLink2("ControlConnect1", op);
        return op;
    }
    // Starts a batch of the given rows under the job area "99".
    void StartBatch(const std::vector<std::string>& rows, const char* name = "E1990101.csv") {
        WriteBatch(name, rows);
        // The name E1990101.csv reads as ID 1, area 99, work type 01 and process 01. Area 99
        // matches the device's default job area, which is why the batch starts without any filter
        // being set. An answer of 0 means refused or queued, so a batch still under way fails
        // here.
        ASSERT_EQ(device->ParseCommandCode("", name, "", ""), 1);
    }
    // Counts by the start of the name, over the elements registered in the document. Loads inside
    // containers are counted too, as long as the model knows them.
    int CountInModel(const char* prefix) {
        int n = 0;
        for (CObject* o : doc.GetModelList())
            if (static_cast<CGLElement*>(o)->GetName().Left(int(strlen(prefix))) == prefix) ++n;
        return n;
    }
};

} // namespace

// ---- Batch files -------------------------------------------------------------------------------------

TEST_F(NizumiTest, TitlesAndFiltersDecideWhetherABatchStarts) {
    struct Case {
        const char* jobArea;
        const char* workType;
        const char* path;
        int answer;
        const char* id;
        const char* area;
        const char* type;
        const char* process;
    };
    // The name has to begin with a capital E. The last six digits are read in pairs as area, work
    // type and process, and what stands before them is the ID: E4502030 splits into 4, 50, 20, 30.
    // E45 is too short for that. An empty filter lets any value pass, while a set one has to
    // match, so job area 99 refuses area 02 and work type 05 refuses 03.
    const Case cases[] = {
        {"99", "", "E45020304.csv", 0, "", "", "", ""},
        {"", "", "E45020304.csv", 1, "45", "02", "03", "04"},
        {"", "", "E4502030.csv", 1, "4", "50", "20", "30"},
        {"", "", "data\\E123010101.csv", 1, "123", "01", "01", "01"},
        {"", "", "e45020304.csv", 0, "", "", "", ""},
        {"", "", "E45.csv", 0, "", "", "", ""},
        {"", "05", "E45020304.csv", 0, "", "", "", ""},
        {"", "03", "E45020304.csv", 1, "45", "02", "03", "04"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // A fresh device per case, because a started batch would put the next file into the queue
        // instead of starting it. It belongs to no document.
        CGLNizumiDevice d;
        d.SetJobArea(c.jobArea);
        d.SetWorkType(c.workType);
        EXPECT_EQ(d.ParseCommandCode("", c.path, "", ""), c.answer);
        // The path is remembered even when the file is refused, unlike the current batch and the
        // four keys, which stay empty then.
        EXPECT_EQ(d.GetLastBatchPath(), c.path);
        EXPECT_EQ(d.GetCurrentBatch(), c.answer ? CString(c.path) : CString());
        EXPECT_EQ(d.GetSequenceId(), c.id);
        EXPECT_EQ(d.GetBatchArea(), c.area);
        EXPECT_EQ(d.GetBatchWorkType(), c.type);
        EXPECT_EQ(d.GetBatchProcess(), c.process);
        // A refused file is dropped, not kept for later.
        EXPECT_TRUE(d.GetQueuedBatches().IsEmpty());
    }
    // The files do not exist: each started batch was reported by the reader and is empty.
    EXPECT_EQ(ui.MessageBoxes().size(), 4u);
}

TEST_F(NizumiTest, ABatchProcessFilterRefusesOtherProcesses) {
    // The default job area 99 would refuse area 02 before the process filter could be seen at
    // work.
    device->SetJobArea("");
    device->SetBatchProcessID("05");
    EXPECT_EQ(device->ParseCommandCode("", "E45020304.csv", "", ""), 0);
    // The refusal left no batch under way, so the same file can start once the filter matches its
    // process 04.
    device->SetBatchProcessID("04");
    EXPECT_EQ(device->ParseCommandCode("", "E45020304.csv", "", ""), 1);
}

TEST_F(NizumiTest, AFileOfferedDuringABatchWaitsForTheFinishedNotice) {
    CGLBatchOperator* op = LinkOperator();
    WriteBatch("E1990101.csv", {Row("A1", "OC1", 1, 0)});
    WriteBatch("E2990101.csv", {Row("B1", "OC2", 2, 0), Row("B2", "OC3", 1, 0)});
    EXPECT_EQ(device->ParseCommandCode("1", ".\\E1990101.csv", "", ""), 1);
    EXPECT_EQ(device->GetContainersLeft(), 1);
    // The answer 0 covers two outcomes, refused and put off. The queue tells them apart, and the
    // keys of the running batch stay as they were.
    EXPECT_EQ(device->ParseCommandCode("2", ".\\E2990101.csv", "", ""), 0);
    ASSERT_EQ(device->GetQueuedBatches().GetCount(), 1);
    EXPECT_EQ(device->GetSequenceId(), "1");
    auto* entry = new CGLBatchOperatorInfo(".\\E2990101.csv", "2", "99", "01", "01");
    entry->m_nStatus = CGLBatchOperatorInfo::kWaiting;
    // The operator keeps this very object, so the status the device sets through it can be read
    // from entry below.
    op->AddBatch(entry);

    device->OnMessageHook(".\\E2990101.csv");  // not the batch under way
    EXPECT_EQ(device->GetCurrentBatch(), ".\\E1990101.csv");
    EXPECT_EQ(entry->m_nStatus, CGLBatchOperatorInfo::kWaiting);

    // The notice for the running batch ends it and starts the head of the queue in the same call:
    // the keys, the index and the container count are those of the second file, and its operator
    // entry turns from waiting to running.
    device->OnMessageHook(".\\E1990101.csv");
    EXPECT_EQ(device->GetCurrentBatch(), ".\\E2990101.csv");
    EXPECT_TRUE(device->GetQueuedBatches().IsEmpty());
    EXPECT_EQ(device->GetSequenceId(), "2");
    EXPECT_EQ(device->GetContainersLeft(), 2);
    // The index is rebuilt for the new batch, so containers of the finished one are no longer
    // known.
    EXPECT_EQ(device->FindLoadIndex("OC1"), nullptr);
    ASSERT_NE(device->FindLoadIndex("OC3"), nullptr);
    EXPECT_EQ(entry->m_nStatus, CGLBatchOperatorInfo::kRunning);

    // The last notice leaves the device idle.
    device->OnMessageHook(".\\E2990101.csv");
    EXPECT_EQ(device->GetCurrentBatch(), "");
    EXPECT_TRUE(ui.MessageBoxes().empty());
}

TEST_F(NizumiTest, TheIndexFilesEachKeyOncePerContainerInFileOrder) {
    // OC1 is named by three records but gets two keys, K2 and K1, because the second K2 adds
    // nothing. OC2 gets K3.
    StartBatch({Row("K2", "OC1", 1, 0), Row("K1", "OC1", 1, 0), Row("K2", "OC1", 1, 0), Row("K3", "OC2", 1, 0)});
    const std::vector<CString>* keys = device->FindLoadIndex("OC1");
    ASSERT_NE(keys, nullptr);
    // The order is that of first appearance, not of sorting, and it decides the order in which
    // loads are made.
    EXPECT_EQ(*keys, (std::vector<CString>{"K2", "K1"}));
    EXPECT_EQ(device->GetLoadIndexCount(), 2);
    // Counts the containers named, not the four records.
    EXPECT_EQ(device->GetContainersLeft(), 2);
}

// ---- Filling ---------------------------------------------------------------------------------------

TEST_F(NizumiTest, PiecesAreSharedOutOverFoldingContainersAndLooseCartons) {
    struct Case {
        int pieces, cases;
        std::vector<CString> placed;  // barcodes of the loads in the container, in order
        int perOricon;                // pieces of the carton in each folding container
        int loosePieces;              // pieces of each loose carton
    };
    // Each folding container gets pieces / cases, rounded down, and the rest become loose cartons
    // of one piece. 11 pieces over 4 containers give 2 each and leave 3 loose; 8 over 4 leave
    // none. With no cases, or with fewer pieces than cases (3 / 5 = 0), no folding container is
    // made and the pieces are all loose.
    const Case cases[] = {
        {11, 4, {"Q7_S1", "Q7_S2", "Q7_S3", "Q7_S4", "Q7_B1", "Q7_B2", "Q7_B3"}, 2, 1},
        {4, 0, {"Q7_B1", "Q7_B2", "Q7_B3", "Q7_B4"}, 0, 1},
        {3, 5, {"Q7_B1", "Q7_B2", "Q7_B3"}, 0, 1},
        {8, 4, {"Q7_S1", "Q7_S2", "Q7_S3", "Q7_S4"}, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pieces) + "/" + std::to_string(c.cases));
        // Ends the batch of the case before. Otherwise the new file would be queued and StartBatch
        // would fail on the answer 0.
        device->Reset();
        StartBatch({Row("Q7", "OC1", c.pieces, c.cases)});
        // The ASSERT inside StartBatch returns from the helper alone, so the test has to stop
        // itself.
        if (HasFatalFailure()) return;
        CGLPallet* container = NewContainer("OC1");
        EXPECT_TRUE(device->FillContainer(container));
        // Folding containers come first, numbered _S1 onwards, then the loose cartons from _B1.
        EXPECT_EQ(Barcodes(container->GetChildList()), c.placed);
        for (CObject* o : *container->GetChildList()) {
            auto* load = static_cast<CGLElement*>(o);
            if (auto* oricon = DynamicDownCast<CGLOricon>(load)) {
                EXPECT_EQ(oricon->GetName().Left(7), "ORICON_");
                // The share of a folding container is one carton with a piece count, not one
                // carton per piece. Its barcode is _B1 in each container, because the numbering
                // starts again inside.
                ASSERT_EQ(oricon->GetStockList().GetCount(), 1);
                auto* inner = static_cast<CGLBoxOfCarton*>(oricon->GetStockList().GetHead());
                EXPECT_EQ(inner->GetBarcode(), "Q7_B1");
                EXPECT_EQ(inner->GetItemCount(), c.perOricon);
                // The qualified call reads the element's own length and passes by whatever the
                // folding container may put in its place.
                EXPECT_FLOAT_EQ(oricon->CGLElement::GetLength(), 0.2f);
                EXPECT_FLOAT_EQ(oricon->GetColor1Green(), 0.4f);  // the device's colour 2
                EXPECT_EQ(oricon->GetKubunText(1), "K1");
                EXPECT_EQ(oricon->GetShiwakeCode(), "SC");
            } else {
                auto* carton = DynamicDownCast<CGLBoxOfCarton>(load);
                ASSERT_NE(carton, nullptr);
                EXPECT_EQ(carton->GetItemCount(), c.loosePieces);
            }
        }
    }
}

TEST_F(NizumiTest, ACartonCarriesItsRecordsProductAndPlace) {
    StartBatch({Row("Q7", "OC1", 3, 0, "P200")});
    CGLPallet* container = NewContainer("OC1");
    ASSERT_TRUE(device->FillContainer(container));
    ASSERT_EQ(container->GetChildList()->GetCount(), 3);
    // The last of the three loose cartons, which carries the highest number, Q7_B3.
    auto* carton = DynamicDownCast<CGLBoxOfCarton>(static_cast<CGLElement*>(container->GetChildList()->GetTail()));
    ASSERT_NE(carton, nullptr);
    EXPECT_EQ(carton->GetName().Left(14), "BOX_OF_CARTON_");
    EXPECT_EQ(carton->GetBarcode(), "Q7_B3");
    // The three counts agree: one inner per outer times one piece per inner is one piece in the
    // carton.
    EXPECT_EQ(carton->GetInnersPerOuter(), 1);
    EXPECT_EQ(carton->GetInnerPieces(), 1);
    EXPECT_EQ(carton->GetItemCount(), 1);
    EXPECT_EQ(carton->GetLocationDivision(), "2");
    EXPECT_EQ(carton->GetLoadingPosition(), "A-01-02-03");
    // The product of the record, P200 here instead of the helper's default, so a fixed text would
    // be noticed.
    EXPECT_EQ(carton->GetLoadText(), "P200");
    EXPECT_EQ(carton->GetPackUnitText(), "OUTER");
    EXPECT_EQ(carton->GetKubunText(3), "K3");
    EXPECT_EQ(carton->GetShiwakeCode(), "SC");
    EXPECT_FLOAT_EQ(carton->GetColor1Green(), 0.4f);  // the device's colour 3
    // Being in a container does not replace registration: the carton has to be known to the
    // document as well.
    EXPECT_TRUE(doc.IsInModel(carton));
}

TEST_F(NizumiTest, SeveralRecordsOfOneKeyShareOneFoldingContainer) {
    // Three records with the same key and container take another way than a single one. They share
    // one folding container with a carton each, and the case count is not used, as the 9 in the
    // third record shows.
    StartBatch({Row("R5", "OC1", 2, 0, "P1", "a"), Row("R5", "OC1", 3, 0, "P2", "b"),
                Row("R5", "OC1", 4, 9, "P3", "c")});
    CGLPallet* container = NewContainer("OC1");
    ASSERT_TRUE(device->FillContainer(container));
    ASSERT_EQ(container->GetChildList()->GetCount(), 1);
    auto* oricon = DynamicDownCast<CGLOricon>(static_cast<CGLElement*>(container->GetChildList()->GetHead()));
    ASSERT_NE(oricon, nullptr);
    // The shared container is marked _C1, which sets it apart from the _S containers of a single
    // record.
    EXPECT_EQ(oricon->GetBarcode(), "R5_C1");
    std::vector<int> pieces;
    for (CObject* o : oricon->GetStockList()) pieces.push_back(static_cast<CGLElement*>(o)->GetItemCount());
    EXPECT_EQ(pieces, (std::vector<int>{2, 3, 4}));
    // Each carton is the first of its own record, so the three have the same barcode and differ by
    // their pieces: 2, 3 and 4.
    EXPECT_EQ(Barcodes(&oricon->GetStockList()), (std::vector<CString>{"R5_B1", "R5_B1", "R5_B1"}));
    // The container holds one set of division texts and one sort code. The records are worked
    // through in order and each overwrites the last, so those of the third, with suffix c, remain.
    EXPECT_EQ(oricon->GetKubunText(1), "K1c");
    EXPECT_EQ(oricon->GetKubunText(3), "K3c");
    EXPECT_EQ(oricon->GetShiwakeCode(), "SCc");
    EXPECT_EQ(oricon->GetKenpinKubun(), "K2c");
}

TEST_F(NizumiTest, ContainersTheBatchDoesNotNameStayEmpty) {
    StartBatch({Row("Q7", "OC1", 2, 0)});
    CGLPallet* other = NewContainer("OC9");
    // False tells that nothing was put in. It is no error and the container may still travel on.
    EXPECT_FALSE(device->FillContainer(other));
    EXPECT_TRUE(other->GetChildList()->IsEmpty());
}

TEST_F(NizumiTest, AShortRecordIsReportedAndTheContainerKeepsWhatWasMade) {
    // 11 fields: the case count is the last one, which is too short.
    StartBatch({"S1,x,SC,A,OC1,x,x,x,P1,5,0", "S1,x,SC,A,OC1,x,x,x,P2,4,0"});
    CGLPallet* container = NewContainer("OC1");
    // Taken before filling, so the container left behind can be counted as a difference.
    const int oriconsBefore = CountInModel("ORICON_");
    // Both records are too short, yet one message appears: filling stops at the first of them.
    EXPECT_FALSE(device->FillContainer(container));
    ASSERT_EQ(ui.MessageBoxes().size(), 1u);
    EXPECT_EQ(ui.MessageBoxes()[0].text, "Invalid Recode Size");
    EXPECT_TRUE(container->GetChildList()->IsEmpty());
    // The shared folding container was made before the check; it stays in the model.
    EXPECT_EQ(CountInModel("ORICON_"), oriconsBefore + 1);

    // Passed on, it goes unfilled past the message.
    container->SetParent(nullptr);
    // The device tries the fill once more in its step. That accounts for the second message, and
    // the container is handed on in spite of the failure.
    device->AcceptLoad(container);
    device->UpdateStep(1.0f, FALSE, nullptr);
    ASSERT_EQ(next->taken.size(), 1u);
    EXPECT_EQ(ui.MessageBoxes().size(), 2u);
}

TEST_F(NizumiTest, AColumnBeyondTheRecordReadsAsAnEmptyText) {
    // 12 fields: long enough for the case count, without division texts 2 and 3.
    StartBatch({"T1,x,SC,A,OC1,x,x,x,P1,2,1,K1"});
    CGLPallet* container = NewContainer("OC1");
    // Two pieces over one case make one folding container with nothing left loose. The columns
    // beyond the twelfth are not needed for that, so the record is accepted without a message.
    ASSERT_TRUE(device->FillContainer(container));
    ASSERT_EQ(container->GetChildList()->GetCount(), 1);
    auto* oricon = DynamicDownCast<CGLOricon>(static_cast<CGLElement*>(container->GetChildList()->GetHead()));
    ASSERT_NE(oricon, nullptr);
    EXPECT_EQ(oricon->GetKubunText(1), "K1");
    EXPECT_EQ(oricon->GetKubunText(3), "");
    EXPECT_TRUE(ui.MessageBoxes().empty());
}

// ---- The step -------------------------------------------------------------------------------------

TEST_F(NizumiTest, RoomIsReportedUpToElevenHeldContainers) {
    // Nothing can leave, so the device fills up and the limit can be reached.
    next->space = 0.0f;
    // Room is reported with 0 to 10 containers held, and each further one is taken. With the
    // eleventh in place the room drops to 0. It is all or nothing: the lengths of the containers
    // do not count.
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(device->GetEntrySpace(nullptr, nullptr), FLT_MAX) << i;
        EXPECT_EQ(device->AcceptLoad(NewContainer("X")), 1);
    }
    EXPECT_EQ(device->GetEntrySpace(nullptr, nullptr), 0.0f);
    device->UpdateStep(1.0f, FALSE, nullptr);
    // Held containers keep the device loaded even though the step could not move any.
    EXPECT_EQ(device->IsLoaded(), 1);
    EXPECT_EQ(next->offers, 0);
}

TEST_F(NizumiTest, ContainersPassOldestFirstWhileTheNextDeviceHasRoom) {
    CGLBatchOperator* op = LinkOperator();
    // The batch names two containers, so the count starts at 2; the third container on the device
    // is a stranger to it.
    StartBatch({Row("A1", "OC1", 1, 0), Row("A2", "OC2", 2, 0)});
    CGLPallet* first = NewContainer("OC1");
    CGLPallet* second = NewContainer("OC2");
    CGLPallet* third = NewContainer("OC3");
    for (CGLElement* c : {(CGLElement*)first, (CGLElement*)second, (CGLElement*)third}) device->AcceptLoad(c);

    // One centimetre short of the first container, which is enough to hold back the whole row: the
    // later ones do not overtake it.
    next->space = first->GetLength() - 0.01f;
    device->UpdateStep(1.0f, FALSE, nullptr);
    EXPECT_EQ(next->offers, 0);
    EXPECT_TRUE(first->GetChildList()->IsEmpty());  // not filled either

    next->space = FLT_MAX;
    device->UpdateStep(1.0f, FALSE, nullptr);
    // One step passes on as many containers as the next device takes, in the order they came.
    ASSERT_EQ(next->taken, (std::vector<CGLElement*>{first, second, third}));
    EXPECT_EQ(first->GetSequenceId(), "1");
    // The batch ID is written on each passing container, also on the one the batch does not name.
    EXPECT_EQ(third->GetSequenceId(), "1");
    EXPECT_EQ(first->GetChildList()->GetCount(), 1);
    EXPECT_EQ(second->GetChildList()->GetCount(), 2);
    // Strangers count down as well: 2 minus three containers is -1. The count is not stopped at 0.
    EXPECT_EQ(device->GetContainersLeft(), -1);
    // Below 1 from the second container on: once for it, once for the third.
    ASSERT_EQ(op->GetFourKeyRequests().size(), 2u);
    // The four keys come from the name of the running batch file, and the device adds its own name
    // so that the operator knows who asks.
    const CGLBatchOperator::FourKeyRequest& r = op->GetFourKeyRequests()[0];
    EXPECT_EQ(r.batchId, "1");
    EXPECT_EQ(r.workingArea, "99");
    EXPECT_EQ(r.workType, "01");
    EXPECT_EQ(r.batchProcessId, "01");
    EXPECT_EQ(r.deviceName, "NIZUMI_DEVICE_00001");
    EXPECT_EQ(device->IsLoaded(), 1);  // as the step began
    device->UpdateStep(1.0f, FALSE, nullptr);
    EXPECT_EQ(device->IsLoaded(), 0);
}

TEST_F(NizumiTest, BeforeTheFirstBatchContainersPassEmptyAndAskWithEmptyKeys) {
    CGLBatchOperator* op = LinkOperator();
    CGLPallet* container = NewContainer("OC1");
    device->AcceptLoad(container);
    device->UpdateStep(1.0f, FALSE, nullptr);
    ASSERT_EQ(next->taken.size(), 1u);
    EXPECT_TRUE(container->GetChildList()->IsEmpty());
    // With no batch there is nothing to count, so the count is below 1 after the first container
    // and the request goes out, its keys empty.
    ASSERT_EQ(op->GetFourKeyRequests().size(), 1u);
    const CGLBatchOperator::FourKeyRequest& r = op->GetFourKeyRequests()[0];
    EXPECT_EQ(r.batchId + r.workingArea + r.workType + r.batchProcessId, "");
}

TEST_F(NizumiTest, ARepeatPatternNeverCountsDown) {
    CGLBatchOperator* op = LinkOperator();
    StartBatch({Row("A1", "OC1", 1, 0)});
    // With the repeat flag set, the same batch serves container after container. The count stays
    // at 1 and so never falls low enough to ask for the next batch.
    auto* pattern = new CPickingPatternInfo;
    pattern->SetRepeatFlag(1);
    device->SetPickingPattern(pattern);
    // Three containers with one barcode, where the batch names it once.
    for (int i = 0; i < 3; ++i) device->AcceptLoad(NewContainer("OC1"));
    device->UpdateStep(1.0f, FALSE, nullptr);
    EXPECT_EQ(next->taken.size(), 3u);
    EXPECT_EQ(device->GetContainersLeft(), 1);
    EXPECT_TRUE(op->GetFourKeyRequests().empty());
}

TEST_F(NizumiTest, ARefusedContainerWaitsWithItsLoadsAndIsNotFilledTwice) {
    CGLBatchOperator* op = LinkOperator();
    StartBatch({Row("A1", "OC1", 3, 0)});
    CGLPallet* first = NewContainer("OC1");
    CGLPallet* second = NewContainer("OC2");
    device->AcceptLoad(first);
    device->AcceptLoad(second);
    // The first offer is turned down and the later ones are accepted.
    next->refusals = 1;
    device->UpdateStep(1.0f, FALSE, nullptr);
    EXPECT_EQ(next->offers, 1);  // the step stopped at the refusal
    EXPECT_EQ(Barcodes(device->GetChildList()), (std::vector<CString>{"OC1", "OC2"}));
    EXPECT_EQ(first->GetParent(), device);
    // Filling comes before the offer, so the refused container goes back to waiting with its three
    // cartons already in it.
    EXPECT_EQ(first->GetChildList()->GetCount(), 3);
    // The count goes down when a container has been taken, not when it is offered, and the request
    // to the operator follows the same rule.
    EXPECT_EQ(device->GetContainersLeft(), 1);
    EXPECT_TRUE(op->GetFourKeyRequests().empty());

    device->UpdateStep(1.0f, FALSE, nullptr);
    ASSERT_EQ(next->taken, (std::vector<CGLElement*>{first, second}));
    EXPECT_EQ(first->GetChildList()->GetCount(), 3);
    // Three cartons in the whole model, not six: the second try offered the container as it stood.
    EXPECT_EQ(CountInModel("BOX_OF_CARTON_"), 3);
    // From 1 the count goes to 0 and then to -1. Both are below 1, so each of the two containers
    // brings a request.
    EXPECT_EQ(device->GetContainersLeft(), -1);
    EXPECT_EQ(op->GetFourKeyRequests().size(), 2u);
}

TEST_F(NizumiTest, AStepWithoutPowerOrNextDeviceMovesNothing) {
    device->AcceptLoad(NewContainer("OC1"));
    device->SetNextDevice(nullptr);
    // A step without a next device still runs and notes that a container is held, while a step
    // without power answers 0 at once.
    EXPECT_EQ(device->UpdateStep(1.0f, FALSE, nullptr), 1);
    EXPECT_EQ(device->IsLoaded(), 1);
    // Connected again, so that the lack of power is the one reason left for nothing being offered.
    device->SetNextDevice(next);
    device->SetPower(0);
    EXPECT_EQ(device->UpdateStep(1.0f, FALSE, nullptr), 0);
    EXPECT_EQ(next->offers, 0);
}

// ---- Record and reset -----------------------------------------------------------------------------

TEST_F(NizumiTest, TheRecordRoundTripsWithoutTheIndex) {
    StartBatch({Row("A1", "OC1", 1, 0), Row("A2", "OC2", 1, 0)});
    // The first batch is still under way, so this file goes into the queue and gives the record an
    // entry there to store.
    WriteBatch("E2990101.csv", {Row("B1", "OC1", 1, 0)});
    device->ParseCommandCode("", "E2990101.csv", "", "");
    device->SetWorkType("01");
    device->SetBatchProcessID("01");
    device->SetOriconLength(0.45f);
    device->SetBoxWidth(0.15f);
    auto* pattern = new CPickingPatternInfo;
    pattern->SetRepeatFlag(1);
    device->SetPickingPattern(pattern);
    // The receiver is a class of this test and not something a record could bring back.
    device->SetNextDevice(nullptr);

    CArchive out;
    device->Serialize(out);
    CGLNizumiDevice back;
    CArchive in(out.GetBuffer());
    back.Serialize(in);
    EXPECT_TRUE(in.IsAtEnd());
    // The last path offered and the batch under way are separate fields: this one names the queued
    // file, while the current batch and the sequence ID below belong to the first.
    EXPECT_EQ(back.GetLastBatchPath(), "E2990101.csv");
    EXPECT_EQ(back.GetSequenceId(), "1");
    EXPECT_FLOAT_EQ(back.GetOriconLength(), 0.45f);
    EXPECT_FLOAT_EQ(back.GetBoxWidth(), 0.15f);
    EXPECT_EQ(back.GetBatchFile().GetRecordCount(), 2);
    EXPECT_EQ(back.GetJobArea(), "99");
    EXPECT_EQ(back.GetWorkType(), "01");
    EXPECT_EQ(back.GetBatchArea(), "99");
    EXPECT_EQ(back.GetContainersLeft(), 2);
    EXPECT_EQ(back.GetBatchWorkType(), "01");
    EXPECT_EQ(back.GetCurrentBatch(), "E1990101.csv");
    ASSERT_EQ(back.GetQueuedBatches().GetCount(), 1);
    EXPECT_EQ(back.GetQueuedBatches().GetHead(), "E2990101.csv");
    EXPECT_EQ(back.GetBatchProcessID(), "01");
    ASSERT_NE(back.GetPickingPattern(), nullptr);
    EXPECT_EQ(back.GetPickingPattern()->GetRepeatFlag(), 1);
    // The batch records are stored but the index built from them is not.
    EXPECT_EQ(back.GetLoadIndexCount(), 0);  // not stored
    // Writing the loaded device again must give the same bytes, which also covers stored fields
    // that are not checked one by one above.
    CArchive again;
    back.Serialize(again);
    EXPECT_EQ(again.GetBuffer(), out.GetBuffer());
}

TEST_F(NizumiTest, AVersionFourRecordLeavesTheLaterFieldsAtTheirDefaults) {
    CGLNizumiDevice base;
    CArchive out;
    // The record is put together by hand: the element part, the version, the paths and sizes, an
    // empty batch reader and the two filters. It ends there, before the fields of later versions.
    base.CGLElement::Serialize(out);
    CBatchFileReader empty;
    out << int32_t(4) << CString("old.csv") << CString("7") << 0.3f << 0.4f << 0.5f << 0.11f << 0.12f << 0.13f;
    empty.Serialize(out);
    out << CString("01") << CString("02");
    CGLNizumiDevice back;
    // Set to something other than 0 beforehand. The 5 is still there after reading, which shows
    // that an old record leaves the later fields untouched instead of clearing them.
    back.SetContainersLeft(5);
    CArchive in(out.GetBuffer());
    back.Serialize(in);
    EXPECT_TRUE(in.IsAtEnd());
    EXPECT_EQ(back.GetLastBatchPath(), "old.csv");
    EXPECT_EQ(back.GetSequenceId(), "7");
    EXPECT_FLOAT_EQ(back.GetOriconHeight(), 0.3f);
    EXPECT_FLOAT_EQ(back.GetBoxWidth(), 0.13f);
    EXPECT_EQ(back.GetJobArea(), "01");
    EXPECT_EQ(back.GetWorkType(), "02");
    EXPECT_EQ(back.GetBatchArea(), "");
    EXPECT_EQ(back.GetContainersLeft(), 5);
    EXPECT_EQ(back.GetCurrentBatch(), "");
    EXPECT_EQ(back.GetPickingPattern(), nullptr);
    // The column map starts as the identity, each column reading from its own position, and an old
    // record does not disturb it.
    EXPECT_EQ(back.GetColumnMap()[27], 27);
    // Written again, it is a version 9 record.
    CArchive again;
    back.Serialize(again);
    CArchive check(again.GetBuffer());
    CGLNizumiDevice third;
    third.Serialize(check);
    EXPECT_TRUE(check.IsAtEnd());
}

TEST_F(NizumiTest, ResetDropsContainersAndBatchButKeepsSettings) {
    StartBatch({Row("A1", "OC1", 1, 0)});
    // Queued behind the first batch, so that the reset has a queue to empty.
    device->ParseCommandCode("", "E2990101.csv", "", "");
    device->SetWorkType("01");
    device->SetBoxLength(0.3f);
    device->SetPickingPattern(new CPickingPatternInfo);
    CGLPallet* held = NewContainer("OC1");
    const CString name = held->GetName();  // the deleted container's block may hold another by then
    device->AcceptLoad(held);
    EXPECT_EQ(device->Reset(), 1);
    // Looked up by name because the pointer is no longer valid after the reset.
    EXPECT_EQ(doc.FindElementByName(name), nullptr);
    EXPECT_TRUE(device->GetChildList()->IsEmpty());
    EXPECT_EQ(device->GetLoadIndexCount(), 0);
    EXPECT_EQ(device->GetPickingPattern(), nullptr);
    EXPECT_EQ(device->GetBatchFile().GetRecordCount(), 0);
    EXPECT_EQ(device->GetLastBatchPath(), "");
    EXPECT_EQ(device->GetCurrentBatch(), "");
    EXPECT_TRUE(device->GetQueuedBatches().IsEmpty());
    EXPECT_EQ(device->GetContainersLeft(), 0);
    // The filters and sizes are settings and stay.
    EXPECT_EQ(device->GetWorkType(), "01");
    EXPECT_EQ(device->GetJobArea(), "99");
    EXPECT_FLOAT_EQ(device->GetBoxLength(), 0.3f);
    // The four keys of the last batch stay too, although its file, queue and index are gone. Code
    // that wants to know whether a batch is running has to ask for the current batch, not for
    // these.
    EXPECT_EQ(device->GetSequenceId(), "1");
    EXPECT_EQ(device->GetBatchArea(), "99");
    EXPECT_EQ(device->GetBatchWorkType(), "01");
    EXPECT_EQ(device->GetBatchProcess(), "01");
}

TEST_F(NizumiTest, RemovingTheDeviceRemovesTheContainersItHolds) {
    CGLPallet* held = NewContainer("OC1");
    const CString name = held->GetName();
    device->AcceptLoad(held);
    device->SetNextDevice(nullptr);
    // Taken out of the document before it is deleted, so the model list does not keep a dead
    // pointer.
    doc.UnregisterElement(device);
    delete device;
    // Tells TearDown to leave it alone.
    device = nullptr;
    EXPECT_EQ(doc.FindElementByName(name), nullptr);
}

// ---- Sheet, defaults, parameters, menu ----------------------------------------------------------------

TEST_F(NizumiTest, TheSheetShowsBothSizesAndTheFiltersAndOkCentresTheOffset) {
    // Millimetres, so the sheet shows 0.2 as 200 and reads 250 back as 0.25.
    doc.SetUnitCodes(0, 0, 0);
    ASSERT_EQ(device->EditProperties(), 1);
    CGeneralDialog* sheet = device->GetPropertySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetTitle(), "NizumiDevice");
    // Prints the text of any message box raised while the sheet was opened, which says more than a
    // bare count would.
    for (const MessageBoxRecord& box : ui.MessageBoxes()) ADD_FAILURE() << box.text;
    EXPECT_EQ(sheet->m_generalPage.m_strClass, "NizumiDevice");
    const CGeneralDialogPage2& dims = sheet->m_dimensionPage;
    const std::pair<int, const char*> labels[] = {{1, "长度"},         {4, "周转箱长度"}, {5, "周转箱高度"},
                                                  {6, "周转箱宽度"},   {9, "货箱的长度"}, {10, "货箱的高度"},
                                                  {11, "货箱的宽度"}};
    for (const auto& [row, text] : labels) EXPECT_EQ(dims.m_strDimLabel[row], text) << row;
    EXPECT_FLOAT_EQ(dims.m_fDimension[4], 200.0f);
    EXPECT_EQ(sheet->m_colorFormPage.m_strColorLabel[2], "周转箱颜色");
    EXPECT_EQ(sheet->m_colorFormPage.m_strColorLabel[3], "货箱颜色");
    const CGeneralDialogPage4& params = sheet->m_parameterPage;
    EXPECT_EQ(params.m_strParamLabel[9], "作业区域");
    EXPECT_EQ(params.m_strParam[9], "99");
    EXPECT_EQ(params.m_strParamLabel[11], "批量处理ID");
    // A second call finds the sheet open and keeps it instead of making another.
    EXPECT_EQ(device->EditProperties(), 1);
    EXPECT_EQ(device->GetPropertySheet(), sheet);

    // Row 2 is the height. OK also moves the offset to the middle of the new height: 0.9 / 2 =
    // 0.45 above the device's Y.
    sheet->m_dimensionPage.m_fDimension[2] = 900.0f;
    sheet->m_dimensionPage.m_fDimension[9] = 250.0f;
    sheet->m_parameterPage.m_strParam[10] = "03";
    ASSERT_EQ(sheet->OnOKButton(), 1);
    // OK closes the sheet as well as applying it, so the sheet pointer is not to be used from here
    // on.
    EXPECT_EQ(device->GetPropertySheet(), nullptr);
    EXPECT_FLOAT_EQ(device->GetHeight(), 0.9f);
    EXPECT_FLOAT_EQ(device->GetOffsetY() - device->GetY(), 0.45f);
    EXPECT_FLOAT_EQ(device->GetBoxLength(), 0.25f);
    EXPECT_EQ(device->GetWorkType(), "03");
}

TEST_F(NizumiTest, TheSettingsFileHoldsBothSizesAndTheFormIsOneBased) {
    const CString ini = GetDefaultParametersPath();
    ASSERT_FALSE(ini.IsEmpty());
    // The file has names of its own: Case stands for the folding container's size and Bara for the
    // box's.
    fw::WriteProfileString(ini, "NizumiDevice", "CaseLength", "0.350000");
    fw::WriteProfileString(ini, "NizumiDevice", "BaraLength", "0.120000");
    // The file counts forms from 1 and the device from 0, so 1 is read as 0.
    fw::WriteProfileString(ini, "NizumiDevice", "Form_1", "1");
    // Released before the device is made, since the constructor is where the file is read.
    ui.SetKeyHeld(UiKey::Control, false);
    CGLNizumiDevice fresh;
    EXPECT_FLOAT_EQ(fresh.GetOriconLength(), 0.35f);
    EXPECT_FLOAT_EQ(fresh.GetBoxLength(), 0.12f);
    EXPECT_EQ(fresh.GetForm(), 0);
    EXPECT_FLOAT_EQ(fresh.GetOffsetY(), 0.3f);
    // The keys the file lacked were written from the current values.
    EXPECT_EQ(fw::ReadProfileString(ini, "NizumiDevice", "BaraWidth", ""), "0.100000");
    // Colours are stored as whole numbers up to 255: 0.4 * 255 = 102.
    EXPECT_EQ(fw::ReadProfileString(ini, "NizumiDevice", "Color_2_Green", ""), "102");
    fresh.SetBoxHeight(0.3f);
    // With argument 1 the values go from the device to the file, so the changed height replaces
    // the one written before.
    fresh.SyncDefaultParameters(1);
    EXPECT_EQ(fw::ReadProfileString(ini, "NizumiDevice", "BaraHeight", ""), "0.300000");
}

TEST_F(NizumiTest, ParameterListsAndExportGroups) {
    CPtrList list;
    device->BuildParameterList(&list);
    std::vector<std::string> tail;
    // Walks back from the tail and inserts at the front, so the last nine names end up in list
    // order.
    for (POSITION pos = list.GetTailPosition(); pos && tail.size() < 9;)
        tail.insert(tail.begin(), static_cast<CGLElementParamProperty*>(list.GetPrev(pos))->GetName().str());
    EXPECT_EQ(tail, (std::vector<std::string>{"OriconLength", "OriconHeight", "OriconWidth", "BoxLength", "BoxHeight",
                                              "BoxWidth", "JobArea", "WorkType", "BatchID"}));
    // The list holds plain pointers to entries made for the caller, so they are released through
    // this helper and not by the list.
    DeleteParameterList(&list);

    CPtrList grouped;
    device->BuildGroupedParameterList(&grouped);
    // The grouped list leaves out the entries that mean nothing for this device.
    for (const char* gone : {"Speed", "BarCode", "Form"}) EXPECT_EQ(FindParameter(&grouped, gone), nullptr) << gone;
    // The spelling is part of the group's name and has to be matched as it stands.
    for (const char* group : {"Dimention-Case", "Dimention-Box"}) {
        CPtrList* members = GetGroupMembers(FindParameter(&grouped, group));
        ASSERT_NE(members, nullptr) << group;
        std::vector<std::string> names;
        for (void* p : *members) names.push_back(static_cast<CGLElementParamProperty*>(p)->GetName().str());
        EXPECT_EQ(names, (std::vector<std::string>{"Length", "Height", "Width"})) << group;
    }
    DeleteParameterList(&grouped);
}

TEST_F(NizumiTest, TheMenuHoldsConnectPropertiesTurnsResetAndDelete) {
    ElementContextMenu menu = device->BuildContextMenu();
    std::vector<UINT> ids;
    for (const MenuItem& item : menu.popup.items) ids.push_back(item.id);
    EXPECT_EQ(ids, (std::vector<UINT>{32783, 33000, 0, 32778, 0, 32793, 32794, 32830, 32781, 0, 32837, 32777}));
    // The index counts the entries with ID 0 as well, so 10 is the entry with ID 32837.
    EXPECT_EQ(menu.popup.items[10].text, "重置 (&S)");
}

TEST(NizumiPlacement, TheAddDeviceCommandPlacesALoadingDevice) {
    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scope{ui};
    FloorClickHost host;
    CKorvexDoc doc;
    doc.SetHost(&host);
    // Goes through the add command and a click on the floor, as a user would, instead of calling
    // the constructor. The X of 2 below comes from that click.
    auto* device = DynamicDownCast<CGLNizumiDevice>(PlaceThroughAddCommand(doc, 33280));
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->GetName().Left(14), "NIZUMI_DEVICE_");
    EXPECT_FLOAT_EQ(device->GetX(), 2.0f);
    EXPECT_FLOAT_EQ(device->GetLength(), 0.8f);
    doc.OnCloseDocument();
}

TEST_F(NizumiTest, TheFrameIsDrawnInColourOne) {
    KX_REQUIRE_GL();
    device->SetColor1(1.0f, 0.0f, 0.0f);
    // Two units wide and deep around the origin, so the sides lie at 1 and the point at 1.2 falls
    // outside.
    device->SetDimensions(2.0f, 0.5f, 2.0f);
    GlTestContext::Get()->ResetToPlanView(3.0);
    device->Draw(nullptr, 1, 1);
    // Projects a point of the model to the window and reads the pixel there, so the checks do not
    // depend on the window size.
    auto at = [](double x, double z) {
        const auto w = GlTestContext::Get()->Project(x, 1.0, z);
        return GlTestContext::Get()->ReadPixel(int(w[0]), int(w[1]));
    };
    // Index 0 is the red channel, full inside because colour 1 was set to pure red.
    EXPECT_EQ(at(0.0, 0.0)[0], 255);   // the top box covers the frame
    EXPECT_EQ(at(1.2, 1.2)[0], 0);     // outside it
    GlTestContext::Get()->Reset();
}

// ---- A run -------------------------------------------------------------------------------------------

namespace {

// The pieces of each carton of a list (cartons only).
std::vector<int> CartonPieces(CObList& list) {
    std::vector<int> out;
    for (CObject* o : list)
        if (auto* carton = DynamicDownCast<CGLBoxOfCarton>(static_cast<CGLElement*>(o))) out.push_back(carton->GetItemCount());
    return out;
}

CGLOricon* FindContainer(CGLPartSink* sink, const char* barcode) {
    // The first element with the barcode decides: the answer is null when there is none, and also
    // when that element is not a folding container.
    for (CObject* o : *sink->GetChildList())
        if (static_cast<CGLElement*>(o)->GetBarcode() == barcode) return DynamicDownCast<CGLOricon>(static_cast<CGLElement*>(o));
    return nullptr;
}

} // namespace

TEST(NizumiRun, FoldingContainersFromTheSourceAreFilledByTheBatchAndReachTheSink) {
    ScratchDir scratch;
    CHeadlessUiHost ui;
    ui.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scope{ui};
    RecordingHost host;
    CKorvexDoc doc;
    doc.SetHost(&host);
    doc.SetPathName(scratch.file("model.emu").c_str());  // the batch file lies beside the model
    auto* source = new CGLOriconSource;
    source->SetPartInterval(5.0f);
    LoadingDeviceModel model = BuildLoadingDeviceModel(doc, source);
    // The batch operator hands the file over as it will: key, path and two empty texts.
    ASSERT_EQ(model.device->ParseCommandCode("1", kLoadingBatchFile, "", ""), 1);
    doc.OnFixedInterval();
    doc.SetFixedStep(1.0);
    // One command starts and stops the run, so it is sent only when the model stands still.
    if (!doc.IsRunning()) doc.OnStartStop();
    // Forty ticks at a fixed step of one second. With a container every 5 seconds, that leaves
    // time for at least three to get past the device.
    for (int second = 0; second < 40; ++second) doc.Tick(0.0);
    EXPECT_TRUE(ui.MessageBoxes().empty());

    // From the second container on every passing container asks for the next batch.
    const std::vector<CGLBatchOperator::FourKeyRequest>& requests = model.batchOperator->GetFourKeyRequests();
    auto* out = static_cast<CGLElement*>(doc.FindElementByName("CONVEYER_00004"));
    ASSERT_NE(out, nullptr);
    // Containers past the device are either in the sink or still on the conveyor in front of it,
    // and both have to be counted.
    const int passed = model.sink->GetChildList()->GetCount() + out->GetChildList()->GetCount();
    ASSERT_GE(passed, 3);
    // The batch names two containers, so the first one leaves a count of 1 and makes no request,
    // while each later one does.
    EXPECT_EQ(int(requests.size()), passed - 1);
    for (const CGLBatchOperator::FourKeyRequest& r : requests) {
        EXPECT_EQ(r.batchId, "1");
        EXPECT_EQ(r.workingArea, "99");
        EXPECT_EQ(r.workType, "01");
        EXPECT_EQ(r.batchProcessId, "01");
        EXPECT_EQ(r.deviceName, "NIZUMI_DEVICE_00003");
    }

    CKorvexDoc back;
    back.SetHost(&host);
    // The loads are checked in a reloaded copy, which proves along the way that filled containers
    // survive being saved.
    ASSERT_TRUE(back.LoadFromBytes(doc.SaveToBytes()));
    auto* sink = static_cast<CGLPartSink*>(back.FindElementByName("PART_SINK_00005"));
    ASSERT_NE(sink, nullptr);
    CGLOricon* first = FindContainer(sink, "OC000001");
    ASSERT_NE(first, nullptr);
    std::vector<int> oricons;
    for (CObject* o : *first->GetChildList())
        if (auto* oricon = DynamicDownCast<CGLOricon>(static_cast<CGLElement*>(o))) {
            const std::vector<int> inside = CartonPieces(oricon->GetStockList());
            // The -1 marks a folding container that does not hold exactly one carton, so it shows
            // up in the comparison instead of being passed over.
            oricons.push_back(inside.size() == 1 ? inside[0] : -1);
        }
    // Two folding containers of 4 pieces and one loose piece, the result of 9 pieces over 2 cases.
    // The folding containers stand in the child list, while the loose carton is found in the stock
    // list.
    EXPECT_EQ(oricons, (std::vector<int>{4, 4}));
    EXPECT_EQ(CartonPieces(first->GetStockList()), (std::vector<int>{1}));
    CGLOricon* second = FindContainer(sink, "OC000002");
    ASSERT_NE(second, nullptr);
    // Five one-piece cartons of one product: the container keeps them as one carton of 5 pieces.
    EXPECT_EQ(CartonPieces(second->GetStockList()), (std::vector<int>{5}));
    EXPECT_TRUE(second->GetChildList()->IsEmpty());
    CGLOricon* third = FindContainer(sink, "OC000003");
    ASSERT_NE(third, nullptr);
    // The batch does not name the third container. It arrives empty but still carries the batch
    // ID.
    EXPECT_TRUE(third->IsEmpty());
    EXPECT_EQ(third->GetSequenceId(), "1");
    back.OnCloseDocument();
    doc.OnCloseDocument();
}
