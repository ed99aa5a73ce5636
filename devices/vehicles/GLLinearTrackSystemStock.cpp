// The shuttle warehouse's stock: the stock file, fill rate and quantities, stock counts, the
// location queries other devices put to it, the location-master export and the clearing of the
// racks.
#include <algorithm>
#include <vector>

#include "core/ElementUtil.h"
#include "core/GLElementCommands.h"
#include "core/LinkInfo.h"
#include "core/doc/KorvexDoc.h"
#include "core/doc/ModelFolder.h"
#include "custom/pradol/PradolPallet.h"
#include "custom/pradol/PradolProductMaster.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/pallets/GLPalletOfBara.h"
#include "devices/storage/stores/GLReserver.h"
#include "devices/storage/locations/RackSpanArray.h"
#include "devices/vehicles/GLLinearTrack.h"
#include "devices/vehicles/GLLinearTrackSystem.h"
#include "fw/StringListObject.h"
#include "logic/jobs/GLJobManager.h"
#include "text/LogText.h"

// ---- Stock file ------------------------------------------------------------------------------------

int CGLLinearTrackSystem::LoadStockFile(CString path) {
    std::vector<CString> lines;
    bool readError = false;
    // A name without a folder is the model's, as every file a model names.
    if (!ReadTextLines(ModelFilePath(GetDocument(), path), lines, readError)) {
        if (CKorvexDoc* doc = GetDocument()) doc->LogElementEvent(3, 12, this, path + ".");
        return 0;
    }
    // Returns before the racks are cleared, so a file that fails during reading leaves the present
    // stock in place.
    if (readError) return 0;
    // The file replaces the stock rather than adding to it. Failed lines are logged one by one
    // afterwards and do not change the result, so 1 means that the file was read, not that each
    // pallet found a place.
    ClearPallets(1);
    for (const CString& line : lines)
        if (!LoadStockLine(line))
            if (CKorvexDoc* doc = GetDocument()) doc->LogElementEvent(1, 12, this, LogTextLoadZaikoError(line));
    return 1;
}

// One line "code<TAB>count<TAB>bank<TAB>bay<TAB>level"; 0 when it fails (blank and "//" lines pass).
int CGLLinearTrackSystem::LoadStockLine(const CString& line) {
    if (line.IsEmpty() || line.Left(2) == "//") return 1;
    std::vector<CString> fields;
    // Splits at tabs and keeps empty fields, so that later ones hold their position.
    // "A1<TAB>5<TAB>1<TAB>3<TAB>2" gives code A1, count 5, bank 1, bay 3, level 2.
    for (int start = 0;;) {
        const int tab = line.Find('\t', start);
        fields.push_back(tab < 0 ? line.Mid(start) : line.Mid(start, tab - start));
        if (tab < 0) break;
        start = tab + 1;
    }
    if (fields.size() < 2) return 0;
    // Only code and count are required. A missing or non-numeric field reads as 0, and bank 0 goes
    // to rack 1 below.
    auto field = [&fields](size_t i) { return i < fields.size() ? atoi(fields[i].c_str()) : 0; };
    const int count = field(1), bank = field(2), bay = field(3), level = field(4);
    if (count < 0 || bank < 0 || bank > 2) return 0;
    // A count of 0 is a valid line that creates nothing, unlike a negative one, which fails.
    if (count == 0) return 1;
    CKorvexDoc* doc = GetDocument();
    CObList made;
    // One line may create several pallets; they come back in the list and are placed one after the
    // other.
    if (!doc || thePradolProductMaster.CreatePallets(doc, fields[0], count, made) <= 0) return 0;
    int ok = 1;
    for (CObject* o : made) {
        auto* pallet = static_cast<CGLElement*>(o);
        pallet->SetBankBayLevel(bank, bay, level);
        if (bank == 2 ? AddPalletToRack2(pallet) : AddPalletToRack1(pallet)) continue;
        // A pallet that the rack refuses has no owner list, so it is given to the document for
        // deletion. Those already placed stay, although the line as a whole is reported as failed.
        doc->ScheduleDeletion(pallet);
        ok = 0;
    }
    return ok;
}

