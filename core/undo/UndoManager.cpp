#include "core/undo/UndoManager.h"

#include "core/doc/KorvexDoc.h"
#include "core/undo/UndoElementCreate.h"
#include "core/undo/UndoElementDelete.h"
#include "core/undo/UndoElementGroup.h"
#include "core/undo/UndoElementMove.h"
#include "core/undo/UndoElementProperty.h"
#include "core/undo/UndoElements.h"
#include "core/undo/UndoSnapshotCommand.h"
#include "core/GLGroup.h"
#include "core/LinkInfo.h"

namespace {
// TRUE when the element is among the owner's control links made under that connection name.
bool IsConnectedByName(CGLElement* owner, const char* name, CGLElement* element) {
    for (CObList* list : {&owner->GetControlLinks1(), &owner->GetControlLinks2()})
        for (CObject* o : *list) {
            auto* link = static_cast<CLinkInfo*>(o);
            if (link->m_pElement == element && link->m_strConnectionName == name) return true;
        }
    return false;
}

void DropAndDelete(CUndoCommand* command, bool fromUndo) {
    if (fromUndo)
        command->DropFromUndo();
    else
        command->DropFromRedo();
    delete command;
}
}  // namespace

CUndoManager::CUndoManager(CKorvexDoc* document) : m_pDocument(document), m_lstUndo(10), m_lstRedo(10) {}

CUndoManager::~CUndoManager() {
    // The document is being destroyed: it deletes what only the history held itself.
    m_bDestroying = true;
    ClearHistory();
}

void CUndoManager::ReleaseUnheldElements() {
    if (m_pDocument && !m_bDestroying) m_pDocument->DeleteUnheldKeptElements();
}

bool CUndoManager::IsRunning() const { return m_pDocument && m_pDocument->IsRunning(); }

void CUndoManager::BeginComposite() {
    if (IsRunning()) return;
    CancelComposite();
    m_pOpen = new CUndoElements(m_pDocument);
}

void CUndoManager::CancelComposite() {
    CUndoElements* open = m_pOpen;
    m_pOpen = nullptr;
    delete open;
    ReleaseUnheldElements();
}

void CUndoManager::EndComposite() {
    if (IsRunning() || !m_pOpen) return;
    CUndoElements* open = m_pOpen;
    m_pOpen = nullptr;
    open->DropUnchangedMoves();
    if (open->IsEmpty())
        delete open;
    else
        AddToUndo(open);
    ReleaseUnheldElements();
}

void CUndoManager::RemoveCommand(CUndoCommand* command) {
    if (m_pOpen) m_pOpen->RemoveCommand(command);
    ReleaseUnheldElements();
}

BOOL CUndoManager::HasOpenCommand(CGLElement* element, int kind) {
    return m_pOpen && m_pOpen->HasCommand(element, kind);
}

CUndoCommand* CUndoManager::AddCommand(CGLElement* element, int kind) {
    if (!m_pOpen || IsRunning() || !element) return nullptr;
    switch (kind) {
    case CUndoCommand::kMove: return AddMove(element);
    case CUndoCommand::kCreate: return AddCreate(element);
    case CUndoCommand::kDelete: return element->IsLocked() ? nullptr : AddDelete(element);
    case CUndoCommand::kProperty: return AddProperty(element);
    case CUndoCommand::kConnect: return AddConnect(element);
    case CUndoCommand::kDisconnect: return AddDisconnect(element);
    case CUndoCommand::kGroup: return AddGroup(element);
    case CUndoCommand::kUngroup: return AddUngroup(element);
    default: return nullptr;
    }
}

CUndoCommand* CUndoManager::Enter(CUndoCommand* command) {
    command->GetElement()->AddToListA(command);
    m_pOpen->AddCommand(command);
    return command;
}

CUndoCommand* CUndoManager::AddMove(CGLElement* element) {
    // The placement before the whole action is kept.
    if (HasOpenCommand(element, CUndoCommand::kMove)) return nullptr;
    return Enter(new CUndoElementMove(element));
}

CUndoCommand* CUndoManager::AddCreate(CGLElement* element) { return Enter(new CUndoElementCreate(element)); }

CUndoCommand* CUndoManager::AddProperty(CGLElement* element) {
    if (HasOpenCommand(element, CUndoCommand::kProperty)) return nullptr;
    return Enter(new CUndoElementProperty(element));
}

CUndoCommand* CUndoManager::AddConnect(CGLElement* element) { return Enter(new CUndoElementConnect(element)); }

CUndoCommand* CUndoManager::AddDisconnect(CGLElement* element) { return Enter(new CUndoElementDisconnect(element)); }

