#include "core/InstanceCounters.h"

#include "core/GLElement.h"

#include <map>
#include <string>

namespace {
std::map<std::string, int>& Counters() {
    static std::map<std::string, int> counters;
    return counters;
}
} // namespace

int NextInstanceCount(const char* className) { return ++Counters()[className ? className : ""]; }

void ResetInstanceCounters() { Counters().clear(); }

CString FormatInstanceName(const char* prefix, int count) {
    return CString(prefix) + FormatString("%d", count + 100000).Right(5);
}

void NameNewInstance(CGLElement* element, const char* className, const char* prefix) {
    const int count = NextInstanceCount(className);
    element->SetDeviceNameEx(FormatInstanceName(prefix, count), FALSE);
    element->SetElementNumberOnly(count);
    element->SetPosition(0.0f, 0.0f, 0.0f);
    element->SetDocument(nullptr);
}
