/*
 * Turns rack cells into points and plans walking routes to them. The route and waypoint functions
 * read the block, bring the world position into the local frame, work there with the cell and lane
 * formulas, and convert the result back. Dimensions and placement come from the source if one is
 * set, otherwise from m_block and the captured frame. The cell, lane and outer-face formulas read
 * m_block directly, so a mapper with a source must override them to have the source's dimensions
 * used there too.
 */
#include "devices/storage/locations/RackLocationMapper.h"

#include <algorithm>
#include <cmath>

#include "core/GLElement.h"
#include "core/GeometryUtil.h"
#include "core/LocalMatrixCalculator.h"

namespace {
// A route is a handful of corners; a block whose numbers are not finite never reaches its lane.
constexpr int kMaxLaneSteps = 8;
}  // namespace

// ---- Block and frame -------------------------------------------------------------------------------

bool CRackLocationMapper::ReadBlock(MapperBlock& block) {
    // A source that answers false makes the callers give up before they write their out-values, so
    // a caller's variables keep what they held.
    if (m_pSource) return m_pSource->ReadBlock(block);
    block = m_block;
    return true;
}

void CRackLocationMapper::Convert(bool toWorld, double x, double y, double z, float& outX, float& outY,
                                  float& outZ) {
    // The source takes precedence over the frame even when both are set. With neither, local and
    // world coordinates are the same.
    if (m_pSource && toWorld)
        m_pSource->BlockToWorld(x, y, z, outX, outY, outZ);
    else if (m_pSource)
        m_pSource->WorldToBlock(x, y, z, outX, outY, outZ);
    else if (m_pFrame && toWorld)
        m_pFrame->LocalToWorldF(x, y, z, outX, outY, outZ);
    else if (m_pFrame)
        m_pFrame->WorldToLocalF(x, y, z, outX, outY, outZ);
    else
        outX = float(x), outY = float(y), outZ = float(z);
}

void CRackLocationMapper::SetContext(CKorvexDoc* document, CLocalMatrixCalculator* frame) {
    m_pDocument = document;
    m_pFrame = frame;
}

void CRackLocationMapper::SetGeometry(int bankCount, int bayCount, int levelCount, float cellLength,
                                      float cellHeight, float cellWidth, float rackSeparation,
                                      float rackBackSeparation, float firstLevelHeight) {
    m_block.bankCount = bankCount;
    m_block.bayCount = bayCount;
    m_block.levelCount = levelCount;
    m_block.cellLength = cellLength;
    m_block.cellHeight = cellHeight;
    m_block.cellWidth = cellWidth;
    m_block.rackSeparation = rackSeparation;
    m_block.rackBackSeparation = rackBackSeparation;
    m_block.firstLevelHeight = firstLevelHeight;
    // The lane behind a bank is as wide as the back gap here. GetLaneCentreX places its centre by
    // the gap while the route functions take its width from backLaneWidth, so the two must agree
    // for the lane to lie inside the gap. The wall flags are left alone, so SetWallFlags may come
    // before or after this call.
    m_block.backLaneWidth = rackBackSeparation;
}

void CRackLocationMapper::SetWallFlags(int wall1, int wall2) {
    m_block.wall1 = wall1;
    m_block.wall2 = wall2;
}

// ---- Cells and lanes ---------------------------------------------------------------------------------

float CRackLocationMapper::GetTotalWidth() {
    const MapperBlock& b = m_block;
    const int n = b.bankCount;
    // For n banks there are n / 2 aisles and (n - 1) / 2 back gaps, both rounded down. With cell
    // width 1, aisle 2 and gap 0.5, four banks give 0.5 + 4 + 4 = 8.5 and three banks give 0.5 + 2
    // + 3 = 5.5.
    return float((n - 1) / 2) * b.rackBackSeparation + float(n / 2) * b.rackSeparation + float(n) * b.cellWidth;
}

