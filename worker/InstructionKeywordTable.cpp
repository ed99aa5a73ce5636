/*
 * Keeps one heap-allocated handler per keyword, owned by the table, and runs it with the table
 * itself as first argument, through which it can reach m_pWorker.
 */
#include "worker/InstructionKeywordTable.h"

void CInstructionKeywordTable::Build() {}

void CInstructionKeywordTable::Register(const CString& keyword, Handler handler) {
    Handler* existing = nullptr;
    // The new handler is moved into the existing allocation; storing another pointer under the
    // keyword would leave the old one without an owner.
    if (m_mapHandlers.Lookup(keyword, existing)) {
        *existing = std::move(handler);
        return;
    }
    m_mapHandlers.SetAt(keyword, new Handler(std::move(handler)));
}

bool CInstructionKeywordTable::Execute(const CString& keyword, CMessage* instruction) {
    Handler* handler = nullptr;
    if (!m_mapHandlers.Lookup(keyword, handler) || !handler) return false;
    (*handler)(*this, keyword, instruction);
    return true;
}

bool CInstructionKeywordTable::Contains(const CString& keyword) const {
    Handler* handler = nullptr;
    return m_mapHandlers.Lookup(keyword, handler);
}

void CInstructionKeywordTable::RemoveAll() {
    for (POSITION p = m_mapHandlers.GetStartPosition(); p;) {
        CString key;
        Handler* handler = nullptr;
        m_mapHandlers.GetNextAssoc(p, key, handler);
        delete handler;
    }
    m_mapHandlers.RemoveAll();
}
