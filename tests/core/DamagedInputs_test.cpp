// Damaged model files and element streams that once broke the readers (kept in the fuzz corpus):
// each ends in a clear error, and a refused stream leaves the open model as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/DocTestSupport.h"
#include "common/FirstFlowModel.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "core/ElementUtil.h"
#include "core/GLElement.h"
#include "core/GLGroup.h"
#include "core/Message.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

namespace {

std::vector<uint8_t> CorpusFile(const std::string& target, const std::string& name) {
    std::vector<uint8_t> bytes;
    const std::string path = std::string(KORVEX_TEST_DATA_DIR) + "/../../fuzz/corpus/" + target + "/" + name;
    EXPECT_TRUE(fw::ReadFileBytes(path, bytes)) << path;
    return bytes;
}

std::vector<CString> Names(CKorvexDoc& doc) {
    std::vector<CString> names;
    for (CObject* o : doc.GetModelList()) names.push_back(static_cast<CGLElement*>(o)->GetName());
    return names;
}

// What the document holds saves, and reads back whole to the same elements.
void ExpectSavesAndReadsBack(CKorvexDoc& doc) {
    const std::vector<uint8_t> saved = doc.SaveToBytes();
    CKorvexDoc again;
    EXPECT_TRUE(again.LoadFromBytes(saved)) << again.GetLoadError().c_str();
    EXPECT_EQ(Names(again), Names(doc));
    again.OnCloseDocument();
}

class DamagedInputs : public ::testing::Test {
protected:
    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scopedUi{ui};
    void SetUp() override { ui.SetKeyHeld(UiKey::Control, true); }  // built-in device defaults
};

} // namespace

