#pragma once
// CRackLocationMapper: turns a storage location (bank, bay, level) of a block of racks into
// coordinates and plans how a walking worker reaches it: cell centres, the centre of the lane
// beside a bank, the stand point in front of (or behind) a cell, the rack end where an aisle is
// entered, and a route of corner points from a worker's position to the stand point. It also turns
// a stored load to face the side it came from. A plain object owned by one stock; it holds no
// locations and no loads.
//
// Local frame of the block: x across the banks, y up, z along the bays; bank 1 begins at x = 0,
// bay 1 at z = 0, levels count upwards from the first level height. Along x: bank 1, an aisle,
// bank 2, a back gap, bank 3, an aisle, bank 4, a back gap, ... Odd banks face the aisle on their
// +x side, even banks on their -x side. Banks, bays and levels are 1-based and not range-checked:
// the formulas extend linearly.
//
// The base copies the block's geometry (SetGeometry) and converts through its owner's captured
// frame. A derived mapper that reads a live stock instead hands the base a MapperSource: the base's
// route operations then take the stock's dimensions and placement at the moment of the call.
#include "worker/motion/GotoAction.h"

class CGLElement;
class CKorvexDoc;
class CLocalMatrixCalculator;

// The dimensions one operation works with.
struct MapperBlock {
    float cellLength = 1.1f;        // bay pitch, along z
    float cellHeight = 1.1f;        // level pitch
    float cellWidth = 1.1f;         // bank depth, along x
    float rackSeparation = 2.2f;    // aisle width
    float firstLevelHeight = 0.275f;
    float rackBackSeparation = 0.0f;  // the back gap between two banks standing back to back
    int bankCount = 1;
    int bayCount = 12;
    int levelCount = 3;
    int wall1 = 0;  // closes the rack end before the first bay
    int wall2 = 0;  // closes the rack end after the last bay
    // Width of the lane behind a bank (the back gap of a fixed block; movable racks always walk
    // an aisle).
    float backLaneWidth = 0.0f;

    float RackLength() const { return float(bayCount) * cellLength; }
};

// Where a derived mapper's block comes from: its dimensions and its placement in the world, read
// when an operation runs.
class MapperSource {
public:
    virtual ~MapperSource() = default;
    // False when there is no block to read (the operation then gives no result).
    virtual bool ReadBlock(MapperBlock& block) = 0;
    // False for a bank that no part of the block holds.
    virtual bool HoldsBank(int bank) = 0;
    virtual void BlockToWorld(double x, double y, double z, float& outX, float& outY, float& outZ) = 0;
    virtual void WorldToBlock(double x, double y, double z, float& outX, float& outY, float& outZ) = 0;
};

class CRackLocationMapper {
public:
    using RouteList = CGotoAction::Route;

    CRackLocationMapper() = default;
    CRackLocationMapper(const CRackLocationMapper&) = delete;
    CRackLocationMapper& operator=(const CRackLocationMapper&) = delete;

