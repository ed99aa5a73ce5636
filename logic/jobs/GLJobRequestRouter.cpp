/*
 * Queues job requests and hands the one at the head to a linked job manager or to a further
 * router. ReceiveJobRequest and RequestJob fill the queue and wake the element; UpdateStep then
 * rebuilds the candidates with CollectCandidates, lets ChooseCandidate pick by the routing pattern
 * and gives the pick to DispatchHeadRequest. Managers are judged against the head request alone,
 * so a head that fits nobody holds back those behind it. The candidates serve the step that
 * collected them, while the round-robin name carries over between steps.
 */
#include "logic/jobs/GLJobRequestRouter.h"

#include <GL/gl.h>

#include <cstdint>
#include <cstdlib>

#include "core/ElementContextMenus.h"
#include "core/ElementDrawHelpers.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "core/doc/KorvexDoc.h"
#include "devices/general/GeneralDeviceCommon.h"
#include "fw/Archive.h"
#include "fw/CrtRandom.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"
#include "gfx/BoxPrimitives.h"
#include "gfx/RoundPrimitives.h"
#include "logic/batch/GLBatchOperator.h"
#include "logic/jobs/GLJobManager.h"
#include "logic/jobs/JobInfo.h"
#include "logic/jobs/JobRequests.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/ParameterSheetBuilder.h"

KX_IMPLEMENT_SERIAL(CGLJobRequestRouter, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {

const StringTableEntry kSheetStrings[] = {
    {11761, "IDS_FORCE_ROUTING", "强制的路由选择"},
    {11762, "IDS_ROUNDROBIN_ROUTING", "循环式路由选择"},
    {11763, "IDS_RANDOM_ROUTING", "随机式路由选择"},
    {11764, "IDS_ROUTING_PTN", "路由选择类型"},
    {11765, "IDS_NEAREST_POS", "最近距离点式路由选择"},
    {11766, "IDS_ADD_PRIORITY_COUNT", "添加优先度"},
};
const StringTableRegistrar kSheetStringsRegistrar(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));

// 1/32767 rounded to single precision: a little below the exact quotient, so that the largest
// value the generator gives still picks the last candidate.
constexpr float kRandomScale = float(1.0 / 32767.0);

} // namespace

CGLJobRequestRouter::CGLJobRequestRouter() { CGLJobRequestRouter::Init(); }

CGLJobRequestRouter::~CGLJobRequestRouter() {
    // The sheet rows hold addresses of this object's members, such as &m_nRoutingPattern, so an
    // open sheet has to be gone before those members are.
    CloseOpenPropertySheet();
    DeleteRequests(m_listJobRequests);
}

void CGLJobRequestRouter::DeleteRequests(CObList& list) {
    for (CObject* request : list) delete request;
    list.RemoveAll();
}

BOOL CGLJobRequestRouter::Reset() {
    DeleteRequests(m_listJobRequests);
    m_listCandidates.RemoveAll();
    m_mapExcludedNames.RemoveAll();
    return 1;
}

int CGLJobRequestRouter::Init() {
    m_fLength = 0.5f;
    m_fWidth = 0.5f;
    m_fHeight = 0.2f;
    m_fColor1R = 0.3f, m_fColor1G = 0.4f, m_fColor1B = 0.2f;
    m_nArchiveVersion = kCurrentVersion;
    m_nRoutingPattern = 0;
    m_bForceRoutingMode = 0;
    m_nAddPriorityLevel = 0;
    m_bCompareBatchID = 0;
    m_mapExcludedNames.RemoveAll();
    // Comes after the assignments because it reads the saved type defaults over them; run earlier,
    // its values would be overwritten. Holding Ctrl keeps the fixed values.
    if (!GetUiHost().IsCtrlHeld()) SyncDefaultParameters(FALSE);
    return 0;
}

CGLElement* CGLJobRequestRouter::CreateInstance() {
    UiMessageBox("CGLJobRequestRouter::Create() not implemented!");
    return nullptr;
}

void CGLJobRequestRouter::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) {
        m_nArchiveVersion = kCurrentVersion;
        // The load branch reads these four numbers back in the same order. A new field goes at the
        // end, with a higher kCurrentVersion and its own version test, so that older archives
        // still load.
        ar << int32_t(m_nArchiveVersion) << int32_t(m_nRoutingPattern) << int32_t(m_bForceRoutingMode)
           << int32_t(m_nAddPriorityLevel);
        return;
    }
    // The batch test is a run setting: a loaded model starts without it.
    m_bCompareBatchID = 0;
    int32_t version = 0, value = 0;
    ar >> version;
    if (version >= 1) {
        ar >> value;
        m_nRoutingPattern = value;
        ar >> value;
        m_bForceRoutingMode = value;
    }
    // A version 1 archive ends after the forced-routing flag, so the added priority keeps the
    // value it had before loading.
    if (version >= 2) {
        ar >> value;
        m_nAddPriorityLevel = value;
    }
}

