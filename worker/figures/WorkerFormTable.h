#pragma once
// The worker form choice table: the forms a worker can be drawn as (a person, forklifts of several
// kinds, a pallet truck, an unmanned forklift, an AGV, and five maker models), each entry a pair of
// the form id and the string resource of its text. The worker's and the job managers' pages offer
// it; its owner deletes the entries.
#include "fw/Array.h"
#include "fw/Types.h"

class CParameterSheetBuilder;

using CChoiceTable = CArrayT<CUIntArray*>;

// Appends a new entry (id, stringId).
void AddChoice(UINT id, UINT stringId, CChoiceTable& table);
// Deletes every entry; the table is empty afterwards.
void ClearChoiceTable(CChoiceTable& table);
// The fifteen worker forms, in table order, in place of the table's content.
void BuildWorkerFormTable(CChoiceTable& table);
// Index of the first entry with that id; 0 when the table is empty or no entry has it.
int FindChoiceIndex(int id, const CChoiceTable& table);
// The id of the entry at a valid index.
int GetChoiceId(int index, const CChoiceTable& table);
// The selected index becomes the index of the current id; the builder's first form list shows the
// entries' texts in table order and edits the selected index.
void AddChoiceTableToPage(int* currentId, int* selectedIndex, CParameterSheetBuilder& builder,
                          const CChoiceTable& table);
