// The list and record commands of the common table: string lists and record lists kept in worker
// variables, their ends, walks by position handle, picking records, and the search and filter of
// order-line lists. They take no time; a failure is a command error that changes nothing.
#include <cstdint>
#include <cstring>
#include <iterator>

#include "core/Message.h"
#include "fw/ObListObject.h"
#include "fw/StringListObject.h"
#include "logic/picking/PickingInfo.h"
#include "wms/DeliveryInfo.h"
#include "wms/OrderData.h"
#include "logic/picking/PickingResultInfo.h"
#include "logic/picking/PickingReturnInfo.h"
#include "worker/GLInstructionListMan.h"
#include "worker/script/InstructionKeywordTable.h"
#include "worker/script/Result.h"

namespace {

#include "worker/script/ScriptDataTables.inc"

bool Is(const CString& keyword, const char* name) { return std::strcmp(keyword.c_str(), name) == 0; }

template <class T>
CObject* CopyAs(const CObject* record) {
    const auto* typed = DynamicDownCast<T>(const_cast<CObject*>(record));
    return typed ? new T(*typed) : nullptr;
}

// A binary numeral read from its last character backwards: each "1" at position p below 32 adds 2^p.
uint32_t BinaryMask(const CString& text) {
    uint32_t mask = 0;
    const int length = text.GetLength();
    for (int p = 0; p < 32 && p < length; ++p)
        if (text[length - 1 - p] == '1') mask |= uint32_t(1) << p;
    return mask;
}

// Handles made before this many newer ones are forgotten: a walk that long ago ended is no longer
// valid (a command error when used).
constexpr size_t kMaxPositionHandles = 1 << 16;

// Handles of the node (every node with a null one) of the list are forgotten: the node or the list
// is about to go, and a later node or list at the same address must not answer to them.
template <class Map>
void ForgetPositions(Map& positions, const CObject* list, POSITION node = nullptr) {
    std::erase_if(positions, [&](const auto& e) { return e.second.list == list && (!node || e.second.node == node); });
}

}  // namespace

// ---- Records ------------------------------------------------------------------------------------

CObject* CInstructionKeywordTable::CopyRecord(const CObject* record) {
    if (!record) return nullptr;
    for (CObject* (*copy)(const CObject*) : {&CopyAs<CPickingInfo>, &CopyAs<CPickingReturnInfo>,
                                             &CopyAs<CPickingResultInfo>, &CopyAs<CDeliveryInfo>, &CopyAs<COrderData>})
        if (CObject* made = copy(record)) return made;
    return nullptr;
}

bool CInstructionKeywordTable::MatchOption(const CString& field, const CString& value, const CString& option) {
    if (option == "bit_and") return (BinaryMask(field) & BinaryMask(value)) != 0;
    if (option == "bit_or") return BinaryMask(field) != 0 || BinaryMask(value) != 0;
    return field == value;
}

// ---- Position handles ---------------------------------------------------------------------------

int CInstructionKeywordTable::MakePositionHandle(CObject* list, POSITION node) {
    if (!node) return 0;
    for (const auto& [handle, position] : m_mapPositions)
        if (position.list == list && position.node == node) return handle;
    if (m_mapPositions.size() >= kMaxPositionHandles) m_mapPositions.clear();
    do {
        m_nLastPosition = m_nLastPosition == INT32_MAX ? 1 : m_nLastPosition + 1;
    } while (m_mapPositions.count(m_nLastPosition));
    m_mapPositions[m_nLastPosition] = {list, node};
    return m_nLastPosition;
}

POSITION CInstructionKeywordTable::FindPositionHandle(int handle, CObject* list) {
    auto it = m_mapPositions.find(handle);
    if (it == m_mapPositions.end() || it->second.list != list) return nullptr;
    // The node must still be one of the list's: only the live list is walked, never the node.
    const POSITION node = it->second.node;
    auto holds = [node](auto& nodes) {
        for (POSITION pos = nodes.GetHeadPosition(); pos;) {
            if (pos == node) return true;
            nodes.GetNext(pos);
        }
        return false;
    };
    if (auto* objects = DynamicDownCast<CObListObject>(list)) return holds(objects->m_objects) ? node : nullptr;
    if (auto* texts = DynamicDownCast<CStringListObject>(list)) return holds(texts->m_texts) ? node : nullptr;
    return nullptr;
}

// ---- List commands ------------------------------------------------------------------------------

