#include "devices/loads/sinks/GLPartSink.h"

#include <GL/gl.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "core/log/EventLog.h"
#include "core/doc/KorvexDoc.h"
#include "text/LogText.h"
#include "core/ElementDrawHelpers.h"
#include "core/ElementRoutines.h"
#include "core/Vect3f.h"
#include "core/ProfileDefaults.h"
#include "devices/loads/RecordLayout.h"
#include "devices/loads/LoadSupport.h"
#include "devices/loads/pallets/GLPallet.h"
#include "fw/Archive.h"
#include "fw/ui/UiHost.h"
#include "gfx/DXFDataEntry.h"
#include "wms/SinkManagers.h"

KX_IMPLEMENT_SERIAL(CGLPartSink, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {

// Height that a load adds to the stack: a pallet lies flat and adds a tenth of its height.
float StackHeightOf(CGLElement* load) {
    if (DynamicDownCast<CGLPallet>(load)) return load->GetHeight() * 0.1f;
    return load->GetHeight();
}

} // namespace

CGLPartSink::CGLPartSink() { CGLPartSink::Init(); }

CGLPartSink::~CGLPartSink() {
    // The loads leave with the sink, unless the whole document is closing and deletes them itself.
    if (m_pDocument && !m_pDocument->IsClosing()) {
        CObList held{10};
        held.AddTail(m_lstChildren);
        m_lstChildren.RemoveAll();
        RemoveListedElements(m_pDocument, held, TRUE);
    }
}

int CGLPartSink::Init() {
    WakeUp();
    m_nSinkVersion = 3;
    m_fLength = 1.0f, m_fHeight = 1.7f, m_fWidth = 1.0f;
    m_fColor1R = 0.56f, m_fColor1G = 0.5f, m_fColor1B = 0.5f;
    m_nModelList = 10;
    m_fEntrySpace = FLT_MAX / 2.0f;
    SetDrawValue1(m_fLength);
    SetDrawValue2(m_fWidth);
    SetDrawValue3(m_fHeight);
    m_fStackX = m_fLength / 30.0f, m_fStackY = 0.0f, m_fStackZ = m_fWidth / 30.0f;
    m_fRemainLength = m_fLength - m_fLength / 30.0f;
    m_fStoredHeight = m_fHeight;
    m_fRemainWidth = m_fWidth - m_fWidth / 30.0f;
    m_fInterval = 5.0f;
    m_fElapsed = 0.0f;
    m_bLimit = 0;
    m_strJobRequestGroup = "";
    m_nTakeOutDirection = 0;
    m_bTakeOut = 0;
    m_strDestination = "";
    if (!GetUiHost().IsCtrlHeld()) SyncDefaultParameters(0);
    return 0;
}

BOOL CGLPartSink::Reset() {
    WakeUp();
    CObList held{10};
    held.AddTail(m_lstChildren);
    m_lstChildren.RemoveAll();
    if (m_pDocument) RemoveListedElements(m_pDocument, held, TRUE);
    m_fRemainLength = m_fStoredHeight = m_fRemainWidth = 1.0f;
    m_fElapsed = 0.0f;
    m_fStackX = m_fStackY = m_fStackZ = 0.0f;
    m_strDestination = "";
    return 1;
}

// ---- Loads ---------------------------------------------------------------------------------------

BOOL CGLPartSink::AcceptLoad(CGLElement* load) {
    // An empty sleeper only ran its timer: it may go on asleep with the load (SleepOnUntilTakingOut).
    const bool emptySleeper = m_nSleepState == SLEEP_ASLEEP && m_lstChildren.IsEmpty();
    if (!emptySleeper) WakeUp();
    float h = StackHeightOf(load);
    // A pallet lies flat in the stack: what it carries sits on its deck.
    if (auto* pallet = DynamicDownCast<CGLPallet>(load)) pallet->SetLoadOffsetY(0.0f);
    if (m_pDocument && m_pDocument->WantsEvent(EVENT_ARRIVE)) {
        thread_local CString text;  // keeps its room from one load to the next
        LogTextArrivedAtHere(text, load->GetName());
        m_pDocument->LogElementEvent(EVENT_LEVEL_INFO, EVENT_ARRIVE, this, text);
    }
    NotifySinkManagers(this, load);
    load->SetPosition(0.0f, m_fStackY, 0.0f);
    m_fStackY += h;
    load->SetParent(this);
    load->SetStatusValue(0);
    m_lstChildren.AddTail(load);
    if (emptySleeper) SleepOnUntilTakingOut();
    return 1;
}

void CGLPartSink::SleepOnUntilTakingOut() {
    // Whatever woke it since (a manager told of the load) leaves nothing to do.
    const long long now =
        m_nSleepState == SLEEP_ASLEEP && m_pDocument ? m_pDocument->NoteSleepsOn(this, &m_nSleepSlot, &m_nSleepSlotRound) : -1;
    if (now >= 0) {
        const float elapsed = m_fElapsed;
        const float dt = m_pDocument->GetPassStep();
        CatchUpIdleSteps(dt, now - m_nAsleepSince);
        const long long quiet = SubStepsBeforeTakingOut(dt);
        if (quiet >= 1 && SleepOnFor(quiet)) return;
        m_fElapsed = elapsed;  // the wake runs the timer through those passes
    }
    WakeUp();
}

void CGLPartSink::WakeFeeders() {
    for (CGLElement* previous : PreviousDeviceLinks())
        if (previous) previous->WakeUp();
}

float CGLPartSink::GetEntrySpace(CGLElement* /*sender*/, CGLElement* /*load*/) {
    if (m_bLimit && m_fStackY >= m_fHeight) return 0.0f;
    return FLT_MAX;
}

BOOL CGLPartSink::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, nullptr)) return 0;
    m_fElapsed += dt;
    // The only load held, taken out in this step.
    CGLElement* lastTaken = nullptr;
    if (m_fElapsed >= m_fInterval) {
        // The timer restarts even without a load, so an arriving load waits up to one interval.
        m_fElapsed = 0.0f;
        if (!m_lstChildren.IsEmpty()) {
            auto* top = static_cast<CGLElement*>(m_lstChildren.GetTail());
            m_fStackX = top->GetX(), m_fStackY = top->GetY(), m_fStackZ = top->GetZ();
            m_fRemainLength += top->GetLength();
            // The load stays counted until the document deletes it at the end of the tick.
            if (m_pDocument) {
                m_pDocument->ScheduleDeletion(top);
                if (m_lstChildren.GetCount() == 1) lastTaken = top;
            }
        }
    }
    if (GetChildCountLogFlag() && logFlag && m_pDocument)
        m_pDocument->AppendLogField(GetName() + "_BOX_COUNT," + FormatString("%d", m_lstChildren.GetCount()));
    // Writing no count into the log line, only the timer runs: empty, until a load comes; holding
    // loads, until the sub-step in which the timer takes the top one.
    // A sink that took out its last load sleeps as an empty one when the load leaves the model (at
    // the end of this tick) before the timer comes round again: the sub-step that takes out next,
    // the one after the quiet ones, lies beyond the sub-steps left in this tick. A new load wakes it.
    // Counting the quiet sub-steps of a long interval takes as long as running them, so a sink
    // that may not sleep now (every device kept awake) does not count them.
    if (!GetChildCountLogFlag() && !source && m_pDocument && m_pDocument->MayFallAsleep(this)) {
        if (m_lstChildren.IsEmpty()) {
            FallAsleep();
        } else {
            const long long quiet = SubStepsBeforeTakingOut(dt);
            if (lastTaken && quiet + 1 >= m_pDocument->GetSubStepCount() && m_pDocument->IsInModel(lastTaken))
                FallAsleep();
            else if (quiet > 0)
                FallAsleep(quiet);
        }
    }
    return 1;
}

