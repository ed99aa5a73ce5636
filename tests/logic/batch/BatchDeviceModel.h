#pragma once
// Test support for batch devices: terms built field by field, a device whose variables count
// their reads, and a document holding batch devices and other elements.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/DocTestSupport.h"
#include "core/MessageValue.h"
#include "core/doc/KorvexDoc.h"
#include "fw/ui/HeadlessUiHost.h"
#include "fw/ui/UiHost.h"
#include "logic/batch/BatchDeviceExpr.h"
#include "logic/batch/BatchDeviceExprTerm.h"
#include "logic/batch/GLBatchDevice.h"
#include "logic/batch/GLBatchDeviceManager.h"

// A schedule manager that notes the finished batches it is told of, in order.
class HearingScheduleManager : public CGLBatchDeviceManager {
public:
    struct Finished {
        CString id, actualStart, actualEnd;
    };
    void LogFinishedRow(const CString& id, const CString& actualStart, const CString& actualEnd) override {
        finished.push_back({id, actualStart, actualEnd});
        CGLBatchDeviceManager::LogFinishedRow(id, actualStart, actualEnd);
    }
    std::vector<Finished> finished;
};

// A device that answers every variable it holds through its value protocol and counts the reads.
class ReadCountingDevice : public CGLElement {
public:
    std::map<std::string, std::string> values;
    std::map<std::string, int> reads;
    int GetValueByName(CString name, CMessageValue& value) override {
        auto it = values.find(name.str());
        if (it == values.end()) return 0;
        ++reads[name.str()];
        value.SetString(it->second.c_str());
        return 1;
    }
    int SetValueByName(CString name, CMessageValue& value) override {
        if (!values.count(name.str())) return 0;
        values[name.str()] = value.GetText().str();
        return 1;
    }
    int Reads(const std::string& name) { return reads[name]; }
};

// A valid condition term: device.variable op constant.
inline CBatchDeviceExprTerm* Condition(CGLElement* device, const char* variable, const char* op, const char* type,
                                       const char* constant) {
    auto* t = new CBatchDeviceExprTerm;
    t->m_bValid = 1;
    t->m_pDevice = device;
    t->m_strVariable = variable;
    t->m_strOperator = op;
    t->m_strType = type;
    t->m_bConstant = 1;
    t->m_strConstant = constant;
    return t;
}

// A valid action term: device.variable op= constant (member for a group variable).
inline CBatchDeviceExprTerm* Action(CGLElement* device, const char* variable, const char* op, const char* type,
                                    const char* constant, const char* member = "") {
    CBatchDeviceExprTerm* t = Condition(device, variable, op, type, constant);
    t->m_strMember = member;
    return t;
}

// A document whose host answers "Control not held" only when asked to (defaults stay out).
struct BatchModel {
    CHeadlessUiHost ui;
    ScopedUiHost scopedUi{ui};
    RecordingHost host;
    CKorvexDoc doc;
    int numbers = 0;

    BatchModel() {
        ui.SetKeyHeld(UiKey::Control, true);
        doc.SetHost(&host);
    }
    template <class T>
    T* Add(T* element, const char* name) {
        element->SetDeviceNameEx(name, FALSE);
        element->SetElementNumberOnly(++numbers);
        doc.AddElement(element, TRUE);
        return element;
    }
    CGLBatchDevice* Device(const char* name) { return Add(new CGLBatchDevice, name); }
    static void Connect(CGLElement* from, CGLElement* to) {
        from->SetNextDevice(to);
        to->SetPreviousDevice(from);
    }
    bool Logged(const std::string& text) const {
        for (const std::string& m : host.messages)
            if (m.find(text) != std::string::npos) return true;
        return false;
    }
    int CountLogged(const std::string& text) const {
        int n = 0;
        for (const std::string& m : host.messages)
            if (m.find(text) != std::string::npos) ++n;
        return n;
    }
};

// An event rule for "ArrivedBox" from any device; THEN hands the load on by the mode and policy.
inline std::unique_ptr<CBatchDeviceExpr> ArrivalRule(const char* name, const char* mode, const char* policy,
                                                     const char* action = "AddBox") {
    auto rule = std::make_unique<CBatchDeviceExpr>();
    rule->m_strName = name;
    rule->m_bOnEvent = 1;
    rule->m_strEvent = "ArrivedBox";
    rule->m_ThenOutcome.m_bNextDevice = 1;
    rule->m_ThenOutcome.m_strMode = mode;
    rule->m_ThenOutcome.m_strPolicy = policy;
    rule->m_ThenOutcome.m_strAction = action;
    return rule;
}
