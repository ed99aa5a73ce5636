#pragma once
// Job requests of a device to the job managers and job-request routers linked to it.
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