namespace {

// The values the take-out timer runs through from a restart to the next, for one interval and
// sub-step: orbit[k] is 0 with dt added k times one float addition at a time, as the sink's steps
// add it; the addition after the last restarts it. The sinks of a thread share them (a model's
// sinks mostly have one interval). Null when there is none to keep: no positive step, an interval
// not finite, or a period too long to keep.
const std::vector<float>* TimerOrbit(float interval, float dt) {
    constexpr size_t kLongestOrbit = 4096;
    if (!(dt > 0.0f) || !std::isfinite(dt) || !std::isfinite(interval)) return nullptr;
    thread_local std::unordered_map<std::uint64_t, std::vector<float>> orbits;
    // The orbit asked last (a sink asks for its own several times a load): its key and answer.
    thread_local std::uint64_t lastKey = 0;
    thread_local const std::vector<float>* lastOrbit = nullptr;
    const std::uint64_t key = (std::uint64_t(std::bit_cast<std::uint32_t>(interval)) << 32) |
                              std::bit_cast<std::uint32_t>(dt);
    if (key == lastKey && lastKey != 0) return lastOrbit;
    if (auto it = orbits.find(key); it != orbits.end()) {
        lastKey = key;
        lastOrbit = it->second.empty() ? nullptr : &it->second;
        return lastOrbit;
    }
    if (orbits.size() >= 64) {
        orbits.clear();
        lastKey = 0;
        lastOrbit = nullptr;
    }
    std::vector<float> orbit{0.0f};
    for (float elapsed = dt; elapsed < interval; elapsed += dt) {
        if (orbit.size() == kLongestOrbit) {
            orbit.clear();
            break;
        }
        orbit.push_back(elapsed);
    }
    auto& kept = orbits.emplace(key, std::move(orbit)).first->second;
    lastKey = key;
    lastOrbit = kept.empty() ? nullptr : &kept;
    return lastOrbit;
}

// Where the timer stands on its orbit (the values rise strictly); -1 when it is not on it.
long long PhaseOnOrbit(const std::vector<float>& orbit, float elapsed, float dt) {
    const auto at = [&](long long k) {
        return std::bit_cast<std::uint32_t>(orbit[size_t(k)]) == std::bit_cast<std::uint32_t>(elapsed);
    };
    // The k-th value lies near k dt (on short orbits within a step of it; long ones stray further),
    // so the value nearest elapsed / dt and its neighbours are tried before the search.
    const double guess = std::nearbyint(double(elapsed) / double(dt));
    if (guess >= 0.0 && guess < double(orbit.size())) {
        const long long k = (long long)guess;
        if (at(k)) return k;
        if (k > 0 && at(k - 1)) return k - 1;
        if (k + 1 < (long long)orbit.size() && at(k + 1)) return k + 1;
    }
    const auto it = std::lower_bound(orbit.begin(), orbit.end(), elapsed);
    if (it == orbit.end() || std::bit_cast<std::uint32_t>(*it) != std::bit_cast<std::uint32_t>(elapsed)) return -1;
    return it - orbit.begin();
}

} // namespace

