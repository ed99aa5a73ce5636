/*
 * Fills the combo boxes of a rule row and reads them back, so that a row's selections turn into
 * devices, variables, members and types. The lists form a chain: the selected device decides the
 * variables, the selected variable decides the members, and the pair decides the type, so a change
 * at one level means refilling those below it. Variables come from two sources, the device's
 * schema text and its cached parameter properties, with the schema taking precedence. The
 * functions keep no state of their own; the controls hold the selections.
 */
#include "logic/batch/BatchDeviceRuleLists.h"

#include <set>
#include <string>

#include "core/ElementParamCache.h"
#include "core/GLElement.h"
#include "core/ParameterList.h"
#include "fw/ui/Dialog.h"
#include "logic/batch/BatchDeviceExprTerm.h"
#include "logic/batch/RuleParameterNames.h"
#include "text/DialogSupport.h"

namespace {

constexpr UINT kOwnDeviceString = 845;

// Covers both a null page and a page that lacks the control, so the helpers below can be called
// for either and simply do nothing.
bool HasControl(CDialog* page, UINT id) { return page && page->GetControl(id); }

// The schema's (name, type) pairs in order: at most count of them, no further than the text goes.
template <class F>
void ForEachSchemaPair(CGLElement* device, BOOL settable, F&& f) {
    // The count travels separately from the text, and the walk ends at whichever runs out first.
    // With count 2 and "A,FLOAT,B,BOOL", the first pass finds the commas at 1 and 7, yields ("A",
    // "FLOAT") and moves pos to 8, where "B" starts.
    int count = 0;
    const CString schema = settable ? device->GetWriteValueSchema(&count) : device->GetReadValueSchema(&count);
    const std::string text = schema.c_str();
    size_t pos = 0;
    for (int i = 0; i < count && pos < text.size(); ++i) {
        size_t comma = text.find(',', pos);
        const std::string name = text.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        std::string type;
        // A last name without a comma is still passed on, with an empty type, and ends the walk.
        if (comma == std::string::npos) {
            pos = text.size();
        } else {
            const size_t next = text.find(',', comma + 1);
            type = text.substr(comma + 1, next == std::string::npos ? std::string::npos : next - comma - 1);
            pos = next == std::string::npos ? text.size() : next + 1;
        }
        // A true result from f stops the walk, which lets a search end at its first match.
        if (f(CString(name.c_str()), CString(type.c_str()))) return;
    }
}

// The lists hold untyped pointers, so this cast is valid only for lists whose entries were stored
// as CGLElementParamProperty pointers.
CGLElementParamProperty* PropertyAt(void* p) { return static_cast<CGLElementParamProperty*>(p); }

} // namespace

void FillChoiceList(CDialog* page, UINT id, const char* const* texts, int count) {
    // A count of zero returns before the reset, so the old entries stay; a caller that wants an
    // empty list must reset it first.
    if (!HasControl(page, id) || count <= 0) return;
    page->ResetContent(id);
    for (int i = 0; i < count; ++i) page->AddItem(id, texts[i]);
    page->SetCurSel(id, 0);
}

void AddDeviceNames(CDialog* page, UINT id, const CMapStringToPtr* map) {
    if (!HasControl(page, id) || !map) return;
    CString key;
    void* value = nullptr;
    for (POSITION pos = map->GetStartPosition(); pos;) {
        map->GetNextAssoc(pos, key, value);
        if (value) page->AddItem(id, static_cast<CGLElement*>(value)->GetName().c_str());
    }
}

void FillDeviceList(CDialog* page, UINT id, const CMapStringToPtr* map) {
    if (!HasControl(page, id)) return;
    page->ResetContent(id);
    // The own device has to be entry 0: ResolveDevice and FindDeviceEntry recognise it by that
    // position, not by its text.
    CString own;
    LoadStringOrError(own, kOwnDeviceString, "IDS_OWN_DEVICE");
    page->AddItem(id, own.c_str());
    AddDeviceNames(page, id, map);
}

CGLElement* ResolveDevice(CDialog* page, UINT id, CGLElement* own, const CMapStringToPtr* map) {
    if (!HasControl(page, id)) return nullptr;
    const int index = page->GetCurSel(id);
    if (index < 0) return nullptr;
    if (index == 0) return own;
    void* value = nullptr;
    // The entry shows the device's GetName text but is looked up as a map key, so a device
    // resolves only when it is stored in the map under its own name.
    if (!map || !map->Lookup(page->GetItemText(id, index).c_str(), value)) return nullptr;
    return static_cast<CGLElement*>(value);
}