// ---- Intake -------------------------------------------------------------------------------------

void CGLJobRequestRouter::ReceiveJobRequest(CObject* request, int atHead) {
    WakeUp();
    QueueJobRequest(m_listJobRequests, request, atHead);
}

void CGLJobRequestRouter::RequestJob(CString requester, CString location, int jobFile, CGLElement* load) {
    CGLElement* requesterElement = m_pDocument ? m_pDocument->FindElementByName(requester) : nullptr;
    auto* request = new CJobInfo(requesterElement, load);
    request->m_strRequestDeviceName = requester;
    request->m_strRequestLocation = location;
    request->m_nJobType = jobFile;
    // Some requesters pass no load: the request then names none.
    request->m_strTrueRequestDeviceName = load ? load->GetName() : CString();
    ReceiveJobRequest(request, 0);
}

CJobInfo* CGLJobRequestRouter::GetHeadRequest() {
    return m_listJobRequests.IsEmpty() ? nullptr : static_cast<CJobInfo*>(m_listJobRequests.GetHead());
}

// ---- Routing ------------------------------------------------------------------------------------

BOOL CGLJobRequestRouter::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source)) return 0;
    m_bBrighten = 0;
    if (m_listJobRequests.IsEmpty()) {
        // Nothing queued: the following sub-steps change nothing until a request comes.
        if (!source) FallAsleep();
        return 0;
    }
    m_bBrighten = 1;
    CollectCandidates();
    // The request stays at the head and is tried again at the next step with candidates collected
    // afresh, so a manager that has become free is found then.
    if (m_listCandidates.IsEmpty()) return 0;
    // A routing pattern outside 0 to 2 chooses nobody: the request stays queued, yet the step
    // answers 1.
    if (CGLElement* target = ChooseCandidate()) DispatchHeadRequest(target);
    return 1;
}

bool CGLJobRequestRouter::BatchIdMatches(CGLElement* manager) {
    // Needs a non-empty queue, which CollectCandidates checks before it calls.
    CJobInfo* head = GetHeadRequest();
    CGLElement* load = m_pDocument ? m_pDocument->FindElementByName(head->m_strTrueRequestDeviceName) : nullptr;
    // A request whose load is not in the model matches no manager: it waits.
    if (!load) return false;
    return load->GetSequenceId() == manager->GetSequenceId();
}

// Walks the links in their order, which becomes the order of the round robin and settles ties for
// the nearest. Forced routing skips both the batch test and the free test, so busy managers are
// listed too; a linked router is listed without either test.
void CGLJobRequestRouter::CollectCandidates() {
    m_listCandidates.RemoveAll();
    m_bNextCandidateListed = 0;
    POSITION pos = FindControlLink1(kRequestLinkName);
    while (pos) {
        CGLElement* e = GetNextControlLinkElement(kRequestLinkName, pos);
        if (!e) continue;
        CString excluded;
        if (m_mapExcludedNames.Lookup(e->GetName(), excluded)) continue;
        if (auto* manager = DynamicDownCast<CGLJobManager>(e)) {
            if (!m_bForceRoutingMode) {
                if (m_bCompareBatchID && !m_listJobRequests.IsEmpty() && !BatchIdMatches(manager)) continue;
                if (!manager->CanAcceptRoutedRequest()) continue;
            }
        } else if (!DynamicDownCast<CGLJobRequestRouter>(e)) {
            continue;
        }
        m_listCandidates.AddTail(e);
        // Tells ChooseCandidate whether the name it remembered is among the candidates of this
        // step; a manager that is busy or no longer linked can be absent.
        if (e->GetName() == m_strNextCandidateName) m_bNextCandidateListed = 1;
    }
}

