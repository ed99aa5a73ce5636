/*
 * Stamps loads bound for a chute sorter with a branch code and a sort code and passes them
 * straight on, holding none itself. ReadDataFile fills three tables per order ID: where a barcode
 * goes, which barcodes a chute group still waits for, and how many products a barcode needs.
 * AcceptLoad looks up the first and works down the other two, so an order has to be read before
 * its loads arrive, and Reset empties all three. The chute table is separate: the look-ups by sort
 * code use it, and it is saved with the element while the order tables are not.
 */
#include "devices/conveyors/sorters/GLShooter.h"

#include <GL/gl.h>

#include <cstdint>
#include <cstdlib>

#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ElementDrawHelpers.h"
#include "core/LinkInfo.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "core/doc/DeviceCommandRegistry.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/decision/GLDecisionPointConveyer3.h"
#include "fw/Archive.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"
#include "gfx/BoxPrimitives.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "wms/OrderData.h"
#include "wms/OrderFileDB.h"
#include "wms/OrderInfo.h"
#include "wms/OrderSection.h"

// Serialize does not look at this schema number. It tells record layouts apart by kRecordVersion,
// which it writes into the record itself.
KX_IMPLEMENT_SERIAL(CGLShooter, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {
constexpr UINT kMsgSecondChute = 506;
// AddSortEntry formats this text with exactly one string, the barcode, so a changed text must keep
// a single %s.
const StringTableEntry kShooterStrings[] = {{kMsgSecondChute, nullptr, "条码 %s 不能分配第二个滑槽和站点。"}};
const StringTableRegistrar kRegisterShooterStrings(kShooterStrings, sizeof(kShooterStrings) / sizeof(kShooterStrings[0]));

// Stands for both destination and option when a barcode has no entry. As a number it lies above
// 29, so MakeBranchCode turns it into "0".
const char* const kNoChute = "9999";
constexpr int kShooterPopup = 169;

// Commands 33764 and 33765 on the selected chute controller.
const DocumentDeviceCommand kNumberStations(33764, "自动设置站点号码", [](CKorvexDoc& doc) {
    if (auto* shooter = DynamicDownCast<CGLShooter>(doc.GetCurrentElement())) shooter->NumberChuteStations();
});
const DocumentDeviceCommand kUnlinkStations(33765, "取消与滑梯型传送带的连接", [](CKorvexDoc& doc) {
    if (auto* shooter = DynamicDownCast<CGLShooter>(doc.GetCurrentElement())) shooter->DisconnectChuteStations();
});
constexpr int kBranchByCode = 3;
}  // namespace

CGLShooter::CGLShooter() { CGLShooter::Init(); }

// The containers hold bare pointers to objects the controller owns, so each one is emptied by
// deleting its contents.
CGLShooter::~CGLShooter() {
    ClearOrderTables();
    DeleteChutes(m_listChutes);
    DeleteChutes(m_listReserveChutes);
    while (!m_listSpare.IsEmpty()) delete m_listSpare.RemoveHead();
}

void CGLShooter::DeleteChutes(CListT<CHomeNoInfo*>& list) {
    while (!list.IsEmpty()) delete list.RemoveHead();
}

// Numbers are two-digit text, "01" to "39", and FindChute compares text, so "1" does not find
// chute "01". The old entries are deleted first, which lets Init and Reset call this repeatedly.
void CGLShooter::BuildChuteTable() {
    DeleteChutes(m_listChutes);
    for (int i = 1; i <= kChuteCount; ++i) m_listChutes.AddTail(new CHomeNoInfo(FormatString("%02d", i)));
}

int CGLShooter::Init() {
    SetDimensions(0.3f, 0.3f, 0.2f);
    SetColor1(0.6f, 0.6f, 0.1f);
    m_nVersion = kRecordVersion;
    BuildChuteTable();
    m_strBatchFile = "SHOOTER.BAT";
    m_strHostAddress = "127.0.0.1";
    m_nSiwakeCodeMode = 0;
    // Runs after the fixed size and colour are set, so that these cannot overwrite what the
    // defaults bring in. Holding Ctrl while the element is created skips the step and keeps the
    // fixed values.
    if (!GetUiHost().IsCtrlHeld()) CGLShooter::SyncDefaultParameters(0);
    return 1;
}

void CGLShooter::SyncDefaultParameters(int write) {
    // Both callbacks name the same section and the same element; they differ only in the flag of
    // the ProfileTarget.
    SyncDefaultSection(
        write,
        [this](const CString& path) { SyncSizeAndColourDefaults(this, ProfileTarget{kDefaultsSection, path, true}, false); },
        [this](const CString& path) { SyncSizeAndColourDefaults(this, ProfileTarget{kDefaultsSection, path, false}, false); });
}

// After a reset, barcodes resolve to "9999" until ReadDataFile runs again, and the chute
// assignments are gone although a running batch stays active.
BOOL CGLShooter::Reset() {
    CGLElement::Reset();
    ClearOrderTables();
    DeleteChutes(m_listReserveChutes);
    while (!m_listSpare.IsEmpty()) delete m_listSpare.RemoveHead();
    BuildChuteTable();
    return 1;
}

// ---- Record -------------------------------------------------------------------------------------

void CGLShooter::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) {
        // The loading branch must read the fields in exactly this order. A new field needs a
        // higher kRecordVersion and a version test on loading, or older records would be read out
        // of step.
        ar << int32_t(kRecordVersion) << int32_t(m_bBatchActive) << m_tBatchStart << m_strArea << m_strBatchNo
           << m_strEmployee << int32_t(m_nCaptionFlag) << int32_t(m_nSiwakeCodeMode);
        SerializeOwnedObList(ar, m_listReserveChutes);
        ar << m_strBatchFile << m_strHostAddress;
        SerializeObList(ar, m_listSpare);
        SerializeOwnedObList(ar, m_listChutes);
        return;
    }
    int32_t version = 0, value = 0;
    ar >> version >> value >> m_tBatchStart >> m_strArea >> m_strBatchNo >> m_strEmployee;
    m_bBatchActive = value;
    if (version > 1) {
        ar >> value;
        m_nCaptionFlag = value;
    }
    if (version > 2) {
        ar >> value;
        m_nSiwakeCodeMode = value;
    }
    if (version > 3) {
        DeleteChutes(m_listReserveChutes);
        SerializeOwnedObList(ar, m_listReserveChutes);
    }
    // Records up to version 5 lack these two names, so the values set by Init stay.
    if (version > 5) ar >> m_strBatchFile >> m_strHostAddress;
    while (!m_listSpare.IsEmpty()) delete m_listSpare.RemoveHead();
    SerializeObList(ar, m_listSpare);
    // A record that holds chute entries replaces the table built at creation, so that look-ups
    // find the stored assignments.
    CListT<CHomeNoInfo*> chutes;
    SerializeOwnedObList(ar, chutes);
    // An empty stored list leaves the 39 entries from Init in place. Otherwise the pointers move
    // out of the local list one by one, so each entry ends up with a single owner.
    if (!chutes.IsEmpty()) {
        DeleteChutes(m_listChutes);
        while (!chutes.IsEmpty()) m_listChutes.AddTail(chutes.RemoveHead());
    }
    // Only a record still at 1 x 1 x 1 gets the smaller size: 1 x 1 x 2 is kept as it is. The
    // colour is tested in the same way, on its own.
    if (version < 5) {
        if (m_fLength == 1.0f && m_fWidth == 1.0f && m_fHeight == 1.0f) SetDimensions(0.3f, 0.3f, 0.2f);
        if (m_fColor1R == 1.0f && m_fColor1G == 1.0f && m_fColor1B == 0.0f) SetColor1(0.6f, 0.6f, 0.1f);
    }
}

