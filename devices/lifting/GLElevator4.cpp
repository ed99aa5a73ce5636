// Elevator 4: construction, the loop and its levels, the step with its stops and hand-overs, taking
// loads, reset, copies and references.
#include "devices/lifting/GLElevator4.h"

#include "core/InstanceCounters.h"
#include "core/doc/AddDeviceTable.h"
#include "core/doc/KorvexDoc.h"
#include "core/ElementLoadTracker.h"
#include "devices/conveyors/sections/GLIOSection.h"
#include "fw/CrtRandom.h"

KX_IMPLEMENT_SERIAL(CGLElevator4, CGLElement, VERSIONABLE_SCHEMA | 2)

namespace {
const AddDeviceOperation kAddElevator4(33617, [](const AddDevicePlacement& p) {
    auto* e = new CGLElevator4;
    PlaceNewDevice(e, p);
    return e;
});
// A platform's level far above the top one: every level is below it.
constexpr float kLevelAboveAll = float(1 << 24);
}  // namespace

CGLElevator4::CGLElevator4() {
    CGLElevator4::Init();
    // The levels are worked out from the geometry and chain position, so this has to follow Init.
    UpdatePlatformLevels();
}

CGLElevator4::~CGLElevator4() {
    RemoveHeldFromDocument(m_pSections.data(), kMaxLevels);
    // Emptied after the removal, so that nothing running later in the destruction finds a pointer
    // to a section that has gone.
    m_pSections.fill(nullptr);
}

CGLElement* CGLElevator4::CreateInstance() {
    auto* e = new CGLElevator4;
    NameNewElementInstance(e, kInstancePrefix);
    return e;
}

int CGLElevator4::Init() {
    // The shared chain values come first, so that the elevator's own below have the last word.
    InitChain();
    m_nLoadingOrder = kArrivalOrder;
    m_nLevelCount = 11;
    m_fChainPosition = 0.85f;
    m_nElevator4Reserved = 0;
    m_fVerticalSpeed = 0.2f;
    m_fCraneHeight = 7.75f;
    m_fBaseHeight = 0.13f;
    m_fBaseWidth = 0.2f;
    m_fBaseLength = 1.6f;
    m_fTopClearance = 0.5f;
    m_fBottomHeight = 0.5f;
    m_fPlatformLength = 0.6f;
    m_fPlatformHeight = 0.05f;
    m_fPlatformWidth = 0.9f;
    m_fPlatformSpace = 0.6f;
    m_fOutputHeight = 0.2f;
    m_fFirstLevelHeight = 0.65f;
    m_fSupportThickness = 0.15f;
    m_pSections.fill(nullptr);
    m_fSupportSpace = 0.5f;
    m_fDepth = 0.0f;
    m_fMarkHeight = 0.2f;
    m_nPlatformCount = 25;
    m_nPlatformLevel.fill(0);
    // -1 means no platform is assigned; 0 would name the first platform.
    m_nTransferPlatform.fill(-1);
    m_fTransferTimer = 0.0f;
    m_nElevator4Version = kRecordVersion;
    return 1;
}

// ---- The loop and its levels ---------------------------------------------------------------------

float CGLElevator4::LoopHeight(float p) const {
    // The coordinate p runs up the rising side, across the top, down the falling side and back
    // along the bottom. With u = 7 and q = 0.35, p = 3 gives height 3, p = 7.2 gives 7, p = 10.35
    // gives 14.35 - 10.35 = 4, and p = 14.5 gives 0.
    const float u = StraightLength(), q = TurnLength();
    if (p <= u) return p;
    if (p < u + q) return u;
    if (p <= 2.0f * u + q) return 2.0f * u + q - p;
    return 0.0f;
}

void CGLElevator4::UpdatePlatformLevels() {
    if (m_nPlatformCount < 1) return;
    const float L = LoopLength();
    for (int k = 0; k < m_nPlatformCount && k < kMaxPlatforms; ++k) {
        // A platform's level is the number of levels at or below its height. With the values from
        // Init, height 0.1 gives 0 and 0.5 gives 1; at 2.0 it is (2.0 - 0.85) / 0.6 = 1.92, cut to
        // 1, plus 2 = 3. StepMoving then keeps the number current by single steps.
        const float h = LoopHeight(PlatformCoordinate(k, L, m_fPlatformSpace));
        int n = 1;
        if (h < m_fOutputHeight) n = 0;
        else if (h >= m_fOutputHeight + m_fFirstLevelHeight && m_fPlatformSpace > 0.0f) {
            // Far above the top level (or from heights that are no numbers) the level is only "above".
            const float above = (h - m_fOutputHeight - m_fFirstLevelHeight) / m_fPlatformSpace;
            // Converting a float too large for an int is undefined, so the bound is tested first;
            // infinity and NaN fail the test and take the constant.
            n = above < kLevelAboveAll ? int(above) + 2 : int(kLevelAboveAll);
        }
        m_nPlatformLevel[size_t(k)] = n;
    }
}