// x and z are at the middle of the cell, but y is the level's base height, without half a cell
// height added. With cell width 1, aisle 2 and gap 0.5, bank 3 has one gap, one aisle and two
// banks before it: x = 0.5 + 2 + 2 + 0.5 = 5.
void CRackLocationMapper::GetCellCentreLocal(int bank, int bay, int level, float* x, float* y, float* z,
                                             CGLElement*) {
    const MapperBlock& b = m_block;
    *x = float((bank - 1) / 2) * b.rackBackSeparation + float(bank / 2) * b.rackSeparation +
         float(bank - 1) * b.cellWidth + b.cellWidth / 2.0f;
    *y = float(level - 1) * b.cellHeight + b.firstLevelHeight;
    *z = float(bay - 1) * b.cellLength + b.cellLength / 2.0f;
}

void CRackLocationMapper::GetUnitCellCentre(int bank, int bay, int level, float* x, float* y, float* z,
                                            CGLElement* unit) {
    GetCellCentreLocal(bank, bay, level, x, y, z, unit);
}

int CRackLocationMapper::ToUnitBank(int* bank, int, int) { return *bank; }

float CRackLocationMapper::GetLaneCentreX(int bank, int back) {
    const MapperBlock& b = m_block;
    const float d = b.cellWidth, a = b.rackSeparation, g = b.rackBackSeparation;
    // The pattern repeats every two banks, with a period of 2d + g + a. With d = 1, a = 2 and g =
    // 0.5, banks 3 and 4 share the aisle centre 1 + 4.5 + 1 = 6.5.
    if (back == 0) return d + (2.0f * d + g + a) * float((bank - 1) / 2) + a / 2.0f;
    // Banks 2 and 3 share the gap centre 4.5 - 0.25 = 4.25. For bank 1 the result is -0.25, just
    // outside the block.
    return (g + 2.0f * d + a) * float(bank / 2) - g / 2.0f;
}

// A front is an outer face only for a last bank with an odd number, since no bank stands across
// the aisle from it. Backs are outer at the first bank and at a last bank with an even number.
int CRackLocationMapper::OuterFaceRule(int bank, int firstBank, int bankCount, int back) {
    if (back == 0) return bank == bankCount && bank % 2 != 0;
    return firstBank == 1 || (bank == bankCount && bank % 2 == 0);
}

int CRackLocationMapper::BeyondOuterFaceRule(int bank, int firstBank, int bankCount, float x, float low, float high,
                                             int back) {
    if (back == 0) return bank == bankCount && bank % 2 != 0 && x >= low;
    // Bank 1 has its outer back on the low-x side, so x counts as beyond up to the lane's high
    // edge; the last even bank has it on the high-x side, from the low edge on. Points within the
    // lane itself are therefore included.
    return (firstBank == 1 && x <= high) || (bank == bankCount && bank % 2 == 0 && x >= low);
}

int CRackLocationMapper::IsOuterFace(int bank, int back) { return OuterFaceRule(bank, bank, m_block.bankCount, back); }

int CRackLocationMapper::IsBeyondOuterFace(int bank, float x, float low, float high, int back) {
    return BeyondOuterFaceRule(bank, bank, m_block.bankCount, x, low, high, back);
}

// Wall 1 wins when both flags are set. Without walls and with 10 bays of length 1, z = 4 gives -1
// and z = 5, exactly half way, gives 11.
float CRackLocationMapper::RackEndZ(const MapperBlock& block, float z) {
    const float t = block.RackLength(), l = block.cellLength;
    if (block.wall1) return t + l;
    if (block.wall2) return -l;
    return z >= t / 2.0f ? t + l : -l;
}

float CRackLocationMapper::GetRackEndZ(float z) {
    MapperBlock b;
    if (!ReadBlock(b)) return 0.0f;
    return RackEndZ(b, z);
}

void CRackLocationMapper::StandBeside(float cx, float cz, float cellWidth, float laneWidth, float limit, int sign,
                                      float* x, float* z) {
    const float offset = cellWidth / 2.0f + std::min(laneWidth / 2.0f, limit);
    *x = cx + float(sign) * offset;
    *z = cz;
}

