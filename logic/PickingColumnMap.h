#pragma once
// The column map of a batch file: which 0-based column holds each item of the work type's picking
// pattern (entry 0 "ID", 1 sorting code, 2 classification code, 3 location A, 4 continuous work
// area, ...; 28 entries).
class CKorvexDoc;
class CPickingPatternInfo;

constexpr int kPickingColumnCount = 28;

// Fetches the picking pattern of the work type into pattern (created when missing; deleted and set
// to null when no catalogue has it) and fills the column map from it; without a pattern the map
// is the identity 0..27.
// Least form: the document keeps no picking-pattern catalogue yet, so the pattern is always
// dropped and the map is the identity.
void LoadPickingColumnMap(const char* workType, CPickingPatternInfo*& pattern, int* columnMap, CKorvexDoc* doc);
