// korvex-run with a hoist crane carrying pallets from a pallet source to a part sink.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "common/FileBytes.h"
#include "common/HoistCraneFlowModel.h"
#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "fw/Archive.h"

namespace {

// Splits on newline only: a last piece without one still counts as a line, and empty text gives an
// empty vector.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

TEST(KorvexRunHoistCrane, EveryPalletIsCarriedFromTheSourceToTheSink) {
    ScratchDir dir;
    {
        // The block ends the document's life before the host program opens the file it wrote.
        CKorvexDoc doc;
        BuildHoistCraneFlowModel(doc);
        ASSERT_TRUE(fw::WriteFileBytes(dir.file("hoist.emu"), doc.SaveToBytes()));
        doc.OnCloseDocument();
    }
    int status = 0;
    // The step is 1/16 s, exact in binary, so 600 s is 9600 steps with no rounding drift. Saving
    // under another name keeps hoist.emu as built for the runs below.
    const std::string out =
        RunHostProgram(dir, dir.file("hoist.emu") + " --seconds 600 --step 0.0625 --save " + dir.file("saved.emu"), status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_NE(out.find("4 loads made, 4 reached a sink"), std::string::npos) << out;
    // Each pallet arrives at the crane before it reaches the sink.
    std::vector<std::string> atCrane, atSink;
    for (const std::string& line : Lines(out)) {
        // Keeps the word between the line's last comma and the next space: a line ending ",P_7
        // arrived at here." gives "P_7".
        if (line.find(",HOIST_CRANE_00002,") != std::string::npos && line.find(" arrived at here.") != std::string::npos)
            atCrane.push_back(line.substr(line.rfind(',') + 1, line.find(' ', line.rfind(',')) - line.rfind(',') - 1));
        if (line.find(",PART_SINK_00003,") != std::string::npos) atSink.push_back(line);
    }
    // Both counts must hold before the loop below, which indexes the two vectors together.
    ASSERT_EQ(atCrane.size(), 4u) << out;
    ASSERT_EQ(atSink.size(), 4u) << out;
    // Pairing by index also checks order: the i-th load to reach the crane must be named in the
    // i-th sink line.
    for (size_t i = 0; i < atCrane.size(); ++i) EXPECT_NE(atSink[i].find(atCrane[i]), std::string::npos) << atSink[i];

    // The model as built and as saved by the run both open to the same run.
    const std::string again = RunHostProgram(dir, dir.file("hoist.emu") + " --seconds 600 --step 0.0625", status);
    // Each run overwrites status, so it is checked before the next one starts.
    EXPECT_EQ(status, 0);
    std::string reopened;
    {
        CKorvexDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(CString(dir.file("hoist.emu").c_str())));
        ASSERT_TRUE(doc.OnSaveDocument(CString(dir.file("resaved.emu").c_str())));
        doc.OnCloseDocument();
    }
    const std::string fromResaved = RunHostProgram(dir, dir.file("resaved.emu") + " --seconds 600 --step 0.0625", status);
    EXPECT_EQ(status, 0);
    // Keeps arrival and sink lines only, cut from the first comma at index 2 or later; a comma
    // right after a one-character level is passed over.
    auto eventLines = [](const std::string& text) {
        std::vector<std::string> events;
        for (const std::string& line : Lines(text))
            if (line.find(" arrived at here.") != std::string::npos || line.find(",PART_SINK_") != std::string::npos)
                events.push_back(line.substr(line.find(',', 2)));  // without the level and wall time
        return events;
    };
    EXPECT_EQ(eventLines(fromResaved), eventLines(again));
    // This run had no --save, so equality also shows that saving leaves the event lines unchanged.
    EXPECT_EQ(eventLines(again), eventLines(out));
}
