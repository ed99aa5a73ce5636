#include "view/ConnectPickedPair.h"

#include "core/ConnectElements.h"
#include "core/GLElement.h"
#include "core/doc/KorvexDoc.h"
#include "core/undo/UndoCommand.h"
#include "view/KorvexView.h"

bool IsPickedConnectionTarget(CKorvexView* /*view*/, CGLElement* target) { return target != nullptr; }

int ConnectPickedPair(CKorvexView* view, CGLElement* source, CGLElement* target, int /*subName*/, int /*multi*/) {
    if (!source || !target || source == target || !source->CanConnectTo(target)) return 0;
    if (CKorvexDoc* doc = view ? view->GetDocument() : nullptr) {
        doc->RecordUndo(source, CUndoCommand::kConnect);
        doc->RecordUndo(target, CUndoCommand::kConnect);
        if (CGLElement* old = source->GetNextDevice(); old && old != target) doc->RecordUndo(old, CUndoCommand::kConnect);
        doc->SetModifiedFlag();
    }
    return ConnectElements(source, target, 0, 0, 0);
}

void ConnectDroppedDevices(CKorvexView* /*view*/) {}
