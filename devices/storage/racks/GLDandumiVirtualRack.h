#pragma once
// CGLDandumiVirtualRack: a floor-stacking area seen as a rack. One bank of bays along its z axis and
// a single level; every bay is a floor location where pallets stand in stacks one behind the
// other. The rack keeps the cell table, flags and location names of CGLRack but stores, takes and
// counts loads by its stacking rules: the last load of a bay is the one picked, taken and counted.
// Its stock (CGLDandumiStock) owns the stock-wide settings it reads: whether the first pallet of a
// bay stands alone in the front stack, the minimum stock given to new bays and the empty-pallet
// options.
#include <vector>

#include "devices/storage/racks/GLRack.h"

class CGLDandumiStock;
struct ProfileTarget;

class CGLDandumiVirtualRack : public CGLRack {
    KX_DECLARE_SERIAL(CGLDandumiVirtualRack)
public:
    static constexpr const char* kSection = "Dandumi Virtual Rack";
    static constexpr int kVirtualRackVersion = 3;
    // What GetStockQuantity answers for a bay whose loose goods are counted without limit.
    static constexpr int kUnlimitedQuantity = 99999999;

    CGLDandumiVirtualRack();
    CGLDandumiVirtualRack(float x, float y, float z, CString name, int number, CKorvexDoc* document,
                          CGLElement* stock);

    // ---- Stacking tables and rules ------------------------------------------------------------
    // One entry per bay: every maximum level becomes DefaultLevelMax, every minimum stock the
    // stock's DefaultZaikoMin (0 without a stacking stock).
    void ResetLevelMax() { ResetLevelMaxTable(); }
    void ResetLevelMaxTable();
    void ResetZaikoMin() { ResetZaikoMinTable(); }
    void ResetZaikoMinTable();
    // The bay's maximum stacking level and minimum stock; 0 for a bay outside the tables.
    int GetLevelMax(int bay);
    int GetZaikoMin(int bay);
    void SetLevelMax(int bay, int levelMax);
    void SetZaikoMin(int bay, int minimum);
    // The stack (1 = front) the next pallet of a bay holding n loads goes to, and the stacks n
    // loads occupy.
    int StackForNextLoad(int bay, int n);
    int OccupiedStacks(int bay, int n);
    // Pieces on the bay's last pallet: a pallet's contents, a pallet of loose goods' cartons (the
    // unlimited quantity as soon as one carton answers a negative count); 0 for an empty bay or
    // another kind of load.
    int GetStockQuantity(int bay);
    bool NeedsReplenishment(int bay);
    // Restacking: the loads of the bay's last pallet go onto the pallet before it; the emptied
    // pallet leaves the rack and is handed out. False (the pallet stays last in the bay, what it
    // could not hand on still on it) when a load finds no room or the bay holds fewer than two loads.
    bool TakeLastPallet(int bay, CGLElement** pallet);
    // Arms the countdown of the bay's last pallet when the bay holds more than one load and its
    // blocked flag can be set now.
    bool ArmLastPalletTimer(int bay, float time);
    // Counts the armed countdown down; at its end the bay restacks, the emptied pallet leaves the
    // model and the flag is cleared (true). A bay left with one load or none just clears its flag.
    bool AdvanceLastPalletTimer(float dt, int bay);
    bool IsBayReserved(int bay, int level);
    int GetDefaultLevelMax() const { return m_nDefaultLevelMax; }
    void SetDefaultLevelMax(int levelMax) { m_nDefaultLevelMax = levelMax; }
    int GetDepth() const { return m_nDepth; }
    void SetDepth(int depth) { m_nDepth = depth; }
    int GetVirtualRackVersion() const { return m_nVirtualRackVersion; }
    // The stacking stock the rack stands in, or null.
    CGLDandumiStock* GetStackingStock();

    // ---- Storing and taking by the stacking rules -----------------------------------------------
    int StoreLoad(CGLElement* load, int bay, int level, int* merged) override;
    int StoreLoadOrGenerate(CGLElement* load, int bay, int level, int kind) override;
    int StoreLoadArranged(CGLElement* load, int bay, int level) override;
    CGLElement* TakeLoad(int bay, int level) override;
    CGLElement* TakeLoadByProduct(int bay, int level, const CString& code, int minimum) override;
    int GetCellProductQuantity(int bay, int level, const CString& code, const CString& unit, const CString& third,
                               int* count) override;
    CGLElement* TakeProductFromCell(int bay, int level, const CString& code, const CString& unit,
                                    const CString& ticket, int count, int* taken) override;
    BOOL AcceptLoad(CGLElement* load) override;
    // The first bay that never held a load, else the bay with the fewest loads; level 1; always 1.
    int FindFreeCell(int* bay, int* level) override;

    // ---- Geometry -------------------------------------------------------------------------------
    void GetCellOffsets(int face, int bay, int level, float* x, float* y, float* z) override;
    int GetCellExitPoint(int face, int bay, float* x, float* z) override;
    // The occupied bays' areas; a barrier element changes nothing of them.
    bool GetOutlineQuad() override { return AddFootprintObstacle(); }
    bool AddFootprintObstacle() override;
    float GetLevelClearHeight(int level) override;
    void BuildCells() override;

    // ---- Element operations -----------------------------------------------------------------------
    int Init() override;
    BOOL Reset() override;
    int ApplyProperties() override;
    int EditProperties() override;
    void Copy(CGLElement* target) override;
    CGLElement* CreateInstance() override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    void SyncDefaultParameters(int write) override;
    void Serialize(CArchive& ar) override;

private:
    // The defaults of a stacking rack over the rack's own.
    void InitStacking();
    // The bay's index in the tables, or -1.
    int BayIndex(int bay);
    CGLElement* LastLoad(int bay);
    int LoadCount(int bay);
    // Hands the loads of the pallet on to the bay's new last pallet; false (the refused load back
    // on the pallet) when one finds no room.
    bool HandOnLoads(CGLElement* pallet, int bay, int kind);
    void DrawFloorArea(int solid);
    void DrawStacks(DrawingView* view, int showAll, int solid);
    // Form 1: the bars around a stack position.
    void DrawStackFrame(float x, float z, float height, int solid);
    void SyncDefaultKeys(const ProfileTarget& target);

    // What the open sheet edits of the rack's settings, written back by ApplyProperties.
    struct SheetValues {
        float cellLength = 0, cellHeight = 0, cellWidth = 0, separation = 0, barDiameter = 0;
        float firstLevelHeight = 0, inputPosition = 0;
        int barrier = 0, reverseCellOrder = 0, bayCount = 0, startBay = 0, stockKind = 0, autoPalletGeneration = 0;
    } m_sheet;

    int m_nVirtualRackVersion = kVirtualRackVersion;
    std::vector<int> m_pLevelMax;
    std::vector<int> m_pZaikoMin;
    int m_nDepth = 6;
    int m_nDefaultLevelMax = 3;
};
