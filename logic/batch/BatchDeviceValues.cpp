/*
 * Reads, compares and assigns device variables for the rules of a batch device. GetDeviceValue and
 * SetDeviceValue ask the device itself by name first, then fall back on a property found through
 * the parameter cache and remembered in a lookup. EvaluateTerm passes two such values to
 * CompareValues. ExecuteAction reads the target, changes a local copy with AssignValue and writes
 * it back. The list helpers at the end treat their lists as owners of the objects in them.
 */
#include "logic/batch/BatchDeviceValues.h"

#include "core/ElementParamCache.h"
#include "core/GLElement.h"
#include "core/MessageValue.h"
#include "core/ParameterList.h"
#include "logic/batch/BatchDeviceExprObj.h"
#include "logic/batch/BatchDeviceExprTerm.h"
#include "logic/rules/RuleValues.h"

namespace {

// A BOOL operand: trimmed "1" reads as TRUE and "0" as FALSE; only "TRUE" is true.
CString BoolText(CString text) {
    text.Trim();
    if (text == "1") return "TRUE";
    if (text == "0") return "FALSE";
    // Case counts, so "true" stays as it is and is later taken as false.
    return text;
}

// Finds the property (and the group member and item) that answers the variable on the device.
void Resolve(CGLElement* device, const CString& variable, const CString& member, DeviceVariableLookup& lookup) {
    CElementParamCache& cache = CElementParamCache::Instance();
    lookup = {};
    lookup.device = device;
    lookup.cls = device->GetRuntimeClass();
    lookup.variable = variable;
    lookup.member = member;
    // Set before the search, so a failed search is remembered too and is not repeated for an
    // unchanged lookup.
    lookup.resolved = true;
    CGLElementParamProperty* property = cache.FindElementParameter(device, variable);
    lookup.generation = cache.GetGeneration();
    if (!property) return;
    CPtrList* members = GetGroupMembers(property);
    // A property that is not a group answers by itself, and the member name plays no part in the
    // search.
    if (!members) {
        lookup.property = property;
        return;
    }
    // If no member has the wanted name, the property stays null and the callers report failure.
    for (void* p : *members) {
        auto* candidate = static_cast<CGLElementParamProperty*>(p);
        if (candidate->GetName() != member) continue;
        if (dynamic_cast<CGLElementParamPropertyArray*>(candidate)) {
            // The item the variable names after the group's name; no number: the first.
            auto* group = dynamic_cast<CGLElementParamPropertyArray*>(property);
            const int index = group ? group->ItemIndexOf(variable) : 0;
            lookup.item = index < 0 ? 0 : index;
        }
        lookup.property = candidate;
        return;
    }
}

DeviceVariableLookup& LookupFor(CGLElement* device, const CString& variable, const CString& member,
                                DeviceVariableLookup* given, DeviceVariableLookup& local) {
    DeviceVariableLookup& lookup = given ? *given : local;
    // A remembered result holds only for the same device, class, cache generation, variable and
    // member; a change in one of them triggers a new search. Without the generation check, a
    // property pointer from an earlier state of the cache could be used.
    if (!lookup.resolved || lookup.device != device || lookup.cls != device->GetRuntimeClass() ||
        lookup.generation != CElementParamCache::Instance().GetGeneration() || lookup.variable != variable ||
        lookup.member != member)
        Resolve(device, variable, member, lookup);
    return lookup;
}

} // namespace

BOOL GetDeviceValue(CGLElement* device, const CString& variable, const CString& member, CMessageValue* out,
                    DeviceVariableLookup* given) {
    if (!device || !out) return FALSE;
    // When the device answers by name, the member and the lookup are not consulted.
    if (device->GetValueByName(variable, *out)) return TRUE;
    DeviceVariableLookup local;
    const DeviceVariableLookup& lookup = LookupFor(device, variable, member, given, local);
    if (!lookup.property) return FALSE;
    // Resolve stores an item index only after a dynamic_cast has shown the property to be an
    // array, which the static_cast relies on.
    if (lookup.item >= 0)
        return static_cast<CGLElementParamPropertyArray*>(lookup.property)
                       ->GetItemToMessage(device, lookup.item, variable, *out)
                   ? TRUE
                   : FALSE;
    // A plain member of a group answers under its own name.
    const CString name = lookup.property->GetName() == variable || lookup.member.IsEmpty() ? variable : lookup.member;
    return lookup.property->GetValueToMessage(device, name, *out) ? TRUE : FALSE;
}

