#pragma once
// Test support: rules built term by term, and a point P between a sender S and part sinks in one
// document.
#include <memory>
#include <string>
#include <vector>

#include "common/DocTestSupport.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/sinks/GLPartSink.h"
#include "logic/rules/GLIntellPointRule.h"
#include "logic/rules/GLIntellPointRuleTerm.h"
#include "logic/rules/GLIntelligentPoint.h"

using Term = CGLIntellPointRuleTerm;

inline Term NextTerm(const char* device, const char* command = "AddBox") {
    Term t;
    t.SetNextDeviceTerm(device, command);
    return t;
}
inline Term Assign(const char* name, const char* op, int type, const char* value) {
    Term t;
    t.SetLoadAssignment(0, name, op, type, value);
    return t;
}
inline Term Condition(const char* name, const char* op, int type, const char* value) {
    Term t;
    t.SetLoadCondition(0, name, op, type, value);
    return t;
}

inline std::unique_ptr<CGLIntellPointRule> MakeRule(const char* source, const char* method, std::vector<Term> then,
                                             std::vector<Term> conditions = {}, std::vector<Term> otherwise = {}) {
    auto rule = std::make_unique<CGLIntellPointRule>();
    rule->SetSourceDevice(source);
    rule->SetEvent("ArrivedBox");
    if (method) rule->SetMethod(method);
    for (const Term& t : conditions) rule->AddIfTerm(t);
    for (const Term& t : then) rule->AddThenTerm(t);
    for (const Term& t : otherwise) rule->AddElseTerm(t);
    return rule;
}

// A point P between a sender S and part sinks A, B, C (connected in that order) in one document.
struct PointModel {
    RecordingHost host;
    CKorvexDoc doc;
    int numbers = 0;
    CGLElement* sender = nullptr;
    CGLIntelligentPoint* point = nullptr;
    std::vector<CGLPartSink*> sinks;

    explicit PointModel(int sinkCount = 3) {
        doc.SetHost(&host);
        sender = Add(new CGLElement, "S");
        point = Add(new CGLIntelligentPoint, "P");
        for (int i = 0; i < sinkCount; ++i) {
            const char name[2] = {char('A' + i), 0};
            auto* sink = Add(new CGLPartSink, name);
            Connect(point, sink);
            sinks.push_back(sink);
        }
    }
    template <class T>
    T* Add(T* element, const char* name) {
        element->SetDeviceNameEx(name, FALSE);
        element->SetElementNumberOnly(++numbers);
        doc.AddElement(element, TRUE);
        return element;
    }
    static void Connect(CGLElement* from, CGLElement* to) {
        from->SetNextDevice(to);
        to->SetPreviousDevice(from);
    }
    // A sink with its limit on and no height: its entry space is 0.
    static void Fill(CGLPartSink* sink) {
        sink->SetLimitFlag(1);
        sink->SetHeight(0.0f);
    }
    CGLElement* Box() { return doc.CreateBox(); }
    bool Logged(const std::string& text) const {
        for (const std::string& m : host.messages)
            if (m.find(text) != std::string::npos) return true;
        return false;
    }
};