void CRackLocationMapper::GetAccessPoint(int bank, int bay, float* x, float* z, float limit, int back) {
    const MapperBlock& b = m_block;
    float lane = back ? b.rackBackSeparation : b.rackSeparation;
    // There is no opposite rack at an outer face, so the lane counts as at least one cell width. A
    // back gap of 0 would otherwise put the stand point right on the rack face.
    if (IsOuterFace(bank, back) && b.cellWidth > lane) lane = b.cellWidth;
    const bool odd = bank % 2 != 0;
    // The aisle lies on the +x side of odd banks and the -x side of even ones; serving from behind
    // swaps the sides.
    const int sign = (back == 0) == odd ? 1 : -1;
    float cx = 0.0f, cy = 0.0f, cz = 0.0f;
    GetCellCentreLocal(bank, bay, 1, &cx, &cy, &cz, nullptr);
    StandBeside(cx, cz, b.cellWidth, lane, limit, sign, x, z);
}

// ---- Routes ------------------------------------------------------------------------------------------

int CRackLocationMapper::StepTowardLane(float* x, float* z, int bank, int, int back) {
    MapperBlock b;
    if (!ReadBlock(b) || !HoldsBank(bank)) return 0;
    const float width = back ? b.backLaneWidth : b.rackSeparation;
    const float centre = GetLaneCentreX(bank, back);
    const float low = centre - width / 2.0f, high = centre + width / 2.0f;
    // Must be tested before the moves: a worker beyond an outer face can walk straight to the
    // stand point and needs no detour round a rack end.
    if (IsBeyondOuterFace(bank, *x, low, high, back)) return 0;
    if (*x >= low && *x <= high) return 0;
    // Crossing in x is allowed only outside the rack length, where no bank is in the way.
    if (*z <= 0.0f || *z >= b.RackLength()) {
        *x = centre;
        *z = GetRackEndZ(*z);
        return 1;
    }
    *z = GetRackEndZ(*z);
    return 1;
}

void CRackLocationMapper::AppendRoutePoint(float x, float z, RouteList& route) {
    float wx = 0.0f, wy = 0.0f, wz = 0.0f;
    ToWorld(x, 0.0, z, wx, wy, wz);
    route.push_back({double(wx), double(wz)});
}

void CRackLocationMapper::BuildRoute(float x, float z, int bank, int bay, RouteList& route, float limit, int back) {
    MapperBlock b;
    if (!ReadBlock(b) || !HoldsBank(bank)) return;
    float lx = 0.0f, ly = 0.0f, lz = 0.0f;
    ToLocal(x, 0.0, z, lx, ly, lz);
    for (int step = 0; step < kMaxLaneSteps && StepTowardLane(&lx, &lz, bank, 0, back); ++step)
        AppendRoutePoint(lx, lz, route);
    float sx = 0.0f, sz = 0.0f;
    // The sign of limit is dropped, since a negative value would pull the stand point toward the
    // cell.
    GetAccessPoint(bank, bay, &sx, &sz, std::fabs(limit), back);
    AppendRoutePoint(sx, sz, route);
}

void CRackLocationMapper::GetNextWaypoint(float x, float z, int bank, int bay, float* outX, float* outZ, int back) {
    MapperBlock b;
    if (!ReadBlock(b) || !HoldsBank(bank)) return;
    float lx = 0.0f, ly = 0.0f, lz = 0.0f;
    ToLocal(x, 0.0, z, lx, ly, lz);
    const float width = back ? b.backLaneWidth : b.rackSeparation;
    const float centre = GetLaneCentreX(bank, back);
    float px = 0.0f, pz = 0.0f;
    // Only the outer-face case leads straight to the cell. A worker inside an inner lane is still
    // given the lane entrance, unlike in BuildRoute, where StepTowardLane stops there.
    if (IsBeyondOuterFace(bank, lx, centre - width / 2.0f, centre + width / 2.0f, back)) {
        GetAccessPoint(bank, bay, &px, &pz, b.cellWidth, back);
    } else {
        px = centre;
        pz = GetRackEndZ(lz);
    }
    float wy = 0.0f;
    ToWorld(px, 0.0, pz, *outX, wy, *outZ);
}

