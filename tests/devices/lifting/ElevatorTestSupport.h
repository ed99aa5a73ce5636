#pragma once
// Elevator tests: a document with the event log kept line by line, elements added by name, pallets
// with a destination and transport jobs as the sections send them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/DocTestSupport.h"
#include "common/ScratchDir.h"
#include "common/SettingsFile.h"
#include "core/Message.h"
#include "core/ProfileDefaults.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "core/log/LogOutputSettings.h"
#include "devices/loads/pallets/GLPallet.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"

class ElevatorDocTest : public ::testing::Test {
protected:
    ElevatorDocTest() : scope(ui) {
        previous = GetDefaultParametersPath();
        ResetDefaultParametersPath();
        doc.SetHost(&host);
    }
    ~ElevatorDocTest() override { SetDefaultParametersPath(previous); }
    void TearDown() override {
        if (CEventLog* log = doc.GetLogFiles().GetEventLog()) log->SetLineListener(nullptr);
        doc.OnCloseDocument();
    }

    template <class E>
    E* Add(E* e, const std::string& name) {
        e->SetDeviceNameEx(name.c_str(), FALSE);
        e->SetElementNumberOnly(++number);
        e->SetDocument(&doc);
        doc.AddElement(e, TRUE);
        doc.SetRunningNumber(number);
        return e;
    }
    CGLPallet* Pallet(const char* name, const char* destination, float length = 1.0f) {
        auto* pallet = Add(new CGLPallet, name);
        pallet->SetDestination(destination);
        pallet->SetLength(length);
        return pallet;
    }
    static std::unique_ptr<CMessage> Job(float y, const char* section) {
        auto job = std::make_unique<CMessage>();
        job->SetFloat("m_fYDestination", y);
        job->SetString("m_strDestinationElementName", section);
        job->SetInt("m_nMessageType", 2);
        return job;
    }
    // Runs a command of the element's context menu with the element selected.
    bool RunCommand(CGLElement* e, UINT id) {
        CCommandTable commands;
        doc.AddDocumentCommands(commands);
        doc.ClearSelection();
        doc.SelectElement(e);
        return commands.Execute(id);
    }
    // Opens the document's event log and keeps its lines from now on.
    void KeepLogLines() {
        doc.SetLogSettings(&logSettings);
        doc.GetLogFiles().Open("", "elevator", FALSE);
        if (CEventLog* log = doc.GetLogFiles().GetEventLog())
            log->SetLineListener([this](const CString& line) { logLines.push_back(line.str()); });
    }
    // The kept lines whose text contains the part, as "level,kind,text".
    std::vector<std::string> Lines(const std::string& part) const {
        std::vector<std::string> out;
        for (const std::string& line : logLines) {
            if (line.find(part) == std::string::npos) continue;
            std::vector<std::string> f;
            size_t start = 0;
            for (size_t comma; f.size() < 6 && (comma = line.find(',', start)) != std::string::npos; start = comma + 1)
                f.push_back(line.substr(start, comma - start));
            if (f.size() == 6) out.push_back(f[0] + "," + f[4] + "," + line.substr(start));
        }
        return out;
    }

    ScratchDir dir;
    CHeadlessUiHost ui;
    ScopedUiHost scope;
    CString previous;
    RecordingHost host;
    CKorvexDoc doc;
    CLogOutputSettings logSettings;
    std::vector<std::string> logLines;
    int number = 0;
};
