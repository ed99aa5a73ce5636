/*
 * Registers two add-device operations for the turn conveyor and gives it its constructors, its
 * mapping of points into the world and its parameter rows. Both operations build through
 * NewRightTurn, so a change there reaches the reversed one too. A load's point passes through
 * LoadPathPoint and then PointToWorld, while a point of the conveyor itself takes only the second
 * step.
 */
#include "devices/conveyors/turns/GLRightTurnConveyer.h"

#include "core/GeometryConstants.h"
#include "core/ParameterList.h"
#include "core/Vect3f.h"
#include "core/doc/AddDeviceTable.h"

namespace {
CGLElement* NewRightTurn(const AddDevicePlacement& p) {
    return new CGLRightTurnConveyer(p.x, p.y, p.z, p.name, p.number, p.document);
}
const AddDeviceOperation kAddRightTurn(32814, NewRightTurn);
// The same conveyor placed the other way round: its entry comes in from the other side.
const AddDeviceOperation kAddRightTurnReversed(32806, [](const AddDevicePlacement& p) {
    CGLElement* conveyor = NewRightTurn(p);
    conveyor->SetYRotation(conveyor->GetYRotation() + 180.0f);
    return conveyor;
});
} // namespace

KX_IMPLEMENT_SERIAL(CGLRightTurnConveyer, CGLConveyer, VERSIONABLE_SCHEMA | 1)

CGLRightTurnConveyer::CGLRightTurnConveyer() { CGLRightTurnConveyer::Init(); }

CGLRightTurnConveyer::CGLRightTurnConveyer(float x, float y, float z, CString name, int number, CKorvexDoc* document) {
    CGLRightTurnConveyer::Init();
    PlaceNewTurn(x, y, z, name, number, document);
}

int CGLRightTurnConveyer::ChildPointToWorld(CVect3f& p, CGLElement* child) {
    CatchUpLoads();
    // Only a child found in the list is mapped along the turn and answered with 1. A null or
    // foreign child gets the plain conversion and 0.
    if (child && m_lstChildren.Find(child)) {
        LoadPointToWorld(p, child);
        return 1;
    }
    PointToWorld(p);
    return 0;
}

void CGLRightTurnConveyer::LoadPointToWorld(CVect3f& p, CGLElement* load) {
    p = LoadPathPoint(p, load->GetX());
    PointToWorld(p);
}

void CGLRightTurnConveyer::BuildParameterList(CPtrList* list) {
    CGLConveyer::BuildParameterList(list);
    // The base list must exist before this row can go; the two section lengths below replace it.
    RemoveParameter(list, "Length");
    AddFloatParameter(list, "StartLength", &CTurnConveyerBase::GetLength1, &CTurnConveyerBase::SetLength1);
    AddFloatParameter(list, "EndLength", &CTurnConveyerBase::GetLength2, &CTurnConveyerBase::SetLength2);
    // The conveyor form takes the place of the element's form row.
    SetParameter(list, new CGLElementParamintProperty("Form", &CGLConveyer::GetAuxFlag, &CGLConveyer::SetAuxFlag));
    AddBoolParameter(list, "Legs", &CGLConveyer::GetLegs, &CGLConveyer::SetLegs);
    AddBoolParameter(list, "Arrow", &CGLElement::GetDisplayFlag2, &CGLElement::SetDisplayFlag2);
    AddBoolParameter(list, "InputRotation", &CGLConveyer::GetInputRotation, &CGLConveyer::SetInputRotation);
}
