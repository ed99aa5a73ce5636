// Elevator 3: construction, the loop, the section table, the step with its stops and hand-overs,
// taking loads, reset and references.
#include "devices/lifting/GLElevator3.h"

#include <algorithm>
#include <utility>

#include "core/RemovalRound.h"
#include "core/doc/AddDeviceTable.h"
#include "core/doc/KorvexDoc.h"
#include "core/ElementLoadTracker.h"
#include "devices/conveyors/sections/GLIOSection.h"
#include "devices/conveyors/sections/InOutputSectionCommon.h"
#include "fw/ui/UiHost.h"

// Runs a loop of platforms that rises on one side and falls on the other, stopping it where a
// platform and a floor section have business with each other. Each step first sorts the sections
// into a table by side and height, then either advances the chain and looks for stops or works on
// the hand-overs already assigned. Transfer slots lie parallel to the table and name the platform
// serving a section, so slot and section must move together. While a slot stays assigned the chain
// stands; once none is left it starts again.
KX_IMPLEMENT_SERIAL(CGLElevator3, CGLElement, VERSIONABLE_SCHEMA | 2)

namespace {
// The height of one floor: that between the document's first two floors, else 3.0.
float MarkSpaceOf(CKorvexDoc* doc) {
    if (!doc || doc->GetFloorCount() < 2) return 3.0f;
    const float space = float(doc->GetFloorElevation(1) - doc->GetFloorElevation(0));
    // A second floor at or below the first would give a spacing that cannot separate floors.
    // Elevations 0 and 4.2 give 4.2.
    return space > 0.0f ? space : 3.0f;
}

const AddDeviceOperation kAddElevator3(33228, [](const AddDevicePlacement& p) {
    auto* e = new CGLElevator3;
    // This has to follow construction, because Init, which the constructor runs, sets the spacing
    // to 3.0.
    e->SetMarkSpace(MarkSpaceOf(p.document));
    return PlaceNewDevice(e, p);
});

// A rising platform counts as level with a section while it is still this far below it, so
// rounding in the chain position does not make it miss the stop.
constexpr float kHeightTolerance = 0.0001f;
}  // namespace

// The stored defaults are applied after Init, which would otherwise overwrite them. Holding Ctrl
// during creation leaves the values of Init in place, and a later call of Init alone does not
// bring the stored defaults back.
CGLElevator3::CGLElevator3() {
    CGLElevator3::Init();
    if (!GetUiHost().IsCtrlHeld()) SyncDefaultParameters(0);
}

CGLElevator3::~CGLElevator3() {
    // A load in a transfer slot belongs to its section (which leaves with the elevator) or has
    // moved on already: it is not the elevator's to remove.
    CGLElement* sections[kRows * kColumns];
    // The table is flattened row by row over its full size, not just the rows of the current floor
    // count, so sections left outside those rows are passed on too.
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) sections[r * kColumns + c] = m_pSections[r][c];
    RemoveHeldFromDocument(sections, kRows * kColumns);
}

int CGLElevator3::Init() {
    InitChain();
    m_nFloorCount = 2;
    m_fMarkSpace = 3.0f;
    m_nElevator3Reserved = 0;
    m_fVerticalSpeed = 0.7f;
    m_fCraneHeight = 4.5f;
    m_fBaseHeight = 0.13f;
    m_fBaseWidth = 0.2f;
    m_fBaseLength = 1.7f;
    m_fPlatformLength = 0.8f;
    m_fPlatformHeight = 0.05f;
    m_fPlatformWidth = 1.1f;
    m_fSupportThickness = 0.15f;
    m_fSupportSpace = 1.3f;
    m_fMarkHeight = 0.1f;
    m_nPlatformCount = 4;
    m_fChainPosition = 0.0f;
    m_nRisingSideCount = m_nFallingSideCount = 0;
    m_fBaseOffset = 0.8f;
    m_fStoppedTime = 0.0f;
    m_nElevator3Version = kRecordVersion;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            m_pSections[r][c] = nullptr;
            m_fSectionHeights[r][c] = 0.0f;
            m_bSectionPresent[r][c] = 0;
        }
    for (int r = 0; r < kTransferRows; ++r)
        for (int c = 0; c < kTransferColumns; ++c) {
            m_pTransferLoads[r][c] = nullptr;
            // Platform 0 is a valid platform, so -1 stands for a slot without one.
            m_nTransferPlatform[r][c] = -1;
            m_fTransferTime[r][c] = 0.0f;
        }
    m_bPlatformUnloading.fill(0);
    // Starting with the whole table in use makes the first rebuild look at every place; the
    // rebuild then narrows the area itself.
    m_nUsedRows = kRows;
    m_nUsedColumns = kColumns;
    // These are copies of fields set above, so they have to come after those assignments.
    m_fFloorGeometry[0] = m_fCraneHeight;
    m_fFloorGeometry[1] = m_fSupportThickness;
    m_fFloorGeometry[2] = m_fMarkSpace;
    return 1;
}

