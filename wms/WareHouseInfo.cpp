/*
 * Keeps the announced pallets in a map and converts between the host's text and the entry text.
 * AddPalletEntry cuts the incoming text into product lines, GetPalletEntryText joins them again
 * behind the count, and TakePalletEntryText also drops the entry. The map key equals the entry's
 * m_strKey, and the map owns the entries, so erasing a key deletes its entry.
 */
#include "wms/WareHouseInfo.h"

#include <algorithm>

#include "fw/CodePage.h"
#include "wms/FixedFields.h"

#include "devices/buffers/AutoWarehouseEntryData.h"
#include "devices/buffers/AutoWarehouseEntryPalletProductInfo.h"

KX_IMPLEMENT_SERIAL(CWareHouseInfo, CObject, VERSIONABLE_SCHEMA | 1)

CWareHouseInfo::CWareHouseInfo() = default;

// Defined here, where CAutoWarehouseEntryData is complete: the header only declares it, and
// unique_ptr needs the full type to delete an entry.
CWareHouseInfo::~CWareHouseInfo() { RemoveAll(); }

void CWareHouseInfo::Serialize(CArchive& /*ar*/) {}

void CWareHouseInfo::RemoveAll() { m_entries.clear(); }

int CWareHouseInfo::AddPalletEntry(int count, const CString& text) {
    // Every product record must be there whole: a short text is refused, nothing stored.
    const size_t need = size_t(CAutoWarehouseEntryPalletProductInfo::kRecordLength) * size_t(std::max(count, 0));
    // The length is counted in system bytes: two products need 2 * 201 = 402, with records at 0
    // and 201. A count of 0 needs no bytes and stores an entry without lines.
    if (count < 0 || fw::SystemByteLength(text.str()) < need) return 0;
    auto entry = std::make_unique<CAutoWarehouseEntryData>();
    entry->m_strKey = MidSystemBytes(text, 0, 6);
    entry->m_nLineCount = count;
    for (int i = 0; i < count; ++i) {
        auto* line = new CAutoWarehouseEntryPalletProductInfo;
        line->SetFromRecord(text, CAutoWarehouseEntryPalletProductInfo::kRecordLength * i);
        entry->m_Lines.AddTail(line);
    }
    const std::string key = entry->m_strKey.str();
    m_entries[key] = std::move(entry);
    return 1;
}

bool CWareHouseInfo::RemovePalletEntry(int /*unused*/, const CString& key) {
    auto it = m_entries.find(key.Left(8).str());
    if (it == m_entries.end()) return false;
    // Nothing but the map can reach the entry once its key is gone, so it goes with the key.
    m_entries.erase(it);
    return true;
}

bool CWareHouseInfo::HasPalletEntry(const CString& key) const { return m_entries.count(key.str()) != 0; }

CString CWareHouseInfo::GetPalletEntryText(const CString& pallet) const {
    for (const auto& [key, entry] : m_entries) {
        if (entry->m_strKey != pallet) continue;
        CString text = FormatString("%04d", entry->m_nLineCount);
        for (CObject* o : entry->m_Lines) text += static_cast<CAutoWarehouseEntryPalletProductInfo*>(o)->GetRecordText();
        return text;
    }
    return CString();
}

CString CWareHouseInfo::TakePalletEntryText(const CString& pallet) {
    const CString text = GetPalletEntryText(pallet);
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->second->m_strKey != pallet) continue;
        // The entry and its product lines go with it.
        m_entries.erase(it);
        // The erase made the iterator invalid, so the loop must end before it is advanced.
        break;
    }
    return text;
}
