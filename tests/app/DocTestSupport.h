#pragma once
// Test doubles for the document: a host and a log output that record what the document shows and
// writes, and elements whose steps are scripted by the test.
#include <functional>
#include <string>
#include <vector>

#include "app/DocumentOutput.h"
#include "app/KorvexDoc.h"
#include "core/GLElement.h"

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
    void RenderViews(int force) override { force ? ++forcedRenders : ++renders; }
    void OnModelReset() override { ++resets; }
    bool ReadTimingBar(double& fixedStep, int& runLength) override {
        if (!hasBar) return false;
        fixedStep = barFixedStep;
        runLength = barRunLength;
        return true;
    }
};

class RecordingLog : public CDocumentLogOutput {
public:
    bool eventOpen = true, textOpen = true, simOpen = true;
    std::vector<std::string> events, text, sim;

    bool IsOpen(DocumentLog log) override {
        return log == DocumentLog::Event ? eventOpen : log == DocumentLog::Text ? textOpen : simOpen;
    }
    void WriteLine(DocumentLog log, const CString& line) override {
        (log == DocumentLog::Event ? events : log == DocumentLog::Text ? text : sim).push_back(line.str());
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
    BOOL Reset() override {
        ++resets;
        return CGLElement::Reset();
    }
};
