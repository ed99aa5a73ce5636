#include "fw/Object.h"
#include "fw/ClassRegistry.h"

#include <cstring>
#include <map>
#include <string>

namespace {
std::map<std::string, const CRuntimeClass*>& Registry() {
    static std::map<std::string, const CRuntimeClass*> registry;
    return registry;
}
} // namespace

const CRuntimeClass CObject::classCObject = {"CObject", int(sizeof(CObject)), 0xFFFFu, nullptr, nullptr};

const CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }

void CObject::Serialize(CArchive&) {}

bool CObject::IsKindOf(const CRuntimeClass* rc) const { return GetRuntimeClass()->IsDerivedFrom(rc); }

CObject* CRuntimeClass::CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
    for (const CRuntimeClass* rc = this; rc; rc = rc->m_pBaseClass)
        if (rc == base) return true;
    return false;
}

void CRuntimeClass::Register(const CRuntimeClass* rc) { Registry()[rc->m_lpszClassName] = rc; }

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

std::vector<const CRuntimeClass*> RegisteredClasses() {
    std::vector<const CRuntimeClass*> classes;
    classes.reserve(Registry().size());
    for (const auto& entry : Registry()) classes.push_back(entry.second);
    return classes;
}
