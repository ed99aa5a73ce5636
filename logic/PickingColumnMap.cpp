/*
 * Frees the caller's pattern, which must be heap-allocated or null, and writes 28 ints to
 * columnMap.
 */
#include "logic/PickingColumnMap.h"

#include "logic/PickingPatternInfo.h"

void LoadPickingColumnMap(const char* /*workType*/, CPickingPatternInfo*& pattern, int* columnMap, CKorvexDoc* /*doc*/) {
    delete pattern;
    pattern = nullptr;
    for (int i = 0; i < kPickingColumnCount; ++i) columnMap[i] = i;
}
