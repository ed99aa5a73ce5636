#pragma once
// What the sections tell the AGV controllers (CGLAGVcontroller) linked to them, each controller in
// link order: the controllers on the requester's "ControlConnect1" port get a new work for the load
// an input section took, or drop the works of a load the input section forgot; those on its
// "ControlConnect2" port learn that a load reached its output section, or close its work when the
// load left or was forgotten there.
class CGLElement;

void AddWorkToAGVControllers(CGLElement* requester, CGLElement* load);
void RemoveWorkFromAGVControllers(CGLElement* requester, CGLElement* load);
void ReportAGVWorkArrived(CGLElement* requester, CGLElement* load);
void CancelAGVWork(CGLElement* requester, CGLElement* load);
