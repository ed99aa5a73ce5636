#include "logic/batch/RuleParameterNames.h"

#include <set>
#include <string>

#include "core/GLElement.h"

namespace {

#include "logic/batch/RuleParameterNames.inc"

struct NameSets {
    std::set<std::string> plain;
    std::set<std::string> byClass;
};

NameSets& Sets() {
    static NameSets sets;
    return sets;
}

} // namespace

void FillRuleParameterNames() {
    NameSets& s = Sets();
    if (s.plain.empty())
        for (const char* name : kRulePlainNames) s.plain.insert(name);
    if (s.byClass.empty())
        for (const char* name : kRuleClassNames) s.byClass.insert(name);
}

void ResetRuleParameterNames() {
    Sets().plain.clear();
    Sets().byClass.clear();
}

int GetRulePlainNameCount() { return int(Sets().plain.size()); }

int GetRuleClassNameCount() { return int(Sets().byClass.size()); }

BOOL IsRuleParameterAllowed(CGLElement* device, const CString& name) {
    const NameSets& s = Sets();
    if (s.plain.count(name.c_str())) return TRUE;
    if (!device) return FALSE;
    const std::string key = std::string(device->GetRuntimeClass()->m_lpszClassName) + "+" + name.c_str();
    return s.byClass.count(key) ? TRUE : FALSE;
}
