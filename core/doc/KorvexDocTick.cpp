// The simulated clock, the document's tick, start and stop, and the reset of the model for a run.
#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "core/doc/KorvexDoc.h"
#include "core/ChildRemovalIndex.h"
#include "core/undo/UndoManager.h"
#include "core/ElementUtil.h"
#include "core/GLElement.h"
#include "core/doc/DocumentData.h"
#include "core/doc/RunInterrupt.h"
#include "core/log/EventLog.h"
#include "fw/Prefetch.h"
#include "fw/ui/CommandTable.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"

namespace {
constexpr double kSecondsPerDay = 86400.0;

// Sets a flag for the life of a scope, even when an exception passes through it.
class HoldRemovals {
public:
    explicit HoldRemovals(BOOL& flag) : m_flag(flag) { m_flag = TRUE; }
    ~HoldRemovals() { m_flag = FALSE; }
    HoldRemovals(const HoldRemovals&) = delete;
    HoldRemovals& operator=(const HoldRemovals&) = delete;

private:
    BOOL& m_flag;
};

// Two moments that are one valid moment.
bool IsSameValidMoment(const COleDateTime& a, const COleDateTime& b) {
    return a.m_dt == b.m_dt && a.m_status == COleDateTime::valid && b.m_status == COleDateTime::valid;
}

// A tick's length with the sub-steps and the span it makes.
struct TickLength {
    double dt = std::numeric_limits<double>::quiet_NaN();
    double maxStep = std::numeric_limits<double>::quiet_NaN();
    int subSteps = 1;
    double subStep = 0.0;
    COleDateTimeSpan span;
};
} // namespace

void CKorvexDoc::UpdateClockTexts() const {
    if (m_bClockTextsStale) {
        m_strTimeText = m_dtClock.Format("%H:%M:%S");
        m_strDateText = m_dtClock.Format("%m/%d/%Y");
        m_bClockTextsStale = false;
    }
    if (m_bElapsedTextStale) {
        m_strElapsedText = m_dtElapsedWall.Format("%H:%M:%S");
        m_bElapsedTextStale = false;
    }
}

CString CKorvexDoc::GetTimeText() const {
    UpdateClockTexts();
    return m_strTimeText;
}

CString CKorvexDoc::GetDateText() const {
    UpdateClockTexts();
    return m_strDateText;
}

CString CKorvexDoc::GetElapsedText() const {
    UpdateClockTexts();
    return m_strElapsedText;
}

void CKorvexDoc::SetRunLength(int seconds) {
    m_nRunLength = seconds;
    m_spanRunLength = COleDateTimeSpan(seconds / kSecondsPerDay);
}

int CKorvexDoc::ComputeSubSteps(double dt, double& subStep) const {
    const double q = dt / m_dMaxStep + 0.9999;
    int n;
    // A maximum step of 0 or below (from a damaged file) gives one sub-step, not an endless tick.
    if (!(m_dMaxStep > 0.0) || !(q >= 1.0)) n = 1;
    else if (q >= double(INT_MAX)) n = INT_MAX;
    else n = int(q);
    subStep = dt / n;
    return n;
}

void CKorvexDoc::ShowMessageBox(const CString& text) { UiMessageBox(text.c_str(), MB_OK); }

void CKorvexDoc::StopWithError(BOOL noThrow) {
    m_bRunning = FALSE;
    m_logFiles.Flush();
    // Only the tick's steps can end early; called anywhere else (a device's Reset, a command) the
    // document just stops and the caller goes on.
    if (!noThrow && m_bStepping) throw SIM_ERROR;
}

namespace {
// Cache hints for the timer wakes due `ahead` passes from now, one stage a pass: 3 passes ahead
// the elements' own lines, 2 ahead what they link to, 1 ahead their first loads. A pass is long
// enough for the lines asked for in one to be there by the next, so the wakes of a pass do not
// wait for their lines one after another.
KORVEX_HINT_INLINE void HintTimerWakes(const std::vector<std::pair<long long, CGLElement*>>& bucket, long long due, int ahead) {
    for (const auto& [pass, element] : bucket) {
        if (pass != due) continue;  // a later lap's
        if (ahead >= 3) element->PrefetchWakeLines();
        else if (ahead == 2) element->PrefetchLinkedLines();
        else element->PrefetchFirstLoad();
    }
}
}  // namespace

