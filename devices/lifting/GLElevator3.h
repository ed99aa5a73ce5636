#pragma once
// CGLElevator3: a continuous vertical conveyor. Its platforms (4 by default, at most 100) hang on a
// chain running round a loop inside four posts: up the rising side (negative z), over the top, down
// the falling side (positive z) and back along the bottom. On each floor (at most 10) floor sections
// may stand on either side, at most F per side. The chain stops when a platform meets a section
// with a load to give, or the section a carried load's destination names (or, with the elevator
// empty, any section); it moves on when every hand-over is done.
//
// The section table has one row per floor and side (row 2·floor + side, side 0 rising, 1 falling)
// and is filed again by the sections' heights every step.
#include "devices/lifting/ChainElevator.h"

class CGLElevator3 : public CChainElevator {
    KX_DECLARE_SERIAL(CGLElevator3)
public:
    static constexpr const char* kTypeText = "Elevator3";
    static constexpr const char* kNamePrefix = "ELEVATOR_";
    static constexpr int kRecordVersion = 5;
    static constexpr int kMaxFloors = 10;
    static constexpr int kRows = 21;
    static constexpr int kColumns = 11;
    static constexpr int kTransferRows = 20;
    static constexpr int kTransferColumns = 10;
    // Connection kind under which the sections are reported to undo and redo.
    static constexpr int kSectionConnection = 1;

    CGLElevator3();
    ~CGLElevator3() override;
    CGLElement* CreateInstance() override { return new CGLElevator3; }

    // ---- Element operations -------------------------------------------------------------------
    // AddIOSection adopts a floor section into the first row with room (see the class comment);
    // GetEntrySpace is 1.0 towards a filed section with an empty platform assigned, else 0;
    // DropDeletedReferences forgets the transfer loads and sections a damaged read deleted.
    void Serialize(CArchive& ar) override;
    void BuildParameterList(CPtrList* list) override;
    void SelectHeldObjects() override;
    int Init() override;
    int AddIOSection(CGLElement* section) override;
    BOOL Reset() override;
    BOOL AcceptLoad(CGLElement* load) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    int EditProperties() override;
    int ApplyProperties() override;
    void RemoveReference(CGLElement* element) override;
    void DropDeletedReferences(const CElementLoadTracker& tracker) override;
    BOOL NotifyConnection(CGLElement* child, int owner, int kind, int index, int subIndex, double value,
                          CElementSnapshot* snapshot) override;
    BOOL GetConnectionKind(CGLElement* child, int* owner, int* kind, int* index, int* subIndex, double* value,
                           CElementSnapshot* snapshot) override;
    void BuildGroupedParameterList(CPtrList* list) override;
    // A load in a transfer slot belongs to its section: removed, the document tells the elevator here.
    bool HoldsDeviceTables() const override { return true; }
    bool MayHoldAnyOf(const CRemovalRound& round) const override;
    bool ForgetDevice(CGLElement* element) override;
    void SyncDefaultParameters(int write) override;
    int HasDefaultParameters() override { return 1; }

    // ---- Operations of its own ----------------------------------------------------------------
    int SetFloorCount(int n);
    int GetFloorCount() { return m_nFloorCount; }
    void IgnoreFloorCount(int) {}
    float GetMarkSpace() { return m_fMarkSpace; }
    void SetMarkSpace(float v) { m_fMarkSpace = v; }
    float GetColor1R() { return m_fParamColor1[0]; }
    void SetColor1R(float v) { m_fParamColor1[0] = v; }
    float GetColor1G() { return m_fParamColor1[1]; }
    void SetColor1G(float v) { m_fParamColor1[1] = v; }
    float GetColor1B() { return m_fParamColor1[2]; }
    void SetColor1B(float v) { m_fParamColor1[2] = v; }
    float GetColor3R() { return m_fParamColor3[0]; }
    void SetColor3R(float v) { m_fParamColor3[0] = v; }
    float GetColor3G() { return m_fParamColor3[1]; }
    void SetColor3G(float v) { m_fParamColor3[1] = v; }
    float GetColor3B() { return m_fParamColor3[2]; }
    void SetColor3B(float v) { m_fParamColor3[2] = v; }
    // N, when it lies in 1 to 100 (never below the highest loaded platform + 1).
    void SetPlatformCount(int n);
    // The platform count as the settings file keeps it (a float).
    float GetPlatformCountValue() { return float(m_nPlatformCount); }
    void WriteDefaults(const CString& section, const CString& path);
    void ReadDefaults(const CString& section, const CString& path);

