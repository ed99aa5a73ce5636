// Palletizing and depalletizing lines built as a planner builds them: every device placed with its
// add-device row and a click on the floor, linked onward, the sections and the pallet added with
// the stations' own rows; saved, and run by korvex-run from the model's folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/DocTestSupport.h"
#include "common/HostProgram.h"
#include "common/ScratchDir.h"
#include "core/ConnectElements.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/sections/GLInputSection.h"
#include "devices/conveyors/sections/GLOutputSection.h"
#include "devices/loads/sources/GLPalletSource.h"
#include "devices/loads/sources/GLPartSource.h"
#include "devices/stations/GLDePalletizingStation.h"
#include "devices/stations/GLPalletizingStation.h"
#include "fw/Archive.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

namespace {

enum : UINT {
    kConveyor = 32780, kPartSink = 32821, kAddInput = 32841, kAddOutput = 32842, kPalletSource = 32848,
    kPalletizing = 32851, kAddPallet = 32852, kDePalletizing = 32854, kPartSource = 32855,
};

// A model built in the document's own commands: placed with a click at x along the floor.
class MenuBuilder {
public:
    MenuBuilder() : scoped(ui) {
        ui.SetKeyHeld(UiKey::Control, true);  // the built-in defaults, not the settings file's
        doc.SetHost(&host);
    }
    ~MenuBuilder() { doc.OnCloseDocument(); }

    CGLElement* Place(UINT row, float x) {
        host.clickX = x;
        host.clickZ = 0.0f;
        CGLElement* e = PlaceThroughAddCommand(doc, row);
        EXPECT_NE(e, nullptr) << row;
        return e;
    }
    // A row of a selected station's pop-up (add a section, add a pallet): the element it made.
    CGLElement* OnSelected(CGLElement* station, UINT row) {
        doc.ClearSelection();
        doc.SelectElement(station);
        const int before = doc.GetModelList().GetCount();
        CCommandTable commands;
        doc.AddDocumentCommands(commands);
        commands.Execute(row);
        EXPECT_EQ(doc.GetModelList().GetCount(), before + 1) << row;
        return static_cast<CGLElement*>(doc.GetModelList().GetTail());
    }
    void Save(const std::string& path) { ASSERT_TRUE(fw::WriteFileBytes(path, doc.SaveToBytes())); }

    CHeadlessUiHost ui;
    ScopedUiHost scoped;
    FloorClickHost host;
    CKorvexDoc doc;
};

size_t Count(const std::string& out, const std::string& what) {
    size_t n = 0;
    for (size_t at = 0; (at = out.find(what, at)) != std::string::npos; at += what.size()) ++n;
    return n;
}

}  // namespace

