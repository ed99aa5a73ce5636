// CGLCarrousel: construction, counts, the loop and the spans on it, the turning of the strata, the
// arrows and their place on the loop, utilisation and the model-file record.
#include "devices/storage/stores/GLCarrousel.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/ElementRoutines.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "devices/loads/RecordLayout.h"
#include "devices/storage/GLEditLocationArrow.h"
#include "devices/storage/stocks/GLStock.h"
#include "fw/ArchiveReads.h"
#include "fw/ui/UiHost.h"
#include "text/LogText.h"

KX_IMPLEMENT_SERIAL(CGLCarrousel, CGLRack, VERSIONABLE_SCHEMA | 1)

namespace {
constexpr float kPi = 3.14159265f;
// glRotatef takes degrees, while the angles on the turns are computed in radians.
constexpr float kDegreesPerRadian = 180.0f / kPi;
// The event type of utilisation lines ("OPERATION_RATE,").
constexpr int kOperationRateEvent = 29;

// An arctangent of num / den where a zero den gives the limit of the quotient (an arrow standing
// exactly on the turn's centre gives 0).
float ArctanOfQuotient(float num, float den) {
    if (den == 0.0f) return num > 0.0f ? kPi / 2.0f : num < 0.0f ? -kPi / 2.0f : 0.0f;
    return std::atan(num / den);
}

// a reduced into [0, L).
float ReducedIntoLoop(float a, float L) {
    // fmod by 0 would give NaN, so with a loop that has no length yet a is handed back unchanged.
    if (L <= 0.0f) return a;
    // fmod keeps the sign of a, hence the correction below: with L = 25, 53 becomes 3, and -3
    // stays -3 and is lifted to 22.
    float r = std::fmod(a, L);
    if (r < 0.0f) r += L;
    return r;
}
} // namespace

// Leaves the loop lengths at 0 and the strata and arrow tables empty; Serialize fills them when a
// model is read.
CGLCarrousel::CGLCarrousel() {
    CGLCarrousel::Init();
    AttachBehaviour();
}

// The order matters. Init sets the defaults that the stock's sizes then replace, the loop is
// computed from those sizes, and BuildStrata comes after it because placing an arrow needs the
// loop lengths. The document must be set by then too, as MakeArrow takes the arrow's name and
// number from it and adds the arrow to it.
CGLCarrousel::CGLCarrousel(float x, float y, float z, CString name, int number, CKorvexDoc* document,
                           CGLElement* stock) {
    CGLCarrousel::Init();
    SetElementNumberOnly(number);
    SetDeviceNameEx(name, FALSE);
    SetPosition(x, y, z);
    SetDocument(document);
    if (stock) {
        SetParent(stock);
        if (auto* owner = DynamicDownCast<CGLStock>(stock)) {
            SetCellLength(owner->GetRackCellLength());
            SetCellHeight(owner->GetRackCellHeight());
            SetCellWidth(owner->GetRackCellWidth());
            SetRackSeparation(owner->GetRackSeparation());
            SetRackBarDiameter(owner->GetRackBarDiameter());
        }
    }
    BuildCells();
    ComputeLoopGeometry();
    BuildStrata();
    AttachBehaviour();
}

CGLCarrousel::~CGLCarrousel() {
    m_aStratumStates.clear();
    m_aStratumMotions.clear();
    const bool closing = m_pDocument && m_pDocument->IsClosing();
    // The tables are emptied before an arrow is dropped, so that a RemoveReference arriving
    // meanwhile finds no entry; the copy keeps the pointers for the loop below.
    std::vector<CGLEditLocationArrow*> arrows = m_aInArrows;
    arrows.insert(arrows.end(), m_aOutArrows.begin(), m_aOutArrows.end());
    m_aInArrows.clear();
    m_aOutArrows.clear();
    // A closing document deletes every element itself.
    if (!closing)
        for (CGLEditLocationArrow* arrow : arrows) DropArrow(arrow);
}

int CGLCarrousel::Init() {
    CGLElement::Init();
    InitDefaults();
    SetCarrouselDefaults();
    UpdateBayCount();
    UpdateLevelCount();
    // With Ctrl held the built-in defaults stay. Otherwise the stored defaults are applied over
    // them, and as these can change the span and stratum counts, the bay and level counts are
    // worked out a second time.
    if (!GetUiHost().IsCtrlHeld()) {
        SyncDefaultParameters(0);
        UpdateBayCount();
        UpdateLevelCount();
    }
    // The cells follow the carrousel's counts (a model file brings its own).
    BuildCells();
    return 1;
}