// ---- The loop ------------------------------------------------------------------------------------

void CGLElevator3::PlatformPlace(int k, float* height, float* z) const {
    // The loop coordinate p runs up one side, across the top, down the other side and back along
    // the bottom. With the values of Init, u is 4.35 and w is 1.15: p = 5 is on the top at height
    // 4.35 and z 0.075, while p = 6 is on the way down at 9.85 - 6 = 3.85 and z 0.575.
    const float t = m_fSupportThickness, S = m_fSupportSpace;
    const float u = m_fCraneHeight - t, w = S - t;
    const float p = PlatformCoordinate(k, LoopLength(), PlatformSpacing());
    if (p <= u) *height = p, *z = (t - S) / 2.0f;
    else if (p <= u + w) *height = u, *z = (t - S) / 2.0f + (p - u);
    else if (p <= 2.0f * u + w) *height = 2.0f * u + w - p, *z = (S - t) / 2.0f;
    else *height = 0.0f, *z = (S - t) / 2.0f - (p - 2.0f * u - w);
}

// ---- The section table ---------------------------------------------------------------------------

int CGLElevator3::FloorAt(float y) const {
    // A floor covers the heights from its own level up to the next one, and the end floors also
    // take what lies beyond them. With 4 floors spaced 3.0 apart, 2.9 gives floor 0, 6.5 gives
    // floor 2 and 20 gives floor 3.
    const int F = m_nFloorCount;
    const float m = m_fMarkSpace;
    if (y < m || F <= 1) return 0;
    if (y >= float(F - 1) * m) return F - 1;
    for (int f = 1; f < F - 1; ++f)
        if (float(f) * m <= y && y < float(f + 1) * m) return f;
    return F - 1;
}

// The target place must be free, since its content is overwritten. Transfer slots cover only the
// first kTransferRows by kTransferColumns places: a section coming from outside them starts
// without a hand-over, and the slot left behind is cleared so that no platform stays assigned to
// an empty place.
void CGLElevator3::MovePlace(int fromRow, int fromColumn, int toRow, int toColumn) {
    m_pSections[toRow][toColumn] = m_pSections[fromRow][fromColumn];
    m_pSections[fromRow][fromColumn] = nullptr;
    const bool from = fromRow < kTransferRows && fromColumn < kTransferColumns;
    const bool to = toRow < kTransferRows && toColumn < kTransferColumns;
    // A hand-over in progress goes with its section.
    if (to) {
        m_nTransferPlatform[toRow][toColumn] = from ? m_nTransferPlatform[fromRow][fromColumn] : -1;
        m_pTransferLoads[toRow][toColumn] = from ? m_pTransferLoads[fromRow][fromColumn] : nullptr;
        m_fTransferTime[toRow][toColumn] = from ? m_fTransferTime[fromRow][fromColumn] : 0.0f;
    }
    if (from) {
        m_nTransferPlatform[fromRow][fromColumn] = -1;
        m_pTransferLoads[fromRow][fromColumn] = nullptr;
        m_fTransferTime[fromRow][fromColumn] = 0.0f;
    }
}