long long CGLPartSink::SubStepsBeforeTakingOut(float dt) const {
    // The step's own sums: the timer reaches the interval in the first sub-step not counted.
    constexpr long long kMostSubSteps = 1 << 20;
    if (const std::vector<float>* orbit = TimerOrbit(m_fInterval, dt)) {
        const long long phase = PhaseOnOrbit(*orbit, m_fElapsed, dt);
        if (phase >= 0) return (long long)orbit->size() - 1 - phase;
    }
    float elapsed = m_fElapsed;
    long long quiet = 0;
    while (quiet < kMostSubSteps) {
        elapsed += dt;
        if (elapsed >= m_fInterval) break;
        ++quiet;
    }
    return quiet;
}

void CGLPartSink::CatchUpIdleSteps(float dt, long long passes) {
    // The steps of a sleeping sink only run the timer, which restarts from 0 (a sink holding loads
    // wakes before it takes one out): once it has restarted, whole periods are left out. The
    // period is counted once, from one restart to the next, and kept for this interval and step.
    if (passes <= 0) return;
    // A timer on its orbit (the sink's own steps from a restart) moves along it at once.
    if (const std::vector<float>* orbit = TimerOrbit(m_fInterval, dt)) {
        const long long phase = PhaseOnOrbit(*orbit, m_fElapsed, dt);
        if (phase >= 0) {
            const long long period = (long long)orbit->size();
            m_fElapsed = (*orbit)[size_t((phase + passes % period) % period)];
            return;
        }
    }
    auto same = [](float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); };
    const long long period =
        m_nTimerPeriod > 0 && same(m_fPeriodInterval, m_fInterval) && same(m_fPeriodStep, dt) ? m_nTimerPeriod : 0;
    long long sinceRestart = -1;
    while (passes > 0) {
        --passes;
        m_fElapsed += dt;
        if (sinceRestart >= 0) ++sinceRestart;
        if (m_fElapsed >= m_fInterval) {
            m_fElapsed = 0.0f;
            if (period > 0) {
                passes %= period;
            } else if (sinceRestart > 0) {
                passes %= sinceRestart;
                m_nTimerPeriod = sinceRestart;
                m_fPeriodInterval = m_fInterval;
                m_fPeriodStep = dt;
            }
            sinceRestart = 0;
        }
    }
}