// Init derives the bay and level counts from these values: 20 spans of 1 bay give 20 bays, and 1
// stratum of 4 levels gives 4 levels.
void CGLCarrousel::SetCarrouselDefaults() {
    SetSpeed(0.5f);
    SetWidth(4.0f);
    SetRack1stLevelHeight(0.05f);
    SetSpanCount(20);
    SetSpanCellCount(1);
    m_nStratumCount = 1;
    m_nStratumLevelCount = 4;
    m_fSpanPartition = 0.05f;
    m_fStratumPartition = 0.1f;
    SetColor1(0.2f, 0.4f, 0.8f);
    SetColor2(0.5f, 0.5f, 0.5f);
    SetColor3(0.8f, 0.8f, 0.6f);
    m_nRotateDirection = kShortestWay;
    m_bArrowVisible = 0;
    m_bAutoArrow = 1;
    m_bUseAcceleration = 1;
    m_fHAcceleration = 0.4f;
    m_fSlowLength = 0.05f;
    m_fSlowTime = 1.0f;
    m_nCarrouselVersion = kCarrouselVersion;
    SetLocationMasterValue1(1);  // the location type of its location-master lines
}

// The default strategy is a member of the carrousel, so m_pBehaviour owns nothing and must not be
// deleted.
void CGLCarrousel::AttachBehaviour() {
    m_behaviour.Bind(this);
    m_pBehaviour = &m_behaviour;
}

// ---- Counts --------------------------------------------------------------------------------------

int CGLCarrousel::UpdateBayCount() {
    // Must follow each change of the span count or the bays per span, since ComputeLoopGeometry
    // multiplies the cell length by the bay count and the loop would no longer equal spans x
    // pitch.
    SetBayCount(GetSpanCount() * GetSpanCellCount());
    return GetBayCount();
}

int CGLCarrousel::UpdateLevelCount() {
    SetLevelCount(m_nStratumCount * m_nStratumLevelCount);
    return GetLevelCount();
}

// A count below 1 (a settings file's) divides as 1.
int CGLCarrousel::GetSpanOfBay(int localBay) { return (localBay - 1) / std::max(GetSpanCellCount(), 1) + 1; }

// With 4 levels per stratum, levels 1 to 4 give stratum 1, and level 5 gives (5 - 1) / 4 + 1 = 2.
int CGLCarrousel::GetStratumOfLevel(int level) { return (level - 1) / std::max(m_nStratumLevelCount, 1) + 1; }

// ---- Loop ----------------------------------------------------------------------------------------

float CGLCarrousel::GetSpanPitch() {
    const int k = GetSpanCellCount();
    // A span of k cells has k + 1 bars, and the partition gap follows it. One cell of 1.0 with
    // bars of 0.1 and a gap of 0.05 gives 0.2 + 1.0 + 0.05 = 1.25.
    return float(k + 1) * GetRackBarDiameter() + float(k) * GetCellLength() + m_fSpanPartition;
}

// The spans fix the loop length L, and the two half turns of radius W / 2 - cell width use up c of
// it; the remainder is shared by the two straights. For 20 spans of pitch 1.25, W = 4 and cell
// width 1: L = 25, c = 6.283, e = 9.358, half loop 12.5, second turn from 21.858, element length
// 13.358. Run it again after a change of width, cell size or counts, before anything that places
// spans or arrows.
void CGLCarrousel::ComputeLoopGeometry() {
    const float W = GetWidth(), cw = GetCellWidth(), cl = GetCellLength(), bar = GetRackBarDiameter();
    const int k = GetSpanCellCount();
    const float c = kPi * (W - 2.0f * cw);
    const float L = (float(k + 1) * bar + m_fSpanPartition) * float(GetSpanCount()) + float(GetBayCount()) * cl;
    const float e = (L - c) / 2.0f;
    SetLength(e + W);
    m_fStraightLength = e;
    m_fHalfLoopLength = L / 2.0f;
    m_fSecondTurnStart = L - c / 2.0f;
    m_fLoopLength = L;
}

float CGLCarrousel::GetSpanPosition(int span, int stratum) {
    // The table runs stratum by stratum: with 20 spans, span 3 of stratum 2 is at index 20 + 2 =
    // 22.
    const int index = (stratum - 1) * GetSpanCount() + (span - 1);
    const CFloatArray& positions = GetSpanWidths();
    // The 0 is no error mark, as it is also a regular position at the start of the first straight.
    if (span < 1 || stratum < 1 || index >= positions.GetSize()) return 0.0f;
    return positions[index];
}

