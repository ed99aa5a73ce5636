// Script commands on the loads the worker carries and the loads on devices: size, name, product,
// texts, counts and branch codes of the carried load; the worker's works, sorted and read by
// index; loads tested by barcode; the texts of the case on a device.
#include <string>
#include <utility>
#include <vector>

#include "core/DummyBox.h"
#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLOricon.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "devices/loads/pallets/GLPickingCart.h"
#include "worker/GLInstructionListMan.h"
#include "worker/script/InstructionKeywordTable.h"
#include "worker/script/Result.h"

namespace {

// Runs the script keywords that read or change the load the worker carries, the works listed under
// it and the loads on named devices. Each handler first settles which element it means: the
// carried load, one at a child level, the load in hand, the worker itself or a device found by
// name in the document. It then calls that element's getters and setters. Answers go into script
// variables or into the worker's condition flag, which some commands use to report a missing work
// instead of failing. Other errors throw result 3.
[[noreturn]] void Fail() { throw CResult(3); }

// Gives null for a null list as well as for an empty one, so callers need a single check.
CGLElement* HeadOf(CObList* list) {
    return list && !list->IsEmpty() ? static_cast<CGLElement*>(list->GetHead()) : nullptr;
}

// The element at the index (from 0) of the list, or null.
CGLElement* ElementAt(CObList* list, int index) {
    if (!list || index < 0) return nullptr;
    // The index counts down to 0 at the wanted element: for index 2 the comparisons see 2, 1 and
    // 0, and the third element is returned. An index past the end falls through to null.
    for (CObject* o : *list)
        if (index-- == 0) return static_cast<CGLElement*>(o);
    return nullptr;
}

// The load text of a work by the sort key; false for an unknown key.
bool SortKeyOf(const CString& key, CGLElement* work, CString& text) {
    // The comparison is case-sensitive, so the caller turns the key to lower case first. An
    // unknown key leaves the text unchanged.
    if (key == "destination") text = work->GetDestination();
    else if (key == "shiwake") text = work->GetShiwakeCode();
    else if (key == "barcode") text = work->GetBarcode();
    else if (key == "route") text = work->GetRouteText();
    else return false;
    return true;
}

}  // namespace

