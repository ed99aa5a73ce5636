#pragma once
// What a device tells the AGV controllers linked to it about its loads: a load that arrived for
// an AGV to fetch, a load an AGV delivered, a load that went away, and the AGV work for a load that
// left by another way. The AGV controllers keep their work queues themselves; until they are
// built these notices reach nobody.
class CGLElement;

// A load arrived at the element (controllers on "ControlConnect1" queue its transport).
void NotifyAGVLoadArrived(CGLElement* element, CGLElement* load);
// A load was delivered to the element (controllers on "ControlConnect2" close its work).
void NotifyAGVLoadDelivered(CGLElement* element, CGLElement* load);
// A load the element held is gone (controllers on "ControlConnect1" drop its queued works).
void NotifyAGVLoadRemoved(CGLElement* element, CGLElement* load);
// The load left the element another way (controllers on "ControlConnect2" drop its works).
void CancelAGVWork(CGLElement* element, CGLElement* load);