void CGLElevator3::SwapPlaces(int row, int a, int b) {
    std::swap(m_pSections[row][a], m_pSections[row][b]);
    // Rows past the transfer area have no slots to swap.
    if (row >= kTransferRows) return;
    const bool ia = a < kTransferColumns, ib = b < kTransferColumns;
    if (ia && ib) {
        std::swap(m_nTransferPlatform[row][a], m_nTransferPlatform[row][b]);
        std::swap(m_pTransferLoads[row][a], m_pTransferLoads[row][b]);
        std::swap(m_fTransferTime[row][a], m_fTransferTime[row][b]);
    }
}

// Row 2f is the rising side of floor f and row 2f + 1 its falling side. A section keeps its side
// and its height picks the floor: a falling section at 3.2 with spacing 3.0 and two floors belongs
// in row 3. Counts, place lists and found positions are valid only until sections move or the next
// rebuild, so callers rebuild before relying on them.
void CGLElevator3::RebuildSectionTable() {
    const int F = m_nFloorCount;
    // Each section's height is asked once per rebuild and carried with it.
    float heights[kRows][kColumns];
    // 1. Every section to the floor row of its height, on its side: falling rows first.
    // Rows and columns beyond the floor count are looked at too: a section left there by a lower
    // count comes back into the used rows.
    int usedRows = 2 * F, usedColumns = std::min(F + 1, int(kColumns));
    for (int side : {1, 0})
        for (int row = side; row < m_nUsedRows; row += 2) {
            for (int c = 0; c < m_nUsedColumns; ++c) {
                CGLElement* s = m_pSections[row][c];
                if (!s) continue;
                const float y = s->GetY();
                heights[row][c] = y;
                const int target = 2 * FloorAt(y) + side;
                int free = -1;
                // Within its own row a section may only move left, which closes gaps. In another
                // row it may take any of F + 1 places, as far as the table is that wide. The last
                // one is a spare: it keeps a surplus section in the table, but the searches and
                // place lists below stop at F columns.
                const int last = target == row ? std::min(c, F + 1) : F + 1;
                for (int i = 0; i < last && i < kColumns && free < 0; ++i)
                    if (!m_pSections[target][i]) free = i;
                // A full row keeps the section where it was: nothing leaves the table unseen.
                int r = row, at = c;
                if (free >= 0) {
                    MovePlace(row, c, target, free);
                    heights[target][free] = y;
                    r = target, at = free;
                }
                // The used area grows to include a section that stays outside the floor rows;
                // otherwise the next rebuild would not look there.
                usedRows = std::max(usedRows, r + 1);
                usedColumns = std::max(usedColumns, at + 1);
            }
        }
    m_nUsedRows = std::min(usedRows, int(kRows));
    m_nUsedColumns = usedColumns;
    // 2. Each row by ascending height, equal heights in their order.
    for (int row = 0; row < 2 * F; ++row)
        for (int c = 1; c <= F && c < kColumns; ++c)
            for (int i = c; i > 0; --i) {
                const bool a = m_pSections[row][i - 1] != nullptr;
                const bool b = m_pSections[row][i] != nullptr;
                // An empty neighbour does not stop the move, so sections also slide left over
                // gaps. The strict comparison is what keeps equal heights in order: 3.4, 3.1, 3.4
                // becomes 3.1 followed by the two at 3.4 as they stood.
                if (!b || (a && !(heights[row][i] < heights[row][i - 1]))) break;
                SwapPlaces(row, i - 1, i);
                std::swap(heights[row][i - 1], heights[row][i]);
            }
    // 3. and 4. The counts per side and the heights of the used places.
    m_nRisingSideCount = m_nFallingSideCount = 0;
    for (int row = 0; row < 2 * F; ++row)
        for (int c = 0; c < F; ++c) {
            const bool present = m_pSections[row][c] != nullptr;
            m_bSectionPresent[row][c] = present ? 1 : 0;
            m_fSectionHeights[row][c] = present ? heights[row][c] : 0.0f;
            if (present) ++(row % 2 ? m_nFallingSideCount : m_nRisingSideCount);
        }
    int rising = 0, falling = 0;
    // Both lists start with the stop furthest along the direction of travel: the highest on the
    // rising side, the lowest on the falling side. With two floors the rising rows are taken as 2,
    // 0 and the falling rows as 1, 3.
    for (int row = 2 * F - 2; row >= 0; row -= 2)
        for (int c = F - 1; c >= 0; --c)
            if (m_bSectionPresent[row][c]) m_RisingPlaces[rising++] = {row, c, m_fSectionHeights[row][c]};
    for (int row = 1; row < 2 * F; row += 2)
        for (int c = 0; c < F; ++c)
            if (m_bSectionPresent[row][c]) m_FallingPlaces[falling++] = {row, c, m_fSectionHeights[row][c]};
}

