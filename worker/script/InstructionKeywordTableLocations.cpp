// The location commands of the common table: a device and a location read from an instruction
// (a stock-pallet manager resolved to one of its stocks), location texts converted, the location
// of the carried load, location lights, load texts at a stock cell or on the carried pallet, and
// the settings armed for the worker's next pickup.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "core/Message.h"
#include "core/TextHelpers.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "devices/storage/stocks/GLStock.h"
#include "devices/storage/stocks/GLStockPalletManager.h"
#include "fw/ObListObject.h"
#include "fw/ui/StringTable.h"
#include "wms/OrderData.h"
#include "worker/GLInstructionListMan.h"
#include "worker/script/InstructionKeywordTable.h"
#include "worker/script/Result.h"

namespace {

#include "worker/script/ScriptDataTables.inc"

// Each handler here serves several keywords: it compares the keyword with Is, reads its arguments
// from the message through the worker and stores results back the same way. ReadDeviceAndLocation
// is the shared first step for commands that address one stock cell; it turns a manager into the
// concrete stock, so the caller looks the device up again by the returned name. Fail() ends a
// command, and the lines after it rely on it not returning. Light, load and location commands act
// at once, while the pickup commands only store texts and mask bits in the worker.
constexpr UINT kStrNoDestination = 618;  // "没有设定目的地。"
constexpr UINT kStrNoSuchDevice = 619;   // "指定的设备%s不存在。 " (with the trailing blank)

bool Is(const CString& keyword, const char* name) { return std::strcmp(keyword.c_str(), name) == 0; }

// The format must take exactly three ints in the order bank, bay, level. With "%02d-%02d-%02d", 1,
// 2 and 3 give "01-02-03"; a longer result is cut to the buffer, never written past it.
CString FormatLocation(const char* format, int bank, int bay, int level) {
    char text[64];
    std::snprintf(text, sizeof text, format, bank, bay, level);
    return text;
}

// The box a pallet command reads: the first box of a pallet, the carton itself; null for a pallet
// without boxes. Anything else fails the command.
CGLElement* BoxOfCarried(CGLElement* carried, bool& isCarton) {
    isCarton = false;
    if (carried->IsKindOf(RUNTIME_CLASS(CGLPalletOfBara)) || carried->IsKindOf(RUNTIME_CLASS(CGLPallet))) {
        CObList* boxes = carried->GetChildList();
        // The null return leaves isCarton false, so callers can tell an empty pallet from a load
        // of the wrong kind and answer with empty texts.
        if (!boxes || boxes->IsEmpty()) return nullptr;
        auto* box = static_cast<CGLElement*>(boxes->GetHead());
        isCarton = box->IsKindOf(RUNTIME_CLASS(CGLBoxOfCarton));
        return box;
    }
    if (carried->IsKindOf(RUNTIME_CLASS(CGLBoxOfCarton))) {
        isCarton = true;
        return carried;
    }
    // Thrown rather than returned, because null already means a pallet without boxes.
    throw CResult(3);
}

}  // namespace

// The type is matched without regard to case, so "BarCode" reads the barcode. A null load or an
// unknown type returns false and leaves value untouched; the caller decides whether that is an
// error or an empty answer.
bool CInstructionKeywordTable::GetLoadInfoByType(CGLElement* load, const CString& type, CString& value) {
    if (!load) return false;
    CString t = type;
    t.MakeLower();
    if (t == "route") value = load->GetRouteText();
    else if (t == "destination") value = load->GetDestination();
    else if (t == "barcode") value = load->GetBarcode();
    else if (t == "assortcode") value = load->GetShiwakeCode();
    else if (t == "batchid") value = load->GetSequenceId();
    else return false;
    return true;
}

// Mirror of GetLoadInfoByType: both must accept the same type names, or a text could be set that
// cannot be read back. On false the load is unchanged.
bool CInstructionKeywordTable::SetLoadInfoByType(CGLElement* load, const CString& type, const CString& value) {
    if (!load) return false;
    CString t = type;
    t.MakeLower();
    if (t == "route") load->SetRouteText(value);
    else if (t == "destination") load->SetDestination(value);
    else if (t == "barcode") load->SetBarcode(value);
    else if (t == "assortcode") load->SetShiwakeCode(value);
    else if (t == "batchid") load->SetSequenceId(value);
    else return false;
    return true;
}

