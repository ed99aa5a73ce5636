#pragma once
// Test doubles for the document: a host that records what the document shows, the lines of the
// document's log files, and elements whose steps are scripted by the test.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/FileBytes.h"
#include "core/doc/DocumentHost.h"
#include "core/doc/KorvexDoc.h"
#include "core/GLElement.h"
#include "core/log/EventLog.h"
#include "core/log/LogOutputSettings.h"
#include "fw/Path.h"
#include "fw/ui/CommandTable.h"

class RecordingHost : public CDocumentHost {
public:
    std::vector<std::string> messages;
    int renders = 0;
    int forcedRenders = 0;
    int resets = 0;
    bool hasBar = false;
    double barFixedStep = 0.05;
    int barRunLength = 36000;

    void AppendMessageText(const CString& text) override { messages.push_back(text.str()); }
    bool ShowsMessages() const override { return true; }
    void RenderViews(int force) override { force ? ++forcedRenders : ++renders; }
    void OnModelReset() override { ++resets; }
    bool ReadTimingBar(double& fixedStep, int& runLength) override {
        if (!hasBar) return false;
        fixedStep = barFixedStep;
        runLength = barRunLength;
        return true;
    }
};

// An element whose step runs a function given by the test; counts its steps and notes its
// destruction in a flag the test owns.
class ScriptedElement : public CGLElement {
public:
    std::function<void(ScriptedElement&, float, BOOL)> onStep;
    std::vector<float> steps;
    bool steppable = true;
    bool outline = false;
    bool* destroyed = nullptr;
    int resets = 0;

    explicit ScriptedElement(const char* name = "E_00001", int number = 1) {
        SetDeviceNameEx(name, FALSE);
        SetElementNumberOnly(number);
    }
    ~ScriptedElement() override {
        if (destroyed) *destroyed = true;
    }
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement*) override {
        steps.push_back(dt);
        if (onStep) onStep(*this, dt, logFlag);
        return 1;
    }
    bool IsSteppable() override { return steppable; }
    bool HasOutline() override { return outline; }
    std::function<void(ScriptedElement&)> onReset;
    BOOL Reset() override {
        ++resets;
        if (onReset) onReset(*this);
        return CGLElement::Reset();
    }
};

// The lines of a log file (CR LF or LF line ends); empty when the file does not exist. The lines
// waiting in the open logs' buffers are written out first. A name without a folder that is not
// in the current folder is a log of a model opened without a log folder: in the per-user one.
inline std::vector<std::string> ReadLogLines(const std::string& path) {
    CEventLog::FlushAll();
    std::vector<std::string> lines;
    const bool bare = path.find('/') == std::string::npos && !std::filesystem::exists(path);
    std::string bytes = ReadBytes(bare ? fw::JoinPath(CLogOutputSettings::GetFallbackLogFolder(), path.c_str()).str() : path), line;
    for (char c : bytes) {
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    return lines;
}

// A host whose floor point under the mouse is (2, 3) unless set otherwise: a placement click lands
// there.
class FloorClickHost : public RecordingHost {
public:
    bool GetFloorPointUnderMouse(float& x, float& z) override {
        x = clickX, z = clickZ;
        return true;
    }
    float clickX = 2.0f, clickZ = 3.0f;
};

// Runs the document's add-device command as a menu choice and clicks the floor: the element placed
// (the model's last), or null when the command is disabled.
inline CGLElement* PlaceThroughAddCommand(CKorvexDoc& doc, UINT id) {
    CCommandTable commands;
    doc.AddDocumentCommands(commands);
    if (!commands.Update(id).m_bEnabled) return nullptr;
    commands.Execute(id);
    doc.OnPlacementClick();
    return doc.GetModelList().IsEmpty() ? nullptr : static_cast<CGLElement*>(doc.GetModelList().GetTail());
}