// ---- Parameters, sheet and drawing --------------------------------------------------------------

void CGLShooter::BuildParameterList(CPtrList* list) {
    // The base class has to add its parameters first, because the next two calls take some of them
    // out again.
    CGLElement::BuildParameterList(list);
    RemoveColor2Parameters(list);
    RemoveColor3Parameters(list);
    AddStringParameter(list, "BarCode", &CGLElement::GetBarcode, &CGLElement::SetBarcode);
    AddStringParameter(list, "DestinationElementName", &CGLElement::GetDestination, &CGLShooter::SetDestinationName);
    AddIntParameter(list, "GetSiwakeCode", &CGLShooter::GetSiwakeCodeMode, &CGLShooter::SetSiwakeCodeMode);
}

void CGLShooter::BuildGroupedParameterList(CPtrList* list) {
    AddCommonParameters(list);
    for (const char* group : {"Speed", "BarCode", "Color2", "Color3", "Form"}) RemoveParameter(list, group);
}

int CGLShooter::EditProperties() {
    return OpenElementSheet(this, "Sorter", "Sorter", [this](CParameterSheetBuilder& b) {
        b.ShowSwitch();
        b.SetDimension1(11448, "IDS_LENGTH", &m_fLength, 1, 0);
        b.SetDimension2(11449, "IDS_HEIGHT", &m_fHeight, 1, 0);
        b.SetDimension3(11450, "IDS_WIDTH", &m_fWidth, 1, 0);
        b.SetColor1(11540, "IDS_MAIN_COLOR");
        b.SetFormCheck1(11465, "IDS_VISIBLE", &m_bVisible);
    });
}

