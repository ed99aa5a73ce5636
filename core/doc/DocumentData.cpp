/*
 * Makes a table from its class name through the runtime class registry, throwing unless the name
 * leads to a creatable class derived from CDocumentData.
 */
#include "core/doc/DocumentData.h"

#include <stdexcept>
#include <string>

KX_IMPLEMENT_DYNAMIC(CDocumentData, CObject)

CDocumentData* CDocumentData::Create(const char* className) {
    const CRuntimeClass* cls = CRuntimeClass::FromName(className);
    if (!cls || !cls->IsDerivedFrom(RUNTIME_CLASS(CDocumentData)) || !cls->m_pfnCreateObject)
        throw std::logic_error(std::string("document table class ") + className + " is not registered");
    return static_cast<CDocumentData*>(cls->CreateObject());
}
