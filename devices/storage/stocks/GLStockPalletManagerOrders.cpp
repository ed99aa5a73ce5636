// The stock pallet manager's order-file work: the initial stock of an order file section (pallets
// of loose goods and cage pallets built from order lines at their locations) and the parameter
// pass that hands the pallets already in the cranes their sort code and quantity.
#include <cstdlib>

#include "core/GeometryUtil.h"
#include "core/TextHelpers.h"
#include "core/doc/KorvexDoc.h"
#include "devices/cranes/GLCrane.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "devices/storage/stocks/GLStock.h"
#include "devices/storage/stocks/GLStockPalletManager.h"
#include "devices/vehicles/GLLinearTrackSystem.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"
#include "propsheet/ProgressDlg.h"
#include "wms/OrderData.h"
#include "wms/OrderFileDB.h"
#include "wms/OrderInfo.h"
#include "wms/OrderListAttr.h"
#include "wms/OrderSection.h"
#include "wms/ProductMasterDB.h"

namespace {

// Numbers of message texts in the string table; the arguments given to FormatString must match the
// placeholders of those texts.
constexpr UINT kStrNoDeviceAtLocation = 510;
constexpr UINT kStrNoPalletForParameters = 511;
// Must stay in lower case, because the option of a line is lowered before it is compared with
// this.
constexpr const char* kCageOption = "pallet_kago2";
// A line with this as its barcode gets its own location text as the barcode.
constexpr const char* kSelfLocation = "::SELF_LOCATION";
// The order lists of the parameter pass come from this device area.
constexpr const char* kParameterListFrom = "03";

// A location text split into its area and numbers.
struct OrderLocation {
    // The area stays text, so "03" keeps its leading zero when it is compared or written back.
    CString area;
    int bank = 0, bay = 0, level = 0;
    explicit OrderLocation(const CString& text) { ParseStockLocation(text, area, bank, bay, level); }
};

} // namespace

// The loads are found through their parent, so they have to go before the pallet is deleted. The
// pallet itself must not be in the document, and both callers add it only after it has been
// stored.
void CGLStockPalletManager::DiscardPallet(CGLElement* pallet) {
    if (m_pDocument) m_pDocument->RemoveElementsOfParent(pallet);
    delete pallet;
}

// Bank, bay and level are copies, so a device that changes them through the pointers does not
// change the caller's values.
int CGLStockPalletManager::StoreOrderPallet(CGLElement* device, CGLElement* pallet, int bank, int bay, int level,
                                            int& deleteFlag) {
    // Cleared first, because the path for other devices never writes it.
    deleteFlag = 0;
    pallet->SetBankBayLevel(bank, bay, level);
    if (auto* stock = DynamicDownCast<CGLStock>(device)) return stock->StoreLoad(pallet, bank, bay, level, &deleteFlag);
    // Other devices store by their location operation and never ask for the pallet's deletion.
    return device->GetLocationCode(pallet, &bank, &bay, &level);
}

// A line that stores nothing is no reason to stop: ApplyOrderItems ignores the result and goes on
// with the next line.
int CGLStockPalletManager::BuildCagePallet(CGLElement* device, COrderData* line, const CString& /*area*/, int bank,
                                           int bay, int level) {
    if (!m_pDocument || !device || !line) return 0;
    const CString product = line->GetProductID();
    float length = 0.0f, width = 0.0f, height = 0.0f;
    CProductMasterDB* master = m_pDocument->GetProductMasterDB();
    // The size is looked up before anything is created, so this exit has nothing to undo.
    if (!master || !master->GetFirstSize(product, length, width, height)) {
        // Without the product's size there is nothing to build; the next lines still are.
        LogBuildEvent(FormatString("商品マスタに商品[%s]がありません", product.c_str()));
        return 0;
    }
    CString name;
    const int number = m_pDocument->MakeUniqueName("PALLET_", name);
    auto* pallet = new CGLPallet(0.0f, 0.0f, 0.0f, name, number, m_pDocument, this);
    pallet->SetDocument(m_pDocument);
    pallet->SetDimensions(length, width, height);
    pallet->SetParent(this);
    pallet->SetStatusValue(0);
    pallet->SetRotation(0.0f, NormalizeAngle180(m_fInputRotation + 90.0f), 0.0f);
    pallet->SetForm(3);
    // The line's quantity becomes the pallet's limit; no carton is built to carry it.
    pallet->SetLimit(line->GetQuantity());
    int deleteFlag = 0;
    // A pallet the device wants deleted is dropped in the same way as a refused one, and both
    // count as not stored.
    if (!StoreOrderPallet(device, pallet, bank, bay, level, deleteFlag) || deleteFlag) {
        DiscardPallet(pallet);
        return 0;
    }
    pallet->SetDestination(line->GetTo());
    // Only a stored pallet enters the document, which lets the failure path above delete it
    // directly.
    m_pDocument->AddElement(pallet, 0);
    return 1;
}