int CGLElevator4::LevelOf(const CGLElement* section) const {
    for (int j = 0; j < m_nLevelCount; ++j)
        if (section && m_pSections[size_t(j)] == section) return j;
    return -1;
}

int CGLElevator4::AddIOSection(CGLElement* section) {
    // Null, the elevator itself and a section already filed are refused with 0, as is a section
    // that finds every level taken.
    if (!section || section == this || LevelOf(section) >= 0) return 0;
    for (int j = 0; j < m_nLevelCount; ++j) {
        if (m_pSections[size_t(j)]) continue;
        WakeUp();
        // The size has to be set before the place is worked out, since y uses the section's height
        // and z its length.
        section->SetWidth(0.75f);
        section->SetLength(0.78f);
        section->SetHeight(0.2f);
        section->SetForm(2);
        float y = m_fOutputHeight + m_fBottomHeight - section->GetHeight();
        // With the values from Init and a section height of 0.2, level 0 gives y = 0.5, level 1
        // gives 1.15 and level 2 gives 1.75.
        if (j >= 1) y += m_fFirstLevelHeight + float(j - 1) * m_fPlatformSpace;
        const float z =
            section->GetLength() + 2.0f * m_fPlatformLength + m_fSupportSpace - m_fSupportThickness / 2.0f + 0.25f;
        section->SetParent(this);
        section->SetStatusValue(1);
        section->MoveBy(0.0f, y, z / 2.0f);
        section->SetStatusValue(0);
        m_pSections[size_t(j)] = section;
        return 1;
    }
    return 0;
}

int CGLElevator4::SetLevelCount(int n) {
    const int old = m_nLevelCount;
    // A count out of range changes nothing, and the result is the old count either way, so a
    // caller can't tell a refusal from the result alone.
    if (n < 0 || n > kMaxLevels) return old;
    if (n < old) {
        CKorvexDoc* doc = GetDocument();
        // Going from 11 levels to 8 clears levels 8, 9 and 10 and takes their sections out of the
        // model. Each place is emptied before its section is removed, so no pointer to it stays in
        // the table.
        for (int j = n; j < old; ++j) {
            m_nTransferPlatform[size_t(j)] = -1;
            CGLElement* s = m_pSections[size_t(j)];
            if (!s) continue;
            m_pSections[size_t(j)] = nullptr;
            if (doc && doc->IsInModel(s)) doc->RemoveElement(s, FALSE);
        }
    }
    m_nLevelCount = n;
    return old;
}

void CGLElevator4::SetPlatformCount(int n) {
    if (n < 1 || n > kMaxPlatforms) return;
    WakeUp();
    m_nPlatformCount = LimitPlatformCount(n);
}

// ---- Step ----------------------------------------------------------------------------------------

void CGLElevator4::Assign(int level, int k) {
    m_nTransferPlatform[size_t(level)] = k;
    // The chain stands from the next step on. StepMoving still finishes its loop over the
    // platforms, so several levels can be assigned in one step.
    m_nTransportState = kTransferring;
}

void CGLElevator4::CheckTransfer(int level, int k) {
    CGLElement* section = m_pSections[size_t(level)];
    if (!section) return;
    if (CGLElement* load = m_pPlatformLoads[size_t(k)]) {
        // A loaded platform stops only at the section its load names as destination, and it never
        // picks up a second load.
        if (load->GetDestination() == section->GetName()) Assign(level, k);
        return;
    }
    // No entry space is read as a section occupied by a load that waits to be fetched.
    bool take = section->GetEntrySpace(this, nullptr) == 0.0f;
    // Random order: about one passing in two takes the waiting load.
    if (take && m_nLoadingOrder == kRandomOrder) take = int(float(fw::RunRandom().Next()) / 32767.0f * 2.0f) != 0;
    // With nothing on board the elevator stops at any section, waiting load or not, which also
    // overrides a random refusal.
    if (take || m_nLoadCount == 0) Assign(level, k);
}

