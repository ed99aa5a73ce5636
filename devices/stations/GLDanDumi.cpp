// The pallet stacking machine: acceptance, the entry test, the step (phase action, conveyor, held
// load), the fork cycle of the three modes and the reset.
#include "devices/stations/GLDanDumi.h"

#include <algorithm>

#include "core/ElementRoutines.h"
#include "core/PlacementMatrix.h"
#include "devices/loads/LoadSupport.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/pallets/GLPalletOfBara.h"

KX_IMPLEMENT_SERIAL(CGLDanDumi, CGLElement, VERSIONABLE_SCHEMA | 1)

CGLDanDumi::CGLDanDumi() {
    SetBuiltInDefaults();
    m_DecisionTimer.SetLimit(3.0f);
}

CGLDanDumi::~CGLDanDumi() {
    CKorvexDoc* doc = GetDocument();
    if (doc && !doc->IsClosing()) {
        for (CGLElement** p : {&m_pLoad, &m_pGrippedPallet})
            if (*p && *p != this && doc->IsInModel(*p)) RemoveElementFromDocument(doc, *p);
        RemoveAllPallets();
    }
}

void CGLDanDumi::SetBuiltInDefaults() {
    m_fLength = 1.0f;
    m_fWidth = 1.0f;
    m_fHeight = 0.7f;
    SetColor1(0.3f, 0.6f, 0.3f);
    SetColor2(0.4f, 0.4f, 0.7f);
    SetColor3(0.7f, 0.7f, 0.6f);
    m_nForm = 0;
}

int CGLDanDumi::Init() {
    const int result = CGLElement::Init();
    SetBuiltInDefaults();
    return result;
}

bool CGLDanDumi::GetEntryInfo(int* a, int* b) {
    *a = 0;
    *b = 0;
    return true;
}

void CGLDanDumi::SetMode(int mode) {
    WakeUp();
    m_nMode = mode;
    ApplyProperties();
}

// ---- Lists and questions -------------------------------------------------------------------------

CGLElement* CGLDanDumi::FrontChild() {
    return m_lstChildren.IsEmpty() ? nullptr : static_cast<CGLElement*>(m_lstChildren.GetHead());
}

CGLElement* CGLDanDumi::FrontOfStack() {
    return m_lstChildren2.IsEmpty() ? nullptr : static_cast<CGLElement*>(m_lstChildren2.GetHead());
}

bool CGLDanDumi::Fits(CGLElement* load) {
    CGLElement* next = GetNextDevice();
    return next && load && load->GetLength() <= next->GetEntrySpace(this, load);
}

bool CGLDanDumi::PreviousHoldsLoads() {
    CGLElement* previous = GetPreviousDevice();
    return previous && !previous->GetChildList()->IsEmpty();
}

void CGLDanDumi::PreparePallet(CGLElement* pallet) {
    pallet->SetXZ(0.0f, 0.0f);
    pallet->SetParent(this);
    pallet->SetDrawable(0);
    pallet->SetPurpose(0);
}

void CGLDanDumi::RemoveReference(CGLElement* element) {
    m_lstChildren.RemoveValue(element);
    m_lstChildren2.RemoveValue(element);
    if (element == m_pLoad) m_pLoad = nullptr;
    if (element == m_pGrippedPallet) m_pGrippedPallet = nullptr;
    CGLElement::RemoveReference(element);
}

// ---- Acceptance and entry ------------------------------------------------------------------------

BOOL CGLDanDumi::AcceptLoad(CGLElement* load) {
    if (!load || (m_nPhase != kIdle && m_nPhase != kUp)) return 0;
    if (!DynamicDownCast<CGLPallet>(load) && !DynamicDownCast<CGLPalletOfBara>(load)) return 0;
    const int stacked = m_lstChildren2.GetCount();
    if (m_nMode == kBuffer && stacked > m_nStackCount) return 0;
    if (m_pLoad || m_pGrippedPallet || !m_lstChildren.IsEmpty()) return 0;
    switch (m_nMode) {
    case kStacking:
        if (stacked >= m_nStackCount) return 0;
        break;
    case kUnstacking:
        if (stacked != 0) return 0;
        break;
    case kBuffer:
        if (!GetNextDevice() || !m_bForkUp) return 0;
        if (!m_DecisionTimer.m_bRunning) m_DecisionTimer.Start();
        break;
    default: return 0;
    }
    WakeUp();
    if (CKorvexDoc* doc = GetDocument()) doc->LogElementEvent(0, 1, this, load->GetName() + " arrived at here.");
    PreparePallet(load);
    m_lstChildren.AddTail(load);
    m_nPhase = kEntered;
    return 1;
}

