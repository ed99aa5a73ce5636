#include "view/ConnectPickedPair.h"

#include <algorithm>

#include "core/ConnectElements.h"
#include "core/ConnectionMakers.h"
#include "core/ElementUtil.h"
#include "core/GLElement.h"
#include "core/GLGroup.h"
#include "core/doc/KorvexDoc.h"
#include "core/undo/UndoCommand.h"
#include "core/undo/UndoManager.h"
#include "view/ConnectionDirections.h"
#include "view/KorvexView.h"

namespace {

bool IsCubeOrSphere(CGLElement* e) { return IsKindOfClassNamed(e, "CGLCube") || IsKindOfClassNamed(e, "CGLSphere"); }

bool IsCompactSorter(CGLElement* e) { return IsKindOfClassNamed(e, "CGLCompactSorter"); }

bool NamesMatch(CGLElement* source, CGLElement* target) {
    const CString a = source->GetJobText(), b = target->GetJobText();
    return a.IsEmpty() || a == b || b.IsEmpty() || MatchNamePattern(a, b) || MatchNamePattern(b, a);
}

void RecordBoth(CKorvexDoc* doc, CGLElement* a, CGLElement* b, int kind) {
    doc->RecordUndo(a, kind);
    doc->RecordUndo(b, kind);
}

CGLElement* OutermostGroupOf(CGLElement* e) {
    CGLElement* group = e->GetGroup();
    if (auto* g = DynamicDownCast<CGLGroup>(group)) return g->GetTopGroup();
    return group;
}

// The element's y rotation with the rotations of its enclosing groups added.
float RotationWithGroups(CGLElement* e) {
    float a = e->GetYRotation();
    for (CGLElement* g = e->IsGrouped() ? e->GetGroup() : nullptr; g; g = g->IsGrouped() ? g->GetGroup() : nullptr)
        a += g->GetYRotation();
    return a;
}

// True for track-like devices, with their highest entry and exit indexes. Car tracks keep no
// spacing information at their ends (their GetExitInfo answers false), yet they join one another
// by their single entry and exit like the other tracks, when dragged and when aligned alike.
bool IsTrackLike(CGLElement* e, int& entries, int& exits) {
    entries = exits = 0;
    if (e->GetExitInfo(&entries, &exits)) return true;
    entries = exits = 0;
    return IsKindOfClassNamed(e, "CGLCarTrackBase");
}

// 1 for devices with entries (the conveyor family), 2 for track-like devices with exits, else 0;
// the highest entry and exit indexes come with it.
int ConnectionKind(CGLElement* e, int& entries, int& exits) {
    entries = exits = 0;
    if (e->GetEntryInfo(&entries, &exits)) return 1;
    return IsTrackLike(e, entries, exits) ? 2 : 0;
}

bool IsSection(CGLElement* e) {
    for (const char* name : {"CInOutputSectionCommon", "CGLIOSection", "CGLOutputSection", "CGLInputSection"})
        if (IsKindOfClassNamed(e, name)) return true;
    return false;
}

// Where loads enter a device at its entry j. A device of the conveyor family answers its entry
// ends through GetConnectionPoint (the straight conveyor's entry end at belt height, a merge's or
// a cross's side entries); its GetEntryPosition answers a reference point that its other callers
// rely on (the straight conveyor's middle at floor level). Other devices answer GetEntryPosition.
// Answers false when a device of the conveyor family has no entry j.
bool GetEntryEnd(CGLElement* e, int j, float point[3]) {
    int entries = 0, exits = 0;
    if (e->GetEntryInfo(&entries, &exits)) return e->GetConnectionPoint(j, &point[0], &point[1], &point[2]) != 0;
    e->GetEntryPosition(j, &point[0], &point[1], &point[2]);
    return true;
}

float Distance2(const float a[3], const float b[3]) {
    const float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return dx * dx + dy * dy + dz * dz;
}

}  // namespace

bool IsConnectionCandidate(CKorvexView* view, CGLElement* e) {
    if (!view || !e) return false;
    if (view->m_bKindMessageDevice)
        return !IsCubeOrSphere(e) && !IsKindOfClassNamed(e, "CGLMessageDevice");
    if (view->m_bKindReference || view->m_bKindJobTarget || view->m_bConnectThird || view->m_bKindNamedPort ||
        view->m_bKindSorter || view->m_bKindConveyor) {
        if (view->m_bKindNamedPort) return e->QueryFlag86() != 0;
        if (view->m_bKindJobTarget) return !IsCubeOrSphere(e);
        if (view->m_bKindSorter) return IsCompactSorter(e);
        return true;
    }
    return e->GetArrowState() != 0;
}

