// The document's editing commands: delete, select all, group and ungroup, and the commands on
// the current element.
#include <vector>

#include "core/doc/KorvexDoc.h"
#include "core/undo/UndoCommand.h"
#include "core/undo/UndoElementGroup.h"
#include "core/GLElement.h"
#include "core/ElementUtil.h"
#include "core/GLGroup.h"
#include "core/ModelCheck.h"
#include "fw/ui/CommandTable.h"

namespace {
// The element itself, or the outermost group that holds it.
CGLElement* TopOf(CGLElement* e) {
    if (e->IsGrouped())
        if (auto* group = DynamicDownCast<CGLGroup>(e->GetGroup())) return group->GetTopGroup();
    return e;
}

// A new group named "GROUP_" and the next running number, at the element's position.
CGLGroup* NewGroupAt(CKorvexDoc* doc, CGLElement* at) {
    CString name;
    const int number = doc->MakeUniqueName("GROUP_", name);
    auto* group = new CGLGroup(at->GetX(), at->GetY(), at->GetZ(), name, doc);
    group->SetElementNumberOnly(number);
    return group;
}

std::vector<CGLElement*> Elements(const CObList& list) {
    std::vector<CGLElement*> out;
    for (CObject* o : list) out.push_back(static_cast<CGLElement*>(o));
    return out;
}
} // namespace

void CKorvexDoc::OnDelete() {
    BeginUndo();
    // Carried loads go with their carrier.
    std::vector<CGLElement*> selected;
    for (CObject* o : m_lstSelection) selected.push_back(static_cast<CGLElement*>(o));
    for (CGLElement* e : selected) e->SelectHeldObjects();
    // A part its holder keeps (a movable stock's rack) goes with the holder.
    for (CGLElement* e : Elements(m_lstSelection))
        if (CGLElement* holder = PartHolder(e); holder && m_selectedSet.count(holder)) DropFromSelection(e);
    const auto keptInGroup = [this](CGLElement* e) { return IsEditInsideGroup() && e->IsGrouped(); };

    if (IsRunning()) {
        // The tick removes them at its end.
        std::vector<CGLElement*> queue;
        for (CObject* o : m_lstSelection) queue.push_back(static_cast<CGLElement*>(o));
        for (auto it = queue.rbegin(); it != queue.rend(); ++it) {
            if (keptInGroup(*it)) continue;
            RecordUndo(*it, CUndoCommand::kDelete);
            ScheduleDeletion(*it);
        }
    } else {
        std::vector<CGLElement*> kept;
        while (!m_lstSelection.IsEmpty()) {
            auto* e = static_cast<CGLElement*>(m_lstSelection.GetTail());
            if (keptInGroup(e)) {
                DropFromSelection(e);
                kept.push_back(e);
                continue;
            }
            RecordUndo(e, CUndoCommand::kDelete);
            RemoveElement(e, 0);
            DropFromSelection(e);  // an element kept locked leaves the selection too
        }
        // The kept elements go back at the start of the selection, in their order.
        for (CGLElement* e : kept) {
            m_lstSelection.AddHead(e);
            m_selectedSet.insert(e);
        }
        EndUndoUnlessRunning();
        m_pHost->RenderViews(1);
    }
    m_bModified = TRUE;
}

void CKorvexDoc::OnSelectAll() {
    for (CObject* o : m_lstModel) {
        auto* e = static_cast<CGLElement*>(o);
        SelectElement(e);
        if (e->IsGrouped()) e->OnGroupEvent(1, nullptr);
    }
    if (!IsRunning() || !IsAnimating()) m_pHost->RenderViews(0);
}

// Loads on one carrier slot (with any free elements) form a group that the carrier holds. FALSE
// when the selection holds no such loads or they do not share one carrier and slot.
bool CKorvexDoc::GroupCarriedLoads() {
    CObList free{10}, loads{10};
    CGLElement* carrier = nullptr;
    int slot = -1;
    for (CGLElement* e : Elements(m_lstSelection)) {
        if (e->IsGrouped()) continue;
        if (e->IsDrawable()) {
            free.AddTail(e);
            continue;
        }
        CGLElement* holder = e->GetParent();
        if (!holder || !holder->ContainsStockObject(e)) continue;
        bool carrierAboveSelected = false;
        for (CGLElement* up = holder; up; up = up->GetParent())
            if (m_selectedSet.count(up)) carrierAboveSelected = true;
        if (carrierAboveSelected) continue;
        int index = 0;
        holder->FindInElementList(e, &index);
        if (carrier && (carrier != holder || slot != index)) return false;
        carrier = holder;
        slot = index;
        loads.AddTail(e);
    }
    if (!carrier) return false;
    CGLElement* at = TopOf(carrier);
    auto* group = NewGroupAt(this, at);
    group->SetParent(carrier);
    group->SetDrawable(0);
    AddElement(group, 0);
    group->AttachOnCarrier(slot, &free, &loads);
    group->UpdateLayerMask();
    // Recorded as a grouping, so that undo gives the loads back to the carrier ungrouped.
    RecordGroupUndo(group);
    return true;
}