float CGLDanDumi::GetEntrySpace(CGLElement* /*sender*/, CGLElement* /*load*/) {
    if (m_nPhase != kIdle && m_nPhase != kUp) return 0.0f;
    const int stacked = m_lstChildren2.GetCount();
    if (m_nMode == kUnstacking) {
        const bool empty = m_lstChildren.IsEmpty() && stacked == 0 && !m_pLoad;
        return m_nPhase == kIdle && empty ? m_fLength : 0.0f;
    }
    if (stacked > m_nStackCount) return 0.0f;
    if (!m_lstChildren.IsEmpty()) {
        auto* last = static_cast<CGLElement*>(m_lstChildren.GetTail());
        return last->GetX() - last->GetLength() / 2.0f;
    }
    if (stacked == 0) {
        if (!m_pLoad) return m_fLength;
        return m_nMode == kStacking ? m_pLoad->GetX() - m_pLoad->GetLength() / 2.0f : 0.0f;
    }
    CGLElement* next = GetNextDevice();
    if (m_nPhase == kUp) {
        if (m_nMode == kBuffer && next) {
            CGLElement* previous = GetPreviousDevice();
            if (previous && previous->GetChildList()->IsEmpty()) return m_fLength;
            if (stacked >= m_nStackCount && previous) {
                auto* first = static_cast<CGLElement*>(previous->GetChildList()->GetHead());
                if (first->GetLength() >= next->GetEntrySpace(this, first)) return 0.0f;
            }
        }
        return !next || m_pLoad ? 0.0f : m_fLength;
    }
    if (m_nMode == kBuffer) return 0.0f;
    auto* last = static_cast<CGLElement*>(m_lstChildren2.GetTail());
    return m_fLength / 2.0f - last->GetLength() / 2.0f;
}

// ---- Step ----------------------------------------------------------------------------------------

BOOL CGLDanDumi::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source)) return 0;
    if (m_nMode != kBuffer) {
        RunPhase(dt);
    } else {
        m_DecisionTimer.Advance(dt);
        CGLElement* front = FrontChild();
        if (m_DecisionTimer.IsExpired() || !GetNextDevice() || (front && Fits(front))) RunPhase(dt);
    }
    StepConveyor(dt);
    StepHeldLoad(dt);
    // Idle and empty: nothing happens until a pallet arrives.
    if (m_nPhase == kIdle && !m_pLoad && !m_pGrippedPallet && m_lstChildren.IsEmpty() && m_lstChildren2.IsEmpty())
        FallAsleep();
    return 1;
}

void CGLDanDumi::StepConveyor(float dt) {
    CGLElement* pallet = FrontChild();
    if (!pallet) return;
    const float x = pallet->GetX() + GetSpeed() * dt;
    if (!pallet->GetPurpose() && x >= m_fLength / 2.0f) pallet->SetX(m_fLength / 2.0f);
    else pallet->SetX(std::min(x, m_fLength - pallet->GetLength() / 2.0f));
}

bool CGLDanDumi::AdvanceHeldLoad(float dt, float margin) {
    CGLElement* held = m_pLoad;
    CGLElement* next = GetNextDevice();
    const float entry = next ? next->GetEntrySpace(this, held) : 0.0f;
    const float x = std::min(held->GetX() + GetSpeed() * dt, m_fLength + entry - margin);
    if (x < m_fLength) {
        held->SetX(x);
        return false;
    }
    if (!next || entry < margin || !next->AcceptLoad(held)) return false;
    m_pLoad = nullptr;
    return true;
}

