// Example models as this program saved them before the crane's class record carried schema 2 and
// device messages were written in their schema-2 record (the crane's schema was 1, messages the
// fuller schema-3 record): they open, save as the examples saved now do, and run as they do.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "common/CraneFlowModel.h"
#include "common/ExampleModel.h"
#include "common/HostProgram.h"
#include "common/ModelFileFixture.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "devices/cranes/GLCrane.h"
#include "fw/Archive.h"

namespace {

std::string SavedBeforePath(const std::string& name) {
    return SourceTreeFolder() + "/tests/fixtures/saved-before-schemas/" + name;
}

// The file read into a document and saved again. The cranes of the examples were made after the
// crane's colours changed: a model saved before takes the example's crane colours (a setting of
// the model, not of its schema) before it is saved.
std::vector<uint8_t> OpenedAndSaved(const std::string& path, const std::string& coloursFrom = std::string()) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(fw::ReadFileBytes(path, bytes)) << path;
    CKorvexDoc doc;
    EXPECT_TRUE(doc.LoadFromBytes(bytes)) << doc.GetLoadError().c_str();
    if (!coloursFrom.empty()) {
        std::vector<uint8_t> exampleBytes;
        EXPECT_TRUE(fw::ReadFileBytes(coloursFrom, exampleBytes));
        CKorvexDoc example;
        EXPECT_TRUE(example.LoadFromBytes(exampleBytes));
        for (CObject* o : doc.GetModelList()) {
            auto* crane = DynamicDownCast<CGLCrane>(o);
            auto* source = crane ? DynamicDownCast<CGLCrane>(example.FindElementByName(crane->GetName())) : nullptr;
            if (!source) continue;
            crane->SetColor1(source->GetColor1Red(), source->GetColor1Green(), source->GetColor1Blue());
            crane->SetColor2(source->GetColor2Red(), source->GetColor2Green(), source->GetColor2Blue());
            crane->SetColor3(source->GetColor3Red(), source->GetColor3Green(), source->GetColor3Blue());
        }
        example.OnCloseDocument();
    }
    std::vector<uint8_t> saved = doc.SaveToBytes();
    doc.OnCloseDocument();
    return saved;
}

}  // namespace

TEST(ModelsSavedBeforeSchemaChange, OpenAndSaveAsTheExamplesSavedNow) {
    for (const char* name : {"crane-flow.emu", "multi-crane-flow.emu", "worker-first-job.emu"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(OpenedAndSaved(SavedBeforePath(name), ExampleModelPath(name)), OpenedAndSaved(ExampleModelPath(name)));
    }
    std::vector<uint8_t> old;
    ASSERT_TRUE(fw::ReadFileBytes(SavedBeforePath("crane-flow.emu"), old));
    EXPECT_EQ(ClassSchemaInFile(old, "CGLCrane"), 1);
    EXPECT_EQ(ClassSchemaInFile(old, "CMessage"), 3);
    const std::vector<uint8_t> now = CraneFlowModelBytes();
    EXPECT_EQ(ClassSchemaInFile(now, "CGLCrane"), 2);
    EXPECT_EQ(ClassSchemaInFile(now, "CMessage"), 2);
}

TEST(ModelsSavedBeforeSchemaChange, TheCraneFlowRunsAsTheExampleDoes) {
    ScratchDir dir;
    int before = -1, now = -1;
    const std::string args = " --step 0.0625 --seconds 660";
    const std::string outBefore = RunHostProgram(dir, SavedBeforePath("crane-flow.emu") + args, before);
    const std::string outNow = RunHostProgram(dir, ExampleModelPath("crane-flow.emu") + args, now);
    EXPECT_EQ(before, 0);
    EXPECT_EQ(now, 0);
    EXPECT_FALSE(outNow.empty());
    EXPECT_EQ(WithoutWallClock(outBefore), WithoutWallClock(outNow));
}
