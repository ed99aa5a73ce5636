#pragma once
// CGLSatFCrane: the stacker crane whose lowest levels on both rack sides can be a gravity flow
// rack. Each cell of those levels then holds a chute lane (CGLShootConveyer) on which pallets slide
// to the picking end. A pallet whose barcode is a lane's barcode goes onto that lane; an emptied
// lane asks for a stored pallet of its barcode (a transfer, work type 7); a held pallet is stored
// by work type 8; lanes are exits of the retrieval to any exit. An initial stock and a location
// table can be read from files.
//
// Files: GLSatFCrane.cpp (settings, lanes, record, sheet), GLSatFCraneJobs.cpp (job starts and
// arrivals), GLSatFCraneLoadFile.cpp (the load file and the location table).
#include <memory>

#include "devices/cranes/GLCrane.h"
#include "fw/List.h"

class CGLShootConveyer;

class CGLSatFCrane : public CGLCrane {
    KX_DECLARE_SERIAL(CGLSatFCrane)
public:
    static constexpr int kSatFVersion = 2;

    CGLSatFCrane();
    ~CGLSatFCrane() override;

    // ---- Element operations ---------------------------------------------------------------------
    // The flow-rack defaults and arm mode 1.
    int Init() override;
    void Serialize(CArchive& ar) override;
    // The lanes are searched for a load with that barcode (any load for an empty text).
    bool FindLocationCode(CString text, CString& location) override;
    BOOL Reset() override;
    // Every stored pallet leaves its cell and the document; the lanes stay.
    void DeleteStoredLoads() override;
    int EditProperties() override;
    void AddCranePropertyPage(CParameterSheetBuilder* builder, CGeneralDialog* sheet) override;
    int ApplyProperties() override;
    void DestroyProperties() override;

    // ---- Crane operations -----------------------------------------------------------------------
    bool HasIOConnection() override;
    // As the crane's, skipping claimed pallets and (while the flow rack is used) lanes.
    CGLElement* FindStoredLoadByBarcode(const CString& barcode) override;
    // Onto the lane of the pallet's cell while the flow rack is used, else the crane's own store.
    int AddPalletToRack1(CGLElement* pallet) override;
    int AddPalletToRack2(CGLElement* pallet) override;
    CGLElement* LookUpBarcodeCell(const CString& barcode, int& bank, int& bay, int& level, int ignoreAnnounced) override;
    // The first lane (bank, level, bay order) that carries the barcode, with or without room; its
    // cell is written where asked for.
    CGLShootConveyer* FindLaneOfBarcode(const CString& barcode, int* bank = nullptr, int* bay = nullptr,
                                        int* level = nullptr);
    bool FinishJob(float dt) override;
    bool TakeJobPallet() override;
    int AcceptLoadByArm(CGLElement* load) override;
    bool TakeNextExitName(CString& name) override;
    // A stored element that is not a lane, at random with equal chance; null when none.
    CGLElement* PickRandomRackSide() override;
    bool StartRetrievalToAnyExitJob(std::unique_ptr<CMessage>& message) override;
    // Work types 0 to 6 as the crane's; 7 transfer to a lane, 8 storing the held pallet.
    bool StartJob(std::unique_ptr<CMessage>& message) override;

