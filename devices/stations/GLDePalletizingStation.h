#pragma once
// CGLDePalletizingStation: a short conveyor on which a pallet stops while cases are taken off it,
// one per step, and handed to the output section placed on the station; the last case taken can
// carry the pallet-end mark and each case can inherit pallet attributes. The count per pallet is
// the station's (0 takes every case) or the pallet's own; with the count -1 the pallet is held for
// a worker whom the output section calls, until the pallet is marked finished. A released pallet
// runs to the end and goes to the next device, with a job request on "JobRequestConnect1" and a
// "FinishDePalletizing" report to its subscribers. Pallets of loose goods from the automated
// warehouse are picked by the host's registered patterns.
//
// Files: GLDePalletizingStation.cpp (construction, acceptance, step, pallet processing, patterns),
// GLDePalletizingStationMessages.cpp (device messages, values, reports),
// GLDePalletizingStationRecord.cpp (record, settings-file defaults, parameters, sheet, drawing).
#include <memory>
#include <vector>

#include "core/GLElement.h"
#include "devices/stations/StationConveyor.h"

class CElementLoadTracker;
class CGLOutputSection;
class CGLInputSection;
class CGLAutoWareHouseSIM;
class CShkoDataListEntry;
class CMessage;
class CPickingPattern;
class CPatternLine;
class CPatternCaseEntry;
class CGeneralDialog;
class CParameterSheetBuilder;
struct PalletStationHead;

class CGLDePalletizingStation : public CGLElement {
    KX_DECLARE_SERIAL(CGLDePalletizingStation)
public:
    static constexpr const char* kNamePrefix = "DE_PALLETIZING_STATION_";
    static constexpr const char* kDefaultsSection = "DePalletizingStation";
    static constexpr int kDataVersion = 9;
    static constexpr int kPopup = 117;
    // Inherited pallet attributes (m_nInheritFlags).
    enum : int { kInheritBarcode = 1, kInheritDestination = 2, kInheritSortCode = 4 };

    CGLDePalletizingStation();
    ~CGLDePalletizingStation() override;
    CGLDePalletizingStation(const CGLDePalletizingStation&) = delete;
    CGLDePalletizingStation& operator=(const CGLDePalletizingStation&) = delete;
    CGLElement* CreateInstance() override { return new CGLDePalletizingStation; }

    // ---- Element operations --------------------------------------------------------------------
    void Serialize(CArchive& ar) override;
    void RemoveHeldObject(CGLElement* element) override;
    bool GetPalDepalFlags() override { return true; }
    bool GetEntryInfo(int* a, int* b) override;
    void BuildParameterList(CPtrList* list) override;
    BOOL HasLoad() override { return m_lstChildren.IsEmpty() ? 0 : 1; }
    void ChangeSpeed(float speed) override { m_fStationSpeed = speed; }
    float GetCurrentSpeed() override { return m_fStationSpeed; }
    void GetPosition(float* x, float* y, float* z) override;
    void GetExitPosition(float* x, float* y, float* z) override;
    void GetCenterPosition(float* x, float* y, float* z) override;
    BOOL GetPositionFor(int kind, float* x, float* y, float* z) override;
    CString GetWriteValueSchema(int* count) override;
    CString GetReadValueSchema(int* count) override;
    int GetValueByName(CString name, CMessageValue& value) override;
    void SelectHeldObjects() override;
    void ReceiveMessage(std::unique_ptr<CMessage> message) override;
    // The attached section of that name (the output section only without an input section).
    CGLElement* FindChildByName(CString name) override;
    int Init() override;
    int AddOutputSection(CGLElement* section) override;
    int AddInputSection(CGLElement* section) override;
    BOOL Reset() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    int OnStatusChanged(CGLElement* load, CGLElement* source) override;
    BOOL AcceptLoad(CGLElement* load) override;
    void Draw(DrawingView* view, int drawFlag, int solid) override;
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override;
    CString GetDestination() override;
    int IsStopped() override;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    int EditProperties() override;
    int ApplyProperties() override;
    void DestroyProperties() override;
    void RemoveReference(CGLElement* element) override;
    void DropDeletedReferences(const CElementLoadTracker& tracker) override;
    float GetDimensionForKind(int kind, int which) override;
    int ComputeCurve(int flag, float angle, float* outX, float* outZ, float inX, float inZ) override;
    int IsTransportDevice() override { return 1; }
    int HasDefaultParameters() override { return 1; }
    void SyncDefaultParameters(int write) override;

