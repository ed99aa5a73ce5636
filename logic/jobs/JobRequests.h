#pragma once
// Job requests of a device to the job managers and job-request routers linked to it, and what a
// conveyor tells the controllers linked to it when a load arrives or leaves.
#include "fw/List.h"
#include "fw/String.h"
#include "fw/Types.h"

class CGLElement;

// For each job manager or job-request router linked to the requester under the connection name,
// in link order: a new job request (the requester's name, no location, job type 1, the load's
// name and barcodes, the priority and the job request group; the batch id is the load's sequence
// id) handed over to it, at the back of its queue. Without the all flag only the first one gets
// a request. Answers the number of requests sent.
int SendJobRequestToManagers(const CString& connection, CGLElement* requester, CGLElement* load, int priority,
                             const CString& jobRequestGroup, BOOL all);

// A request handed to a manager or router joins its queue (at the head when atHead is non-zero);
// what is not a CJobInfo is deleted.
void QueueJobRequest(CObList& queue, CObject* request, int atHead);

// A load arrived on the element: every flow controller linked to it under "ControlConnect1" (its
// second control-link list) counts one load down; every picking-station controller linked under
// "ControlConnect1" counts the load as arrived, one linked under "ControlConnect2" is told too.
void NotifyControllersOfArrival(CGLElement* element, CGLElement* load);
// A load left the element for its next device: every flow controller linked to it under
// "ControlConnect2" counts one load up and every picking-station controller linked there counts
// the load as gone.
void NotifyControllersOfDeparture(CGLElement* element, CGLElement* load);
