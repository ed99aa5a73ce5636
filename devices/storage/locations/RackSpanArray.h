#pragma once
// CRackSpanArray: storage lanes whose bay axis is divided into spans of equal length; a span holds
// as many loads as fit by their length (CRackSpan). Free locations are found by one of five search
// modes; the owner tells which levels the delivering device can serve and where its entry points
// stand on each level.
#include <memory>
#include <vector>

#include "devices/storage/locations/RackLocationArray.h"
#include "fw/Array.h"
#include "fw/List.h"

class CRackSpan;
class CSpanCapacityRule;

class CRackSpanArray : public CRackLocationArray {
    KX_DECLARE_DYNAMIC(CRackSpanArray)
public:
    // The search modes (the owner's input logic): scan orders, random, minimum distance.
    enum SearchMode { kBayLevelBank = 0, kLevelBayBank = 1, kBankLevelBay = 2, kRandom = 3, kMinimumDistance = 4 };

    CRackSpanArray(CGLElement* owner, int bankCount, int spanCount, int levelCount, int cellsPerSpan,
                   float startPosition, float spanLength, CSpanCapacityRule* rule);
    ~CRackSpanArray() override;
    CRackSpanArray(const CRackSpanArray&) = delete;
    CRackSpanArray& operator=(const CRackSpanArray&) = delete;

    // FindNearestFreeLocation is not supported (0); SetSearchOrder stores 2, 1, 0 whatever is
    // passed: the searches go by the search mode.
    int FindNearestFreeLocation(CGLElement* load, int& bank, int& bay, int& level) override;
    int FindFreeLocation(CGLElement* load, int& bank, int& bay, int& level) override;
    void SetSearchOrder(int outer, int middle, int inner) override;
    int RemoveLoad(CGLElement* load) override;
    float GetBayPosition(int bank, int bay, int level) override;
    CGLElement* GetLoadAt(int bank, int bay, int level) override;
    int ResolveLocation(CGLElement* load, int& bank, int& bay, int& level) override;
    float GetLoadPosition(CGLElement* load, int bank, int bay, int level) override;
    int StoreLoad(CGLElement* load) override;
    float GetOccupancyPercent() override;
    void Clear() override;
    void StoreLoads(CObList* loads) override;
    void ReserveLocation(int bank, int bay, int level) override;
    void ReleaseLocation(int bank, int bay, int level) override;
    void RandomizeCursor() override {}
    void AdvanceCursor(int, int, int) override {}

    // Enables or disables the span on every level; a disabled span is emptied.
    void SetColumnEnabled(int bank, int spanIndex, int enabled);
    // One empty reference list per level.
    void ResetReferencePositions();
    // Appends an entry point's position to the level's list (ignored for a level without one).
    void AddReferencePosition(int level, float position);
    // Searches skip a level whose flag is 0 (all are 0 after construction).
    void SetLevelEnabled(int level, int enabled);
    int IsLevelEnabled(int level) const;
    int GetSearchMode() const { return m_nSearchMode; }
    void SetSearchMode(int mode) { m_nSearchMode = mode; }
    void GetSearchOrder(int& outer, int& middle, int& inner) const;

    // The span of a bank, span index and level, or null.
    CRackSpan* GetSpan(int bank, int spanIndex, int level);
    // The span index of a bay: (bay - 1) / cells per span + 1; 1 without cells.
    int GetSpanIndex(int bay) const;

private:
    void BuildSpans();
    CRackSpan* GetSpanOfBay(int bank, int bay, int level) { return GetSpan(bank, GetSpanIndex(bay), level); }
    bool IsInRange(int bank, int bay, int level) const;
    bool IsSearchLevel(int level) const { return IsLevelEnabled(level) != 0; }
    int FindByScan(CGLElement* load, int& bank, int& bay, int& level);
    int FindRandom(CGLElement* load, int& bank, int& bay, int& level);
    int FindNearestToReference(CGLElement* load, int& bank, int& bay, int& level);

    CSpanCapacityRule* m_pCapacityRule;
    CGLElement* m_pOwner;
    int m_nBankCount;
    int m_nSpanCount;
    int m_nLevelCount;
    int m_nCellsPerSpan;
    float m_fStartPosition;
    float m_fSpanLength;
    int m_nSearchMode = kBayLevelBank;
    int m_nSearchOrder[3] = {2, 1, 0};
    std::vector<std::unique_ptr<CRackSpan>> m_Spans;
    CByteArray m_LevelEnabled;
    std::vector<std::unique_ptr<CListT<float>>> m_ReferencePositions;
};
