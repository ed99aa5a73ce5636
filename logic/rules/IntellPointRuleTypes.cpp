/*
 * Converts between the value type codes of rule terms and their names, checks typed values, splits
 * a device's value schema into pairs, and fills or searches the lists of dialog pages. The
 * functions are independent of each other and keep no state; results come back as return values,
 * through references or in the dialog's controls.
 */
#include "logic/rules/IntellPointRuleTypes.h"

#include "core/GLElement.h"
#include "core/OrderedStringMap.h"
#include "fw/StringMap.h"
#include "fw/ui/Dialog.h"

namespace {

// The position in the table is the type code, so the order is fixed, and kTypeCount and kBool have
// to follow any change.
const char* const kTypeNames[] = {"VARIABLE", "INTEGER", "STRING", "FLOAT", "DOUBLE", "BOOL"};
constexpr int kTypeCount = 6;
constexpr int kBool = 5;

}  // namespace

bool ValueTypeToName(int code, CString& text) {
    if (code < 0 || code >= kTypeCount) return false;
    text = kTypeNames[code];
    return true;
}

bool ValueTypeFromName(const CString& text, int& code) {
    for (int i = 0; i < kTypeCount; ++i) {
        if (text == kTypeNames[i]) {
            code = i;
            return true;
        }
    }
    return false;
}

bool CheckValueText(int code, const CString& /*op*/, CString& value) {
    if (code == kBool) {
        value.Trim();
        return value == "TRUE" || value == "FALSE";
    }
    return code >= 1 && code <= 4;
}

// Each round cuts one name and one type off the front. With "speed,FLOAT,mode,STRING" and a count
// of 2, the first round takes speed/FLOAT and leaves "mode,STRING"; the second finds no further
// comma and takes the rest as the type.
std::vector<std::pair<CString, CString>> ReadValueSchema(const CString& schema, int count) {
    std::vector<std::pair<CString, CString>> pairs;
    CString rest = schema;
    while (int(pairs.size()) < count) {
        int comma = rest.Find(',');
        if (comma < 0) break;
        CString name = rest.Left(comma);
        rest = rest.Mid(comma + 1);
        int next = rest.Find(',');
        if (next < 0) {
            pairs.emplace_back(name, rest);
            break;
        }
        pairs.emplace_back(name, rest.Left(next));
        rest = rest.Mid(next + 1);
    }
    return pairs;
}

CString SelectedItemText(const CDialog& dlg, UINT id) {
    int sel = dlg.GetCurSel(id);
    return sel < 0 ? CString() : dlg.GetItemText(id, sel);
}

// The first match wins when several entries differ only in case.
void SelectItemNoCase(CDialog& dlg, UINT id, const CString& text) {
    int count = dlg.GetItemCount(id);
    for (int i = 0; i < count; ++i) {
        if (dlg.GetItemText(id, i).CompareNoCase(text) == 0) {
            dlg.SetCurSel(id, i);
            return;
        }
    }
    dlg.SetCurSel(id, -1);
}

void AddSortedItem(CDialog& dlg, UINT id, const CString& text) {
    int count = dlg.GetItemCount(id);
    int at = 0;
    while (at < count && dlg.GetItemText(id, at).CompareNoCase(text) <= 0) ++at;
    dlg.InsertItem(id, at, text);
}

void AddCounterNames(CDialog& dlg, UINT id) {
    for (int n = 1; n <= 32; ++n) dlg.AddItem(id, FormatString("Counter%d", n));
}

std::vector<CString> MapKeys(const CMapStringToPtr& map) {
    std::vector<CString> keys;
    CString key;
    void* value = nullptr;
    for (POSITION pos = map.GetStartPosition(); pos;) {
        map.GetNextAssoc(pos, key, value);
        keys.push_back(key);
    }
    return keys;
}

// Gives the elements' own names, not the keys they are stored under; null entries are skipped.
std::vector<CString> OrderedMapKeys(const COrderedStringMap& map) {
    std::vector<CString> keys;
    for (POSITION pos = map.GetHeadValuePosition(); pos;) {
        auto* element = static_cast<CGLElement*>(map.GetNextValue(pos));
        if (element) keys.push_back(element->GetName());
    }
    return keys;
}