// Four ranges of s choose the piece of loop: first straight, far turn, second straight, near turn.
// Reversed cell order mirrors the path in x, so the first straight lies at W - cw instead of cw
// and the turns run the other way round. The calls multiply onto the current GL matrix, so the
// caller has to save and restore it.
void CGLCarrousel::ApplySpanTransform(float s) {
    const float W = GetWidth(), cw = GetCellWidth(), e = m_fStraightLength, L = m_fLoopLength;
    const float r = W / 2.0f - cw;
    const bool reversed = GetReverseCellOrder() != 0;
    if (s >= 0.0f && s < e) {
        if (!reversed) {
            glTranslatef(cw, 0.0f, s + W / 2.0f);
            glRotatef(180.0f, 0.0f, 1.0f, 0.0f);
        } else {
            glTranslatef(W - cw, 0.0f, s + W / 2.0f);
        }
    } else if (s >= e && s < m_fHalfLoopLength) {
        // Arc length over radius gives the angle. GL applies the last call to the points first, so
        // the span is turned to face its side, moved out to the radius, swung by a and finally
        // carried to the turn's centre.
        const float a = (s - e) / r * kDegreesPerRadian;
        glTranslatef(W / 2.0f, 0.0f, e + W / 2.0f);
        if (!reversed) {
            glRotatef(a, 0.0f, 1.0f, 0.0f);
            glTranslatef(cw - W / 2.0f, 0.0f, 0.0f);
            glRotatef(180.0f, 0.0f, 1.0f, 0.0f);
        } else {
            glRotatef(-a, 0.0f, 1.0f, 0.0f);
            glTranslatef(W / 2.0f - cw, 0.0f, 0.0f);
        }
    } else if (s >= m_fHalfLoopLength && s < m_fSecondTurnStart) {
        if (!reversed) {
            // z falls as s grows: e + W / 2 at the half loop, W / 2 at the start of the second
            // turn, so both ends meet the turns without a jump.
            glTranslatef(W - cw, 0.0f, L / 2.0f + e + W / 2.0f - s);
        } else {
            glTranslatef(cw, 0.0f, L / 2.0f + e + W / 2.0f - s);
            glRotatef(180.0f, 0.0f, 1.0f, 0.0f);
        }
    } else {
        const float a = (s - m_fSecondTurnStart) / r * kDegreesPerRadian;
        glTranslatef(W / 2.0f, 0.0f, W / 2.0f);
        if (!reversed) {
            glRotatef(a, 0.0f, 1.0f, 0.0f);
            glTranslatef(W / 2.0f - cw, 0.0f, 0.0f);
        } else {
            glRotatef(-a, 0.0f, 1.0f, 0.0f);
            glTranslatef(cw - W / 2.0f, 0.0f, 0.0f);
            glRotatef(180.0f, 0.0f, 1.0f, 0.0f);
        }
    }
}

// ---- Strata --------------------------------------------------------------------------------------

void CGLCarrousel::BuildStrata() {
    const int spans = GetSpanCount();
    CFloatArray positions;
    positions.SetSize(spans * m_nStratumCount);
    const float p = GetSpanPitch();
    // All strata start in the same phase, with span 1 at loop position 0.
    for (int i = 0; i < m_nStratumCount; ++i)
        for (int j = 0; j < spans; ++j) positions[i * spans + j] = float(j) * p;
    m_aStratumStates.clear();
    m_aStratumMotions.clear();
    // Old arrows go before new ones are made, because MakeMissingArrows fills only empty slots and
    // would otherwise keep them at their old places.
    std::vector<CGLEditLocationArrow*> arrows = m_aInArrows;
    arrows.insert(arrows.end(), m_aOutArrows.begin(), m_aOutArrows.end());
    m_aInArrows.clear();
    m_aOutArrows.clear();
    for (CGLEditLocationArrow* arrow : arrows) DropArrow(arrow);
    SetSpanPositions(positions);
    for (int i = 1; i <= m_nStratumCount; ++i) AppendStratum(i);
}

