// Script commands on the worker's own speed, form, fork and load offset, the memos of the load in
// its hand, its memory map and the marks for the next picked loads; and on named devices: their
// identifying texts, power and reset, a child found by barcode, a product's category and the
// cage of a sorting code.
#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "devices/buffers/GLKarioki.h"
#include "devices/storage/stocks/GLStock.h"
#include "fw/String.h"
#include "wms/ProductMasterDB.h"
#include "worker/GLInstructionListMan.h"
#include "worker/script/Result.h"

namespace {

// Both dispatchers compare the keyword with fixed texts, read the arguments they need from the
// message, act at once and write answers back through the Store...Result calls. WorkerMemoCommand
// changes the worker itself or the load it holds; DeviceInfoCommand needs the document and mostly
// finds its target there by name. An unknown keyword or an unusable target ends in Fail, which
// throws and never returns, so the code after a check can rely on what was checked. "Nothing
// found" is a normal answer only where a branch stores a flag for it.
[[noreturn]] void Fail() { throw CResult(3); }

// The keep-fork bit of the worker's status bits.
constexpr int kKeepForkBit = 0x80;

}  // namespace

// Load memos and the worker's own memory use the same GetAttribute call, on the load or on the
// worker; its first argument picks the operation: 0 reads, 1 writes, 2 clears.
void CGLInstructionListMan::WorkerMemoCommand(const CString& keyword, CMessage* m) {
    if (keyword == "SET_SPEED") {
        // A script value of 90 reaches SetSpeed as 1.5.
        SetSpeed(GetArgumentFloat(m, "Value", 0) / 60.0f);
    } else if (keyword == "SET_STYLE") {
        SetForm(GetArgumentInt(m, "Value", 0));
    } else if (keyword == "KEEP_FOLK") {
        if (GetArgumentBool(m, "Value", 0)) SetStatusFlags(kKeepForkBit);
        else ClearStatusFlags(kKeepForkBit);
    } else if (keyword == "READ_MEMO" || keyword == "WRITE_MEMO" || keyword == "CLEAR_MEMO") {
        // The memos belong to the load in hand; without one there is nothing to read or write.
        CGLElement* load = GetLoad();
        if (!load) Fail();
        const CString key = GetArgumentString(m, "Key", 0);
        if (keyword == "READ_MEMO") {
            CString value;
            // The result of the call is not looked at: if it puts nothing into value, the script
            // receives an empty text, not a failure.
            load->GetAttribute(0, key, &value);
            StoreStringResult(m, "Value", value);
        } else if (keyword == "WRITE_MEMO") {
            CString value = GetArgumentString(m, "Value", 0);
            load->GetAttribute(1, key, &value);
        } else {
            // Clearing goes through the same signature, so it needs a string to point at; its
            // content is dropped.
            CString scratch;
            load->GetAttribute(2, key, &scratch);
        }
    } else if (keyword == "SET_MEMO_PREPICKING") {
        // Only the key and value are kept here; the marks flag that the next two commands raise
        // stays as it is.
        m_strPrePickingMemoKey = GetArgumentString(m, "Key", 0);
        m_strPrePickingMemoValue = GetArgumentString(m, "Value", 0);
    } else if (keyword == "SET_BARCODE_PREPIKING") {
        m_bPrePickingMarks = 1;
        // Destination, sorting code and trace code keep whatever an earlier SET_INFO_PREPIKING
        // stored.
        m_strPrePickBarcode = GetArgumentString(m, "BarCode", 0);
    } else if (keyword == "SET_INFO_PREPIKING") {
        m_bPrePickingMarks = 1;
        m_strPrePickBarcode = GetArgumentString(m, "Barcode", 0);
        m_strPrePickDestination = GetArgumentString(m, "Destination", 0);
        m_strPrePickShiwakeCode = GetArgumentString(m, "Shiwake", 0);
        m_strPrePickTraceCode = GetArgumentString(m, "TraceCode", 0);
    } else if (keyword == "READ_MEMORY" || keyword == "WRITE_MEMORY") {
        const CString key = GetArgumentString(m, "Key", 0);
        // An empty key is refused before the map is touched, for reading as well as writing.
        if (key.IsEmpty()) Fail();
        if (keyword == "READ_MEMORY") {
            CString value;
            GetAttribute(0, key, &value);
            StoreStringResult(m, "Value", value);
        } else {
            CString value = GetArgumentString(m, "Value", 0);
            GetAttribute(1, key, &value);
        }
    } else if (keyword == "CLEAR_MEMORY") {
        CString scratch;
        GetAttribute(2, GetArgumentString(m, "Key", 0), &scratch);
    } else if (keyword == "SET_WORK_OFFSET") {
        // The script's y is across the floor, its z the height: the box position keeps height in y.
        const float x = GetArgumentFloat(m, "XOffset", 0);
        const float y = GetArgumentFloat(m, "YOffset", 0);
        const float z = GetArgumentFloat(m, "ZOffset", 0);
        // Offsets X 100, Y 200, Z 300 become box position X 100, Y 300, Z 200.
        SetBoxPositionX(x);
        SetBoxPositionY(z);
        SetBoxPositionZ(y);
    } else if (keyword == "GET_WORKER_NAME") {
        StoreStringResult(m, "Name", GetName());
    } else {
        Fail();
    }
}