void CGLElevator4::StepMoving(float dt) {
    const float L = LoopLength();
    AdvanceChain(dt, L);
    const float u = StraightLength(), q = TurnLength();
    const bool up = m_fVerticalSpeed > 0.0f;
    for (int k = 0; k < m_nPlatformCount; ++k) {
        const float p = PlatformCoordinate(k, L, m_fPlatformSpace);
        const float h = LoopHeight(p);
        // The level is kept from step to step, so each crossing is noticed once, when the height
        // passes a level the number has not yet taken in.
        int& n = m_nPlatformLevel[size_t(k)];
        // On this half of the loop only the level number is kept up; hand-overs are checked on the
        // other half, where the sections stand.
        if (p < u + q) {
            if (up) {
                if (LevelHeight(n) <= h) ++n;
            } else if (n >= 1 && LevelHeight(n - 1) >= h) {
                --n;
            }
        } else if (up) {
            if (n >= 1 && LevelHeight(n - 1) >= h) {
                // With n = 3, sinking to the height of level 2 checks level 2 and leaves n at 2.
                // The test against the level count is needed because platforms also travel above
                // the top level.
                if (n - 1 < m_nLevelCount) CheckTransfer(n - 1, k);
                --n;
            }
        } else if (LevelHeight(n) <= h) {
            if (n < m_nLevelCount) CheckTransfer(n, k);
            ++n;
        }
    }
}

void CGLElevator4::StepTransferring(float dt) {
    bool assigned = false, idle = false;
    for (int j = 0; j < m_nLevelCount; ++j) {
        // A reference into the table: setting k to -1 ends this level's assignment.
        int& k = m_nTransferPlatform[size_t(j)];
        CGLElement* section = m_pSections[size_t(j)];
        if (k < 0 || !section || k >= m_nPlatformCount) {
            k = -1;
            continue;
        }
        if (CGLElement* load = m_pPlatformLoads[size_t(k)]) {
            auto* io = DynamicDownCast<CGLIOSection>(section);
            if (io && io->GetOutputEntrySpace(this, load) > 0.0f && m_fTransferTimer > io->GetProcessTime()) {
                // The platform is emptied only when the section accepts. After a refusal the load
                // stays on board and the assignment ends, so the load goes round and tries again
                // at its next passing.
                if (io->AcceptOutgoingLoad(load)) {
                    m_pPlatformLoads[size_t(k)] = nullptr;
                    if (m_nLoadCount > 0) --m_nLoadCount;
                }
                // The last load delivered: the empty elevator parks here.
                if (m_nLoadCount != 0) k = -1;
            }
        } else if (section->GetEntrySpace(this, nullptr) == 0.0f) {
            // An empty platform stands before a waiting load; the chain is held until AcceptLoad
            // takes the load and ends the assignment.
            m_bStopped = 1;
        } else if (m_nLoadCount != 0) {
            // Nothing to fetch here and other loads on board to deliver, so this level lets the
            // chain go.
            k = -1;
        } else {
            // The elevator is parked empty. If a load waits at a level without a platform, this
            // assignment is given up so that the chain can travel there; if none waits anywhere,
            // it stays parked.
            bool waiting = false;
            for (int i = 0; i < m_nLevelCount && k >= 0; ++i) {
                CGLElement* other = m_pSections[size_t(i)];
                if (!other || other->GetEntrySpace(this, nullptr) != 0.0f) continue;
                waiting = true;
                if (m_nTransferPlatform[size_t(i)] < 0) k = -1;
            }
            if (!waiting) {
                // Time spent parked must not count towards the process time of a later hand-over.
                m_fTransferTimer = 0.0f;
                idle = true;
            }
        }
        // One assignment still open is enough to keep the chain standing.
        if (k >= 0) assigned = true;
    }
    if (!assigned) {
        StartMoving();
        m_fTransferTimer = 0.0f;
        return;
    }
    // One timer serves all levels, so hand-overs going on together are measured from the same
    // start.
    m_fTransferTimer += dt;
    // Parked empty with no load anywhere: nothing changes until a section gets a load.
    if (idle && m_nLoadCount == 0) FallAsleep();
}

BOOL CGLElevator4::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source) || IsPowerOff()) return 0;
    if (m_nPlatformCount < 1) return 1;
    // The state is read once, so an assignment made while moving is first worked on in the next
    // step.
    if (m_nTransportState != kTransferring) StepMoving(dt);
    else StepTransferring(dt);
    return 1;
}

