// The stock pallet manager's placement of its records into the linked devices, its location
// look-ups and its location-master lines.
#include <algorithm>
#include <cstdlib>
#include <functional>

#include "core/doc/KorvexDoc.h"
#include "core/doc/LocationMasterExport.h"
#include "core/log/EventLog.h"
#include "devices/buffers/GLKarioki.h"
#include "devices/cranes/GLCrane.h"
#include "devices/cranes/GLMultiCrane.h"
#include "devices/storage/stocks/GLCranePalletInfo.h"
#include "devices/storage/stocks/GLDandumiStock.h"
#include "devices/storage/racks/GLDandumiVirtualRack.h"
#include "devices/storage/stocks/GLStock.h"
#include "devices/storage/stocks/GLStockPalletInfo.h"
#include "devices/storage/stocks/GLStockPalletManager.h"
#include "devices/vehicles/GLLinearTrackSystem.h"

namespace {

// This text is logged through LogBuildEvent for a record whose bank gives no rack the device has;
// the record is skipped and placement goes on.
constexpr const char* kInvalidBank = "バンクが不正";

// A stock's area: the last two characters of its name.
CString StockArea(CGLElement* stock) { return stock->GetName().Right(2); }

// The device's area text as the area-only pass compares it.
CString DeviceArea(CGLElement* device) {
    // The kind of device decides which text stands for its area. A stock named "ST-A1" compares as
    // "A1", a CGLKarioki by its location text and any other device by its location name.
    if (device->IsKindOf(RUNTIME_CLASS(CGLStock))) return StockArea(device);
    if (device->IsKindOf(RUNTIME_CLASS(CGLKarioki))) return device->GetLocationText();
    return device->GetLocationName();
}

// The managers write the rows of the document's location-master exports.
const LocationMasterWriterRegistration kLocationMasterRows("CGLStockPalletManager", [](CGLElement* e, CString& text,
                                                                                       int format) {
    // The cast is unchecked, so this writer may only run for elements of the class named in the
    // registration.
    static_cast<CGLStockPalletManager*>(e)->WriteLocationMaster(text, format);
});

} // namespace

// Copies the linked elements, in link order and without null links, into a list of borrowed
// pointers. Callers loop over that copy rather than over the links, and the link order decides
// which device is filled or asked first.
void CGLStockPalletManager::CollectDevices(CObList& devices) {
    POSITION pos = FindControlLink1(kDeviceLink);
    while (pos)
        if (CGLElement* device = GetNextControlLinkElement(kDeviceLink, pos)) devices.AddTail(device);
}

void CGLStockPalletManager::LogBuildEvent(const CString& text) {
    if (m_pDocument) m_pDocument->LogElementEvent(EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG, this, text);
}

// Returns 0 when the data file does not load, and also in area-only mode when the list is empty.
// In the other mode an empty list still reaches PlaceAll, which empties the devices and reports
// success.
int CGLStockPalletManager::LoadAndPlace() {
    if (!LoadDataFile()) return 0;
    if (m_nAreaKubun != 1) return PlaceAll(1);
    if (m_PalletInfoList.IsEmpty()) return 0;
    // The first record alone chooses the area. Devices of other areas keep their loads, even if
    // later records name those areas.
    return PlaceInArea(static_cast<CGLStockPalletInfo*>(m_PalletInfoList.GetHead())->GetAreaCode());
}

// A null area lets every device through. A device of another area or of an unhandled type answers
// 1, because 0 would end the caller's loop before the remaining devices are reached.
int CGLStockPalletManager::PlaceIntoDevice(CGLElement* device, int emptyFirst, const CString* area) {
    if (area && DeviceArea(device) != *area) return 1;
    if (auto* stock = DynamicDownCast<CGLStock>(device)) return PlaceIntoStock(stock, emptyFirst);
    // This test has to stay ahead of the plain crane test, so that an object passing both goes to
    // the four-rack routine and not to the two-rack one.
    if (auto* multi = DynamicDownCast<CGLMultiCrane>(device)) return PlaceIntoMultiCrane(multi, emptyFirst);
    if (auto* crane = DynamicDownCast<CGLCrane>(device)) return PlaceIntoCrane(crane, emptyFirst);
    if (auto* karioki = DynamicDownCast<CGLKarioki>(device)) return PlaceIntoKarioki(karioki, emptyFirst);
    if (auto* system = DynamicDownCast<CGLLinearTrackSystem>(device)) return PlaceIntoLinearTrack(system, emptyFirst);
    return 1;
}

// Stops at the first device that reports 0. Devices before it stay filled, and those after it are
// neither emptied nor filled.
int CGLStockPalletManager::PlaceAll(int emptyFirst) {
    CObList devices;
    CollectDevices(devices);
    for (CObject* o : devices)
        if (!PlaceIntoDevice(static_cast<CGLElement*>(o), emptyFirst, nullptr)) return 0;
    return 1;
}