// ---- Positions -----------------------------------------------------------------------------------

void CGLPartSink::ComputeWorldPoints() {
    const float local[3][3] = {{0.0f, 0.0f, m_fWidth / 2.0f},
                               {m_fLength / 2.0f, 0.0f, 0.0f},
                               {m_fLength / 2.0f, 0.0f, m_fWidth / 2.0f}};
    float* out[3] = {m_sideZ, m_sideX, m_positionPoint};
    for (int i = 0; i < 3; ++i) {
        CVect3f p(local[i][0], local[i][1], local[i][2]);
        PointToWorld(p);
        out[i][0] = float(p.x), out[i][1] = float(p.y), out[i][2] = float(p.z);
    }
}

void CGLPartSink::UpdateWorldPoints(DrawingView* view) {
    m_localMatrix.Capture(GetViewCameraMatrices(view));
    ComputeWorldPoints();
}

// The points follow the sink's placement on the CPU, so a run without drawing sees the same points.
void CGLPartSink::GetPosition(float* x, float* y, float* z) {
    ComputeWorldPoints();
    *x = m_positionPoint[0], *y = m_positionPoint[1], *z = m_positionPoint[2];
}

void CGLPartSink::GetExitPosition(float* x, float* y, float* z) { GetCenterPosition(x, y, z); }

void CGLPartSink::GetCenterPosition(float* x, float* y, float* z) {
    ComputeWorldPoints();
    const float* p = m_positionPoint;
    switch (m_nTakeOutDirection) {
    case 1: *x = m_sideZ[0], *y = m_sideZ[1], *z = m_sideZ[2]; break;
    case 2: *x = m_sideX[0], *y = m_sideX[1], *z = m_sideX[2]; break;
    case 3: *x = 2 * p[0] - m_sideZ[0], *y = m_sideX[1], *z = 2 * p[2] - m_sideZ[2]; break;
    case 4: *x = 2 * p[0] - m_sideX[0], *y = m_sideX[1], *z = 2 * p[2] - m_sideX[2]; break;
    default: *x = p[0], *y = p[1], *z = p[2]; break;
    }
}

// ---- Record --------------------------------------------------------------------------------------

void CGLPartSink::Serialize(CArchive& ar) {
    WakeUp();
    if (!UsesCurrentRecordLayout(ar)) {
        SerializeLegacy(ar);
        return;
    }
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) {
        m_nSinkVersion = 3;
        ar << int32_t(m_nSinkVersion);
        SerializeStackFields(ar);
        ar << m_strJobRequestGroup << int32_t(m_nTakeOutDirection) << int32_t(m_bTakeOut);
        return;
    }
    if (auto* document = RecordDocument(ar)) SetDocument(document);
    int32_t version = 0;
    ar >> version;
    SerializeStackFields(ar);
    if (version >= 2) ar >> m_strJobRequestGroup;
    if (version >= 3) {
        int32_t direction = 0, takeOut = 0;
        ar >> direction >> takeOut;
        m_nTakeOutDirection = direction;
        m_bTakeOut = takeOut;
    }
}

// Older files: the sink's nine values first (read over the defaults), then the element's legacy record.
void CGLPartSink::SerializeLegacy(CArchive& ar) {
    if (ar.IsLoading()) {
        Init();
        if (auto* document = RecordDocument(ar)) SetDocument(document);
    }
    SerializeStackFields(ar);
    CGLElement::Serialize(ar);
}

// The stacking values and the limit switch, in the order both layouts hold them.
void CGLPartSink::SerializeStackFields(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_fStackX << m_fStackY << m_fStackZ << m_fRemainLength << m_fStoredHeight << m_fRemainWidth
           << m_fInterval << m_fElapsed << int32_t(m_bLimit);
        return;
    }
    int32_t limit = 0;
    ar >> m_fStackX >> m_fStackY >> m_fStackZ >> m_fRemainLength >> m_fStoredHeight >> m_fRemainWidth >>
        m_fInterval >> m_fElapsed >> limit;
    SetLimitFlag(limit);
}

