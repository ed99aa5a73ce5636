#pragma once
// CGLDenpyouKanriMgr: the slip manager, which books the loads received into storage against the
// slips of their orders.
// Least form: the class, so that stocks recognise a linked manager and hand it what they store;
// it keeps the loads handed to it until the slips are built.
#include "core/GLElement.h"

class CGLDenpyouKanriMgr : public CGLElement {
    KX_DECLARE_SERIAL(CGLDenpyouKanriMgr)
public:
    CGLDenpyouKanriMgr() = default;
    // Books the load on the slip its sequence id names (least form: keeps the load's name).
    virtual void CheckAndBookLoad(CGLElement* load);
    const CStringList& GetBookedLoadNames() const { return m_BookedLoadNames; }

private:
    CStringList m_BookedLoadNames;
};

// Every slip manager linked to the element on "ControlConnect1" books the load, in link order;
// nothing for a null element or load.
void NotifyDenpyouKanriMgr(CGLElement* element, CGLElement* load);
// True when a slip manager is linked to the element on "ControlConnect1".
bool IsLinkedToDenpyouKanriMgr(CGLElement* element);
