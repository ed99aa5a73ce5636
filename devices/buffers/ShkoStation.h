#pragma once
// CShkoStation: one station code of a group of the automated-warehouse host, with its output
// conveyors (owned, in file order), its busy flag and the conveyor to try first in the next
// round-robin choice (one of its own conveyors, or none; not stored).
#include "fw/List.h"
#include "fw/Object.h"
#include "fw/String.h"

class CShkoConv;

class CShkoStation : public CObject {
    KX_DECLARE_SERIAL(CShkoStation)
public:
    CShkoStation() = default;
    explicit CShkoStation(const CString& code) : m_strStationCode(code) {}
    ~CShkoStation() override;
    CShkoStation(const CShkoStation&) = delete;
    CShkoStation& operator=(const CShkoStation&) = delete;

    // Busy flag, station code, conveyors.
    void Serialize(CArchive& ar) override;

    // The conveyor of that name, or none.
    CShkoConv* FindConveyor(const CString& name) const;

    CString m_strStationCode;
    int m_bBusy = 0;
    CShkoConv* m_pCursor = nullptr;
    CObList m_Conveyors{10};  // CShkoConv, owned
};