    // ---- Geometry and state, for the tests and the drawing ------------------------------------
    float LoopLength() const { return 2.0f * (m_fCraneHeight + m_fSupportSpace) - 4.0f * m_fSupportThickness; }
    float PlatformSpacing() const { return LoopLength() / float(m_nPlatformCount); }
    // Height and z of platform k on the loop.
    void PlatformPlace(int k, float* height, float* z) const;
    CGLElement* GetSection(int row, int column) const {
        return row >= 0 && row < kRows && column >= 0 && column < kColumns ? m_pSections[row][column] : nullptr;
    }
    int GetTransferPlatform(int row, int column) const { return m_nTransferPlatform[row][column]; }
    CGLElement* GetTransferLoad(int row, int column) const { return m_pTransferLoads[row][column]; }
    float GetTransferTime(int row, int column) const { return m_fTransferTime[row][column]; }
    int IsPlatformUnloading(int k) const { return m_bPlatformUnloading[size_t(k)]; }
    int GetRisingSideCount() const { return m_nRisingSideCount; }
    int GetFallingSideCount() const { return m_nFallingSideCount; }
    float GetBaseOffset() const { return m_fBaseOffset; }
    // Re-files every section by its height (see the class comment) and refreshes the heights.
    void RebuildSectionTable();

private:
    void StepMoving(float dt);
    void StepTransferring(float dt);
    void CheckTransfer(int row, int column, int k);
    void Assign(int row, int column, int k);
    // Ends the hand-over at the place (the transfer slot emptied, the load count lowered).
    void EndHandOver(int row, int column);
    // The floor a section at height y belongs to.
    int FloorAt(float y) const;
    bool FindSection(const CGLElement* section, int* row, int* column) const;
    bool FindSectionNamed(const CString& name, int* row, int* column) const;
    void WriteRecord(CArchive& ar);
    void ReadRecord(CArchive& ar);
    void SyncDefaultKeys(const struct ProfileTarget& t);
    void DrawBody(int solid);
    // Moves what a place holds (section, assignment, transfer slot) to another place.
    void MovePlace(int fromRow, int fromColumn, int toRow, int toColumn);
    void SwapPlaces(int row, int a, int b);
    // Sections beyond F on a side leave the table and the model.
    void RemoveSectionsBeyondFloorCount();

    int m_nFloorCount = 2;
    float m_fMarkSpace = 3.0f;
    int m_nElevator3Reserved = 0;
    float m_fParamColor1[3] = {};
    float m_fParamColor3[3] = {};
    int m_nRisingSideCount = 0;
    int m_nFallingSideCount = 0;
    CGLElement* m_pSections[kRows][kColumns] = {};
    std::array<int, kMaxPlatforms> m_bPlatformUnloading{};
    CGLElement* m_pTransferLoads[kTransferRows][kTransferColumns] = {};
    float m_fBaseOffset = 0.8f;
    float m_fSectionHeights[kRows][kColumns] = {};
    int m_bSectionPresent[kRows][kColumns] = {};
    int m_nTransferPlatform[kTransferRows][kTransferColumns] = {};
    float m_fStoppedTime = 0.0f;
    float m_fTransferTime[kTransferRows][kTransferColumns] = {};
    int m_nElevator3Version = kRecordVersion;
    // The filed places of each side in the order the moving chain checks them (rising: the top
    // floor first, the last column first; falling: the bottom floor first, column 0 first),
    // refreshed with the table.
    struct Place {
        int row, column;
        float y;
    };
    Place m_RisingPlaces[kTransferRows / 2 * kTransferColumns] = {};
    // Rows and columns of the table that may hold a section (the rebuild looks no further); every
    // store into the table widens them.
    int m_nUsedRows = kRows;
    int m_nUsedColumns = kColumns;
    Place m_FallingPlaces[kTransferRows / 2 * kTransferColumns] = {};
    // The crane height, support thickness and mark space the floor count was last worked out from:
    // an apply that leaves them as they were keeps the count.
    float m_fFloorGeometry[3] = {4.5f, 0.15f, 3.0f};
    // The sheet's platform count and floor count (shown, not read back).
    int m_nSheetPlatformCount = 4;
    float m_fSheetFloorCount = 2.0f;
};