int CGLCarrousel::RebuildStrata() {
    // Read before the table is replaced. Span 1 of stratum 1 is at index 0 whatever the counts, so
    // the phase can be found even after the span count has changed.
    const float p0 = GetSpanPosition(1, 1);
    const int spans = GetSpanCount();
    const float p = GetSpanPitch(), L = m_fLoopLength;
    CFloatArray positions;
    positions.SetSize(spans * m_nStratumCount);
    for (int i = 0; i < m_nStratumCount; ++i)
        for (int j = 0; j < spans; ++j) {
            float f = p0 + float(j) * p;
            // With p0 inside the loop, p0 + j x pitch stays below 2L and one subtraction is
            // enough: for p0 = 24, pitch 1.25 and L = 25, span 2 comes to 25.25 and wraps to 0.25.
            if (f >= L) f -= L;
            positions[i * spans + j] = f;
        }
    SetSpanPositions(positions);
    // Strata that remain keep their request records, motions and arrows; only the tail of each
    // table grows or shrinks.
    const int before = int(m_aStratumStates.size());
    for (int i = before + 1; i <= m_nStratumCount; ++i) AppendStratum(i);
    if (before > m_nStratumCount) {
        m_aStratumStates.resize(size_t(m_nStratumCount));
        m_aStratumStates.shrink_to_fit();
        m_aStratumMotions.resize(size_t(m_nStratumCount));
        m_aStratumMotions.shrink_to_fit();
    }
    for (auto* arrows : {&m_aInArrows, &m_aOutArrows}) {
        while (int(arrows->size()) > m_nStratumCount) {
            CGLEditLocationArrow* arrow = arrows->back();
            arrows->pop_back();
            DropArrow(arrow);
        }
        arrows->shrink_to_fit();
    }
    return m_nStratumCount;
}

// The record and the motion are added together because StartRotation and StepRotation use the same
// index for both tables.
void CGLCarrousel::AppendStratum(int stratum) {
    m_aStratumStates.push_back(std::make_unique<CCarrouselStratumState>());
    m_aStratumMotions.push_back(std::make_unique<CAccelMotion>());
    MakeMissingArrows(stratum);
}

// Slot stratum - 1 belongs to the stratum, so the tables are first padded with nulls. Existing
// arrows are left alone, which makes repeated calls harmless.
void CGLCarrousel::MakeMissingArrows(int stratum) {
    while (int(m_aInArrows.size()) < stratum) m_aInArrows.push_back(nullptr);
    while (int(m_aOutArrows.size()) < stratum) m_aOutArrows.push_back(nullptr);
    const struct {
        std::vector<CGLEditLocationArrow*>* arrows;
        const char* prefix;
        int state;
        bool lifted;
    } pairs[] = {{&m_aInArrows, "EDIT_IN_ARROW_", 0, false}, {&m_aOutArrows, "EDIT_OUT_ARROW_", 1, true}};
    for (const auto& p : pairs) {
        CGLEditLocationArrow*& arrow = (*p.arrows)[size_t(stratum - 1)];
        if (arrow) continue;
        arrow = MakeArrow(p.prefix, p.state, stratum, p.lifted);
        // Gives the new arrow its loop position. It has to be in its table already, since
        // ReleaseHeld ignores arrows it does not find there.
        ReleaseHeld(arrow);
    }
}

CGLEditLocationArrow* CGLCarrousel::MakeArrow(const char* prefix, int state, int stratum, bool lifted) {
    CString name = prefix;
    const int number = m_pDocument ? m_pDocument->MakeUniqueName(prefix, name) : 0;
    auto* arrow = new CGLEditLocationArrow(0.0f, 0.0f, 0.0f, name, number, m_pDocument, this);
    arrow->SetStatusValue(0);
    arrow->SetParent(this);
    arrow->SetLocked(0);
    arrow->SetVisible(1);
    arrow->SetHighlightFlag(1);
    arrow->SetArrowState(state);
    const int n = m_nStratumLevelCount;
    const float bar = GetRackBarDiameter();
    // Height of one stratum with its partition: 4 levels of 1.0 with bars of 0.1 and a partition
    // of 0.1 give 0.5 + 4.0 + 0.1 = 4.6, so the in-arrow of stratum 2 stands 4.6 above that of
    // stratum 1.
    const float T = float(n + 1) * bar + float(n) * GetCellHeight() + m_fStratumPartition;
    // x = W / 2 with z = 0 is the middle of the near turn, so ReleaseHeld gives a fresh arrow the
    // position of the second turn start plus a quarter circle.
    arrow->MoveBy(GetWidth() / 2.0f, float(stratum - 1) * T + GetRack1stLevelHeight(), 0.0f);
    // Raises the out-arrow above the in-arrow, which is otherwise put at the same point.
    if (lifted) arrow->MoveBy(0.0f, arrow->GetArrowValue2(), 0.0f);
    if (m_pDocument) m_pDocument->AddElement(arrow, TRUE);
    return arrow;
}

// With a document the arrow is taken out through it; without one the carrousel owns the arrow and
// deletes it. The caller must have removed the pointer from its table first.
void CGLCarrousel::DropArrow(CGLEditLocationArrow* arrow) {
    if (!arrow) return;
    arrow->SetLocked(0);
    if (arrow->GetParent() == this) arrow->SetParent(nullptr);
    if (m_pDocument) m_pDocument->RemoveElement(arrow, 1);
    else delete arrow;
}

