// The message record of model files and element streams.
//
// Schema 2 (written; read with the record mark when the archive has the version header, without it
// otherwise): record mark, reserve, repeat timer, condition count, pending variable, the six
// headers, the pending conditions, the parameters (value records without item names), the report
// variables by name only, and the conditions of the first variable only.
// What that record leaves out (the conditions of every further variable, the item names of the LIST
// parameters and the report variables that are no parameter) goes into this program's own block at
// the end of the file (StoreKeptFields). Earlier saves of this program wrote it after the record
// instead, marked by a record mark of 2 (the Windows program writes 1 and skips the mark on
// reading): such records are still read.
// Schema 3 (read only, from earlier saves of this program): the same up to the parameters, but
// value records with item names, every report variable (the parameter of its name, or a value
// record of its own) and the conditions of every variable.
#include <unordered_set>
#include <vector>

#include "core/Message.h"
#include "fw/Archive.h"
#include "fw/MapWrittenOrder.h"
#include "fw/RecordExtras.h"

namespace {

int ReadInt(CArchive& ar) {
    int32_t v;
    ar >> v;
    return v;
}

// A count read from the archive: never negative, and only as many as the bytes left can hold.
int ReadCountOf(CArchive& ar, size_t minBytesEach) {
    int count = ReadInt(ar);
    if (count < 0) CArchive::Throw(CArchiveException::badCount, "negative count in a message record");
    ar.CheckCount(uint64_t(count), minBytesEach);
    return count;
}

// Smallest value record: mark, two empty texts, changed flag, item count.
constexpr size_t kMinValueRecord = 4 + 1 + 1 + 4 + 4;
// Smallest object reference.
constexpr size_t kMinObject = 2;

// The record mark with which earlier saves of this program marked a record followed by its fields.
constexpr int kMarkWithKeptFields = 2;

// The names of a value's items, depth first, each item before its own items.
template <class F>
void ForEachItem(const CMessageValue& value, F&& f) {
    for (POSITION pos = value.GetListHeadPosition(); pos;) {
        CMessageValue* item = value.GetNextListItem(pos);
        f(*item);
        ForEachItem(*item, f);
    }
}

bool HasItemNames(const CMessageValue& value) {
    bool named = false;
    ForEachItem(value, [&](const CMessageValue& item) { named = named || !item.GetItemName().IsEmpty(); });
    return named;
}

} // namespace

void CMessage::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // The record mark only in archives with the version header, as the reader expects.
        StoreRecord(ar, ar.m_bVersionHeader, false);
        return;
    }
    unsigned schema = ar.GetObjectSchema();
    // Read directly, not through a reference: the record this class writes.
    if (schema == ~0u) schema = RUNTIME_CLASS(CMessage)->m_wSchema & 0xFFFFu;
    if (schema > kCompleteRecordSchema)
        CArchive::Throw(CArchiveException::badSchema, "CMessage schema " + std::to_string(schema));
    if (schema == kCompleteRecordSchema)
        LoadRecord(ar, true, true);
    else if (ar.m_bVersionHeader)
        LoadRecord(ar, true, false);
    else
        SerializeOldLayout(ar);
}

void CMessage::SerializeOldLayout(CArchive& ar) {
    if (ar.IsStoring())
        StoreRecord(ar, false, false);
    else
        LoadRecord(ar, false, false);
}