void CInstructionKeywordTable::ListCommand(const CString& keyword, CMessage* m) {
    CGLInstructionListMan& w = *m_pWorker;
    CParametersOfILM& store = w.GetParameters();
    if (Is(keyword, "NEW_LIST") || Is(keyword, "NEW_STRINGLIST")) {
        CString name;
        if (!w.GetVariableArgument(m, "List", name, 0)) Fail();
        ForgetPositions(m_mapPositions, store.GetObject(name));
        if (Is(keyword, "NEW_LIST")) store.SetObject(name, new CObListObject);
        else store.SetObject(name, new CStringListObject);
        return;
    }
    CObject* list = store.GetObject(m->GetString("List"));
    auto* objects = DynamicDownCast<CObListObject>(list);
    auto* texts = DynamicDownCast<CStringListObject>(list);
    if (Is(keyword, "IS_EMPTY_LIST") || Is(keyword, "IS_NOT_EMPTY_LIST")) {
        const int count = objects ? objects->m_objects.GetCount() : texts ? texts->m_texts.GetCount() : -1;
        w.SetConditionFlag(Is(keyword, "IS_EMPTY_LIST") ? count == 0 : count > 0);
        return;
    }
    if (!objects && !texts) Fail();
    const CString element = m->GetString("Element");
    const bool head = keyword.Find("HEAD") >= 0;
    if (Is(keyword, "ADD_LIST_HEAD") || Is(keyword, "ADD_LIST_TAIL")) {
        if (texts) {
            const CString value = w.GetArgumentString(m, "Element", 0);
            if (head) texts->m_texts.AddHead(value);
            else texts->m_texts.AddTail(value);
            return;
        }
        CObject* copy = CopyRecord(store.GetObject(element));
        if (!copy) Fail();
        if (head) objects->m_objects.AddHead(copy);
        else objects->m_objects.AddTail(copy);
        return;
    }
    // REMOVE_LIST_HEAD/TAIL and GET_LIST_HEAD/TAIL.
    const bool remove = keyword.Left(6) == "REMOVE";
    if (texts) {
        if (texts->m_texts.IsEmpty()) Fail();
        const CString value = head ? texts->m_texts.GetHead() : texts->m_texts.GetTail();
        if (remove) {
            ForgetPositions(m_mapPositions, list,
                            head ? texts->m_texts.GetHeadPosition() : texts->m_texts.GetTailPosition());
            if (head) texts->m_texts.RemoveHead();
            else texts->m_texts.RemoveTail();
        }
        w.StoreStringResult(m, "Element", value);
        return;
    }
    if (objects->m_objects.IsEmpty() || element.IsEmpty()) Fail();
    CObject* record = head ? objects->m_objects.GetHead() : objects->m_objects.GetTail();
    if (!remove) {
        CObject* copy = CopyRecord(record);
        if (!copy) Fail();
        ForgetPositions(m_mapPositions, store.GetObject(element));
        store.SetObject(element, copy);
        return;
    }
    ForgetPositions(m_mapPositions, list,
                    head ? objects->m_objects.GetHeadPosition() : objects->m_objects.GetTailPosition());
    ForgetPositions(m_mapPositions, store.GetObject(element));
    if (head) objects->m_objects.RemoveHead();
    else objects->m_objects.RemoveTail();
    store.SetObject(element, record);
}

void CInstructionKeywordTable::ListPositionCommand(const CString& keyword, CMessage* m) {
    CGLInstructionListMan& w = *m_pWorker;
    CParametersOfILM& store = w.GetParameters();
    const CString position = m->GetString("Position");
    if (Is(keyword, "IS_POSITION_VALID")) {
        w.SetConditionFlag(store.GetInt(position) != 0);
        return;
    }
    if (position.IsEmpty()) Fail();
    CObject* list = store.GetObject(m->GetString("List"));
    auto* objects = DynamicDownCast<CObListObject>(list);
    auto* texts = DynamicDownCast<CStringListObject>(list);
    if (!objects && !texts) Fail();
    if (Is(keyword, "GET_LIST_HEAD_POSITION") || Is(keyword, "GET_LIST_TAIL_POSITION")) {
        const bool head = Is(keyword, "GET_LIST_HEAD_POSITION");
        POSITION node = objects ? (head ? objects->m_objects.GetHeadPosition() : objects->m_objects.GetTailPosition())
                                : (head ? texts->m_texts.GetHeadPosition() : texts->m_texts.GetTailPosition());
        w.StoreIntResult(m, "Position", MakePositionHandle(list, node));
        return;
    }
    // GET_LIST_ELEMENT_NEXT and GET_LIST_ELEMENT_PREV.
    const CString element = m->GetString("Element");
    if (element.IsEmpty()) Fail();
    const int handle = store.GetInt(position);
    if (handle == 0) return;
    POSITION node = FindPositionHandle(handle, list);
    if (!node) Fail();
    const bool next = Is(keyword, "GET_LIST_ELEMENT_NEXT");
    if (texts) {
        const CString value = next ? texts->m_texts.GetNext(node) : texts->m_texts.GetPrev(node);
        w.StoreStringResult(m, "Element", value);
    } else {
        CObject* record = next ? objects->m_objects.GetNext(node) : objects->m_objects.GetPrev(node);
        CObject* copy = CopyRecord(record);
        if (!copy) Fail();
        ForgetPositions(m_mapPositions, store.GetObject(element));
        store.SetObject(element, copy);
    }
    w.StoreIntResult(m, "Position", MakePositionHandle(list, node));
}

// ---- Picking records ----------------------------------------------------------------------------