int CGLStockPalletManager::PlaceInArea(const CString& area) {
    CObList devices;
    CollectDevices(devices);
    for (CObject* o : devices)
        if (!PlaceIntoDevice(static_cast<CGLElement*>(o), 1, &area)) return 0;
    return 1;
}

// ---- Stocks --------------------------------------------------------------------------------------

namespace {

// Translates a three-way setting: 1 switches the feature off, 2 switches it on, and any other
// value leaves the stock as it is.
void ApplySwitch(int mode, CGLStock* stock, void (CGLStock::*set)(int)) {
    if (mode == 1) (stock->*set)(0);
    else if (mode == 2) (stock->*set)(1);
}

// The minimum stock of the bay in the stacking stock's area that holds the bank.
void SetStackingMinimum(CGLStock* stock, int bank, int bay, int minimum) {
    // The loop does not stop at the first match, so every virtual rack of that bank receives the
    // minimum. Bays count from 1, and one outside the rack's bay count is ignored.
    for (CObject* o : *stock->GetChildList()) {
        auto* area = DynamicDownCast<CGLDandumiVirtualRack>(o);
        if (area && area->GetBank() == bank && bay >= 1 && bay <= area->GetBayCount()) area->SetZaikoMin(bay, minimum);
    }
}

} // namespace

// Fills one stock from the records of its area and returns 0 only when a pallet cannot be built. A
// record the stock refuses is dropped without changing the result.
int CGLStockPalletManager::PlaceIntoStock(CGLStock* stock, int emptyFirst) {
    const bool sized = m_nAddPalletSizeMode == 1;
    // This rack value applies only while the records are placed and is set back to 0 at the end,
    // so every way out of the loop has to pass that reset.
    if (sized) stock->SetRackValue(3);
    if (emptyFirst) {
        if (m_pDocument) m_pDocument->PurgeElementUndo(stock);
        stock->ResetRackCells();
        // Both features go off before the manager's own settings are applied below. In the reverse
        // order the emptying would undo a setting of 2.
        stock->VirtualStockOff();
        stock->MissingProductOff();
        stock->RefreshRacks();
    }
    const CString area = StockArea(stock);
    ApplySwitch(m_nPalletsVisibleMode, stock, &CGLStock::SetPalletsVisible);
    ApplySwitch(m_nMissingProductMode, stock, &CGLStock::SetMissingProduct);
    ApplySwitch(m_nVirtualZaikoMode, stock, &CGLStock::SetVirtualStock);
    const bool stacking = stock->IsKindOf(RUNTIME_CLASS(CGLDandumiStock));
    int result = 1;
    for (CObject* o : m_PalletInfoList) {
        auto* record = static_cast<CGLStockPalletInfo*>(o);
        if (record->GetAreaCode() != area) continue;
        // A stock always takes a pallet of loose goods; the record itself keeps its pallet kind,
        // so a crane linked later still gets the pallet the line asks for.
        CGLStockPalletInfo line;
        line.CopyColumns(*record);
        line.SetPalletKindText("2");
        CGLElement* pallet = BuildStockPallet(&line);
        if (!pallet) {
            // Leaving the loop instead of returning lets the refresh and the rack value reset
            // below still run.
            result = 0;
            break;
        }
        const int bank = line.GetBank(), bay = line.GetBay(), level = line.GetLevel();
        // Blank or non-numeric text becomes 0 here, as it does for the available and target
        // figures below.
        const int reorderPoint = std::atoi(line.GetReorderPointText().c_str());
        // The minimum is set before the load is offered, so it takes effect even when the stock
        // refuses the pallet.
        if (stacking) SetStackingMinimum(stock, bank, bay, reorderPoint);
        if (!stock->StoreLoadAtLocation(pallet, bank, bay, level)) {
            // The refused pallet has not been added to the document yet, so it is deleted
            // directly, after the document has dropped the elements that belong to it.
            if (m_pDocument) m_pDocument->RemoveElementsOfParent(pallet);
            delete pallet;
            continue;
        }
        if (stock->IsVirtualStock()) {
            const CString key = line.GetProductKey();
            int available = std::atoi(line.GetAvailableText().c_str());
            int held = 0;
            stock->GetCellQuantity(bank, bay, level, key, &held);
            // The recorded available figure is capped by what the cell reports, except that -1
            // means no cap. With 12 in the record, a reported 8 gives 8, while -1 keeps 12.
            if (held != -1) available = std::min(available, held);
            stock->SetCellStockRecord(bank, bay, level, key, std::atoi(line.GetTargetText().c_str()), available,
                                      reorderPoint, 0);
        }
        if (m_pDocument) m_pDocument->AddElement(pallet, 0);
    }
    // One refresh after the loop covers all the minimums set along the way.
    if (stacking) stock->RefreshRacks();
    if (sized) stock->SetRackValue(0);
    return result;
}