void CGLDanDumi::StepHeldLoad(float dt) {
    switch (m_nMode) {
    case kStacking:
        if (m_pLoad) {
            if (AdvanceHeldLoad(dt, m_pLoad->GetLength() / 2.0f)) m_nPhase = kIdle;
        } else if (m_lstChildren.GetCount() >= m_nStackCount && (m_nPhase == kIdle || m_nPhase == kRising) &&
                   Fits(FrontChild())) {
            m_pLoad = static_cast<CGLElement*>(m_lstChildren.RemoveHead());
            while (!m_lstChildren.IsEmpty()) m_pLoad->AcceptLoad(static_cast<CGLElement*>(m_lstChildren.RemoveHead()));
        }
        break;
    case kUnstacking:
        if (m_pLoad && m_nPhase == kUp) AdvanceHeldLoad(dt, m_pLoad->GetLength() / 2.0f);
        if (m_pGrippedPallet && m_lstChildren2.IsEmpty()) {
            // The carried pallets go onto the fork; the carrier leaves first. The gripped pallet is
            // let go: it is the held load from now on.
            CObList* carried = m_pGrippedPallet->GetChildList();
            CObList taken(*carried);
            carried->RemoveAll();
            for (CObject* o : taken) {
                auto* pallet = static_cast<CGLElement*>(o);
                PreparePallet(pallet);
                m_lstChildren2.AddHead(pallet);
            }
            m_pLoad = m_pGrippedPallet;
            m_pGrippedPallet = nullptr;
            m_nPhase = kRising;
        }
        break;
    case kBuffer:
        if (m_pLoad && AdvanceHeldLoad(dt, m_pLoad->GetLength()) && m_lstChildren2.IsEmpty()) m_nPhase = kIdle;
        break;
    default: break;
    }
}

// ---- Fork cycle ----------------------------------------------------------------------------------

CGLElement* CGLDanDumi::ReferencePallet(bool rising) {
    switch (m_nMode) {
    case kStacking: return FrontChild();
    case kUnstacking: return FrontOfStack();
    default: {
        if (rising) return FrontOfStack();
        CGLElement* front = FrontChild();
        return front ? front : FrontOfStack();
    }
    }
}

void CGLDanDumi::MoveFork(float dt, bool rising) {
    if (m_nMode == kBuffer) {
        if (rising && m_bForkUp && !m_bForkDown) {
            m_nPhase = kUp;
            return;
        }
        if (!rising && !m_bForkUp && m_bForkDown) {
            m_nPhase = kDown;
            return;
        }
    }
    if (CGLElement* reference = ReferencePallet(rising)) m_fForkTravel = kForkTravelShare * reference->GetHeight();
    else if (m_nMode == kBuffer) return;
    // A move time of zero or less moves the fork to its end at once.
    const bool atOnce = m_fForkMoveTime <= 0.0f;
    const float delta = atOnce ? 0.0f : dt * m_fForkTravel / m_fForkMoveTime;
    if (rising) {
        m_fForkHeight = atOnce ? m_fForkTravel : m_fForkHeight + delta;
        if (m_fForkHeight >= m_fForkTravel) {
            m_nPhase = kUp;
            m_bForkUp = 1;
            m_bForkDown = 0;
        }
    } else {
        m_fForkHeight = atOnce ? 0.0f : m_fForkHeight - delta;
        if (m_fForkHeight <= 0.0f) {
            m_nPhase = kDown;
            m_bForkUp = 0;
            m_bForkDown = 1;
        }
    }
}

void CGLDanDumi::RunPhase(float dt) {
    switch (m_nPhase) {
    case kIdle: Reset(); return;
    case kRising: MoveFork(dt, true); return;
    case kLowering: MoveFork(dt, false); return;
    default: break;
    }
    switch (m_nMode) {
    case kStacking: PhaseStacking(); break;
    case kUnstacking: PhaseUnstacking(); break;
    case kBuffer: PhaseBuffer(); break;
    default: break;
    }
}

void CGLDanDumi::HoldFrontOfStack(bool withRest) {
    m_pLoad = static_cast<CGLElement*>(m_lstChildren2.RemoveHead());
    if (!withRest) return;
    while (!m_lstChildren2.IsEmpty()) m_pLoad->AcceptLoad(static_cast<CGLElement*>(m_lstChildren2.RemoveHead()));
}

