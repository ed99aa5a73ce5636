#include "core/undo/UndoElements.h"

#include <unordered_set>
#include <vector>

#include "core/doc/KorvexDoc.h"
#include "core/undo/UndoElementDelete.h"
#include "core/undo/UndoElementMove.h"
#include "core/undo/UndoElementProperty.h"
#include "core/undo/UndoManager.h"
#include "core/undo/UndoSnapshotCommand.h"
#include "core/ElementSnapshot.h"
#include "core/GLElement.h"

KX_IMPLEMENT_DYNAMIC(CUndoElements, CUndoCommand)

namespace {
std::vector<CUndoCommand*> Commands(const CObList& list, bool lastFirst) {
    std::vector<CUndoCommand*> out;
    for (CObject* o : list) out.push_back(static_cast<CUndoCommand*>(o));
    if (lastFirst) return {out.rbegin(), out.rend()};
    return out;
}

bool IsLoad(CGLElement* e) {
    for (const char* name : {"CGLBox", "CGLBoxOfCarton", "CGLPalletOfBara", "CGLPallet", "CPradolPallet"}) {
        const CRuntimeClass* rc = CRuntimeClass::FromName(name);
        if (rc && e->IsKindOf(rc)) return true;
    }
    return false;
}
}  // namespace

CUndoElements::~CUndoElements() {
    std::vector<CUndoCommand*> commands = Commands(m_lstCommands, false);
    m_lstCommands.RemoveAll();
    for (CUndoCommand* c : commands) {
        c->GetElement()->RemoveFromListA(c);
        c->GetElement()->RemoveFromListB(c);
    }
    std::unordered_set<CGLElement*> deleted;
    for (CUndoCommand* c : commands) {
        CGLElement* e = c->GetElement();
        if (!c->OwnsElement() || !deleted.insert(e).second) continue;
        // The element's destructor has every list and group forget it.
        delete e;
    }
    for (CUndoCommand* c : commands) delete c;
}

void CUndoElements::SetState(int state) {
    CUndoCommand::SetState(state);
    for (CUndoCommand* c : Commands(m_lstCommands, false)) c->SetState(state);
}

void CUndoElements::LogStep(const char* prefix, CUndoCommand* command) {
    if (!m_pDocument) return;
    m_pDocument->LogEvent(0, 12, CKorvexDoc::kDocumentSource,
                          CString(prefix) + command->GetElement()->GetName() + " " + command->GetName() + ".");
}

CUndoCommand* CUndoElements::FindClash(int activeKind, bool lastFirst) {
    for (CUndoCommand* c : Commands(m_lstCommands, lastFirst)) {
        CGLElement* e = c->GetElement();
        if (c->GetKind() == activeKind) {
            auto* del = DynamicDownCast<CUndoElementDelete>(c);
            if (del && del->IsRecordOnly()) continue;
            if (m_pDocument && m_pDocument->IsDuplicateElement(e)) return c;
        } else if (c->GetKind() == kProperty && m_pDocument) {
            // The name the element would get back must be free.
            CGLElement* holder = m_pDocument->FindElementByName(static_cast<CUndoElementProperty*>(c)->GetRecordedName());
            if (holder && holder != e) return c;
        }
    }
    return nullptr;
}

int CUndoElements::Undo() {
    if (CUndoCommand* clash = FindClash(kDelete, true)) {
        LogStep(" Undo Fail Element : ", clash);
        return 0;
    }
    std::vector<CUndoCommand*> commands = Commands(m_lstCommands, true);
    for (CUndoCommand* c : commands) c->PrepareUndo();
    int result = 0;
    for (CUndoCommand* c : commands) {
        int r = c->GetElement()->MoveTailAToB();
        if (r) result = 1;
        LogStep(r ? " Undo Element : " : " Undo Fail Element : ", c);
    }
    return result;
}

int CUndoElements::Redo() {
    if (CUndoCommand* clash = FindClash(kCreate, false)) {
        LogStep(" Redo Fail Element : ", clash);
        return 0;
    }
    std::vector<CUndoCommand*> commands = Commands(m_lstCommands, false);
    for (CUndoCommand* c : commands) c->PrepareRedo();
    int result = 0;
    for (CUndoCommand* c : commands) {
        int r = c->GetElement()->MoveTailBToA();
        if (r) result = 1;
        LogStep(r ? " Redo Element : " : " Redo Fail Element : ", c);
    }
    return result;
}

void CUndoElements::DropFromUndo() {
    for (CUndoCommand* c : Commands(m_lstCommands, true)) c->MarkDroppedFromUndo(1);
}

void CUndoElements::DropFromRedo() {
    for (CUndoCommand* c : Commands(m_lstCommands, true)) c->MarkDroppedFromRedo(1);
}

CUndoCommand* CUndoElements::RemoveLastCommand() {
    if (m_lstCommands.IsEmpty()) return nullptr;
    return static_cast<CUndoCommand*>(m_lstCommands.RemoveTail());
}

CUndoCommand* CUndoElements::FindCommand(CGLElement* element, int kind) {
    for (CObject* o : m_lstCommands) {
        auto* c = static_cast<CUndoCommand*>(o);
        if (c->GetElement() == element && c->GetKind() == kind) return c;
    }
    return nullptr;
}

void CUndoElements::RemoveCommand(CUndoCommand* command) {
    if (!m_lstCommands.RemoveValue(command)) return;
    command->GetElement()->RemoveFromListA(command);
    command->GetElement()->RemoveFromListB(command);
    delete command;
}

void CUndoElements::DropUnchangedMoves() {
    for (CUndoCommand* c : Commands(m_lstCommands, false)) {
        auto* move = DynamicDownCast<CUndoElementMove>(c);
        if (move && !move->IsChanged()) RemoveCommand(move);
    }
}

BOOL CUndoElements::RemoveCommandsOf(CGLElement* element) {
    CObList found;
    for (CObject* o : m_lstCommands)
        if (static_cast<CUndoCommand*>(o)->GetElement() == element) found.AddTail(o);
    if (found.IsEmpty()) return FALSE;
    for (CObject* o : found) m_lstCommands.RemoveValue(o);
    element->RemoveManyFromListA(&found);
    element->RemoveManyFromListB(&found);
    for (CObject* o : found) delete o;
    return TRUE;
}

void CUndoElements::ForgetReferencesTo(CGLElement* element) {
    for (CObject* o : m_lstCommands)
        if (auto* s = DynamicDownCast<CUndoSnapshotCommand>(o))
            if (s->GetSnapshot()) s->GetSnapshot()->RemoveReferencesTo(element);
}

void CUndoElements::PurgeLoadsOf(CGLElement* element) {
    std::vector<CGLElement*> loads;
    for (CUndoCommand* c : Commands(m_lstCommands, false)) {
        CGLElement* e = c->GetElement();
        if (!IsLoad(e)) continue;
        CGLElement* carrier = e->GetParent() ? e->GetParent() : c->GetSnapshotParent();
        if (!carrier) continue;
        if (carrier == element || carrier->GetTopParent() == element) loads.push_back(e);
    }
    for (CGLElement* e : loads) RemoveCommandsOf(e);
}