void CGLInstructionListMan::DeviceInfoCommand(const CString& keyword, CMessage* m) {
    // Checked before the dispatch, so even a power command for the worker itself fails without a
    // document.
    if (!m_pDocument) Fail();
    CKorvexDoc& doc = *m_pDocument;
    if (keyword == "GET_CHILD_DEVICE_NAME_BY_BARCODE") {
        CGLElement* device = doc.FindElementByName(GetArgumentString(m, "Device", 0));
        if (!device) Fail();
        const CString barcode = GetArgumentString(m, "BarCode", 0);
        CGLElement* child = nullptr;
        CString location;
        // A stock is searched in two steps: the barcode gives the cell, then the cell's list gives
        // the load itself, since a cell can hold several loads. The first match wins.
        if (auto* stock = DynamicDownCast<CGLStock>(device)) {
            CString stockName;
            int bank = 0, bay = 0, level = 0;
            if (stock->FindLoadLocation(barcode, &stockName, &bank, &bay, &level))
                if (CObList* loads = stock->GetCellList(bank, bay, level))
                    for (CObject* o : *loads) {
                        auto* load = static_cast<CGLElement*>(o);
                        if (load->GetBarcode() != barcode) continue;
                        child = load;
                        // Bank 1, bay 12, level 3 gives "01-12-03"; a number above 99 is printed
                        // in full, not cut.
                        location = FormatString("%02d-%02d-%02d", bank, bay, level);
                        break;
                    }
        } else {
            // Outside a stock there is no cell, so Location stays empty even when a child is
            // found.
            child = device->FindChildForKind(barcode, 1);
        }
        // A barcode that is not found does not fail: both results are overwritten with empty texts
        // and the condition flag becomes 0, which the script can branch on.
        StoreStringResult(m, "Name", child ? child->GetName() : CString());
        StoreStringResult(m, "Location", child ? location : CString());
        SetConditionFlag(child ? 1 : 0);
    } else if (keyword == "GET_DEVICE_INFO_BY_NAME" || keyword == "SET_DEVICE_INFO_BY_NAME") {
        CGLElement* device = doc.FindElementByName(GetArgumentString(m, "Name", 0));
        if (!device) Fail();
        if (keyword == "GET_DEVICE_INFO_BY_NAME") {
            StoreStringResult(m, "Dest", device->GetDestination());
            StoreStringResult(m, "BarCode", device->GetBarcode());
            StoreStringResult(m, "AssortCode", device->GetShiwakeCode());
            StoreStringResult(m, "TraceCode", device->GetTraceCode());
            return;
        }
        const CString dest = GetArgumentString(m, "Dest", 0), barcode = GetArgumentString(m, "BarCode", 0),
                      assort = GetArgumentString(m, "AssortCode", 0), trace = GetArgumentString(m, "TraceCode", 0);
        // An empty argument means "leave unchanged": with only Dest given, the other three texts
        // stay. The command therefore cannot blank a text.
        if (!dest.IsEmpty()) device->SetDestination(dest);
        if (!barcode.IsEmpty()) device->SetBarcode(barcode);
        if (!assort.IsEmpty()) device->SetShiwakeCode(assort);
        if (!trace.IsEmpty()) device->SetTraceCode(trace);
    } else if (keyword == "POWER_ON" || keyword == "POWER_OFF") {
        const CString name = GetArgumentString(m, "Device", 0);
        // Without a name the worker is the target; a name that matches nothing fails and does not
        // fall back to the worker.
        CGLElement* device = this;
        if (!name.IsEmpty()) {
            device = doc.FindElementByName(name);
            if (!device) Fail();
        }
        // Through the element's power controller when it has one.
        device->RequestPower(keyword == "POWER_ON" ? 1 : 0);
    } else if (keyword == "RESET") {
        // Unlike the power commands, an empty name does not select the worker here; it goes
        // through the lookup like any other.
        CGLElement* device = doc.FindElementByName(GetArgumentString(m, "Device", 0));
        if (!device) Fail();
        device->Reset();
    } else if (keyword == "GET_CATEGORY_BY_PRODUCT_ID") {
        CProductMasterDB* master = doc.GetProductMasterDB();
        CString category;
        // The null test must come first, so that the lookup is skipped when there is no product
        // master. On failure Category is not written.
        if (!master || !master->GetProductName(GetArgumentString(m, "Name", 0), category)) Fail();
        StoreStringResult(m, "Category", category);
    } else if (keyword == "GET_KAGO_BY_SHIWAKE_CODE") {
        auto* area = DynamicDownCast<CGLKarioki>(doc.FindElementByName(GetArgumentString(m, "Device", 0)));
        if (!area) Fail();
        CString barcode;
        int exist = 0;
        area->FindLoadByDataKey(GetArgumentString(m, "ShiwakeCode", 0), &barcode, &exist);
        // Without a cage, KagoBarCode keeps its previous value, so a script must test ExistFlag,
        // stored in both cases, before using it.
        if (exist) StoreStringResult(m, "KagoBarCode", barcode);
        StoreBoolResult(m, "ExistFlag", exist != 0);
    } else {
        Fail();
    }
}
