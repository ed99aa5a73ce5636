/*
 * Keeps script variables in a list that is searched by name from the head. The typed setters turn
 * a value into text and hand it to SetValue, and the typed getters parse that text again at each
 * call. ScopeFor decides for the value calls whether the document's store answers instead, while
 * the object calls skip it. Objects belong to the store once set, and both replacing one and
 * clearing the store free it through FreeObject.
 */
#include "worker/script/ParametersOfILM.h"

#include "core/doc/KorvexDoc.h"

#include "fw/Archive.h"
#include "fw/ObListObject.h"
#include "fw/StringListObject.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <unordered_set>
#include <vector>

KX_IMPLEMENT_SERIAL(CVarnameToTypeAndValue, CObject, VERSIONABLE_SCHEMA | 1)
KX_IMPLEMENT_SERIAL(CParametersOfILM, CDocumentData, VERSIONABLE_SCHEMA | 1)

void CVarnameToTypeAndValue::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_strName << m_strValue;
        ar.WriteObject(m_pObject);
        return;
    }
    // Reads in the order written above; the two halves must change together.
    ar >> m_strName >> m_strValue;
    CObject* object = ar.ReadObject(nullptr);
    // Two entries owning one object would make Clear free it twice, so an object claimed before
    // stops the load.
    if (object && !ar.ClaimObject(object)) CArchive::Throw(CArchiveException::badIndex, "variable object owned twice");
    m_pObject = object;
    // The type is not stored: an entry read with an object is an object entry, any other a text.
    m_nType = object ? 4 : 1;
}

void CParametersOfILM::Serialize(CArchive& ar) { SerializeOwnedObList(ar, m_listVariables); }

void CParametersOfILM::Clear() {
    while (!m_listVariables.IsEmpty()) {
        CVarnameToTypeAndValue* entry = m_listVariables.RemoveHead();
        if (entry) {
            FreeObject(entry->m_pObject);
            entry->m_pObject = nullptr;
        }
        delete entry;
    }
}

// The cast is unchecked: the document's member must point to a CParametersOfILM or be null.
CParametersOfILM* CKorvexDoc::GetParametersOfILM() const { return static_cast<CParametersOfILM*>(m_pParametersOfILM); }

// Case counts, and the first match wins. SetValue and SetObject add an entry only when this gives
// null, so they create no second entry of a name.
CVarnameToTypeAndValue* CParametersOfILM::Find(const CString& name) {
    for (CVarnameToTypeAndValue* entry : m_listVariables)
        if (entry && entry->m_strName == name) return entry;
    return nullptr;
}

CParametersOfILM* CParametersOfILM::ScopeFor(const CString& name) {
    if (!m_pDoc || name.IsEmpty() || name[0] != '%') return nullptr;
    CParametersOfILM* shared = m_pDoc->GetParametersOfILM();
    // The shared store gets null for itself; otherwise its value calls would call themselves
    // without end. A document without a shared store also gives null, and the name is then looked
    // up here.
    return shared == this ? nullptr : shared;
}

CString CParametersOfILM::GetValue(const CString& name) {
    if (CParametersOfILM* shared = ScopeFor(name)) return shared->GetValue(name);
    CVarnameToTypeAndValue* entry = Find(name);
    return entry ? entry->m_strValue : CString();
}

// The typed getters read the entry's text where it is; a name without an entry reads as "".
int CParametersOfILM::GetBool(const CString& name) {
    if (CParametersOfILM* shared = ScopeFor(name)) return shared->GetBool(name);
    CVarnameToTypeAndValue* entry = Find(name);
    return entry && entry->m_strValue == "TRUE" ? 1 : 0;
}

int CParametersOfILM::GetInt(const CString& name) {
    if (CParametersOfILM* shared = ScopeFor(name)) return shared->GetInt(name);
    CVarnameToTypeAndValue* entry = Find(name);
    // Reads up to the first character that does not fit an integer: 3.7 stored by SetFloat is the
    // text "3.700000" and gives 3.
    return entry ? std::atoi(entry->m_strValue.c_str()) : 0;
}

