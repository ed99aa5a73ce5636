// The two combination files the wizards read: byte 0 chooses the rack-combination file (even) or the
// combination-conveyor parameter file (odd), the rest is the file. The file goes through its reader,
// then through its wizard as a planner reads it there (the wizard's pages check the values, OK ends
// it) and, when the wizard takes it, the next click lays out what it describes in a small model, which
// must still save. The number of elements the layout added is written to standard error; with
// KORVEX_FUZZ_REQUIRE_LAYOUT set a file that lays out nothing stops the run (the valid seeds' check).
#include <cstdio>
#include <cstdlib>

#include "common/FirstFlowModel.h"
#include "core/doc/DocumentHost.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/sorters/CombinationConveyerXmlReader.h"
#include "devices/conveyors/sorters/CombinationConveyorWizard.h"
#include "devices/conveyors/sorters/SortingLineCommand.h"
#include "devices/storage/racks/RackCreationWizard.h"
#include "devices/storage/racks/RackXMLReader.h"
#include "fuzz/FuzzSupport.h"
#include "fw/Archive.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

namespace {

class ClickHost : public CDocumentHost {
public:
    bool GetFloorPointUnderMouse(float& x, float& z) override {
        x = 3.0f, z = 4.0f;
        return true;
    }
};

// Whether the scripted wizard has ended (it answered OK or was closed).
bool Ended(const CDialog& w) { return !w.IsOpen() || w.GetResult() == IDOK; }

// The rack grid laid out by a click: a small one only (a large grid is slow by design, not by the file).
bool SmallRackGrid(CKorvexDoc& doc) {
    const CDoubleArray& p = doc.GetRackWizardParameters();
    if (p.GetSize() < 13) return false;
    const double racks = p[0] * p[1], cells = racks * p[11] * p[12];
    return racks <= 64 && cells <= 4096;
}

void ReadRackFile(CHeadlessUiHost& ui, CKorvexDoc& doc, CCommandTable& commands, const CString& path) {
    {
        RackXMLReader reader(path);
        reader.Read();
        if (reader.IsLoaded()) FUZZ_CHECK(reader.GetHeights().GetSize() == reader.GetLevelNum());
    }
    ui.AnswerFile(path);
    ui.ScriptModal([](CDialog& d) {
        auto& w = static_cast<RackCreationWizard&>(d);
        w.UserClick(RackCreationWizard::IDC_READ);
        // Page by page to the end; a page that refuses a value keeps the wizard on it.
        // A scripted dialog stays open until its script returns: the wizard has ended once it
        // answers OK, and closing it then would cancel it.
        for (int click = 0; click < 6 && !Ended(w); ++click) w.UserClick(RackCreationWizard::IDC_NEXT);
        if (!Ended(w)) w.UserClose();
    });
    commands.Execute(CKorvexDoc::ID_RACK_WIZARD);
    if (doc.IsPlacementPending() && SmallRackGrid(doc)) doc.OnPlacementClick();
}

void ReadConveyorFile(CHeadlessUiHost& ui, CKorvexDoc& doc, CCommandTable& commands, const CString& path) {
    {
        CCombinationConveyerXmlReader reader(path);
        reader.Read();
    }
    ui.AnswerFile(path);
    ui.ScriptModal([](CDialog& d) {
        auto& w = static_cast<CombinationConveyorWizard&>(d);
        w.UserClick(CombinationConveyorWizard::IDC_READ);
        w.UserClick(IDOK);
        if (!Ended(w)) w.UserClose();
    });
    commands.Execute(ID_MAKE_SORTING_CONVEYORS);
    if (doc.IsPlacementPending()) doc.OnPlacementClick();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const CString path(fuzz::WriteScratchFile("combination.xml", data + 1, size - 1).c_str());
    CHeadlessUiHost ui;
    ScopedUiHost scoped(ui);
    ui.SetKeyHeld(UiKey::Control, true);  // devices keep their built-in defaults
    ClickHost click;
    CKorvexDoc doc;
    doc.SetHost(&click);
    BuildFirstFlowModel(doc);
    CCommandTable commands;
    doc.AddDocumentCommands(commands);
    const int before = int(doc.GetModelList().GetCount());
    if (data[0] % 2 == 0)
        ReadRackFile(ui, doc, commands, path);
    else
        ReadConveyorFile(ui, doc, commands, path);
    // What the wizard's layout added to the model; a run over the valid seeds requires some.
    const int laidOut = int(doc.GetModelList().GetCount()) - before;
    std::fprintf(stderr, "laid out: %d elements\n", laidOut);
    const char* require = std::getenv("KORVEX_FUZZ_REQUIRE_LAYOUT");
    if (require && *require) FUZZ_CHECK(laidOut > 0);
    try {
        doc.SaveToBytes();
    } catch (const CArchiveException&) {
    }
    doc.OnCloseDocument();
    return 0;
}