// Positions are computed anew from span 1 rather than each moved by x, so rounding cannot alter
// the distances between spans. The single wrap after the move expects a step shorter than the
// loop.
void CGLCarrousel::AdvanceStratum(float x, int stratum) {
    const int spans = GetSpanCount();
    const float p = GetSpanPitch(), L = m_fLoopLength;
    // A working copy of the whole table: only this stratum's part is changed before it is set
    // back, so the other strata stay where they are.
    CFloatArray positions = GetSpanWidths();
    const int first = (stratum - 1) * spans;
    if (stratum < 1 || first + spans > positions.GetSize()) return;
    const float p0 = positions[first];
    for (int j = 0; j < spans; ++j) {
        float f = p0 + float(j) * p;
        // The base position is wrapped first, then the moved one. With L = 25, pitch 1.25, p0 = 24
        // and x = 0.5, span 2 goes from 25.25 to 0.25 and ends at 0.75.
        if (f >= L) f -= L;
        f += x;
        if (x >= 0.0f && f >= L) f -= L;
        else if (x < 0.0f && f < 0.0f) f += L;
        positions[first + j] = f;
    }
    SetSpanPositions(positions);
}

// ---- Turning -------------------------------------------------------------------------------------

CCarrouselStratumState* CGLCarrousel::StateOf(int stratum) {
    if (stratum < 1 || stratum > int(m_aStratumStates.size())) return nullptr;
    return m_aStratumStates[size_t(stratum - 1)].get();
}

int CGLCarrousel::GetStratumState(int stratum) {
    CCarrouselStratumState* state = StateOf(stratum);
    // -1 tells a stratum outside the table from an idle one, whose state is 0.
    return state ? state->m_nState : -1;
}

int CGLCarrousel::GetStratumRequestSpan(int stratum) {
    CCarrouselStratumState* state = StateOf(stratum);
    return state ? state->m_nSpan : 0;
}

const CAccelMotion* CGLCarrousel::GetStratumMotion(int stratum) {
    if (stratum < 1 || stratum > int(m_aStratumMotions.size())) return nullptr;
    return m_aStratumMotions[size_t(stratum - 1)].get();
}

CGLEditLocationArrow* CGLCarrousel::ArrowOf(const std::vector<CGLEditLocationArrow*>& arrows, int stratum) {
    if (stratum < 1 || stratum > int(arrows.size())) return nullptr;
    return arrows[size_t(stratum - 1)];
}

CGLEditLocationArrow* CGLCarrousel::GetInArrow(int stratum) { return ArrowOf(m_aInArrows, stratum); }

CGLEditLocationArrow* CGLCarrousel::GetOutArrow(int stratum) { return ArrowOf(m_aOutArrows, stratum); }

int CGLCarrousel::StartRotationToInput(int span, int stratum) { return StartRotation(span, stratum, false); }

int CGLCarrousel::StartRotationToOutput(int span, int stratum) { return StartRotation(span, stratum, true); }

// Works out direction and distance, plans the motion and answers the state. It does not write the
// state or the span into the stratum's record; StepRotation turns the stratum only once the caller
// has done so.
int CGLCarrousel::StartRotation(int span, int stratum, bool toOutput) {
    CGLEditLocationArrow* arrow = toOutput ? GetOutArrow(stratum) : GetInArrow(stratum);
    // A missing arrow counts as standing at loop position 0.
    const float a = arrow ? arrow->GetArrowValue1() : 0.0f;
    const float s = GetSpanPosition(span, stratum);
    const float L = m_fLoopLength;
    bool forward = false;
    float distance = 0.0f;
    switch (m_nRotateDirection) {
    // Clockwise lets loop positions fall. With L = 25, arrow at 5 and span at 2, the way back is
    // 25 - 5 + 2 = 22; a span already at the arrow has 0 to go.
    case kClockwise:
        forward = false;
        distance = a > s ? L - a + s : s - a;
        break;
    // Anticlockwise lets positions rise: the same arrow and span are 3 apart. A span exactly at
    // the arrow is planned a full loop, because a > s is false and the distance becomes L.
    case kAnticlockwise:
        forward = true;
        distance = a > s ? a - s : a + L - s;
        break;
    // The shorter way wins and a tie goes forward. With L = 25, arrow at 23 and span at 2, forward
    // is 21 and backward 4, so the stratum turns backward by 4.
    default:
        if (a > s) {
            forward = L - a + s >= a - s;
            distance = forward ? a - s : L - a + s;
        } else {
            forward = !(a + L - s > s - a);
            distance = forward ? a + L - s : s - a;
        }
        break;
    }
    if (stratum >= 1 && stratum <= int(m_aStratumMotions.size())) {
        CAccelMotion& motion = *m_aStratumMotions[size_t(stratum - 1)];
        // The motion counts from 0 for each turn, since StepRotation uses only the gain in
        // position per step.
        motion.m_dPosition = 0.0;
        motion.SetProfile(GetSpeed(), m_fHAcceleration, m_fSlowLength, m_fSlowTime);
        motion.PlanMove(distance);
    }
    // The turn is carried out by later steps, so the element has to be awake to receive them.
    WakeUp();
    const int forwardState = toOutput ? CCarrouselStratumState::kForwardToOutput : CCarrouselStratumState::kForwardToInput;
    // Relies on the enum placing each backward state directly after its forward state: 1 and 2 for
    // the in-arrow, 4 and 5 for the out-arrow.
    return forward ? forwardState : forwardState + 1;
}