TEST_F(DamagedInputs, ModelFilesEndInAClearErrorAndWhatWasReadStaysSound) {
    struct Case {
        const char* file;
        const char* error;  // part of the load error
    } cases[] = {
        {"fuzz-model-1.bin", "null reference in a list"},  // a conveyor's child
        {"fuzz-model-2.bin", "null reference in a list"},  // a part sink's child
        {"fuzz-model-3.bin", "null reference in a list"},  // a pallet's child
        {"fuzz-model-4.bin", "null reference in a list"},  // a group's member
        {"fuzz-model-5.bin", "null reference in a list"},  // a group's member, walked while reading
        {"fuzz-model-6.bin", ""},                          // the pallet's pending list fails
        {"fuzz-model-8.bin", ""},                          // a UTF-16 text with an unpaired surrogate
        // Counts that overflow or would take gigabytes, device maps keeping an element whose record
        // failed, and arithmetic on wild record values.
        {"fuzz-model-9-crane-counts.bin", "crane count"},  // bank x bay x level overflows int
        {"fuzz-model-10.bin", ""},                         // an intelligent point's device maps
        {"fuzz-model-11.bin", ""},                         // a batch device's device maps
        {"fuzz-model-13.bin", "carrousel level count"},    // a million strata
        {"fuzz-model-14.bin", "rack count"},
        {"fuzz-model-15.bin", "rack count"},
        {"fuzz-model-16.bin", "crane count"},
        {"fuzz-model-17.bin", "crane cell count"},
        {"fuzz-model-18.bin", "stock count"},              // span x span cells overflows int
        {"fuzz-model-19.bin", ""},                         // a decision time of 4.2e21 s
        {"fuzz-model-20.bin", "rack count"},               // a cell-table size from a float product
        // A record failing inside an arrow the station holds; stations and stores that kept parts,
        // cells or loads the archive deleted; counts that only the validation made large.
        {"fuzz-model-21.bin", ""},                         // a pal/depal section's arrow
        {"fuzz-model-22.bin", ""},                         // cage stations' input and output parts
        {"fuzz-model-23.bin", ""},                         // a reserver's cell tables
        {"fuzz-model-24.bin", "store cell count"},         // rack count 0, read as 1
        {"fuzz-model-25.bin", "linear track"},             // span and span-cell counts
        // A whole model with a count from one changed float; a job manager, a KSV machine and a car
        // track that kept workers and sections the archive deleted; a negative float cast.
        {"fuzz-model-26.bin", "stock rack count 20000000 exceeds"},  // a Lindqor stock of 2e7 racks
        {"fuzz-model-27.bin", ""},                                   // busy and returning workers
        {"fuzz-model-28.bin", ""},                                   // the KSV machine's section
        {"fuzz-model-29.bin", ""},                                   // the car track's sections
        {"fuzz-model-30.bin", "stock count 1889785660"},             // and a Pradol stock's -1e30 racks
        {"fuzz-model-31.bin", "is none of its states"},              // a Lindqor forklift's state
        {"fuzz-model-32.bin", "pallet source load count 3801088 exceeds"},
        // A whole model whose IP device queues two billion loads per sender; a message's condition
        // lists of the own block that break off; a KSV machine's process list naming another
        // class; a Ferrow store's rack count that is no number.
        {"fuzz-model-33.bin", "intelligent device In_max 2147483647 exceeds 1000"},
        {"fuzz-model-34.bin", "own fields is damaged"},
        {"fuzz-model-35.bin", "CManDeviceEntry where CMachineProcess was expected"},
        {"fuzz-model-36.bin", "store rack count 30001 exceeds 30000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        CKorvexDoc doc;
        EXPECT_FALSE(doc.LoadFromBytes(CorpusFile("model_file", c.file)));
        EXPECT_NE(doc.GetLoadError().Find(c.error), -1) << doc.GetLoadError().c_str();
        EXPECT_FALSE(doc.GetLoadError().IsEmpty());
        EXPECT_TRUE(doc.IsPartiallyLoaded());
        // What was read saves and reads again.
        ExpectSavesAndReadsBack(doc);
        doc.OnCloseDocument();
    }
}

TEST_F(DamagedInputs, AMovableRackThatNoStockListsBelongsToTheModel) {
    // A part source's record names a movable rack that no movable stock lists: nobody else would
    // ever free it, so the model takes it.
    CKorvexDoc doc;
    doc.LoadFromBytes(CorpusFile("model_file", "fuzz-model-21-stray-movable-rack.bin"));
    int racks = 0;
    for (CObject* o : doc.GetModelList()) racks += IsKindOfClassNamed(o, "CGLMovableRack") ? 1 : 0;
    EXPECT_EQ(racks, 1);
    ExpectSavesAndReadsBack(doc);
    doc.OnCloseDocument();
}

TEST_F(DamagedInputs, APalletWithADrawingOfItsOwnKeepsItsPair) {
    // Its drawing record shows a drawing and nothing is borrowed: the pallet deletes its own pair
    // (the leak checker of the sanitizer build sees the rest).
    CKorvexDoc doc;
    doc.LoadFromBytes(CorpusFile("model_file", "fuzz-model-7.bin"));
    doc.OnCloseDocument();
}

TEST_F(DamagedInputs, DamagedStreamsAreRefusedAndLeaveTheModelAsItWas) {
    struct Case {
        const char* file;
        const char* error;
    } cases[] = {
        // The conveyor's carrier, and the part sink itself, among the children: both streams end
        // inside that list.
        {"fuzz-merge-1.bin", "exceed the data present"},
        {"fuzz-merge-2.bin", "null reference in a list"},  // a control-link record
        {"fuzz-merge-3.bin", "exceed the data present"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        RecordingHost host;
        CKorvexDoc doc;
        doc.SetHost(&host);
        BuildFirstFlowModel(doc);
        const std::vector<uint8_t> before = doc.SaveToBytes();
        const std::vector<CString> names = Names(doc);
        const std::vector<uint8_t> stream = CorpusFile("element_stream", c.file);
        CArchive in(stream);
        try {
            doc.MergeArchive(in, FALSE);
            ADD_FAILURE() << "the stream was taken";
        } catch (const CArchiveException& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
        EXPECT_EQ(Names(doc), names);
        EXPECT_EQ(doc.GetSelectedCount(), 0);
        EXPECT_EQ(doc.SaveToBytes(), before);
        doc.OnCloseDocument();
    }
}

// Whole streams, written by the real record writer from a model whose load was made to name itself
// or its carrier among its children.
TEST_F(DamagedInputs, StreamsNamingACarrierOrTheElementAmongItsChildrenAreRefused) {
    for (bool carrier : {false, true}) {
        SCOPED_TRACE(carrier ? "the carrier" : "the element itself");
        RecordingHost host;
        CKorvexDoc doc;
        doc.SetHost(&host);
        BuildFirstFlowModel(doc);
        auto* conveyor = static_cast<CGLElement*>(doc.FindElementByName("CONVEYER_00003"));
        ASSERT_NE(conveyor, nullptr);
        auto* pallet = new CGLElement;
        pallet->SetDeviceNameEx("LOAD_00009", FALSE);
        pallet->SetElementNumberOnly(9);
        doc.AddElement(pallet, TRUE);
        pallet->SetParent(conveyor);
        conveyor->GetChildList()->AddTail(pallet);
        // The stream as copying writes it (kind, then the elements), with the load named.
        pallet->GetChildList()->AddTail(carrier ? conveyor : pallet);
        CArchive out;
        out << int32_t(0);
        CObList stream;
        stream.AddTail(pallet);
        SerializeObList(out, stream, RUNTIME_CLASS(CGLElement));
        pallet->GetChildList()->RemoveAll();
        const std::vector<uint8_t> before = doc.SaveToBytes();
        const std::vector<CString> names = Names(doc);

        CArchive in(out.GetBuffer());
        try {
            doc.MergeArchive(in, FALSE);
            ADD_FAILURE() << "the stream was taken";
        } catch (const CArchiveException& e) {
            EXPECT_NE(std::string(e.what()).find("an element listed among its own children"), std::string::npos)
                << e.what();
        }
        EXPECT_EQ(Names(doc), names);
        EXPECT_EQ(doc.SaveToBytes(), before);
        doc.OnCloseDocument();
    }
}

namespace {

// Every element of the model keeps a group only where that group lists it among its members.
void ExpectGroupsListTheirMembers(CKorvexDoc& doc) {
    for (CObject* o : doc.GetModelList()) {
        auto* e = static_cast<CGLElement*>(o);
        CGLElement* group = e->GetGroup();
        if (!group) continue;
        EXPECT_TRUE(group->IsGroup()) << e->GetName().c_str();
        EXPECT_NE(group->GetChildList()->Find(e), nullptr) << e->GetName().c_str();
    }
}

} // namespace

// A pasted element whose group reference names a group that does not list it, or an element that is
// no group at all: the model closes in list order, the group first, and the element must not call
// it then.
TEST_F(DamagedInputs, StreamsWithAGroupThatDoesNotListItsMemberAreTakenUngrouped) {
    for (const char* file : {"fuzz-merge-4.bin", "fuzz-merge-5.bin"}) {
        SCOPED_TRACE(file);
        RecordingHost host;
        CKorvexDoc doc;
        doc.SetHost(&host);
        BuildFirstFlowModel(doc);
        const std::vector<uint8_t> stream = CorpusFile("element_stream", file);
        CArchive in(stream);
        try {
            doc.MergeArchive(in, FALSE);
        } catch (const CArchiveException&) {
        }
        ExpectGroupsListTheirMembers(doc);
        doc.OnCloseDocument();
    }
}

// The same with whole streams written by the real record writer: the holder is pasted first.
TEST_F(DamagedInputs, APastedElementKeepsItsGroupOnlyWhereTheGroupListsItBack) {
    for (bool realGroup : {true, false}) {
        SCOPED_TRACE(realGroup ? "a group that does not list it" : "an element that is no group");
        RecordingHost host;
        CKorvexDoc doc;
        doc.SetHost(&host);
        BuildFirstFlowModel(doc);
        CGLElement* member = doc.FindElementByName("CONVEYER_00003");
        ASSERT_NE(member, nullptr);
        CGLElement* holder = nullptr;
        if (realGroup) {
            holder = new CGLGroup(0.0f, 0.0f, 0.0f, "GROUP_00009", &doc);
            doc.AddElement(holder, TRUE);
        } else {
            holder = doc.FindElementByName("PART_SINK_00005");
            ASSERT_NE(holder, nullptr);
        }
        member->SetGroup(holder);
        member->SetGrouped(1);
        CArchive out;
        out << int32_t(0);
        CObList written;
        written.AddTail(holder);
        written.AddTail(member);
        SerializeObList(out, written, RUNTIME_CLASS(CGLElement));
        member->SetGroup(nullptr);
        member->SetGrouped(0);

        CArchive in(out.GetBuffer());
        doc.MergeArchive(in, FALSE);
        ASSERT_EQ(doc.GetSelectedCount(), 2);
        const CObList& pasted = doc.GetSelection();
        auto* copy = static_cast<CGLElement*>(pasted.GetTail());
        EXPECT_EQ(copy->GetGroup(), nullptr);
        EXPECT_FALSE(copy->IsGrouped());
        ExpectGroupsListTheirMembers(doc);
        doc.OnCloseDocument();
    }
}

TEST_F(DamagedInputs, AMessageTextWritesBackWhatItRead) {
    // A parameter read over an earlier one of the same name but another type takes the new type's
    // value only: the text written reads back to the same text.
    const std::vector<uint8_t> bytes = CorpusFile("message_text", "fuzz-message-1.bin");
    CMessage message;
    ASSERT_TRUE(message.FromBytes(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
    const CString text = message.ToText();
    ASSERT_FALSE(text.IsEmpty());
    CMessage back;
    ASSERT_TRUE(back.FromText(text));
    EXPECT_EQ(back.ToText(), text);
}

// A header naming a maximum step far below what the step dialog allows: the model reads with the
// dialog's least step, so that a tick is not millions of sub-steps.
TEST_F(DamagedInputs, ATinyMaximumStepIsReadAsTheLeastTheStepDialogAllows) {
    CKorvexDoc doc;
    EXPECT_TRUE(doc.LoadFromBytes(CorpusFile("model_file", "fuzz-model-12.bin"))) << doc.GetLoadError().c_str();
    EXPECT_DOUBLE_EQ(doc.GetMaxStep(), 0.01);
    doc.OnCloseDocument();
}

// A copied carrousel makes its stratum arrows in the model while the paste settles; when the stream
// then turns out longer than its elements, the carrousel goes again, its arrows with it, and the
// model saves as it did before.
TEST_F(DamagedInputs, ARefusedCarrouselTakesItsArrowsAlong) {
    const CRuntimeClass* rc = CRuntimeClass::FromName("CGLCarrousel");
    ASSERT_NE(rc, nullptr);
    std::vector<uint8_t> stream;
    {
        CKorvexDoc source;
        auto* carrousel = static_cast<CGLElement*>(rc->CreateObject());
        carrousel->SetDocument(&source);
        source.AddElement(carrousel, TRUE);
        source.SelectElement(carrousel);
        CArchive out;
        out.m_pDocument = &source;
        source.CopySelection(out);
        stream = out.TakeBuffer();
        source.OnCloseDocument();
    }
    stream.push_back(0);  // a byte after the element list
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        CKorvexDoc doc;
        BuildFirstFlowModel(doc);
        doc.SetPasteMode(mode);
        const std::vector<uint8_t> before = doc.SaveToBytes();
        const std::vector<CString> names = Names(doc);
        CArchive in(stream);
        EXPECT_THROW(doc.MergeArchive(in, FALSE), CArchiveException);
        EXPECT_EQ(Names(doc), names);
        EXPECT_TRUE(doc.SaveToBytes() == before);  // the name counter too
        ExpectSavesAndReadsBack(doc);
        doc.OnCloseDocument();
    }
}

// Streams copied from a model with a rack, a stock, cranes or a carrousel, pasted into another in
// both paste modes: the elements the stream carries besides the copied ones (strays) go again and
// nothing that stays names them; a damaged stream is refused or pasted in part, and every element
// of the model stays. The model then saves, reads back whole and closes.
TEST_F(DamagedInputs, StreamsCarryingStraysPasteOrAreRefusedInBothModes) {
    for (const char* file : {"fuzz-merge-6.bin", "fuzz-merge-7.bin", "fuzz-merge-8.bin", "fuzz-merge-9.bin",
                             "fuzz-merge-10.bin", "fuzz-merge-11.bin", "fuzz-merge-12.bin", "fuzz-merge-13.bin",
                             "fuzz-merge-14.bin", "fuzz-merge-15.bin", "fuzz-merge-16.bin", "fuzz-merge-17.bin",
                             // A Pradol rack unit whose movable stock failed; elements read whole
                             // before a damaged one that link to it; wild elevator and shuttle
                             // warehouse counts.
                             "fuzz-merge-18.bin", "fuzz-merge-19.bin", "fuzz-merge-20.bin", "fuzz-merge-21.bin"}) {
        for (int mode : {0, 1}) {
            SCOPED_TRACE(std::string(file) + (mode ? " refusing clashes" : " renaming"));
            RecordingHost host;
            CKorvexDoc doc;
            doc.SetHost(&host);
            BuildFirstFlowModel(doc);
            doc.SetPasteMode(mode);
            const std::vector<CString> names = Names(doc);
            const std::vector<uint8_t> stream = CorpusFile("element_stream", file);
            CArchive in(stream);
            bool refused = false;
            try {
                doc.MergeArchive(in, FALSE);
            } catch (const CArchiveException&) {
                refused = true;
            }
            // The undamaged copies of a stored pallet, of a stock and of a running job manager's
            // model (a worker with a load in its hand) paste.
            if (std::string(file) == "fuzz-merge-6.bin" || std::string(file) == "fuzz-merge-7.bin" ||
                std::string(file) == "fuzz-merge-15.bin") {
                EXPECT_FALSE(refused);
                EXPECT_GT(Names(doc).size(), names.size());
            }
            for (const CString& name : names) EXPECT_NE(doc.FindElementByName(name), nullptr) << name.c_str();
            ExpectSavesAndReadsBack(doc);
            doc.OnCloseDocument();
        }
    }
}
