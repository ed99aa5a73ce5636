#pragma once
// CMissingLoadTransfer: brings missing goods to a container being picked. The container keeps a
// pending list of pick rows (a product code and the quantity still missing each); every load the
// worker hands over moves onto the container by the case type and its cartons are struck off that
// list. One object serves one worker command.
#include "fw/List.h"
#include "fw/Object.h"
#include "fw/String.h"

class CGLElement;
class CKorvexDoc;

class CMissingLoadTransfer : public CObject {
public:
    CMissingLoadTransfer() = default;
    CMissingLoadTransfer(const CMissingLoadTransfer&) = delete;
    CMissingLoadTransfer& operator=(const CMissingLoadTransfer&) = delete;

    // Keeps the document and the worker (neither owned).
    virtual void Init(CKorvexDoc* document, CGLElement* worker);
    // Moves the load onto the target by the case type ("BARA": loose cartons one by one, an
    // emptied container leaves the model; "ORICON_AND_BARA": a container as a whole, one level
    // deep, or a carton; "ORICON_AND_BARA_INTO_ITEM_ORICON": a container of containers and cartons,
    // two levels deep) and strikes its cartons off the target's pending list; the map gives the
    // pick row's columns (entry 8 the product code, entry 25 the missing quantity). A list emptied
    // is deleted and the target marked complete. False when the target has no pending list, the
    // case type moves nothing, or the list cannot cover a carton: the refused load keeps its
    // cartons (a carton taken out of a container goes back into it) and the rows their quantities.
    // In "BARA" the cartons of a container moved before the refused one stay moved and struck off.
    virtual bool TransferLoad(const CString& caseType, CGLElement* target, CGLElement* load, const int* columnMap);
    // Strikes count pieces of the code off the rows of the list, from its head: a row of the code
    // with more than that keeps the rest, rows used up leave the list and are deleted. False, with
    // the list unchanged, when the rows of the code cannot cover the count or the case type is
    // none of the three that move goods. A row lacking the code or quantity column never matches.
    bool ConsumePickRows(const CString& caseType, const CString& code, int count, CGLElement* load, CObList* rows,
                         const int* columnMap);

private:
    CKorvexDoc* m_pDocument = nullptr;
    CGLElement* m_pWorker = nullptr;
};