void CGLDanDumi::PhaseStacking() {
    const float middle = m_fLength / 2.0f;
    switch (m_nPhase) {
    case kEntered:
        if (CGLElement* front = FrontChild(); front && front->GetX() >= middle) m_nPhase = kLowering;
        break;
    case kUp:
        if (!m_lstChildren.IsEmpty()) {
            m_nPhase = kLowering;
        } else if (m_lstChildren2.GetCount() >= m_nStackCount) {
            // A complete stack waits at the top. Without a next device it stays; it is lowered to
            // leave when the previous device has nothing to send, or when what it sends would not
            // fit the next device anyway.
            CGLElement* next = GetNextDevice();
            if (!next) break;
            CGLElement* previous = GetPreviousDevice();
            if (!previous || previous->GetChildList()->IsEmpty()) {
                m_nPhase = kLowering;
                break;
            }
            auto* first = static_cast<CGLElement*>(previous->GetChildList()->GetHead());
            if (first->GetLength() >= next->GetEntrySpace(this, first)) m_nPhase = kLowering;
        }
        break;
    case kDown:
        if (!m_lstChildren.IsEmpty()) {
            m_lstChildren2.AddHead(m_lstChildren.RemoveHead());
            if (m_lstChildren2.GetCount() < m_nStackCount) {
                m_nPhase = kRising;
                break;
            }
        }
        // The complete stack leaves as one load when the next device has room for it.
        if (!m_pLoad && !m_lstChildren2.IsEmpty() && Fits(FrontOfStack())) HoldFrontOfStack(true);
        break;
    default: break;
    }
}

void CGLDanDumi::PhaseUnstacking() {
    switch (m_nPhase) {
    case kEntered:
        if (CGLElement* front = FrontChild(); front && front->GetX() >= m_fLength / 2.0f) m_nPhase = kLowering;
        break;
    case kUp:
        if (!m_pLoad) m_nPhase = kLowering;
        break;
    case kDown:
        if (!m_pLoad && !m_pGrippedPallet && !m_lstChildren.IsEmpty() && m_lstChildren2.IsEmpty()) {
            m_pGrippedPallet = static_cast<CGLElement*>(m_lstChildren.RemoveHead());
            m_nPhase = kRising;
        } else if (!m_pLoad && !m_lstChildren2.IsEmpty()) {
            HoldFrontOfStack(false);
            m_pLoad->SetX(m_fLength / 2.0f);
            m_nPhase = kRising;
        } else if (!m_pLoad && m_lstChildren.IsEmpty()) {
            m_nPhase = kIdle;
        }
        break;
    default: break;
    }
}

void CGLDanDumi::PhaseBuffer() {
    CGLElement* next = GetNextDevice();
    const int n = m_nStackCount;
    switch (m_nPhase) {
    case kEntered:
        if (m_pLoad && next) {
            if (Fits(m_pLoad)) m_nPhase = kRising;
        } else if (!m_lstChildren.IsEmpty() && next) {
            CGLElement* front = FrontChild();
            if (Fits(front)) {
                m_pLoad = static_cast<CGLElement*>(m_lstChildren.RemoveHead());
                m_nPhase = kRising;
            } else if (front->GetX() >= m_fLength / 2.0f && m_lstChildren2.GetCount() < n) {
                m_nPhase = kLowering;
            }
        } else if (!m_lstChildren2.IsEmpty() && next) {
            if (m_lstChildren2.GetCount() >= n) m_nPhase = kLowering;
            else m_nPhase = !GetPreviousDevice() || PreviousHoldsLoads() ? kRising : kLowering;
        }
        break;
    case kUp:
        if (m_pLoad) {
            m_nPhase = kEntered;
        } else if (!m_lstChildren.IsEmpty()) {
            m_nPhase = kLowering;
        } else if (!m_lstChildren2.IsEmpty() && next) {
            if (!PreviousHoldsLoads() && Fits(FrontOfStack()) && m_lstChildren2.GetCount() <= n) m_nPhase = kLowering;
        }
        break;
    case kDown:
        // A pallet already on its way out is never replaced.
        if (m_pLoad) break;
        if (!m_lstChildren2.IsEmpty() && next && Fits(FrontOfStack())) {
            if (m_lstChildren2.GetCount() >= n && !m_lstChildren.IsEmpty()) {
                m_pLoad = static_cast<CGLElement*>(m_lstChildren.RemoveHead());
                m_nPhase = kRising;
                break;
            }
            if (m_lstChildren2.GetCount() < n && !m_lstChildren.IsEmpty()) m_lstChildren2.AddHead(m_lstChildren.RemoveHead());
            if (m_lstChildren.IsEmpty()) {
                HoldFrontOfStack(false);
                m_nPhase = kRising;
            } else if (GetPreviousDevice() && !PreviousHoldsLoads()) {
                HoldFrontOfStack(false);
                m_pLoad->SetX(m_fLength / 2.0f);
                m_nPhase = kRising;
            }
            break;
        }
        if (!m_lstChildren.IsEmpty()) {
            if (m_lstChildren2.GetCount() >= n) break;
            m_lstChildren2.AddHead(m_lstChildren.RemoveHead());
        }
        m_nPhase = kRising;
        break;
    default: break;
    }
}

