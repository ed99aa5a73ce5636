// What the worker does with a load the moment it takes it: the variables armed by
// "GET_INFO_AT_PICKUP" are filled from the load, then the texts armed by "SET_INFO_AT_PICKUP" are
// applied to it. Also the marks an order line gives a load, and cartons made from the load in hand.
#include <cstdio>
#include <cstdlib>

#include "core/TextHelpers.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "wms/OrderData.h"
#include "wms/OrderSection.h"
#include "wms/ProductMasterDB.h"
#include "worker/GLInstructionListMan.h"

namespace {

// The slot of an information type bit in the armed texts and names.
int SlotOf(int bit) {
    // Counts how far the bit must shift right to become 1, so 0x001 gives slot 0, 0x020 gives 5
    // and 0x200 gives 9. A value of 0 also gives 0, so callers pass single, non-zero bits.
    int slot = 0;
    while (bit > 1) bit >>= 1, ++slot;
    return slot;
}

// Single bits, so one mask can arm several kinds together. 0x010 has no name here, which is why
// kBunkiCode lands in slot 5 and not in slot 4.
enum : int {
    kBarcode = 0x001,
    kMaxVolume = 0x002,
    kMaxCount = 0x004,
    kShiwakeCode = 0x008,
    kBunkiCode = 0x020,
    kDestination = 0x040,
    kBankBayLevel = 0x080,
    kRoute = 0x100,
    kWorkSize = 0x200,
};
// Both pickup functions walk this list in this order. A new bit needs an entry here as well as a
// case in each switch; a mask bit that is not listed is dropped without effect, because the mask
// is cleared beforehand.
constexpr int kAllBits[] = {kBarcode,      kMaxVolume,    kMaxCount, kShiwakeCode, kBunkiCode,
                            kDestination,  kBankBayLevel, kRoute,    kWorkSize};

// Two digits is a minimum width: 1, 2, 3 gives "01-02-03", while bank 123 keeps its three digits.
CString FormatLocation(int bank, int bay, int level) {
    char text[64];
    std::snprintf(text, sizeof text, "%02d-%02d-%02d", bank, bay, level);
    return text;
}

// The text map of a load that keeps one.
CMapStringToString* TextMapOf(CGLElement* load) {
    // A load that is neither a pallet nor a carton gives null, so the caller has to test the
    // result before walking the map.
    if (auto* pallet = DynamicDownCast<CGLPallet>(load)) return &pallet->GetAttributeMap();
    if (auto* carton = DynamicDownCast<CGLBoxOfCarton>(load)) return &carton->GetAttributeMap();
    return nullptr;
}

}  // namespace

// The result starts as a copy of the text, so a text that the resolver leaves alone comes back
// unchanged.
CString CGLInstructionListMan::ResolveValueText(const CString& text) {
    CString value = text;
    ResolveVariableText(text, value);
    return value;
}

void CGLInstructionListMan::CapturePickupInfo(CGLElement* load) {
    const int mask = m_nPickupGetMask;
    // Cleared before the load is tested, so one arming serves one call, even a call with a null
    // load. The local copy drives the loop below.
    m_nPickupGetMask = 0;
    if (!load || !mask) return;
    for (int bit : kAllBits) {
        if (!(mask & bit)) continue;
        const CString* names = m_strPickupGetName[SlotOf(bit)];
        switch (bit) {
        case kBarcode: m_parameters.SetValue(names[0], load->GetBarcode(), 1); break;
        case kMaxVolume: m_parameters.SetFloat(names[0], load->GetVolume()); break;
        case kMaxCount: m_parameters.SetInt(names[0], load->GetLimit()); break;
        case kShiwakeCode: m_parameters.SetValue(names[0], load->GetShiwakeCode(), 1); break;
        case kBunkiCode: m_parameters.SetValue(names[0], load->GetBunkiCode(), 1); break;
        case kDestination: m_parameters.SetValue(names[0], load->GetDestination(), 1); break;
        case kRoute: m_parameters.SetValue(names[0], load->GetRouteText(), 1); break;
        // Takes four variable names: the first gets the joined text, such as "01-02-03", and the
        // other three get bank, bay and level as separate integers.
        case kBankBayLevel: {
            int bank = 0, bay = 0, level = 0;
            load->GetBankBayLevel(&bank, &bay, &level);
            m_parameters.SetValue(names[0], FormatLocation(bank, bay, level), 1);
            m_parameters.SetInt(names[1], bank);
            m_parameters.SetInt(names[2], bay);
            m_parameters.SetInt(names[3], level);
            break;
        }
        // Length, width and height go to three variables, the same order in which
        // ApplyPickupSettings reads its three texts.
        case kWorkSize:
            m_parameters.SetFloat(names[0], load->GetLength());
            m_parameters.SetFloat(names[1], load->GetWidth());
            m_parameters.SetFloat(names[2], load->GetHeight());
            break;
        }
    }
}

