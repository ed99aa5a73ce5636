#pragma once
// CGLCrane: the stacker crane that serves two rack sides along its aisle. This form holds the rack
// size and geometry (level and bay tables), the cell tables (a stored load and a status byte per
// cell), disabled cells and the automatic cell searches for storing and retrieval. Its motion,
// work list, drawing, sheet and record come with the crane's further parts.
#include <array>
#include <vector>

#include "core/GLElement.h"
#include "fw/Array.h"
#include "fw/List.h"

class CGLCrane : public CGLElement {
    KX_DECLARE_SERIAL(CGLCrane)
public:
    CGLCrane();

    bool IsSteppable() override { return false; }

    int GetBankCount() const { return m_nBankCount; }
    int GetBayCount() const { return m_nBayCount; }
    int GetLevelCount() const { return m_nLevelCount; }
    virtual void SetBankCount(int count) { m_nBankCount = count; }
    virtual void SetBayCount(int count) { m_nBayCount = count; }
    virtual void SetLevelCount(int count) { m_nLevelCount = count; }
    // Rebuilds the racks from the counts: the geometry is normalised, the status table resized
    // (the disabled cells recorded before are marked again), the cell tables resized and the level
    // and bay tables rebuilt.
    virtual void UpdateRackLayout();
    int GetLayoutUpdateCount() const { return m_nLayoutUpdates; }
    // Two rack sides always; bays and levels at least 1; the crane as high as the rack.
    virtual void InitRackGeometry();

    // ---- Cells ----------------------------------------------------------------------------------
    // Status bits of a cell.
    static constexpr unsigned char kCellDisabled = 0x01;
    static constexpr unsigned char kCellStoring = 0x02;
    static constexpr unsigned char kCellRetrieving = 0x04;

    // True when a value is negative or above its count (0 counts as inside).
    virtual bool IsOutsideRack(int bank, int bay, int level);
    // BayCount x ((bank - 1) x LevelCount + level - 1) + bay - 1, or -1 outside the cells.
    virtual int GetCellIndex(int bank, int bay, int level);
    virtual void GetCellLocation(int index, int& bank, int& bay, int& level);
    // Sizes the stored-load table to the rack size, every cell empty.
    virtual void ResizeCellTables();
    // Write and clear answer the index (-1 outside the cells, where nothing is written).
    virtual int SetCellLoad(int bank, int bay, int level, CGLElement* pallet);
    virtual CGLElement* GetCellLoad(int bank, int bay, int level);
    virtual int ClearCellLoad(int bank, int bay, int level);
    // None of the three status bits set.
    virtual bool IsCellFree(int bank, int bay, int level);
    // Not disabled and holding no load (reservations are not looked at).
    virtual bool IsCellUsable(int bank, int bay, int level);
    // A free cell that holds no load (mode 0, storing) or a load (mode 1, retrieval); the location
    // is then copied to the outputs.
    virtual bool CheckCellState(int bank, int bay, int level, int& outBank, int& outBay, int& outLevel, int mode);
    virtual void SetCellStatus(int bank, int bay, int level, int status);
    unsigned char GetCellStatus(int bank, int bay, int level);
    void SetCellFlag2(int bank, int bay, int level, bool on);
    void SetCellFlag4(int bank, int bay, int level, bool on);
    // A location of the crane by its outside bank number (from the bank start number) that exists
    // and is not disabled.
    bool IsValidLocation(int bank, int bay, int level) override;
    int GetBankStartNumber() { return m_nBankStartNumber; }
    void SetBankStartNumber(int number) { m_nBankStartNumber = number; }

    // Disabled cells across a change of the rack size: recorded from the status bits, then marked
    // again in the resized status table.
    virtual void StoreDisabledLocations();
    virtual void RefreshDisabledCells();
    int GetDisabledLocationCount() const { return int(m_DisabledLocations.size()); }

    // ---- Automatic cell search ------------------------------------------------------------------
    // Each search takes the bank, bay and level ranges, the outputs and the mode of CheckCellState;
    // the first cell that passes wins. The name gives the nesting, fastest axis first.
    virtual bool FindCellBankLevelBay(int bank0, int bank1, int bay0, int bay1, int level0, int level1, int& outBank,
                                      int& outBay, int& outLevel, int mode);
    virtual bool FindCellLevelBayBank(int bank0, int bank1, int bay0, int bay1, int level0, int level1, int& outBank,
                                      int& outBay, int& outLevel, int mode);
    virtual bool FindCellBankBayLevel(int bank0, int bank1, int bay0, int bay1, int level0, int level1, int& outBank,
                                      int& outBay, int& outLevel, int mode);
    virtual bool FindCellBayLevelBank(int bank0, int bank1, int bay0, int bay1, int level0, int level1, int& outBank,
                                      int& outBay, int& outLevel, int mode);
    // Every passing cell (bank, then level, then bay fastest); one of them drawn from the run's
    // generator.
    virtual bool FindRandomCell(int bank0, int bank1, int bay0, int bay1, int level0, int level1, int& outBank,
                                int& outBay, int& outLevel, int mode);
    // Cells in order of distance from the storing source section (the search origin): the crane's
    // (bay, level) pairs sorted from the section's transfer point, the banks of the range tried in
    // ascending order for each. Nothing without a search origin.
    virtual bool FindNearestCell(int bank0, int bank1, int bay0, int bay1, int level0, int level1, int& outBank,
                                 int& outBay, int& outLevel, int mode);
    CGLElement* GetSearchOrigin() const { return m_pSearchOrigin; }
    void SetSearchOrigin(CGLElement* section) { m_pSearchOrigin = section; }
    // The sort records built by the nearest-cell search, most recent first, one per reference name.
    CObList& GetSortDataCache() { return m_SortDataCache; }
    void ClearSortDataCache();
    ~CGLCrane() override;
    void RemoveReference(CGLElement* element) override;
    virtual float GetCranePlatformLength() { return m_fCranePlatformLength; }
    virtual void SetCranePlatformLength(float v) { m_fCranePlatformLength = v; }

