#pragma once
// Job requests of a device to the job managers and job-request routers linked to it.
#include "fw/String.h"
#include "fw/Types.h"

class CGLElement;

// For each job manager or job-request router linked to the requester under the connection name,
// in link order: a new job request (the requester, the load and its texts, the number and the
// text) handed over to it. Without the all flag only the first one gets a request. Answers the
// number of requests sent.
int SendJobRequestToManagers(const CString& connection, CGLElement* requester, CGLElement* load, int number,
                             const CString& text, BOOL all);