BOOL SetDeviceValue(CGLElement* device, const CString& variable, const CString& member, CMessageValue* value,
                    DeviceVariableLookup* given) {
    if (!device || !value) return FALSE;
    // Follows the same order as GetDeviceValue, so the two should be changed together.
    if (device->SetValueByName(variable, *value)) return TRUE;
    DeviceVariableLookup local;
    const DeviceVariableLookup& lookup = LookupFor(device, variable, member, given, local);
    if (!lookup.property) return FALSE;
    if (lookup.item >= 0)
        return static_cast<CGLElementParamPropertyArray*>(lookup.property)
                       ->SetItemFromMessage(device, lookup.item, variable, *value)
                   ? TRUE
                   : FALSE;
    // For a group member "X" that differs from the variable's name, the property is addressed as
    // "X"; without a member name the variable's own name is used.
    const CString name = lookup.property->GetName() == variable || lookup.member.IsEmpty() ? variable : lookup.member;
    return lookup.property->SetValueFromMessage(device, name, *value) ? TRUE : FALSE;
}

BOOL CompareValues(const CString& type, const CString& op, CMessageValue* left, CMessageValue* right) {
    if (!left || !right) return FALSE;
    const CString a = left->GetText(), b = right->GetText();
    // Stays false for an unknown type. For REGEXP, equal texts count as a match before the pattern
    // is tried, so a text with special characters still matches itself.
    bool holds = false;
    if (type == "INTEGER") holds = CompareInt(op, RuleTextToInt(a.c_str()), RuleTextToInt(b.c_str()));
    else if (type == "FLOAT")
        holds = CompareFloat(op, float(RuleTextToDouble(a.c_str())), float(RuleTextToDouble(b.c_str())));
    else if (type == "DOUBLE") holds = CompareDouble(op, RuleTextToDouble(a.c_str()), RuleTextToDouble(b.c_str()));
    else if (type == "STRING") holds = CompareText(op, a, b) || (op == "REGEXP" && (a == b || MatchPattern(a, b)));
    else if (type == "BOOL") holds = CompareBool(op, BoolText(a) == "TRUE", BoolText(b) == "TRUE");
    return holds ? TRUE : FALSE;
}

BOOL AssignValue(const CString& type, const CString& op, CMessageValue* target, const CString& right) {
    if (!target) return FALSE;
    bool done = false;
    if (type == "INTEGER") {
        const int operand = RuleTextToInt(right.c_str());
        // Integer division by zero is undefined in C++, so the assignment is refused and the
        // target keeps its value.
        if ((op == "/=" || op == "%=") && operand == 0) return FALSE;
        done = ApplyIntOperation(op, *target, operand);
    } else if (type == "FLOAT") {
        done = op != "%=" && ApplyFloatOperation(op, *target, float(RuleTextToDouble(right.c_str())));
    } else if (type == "DOUBLE") {
        done = op != "%=" && ApplyDoubleOperation(op, *target, RuleTextToDouble(right.c_str()));
    } else if (type == "STRING") {
        done = ApplyTextOperation(op, *target, right);
    } else if (type == "BOOL") {
        // P needs no right operand: it sets the target to TRUE whatever the text says.
        if (op == "P") {
            target->SetBool(TRUE);
            done = true;
        } else {
            done = ApplyBoolOperation(op, *target, BoolText(right) == "TRUE");
        }
    }
    return done ? TRUE : FALSE;
}