int FindDeviceEntry(CDialog* page, CGLElement* own, UINT id, CGLElement* device) {
    if (!HasControl(page, id)) return -1;
    if (!device || device == own) return 0;
    const int index = page->FindItemExact(id, device->GetName().c_str());
    return index < 0 ? 0 : index;
}

int FindSourceEntry(CDialog* page, UINT id, const CString& text, CGLElement* device) {
    if (!HasControl(page, id)) return -1;
    return page->FindItemExact(id, device ? device->GetName().c_str() : text.c_str());
}

int FindTextEntry(CDialog* page, UINT id, const CString& text, BOOL firstWhenAbsent) {
    if (!HasControl(page, id)) return -1;
    const int index = page->FindItemExact(id, text.c_str());
    return index >= 0 ? index : (firstWhenAbsent ? 0 : -1);
}

CString GetSelectedText(CDialog* page, UINT id) {
    if (!HasControl(page, id)) return CString();
    const int index = page->GetCurSel(id);
    return index < 0 ? CString() : page->GetItemText(id, index);
}

void EnableControl(CDialog* page, UINT id, BOOL enable) {
    if (HasControl(page, id)) page->EnableControl(id, enable != 0);
}

void HideControl(CDialog* page, UINT id) {
    if (HasControl(page, id)) page->ShowControl(id, false);
}

POSITION FindNthNode(int n, const CObList& list) { return n < 0 ? nullptr : list.FindIndex(n); }

// The new terms are heap-allocated and pass to the holder of the list. With two terms and index 4,
// three are appended, so that node 4 exists.
void EnsureTermCount(int index, CObList& terms) {
    while (terms.GetCount() < index + 1) terms.AddTail(new CBatchDeviceExprTerm);
}

// The reference must be to a member that the page's exchange writes, because the old value is
// copied before the exchange and compared after it. The exchange updates the page's other bound
// members too, even when the result is FALSE.
BOOL HasSelectionChanged(CDialog* page, const int& bound) {
    const int before = bound;
    if (page) page->UpdateData(TRUE);
    return bound != before ? TRUE : FALSE;
}

// The test is not symmetric: an empty filter takes every type, while the filter "FLOAT" refuses an
// empty type.
BOOL AreTypesCompatible(const CString& filter, const CString& type) {
    if (filter == "FLOAT" || filter == "DOUBLE" || filter == "INTEGER")
        return (type == "FLOAT" || type == "DOUBLE" || type == "INTEGER") ? TRUE : FALSE;
    if (filter == "STRING") return type == "STRING" ? TRUE : FALSE;
    if (filter == "BOOL") return type == "BOOL" ? TRUE : FALSE;
    return TRUE;
}

BOOL CheckAccessAndType(CGLElementParamProperty* property, BOOL settable, const CString& filter) {
    if (!property) return FALSE;
    if (!(settable ? property->HasSetter() : property->HasGetter())) return FALSE;
    return AreTypesCompatible(filter, GetParameterTypeName(property));
}

void FillParameterList(CGLElement* device, BOOL settable, CDialog* page, UINT id, const CString& filter) {
    // Without a device this returns before the reset and leaves the old entries in place, which is
    // why FillOperandLists empties the list itself.
    if (!device || !HasControl(page, id)) return;
    page->ResetContent(id);
    std::set<std::string> listed;
    // The set spans both sources, so a property whose name the schema has already supplied is not
    // listed a second time.
    auto add = [&](const CString& name) {
        if (!listed.insert(name.c_str()).second) return;
        page->AddItem(id, name.c_str());
    };
    ForEachSchemaPair(device, settable, [&](const CString& name, const CString& type) {
        if (AreTypesCompatible(filter, type)) add(name);
        return false;
    });
    if (CPtrList* properties = CElementParamCache::Instance().GetParameterList(device)) {
        for (void* p : *properties) {
            CGLElementParamProperty* property = PropertyAt(p);
            // The rule-name check applies to properties only; schema variables are listed on their
            // type alone.
            if (!property || !IsRuleParameterAllowed(device, property->GetName())) continue;
            bool qualifies = false;
            if (CPtrList* members = GetGroupMembers(property)) {
                // One member with the right access and type is enough to list the group under its
                // own name; FillMemberList then leaves out the members that do not fit.
                for (void* m : *members)
                    if (CheckAccessAndType(PropertyAt(m), settable, filter)) qualifies = true;
            } else {
                qualifies = CheckAccessAndType(property, settable, filter) != 0;
            }
            if (!qualifies) continue;
            // An array appears as its items, so a qualifying array of three items adds up to three
            // entries and not the array's own name.
            if (auto* array = dynamic_cast<CGLElementParamPropertyArray*>(property)) {
                const int count = array->GetItemCount(device);
                for (int i = 0; i < count; ++i) add(array->GetItemName(i));
            } else {
                add(property->GetName());
            }
        }
    }
    if (page->GetItemCount(id) > 0) page->SetCurSel(id, 0);
}