float CParametersOfILM::GetFloat(const CString& name) {
    if (CParametersOfILM* shared = ScopeFor(name)) return shared->GetFloat(name);
    CVarnameToTypeAndValue* entry = Find(name);
    return entry ? float(std::atof(entry->m_strValue.c_str())) : 0.0f;
}

void CParametersOfILM::SetInt(const CString& name, int value) {
    // The longest 32-bit value, -2147483648, takes 11 characters, so the conversion cannot run out
    // of room. No terminating zero is written, hence the explicit length.
    char text[16];
    const std::to_chars_result end = std::to_chars(text, text + sizeof text, value);
    SetValue(name, CString(text, int(end.ptr - text)), 2);
}

void CParametersOfILM::SetFloat(const CString& name, float value) {
    // The largest float has 39 digits before the point; with sign, point, six decimals and
    // terminator that makes 48 characters. A tiny value such as 0.0000001 becomes "0.000000" and
    // reads back as 0.
    char text[400];
    std::snprintf(text, sizeof text, "%f", double(value));
    SetValue(name, text, 3);
}

void CParametersOfILM::SetValue(const CString& name, const CString& text, int type) {
    if (CParametersOfILM* shared = ScopeFor(name)) return shared->SetValue(name, text, type);
    if (CVarnameToTypeAndValue* entry = Find(name)) {
        entry->m_strValue = text;
        entry->m_nType = type;
        return;
    }
    auto* entry = new CVarnameToTypeAndValue;
    entry->m_strName = name;
    entry->m_strValue = text;
    entry->m_nType = type;
    m_listVariables.AddTail(entry);
}

CObject* CParametersOfILM::GetObject(const CString& name) {
    CVarnameToTypeAndValue* entry = Find(name);
    return entry ? entry->m_pObject : nullptr;
}

void CParametersOfILM::SetObject(const CString& name, CObject* object) {
    if (CVarnameToTypeAndValue* entry = Find(name)) {
        // Setting the same object again must not free it, because the entry goes on pointing to
        // it.
        if (entry->m_pObject != object) FreeObject(entry->m_pObject);
        entry->m_nType = 4;
        entry->m_pObject = object;
        return;
    }
    auto* entry = new CVarnameToTypeAndValue;
    entry->m_strName = name;
    entry->m_nType = 4;
    entry->m_pObject = object;
    m_listVariables.AddTail(entry);
}

void CParametersOfILM::FreeObject(CObject* object) {
    // A list does not own its elements: an object list frees each element (lists of lists to every
    // level) with it. An object that a model file lists twice, or a list that holds itself, is freed
    // once; deep nesting is walked without recursion.
    std::vector<CObject*> pending{object};
    std::unordered_set<CObject*> freed;
    while (!pending.empty()) {
        CObject* next = pending.back();
        pending.pop_back();
        // The set compares addresses only, so a pointer already deleted is dropped here before the
        // casts below would read through it.
        if (!next || !freed.insert(next).second) continue;
        if (auto* list = DynamicDownCast<CObListObject>(next)) {
            for (CObject* element : list->m_objects) pending.push_back(element);
            list->m_objects.RemoveAll();
        } else if (auto* texts = DynamicDownCast<CStringListObject>(next)) {
            texts->m_texts.RemoveAll();
        }
        delete next;
    }
}

// Lists this store's own entries only; values that ScopeFor sent to the shared store are not among
// them.
void CParametersOfILM::GetNames(CStringList& names) {
    names.RemoveAll();
    for (CVarnameToTypeAndValue* entry : m_listVariables)
        if (entry) names.AddTail(entry->m_strName);
}

// Goes by the type code, not the pointer: after SetValue on an object entry this gives 0 although
// GetObject still returns the object.
int CParametersOfILM::IsObject(const CString& name) {
    CVarnameToTypeAndValue* entry = Find(name);
    return entry && entry->m_nType == 4 ? 1 : 0;
}