// Measures the way from the span to the arrow in the direction of the step, reduced into the loop
// so that passing the seam works: c = 24.8, a = 0.1, L = 25 gives 0.3, which a step of 0.5 passes.
// An arrow exactly one step ahead is left to the next step, and a step of 0 passes nothing.
bool CGLCarrousel::PassesArrow(float c, float a, float g, float L) {
    if (g >= 0.0f) return ReducedIntoLoop(a - c, L) < g;
    return ReducedIntoLoop(c - a, L) < -g;
}

void CGLCarrousel::StepRotation(float dt, int /*logFlag*/, CGLElement* /*source*/) {
    // Done before anything moves, so a stratum that arrives during this step still counts as
    // turning for the whole of dt. The key is the index from 0, so stratum 1 is booked under "0".
    for (size_t i = 0; i < m_aStratumStates.size(); ++i)
        if (m_aStratumStates[i]->IsTurning()) m_operationRate.AddStateTime(dt, FormatString("%d", int(i)), 0);
    m_operationRate.AddStateTime(dt, CString(), 1);
    if (m_operationRate.IsIntervalElapsed()) {
        if (m_pDocument)
            m_pDocument->LogElementEvent(0, kOperationRateEvent, this,
                                         LogTextOperationRate(m_operationRate.GetRate(CString()), -1));
        // Also runs without a document, so that a new interval begins even when no line is logged.
        m_operationRate.Reset();
    }

    const float g0 = dt * GetSpeed();
    // Creep speed for the last piece of a turn; the defaults give 0.05 / 1.0 = 0.05 per second
    // against a full speed of 0.5.
    const float v = m_fSlowLength / m_fSlowTime;
    for (int i = 1; i <= m_nStratumCount; ++i) {
        CCarrouselStratumState* R = StateOf(i);
        if (!R || !R->IsTurning()) continue;
        float g = g0;
        bool reached = true;
        // Without acceleration the stratum moves at full speed and the arrow is tested in every
        // step.
        if (m_bUseAcceleration && size_t(i) <= m_aStratumMotions.size()) {
            CAccelMotion& motion = *m_aStratumMotions[size_t(i - 1)];
            const double before = motion.m_dPosition;
            float time = dt;
            reached = motion.Advance(&time) != 0;
            g = float(motion.m_dPosition - before);
            // While the planned profile runs, the stratum follows its gain and the arrow is not
            // tested; the planned distance decides when the profile ends.
            if (!reached) {
                const bool forward = R->m_nState == CCarrouselStratumState::kForwardToInput ||
                                     R->m_nState == CCarrouselStratumState::kForwardToOutput;
                AdvanceStratum(forward ? g : -g, i);
                continue;
            }
            // Once the profile has ended, the stratum creeps until its span passes the arrow. The
            // span is not set onto the arrow but may stop up to one step past it, which with dt =
            // 0.1 is at most 0.005 here instead of 0.05 at full speed.
            g = v * dt;
        }
        const bool toOutput = R->m_nState >= CCarrouselStratumState::kForwardToOutput;
        const bool forward = R->m_nState == CCarrouselStratumState::kForwardToInput ||
                             R->m_nState == CCarrouselStratumState::kForwardToOutput;
        CGLEditLocationArrow* arrow = toOutput ? GetOutArrow(i) : GetInArrow(i);
        const float a = arrow ? arrow->GetArrowValue1() : 0.0f;
        const float step = forward ? g : -g;
        // Tested from the position before the move, so it must come before AdvanceStratum. The
        // step is still carried out on arrival.
        if (PassesArrow(GetSpanPosition(R->m_nSpan, i), a, step, m_fLoopLength))
            R->m_nState = toOutput ? CCarrouselStratumState::kAtOutput : CCarrouselStratumState::kAtInput;
        AdvanceStratum(step, i);
    }
}

