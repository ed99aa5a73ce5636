/*
 * Keeps one process-wide table from class name to runtime class record, and uses it to find
 * classes and create objects by name. Static ClassRegistrar objects fill the table during static
 * initialisation, so a look-up by name can miss a class before that has finished. Kind tests need
 * no table: they follow the m_pBaseClass links from the object's own record.
 */
#include "fw/Object.h"

#include "fw/RuntimeClassTable.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {
std::map<std::string, const CRuntimeClass*>& Registry() {
    // Built on first use, because registrars in other source files may run before this file's own
    // statics are initialised.
    static std::map<std::string, const CRuntimeClass*> registry;
    return registry;
}
// Names that a second, different class registered again.
std::vector<std::string>& Clashes() {
    static std::vector<std::string> clashes;
    return clashes;
}
} // namespace

const CRuntimeClass CObject::classCObject = {"CObject", int(sizeof(CObject)), 0xFFFFu, nullptr, nullptr};

const CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }

void CObject::Serialize(CArchive&) {}

bool CObject::IsKindOf(const CRuntimeClass* rc) const { return GetRuntimeClass()->IsDerivedFrom(rc); }

CObject* CRuntimeClass::CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
    // Starts at the class itself, so a class counts as derived from itself.
    for (const CRuntimeClass* rc = this; rc; rc = rc->m_pBaseClass)
        if (rc == base) return true;
    return false;
}

void CRuntimeClass::Register(const CRuntimeClass* rc) {
    const CRuntimeClass*& entry = Registry()[rc->m_lpszClassName];
    if (entry && entry != rc) Clashes().push_back(rc->m_lpszClassName);
    // The last registration of a name wins, even after a clash.
    entry = rc;
}

std::vector<std::string> fw::ListClassNameClashes() { return Clashes(); }

const CRuntimeClass* CRuntimeClass::FromName(const char* name) {
    if (!name) return nullptr;
    if (std::strcmp(name, "CObject") == 0) return &CObject::classCObject;
    auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : it->second;
}

CObject* CRuntimeClass::CreateObject(const char* name) {
    const CRuntimeClass* rc = FromName(name);
    return rc ? rc->CreateObject() : nullptr;
}

std::vector<const CRuntimeClass*> fw::ListRuntimeClasses() {
    std::vector<const CRuntimeClass*> classes;
    classes.reserve(Registry().size());
    for (const auto& [name, rc] : Registry()) classes.push_back(rc);
    return classes;
}