void CMessage::StoreRecord(CArchive& ar, bool withMark, bool /*complete*/) {
    // What the record leaves out: further conditions, item names, report variables of their own.
    auto hasKeptFields = [this] {
        bool keep = m_mapConditions.GetCount() > 1;
        ForEachMapEntry(m_mapParameters, [&](const CString&, CMessageValue* value) { keep = keep || HasItemNames(*value); });
        // A report variable of a parameter's name is that parameter once read: only the others are kept.
        ForEachMapEntry(m_mapReportVariables,
                     [&](const CString& name, CMessageValue*) { keep = keep || !GetValueObject(name); });
        return keep;
    };
    // The kept fields in the block's entry: the conditions of the further variables in map order (a
    // condition also pending is named by its place in the pending list, which the record holds), the
    // item names of the parameters with named items, and every report variable in map order, each a
    // parameter's or one of its own with its value.
    auto storeKeptFields = [this](CArchive& ar) {
        ar << int32_t(m_mapConditions.GetCount() > 1 ? m_mapConditions.GetCount() - 1 : 0);
        bool first = true;
        ForEachMapEntry(m_mapConditions, [&](const CString& variable, ConditionList* list) {
            if (first) {
                first = false;
                return;
            }
            ar << variable << int32_t(list->GetCount());
            for (CMessageReportCondition* condition : *list) {
                int pending = -1, at = 0;
                for (CMessageReportCondition* c : m_listPendingConditions) {
                    if (c == condition) {
                        pending = at;
                        break;
                    }
                    ++at;
                }
                ar << int32_t(pending);
                if (pending < 0) ar.WriteObject(condition);
            }
        });
        int named = 0;
        ForEachMapEntry(m_mapParameters, [&](const CString&, CMessageValue* value) { named += HasItemNames(*value) ? 1 : 0; });
        ar << int32_t(named);
        ForEachMapEntry(m_mapParameters, [&](const CString& name, CMessageValue* value) {
            if (!HasItemNames(*value)) return;
            ar << name;
            ForEachItem(*value, [&](const CMessageValue& item) { ar << item.GetItemName(); });
        });
        ar << int32_t(m_mapReportVariables.GetCount());
        ForEachMapEntry(m_mapReportVariables, [&](const CString& name, CMessageValue* value) {
            // A report variable of a parameter's name is that parameter once read.
            const bool isParameter = GetValueObject(name) != nullptr;
            ar << name << int32_t(isParameter ? 1 : 0);
            if (!isParameter) value->SerializeWithItemNames(ar);
        });
    };

    if (withMark) ar << int32_t(m_nRecordMark);
    ar << int32_t(m_nArchivedReserve) << m_fRepeatElapsed << m_fRepeatInterval << int32_t(m_nConditionCount)
       << m_strPendingVariable << m_strGateway << m_strSender << m_strDestination << m_strCommand
       << m_strReportEvent << m_strUpdateEvent;

    ar << int32_t(m_listPendingConditions.GetCount());
    for (CMessageReportCondition* condition : m_listPendingConditions) ar.WriteObject(condition);

    ar << int32_t(m_mapParameters.GetCount());
    ForEachMapEntry(m_mapParameters, [&](const CString& name, CMessageValue* value) {
        ar << name;
        value->Serialize(ar);
    });

    ar << int32_t(m_mapReportVariables.GetCount());
    ForEachMapEntry(m_mapReportVariables, [&](const CString& name, CMessageValue*) { ar << name; });

    // The record holds the first variable's conditions only.
    ar << int32_t(m_mapConditions.GetCount());
    bool first = true;
    ForEachMapEntry(m_mapConditions, [&](const CString& variable, ConditionList* list) {
        if (!first) return;
        first = false;
        ar << variable << int32_t(list->GetCount());
        for (CMessageReportCondition* condition : *list) ar.WriteObject(condition);
    });
    // The rest goes to the block at the end of the file.
    if (withMark)
        fw::ExchangeRecordExtras(ar, this, [&hasKeptFields, &storeKeptFields](CArchive& extra) {
            if (hasKeptFields()) storeKeptFields(extra);
        });
}

// A condition object for one of this message's lists. An object that some list already owns
// (a second reference to it) is refused, so that no condition is owned twice.
CMessageReportCondition* CMessage::ReadHeldCondition(CArchive& ar) {
    auto* condition = ar.ReadObjectOf<CMessageReportCondition>();
    if (condition && condition->m_bHeld)
        CArchive::Throw(CArchiveException::badIndex, "a report condition is referenced twice");
    return condition;
}

