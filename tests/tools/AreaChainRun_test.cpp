// korvex-run on the area-chain example: boxes from a part source fill a temporary-placement area,
// which hands each one on to a second area while that one has room; when both are full the source
// holds its next box back. In the example a worker empties the second area: each box arriving there
// is a job request with a place reserved at a third area, the worker carries the box into its
// reserved place and the third area hands it on to a sink.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "common/ExampleModel.h"
#include "common/FileBytes.h"
#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "common/SourceRunModel.h"
#include "core/doc/KorvexDoc.h"
#include "devices/buffers/GLKarioki.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "devices/loads/sources/GLPartSource.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "logic/jobs/GLJobManager.h"
#include "worker/GLInstructionListMan.h"

namespace {

const char* const kExample = "area-chain.emu";

// PART_SOURCE_00001 (a box of 0.5 x 0.3 x 0.2 m every 2 s) -> KARIOKI_00002 (2.0 x 1.0 m, MaxCount
// 2, filled from its near corner) -> KARIOKI_00003 (2.0 x 1.0 m, MaxCount 3, filled from its far
// corner); maximum step 1 s. With the worker (the example), a box every 15 s: KARIOKI_00003 names
// its boxes' barcodes after them and asks JOB_MANAGER_00005 for each box that arrives (kind 0),
// with a place reserved at KARIOKI_00004 (2.0 x 1.0 m, MaxCount 2, 4 m further on), which hands its boxes on to
// PART_SINK_00007; WORKER_00006 of the manager carries each box from its area into the reserved
// place and asks for its next job.
std::vector<uint8_t> AreaChainBytes(bool worker = true) {
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(host);
    CKorvexDoc doc;
    int number = 0;
    auto* source = static_cast<CGLPartSource*>(AddNumberedElement(doc, number, new CGLPartSource, "PART_SOURCE_00001", -3.0f, 0.0f));
    // With the worker a box every 15 s: the worker keeps up, and the source never holds a box back.
    source->SetPartInterval(worker ? 15.0f : 2.0f);
    source->SetBoxLength(0.5f);
    source->SetBoxWidth(0.3f);
    source->SetBoxHeight(0.2f);
    auto area = [&](const char* name, float x, int maxCount, int direction) {
        auto* a = new CGLKarioki(x, 0.0f, 0.0f, name, ++number, &doc);
        doc.AddElement(a, TRUE);
        a->SetDimensions(2.0f, 1.0f, 1.0f);
        a->SetLimit(maxCount);
        a->m_nArrangeDirection = direction;
        a->SetupArrange();
        return a;
    };
    CGLKarioki* a = area("KARIOKI_00002", 0.0f, 2, 0);
    CGLKarioki* b = area("KARIOKI_00003", 3.0f, 3, 4);
    CGLElement* chain[] = {source, a, b};
    for (int i = 0; i + 1 < 3; ++i) {
        chain[i]->SetNextDevice(chain[i + 1]);
        chain[i + 1]->SetPreviousDevice(chain[i]);
    }
    if (worker) {
        CGLKarioki* c = area("KARIOKI_00004", 7.0f, 2, 0);
        b->SetAutoIDSet(1);
        b->m_bJobRequestEnabled[0] = 1;
        b->m_JobManagerIndexList[0].AddTail("0");
        b->m_bReserveEnabled[0] = 1;
        b->AddControlLink1("ReserveTargetConnect1", c);
        auto* jm = static_cast<CGLJobManager*>(AddNumberedElement(doc, number, new CGLJobManager, "JOB_MANAGER_00005", 5.0f, 2.0f));
        jm->SetDocument(&doc);
        b->AddControlLink1("JobRequestConnect1", jm);
        jm->AddControlLink2("JobRequestConnect1", b);
        for (const char* line : {"PICKUP,@@JobRequestDeviceName", "DELIVER,@@ReserveDeviceName1", "REQUEST_NEXT_JOB,@@ThisDeviceName"})
            jm->m_listJobCommands1.AddTail(line);
        for (const char* line : {"RETURN_HOME_POS", "REPORT_RETURN_HOME_POS,@@ThisDeviceName"})
            jm->m_listJobCommands3.AddTail(line);
        auto* man = new CGLInstructionListMan(5.0f, 0.0f, 1.0f, "WORKER_00006", ++number, &doc);
        man->SetYRotation(180.0f);
        man->SetHomePosition(5.0f, 0.0f, 1.0f);
        doc.AddElement(man, TRUE);
        jm->AddControlLink1("WorkerLink", man);
        man->AddControlLink2("WorkerLink", jm);
        jm->AddWorker(man);
        CGLElement* sink = AddNumberedElement(doc, number, new CGLPartSink, "PART_SINK_00007", 8.5f, 0.0f);
        c->SetNextDevice(sink);
        sink->SetPreviousDevice(c);
    }
    doc.SetRunningNumber(number);
    doc.SetMaxStep(1.0);
    doc.SetDeviceLibraryFolder("设备库\\");
    return doc.SaveToBytes();
}

std::vector<int> BoxesAdded(const std::string& out) {
    std::vector<int> seconds;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        const std::vector<std::string> f = EventFields(line);
        if (f.size() >= 7 && f[4] == "ADD_ELEMENT" && f[6].rfind("BOX_", 0) == 0) seconds.push_back(SecondOfDay(f[2]));
    }
    return seconds;
}

} // namespace

