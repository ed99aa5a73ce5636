/*
 * Registers the add operation that creates the left-turning L-shaped conveyor and builds its
 * parameter rows. Both constructors start from Init, and the row list is the straight conveyor's
 * with its single length exchanged for one length per section.
 */
#include "devices/conveyors/turns/GLLeftTurnConveyer.h"

#include "core/ParameterList.h"
#include "core/doc/AddDeviceTable.h"

namespace {
const AddDeviceOperation kAddLeftTurn(32815, [](const AddDevicePlacement& p) -> CGLElement* {
    return new CGLLeftTurnConveyer(p.x, p.y, p.z, p.name, p.number, p.document);
});
} // namespace

KX_IMPLEMENT_SERIAL(CGLLeftTurnConveyer, CGLConveyer, VERSIONABLE_SCHEMA | 1)

CGLLeftTurnConveyer::CGLLeftTurnConveyer() { CGLLeftTurnConveyer::Init(); }

CGLLeftTurnConveyer::CGLLeftTurnConveyer(float x, float y, float z, CString name, int number, CKorvexDoc* document) {
    // Init comes first so that the position, name and number passed in are applied over the
    // defaults.
    CGLLeftTurnConveyer::Init();
    PlaceNewTurn(x, y, z, name, number, document);
}

void CGLLeftTurnConveyer::BuildParameterList(CPtrList* list) {
    CGLConveyer::BuildParameterList(list);
    // The belt has two sections, so the inherited row goes out and StartLength and EndLength take
    // its place.
    RemoveParameter(list, "Length");
    AddIntParameter(list, "ConveyerForm", &CGLConveyer::GetAuxFlag, &CGLConveyer::SetAuxFlag);
    AddFloatParameter(list, "StartLength", &CTurnConveyerBase::GetLength1, &CTurnConveyerBase::SetLength1);
    AddFloatParameter(list, "EndLength", &CTurnConveyerBase::GetLength2, &CTurnConveyerBase::SetLength2);
    AddBoolParameter(list, "Legs", &CGLConveyer::GetLegs, &CGLConveyer::SetLegs);
    AddBoolParameter(list, "Arrow", &CGLElement::GetDisplayFlag2, &CGLElement::SetDisplayFlag2);
    AddBoolParameter(list, "InputRotation", &CGLConveyer::GetInputRotation, &CGLConveyer::SetInputRotation);
}