CUndoCommand* CUndoManager::AddGroup(CGLElement* element) { return Enter(new CUndoElementGroup(element)); }

CUndoCommand* CUndoManager::AddUngroup(CGLElement* element) { return Enter(new CUndoElementUngroup(element)); }

CUndoCommand* CUndoManager::AddDelete(CGLElement* element) {
    if (auto* group = DynamicDownCast<CGLGroup>(element); group && group->HasLockedMember()) {
        // A group with a locked member is dissolved instead of deleted.
        CUndoCommand* ungroup = AddUngroup(group);
        CUndoElementGroup::DissolveNow(group);
        return ungroup;
    }
    auto* command = static_cast<CUndoElementDelete*>(m_pOpen->FindCommand(element, CUndoCommand::kDelete));
    if (command)
        command->SetRecordOnly(0);
    else
        command = static_cast<CUndoElementDelete*>(Enter(new CUndoElementDelete(element, FALSE)));

    CObList referenced;
    command->CollectReferencedElements(referenced);
    for (CObject* o : referenced) {
        auto* other = static_cast<CGLElement*>(o);
        if (other == element || m_pOpen->HasCommand(other, CUndoCommand::kDelete)) continue;
        if (IsConnectedByName(element, "WorkerLink", other)) {
            // A worker linked to a deleted device goes with it.
            Enter(new CUndoElementDelete(other, FALSE));
            if (m_pDocument && m_pDocument->IsInModel(other)) m_pDocument->RemoveElement(other, 0);
        } else {
            // Only keeps the neighbour's state, so that undo gives back its connections.
            Enter(new CUndoElementDelete(other, TRUE));
        }
    }
    // An element naming the deleted one in a link list of its own, where the deleted one does not
    // name it back (a shipping controller linked to a crane), forgets it too: its state is kept as
    // well, so that undo gives that link back.
    if (m_pDocument)
        for (CObject* o : m_pDocument->GetModelList()) {
            auto* other = static_cast<CGLElement*>(o);
            if (other == element || !(other->GetLinkList1().Find(element) || other->GetLinkList2().Find(element)))
                continue;
            if (!m_pOpen->HasCommand(other, CUndoCommand::kDelete)) Enter(new CUndoElementDelete(other, TRUE));
        }
    return command;
}

void CUndoManager::RecordAlone(CGLElement* element, int kind, CGLElement* other) {
    if (IsRunning()) return;
    CUndoElements* saved = m_pOpen;
    m_pOpen = new CUndoElements(m_pDocument);
    AddCommand(element, kind);
    if (other) AddCommand(other, kind);
    // A new device that made elements of its own with it (the tray conveyor's insert sections) is
    // created together with them: undone, they leave the model with it; redone, they come back.
    if (kind == CUndoCommand::kCreate) AddCreatedParts(element);
    CUndoElements* composite = m_pOpen;
    m_pOpen = saved;
    AddToUndo(composite);
}

void CUndoManager::AddCreatedParts(CGLElement* element) {
    if (!m_pDocument) return;
    for (CObject* o : m_pDocument->GetModelList()) {
        auto* part = static_cast<CGLElement*>(o);
        if (part != element && part->GetParent() == element && !m_pOpen->HasCommand(part, CUndoCommand::kCreate))
            AddCommand(part, CUndoCommand::kCreate);
    }
}

void CUndoManager::AddPartsToLastCreation(CGLElement* element) {
    CUndoElements* last = GetLastUndo();
    if (IsRunning() || !element || !last || !last->HasCommand(element, CUndoCommand::kCreate)) return;
    CUndoElements* saved = m_pOpen;
    m_pOpen = last;
    AddCreatedParts(element);
    m_pOpen = saved;
}

void CUndoManager::RecordMove(CGLElement* element) { RecordAlone(element, CUndoCommand::kMove); }

void CUndoManager::RecordCreate(CGLElement* element) { RecordAlone(element, CUndoCommand::kCreate); }

void CUndoManager::RecordGroup(CGLElement* group) {
    if (IsRunning()) return;
    RecordAlone(group, CUndoCommand::kGroup);
    group->SetSelected(0);
    group->SetHighlightColor(0);
}

void CUndoManager::RecordUngroup(CGLElement* group) {
    if (IsRunning()) return;
    RecordAlone(group, CUndoCommand::kUngroup);
    group->SetSelected(0);
    group->SetHighlightColor(0);
}

void CUndoManager::RecordDisconnect(CGLElement* element, CGLElement* other) {
    RecordAlone(element, CUndoCommand::kDisconnect, other);
}