void CRackLocationMapper::GetRackEndWaypoint(float targetX, float targetZ, float* x, float* z) {
    MapperBlock b;
    if (!ReadBlock(b)) return;
    float tx = 0.0f, ty = 0.0f, tz = 0.0f, px = 0.0f, py = 0.0f, pz = 0.0f;
    ToLocal(targetX, 0.0, targetZ, tx, ty, tz);
    // x and z are both input and output, so they are converted here before the result overwrites
    // them.
    ToLocal(*x, 0.0, *z, px, py, pz);
    // A target outside the block's width, or exactly on its edge, needs no way round the racks and
    // becomes the waypoint itself.
    if (tx > 0.0f && tx < GetTotalWidth()) {
        float wy = 0.0f;
        ToWorld(tx, 0.0, GetRackEndZ(pz), *x, wy, *z);
    } else {
        *x = targetX;
        *z = targetZ;
    }
}

// ---- World points ------------------------------------------------------------------------------------

void CRackLocationMapper::GetBlockCentre(float* x, float* y, float* z) {
    MapperBlock b;
    if (!ReadBlock(b)) return;
    ToWorld(GetTotalWidth() / 2.0f, 0.0, b.RackLength() / 2.0f, *x, *y, *z);
}

void CRackLocationMapper::GetCellCentreWorld(int bank, int bay, int level, float* x, float* y, float* z) {
    MapperBlock b;
    if (!ReadBlock(b) || !HoldsBank(bank)) return;
    float lx = 0.0f, ly = 0.0f, lz = 0.0f;
    GetCellCentreLocal(bank, bay, level, &lx, &ly, &lz, nullptr);
    ToWorld(lx, ly, lz, *x, *y, *z);
}

int CRackLocationMapper::IsOnCellSide(int high, CGLElement* element, int bank, int bay, int level) {
    MapperBlock b;
    if (!element || !ReadBlock(b) || !HoldsBank(bank)) return 0;
    float lx = 0.0f, ly = 0.0f, lz = 0.0f;
    ToLocal(element->GetX(), element->GetY(), element->GetZ(), lx, ly, lz);
    float cx = 0.0f, cy = 0.0f, cz = 0.0f;
    GetCellCentreLocal(bank, bay, level, &cx, &cy, &cz, nullptr);
    // A position exactly on the cell centre counts for both sides.
    return high ? lx >= cx : lx <= cx;
}

// ---- Turning stored loads ----------------------------------------------------------------------------

void CRackLocationMapper::TurnBySide(int high, CGLElement* reference, CGLElement* element, bool turnWithout) {
    if (!element) return;
    // The cell is found from the element's own bank, bay and level, so these must be set before
    // the turn. For a bank that is not held, IsOnCellSide answers 0 and nothing turns.
    const bool turn = reference ? IsOnCellSide(high, reference, element->GetBank(), element->GetBay(),
                                               element->GetLevel()) != 0
                                : turnWithout;
    if (turn) element->SetYRotation(NormalizeAngle180(element->GetYRotation() + 180.0f));
}

void CRackLocationMapper::TurnIfOnLowSide(CGLElement* reference, CGLElement* element) {
    // The argument is evaluated before TurnBySide tests the element for null, so the test is
    // needed here as well.
    TurnBySide(0, reference, element, element && element->GetBank() % 2 == 0);
}

void CRackLocationMapper::TurnIfOnHighSide(CGLElement* reference, CGLElement* element) {
    TurnBySide(1, reference, element, element && element->GetBank() % 2 != 0);
}