// ---- Cranes, areas and track systems ---------------------------------------------------------------

int CGLStockPalletManager::PlaceIntoTwoRacks(CGLElement* device, int firstBank, int bankCount, CGLCrane* sizeSource,
                                             const std::function<void(CGLElement*)>& resize) {
    // The bank range includes both ends. With a first bank of 5 and a count of 2, banks 5 and 6
    // pass and become racks 1 and 2.
    const int last = firstBank + bankCount - 1;
    for (CObject* o : m_PalletInfoList) {
        auto* record = DynamicDownCast<CGLCranePalletInfo>(o);
        // Only crane records of the device's own location are used; records of other kinds in the
        // shared list are passed over.
        if (!record || record->GetAreaCode() != device->GetLocationName()) continue;
        const int bank = record->GetBank();
        if (bank < firstBank || bank > last) continue;
        const int rack = bank - firstBank + 1;
        // Reached when the device claims more than two banks. With a first bank of 1 and a count
        // of 3, bank 3 passes the range test but gives rack 3, which is logged and skipped.
        if (rack != 1 && rack != 2) {
            LogBuildEvent(kInvalidBank);
            continue;
        }
        CGLElement* pallet = PreparePallet(record, sizeSource);
        // A pallet that cannot be prepared ends the whole run, while pallets placed so far stay in
        // the device.
        if (!pallet) return 0;
        // Resizing comes before the hand-over, so the rack receives the pallet at its final size.
        if (resize) resize(pallet);
        // From here the pallet carries the rack number inside the device, 1 or 2, and not the bank
        // number of the record.
        pallet->SetBank(rack);
        const int taken = rack == 1 ? device->AddPalletToRack(pallet) : device->AddPalletToRack2(pallet);
        if (!taken && m_pDocument) m_pDocument->ScheduleDeletion(pallet);
    }
    return 1;
}

int CGLStockPalletManager::PlaceIntoCrane(CGLCrane* crane, int emptyFirst) {
    if (emptyFirst) {
        if (m_pDocument) m_pDocument->PurgeElementUndo(crane);
        crane->DeleteStoredLoads();
    }
    // The crane itself is the size source, and the empty function means no further resizing.
    return PlaceIntoTwoRacks(crane, crane->GetBankStartNumber(), crane->GetBankCount(), crane, {});
}

int CGLStockPalletManager::PlaceIntoMultiCrane(CGLMultiCrane* crane, int emptyFirst) {
    if (emptyFirst) {
        if (m_pDocument) m_pDocument->PurgeElementUndo(crane);
        crane->DeleteStoredLoads();
    }
    for (CObject* o : m_PalletInfoList) {
        auto* record = DynamicDownCast<CGLCranePalletInfo>(o);
        if (!record || record->GetAreaCode() != crane->GetLocationName()) continue;
        // Banks are numbered across the multi-rack cranes, four to a crane.
        const int v = record->GetBank() - 1;
        // Bank 7 gives v = 6, hence crane 6 / 4 + 1 = 2 and rack 6 % 4 + 1 = 3. Banks 1 to 4
        // belong to crane 1.
        if (v / 4 + 1 != crane->GetCraneNo()) continue;
        const int rack = v % 4 + 1;
        // Catches banks below 1. Division truncates toward zero, so bank 0 gives v = -1, which
        // still selects crane 1 but yields rack 0.
        if (rack < 1 || rack > 4) {
            LogBuildEvent(kInvalidBank);
            continue;
        }
        CGLElement* pallet = PreparePallet(record, crane);
        if (!pallet) return 0;
        pallet->SetBank(rack);
        int taken = 0;
        switch (rack) {
        case 1: taken = crane->AddPalletToRack1(pallet); break;
        case 2: taken = crane->AddPalletToRack2(pallet); break;
        case 3: taken = crane->AddPalletToRack3(pallet); break;
        default: taken = crane->AddPalletToRack4(pallet); break;
        }
        if (!taken && m_pDocument) m_pDocument->ScheduleDeletion(pallet);
    }
    return 1;
}

// Records are matched by location text alone, and their bank plays no part. The area decides
// through AcceptLoad whether it takes a pallet, and a refused one is scheduled for deletion.
int CGLStockPalletManager::PlaceIntoKarioki(CGLKarioki* area, int emptyFirst) {
    if (emptyFirst) {
        if (m_pDocument) m_pDocument->PurgeElementUndo(area);
        area->ClearLoads();
    }
    for (CObject* o : m_PalletInfoList) {
        auto* record = DynamicDownCast<CGLCranePalletInfo>(o);
        if (!record || record->GetAreaCode() != area->GetLocationText()) continue;
        CGLElement* pallet = PreparePallet(record, nullptr);
        if (!pallet) return 0;
        if (!area->AcceptLoad(pallet) && m_pDocument) m_pDocument->ScheduleDeletion(pallet);
    }
    return 1;
}

