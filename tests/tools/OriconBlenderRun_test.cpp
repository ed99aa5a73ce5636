// korvex-run with a blender model: three folding containers of one barcode wait on the input
// conveyor, the blender merges their pieces into one new container that leaves after its wait,
// rides the output conveyor to the sink and is saved there with the model.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "common/HostProgram.h"
#include "common/OriconBlenderModel.h"
#include "common/ScratchDir.h"
#include "common/SourceRunModel.h"
#include "core/ConnectElements.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLOricon.h"
#include "devices/loads/sources/GLOriconSourceBlender.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

namespace {

// Input conveyor "CONVEYER_00004" (10 m at 2 m/s) carrying containers B1 of 4, 5 and 6 pieces, the
// last one picked, front to back -> blender (wait 2 s) -> 10 m conveyor at 2 m/s -> part sink
// (interval 100 s); maximum step 1 s.
void BuildBlenderModel(CKorvexDoc& doc) {
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);  // the built-in defaults, not the settings file's
    ScopedUiHost scoped(host);
    OriconBlenderModel model = BuildOriconBlenderModel(doc);
    ASSERT_NE(model.sink, nullptr);
    const float positions[] = {8.0f, 5.0f, 2.0f};
    for (size_t i = 0; i < model.incoming.size(); ++i)
        ASSERT_TRUE(model.input->AcceptLoadAt(model.incoming[i], positions[i]));
}

} // namespace

TEST(KorvexRunBlender, ThreeContainersOnTheInputBecomeOneContainerAtTheSink) {
    ScratchDir dir;
    std::vector<std::string> incoming;
    {
        CKorvexDoc doc;
        BuildBlenderModel(doc);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        for (POSITION pos = doc.GetModelList().GetHeadPosition(); pos;) {
            auto* e = static_cast<CGLElement*>(doc.GetModelList().GetNext(pos));
            if (DynamicDownCast<CGLOricon>(e)) incoming.push_back(e->GetName().c_str());
        }
        ASSERT_EQ(incoming.size(), 3u);
        ASSERT_TRUE(fw::WriteFileBytes(dir.file("blender.emu"), doc.SaveToBytes()));
        doc.OnCloseDocument();
    }
    int status = 0;
    const std::string out = RunHostProgram(
        dir, dir.file("blender.emu") + " --step 1 --seconds 60 --save " + dir.file("out.emu"), status);
    ASSERT_EQ(status, 0) << out.substr(0, 2000);

    int arrivals = 0;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        const std::vector<std::string> f = EventFields(line);
        if (f.size() >= 7 && f[4] == "ARRIVE" && f[5] == "PART_SINK_00003") {
            ++arrivals;
            EXPECT_EQ(f[6].rfind("ORICON_", 0), 0u) << line;
        }
    }
    EXPECT_EQ(arrivals, 1) << out.substr(0, 4000);

    std::vector<uint8_t> bytes;
    ASSERT_TRUE(fw::ReadFileBytes(dir.file("out.emu"), bytes));
    CHeadlessUiHost host;
    ScopedUiHost scoped(host);
    CKorvexDoc back;
    ASSERT_TRUE(back.LoadFromBytes(bytes));
    auto* sink = static_cast<CGLPartSink*>(back.FindElementByName("PART_SINK_00003"));
    ASSERT_NE(sink, nullptr);
    ASSERT_EQ(sink->GetChildList()->GetCount(), 1);
    auto* made = DynamicDownCast<CGLOricon>(static_cast<CGLElement*>(sink->GetChildList()->GetHead()));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(std::string(made->GetName().c_str()).rfind("ORICON_", 0), 0u);
    EXPECT_EQ(made->GetBarcode(), "B1");
    ASSERT_EQ(made->GetStockList().GetCount(), 1);
    EXPECT_EQ(static_cast<CGLElement*>(made->GetStockList().GetHead())->GetItemCount(), 15);
    for (const std::string& name : incoming) EXPECT_EQ(back.FindElementByName(name.c_str()), nullptr) << name;
    auto* input = static_cast<CGLConveyer*>(back.FindElementByName("CONVEYER_00004"));
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->GetChildList()->GetCount(), 0);
    auto* blender = static_cast<CGLOriconSourceBlender*>(back.FindElementByName("ORICON_SOURCE_BLENDER_00001"));
    ASSERT_NE(blender, nullptr);
    EXPECT_EQ(blender->GetCurrentGenerationCount(), 1);
    back.OnCloseDocument();
}
