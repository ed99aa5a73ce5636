#pragma once
// CGLNizumiDevice: the loading device. Empty containers (carts, pallets of loose goods, folding
// containers) arrive from the previous device and wait in it, oldest first. Each step it passes the
// oldest one to its next device, having first put into it the cartons and folding containers that
// the current batch file assigns to the container's barcode. A batch operator hands it the batch
// files and is told once all containers of a batch have passed.
#include <vector>

#include "core/GLElement.h"
#include "devices/loads/CraneShippingMenu.h"
#include "fw/List.h"
#include "fw/StringMap.h"
#include "logic/batch/BatchFileReader.h"
#include "logic/picking/PickingColumnMap.h"

class CGLBatchOperator;
class CGLBoxOfCarton;
class CGLOricon;
class CPickingPatternInfo;
struct ProfileTarget;

class CGLNizumiDevice : public CGLElement {
    KX_DECLARE_SERIAL(CGLNizumiDevice)
public:
    static constexpr int kCurrentVersion = 9;
    static constexpr const char* kIniSection = "NizumiDevice";
    static constexpr const char* kNamePrefix = "NIZUMI_DEVICE_";
    // Above this many held containers the device reports no room.
    static constexpr int kMaxHeldContainers = 10;
    // The entries of the column map the device reads.
    enum : int {
        COL_ID = 0,
        COL_SORT_CODE = 2,
        COL_LOCATION = 3,
        COL_CONTAINER = 4,
        COL_PRODUCT = 8,
        COL_PIECES = 9,
        COL_CASES = 10,
        COL_DIVISION1 = 11,
        COL_DIVISION2 = 12,
        COL_DIVISION3 = 13,
    };
    using Record = CBatchFileReader::Record;

    CGLNizumiDevice();
    ~CGLNizumiDevice() override;

    // ---- Element operations -------------------------------------------------------------------
    void Serialize(CArchive& ar) override;
    void BuildParameterList(CPtrList* list) override;
    void BuildGroupedParameterList(CPtrList* list) override;
    int Init() override;
    BOOL Reset() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    ElementContextMenu BuildContextMenu();
    BOOL AcceptLoad(CGLElement* load) override;
    void Draw(DrawingView* view, int forced, int solid) override;
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override;
    void SetSequenceId(CString text) override { m_strBatchID = text; }
    CString GetSequenceId() override { return m_strBatchID; }
    CString GetLocationName() override { return m_strJobArea; }
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    int EditProperties() override;
    int ApplyProperties() override;
    // Offers a batch file (only the path is used): 1 when its batch starts now, else 0.
    int ParseCommandCode(CString code, CString path, CString text3, CString text4) override;
    // The batch operator's notice that the batch of that file is finished.
    int OnMessageHook(CString path) override;
    void SyncDefaultParameters(int write) override;
    int HasDefaultParameters() override { return 1; }
    void RemoveReference(CGLElement* element) override;

    // ---- The device's own operations ----------------------------------------------------------
    virtual void SetJobArea(CString area) { m_strJobArea = area; }
    virtual CString GetWorkType() { return m_strWorkType; }
    virtual void SetWorkType(CString type) { m_strWorkType = type; }
    virtual float GetOriconLength() { return m_fOriconLength; }
    virtual void SetOriconLength(float v) { m_fOriconLength = v; }
    virtual float GetOriconHeight() { return m_fOriconHeight; }
    virtual void SetOriconHeight(float v) { m_fOriconHeight = v; }
    virtual float GetOriconWidth() { return m_fOriconWidth; }
    virtual void SetOriconWidth(float v) { m_fOriconWidth = v; }
    virtual float GetBoxLength() { return m_fBoxLength; }
    virtual void SetBoxLength(float v) { m_fBoxLength = v; }
    virtual float GetBoxHeight() { return m_fBoxHeight; }
    virtual void SetBoxHeight(float v) { m_fBoxHeight = v; }
    virtual float GetBoxWidth() { return m_fBoxWidth; }
    virtual void SetBoxWidth(float v) { m_fBoxWidth = v; }
    virtual double ParseNumber(CString text);
    virtual CString FormatFloat(float value);
    virtual void WriteIniDefaults(CString section, CString file);
    virtual void ReadIniDefaults(CString section, CString file);