void CGLShooter::Draw(DrawingView* view, int showAll, int solid) {
    if (PushPlacementAndDrawPrologue(this, view, showAll, solid)) {
        // The element number becomes the OpenGL selection name of both boxes.
        glLoadName(GLuint(GetElementNumber()));
        SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
        ApplySelectionColor();
        DrawFloorBox(0.4f * m_fLength, m_fHeight, 0.4f * m_fWidth, solid);
        // Raises the second, flatter box over the narrower first one. At the initial size of 0.3 x
        // 0.3 x 0.2 the first has a 0.12 x 0.12 footprint, and the second is 0.04 high and lifted
        // by 0.08.
        glTranslatef(0.0f, 0.4f * m_fHeight, 0.0f);
        DrawFloorBox(m_fLength, 0.2f * m_fHeight, m_fWidth, solid);
    }
    // Stands outside the test because the matrix pushed by the prologue has to come off even when
    // nothing is drawn.
    glPopMatrix();
}

void CGLShooter::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) { ShowElementContextMenu(kShooterPopup); }

// The controller has no room of its own, so it passes the question on with itself as sender.
// Without a next device the answer is 0, in line with AcceptLoad, which then refuses the load.
float CGLShooter::GetEntrySpace(CGLElement* /*sender*/, CGLElement* load) {
    return m_pNextDevice ? m_pNextDevice->GetEntrySpace(this, load) : 0.0f;
}

// ---- Chute table --------------------------------------------------------------------------------

CHomeNoInfo* CGLShooter::FindChute(const CString& homeNo) {
    for (CHomeNoInfo* chute : m_listChutes)
        if (chute->m_strHomeNo == homeNo) return chute;
    return nullptr;
}

// The search ends at the first chute holding the code, even an inactive one. If "05" is inactive
// and "07" is active and both hold it, the result is empty, not "07".
CString CGLShooter::GetActiveChuteNo(const CString& code) {
    if (!m_bBatchActive) return "99";
    for (CHomeNoInfo* chute : m_listChutes)
        if (chute->FindSlot(code)) return chute->m_bActive ? chute->m_strHomeNo : CString();
    return "99";
}

// Unlike the two look-ups in the main chute table, this one does not depend on a running batch.
CString CGLShooter::GetReserveChuteNo(const CString& code) {
    if (code.IsEmpty()) return "00";
    for (CHomeNoInfo* chute : m_listReserveChutes)
        if (chute->FindSlot(code)) return chute->m_strHomeNo;
    return "00";
}

CString CGLShooter::GetChuteNo(const CString& code) {
    if (!m_bBatchActive) return "99";
    for (CHomeNoInfo* chute : m_listChutes)
        if (chute->FindSlot(code)) return chute->m_strHomeNo;
    return "99";
}

// ---- Chute stations -----------------------------------------------------------------------------

void CGLShooter::NumberChuteStations() {
    int counter = 0;
    for (CObject* o : m_lstControlLinks1) {
        auto* link = static_cast<CLinkInfo*>(o);
        if (link->m_strConnectionName != "ControlConnect1") continue;
        // The three-way type is tested first, so that it gets its second number even if it would
        // also pass the plain test.
        if (auto* three = DynamicDownCast<CGLDecisionPointConveyer3>(link->m_pElement)) {
            three->SetBranchCondition(kBranchByCode);
            three->SetStationNumber(counter);
            ++counter;
            three->SetStationNumber2(counter);
        } else if (auto* point = DynamicDownCast<CGLDecisionPointConveyer>(link->m_pElement)) {
            point->SetBranchCondition(kBranchByCode);
            point->SetStationNumber(counter);
        }
        // Counts for each "ControlConnect1" link, so a linked element that is neither kind of
        // decision point still uses up a number.
        ++counter;
    }
}

