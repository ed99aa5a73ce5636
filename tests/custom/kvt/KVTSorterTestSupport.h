#pragma once
// A document with its event log open for the KVT sorter controller's tests: the controller added
// to it, batch files with their companion files written into the scratch folder and offered as a
// batch operator offers them, and the run stepped in fixed steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "common/DocTestSupport.h"
#include "core/Message.h"
#include "core/ProfileDefaults.h"
#include "core/doc/PlacementStagger.h"
#include "custom/kvt/GLKVTSorterController.h"
#include "logic/batch/BatchFileNames.h"
#include "worker/WorkerTestSupport.h"

class KVTSorterFixture : public WorkerRunFixture {
protected:
    CGLKVTSorterController* ctrl = nullptr;

    void SetUp() override {
        WorkerRunFixture::SetUp();
        ctrl = Add(new CGLKVTSorterController, "KVT_SORTER_CONTROLLER_00001");
    }

    template <class E>
    E* Add(E* element, const char* name) {
        element->SetDeviceNameEx(name, FALSE);
        element->SetDocument(&doc);
        return WorkerRunFixture::Add(element);
    }
    // The batch file's path in the scratch folder as a Windows model names it.
    std::string BatchPath(const std::string& fileName) const { return scratch.path().string() + "\\" + fileName; }
    void WriteLines(const std::string& fileName, const std::vector<std::string>& lines) const {
        std::ofstream out(scratch.file(fileName), std::ios::binary);
        for (const std::string& line : lines) out << line << "\r\n";
    }
    // The companion files of the batch file "E" + suffix; an empty list leaves that file out.
    void WriteBatch(const std::string& suffix, const std::vector<std::string>& q, const std::vector<std::string>& p,
                    const std::vector<std::string>& r) const {
        WriteLines("E" + suffix, {});
        if (!q.empty()) WriteLines("Q" + suffix, q);
        if (!p.empty()) WriteLines("P" + suffix, p);
        if (!r.empty()) WriteLines("R" + suffix, r);
    }
    // Offers the batch file as a batch operator does: the batch number as key, the picking group
    // as third text.
    int Offer(const std::string& fileName) {
        CString f1, f2, f3, f4;
        const CString path(BatchPath(fileName).c_str());
        ParseBatchFileTitle(path, f1, f2, f3, f4);
        return ctrl->OfferBatchFile(f1, path, f3, f4);
    }
    void Step(int n = 1) {
        while (n--) doc.Tick(0.0);
    }
    // One named field of each record of the list.
    static std::vector<std::string> Field(CObList& list, const char* name) {
        std::vector<std::string> out;
        for (CObject* o : list) out.push_back(static_cast<CMessage*>(o)->GetString(name).str());
        return out;
    }
};

// Runs the add command of the row and clicks the floor while the settings file at ini is the one
// the devices use and Ctrl is up; the host and the previous settings file are given back. The
// element placed, or null.
inline CGLElement* PlaceWithSettingsFile(CKorvexDoc& doc, CHeadlessUiHost& ui, RecordingHost& host,
                                         const std::string& ini, UINT id) {
    const CString previous = GetDefaultParametersPath();
    SetDefaultParametersPath(CString(ini.c_str()));
    ui.SetKeyHeld(UiKey::Control, false);
    ResetStaggerOffsets();
    FloorClickHost floor;
    doc.SetHost(&floor);
    CGLElement* placed = PlaceThroughAddCommand(doc, id);
    doc.SetHost(&host);
    SetDefaultParametersPath(previous);
    return placed;
}

// The lines of the file from the section's title on, as many as wanted (fewer at the file's end;
// none without the title).
inline std::vector<std::string> SectionLines(const std::string& path, const std::string& title, size_t wanted) {
    const std::vector<std::string> lines = ReadLogLines(path);
    auto at = std::find(lines.begin(), lines.end(), title);
    const size_t left = size_t(std::distance(at, lines.end()));
    return std::vector<std::string>(at, at + std::ptrdiff_t(std::min(left, wanted)));
}
