#pragma once
// The operations of batch-device rules on single terms and on device variables: evaluating a
// condition term, carrying out an action term, typed comparison and assignment by type name, and
// reading and writing a device variable (through the device's value protocol, else its typed
// parameters). Also the list copies and the list emptying the rule records share.
#include "fw/List.h"
#include "fw/String.h"
#include "fw/Types.h"

class CBatchDeviceExprTerm;
class CGLElement;
class CGLElementParamProperty;
class CMessageValue;
struct CRuntimeClass;

// Where a variable was found among a device's parameters, so that a term finds its property once
// rather than by name at every use. Valid for the device, variable and member it was made for,
// while the parameter lists stand.
struct DeviceVariableLookup {
    const CGLElement* device = nullptr;
    const CRuntimeClass* cls = nullptr;
    unsigned generation = 0;
    CString variable, member;
    bool resolved = false;
    CGLElementParamProperty* property = nullptr;  // null: no parameter answers
    int item = -1;                                // a group member's array item, else -1
};

// A null term is FALSE; so is a term whose values cannot be read.
BOOL EvaluateTerm(CBatchDeviceExprTerm* term);
// TRUE when the action acted; a null or invalid term, or one without a device, does nothing.
BOOL ExecuteAction(CBatchDeviceExprTerm* term);

// By type name ("INTEGER", "FLOAT", "DOUBLE", "STRING", "BOOL"); the left operand on the left.
// "STRING" also takes "REGEXP": the left text matches the right text as a whole pattern.
BOOL CompareValues(const CString& type, const CString& op, CMessageValue* left, CMessageValue* right);
// The target op= the right text, by type name; an operator the type does not take, and an
// INTEGER "/=" or "%=" by 0, assign nothing and answer FALSE. "BOOL" takes "=" and "P" (TRUE).
BOOL AssignValue(const CString& type, const CString& op, CMessageValue* target, const CString& right);

// The device's variable; member names the member when the variable names a parameter group
// ("TimerCounter2", "Counter" reaches item 2 of the group array's "Counter" member). The lookup,
// when given, keeps where the variable was found.
BOOL GetDeviceValue(CGLElement* device, const CString& variable, const CString& member, CMessageValue* out,
                    DeviceVariableLookup* lookup = nullptr);
BOOL SetDeviceValue(CGLElement* device, const CString& variable, const CString& member, CMessageValue* value,
                    DeviceVariableLookup* lookup = nullptr);

// Deep copies of term lists and compiled programs; to is emptied with DeleteAllObjects first.
void CopyTermList(const CObList& from, CObList& to);
void CopyProgram(const CObList& from, CObList& to);
// Deletes every object of the list (null entries skipped) and empties it.
void DeleteAllObjects(CObList& list);

// The text's characters from start (0-based) on, at most count of them; clamped to the text.
CString MidCharacters(const CString& text, int start, int count);
