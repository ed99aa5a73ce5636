// korvex-run with a depalletizing line: a pallet source, a station taking two cases off each pallet
// through its output section to one sink, the pallets going on to another sink.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "core/ConnectElements.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/sections/GLOutputSection.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/sources/GLPalletSource.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "devices/stations/GLDePalletizingStation.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

namespace {

// Lets a test reach the devices without looking them up by name; the pointers are for use while
// the document that was given them is open.
struct DepalModel {
    CGLPalletSource* source = nullptr;
    CGLDePalletizingStation* station = nullptr;
    CGLOutputSection* output = nullptr;
    CGLPartSink* sinkA = nullptr;
    CGLPartSink* sinkB = nullptr;
};

DepalModel BuildDepalModel(CKorvexDoc& doc) {
    CHeadlessUiHost ui;
    ui.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(ui);
    DepalModel m;
    int number = 0;
    auto add = [&](CGLElement* e, const char* prefix, float x) {
        // The number is raised while the name is made and then reused, so name and number agree.
        // In the order of the add calls the station gets 00002, sink A 00004 and sink B 00005,
        // which the second test looks for as text; a device added in between would shift them.
        e->SetDeviceNameEx(FormatString("%s%05d", prefix, ++number), FALSE);
        e->SetElementNumberOnly(number);
        e->SetPosition(x, 0.0f, 0.0f);
        e->SetDocument(&doc);
        doc.AddElement(e, TRUE);
        doc.SetRunningNumber(number);
    };
    m.source = new CGLPalletSource;
    m.source->SetInterval(10.0f);
    m.source->SetLength(0.4f);
    m.source->SetWidth(0.3f);
    m.source->SetHeight(0.2f);
    m.source->SetLoadCount(4);
    add(m.source, "PALLET_SOURCE_", -1.0f);
    m.station = new CGLDePalletizingStation;
    add(m.station, CGLDePalletizingStation::kNamePrefix, 0.0f);
    // Two of the four cases a pallet brings are taken off, so two stay on it.
    m.station->SetDePalletCount(2);
    m.output = new CGLOutputSection(1.0f, 0.0f, 0.0f, "", 0, &doc, m.station);
    add(m.output, "OUTPUT_", 0.0f);
    // The add call put the section at x 0.0, so its place at 1.0 is set again afterwards.
    m.output->SetPosition(1.0f, 0.0f, 0.0f);
    m.station->AddOutputSection(m.output);
    m.sinkA = new CGLPartSink;
    add(m.sinkA, "PART_SINK_", 3.0f);
    m.sinkB = new CGLPartSink;
    add(m.sinkB, "PART_SINK_", 1.0f);
    ConnectElements(m.source, m.station, 0, 0, 0);
    ConnectElements(m.station, m.sinkA, 0, 0, 0);
    // The two flows part here: sink A follows the station itself, sink B follows the output
    // section.
    m.output->SetNextDevice(m.sinkB);
    return m;
}

}  // namespace