CGLElement* CGLJobRequestRouter::ChooseCandidate() {
    if (m_listCandidates.IsEmpty()) return nullptr;
    switch (m_nRoutingPattern) {
    // The remembered name says who is next, not who was last. With A, B and C listed and no name
    // remembered, A is chosen and B remembered; B and C follow, and C remembers A again. If B is
    // remembered but not listed, the round restarts at the head: A is chosen and C, now second, is
    // remembered.
    case kRoundRobin: {
        auto* first = static_cast<CGLElement*>(m_listCandidates.GetHead());
        if (!m_bNextCandidateListed) {
            POSITION pos = m_listCandidates.GetHeadPosition();
            m_listCandidates.GetNext(pos);
            m_strNextCandidateName = (pos ? static_cast<CGLElement*>(m_listCandidates.GetAt(pos)) : first)->GetName();
            return first;
        }
        CGLElement* chosen = nullptr;
        for (POSITION pos = m_listCandidates.GetHeadPosition(); pos;) {
            chosen = static_cast<CGLElement*>(m_listCandidates.GetNext(pos));
            if (chosen->GetName() != m_strNextCandidateName) continue;
            m_strNextCandidateName = (pos ? static_cast<CGLElement*>(m_listCandidates.GetAt(pos)) : first)->GetName();
            return chosen;
        }
        m_strNextCandidateName = first->GetName();
        return chosen;
    }
    case kRandom:
        return ChooseRandomCandidate();
    // Compares squared distances in the x-z plane from the requester's exit to the candidates'
    // centres; height is ignored, and an order needs no square root. With the exit at (0, 0),
    // centres at (3, 4) and (5, 1) give 25 and 26, so the first wins. An unknown requester falls
    // back to a random choice.
    case kNearest: {
        CJobInfo* head = GetHeadRequest();
        CGLElement* requester =
            head && m_pDocument ? m_pDocument->FindElementByName(head->m_strRequestDeviceName) : nullptr;
        if (!requester) return ChooseRandomCandidate();
        float rx = 0, ry = 0, rz = 0;
        requester->GetExitPosition(&rx, &ry, &rz);
        float best = 1.0e35f;
        CGLElement* nearest = nullptr;
        for (CObject* o : m_listCandidates) {
            auto* candidate = static_cast<CGLElement*>(o);
            float cx = 0, cy = 0, cz = 0;
            candidate->GetCenterPosition(&cx, &cy, &cz);
            const float dx = cx - rx, dz = cz - rz;
            const float distance = dx * dx + dz * dz;
            // The strict comparison leaves a tie with the candidate linked first.
            if (distance < best) {
                best = distance;
                nearest = candidate;
            }
        }
        return nearest ? nearest : ChooseRandomCandidate();
    }
    default:
        return nullptr;
    }
}

CGLElement* CGLJobRequestRouter::ChooseRandomCandidate() {
    const int count = m_listCandidates.GetCount();
    if (count == 0) return nullptr;
    const int r = fw::RunRandom().Next();
    // Gives a 1-based position. With three candidates, r = 0 gives 1, r = 10922 gives 1.99997 and
    // so 1, r = 10923 gives 2.00006 and so 2, and r = 32767 stays just below 4 and gives 3.
    const int index = int(double(r) * double(count) * double(kRandomScale) + 1.0);
    int position = 0;
    for (CObject* o : m_listCandidates)
        if (++position == index) return static_cast<CGLElement*>(o);
    return nullptr;
}

void CGLJobRequestRouter::DispatchHeadRequest(CGLElement* target) {
    if (!target || m_listJobRequests.IsEmpty()) return;
    // Taken off the queue before the hand-over so that the request has one owner at a time. The
    // added priority counts at each router passed: two routers in a row with level 5 raise it by
    // 10.
    auto* request = static_cast<CJobInfo*>(m_listJobRequests.RemoveHead());
    request->m_nJobPriority += m_nAddPriorityLevel;
    target->ReceiveJobRequest(request, 0);  // the target owns the request now
}

CGLElement* CGLJobRequestRouter::FindBatchOperator() {
    POSITION pos = FindControlLink1("ControlConnect1");
    while (pos) {
        CGLElement* e = GetNextControlLinkElement("ControlConnect1", pos);
        if (!e) return nullptr;
        if (DynamicDownCast<CGLBatchOperator>(e)) return e;
    }
    return nullptr;
}

// ---- Drawing, menu and sheet --------------------------------------------------------------------

void CGLJobRequestRouter::Draw(DrawingView* view, int showAll, int solid) {
    if (PushPlacementAndDrawPrologue(this, view, showAll, solid)) {
        glLoadName(GLuint(GetElementNumber()));
        SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
        ApplySelectionColor();
        glTranslatef(0.0f, m_fHeight / 2.0f, 0.0f);
        // The rotations add up: the boxes stand at 45 and 90 degrees, and with equal length and
        // width their corners form an eight-pointed star.
        for (int i = 0; i < 2; ++i) {
            glRotatef(45.0f, 0.0f, 1.0f, 0.0f);
            DrawBox(m_fLength, m_fHeight, m_fWidth, solid);
        }
        DrawCone(0.8 * m_fLength, m_fHeight, 6, solid);
        glRotatef(180.0f, 1.0f, 0.0f, 0.0f);
        DrawCone(0.8 * m_fLength, m_fHeight, 6, solid);
    }
    // Stands outside the if, so the prologue has to have pushed the matrix even when it answers
    // false.
    glPopMatrix();
}

