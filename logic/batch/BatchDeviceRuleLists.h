#pragma once
// What the rule pages of the batch device's sheet share: the device, variable and member lists of
// a rule row, the type a variable has, which variable types fit together, the default constant of
// a type, and small operations on the pages' combo boxes. A page is the dialog that owns the
// controls; a control is named by its id. Settable is FALSE where a value is read (condition
// operands, right-hand operands of actions) and TRUE where it is written (action targets).
#include "fw/List.h"
#include "fw/String.h"
#include "fw/StringMap.h"
#include "fw/Types.h"

class CDialog;
class CGLElement;
class CGLElementParamProperty;

// The list takes the texts in order and selects the first; nothing without the control or texts.
void FillChoiceList(CDialog* page, UINT id, const char* const* texts, int count);
template <int N>
void FillChoiceList(CDialog* page, UINT id, const char* const (&texts)[N]) {
    FillChoiceList(page, id, texts, N);
}
// "自设备" (the own device), then the names of the map's devices in its iteration order; nothing
// selected.
void FillDeviceList(CDialog* page, UINT id, const CMapStringToPtr* map);
// The names of the map's devices appended in its iteration order.
void AddDeviceNames(CDialog* page, UINT id, const CMapStringToPtr* map);
// No selection: null; entry 0: the own device; else the map's device under the entry's text (null
// when the map has none).
CGLElement* ResolveDevice(CDialog* page, UINT id, CGLElement* own, const CMapStringToPtr* map);
// 0 for no device or the own device, else the entry bearing the device's name (0 when none); -1
// without the control.
int FindDeviceEntry(CDialog* page, CGLElement* own, UINT id, CGLElement* device);
// The entry of the device's name when a device is given, else of the text; -1 when absent.
int FindSourceEntry(CDialog* page, UINT id, const CString& text, CGLElement* device);
// The entry of the text; when absent -1, or 0 with firstWhenAbsent.
int FindTextEntry(CDialog* page, UINT id, const CString& text, BOOL firstWhenAbsent);
// The selected entry's text; empty without a selection or control.
CString GetSelectedText(CDialog* page, UINT id);
void EnableControl(CDialog* page, UINT id, BOOL enable);
void HideControl(CDialog* page, UINT id);
// The node n places after the head (0-based); null past the end.
POSITION FindNthNode(int n, const CObList& list);
// Default terms are appended until the list holds at least index + 1 terms.
void EnsureTermCount(int index, CObList& terms);
// Runs the page's exchange from its controls into its members; TRUE when the bound member changed.
BOOL HasSelectionChanged(CDialog* page, const int& bound);

// The device's variables of a type the filter takes: its value-protocol variables first, then its
// parameter properties that a rule may name (array items by item name), each name once. The first
// entry is selected.
void FillParameterList(CGLElement* device, BOOL settable, CDialog* page, UINT id, const CString& filter);
// The members of the group the device's property of that name is, of a type the filter takes; the
// first selected. A variable that is no group leaves the list empty.
void FillMemberList(CGLElement* device, BOOL settable, const CString& group, CDialog* page, UINT id,
                    const CString& filter);
// The type of the variable (and member): from the value protocol first, else from the property.
// Empty when neither has it.
CString GetVariableType(CGLElement* device, BOOL settable, const CString& variable, const CString& member);
// The same with the member list's selected entry (none: an empty member); empty without a device
// or member list.
CString GetSelectedVariableType(CGLElement* device, BOOL settable, const CString& variable, CDialog* page,
                                UINT memberId);
// Numbers go with numbers, "STRING" with "STRING", "BOOL" with "BOOL"; any other filter takes all.
BOOL AreTypesCompatible(const CString& filter, const CString& type);
// The property can be written (settable) or read, and its type passes the filter.
BOOL CheckAccessAndType(CGLElementParamProperty* property, BOOL settable, const CString& filter);
// The edit takes the type's default constant: "0.0", "0", "TRUE", or an empty text.
void SetDefaultValueText(const CString& type, CDialog* page, UINT id);
CString DefaultValueText(const CString& type);

// The member list refilled for the variable list's selected variable; the type of the pair.
CString FillOperandMembers(CGLElement* device, BOOL settable, CDialog* page, UINT variableId, UINT memberId,
                           const CString& filter);
// The variable list refilled (FillParameterList), then the member list; the type of the pair.
CString FillOperandLists(CGLElement* device, BOOL settable, CDialog* page, UINT variableId, UINT memberId,
                         const CString& filter);
// Selects the entry equal to the text (no selection when absent).
void SelectText(CDialog* page, UINT id, const CString& text);
