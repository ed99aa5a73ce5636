// The placement mode and the add-device commands: a command arms the document with a class (and
// a name prefix) or with a creation operation; the next left click in one of the document's views
// runs it at the clicked floor point and disarms. A few commands create at once, at the first
// view's target point or beside the current element.

#include "core/ElementRoutines.h"
#include "core/GLCube.h"
#include "core/doc/AddDeviceTable.h"
#include "core/doc/KorvexDoc.h"
#include "core/doc/PlacementOperations.h"
#include "core/doc/PlacementStagger.h"
#include "fw/ui/CommandTable.h"

namespace {

// The standard creation steps after the name and the point: the factory builds the element, the
// document adds it and records its creation. The number stays used when nothing is built.
CGLElement* CreateWithFactory(CKorvexDoc& doc, const AddDeviceFactory& factory, const CString& name, int number,
                              float x, float y, float z) {
    CGLElement* element = factory(AddDevicePlacement{&doc, x, y, z, name, number});
    if (!element) return nullptr;
    doc.AddNewElement(element);
    doc.RecordCreation(element);
    return element;
}

// The cube: barcode "barcode001", 0.5 m each way, colour (0.5, 0.6, 0.8), no carrier.
const AddDeviceOperation kAddCube(32771, [](const AddDevicePlacement& p) -> CGLElement* {
    // The "Cube" defaults of the settings file apply unless Ctrl is held.
    auto* cube = new CGLCube(p.x, p.y, p.z, p.name, "barcode001", p.number, 0.5f, 0.5f, 0.5f, 0.5f, 0.6f, 0.8f,
                             nullptr, p.document, 1);
    // A cube the user places is a drawable, pickable block of the layout.
    cube->SetDrawable(1);
    return cube;
});

}  // namespace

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
    m_pHost->ShowArrowCursor();
}

void CKorvexDoc::GetPlacementPoint(float& x, float& y, float& z) {
    x = z = 0.0f;
    m_pHost->GetFloorPointUnderMouse(x, z);
    const FloorPlate plate = GetFloorPlate(m_nCurrentFloor);
    const float halfX = float(plate.length * 0.5), halfZ = float(plate.width * 0.5);
    x = x < -halfX ? -halfX : (x > halfX ? halfX : x);
    z = z < -halfZ ? -halfZ : (z > halfZ ? halfZ : z);
    y = float(GetFloorElevation(m_nCurrentFloor));
}

CGLElement* CKorvexDoc::CreateElementAtPlacement(const CRuntimeClass* cls, const CString& prefix) {
    CString name;
    const int number = MakeUniqueName(prefix, name);
    float x, y, z;
    GetPlacementPoint(x, y, z);
    CGLElement* element = CreateElementOfClass(cls, x, y, z, name, number, this);
    if (!element) return nullptr;
    AddNewElement(element);
    RecordCreation(element);
    return element;
}

// ---- The add-device commands --------------------------------------------------------------------

void CKorvexDoc::OnAddDevice(UINT id) {
    const AddDeviceRow* row = FindAddDeviceRow(id);
    if (!row && FindDocumentPlacementOperation(id)) {
        // A placement that a class above the document registered for its own command.
        m_nPlacementCommand = id;
        ArmPlacementByOperation(&CKorvexDoc::CreateArmedOperationElement);
        return;
    }
    if (!row || !IsAddDeviceRowEnabled(*row)) return;
    switch (row->kind) {
    case AddDeviceKind::Class: ArmPlacementByClass(GetAddDeviceClass(*row), row->prefix); break;
    case AddDeviceKind::Operation:
        m_nPlacementCommand = id;
        ArmPlacementByOperation(&CKorvexDoc::CreateArmedOperationElement);
        break;
    case AddDeviceKind::Immediate:
        if (const AddDeviceCommandFn* command = FindAddDeviceCommand(id)) (*command)(*this);
        else CreateAtViewCentre(id);
        break;
    }
}

void CKorvexDoc::OnUpdateAddDevice(CCmdUI& ui) {
    const AddDeviceRow* row = FindAddDeviceRow(ui.m_nID);
    ui.Enable(row && IsAddDeviceRowEnabled(*row, this));
}

void CKorvexDoc::AddAddDeviceCommands(CCommandTable& table) {
    size_t count = 0;
    const AddDeviceRow* rows = GetAddDeviceRows(count);
    for (size_t i = 0; i < count; ++i) {
        const UINT handlerId = GetAddDeviceHandlerId(rows[i].id);
        table.Add(rows[i].id, rows[i].text, [this, handlerId] { OnAddDevice(handlerId); },
                  [this](CCmdUI& ui) { OnUpdateAddDevice(ui); })
            .toolTip = rows[i].text;
    }
}

void CKorvexDoc::OnAddCube() { OnAddDevice(32771); }

void CKorvexDoc::CreateArmedOperationElement() {
    if (const DocumentPlacementFn* place = FindDocumentPlacementOperation(m_nPlacementCommand)) {
        (*place)(*this);
        return;
    }
    const AddDeviceRow* row = FindAddDeviceRow(m_nPlacementCommand);
    const AddDeviceFactory* factory = row ? FindAddDeviceFactory(row->id) : nullptr;
    if (!factory) return;
    if (const AddDevicePrepareFn* prepare = FindAddDevicePrepare(row->id); prepare && !(*prepare)(*this)) return;
    CString name;
    const int number = MakeUniqueName(row->prefix, name);
    float x, y, z;
    GetPlacementPoint(x, y, z);
    CGLElement* element = CreateWithFactory(*this, *factory, name, number, x, y, z);
    if (!element) return;
    if (const AddDeviceFinishFn* finish = FindAddDeviceFinish(row->id)) (*finish)(*this, element);
}

CGLElement* CKorvexDoc::CreateAtViewCentre(UINT id) {
    const AddDeviceRow* row = FindAddDeviceRow(id);
    const AddDeviceFactory* factory = row ? FindAddDeviceFactory(id) : nullptr;
    if (!factory || !IsViewCentreAddDevice(id)) return nullptr;
    CString name;
    const int number = MakeUniqueName(row->prefix, name);
    float x = 0.0f, y = 0.0f, z = 0.0f;
    if (m_pHost->GetFirstViewTarget(x, z)) y = float(GetFloorElevation(m_nCurrentFloor));
    const float offset = TakeStaggerOffset(id == 33019 ? StaggerOffset::Graphic3ds : StaggerOffset::CartonSource);
    x += offset;
    z += offset;
    return CreateWithFactory(*this, *factory, name, number, x, y, z);
}
