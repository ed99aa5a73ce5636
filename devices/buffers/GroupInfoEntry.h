#pragma once
// CGroupInfoEntry: one group of the automated-warehouse host's station table: its number, its
// stations (CShkoStation) and its cranes (CAutoWHLocation), both owned and in file order.
#include "fw/List.h"
#include "fw/Object.h"

class CAutoWHLocation;
class CShkoStation;

class CGroupInfoEntry : public CObject {
    KX_DECLARE_SERIAL(CGroupInfoEntry)
public:
    CGroupInfoEntry() = default;
    explicit CGroupInfoEntry(int group) : m_nGroupNo(group) {}
    ~CGroupInfoEntry() override;
    CGroupInfoEntry(const CGroupInfoEntry&) = delete;
    CGroupInfoEntry& operator=(const CGroupInfoEntry&) = delete;

    // Group number, stations, cranes.
    void Serialize(CArchive& ar) override;

    // The station of that code, or none.
    CShkoStation* FindStation(const CString& code) const;
    // The crane of that name, or none.
    CAutoWHLocation* FindCrane(const CString& name) const;

    int m_nGroupNo = 0;
    CObList m_Stations{10};  // CShkoStation, owned
    CObList m_Cranes{10};    // CAutoWHLocation, owned
};