bool CGLElevator3::FindSection(const CGLElement* section, int* row, int* column) const {
    // Without this test a null section would match the first empty place. On failure the row and
    // column of the caller are left as they were.
    if (!section) return false;
    for (int r = 0; r < 2 * m_nFloorCount; ++r)
        for (int c = 0; c < m_nFloorCount; ++c)
            if (m_pSections[r][c] == section) {
                *row = r, *column = c;
                return true;
            }
    return false;
}

bool CGLElevator3::FindSectionNamed(const CString& name, int* row, int* column) const {
    // If two sections share a name, the first in row order is found.
    for (int r = 0; r < 2 * m_nFloorCount; ++r)
        for (int c = 0; c < m_nFloorCount; ++c)
            if (m_pSections[r][c] && m_pSections[r][c]->GetName() == name) {
                *row = r, *column = c;
                return true;
            }
    return false;
}

int CGLElevator3::AddIOSection(CGLElement* section) {
    if (!section || section == this) return 0;
    // The search and the side counts below need an up-to-date table. A section already present is
    // refused, and each side takes at most one section per floor of the count.
    RebuildSectionTable();
    const int F = m_nFloorCount;
    int r0 = 0, c0 = 0;
    if (FindSection(section, &r0, &c0)) return 0;
    if (m_nRisingSideCount >= F && m_nFallingSideCount >= F) return 0;
    for (int r = 0; r < 2 * F; ++r) {
        const int sideCount = r % 2 ? m_nFallingSideCount : m_nRisingSideCount;
        // The rebuild has packed every row to the left, so an empty first place means an empty
        // row. A new section therefore goes to the lowest floor without one, rising side before
        // falling side.
        if (sideCount >= F || m_pSections[r][0]) continue;
        WakeUp();
        section->SetParent(this);
        // This is the distance between the centres of two facing sections, so each side gets half
        // of it. A section 1.0 long with the values of Init gives 1.0 + 1.3 + 0.8 - 0.075 + 0.25 =
        // 3.275, and moves by -1.6375 on the rising side or +1.6375 on the falling side.
        const float z = section->GetLength() + m_fSupportSpace + m_fPlatformLength - m_fSupportThickness / 2.0f + 0.25f;
        section->SetStatusValue(1);
        section->MoveBy(0.0f, float(r / 2) * m_fMarkSpace, r % 2 ? z / 2.0f : -z / 2.0f);
        section->SetStatusValue(0);
        m_pSections[r][0] = section;
        // The rebuild scans only used rows, so the new row has to be counted in before it runs.
        m_nUsedRows = std::max(m_nUsedRows, r + 1);
        RebuildSectionTable();
        return 1;
    }
    return 0;
}

int CGLElevator3::SetFloorCount(int n) {
    // The return value is the previous count, also when n is out of range and nothing changes.
    // Going from 4 to 2 floors removes the sections in rows 4 to 7; those in rows 0 to 3 stay, and
    // the next rebuild arranges them.
    const int old = m_nFloorCount;
    if (n < 0 || n > kMaxFloors) return old;
    if (n < old) {
        CKorvexDoc* doc = GetDocument();
        for (int r = 2 * n; r < 2 * old; ++r)
            for (int c = 0; c < old; ++c) {
                if (r < kTransferRows && c < kTransferColumns) m_nTransferPlatform[r][c] = -1;
                CGLElement* s = m_pSections[r][c];
                if (!s) continue;
                // The place is emptied before the document removes the section, so the table does
                // not name it during the removal.
                m_pSections[r][c] = nullptr;
                if (doc && doc->IsInModel(s)) doc->RemoveElement(s, FALSE);
            }
    }
    m_nFloorCount = n;
    return old;
}

