// The worker's first job end to end: the example model is the model built in code, and the
// headless host runs it: the worker walks up to the stock, takes the pallet out of its cell,
// carries it to the conveyor and the sink counts it.
#include <gtest/gtest.h>

#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "common/ExampleModel.h"
#include "common/FileBytes.h"
#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "common/WorkerFirstJobModel.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "devices/storage/stocks/GLStock.h"
#include "worker/GLInstructionListMan.h"

TEST(WorkerFirstJob, TheExampleIsTheModelBuiltInCode) {
    ExpectExampleIsModel("worker-first-job.emu", WorkerFirstJobModelBytes());
}

TEST(WorkerFirstJob, TheWorkerWalksTakesThePalletOutOfItsCellAndDeliversItToTheConveyor) {
    ScratchDir dir;
    int status = -1;
    const std::string out = RunHostProgram(
        dir, ExampleModelPath("worker-first-job.emu") + " --step 0.25 --seconds 30 --save " + dir.file("after.emu"),
        status);
    ASSERT_EQ(status, 0) << ReadBytes(dir.file("err.txt"));
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.find(",MAN_CMD,") != std::string::npos) lines.push_back(line);
    // Each mark at its time of the run: the clock time and the day number (the model's day 35796
    // plus the seconds, six decimals). 5.5 m at 1.1 m/s; then 5.5 m to the cell's exit point, a
    // quarter turn of 1 s, the reach of 0.5 s, the take and the return of 0.5 s; then 3.3 m to the
    // conveyor with a half turn of 1 s, the reach and the return.
    struct Mark {
        const char* text;
        double seconds;
    };
    const Mark marks[] = {{"walked", 5.0}, {"picked", 12.0}, {"delivered", 17.0}};
    ASSERT_EQ(lines.size(), std::size(marks)) << out;
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(marks[i].text);
        const std::string expected = FormatString("01/01/1998 00:00:%02d,%.6f,MAN_CMD,INSTRUCTION_LIST_MAN_00006,T,%s,,0.000000",
                                                  int(marks[i].seconds), 35796.0 + marks[i].seconds / 86400.0,
                                                  marks[i].text)
                                         .str();
        EXPECT_NE(lines[i].find(expected), std::string::npos) << lines[i];
    }
    EXPECT_NE(out.find("ARRIVE,PART_SINK_00005,PALLET_00003 arrived at here."), std::string::npos) << out;
    EXPECT_NE(out.find("korvex-run: 30.000 simulated seconds, 0 loads made, 1 reached a sink"), std::string::npos)
        << out;

    CKorvexDoc after;
    ASSERT_TRUE(after.OnOpenDocument(CString(dir.file("after.emu").c_str())));
    auto* stock = DynamicDownCast<CGLStock>(after.FindElementByName("STOCK_00001"));
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(stock->GetLocationStatus(1, 2, 1), 1);
    auto* worker = DynamicDownCast<CGLInstructionListMan>(after.FindElementByName("INSTRUCTION_LIST_MAN_00006"));
    ASSERT_NE(worker, nullptr);
    EXPECT_EQ(worker->m_nState, 0);
    EXPECT_TRUE(worker->GetInstructions().IsEmpty());
    EXPECT_EQ(worker->GetLoad(), nullptr);
    after.OnCloseDocument();
}
