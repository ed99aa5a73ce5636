/*
 * Stores a rule, reads it back from each of its record layouts and owns the terms in its three
 * lists. Serialize picks the layout from the archive; the current one and schema 3 hold terms as
 * objects, lower schemas hold them inline. The lists are written and read in the order IF, THEN,
 * ELSE. Reading replaces the terms a list had, so a term pointer taken earlier is no longer valid
 * afterwards.
 */
#include "logic/rules/GLIntellPointRule.h"

#include "core/GLElement.h"
#include "devices/loads/RecordLayout.h"
#include "fw/Archive.h"
#include "logic/rules/GLIntellPointRuleTerm.h"

KX_IMPLEMENT_SERIAL(CGLIntellPointRule, CObject, VERSIONABLE_SCHEMA | 3)

CGLIntellPointRule::CGLIntellPointRule() { CGLIntellPointRule::Init(); }

CGLIntellPointRule::~CGLIntellPointRule() {
    DeleteTerms(m_IfList);
    DeleteTerms(m_ThenList);
    DeleteTerms(m_ElseList);
}

// Sets the two numbers only; the texts and the term lists stay as they are.
void CGLIntellPointRule::Init() {
    m_nVersion = 1;
    m_bUseMethod = 0;
}

void CGLIntellPointRule::AppendCopy(CObList& list, const CGLIntellPointRuleTerm& term) {
    auto* copy = new CGLIntellPointRuleTerm;
    copy->CopyFrom(term);
    list.AddTail(copy);
}

void CGLIntellPointRule::DeleteTerms(CObList& list) {
    for (CObject* o : list) delete o;
    list.RemoveAll();
}

void CGLIntellPointRule::SerializeTerms(CArchive& ar, CObList& list) {
    if (ar.IsStoring()) {
        ar << int32_t(list.GetCount());
        for (CObject* o : list) ar.WriteObject(o);
        return;
    }
    DeleteTerms(list);
    int32_t count = 0;
    ar >> count;
    // Refused before the cast to unsigned, where -1 would turn into a huge count.
    if (count < 0) CArchive::Throw(CArchiveException::badCount, "negative count of rule terms");
    ar.CheckCount(uint64_t(count), 2);
    for (int32_t i = 0; i < count; ++i) {
        auto* term = ar.ReadObjectOf<CGLIntellPointRuleTerm>();
        // A null object is skipped, so the list can end up shorter than the stored count.
        if (term) list.AddTail(term);
    }
}

void CGLIntellPointRule::ReadInlineTerms(CArchive& ar, CObList& list) {
    DeleteTerms(list);
    int32_t count = 0;
    ar >> count;
    if (count < 0) CArchive::Throw(CArchiveException::badCount, "negative count of rule terms");
    ar.CheckCount(uint64_t(count), 8);
    for (int32_t i = 0; i < count; ++i) {
        auto* term = new CGLIntellPointRuleTerm;
        // Put in the list before its fields are read, so the rule already owns the term if the
        // read throws.
        list.AddTail(term);
        term->SerializeLegacy(ar, false);
    }
}

void CGLIntellPointRule::Serialize(CArchive& ar) {
    if (!UsesCurrentRecordLayout(ar)) {
        SerializeLegacy(ar, ar.IsStoring() ? 3u : ar.GetObjectSchema());
        return;
    }
    if (ar.IsStoring()) {
        ar << int32_t(m_nVersion) << int32_t(m_bUseMethod) << m_strMethod << m_strSourceDevice << m_strEvent;
    } else {
        int32_t version = 0, useMethod = 0;
        // The version is read to move past it; m_nVersion keeps its value.
        ar >> version >> useMethod >> m_strMethod >> m_strSourceDevice >> m_strEvent;
        m_bUseMethod = useMethod;
    }
    for (CObList* list : {&m_IfList, &m_ThenList, &m_ElseList}) SerializeTerms(ar, *list);
}

void CGLIntellPointRule::SerializeLegacy(CArchive& ar, unsigned schema) {
    if (ar.IsStoring()) {
        ar << int32_t(m_bUseMethod) << m_strMethod << m_strSourceDevice << m_strEvent;
        for (CObList* list : {&m_IfList, &m_ThenList, &m_ElseList}) SerializeTerms(ar, *list);
        return;
    }
    if (schema > 1) {
        int32_t useMethod = 0;
        ar >> useMethod >> m_strMethod;
        m_bUseMethod = useMethod;
    } else {
        // Schema 1 has no method fields, so an earlier method is cleared instead of surviving the
        // read.
        m_bUseMethod = 0;
        m_strMethod = "";
    }
    ar >> m_strSourceDevice >> m_strEvent;
    for (CObList* list : {&m_IfList, &m_ThenList, &m_ElseList}) {
        if (schema < 3) ReadInlineTerms(ar, *list);
        else SerializeTerms(ar, *list);
    }
}

void CGLIntellPointRule::RenameDevices(const CMapStringToPtr& renames) {
    void* element = nullptr;
    // A source name that is not in the map, or stands there with a null element, is left alone.
    if (renames.Lookup(m_strSourceDevice, element) && element)
        m_strSourceDevice = static_cast<CGLElement*>(element)->GetName();
    for (CObList* list : {&m_IfList, &m_ThenList, &m_ElseList})
        for (CObject* o : *list) static_cast<CGLIntellPointRuleTerm*>(o)->RenameDevices(renames);
}