    // A free, empty cell for storing by the storage order; 0 inputs mean any.
    int GetCraneDestination(int* bank, int* bay, int* level) override;
    // A free cell holding a load, by the retrieval order.
    virtual bool FindRetrievalCell(int* bank, int* bay, int* level);
    int GetStorageOrder() const { return m_nStorageOrder; }
    void SetStorageOrder(int order) { m_nStorageOrder = order; }
    int GetRetrievalOrder() const { return m_nRetrievalOrder; }
    void SetRetrievalOrder(int order) { m_nRetrievalOrder = order; }

    // Rack geometry, metres.
    virtual float GetRackCellLength() { return m_fRackCellLength; }
    virtual void SetRackCellLength(float v) { m_fRackCellLength = v; }
    virtual float GetRackCellHeight() { return m_fRackCellHeight; }
    virtual void SetRackCellHeight(float v) { m_fRackCellHeight = v; }
    virtual float GetRack1stLevelHeight() { return m_fRack1stLevelHeight; }
    virtual void SetRack1stLevelHeight(float v) { m_fRack1stLevelHeight = v; }
    virtual float GetBeamHeight() { return m_fBeamHeight; }
    virtual void SetBeamHeight(float v) { m_fBeamHeight = v; }
    // The height of the crane's base: carriage heights are measured above it.
    virtual float GetCraneBaseHeight() { return m_fCraneBaseHeight; }
    virtual void SetCraneBaseHeight(float v) { m_fCraneBaseHeight = v; }
    virtual float GetCraneHeight() { return m_fCraneHeight; }
    virtual void SetCraneHeight(float v) { m_fCraneHeight = v; }

    // The base height of a level: below level 1 the first entry of the level table, above the
    // table its last entry (the top of the rack); 0 while the table is empty.
    virtual float GetLevelBase(int level);
    // The free height of a level: the next level's base less a beam, less this level's base.
    virtual float GetLevelClearHeight(int level);
    // The uniform level table: entry 0 at the first level's height, each further entry a cell
    // height and a beam above the one before, LevelCount + 1 entries; the crane's height and the
    // element's height become the top of the rack.
    void RebuildLevelTable();
    // The level table from individually edited heights h (h[0] the base of level 1, h[j] the free
    // height of level j) while the edited flag is on, else the uniform table; entries beyond h
    // continue uniformly. The bay table follows.
    void RebuildLevelTable(const CFloatArray& heights);
    int GetLevelHeightsEdited() const { return m_bLevelHeightsEdited; }
    void SetLevelHeightsEdited(int edited) { m_bLevelHeightsEdited = edited; }
    const CFloatArray& GetLevelTable() const { return m_LevelTable; }
    // Form 0: the two halves of the bays; form 1: one entry per bay; other forms none. The element
    // is then as wide as a cell and as long as the bays.
    void RebuildBayTable();
    const CFloatArray& GetBayTable() const { return m_BayTable; }
    virtual float GetRackCellWidth() { return m_fRackCellWidth; }
    virtual void SetRackCellWidth(float v) { m_fRackCellWidth = v; }

private:
    int m_nBankCount = 2;
    int m_nBayCount = 1;
    int m_nLevelCount = 1;
    int m_nLayoutUpdates = 0;
    float m_fRackCellLength = 1.1f;
    float m_fRackCellHeight = 1.1f;
    float m_fRack1stLevelHeight = 0.275f;
    float m_fBeamHeight = 0.1f;
    float m_fCraneBaseHeight = 0.13f;
    float m_fCraneHeight = 5.0f;
    float m_fRackCellWidth = 1.1f;
    int m_bLevelHeightsEdited = 0;
    CFloatArray m_LevelTable;
    CFloatArray m_BayTable;
    int m_nBankStartNumber = 1;
    int m_nStorageOrder = 0;
    int m_nRetrievalOrder = 0;
    float m_fCranePlatformLength = 1.2f;
    CGLElement* m_pSearchOrigin = nullptr;
    CObList m_SortDataCache;
    CByteArray m_CellStatus;
    std::vector<CGLElement*> m_CellLoads;
    std::vector<std::array<int, 3>> m_DisabledLocations;  // bank, bay, level

    // The cells of the ranges with the axes nested as given (0 bank, 1 bay, 2 level; outer first).
    bool ScanCells(const int (&nesting)[3], const int (&low)[3], const int (&high)[3], int& outBank, int& outBay,
                   int& outLevel, int mode);
    bool FindCellByOrder(int order, int* bank, int* bay, int* level, int mode);
    unsigned char* CellStatusAt(int bank, int bay, int level);
};
