#pragma once
// The column map of a batch file: which 0-based column holds each item of the work type's picking
// pattern (entry 0 "ID", 1 sorting code, 2 classification code, 3 location A, 4 continuous work
// area, ...; 28 entries).
class CKorvexDoc;
class CPickingPatternInfo;

constexpr int kPickingColumnCount = 28;

// The column map of the pattern: its 1-based item columns less one (entries 0 to 4 and 8 to 17),
// entry 18 its item count N and entries 19 to 27 N + 1 onwards; entries 5 to 7 (the time columns)
// are left as they are. Without a pattern the identity 0..27.
void GetPickingColumnMap(int* columnMap, const CPickingPatternInfo* pattern);
// Fetches the picking pattern of the work type from the model's catalogues into pattern (created
// when missing; deleted and set to null when no catalogue has it) and fills the column map from it.
void LoadPickingColumnMap(const char* workType, CPickingPatternInfo*& pattern, int* columnMap, CKorvexDoc* doc);