// The result tells whether the carton could be made, not whether the pallet found a place. A false
// ends the whole pass in ApplyOrderItems, while a refused pallet still gives true.
bool CGLStockPalletManager::BuildOrderPallet(CGLElement* device, COrderData* line, const CString& area, int bank,
                                             int bay, int level) {
    if (!m_pDocument || !device || !line) return false;
    CString barcode = line->GetBarCode();
    if (barcode == kSelfLocation) barcode = line->GetLocation();
    CProductMasterDB* master = m_pDocument->GetProductMasterDB();
    CGLBoxOfCarton* carton = master ? master->CreateCarton(line->GetProductID(), m_pDocument) : nullptr;
    // Nothing has entered the document before this exit.
    if (!carton) return false;
    carton->SetTicketNumber(line->GetProductIDExt());
    // Two digits for each number: area "03", bank 1, bay 2 and level 1 give "03-01-02-01".
    carton->SetLoadingPosition(FormatString("%s-%02d-%02d-%02d", area.c_str(), bank, bay, level));
    carton->SetQuantity(line->GetQuantity());
    // The carton joins the document ahead of its pallet, so each later path that drops the pallet
    // also has to settle what becomes of the carton.
    m_pDocument->AddElement(carton, 0);

    CString name;
    const int number = m_pDocument->MakeUniqueName("PALLET_OF_BARA_", name);
    auto* pallet = new CGLPalletOfBara(0.0f, 0.0f, 0.0f, name, number, m_pDocument, this);
    pallet->SetForm(1);
    pallet->SetDocument(m_pDocument);
    pallet->SetDimensions(m_fPalletLength, m_fPalletWidth, m_fPalletHeight);
    pallet->SetParent(this);
    pallet->SetStatusValue(0);
    // A carton the pallet refuses would be left without a carrier.
    if (!pallet->AcceptLoad(carton)) m_pDocument->RemoveElement(carton, 0);
    // The second quantity is kept with the pallet (and saved with the model) as its mark value.
    pallet->SetMarkValue(line->GetQuantity2());
    float red = 0.0f, green = 0.0f, blue = 0.0f;
    // A line with its own colour switches the automatic colour off; otherwise the pallet is
    // coloured by name.
    if (line->GetColor(red, green, blue)) {
        pallet->SetAutoColorByName(0);
        pallet->SetColor3(red, green, blue);
    } else {
        pallet->SetAutoColorByName(1);
    }

    auto* stock = DynamicDownCast<CGLStock>(device);
    const bool sized = m_nAddPalletSizeMode == 1;
    if (sized) {
        if (stock) {
            // This value holds only for the store call below and is set to 0 again straight after
            // it.
            stock->SetRackValue(3);
        } else if (auto* crane = DynamicDownCast<CGLCrane>(device)) {
            // Sized before storing, from the cell at the requested level: a cell 1.0 wide gives a
            // pallet length of 0.95.
            pallet->SetDimensions(0.95f * crane->GetRackCellWidth(), 0.95f * crane->GetRackCellLength(),
                                  0.95f * crane->GetLevelClearHeight(level));
        } else if (auto* system = DynamicDownCast<CGLLinearTrackSystem>(device)) {
            // Along the track cell a fixed 0.1 is left free, across it and in height 5 percent: a
            // cell 1.3 long and 1.0 wide takes a pallet of 1.2 by 0.95.
            pallet->SetDimensions(system->GetCellLengthValue() - 0.1f, system->GetCellWidthValue() * 0.95f,
                                  system->GetCellHeightValue() * 0.95f);
        }
    }
    // No quarter turn is added here, unlike for cage pallets and the pallets of stock lines.
    pallet->SetRotation(0.0f, NormalizeAngle180(m_fInputRotation), 0.0f);
    int deleteFlag = 0;
    const int stored = StoreOrderPallet(device, pallet, bank, bay, level, deleteFlag);
    // Must come before the test below, whose return would otherwise leave the stock with the value
    // 3.
    if (sized && stock) stock->SetRackValue(0);
    if (!stored || deleteFlag) {
        // Refused, the carton leaves the model with its pallet; merged into the cell's pallet, the
        // carton stays there and only the empty pallet goes.
        DiscardPallet(pallet);
        // Still true, because the product was found and the remaining lines can be built.
        return true;
    }
    // The order data is written only to a pallet that keeps its own place. When the carton was
    // merged, the pallet already in the cell keeps its destination, sort code, barcode and route.
    pallet->SetDestination(line->GetDestination());
    pallet->SetShiwakeCode(line->GetAssortCode());
    pallet->SetBarcode(barcode);
    pallet->SetRouteText(line->GetRoute());
    m_pDocument->AddElement(pallet, 0);
    return true;
}