TEST(AreaChainRun, TheExampleIsTheModelBuiltInCode) { ExpectExampleIsModel(kExample, AreaChainBytes()); }

// The chain without the worker.
TEST(AreaChainRun, TheSecondAreaFillsFirstAndTheSourceWaitsWhenBothAreFull) {
    ScratchDir dir;
    ASSERT_TRUE(fw::WriteFileBytes(dir.file("chain.emu"), AreaChainBytes(false)));
    int status = -1;
    const std::string out = RunHostProgram(
        dir, dir.file("chain.emu") + " --step 1 --seconds 30 --save " + dir.file("out.emu"), status);
    ASSERT_EQ(status, 0) << ReadBytes(dir.file("err.txt"));
    EXPECT_EQ(BoxesAdded(out), (std::vector<int>{3, 5, 7, 9, 11})) << out;
    EXPECT_NE(out.find("6 loads made, 0 reached a sink"), std::string::npos) << out;

    CHeadlessUiHost ui;
    ui.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(ui);
    CKorvexDoc saved;
    ASSERT_TRUE(saved.OnOpenDocument(CString(dir.file("out.emu").c_str())));
    struct Held {
        const char* area;
        std::vector<float> x;
        float z;
    };
    for (const Held& h : {Held{"KARIOKI_00003", {0.6833f, 0.1633f, -0.3567f}, 0.3167f},
                          Held{"KARIOKI_00002", {-0.6833f, -0.1633f}, -0.3167f}}) {
        SCOPED_TRACE(h.area);
        CGLElement* area = saved.FindElementByName(h.area);
        ASSERT_NE(area, nullptr);
        std::vector<CGLElement*> boxes;
        for (CObject* o : *area->GetChildList()) boxes.push_back(static_cast<CGLElement*>(o));
        ASSERT_EQ(boxes.size(), h.x.size());
        for (size_t i = 0; i < boxes.size(); ++i) {
            EXPECT_NEAR(boxes[i]->GetX(), h.x[i], 1e-4) << boxes[i]->GetName();
            EXPECT_NEAR(boxes[i]->GetY(), 0.0f, 1e-4);
            EXPECT_NEAR(boxes[i]->GetZ(), h.z, 1e-4);
            EXPECT_EQ(boxes[i]->GetParent(), area);
        }
    }
    saved.OnCloseDocument();
}

// The example: the worker carries the second area's boxes one by one, in the order they came, into
// the places reserved for them at the third area, which hands each on to the sink 10 s after the
// box came; a box in the worker's hands has its place reserved, and the reservation is saved with
// the model.
TEST(AreaChainRun, TheWorkerCarriesEachBoxIntoThePlaceReservedForItAtTheThirdArea) {
    ScratchDir dir;
    int status = -1;
    const std::string out = RunHostProgram(
        dir, ExampleModelPath(kExample) + " --step 0.25 --seconds 65 --save " + dir.file("out.emu"), status);
    ASSERT_EQ(status, 0) << ReadBytes(dir.file("err.txt"));
    EXPECT_EQ(DeviceArrivalSeconds(out, "PART_SINK_00007"), (std::vector<int>{25, 40, 55})) << out;
    std::vector<std::string> sunk;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        const std::vector<std::string> f = EventFields(line);
        if (f.size() >= 7 && f[4] == "ARRIVE" && f[5] == "PART_SINK_00007") sunk.push_back(f[6]);
    }
    EXPECT_EQ(sunk, (std::vector<std::string>{"BOX_00008 arrived at here.", "BOX_00009 arrived at here.",
                                              "BOX_00010 arrived at here."}));

    CHeadlessUiHost ui;
    ui.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(ui);
    CKorvexDoc saved;
    ASSERT_TRUE(saved.OnOpenDocument(CString(dir.file("out.emu").c_str())));
    auto* worker = saved.FindElementByName("WORKER_00006");
    auto* third = dynamic_cast<CGLKarioki*>(saved.FindElementByName("KARIOKI_00004"));
    ASSERT_NE(worker, nullptr);
    ASSERT_NE(third, nullptr);
    ASSERT_NE(worker->GetLoad(), nullptr);
    EXPECT_EQ(worker->GetLoad()->GetName(), "BOX_00011");
    EXPECT_GE(third->CountReservedMarks(), 1);
    EXPECT_EQ(third->GetRealLoadCount(), 0);
    // The place holders stay the area's own: none of them is an element of the model.
    for (CObject* o : saved.GetModelList()) EXPECT_FALSE(static_cast<CGLElement*>(o)->IsPlaceholder());
    saved.OnCloseDocument();
}
