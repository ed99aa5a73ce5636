#pragma once
// CGLPalletizingStation2: a palletizing station on which pallets run at the station's speed to its
// middle, wait there while cases are stacked onto them one at a time, and run on to the next
// device when complete. Cases come through the entry arrow ("EDIT_IN_ARROW_" + number) that the
// station owns as its held load: a device that hands a case to the arrow offers it to the station.
// After each placed case the station needs its process time before it takes the next; the first
// case is taken once the pallet has stood in the middle for the process time. The pallet waiting
// there is the second held load.
#include "core/Timer.h"
#include "devices/stations/GLPalletizingStation.h"

class CGLEditLocationArrow;

class CGLPalletizingStation2 : public CGLPalletizingStation {
    KX_DECLARE_SERIAL(CGLPalletizingStation2)
public:
    static constexpr const char* kDefaultsSection2 = "PalletizingStation2";
    static constexpr const char* kArrowPrefix = "EDIT_IN_ARROW_";
    static constexpr int kPopup = 143;
    static constexpr int kArrowPopup = 140;
    static constexpr int kDataVersion2 = 2;

    CGLPalletizingStation2();
    ~CGLPalletizingStation2() override;
    CGLElement* CreateInstance() override { return new CGLPalletizingStation2; }

    void Serialize(CArchive& ar) override;
    CGLElement* ReleaseHeld(CGLElement* element) override;
    bool IsPalDepalDevice() override { return true; }
    bool IsSteppable() override { return true; }
    void BuildGroupedParameterList(CPtrList* list) override;
    int Init() override;
    BOOL Reset() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    // A case handed to the entry arrow: placed on the waiting pallet when the station is ready.
    int OnStatusChanged(CGLElement* load, CGLElement* source) override;
    BOOL AcceptLoad(CGLElement* load) override;
    void Draw(DrawingView* view, int drawFlag, int solid) override;
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override;
    CString GetJobText() override { return m_strJobRequestGroup; }
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    int ApplyProperties() override;
    void RemoveReference(CGLElement* element) override;
    void AfterCreate() override;
    int HasDefaultParameters() override { return 1; }
    void SyncDefaultParameters(int write) override;

    // The time-out: the waiting pallet is completed with its job request (nothing with a negative
    // count, nor without a waiting pallet); the time-out timer stops.
    void OnTimeout() override;
    // The settings-file keys: "Speed" (per minute), then the palletizing station's.
    void WriteDefaultParameters(const char* section, const char* file) override;
    void ReadDefaultParameters(const char* section, const char* file) override;
    // The entry space the arrow reports: 0 until the station is ready, then the waiting pallet's.
    virtual float GetArrowEntrySpace(CGLElement* sender, CGLElement* load);
    // The three reference points of the body, and the arrow marked to record its own.
    virtual void RecordReferencePoints(DrawingView* view);

    CGLEditLocationArrow* GetArrow();
    bool CreateArrowIfMissing();
    CGLElement* GetWaitingPallet() { return m_pLoad2; }
    int IsReady() const { return m_bReady; }
    float GetProcessTime() const { return m_fProcessTime; }
    void SetProcessTime(float seconds);
    const CTimer& GetProcessTimer() const { return m_ProcessTimer; }
    CString GetJobRequestGroup() const { return m_strJobRequestGroup; }
    void SetJobRequestGroup(const CString& group) { m_strJobRequestGroup = group; }

protected:
    void AddLeadingSheetRows(CParameterSheetBuilder& builder) override;
    void AddRowsAfterTimeout(CParameterSheetBuilder& builder) override;

private:
    void SetOwnDefaults();
    // The pallet is finished and announced; the count starts again. batchEnd: the last case
    // carried the batch-end mark (the pallet takes it on when the station hands it on).
    void CompletePallet(CGLElement* pallet, int batchEnd);
    void SyncOwnKeys(const ProfileTarget& t);
    void RefreshArrow();

    int m_bReady = 0;
    CTimer m_ProcessTimer;
    float m_fProcessTime = 2.0f;
    CString m_strJobRequestGroup;
    int m_nDataVersion2 = kDataVersion2;
};
