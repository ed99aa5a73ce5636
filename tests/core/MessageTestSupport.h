#pragma once
// Order-independent description of a message's content for comparisons in tests: headers,
// parameters (type, text, changed flag, named items), report variables and conditions.
#include <algorithm>
#include <string>
#include <vector>

#include "core/Message.h"

inline std::string DescribeValue(const CMessageValue& v, bool withChanged) {
    // A VARIABLE's text is written but not read back (a receiver fills it in), so it is left out.
    std::string s = "[" + v.GetTypeName().str() + ":" + (v.GetTypeName() == "VARIABLE" ? "" : v.GetText().str());
    if (withChanged) s += v.IsChanged() ? ":changed" : "";
    for (POSITION pos = v.GetListHeadPosition(); pos;) {
        const CMessageValue* item = v.GetNextListItem(pos);
        s += " " + item->GetItemName().str() + "=" + DescribeValue(*item, withChanged);
    }
    return s + "]";
}

inline std::string DescribeMessage(CMessage& m, bool withChanged = false) {
    std::string s = "gw=" + m.GetGateway().str() + "|from=" + m.GetSender().str() + "|to=" + m.GetDestination().str() +
                    "|cmd=" + m.GetCommand().str() + "|rep=" + m.GetReportEventName().str() +
                    "|upd=" + m.GetUpdateEventName().str() + "\n";
    std::vector<std::string> lines;
    for (POSITION pos = m.GetStartParameterPosition(); pos;) {
        CString name;
        CMessageValue* value;
        m.GetNextParameter(pos, name, value);
        lines.push_back("param " + name.str() + " " + DescribeValue(*value, withChanged));
    }
    for (POSITION pos = m.GetStartReportVariablePosition(); pos;) {
        CString name;
        CMessageValue* value;
        m.GetNextReportVariable(pos, name, value);
        lines.push_back("var " + name.str() + " " + DescribeValue(*value, withChanged) +
                        (m.GetValueObject(name) == value ? " (parameter)" : ""));
    }
    std::vector<std::string> conditions;
    POSITION pos = m.GetStartConditionPosition();
    while (pos) {
        CString variable;
        CMessageReportCondition* c = nullptr;
        m.GetNextCondition(pos, variable, c);
        conditions.push_back("cond " + variable.str() + " " + c->GetVariableName().str() + " " +
                             c->GetOperator().str() + " " + DescribeValue(c->GetCompareValue(), false) +
                             (c->GetVariableValue() && c->GetVariableValue() == m.GetReportVariable(variable) ? " linked"
                                                                                            : " unlinked"));
    }
    std::sort(lines.begin(), lines.end());
    // Conditions keep their order within one variable; sort stably by variable only.
    std::stable_sort(conditions.begin(), conditions.end(), [](const std::string& a, const std::string& b) {
        return a.substr(0, a.find(' ', 5)) < b.substr(0, b.find(' ', 5));
    });
    for (auto& l : lines) s += l + "\n";
    for (auto& c : conditions) s += c + "\n";
    return s;
}