// ---- Defaults ------------------------------------------------------------------------------------

float CGLPartSink::ParseFloat(CString text) { return float(ParseProfileNumber(text)); }

CString CGLPartSink::FloatToString(float value) { return FormatProfileFloat(value); }

void CGLPartSink::SyncDefaultParameters(int write) {
    WakeUp();
    SyncDefaultSection(
        write, [this](const CString& path) { WriteIniDefaults(kIniSection, path); },
        [this](const CString& path) { ReadIniDefaults(kIniSection, path); });
}

void CGLPartSink::SyncDefaultKeys(const ProfileTarget& t) {
    ProfileSyncBool(t, "Limit", this, &CGLPartSink::GetLimitFlag, &CGLPartSink::SetLimitFlag, FALSE);
    ProfileSyncFloat(t, "ProcessTime", this, &CGLPartSink::GetInterval, &CGLPartSink::SetInterval);
    ProfileSyncFloat(t, "Length", this, &CGLPartSink::GetLength, &CGLPartSink::SetLength);
    ProfileSyncFloat(t, "Height", this, &CGLPartSink::GetHeight, &CGLPartSink::SetHeight);
    ProfileSyncFloat(t, "Width", this, &CGLPartSink::GetWidth, &CGLPartSink::SetWidth);
    ProfileSyncColor1(t, this);
}

void CGLPartSink::WriteIniDefaults(CString section, CString file) { SyncDefaultKeys({section, file, true}); }

void CGLPartSink::ReadIniDefaults(CString section, CString file) { SyncDefaultKeys({section, file, false}); }

// ---- Drawing -------------------------------------------------------------------------------------

namespace {

void DrawTakeOutArrow() {
    const float a[3] = {-0.1154f, 0.0f, -0.2f}, b[3] = {0.2308f, 0.0f, 0.0f}, c[3] = {-0.1154f, 0.0f, 0.2f};
    glBegin(GL_TRIANGLES);
    glVertex3fv(a), glVertex3fv(b), glVertex3fv(c);
    glVertex3fv(c), glVertex3fv(b), glVertex3fv(a);
    glEnd();
}

} // namespace

void CGLPartSink::Draw(DrawingView* view, int forced, int solid) {
    PushElementPlacement(this);
    int drawLoads = 1, drawBody = 1;
    DrawViaContainer(this, view, forced, solid, &drawLoads, &drawBody);
    if (TakeModifiedMark(this)) UpdateWorldPoints(view);
    if (drawLoads) {
        glPushMatrix();
        glTranslatef(0.0f, m_fHeight * 0.05f, 0.0f);
        for (CObject* o : m_lstChildren) {
            auto* load = static_cast<CGLElement*>(o);
            glPushMatrix();
            glTranslatef(load->GetLength() / 2.0f, 0.0f, load->GetWidth() / 2.0f);
            load->Draw(view, forced, solid);
            glPopMatrix();
        }
        glPopMatrix();
    }
    if (drawBody) {
        glLoadName(GLuint(m_nNumber));
        if (m_pDxfData && m_pDxfData->HasDrawing()) {
            DrawModel(view, m_fLength / GetDrawValue1(), m_fHeight / GetDrawValue3(), m_fWidth / GetDrawValue2());
        } else {
            SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
            ApplySelectionColor();
            DrawCornerBox(m_fLength, m_fHeight * 0.05f, m_fWidth, solid);
            DrawFloorBox(0.1f, m_fHeight, 0.1f, solid);
        }
        if (m_bTakeOut) {
            SetGLColor(0.8f, 0.0f, 0.0f);
            ApplySelectionColor();
            glPushMatrix();
            glTranslatef(m_fLength / 2.0f, 0.2f, m_fWidth / 2.0f);
            if (m_nTakeOutDirection >= 2 && m_nTakeOutDirection <= 4)
                glRotatef(-90.0f * float(m_nTakeOutDirection - 1), 0.0f, 1.0f, 0.0f);
            if (m_nTakeOutDirection != 0) glTranslatef(-m_fLength / 2.0f, 0.0f, 0.0f);
            DrawTakeOutArrow();
            glPopMatrix();
        }
    }
    glPopMatrix();
}