    // ---- Flow rack --------------------------------------------------------------------------------
    virtual bool StartMoveToFlowRackLane();
    virtual int GetAutoDeletePallet() { return m_bAutoDeletePallet; }
    virtual void SetAutoDeletePallet(int on) { m_bAutoDeletePallet = on; }
    // A transfer work (type 7) for the stored pallet; false without pallet or requester.
    virtual bool QueueTransferJob(CGLElement* pallet, CGLElement* requester);
    // A lane asks for goods: a free stored pallet of its barcode is claimed and its transfer queued.
    virtual bool RequestTransferByBarcode(CGLShootConveyer* lane);
    virtual void SetFirstLevelCapacity(int capacity) {
        if (capacity > 0) m_nFirstLevelCapacity = capacity;
    }
    int GetFirstLevelCapacity() const { return m_nFirstLevelCapacity; }
    // Everything stored in the flow-rack cells leaves the crane and the document.
    virtual void RemoveFlowRackLanes();
    virtual bool IsFlowRackValid();
    // Builds the lanes anew; false (nothing changed) without a document or a valid flow rack.
    virtual bool BuildFlowRackLanes();
    virtual float GetSlideSpeed() { return m_fSlideSpeed; }
    virtual void SetSlideSpeed(float speed) {
        if (speed > 0.0f) m_fSlideSpeed = speed;
    }
    // 0 switches the flow rack off (false); 1 to LevelCount taken; above cut to LevelCount; negative
    // changes nothing (false).
    virtual bool LimitFlowRackLevelCount(int count);
    virtual void SetInclination(float degrees) { m_fInclination = degrees; }
    virtual void SetFirstLevelLength(float length) {
        if (length >= 0.0f) m_fFirstLevelLength = length;
    }
    virtual void SetTopLevelLength(float length) {
        if (length >= 0.0f) m_fTopLevelLength = length;
    }
    virtual float GetFirstLevelLength() { return m_fFirstLevelLength; }
    virtual float GetTopLevelLength() { return m_fTopLevelLength; }
    virtual float GetInclination() { return m_fInclination; }
    virtual int GetFlowRackLevelCount() { return m_nFlowRackLevels; }
    virtual void SetFlowRackLevelCount(int count) {
        if (count >= 0) m_nFlowRackLevels = count;
    }
    virtual void SetFlowRackUsed(int on) { m_bUseFlowRack = on; }
    virtual int IsFlowRackUsed() { return m_bUseFlowRack; }

    // The lane length and capacity of a flow-rack level (1 to the level count).
    float GetLaneLength(int level) const;
    int GetLaneCapacity(int level) const;
    bool PutLoadOnLane(CGLElement* pallet);
    bool StartFlowRackTransferJob(std::unique_ptr<CMessage>& message);
    bool StartStoreForTransferJob(std::unique_ptr<CMessage>& message);
    // Records of version 1 placed lanes in another frame: turned and moved into the cell's.
    void ConvertOldLanes();
    // The initial stock of the load file, then the location table beside it.
    void ReadLoadFile(const CString& fileName);
    // The transfer of the row at the position; the next position (the first after the last).
    POSITION QueueLocationTransfer(POSITION position);
    CObList& GetLocTable() { return m_LocTable; }
    int IsLoadFileRead() const { return m_bLoadFileRead; }
    // The sheet's data-file name: a load file to read on the next apply.
    CString GetDataFileName() const { return m_strDataFileName; }
    void SetDataFileName(const CString& name) { m_strDataFileName = name; }
    // The lane of a rack side at that bay and flow-rack level, or null.
    CGLShootConveyer* GetLaneAt(int side, int bay, int level);

private:
    int m_nSatFVersion = kSatFVersion;
    int m_bUseFlowRack = 0;
    float m_fTopLevelLength = 2.0f;
    float m_fFirstLevelLength = 3.0f;
    int m_nFlowRackLevels = 4;
    float m_fInclination = 5.0f;
    float m_fSlideSpeed = 0.5f;
    int m_nFirstLevelCapacity = 10;
    int m_bAutoDeletePallet = 0;
    CString m_strLoadFileName;
    int m_bLoadFileRead = 0;
    CObList m_LocTable;  // owned CLocTable rows
    // Not stored: the sheet's data-file row, and what the lanes were last built from.
    CString m_strDataFileName;
    struct LaneShape {
        int used, levels, banks, bays, capacity;
        float top, first, inclination, speed, cellLength, cellWidth;
        bool operator==(const LaneShape&) const = default;
    };
    LaneShape m_BuiltShape{};
    LaneShape CurrentShape();
    bool HasLanes();
    void ReadLocationTable(const CString& loadFileName);
    bool IsLane(CObject* o) const;
    // The candidate exits of an any-exit retrieval, in order: free output I/O sections, then
    // lanes of side 1 and of side 2 with room.
    void CollectCandidateExits(CObList& exits);
};