// On true, device names an existing element. If that element was a manager, device and location
// have been rewritten to the stock and its cell; otherwise location is still the script's text and
// may be empty. On false the two outputs may already be partly filled and must not be used.
bool CInstructionKeywordTable::ReadDeviceAndLocation(CMessage* m, CString& device, CString& location, int mode) {
    CGLInstructionListMan& w = *m_pWorker;
    device = w.GetArgumentString(m, "Device", 0);
    // The text before the first "." names the device; what follows names one of its points.
    if (const int dot = device.Find('.'); dot >= 0) device = device.Left(dot);
    location = w.GetArgumentString(m, "Location", 0);
    // Tested after the cut at the dot, so a device text that starts with "." counts as empty here.
    if (device.IsEmpty() && location.IsEmpty()) {
        ReportDeviceError(&w, "%s", LoadUiString(kStrNoDestination).c_str());
        return false;
    }
    CString stock;
    int bank = 0, bay = 0, level = 0;
    // With a location alone, its stock part names the device: a stock part of "01" looks up
    // "STOCK01".
    if (device.IsEmpty()) {
        ParseStockLocation(location, stock, bank, bay, level);
        device = "STOCK" + stock;
    }
    CGLElement* element = w.FindDeviceByName(device);
    if (!element) {
        CString text = LoadUiString(kStrNoSuchDevice);
        // The name is put in first and the finished text goes out as an argument of "%s", so a
        // percent sign in a device name is not read as a format.
        text.Replace("%s", device);
        ReportDeviceError(&w, "%s", text.c_str());
        return false;
    }
    auto* manager = DynamicDownCast<CGLStockPalletManager>(element);
    // Any other device is accepted as it is, even one that is not a stock; callers that need a
    // stock check the type themselves.
    if (!manager) return true;
    // The location may have been parsed above to find the device, so the parts are cleared before
    // they are read again for the manager.
    stock.Empty();
    bank = bay = level = 0;
    ParseStockLocation(location, stock, bank, bay, level);
    CGLElement* found = nullptr;
    // Only mode 1 lets the manager choose a place when no cell is given, and the search then fills
    // in bank, bay and level. In mode 0 an all-zero cell goes through the ordinary lookup below.
    if (bank == 0 && bay == 0 && level == 0 && mode == 1) {
        found = manager->FindStockWithLocation(stock, &bank, &bay, &level, 0);
    } else {
        found = DynamicDownCast<CGLStock>(manager->FindDeviceByLocation(stock, bank, bay, level));
    }
    // No device error is reported here, unlike the two cases above; the caller only sees false.
    if (!found) return false;
    // The manager's name is replaced by the stock's and the stock part is dropped from the
    // location, so callers can find the stock by name and read the rest with ParseBankBayLevel.
    device = found->GetName();
    location = FormatLocation("%02d-%02d-%02d", bank, bay, level);
    return true;
}

void CInstructionKeywordTable::ReadLightColor(CMessage* m, float& r, float& g, float& b) {
    CGLInstructionListMan& w = *m_pWorker;
    const CString red = w.GetArgumentString(m, "ColorR", 0), green = w.GetArgumentString(m, "ColorG", 0),
                  blue = w.GetArgumentString(m, "ColorB", 0);
    // The three parts count only together: if one is empty, the other two are ignored and the
    // worker's indicator colour is used. A text that is not a number becomes 0 through atof.
    if (!red.IsEmpty() && !green.IsEmpty() && !blue.IsEmpty()) {
        r = float(std::atof(red.c_str()));
        g = float(std::atof(green.c_str()));
        b = float(std::atof(blue.c_str()));
        return;
    }
    w.GetIndicatorColor(&r, &g, &b);
}

void CInstructionKeywordTable::LocationCommand(const CString& keyword, CMessage* m) {
    CGLInstructionListMan& w = *m_pWorker;
    const CString location = w.GetArgumentString(m, "Location", 0);
    int bank = 0, bay = 0, level = 0;
    // The conversions work on text alone and are handled before the carried load is fetched, so
    // they also run for a worker that carries nothing.
    if (Is(keyword, "CONV_LOCATION") || Is(keyword, "CONV_LOCATION4")) {
        if (location.IsEmpty()) Fail();
        if (Is(keyword, "CONV_LOCATION")) {
            ParseBankBayLevel(location, bank, bay, level);
            w.StoreIntResult(m, "Bank", bank);
            w.StoreIntResult(m, "Bay", bay);
            w.StoreIntResult(m, "Level", level);
            return;
        }
        CString stock;
        ParseStockLocation(location, stock, bank, bay, level);
        w.StoreStringResult(m, "Loc", FormatLocation("%02d-%02d-%02d", bank, bay, level));
        // The stock part leaves the location and becomes the device name, so Loc and Device
        // together hold what the single text held.
        w.StoreStringResult(m, "Device", "STOCK" + stock);
        return;
    }
    CGLElement* carried = w.GetCarriedLoad();
    if (!carried) Fail();
    if (Is(keyword, "GET_BANKBAYLEVEL_LOCATION")) {
        bank = carried->GetBank(), bay = carried->GetBay(), level = carried->GetLevel();
        w.StoreStringResult(m, "Location", FormatLocation("%02d-%02d-%02d", bank, bay, level));
        w.StoreIntResult(m, "Bank", bank);
        w.StoreIntResult(m, "Bay", bay);
        w.StoreIntResult(m, "Level", level);
        return;
    }
    // SET_BANKBAYLEVEL_LOCATION.
    if (!location.IsEmpty()) {
        // A Location text takes precedence; Bank, Bay and Level are read only when it is empty.
        ParseBankBayLevel(location, bank, bay, level);
    } else {
        bank = w.GetArgumentInt(m, "Bank", 0);
        bay = w.GetArgumentInt(m, "Bay", 0);
        level = w.GetArgumentInt(m, "Level", 0);
    }
    carried->SetBankBayLevel(bank, bay, level);
}

