#pragma once
// CGLDenpyouKanriMgr: the slip manager, which books the loads received into storage against the
// slips of their orders. Slip builders linked on its "ControlConnect2" port register their slips
// with it; the stocks linked on "ControlConnect1" report every carton they store. When a booking
// completes an item or a whole slip, the pallets of loose goods of the linked stocks that belong
// to it are requested from the job manager on "JobRequestConnect1" (item) or
// "JobRequestConnect2" (slip), one request per location.
#include "core/GLElement.h"
#include "fw/StringMap.h"

class CDenpyou;

class CGLDenpyouKanriMgr : public CGLElement {
    KX_DECLARE_SERIAL(CGLDenpyouKanriMgr)
public:
    // Slips are booked as loads are reported; the manager has no step of its own.
    bool IsSteppable() override { return false; }
    static constexpr int kFormatVersion = 2;

    CGLDenpyouKanriMgr();
    ~CGLDenpyouKanriMgr() override;
    CGLDenpyouKanriMgr(const CGLDenpyouKanriMgr&) = delete;
    CGLDenpyouKanriMgr& operator=(const CGLDenpyouKanriMgr&) = delete;

    // ---- Element operations -------------------------------------------------------------------
    // The element part, the format version (2), the slips (count, then number and slip each) and
    // the key mode; a record of version 1 has no key mode (0).
    void Serialize(CArchive& ar) override;
    // Version 2, a box of 0.5 m each way in dark red, key mode 0.
    int Init() override;
    // Every slip is deleted.
    BOOL Reset() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    int EditProperties() override;

    // ---- The manager's own operations ---------------------------------------------------------
    virtual int GetKeyMode() { return m_nKeyMode; }
    virtual void SetKeyMode(int mode) { m_nKeyMode = mode; }

    // Takes the slip over under its number; a slip with an empty or registered number is refused
    // with a message (the caller keeps it).
    bool AddDenpyou(CDenpyou* slip);
    // Books the load on the slip its sequence id names and requests what the booking completed.
    void CheckAndBookLoad(CGLElement* load);
    // The pallets of loose goods of the slip / of the item are requested, stock by stock.
    virtual void OnDenpyouComplete(const CString& slipNumber);
    virtual void OnItemComplete(const CString& itemKey, const CString& slipNumber);
    void ClearDenpyous();

    // The registered slip of that number, or null.
    CDenpyou* FindDenpyou(const CString& number) const;
    int GetDenpyouCount() const { return m_mapDenpyous.GetCount(); }

private:
    // One job request on the port per location of the stocks' pallets of loose goods that match.
    void RequestLocations(int mode, const CString& key, const CString& slipNumber, const char* port);

    CMapStringToOb m_mapDenpyous{10};  // owned CDenpyou records by slip number
    int m_nKeyMode = 0;
    int m_nVersion = kFormatVersion;
};

// Every slip manager that links the element on its "ControlConnect1" port (the element's incoming
// links, in order) books the load; nothing for a null element or load.
void NotifyDenpyouKanriMgr(CGLElement* element, CGLElement* load);
// True when a slip manager links the element on its "ControlConnect1" port.
bool IsLinkedToDenpyouKanriMgr(CGLElement* element);
// The first slip manager that links the element on "ControlConnect2" takes the slip; without one,
// or when it refuses the slip, the slip is deleted.
void RegisterDenpyou(CGLElement* element, CDenpyou* slip);
// The key mode of the first slip manager that links the element on "ControlConnect2"; 0 without.
int GetDenpyouKeyMode(CGLElement* element);