// ---- Step ----------------------------------------------------------------------------------------

void CGLElevator3::Assign(int row, int column, int k) {
    m_nTransferPlatform[row][column] = k;
    // One assignment is enough to stop the chain: the next step runs StepTransferring, which does
    // not advance it.
    m_nTransportState = kTransferring;
}

// Decides whether platform k stops at a section it has just reached. A loaded platform stops only
// at the section named by its load's destination, and only if the free space exceeds the load's
// length; otherwise it passes and carries the load round again.
void CGLElevator3::CheckTransfer(int row, int column, int k) {
    CGLElement* section = m_pSections[row][column];
    if (!section) return;
    if (CGLElement* load = m_pPlatformLoads[size_t(k)]) {
        auto* io = DynamicDownCast<CGLIOSection>(section);
        if (io && load->GetDestination() == section->GetName() && load->GetLength() < io->GetOutputEntrySpace(this, load))
            Assign(row, column, k);
        return;
    }
    // An entry space of zero is taken as a load waiting to be fetched. With no load in the
    // elevator at all, the empty platform stops here too, which parks the loop.
    if (section->GetEntrySpace(this, nullptr) == 0.0f || m_nLoadCount == 0) Assign(row, column, k);
}

void CGLElevator3::StepMoving(float dt) {
    const float L = LoopLength();
    // The chain moves first, so the checks below ask which heights were reached during this step.
    // All platforms are checked before the step ends, so several slots can be assigned at once.
    AdvanceChain(dt, L);
    const float v = m_fVerticalSpeed;
    if (v <= 0.0f) return;
    const float t = m_fSupportThickness;
    const float u = m_fCraneHeight - t, w = m_fSupportSpace - t;
    // A stop counts only within the distance covered in one step, so a platform does not stop for
    // a section it left behind earlier. At speed 0.7 and a step of 0.1 this is 0.07: a section at
    // 3.0 is hit from 3.0 up to just below 3.07.
    const float reach = dt * v;
    for (int k = 0; k < m_nPlatformCount; ++k) {
        const float p = PlatformCoordinate(k, L, L / float(m_nPlatformCount));
        if (p < u + w) {
            if (m_nRisingSideCount < 1) continue;
            // On the way across the top a platform still belongs to the rising side and keeps the
            // height u.
            const float h = p <= u ? p : u;
            for (int i = 0; i < m_nRisingSideCount; ++i) {
                const Place& place = m_RisingPlaces[i];
                const float y = place.y;
                if (y >= 0.0f && (h >= y || y - h <= kHeightTolerance) && h - y < reach)
                    CheckTransfer(place.row, place.column, k);
            }
        } else {
            if (m_nFallingSideCount < 1) continue;
            // The mirror case: height shrinks as p grows, and along the bottom it stays 0.
            // Sections above the top of the loop are left out by the test on y.
            const float h = p <= 2.0f * u + w ? 2.0f * u + w - p : 0.0f;
            for (int i = 0; i < m_nFallingSideCount; ++i) {
                const Place& place = m_FallingPlaces[i];
                const float y = place.y;
                if (y <= m_fCraneHeight - t && h <= y && y - h < reach) CheckTransfer(place.row, place.column, k);
            }
        }
    }
}

void CGLElevator3::EndHandOver(int row, int column) {
    // The platform number is needed for its unloading flag, so it is read before the slot is
    // cleared.
    const int k = m_nTransferPlatform[row][column];
    m_fTransferTime[row][column] = 0.0f;
    if (k >= 0) m_bPlatformUnloading[size_t(k)] = 0;
    // Only a load that was handed over leaves the count.
    if (m_pTransferLoads[row][column] && m_nLoadCount > 0) --m_nLoadCount;
    m_pTransferLoads[row][column] = nullptr;
    m_nTransferPlatform[row][column] = -1;
}

