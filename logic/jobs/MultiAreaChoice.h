#pragma once
// The picking managers' multi-area choice taken from their sheet: an area table switched on at an
// earlier apply is read now (readAreaTable), and switching off drops the table and its loaded mark.
#include "logic/batch/BatchFileReader.h"

template <class ReadAreaTable>
void ApplyMultiAreaChoice(int& multiArea, int choice, int& tableLoaded, CBatchFileReader& areaTable,
                          ReadAreaTable readAreaTable) {
    if (multiArea && !tableLoaded) readAreaTable();
    multiArea = choice == 1 ? 1 : 0;
    if (!multiArea) {
        tableLoaded = 0;
        areaTable.Clear();
    }
}
