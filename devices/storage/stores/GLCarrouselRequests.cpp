// CGLCarrousel: cell operations as requests that turn a stratum and are served once the span
// stands at the arrow, and the points the carrousel gives to cranes, workers and stocks.
#include <cmath>

#include "core/ElementUtil.h"
#include "devices/storage/stores/GLCarrousel.h"
#include "devices/storage/GLEditLocationArrow.h"

namespace {
constexpr float kRadiansPerDegree = 3.14159265f / 180.0f;
} // namespace

// ---- Requests ------------------------------------------------------------------------------------

bool CGLCarrousel::RequestCell(int bay, int level, bool toOutput) {
    // Callers repeat this request until it returns true. A cell outside the rack is refused first,
    // before its bay and level are turned into a span and a stratum.
    if (CellIndex(1, bay, level) < 0) return false;
    const int span = GetSpanOfBay(GetLocalBay(bay));
    const int stratum = GetStratumOfLevel(level);
    CCarrouselStratumState* R = StateOf(stratum);
    if (!R) return false;
    // An idle stratum takes the request and starts turning, but the answer is still false, so even
    // a span already at the arrow is served on a later call. While a stratum is busy, requests for
    // its other spans change nothing and get false.
    if (R->m_nState == CCarrouselStratumState::kIdle) {
        R->m_nSpan = span;
        R->m_nStratum = stratum;
        R->m_nState = toOutput ? StartRotationToOutput(span, stratum) : StartRotationToInput(span, stratum);
        return false;
    }
    // Direction counts as well as span: a stratum standing at its output does not serve a store.
    // The bay itself is not compared, so any cell of the span that has arrived will do.
    const int ready = toOutput ? CCarrouselStratumState::kAtOutput : CCarrouselStratumState::kAtInput;
    return R->m_nState == ready && R->m_nSpan == span && R->m_nStratum == stratum;
}

void CGLCarrousel::ServedCell(int /*bay*/, int level) {
    // Only an idle stratum takes a new request, so a caller that was granted a cell must get here
    // or the stratum stays reserved.
    if (CCarrouselStratumState* R = StateOf(GetStratumOfLevel(level))) R->m_nState = CCarrouselStratumState::kIdle;
}

int CGLCarrousel::StoreLoad(CGLElement* load, int bay, int level, int* merged) {
    int unused = 0;
    // A caller that does not want the merge result may pass null; the rack still gets a valid
    // address.
    if (!merged) merged = &unused;
    // The parent's class is read next, so a load without a parent is refused here.
    if (!load || !load->GetParent()) return 0;
    // The initial stock is placed wherever the strata stand.
    if (IsKindOfClassNamed(load->GetParent(), "CGLStockPalletManager")) return CGLRack::StoreLoad(load, bay, level, merged);
    if (!RequestCell(bay, level, false)) return 0;
    const int done = CGLRack::StoreLoad(load, bay, level, merged);
    // After a failed store the stratum stays at the arrow, and the next try for this span needs no
    // new turn.
    if (done) ServedCell(bay, level);
    return done;
}

int CGLCarrousel::StoreLoadOrGenerate(CGLElement* load, int bay, int level, int kind) {
    if (!RequestCell(bay, level, false)) return 0;
    const int done = CGLRack::StoreLoadOrGenerate(load, bay, level, kind);
    if (done) ServedCell(bay, level);
    return done;
}

bool CGLCarrousel::IsLocationEnabled(int bay, int level) {
    // This question has effects: it can start a rotation, and a yes sets the stratum idle again.
    if (!RequestCell(bay, level, false)) return false;
    ServedCell(bay, level);
    return true;
}

CGLElement* CGLCarrousel::TakeLoad(int bay, int level) {
    // Null stands both for a stratum still on its way and for a cell that yielded nothing; in
    // either case the caller can ask again.
    if (!RequestCell(bay, level, true)) return nullptr;
    CGLElement* load = CGLRack::TakeLoad(bay, level);
    if (load) ServedCell(bay, level);
    return load;
}

CGLElement* CGLCarrousel::TakeProductFromCell(int bay, int level, const CString& code, const CString& unit,
                                              const CString& ticket, int count, int* taken) {
    *taken = 0;
    if (!RequestCell(bay, level, true)) return nullptr;
    CGLElement* carton = CGLRack::TakeProductFromCell(bay, level, code, unit, ticket, count, taken);
    if (carton) ServedCell(bay, level);
    return carton;
}

