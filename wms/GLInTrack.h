#pragma once
// CGLInTrack: the in-track, which times the arrival of inbound trucks. Every device linked on its
// "ControlConnect1" port is a berth with a timetable of entries (a truck information file and the
// time of day it arrives). The first open entry of each berth is armed; when the simulated clock
// reaches it the berth's truck-unloading source loads the file and the in-track lights up, and when
// the source reports the truck unloaded (NotifyInTrack) the entry is finished and the next one armed.
// The order scheduler reuses the timetable and this protocol with its own release rule.
#include <map>
#include <memory>

#include "core/GLElement.h"
#include "fw/DateTime.h"
#include "fw/List.h"
#include "fw/StringMap.h"

class CInTrackScheduleInfo;
class CObArrayObject;

// The armed entry of one berth: its index in the berth's array (-1 when the berth has none left),
// its time text and the date-time from which it is released.
struct CInTrackPending {
    int m_nIndex = -1;
    CString m_strTime;
    COleDateTime m_dtRelease;
};

class CGLInTrack : public CGLElement {
    KX_DECLARE_SERIAL(CGLInTrack)
public:
    static constexpr const char* kPort = "ControlConnect1";
    static constexpr const char* kDefaultsSection = "InTrack";
    enum : int { kContextMenuPopup = 39 };

    // Both run Init.
    CGLInTrack();
    CGLInTrack(float x, float y, float z, const CString& name, int number, CKorvexDoc* document);
    ~CGLInTrack() override;

    // ---- Element operations -------------------------------------------------------------------
    void Serialize(CArchive& ar) override;
    // The element's list without colours 2 and 3 and the form, with "BarCode" and "Destination".
    void BuildParameterList(CPtrList* list) override;
    void BuildGroupedParameterList(CPtrList* list) override;
    // Version 3, destination "UNKNOWN", barcode "barcode001", 2 x 1 x 0.1 m, colours 1 (0.1, 0.8,
    // 0.8) and 2 (0.8, 0.1, 0.1) and, unless Ctrl is held, the settings file's defaults.
    int Init() override;
    // Deletes the timetables and the armed entries, resets the linked berths, goes dark: 1.
    BOOL Reset() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    // The element's step, then releases every armed entry whose time is reached; 0 when off.
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    int EditProperties() override;
    // Section "InTrack": size and colour 1.
    void SyncDefaultParameters(int write) override;
    int HasDefaultParameters() override { return 1; }
    // Arms the entries read against the document's start date-time.
    void OnModelLoaded() override;

    // ---- Timetable ------------------------------------------------------------------------------
    // Appends an entry for a linked berth (nothing for a name not linked) and re-arms.
    virtual void AddScheduleEntry(COleDateTime time, const CString& filePath, CString berth);
    // The arrival dialog on a copy of the timetable; OK replaces the timetable.
    virtual void EditSchedule();
    virtual double ParseFloat(const CString& text);
    virtual CString FormatFloat(float value);
    // A berth's source has finished its truck (NotifyInTrack).
    virtual void OnSourceFinished(CGLElement* element);
    // Arms the first entry in state 0 or 1 of every berth.
    virtual void RebuildPending();
    // An empty timetable for every berth linked without one; drops those of berths no longer linked.
    virtual void SyncWithLinks();
    // Every entry back to waiting, the in-track dark, the first entries armed again.
    void ResetArrivalStates();
    BOOL IsLinkedTarget(const CString& name);
    virtual void ReleaseEntry(const CString& berth, CInTrackPending* pending);
    void ClearPending();
    void ClearLegacyList();
    void ClearArrivalScheduleMap();

    // ---- Access -----------------------------------------------------------------------------------
    // The berth's entries (null when it has no timetable), and its armed entry (null when none).
    CObArray* GetSchedule(const CString& berth);
    CInTrackScheduleInfo* GetEntry(const CString& berth, int index);
    CInTrackPending* GetPending(const CString& berth);
    CMapStringToOb& GetScheduleMap() { return m_mapSchedule; }
    CString GetDestinationText() const { return m_strDestinationText; }
    int GetVersion() const { return m_nVersion; }

protected:
    // The element's parts of Init and of Reset that the order scheduler shares.
    void InitInTrack();
    // The array stored under the name, made empty when there is none.
    CObArray& ScheduleFor(const CString& name);
    // Stores the pending entry of a berth.
    CInTrackPending& PendingFor(const CString& name);
    // The names of the elements linked on the port, in link order.
    CStringList LinkedNames();
    // Whether the simulated clock has reached the date-time (an invalid one is never reached).
    BOOL IsTimeReached(const COleDateTime& when);
    // The document's start date with the time of day of the text; invalid when the text does not
    // parse and asInvalid, else 00:00:00.
    COleDateTime StartDateAt(const CString& timeText, bool invalidWhenUnparsed);
    // The entry's folder (without a trailing "\") and file name (name and extension) of a path.
    static void SplitEntryPath(const CString& path, CInTrackScheduleInfo& entry);
    // Moves the berth's armed entry past the finished one.
    void ArmNextEntry(CObArray& entries, CInTrackPending& pending, bool timeFromText);

    std::map<CString, std::unique_ptr<CInTrackPending>> m_pending;
    CMapStringToOb m_mapSchedule{10};  // berth name -> CObArrayObject of owned entries, owned
    int m_nReserved1 = 0;
    CString m_strDestinationText;
    CObList m_lstLegacy{10};  // owned InTrackInfo records
    int m_nReserved2 = 0;
    int m_nVersion = 3;
};

// Tells every in-track that links the element on its "ControlConnect1" port that the element
// has finished its truck.
void NotifyInTrack(CGLElement* element);
