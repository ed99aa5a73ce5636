// The first job-manager flow end to end: the example model is the model built in code, and the
// headless host runs it: every pallet that arrives on C1 is a job for W1, who carries it to C2 and,
// with no job left, walks home and reports there.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "common/ExampleModel.h"
#include "common/FileBytes.h"
#include "common/HostProgram.h"
#include "common/JobManagerFlowModel.h"
#include "common/ScratchDir.h"
#include "common/SourceRunModel.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/sources/GLPalletSource.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "logic/jobs/GLJobManager.h"
#include "worker/GLInstructionListMan.h"

namespace {

// The event lines of one kind and source, as the seconds of the run they are dated at (the
// model's day 35796 plus the seconds, six decimals).
std::vector<std::string> LinesOf(const std::string& out, const std::string& kindAndSource) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.find("," + kindAndSource + ",") != std::string::npos) lines.push_back(line);
    return lines;
}

std::string DayNumberAt(double seconds) { return FormatString("%.6f", 35796.0 + seconds / 86400.0).str(); }

} // namespace

TEST(JobManagerFlow, TheExampleIsTheModelBuiltInCode) {
    ExpectExampleIsModel("jobmanager-flow.emu", JobManagerFlowModelBytes());
}

TEST(JobManagerFlow, W1FetchesEachPalletCarriesItToC2AndWalksHomeWhenNoJobIsLeft) {
    CHeadlessUiHost ui;
    ScopedUiHost scoped(ui);
    CKorvexDoc doc;
    BuildJobManagerFlowModel(doc);
    auto* w1 = DynamicDownCast<CGLInstructionListMan>(doc.FindElementByName("W1"));
    auto* jm = DynamicDownCast<CGLJobManager>(doc.FindElementByName("JM1"));
    ASSERT_TRUE(w1 && jm);
    // Taken in by the manager with its generate-worker defaults, idle at home.
    EXPECT_FLOAT_EQ(w1->GetSpeed(), 1.1f);
    EXPECT_FLOAT_EQ(w1->GetRotationTime(), 1.0f);
    EXPECT_FLOAT_EQ(w1->GetScaleX(), 0.8f);
    EXPECT_FLOAT_EQ(w1->GetPickTime(), 1.0f);
    EXPECT_FLOAT_EQ(w1->GetDeliverTime(), 1.0f);
    EXPECT_TRUE(jm->m_listIdleWorkers.Find(w1));

    doc.OnFixedInterval();
    doc.SetFixedStep(0.25);
    doc.OnStartStop();
    // Where W1 stands (x, z) and whether it holds a load at the end of each sub-step of the two
    // first jobs: at C1's end 1.1 s into the job, at C2's start 6.35 s in (3.41 m after a half
    // turn), home 10.35 s in (2.2 m after a half turn).
    struct Mark {
        double seconds;
        float x, z;
        bool holding;
    };
    std::vector<Mark> marks;
    for (int k = 1; k <= 2; ++k) {
        const double t = 12.0 * k;
        marks.push_back({t + 1.0, 2.27f, 0.0f, false});
        marks.push_back({t + 1.25, 2.16f, 0.0f, false});
        marks.push_back({t + 2.0, 2.16f, 0.0f, true});
        marks.push_back({t + 6.25, 5.46f, 0.0f, true});
        marks.push_back({t + 6.5, 5.57f, 0.0f, true});
        marks.push_back({t + 7.0, 5.57f, 0.0f, false});
        marks.push_back({t + 10.25, 3.48f, 0.0f, false});
        marks.push_back({t + 10.5, 3.37f, 0.0f, false});
    }
    size_t next = 0;
    for (int i = 1; i <= 4 * 36 && next < marks.size(); ++i) {
        doc.Tick(0.0);
        const double now = 0.25 * i;
        if (std::fabs(now - marks[next].seconds) > 1e-6) continue;
        SCOPED_TRACE(now);
        EXPECT_NEAR(w1->GetX(), marks[next].x, 0.01f);
        EXPECT_NEAR(w1->GetZ(), marks[next].z, 0.01f);
        EXPECT_EQ(w1->GetLoad() != nullptr, marks[next].holding);
        ++next;
    }
    EXPECT_EQ(next, marks.size());
    doc.OnStartStop();
    doc.OnCloseDocument();
}

