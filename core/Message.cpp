#include "core/Message.h"

#include <cstdlib>

#include "core/GLElement.h"
#include "core/ReadCatchUp.h"
#include "fw/RecordExtras.h"

KX_IMPLEMENT_SERIAL(CMessage, CObject, VERSIONABLE_SCHEMA | 2)

CMessage::CMessage() { Init(); }

CMessage::~CMessage() {
    fw::ForgetRecordExtras(this);
    m_listPendingConditions.RemoveAll();
    ForEachMapEntry(m_mapConditions, [&](const CString&, ConditionList* list) { DeleteConditionList(list); });
    for (CMessageReportCondition* condition : m_listUnlistedConditions) delete condition;
    ForEachMapEntry(m_mapReportVariables, [&](const CString& name, CMessageValue* value) {
        if (GetValueObject(name) != value) delete value;
    });
    ForEachMapEntry(m_mapParameters, [](const CString&, CMessageValue* value) { delete value; });
    ForEachMapEntry(m_mapObjects, [](const CString&, const NamedObject& entry) {
        if (entry.owned) delete entry.object;
    });
}

void CMessage::Init() {
    m_nRecordMark = 1;
    m_nConditionCount = 0;
    m_fRepeatElapsed = 0.0f;
    m_fRepeatInterval = 0.0f;
    m_nReserved = 0;
    m_nConditionState = 0;
}

std::unique_ptr<CMessage> CMessage::Copy() const {
    auto copy = std::make_unique<CMessage>();
    copy->CopyFrom(*this);
    return copy;
}

// --- parameters ----------------------------------------------------------------------------

// A value that left a map is deleted unless the parameter or the report variable of its name
// still holds it (a report variable read from an older record is the parameter's value).
void CMessage::DeleteIfUnheld(const CString& name, CMessageValue* value) {
    if (GetValueObject(name) != value && GetReportVariable(name) != value) delete value;
}

void CMessage::StoreParameter(const CString& name, std::unique_ptr<CMessageValue> value) {
    CMessageValue*& slot = m_mapParameters[name];
    CMessageValue* old = slot;
    slot = value.release();
    if (old && old != slot) DeleteIfUnheld(name, old);
}

CMessageValue* CMessage::ParameterForSetting(const CString& name) {
    CMessageValue*& slot = m_mapParameters[name];
    if (!slot) slot = new CMessageValue;
    return slot;
}

CMessageValue* CMessage::GetValueObject(const CString& name) const {
    CMessageValue* value = nullptr;
    m_mapParameters.Lookup(name, value);
    return value;
}

void CMessage::SetValueObject(const CString& name, std::unique_ptr<CMessageValue> value) {
    if (value) StoreParameter(name, std::move(value));
}

BOOL CMessage::AddListItem(const CString& listName, const CString& itemName, std::unique_ptr<CMessageValue> item) {
    return ParameterForSetting(listName)->AddListItem(itemName, std::move(item));
}

BOOL CMessage::RemoveParameter(const CString& name) {
    CMessageValue* value = nullptr;
    if (!m_mapParameters.Lookup(name, value)) return FALSE;
    m_mapParameters.RemoveKey(name);
    DeleteIfUnheld(name, value);
    return TRUE;
}

std::unique_ptr<CMessage> CMessage::GetSubMessage(const CString& name) const {
    CMessageValue* value = GetValueObject(name);
    return value ? value->GetSubMessage() : nullptr;
}

void CMessage::SetSubMessage(const CString& name, const CMessage* message) {
    auto value = std::make_unique<CMessageValue>();
    value->SetSubMessage(message);
    StoreParameter(name, std::move(value));
}

double CMessage::GetFloat(const CString& name) const {
    CMessageValue* value = GetValueObject(name);
    return value ? value->GetFloat() : 0.0;
}

int CMessage::GetInt(const CString& name) const {
    CMessageValue* value = GetValueObject(name);
    return value ? value->GetInt() : 0;
}

BOOL CMessage::GetBool(const CString& name) const {
    CMessageValue* value = GetValueObject(name);
    return value ? value->GetBool() : FALSE;
}

CString CMessage::GetString(const CString& name) const {
    CMessageValue* value = GetValueObject(name);
    return value ? value->GetText() : CString();
}

void CMessage::SetFloat(const CString& name, float value) { ParameterForSetting(name)->SetFloat(value); }

void CMessage::SetString(const CString& name, const CString& text) { ParameterForSetting(name)->SetString(text); }

void CMessage::SetBool(const CString& name, BOOL value) { ParameterForSetting(name)->SetBool(value); }

void CMessage::SetInt(const CString& name, int value) { ParameterForSetting(name)->SetInt(value); }

