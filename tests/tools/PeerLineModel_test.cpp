// The conveyor line that bench/peer/run_line.sh runs with korvex-run (bench/peer/line.emu) is the
// line the line benchmark builds in code, saved by the program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bench/BenchModels.h"
#include "common/FirstFlowModel.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "fw/Archive.h"

// Set KORVEX_WRITE_EXAMPLES=1 to write the model anew after a deliberate change of the line.
TEST(PeerLineModel, TheBenchModelIsTheLineBuiltInCode) {
    ScratchDir dir;  // the devices take their built-in defaults
    ASSERT_FALSE(SourceTreeFolder().empty());
    const std::string path = SourceTreeFolder() + "/bench/peer/line.emu";
    std::vector<uint8_t> built;
    {
        CKorvexDoc doc;
        bench::BuildConveyorLineModel(doc);
        // The new-model default names the program's own folder; the stored model must not depend on it.
        doc.SetDeviceLibraryFolder("设备库\\");
        built = doc.SaveToBytes();
    }
    if (std::getenv("KORVEX_WRITE_EXAMPLES")) {
        ASSERT_TRUE(fw::WriteFileBytes(path, built));
    }
    std::vector<uint8_t> stored;
    ASSERT_TRUE(fw::ReadFileBytes(path, stored)) << path;
    EXPECT_EQ(stored, built) << "set KORVEX_WRITE_EXAMPLES=1 and run this test to write the model anew";

    CKorvexDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(CString(path.c_str())));
    EXPECT_EQ(doc.GetModelList().GetCount(), 5);
    EXPECT_DOUBLE_EQ(doc.GetFixedStep(), 0.1);
    EXPECT_DOUBLE_EQ(doc.GetMaxStep(), 0.1);
}
