#pragma once
// What the three rule pages of the intelligent point's rule editor share: the value type names of
// rule terms, the value check of a typed value, the walk over a device's value schema and the
// text selections of the pages' lists.
#include <utility>
#include <vector>

#include "fw/String.h"
#include "fw/StringMap.h"
#include "fw/Types.h"

class CDialog;
class COrderedStringMap;

// Type names of the codes 0 to 5 ("VARIABLE", "INTEGER", "STRING", "FLOAT", "DOUBLE", "BOOL");
// false (text unchanged) for any other code.
bool ValueTypeToName(int code, CString& text);
// The code of a type name (exact, case-sensitive); false (code unchanged) for any other text.
bool ValueTypeFromName(const CString& text, int& code);
// BOOL: trims the value in place and answers whether it reads "TRUE" or "FALSE"; INTEGER,
// STRING, FLOAT and DOUBLE: true; any other code: false.
bool CheckValueText(int code, const CString& op, CString& value);

// The (name, type) pairs of a schema "name,type,name,type" (a trailing comma allowed), at most
// count of them. A last pair without a comma after its name is left out; only the first pair's
// type is certain to be read whole when the text ends without a comma.
std::vector<std::pair<CString, CString>> ReadValueSchema(const CString& schema, int count);

// The selected entry's text of a list; empty when nothing is selected.
CString SelectedItemText(const CDialog& dlg, UINT id);
// Selects the entry equal to the text, ignoring case; none equal: the list has no selection.
void SelectItemNoCase(CDialog& dlg, UINT id, const CString& text);
// Adds the text to a list kept in alphabetical order (ignoring case).
void AddSortedItem(CDialog& dlg, UINT id, const CString& text);
// Adds "Counter1" .. "Counter32" to the list.
void AddCounterNames(CDialog& dlg, UINT id);
// The names of a map's elements in the map's iteration order / of an ordered map in its order.
std::vector<CString> MapKeys(const CMapStringToPtr& map);
std::vector<CString> OrderedMapKeys(const COrderedStringMap& map);
