#pragma once
// CWareHouseInfo: the automated-warehouse host's pallets announced for storage, from the
// six-character pallet identifier to the pallet's receiving instruction (owned) with one product
// line per product. The map does not outlive a run: its record holds nothing.
//
// Pallet entry text, as the stock database stores it: the product count as four digits, then the
// eight fields of every product line (201 characters each).
#include <map>
#include <memory>
#include <string>

#include "fw/Object.h"
#include "fw/String.h"

class CAutoWarehouseEntryData;

class CWareHouseInfo : public CObject {
    KX_DECLARE_SERIAL(CWareHouseInfo)
public:
    CWareHouseInfo();
    ~CWareHouseInfo() override;
    CWareHouseInfo(const CWareHouseInfo&) = delete;
    CWareHouseInfo& operator=(const CWareHouseInfo&) = delete;

    // Writes and reads nothing.
    void Serialize(CArchive& ar) override;

    // A receiving instruction of count product records of 201 characters, the pallet identifier in
    // the first six characters; it replaces an earlier one of the same pallet. 1; 0 (nothing
    // stored) for a negative count or a text too short for count whole records.
    virtual int AddPalletEntry(int count, const CString& text);
    // Forgets (and deletes) the entry whose key is the first eight characters of the key. True
    // when one was forgotten.
    virtual bool RemovePalletEntry(int unused, const CString& key);
    virtual bool HasPalletEntry(const CString& key) const;

    // The pallet's entry text; empty when the pallet was not announced.
    CString GetPalletEntryText(const CString& pallet) const;
    // The same, and the pallet's entry is deleted.
    CString TakePalletEntryText(const CString& pallet);
    int GetCount() const { return int(m_entries.size()); }
    void RemoveAll();

private:
    std::map<std::string, std::unique_ptr<CAutoWarehouseEntryData>> m_entries;
};