int ConnectPickedPair(CKorvexView* view, CGLElement* s, CGLElement* t, int entryIndex, int matchNames) {
    CKorvexDoc* doc = view ? view->GetDocument() : nullptr;
    if (!doc || !s || !t) return 0;
    if (matchNames && !NamesMatch(s, t)) return 0;
    if (s == t) return 0;
    if (view->m_bKindMessageDevice) {
        RecordBoth(doc, s, t, CUndoCommand::kConnect);
        s->AddNamedLink1(t);
        t->AddNamedLink1(s);
    } else if (view->m_bKindReference) {
        RecordBoth(doc, s, t, CUndoCommand::kConnect);
        s->AddNamedLink2(t);
        t->AddNamedLink2(s);
    } else if (view->m_bKindJobTarget) {
        RecordBoth(doc, s, t, CUndoCommand::kConnect);
        s->AddToLinkList1(t);
        t->AddToLinkList2(s);
    } else if (view->m_bKindNamedPort) {
        RecordBoth(doc, s, t, CUndoCommand::kConnect);
        s->AddControlLink1(view->m_strConnectName, t);
        t->AddControlLink2(view->m_strConnectName, s);
    } else if (view->m_bKindSorter) {
        CompactSorterJoiner join = GetCompactSorterJoiner();
        if (!join || !IsCompactSorter(s) || !IsCompactSorter(t) || !join(s, t)) return 0;
        view->RedrawByRule();
    } else if (view->m_bKindConveyor) {
        if (!s->QueryFlag124() || !t->QueryFlag125()) return 0;
        CGLElement* before = s->GetNextDevice();
        s->InsertConveyorTo(t);
        if (s->GetNextDevice() == before) return 0;
        view->RedrawByRule();
    } else if (view->m_bConnectThird) {
        // The click's undo group is open already; a disconnection outside one opens its own.
        const bool ownGroup = doc->IsUndoEnabled() && !doc->GetUndoManager()->GetOpenComposite();
        if (ownGroup) doc->BeginUndo();
        CUndoCommand* first = doc->RecordUndo(s, CUndoCommand::kDisconnect);
        CUndoCommand* second = doc->RecordUndo(t, CUndoCommand::kDisconnect);
        const int removed = DisconnectBothWays(s, t);
        if (!removed) {
            if (first) doc->DropUndoRecord(first);
            if (second) doc->DropUndoRecord(second);
        }
        if (ownGroup) doc->EndUndo();
        if (!removed) return 0;
    } else {
        if (!s->CanConnectTo(t) || !t->CanConnectFrom(s)) return 0;
        const int branch = view->m_bConnectFromBranch ? 1 : 0;
        const int second = view->m_bConnectSecond ? 1 : 0;
        RecordBoth(doc, s, t, CUndoCommand::kConnect);
        // The device the source leaves keeps its side of the link for undo as well.
        CGLElement* old = !branch ? s->GetNextDevice() : second ? s->GetBranchNextDevice2() : s->GetBranchNextDevice();
        if (old && old != t) doc->RecordUndo(old, CUndoCommand::kConnect);
        ConnectElements(s, t, branch, entryIndex, second);
        if (doc->GetDisplayValueB() & kOptionAlignOnConnect) AlignTargetToSource(view, s, t, branch, second, entryIndex);
    }
    doc->SetModifiedFlag();
    return 1;
}

int AlignTargetToSource(CKorvexView* view, CGLElement* s, CGLElement* t, int branch, int branch2, int entryIndex) {
    CKorvexDoc* doc = view ? view->GetDocument() : nullptr;
    if (!doc || !s || !t) return 0;
    int a = 0, b = 0;
    const bool tracks = IsTrackLike(s, a, b) && IsTrackLike(t, a, b);
    if (!tracks && !(s->GetEntryInfo(&a, &b) && t->GetEntryInfo(&a, &b))) return 0;
    float from[3], to[3];
    if (!s->GetPositionFor(branch ? branch2 + 1 : 0, &from[0], &from[1], &from[2])) return 0;
    if (!GetEntryEnd(t, entryIndex, to)) return 0;
    if (!t->IsDrawable() && !view->m_bMoveSubDevices) return 0;
    const float dx = from[0] - to[0], dz = from[2] - to[2];
    if (CGLElement* group = t->IsGrouped() ? t->GetGroup() : nullptr) {
        doc->RecordUndo(group, CUndoCommand::kMove);
        group->MoveBy(dx, 0.0f, dz);
    } else {
        doc->RecordUndo(t, CUndoCommand::kMove);
        t->MoveBy(dx, 0.0f, dz);
        t->ShiftBoundingBox(dx, 0.0f, dz);
        t->SetModified(1);
    }
    return 1;
}