void CKorvexDoc::OnGroup() {
    if (m_lstSelection.IsEmpty()) return;
    if (!GroupCarriedLoads()) {
        const auto isFree = [](CGLElement* e) { return e->IsDrawable() && !e->IsGrouped(); };
        std::vector<CGLElement*> members;
        for (CGLElement* e : Elements(m_lstSelection))
            if (isFree(e)) members.push_back(e);
        if (members.size() < 2) return;
        CGLElement* at = TopOf(static_cast<CGLElement*>(m_lstSelection.GetTail()));
        auto* group = NewGroupAt(this, at);
        AddElement(group, 0);
        for (CGLElement* e : members) {
            e->SetGroup(group);
            e->SetGrouped(1);
            group->AcceptLoad(e);
        }
        group->UpdateLayerMask();
        RecordGroupUndo(group);
    }
    m_bModified = TRUE;
    ClearSelection();
    if (!IsRunning() || !IsAnimating()) m_pHost->RenderViews(0);
}

void CKorvexDoc::OnUngroup() {
    BeginUndo();
    for (CGLElement* e : Elements(m_lstSelection)) {
        auto* group = DynamicDownCast<CGLGroup>(e);
        if (!group || group->IsGrouped() || group->IsLocked()) continue;
        RecordUndo(group, CUndoCommand::kUngroup);
        // The group keeps its member list (for undo) and gives every member its world placement.
        CUndoElementGroup::DissolveNow(group);
    }
    EndUndo();
    ClearSelection();
    if (!IsRunning() || !IsAnimating()) m_pHost->RenderViews(0);
}

void CKorvexDoc::OnResetElement() {
    if (CGLElement* e = GetCurrentElement()) e->Reset();
}

void CKorvexDoc::OnConfigureController() {
    if (CGLElement* e = GetCurrentElement()) e->ConfigureController();
}

// ---- Parameters of the selected devices -------------------------------------------------------------

namespace {

// The parameters the group commands change, by the string id of their labels.
struct SelectedParameter {
    int stringId;
    bool (*matches)(const CObject*);
    float (*get)(CGLElement*);
    void (*set)(CGLElement*, float);
};

const SelectedParameter kSelectedParameters[] = {
    {11447, IsConveyorSpeedClass, [](CGLElement* e) { return e->GetCurrentSpeed(); },
     [](CGLElement* e, float v) { e->ChangeSpeed(v); }},
    {11546, IsWorkerClass, [](CGLElement* e) { return e->GetSpeed(); }, [](CGLElement* e, float v) { e->SetSpeed(v); }},
    {11592, IsWorkerClass, [](CGLElement* e) { return e->GetPickTime(); },
     [](CGLElement* e, float v) { e->SetPickTime(v); }},
    {11593, IsWorkerClass, [](CGLElement* e) { return e->GetDeliverTime(); },
     [](CGLElement* e, float v) { e->SetDeliverTime(v); }},
};

const SelectedParameter* FindSelectedParameter(int stringId) {
    for (const SelectedParameter& p : kSelectedParameters)
        if (p.stringId == stringId) return &p;
    return nullptr;
}

}  // namespace

BOOL CKorvexDoc::GetSelectedParameter(int stringId, float& value) {
    const SelectedParameter* parameter = FindSelectedParameter(stringId);
    if (!parameter) return FALSE;
    for (POSITION pos = m_lstSelection.GetTailPosition(); pos;) {
        auto* e = static_cast<CGLElement*>(m_lstSelection.GetPrev(pos));
        if (!parameter->matches(e)) continue;
        value = parameter->get(e);
        return TRUE;
    }
    return FALSE;
}

void CKorvexDoc::SetSelectedParameter(int stringId, float value) {
    const SelectedParameter* parameter = FindSelectedParameter(stringId);
    if (!parameter) return;
    for (CGLElement* e : Elements(m_lstSelection)) {
        if (!parameter->matches(e)) continue;
        parameter->set(e, value);
        // A changed model asks to be saved before it closes.
        m_bModified = TRUE;
    }
}

void CKorvexDoc::OnLoadDeviceLibrary() {
    if (CGLElement* e = GetCurrentElement()) e->LoadDeviceDll();
}

void CKorvexDoc::OnMakeDefaultParameters() {
    // A copy: writing defaults never changes the selection, but the list is the document's.
    std::vector<CGLElement*> selected;
    for (CObject* o : m_lstSelection) selected.push_back(static_cast<CGLElement*>(o));
    for (CGLElement* e : selected)
        if (e->HasDefaultParameters()) e->SyncDefaultParameters(TRUE);
}

void CKorvexDoc::OnUpdateAlwaysEnabled(CCmdUI& ui) { ui.Enable(TRUE); }

void CKorvexDoc::AddEditCommands(CCommandTable& table) {
    table.Add(32777, "删除(&D)", [this] { OnDelete(); });
    table.Add(57642, "", [this] { OnSelectAll(); });
    table.Add(32870, "", [this] { OnGroup(); });
    table.Add(32871, "", [this] { OnUngroup(); });
    table.Add(32875, "", [this] { OnReset(); });
    table.Add(32837, "重置(&S)", [this] { OnResetElement(); });
    table.Add(32974, "", [this] { OnConfigureController(); });
    table.Add(32992, "加载ＤＬＬ(&L)", [this] { OnLoadDeviceLibrary(); });
    for (UINT id : {57600u, 57601u}) table.Add(id, "", {}, &CKorvexDoc::OnUpdateAlwaysEnabled);
    table.Add(ID_MAKE_DEFAULT_PARAMETERS, "", [this] { OnMakeDefaultParameters(); }, &CKorvexDoc::OnUpdateAlwaysEnabled)
        .toolTip = "选择的设备的当前参数设定为设备默认参数。";
}
