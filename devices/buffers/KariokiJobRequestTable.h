#pragma once
// CKariokiJobRequestTable: the job requests a temporary-placement area has already sent, so that
// each kind goes out once per load (and once per item of a load). Keys are compared exactly: a
// load's barcode is the load key, an item's barcode or product code the item key.
//
// Request bits: 2 carrier, 8 goods became empty, 0x10 replenishing, 0x20 full, 0x40 return packing
// complete, 0x80 every picking job manager of the load reported, 0x100 picking ended; the goods of
// a carrier go per item with 0x40.
#include "devices/buffers/JobRequestTypeInfo.h"
#include "fw/StringMap.h"
#include "fw/Types.h"

class CKariokiJobRequestTable : public CObject {
    KX_DECLARE_SERIAL(CKariokiJobRequestTable)
public:
    CKariokiJobRequestTable() = default;
    ~CKariokiJobRequestTable() override { Clear(); }
    CKariokiJobRequestTable(const CKariokiJobRequestTable&) = delete;
    CKariokiJobRequestTable& operator=(const CKariokiJobRequestTable&) = delete;

    // Adds the bits to the load's record unless it already has one of them. 0.
    int AddLoadRequest(const CString& loadKey, int bits);
    // Clears the bits: 1 when the load has a record.
    int ClearLoadRequest(const CString& loadKey, int bits);
    // The load's record has any of the bits.
    BOOL HasLoadRequest(const CString& loadKey, int bits);
    // Sets the bits on the item's record: 0 when it had one of them already (nothing changed), else 1.
    int AddItemRequest(const CString& itemKey, const CString& loadKey, int bits);
    BOOL HasItemRequest(const CString& itemKey, const CString& loadKey, int bits);
    // Each answers 1 when it found something to remove.
    int RemoveLoad(const CString& loadKey);
    int RemoveItem(const CString& itemKey, const CString& loadKey);
    int RemoveLoadItems(const CString& loadKey);
    void Clear();

    // Version, then the load map and the item map in the framework's map form.
    void Serialize(CArchive& ar) override;

    int GetLoadBits(const CString& loadKey) const;
    int GetLoadCount() const { return m_LoadRequests.GetCount(); }
    int GetItemLoadCount() const { return m_ItemRequests.GetCount(); }

private:
    CJobRequestTypeInfo* FindLoad(const CString& loadKey) const;

    CMapStringToOb m_LoadRequests{10};
    CMapStringToOb m_ItemRequests{10};
    int m_nTableVersion = 2;
};