void CMessage::SetVariable(const CString& name) {
    auto value = std::make_unique<CMessageValue>();
    value->SetVariable();
    StoreParameter(name, std::move(value));
}

void CMessage::GetNextParameter(POSITION& pos, CString& name, CMessageValue*& value) const {
    m_mapParameters.GetNextAssoc(pos, name, value);
}

// --- report variables and conditions -------------------------------------------------------

// Makes the value (one of the message's own, or the parameter of that name) the report variable
// of the name and links the conditions of that name to it.
void CMessage::PutReportVariable(const CString& name, CMessageValue* value) {
    CMessageValue*& slot = m_mapReportVariables[name];
    CMessageValue* old = slot;
    slot = value;
    if (old && old != value) DeleteIfUnheld(name, old);
    if (ConditionList** list = m_mapConditions.Find(name))
        for (CMessageReportCondition* condition : **list) condition->SetVariableValue(value);
}

CMessageValue* CMessage::GetReportVariable(const CString& name) const {
    CMessageValue* value = nullptr;
    m_mapReportVariables.Lookup(name, value);
    return value;
}

void CMessage::GetNextReportVariable(POSITION& pos, CString& name, CMessageValue*& value) const {
    m_mapReportVariables.GetNextAssoc(pos, name, value);
}

CMessage::ConditionList& CMessage::ListFor(const CString& variable) {
    ConditionList*& list = m_mapConditions[variable];
    if (!list) list = new ConditionList(10);
    return *list;
}

void CMessage::DeleteConditionList(ConditionList* list) {
    for (CMessageReportCondition* condition : *list) {
        m_listPendingConditions.RemoveValue(condition);
        delete condition;
    }
    delete list;
}

// Links the condition to the report variable of its name (created untyped and empty when
// missing), appends it to that variable's list and counts it.
void CMessage::AppendCondition(const CString& variable, CMessageReportCondition* condition) {
    CMessageValue*& slot = m_mapReportVariables[variable];
    if (!slot) slot = new CMessageValue;
    condition->SetVariableValue(slot);
    condition->m_bHeld = true;
    ListFor(variable).AddTail(condition);
    ++m_nConditionCount;
}

BOOL CMessage::AddConditionWithValue(const CString& variable, const CString& op, const CMessageValue& value) {
    auto condition = std::make_unique<CMessageReportCondition>();
    condition->SetVariableName(variable);
    condition->SetOperator(op);
    condition->SetCompareValue(value);
    AppendCondition(variable, condition.release());
    return TRUE;
}

template <class F>
BOOL CMessage::AddConditionSetBy(const CString& variable, const CString& op, F&& set) {
    CMessageValue value;
    set(value);
    return AddConditionWithValue(variable, op, value);
}

BOOL CMessage::AddReportCondition(const CMessageReportCondition& source) {
    auto condition = std::make_unique<CMessageReportCondition>();
    condition->CopyFrom(source);
    CString variable = condition->GetVariableName();
    AppendCondition(variable, condition.release());
    return FALSE;
}

BOOL CMessage::AddReportConditionBool(const CString& variable, const CString& op, BOOL v) {
    return AddConditionSetBy(variable, op, [&](CMessageValue& value) { value.SetBool(v); });
}

BOOL CMessage::AddReportCondition(const CString& variable, const CString& op, int v) {
    return AddConditionSetBy(variable, op, [&](CMessageValue& value) { value.SetInt(v); });
}

BOOL CMessage::AddReportCondition(const CString& variable, const CString& op, float v) {
    return AddConditionSetBy(variable, op, [&](CMessageValue& value) { value.SetFloat(v); });
}

BOOL CMessage::AddReportCondition(const CString& variable, const CString& op, const CString& v) {
    return AddConditionSetBy(variable, op, [&](CMessageValue& value) { value.SetString(v); });
}

BOOL CMessage::AddReportCondition(const CString& variable, const CString& op, double v) {
    return AddConditionSetBy(variable, op, [&](CMessageValue& value) { value.SetDouble(v); });
}

int CMessage::CountConditions() const {
    int count = 0;
    ForEachCondition([&](const CString&, const CMessageReportCondition&) { ++count; });
    return count;
}

POSITION CMessage::GetStartConditionPosition() {
    m_listPendingConditions.RemoveAll();
    return m_mapConditions.GetStartPosition();
}

