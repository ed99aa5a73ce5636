// The list and record commands of the common table: string lists and record lists kept in worker
// variables, their ends, walks by position handle, picking records, and the search and filter of
// order-line lists. They take no time; a failure is a command error that changes nothing.
#include <type_traits>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <unordered_map>
#include <utility>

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
#include "worker/script/ParametersOfILM.h"
#include "worker/script/Result.h"

namespace {

#include "worker/script/ScriptDataTables.inc"

bool Is(const CString& keyword, const char* name) { return std::strcmp(keyword.c_str(), name) == 0; }

template <class T>
CObject* CopyAs(const CObject* record) {
    // The cast away from const only serves the down-cast; the record is read, never changed.
    const auto* typed = DynamicDownCast<T>(const_cast<CObject*>(record));
    return typed ? new T(*typed) : nullptr;
}

// A binary numeral read from its last character backwards: each "1" at position p below 32 adds 2^p.
uint32_t BinaryMask(const CString& text) {
    uint32_t mask = 0;
    const int length = text.GetLength();
    // The bound of 32 keeps the shift inside the mask's width, so characters further left are
    // ignored. "110" gives bit 1 and bit 2, that is 2 + 4 = 6; a character other than "1" counts
    // as 0.
    for (int p = 0; p < 32 && p < length; ++p)
        if (text[length - 1 - p] == '1') mask |= uint32_t(1) << p;
    return mask;
}

// The handles are checked for stale ones once they are this many, and then again whenever they
// have doubled since.
constexpr size_t kPositionHandlesChecked = 1 << 16;

// Visits the nodes of a string or object list, up to the first for which a visit answering bool
// answers true; false for any other object.
template <class Visit>
bool ForEachNode(CObject* object, Visit visit) {
    // The walk is generic because the object list and the string list are different types with the
    // same position calls. The position moves on only after the visit, so a visit must not remove
    // the node it is given.
    auto walk = [&](auto& nodes) {
        for (POSITION pos = nodes.GetHeadPosition(); pos;) {
            // The visitor's return type decides at compile time whether it can stop the walk; one
            // that returns nothing sees every node.
            if constexpr (std::is_same_v<decltype(visit(pos)), bool>) {
                if (visit(pos)) return;
            } else {
                visit(pos);
            }
            nodes.GetNext(pos);
        }
    };
    if (auto* objects = DynamicDownCast<CObListObject>(object)) walk(objects->m_objects);
    else if (auto* texts = DynamicDownCast<CStringListObject>(object)) walk(texts->m_texts);
    else return false;
    // True says that the object was a list, even an empty one or one whose walk was stopped early.
    return true;
}

}  // namespace

// ---- Records ------------------------------------------------------------------------------------

CObject* CInstructionKeywordTable::CopyRecord(const CObject* record) {
    // The classes are tried in turn and the first that fits makes the copy, which the caller owns.
    // A new record class must be added to this row, or the list commands will fail on its objects.
    if (!record) return nullptr;
    for (CObject* (*copy)(const CObject*) : {&CopyAs<CPickingInfo>, &CopyAs<CPickingReturnInfo>,
                                             &CopyAs<CPickingResultInfo>, &CopyAs<CDeliveryInfo>, &CopyAs<COrderData>})
        if (CObject* made = copy(record)) return made;
    return nullptr;
}

bool CInstructionKeywordTable::MatchOption(const CString& field, const CString& value, const CString& option) {
    // With "bit_and", "110" and "010" match because 6 & 2 is 2, while "101" and "010" do not. The
    // option is compared exactly, so callers pass it in lower case.
    if (option == "bit_and") return (BinaryMask(field) & BinaryMask(value)) != 0;
    if (option == "bit_or") return BinaryMask(field) != 0 || BinaryMask(value) != 0;
    return field == value;
}

// ---- Position handles ---------------------------------------------------------------------------

int CInstructionKeywordTable::ListPositions::Make(CObject* list, POSITION node, CParametersOfILM& store) {
    if (!node) return 0;
    // A node that already has a handle gets the same number again, so walking one list repeatedly
    // adds no entries.
    if (auto of = m_byNode.find(list); of != m_byNode.end())
        if (auto it = of->second.find(node); it != of->second.end()) return it->second;
    // The check runs before the new handle is entered. If 50000 of 65536 handles survive, the next
    // check comes at 100000; if only 10000 survive, the lower limit of 65536 applies again.
    if (m_byHandle.size() >= std::max(m_nCheckAt, kPositionHandlesChecked)) {
        ForgetStale(store);
        m_nCheckAt = 2 * m_byHandle.size();
    }
    do {
        // Numbers start at 1 and return to 1 after INT32_MAX, because 0 stands for no position.
        // After such a wrap, the loop steps over numbers still in use.
        m_nLast = m_nLast == INT32_MAX ? 1 : m_nLast + 1;
    } while (m_byHandle.count(m_nLast));
    // Both maps must always describe the same handles: Find reads the first, while Make and Forget
    // go through the second.
    m_byHandle[m_nLast] = {list, node};
    m_byNode[list][node] = m_nLast;
    return m_nLast;
}