void CKorvexDoc::StepElements(int n, BOOL logFlag) {
    {
        HoldRemovals hold(m_bHoldRemovals);
        HoldRemovals stepping(m_bStepping);
        const float dt = float(m_dSubStep);
        // Sleepers replay the passes they missed with one sub-step length: a new length wakes
        // them while the old one is still known.
        if (dt != m_fPassStep) {
            WakeAllElements();
            m_fPassStep = dt;
        }
        try {
            for (int i = 0; i < n; ++i) {
                // A host asked to end the run: the tick ends after the sub-steps done.
                if (IsRunInterruptRequested()) break;
                if (m_nWakeTimers) {
                    for (int ahead = 3; ahead >= 1; --ahead) {
                        const long long due = m_nPassCount + ahead;
                        HintTimerWakes(m_wakeBuckets[size_t(due) % kWakeBuckets], due, ahead);
                    }
                    if (!m_wakeBuckets[size_t(m_nPassCount) % kWakeBuckets].empty()) WakeDueElements();
                }
                // The awake slots in slot order. Each word is read again after every step, so an
                // element added or woken further on during the pass is stepped in it; an element
                // leaving the step list clears its bit.
                for (size_t w = 0; w < m_awakeSlots.size(); ++w) {
                    std::uint64_t word = m_awakeSlots[w];
                    while (word) {
                        const int bit = std::countr_zero(word);
                        const size_t k = w * 64 + size_t(bit);
                        m_nStepCursor = std::ptrdiff_t(k);
                        m_stepSlots[k]->UpdateStep(dt, logFlag, nullptr);
                        // The bits above this one (none when it is the word's last).
                        word = m_awakeSlots[w] & ~((std::uint64_t(2) << bit) - 1);
                    }
                }
                m_nStepCursor = -1;
                ++m_nPassCount;
                m_nStepParity = 1 - m_nStepParity;
                m_dRemaining -= m_dSubStep;
            }
        } catch (SIM_ERR) {
            // The run was stopped: the rest of the sub-steps are skipped. The sleepers catch up
            // to the slot the pass had reached, so the cut pass counts for nobody after it.
            WakeAllElements();
            m_nStepCursor = -1;
            ++m_nPassCount;
        }
    }
    CloseStepGapsIfMany();
}

// ---- Idle sleep ----------------------------------------------------------------------------------

namespace {
// The element a due timer is waking, whose entry is out of its bucket already.
thread_local const CGLElement* t_wakingByTimer = nullptr;
}  // namespace

bool CKorvexDoc::MayFallAsleep(const CGLElement* element) const {
    if (m_bKeepDevicesAwake || !m_bStepping || m_nStepCursor < 0) return false;
    return size_t(m_nStepCursor) < m_stepSlots.size() && m_stepSlots[size_t(m_nStepCursor)] == element;
}

long long CKorvexDoc::PassesSteppedForSlot(std::ptrdiff_t slot) const {
    if (!m_bStepping || m_nStepCursor < 0) return m_nPassCount;
    return m_nPassCount + (slot >= 0 && slot <= m_nStepCursor ? 1 : 0);
}

long long CKorvexDoc::PassesSteppedFor(const CGLElement* element) const {
    if (!m_bStepping || m_nStepCursor < 0) return m_nPassCount;
    const CModelIndex::Entry* entry = const_cast<CModelIndex&>(m_index).Find(const_cast<CGLElement*>(element));
    return PassesSteppedForSlot(entry ? entry->stepSlot : -1);
}

int CKorvexDoc::NextStepParityFor(const CGLElement* element) const {
    // Every finished pass turns the parity over.
    return m_nStepParity ^ int((PassesSteppedFor(element) - m_nPassCount) & 1);
}

int CKorvexDoc::NextStepParityFor(const CGLElement* element, int slotSeen) const {
    if (!m_bStepping || m_nStepCursor < 0) return m_nStepParity;
    if (slotSeen < 0 || size_t(slotSeen) >= m_stepSlots.size() || m_stepSlots[size_t(slotSeen)] != element)
        return NextStepParityFor(element);
    return m_nStepParity ^ int((PassesSteppedForSlot(slotSeen) - m_nPassCount) & 1);
}