// Works through every assigned slot while the chain stands. A loaded platform gives its load to
// the section and the slot then waits out the process time; an empty one waits for a load, or
// parks when the elevator holds none.
void CGLElevator3::StepTransferring(float dt) {
    const int F = m_nFloorCount;
    bool assigned = false, idle = false;
    for (int row = 0; row < 2 * F; ++row)
        for (int c = 0; c < F; ++c) {
            const int k = m_nTransferPlatform[row][c];
            if (k < 0) continue;
            CGLElement* section = m_pSections[row][c];
            // The platform count or the section may have changed since the assignment, so the slot
            // is dropped before k is used as an index.
            if (!section || k >= m_nPlatformCount) {
                m_nTransferPlatform[row][c] = -1;
                continue;
            }
            float& time = m_fTransferTime[row][c];
            auto* timed = DynamicDownCast<CInOutputSectionCommon>(section);
            const float processTime = timed ? timed->GetProcessTime() : section->GetHoldTime();
            CGLElement* load = m_pPlatformLoads[size_t(k)];
            if (load) {
                if (load->GetDestination() == section->GetName()) {
                    m_bPlatformUnloading[size_t(k)] = 1;
                    m_pTransferLoads[row][c] = load;
                    m_pPlatformLoads[size_t(k)] = nullptr;
                    // A time of zero means the load has not been offered yet, so the section is
                    // asked to accept it once, at the start of the hand-over.
                    if (time == 0.0f) {
                        auto* io = DynamicDownCast<CGLIOSection>(section);
                        if (io && io->AcceptOutgoingLoad(load)) {
                            time += dt;
                        } else {
                            // Refused: back on its platform, offered again when it passes next.
                            m_pPlatformLoads[size_t(k)] = load;
                            m_pTransferLoads[row][c] = nullptr;
                            m_bPlatformUnloading[size_t(k)] = 0;
                            m_nTransferPlatform[row][c] = -1;
                        }
                    } else if (processTime - dt < time) {
                        EndHandOver(row, c);
                    } else {
                        time += dt;
                    }
                }
            } else if (section->GetEntrySpace(this, nullptr) == 0.0f) {
                // The section still has a load to give, so the platform stays until AcceptLoad
                // takes it and frees the slot.
                m_bStopped = 1;
            } else if (m_nLoadCount != 0) {
                // Time started with the step that handed the load over. With a process time of 1.0
                // and steps of 0.25 it reads 0.25, 0.5, 0.75 and 1.0, and the fifth step ends the
                // hand-over because 0.75 is below 1.0. A slot without a transfer load has nothing
                // to wait for and ends at once.
                if (processTime - dt < time || !m_pTransferLoads[row][c]) EndHandOver(row, c);
                else time += dt;
                m_bStopped = 1;
            } else {
                bool waiting = false;
                // The elevator is empty and this platform is parked. If a section with a waiting
                // load has no platform yet, this slot is given up so that the loop can run and
                // bring one there; the outer loop ends because the slot is then -1.
                for (int r = 0; r < 2 * F && m_nTransferPlatform[row][c] >= 0; ++r)
                    for (int i = 0; i < F; ++i) {
                        CGLElement* other = m_pSections[r][i];
                        if (!other || other->GetEntrySpace(this, nullptr) != 0.0f) continue;
                        waiting = true;
                        if (m_nTransferPlatform[r][i] < 0) {
                            m_nTransferPlatform[row][c] = -1;
                            break;
                        }
                    }
                if (!waiting) {
                    m_fStoppedTime = 0.0f;
                    idle = true;
                }
                m_bStopped = 1;
            }
            if (m_nTransferPlatform[row][c] >= 0) assigned = true;
        }
    // The chain starts only when no slot is left, so one unfinished hand-over holds every
    // platform.
    if (!assigned) {
        StartMoving();
        m_fStoppedTime = 0.0f;
        return;
    }
    m_fStoppedTime += dt;
    // Parked empty with no load anywhere: nothing changes until a section gets a load (its job
    // wakes the elevator) or an edit does.
    if (idle && m_nLoadCount == 0) FallAsleep();
}

