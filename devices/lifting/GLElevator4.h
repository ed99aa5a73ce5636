#pragma once
// CGLElevator4: a vertical reservoir. Many platforms (25 by default, at most 100) at a fixed pitch
// ride a chain round a tall loop with semicircular turns: up the rising side tilted, over the top
// and down level on the descending side, where one floor section stands per level (11 by default,
// at most 32; level 0 is the output level near the floor). A platform passing a level going down
// takes the load waiting in its section, or gives its load to the section its destination names.
// In arrival order a passing empty platform always takes a waiting load; in random order only
// about one passing in two (a draw of the run's generator), so that loads spread over the chain.
#include "devices/lifting/ChainElevator.h"

class CGLElevator4 : public CChainElevator {
    KX_DECLARE_SERIAL(CGLElevator4)
public:
    static constexpr const char* kTypeText = "Elevator4";
    static constexpr const char* kNamePrefix = "ELEVATOR_";
    static constexpr const char* kInstancePrefix = "ELEVATOR3_";
    static constexpr int kRecordVersion = 2;
    static constexpr int kMaxLevels = 32;
    static constexpr float kQuarterTurn = 1.570796335f;
    static constexpr float kHalfTurn = 3.14159267f;
    enum LoadingOrder { kArrivalOrder = 0, kRandomOrder = 1 };

    CGLElevator4();
    ~CGLElevator4() override;
    // A new reservoir at the origin without a document, named with the shared instance counter.
    CGLElement* CreateInstance() override;

    // ---- Element operations -------------------------------------------------------------------
    // AddIOSection adopts a floor section into the lowest level without one; GetEntrySpace is 1.0
    // towards the section of a level with an empty platform assigned, else 0;
    // DropDeletedReferences forgets the sections a damaged read deleted.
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
    void Copy(CGLElement* target) override;

    // ---- Operations of its own ----------------------------------------------------------------
    int SetLevelCount(int n);
    int GetLevelCount() { return m_nLevelCount; }
    void IgnoreLevelCount(int) {}
    // N; not below the highest loaded platform + 1 (logged when limited).
    void SetPlatformCount(int n);
    int GetLoadingOrder() { return m_nLoadingOrder; }
    void SetLoadingOrder(int v) { m_nLoadingOrder = v; }
    float GetPlatformSpace() { return m_fPlatformSpace; }
    void SetPlatformSpace(float v) { m_fPlatformSpace = v; }
    float GetOutputHeight() { return m_fOutputHeight; }
    void SetOutputHeight(float v) { m_fOutputHeight = v; }
    float GetFirstLevelHeight() { return m_fFirstLevelHeight; }
    void SetFirstLevelHeight(float v) { m_fFirstLevelHeight = v; }
    float GetTopClearance() { return m_fTopClearance; }
    float GetBottomHeight() { return m_fBottomHeight; }
    float GetDepth() { return m_fDepth; }
    void SetDepth(float v) { m_fDepth = v; }
    // Per platform: the number of levels at or below its loop height.
    void UpdatePlatformLevels();

    // ---- Geometry and state, for the tests and the drawing ------------------------------------
    float StraightLength() const { return m_fCraneHeight - m_fTopClearance - m_fBottomHeight; }
    float TurnLength() const { return m_fSupportSpace * kQuarterTurn; }
    float LoopLength() const { return 2.0f * StraightLength() + m_fSupportSpace * kHalfTurn; }
    float LevelHeight(int level) const {
        return level <= 0 ? m_fOutputHeight : m_fOutputHeight + m_fFirstLevelHeight + float(level - 1) * m_fPlatformSpace;
    }
    // The loop height of a platform at loop coordinate p.
    float LoopHeight(float p) const;
    CGLElement* GetSection(int level) const { return level >= 0 && level < kMaxLevels ? m_pSections[level] : nullptr; }
    int GetTransferPlatform(int level) const { return m_nTransferPlatform[level]; }
    int GetPlatformLevel(int k) const { return m_nPlatformLevel[size_t(k)]; }
    float GetTransferTimer() const { return m_fTransferTimer; }

private:
    void StepMoving(float dt);
    void StepTransferring(float dt);
    void CheckTransfer(int level, int k);
    void Assign(int level, int k);
    int LevelOf(const CGLElement* section) const;
    void WriteRecord(CArchive& ar);
    void ReadRecord(CArchive& ar);
    void DrawPlatform(int k, DrawingView* view, int showAll, int solid, int drawBody, int drawChildren);

    int m_nLoadingOrder = kArrivalOrder;
    int m_nLevelCount = 11;
    int m_nElevator4Reserved = 0;
    float m_fTopClearance = 0.5f;
    float m_fBottomHeight = 0.5f;
    float m_fPlatformSpace = 0.6f;
    float m_fOutputHeight = 0.2f;
    float m_fFirstLevelHeight = 0.65f;
    std::array<CGLElement*, kMaxLevels> m_pSections{};
    float m_fDepth = 0.0f;
    std::array<int, kMaxPlatforms> m_nPlatformLevel{};
    std::array<int, kMaxLevels> m_nTransferPlatform{};
    float m_fTransferTimer = 0.0f;
    int m_nElevator4Version = kRecordVersion;
};