// ---- Loads ---------------------------------------------------------------------------------------

float CGLElevator4::GetEntrySpace(CGLElement* sender, CGLElement* /*load*/) {
    if (!sender) return 0.0f;
    for (int j = 0; j < m_nLevelCount; ++j) {
        CGLElement* s = m_pSections[size_t(j)];
        // Sections are matched by name, and the first level whose section has the sender's name
        // decides the answer.
        if (!s || s->GetName() != sender->GetName()) continue;
        const int k = m_nTransferPlatform[size_t(j)];
        return k >= 0 && k < kMaxPlatforms && !m_pPlatformLoads[size_t(k)] ? 1.0f : 0.0f;
    }
    return 0.0f;
}

BOOL CGLElevator4::AcceptLoad(CGLElement* load) {
    if (!load || m_nTransportState != kTransferring) return 0;
    // The load's parent tells which section it comes from, so the load must still belong to that
    // section when it is offered.
    CGLElement* parent = load->GetParent();
    if (!parent) return 0;
    for (int j = 0; j < m_nLevelCount; ++j) {
        CGLElement* s = m_pSections[size_t(j)];
        if (!s || s->GetName() != parent->GetName()) continue;
        int& k = m_nTransferPlatform[size_t(j)];
        if (k < 0 || k >= kMaxPlatforms) return 0;
        // Copied because k refers into the table and is overwritten next. The assignment ends even
        // if the platform turns out to be occupied and the load is refused.
        const int platform = k;
        k = -1;
        if (m_pPlatformLoads[size_t(platform)]) return 0;
        PutOnPlatform(platform, load);
        return 1;
    }
    return 0;
}

// ---- Reset, copies and references ----------------------------------------------------------------

BOOL CGLElevator4::Reset() {
    WakeUp();
    // The transport state is left alone: if the chain was standing, the next transfer step finds
    // no assignment and starts it again.
    for (int j = 0; j < m_nLevelCount; ++j) m_nTransferPlatform[size_t(j)] = -1;
    return 1;
}

void CGLElevator4::Copy(CGLElement* target) {
    CGLElement::Copy(target);
    auto* e = DynamicDownCast<CGLElevator4>(target);
    // A target of another class gets the common element part only.
    if (!e) return;
    e->SetVerticalSpeed(m_fVerticalSpeed);
    e->SetBaseHeight(m_fBaseHeight);
    e->SetBaseLength(m_fBaseLength);
    e->SetBaseWidth(m_fBaseWidth);
    e->SetPlatformHeight(m_fPlatformHeight);
    e->SetPlatformLength(m_fPlatformLength);
    e->SetPlatformWidth(m_fPlatformWidth);
    e->SetPlatformSpace(m_fPlatformSpace);
    e->SetOutputHeight(m_fOutputHeight);
    e->SetFirstLevelHeight(m_fFirstLevelHeight);
    e->SetSupportThickness(m_fSupportThickness);
    e->SetCraneHeight(m_fCraneHeight);
    e->SetChainPosition(0.0f);
    e->SetLevelCount(m_nLevelCount);
    e->SetLoad(nullptr);
    // Has to come last: the levels depend on the geometry and the chain position set above.
    e->UpdatePlatformLevels();
}

void CGLElevator4::RemoveReference(CGLElement* element) {
    if (!element) return;
    DropPlatformLoad(element);
    // Goes through the whole array, not just the levels in use, so that no pointer to the element
    // can stay behind.
    for (int j = 0; j < kMaxLevels; ++j)
        if (m_pSections[size_t(j)] == element) {
            m_pSections[size_t(j)] = nullptr;
            m_nTransferPlatform[size_t(j)] = -1;
        }
    CGLElement::RemoveReference(element);
}

void CGLElevator4::DropDeletedReferences(const CElementLoadTracker& tracker) {
    CChainElevator::DropDeletedReferences(tracker);
    // The pointers are only compared with the tracker's record and not followed, as the sections
    // behind them may already be deleted.
    for (int j = 0; j < kMaxLevels; ++j)
        if (m_pSections[size_t(j)] && tracker.WasDestroyed(m_pSections[size_t(j)])) {
            m_pSections[size_t(j)] = nullptr;
            m_nTransferPlatform[size_t(j)] = -1;
        }
}

void CGLElevator4::SelectHeldObjects() { SelectHeld(m_pSections.data(), kMaxLevels); }
