#pragma once
// A document with its event log open for the KVT sorter controller's tests: the controller added
// to it, batch files with their companion files written into the scratch folder, the events read
// back and the run stepped in fixed steps.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "common/DocTestSupport.h"
#include "common/ScratchDir.h"
#include "core/Message.h"
#include "core/log/LogOutputSettings.h"
#include "custom/kvt/GLKVTSorterController.h"
#include "fw/DateTime.h"
#include "fw/ui/HeadlessUiHost.h"
#include "logic/batch/BatchFileNames.h"

struct SorterEvent {
    std::string level, kind, text;
};

class KVTSorterFixture : public ::testing::Test {
protected:
    ScratchDir scratch;
    fw::ManualClock clock{COleDateTime(2004, 9, 7, 14, 2, 11), 0.0};
    fw::ScopedClock scopedClock{clock};
    CHeadlessUiHost ui;
    ScopedUiHost scopedUi{ui};
    FloorClickHost host;
    CLogOutputSettings logSettings;
    CKorvexDoc doc;
    CGLKVTSorterController* ctrl = nullptr;
    int number = 0;

    void SetUp() override {
        ui.SetKeyHeld(UiKey::Control, true);  // built-in defaults
        doc.SetHost(&host);
        doc.SetLogSettings(&logSettings);
        doc.GetLogFiles().Open("", "model", TRUE);
        ctrl = Add(new CGLKVTSorterController, "KVT_SORTER_CONTROLLER_00001");
    }
    void TearDown() override { doc.OnCloseDocument(); }

    template <class E>
    E* Add(E* element, const char* name) {
        element->SetDeviceNameEx(name, FALSE);
        element->SetElementNumberOnly(++number);
        element->SetDocument(&doc);
        doc.AddElement(element, TRUE);
        return element;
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
    // The events of the model's event log.
    std::vector<SorterEvent> Events() const {
        std::vector<SorterEvent> out;
        for (const std::string& line : ReadLogLines("model_071402.LOG")) {
            std::vector<std::string> f;
            size_t from = 0;
            for (int i = 0; i < 6; ++i) {
                const size_t comma = line.find(',', from);
                f.push_back(line.substr(from, comma - from));
                from = comma + 1;
            }
            out.push_back({f[0], f[4], line.substr(from)});
        }
        return out;
    }
    // The document runs in fixed steps of the given length.
    void StartRun(double step) {
        doc.SetMaxStep(step);
        doc.OnFixedInterval();
        doc.SetFixedStep(step);
        doc.OnStartStop();
        ASSERT_TRUE(doc.IsRunning());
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