void CGLInstructionListMan::CarriedLoadCommand(const CString& keyword, CMessage* m) {
    // This may be null, and the branches treat that differently: most fail, while
    // SET_DEPALETIZE_COUNT only acts on the pallet kinds it knows and the commands for a case on a
    // device do not use it.
    CGLElement* carried = GetCarriedObject();
    if (keyword == "SET_WORK_SIZE") {
        if (!carried) Fail();
        carried->SetDimensions(GetArgumentFloat(m, "Length", 0), GetArgumentFloat(m, "Width", 0),
                               GetArgumentFloat(m, "Height", 0));
    } else if (keyword == "GET_WORK_SIZE") {
        if (!carried) Fail();
        StoreFloatResult(m, "Length", carried->GetLength());
        StoreFloatResult(m, "Width", carried->GetWidth());
        StoreFloatResult(m, "Height", carried->GetHeight());
    } else if (keyword == "GET_CHILD_NAME") {
        if (!carried) Fail();
        StoreStringResult(m, "Name", carried->GetName());
    } else if (keyword == "GET_SYOUHIN_CODE_OF_CHILD") {
        CString code;
        // The product comes from the carton itself, from the first product collected on a bulk
        // pallet, or from the carton at the head of another pallet's list. A pallet that yields no
        // product stores an empty text; only a load of another kind fails.
        if (DynamicDownCast<CGLBoxOfCarton>(carried)) {
            code = carried->GetLoadText();
        } else if (auto* bara = DynamicDownCast<CGLPalletOfBara>(carried)) {
            CStringList codes;
            bara->CollectProducts(codes);
            if (!codes.IsEmpty()) code = codes.GetHead();
        } else if (auto* pallet = DynamicDownCast<CGLPallet>(carried)) {
            if (auto* carton = DynamicDownCast<CGLBoxOfCarton>(HeadOf(pallet->GetChildList())))
                code = carton->GetLoadText();
        } else {
            Fail();
        }
        StoreStringResult(m, "SyouhinCode", code);
    } else if (keyword == "GET_PACKING_CASE_ID_OF_CHILD") {
        CString caseId;
        if (auto* carton = DynamicDownCast<CGLBoxOfCarton>(carried)) caseId = carton->GetCaseId();
        else if (auto* oricon = DynamicDownCast<CGLOricon>(carried)) caseId = oricon->GetCaseId();
        else Fail();
        StoreStringResult(m, "CaseID", caseId);
        // The chain above has failed for anything but a carton or an oricon, so there is a load
        // here. "Dest" is written only for a route that is not empty; otherwise the script's
        // variable keeps its earlier value.
        const CString route = carried->GetRouteText();
        if (!route.IsEmpty()) StoreStringResult(m, "Dest", route);
    } else if (keyword == "SET_MAX_COUNT") {
        const int count = GetArgumentInt(m, "Count", 0);
        // Zero is an accepted limit; only a negative count is refused.
        if (count < 0 || !carried) Fail();
        carried->SetLimit(count);
    } else if (keyword == "SET_DEPALETIZE_COUNT") {
        const int count = GetArgumentInt(m, "Count", 0);
        if (count < 0) Fail();
        // A load that is neither kind of pallet is passed over without failing, unlike a negative
        // count.
        if (auto* pallet = DynamicDownCast<CGLPallet>(carried)) pallet->SetDepalletizeCount(count);
        else if (auto* bara = DynamicDownCast<CGLPalletOfBara>(carried)) bara->SetDepalletizeCount(count);
    } else if (keyword == "SET_INFO_TO_CHILD" || keyword == "SET_BARCODE_TO_CHILD" ||
               keyword == "SET_SHIWAKECODE_TO_CHILD" || keyword == "SET_DESTINATION_TO_CHILD" ||
               keyword == "SET_BATCH_ID_TO_CHILD") {
        // The four special keywords are short forms of SET_INFO_TO_CHILD with a fixed type;
        // SET_SHIWAKECODE_TO_CHILD, for example, acts as type "assortcode". All five then share
        // the same value, level and error handling.
        CString type;
        if (keyword == "SET_INFO_TO_CHILD") type = GetArgumentString(m, "Type", 0);
        else if (keyword == "SET_BARCODE_TO_CHILD") type = "barcode";
        else if (keyword == "SET_SHIWAKECODE_TO_CHILD") type = "assortcode";
        else if (keyword == "SET_DESTINATION_TO_CHILD") type = "destination";
        else type = "batchid";
        const CString value = GetArgumentString(m, "Value", 0);
        const int level = GetArgumentInt(m, "ChildLevel", 0);
        // Level 0 or below means the carried load itself; a higher level is searched for with no
        // barcode given.
        CGLElement* target = level > 0 ? FindLoadAt(level, CString(), 0, 0) : carried;
        if (!target || !CInstructionKeywordTable::SetLoadInfoByType(target, type, value)) Fail();
    } else if (keyword == "SET_SHIWAKECODE_TO_CASE_ON_DEVICE" || keyword == "SET_INFO_TO_CASE_ON_DEVICE" ||
               keyword == "SET_PACKING_CASE_ID_TO_CASE_ON_DEVICE") {
        CGLElement* device = m_pDocument ? m_pDocument->FindElementByName(GetArgumentString(m, "Device", 0)) : nullptr;
        // Only the head of the device's first child list is addressed; loads behind it or in the
        // second list are not considered.
        CGLElement* load = device ? HeadOf(device->GetChildList()) : nullptr;
        if (!load) Fail();
        // This keyword works on a load of any kind, so it returns before the oricon check that the
        // other two must pass.
        if (keyword == "SET_INFO_TO_CASE_ON_DEVICE") {
            if (!CInstructionKeywordTable::SetLoadInfoByType(load, GetArgumentString(m, "Type", 0),
                                                             GetArgumentString(m, "Code", 0)))
                Fail();
            return;
        }
        if (!DynamicDownCast<CGLOricon>(load)) Fail();
        if (keyword == "SET_SHIWAKECODE_TO_CASE_ON_DEVICE") {
            load->SetShiwakeCode(GetArgumentString(m, "ShiwakeCode", 0));
        } else {
            // The case id is stored as the load's barcode. An empty "DestID" leaves the route as
            // it was.
            load->SetBarcode(GetArgumentString(m, "CaseID", 0));
            const CString route = GetArgumentString(m, "DestID", 0);
            if (!route.IsEmpty()) load->SetRouteText(route);
        }
    } else {
        Fail();
    }
}

