#include "core/InstanceCounters.h"

#include "core/GLElement.h"

#include <map>
#include <string>

namespace {
std::map<std::string, int>& Counters() {
    static std::map<std::string, int> counters;
    return counters;
}
int& SharedCounter() {
    static int counter = 0;
    return counter;
}
std::map<std::string, int>& SharedValues() {
    static std::map<std::string, int> values;
    return values;
}
} // namespace

int NextInstanceCount(const char* className) { return ++Counters()[className ? className : ""]; }

void ResetInstanceCounters() {
    Counters().clear();
    SharedValues().clear();
    ResetElementInstanceCounter();
}

int& SharedClassValue(const char* name) { return SharedValues()[name ? name : ""]; }

int NextElementInstanceCount() { return ++SharedCounter(); }

void ResetElementInstanceCounter() { SharedCounter() = 0; }

CString FormatInstanceName(const char* prefix, int count) {
    return CString(prefix) + FormatString("%d", count + 100000).Right(5);
}

namespace {
void NameWithCount(CGLElement* element, const char* prefix, int count) {
    element->SetDeviceNameEx(FormatInstanceName(prefix, count), FALSE);
    element->SetElementNumberOnly(count);
    element->SetPosition(0.0f, 0.0f, 0.0f);
    element->SetDocument(nullptr);
}
} // namespace

void NameNewInstance(CGLElement* element, const char* className, const char* prefix) {
    NameWithCount(element, prefix, NextInstanceCount(className));
}

int NameNewElementInstance(CGLElement* element, const char* prefix) {
    const int count = NextElementInstanceCount();
    NameWithCount(element, prefix, count);
    return count;
}

int NameNewElementInstanceOneOn(CGLElement* element, const char* prefix) {
    const int count = NextElementInstanceCount();
    NameWithCount(element, prefix, count);
    element->SetDeviceNameEx(FormatInstanceName(prefix, count + 1), FALSE);
    return count;
}