void CInstructionKeywordTable::LightCommand(const CString& keyword, CMessage* m) {
    CGLInstructionListMan& w = *m_pWorker;
    float r = 0.0f, g = 0.0f, b = 0.0f;
    int bank = 0, bay = 0, level = 0;
    if (Is(keyword, "LIGHT_ON") || Is(keyword, "LIGHT_OFF")) {
        CString device, location;
        // Mode 0 means a light command needs a definite cell; no stock is searched for it.
        if (!ReadDeviceAndLocation(m, device, location, 0)) Fail();
        auto* stock = DynamicDownCast<CGLStock>(w.FindDeviceByName(device));
        // A device that is a stock itself passes the step above with an empty location, so that
        // case has to be caught here.
        if (!stock || location.IsEmpty()) Fail();
        ParseBankBayLevel(location, bank, bay, level);
        if (Is(keyword, "LIGHT_ON")) {
            ReadLightColor(m, r, g, b);
            stock->LightOn(bank, bay, level, r, g, b);
        } else {
            stock->LightOff(bank, bay, level);
        }
        return;
    }
    if (!Is(keyword, "LIGHT_ON_ALL") && !Is(keyword, "LIGHT_OFF_ALL")) Fail();
    const bool on = Is(keyword, "LIGHT_ON_ALL");
    // The XMLList text is used directly as the key of the parameter object, without going through
    // GetArgumentString.
    auto* lines = DynamicDownCast<CObListObject>(w.GetParameters().GetObject(m->GetString("XMLList")));
    if (!lines) Fail();
    CString which;
    // Colour and Which are read only for switching on. LIGHT_OFF_ALL works on the from side of
    // each line, whatever Which says.
    if (on) {
        ReadLightColor(m, r, g, b);
        which = w.GetArgumentString(m, "Which", 0);
        which.MakeLower();
    }
    CString device, location;
    for (CObject* o : lines->m_objects) {
        auto* line = DynamicDownCast<COrderData>(o);
        // List entries that are not order lines are passed over without failing the command.
        if (!line) continue;
        if (!on || which.IsEmpty() || which == "from") device = line->GetFrom(), location = line->GetLocation();
        else if (which == "to") device = line->GetTo(), location = line->GetLocation2();
        // Each line must name a manager, since the stock comes from the location text; a stock's
        // own name, which LIGHT_ON accepts, fails here. A failing line ends the command, and the
        // lines before it keep the light state they were just given.
        auto* manager = DynamicDownCast<CGLStockPalletManager>(w.FindDeviceByName(device));
        if (!manager) Fail();
        CString stockName;
        ParseStockLocation(location, stockName, bank, bay, level);
        auto* stock = DynamicDownCast<CGLStock>(manager->FindDeviceByLocation(stockName, bank, bay, level));
        if (!stock) Fail();
        if (on) stock->LightOn(bank, bay, level, r, g, b);
        else stock->LightOff(bank, bay, level);
    }
}