    // ---- The station's own operations ----------------------------------------------------------
    // A case taken off the pallet on the station by another device: counted when it was the
    // pallet's last load; any other load taken is given back.
    virtual void TakeCaseFromPallet(CGLElement* caseLoad);
    virtual void GetValueFromMessage(std::unique_ptr<CMessage> message);
    virtual CString GetShipmentDatePart2(const CString& text);
    virtual CString GetShipmentDatePart1(const CString& text);
    virtual CGLAutoWareHouseSIM* FindWarehouseHost();
    virtual void AddPickingPattern(CPickingPattern* pattern);
    // A retrieval entry the warehouse host sent here with its pallet; the host owns it and the
    // station gives it back when it returns the pallet (ReturnPatternPallet), found by the pallet
    // noted here (the station touches the entry only after the host says it still holds it: its
    // labels get the picked counts). Forgotten on reset.
    virtual void AddRetrievalEntry(CShkoDataListEntry* entry);
    struct RetrievalEntry {
        CShkoDataListEntry* entry;
        CString pallet;
    };
    const std::vector<RetrievalEntry>& GetRetrievalEntries() const { return m_RetrievalEntries; }
    virtual int RaiseReportEvent(const CString& event, CGLElement* load);
    virtual void FillReportValues(CGLElement* load, CMessage& message);
    virtual void SetValueFromMessage(std::unique_ptr<CMessage> message);
    virtual void ApplyMessageToNewLoad(CGLElement* load, const CMessage& message);
    virtual int GetGroupNo() { return m_nGroupNo; }
    virtual void SetGroupNo(int group) { m_nGroupNo = group; }
    virtual int GetDePalletCount() { return m_nDePalletCount; }
    virtual void SetDePalletCount(int count) { m_nDePalletCount = count; }
    virtual int GetInputRotation() { return m_nInputRotation; }
    virtual void SetInputRotation(int mode);
    // The parameter "InputRotation": any turn reads true; true sets the clockwise turn.
    void SetInputRotationFlag(int on) { SetInputRotation(on ? 1 : 0); }
    virtual double ParseFloat(CString text);
    virtual CString FormatFloat(float value);
    virtual void WriteDefaultParameters(const char* section, const char* file);
    virtual void ReadDefaultParameters(const char* section, const char* file);
    virtual int GetBeltKind() { return m_nBeltKind; }
    virtual void SetBeltKind(int kind) { m_nBeltKind = kind; }
    virtual int GetArrowFlag() { return GetDisplayFlag2(); }
    virtual void RecordScreenPoints(DrawingView* view);
    virtual int ReturnPatternPallet(CGLElement* pallet);
    // Writes the pieces picked of the pattern's products into the fourth text of the entry's labels.
    static void WritePickedCounts(const CPickingPattern* pattern, CShkoDataListEntry& entry);
    virtual int TakeNextPatternCase(CGLElement* pallet);
    virtual int SelectPattern(CGLElement* pallet);
    virtual void SendReportEvent(const CMessage& subscription, const CString& event, CGLElement* load);

    // Copies the pallet attributes the bits name (1 barcode, 2 destination, 4 sort code) to the case.
    static void CopyPalletAttributes(int bits, CGLElement* caseLoad, CGLElement* pallet);

