// korvex-run on a sorting line laid out by the combination-conveyor builder with the wizard's
// defaults: a pallet source before the infeed, part sinks after the outfeed and after every last
// branch segment.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "core/ConnectElements.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/sorters/CombinationConveyer.h"
#include "devices/loads/sources/GLPalletSource.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

namespace {

// The wizard's defaults at (0, 0, 0); answers the name of the right third segment of the first
// decision point.
std::string BuildSortingLine(CKorvexDoc& doc) {
    CHeadlessUiHost host;
    host.SetKeyHeld(UiKey::Control, true);
    ScopedUiHost scoped(host);
    const double lengths[3] = {1.0, 1.0, 1.0}, angles[3] = {15.0, 10.0, 5.0};
    CCombinationConveyer builder(&doc, 2, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1, 3, lengths, angles);
    builder.Build(0.0f, 0.0f, 0.0f);
    std::vector<CGLElement*> line;
    for (CObject* o : doc.GetModelList()) line.push_back(static_cast<CGLElement*>(o));
    EXPECT_EQ(line.size(), 17u);
    if (line.size() != 17u) return "";

    auto* source = new CGLPalletSource;
    source->SetInterval(10.0f);
    source->SetLength(0.4f);
    source->SetWidth(0.3f);
    source->SetHeight(0.2f);
    CString name;
    source->SetDeviceNameEx("SOURCE", FALSE);
    source->SetElementNumberOnly(doc.MakeUniqueName("PALLET_SOURCE_", name));
    source->SetPosition(-1.0f, 0.0f, 0.0f);
    doc.AddElement(source, TRUE);
    ConnectElements(source, line[0], 0, 0, 0);
    // Sinks after the outfeed and after the third segment of each side of both decision points.
    for (size_t i : {size_t(16), size_t(6), size_t(7), size_t(14), size_t(15)}) {
        auto* sink = new CGLPartSink;
        sink->SetDeviceNameEx(CString("SINK_") + line[i]->GetName(), FALSE);
        sink->SetElementNumberOnly(doc.MakeUniqueName("PART_SINK_", name));
        sink->SetPosition(line[i]->GetX(), 0.0f, line[i]->GetZ() * 1.2f);
        doc.AddElement(sink, TRUE);
        EXPECT_EQ(ConnectElements(line[i], sink, 0, 0, 0), 1) << i;
    }
    return line[7]->GetName().str();
}

}  // namespace

TEST(KorvexRunSortingLine, TheFirstDecisionPointSendsEveryPalletDownItsRightBranch) {
    ScratchDir dir;
    std::string target;
    {
        CKorvexDoc doc;
        target = BuildSortingLine(doc);
        ASSERT_FALSE(target.empty());
        ASSERT_TRUE(fw::WriteFileBytes(dir.file("line.emu"), doc.SaveToBytes()));
    }
    int status = 0;
    const std::string out = RunHostProgram(dir, dir.file("line.emu") + " --step 0.0625 --seconds 600", status);
    ASSERT_EQ(status, 0) << out;

    // Arrival lines: "...,<device>,<load> arrived at here."; the sinks' lines are the ones counted.
    std::map<std::string, int> loads;
    std::vector<std::string> sinks;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        const size_t end = line.find(" arrived at here.");
        if (end == std::string::npos) continue;
        std::istringstream parts(line.substr(0, end));
        std::vector<std::string> fields;
        for (std::string f; std::getline(parts, f, ',');) fields.push_back(f);
        ASSERT_GE(fields.size(), 3u) << line;
        if (fields[fields.size() - 2].rfind("SINK_", 0) != 0) continue;
        sinks.push_back(fields[fields.size() - 2]);
        ++loads[fields.back()];
    }
    ASSERT_EQ(sinks.size(), 59u) << out.substr(0, 3000);
    for (const std::string& sink : sinks) EXPECT_EQ(sink, "SINK_" + target);
    EXPECT_EQ(loads.size(), 59u);  // no pallet arrives twice
}