// Pallets stored before a failing line stay in place; nothing is rolled back when the pass ends
// with 0.
int CGLStockPalletManager::ApplyOrderItems(const CStringList& keys, const CMapStringT<CObList*>& items,
                                           CProgressDlg* progress) {
    for (const CString& key : keys) {
        CObList* lines = nullptr;
        // An ID without a list is passed over silently.
        if (!items.Lookup(key, lines) || !lines) continue;
        for (CObject* o : *lines) {
            auto* line = DynamicDownCast<COrderData>(o);
            if (!line) continue;
            const OrderLocation at(line->GetLocation());
            CGLElement* device = FindDeviceByLocation(at.area, at.bank, at.bay, at.level);
            if (!device) {
                UiMessageBox(FormatString(LoadUiString(kStrNoDeviceAtLocation).c_str(), GetName().c_str(),
                                          at.area.c_str(), at.bank, at.bay, at.level)
                                 .c_str(),
                             MB_OK);
                // Leaves this list alone and goes on with the next ID. The progress bar does not
                // step for the skipped lines, so it can end short of its full range.
                break;
            }
            CString option = line->GetOption();
            // Makes the comparison ignore case, so "Pallet_Kago2" also asks for a cage pallet.
            option.MakeLower();
            if (option == kCageOption) {
                BuildCagePallet(device, line, at.area, at.bank, at.bay, at.level);
            } else if (option.IsEmpty() && !BuildOrderPallet(device, line, at.area, at.bank, at.bay, at.level)) {
                return 0;
            }
            if (progress) progress->SetPos(CProgressDlg::IDC_PROGRESS, progress->GetPos(CProgressDlg::IDC_PROGRESS) + 1);
        }
    }
    return 1;
}

// The -1 does not tell success from failure: it is returned after a full pass and also after a
// missing pallet has stopped the run.
int CGLStockPalletManager::ReadDataFile(CString path) {
    COrderFileDB* orders = m_pDocument ? m_pDocument->GetOrderFileDB() : nullptr;
    COrderInfo* info = orders ? orders->FindOrderInfo(path) : nullptr;
    if (!info) return 0;
    for (int i = 0; i < COrderInfo::kSectionListCount; ++i) {
        for (CObject* o : info->GetSectionList(i)) {
            auto* section = DynamicDownCast<COrderSection>(o);
            if (!section) continue;
            for (const CString& id : section->GetListIDs()) {
                COrderListAttr* attributes = section->GetListAttr(id);
                CObList* lines = section->GetOrderLines(id);
                // Both ends have to match: the list goes to this manager by name and comes from
                // the parameter area. Other lists of the same file are left untouched.
                if (!attributes || !lines || attributes->GetTo() != GetName() ||
                    attributes->GetFrom() != kParameterListFrom)
                    continue;
                for (CObject* l : *lines) {
                    auto* line = DynamicDownCast<COrderData>(l);
                    if (!line) continue;
                    const OrderLocation at(line->GetLocation());
                    // A device that is not a crane leaves this null and ends in the same message
                    // as an empty cell. For a crane whose banks start at 5, bank 5 becomes side 5
                    // - 5 + 1 = 1 and bank 6 becomes side 2.
                    auto* crane = DynamicDownCast<CGLCrane>(FindDeviceByLocation(at.area, at.bank, at.bay, at.level));
                    // The location names the crane's outside bank; its rack sides count from 1.
                    CGLElement* pallet =
                        crane ? crane->FindStoredLoadAt(at.bank - crane->GetBankStartNumber() + 1, at.bay, at.level)
                              : nullptr;
                    if (!pallet) {
                        // The message names the crane when there is one, otherwise the manager.
                        const CString device = crane ? crane->GetName() : GetName();
                        UiMessageBox(FormatString(LoadUiString(kStrNoPalletForParameters).c_str(), device.c_str(),
                                                  line->GetLocation().c_str())
                                         .c_str(),
                                     MB_OK);
                        if (m_pDocument) m_pDocument->StopWithError(0);
                        // Lines handled before this one keep the values they gave to their
                        // pallets.
                        return -1;
                    }
                    pallet->SetShiwakeCode(line->GetGroup());
                    // The quantity goes in as the pallet's limit, as for a cage pallet; the loads
                    // on the pallet are not changed.
                    pallet->SetLimit(line->GetQuantity());
                }
            }
        }
    }
    return -1;
}