void CMessage::GetNextCondition(POSITION& pos, CString& variable, CMessageReportCondition*& condition) {
    if (!m_listPendingConditions.IsEmpty()) {
        variable = m_strPendingVariable;
        condition = m_listPendingConditions.RemoveHead();
        if (m_listPendingConditions.IsEmpty()) {
            pos = m_posAfterPending;
            m_strPendingVariable.Empty();
        }
        return;
    }
    POSITION next = pos;
    ConditionList* list = nullptr;
    m_mapConditions.GetNextAssoc(next, variable, list);
    if (list->GetCount() <= 1) {
        condition = list->IsEmpty() ? nullptr : list->GetHead();
        m_strPendingVariable.Empty();
        pos = next;
        return;
    }
    POSITION item = list->GetHeadPosition();
    condition = list->GetNext(item);
    m_posAfterPending = next;
    m_strPendingVariable = variable;
    while (item) m_listPendingConditions.AddTail(list->GetNext(item));
}

BOOL CMessage::FillValuesFrom(const ValueLookup& getValueByName) {
    ForEachMapEntry(m_mapReportVariables, [&](const CString& name, CMessageValue* value) { getValueByName(name, *value); });
    return TRUE;
}

BOOL CMessage::FillValuesFrom(CGLElement& element) {
    CatchUpForRead(&element);
    return FillValuesFrom([&element](const CString& name, CMessageValue& value) { return element.GetValueByName(name, value); });
}

void CMessage::EvaluateReportConditions(BOOL& allMet, BOOL& report) {
    allMet = TRUE;
    ForEachCondition([&](const CString&, const CMessageReportCondition& condition) {
        if (!condition.Evaluate()) allMet = FALSE;
    });
    switch (m_nConditionState) {
    case 0:
        report = TRUE;
        m_nConditionState = allMet ? 1 : 2;
        break;
    case 1:
        report = allMet ? FALSE : TRUE;
        if (!allMet) m_nConditionState = 2;
        break;
    default:
        report = allMet ? TRUE : FALSE;
        if (allMet) m_nConditionState = 1;
        break;
    }
    SetBool("ConditionValue", allMet);
}

// --- copy ----------------------------------------------------------------------------------

CMessage& CMessage::CopyFrom(const CMessage& source) {
    if (&source == this) return *this;
    m_nConditionCount = source.m_nConditionCount;
    m_strGateway = source.m_strGateway;
    m_strSender = source.m_strSender;
    m_strDestination = source.m_strDestination;
    m_strCommand = source.m_strCommand;
    m_strReportEvent = source.m_strReportEvent;
    m_strUpdateEvent = source.m_strUpdateEvent;
    m_nReserved = source.m_nReserved;
    auto copyOf = [](const CMessageValue* value) {
        auto copy = std::make_unique<CMessageValue>();
        copy->CopyFrom(*value);
        return copy;
    };
    ForEachMapEntry(source.m_mapParameters,
                 [&](const CString& name, CMessageValue* value) { StoreParameter(name, copyOf(value)); });
    ForEachMapEntry(source.m_mapReportVariables,
                 [&](const CString& name, CMessageValue* value) { PutReportVariable(name, copyOf(value).release()); });
    ForEachMapEntry(source.m_mapConditions, [&](const CString& variable, ConditionList* sourceList) {
        auto list = std::make_unique<ConditionList>(10);
        CMessageValue* linked = GetReportVariable(variable);
        for (const CMessageReportCondition* sourceCondition : *sourceList) {
            auto condition = std::make_unique<CMessageReportCondition>();
            condition->CopyFrom(*sourceCondition);
            condition->SetVariableValue(linked);
            condition->m_bHeld = true;
            list->AddTail(condition.release());
        }
        ConditionList*& slot = m_mapConditions[variable];
        if (slot) DeleteConditionList(slot);
        slot = list.release();
    });
    return *this;
}

// --- attached objects ----------------------------------------------------------------------

void CMessage::DropNamedObject(const CString& name) {
    if (NamedObject* entry = m_mapObjects.Find(name)) {
        if (entry->owned) delete entry->object;
        m_mapObjects.RemoveKey(name);
    }
}

void CMessage::SetNamedObject(const CString& name, CObject* object) {
    NamedObject* entry = m_mapObjects.Find(name);
    if (entry && entry->object == object) return;
    DropNamedObject(name);
    m_mapObjects.SetAt(name, NamedObject{object, false});
}

void CMessage::AttachObject(const CString& name, std::unique_ptr<CObject> object) {
    NamedObject* entry = m_mapObjects.Find(name);
    if (entry && entry->object == object.get()) {
        entry->owned = true;
        object.release();
        return;
    }
    DropNamedObject(name);
    m_mapObjects.SetAt(name, NamedObject{object.release(), true});
}

CObject* CMessage::GetNamedObject(const CString& name) const {
    NamedObject entry;
    return m_mapObjects.Lookup(name, entry) ? entry.object : nullptr;
}
