#pragma once
// CGLPickingControlerForQelvorin: the controller of one picking station of a Qelvorin site, with a
// left and a right infeed conveyor. It takes consignments from the shipping controller linked on
// "WorkerLink", decides how many pallets of each may be on their way to each side, asks the crane
// controller registered with the shipping controller for them, and counts the pallets that arrive
// (conveyors linking it on "ControlConnect1") and leave (conveyors linking it on
// "ControlConnect2"). Each consignment it works on is a record of six texts: consignment, side
// ("L"/"R"), planned, arrived, requested ("-1": nothing asked yet) and departed.
#include "core/GLElement.h"
#include "fw/Array.h"
#include "fw/List.h"

class CStringArrayObject;

class CGLPickingControlerForQelvorin : public CGLElement {
    KX_DECLARE_SERIAL(CGLPickingControlerForQelvorin)
public:
    static constexpr const char* kNamePrefix = "PICKING_CTL_";
    static constexpr int kPopup = 127;
    static constexpr int kFormatVersion = 1;
    // Fields of a consignment record.
    enum Field { kConsignment = 0, kSide = 1, kPlanned = 2, kArrived = 3, kRequested = 4, kDeparted = 5 };

    CGLPickingControlerForQelvorin();
    CGLPickingControlerForQelvorin(float x, float y, float z, CString name, int number, CKorvexDoc* document);
    ~CGLPickingControlerForQelvorin() override;
    CGLPickingControlerForQelvorin(const CGLPickingControlerForQelvorin&) = delete;
    CGLPickingControlerForQelvorin& operator=(const CGLPickingControlerForQelvorin&) = delete;

    // ---- Element operations -------------------------------------------------------------------
    // The element record, version 1, the mode, the two identifiers, the records, the two limits.
    void Serialize(CArchive& ar) override;
    int Init() override;
    // Deletes the records (the limits, identifiers and mode stay).
    BOOL Reset() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    float GetWorldX() override;
    float GetWorldY() override;
    float GetWorldZ() override;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    int EditProperties() override;

    // ---- What the conveyors tell ----------------------------------------------------------------
    // A conveyor took the load over: kind 0 from one linking this on "ControlConnect1" (counted),
    // kind 1 from one linking it on "ControlConnect2".
    void OnLoadArrived(CGLElement* load, int kind);
    // The load left a conveyor linking this on "ControlConnect2".
    void OnLoadLeft(CGLElement* load);

    // ---- The steps ------------------------------------------------------------------------------
    void PreparationStep();
    void FreeStep();
    void RequestBothSides();
    bool RequestRetrievals(int side, int n);
    void RequestForSideOf(CStringArrayObject* record);
    bool CountArrival(const CString& consignment, int& side);
    void CountDeparture(const CString& consignment, int side);

    // ---- The shipping controller ----------------------------------------------------------------
    bool ShippingHasWork(int mode);
    bool TakeShippingWork(CString& consignment, CString& quantity);
    bool TakePartialShippingWork(int& need, CString& consignment, CString& count);
    CGLElement* FindCraneController();

    // ---- Records --------------------------------------------------------------------------------
    void AddPreparationRecord(int side);
    int AddFreeWork(int side, int need);
    int CountRecords(int side, int what);
    int GetFreeCapacity(int side);
    void SendInventoryRequest(const CString& consignment, int count, int side);
    void ClearRecords();
    CListT<CStringArrayObject*>& GetRecords() { return m_ConsignmentRecords; }

    // ---- Settings -------------------------------------------------------------------------------
    CString GetConveyorIdentifier(int side) const { return m_ConveyorIds[side]; }
    void SetConveyorIdentifier(int side, const CString& id) { m_ConveyorIds[side] = id; }
    int GetConveyorLimit(int side) const { return m_ConveyorLimits[side]; }
    void SetConveyorLimit(int side, int limit) {
        m_ConveyorLimits[side] = limit;
        WakeUp();
    }
    int GetMode() const { return m_nMode; }
    void SetMode(int mode) {
        m_nMode = mode;
        WakeUp();
    }
    // The colour the box is drawn in: colour 1 (preparation), 2 (free) or 3 (sort and direct).
    const float* GetModeColor() const;

private:
    static const char* SideLetter(int side) { return side == 0 ? "L" : "R"; }
    bool IsOfSide(const CStringArrayObject* record, int side) const;
    CGLElement* FirstShippingController();

    int32_t m_ConveyorLimits[2] = {5, 4};
    CListT<CStringArrayObject*> m_ConsignmentRecords;
    int m_nMode = 0;
    CString m_ConveyorIds[2] = {"Left", "Right"};
    int m_nVersion = kFormatVersion;
    // Whether the present step changed anything (no change: the controller sleeps until told).
    bool m_bChanged = false;
};