void CInstructionKeywordTable::RecordCommand(const CString& keyword, CMessage* m) {
    CGLInstructionListMan& w = *m_pWorker;
    CParametersOfILM& store = w.GetParameters();
    CString name;
    if (Is(keyword, "NEW_INFO")) {
        if (!w.GetVariableArgument(m, "Info", name, 0)) Fail();
        auto* record = new CPickingInfo;
        record->Init();
        ForgetPositions(m_mapPositions, store.GetObject(name));
        store.SetObject(name, record);
        return;
    }
    if (Is(keyword, "GET_PICKING_INFO_VALUE")) {
        if (!w.GetVariableArgument(m, "PickingInfo", name, 0)) Fail();
        auto* record = DynamicDownCast<CPickingInfo>(store.GetObject(name));
        if (!record) Fail();
        const CString attribute = w.GetArgumentString(m, "Attribute", 0);
        const CString* texts[] = {&record->m_strSyouhinCode, &record->m_strDestDevice,  &record->m_strLocation,
                                  &record->m_strDestLocation, &record->m_strCaseID,     &record->m_strDestBarcode,
                                  &record->m_strKubun1,      &record->m_strKubun2,      &record->m_strKubun3,
                                  &record->m_strShiwakeCode};
        const int* ints[] = {&record->m_nPickingCount, &record->m_nStockCount, &record->m_nOuterCount};
        static_assert(std::size(texts) == std::size(kPickingInfoTexts) && std::size(ints) == std::size(kPickingInfoInts));
        for (size_t i = 0; i < std::size(kPickingInfoTexts); ++i)
            if (attribute == kPickingInfoTexts[i]) return w.StoreStringResult(m, "Value", *texts[i]);
        for (size_t i = 0; i < std::size(kPickingInfoInts); ++i)
            if (attribute == kPickingInfoInts[i]) return w.StoreIntResult(m, "Value", *ints[i]);
        if (attribute == kPickingInfoFloat) return w.StoreFloatResult(m, "Value", record->m_fPickingTime);
        Fail();
    }
    // GET_RETURN_INFO_VALUE.
    if (!w.GetVariableArgument(m, "ReturnInfo", name, 0)) Fail();
    auto* record = DynamicDownCast<CPickingReturnInfo>(store.GetObject(name));
    if (!record) Fail();
    const CString attribute = w.GetArgumentString(m, "Attribute", 0);
    const CString* texts[] = {&record->m_strSyouhinCode, &record->m_strReturnDevice, &record->m_strReturnLocation,
                              &record->m_strReturnBarcode};
    const int* ints[] = {&record->m_nPickingCount, &record->m_nReturnCount};
    static_assert(std::size(texts) == std::size(kReturnInfoTexts) && std::size(ints) == std::size(kReturnInfoInts));
    for (size_t i = 0; i < std::size(kReturnInfoTexts); ++i)
        if (attribute == kReturnInfoTexts[i]) return w.StoreStringResult(m, "Value", *texts[i]);
    for (size_t i = 0; i < std::size(kReturnInfoInts); ++i)
        if (attribute == kReturnInfoInts[i]) return w.StoreIntResult(m, "Value", *ints[i]);
    Fail();
}

// ---- Search and filter of order-line lists --------------------------------------------------------

void CInstructionKeywordTable::OrderLineSearchCommand(const CString& keyword, CMessage* m) {
    CGLInstructionListMan& w = *m_pWorker;
    CParametersOfILM& store = w.GetParameters();
    auto Lower = [&](const char* name) {
        CString text = w.GetArgumentString(m, name, 0);
        text.MakeLower();
        return text;
    };
    COrderData probe;
    if (Is(keyword, "SELECT_XML")) {
        const CString type = Lower("Type"), option = Lower("Option");
        const CString value = w.GetArgumentString(m, "Value", 0);
        if (value.IsEmpty()) Fail();
        auto* lines = DynamicDownCast<CObListObject>(store.GetObject(m->GetString("XMLList")));
        const CString destination = m->GetString("DestList");
        if (!lines || destination.IsEmpty()) Fail();
        ReadXmlField(probe, type);  // an unknown field name fails before anything changes
        auto* selected = new CObListObject;
        for (CObject* o : lines->m_objects) {
            auto* line = DynamicDownCast<COrderData>(o);
            if (line && MatchOption(ReadXmlField(*line, type), value, option))
                selected->m_objects.AddTail(new COrderData(*line));
        }
        w.SetConditionFlag(!selected->m_objects.IsEmpty());
        ForgetPositions(m_mapPositions, store.GetObject(destination));
        store.SetObject(destination, selected);
        return;
    }
    // SEARCH_XML and SERACH_XML.
    const CString source = Lower("SrcType"), target = Lower("DestType");
    const CString value = w.GetArgumentString(m, "Value", 0);
    auto* lines = DynamicDownCast<CObListObject>(store.GetObject(m->GetString("XMLList")));
    if (!lines) Fail();
    ReadXmlField(probe, source);
    ReadXmlField(probe, target);
    for (CObject* o : lines->m_objects) {
        auto* line = DynamicDownCast<COrderData>(o);
        if (!line || ReadXmlField(*line, source) != value) continue;
        w.StoreStringResult(m, "Value2", ReadXmlField(*line, target));
        w.SetConditionFlag(1);
        return;
    }
    w.SetConditionFlag(0);
}
