#pragma once
// CTrackScheduleData: one entry of the ship schedule, an outgoing truck: its ID, ship time, route,
// berth, the order files it belongs to and the slip of the products to load, kept under the route.
#include "fw/DateTime.h"
#include "fw/List.h"
#include "fw/Object.h"
#include "fw/String.h"
#include "fw/StringMap.h"

class CDenpyou;

class CTrackScheduleData : public CObject {
    KX_DECLARE_SERIAL(CTrackScheduleData)
public:
    // Bit of the flags set once a berth was assigned to the entry.
    static constexpr int kDispatched = 1;

    CTrackScheduleData() = default;
    ~CTrackScheduleData() override { DeleteSlips(); }
    CTrackScheduleData(const CTrackScheduleData&) = delete;
    CTrackScheduleData& operator=(const CTrackScheduleData&) = delete;

    // Format version (1), route, ID, berth, flags, ship time, order file IDs, then the slips (route
    // and slip each); reading skips the version and replaces the slips.
    void Serialize(CArchive& ar) override;

    // The slip kept under the route, or null.
    CDenpyou* GetSlip() const;
    // The slip under the route, made empty when there is none.
    CDenpyou* GetOrCreateSlip();
    int GetSlipCount() const { return m_mapSlips.GetCount(); }
    void DeleteSlips();
    bool IsDispatched() const { return (m_nFlags & kDispatched) != 0; }

    CString m_strRoute;
    CString m_strId;
    CString m_strBerth;
    CStringList m_listOrderFileIds{10};
    COleDateTime m_dtShipTime;
    CMapStringToOb m_mapSlips{10};  // route -> owned CDenpyou
    int m_nFlags = 0;
    int m_nVersion = 1;
};