int AutoConnectDragged(CKorvexView* view) {
    CKorvexDoc* doc = view ? view->GetDocument() : nullptr;
    if (!doc || !view->m_bAutoSnapPending) return 0;
    const float reach = doc->GetAutoConnectDistance();
    const float r2 = reach * reach;
    if (doc->CountSelectedItems() != 1) return 0;
    CGLElement* n = doc->GetCurrentElement();
    if (!n) return 0;
    int nEntries = 0, nExits = 0;
    const int kind = ConnectionKind(n, nEntries, nExits);
    if (!kind) return 0;
    CGLElement* nTop = n->IsGrouped() ? OutermostGroupOf(n) : nullptr;

    // The pair found: which end of n (exit or entry), the indexes and both points.
    CGLElement* p = nullptr;
    bool nExitMeets = false;
    int exitIndex = 0, entryIndex = 0;
    float nPoint[3] = {}, pPoint[3] = {};
    auto sameGroup = [&](CGLElement* other) {
        return nTop && other->IsGrouped() && OutermostGroupOf(other) == nTop;
    };
    for (CObject* o : doc->GetModelList()) {
        auto* candidate = static_cast<CGLElement*>(o);
        if (candidate == n || !candidate->GetArrowState()) continue;
        if (IsSection(n) && IsSection(candidate) && n->GetParent() == candidate->GetParent()) continue;
        if (n->GetParent() == candidate || candidate->GetParent() == n) continue;
        int pEntries = 0, pExits = 0;
        if (ConnectionKind(candidate, pEntries, pExits) != kind) continue;
        float a[3], b[3];
        for (int i = 0; i <= nExits && !p; ++i) {
            if (!n->GetPositionFor(i, &a[0], &a[1], &a[2])) continue;
            for (int j = 0; j <= pEntries && !p; ++j) {
                if (!GetEntryEnd(candidate, j, b)) continue;
                if (Distance2(a, b) > r2 || sameGroup(candidate)) continue;
                p = candidate, nExitMeets = true, exitIndex = i, entryIndex = j;
                std::copy(a, a + 3, nPoint), std::copy(b, b + 3, pPoint);
            }
        }
        for (int j = 0; j <= nEntries && !p; ++j) {
            if (!GetEntryEnd(n, j, a)) continue;
            for (int i = 0; i <= pExits && !p; ++i) {
                if (!candidate->GetPositionFor(i, &b[0], &b[1], &b[2])) continue;
                if (Distance2(a, b) > r2 || sameGroup(candidate)) continue;
                p = candidate, nExitMeets = false, exitIndex = i, entryIndex = j;
                std::copy(a, a + 3, nPoint), std::copy(b, b + 3, pPoint);
            }
        }
        if (p) break;
    }
    if (!p) return 0;

    doc->RecordUndo(n, CUndoCommand::kMove);
    doc->RecordUndo(p, CUndoCommand::kMove);
    doc->RecordUndo(n, CUndoCommand::kConnect);
    doc->RecordUndo(p, CUndoCommand::kConnect);
    // n turns into line with p's point; its own point is then where ComputeCurve leaves it.
    const float rotation = RotationWithGroups(p);
    const float direction = nExitMeets ? GetEntryDirection(p, rotation) : GetExitDirection(p, rotation);
    n->ComputeCurve(nExitMeets ? 1 : 0, direction, &nPoint[0], &nPoint[2], pPoint[0], pPoint[2]);
    // The turned device's point is read again where the turn left it, so the move below makes the
    // two points meet whatever reference the device's turn answered.
    n->SetModified(1);
    if (nExitMeets) n->GetPositionFor(exitIndex, &nPoint[0], &nPoint[1], &nPoint[2]);
    else GetEntryEnd(n, entryIndex, nPoint);
    CGLElement* source = nExitMeets ? n : p;
    CGLElement* target = nExitMeets ? p : n;
    const int connected =
        ConnectElements(source, target, exitIndex > 0 ? 1 : 0, entryIndex, exitIndex > 0 ? exitIndex - 1 : 0);
    SetConnectionDisplay(n, 1);
    if ((connected && n->IsDrawable()) || view->m_bMoveSubDevices) {
        const float dx = pPoint[0] - nPoint[0], dz = pPoint[2] - nPoint[2];
        if (nTop) nTop->SetXZ(nTop->GetX() + dx, nTop->GetZ() + dz);
        else n->MoveBy(dx, 0.0f, dz);
        n->SetModified(1);
    }
    doc->SetModifiedFlag();
    view->RedrawByRule();
    return 1;
}