BOOL EvaluateTerm(CBatchDeviceExprTerm* term) {
    if (!term) return FALSE;
    CMessageValue left, right;
    if (!GetDeviceValue(term->m_pDevice, term->m_strVariable, term->m_strMember, &left, &term->m_leftLookup))
        return FALSE;
    // A constant is wrapped as text, so it goes through the same parsing by type as a value read
    // from a device.
    if (term->m_bConstant) right.SetString(term->m_strConstant);
    else if (!GetDeviceValue(term->m_pRightDevice, term->m_strRightVariable, term->m_strRightMember, &right,
                             &term->m_rightLookup))
        return FALSE;
    return CompareValues(term->m_strType, term->m_strOperator, &left, &right);
}

CString MidCharacters(const CString& text, int start, int count) {
    // Start and count are in characters, with start counted from 0. In "aéb", which takes 4 bytes,
    // start 1 and count 1 give the byte range 1 to 3, which is "é". A negative start becomes 0, a
    // start past the end gives an empty text, and a count that is too large stops at the end.
    if (start < 0) start = 0;
    if (count <= 0) return CString();
    // Character boundaries of the UTF-8 text.
    const char* s = text.c_str();
    const int length = text.GetLength();
    auto advance = [&](int from, int characters) {
        int at = from;
        while (characters-- > 0 && at < length) {
            ++at;
            while (at < length && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80) ++at;
        }
        return at;
    };
    const int first = advance(0, start);
    if (first >= length) return CString();
    const int last = advance(first, count);
    return text.Mid(first, last - first);
}

BOOL ExecuteAction(CBatchDeviceExprTerm* term) {
    if (!term || !term->m_bValid || !term->m_pDevice) return FALSE;
    // A command has no value to read or write, so it is handled before the variable is looked up.
    if (term->m_strType == "COMMAND") {
        if (term->m_strVariable != "RESET") return FALSE;
        term->m_pDevice->Reset();
        return TRUE;
    }
    // The operation works on this local copy, so a failure before SetDeviceValue leaves the
    // device's value as it was. Even a plain "=" needs the read to succeed first.
    CMessageValue target;
    if (!GetDeviceValue(term->m_pDevice, term->m_strVariable, term->m_strMember, &target, &term->m_leftLookup))
        return FALSE;
    const bool pulse = term->m_strType == "BOOL" && term->m_strOperator == "P";
    CString right;
    if (!pulse) {
        if (term->m_bConstant) {
            right = term->m_strConstant;
        } else {
            CMessageValue value;
            if (!GetDeviceValue(term->m_pRightDevice, term->m_strRightVariable, term->m_strRightMember, &value,
                                &term->m_rightLookup))
                return FALSE;
            right = value.GetText();
        }
        // MID applies to constants as well as device values: "ABCDE" with start 1 and count 3
        // assigns "BCD".
        if (term->m_strType == "STRING" && term->m_strFunction == "MID")
            right = MidCharacters(right, term->m_nMidStart, term->m_nMidCount);
    }
    if (!AssignValue(term->m_strType, term->m_strOperator, &target, right)) return FALSE;
    if (!SetDeviceValue(term->m_pDevice, term->m_strVariable, term->m_strMember, &target, &term->m_leftLookup))
        return FALSE;
    // Raised only after the write has succeeded, so a failed action does not start a pulse.
    if (pulse) term->m_bPulsePending = 1;
    return TRUE;
}

void DeleteAllObjects(CObList& list) {
    // The pointers are dangling after this loop, so the list is emptied right away.
    for (CObject* o : list) delete o;
    list.RemoveAll();
}

void CopyTermList(const CObList& from, CObList& to) {
    // The target is emptied first, so both arguments must be different lists; otherwise the terms
    // would be gone before they are copied. Null entries are dropped.
    DeleteAllObjects(to);
    for (CObject* o : from)
        if (o) to.AddTail(new CBatchDeviceExprTerm(*static_cast<CBatchDeviceExprTerm*>(o)));
}

void CopyProgram(const CObList& from, CObList& to) {
    // As in CopyTermList, the lists must differ. Each step is rebuilt from its m_nOp and m_nTerm.
    DeleteAllObjects(to);
    for (CObject* o : from)
        if (auto* op = static_cast<CBatchDeviceExprObj*>(o)) to.AddTail(new CBatchDeviceExprObj(op->m_nOp, op->m_nTerm));
}