void CKorvexDoc::WakeAtPass(CGLElement* element, long long pass) {
    if (m_wakeBuckets.empty()) m_wakeBuckets.resize(kWakeBuckets);
    m_wakeBuckets[size_t(pass) % kWakeBuckets].emplace_back(pass, element);
    ++m_nWakeTimers;
}

long long CKorvexDoc::NoteFellAsleep(int* slot, unsigned* round) {
    // Only the element at the cursor falls asleep (MayFallAsleep).
    SetSlotAwake(size_t(m_nStepCursor), false);
    *slot = int(m_nStepCursor);
    *round = m_nSlotRound;
    return PassesSteppedForSlot(m_nStepCursor);
}

namespace {
// The step slot of an element seen in `slot` in slot round `round`: that slot unless the elements
// were moved to other slots since (the array itself is not read for it), else the one the index
// files it under; -1 when it is not stepped.
std::ptrdiff_t StepSlotNow(const CModelIndex& index, size_t slots, unsigned roundNow, const CGLElement* element,
                           int slot, unsigned round) {
    if (round == roundNow && slot >= 0 && size_t(slot) < slots) return slot;
    const CModelIndex::Entry* entry = const_cast<CModelIndex&>(index).Find(const_cast<CGLElement*>(element));
    return entry ? entry->stepSlot : -1;
}
}  // namespace

long long CKorvexDoc::NoteWoke(const CGLElement* element, int slotAsleep, unsigned roundAsleep) {
    const std::ptrdiff_t slot = StepSlotNow(m_index, m_stepSlots.size(), m_nSlotRound, element, slotAsleep, roundAsleep);
    if (slot >= 0) {
        SetSlotAwake(size_t(slot), true);
        // The pass reads the slot to step the element.
        __builtin_prefetch(&m_stepSlots[size_t(slot)]);
    }
    return PassesSteppedForSlot(slot);
}

long long CKorvexDoc::NoteSleepsOn(const CGLElement* element, int* slot, unsigned* round) const {
    if (m_bKeepDevicesAwake || !m_bStepping || m_nStepCursor < 0) return -1;
    const std::ptrdiff_t at = StepSlotNow(m_index, m_stepSlots.size(), m_nSlotRound, element, *slot, *round);
    if (at < 0) return -1;
    *slot = int(at);
    *round = m_nSlotRound;
    return PassesSteppedForSlot(at);
}

void CKorvexDoc::CancelWakeTimer(CGLElement* element, long long pass) {
    if (element == t_wakingByTimer || m_wakeBuckets.empty()) return;
    auto& bucket = m_wakeBuckets[size_t(pass) % kWakeBuckets];
    for (auto& timer : bucket) {
        if (timer.second != element) continue;
        timer = bucket.back();
        bucket.pop_back();
        --m_nWakeTimers;
        return;
    }
}

void CKorvexDoc::WakeDueElements() {
    auto& bucket = m_wakeBuckets[size_t(m_nPassCount) % kWakeBuckets];
    for (size_t i = 0; i < bucket.size();) {
        if (bucket[i].first > m_nPassCount) {
            ++i;  // a later lap's
            continue;
        }
        CGLElement* element = bucket[i].second;
        bucket[i] = bucket.back();
        bucket.pop_back();
        --m_nWakeTimers;
        {
            // Its entry is gone already: the wake looks for none.
            struct TimerWake {
                explicit TimerWake(const CGLElement* e) { t_wakingByTimer = e; }
                ~TimerWake() { t_wakingByTimer = nullptr; }
            } timerWake(element);
            element->WakeUp();
        }
        // The wake may have taken other timers of this bucket back: look again from the start.
        i = 0;
    }
}

void CKorvexDoc::ClearWakeTimers() {
    if (m_nWakeTimers == 0) return;
    for (auto& bucket : m_wakeBuckets) bucket.clear();
    m_nWakeTimers = 0;
}

void CKorvexDoc::WakeAllElements() {
    // The timers go first: a woken element then has none left to look for.
    ClearWakeTimers();
    for (CGLElement* element : m_stepSlots)
        if (element) element->WakeUp();
}