void CGLInstructionListMan::BranchCodeCommand(const CString& keyword, CMessage* m) {
    if (keyword == "IS_BUNKI_END") {
        const int start = GetArgumentInt(m, "Start", 0), end = GetArgumentInt(m, "End", 0);
        CGLElement* carried = GetCarriedObject();
        if (start < 0 || end < 0 || !carried) Fail();
        // The load's answer for the range becomes the condition flag; nothing is stored in a
        // variable.
        SetConditionFlag(carried->SetBoxText(start, end));
        return;
    }
    // Unknown keywords are turned away before a target is looked up, so the final branch below can
    // only be RESET_BUNKI_NO.
    if (keyword != "SET_BUNKI_CODE" && keyword != "GET_BUNKI_CODE" && keyword != "SET_BUNKI_NO" &&
        keyword != "RESET_BUNKI_NO")
        Fail();
    const CString device = GetArgumentString(m, "Device", 0);
    // No "Device" means the carried load; a name that is not found fails and does not fall back to
    // it.
    CGLElement* target = device.IsEmpty() ? GetCarriedObject()
                                          : (m_pDocument ? m_pDocument->FindElementByName(device) : nullptr);
    if (!target) Fail();
    if (keyword == "SET_BUNKI_CODE") {
        target->SetBoxFlagText(GetArgumentString(m, "BunkiCode", 0));
    } else if (keyword == "GET_BUNKI_CODE") {
        StoreStringResult(m, "BunkiCode", target->GetBunkiCode());
    } else if (keyword == "SET_BUNKI_NO") {
        const int n = GetArgumentInt(m, "BunkiNo", 0);
        CString code;
        // The code has a "1" at position n and zeros before it: n = 3 gives "001" and n = 1 gives
        // "1". For n of 0 or less the code stays empty. It replaces the whole previous text, so
        // earlier marks are lost.
        if (n > 0) code = CString(std::string(size_t(n - 1), '0').c_str()) + "1";
        target->SetBoxFlagText(code);
    } else {
        const int n = GetArgumentInt(m, "BunkiNo", 0);
        CString code = target->GetBunkiCode();
        // Positions run from 1 to the length of the code, and SetAt needs an index inside the
        // text. With code "0110" and n = 2 the result is "0010". The change is made on a local
        // text and so has to be written back.
        if (n < 1 || n > code.GetLength()) Fail();
        code.SetAt(n - 1, '0');
        target->SetBoxFlagText(code);
    }
}

