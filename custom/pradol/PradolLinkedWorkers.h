#pragma once
// The customer workers a controller reaches through its link map: only elements of the worker
// class itself count (workers built on it are other devices to the controllers). Both walks run
// in the map's order and allocate nothing; they serve the controllers' per-step searches.
#include "custom/pradol/PradolLinks.h"
#include "custom/pradol/PradolMan.h"

// Calls `visit(worker)` for every linked customer worker, in map order, until it answers false.
template <class Visit>
void ForEachLinkedPradolMan(CMapStringToPtr& links, Visit visit) {
    VisitLinkedElements(links, [&visit](CGLElement* element) {
        if (element->GetRuntimeClass() != RUNTIME_CLASS(CPradolMan)) return true;
        return bool(visit(static_cast<CPradolMan*>(element)));
    });
}

// Among the linked customer workers, numbered 1, 2, ... in map order, the one `accept` takes with
// the fewest queued commands (the first on a tie); its number goes to `number`. Null, and
// `number` unchanged, when `accept` takes none.
template <class Accept>
CPradolMan* FindLeastBusyLinkedPradolMan(CMapStringToPtr& links, int& number, Accept accept) {
    CPradolMan* chosen = nullptr;
    int fewest = 999999, count = 0;
    ForEachLinkedPradolMan(links, [&](CPradolMan* worker) {
        ++count;
        if (!accept(worker) || worker->GetQueueLength() >= fewest) return true;
        chosen = worker;
        fewest = worker->GetQueueLength();
        number = count;
        return true;
    });
    return chosen;
}