POSITION CInstructionKeywordTable::ListPositions::Find(int handle, const CObject* list) const {
    auto it = m_byHandle.find(handle);
    // A handle presented with another list than its own gives null. Whether the node still exists
    // is not checked here; FindPositionHandle does that.
    return it == m_byHandle.end() || it->second.list != list ? nullptr : it->second.node;
}

void CInstructionKeywordTable::ListPositions::Forget(const CObject* list, POSITION node) {
    auto of = m_byNode.find(list);
    // A list without handles, or a null object from an unset variable, ends here, so callers need
    // no test of their own before replacing a variable's object.
    if (of == m_byNode.end()) return;
    std::unordered_map<POSITION, int>& handles = of->second;
    if (node) {
        if (auto it = handles.find(node); it != handles.end()) {
            m_byHandle.erase(it->second);
            handles.erase(it);
        }
        // The list's own entry stays while other nodes of it have handles; with the last one gone
        // it is dropped too, as in the case of a whole list.
        if (!handles.empty()) return;
    } else {
        // Only the map by number is cleaned in this loop; the numbers by node go with the list's
        // entry below.
        for (const auto& [pos, handle] : handles) m_byHandle.erase(handle);
    }
    m_byNode.erase(of);
}

void CInstructionKeywordTable::ListPositions::ForgetStale(CParametersOfILM& store) {
    // Only the live objects of the store are walked; a handle's own list may be gone.
    std::unordered_map<const CObject*, std::unordered_map<POSITION, int>> kept;
    for (CVarnameToTypeAndValue* variable : store.GetVariables()) {
        if (!variable) continue;
        auto of = m_byNode.find(variable->m_pObject);
        // Two variables may hold the same object; its nodes are then walked once. The look-up uses
        // the object's address only, so an object without handles costs no walk.
        if (of == m_byNode.end() || kept.count(of->first)) continue;
        std::unordered_map<POSITION, int>& handles = kept[of->first];
        // A handle survives only if its node is met in the live list, and it keeps its number,
        // since scripts hold that number in their variables.
        ForEachNode(variable->m_pObject, [&](POSITION pos) {
            if (auto it = of->second.find(pos); it != of->second.end()) handles.insert(*it);
        });
    }
    // The map by number is rebuilt from the survivors before they are moved into m_byNode. m_nLast
    // is left alone, so a forgotten number is not given out again until the count wraps.
    m_byHandle.clear();
    for (const auto& [list, handles] : kept)
        for (const auto& [pos, handle] : handles) m_byHandle[handle] = {list, pos};
    m_byNode = std::move(kept);
}

POSITION CInstructionKeywordTable::FindPositionHandle(int handle, CObject* list) {
    const POSITION node = m_positions.Find(handle, list);
    if (!node) return nullptr;
    // The node must still be one of the list's: only the live list is walked, never the node.
    bool held = false;
    // The assignment's value is also the visit's answer, so the walk stops at the node. The cost
    // grows with the distance from the head: stepping through 1000 elements visits 1 + 2 + ... +
    // 1000 = 500500 nodes.
    ForEachNode(list, [&](POSITION pos) { return held = pos == node; });
    return held ? node : nullptr;
}

// ---- List commands ------------------------------------------------------------------------------

