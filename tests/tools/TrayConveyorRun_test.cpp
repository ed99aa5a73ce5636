// korvex-run with a tray conveyor fed from the side: every pallet goes onto a tray through the
// first insert section and reaches the sink at the exit.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "common/FileBytes.h"
#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "common/SourceRunModel.h"
#include "common/TrayConveyorModel.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/straight/GLConveyer2.h"
#include "devices/conveyors/straight/GLConveyerBlock.h"
#include "fw/Archive.h"

TEST(KorvexRunTrayConveyor, EveryPalletRidesATrayFromTheFirstSectionToTheSink) {
    ScratchDir dir;
    {
        CKorvexDoc doc;
        BuildTrayConveyorModel(doc);
        ASSERT_TRUE(fw::WriteFileBytes(dir.file("trays.emu"), doc.SaveToBytes()));
        doc.OnCloseDocument();
    }
    int status = -1;
    const std::string out = RunHostProgram(
        dir, dir.file("trays.emu") + " --step 0.0625 --seconds 3600 --save " + dir.file("after.emu"), status);
    ASSERT_EQ(status, 0) << ReadBytes(dir.file("err.txt"));
    EXPECT_NE(out.find("359 loads made, 358 reached a sink"), std::string::npos)
        << out.substr(out.size() > 400 ? out.size() - 400 : 0);

    // Pallet k (from 0), made at 10k + 10 s, rides the tray at 1.0 for 13.5 s to 7.75 and reaches
    // the sink at 10k + 23.5 s, which the event's time text rounds to the nearest second; each
    // arrives once.
    std::map<int, int> arrivalSecond;  // by pallet number, in order of making
    std::istringstream lines(out);
    const std::string tail = " arrived at here.";
    int repeated = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.find("PART_SINK_") == std::string::npos || line.find(tail) == std::string::npos) continue;
        const size_t start = line.rfind("PALLET_", line.find(tail));
        ASSERT_NE(start, std::string::npos) << line;
        const int number = std::stoi(line.substr(start + 7, 5));
        if (!arrivalSecond.emplace(number, SecondOfDay(EventFields(line)[2])).second) ++repeated;
    }
    EXPECT_EQ(repeated, 0);
    ASSERT_EQ(arrivalSecond.size(), 358u);
    int k = 0;
    for (const auto& [number, second] : arrivalSecond) {
        const int due = 10 * k++ + 23;
        EXPECT_TRUE(second == due || second == due + 1) << "pallet " << number << " at " << second;
    }

    // One pallet is left on a tray.
    CKorvexDoc after;
    ASSERT_TRUE(after.OnOpenDocument(CString(dir.file("after.emu").c_str())));
    int onTrays = 0;
    for (CObject* o : after.GetModelList())
        if (auto* c = DynamicDownCast<CGLConveyer2>(o))
            for (CObject* b : c->GetBlocks()) onTrays += static_cast<CGLConveyerBlock*>(b)->GetBlockLoad() ? 1 : 0;
    EXPECT_EQ(onTrays, 1);
    after.OnCloseDocument();
}