TEST(JobManagerFlow, KorvexRunCarriesNinePalletsToTheSinkInTwoMinutes) {
    ScratchDir dir;
    int status = -1;
    const std::string out = RunHostProgram(
        dir, ExampleModelPath("jobmanager-flow.emu") + " --step 0.25 --seconds 125 --save " + dir.file("after.emu"),
        status);
    ASSERT_EQ(status, 0) << ReadBytes(dir.file("err.txt"));
    EXPECT_EQ(ReadBytes(dir.file("err.txt")), "");

    // Pallet k is made at 12k + 0.25, on C2 at 12k + 7.0; W1 reports its return at 12k + 10.5.
    const std::vector<std::string> made = LinesOf(out, "ADD_ELEMENT,DOCUMENT_CLASS");
    const std::vector<std::string> onC2 = LinesOf(out, "ARRIVE,C2");
    const std::vector<std::string> reports = LinesOf(out, "DEVICE_DATA,JM1");
    ASSERT_EQ(made.size(), 10u) << out;
    ASSERT_EQ(onC2.size(), 9u) << out;
    ASSERT_EQ(reports.size(), 9u) << out;
    for (int k = 1; k <= 10; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NE(made[k - 1].find(DayNumberAt(12.0 * k + 0.25)), std::string::npos) << made[k - 1];
        if (k == 10) break;
        EXPECT_NE(onC2[k - 1].find(DayNumberAt(12.0 * k + 7.0)), std::string::npos) << onC2[k - 1];
        const std::vector<std::string> fields = EventFields(reports[k - 1]);
        ASSERT_EQ(fields.size(), 7u);
        EXPECT_EQ(fields[0], "I");
        EXPECT_EQ(fields[3], DayNumberAt(12.0 * k + 10.5));
        EXPECT_EQ(fields[6], " Report Return of W1.");
    }
    // Nothing went wrong on the way.
    EXPECT_EQ(out.find("Process Error"), std::string::npos) << out;
    EXPECT_EQ(out.find("\nE,"), std::string::npos) << out;
    EXPECT_NE(out.find("korvex-run: 125.000 simulated seconds, 10 loads made, 9 reached a sink"), std::string::npos)
        << out;

    // Saved after the run: W1 walks with pallet 10 in hand, and JM1 has nothing queued.
    CKorvexDoc after;
    ASSERT_TRUE(after.OnOpenDocument(CString(dir.file("after.emu").c_str())));
    auto* w1 = DynamicDownCast<CGLInstructionListMan>(after.FindElementByName("W1"));
    auto* jm = DynamicDownCast<CGLJobManager>(after.FindElementByName("JM1"));
    ASSERT_TRUE(w1 && jm);
    ASSERT_NE(w1->GetLoad(), nullptr);
    EXPECT_EQ(w1->GetLoad()->GetName(), "PALLET_00016");
    EXPECT_EQ(w1->m_strCommand, "DELIVER");
    EXPECT_EQ(w1->m_nState, 2);
    EXPECT_TRUE(jm->m_listJobRequests.IsEmpty());
    after.OnCloseDocument();
}

TEST(JobManagerFlow, WithAReleaseDelayW1RestsAtTheDropThenWalksHomeWhenNoJobIsQueued) {
    // Pallets 30 s apart and a release delay of 2 s: after each drop W1 waits 2 s for a next job
    // and, with none queued, walks home and reports there.
    ScratchDir dir;
    {
        CKorvexDoc doc;
        BuildJobManagerFlowModel(doc);
        auto* jm = DynamicDownCast<CGLJobManager>(doc.FindElementByName("JM1"));
        auto* source = DynamicDownCast<CGLPalletSource>(doc.FindElementByName("SRC"));
        ASSERT_TRUE(jm && source);
        jm->m_bWorkerReleaseDelay = 1;
        jm->m_fWorkerReleaseDelay = 2.0f;
        source->SetInterval(30.0f);
        const std::vector<uint8_t> bytes = doc.SaveToBytes();
        WriteBytes(dir.file("rest.emu"), std::string(bytes.begin(), bytes.end()));
        doc.OnCloseDocument();
    }
    int status = -1;
    const std::string out = RunHostProgram(dir, dir.file("rest.emu") + " --step 0.25 --seconds 95", status);
    ASSERT_EQ(status, 0) << ReadBytes(dir.file("err.txt"));

    // Pallet k is made at 30k + 0.25 and on C2 at 30k + 7.0; W1 rests until 30k + 9.0 and is home
    // 3.5 s later.
    const std::vector<std::string> onC2 = LinesOf(out, "ARRIVE,C2");
    const std::vector<std::string> reports = LinesOf(out, "DEVICE_DATA,JM1");
    ASSERT_EQ(onC2.size(), 2u) << out;
    ASSERT_FALSE(reports.empty()) << out;
    for (int k = 1; k <= 2; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NE(onC2[k - 1].find(DayNumberAt(30.0 * k + 7.0)), std::string::npos) << onC2[k - 1];
        // The first return report after the drop.
        std::vector<std::string> first;
        for (const std::string& line : reports) {
            const std::vector<std::string> fields = EventFields(line);
            if (fields.size() == 7 && fields[3] > DayNumberAt(30.0 * k + 7.0)) {
                first = fields;
                break;
            }
        }
        ASSERT_EQ(first.size(), 7u);
        EXPECT_EQ(first[3], DayNumberAt(30.0 * k + 12.5));
        EXPECT_EQ(first[6], " Report Return of W1.");
    }
}
