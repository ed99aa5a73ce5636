#pragma once
// The parameter entries every element offers: the common flat list (the value protocol and the
// parameter text export) and the common grouped list (the XML device-parameter file), with the
// removers device classes use to drop what does not apply to them.
#include "fw/List.h"

// The 23 flat entries "PositionX" ... "Layer" (an entry of the same name is replaced in place).
// The parameters' Y is the element's z (depth on the floor) and their Z its y (height).
void AddBaseParameters(CPtrList* list);
void RemoveColor2Parameters(CPtrList* list);
void RemoveColor3Parameters(CPtrList* list);
void RemoveFormParameter(CPtrList* list);
void RemovePowerParameter(CPtrList* list);
void RemoveSizeParameters(CPtrList* list);

// The grouped entries: "Dimention", "Position", "Rotate", "Color1".."Color3", "Speed", "BarCode",
// "Power", "Lock", "Visible", "Form", "Layer".
void AddCommonParameters(CPtrList* list);

// The grouped entry "Scale" with the floats "X", "Y", "Z": the element's scale along x, y and z.
void AddScaleGroupParameter(CPtrList* list);
