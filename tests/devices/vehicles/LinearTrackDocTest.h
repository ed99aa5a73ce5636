#pragma once
// The document the shuttle warehouse tests work in: a scratch folder with its own "Vemo.ini", a
// fixed clock, the headless host, a host whose placement click lands at (2, 3), the model's event
// log open, and the document's command table.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/DocTestSupport.h"
#include "common/ScratchDir.h"
#include "common/SettingsFile.h"
#include "core/ProfileDefaults.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/LogOutputSettings.h"
#include "fw/DateTime.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/HeadlessUiHost.h"

class LinearTrackDocTest : public ::testing::Test {
protected:
    LinearTrackDocTest() : scope(ui) {
        previous = GetDefaultParametersPath();
        ResetDefaultParametersPath();
    }
    ~LinearTrackDocTest() override { SetDefaultParametersPath(previous); }
    void SetUp() override {
        doc.SetHost(&host);
        doc.SetLogSettings(&settings);
        doc.GetLogFiles().Open("", "model", TRUE);
        commands = std::make_unique<CCommandTable>();
        doc.AddDocumentCommands(*commands);
    }
    void TearDown() override {
        doc.GetLogFiles().Close();
        doc.OnCloseDocument();
    }
    // Saves the document to the path, opens it in reread, saves that as "first.emu" and opens it
    // again (sections settle their own values at the first opening): first.emu's bytes.
    std::string ReopenSettled(const char* path, CKorvexDoc& reread) {
        EXPECT_TRUE(doc.OnSaveDocument(path));
        EXPECT_TRUE(reread.OnOpenDocument(path));
        EXPECT_TRUE(reread.OnSaveDocument("first.emu"));
        std::string first = ReadBytes("first.emu");
        reread.OnCloseDocument();
        EXPECT_TRUE(reread.OnOpenDocument("first.emu"));
        return first;
    }

    // The run started with fixed steps of 0.1 s (once).
    void Start() {
        if (doc.IsRunning()) return;
        doc.OnFixedInterval();
        doc.SetFixedStep(0.1);
        doc.SetMaxStep(0.1);
        doc.OnStartStop();
    }
    // Steps of 0.1 s until the condition holds (at most the given seconds); whether it did.
    template <class Condition>
    bool StepUntil(Condition done, double seconds = 60.0) {
        Start();
        for (int i = 0; i < int(seconds * 10); ++i) {
            if (done()) return true;
            doc.Tick(0.0);
        }
        return done();
    }

    ScratchDir dir;
    fw::ManualClock clock{COleDateTime(2004, 9, 7, 14, 2, 11), 0.0};
    fw::ScopedClock scoped{clock};
    CHeadlessUiHost ui;
    ScopedUiHost scope;
    CString previous;
    FloorClickHost host;
    CLogOutputSettings settings;
    CKorvexDoc doc;
    std::unique_ptr<CCommandTable> commands;
};