BOOL CGLElevator3::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source)) return 0;
    // This also keeps StepMoving from dividing the loop length by zero platforms.
    if (m_nPlatformCount < 1) return 1;
    // Sections can change height between steps, so the table is rebuilt each time. A stop found by
    // StepMoving is worked on from the next step, as only one of the two branches runs.
    RebuildSectionTable();
    if (m_nTransportState != kTransferring) StepMoving(dt);
    else StepTransferring(dt);
    return 1;
}

// ---- Loads ---------------------------------------------------------------------------------------

float CGLElevator3::GetEntrySpace(CGLElement* sender, CGLElement* /*load*/) {
    int row = 0, column = 0;
    // A sender outside the table gets no space. A section in it gets some only while an empty
    // platform is assigned to it, which makes it hold its load until then.
    if (!FindSection(sender, &row, &column)) return 0.0f;
    const int k = m_nTransferPlatform[row][column];
    return k >= 0 && k < kMaxPlatforms && !m_pPlatformLoads[size_t(k)] ? 1.0f : 0.0f;
}

BOOL CGLElevator3::AcceptLoad(CGLElement* load) {
    if (!load || m_nTransportState != kTransferring) return 0;
    CGLElement* parent = load->GetParent();
    int row = 0, column = 0;
    // The giving section is found through the name of the load's parent, so the load must still
    // belong to that section when it is offered.
    if (!parent || !FindSectionNamed(parent->GetName(), &row, &column)) return 0;
    const int k = m_nTransferPlatform[row][column];
    if (k < 0 || k >= kMaxPlatforms) return 0;
    // The slot is freed before the platform is tested, so it is released even if the platform
    // turns out to be occupied and the load is refused.
    m_nTransferPlatform[row][column] = -1;
    if (m_pPlatformLoads[size_t(k)]) return 0;
    PutOnPlatform(k, load);
    return 1;
}

// ---- Reset and references ------------------------------------------------------------------------

BOOL CGLElevator3::Reset() {
    WakeUp();
    const int F = m_nFloorCount;
    // Transfer loads and times are cleared over the whole transfer area, not only for the floors
    // in use. The sections stay in the table, and this method leaves the chain position alone.
    for (int r = 0; r < kTransferRows; ++r)
        for (int c = 0; c < kTransferColumns; ++c) {
            if (r < 2 * F && c < F) m_nTransferPlatform[r][c] = -1;
            m_pTransferLoads[r][c] = nullptr;
            m_fTransferTime[r][c] = 0.0f;
        }
    for (int r = 0; r < 2 * F; ++r)
        for (int c = 0; c < F; ++c)
            if (m_pSections[r][c]) m_pSections[r][c]->ClearTimer();
    m_pPlatformLoads.fill(nullptr);
    m_bPlatformUnloading.fill(0);
    m_nLoadCount = 0;
    m_fStoppedTime = 0.0f;
    m_nTransportState = kMoving;
    return 1;
}

void CGLElevator3::RemoveReference(CGLElement* element) {
    if (!element) return;
    DropPlatformLoad(element);
    bool removedSection = false;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            CGLElement*& s = m_pSections[r][c];
            if (!s) continue;
            const bool place = r < kTransferRows && c < kTransferColumns;
            if (s == element) {
                s = nullptr;
                removedSection = true;
                m_bSectionPresent[r][c] = 0;
                if (place) m_nTransferPlatform[r][c] = -1;
            } else if (s->GetIOSectionMember() == element) {
                s->RemoveReference(element);
                s->ClearTimer();
                if (place) m_nTransferPlatform[r][c] = -1;
            }
        }
    ForgetDevice(element);
    // The rebuild closes the gap and brings the counts and place lists up to date, since they
    // still include the removed section.
    if (removedSection) RebuildSectionTable();
    CGLElement::RemoveReference(element);
}