void CKorvexDoc::SetKeepDevicesAwake(BOOL on) {
    m_bKeepDevicesAwake = on;
    if (on) WakeAllElements();
}

int CKorvexDoc::CountSleepingElements() const {
    int count = 0;
    for (const CGLElement* element : m_stepSlots)
        if (element && element->IsAsleep()) ++count;
    return count;
}

void CKorvexDoc::Tick(double /*unused*/) {
    if (!m_bRunning) {
        if (m_bAnimation) m_pHost->RenderViews(0);
        return;
    }
    if (m_nRunLength != 0 && m_spanElapsedRun >= m_spanRunLength) {
        m_spanElapsedRun = COleDateTimeSpan(0.0);
        OnStartStop();
        return;
    }
    // The walkers of this tick plan around the obstacles where they stand now, with or without a
    // view drawing them.
    RegisterRouteObstacles();
    fw::Clock& clock = fw::GetClock();
    // A fixed-step tick reads the steady clock only where the tick statistics start and end, and
    // leaves the previous tick's moment unknown (the switch to real time reads the clock; a
    // real-time tick after an unknown moment advances nothing).
    double dt = m_dFixedStep;
    if (!m_bFixedInterval) {
        // Real time: the time since the previous tick on the steady 64-bit clock (no wrap).
        const double stamp = clock.MonotonicSeconds();
        dt = std::isnan(m_dPrevTickStamp) ? 0.0 : stamp - m_dPrevTickStamp;
        m_dPrevTickStamp = stamp;
        if (m_nTickCounter == 0) m_dStatsStart = stamp;
    } else {
        m_dPrevTickStamp = std::numeric_limits<double>::quiet_NaN();
        if (m_nTickCounter == 0) m_dStatsStart = clock.MonotonicSeconds();
    }

    // The wall clock reads whole seconds: within one second the elapsed time stays as it is.
    const COleDateTime wall = clock.Now();
    if (!IsSameValidMoment(wall, m_dtPrevWall) || !(m_dtElapsedWall.m_dt > 0.0) ||
        m_dtElapsedWall.m_status != COleDateTime::valid) {
        m_dtElapsedWall += wall - m_dtPrevWall;
        FormatElapsedText();
    }

    // A tick as long as the one before (every tick of a fixed-step run) has its sub-steps and span
    // worked out already.
    thread_local TickLength last;
    if (!(dt == last.dt && m_dMaxStep == last.maxStep)) {
        last.dt = dt;
        last.maxStep = m_dMaxStep;
        last.span = COleDateTimeSpan(dt / kSecondsPerDay);
        last.subSteps = ComputeSubSteps(dt, last.subStep);
    }
    const COleDateTimeSpan span = last.span;
    m_dtClock += span;
    FormatClockTexts();
    m_spanElapsedRun += span;
    m_dtPrevWall = wall;

    BOOL logFlag = FALSE;
    ++m_nTickCounter;
    if (m_bLogging) {
        m_fLogAccumulator += float(dt);
        if (m_fLogAccumulator >= m_fLogInterval) {
            logFlag = TRUE;
            m_fLogAccumulator = 0.0f;
            m_strLogLine = ",,";
        }
    }

    m_dSubStep = last.subStep;
    const int n = last.subSteps;
    m_nSubSteps = n;
    m_dRemaining = dt;
    StepElements(n, logFlag);
    RunPendingRemovals();

    if (logFlag) WriteLogLine(m_strLogLine);
    ProcessDeferredDeletions();

    if (!m_bRedrawInterval) {
        if (m_bAnimation) m_pHost->RenderViews(0);
    } else if (m_fRedrawAccumulator > m_fRedrawInterval) {
        if (m_bAnimation) m_pHost->RenderViews(0);
        m_fRedrawAccumulator = 0.0f;
    } else {
        m_fRedrawAccumulator += float(dt);
    }

    if (m_nTickCounter > 10) {
        const long long ms = (long long)((clock.MonotonicSeconds() - m_dStatsStart) * 1000.0);
        m_nTickMilliseconds = int(ms / 10);
        m_nSubStepMilliseconds = int(double(m_nTickMilliseconds) / n + 0.9999);
        m_nTickCounter = 0;
    }
}