// Sorting and reading by index use the target chosen below. The last-one flag reads the worker's
// own list, and the two check commands pick their own device, so a load in hand does not redirect
// them.
void CGLInstructionListMan::WorkListCommand(const CString& keyword, CMessage* m) {
    // The works are those of the load in hand, or of the worker itself.
    CGLElement* target = GetLoad() ? GetLoad() : this;
    if (keyword == "SORT_MY_WORKS") {
        CString key = GetArgumentString(m, "value", 0);
        key.MakeLower();
        CString probe;
        // Reading the key from the target itself only tests whether the key is known. An unknown
        // key thus fails before the list is touched, even when the list is empty.
        if (!SortKeyOf(key, target, probe)) Fail();
        CObList* list = target->GetChildList();
        // Each key is read once and moves together with its work. Keys compare as text, so "10"
        // sorts before "9". Works with equal keys may change their order: b1, b2, a becomes a, b2,
        // b1.
        std::vector<std::pair<CString, CGLElement*>> works;
        for (CObject* o : *list) {
            auto* work = static_cast<CGLElement*>(o);
            CString text;
            SortKeyOf(key, work, text);
            works.emplace_back(text, work);
        }
        // Exchange sort in byte order: every later work with a smaller key is swapped into place.
        for (size_t i = 0; i < works.size(); ++i)
            for (size_t j = i + 1; j < works.size(); ++j)
                if (works[j].first.str() < works[i].first.str()) std::swap(works[i], works[j]);
        // The same works go back into the same list in their new order.
        list->RemoveAll();
        for (const auto& work : works) list->AddTail(work.second);
    } else if (keyword == "GET_MY_WORK_INFO") {
        const int i = GetArgumentInt(m, "Index", 0);
        CObList* first = target->GetChildList();
        CGLElement* work = nullptr;
        if (DynamicDownCast<CGLPickingCart>(target)) {
            const int count = target->GetLoadCount();
            if (count > 0 && i >= 1 && count >= i) {
                // The index starts at 1 and runs on from the first list into the second. With 3
                // loads in the first list, index 3 is its last load and index 5 gives 5 - 3 - 1 =
                // 1, the second load of the second list.
                const int c = first->GetCount();
                work = i <= c ? ElementAt(first, i - 1) : ElementAt(target->GetChildList2(), i - c - 1);
            }
        } else if (i >= 1) {
            work = ElementAt(first, i - 1);
        }
        // A missing work does not fail: the flag becomes 0 and the result variables keep their old
        // contents, so a script has to test the flag before it uses them.
        if (!work) {
            SetConditionFlag(0);
            return;
        }
        StoreStringResult(m, "DeviceName", work->GetName());
        StoreStringResult(m, "Destination", work->GetDestination());
        StoreStringResult(m, "Barcode", work->GetBarcode());
        StoreStringResult(m, "Shiwake", work->GetShiwakeCode());
        StoreStringResult(m, "Route", work->GetRouteText());
        SetConditionFlag(1);
    } else if (keyword == "IS_LASTONE_FLAG") {
        // The last-one flag of a load is its pick state.
        SetConditionFlag(m_lstChildren.IsEmpty() ? 0 : static_cast<CGLElement*>(m_lstChildren.GetTail())->GetPickState());
    } else if (keyword == "CHECK_CHILD_ELEMENT" || keyword == "CHECK_EMPTY_WORK_BY_BARCORD") {
        const CString name = GetArgumentString(m, "Device", 0);
        // Without a name the worker itself is searched, not the load in its hand.
        CGLElement* device = name.IsEmpty() ? this : (m_pDocument ? m_pDocument->FindElementByName(name) : nullptr);
        if (!device) Fail();
        const CString barcode = GetArgumentString(m, "BarCode", 0);
        if (keyword == "CHECK_EMPTY_WORK_BY_BARCORD") {
            // The work must exist; a barcode that matches none fails and is not reported as empty.
            CGLElement* work = device->FindChildForKind(barcode, 1);
            if (!work) Fail();
            StoreBoolResult(m, "Set", work->GetLoadCount() == 0 ? 1 : 0);
            return;
        }
        int found = 0;
        // An empty barcode asks only whether the device has a load at all.
        if (barcode.IsEmpty()) {
            found = device->HasLoad() ? 1 : 0;
        } else {
            for (CObject* o : *device->GetChildList()) {
                auto* child = static_cast<CGLElement*>(o);
                // Placeholders in the first list never count as a match. From here on a match only
                // sets the result to 1, so the order of the three searches does not affect the
                // answer.
                if (!DynamicDownCast<CDummyBox>(child) && child->GetBarcode() == barcode) found = 1;
            }
            for (CObject* o : *device->GetChildList2())
                if (static_cast<CGLElement*>(o)->GetBarcode() == barcode) found = 1;
            for (CGLElement* held : {device->GetLoad2(), device->GetLoad()})
                if (held && held->GetBarcode() == barcode) found = 1;
        }
        StoreBoolResult(m, "Status", found);
    } else {
        Fail();
    }
}