void CGLInstructionListMan::ApplyPickupSettings(CGLElement* load) {
    const int mask = m_nPickupSetMask;
    // As with the capture mask, the arming is used up by this call, so the next load is not marked
    // again unless the settings are armed anew.
    m_nPickupSetMask = 0;
    if (!load || !mask) return;
    for (int bit : kAllBits) {
        if (!(mask & bit)) continue;
        const CString* texts = m_strPickupSetText[SlotOf(bit)];
        // Resolved now and not when the setting was armed, so a variable named in the text gives
        // the value it holds at pickup.
        CString value = ResolveValueText(texts[0]);
        // The lower-case copy is for the comparison alone; the load receives the value in its own
        // spelling. "::SELF_NAME" and "::self_name" both select the load's name, for barcode,
        // route, shiwake code and destination.
        CString lower = value;
        lower.MakeLower();
        const bool selfName = lower == "::self_name";
        switch (bit) {
        case kBarcode: load->SetBarcode(selfName ? load->GetName() : value); break;
        case kRoute: load->SetRouteText(selfName ? load->GetName() : value); break;
        case kShiwakeCode: load->SetShiwakeCode(selfName ? load->GetName() : value); break;
        case kDestination: load->SetDestination(selfName ? load->GetName() : value); break;
        case kBunkiCode: load->SetBoxFlagText(value); break;
        // Text that does not start with a number converts to 0, here and in the other numeric
        // cases, and that 0 is written to the load.
        case kMaxVolume: load->SetVolume(float(std::atof(value.c_str()))); break;
        case kMaxCount: load->SetLimit(std::atoi(value.c_str())); break;
        case kBankBayLevel: {
            int bank = 0, bay = 0, level = 0;
            // A non-empty first text carries the whole location. "A-01-02-03" has three dashes and
            // so includes a stock name, which is parsed off and not used; "01-02-03" has two and
            // is read as bank, bay and level.
            if (!value.IsEmpty()) {
                if (CountLocationDashes(value) >= 3) {
                    CString stock;
                    ParseStockLocation(value, stock, bank, bay, level);
                } else {
                    ParseBankBayLevel(value, bank, bay, level);
                }
            } else {
                // With the first text empty, the location comes from three separate texts, each
                // resolved on its own.
                bank = std::atoi(ResolveValueText(texts[1]).c_str());
                bay = std::atoi(ResolveValueText(texts[2]).c_str());
                level = std::atoi(ResolveValueText(texts[3]).c_str());
            }
            load->SetBank(bank);
            load->SetBay(bay);
            load->SetLevel(level);
            break;
        }
        case kWorkSize:
            // The first text is already resolved in value, so just the second and third are
            // resolved here.
            load->SetDimensions(float(std::atof(value.c_str())), float(std::atof(ResolveValueText(texts[1]).c_str())),
                                float(std::atof(ResolveValueText(texts[2]).c_str())));
            break;
        }
    }
}

void CGLInstructionListMan::CopyOrderDataToLoad(CGLElement* load, const COrderData* order) {
    if (!load || !order) return;
    load->SetRouteText(order->GetRoute());
    // An order without a section clears the load's sequence id instead of leaving an earlier one
    // in place.
    load->SetSequenceId(order->m_pSection ? order->m_pSection->GetOrderSubDevice() : CString());
    // The barcode is the load's own name; it is the one mark here that does not come from the
    // order.
    load->SetBarcode(load->GetName());
    load->SetDestination(order->GetDestination());
    load->SetShiwakeCode(order->GetAssortCode());
    load->SetTraceCode(order->GetTraceCode());
}

bool CGLInstructionListMan::TakeCartonFromHeldLoad(const CString& product, const CString& style, int count,
                                                   int packUnit, CGLElement*& carton) {
    // Set first, so each failing return leaves the caller with a null carton.
    carton = nullptr;
    CGLElement* held = m_pLoad;
    if (!held || !(held->IsKindOf(RUNTIME_CLASS(CGLPallet)) || held->IsKindOf(RUNTIME_CLASS(CGLPalletOfBara)) ||
                   held->IsKindOf(RUNTIME_CLASS(CGLBoxOfCarton))))
        return false;
    // A sum of -1 skips the quantity check. Otherwise the held amount must cover the request: 5
    // held and 6 wanted fails, 6 held and 6 wanted goes on.
    const int available = held->SumChildProducts(product, style);
    if (available != -1 && available < count) return false;
    CProductMasterDB* master = m_pDocument ? m_pDocument->GetProductMasterDB() : nullptr;
    // Without a document there is no product master, and without a master no carton, so both cases
    // end in the false return below.
    CGLBoxOfCarton* made = master ? master->CreateCarton(product, m_pDocument) : nullptr;
    if (!made) return false;
    made->SetPackUnitText(style);
    made->SetQuantity(count);
    made->GetPackUnitInfo(packUnit);
    // The held load's texts go with the carton.
    if (CMapStringToString* texts = TextMapOf(held)) {
        // An empty map gives a null start position and the loop does not run. SetAt replaces an
        // existing key, so the held load's text wins over one the new carton already had.
        CString key, value;
        POSITION pos = texts->GetStartPosition();
        while (pos) {
            texts->GetNextAssoc(pos, key, value);
            made->GetAttributeMap().SetAt(key, value);
        }
    }
    // The new carton is registered with the document but not attached to the worker; the caller
    // receives the pointer and decides where it goes.
    if (m_pDocument) m_pDocument->AddElement(made, FALSE);
    carton = made;
    return true;
}

int CGLInstructionListMan::CountChildProducts(CString code, CString ticket, int count) {
    CGLElement* held = m_pLoad;
    if (!held) return 0;
    const int taken = held->CountChildProducts(code, ticket, count);
    // A carton emptied by this call leaves the worker's hand and the document. A held load of
    // another kind stays in hand even with nothing left on it.
    if (held->IsKindOf(RUNTIME_CLASS(CGLBoxOfCarton)) && held->CountChildren(1) == 0) {
        // The worker lets go before the element is removed, so m_pLoad does not point at a removed
        // carton.
        m_pLoad = nullptr;
        if (m_pDocument) m_pDocument->RemoveElement(held, FALSE);
    }
    return taken;
}
