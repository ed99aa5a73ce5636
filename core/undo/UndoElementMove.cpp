#include "core/undo/UndoElementMove.h"

#include <utility>

#include "core/GLElement.h"

KX_IMPLEMENT_DYNAMIC(CUndoElementMove, CUndoElementCommand)

static void ReadPlacement(CGLElement* e, float* v) {
    v[0] = e->GetX();
    v[1] = e->GetY();
    v[2] = e->GetZ();
    v[3] = e->GetXRotation();
    v[4] = e->GetYRotation();
    v[5] = e->GetZRotation();
}

CUndoElementMove::CUndoElementMove(CGLElement* element) : CUndoElementCommand(element) {
    ReadPlacement(element, m_fValues);
}

BOOL CUndoElementMove::IsChanged() {
    float now[6];
    ReadPlacement(m_pElement, now);
    for (int i = 0; i < 6; ++i)
        if (now[i] != m_fValues[i]) return TRUE;
    return FALSE;
}

int CUndoElementMove::Swap() {
    float now[6];
    ReadPlacement(m_pElement, now);
    m_pElement->SetX(m_fValues[0]);
    m_pElement->SetY(m_fValues[1]);
    m_pElement->SetZ(m_fValues[2]);
    m_pElement->SetXRotation(m_fValues[3]);
    m_pElement->SetYRotation(m_fValues[4]);
    m_pElement->SetZRotation(m_fValues[5]);
    for (int i = 0; i < 6; ++i) m_fValues[i] = now[i];
    m_pElement->SetModified(1);
    Deselect();
    return 1;
}
