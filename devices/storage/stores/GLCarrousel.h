#pragma once
// CGLCarrousel: a horizontal rotating store. It keeps the rack's cells (bank, bay, level, a list of
// loads per cell), but its bays ride in spans of SpanCellCount neighbouring bays around a closed
// loop, and its levels form strata of StratumLevelCount neighbouring levels that turn on their own.
// A cell is served only while its span stands at one of its stratum's two arrows: the in-arrow for
// storing, the out-arrow for taking. A request for a cell elsewhere starts the stratum turning and
// is refused; the caller asks again until the span has arrived.
//
// The loop in the carrousel's frame: x across its width W from 0 to W, z along it from 0 to the
// straight length + W, y up. Loop positions run from 0 to the loop length L: the first straight
// (x = cell width, z growing), the far turn, the second straight back, the near turn. The rack's
// span-width list holds the loop position of every span of every stratum, stratum by stratum.
#include <memory>
#include <vector>

#include "core/AccelMotion.h"
#include "core/doc/GeneralOperationRateCalc.h"
#include "devices/storage/stores/CarrouselBehaviour.h"
#include "devices/storage/stores/CarrouselStratumState.h"
#include "devices/storage/racks/GLRack.h"

class CGLEditLocationArrow;

class CGLCarrousel : public CGLRack {
    KX_DECLARE_SERIAL(CGLCarrousel)
public:
    static constexpr int kCarrouselVersion = 2;
    enum : int { kShortestWay = 0, kClockwise = 1, kAnticlockwise = 2 };

    CGLCarrousel();
    // Built in the stock (when given) with the stock's cell sizes, separation and bar diameter; the
    // cells, the loop, the spans and each stratum's arrows are laid out at once.
    CGLCarrousel(float x, float y, float z, CString name, int number, CKorvexDoc* document, CGLElement* stock);
    ~CGLCarrousel() override;

    // ---- Counts, spans and strata ------------------------------------------------------------
    int UpdateBayCount();
    int UpdateLevelCount();
    // Span of a local bay and stratum of a level, both from 1; nothing is range-checked.
    int GetSpanOfBay(int localBay);
    int GetStratumOfLevel(int level);
    int GetFirstBayNumber() { return GetStartBayNumber(); }
    int GetLastBayNumber() { return GetStartBayNumber() + GetBayCount() - 1; }

    int GetArrowVisible() { return m_bArrowVisible; }
    void SetArrowVisible(int on) { m_bArrowVisible = on; }
    float GetSpanPartition() { return m_fSpanPartition; }
    void SetSpanPartition(float v) { m_fSpanPartition = v; }
    float GetStratumPartition() { return m_fStratumPartition; }
    void SetStratumPartition(float v) { m_fStratumPartition = v; }
    int GetStratumCount() { return m_nStratumCount; }
    void SetStratumCount(int v) { m_nStratumCount = v; }
    int GetStratumLevelCount() { return m_nStratumLevelCount; }
    void SetStratumLevelCount(int v) { m_nStratumLevelCount = v; }
    int GetAutoArrow() { return m_bAutoArrow; }
    void SetAutoArrow(int on) { m_bAutoArrow = on; }
    float GetHAcceleration() { return m_fHAcceleration; }
    void SetHAcceleration(float v) { m_fHAcceleration = v; }
    int GetRotateDirection() { return m_nRotateDirection; }
    void SetRotateDirection(int v) { m_nRotateDirection = v; }
    int GetUseAcceleration() { return m_bUseAcceleration; }
    void SetUseAcceleration(int on) { m_bUseAcceleration = on; }
    float GetSlowLength() { return m_fSlowLength; }
    void SetSlowLength(float v) { m_fSlowLength = v; }
    float GetSlowTime() { return m_fSlowTime; }
    void SetSlowTime(float v) { m_fSlowTime = v; }
    // The carrousel's speed (along the loop, per second) and overall width.
    float GetRotationSpeed() { return GetSpeed(); }
    void SetRotationSpeed(float v) { SetSpeed(v); }
    float GetCarrouselWidth() { return GetWidth(); }
    void SetCarrouselWidth(float v) { SetWidth(v); }

