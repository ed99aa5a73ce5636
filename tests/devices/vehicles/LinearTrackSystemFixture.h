#pragma once
// A shuttle warehouse in a document of its own with a running event log, an injected clock and
// the Ctrl key held (no stored defaults): what the warehouse's message, stock and shipping tests
// share.
#include <gtest/gtest.h>

#include <string>

#include "common/DocTestSupport.h"
#include "common/ScratchDir.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "core/log/LogOutputSettings.h"
#include "devices/vehicles/GLLinearTrackSystem.h"
#include "fw/DateTime.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

class LinearTrackSystemFixture : public ::testing::Test {
protected:
    LinearTrackSystemFixture() : scope(ui) { ui.SetKeyHeld(UiKey::Control, true); }
    void SetUp() override {
        doc.SetHost(&host);
        doc.SetLogSettings(&settings);
        doc.GetLogFiles().Open("", "model", TRUE);
        system = new CGLLinearTrackSystem(0.0f, 0.0f, 0.0f, "SYSTEM_STREAMER_00001", 1, &doc);
        doc.AddElement(system, TRUE);
    }
    void TearDown() override {
        doc.GetLogFiles().Close();
        doc.OnCloseDocument();
    }
    // Whether an event line of that level and type holds the text.
    bool LoggedAs(const std::string& text, int level, int type) {
        const std::string head = CEventLog::GetLevelPrefix(level).str();
        const std::string kind = "," + CEventLog::GetKindPrefix(type).str();
        for (const std::string& line : ReadLogLines("model_071402.LOG"))
            if (line.rfind(head, 0) == 0 && line.find(kind) != std::string::npos && line.find(text) != std::string::npos)
                return true;
        return false;
    }

    ScratchDir dir;
    fw::ManualClock clock{COleDateTime(2004, 9, 7, 14, 2, 11), 0.0};
    fw::ScopedClock scoped{clock};
    CHeadlessUiHost ui;
    ScopedUiHost scope;
    RecordingHost host;
    CLogOutputSettings settings;
    CKorvexDoc doc;
    CGLLinearTrackSystem* system = nullptr;
};
