#pragma once
// Test support: a job request router between a conveyor and three job managers.
class CKorvexDoc;

// The managers' names, in the order the router lists them.
extern const char* const kJobRequestRouterManagers[3];
// Pallet source every 2 s -> conveyor (linked to router "R" on "JobRequestConnect1") -> part sink;
// R round robin to the managers "A", "B", "C", each with one worker "W<manager>" whose job file 1
// is the one command given (as "WAIT,1000").
void BuildJobRequestRouterModel(CKorvexDoc& doc, const char* jobCommand);
