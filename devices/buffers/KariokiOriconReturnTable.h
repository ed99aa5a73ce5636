#pragma once
// CKariokiOriconReturnTable: per load (its barcode), what must still come back before the load
// counts as complete: per item key (an item's barcode, or a picking job manager's name) an open
// count and a done flag.
#include "devices/buffers/JobRequestTypeInfo.h"
#include "fw/StringMap.h"
#include "fw/Types.h"

class CKariokiOriconReturnTable : public CObject {
    KX_DECLARE_SERIAL(CKariokiOriconReturnTable)
public:
    CKariokiOriconReturnTable() = default;
    ~CKariokiOriconReturnTable() override { Clear(); }
    CKariokiOriconReturnTable(const CKariokiOriconReturnTable&) = delete;
    CKariokiOriconReturnTable& operator=(const CKariokiOriconReturnTable&) = delete;

    // The item's record becomes open and its count grows by n.
    void AddCount(const CString& loadKey, const CString& itemKey, int n);
    // The count of an existing record falls by n; at 0 or below it is 0 and the record is done.
    void SubtractCount(const CString& loadKey, const CString& itemKey, int n);
    // FALSE for a load not in the table; else TRUE when every item record of it is done.
    BOOL IsComplete(const CString& loadKey);
    // The first load (in the map's order) with a record for the item; "" when none.
    CString FindLoadOfItem(const CString& itemKey);
    void RemoveLoad(const CString& loadKey);
    void Clear();

    // Version, then the map in the framework's map form.
    void Serialize(CArchive& ar) override;

    // The item's open count and done flag; false when there is no such record.
    bool GetRecord(const CString& loadKey, const CString& itemKey, int* count, int* done) const;
    int GetLoadCount() const { return m_ReturnMap.GetCount(); }

private:
    CMapStringToOb m_ReturnMap{10};
    int m_nTableVersion = 1;
};