// ---- Reset ---------------------------------------------------------------------------------------

void CGLDanDumi::RemoveAllPallets() {
    CKorvexDoc* doc = GetDocument();
    CObList pallets;
    pallets.AddTail(m_lstChildren);
    pallets.AddTail(m_lstChildren2);
    m_lstChildren.RemoveAll();
    m_lstChildren2.RemoveAll();
    if (!doc) return;
    for (CObject* o : pallets) {
        auto* pallet = static_cast<CGLElement*>(o);
        if (pallet != this && doc->IsInModel(pallet)) RemoveElementFromDocument(doc, pallet);
    }
}

BOOL CGLDanDumi::Reset() {
    WakeUp();
    CKorvexDoc* doc = GetDocument();
    for (CGLElement** p : {&m_pLoad, &m_pGrippedPallet}) {
        CGLElement* pallet = *p;
        *p = nullptr;
        if (!pallet) continue;
        pallet->Reset();
        if (doc && doc->IsInModel(pallet)) RemoveElementFromDocument(doc, pallet);
    }
    m_nPhase = kIdle;
    m_fForkTravel = 0.0f;
    if (m_nMode == kBuffer) {
        m_DecisionTimer.Stop();
        m_fForkHeight = 0.1f;
        m_bForkUp = 1;
        m_bForkDown = 0;
    } else {
        m_fForkHeight = 0.0f;
    }
    if (!m_lstChildren.IsEmpty() || !m_lstChildren2.IsEmpty()) RemoveAllPallets();
    return 1;
}

// ---- Reference points ----------------------------------------------------------------------------

void CGLDanDumi::RecordEndPoints(DrawingView* view) {
    CaptureElementMatrix(m_LocalFrame, this, GetViewCameraMatrices(view));
    const float half = m_fLength / 2.0f, h = m_fHeight;
    m_LocalFrame.LocalToWorldF(0.0, h, 0.0, m_points[0][0], m_points[0][1], m_points[0][2]);
    m_LocalFrame.LocalToWorldF(-half, h, 0.0, m_points[1][0], m_points[1][1], m_points[1][2]);
    m_LocalFrame.LocalToWorldF(half, h, 0.0, m_points[2][0], m_points[2][1], m_points[2][2]);
}

void CGLDanDumi::GetPosition(float* x, float* y, float* z) {
    RecordEndPoints(nullptr);
    *x = m_points[0][0], *y = m_points[0][1], *z = m_points[0][2];
}

void CGLDanDumi::GetCenterPosition(float* x, float* y, float* z) {
    RecordEndPoints(nullptr);
    *x = m_points[1][0], *y = m_points[1][1], *z = m_points[1][2];
}

void CGLDanDumi::GetExitPosition(float* x, float* y, float* z) {
    RecordEndPoints(nullptr);
    *x = m_points[2][0], *y = m_points[2][1], *z = m_points[2][2];
}

BOOL CGLDanDumi::GetPositionFor(int kind, float* x, float* y, float* z) {
    if (kind != 0) return 0;
    GetExitPosition(x, y, z);
    return 1;
}