    // ---- Loop ----------------------------------------------------------------------------------
    // The loop's straight length, half length, second turn start and length from the width, the
    // cells and the spans; the element's length is the straight length + W.
    void ComputeLoopGeometry();
    float GetStraightLength() const { return m_fStraightLength; }
    float GetHalfLoopLength() const { return m_fHalfLoopLength; }
    float GetSecondTurnStart() const { return m_fSecondTurnStart; }
    float GetLoopLength() const { return m_fLoopLength; }
    // The distance from one span to the next along the loop.
    float GetSpanPitch();
    // The loop position of a span (from 1) of a stratum (from 1); 0 outside the table.
    float GetSpanPosition(int span, int stratum);
    // Applies the transform that carries a span standing at loop position s into its place.
    void ApplySpanTransform(float s);
    // First layout: span j of every stratum at j x pitch, idle requests, fresh motions and arrows.
    void BuildStrata();
    // After a change of the counts: every stratum in the phase of stratum 1; strata added with
    // their arrows or removed with them. Answers the stratum count.
    int RebuildStrata();
    // Moves every span of the stratum along the loop by x (negative: backward), from span 1 with
    // the fixed pitch.
    void AdvanceStratum(float x, int stratum);
    // Plans a turn that brings the span to the stratum's in-arrow (answers 1 forward, 2 backward)
    // or out-arrow (4 or 5).
    int StartRotationToInput(int span, int stratum);
    int StartRotationToOutput(int span, int stratum);
    // Whether a span at c passes an arrow at a in a step of signed length g on a loop of length L.
    static bool PassesArrow(float c, float a, float g, float L);
    void AttachBehaviour();
    CCarrouselBehaviour* GetBehaviour() { return m_pBehaviour; }

    // ---- Requests and arrows -------------------------------------------------------------------
    int GetStratumState(int stratum);
    int GetStratumRequestSpan(int stratum);
    const CAccelMotion* GetStratumMotion(int stratum);
    int GetStratumTableSize() const { return int(m_aStratumStates.size()); }
    // The arrows of a stratum (from 1), or null.
    CGLEditLocationArrow* GetInArrow(int stratum);
    CGLEditLocationArrow* GetOutArrow(int stratum);
    int GetInArrowCount() const { return int(m_aInArrows.size()); }
    int GetOutArrowCount() const { return int(m_aOutArrows.size()); }
    const CGeneralOperationRateCalc& GetOperationRate() const { return m_operationRate; }
    CGeneralOperationRateCalc& GetOperationRate() { return m_operationRate; }

    // ---- Points --------------------------------------------------------------------------------
    // One arrow length ahead of the level's stratum's out-arrow (in-arrow), at the base of the
    // level; a level outside the carrousel uses stratum 1. Face and bay are not looked at.
    int GetCellPointAtOutput(int face, int bay, int level, float* x, float* y, float* z);
    int GetCellPointAtInput(int face, int bay, int level, float* x, float* y, float* z);
    // World position of the level's stratum's out-arrow (in-arrow).
    int GetOutputPoint(int face, int bay, int level, float* x, float* y, float* z);
    int GetInputPoint(int face, int bay, int level, float* x, float* y, float* z);

    // ---- Drawing and stepping ------------------------------------------------------------------
    void DrawContents(DrawingView* view, int pick, int mode, int drawLoads, int drawFrame);
    void StepRotation(float dt, int logFlag, CGLElement* source);

    // ---- Overrides -----------------------------------------------------------------------------
    int Init() override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    BOOL Reset() override;
    void Serialize(CArchive& ar) override;
    // An old record leaves the carrousel's end lamps as they are.
    bool ComputesEndLampsOfOldRecords() override { return false; }
    // Arrow tables that a model file gave another length than the strata are set right.
    void OnModelLoaded() override;
    // The carrousel places its arrows on the loop each time they are drawn.
    bool IsPalDepalDevice() override { return true; }
    CGLElement* ReleaseHeld(CGLElement* element) override;
    void SelectHeldObjects() override;
    // An arrow that leaves the document is forgotten.
    void RemoveReference(CGLElement* element) override;

    int StoreLoad(CGLElement* load, int bay, int level, int* merged) override;
    int StoreLoadOrGenerate(CGLElement* load, int bay, int level, int kind) override;
    using CGLRack::IsLocationEnabled;
    bool IsLocationEnabled(int bay, int level) override;
    CGLElement* TakeLoad(int bay, int level) override;
    CGLElement* TakeProductFromCell(int bay, int level, const CString& code, const CString& unit,
                                    const CString& ticket, int count, int* taken) override;
    // Picks up to *count pieces (in) through the carrousel's requests; *count is then what was taken.
    int GetCellProductQuantity(int bay, int level, const CString& code, const CString& unit, const CString& /*third*/,
                               int* count) override {
        return PickCellQuantity(bay, level, code, unit, count);
    }
    // The carrousel brings its cells to its arrows: a worker is sent to no point in front of a cell.
    int GetCellApproach(float /*x*/, float /*z*/, int /*face*/, int /*bay*/, CPtrList* /*route*/) override { return 0; }

