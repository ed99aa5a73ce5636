// The placement mode of the add commands: a command arms the document with a class (and a name
// prefix) or with a creation operation; the next left click in one of the document's views runs
// it at the clicked floor point and disarms. The cube command uses it.
#include "core/doc/KorvexDoc.h"
#include "core/GLCube.h"

void CKorvexDoc::ArmPlacementByClass(const CRuntimeClass* cls, const CString& prefix) {
    m_nPlacementPending = 1;
    m_pfnPlacementOperation = nullptr;
    m_pPlacementClass = cls;
    m_strPlacementPrefix = prefix;
}

void CKorvexDoc::ArmPlacementByOperation(CreationOperation operation) {
    m_nPlacementPending = 1;
    m_pfnPlacementOperation = operation;
}

void CKorvexDoc::OnPlacementClick() {
    if (!m_nPlacementPending) return;
    if (m_pfnPlacementOperation) (this->*m_pfnPlacementOperation)();
    else if (m_pPlacementClass) CreateElementAtPlacement(m_pPlacementClass, m_strPlacementPrefix);
    m_nPlacementPending = 0;
    m_pfnPlacementOperation = nullptr;
    m_pPlacementClass = nullptr;
    m_strPlacementPrefix.Empty();
}

void CKorvexDoc::OnAddCube() { ArmPlacementByOperation(&CKorvexDoc::AddCubeAt); }

void CKorvexDoc::AddCubeAt() {
    CString name;
    const int number = MakeUniqueName("CUBE_", name);
    float x, y, z;
    GetPlacementPoint(x, y, z);
    // The "Cube" defaults of the settings file apply unless Ctrl is held.
    auto* cube =
        new CGLCube(x, y, z, name, "barcode001", number, 0.5f, 0.5f, 0.5f, 0.5f, 0.6f, 0.8f, nullptr, this, 1);
    // A cube the user places is a drawable, pickable block of the layout.
    cube->SetDrawable(1);
    AddNewElement(cube);
    RecordCreateUndo(cube);
}