// ---- Points --------------------------------------------------------------------------------------

int CGLCarrousel::ArrowFloorPoint(CGLEditLocationArrow* arrow, float* x, float* z) {
    // Without an arrow the outputs are left untouched, so callers must check the result before
    // using them.
    if (!arrow) return 0;
    float y = 0.0f;
    LocalToWorld(arrow->GetX(), 0.0f, arrow->GetZ(), x, &y, z);
    return 1;
}

int CGLCarrousel::GetCellEntrancePoint(int /*face*/, int /*bay*/, float* x, float* z) {
    // Face and bay do not matter, because the cells come to the arrow; the floor point is that of
    // the first stratum's arrow.
    return ArrowFloorPoint(GetInArrow(1), x, z);
}

int CGLCarrousel::GetCellExitPoint(int /*face*/, int /*bay*/, float* x, float* z) {
    return ArrowFloorPoint(GetOutArrow(1), x, z);
}

int CGLCarrousel::GetLocationState(float /*x*/, float /*z*/, int face, int bay, float* outX, float* outZ) {
    return GetCellEntrancePoint(face, bay, outX, outZ);
}

int CGLCarrousel::PointStratum(int level) {
    // Levels outside the rack, such as 0, fall back to the first stratum.
    return level >= 1 && level <= GetLevelCount() ? GetStratumOfLevel(level) : 1;
}

int CGLCarrousel::PointAhead(CGLEditLocationArrow* arrow, int level, float* x, float* y, float* z) {
    if (!arrow) return 0;
    // Row within the stratum, from zero: level 5 with 3 levels per stratum lies in stratum 2 and
    // gives 5 - 3 - 1 = 1.
    const int D = level - (PointStratum(level) - 1) * m_nStratumLevelCount - 1;
    const float t = arrow->GetYRotation() * kRadiansPerDegree;
    const float bar = GetRackBarDiameter();
    // The point lies one arrow length ahead of the arrow. At 0 degrees that is along +x, at 90
    // degrees along -z, hence the minus sign before the sine.
    LocalToWorld(arrow->GetX() + arrow->GetLength() * std::cos(t),
                 bar + arrow->GetY() + float(D) * (GetCellHeight() + bar),
                 arrow->GetZ() - arrow->GetLength() * std::sin(t), x, y, z);
    return 1;
}

int CGLCarrousel::GetCellPointAtOutput(int /*face*/, int /*bay*/, int level, float* x, float* y, float* z) {
    return PointAhead(GetOutArrow(PointStratum(level)), level, x, y, z);
}

int CGLCarrousel::GetCellPointAtInput(int /*face*/, int /*bay*/, int level, float* x, float* y, float* z) {
    return PointAhead(GetInArrow(PointStratum(level)), level, x, y, z);
}

int CGLCarrousel::GetCellPositionForward(int face, int bay, int level, float* x, float* y, float* z) {
    return GetCellWorldPoint2(face, bay, level, 0, x, y, z);
}

int CGLCarrousel::GetCellWorldPoint2(int face, int bay, int level, int flag, float* x, float* y, float* z) {
    // A nonzero flag chooses the output side, zero the input side; GetCellPositionForward passes
    // zero.
    if (flag) return GetCellPointAtOutput(face, bay, level, x, y, z);
    return GetCellPointAtInput(face, bay, level, x, y, z);
}

int CGLCarrousel::ArrowPoint(CGLEditLocationArrow* arrow, float* x, float* y, float* z) {
    if (!arrow) return 0;
    // Gives the arrow's own position, without the row height and the length that PointAhead adds.
    LocalToWorld(arrow->GetX(), arrow->GetY(), arrow->GetZ(), x, y, z);
    return 1;
}

int CGLCarrousel::GetOutputPoint(int /*face*/, int /*bay*/, int level, float* x, float* y, float* z) {
    return ArrowPoint(GetOutArrow(PointStratum(level)), x, y, z);
}

int CGLCarrousel::GetInputPoint(int /*face*/, int /*bay*/, int level, float* x, float* y, float* z) {
    return ArrowPoint(GetInArrow(PointStratum(level)), x, y, z);
}