void CGLShooter::DisconnectChuteStations() {
    for (CObject* o : m_lstControlLinks1) {
        auto* link = static_cast<CLinkInfo*>(o);
        if (link->m_strConnectionName != "ControlConnect1" || !link->m_pElement) continue;
        link->m_pElement->RemoveControlLink1(this);
        link->m_pElement->RemoveControlLink2(this);
    }
    // The controller's own links go last, since removing them inside the loop would change the
    // list being walked. This also drops links without an element, which the loop skips.
    RemoveControlLinks1("ControlConnect1");
}

// ---- Order tables -------------------------------------------------------------------------------

CGLShooter::OrderTables* CGLShooter::FindTables(const CString& id) {
    OrderTables* tables = nullptr;
    return m_mapOrders.Lookup(id.c_str(), tables) ? tables : nullptr;
}

CGLShooter::OrderTables& CGLShooter::TablesOf(const CString& id) {
    if (OrderTables* tables = FindTables(id)) return *tables;
    auto* tables = new OrderTables;
    m_mapOrders.SetAt(id.c_str(), tables);
    return *tables;
}

void CGLShooter::ClearOrderTables() {
    CString id;
    OrderTables* tables = nullptr;
    for (POSITION pos = m_mapOrders.GetStartPosition(); pos;) {
        m_mapOrders.GetNextAssoc(pos, id, tables);
        // GetNextAssoc has already moved the position on, so the tables can be deleted here. The
        // map holds dead pointers until RemoveAll.
        delete tables;
    }
    m_mapOrders.RemoveAll();
}

int CGLShooter::ReadDataFile(CString orderName) {
    COrderFileDB* orders = m_pDocument ? m_pDocument->GetOrderFileDB() : nullptr;
    COrderInfo* info = orders ? orders->FindOrderInfo(orderName) : nullptr;
    // The result is -1 here and at the end alike, so a caller cannot tell from it whether anything
    // was read.
    if (!info) return -1;
    // The tables are filed under the order's ID, not the name passed in, because AcceptLoad looks
    // them up by the load's sequence ID.
    const CString id = info->GetID();
    for (int i = 0; i < COrderInfo::kSectionListCount; ++i)
        for (CObject* o : info->GetSectionList(i)) {
            auto* section = DynamicDownCast<COrderSection>(o);
            if (!section) continue;
            for (const CString& table : section->GetListIDs()) {
                const bool sorter = table == "SORTER_TABLE", products = table == "PRODUCT_TABLE";
                CObList* rows = (sorter || products) ? section->GetOrderLines(table) : nullptr;
                if (!rows) continue;
                for (CObject* r : *rows) {
                    auto* row = DynamicDownCast<COrderData>(r);
                    if (!row) continue;
                    if (sorter) {
                        AddSortEntry(id, row->GetBarCode(), row->GetDestination(), row->GetOption());
                        AddChuteMember(id, row->GetDestination(), row->GetOption(), row->GetBarCode());
                    } else {
                        AddProductQuantity(id, row->GetBarCode(), row->GetProductID(), row->GetQuantity());
                    }
                }
            }
        }
    return -1;
}

void CGLShooter::AddSortEntry(const CString& id, const CString& barcode, const CString& destination,
                              const CString& option) {
    auto& entries = TablesOf(id).sortEntries;
    auto found = entries.find(barcode.str());
    if (found == entries.end()) {
        entries[barcode.str()] = {destination, option};
    } else if (found->second.first != destination || found->second.second != option) {
        UiMessageBox(FormatString(LoadUiString(kMsgSecondChute).c_str(), barcode.c_str()).c_str());
    }
}

void CGLShooter::AddChuteMember(const CString& id, const CString& destination, const CString& option,
                                const CString& barcode) {
    std::vector<CString>& members = TablesOf(id).chuteMembers[destination.str()][option.str()];
    for (const CString& b : members)
        if (b == barcode) return;
    members.push_back(barcode);
}

void CGLShooter::AddProductQuantity(const CString& id, const CString& barcode, const CString& product, int quantity) {
    // Rows for the same barcode and product add up: quantities 3 and 2 require 5.
    TablesOf(id).productCounts[barcode.str()][product.str()].required += unsigned(quantity);
}