// ---- Quantities and counts -----------------------------------------------------------------------------

double CGLLinearTrackSystem::GetOccupancyRate() {
    // Without a rack array the warehouse reports itself as full.
    return m_pRackArray ? double(m_pRackArray->GetOccupancyPercent()) : 100.0;
}

// Picks the smallest pallet that still covers the count, leaving larger ones in stock: for a count
// of 10 and quantities 8, 12 and 30 it takes the one with 12. On a tie the first found stays, with
// rack 1 searched first.
CGLElement* CGLLinearTrackSystem::FindPalletByCode(const CString& code, int count) {
    CPradolPallet* best = nullptr;
    for (int rack = 1; rack <= 2; ++rack)
        for (CObject* o : GetRackList(rack)) {
            auto* pallet = DynamicDownCast<CPradolPallet>(o);
            if (!pallet || pallet->GetProductCode() != code || pallet->GetQuantity() < count) continue;
            if (!best || pallet->GetQuantity() < best->GetQuantity()) best = pallet;
        }
    return best;
}

int CGLLinearTrackSystem::GetShippingRank(CString code, int count) {
    // The static cast holds because FindPalletByCode returns nothing but CPradolPallet objects or
    // null. The result is the quantity on that pallet, or 0 when none covers the count.
    auto* pallet = static_cast<CPradolPallet*>(FindPalletByCode(code, count));
    return pallet ? pallet->GetQuantity() : 0;
}

int CGLLinearTrackSystem::CountStock(CString quantity, CString destination, CString product, CStringList& locations) {
    int total = 0;
    for (int rack = 1; rack <= 2; ++rack)
        for (CObject* o : GetRackList(rack)) {
            auto* pallet = static_cast<CGLElement*>(o);
            const bool destinationMatches = destination.IsEmpty() || pallet->GetDestination() == destination;
            // Rack 1 asks for the product text even when the filter is empty.
            const bool productMatches =
                rack == 1 ? pallet->GetRouteText() == product : product.IsEmpty() || pallet->GetRouteText() == product;
            if (!destinationMatches || !productMatches) continue;
            const int sum = pallet->SumChildProducts(quantity, "");
            // Pallets holding none of the wanted product add neither to the total nor to the
            // location list.
            if (sum <= 0) continue;
            total += sum;
            // Locations are given with the warehouse's outward bank number, where the first bank
            // has m_nBankStartNumber: with a start of 5, internal bank 2 becomes 2 + 5 - 1 = 6,
            // and area A, bay 3, level 1 reads "A-06-03-01".
            const CString text = FormatString("%s-%02d-%02d-%02d", m_strJobArea.c_str(),
                                              pallet->GetBank() + m_nBankStartNumber - 1, pallet->GetBay(),
                                              pallet->GetLevel());
            // The list names a location once, while the total above still counts each matching
            // pallet.
            if (!locations.Find(text)) locations.AddTail(text);
        }
    return total;
}

// ---- Clearing ---------------------------------------------------------------------------------------------

void CGLLinearTrackSystem::ClearPallets(int immediate) {
    CKorvexDoc* doc = GetDocument();
    for (CObList* list : {&GetLinkList1(), &GetLinkList2(), &m_lstShippingRack1, &m_lstShippingRack2})
        while (!list->IsEmpty()) {
            auto* pallet = static_cast<CGLElement*>(list->RemoveHead());
            // The exit queues refer to the same pallets, so they must let go of one before it is
            // deleted; otherwise MayLeaveExit would later work with a dangling pointer.
            for (CObList& queue : m_lstExitQueue)
                while (queue.RemoveValue(pallet)) {}
            pallet->SetParent(nullptr);
            // With a document, the pallet's removal goes through it, either directly or scheduled
            // for later. Without one, nobody else would release the pallet, so it is deleted here.
            if (!doc) delete pallet;
            else if (immediate) doc->RemoveElement(pallet, TRUE);
            else doc->ScheduleDeletion(pallet);
        }
    // The array's cells are emptied as well, since GetLoadAt would otherwise still hand out the
    // pallets removed above.
    if (m_pRackArray) m_pRackArray->Clear();
}

