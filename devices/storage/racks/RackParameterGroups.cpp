/*
 * Registers CGLRack getter and setter pairs as named parameters, sorted into groups on a caller's
 * list. The two location functions build on each other: the fuller one calls the shorter one and
 * appends to the member list it hands back.
 */
#include "devices/storage/racks/RackParameterGroups.h"

#include "core/ParameterList.h"
#include "devices/storage/racks/GLRack.h"

void InsertRackCellGroup(CPtrList* list) {
    using C = CGLRack;
    // The second name is the group to follow, so its spelling must match that group's own.
    CPtrList* cell = InsertGroupParameter(list, "Dimention-RackCell", "Dimention")->GetMembers();
    AddLengthParameter(cell, "Length", &C::GetCellLength, &C::SetCellLength);
    AddLengthParameter(cell, "Height", &C::GetCellHeight, &C::SetCellHeight);
    AddLengthParameter(cell, "Width", &C::GetCellWidth, &C::SetCellWidth);
}

CPtrList* AddSpanLocationGroup(CPtrList* list) {
    using C = CGLRack;
    CPtrList* location = AddGroupParameter(list, "Location")->GetMembers();
    AddIntParameter(location, "SpanCount", &C::GetSpanCount, &C::SetSpanCount);
    AddIntParameter(location, "SpanCellCount", &C::GetSpanCellCount, &C::SetSpanCellCount);
    return location;
}

void AddRackLocationGroup(CPtrList* list) {
    using C = CGLRack;
    CPtrList* location = AddSpanLocationGroup(list);
    AddIntParameter(location, "LevelCount", &C::GetLevelCount, &C::SetLevelCount);
    AddIntParameter(location, "BayCount", &C::GetBayCount, &C::SetBayCount);
}