// Part source > conveyor > palletizing station > conveyor > sink, a pallet added on the station:
// the boxes come in at the station's entry, which takes pallets, and pass on; the run says once
// what the station lacks. With an input section that the boxes are sent to and pallets from a
// pallet source at the entry, pallets of the station's count (5) leave it.
TEST(PalletStationsFromMenus, APalletizingStationSendsPalletsOfItsCountOrSaysWhatItLacks) {
    ScratchDir dir;
    const std::string lacking = "PALLETIZING_STATION_00003,has no input section";
    {
        MenuBuilder m;
        CGLElement* boxes = m.Place(kPartSource, -4.0f);
        CGLElement* in = m.Place(kConveyor, -3.0f);
        auto* station = DynamicDownCast<CGLPalletizingStation>(m.Place(kPalletizing, 0.0f));
        ASSERT_NE(station, nullptr);
        CGLElement* out = m.Place(kConveyor, 3.0f);
        CGLElement* sink = m.Place(kPartSink, 6.0f);
        ConnectElements(boxes, in, 0, 0, 0);
        ConnectElements(in, station, 0, 0, 0);
        ConnectElements(station, out, 0, 0, 0);
        ConnectElements(out, sink, 0, 0, 0);
        EXPECT_EQ(station->GetPalletizeCount(), 5);
        m.OnSelected(station, kAddPallet);
        m.Save(dir.file("by-hand.emu"));
    }
    int status = -1;
    std::string run = RunHostProgram(dir, dir.file("by-hand.emu") + " --seconds 120", status);
    ASSERT_EQ(status, 0) << run.substr(0, 2000);
    EXPECT_EQ(Count(run, lacking), 1u) << run.substr(0, 3000);
    EXPECT_GT(Count(run, ",ARRIVE,PART_SINK_00005,BOX_"), 50u);

    {
        MenuBuilder m;
        CGLElement* pallets = m.Place(kPalletSource, -3.0f);
        auto* station = DynamicDownCast<CGLPalletizingStation>(m.Place(kPalletizing, 0.0f));
        ASSERT_NE(station, nullptr);
        CGLElement* out = m.Place(kConveyor, 3.0f);
        CGLElement* sink = m.Place(kPartSink, 6.0f);
        CGLElement* boxes = m.Place(kPartSource, 1.0f);
        CGLElement* feed = m.Place(kConveyor, 1.0f);
        auto* input = DynamicDownCast<CGLInputSection>(m.OnSelected(station, kAddInput));
        ASSERT_NE(input, nullptr);
        EXPECT_EQ(station->GetInputSection(), input);
        ConnectElements(pallets, station, 0, 0, 0);
        ConnectElements(station, out, 0, 0, 0);
        ConnectElements(out, sink, 0, 0, 0);
        ConnectElements(boxes, feed, 0, 0, 0);
        ConnectElements(feed, input, 0, 0, 0);
        m.Save(dir.file("with-input.emu"));
    }
    run = RunHostProgram(dir, dir.file("with-input.emu") + " --seconds 600", status);
    ASSERT_EQ(status, 0) << run.substr(0, 2000);
    EXPECT_EQ(Count(run, "has no input section"), 0u);
    const size_t pallets = Count(run, ",ARRIVE,PART_SINK_00004,PALLET_");
    EXPECT_GE(pallets, 5u) << run.substr(0, 3000);
    EXPECT_EQ(Count(run, ",ARRIVE,PART_SINK_00004,BOX_"), 0u) << "no box passes on by itself";
    // The sink deletes each pallet with the boxes it carries.
    EXPECT_EQ(Count(run, "DELETE_ELEMENT,DOCUMENT_CLASS,BOX_"), 5 * pallets) << run.substr(0, 3000);
}

// Pallet source > depalletizing station > sink without an output section: the pallets pass and the
// run says once what the station lacks; with an output section linked to a conveyor and a sink,
// the cases leave through it.
TEST(PalletStationsFromMenus, ADepalletizingStationTakesCasesOffThroughItsOutputOrSaysWhatItLacks) {
    ScratchDir dir;
    for (const bool withOutput : {false, true}) {
        {
            MenuBuilder m;
            auto* pallets = DynamicDownCast<CGLPalletSource>(m.Place(kPalletSource, -3.0f));
            ASSERT_NE(pallets, nullptr);
            pallets->SetLoadCount(5);
            auto* station = DynamicDownCast<CGLDePalletizingStation>(m.Place(kDePalletizing, 0.0f));
            ASSERT_NE(station, nullptr);
            CGLElement* sink = m.Place(kPartSink, 3.0f);
            ConnectElements(pallets, station, 0, 0, 0);
            ConnectElements(station, sink, 0, 0, 0);
            if (withOutput) {
                auto* output = DynamicDownCast<CGLOutputSection>(m.OnSelected(station, kAddOutput));
                ASSERT_NE(output, nullptr);
                CGLElement* away = m.Place(kConveyor, 1.0f);
                CGLElement* caseSink = m.Place(kPartSink, 1.0f);
                ConnectElements(output, away, 0, 0, 0);
                ConnectElements(away, caseSink, 0, 0, 0);
            }
            m.Save(dir.file("depal.emu"));
        }
        int status = -1;
        const std::string run = RunHostProgram(dir, dir.file("depal.emu") + " --seconds 300", status);
        ASSERT_EQ(status, 0) << run.substr(0, 2000);
        EXPECT_EQ(Count(run, "DE_PALLETIZING_STATION_00002,has no output section"), withOutput ? 0u : 1u)
            << run.substr(0, 3000);
        EXPECT_GE(Count(run, ",ARRIVE,PART_SINK_00003,PALLET_"), 3u) << run.substr(0, 3000);
        if (withOutput) {
            EXPECT_GE(Count(run, ",ARRIVE,PART_SINK_00006,BOX_"), 10u) << run.substr(0, 3000);
        }
    }
}