    // The stand point of a worker serving the cell (level 1) in local x and z: in front of the cell
    // (back 0) or behind it (back 1), at most limit beyond half the lane from the rack face.
    virtual void GetAccessPoint(int bank, int bay, float* x, float* z, float limit, int back);
    // Moves a local point one step toward the bank's lane: to the nearest rack end, or along the
    // rack end into the lane. 1 when the point was moved; 0 once it stands in the lane or beyond an
    // outer face of the block.
    virtual int StepTowardLane(float* x, float* z, int bank, int unused, int back);
    // The z one cell length outside the rack end to enter by: the far end with wall 1, the near end
    // with wall 2, else the end nearer to z (the far end from half the rack length on).
    virtual float GetRackEndZ(float z);
    // Appends the world point of the local point (x, 0, z) to the route.
    virtual void AppendRoutePoint(float x, float z, RouteList& route);
    // The x of the middle of the aisle the bank faces (back 0) or of the back gap behind it (1).
    virtual float GetLaneCentreX(int bank, int back);
    // 1 when the element's position lies on the high-x side of the cell centre (high 1), or on
    // its low-x side (high 0), both including the centre.
    virtual int IsOnCellSide(int high, CGLElement* element, int bank, int bay, int level);
    // 1 when x lies on or beyond an outer face of the block next to the bank's lane [low, high].
    virtual int IsBeyondOuterFace(int bank, float x, float low, float high, int back);
    // 1 when the bank's front (back 0) or back face (1) is an outer face of the block.
    virtual int IsOuterFace(int bank, int back);
    // Banks of a block made of units: the bank becomes its number inside its unit. The base has no
    // units and answers the bank unchanged.
    virtual int ToUnitBank(int* bank, int unused1, int unused2);
    // The cell centre in the frame of the unit that holds it; the base: GetCellCentreLocal.
    virtual void GetUnitCellCentre(int bank, int bay, int level, float* x, float* y, float* z, CGLElement* unit);
    virtual void SetContext(CKorvexDoc* document, CLocalMatrixCalculator* frame);
    virtual void SetGeometry(int bankCount, int bayCount, int levelCount, float cellLength, float cellHeight,
                             float cellWidth, float rackSeparation, float rackBackSeparation, float firstLevelHeight);
    virtual void SetWallFlags(int wall1, int wall2);
    virtual ~CRackLocationMapper() = default;
    virtual float GetTotalWidth();
    // The local centre of a cell; unit only matters to a block made of units.
    virtual void GetCellCentreLocal(int bank, int bay, int level, float* x, float* y, float* z, CGLElement* unit);
    // Replaces the world point (x, z) by the point at the rack end nearest to it, straight in line
    // with the target across the banks, when the target lies within the block's width.
    virtual void GetRackEndWaypoint(float targetX, float targetZ, float* x, float* z);
    // The next world point for a worker at (x, z) on the way to the cell: the stand point when the
    // worker is already on or beyond the block's outer face of the lane, else the lane's entrance
    // at the nearest rack end.
    virtual void GetNextWaypoint(float x, float z, int bank, int bay, float* outX, float* outZ, int back);
    // Appends the world corner points from (x, z) to the cell's stand point; the stand point last.
    virtual void BuildRoute(float x, float z, int bank, int bay, RouteList& route, float limit, int back);
    virtual void GetBlockCentre(float* x, float* y, float* z);
    virtual void GetCellCentreWorld(int bank, int bay, int level, float* x, float* y, float* z);
    // Turn the element (a stored load) by 180 degrees about y when the reference (the load's
    // previous carrier) stands on the low, respectively high, side of its cell; without a
    // reference, by the parity of the load's bank.
    virtual void TurnIfOnLowSide(CGLElement* reference, CGLElement* element);
    virtual void TurnIfOnHighSide(CGLElement* reference, CGLElement* element);

    CKorvexDoc* GetDocument() const { return m_pDocument; }
    CLocalMatrixCalculator* GetFrame() const { return m_pFrame; }

protected:
    // The block the operations work with: the source's, or the mapper's own copy. False when the
    // source has no block.
    bool ReadBlock(MapperBlock& block);
    bool HoldsBank(int bank) { return !m_pSource || m_pSource->HoldsBank(bank); }
    // Conversions through the source's placement, else the captured frame (identity without one).
    void ToWorld(double x, double y, double z, float& outX, float& outY, float& outZ) {
        Convert(true, x, y, z, outX, outY, outZ);
    }
    void ToLocal(double x, double y, double z, float& outX, float& outY, float& outZ) {
        Convert(false, x, y, z, outX, outY, outZ);
    }
    // The stand point beside a cell centre (cx, cz): offset cell width / 2 + min(lane / 2, limit).
    static void StandBeside(float cx, float cz, float cellWidth, float laneWidth, float limit, int sign, float* x,
                            float* z);
    // The outer-face rules of IsOuterFace and IsBeyondOuterFace for a block of bankCount banks;
    // firstBank is the bank as the test for the block's first bank sees it.
    static int OuterFaceRule(int bank, int firstBank, int bankCount, int back);
    static int BeyondOuterFaceRule(int bank, int firstBank, int bankCount, float x, float low, float high, int back);
    // The rack-end rule of GetRackEndZ for a block.
    static float RackEndZ(const MapperBlock& block, float z);
    // Turns the element by 180 degrees about y when the reference stands on the given side of the
    // element's cell, or, without a reference, when turnWithout holds.
    void TurnBySide(int high, CGLElement* reference, CGLElement* element, bool turnWithout);

    MapperSource* m_pSource = nullptr;

private:
    void Convert(bool toWorld, double x, double y, double z, float& outX, float& outY, float& outZ);

    CLocalMatrixCalculator* m_pFrame = nullptr;  // the owner's, not owned
    CKorvexDoc* m_pDocument = nullptr;           // the owner's, not owned
    MapperBlock m_block;
};
