#pragma once
// CGLDePalletizingStation2: a depalletizing station on which loads run at the station's speed to
// its middle, where the first unfinished one stops. The station lists the items to take off it
// (cases of a pallet, pieces of a loose-goods pallet or of a carton, or cartons made from product
// data), announces each to the job managers linked on its output arrow, and hands one item per
// process time to the device that follows the arrow. An emptied list marks the load finished,
// sends the job request on "JobRequestConnect1" and lets it run on to the next device.
//
// The output arrow ("EDIT_OUT_ARROW_" + number) is the station's held load and its own; the item
// list is the element's second load list, front first. Items the station made carry the item mark
// (0x80 of the flag word) and leave the model when the station resets or forgets their load; the
// load being unloaded carries the unloading mark (bit 1).
#include "core/Timer.h"
#include "devices/stations/GLDePalletizingStation.h"

class CGLEditLocationArrow;

class CGLDePalletizingStation2 : public CGLDePalletizingStation {
    KX_DECLARE_SERIAL(CGLDePalletizingStation2)
public:
    static constexpr const char* kDefaultsSection2 = "DePalletizingStation2";
    static constexpr const char* kArrowPrefix = "EDIT_OUT_ARROW_";
    static constexpr int kPopup2 = 162;
    static constexpr int kArrowPopup = 133;
    static constexpr int kDataVersion2 = 1;
    // Bits of the flag word of other elements.
    static constexpr int kItemMark = 0x80;
    static constexpr int kUnloadingMark = 1;
    // m_nStationFlags: the item list of the load in the middle is made and being handed out.
    static constexpr int kListMade = 1;

    CGLDePalletizingStation2();
    ~CGLDePalletizingStation2() override;
    CGLElement* CreateInstance() override { return new CGLDePalletizingStation2; }

    void Serialize(CArchive& ar) override;
    void RemoveHeldObject(CGLElement* element) override;
    CGLElement* ReleaseHeld(CGLElement* element) override;
    bool IsPalDepalDevice() override { return true; }
    void BuildGroupedParameterList(CPtrList* list) override;
    int Init() override;
    BOOL Reset() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    BOOL AcceptLoad(CGLElement* load) override;
    void Draw(DrawingView* view, int drawFlag, int solid) override;
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override;
    CString GetJobText() override { return m_strJobRequestGroup; }
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    int ApplyProperties() override;
    void RemoveReference(CGLElement* element) override;
    void AfterCreate() override;
    void SyncDefaultParameters(int write) override;
    void WriteDefaultParameters(const char* section, const char* file) override;
    void ReadDefaultParameters(const char* section, const char* file) override;
    void RecordScreenPoints(DrawingView* view) override;

    // Every item of the list announced to every job manager linked on the arrow's
    // "JobRequestConnect1": requester and requester name the arrow, the item as load, count 1.
    void RequestItemJobs();
    bool HasArrowNextDevice();
    CGLElement* GetArrowNextDevice();
    CGLElement* GetFirstItem();
    bool IsItemListEmpty() { return m_lstChildren2.IsEmpty(); }

    CGLEditLocationArrow* GetArrow();
    // A new arrow when the station has none; answers whether one was made.
    bool CreateArrowIfMissing();
    float GetProcessTime() const { return m_fProcessTime; }
    void SetProcessTime(float seconds);
    int GetStationFlags() const { return m_nStationFlags; }
    const CTimer& GetProcessTimer() const { return m_ProcessTimer; }
    CString GetJobRequestGroup() const { return m_strJobRequestGroup; }
    void SetJobRequestGroup(const CString& group) { m_strJobRequestGroup = group; }
    int GetForm2() { return GetBeltKind(); }
    void SetForm2(int kind) { SetBeltKind(kind); }

protected:
    void AddOwnSheetRows(CParameterSheetBuilder& builder) override;

private:
    void SetOwnDefaults();
    void ProcessLoad(CGLElement* load);
    // False when a count the load cannot give stopped the run.
    bool MakeItemList(CGLElement* load);
    void BookHandOver(CGLElement* load, CGLElement* item);
    // The pallet-end mark for the item handed over while the counter stands at 1.
    void MarkLastItem(CGLElement* load, CGLElement* item, int counter);
    void RemoveMarkedItems();
    void RefreshArrow();

    int m_nStationFlags = 0;
    CTimer m_ProcessTimer;
    float m_fProcessTime = 2.0f;
    CString m_strJobRequestGroup;
    int m_nDataVersion2 = kDataVersion2;
};
