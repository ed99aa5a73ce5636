#pragma once
// CGLFRWKarioki: the temporary-placement area of the FRW customer's shop sorting. Pallets are set
// down on its floor in rows and layers; each pallet carries cases (its children) that name their
// shop in the text attribute "Shop". The area turns its pallets into sort pallets, one per shop and
// destination, has the cases carried over to the sort pallet of their shop, reports the sorted
// quantities of its destination to the arrival and shipping manager and, once that manager says the
// destination is complete, has every pallet of the destination taken away.
//
// Marks in the low byte of each load's flag word: 0x02 sorted (a case on its sort pallet; a pallet
// assigned to a shop), 0x08 transfer reserved (a place on the sort pallet is reserved for the case
// and its carry job requested), 0x40 release requested (a take-away or group-2 job was requested).
// The waiting list (the second child list) refers to cases that still need a sort pallet; they
// stay children of their own pallets.
//
// Ports: "JobRequestConnect2" (case transfers), "JobRequestConnect3" (take-away of released
// pallets), "JobRequestConnect4" (pallets asked for waiting shops); the arrival and shipping
// manager links the area on its own "ControlConnect2".
//
// Files: GLFRWKarioki.cpp (placement, sorting, requests, take-out, life cycle, record),
// GLFRWKariokiSettings.cpp (sheet, settings-file defaults, parameter tree, menu).
#include "devices/buffers/GLKarioki.h"
#include "fw/StringMap.h"

class CDummyBox;

class CGLFRWKarioki : public CGLKarioki {
    KX_DECLARE_SERIAL(CGLFRWKarioki)
public:
    static constexpr const char* kNamePrefix = "FRW_KARIOKI_";
    static constexpr const char* kDefaultsSection = "FRW Karioki";
    static constexpr int kFRWVersion = 1;
    static constexpr int kFRWPopup = 119;
    // Marks of the area in a load's flag word.
    enum : int { kMarkSorted = 0x02, kMarkReserved = 0x08, kMarkReleased = 0x40 };

    CGLFRWKarioki();
    ~CGLFRWKarioki() override;
    CGLFRWKarioki(const CGLFRWKarioki&) = delete;
    CGLFRWKarioki& operator=(const CGLFRWKarioki&) = delete;
    CGLElement* CreateInstance() override { return new CGLFRWKarioki; }

    // ---- Element operations --------------------------------------------------------------------
    // The area's record, then the own version (read and not used).
    void Serialize(CArchive& ar) override;
    // "Child" (Length, Height, Width), "Gap" (X, Z, Y), "EnableBatchID", "Limit".
    void BuildGroupedParameterList(CPtrList* list) override;
    // The FRW values (6.0 x 3.3 x 1.0, gaps, cursor at its start); then the "FRW Karioki" defaults
    // unless Ctrl is held.
    int Init() override;
    // The area's reset; the waiting list and the shop requests are emptied.
    BOOL Reset() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    // The sheet "FRW Karioki parameters" (modeless; an open one comes to the front).
    int EditProperties() override;
    // 1 writes the "FRW Karioki" defaults, 0 reads them.
    void SyncDefaultParameters(int write) override { ExchangeDefaults(write); }
    // A case was put on one of the area's pallets.
    void OnCaseArrived(CGLElement* pallet, CGLElement* child) override;
    // The waiting list refers to cases of other elements: a removed one leaves it.
    bool HoldsDeviceTables() const override { return true; }
    bool MayHoldAnyOf(const CRemovalRound& round) const override;
    bool ForgetDevice(CGLElement* element) override;
    // A load that leaves the area takes its cases out of the waiting list.
    void RemoveReference(CGLElement* element) override;

    // ---- Karioki operations --------------------------------------------------------------------
    // The taken load loses its marks and attributes, its cases their marks; the release ends with
    // the last load of the destination.
    int TakeLoadByBarcode(CObject*& out, CString barcode, BOOL runStep) override;
    // Rows along the width, rows after rows along the length, layers upwards (quiet while the
    // loads are laid out again).
    int PlaceLoad(CGLElement* load) override;
    int RelayoutLoads(int dropFreePlaces) override;
    // Kinds 0, 3, 4, 5, 6 as the area does them; kind 2 with the release mark; kind 1 nothing.
    void RequestJobOfKind(int kind, CGLElement* load) override;
    // (SendJobRequest is the area's: one request with the job-request group as second text, the
    // reserve text the other element's name and the load's sequence id.)
    void WriteDefaults(const char* section, const char* path) override;
    void ReadDefaults(const char* section, const char* path) override;

    // ---- The FRW area's own operations ---------------------------------------------------------
    // The load got its place: it joins the list (in the replaced holder's place) and, unless it is
    // a place holder or quiet, its cases are sorted.
    virtual void AddPlacedLoad(CGLElement* load, CDummyBox* replaced, int quiet);
    // The destination's quantity is complete: every loaded pallet of it is to be taken away.
    virtual void ReleaseDestination(CString destination);

    int PlaceLoad(CGLElement* load, int quiet);
    // The sort pallet of the shop and destination: an assigned one with room, else the first
    // unassigned pallet (assigned now); null when none.
    CGLElement* FindSortPallet(const CString& shop, const CString& destination);
    // Place holders and sorted cases have reached the pallet's limit (a limit of 0 is full).
    bool IsSortPalletFull(CGLElement* pallet);
    // Reserves the case's place on the sort pallet and asks for the carry job.
    void RequestCaseTransfer(CGLElement* child, CGLElement* load, CGLElement* pallet);
    // Once every case still to come waits, pallets are asked for the waiting shops.
    void RequestShopPallets();
    // Sends one job request of the area to the manager: (this, load, name, first text, 1, the
    // load's or the area's name, 0, ""), with the sequence id and, when given, the reserve text.
    void SendAreaRequest(CGLElement* manager, CGLElement* load, const CString& firstText, const CString& target,
                         const CString& sequenceId, const CString* reserveText);
    // The defaults of section "FRW Karioki": 1 write, 0 read.
    void ExchangeDefaults(int write);

    int IsReleaseRequested() const { return m_bReleaseRequested; }
    const CMapStringToString& GetShopRequests() const { return m_mapShopRequests; }
    CObList& GetWaitingList() { return m_lstChildren2; }
    int IsFullFlag() const { return m_bLegacyFull; }

    static int GetMarks(CGLElement* e) { return e->GetFlags() & 0xFF; }
    static bool HasMark(CGLElement* e, int marks) { return (e->GetFlags() & marks) != 0; }
    static void AddMark(CGLElement* e, int marks) { e->SetFlags(e->GetFlags() | marks); }
    static void ClearMark(CGLElement* e, int marks) { e->SetFlags(e->GetFlags() & ~marks); }

private:
    int FillReservedPlaceholder(CGLElement* load, int quiet);
    int FillGapPlaceholder(CGLElement* load, int quiet);
    // Puts the load at the cursor (local, centred) and, unless it is a probe, moves the cursor on
    // and adds it: 1.
    int PlaceAtCursor(CGLElement* load, float l, float w, float h, int quiet);
    void PlaceAt(CGLElement* load, float x, float y, float z);
    void GrowRowMaxima(float l, float w, float h);
    void ClearRowMaxima(int bits);
    void SortCases(CGLElement* load);
    void ForgetCasesOf(CGLElement* load);

    int m_bReleaseRequested = 0;
    CMapStringToString m_mapShopRequests{10};
    int m_nFRWVersion = kFRWVersion;
    int m_bQuietPlacement = 0;
};