void CGLElevator3::DropDeletedReferences(const CElementLoadTracker& tracker) {
    CChainElevator::DropDeletedReferences(tracker);
    // Destroyed loads are compared by address only. ForgetDevice also corrects the load count.
    for (int r = 0; r < kTransferRows; ++r)
        for (int c = 0; c < kTransferColumns; ++c)
            if (CGLElement* load = m_pTransferLoads[r][c]; load && tracker.WasDestroyed(load)) ForgetDevice(load);
    bool removedSection = false;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            CGLElement*& s = m_pSections[r][c];
            if (!s || !tracker.WasDestroyed(s)) continue;
            s = nullptr;
            removedSection = true;
            m_bSectionPresent[r][c] = 0;
            if (r < kTransferRows && c < kTransferColumns) m_nTransferPlatform[r][c] = -1;
        }
    // The rebuild asks each section for its height, so it has to wait until every destroyed one is
    // out of the table.
    if (removedSection) RebuildSectionTable();
}

bool CGLElevator3::MayHoldAnyOf(const CRemovalRound& round) const {
    for (const auto& row : m_pTransferLoads)
        for (CGLElement* load : row)
            if (load && round.Contains(load)) return true;
    return false;
}

bool CGLElevator3::ForgetDevice(CGLElement* element) {
    bool forgot = false;
    for (int r = 0; r < kTransferRows; ++r)
        for (int c = 0; c < kTransferColumns; ++c)
            if (element && m_pTransferLoads[r][c] == element) {
                m_pTransferLoads[r][c] = nullptr;
                m_fTransferTime[r][c] = 0.0f;
                // A load in a transfer slot is counted until EndHandOver, so forgetting it earlier
                // has to lower the count here.
                if (m_nLoadCount > 0) --m_nLoadCount;
                forgot = true;
            }
    return forgot;
}

void CGLElevator3::SelectHeldObjects() {
    CGLElement* sections[kTransferRows * kTransferColumns];
    CGLElement* transfer[kTransferRows * kTransferColumns];
    for (int r = 0; r < kTransferRows; ++r)
        for (int c = 0; c < kTransferColumns; ++c) {
            // Both arrays use the same row-by-row index, so a section and its transfer load sit at
            // the same position. Empty places go in as null.
            sections[r * kTransferColumns + c] = m_pSections[r][c];
            transfer[r * kTransferColumns + c] = m_pTransferLoads[r][c];
        }
    SelectHeld(sections, kTransferRows * kTransferColumns, transfer, kTransferRows * kTransferColumns);
}

BOOL CGLElevator3::GetConnectionKind(CGLElement* child, int* owner, int* kind, int* index, int* subIndex,
                                     double* value, CElementSnapshot* snapshot) {
    int row = 0, column = 0;
    // A section is reported by its current row and column, the pair that NotifyConnection takes
    // back. Other children are left to the base class, and owner -1 marks one that neither knows.
    if (FindSection(child, &row, &column)) {
        *owner = kSectionConnection;
        *kind = 0;
        *index = row;
        *subIndex = column;
        return 1;
    }
    if (CGLElement::GetConnectionKind(child, owner, kind, index, subIndex, value, snapshot)) return 1;
    *owner = -1;
    return 0;
}

BOOL CGLElevator3::NotifyConnection(CGLElement* child, int owner, int kind, int index, int subIndex, double value,
                                    CElementSnapshot* snapshot) {
    if (owner == 0) return CGLElement::NotifyConnection(child, owner, kind, index, subIndex, value, snapshot);
    if (owner != kSectionConnection || kind != 0 || index < 0 || index >= kTransferRows || subIndex < 0 ||
        subIndex >= kTransferColumns)
        return 0;
    m_pSections[index][subIndex] = child;
    // The used area must include the restored place before the rebuild, which then sorts the
    // section by its height. The given row therefore decides the side, not the final floor.
    m_nUsedRows = std::max(m_nUsedRows, index + 1);
    m_nUsedColumns = std::max(m_nUsedColumns, subIndex + 1);
    RebuildSectionTable();
    return 1;
}