    int GetCellEntrancePoint(int face, int bay, float* x, float* z) override;
    int GetCellExitPoint(int face, int bay, float* x, float* z) override;
    int GetLocationState(float x, float z, int face, int bay, float* outX, float* outZ) override;
    int GetCellPositionForward(int face, int bay, int level, float* x, float* y, float* z) override;
    // Flag non-zero: the point at the out-arrow, else at the in-arrow.
    int GetCellWorldPoint2(int face, int bay, int level, int flag, float* x, float* y, float* z) override;
    // A carrousel serves its loads only through its arrows: no stock points.
    using CGLRack::GetIOPoints;
    bool GetIOPoints(CObList& out) override { return false; }
    int GetInputPoints(CObList& out) override { return 0; }
    int GetOutputPoints(CObList& out) override { return 0; }
    bool HasInputPoint() override { return false; }
    bool HasOutputPoint() override { return false; }
    bool IsInGroup(const CString& name) override { return false; }

    int EditProperties() override;
    int ApplyProperties() override;
    void OnParametersLoaded() override;
    void SyncDefaultParameters(int write) override;
    void WriteDefaultParameters(CString section, CString path);
    void ReadDefaultParameters(CString section, CString path);
    void BuildGroupedParameterList(CPtrList* list) override;
    void GetContextMenu(DrawingView* view, int x, int y) override;

private:
    using RequestFn = int (CGLCarrousel::*)(int span, int stratum);
    void SetCarrouselDefaults();
    // Steps 1 to 6 of applying the sheet: counts at least 1, cells for changed counts, the loop and
    // the strata again.
    int ApplyCounts();
    void SyncDefaultKeys(const struct ProfileTarget& target);
    CCarrouselStratumState* StateOf(int stratum);
    CGLEditLocationArrow* ArrowOf(const std::vector<CGLEditLocationArrow*>& arrows, int stratum);
    // Plans a turn toward the arrow: 1/2 (or 4/5 with toOutput).
    int StartRotation(int span, int stratum, bool toOutput);
    // The request protocol of one cell operation: -1 when the serving operation may run now, else
    // the state stays as it is or a turn starts, and the caller answers not done.
    bool RequestCell(int bay, int level, bool toOutput);
    void ServedCell(int bay, int level);
    // A new stratum's record, motion and arrow pair.
    void AppendStratum(int stratum);
    // The stratum's arrows that are missing are made and placed on the loop.
    void MakeMissingArrows(int stratum);
    CGLEditLocationArrow* MakeArrow(const char* prefix, int state, int stratum, bool lifted);
    void DropArrow(CGLEditLocationArrow* arrow);
    // The stratum whose arrows give a level's points: stratum 1 for a level outside the carrousel.
    int PointStratum(int level);
    // World points of an arrow: on the floor below it, at it, and one arrow length ahead of it at
    // the base of the level; 0 without the arrow.
    int ArrowFloorPoint(CGLEditLocationArrow* arrow, float* x, float* z);
    int ArrowPoint(CGLEditLocationArrow* arrow, float* x, float* y, float* z);
    int PointAhead(CGLEditLocationArrow* arrow, int level, float* x, float* y, float* z);
    void DrawSpanFrame(int solid);
    void DrawPartitionPlate(int solid);
    void DrawBase(int solid);

    int m_nCarrouselVersion = kCarrouselVersion;
    int m_nStratumCount = 1;
    int m_nStratumLevelCount = 4;
    float m_fSpanPartition = 0.05f;
    float m_fStratumPartition = 0.1f;
    int m_nRotateDirection = kShortestWay;
    int m_bArrowVisible = 0;
    int m_bAutoArrow = 1;
    int m_bUseAcceleration = 1;
    float m_fHAcceleration = 0.4f;
    float m_fSlowLength = 0.05f;
    float m_fSlowTime = 1.0f;
    float m_fStraightLength = 0.0f;
    float m_fHalfLoopLength = 0.0f;
    float m_fSecondTurnStart = 0.0f;
    float m_fLoopLength = 0.0f;
    std::vector<std::unique_ptr<CCarrouselStratumState>> m_aStratumStates;
    std::vector<std::unique_ptr<CAccelMotion>> m_aStratumMotions;
    // Elements of the document (the carrousel's own while it has no document).
    std::vector<CGLEditLocationArrow*> m_aInArrows, m_aOutArrows;
    CGeneralOperationRateCalc m_operationRate;
    CCarrouselBehaviour m_behaviour;
    CCarrouselBehaviour* m_pBehaviour = nullptr;
};