    // ---- Plain accessors -----------------------------------------------------------------------
    CGLOutputSection* GetOutputSection() const { return m_pOutputSection; }
    CGLInputSection* GetInputSection() const { return m_pInputSection; }
    int GetDePalletCounter() const { return m_nDePalletCounter; }
    int GetInheritFlags() const { return m_nInheritFlags; }
    void SetInheritFlags(int bits) { m_nInheritFlags = bits; }
    int GetLastMarkMode() const { return m_nLastMarkMode; }
    void SetLastMarkMode(int mode) { m_nLastMarkMode = mode; }
    int GetCountFromPallet() const { return m_bCountFromPallet; }
    void SetCountFromPallet(int on) { m_bCountFromPallet = on; }
    float GetInputRotationAngle() const { return m_fInputRotationAngle; }
    int GetWorkerCalled() const { return m_bWorkerCalled; }
    CObList& GetReportSubscriptions() { return m_lstReportEvents; }
    CObList& GetSecondSubscriptions() { return m_lstSecondEvents; }
    CObList& GetPatternList() { return m_PatternList; }
    CPickingPattern* GetCurrentPattern() const { return m_pCurrentPattern; }
    CPatternLine* GetPatternLine() const { return m_pPatternLine; }
    int GetPatternLineTotal() const { return m_nPatternLineTotal; }
    CString GetReturnDestination() const { return m_strReturnDestination; }
    // The index of the line cursor and of the case cursor in their lists (-1 without a position).
    int GetPatternLineIndex() const;
    int GetPatternCaseIndex() const;
    CStationConveyor& GetConveyor() { return m_conveyor; }

private:
    void SetBuiltInDefaults();
    void ProcessFront(CGLElement* pallet);
    void ReleasePallet(CGLElement* pallet);
    void OfferCase(CGLElement* caseLoad);
    void SendToGateway(std::unique_ptr<CMessage> message);
    void DeleteSubscriptions();
    void RemoveOwnedElements();
    void ClearPatternCursor();
    PalletStationHead Head();
    void SerializeCurrent(CArchive& ar);
    void SerializeLegacy(CArchive& ar);
    void SerializeCursor(CArchive& ar, CObList*& list, std::unique_ptr<CObList>& owned, POSITION& pos);
    void SyncKeys(const ProfileTarget& t);

    // ---- Members, in declaration order ---------------------------------------------------------
    int m_nDePalletCounter = 0;
    int m_nDePalletCount = 5;
    CGLOutputSection* m_pOutputSection = nullptr;
    CGLInputSection* m_pInputSection = nullptr;
    int m_nInheritFlags = 0;
    int m_nDataVersion = kDataVersion;
    float m_fStationSpeed = 2.0f;
    int m_nInputRotation = 0;
    int m_nLastMarkMode = 1;
    int m_bCountFromPallet = 0;
    float m_fInputRotationAngle = 0.0f;
    CObList m_PatternList{10};
    CPickingPattern* m_pCurrentPattern = nullptr;
    CString m_strReturnDestination = "00";
    POSITION m_posPatternLine = nullptr;
    CObList* m_pPatternLines = nullptr;
    CPatternLine* m_pPatternLine = nullptr;
    POSITION m_posPatternCase = nullptr;
    CObList* m_pPatternCases = nullptr;
    int m_nPatternLineTotal = 0;
    int m_nGroupNo = 0;
    std::vector<RetrievalEntry> m_RetrievalEntries;  // the host's entries, not owned
    int m_nBeltKind = 0;
    int m_nStationValue3 = 0;
    int m_bWorkerCalled = 0;
    // The subscription lists of the record (owned messages): "FinishDePalletizing" reports, and a
    // second list saved and emptied with them.
    CObList m_lstReportEvents{10};
    CObList m_lstSecondEvents{10};
    // Line lists read from a record (the containers; their entries belong to the patterns).
    std::unique_ptr<CObList> m_ownLines;
    std::unique_ptr<CObList> m_ownCases;
    CStationConveyor m_conveyor{this};

    // ---- For the stations derived from this one: their own sheet rows and the item counter ----
protected:
    // Runs before the sheet opens, with the rows of this station bound.
    virtual void AddOwnSheetRows(CParameterSheetBuilder& builder) {}
    void SetDePalletCounter(int count) { m_nDePalletCounter = count; }
};