void CGLShooter::FindSortEntry(const CString& id, const CString& barcode, CString& destination, CString& option) {
    // Set before the search, because lookIn leaves both outputs untouched when it finds nothing.
    destination = option = kNoChute;
    auto lookIn = [&](OrderTables* tables) {
        auto found = tables->sortEntries.find(barcode.str());
        if (found == tables->sortEntries.end()) return false;
        destination = found->second.first;
        option = found->second.second;
        return true;
    };
    // A given ID confines the search to that order, with no fallback to the others. Without an ID
    // the first order listing the barcode decides.
    if (!id.IsEmpty()) {
        if (OrderTables* tables = FindTables(id)) lookIn(tables);
        return;
    }
    CString key;
    OrderTables* tables = nullptr;
    for (POSITION pos = m_mapOrders.GetStartPosition(); pos;) {
        m_mapOrders.GetNextAssoc(pos, key, tables);
        if (lookIn(tables)) return;
    }
}

// Counts stay in the tables from load to load. If a barcode needs 2 of A and 1 of B, a load with 2
// of A gives false, and a later one with 1 of B gives true. Products not listed for the barcode
// are ignored, and a barcode without product rows gives false.
bool CGLShooter::CountLoadProducts(const CString& id, const CString& barcode, CGLElement* load) {
    OrderTables* tables = FindTables(id);
    if (!tables || !load) return false;
    auto listed = tables->productCounts.find(barcode.str());
    if (listed == tables->productCounts.end()) return false;
    std::map<std::string, ProductCount>& products = listed->second;
    CMapStringToPtr onLoad;
    load->ForEachChildList(&onLoad, nullptr, 1);
    CString code;
    void* unused = nullptr;
    for (POSITION pos = onLoad.GetStartPosition(); pos;) {
        onLoad.GetNextAssoc(pos, code, unused);
        auto product = products.find(code.str());
        if (product == products.end()) continue;
        product->second.counted += unsigned(load->SumChildProducts(code, CString()));
        // The check over all products is worth making only once this one has reached its quantity.
        if (product->second.counted < product->second.required) continue;
        bool all = true;
        for (const auto& [name, count] : products) all = all && count.counted >= count.required;
        if (all) return true;
    }
    return false;
}

bool CGLShooter::RemoveChuteMember(const CString& id, const CString& destination, const CString& option,
                                   const CString& barcode) {
    OrderTables* tables = FindTables(id);
    if (!tables) return false;
    auto chute = tables->chuteMembers.find(destination.str());
    if (chute == tables->chuteMembers.end()) return false;
    auto group = chute->second.find(option.str());
    if (group == chute->second.end()) return false;
    std::vector<CString>& members = group->second;
    // Erasing invalidates the iterator, so the loop must stop right after it.
    for (auto it = members.begin(); it != members.end(); ++it)
        if (*it == barcode) {
            members.erase(it);
            break;
        }
    if (!members.empty()) return false;
    // Dropping the empty group makes the result true just once. With A and B outstanding, removing
    // A gives false and B gives true; another call then finds no group and gives false.
    chute->second.erase(group);
    return true;
}

CString CGLShooter::MakeBranchCode(const CString& destination) {
    // Destination "3" gives "001", with the 1 at index 2 counted from 0, just as
    // NumberChuteStations counts from 0. Text that is not a number yields 0 from atoi and so the
    // code "0".
    const int n = std::atoi(destination.c_str());
    if (n < 1 || n > 29) return "0";
    return CString('0', n - 1) + "1";
}

BOOL CGLShooter::AcceptLoad(CGLElement* load) {
    if (!m_pNextDevice || !load) return 0;
    const CString id = load->GetSequenceId(), barcode = load->GetBarcode();
    CString destination, option;
    FindSortEntry(id, barcode, destination, option);
    // The order of the two calls matters: the barcode leaves its chute group only when its
    // products are complete. Until then it stays outstanding and keeps the group from being
    // reported as finished.
    if (CountLoadProducts(id, barcode, load) && RemoveChuteMember(id, destination, option, barcode))
        load->SetPickState(1);
    // Both codes have to be on the load before the next device gets it. A barcode without an entry
    // travels with branch code "0" and sort code "9999" instead of being refused.
    load->SetBoxFlagText(MakeBranchCode(destination));
    load->SetShiwakeCode(option);
    return m_pNextDevice->AcceptLoad(load);
}