void CUndoManager::AddToUndo(CUndoCommand* command) {
    if (!command) return;
    if (IsRunning()) {
        // Nothing is kept while the simulation runs.
        delete command;
        ReleaseUnheldElements();
        return;
    }
    if (!m_lstRedo.IsEmpty()) ClearRedo();
    if (m_nLimit == 0) {
        delete command;
        ReleaseUnheldElements();
        return;
    }
    if (m_nLimit > 0 && m_lstUndo.GetCount() >= m_nLimit)
        DropAndDelete(static_cast<CUndoCommand*>(m_lstUndo.RemoveHead()), true);
    m_lstUndo.AddTail(command);
    ReleaseUnheldElements();
}

int CUndoManager::Undo() {
    if (m_pDocument) m_pDocument->ClearSelection();
    if (m_lstUndo.IsEmpty()) return 0;
    auto* command = static_cast<CUndoCommand*>(m_lstUndo.RemoveTail());
    int result = command->Undo();
    if (!result) {
        DropAndDelete(command, true);
        ReleaseUnheldElements();
        return 0;
    }
    command->SetState(0);
    m_lstRedo.AddTail(command);
    return result;
}

int CUndoManager::Redo() {
    if (m_pDocument) m_pDocument->ClearSelection();
    if (m_lstRedo.IsEmpty()) return 0;
    auto* command = static_cast<CUndoCommand*>(m_lstRedo.RemoveTail());
    int result = command->Redo();
    if (!result) {
        DropAndDelete(command, false);
        ReleaseUnheldElements();
        return 0;
    }
    command->SetState(1);
    m_lstUndo.AddTail(command);
    return result;
}

void CUndoManager::Trim(CObList& list, int count, bool fromUndo) {
    while (list.GetCount() > count) DropAndDelete(static_cast<CUndoCommand*>(list.RemoveHead()), fromUndo);
    ReleaseUnheldElements();
}

void CUndoManager::TrimUndo(int count) { Trim(m_lstUndo, count, true); }

void CUndoManager::TrimRedo(int count) { Trim(m_lstRedo, count, false); }

void CUndoManager::ClearUndo() { TrimUndo(0); }

void CUndoManager::ClearRedo() { TrimRedo(0); }

void CUndoManager::SetLimit(int limit) {
    // A limit below the old one, or any limit after unlimited, cuts the history at once.
    if (limit >= 0 && (m_nLimit < 0 || limit < m_nLimit)) {
        TrimUndo(limit);
        TrimRedo(limit);
    }
    m_nLimit = limit;
}

void CUndoManager::ClearHistory() {
    CancelComposite();
    ClearRedo();
    ClearUndo();
}

CUndoElements* CUndoManager::GetLastUndo() const {
    return m_lstUndo.IsEmpty() ? nullptr : static_cast<CUndoElements*>(m_lstUndo.GetTail());
}

void CUndoManager::ForEachComposite(const std::function<void(CUndoElements*)>& change) {
    for (CObList* list : {&m_lstUndo, &m_lstRedo}) {
        CObList emptied;
        for (CObject* o : *list) {
            auto* composite = static_cast<CUndoElements*>(o);
            change(composite);
            if (composite->IsEmpty()) emptied.AddTail(o);
        }
        // A composite left empty is taken off its list and deleted.
        for (CObject* o : emptied) {
            list->RemoveValue(o);
            delete o;
        }
    }
}

void CUndoManager::PurgeElement(CGLElement* element) {
    ForEachComposite([element](CUndoElements* c) { c->PurgeLoadsOf(element); });
    ReleaseUnheldElements();
}

void CUndoManager::ForgetElement(CGLElement* element) {
    // A run keeps no history: the loads it makes and deletes find nothing to forget.
    if (!m_pOpen && m_lstUndo.IsEmpty() && m_lstRedo.IsEmpty()) return;
    if (m_pOpen) {
        m_pOpen->RemoveCommandsOf(element);
        m_pOpen->ForgetReferencesTo(element);
    }
    ForEachComposite([element](CUndoElements* c) {
        c->RemoveCommandsOf(element);
        c->ForgetReferencesTo(element);
    });
}

BOOL CUndoManager::DropCommand(CUndoCommand* command) {
    if (!command) return FALSE;
    auto holds = [command](CUndoElements* c) {
        for (POSITION pos = c->GetHeadPosition(); pos;)
            if (c->GetNextCommand(pos) == command) return true;
        return false;
    };
    BOOL dropped = FALSE;
    if (m_pOpen && holds(m_pOpen)) {
        m_pOpen->RemoveCommand(command);
        dropped = TRUE;
    } else {
        ForEachComposite([&](CUndoElements* c) {
            if (dropped || !holds(c)) return;
            c->RemoveCommand(command);
            dropped = TRUE;
        });
    }
    ReleaseUnheldElements();
    return dropped;
}
