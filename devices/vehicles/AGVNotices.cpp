#include "devices/vehicles/AGVNotices.h"

void NotifyAGVLoadArrived(CGLElement* /*element*/, CGLElement* /*load*/) {}
void NotifyAGVLoadDelivered(CGLElement* /*element*/, CGLElement* /*load*/) {}
void NotifyAGVLoadRemoved(CGLElement* /*element*/, CGLElement* /*load*/) {}
void CancelAGVWork(CGLElement* /*element*/, CGLElement* /*load*/) {}