void CMessage::LoadRecord(CArchive& ar, bool withMark, bool complete) {
    const int mark = withMark ? ReadInt(ar) : 0;
    m_nArchivedReserve = ReadInt(ar);
    ar >> m_fRepeatElapsed >> m_fRepeatInterval;
    m_nConditionCount = ReadInt(ar);
    ar >> m_strPendingVariable >> m_strGateway >> m_strSender >> m_strDestination >> m_strCommand >>
        m_strReportEvent >> m_strUpdateEvent;

    // Pending conditions are usually the same objects as some in the lists further on; those
    // that end up in no list are kept by the message (also when the read fails half-way).
    try {
        int pending = ReadCountOf(ar, kMinObject);
        for (int i = 0; i < pending; ++i)
            if (auto* condition = ar.ReadObjectOf<CMessageReportCondition>()) m_listPendingConditions.AddTail(condition);
        LoadConditionsAndVariables(ar, complete);
        if (mark == kMarkWithKeptFields && !complete) {
            // The conditions of the further variables, linked below. A message with named items and
            // no conditions was written with a count of -1 here.
            int lists = ReadInt(ar);
            if (lists == -1) lists = 0;
            if (lists < 0) CArchive::Throw(CArchiveException::badCount, "negative count in a message record");
            ar.CheckCount(uint64_t(lists), 1 + 4);
            for (int i = 0; i < lists; ++i) {
                CString variable = ar.ReadString();
                int count = ReadCountOf(ar, kMinObject);
                for (int k = 0; k < count; ++k) {
                    CMessageReportCondition* condition = ReadHeldCondition(ar);
                    if (!condition) continue;
                    condition->m_bHeld = true;
                    ListFor(variable).AddTail(condition);
                }
            }
            // The item names: each parameter's items, depth first.
            int named = ReadCountOf(ar, 1);
            for (int i = 0; i < named; ++i) {
                CString name = ar.ReadString();
                CMessageValue* value = GetValueObject(name);
                if (!value) CArchive::Throw(CArchiveException::badIndex, "item names of no parameter");
                ForEachItem(*value, [&](CMessageValue& item) { item.SetItemName(ar.ReadString()); });
            }
            // The report variables of their own.
            int own = ReadCountOf(ar, 1 + kMinValueRecord);
            for (int i = 0; i < own; ++i) {
                CString name = ar.ReadString();
                auto value = std::make_unique<CMessageValue>();
                value->SerializeWithItemNames(ar);
                PutReportVariable(name, value.release());
            }
            ForEachMapEntry(m_mapConditions, [&](const CString& variable, ConditionList* list) {
                for (CMessageReportCondition* condition : *list) condition->SetVariableValue(GetReportVariable(variable));
            });
        }
    } catch (...) {
        KeepUnheldPending();
        throw;
    }
    KeepUnheldPending();
    EnterInWrittenOrder(m_mapParameters);
    EnterInWrittenOrder(m_mapReportVariables);
    EnterInWrittenOrder(m_mapConditions);
    if (!withMark || complete) return;
    // The kept fields of the block's entry (see StoreRecord).
    fw::ExchangeRecordExtras(ar, this, [this](CArchive& ar) {
        // The condition lists in their written order: the record's first, then the entry's.
        std::vector<std::pair<CString, ConditionList*>> lists;
        ForEachMapEntry(m_mapConditions, [&](const CString& variable, ConditionList* list) { lists.emplace_back(variable, list); });
        std::vector<CMessageReportCondition*> pending;
        for (CMessageReportCondition* condition : m_listPendingConditions) pending.push_back(condition);
        const int further = ReadCountOf(ar, 1 + 4);
        for (int i = 0; i < further; ++i) {
            CString variable = ar.ReadString();
            if (m_mapConditions.Find(variable)) CArchive::Throw(CArchiveException::badIndex, "a condition list twice");
            // The message owns the list, and the list every condition read for it, at once: a read
            // that breaks off deletes them with the message.
            ConditionList* list = new ConditionList(10);
            m_mapConditions.SetAt(variable, list);
            lists.emplace_back(variable, list);
            const int count = ReadCountOf(ar, 4);
            for (int k = 0; k < count; ++k) {
                const int at = ReadInt(ar);
                CMessageReportCondition* condition = nullptr;
                if (at >= 0) {
                    // A pending condition the record kept among the unlisted ones: it is this list's.
                    if (at >= int(pending.size()) || !m_listUnlistedConditions.RemoveValue(pending[size_t(at)]))
                        CArchive::Throw(CArchiveException::badIndex, "a pending condition that is no longer unlisted");
                    condition = pending[size_t(at)];
                } else {
                    condition = ReadHeldCondition(ar);
                    if (!condition) continue;
                    condition->m_bHeld = true;
                }
                list->AddTail(condition);
            }
        }
        const int named = ReadCountOf(ar, 1);
        for (int i = 0; i < named; ++i) {
            CString name = ar.ReadString();
            CMessageValue* value = GetValueObject(name);
            if (!value) CArchive::Throw(CArchiveException::badIndex, "item names of no parameter");
            ForEachItem(*value, [&](CMessageValue& item) { item.SetItemName(ar.ReadString()); });
        }
        // The report variables again, in their written order.
        const int variables = ReadCountOf(ar, 1 + 4);
        std::vector<std::pair<CString, CMessageValue*>> order;
        for (int i = 0; i < variables; ++i) {
            CString name = ar.ReadString();
            if (ReadInt(ar) != 0) {
                if (CMessageValue* parameter = GetValueObject(name)) order.emplace_back(name, parameter);
                continue;
            }
            auto value = std::make_unique<CMessageValue>();
            value->SerializeWithItemNames(ar);
            PutReportVariable(name, value.get());
            order.emplace_back(name, value.release());
        }
        if (variables > 0) {
            m_mapReportVariables.RemoveAll();
            for (const auto& [name, value] : order) m_mapReportVariables.SetAt(name, value);
            EnterInWrittenOrder(m_mapReportVariables);
        }
        m_mapConditions.RemoveAll();
        for (const auto& [variable, list] : lists) m_mapConditions.SetAt(variable, list);
        EnterInWrittenOrder(m_mapConditions);
        ForEachMapEntry(m_mapConditions, [&](const CString& variable, ConditionList* list) {
            for (CMessageReportCondition* condition : *list) condition->SetVariableValue(GetReportVariable(variable));
        });
    });
}