// ---- Location queries -----------------------------------------------------------------------------------

void CGLLinearTrackSystem::ListLocationsOfGroup(CString group, CStringList& list) {
    // The caller's list is replaced, not extended. The texts use the internal bank numbers without
    // the area, unlike those of CountStock.
    list.RemoveAll();
    for (int rack = 1; rack <= 2; ++rack)
        for (CObject* o : GetRackList(rack)) {
            auto* pallet = static_cast<CGLElement*>(o);
            if (pallet->GetGroupText() == group)
                list.AddTail(FormatString("%02d-%02d-%02d", pallet->GetBank(), pallet->GetBay(), pallet->GetLevel()));
        }
}

bool CGLLinearTrackSystem::FindLocationByBarcode(CString barcode, CString& area, int& bank, int& bay, int& level) {
    for (int rack = 1; rack <= 2; ++rack)
        for (CObject* o : GetRackList(rack)) {
            auto* pallet = static_cast<CGLElement*>(o);
            if (pallet->GetBarcode() != barcode) continue;
            area = m_strJobArea;
            bank = pallet->GetBank() + m_nBankStartNumber - 1;
            bay = pallet->GetBay();
            level = pallet->GetLevel();
            return true;
        }
    // On a miss the outputs are overwritten with an empty area and zeros, so a caller cannot
    // mistake old values for a location.
    area = "";
    bank = bay = level = 0;
    return false;
}

// Walks the cells of the rack array instead of the rack lists and appends one item for each
// occupied cell. False means a missing list or array, or simply no pallet.
bool CGLLinearTrackSystem::QueryElementList(CObList* list) {
    if (!list || !m_pRackArray) return false;
    bool any = false;
    for (int bank = 1; bank <= m_nBankCount; ++bank)
        for (int bay = 1; bay <= m_nBayCount; ++bay)
            for (int level = 1; level <= m_nLevelCount; ++level) {
                CGLElement* pallet = m_pRackArray->GetLoadAt(bank, bay, level);
                if (!pallet) continue;
                auto item = std::make_unique<CStringListObject>();
                CStringList& texts = item->m_texts;
                texts.AddTail(m_strJobArea);
                texts.AddTail(FormatString("%d", bank + m_nBankStartNumber - 1));
                texts.AddTail(FormatString("%d", bay));
                texts.AddTail(FormatString("%d", level));
                texts.AddTail(pallet->GetBarcode());
                texts.AddTail(pallet->GetDestination());
                texts.AddTail(pallet->GetShiwakeCode());
                texts.AddTail(pallet->GetRouteText());
                // The kind is the ninth text and is added for these two classes only; an item for
                // another load ends after eight, so a reader must check the count.
                if (DynamicDownCast<CGLPallet>(pallet)) texts.AddTail("2");
                else if (DynamicDownCast<CGLPalletOfBara>(pallet)) texts.AddTail("0");
                // The list stores a plain pointer, so responsibility for the item passes to
                // whoever empties the list.
                list->AddTail(item.release());
                any = true;
            }
    return any;
}

// Despite its name, this puts the load into a rack at the given location and returns the result of
// that. The three pointers are read and never written.
int CGLLinearTrackSystem::GetLocationCode(CGLElement* load, int* bank, int* bay, int* level) {
    if (!load || !bank || !bay || !level) return 0;
    // Converts the outward bank number to the internal one: with a start number of 3, bank 4
    // becomes 4 - 3 + 1 = 2.
    load->SetBankBayLevel(*bank - m_nBankStartNumber + 1, *bay, *level);
    if (*bank > 0 && *bank % 2 == 1) return AddPalletToRack(load);
    if (*bank % 2 == 0) return AddPalletToRack2(load);
    return 0;
}

