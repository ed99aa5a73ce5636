#pragma once
// CGLConveyer2: a straight conveyor carrying a closed chain of trays (CGLConveyerBlock). The trays
// run from the entry end to the exit end at the conveyor's speed and return at once, out of sight,
// to the entry side. Loads are put onto empty trays from the side through insert sections
// (CGLInsertSectionForConveyer) that the conveyor creates beside itself; a tray hands its load to
// the next device at the exit end, and while it cannot, the whole conveyor stands. Loads pushed in
// at the entry end ride the belt as on the straight conveyor.
//
// Files: GLConveyer2.cpp (construction, the chain, the sections, the step, entry space, reset, undo
// hooks, selection), GLConveyer2Record.cpp (model-file record), GLConveyer2Properties.cpp (defaults,
// parameter rows, sheet, menu, mouse resizing), GLConveyer2Draw.cpp (drawing).
#include "devices/conveyors/straight/GLConveyer.h"

class CElementLoadTracker;
class CGLConveyerBlock;
class CGLInsertSectionForConveyer;

class CGLConveyer2 : public CGLConveyer {
    KX_DECLARE_SERIAL(CGLConveyer2)
public:
    static constexpr int kBlockRecordVersion = 5;
    static constexpr const char* kDefaultsSection2 = "Conveyer2";
    static constexpr const char* kNamePrefix = "CONVEYER2_";
    static constexpr int kContextMenuPopup = 152;
    // The mouse-resize kind of the tray length.
    static constexpr int kResizeBlockLength = 9;

    CGLConveyer2();
    CGLConveyer2(float x, float y, float z, CString name, int number, CKorvexDoc* document);
    ~CGLConveyer2() override;

    // ---- Element operations -------------------------------------------------------------------
    void Serialize(CArchive& ar) override;
    // A deleted insert section comes back at its place in the section list (placement 2).
    BOOL NotifyConnection(CGLElement* child, int owner, int kind, int index, int subIndex, double value,
                          CElementSnapshot* snapshot) override;
    BOOL GetConnectionKind(CGLElement* child, int* owner, int* kind, int* index, int* subIndex, double* value,
                           CElementSnapshot* snapshot) override;
    void BuildParameterList(CPtrList* list) override;
    void BuildGroupedParameterList(CPtrList* list) override;
    void SelectHeldObjects() override;
    int Init() override;
    BOOL Reset() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    // Its blocks run round whether it carries loads or not.
    bool SleepsWhenEmpty() const override { return false; }
    int EditProperties() override;
    int ApplyProperties() override;
    void RemoveReference(CGLElement* element) override;
    void SetTransparency(BOOL on, float alpha) override;
    void SetAlpha(float alpha) override;
    float GetDimensionForKind(int kind, int flag) override;
    float GetDimensionForKind2(int flag, int kind, float value) override;
    // The worker's put-at-position commands do not take this conveyor.
    int IsConveyorKind3() override { return 0; }
    void SyncDefaultParameters(int write) override;
    void OnParametersLoaded() override;
    void WriteDefaultParameters(const char* section, const char* file) override;
    void ReadDefaultParameters(const char* section, const char* file) override;
    // Insert sections stand in the conveyor's own frame, not on its carrying surface.
    int ChildPointToWorld(CVect3f& p, CGLElement* child) override;
    int ChildPointFromParent(CVect3f& p, CGLElement* child) override;
    void DropDeletedReferences(const CElementLoadTracker& tracker) override;

    // ---- The conveyor's own operations --------------------------------------------------------
    virtual float GetBlockLength() { return m_fBlockLength; }
    // A length of 0 or below is refused: the chain could not be laid out.
    virtual void SetBlockLength(float length);

    // A chain of ceil(L/B + 1) new trays at -B, 0, B, ... (the trays held before are deleted).
    void CreateBlocks();
    // Sections every 3B from 2B - L/2, while L / 4B is above their count, added to the document.
    void CreateInsertSections();
    // ceil(L/B) + 1 trays in order of position at -B, 0, B, ... with the current sizes.
    void RebuildBlocks();
    void SetBlocksWidth();
    // Puts the load onto the tray the last entry-space question of an insert section found.
    int PlaceLoadOnTargetBlock(CGLElement* section, CGLElement* load);

    CObList& GetBlocks() { return m_lstBlocks; }
    CObList& GetInsertSections() { return m_lstInsertSections; }
    CGLConveyerBlock* GetWaitingBlock() const { return m_pWaitingBlock; }
    CGLConveyerBlock* GetTargetBlock() const { return m_pTargetBlock; }
    float GetBlockHeight() const { return m_fBlockHeight; }
    float GetBlockWidth() const { return m_fBlockWidth; }
    int GetBlockRecordVersion() const { return m_nBlockRecordVersion; }
    const CLocalMatrixCalculator& GetBlockFrame() const { return m_blockFrame; }
    // The conveyor's own record (after the straight conveyor's).
    void SerializeBlockRecord(CArchive& ar);

protected:
    // 1 when the waiting tray may go on: the next device has room for half its load, or it is empty.
    int CanHandOverWaitingBlock();
    // 1 when the next device had room (whether it took the load or not), 0 when it had none.
    int TryHandOverBlockLoad(CGLConveyerBlock* block);
    CGLConveyerBlock* NewBlock();
    // Removes the tray's load from the document (the tray forgets it first).
    void DiscardBlockLoad(CGLConveyerBlock* block);
    void DeleteBlocks(bool discardLoads);
    void ReadBlockList(CArchive& ar);
    void ReadOldBlockList(CArchive& ar);

    CGLConveyerBlock* m_pTargetBlock = nullptr;
    int m_nBlockRecordVersion = kBlockRecordVersion;
    CObList m_lstBlocks{10};          // owned trays
    CObList m_lstInsertSections{10};  // document elements whose parent is this conveyor
    float m_fBlockLength = 0.8f;
    float m_fBlockHeight = 0.001f;
    float m_fBlockWidth = 0.4f;
    float m_fOldBlockLength = 0.8f;
    float m_fOldWidth = 0.4f;
    float m_fOldLength = 10.0f;
    float m_fBlockRed = 0.4f;
    float m_fBlockBlue = 0.9f;
    float m_fBlockGreen = 0.4f;
    CGLConveyerBlock* m_pWaitingBlock = nullptr;
    CLocalMatrixCalculator m_blockFrame;
};