void CInstructionKeywordTable::LoadInfoCommand(const CString& keyword, CMessage* m) {
    CGLInstructionListMan& w = *m_pWorker;
    if (Is(keyword, "GET_INFO_FROM_BOX_ON_PALLET") || Is(keyword, "GET_INFO_FROM_LAST_BOX_ON_PALLET")) {
        CGLElement* carried = w.GetCarriedLoad();
        if (!carried) Fail();
        const bool byType = Is(keyword, "GET_INFO_FROM_LAST_BOX_ON_PALLET");
        const CString type = byType ? w.GetArgumentString(m, "Type", 0) : CString();
        bool isCarton = false;
        CGLElement* box = BoxOfCarried(carried, isCarton);
        if (byType) {
            CString value;
            // A pallet without boxes and an unknown type both store an empty Value; neither fails
            // the command.
            if (!GetLoadInfoByType(box, type, value)) value.Empty();
            w.StoreStringResult(m, "Value", value);
            return;
        }
        w.StoreStringResult(m, "Dest", box ? box->GetDestination() : CString());
        w.StoreStringResult(m, "BarCode", box ? box->GetBarcode() : CString());
        w.StoreStringResult(m, "Shiwake", box ? box->GetShiwakeCode() : CString());
        // The product is read only from a carton; for another kind of box it is stored empty.
        w.StoreStringResult(m, "ProductID", box && isCarton ? box->GetLoadText() : CString());
        return;
    }
    // SET_LOCATION_INFO and GET_LOCATION_INFO: a cell of a stock.
    CString device, location;
    if (!ReadDeviceAndLocation(m, device, location, 0)) Fail();
    CGLElement* target = w.FindDeviceByName(device);
    // Gives the parser a full text, so a command without a location addresses cell 0, 0, 0.
    if (location.IsEmpty()) location = "00-00-00";
    const CString type = w.GetArgumentString(m, "Type", 0);
    const CString value = w.GetArgumentString(m, "Value", 0);
    const int index = w.GetArgumentInt(m, "Index", 0);
    int bank = 0, bay = 0, level = 0;
    ParseBankBayLevel(location, bank, bay, level);
    auto* stock = DynamicDownCast<CGLStock>(target);
    if (Is(keyword, "SET_LOCATION_INFO")) {
        // Setting on a device that is not a stock does nothing and succeeds, while getting from
        // one fails below.
        if (!stock) return;
        CObList* loads = stock->GetCellList(bank, bay, level);
        if (!loads) Fail();
        int position = 0;
        // Positions count from 1 and index 0 means all loads: with three loads, index 2 changes
        // the second, 0 changes all three and 4 changes none. The result of the setter is ignored,
        // so an unknown type passes without effect.
        for (CObject* o : *loads)
            if (++position == index || index == 0) SetLoadInfoByType(static_cast<CGLElement*>(o), type, value);
        return;
    }
    if (!stock) Fail();
    CObList* loads = stock->GetCellList(bank, bay, level);
    // Reading takes a single load, so 0 or a negative index means the first, unlike the setter's
    // 0.
    const int wanted = index < 1 ? 1 : index;
    // FindIndex counts from 0. With two loads, index 2 looks up 1, and index 3 gives no position
    // and fails the command.
    POSITION pos = loads && wanted <= loads->GetCount() ? loads->FindIndex(wanted - 1) : nullptr;
    CString text;
    if (!pos || !GetLoadInfoByType(static_cast<CGLElement*>(loads->GetAt(pos)), type, text)) Fail();
    w.StoreStringResult(m, "Value", text);
}

void CInstructionKeywordTable::PickupInfoCommand(const CString& keyword, CMessage* m) {
    CGLInstructionListMan& w = *m_pWorker;
    CString type = w.GetArgumentString(m, "InfoType", 0);
    type.MakeUpper();
    const char* data[] = {"Data1", "Data2", "Data3", "Data4"};
    const bool set = Is(keyword, "SET_INFO_AT_PICKUP");
    CString names[4];
    // The getter needs a variable to write to later, so Data1 must be a variable reference
    // whatever the type is.
    if (!set && !w.GetVariableArgument(m, "Data1", names[0], 0)) Fail();
    int bit = 0;
    for (const PickupInfoType& t : kPickupInfoTypes)
        if (type == t.name) {
            bit = t.bit;
            break;
        }
    if (!bit) Fail();
    int slot = 0;
    // Turns the type's single bit into its array index: bit 8 is halved three times and gives slot
    // 3, bit 1 gives slot 0. A table entry with several bits would share the slot of its highest
    // one.
    for (int b = bit; b > 1; b >>= 1) ++slot;
    if (set) {
        // The texts are kept as written in the message, not resolved here. Arming the same type
        // again overwrites its slot; other types keep their slots and mask bits.
        for (int i = 0; i < 4; ++i) w.m_strPickupSetText[slot][i] = m->GetString(data[i]);
        w.m_nPickupSetMask |= bit;
        return;
    }
    // The number of variables the type must supply. All are checked before anything is stored, so
    // a failing command leaves the earlier settings as they were.
    const int references = type == "BANK_BAY_LEVEL" ? 4 : type == "WORK_SIZE" ? 3 : 1;
    for (int i = 1; i < references; ++i)
        if (!w.GetVariableArgument(m, data[i], names[i], 0)) Fail();
    // All four names are written, so unused ones become empty and no name from an earlier command
    // stays in the slot.
    for (int i = 0; i < 4; ++i) w.m_strPickupGetName[slot][i] = names[i];
    w.m_nPickupGetMask |= bit;
}