int CGLStockPalletManager::PlaceIntoLinearTrack(CGLLinearTrackSystem* system, int emptyFirst) {
    if (emptyFirst) {
        if (m_pDocument) m_pDocument->PurgeElementUndo(system);
        system->ClearRacks();
    }
    // Stays empty unless the size mode is 1, and PlaceIntoTwoRacks then skips the resizing.
    std::function<void(CGLElement*)> resize;
    if (m_nAddPalletSizeMode == 1)
        resize = [system](CGLElement* pallet) {
            // The pallet is made slightly smaller than the cell: a cell 1.2 long and 1.0 wide
            // gives 1.1 by 0.95.
            pallet->SetDimensions(system->GetCellLengthValue() - 0.1f, system->GetCellWidthValue() * 0.95f,
                                  system->GetCellHeightValue() * 0.95f);
        };
    // There is no crane to pass as size source, so sizing to the cell is left to the callback.
    return PlaceIntoTwoRacks(system, system->GetBankStartNumber(), system->GetBankCount(), nullptr, resize);
}

// ---- Look-ups ------------------------------------------------------------------------------------

bool CGLStockPalletManager::FindLocation(CString code, CString destination, CString unit, CString& location) {
    CObList devices;
    CollectDevices(devices);
    for (CObject* o : devices)
        if (static_cast<CGLElement*>(o)->FindLocation(code, destination, unit, location)) return true;
    return false;
}

bool CGLStockPalletManager::FindLocationCode(CString text, CString& location) {
    CObList devices;
    CollectDevices(devices);
    for (CObject* o : devices)
        if (static_cast<CGLElement*>(o)->FindLocationCode(text, location)) return true;
    return false;
}

// The area is matched against the full location name for every kind of device, stocks included.
// The first linked device that accepts the position wins, and null means none did.
CGLElement* CGLStockPalletManager::FindDeviceByLocation(const CString& area, int bank, int bay, int level) {
    CObList devices;
    CollectDevices(devices);
    for (CObject* o : devices) {
        auto* device = static_cast<CGLElement*>(o);
        if (device->GetLocationName() == area && device->IsValidLocation(bank, bay, level)) return device;
    }
    return nullptr;
}

// An empty area accepts any linked stock and is then filled with the name of the stock found. A
// given area restricts the search and stays unchanged. When null is returned, the area is as the
// caller passed it.
CGLStock* CGLStockPalletManager::FindStockWithLocation(CString& area, int* bank, int* bay, int* level, int mode) {
    CObList devices;
    CollectDevices(devices);
    for (CObject* o : devices) {
        auto* stock = DynamicDownCast<CGLStock>(o);
        if (!stock || (!area.IsEmpty() && stock->GetLocationName() != area)) continue;
        if (!stock->FindRackFromLast(bank, bay, level, mode)) continue;
        if (area.IsEmpty()) area = stock->GetLocationName();
        return stock;
    }
    return nullptr;
}

// Product and extension are joined into one search key. A hit in area A1 at bank 3, bay 12, level
// 2 gives "A1-03-12-02"; numbers above 99 simply take more digits. Without a hit the location is
// left untouched.
bool CGLStockPalletManager::SearchProductLocation(CString productId, CString extension, int count,
                                                  CString& location) {
    CObList devices;
    CollectDevices(devices);
    for (CObject* o : devices) {
        auto* stock = DynamicDownCast<CGLStock>(o);
        int bank = 0, bay = 0, level = 0;
        if (!stock || !stock->FindCellHolding(productId + extension, count, &bank, &bay, &level)) continue;
        location = FormatString("%s-%02d-%02d-%02d", StockArea(stock).c_str(), bank, bay, level);
        return true;
    }
    return false;
}

// Rows are appended, so text already in the buffer is kept. A stock returns its lines in a list,
// while cranes and track systems write into the text themselves; a device of any other type adds
// nothing.
void CGLStockPalletManager::WriteLocationMaster(CString& text, int format) {
    CObList devices;
    CollectDevices(devices);
    for (CObject* o : devices) {
        if (auto* stock = DynamicDownCast<CGLStock>(o)) {
            CStringList lines;
            stock->ListRacks(GetName(), lines, format);
            for (const CString& line : lines) text += line;
        } else if (auto* crane = DynamicDownCast<CGLCrane>(o)) {
            crane->WriteLocationMasterLines(GetName(), text, format);
        } else if (auto* system = DynamicDownCast<CGLLinearTrackSystem>(o)) {
            system->WriteLocationMasterLines(GetName(), text, format);
        }
    }
}