void CGLJobRequestRouter::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kContextPopup);
}

int CGLJobRequestRouter::EditProperties() {
    return OpenRouterSheet([this](CParameterSheetBuilder& b) { AddRouterSheetRows(b); });
}

int CGLJobRequestRouter::OpenRouterSheet(const std::function<void(CParameterSheetBuilder&)>& addRows) {
    return OpenElementSheet(this, "JobRequest Router parameters", "JobRequest Router", addRows);
}

void CGLJobRequestRouter::AddRouterSheetRows(CParameterSheetBuilder& b) {
    b.ShowSwitch();
    AddBoxSheetRows(b, &m_fLength, &m_fHeight, &m_fWidth, &m_bVisible);
    b.SetParameter1(11766, "IDS_ADD_PRIORITY_COUNT", &m_nAddPriorityLevel);
    b.SetSelect1With3(&m_nRoutingPattern, 11764, "IDS_ROUTING_PTN", 11762, "IDS_ROUNDROBIN_ROUTING", 11763,
                      "IDS_RANDOM_ROUTING", 11765, "IDS_NEAREST_POS");
    // The page edits a copy, reduced to 0 or 1, which ApplyProperties writes back; the pattern and
    // the priority are bound directly.
    m_nPageForceRouting = m_bForceRoutingMode ? 1 : 0;
    b.SetSelect2(&m_nPageForceRouting, 11761, "IDS_FORCE_ROUTING", 11760, "IDS_DISABLE", 11803, "IDS_ENABLE");
}

int CGLJobRequestRouter::ApplyProperties() {
    if (m_nPageForceRouting == 0 || m_nPageForceRouting == 1) m_bForceRoutingMode = m_nPageForceRouting;
    CGLElement::ApplyProperties();
    return 1;
}

void CGLJobRequestRouter::BuildParameterList(CPtrList* list) {
    CGLElement::BuildParameterList(list);
    for (const char* name : {"Color2R", "Color2G", "Color2B", "Color3R", "Color3G", "Color3B", "Form"})
        RemoveParameter(list, name);
    AddIntParameter(list, "AddPriorityLevel", &CGLJobRequestRouter::GetAddPriorityLevel,
                    &CGLJobRequestRouter::SetAddPriorityLevel);
    AddIntParameter(list, "RoutingPattern", &CGLJobRequestRouter::GetRoutingPattern,
                    &CGLJobRequestRouter::SetRoutingPattern);
    AddBoolParameter(list, "ForceRoutingMode", &CGLJobRequestRouter::GetForceRoutingMode,
                     &CGLJobRequestRouter::SetForceRoutingMode);
    // The batch test has no row in AddRouterSheetRows and is not archived, so this entry is how it
    // is set by name.
    AddBoolParameter(list, "CompareBatchID", &CGLJobRequestRouter::GetCompareBatchID,
                     &CGLJobRequestRouter::SetCompareBatchID);
}

// ---- Type defaults ------------------------------------------------------------------------------

float CGLJobRequestRouter::ParseFloat(CString text) { return float(std::atof(text.c_str())); }

CString CGLJobRequestRouter::FormatFloat(float value) { return FormatProfileFloat(value); }

void CGLJobRequestRouter::SyncDefaultParameters(int write) {
    SyncDefaultSectionThrough(this, write, kIniSection, &CGLJobRequestRouter::WriteDefaultsToIni,
                              &CGLJobRequestRouter::ReadDefaultsFromIni);
}

// One key list serves both directions: the last member of the target, true from WriteDefaultsToIni
// and false from ReadDefaultsFromIni, tells them apart, so the saved and the loaded keys stay the
// same.
void CGLJobRequestRouter::SyncDefaultKeys(const ProfileTarget& t) { SyncSizeAndColourDefaults(this, t, false); }

void CGLJobRequestRouter::WriteDefaultsToIni(CString section, CString path) { SyncDefaultKeys({section, path, true}); }

void CGLJobRequestRouter::ReadDefaultsFromIni(CString section, CString path) { SyncDefaultKeys({section, path, false}); }
