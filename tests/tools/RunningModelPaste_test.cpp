// A copy of a model in the middle of its run, a worker with a load in its hand, pasted with the
// document's copy and paste commands: into the running model itself (renamed), into another copy of
// the model (refused names or none), and as a multiple copy at an offset. Each pasted model saves,
// opens again from its bytes and runs on.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "common/ExampleModel.h"
#include "common/ExampleModelList.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "worker/GLInstructionListMan.h"

namespace {

struct RunningExample {
    const char* model;
    double seconds;  // a moment at which a worker carries a load
};
const RunningExample kRunningExamples[] = {{"jobmanager-flow.emu", 150.0}, {"area-chain.emu", 20.0}};

class RunningModelPasteTest : public ::testing::TestWithParam<RunningExample> {
protected:
    RunningModelPasteTest() { ui.SetKeyHeld(UiKey::Control, true); }

    static double StepOf(CKorvexDoc& doc) { return doc.GetFixedStep() > 0.0 ? doc.GetFixedStep() : 0.25; }
    static void Run(CKorvexDoc& doc, double seconds) {
        const double step = StepOf(doc);
        if (!doc.IsRunning()) {
            doc.OnFixedInterval();
            doc.SetFixedStep(step);
            doc.SetRunLength(0);
            doc.OnStartStop();
        }
        for (long i = 0; i < std::lround(seconds / step) && doc.IsRunning(); ++i) doc.Tick(0.0);
    }
    static void Open(CKorvexDoc& doc, const std::string& model) {
        ASSERT_TRUE(doc.OnOpenDocument(CString(ExampleModelPath(model).c_str()))) << model;
    }
    static std::vector<CGLInstructionListMan*> Workers(CKorvexDoc& doc) {
        std::vector<CGLInstructionListMan*> workers;
        for (CObject* o : doc.GetModelList())
            if (auto* w = DynamicDownCast<CGLInstructionListMan>(o)) workers.push_back(w);
        return workers;
    }
    static int LoadsInHand(CKorvexDoc& doc) {
        int held = 0;
        for (CGLInstructionListMan* w : Workers(doc)) held += w->GetLoad() ? 1 : 0;
        return held;
    }
    // The example opened and run to its moment, everything selected and copied; the workers of
    // the model are counted.
    std::vector<uint8_t> RunAndCopyEverything(CKorvexDoc& doc, size_t& workers) {
        Open(doc, GetParam().model);
        Run(doc, GetParam().seconds);
        EXPECT_GT(LoadsInHand(doc), 0) << "the copy is to hold a worker carrying a load";
        workers = Workers(doc).size();
        doc.OnSelectAll();
        CArchive out;
        out.m_pDocument = &doc;
        doc.CopySelection(out);
        return out.TakeBuffer();
    }
    // Every element of the model named once, every held load in the model; the model saves, opens
    // again from its bytes into the same elements and runs on for a minute.
    static void ExpectSoundModel(CKorvexDoc& doc) {
        std::set<std::string> names;
        for (CObject* o : doc.GetModelList()) {
            auto* e = static_cast<CGLElement*>(o);
            EXPECT_TRUE(names.insert(e->GetName().str()).second) << e->GetName().str();
        }
        for (CGLInstructionListMan* w : Workers(doc)) {
            if (w->GetLoad()) {
                EXPECT_TRUE(doc.IsInModel(w->GetLoad())) << w->GetName().str();
            }
        }
        const std::vector<uint8_t> saved = doc.SaveToBytes();
        CKorvexDoc back;
        ASSERT_TRUE(back.LoadFromBytes(saved));
        EXPECT_EQ(back.GetModelList().GetCount(), doc.GetModelList().GetCount());
        Run(back, 60.0);
        EXPECT_TRUE(back.IsRunning());
        back.OnCloseDocument();
    }

    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scopedUi{ui};
};

TEST_P(RunningModelPasteTest, PastedIntoTheRunningModelItselfRenamed) {
    CKorvexDoc doc;
    size_t workers = 0;
    const std::vector<uint8_t> copy = RunAndCopyEverything(doc, workers);
    doc.SetPasteMode(0);
    CArchive in(copy);
    doc.MergeArchive(in, FALSE);
    // The pasted workers start afresh at home, their loads let go.
    EXPECT_EQ(Workers(doc).size(), 2 * workers);
    ExpectSoundModel(doc);
    Run(doc, 30.0);
    ExpectSoundModel(doc);
    doc.OnCloseDocument();
}

TEST_P(RunningModelPasteTest, PastedIntoAnotherModel) {
    CKorvexDoc running;
    size_t workers = 0;
    const std::vector<uint8_t> copy = RunAndCopyEverything(running, workers);
    running.OnCloseDocument();

    // Into an empty model, refusing conflicts (there are none): the copy is the whole model.
    CKorvexDoc empty;
    empty.SetPasteMode(1);
    CArchive in(copy);
    empty.MergeArchive(in, FALSE);
    EXPECT_EQ(Workers(empty).size(), workers);
    ExpectSoundModel(empty);
    empty.OnCloseDocument();

    // Into another copy of the model, not running, renaming the conflicts.
    CKorvexDoc other;
    Open(other, GetParam().model);
    other.SetPasteMode(0);
    CArchive again(copy);
    other.MergeArchive(again, FALSE);
    EXPECT_EQ(Workers(other).size(), 2 * workers);
    ExpectSoundModel(other);
    other.OnCloseDocument();
}

TEST_P(RunningModelPasteTest, PastedAsAMultipleCopyAtAnOffset) {
    CKorvexDoc doc;
    size_t workers = 0;
    const std::vector<uint8_t> copy = RunAndCopyEverything(doc, workers);
    CArchive in(copy);
    doc.PasteWithOffset(in, 0.0f, 0.0f, 20.0f);
    EXPECT_EQ(Workers(doc).size(), 2 * workers);
    ExpectSoundModel(doc);
    doc.OnCloseDocument();
}

INSTANTIATE_TEST_SUITE_P(Examples, RunningModelPasteTest, ::testing::ValuesIn(kRunningExamples),
                         [](const ::testing::TestParamInfo<RunningExample>& info) {
                             return ExampleTestName(info.param.model);
                         });

} // namespace