int CGLLinearTrackSystem::ReserveLocationFor(CGLReserver* reserver, CGLElement* pallet) {
    if (!reserver || !pallet || !m_pRackArray) return -1;
    for (int level = 1; level <= m_nLevelCount; ++level) {
        bool served = false;
        for (int p = 0; p < kPortCount && !served; ++p) {
            if (m_nPortKind[size_t(p)] != kInputPort) continue;
            CGLElement* station = m_pStation[size_t(p)][size_t(level - 1)];
            CGLElement* previous = station ? station->GetPreviousDevice() : nullptr;
            // A level counts as served when the device before one of its input stations belongs to
            // this reserver and a shuttle works the level.
            served = previous && previous->GetParent() == reserver && GetServingTrack(level);
        }
        // Switching off the other levels steers ResolveLocation towards places that the pallet can
        // reach from this reserver.
        m_pRackArray->SetLevelEnabled(level, served ? 1 : 0);
    }
    const int oldBank = pallet->GetBank(), oldBay = pallet->GetBay(), oldLevel = pallet->GetLevel();
    // The pallet arrives with an outward bank number, which the rack array's search needs in
    // internal form. Bank 0 stands for no bank chosen and is left alone.
    if (oldBank != 0) pallet->SetBank(oldBank - m_nBankStartNumber + 1);
    int bank = 0, bay = 0, level = 0;
    const int found = m_pRackArray->ResolveLocation(pallet, bank, bay, level);
    // Every level can take pallets again for the other devices' stores.
    for (int l = 1; l <= m_nLevelCount; ++l) m_pRackArray->SetLevelEnabled(l, 1);
    if (!found) {
        // The bank may have been converted above, so a failed search puts back the old location
        // and the caller can ask again with the same pallet.
        pallet->SetBankBayLevel(oldBank, oldBay, oldLevel);
        return -1;
    }
    pallet->SetBankBayLevel(bank, bay, level);
    m_pRackArray->ReserveLocation(bank, bay, level);
    // The pallet now carries the internal location. The level returned counts from 0, which keeps
    // it apart from the -1 of a failure.
    return level - 1;
}

// ---- Location-master export -------------------------------------------------------------------------------

void CGLLinearTrackSystem::ExportLocations(CString& sink, CString text, int mode) {
    CStringList managers;
    if (mode == 1)
        for (CObject* o : GetControlLinks1()) {
            auto* link = static_cast<CLinkInfo*>(o);
            // Of the linked elements, only job managers on this one connection are listed in the
            // export.
            if (link->m_strConnectionName == "ControlConnect8" && DynamicDownCast<CGLJobManager>(link->m_pElement))
                managers.AddTail(link->m_pElement->GetName());
        }
    int flags[5] = {};
    SplitFlagBits(m_nLocationFlags, &flags[0], &flags[1], &flags[2], &flags[3], &flags[4]);
    const CString title = m_pDocument ? CString(m_pDocument->GetTitle()) : CString();
    // The loop runs over the outward numbers of the two banks, so no conversion is needed in the
    // texts: a start number of 5 exports banks 5 and 6.
    for (int bank = m_nBankStartNumber; bank <= m_nBankStartNumber + 1; ++bank)
        for (int bay = 1; bay <= m_nBayCount; ++bay)
            for (int level = 1; level <= m_nLevelCount; ++level) {
                // Modes other than 1 write the short form, location and text, and ignore managers
                // and flags. The sink is appended to in both forms, never cleared.
                if (mode != 1) {
                    sink += FormatString("%s-%02d-%02d-%02d, %s\n", m_strJobArea.c_str(), bank, bay, level, text.c_str());
                    continue;
                }
                auto line = [&](const CString& manager) {
                    // Taken anew for each line, so a long export can show different times from top
                    // to bottom; within a line both time columns agree.
                    const CString now = FormatNowTimeDate();
                    sink += FormatString("%s,%s-%02d-%02d-%02d,%s,%s,%02d,%d,%d,%d,%d,%d,%s,%s\n", title.c_str(),
                                         m_strJobArea.c_str(), bank, bay, level, text.c_str(), manager.c_str(),
                                         m_nLocationCode, flags[0], flags[1], flags[2], flags[3], flags[4],
                                         now.c_str(), now.c_str());
                };
                // Each location gets one line per manager, or a single line with an empty manager
                // column if there is none. Two banks of 10 bays and 5 levels with 2 managers give
                // 200 lines.
                if (managers.IsEmpty()) line(CString());
                for (const CString& manager : managers) line(manager);
            }
}