BOOL CGLCarrousel::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLRack::UpdateStep(dt, logFlag, source)) return 0;
    // The utilisation is measured every step: the carrousel does not sleep.
    WakeUp();
    // Comes after the base class has accepted the step; with the built-in behaviour this leads
    // back to StepRotation.
    if (m_pBehaviour) m_pBehaviour->Step(dt, logFlag, source);
    return 1;
}

BOOL CGLCarrousel::Reset() {
    if (!CGLRack::Reset()) return 0;
    // Drops the requests only: the spans stay where they have turned to, and an old motion does no
    // harm because StartRotation plans it anew.
    for (auto& state : m_aStratumStates) state->m_nState = CCarrouselStratumState::kIdle;
    SetCapturePending(1);
    m_operationRate.Reset();
    return 1;
}

// ---- Arrows --------------------------------------------------------------------------------------

CGLElement* CGLCarrousel::ReleaseHeld(CGLElement* element) {
    // Projects an arrow's x and z onto the loop and stores the loop position that StartRotation
    // and StepRotation aim at. Other elements, and arrows of another carrousel, are left
    // untouched; the answer is null in every case.
    auto* arrow = DynamicDownCast<CGLEditLocationArrow>(element);
    if (!arrow) return nullptr;
    bool mine = false;
    for (const auto* arrows : {&m_aInArrows, &m_aOutArrows})
        for (CGLEditLocationArrow* a : *arrows)
            if (a == arrow) mine = true;
    if (!mine) return nullptr;
    const float W = GetWidth(), cw = GetCellWidth(), e = m_fStraightLength, L = m_fLoopLength;
    // c is the length of both turns together, recovered from the stored loop lengths.
    const float h = W / 2.0f, r = h - cw, c = 2.0f * (L - m_fSecondTurnStart);
    const float x = arrow->GetX(), z = arrow->GetZ();
    const bool reversed = GetReverseCellOrder() != 0;
    float s = 0.0f, heading = 0.0f;
    // Beside the straights only z counts, and x merely picks the side: the first straight for x up
    // to W / 2, or the second with reversed cell order.
    if (z >= h && z <= h + e) {
        if (x <= h) {
            s = reversed ? (L - c / 2.0f) - (z - h) : z - h;
            heading = 0.0f;
        } else {
            s = reversed ? z - h : (L - c / 2.0f) - (z - h);
            heading = kPi;
        }
    } else {
        const bool nearEnd = z < h;
        // The angle is taken about the turn's centre, so the arrow's distance from the centre has
        // no influence.
        const float t = nearEnd ? ArctanOfQuotient(h - z, x - h) : ArctanOfQuotient(z - h - e, h - x);
        float phi = 0.0f;
        if (!reversed) {
            // atan covers only a half circle around 0, so a negative t means the second half of
            // the turn. With W = 4, cell width 1 and L = 25, an arrow at x = 1, z = 1 gives t =
            // -45 degrees, phi = 135 degrees and s = 21.858 + 2.356 = 24.215.
            phi = t > 0.0f ? t : kPi + t;
            heading = nearEnd ? kPi + phi : phi;
        } else {
            phi = t < 0.0f ? -t : kPi - t;
            heading = nearEnd ? -phi : kPi - phi;
        }
        s = nearEnd ? (L - c / 2.0f) + r * phi : e + r * phi;
    }
    arrow->SetArrowValue1(s);
    // The loop position is updated in any case; the arrow is turned only when automatic alignment
    // is on.
    if (m_bAutoArrow) arrow->SetYRotation(heading * kDegreesPerRadian);
    return nullptr;
}

void CGLCarrousel::SelectHeldObjects() {
    CGLRack::SelectHeldObjects();
    for (const auto* arrows : {&m_aInArrows, &m_aOutArrows})
        for (CGLEditLocationArrow* arrow : *arrows)
            if (arrow) SelectElementAndContents(m_pDocument, arrow);
}

void CGLCarrousel::RemoveReference(CGLElement* element) {
    for (auto* arrows : {&m_aInArrows, &m_aOutArrows})
        for (CGLEditLocationArrow*& arrow : *arrows)
            if (element && arrow == element) arrow = nullptr;
    CGLRack::RemoveReference(element);
}

// ---- Record --------------------------------------------------------------------------------------