void CInstructionKeywordTable::ListCommand(const CString& keyword, CMessage* m) {
    CGLInstructionListMan& w = *m_pWorker;
    CParametersOfILM& store = w.GetParameters();
    if (Is(keyword, "NEW_LIST") || Is(keyword, "NEW_STRINGLIST")) {
        CString name;
        if (!w.GetVariableArgument(m, "List", name, 0)) Fail();
        // The old object's handles go before it is replaced, while its address still identifies
        // them.
        m_positions.Forget(store.GetObject(name));
        if (Is(keyword, "NEW_LIST")) store.SetObject(name, new CObListObject);
        else store.SetObject(name, new CStringListObject);
        return;
    }
    CObject* list = store.GetObject(m->GetString("List"));
    auto* objects = DynamicDownCast<CObListObject>(list);
    auto* texts = DynamicDownCast<CStringListObject>(list);
    if (Is(keyword, "IS_EMPTY_LIST") || Is(keyword, "IS_NOT_EMPTY_LIST")) {
        // A variable that holds no list counts as -1, which makes both IS_EMPTY_LIST and
        // IS_NOT_EMPTY_LIST false instead of failing the command.
        const int count = objects ? objects->m_objects.GetCount() : texts ? texts->m_texts.GetCount() : -1;
        w.SetConditionFlag(Is(keyword, "IS_EMPTY_LIST") ? count == 0 : count > 0);
        return;
    }
    if (!objects && !texts) Fail();
    const CString element = m->GetString("Element");
    // The end is read from the keyword's text: one with "HEAD" in it works at the head, any other
    // at the tail.
    const bool head = keyword.Find("HEAD") >= 0;
    if (Is(keyword, "ADD_LIST_HEAD") || Is(keyword, "ADD_LIST_TAIL")) {
        if (texts) {
            // For a string list, Element is an argument that yields text; for a record list
            // further down, it names the variable that holds the record.
            const CString value = w.GetArgumentString(m, "Element", 0);
            if (head) texts->m_texts.AddHead(value);
            else texts->m_texts.AddTail(value);
            return;
        }
        // The list receives its own copy, so later changes to the variable's record do not reach
        // it. An object that CopyRecord does not know fails the command with the list untouched.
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
        // The text is copied out first because the node that holds it may be removed before the
        // result is stored.
        const CString value = head ? texts->m_texts.GetHead() : texts->m_texts.GetTail();
        if (remove) {
            // The position can only be asked for while the node is still in the list, so its
            // handle is dropped before the removal.
            m_positions.Forget(list,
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
        // GET leaves the record in the list and stores a copy. The copy is made before the
        // variable is touched, so a failure keeps the variable's old object.
        CObject* copy = CopyRecord(record);
        if (!copy) Fail();
        m_positions.Forget(store.GetObject(element));
        store.SetObject(element, copy);
        return;
    }
    // REMOVE makes no copy: the record itself passes from the list to the variable. The node's
    // handle goes first, then those of the object being replaced, which may itself be a list.
    m_positions.Forget(list,
                    head ? objects->m_objects.GetHeadPosition() : objects->m_objects.GetTailPosition());
    m_positions.Forget(store.GetObject(element));
    if (head) objects->m_objects.RemoveHead();
    else objects->m_objects.RemoveTail();
    store.SetObject(element, record);
}

void CInstructionKeywordTable::ListPositionCommand(const CString& keyword, CMessage* m) {
    CGLInstructionListMan& w = *m_pWorker;
    CParametersOfILM& store = w.GetParameters();
    const CString position = m->GetString("Position");
    if (Is(keyword, "IS_POSITION_VALID")) {
        // Only the number is tested, not the list: any handle other than 0 sets the condition, and
        // GET_LIST_ELEMENT_NEXT or PREV checks the node itself.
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
        // An empty list has no end node, so Make gives 0 and a loop guarded by IS_POSITION_VALID
        // does not start.
        w.StoreIntResult(m, "Position", m_positions.Make(list, node, store));
        return;
    }
    // GET_LIST_ELEMENT_NEXT and GET_LIST_ELEMENT_PREV.
    const CString element = m->GetString("Element");
    if (element.IsEmpty()) Fail();
    const int handle = store.GetInt(position);
    // A position of 0 is the end of a walk, not an error: Element and Position both keep their
    // values. A handle that names no node of this list fails below.
    if (handle == 0) return;
    POSITION node = FindPositionHandle(handle, list);
    if (!node) Fail();
    const bool next = Is(keyword, "GET_LIST_ELEMENT_NEXT");
    if (texts) {
        // GetNext and GetPrev return the element at the node and then move the node on. For the
        // list A, B, C with the position at A, NEXT stores A and leaves the position at B; after C
        // it becomes 0.
        const CString value = next ? texts->m_texts.GetNext(node) : texts->m_texts.GetPrev(node);
        w.StoreStringResult(m, "Element", value);
    } else {
        CObject* record = next ? objects->m_objects.GetNext(node) : objects->m_objects.GetPrev(node);
        // The copy comes before any store, so a record that cannot be copied leaves both the
        // element and the position as they were.
        CObject* copy = CopyRecord(record);
        if (!copy) Fail();
        m_positions.Forget(store.GetObject(element));
        store.SetObject(element, copy);
    }
    // The node is by now the neighbour, or null past the end, which Make turns into 0.
    w.StoreIntResult(m, "Position", m_positions.Make(list, node, store));
}

// ---- Picking records ----------------------------------------------------------------------------

void CInstructionKeywordTable::RecordCommand(const CString& keyword, CMessage* m) {
    CGLInstructionListMan& w = *m_pWorker;
    CParametersOfILM& store = w.GetParameters();
    CString name;
    if (Is(keyword, "NEW_INFO")) {
        if (!w.GetVariableArgument(m, "Info", name, 0)) Fail();
        auto* record = new CPickingInfo;
        // The record is initialised before the store gets it, so scripts never see it without
        // Init.
        record->Init();
        m_positions.Forget(store.GetObject(name));
        store.SetObject(name, record);
        return;
    }
    if (Is(keyword, "GET_PICKING_INFO_VALUE")) {
        if (!w.GetVariableArgument(m, "PickingInfo", name, 0)) Fail();
        // A variable that holds another class of object fails like one that holds none.
        auto* record = DynamicDownCast<CPickingInfo>(store.GetObject(name));
        if (!record) Fail();
        const CString attribute = w.GetArgumentString(m, "Attribute", 0);
        // These pointers run parallel to the names in kPickingInfoTexts and kPickingInfoInts: the
        // index of the matching name selects the field. The assertion compares lengths only, so
        // the order must be kept by hand when a field is added.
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
        // An attribute found in none of the tables fails the command, and Value is not stored.
        Fail();
    }
    // GET_RETURN_INFO_VALUE.
    if (!w.GetVariableArgument(m, "ReturnInfo", name, 0)) Fail();
    auto* record = DynamicDownCast<CPickingReturnInfo>(store.GetObject(name));
    if (!record) Fail();
    const CString attribute = w.GetArgumentString(m, "Attribute", 0);
    // The same pairing by index as for picking records, here with the kReturnInfo tables and
    // without a float field.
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
    // Field names and the option are lowered so that scripts may write them in any case; the
    // values searched for keep theirs.
    auto Lower = [&](const char* name) {
        CString text = w.GetArgumentString(m, name, 0);
        text.MakeLower();
        return text;
    };
    // An empty order line that serves only to test field names: reading an unknown one from it
    // throws, even when the list has no lines.
    COrderData probe;
    if (Is(keyword, "SELECT_XML")) {
        const CString type = Lower("Type"), option = Lower("Option");
        const CString value = w.GetArgumentString(m, "Value", 0);
        // SELECT_XML refuses an empty value, whereas the search below accepts one and then finds
        // lines whose field is empty.
        if (value.IsEmpty()) Fail();
        auto* lines = DynamicDownCast<CObListObject>(store.GetObject(m->GetString("XMLList")));
        const CString destination = m->GetString("DestList");
        if (!lines || destination.IsEmpty()) Fail();
        ReadXmlField(probe, type);  // an unknown field name fails before anything changes
        auto* selected = new CObListObject;
        // Matching lines are copied in their order and the source list keeps its own. Objects of
        // other classes are passed over.
        for (CObject* o : lines->m_objects) {
            auto* line = DynamicDownCast<COrderData>(o);
            if (line && MatchOption(ReadXmlField(*line, type), value, option))
                selected->m_objects.AddTail(new COrderData(*line));
        }
        // The condition tells whether anything was selected; the destination gets a list either
        // way, possibly an empty one.
        w.SetConditionFlag(!selected->m_objects.IsEmpty());
        // The destination is replaced only after the whole source has been read, so both names may
        // be the same variable to filter a list in place.
        m_positions.Forget(store.GetObject(destination));
        store.SetObject(destination, selected);
        return;
    }
    // SEARCH_XML and SERACH_XML.
    const CString source = Lower("SrcType"), target = Lower("DestType");
    const CString value = w.GetArgumentString(m, "Value", 0);
    auto* lines = DynamicDownCast<CObListObject>(store.GetObject(m->GetString("XMLList")));
    if (!lines) Fail();
    // Both names are tested up front, so a wrong DestType fails even when no line would match.
    ReadXmlField(probe, source);
    ReadXmlField(probe, target);
    for (CObject* o : lines->m_objects) {
        auto* line = DynamicDownCast<COrderData>(o);
        // The comparison is exact text equality; there is no Option here. The first match in list
        // order ends the search.
        if (!line || ReadXmlField(*line, source) != value) continue;
        w.StoreStringResult(m, "Value2", ReadXmlField(*line, target));
        w.SetConditionFlag(1);
        return;
    }
    // Without a match only the condition changes; Value2 keeps what it held.
    w.SetConditionFlag(0);
}