    // Puts the loads the batch assigns to the container's barcode into it. false when the barcode
    // has no entry, a key has no records or a record is too short (the loads made so far stay).
    bool FillContainer(CGLElement* container);
    // A new carton of q pieces for the record, barcode <ID>_B<index + 1>; null when it cannot be made.
    CGLBoxOfCarton* CreateCarton(const Record& record, int pieces, int index);
    // A new folding container, barcode <ID>_S<index + 1> and the record's texts when there is one.
    CGLOricon* CreateOricon(const Record* record, int index);
    // Files the record key under the container barcode (once per barcode, in file order).
    void IndexRecord(const CString& containerBarcode, const CString& key);
    // The first batch operator linked under "ControlConnect1", or null.
    CGLBatchOperator* FindBatchOperator();
    void UpdateOffsetY() { m_fOffsetY = m_fHeight / 2.0f; }

    // ---- State --------------------------------------------------------------------------------
    CString GetJobArea() const { return m_strJobArea; }
    CString GetBatchProcessID() const { return m_strBatchProcessID; }
    void SetBatchProcessID(const CString& id) { m_strBatchProcessID = id; }
    CString GetBatchArea() const { return m_strBatchArea; }
    CString GetBatchWorkType() const { return m_strBatchWorkType; }
    CString GetBatchProcess() const { return m_strBatchProcess; }
    CString GetLastBatchPath() const { return m_strLastBatchPath; }
    CString GetCurrentBatch() const { return m_strCurrentBatch; }
    const CStringList& GetQueuedBatches() const { return m_QueuedBatches; }
    int GetContainersLeft() const { return m_nContainersLeft; }
    void SetContainersLeft(int n) { m_nContainersLeft = n; }
    const CBatchFileReader& GetBatchFile() const { return m_BatchFile; }
    // The record keys filed under the container barcode (null when it has no entry).
    const std::vector<CString>* FindLoadIndex(const CString& containerBarcode);
    int GetLoadIndexCount() const { return m_LoadIndex.GetCount(); }
    const int* GetColumnMap() const { return m_nColumnMap; }
    CPickingPatternInfo* GetPickingPattern() const { return m_pPickingPattern; }
    // Takes the pattern over (the one held before is deleted).
    void SetPickingPattern(CPickingPatternInfo* pattern);
    int IsLoaded() const { return m_bLoaded; }

protected:
    void SyncDefaultKeys(const ProfileTarget& target);
    // Field k of the column map of the record: empty when the record has no such field.
    CString Field(const Record& record, int entry) const;
    int FieldNumber(const Record& record, int entry) const;
    // Whether the record is too short for its case count (and says so).
    bool RejectShortRecord(const Record& record);
    // Sets the division texts 1 to 3 and the sort code of the load from the record.
    void ApplyRecordTexts(CGLElement* load, const Record& record);
    // Removes and deletes the held containers; empties the index and drops the picking pattern.
    void ClearHeldState();
    void NotifyBatchOperators();

    int m_nDeviceVersion = kCurrentVersion;
    CBatchFileReader m_BatchFile;
    CString m_strLastBatchPath;
    CString m_strBatchID;
    CString m_strBatchArea;
    CString m_strJobArea = "99";
    CString m_strWorkType;
    CString m_strBatchWorkType;
    CString m_strBatchProcess;
    CString m_strBatchProcessID;
    int m_nContainersLeft = 0;
    float m_fOriconHeight = 0.2f, m_fOriconLength = 0.2f, m_fOriconWidth = 0.2f;
    float m_fBoxHeight = 0.1f, m_fBoxLength = 0.1f, m_fBoxWidth = 0.1f;
    CMapStringT<std::vector<CString>> m_LoadIndex{10};
    CString m_strCurrentBatch;
    CStringList m_QueuedBatches{10};
    int m_nColumnMap[kPickingColumnCount] = {};
    CPickingPatternInfo* m_pPickingPattern = nullptr;
    // 1 while the device holds a container.
    int m_bLoaded = 0;
    // The container the next device refused last: it went back to the head already filled.
    CGLElement* m_pRefusedContainer = nullptr;
};
