#pragma once
// The managers a part sink reports every arriving load to: the arrival and shipping managers that
// link it on "ControlConnect2" and the shipping managers that link it on "ControlConnect1".
class CGLElement;

void NotifySinkManagers(CGLElement* sink, CGLElement* load);