void CGLCarrousel::Serialize(CArchive& ar) {
    CGLRack::Serialize(ar);
    int version = kCarrouselVersion;
    float firstLevel = GetRack1stLevelHeight();
    // Only the number of request records is stored. After loading, each stratum starts idle with a
    // fresh motion, so a turn under way is not resumed.
    int records = int(m_aStratumStates.size());
    if (ar.IsStoring()) {
        m_nCarrouselVersion = kCarrouselVersion;
        RecordInt(ar, version);
    } else {
        version = ReadRecordInt(ar);
    }
    // The calls from here on fix the order of the record for both directions; a new field belongs
    // behind a version test like the one for the acceleration values.
    RecordFloat(ar, firstLevel);
    for (int* i : {&m_nStratumCount, &m_nStratumLevelCount}) RecordInt(ar, *i);
    for (float* f : {&m_fSpanPartition, &m_fStratumPartition}) RecordFloat(ar, *f);
    for (int* i : {&m_nRotateDirection, &m_bArrowVisible, &m_bAutoArrow}) RecordInt(ar, *i);
    for (float* f : {&m_fStraightLength, &m_fHalfLoopLength, &m_fSecondTurnStart, &m_fLoopLength}) RecordFloat(ar, *f);
    RecordInt(ar, records);
    if (ar.IsLoading()) {
        SetRack1stLevelHeight(firstLevel);
        if (records < 0) CArchive::Throw(CArchiveException::badCount, "negative stratum count");
        // The strata's levels make the rack's levels, and every stratum has a position per span.
        CheckRecordCount(m_nStratumLevelCount, kMaxStorageCount, "carrousel stratum level count");
        for (int count : {m_nStratumCount, records}) {
            // Checked before anything is allocated, with the product taken in 64 bits so that two
            // large counts cannot overflow; a factor below 1 counts as 1 and cannot hide the
            // other.
            CheckRecordCount(int64_t(count) * std::max(m_nStratumLevelCount, 1), kMaxStorageCount, "carrousel level count");
            CheckRecordCount(int64_t(count) * std::max(GetSpanCount(), 1), kMaxStorageCells, "carrousel span position count");
        }
        ar.CheckCount(uint64_t(records), 0);
        m_aStratumStates.clear();
        m_aStratumMotions.clear();
        for (int i = 0; i < records; ++i) {
            m_aStratumStates.push_back(std::make_unique<CCarrouselStratumState>());
            m_aStratumMotions.push_back(std::make_unique<CAccelMotion>());
        }
    }
    for (auto* arrows : {&m_aInArrows, &m_aOutArrows}) {
        if (ar.IsStoring()) {
            ar.WriteCount(uint32_t(arrows->size()));
            for (CGLEditLocationArrow* arrow : *arrows) ar.WriteObject(arrow);
        } else {
            const uint32_t n = ar.ReadCount();
            ar.CheckCount(n, 2);
            arrows->clear();
            for (uint32_t i = 0; i < n; ++i) arrows->push_back(ar.ReadObjectOf<CGLEditLocationArrow>());
        }
    }
    // A version 1 record ends before these values, and the carrousel then keeps those it got from
    // Init.
    if (version > 1 || ar.IsStoring()) {
        RecordInt(ar, m_bUseAcceleration);
        for (float* f : {&m_fHAcceleration, &m_fSlowLength, &m_fSlowTime}) RecordFloat(ar, *f);
    }
    if (ar.IsStoring()) return;
    // A creep time of 0 or less would make the creep speed infinite.
    if (m_fSlowTime <= 0.0f) m_fSlowTime = 1.0f;
    if (m_nStratumCount < 1) m_nStratumCount = 1;
    // Every stratum has a request record and a motion.
    while (int(m_aStratumStates.size()) < m_nStratumCount) {
        m_aStratumStates.push_back(std::make_unique<CCarrouselStratumState>());
        m_aStratumMotions.push_back(std::make_unique<CAccelMotion>());
    }
    // Arrow tables of another length than the strata: arrows beyond the strata go and missing ones
    // are made once the whole model has been read.
    if (int(m_aInArrows.size()) != m_nStratumCount || int(m_aOutArrows.size()) != m_nStratumCount) {
        if (CKorvexDoc* doc = RecordDocument(ar)) doc->AddPostLoadFixup(this);
        else OnModelLoaded();
    }
    // The strategy is not part of the record, so it is bound again after loading.
    AttachBehaviour();
}

void CGLCarrousel::OnModelLoaded() {
    // Trims before it fills: surplus arrows leave from the back, so the remaining slots still
    // match their strata.
    for (auto* arrows : {&m_aInArrows, &m_aOutArrows})
        while (int(arrows->size()) > m_nStratumCount) {
            CGLEditLocationArrow* arrow = arrows->back();
            arrows->pop_back();
            DropArrow(arrow);
        }
    for (int i = 1; i <= m_nStratumCount; ++i) MakeMissingArrows(i);
}