void FillMemberList(CGLElement* device, BOOL settable, const CString& group, CDialog* page, UINT id,
                    const CString& filter) {
    if (!HasControl(page, id)) return;
    // The reset comes before the device check, so a row without a device loses its old members.
    page->ResetContent(id);
    if (!device) return;
    CGLElementParamProperty* property = CElementParamCache::Instance().FindElementParameter(device, group);
    CPtrList* members = property ? GetGroupMembers(property) : nullptr;
    if (!members) return;
    // CheckAccessAndType refuses null, so the name is read only from a member that exists.
    for (void* m : *members)
        if (CheckAccessAndType(PropertyAt(m), settable, filter)) page->AddItem(id, PropertyAt(m)->GetName().c_str());
    if (page->GetItemCount(id) > 0) page->SetCurSel(id, 0);
}

CString GetVariableType(CGLElement* device, BOOL settable, const CString& variable, const CString& member) {
    if (!device) return CString();
    CString type;
    // A schema match ignores the member, since schema variables have none. An empty schema type
    // does not settle the matter and falls through to the property.
    ForEachSchemaPair(device, settable, [&](const CString& name, const CString& t) {
        if (name != variable) return false;
        type = t;
        return true;
    });
    if (!type.IsEmpty()) return type;
    CGLElementParamProperty* property = CElementParamCache::Instance().FindElementParameter(device, variable);
    if (!property) return CString();
    if (CPtrList* members = GetGroupMembers(property)) {
        for (void* m : *members)
            if (PropertyAt(m) && PropertyAt(m)->GetName() == member) return GetParameterTypeName(PropertyAt(m));
        // A group has no type of its own here: an unknown or empty member gives an empty type.
        return CString();
    }
    return GetParameterTypeName(property);
}

CString GetSelectedVariableType(CGLElement* device, BOOL settable, const CString& variable, CDialog* page,
                                UINT memberId) {
    if (!device || !HasControl(page, memberId)) return CString();
    return GetVariableType(device, settable, variable, GetSelectedText(page, memberId));
}

CString DefaultValueText(const CString& type) {
    if (type == "FLOAT" || type == "DOUBLE") return "0.0";
    if (type == "INTEGER") return "0";
    if (type == "BOOL") return "TRUE";
    return CString();
}

void SetDefaultValueText(const CString& type, CDialog* page, UINT id) {
    if (HasControl(page, id)) page->SetDlgItemText(id, DefaultValueText(type).c_str());
}

CString FillOperandMembers(CGLElement* device, BOOL settable, CDialog* page, UINT variableId, UINT memberId,
                           const CString& filter) {
    // The order matters: the variable is read first, the refill then selects the first fitting
    // member, and the type returned is that of this new selection.
    const CString variable = GetSelectedText(page, variableId);
    FillMemberList(device, settable, variable, page, memberId, filter);
    return GetSelectedVariableType(device, settable, variable, page, memberId);
}

CString FillOperandLists(CGLElement* device, BOOL settable, CDialog* page, UINT variableId, UINT memberId,
                         const CString& filter) {
    if (HasControl(page, variableId)) page->ResetContent(variableId);
    FillParameterList(device, settable, page, variableId, filter);
    return FillOperandMembers(device, settable, page, variableId, memberId, filter);
}

void SelectText(CDialog* page, UINT id, const CString& text) {
    if (HasControl(page, id)) page->SetCurSel(id, FindTextEntry(page, id, text, FALSE));
}
