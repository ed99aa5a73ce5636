#pragma once
// CTrackInfoDB: the model's ship schedule, the timetable of outgoing trucks (CTrackScheduleData,
// owned, in ascending ship time). It is read from the ship-schedule XML files that the simulation
// master file names and written into the model file. While the model runs, shipping managers hand
// due entries the free berths, book the loads that leave the model on the slip of their route and
// free a berth once its slip is complete; job managers learn the order files of a truck when its
// berth is assigned.
#include "fw/DateTime.h"
#include "fw/List.h"
#include "core/doc/DocumentData.h"
#include "fw/Object.h"
#include "fw/Types.h"

class CGLElement;
class CKorvexDoc;
class CTrackScheduleData;
class CXmlNode;

class CTrackInfoDB : public CDocumentData {
    KX_DECLARE_SERIAL(CTrackInfoDB)
public:
    CTrackInfoDB() = default;
    ~CTrackInfoDB() override { Clear(); }
    CTrackInfoDB(const CTrackInfoDB&) = delete;
    CTrackInfoDB& operator=(const CTrackInfoDB&) = delete;

    // Format version (1), then the entry list; reading skips the version and appends the entries.
    void Serialize(CArchive& ar) override;

    void SetDocument(CKorvexDoc* doc) override;
    CKorvexDoc* GetDocument() const { return m_pDocument; }
    void OnModelReset() override { Clear(); }
    // Deletes every entry.
    void Clear();
    int GetEntryCount() const { return m_listEntries.GetCount(); }
    const CObList& GetEntries() const { return m_listEntries; }

    // Reads a ship-schedule file and appends its entries (the schedule is not cleared first); an
    // entry without a ship time that reads gets the default time. A file that cannot be read or
    // parsed is reported in message boxes and answers FALSE; the entries read before stay.
    BOOL LoadFile(const CString& path, const COleDateTime& defaultShipTime);
    // Reads the entries under the document element "ShipSchedule"; false at the first error, with
    // its message (none for a wrong root).
    bool ParseShipSchedule(const CXmlNode& root, const COleDateTime& defaultShipTime);
    // Takes the entry over and puts it behind every entry with a ship time at or before its own.
    void InsertByShipTime(CTrackScheduleData* entry);

    // TRUE when an entry not yet dispatched has a ship time at or before the simulated clock.
    BOOL HasDueSchedule();
    // True when some entry is not yet dispatched, due or not.
    bool HasPendingEntry() const;
    // Due entries, earliest first, get berths of the list: an entry naming a berth takes it when
    // it is free and otherwise waits; one naming none takes the first free berth. The berth area
    // shows the route and the job managers learn the entry's order files.
    void AssignBerths(const CStringList& freeBerths);
    // Books every product of the load on the slip of its route. TRUE when the last booking
    // completed the slip, with the entry's berth; FALSE and "" otherwise (also for a load without
    // a route, which books nothing).
    BOOL BookLoad(CGLElement* load, CString& berth);
    // One booking on the slip of the route's entry; TRUE with the berth when it completed the slip.
    BOOL BookForRoute(const CString& route, const CString& product, int quantity, CString& berth);
    // The first entry of the route, or null.
    CTrackScheduleData* FindByRoute(const CString& route);
    // The berth of the route's first entry; "" when no entry has the route.
    CString GetBerthForRoute(const CString& route);
    // Every job manager of the model gets each order file ID of the entry (kind 2).
    void NotifyJobManagers(CTrackScheduleData* entry);

private:
    // New entries may be due before long: the shipping managers step again.
    void WakeShippingManagers();

    CKorvexDoc* m_pDocument = nullptr;
    CObList m_listEntries{10};  // owned CTrackScheduleData, ascending ship time
    int m_nVersion = 1;
};
