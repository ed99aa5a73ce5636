// The temporary-placement area's operations whose work comes with its later parts (picking by work
// type, the arrangement direction). Until then each one answers as an area that has nothing of the
// kind: nothing is taken or counted.
#include "core/LinkInfo.h"
#include "devices/buffers/GLKarioki.h"
#include "view/GL3DText.h"

int CGLKarioki::CycleArrangeDirection() { return 0; }

CGLElement* CGLKarioki::TakeLoadAt(POSITION /*position*/) { return nullptr; }

CGLElement* CGLKarioki::PickFromOriconAt(POSITION /*position*/, CString /*item*/, int /*quantity*/, int* taken) {
    if (taken) *taken = 0;
    return nullptr;
}

POSITION CGLKarioki::FindLastFullCase(CString /*item*/, int* quantity) {
    if (quantity) *quantity = 0;
    return nullptr;
}

int CGLKarioki::PickIntoCase(CObList* /*out*/, CGLElement* /*targetCase*/, CString /*workType*/, int /*piecesWanted*/,
                             int* /*piecesGiven*/, int /*level*/, CString /*item*/) {
    return 0;
}

void CGLKarioki::CountByWorkType(CString /*workType*/, int /*level*/, CString /*item*/, int /*caseLimit*/,
                                 int /*pieceLimit*/, int* cases, int* pieces) {
    *cases = 0;
    *pieces = 0;
}

int CGLKarioki::PickByWorkType(CObList* /*out*/, CGLElement* /*targetCase*/, CString /*workType*/, int /*level*/,
                               CString /*unused*/, CString /*item*/, int /*casesWanted*/, int /*piecesWanted*/,
                               int* casesGiven, int* piecesGiven, CObject* /*returnRecord*/) {
    if (casesGiven) *casesGiven = 0;
    if (piecesGiven) *piecesGiven = 0;
    return 0;
}

int CGLKarioki::PickByCondition(CGLElement** /*outCase*/, int /*selection*/, CString /*selectionText*/,
                                CString /*item*/, int /*quantity*/, int* cases, int* pieces) {
    if (cases) *cases = 0;
    if (pieces) *pieces = 0;
    return 0;
}

void CGLKarioki::ClearDisplayText() {
    m_strDisplayText.Empty();
    for (CObject* o : GetControlLinks1()) {
        auto* link = static_cast<CLinkInfo*>(o);
        if (link->m_strConnectionName != "ControlConnect1") continue;
        if (auto* text = DynamicDownCast<CGL3DText>(link->m_pElement)) text->SetText(CString());
    }
}