void CMessage::LoadConditionsAndVariables(CArchive& ar, bool complete) {
    int parameters = ReadCountOf(ar, 1 + kMinValueRecord);
    for (int i = 0; i < parameters; ++i) {
        CString name = ar.ReadString();
        auto value = std::make_unique<CMessageValue>();
        if (complete) value->SerializeWithItemNames(ar);
        else value->Serialize(ar);
        StoreParameter(name, std::move(value));
    }

    int variables = ReadCountOf(ar, complete ? 1 + 4 : 1);
    for (int i = 0; i < variables; ++i) {
        CString name = ar.ReadString();
        bool isParameter = true;
        if (complete) isParameter = ReadInt(ar) != 0;
        if (isParameter) {
            // A name without a parameter of that name is dropped.
            if (CMessageValue* parameter = GetValueObject(name)) PutReportVariable(name, parameter);
            continue;
        }
        auto value = std::make_unique<CMessageValue>();
        value->SerializeWithItemNames(ar);
        PutReportVariable(name, value.release());
    }

    int lists = ReadCountOf(ar, 1 + 4);
    if (!complete) lists = lists > 0 ? 1 : 0;
    for (int i = 0; i < lists; ++i) {
        CString variable = ar.ReadString();
        int count = ReadCountOf(ar, kMinObject);
        ConditionList& list = ListFor(variable);
        // The conditions are linked to the report variable of the list's name when there is one.
        CMessageValue* linked = GetReportVariable(variable);
        for (int k = 0; k < count; ++k) {
            CMessageReportCondition* condition = ReadHeldCondition(ar);
            if (!condition) continue;
            condition->m_bHeld = true;
            condition->SetVariableValue(linked);
            list.AddTail(condition);
        }
        if (list.IsEmpty()) {
            delete &list;
            m_mapConditions.RemoveKey(variable);
        }
    }
}

// Pending conditions that no list took are kept in the message's store of unlisted conditions;
// entries that belong to another message's lists are dropped from the pending queue.
void CMessage::KeepUnheldPending() {
    std::unordered_set<const CMessageReportCondition*> own;
    ForEachCondition([&](const CString&, const CMessageReportCondition& c) { own.insert(&c); });
    for (CMessageReportCondition* c : m_listPendingConditions) {
        if (!c->m_bHeld) {
            c->m_bHeld = true;
            m_listUnlistedConditions.AddTail(c);
        }
    }
    for (CMessageReportCondition* c : m_listUnlistedConditions) own.insert(c);
    for (POSITION pos = m_listPendingConditions.GetHeadPosition(); pos;) {
        POSITION at = pos;
        if (!own.count(m_listPendingConditions.GetNext(pos))) m_listPendingConditions.RemoveAt(at);
    }
}

void ReadMessagePointer(CArchive& ar, std::unique_ptr<CMessage>& message) {
    CMessage* read = ar.ReadObjectOf<CMessage>();
    if (read && read->m_bHandedOut) CArchive::Throw(CArchiveException::badIndex, "a message is referenced twice");
    if (read) read->m_bHandedOut = true;
    message.reset(read);
}
