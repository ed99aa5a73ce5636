#pragma once
// A document in a scratch folder for the job manager tests, with managers and workers of its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/DocTestSupport.h"
#include "common/ScratchDir.h"
#include "core/Message.h"
#include "core/log/LogOutputSettings.h"
#include "fw/ui/HeadlessUiHost.h"
#include "logic/jobs/GLJobManager.h"
#include "propsheet/GeneralDialog.h"
#include "worker/GLInstructionListMan.h"

class JobManagerTestBase : public ::testing::Test {
protected:
    ScratchDir scratch;
    CHeadlessUiHost ui;
    ScopedUiHost scopedUi{ui};
    RecordingHost host;
    CLogOutputSettings logSettings;
    CKorvexDoc doc;
    int number = 0;

    void SetUp() override {
        ui.SetKeyHeld(UiKey::Control, true);
        doc.SetHost(&host);
        // The model stands in the scratch folder, apart from the folder the program works in: the
        // files its elements name without a folder are written there.
        doc.SetPathName(scratch.file("model.emu").c_str());
    }
    void TearDown() override { doc.OnCloseDocument(); }

    CGLJobManager* AddManager(const char* name) {
        auto* jm = new CGLJobManager;
        jm->SetDeviceNameEx(name, FALSE);
        jm->SetElementNumberOnly(++number);
        jm->SetDocument(&doc);
        doc.AddElement(jm, TRUE);
        return jm;
    }
    // A worker linked to the manager under "WorkerLink" and taken into its idle list.
    CGLInstructionListMan* AddWorker(CGLJobManager* jm, const char* name) {
        auto* w = new CGLInstructionListMan(1.0f, 0.0f, 2.0f, name, ++number, &doc);
        doc.AddElement(w, TRUE);
        jm->AddControlLink1("WorkerLink", w);
        w->AddControlLink2("WorkerLink", jm);
        jm->AddWorker(w);
        return w;
    }

    // The worker's instructions as "COMMAND parameters", then dropped.
    static std::vector<std::string> TakeInstructionTexts(CGLInstructionListMan* w) {
        std::vector<std::string> out;
        for (CObject* o : w->GetInstructions()) {
            auto* m = static_cast<CMessage*>(o);
            out.push_back((m->GetCommand() + " " + m->ParametersToText()).str());
            delete m;
        }
        w->GetInstructions().RemoveAll();
        return out;
    }

    // ---- the manager's sheet ----
    // Opens the sheet and makes the page of type P the active one (its controls show the members).
    template <class P>
    P* OpenPage(CGLJobManager* jm) {
        jm->EditProperties();
        CGeneralDialog* sheet = jm->GetPropertySheet();
        P* page = FindSheetPage<P>(sheet);
        if (page) sheet->SetActivePage(sheet->GetPageIndex(page));
        return page;
    }
    // The texts of the message boxes shown so far.
    std::vector<CString> BoxTexts() const {
        std::vector<CString> texts;
        for (const MessageBoxRecord& box : ui.MessageBoxes()) texts.push_back(box.text);
        return texts;
    }
};
