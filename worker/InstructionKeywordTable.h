#pragma once
// CInstructionKeywordTable: a worker's table of the common instructions (conditions, loops,
// variables, lists, strings, locations ...): keyword to handler. A handler acts on the owning
// worker and ends its command early, or fails it, by throwing CResult(3). The handlers of the
// instruction families register themselves in Build.
#include <functional>

#include "fw/String.h"
#include "fw/StringMap.h"

class CGLInstructionListMan;
class CMessage;

class CInstructionKeywordTable {
public:
    using Handler = std::function<void(CInstructionKeywordTable&, const CString& keyword, CMessage* instruction)>;

    CInstructionKeywordTable() = default;
    ~CInstructionKeywordTable() { RemoveAll(); }
    CInstructionKeywordTable(const CInstructionKeywordTable&) = delete;
    CInstructionKeywordTable& operator=(const CInstructionKeywordTable&) = delete;

    // Registers the common table's keywords.
    void Build();
    // A keyword registered twice keeps the handler of its last registration.
    void Register(const CString& keyword, Handler handler);
    // Calls the keyword's handler and answers true whatever it did; false for an unknown keyword.
    bool Execute(const CString& keyword, CMessage* instruction);
    bool Contains(const CString& keyword) const;
    void RemoveAll();

    CGLInstructionListMan* m_pWorker = nullptr;

private:
    CMapStringT<Handler*> m_mapHandlers{10};
};
