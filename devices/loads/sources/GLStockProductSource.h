#pragma once
// CGLStockProductSource: the source at one entry point of a customer's picking floor, which makes
// the shipping boxes of the order records a shipping controller hands it. Least form: its
// identifiers (floor, area, level, entry), its shipping class, the orders it is asked to produce
// (counted, no loads made yet), the pending load it releases and the name of the first load of its
// list that it notes at the end of a batch. Its loads, release step, drawing, sheet and record come
// with the source itself (a model that holds one is refused with an archive error rather than
// misread).
#include "core/GLElement.h"
#include "fw/String.h"
#include "wms/TabDataFile.h"

class CGLStockProductSource : public CGLElement {
    KX_DECLARE_SERIAL(CGLStockProductSource)
public:
    CGLStockProductSource() = default;

    void Serialize(CArchive& ar) override;
    bool IsSteppable() override { return false; }

    int GetFloorId() override { return m_nFloorId; }
    void SetFloorId(int id) override { m_nFloorId = id; }
    virtual int GetAreaId() { return m_nAreaId; }
    virtual int GetLevelId() { return m_nLevelId; }
    virtual int GetEntryId() { return m_nEntryId; }
    void SetAreaId(int id) { m_nAreaId = id; }
    void SetLevelId(int id) { m_nLevelId = id; }
    void SetEntryId(int id) { m_nEntryId = id; }
    // 1 large packing boxes, 2 medium packing boxes on pallets.
    virtual int GetShippingClass() { return m_nShippingClass; }
    virtual void SetShippingClass(int shippingClass) { m_nShippingClass = shippingClass; }

    // Makes the boxes of the order record for the product: negative on failure, 0 when the source
    // is done with its current load, positive when it can take the next order. The least form
    // takes every order and makes nothing.
    virtual int ProduceOrder(const CString& code, const CTabDataFile::Row* record);
    // A load being filled joins the source's load list (the least form fills none).
    virtual void ReleasePendingLoad() { ++m_nReleaseCount; }
    // Keeps the name of the first load of the list (empty when the list is empty).
    virtual void NoteFirstLoad();

    int GetOrderCount() const { return m_nOrderCount; }
    CString GetLastCode() const { return m_strLastCode; }
    int GetReleaseCount() const { return m_nReleaseCount; }
    CString GetEntryEndLoad() const { return m_strEntryEndLoad; }
    int GetNoteCount() const { return m_nNoteCount; }

private:
    int m_nFloorId = 1;
    int m_nAreaId = 1;
    int m_nLevelId = 1;
    int m_nEntryId = 1;
    int m_nShippingClass = 1;
    int m_nOrderCount = 0;
    int m_nReleaseCount = 0;
    int m_nNoteCount = 0;
    CString m_strLastCode;
    CString m_strEntryEndLoad;
};