void CKorvexDoc::ProcessDeferredDeletions() {
    if (m_lstDeferred.IsEmpty()) return;
    // Elements queued while the queue is worked off (by the removals themselves) are removed
    // in the same pass, so none is left queued and forgotten.
    std::vector<CGLElement*> elements;
    // A round is opened for the device tables, and for the places of loads when many leave.
    const bool many = m_lstDeferred.GetCount() >= CChildRemovalIndex::kIndexedFrom;
    if (!m_bHoldRemovals && (!m_lstDeviceTables.IsEmpty() || many)) {
        elements.reserve(size_t(m_lstDeferred.GetCount()));
        for (CObject* o : m_lstDeferred) elements.push_back(static_cast<CGLElement*>(o));
    }
    const bool round = !elements.empty() && !m_lstDeviceTables.IsEmpty() && OpenRemovalRound(elements);
    // The many loads a long tick took out of one carrier leave its lists at their places.
    std::optional<CChildRemovalIndex> places;
    if (many && !elements.empty()) places.emplace(elements);
    while (!m_lstDeferred.IsEmpty()) {
        auto* element = static_cast<CGLElement*>(m_lstDeferred.RemoveHead());
        m_deferredSet.erase(element);
        RemoveElement(element, 0);
    }
    if (round) CloseRemovalRound();
}

// ---- Start, stop and the time mode ---------------------------------------------------------------

void CKorvexDoc::OnStartStop() {
    m_bRunning = !m_bRunning;
    WakeAllElements();
    if (m_bRunning) {
        ClearLookupCaches();
        // Edits made before the run cannot be taken back once it has moved the model.
        m_pUndoManager->ClearHistory();
        fw::Clock& clock = fw::GetClock();
        m_dtPrevWall = clock.Now();
        m_dPrevTickStamp = clock.MonotonicSeconds();
        double fixedStep = m_dFixedStep;
        int runLength = m_nRunLength;
        if (m_pHost->ReadTimingBar(fixedStep, runLength)) {
            m_nRunLength = runLength;
            m_spanRunLength = COleDateTimeSpan(runLength / kSecondsPerDay);
            m_dFixedStep = fixedStep;
        }
    } else {
        m_logFiles.Flush();  // a stopped run's lines can be read at once
        CEventLog::FlushAll();
    }
    m_pHost->FocusActiveView();
    m_pHost->OnRunStateChanged(m_bRunning);
}

void CKorvexDoc::OnUpdateStartStop(CCmdUI& ui) {
    ui.SetCheck(m_bRunning ? 1 : 0);
    CString text;
    LoadUiStringOrTellKey(text, m_bRunning ? IDS_STOP : IDS_START, m_bRunning ? "IDS_STOP" : "IDS_START");
    ui.SetText(text);
}

void CKorvexDoc::OnUpdateRealTime(CCmdUI& ui) { ui.SetCheck(m_bRealTime ? 1 : 0); }

void CKorvexDoc::OnUpdateFixedInterval(CCmdUI& ui) { ui.SetCheck(m_bFixedInterval ? 1 : 0); }

void CKorvexDoc::OnUpdateFixedStepEdit(CCmdUI& ui) { ui.Enable(m_bFixedInterval); }

void CKorvexDoc::OnFixedInterval() {
    m_bFixedInterval = TRUE;
    m_bRealTime = FALSE;
    m_pHost->FocusActiveView();
}

void CKorvexDoc::OnRealTime() {
    // After fixed-step ticks real time counts from here.
    if (std::isnan(m_dPrevTickStamp)) m_dPrevTickStamp = fw::GetClock().MonotonicSeconds();
    m_bFixedInterval = FALSE;
    m_bRealTime = TRUE;
    m_pHost->FocusActiveView();
}

void CKorvexDoc::OnApplyFixedStep() {
    double fixedStep = m_dFixedStep;
    int runLength = m_nRunLength;
    if (m_pHost->ReadTimingBar(fixedStep, runLength)) m_dFixedStep = fixedStep;
    m_pHost->FocusActiveView();
}