// The first pallets in the document's own clock: when they stop, when their cases and they
// themselves reach the sinks, and what they carry.
TEST(DePalletizingLine, PalletsStopCasesLeaveMarkedAndPalletsGoOn) {
    CKorvexDoc doc;
    DepalModel m = BuildDepalModel(doc);
    // The sinks keep what arrives for the test to look at.
    m.sinkA->SetInterval(1.0e6f);
    m.sinkB->SetInterval(1.0e6f);
    // The fixed interval and step are set before the start; 16 ticks then make one second.
    doc.OnFixedInterval();
    doc.SetFixedStep(0.0625);
    doc.OnStartStop();
    std::vector<double> stops, casesAt, palletsAt;
    std::vector<CGLElement*> caseLoads;
    std::vector<CGLElement*> pallets;
    CGLElement* stopped = nullptr;
    int seenB = 0, seenA = 0;
    for (int tick = 1; tick <= 16 * 30; ++tick) {
        doc.Tick(0.0);
        const double t = tick * 0.0625;
        CObList& on = *m.station->GetChildList();
        if (!on.IsEmpty()) {
            auto* front = static_cast<CGLElement*>(on.GetHead());
            // A stopped pallet can stay at the head for many ticks; comparing it with the last one
            // noted records its stop once.
            if (front->IsStopped() && front != stopped) {
                stopped = front;
                stops.push_back(t);
            }
        }
        // A grown count means a new arrival, with the tail taken as the newest. This works only
        // while the sinks remove nothing, and it notes one arrival per tick and sink.
        if (m.sinkB->GetChildList()->GetCount() > seenB) {
            caseLoads.push_back(static_cast<CGLElement*>(m.sinkB->GetChildList()->GetTail()));
            casesAt.push_back(t);
            seenB = m.sinkB->GetChildList()->GetCount();
        }
        if (m.sinkA->GetChildList()->GetCount() > seenA) {
            pallets.push_back(static_cast<CGLElement*>(m.sinkA->GetChildList()->GetTail()));
            palletsAt.push_back(t);
            seenA = m.sinkA->GetChildList()->GetCount();
        }
    }
    // The 30 s are enough for two pallets: the last case of the second one arrives within second
    // 25.
    ASSERT_GE(stops.size(), 2u);
    ASSERT_GE(casesAt.size(), 4u);
    ASSERT_GE(palletsAt.size(), 2u);
    // The source makes pallet j (from 1) at 10j seconds.
    for (int i = 0; i < 2; ++i) {
        const int j = i + 1;
        SCOPED_TRACE(j);
        EXPECT_NEAR(stops[i], 10.0 * j + 1.0625, 1e-6);
        // The cast cuts a time to its whole second. Pallet 1 stops at 11.0625, its cases arrive in
        // seconds 13 and 15, and the pallet itself in second 14, before its second case.
        EXPECT_EQ(int(casesAt[2 * i]), 10 * j + 3);
        EXPECT_EQ(int(casesAt[2 * i + 1]), 10 * j + 5);
        EXPECT_EQ(caseLoads[2 * i]->GetPickState(), 0);
        // The last case taken off a pallet carries 1, the one before it 0.
        EXPECT_EQ(caseLoads[2 * i + 1]->GetPickState(), 1);
        EXPECT_EQ(int(palletsAt[i]), 10 * j + 4);
        EXPECT_EQ(pallets[i]->GetLoadCount(), 2);
        EXPECT_EQ(pallets[i]->GetDestination(), m.output->GetName());
    }
    doc.OnCloseDocument();
}

TEST(DePalletizingLine, KorvexRunSavesOpensAndRunsTheLine) {
    ScratchDir dir;
    {
        CKorvexDoc doc;
        BuildDepalModel(doc);
        ASSERT_TRUE(fw::WriteFileBytes(dir.file("depal.emu"), doc.SaveToBytes()));
        doc.OnCloseDocument();
    }
    int status = 0;
    const std::string out = RunHostProgram(
        dir, dir.file("depal.emu") + " --seconds 600 --step 0.0625 --save " + dir.file("saved.emu"), status);
    EXPECT_EQ(status, 0) << out.substr(0, 2000);
    // Arrival lines "level,wall,date,time,ARRIVE,sink,<load> arrived at here.".
    std::set<std::string> names;
    int pallets = 0, cases = 0, twice = 0;
    size_t at = 0;
    while ((at = out.find(",ARRIVE,PART_SINK_0000", at)) != std::string::npos) {
        // Skips the 8 characters of ",ARRIVE," to the start of the sink's name.
        const size_t sinkAt = at + 8;
        const size_t comma = out.find(',', sinkAt);
        const size_t end = out.find(" arrived", comma);
        if (comma == std::string::npos || end == std::string::npos) break;
        const std::string sink = out.substr(sinkAt, comma - sinkAt);
        const std::string load = out.substr(comma + 1, end - comma - 1);
        // insert reports false for a name already in the set, so this counts arrivals of a load
        // that was logged before at either sink.
        if (!names.insert(load).second) ++twice;
        if (sink == "PART_SINK_00004") ++pallets;
        if (sink == "PART_SINK_00005") ++cases;
        at = end;
    }
    // Pallet 59 is made at 590 s and is in its sink in second 594, its last case in second 595;
    // pallet 60 is due only at 600. That gives 59 pallets and 2 x 59 = 118 cases.
    EXPECT_EQ(pallets, 59);
    EXPECT_EQ(cases, 118);
    EXPECT_EQ(twice, 0);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(fw::ReadFileBytes(dir.file("saved.emu"), bytes));
    CKorvexDoc doc;
    ASSERT_TRUE(doc.LoadFromBytes(bytes));
    auto* station = DynamicDownCast<CGLDePalletizingStation>(doc.FindElementByName("DE_PALLETIZING_STATION_00002"));
    ASSERT_NE(station, nullptr);
    ASSERT_NE(station->GetOutputSection(), nullptr);
    EXPECT_EQ(station->GetDePalletCount(), 2);
    doc.OnCloseDocument();
}
