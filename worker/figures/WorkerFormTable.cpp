/*
 * Turns one constant list of worker forms into registered strings and into choice tables for
 * parameter pages. The strings are registered during static initialisation, while a choice table
 * is filled on request with heap entries holding the form id first and the string id second. Pages
 * work with a list index, so the lookups convert between index and form id.
 */
#include "worker/figures/WorkerFormTable.h"

#include "fw/ui/StringTable.h"
#include "propsheet/ParameterSheetBuilder.h"

namespace {

struct FormRow {
    UINT id;
    UINT stringId;
    const char* text;
};

const FormRow kWorkerForms[] = {
#include "worker/figures/WorkerFormTable.inc"
};

const StringTableEntry kWorkerFormStrings[] = {
#define KX_FORM_STRING(i) {kWorkerForms[i].stringId, nullptr, kWorkerForms[i].text}
    KX_FORM_STRING(0),  KX_FORM_STRING(1),  KX_FORM_STRING(2),  KX_FORM_STRING(3),  KX_FORM_STRING(4),
    KX_FORM_STRING(5),  KX_FORM_STRING(6),  KX_FORM_STRING(7),  KX_FORM_STRING(8),  KX_FORM_STRING(9),
    KX_FORM_STRING(10), KX_FORM_STRING(11), KX_FORM_STRING(12), KX_FORM_STRING(13), KX_FORM_STRING(14),
#undef KX_FORM_STRING
};
// A row added to the included list without its own string line above stops the build here.
static_assert(sizeof(kWorkerFormStrings) == sizeof(StringTableEntry) * (sizeof(kWorkerForms) / sizeof(FormRow)));
const StringTableRegistrar kRegisterWorkerFormStrings(kWorkerFormStrings, int(sizeof(kWorkerForms) / sizeof(FormRow)));

} // namespace

void AddChoice(UINT id, UINT stringId, CChoiceTable& table) {
    auto* entry = new CUIntArray;
    entry->Add(id);
    entry->Add(stringId);
    table.Add(entry);
}

void ClearChoiceTable(CChoiceTable& table) {
    for (int i = 0; i < table.GetSize(); ++i) delete table[i];
    table.RemoveAll();
}

void BuildWorkerFormTable(CChoiceTable& table) {
    // Clearing first frees the old entries, so rebuilding a table neither leaks nor doubles them.
    ClearChoiceTable(table);
    for (const FormRow& row : kWorkerForms) AddChoice(row.id, row.stringId, table);
}

int FindChoiceIndex(int id, const CChoiceTable& table) {
    for (int i = 0; i < table.GetSize(); ++i)
        if (int(table[i]->GetAt(0)) == id) return i;
    return 0;
}

// The index is not checked here, so an empty table must not reach this call, even with the 0 that
// FindChoiceIndex returns for it.
int GetChoiceId(int index, const CChoiceTable& table) { return int(table[index]->GetAt(0)); }

void AddChoiceTableToPage(int* currentId, int* selectedIndex, CParameterSheetBuilder& builder,
                          const CChoiceTable& table) {
    *selectedIndex = FindChoiceIndex(*currentId, table);
    builder.SetForm1(selectedIndex);
    for (int i = 0; i < table.GetSize(); ++i) builder.AddForm1Item(UINT(table[i]->GetAt(1)), "STRING_ID");
}
