#pragma once
// The automated-warehouse host that an element is linked with.
class CGLAutoWareHouseSIM;
class CGLElement;

// The warehouse host linked to the element on "ControlConnect4" (either way), or none: an output
// conveyor of the host's station file tells it of its loads.
CGLAutoWareHouseSIM* FindLinkedWarehouseHost(CGLElement* element);