void CKorvexDoc::OnApplyRunLength() {
    double fixedStep = m_dFixedStep;
    int runLength = m_nRunLength;
    if (m_pHost->ReadTimingBar(fixedStep, runLength)) {
        m_nRunLength = runLength;
        m_spanRunLength = COleDateTimeSpan(runLength / kSecondsPerDay);
        m_spanElapsedRun = COleDateTimeSpan(0.0);
    }
    m_pHost->FocusActiveView();
}

void CKorvexDoc::PushTimingToBar() { m_pHost->ShowTiming(m_dFixedStep, m_nRunLength); }

void CKorvexDoc::ResetClock() {
    m_dtClock = m_dtStart;
    FormatClockTexts();
    m_dtElapsedWall = COleDateTime(1998, 1, 1, 0, 0, 0);
    FormatElapsedText();
    m_spanElapsedRun = COleDateTimeSpan(0.0);
    m_spanRunLength = COleDateTimeSpan(m_nRunLength / kSecondsPerDay);
}

void CKorvexDoc::SetStartDateTime(const COleDateTime& start) {
    m_dtStart = start;
    m_dtStartDate = COleDateTime(start.GetYear(), start.GetMonth(), start.GetDay(), 0, 0, 0);
}

// ---- Reset of the model --------------------------------------------------------------------------

namespace {
bool IsBoxLoad(const CObject* o) {
    return IsKindOfClassNamed(o, "CGLBox") || IsKindOfClassNamed(o, "CGLBoxOfCarton");
}
bool IsPalletLoad(const CObject* o) {
    return IsKindOfClassNamed(o, "CGLPalletOfBara") || IsKindOfClassNamed(o, "CGLPallet") ||
           IsKindOfClassNamed(o, "CPradolPallet");
}
constexpr int kKeepOnReset = 0x100;
} // namespace

void CKorvexDoc::OnReset() {
    CEventLog::FlushAll();
    WakeAllElements();
    m_pUndoManager->ClearHistory();
    if (!m_bKeepData) {
        for (CDocumentData* table : {m_pProductMasterDB, m_pOrderFileDB, m_pTrackInfoDB})
            if (table) table->OnModelReset();
    }
    ResetProgressCounters();
    ResetClock();
    m_nStepParity = 0;
    if (m_pParametersOfILM) m_pParametersOfILM->OnModelReset();
    ProcessDeferredDeletions();
    // The reset lets go of the selection, and the selected device's neighbours lose the colours
    // that showed its links.
    ClearSelection();
    {
        // Whatever the resets remove directly waits until the walk is done.
        HoldRemovals hold(m_bHoldRemovals);
        for (POSITION pos = m_lstModel.GetTailPosition(); pos;) {
            auto* element = static_cast<CGLElement*>(m_lstModel.GetPrev(pos));
            if (IsBoxLoad(element)) continue;
            element->SetSelected(FALSE);
            DropFromSelection(element);
            element->Reset();
            // The locks that worker scripts take on elements end with the run, whatever the
            // element's own reset keeps.
            element->SetFlags(element->GetFlags() & ~0x1);
        }
    }
    RunPendingRemovals();
    ProcessDeferredDeletions();
    {
        HoldRemovals hold(m_bHoldRemovals);
        for (POSITION pos = m_lstModel.GetTailPosition(); pos;) {
            auto* load = static_cast<CGLElement*>(m_lstModel.GetPrev(pos));
            if (load->GetFlags() & kKeepOnReset) continue;
            if (IsBoxLoad(load)) {
                CGLElement* top = load->GetParent();
                while (top && top->GetParent()) top = top->GetParent();
                if (!top || !IsInModel(top)) load->SetParent(nullptr);
                RemoveElement(load, 0);
            } else if (IsPalletLoad(load) && load->GetParent()) {
                RemoveElement(load, 0);
            }
        }
    }
    RunPendingRemovals();
    m_pHost->FocusActiveView();
    m_pHost->OnModelReset();
}

bool CKorvexDoc::IsRegularFileThisPass(const CString& path) {
    auto look = [&path] {
        std::error_code ec;
        return std::filesystem::is_regular_file(std::filesystem::path(path.str()), ec);
    };
    if (!m_bStepping) return look();
    auto [entry, added] = m_fileChecks.try_emplace(path.str(), m_nPassCount, false);
    if (added || entry->second.first != m_nPassCount) entry->second = {m_nPassCount, look()};
    return entry->second.second;
}
