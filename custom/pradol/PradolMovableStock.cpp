/*
 * Runs a stock whose rack units slide sideways to open an aisle at the bank a worker needs.
 * BuildWorkCommands turns a worker's ASK request into a list of commands; the ASK_OPENBANK among
 * them comes back to it later and queues a MOVE in m_RequestList. UpdateStep takes the queue one
 * opening at a time, slides the units with MoveStep, then holds the stock locked until its client
 * sends ASK_END. Loads stand in the units, while m_pLocationArray keeps one cell map for the whole
 * stock with banks numbered across the units, so the two must change together. The location mapper
 * has to exist before the units are laid out, because they borrow it.
 */
#include "custom/pradol/PradolMovableStock.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/CollectionRoutines.h"
#include "core/ElementDrawHelpers.h"
#include "core/ElementRoutines.h"
#include "core/Message.h"
#include "core/ParameterList.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "custom/pradol/PradolMan.h"
#include "custom/pradol/PradolMovableStockMapper.h"
#include "custom/pradol/PradolMultiPallet.h"
#include "custom/pradol/PradolPallet.h"
#include "custom/pradol/PradolProductMaster.h"
#include "custom/pradol/PradolTextFile.h"
#include "fw/Archive.h"
#include "fw/ui/UiHost.h"
#include "gfx/DrawingView.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

KX_IMPLEMENT_SERIAL(CPradolMovableStock, CPradolStock, VERSIONABLE_SCHEMA | 1)

namespace {

// Step time that has to add up in m_fPeriodElapsed before UpdateStep lets the units clear out
// empty pallets.
constexpr float kUpdatePeriod = 5.0f;
constexpr int kStateLogLevel = 3;
constexpr int kLengthUnit = 1, kSpeedUnit = 2;
// The nearest a unit stops to its target, and a move shorter than this costs half a separation.
constexpr float kArrived = 0.0001f;
// The aisle's middle: the access point's limit beyond half the lane.
constexpr float kLaneMiddle = 1.0e6f;

// The customer's fixed data files.
const char* const kDefaultMasterFile = "D:\\Pradol\\1022\\製品マスタ.txt";
const char* const kDefaultLocationFile = "D:\\Pradol\\1022\\LevelTest平置きロSimple.txt";
const char* const kDefaultStockFile = "D:\\Pradol\\1022\\ストック在庫_PRADOL_STOCK_00105.txt";

// The box count of a customer pallet, or 0.
int BoxCount(CGLElement* load) {
    // A null load and a load of another class both count as 0, so callers may pass the result of a
    // failed search straight in.
    auto* pallet = DynamicDownCast<CPradolPallet>(load);
    return pallet ? pallet->GetCount() : 0;
}

}  // namespace

// ---- Life cycle -------------------------------------------------------------------------------

CPradolMovableStock::CPradolMovableStock() {
    // The order counts: Init sets the rack numbers, the mapper is made from them, and the units
    // then borrow the mapper.
    CPradolMovableStock::Init();
    CPradolMovableStock::UpdateLocationMapper();
    CPradolMovableStock::BuildRackUnits(1);
}

// The units go before the mapper they borrow; the requests with them.
CPradolMovableStock::~CPradolMovableStock() {
    DeleteListObjects(m_RequestList);
    m_pClient = nullptr;
    DeleteRackUnits();
}

int CPradolMovableStock::Init() {
    CPradolStock::Init();
    m_bDoubleRack = 1;
    m_nUnitCount = 1;
    // Two racks with m_bDoubleRack set make one back-to-back unit, which agrees with the unit
    // count of 1 above.
    m_fRackCount = 2.0f;
    SetColor1(0.5f, 0.5f, 1.0f);
    m_nStockForm = kFormStock;
    m_nVersion = kMovableVersion;
    m_nLastBank = 0;
    m_pClient = nullptr;
    m_bMoveDone = 0;
    m_dLockTime = 0.0;
    m_nMoveState = kInitialized;
    m_fPeriodElapsed = 0.0f;
    return 0;
}

// Makes the mapper and the units once more, so that they carry the name, number, document and
// sizes the stock has by now and not those it had in the constructor.
void CPradolMovableStock::AfterCreate() {
    UpdateLocationMapper();
    BuildRackUnits(1);
}

void CPradolMovableStock::OnModelLoaded() {
    CPradolStock::OnModelLoaded();
    // The units hold their own document pointer. It is brought into line with the stock's here,
    // and only where it differs.
    ForEachUnit([this](CPradolStock* unit) {
        if (unit->GetDocument() != m_pDocument) unit->SetDocument(m_pDocument);
    });
}

void CPradolMovableStock::SelectHeldObjects() {
    if (!m_pDocument) return;
    ForEachUnit([](CPradolStock* unit) { unit->SelectHeldObjects(); });
    // The elements in m_lstChildren2 belong to no unit, so they are selected here one by one, each
    // followed by what it holds itself.
    for (CObject* o : m_lstChildren2) {
        m_pDocument->SelectElement(static_cast<CGLElement*>(o));
        static_cast<CGLElement*>(o)->SelectHeldObjects();
    }
}

CGLElement* CPradolMovableStock::CreateInstance() {
    // Nothing is created: the user sees a message and the caller has to cope with null.
    UiMessageBox("CPradolMovableStock::Create() not implemented!");
    return nullptr;
}

// The target is left untouched; the message is the only effect.
void CPradolMovableStock::Copy(CGLElement* /*target*/) { UiMessageBox("CPradolMovableStock::Copy() not implemented!"); }

// ---- Units ------------------------------------------------------------------------------------------

template <class F>
void CPradolMovableStock::ForEachUnit(F&& f) {
    // Children that are not a CPradolStock are passed over. The callback runs while the list is
    // being walked, so it must not add or remove children.
    for (CObject* o : m_lstChildren)
        if (auto* unit = dynamic_cast<CPradolStock*>(o)) f(unit);
}

// The index counts every child in the list. Null comes back past the end, and also when the child
// there is not a CPradolStock.
CPradolStock* CPradolMovableStock::GetUnit(int index) {
    POSITION pos = m_lstChildren.FindIndex(index);
    return pos ? dynamic_cast<CPradolStock*>(m_lstChildren.GetAt(pos)) : nullptr;
}

void CPradolMovableStock::UpdateLocationMapper() {
    // Inside another movable stock this one makes no mapper of its own but borrows the parent's,
    // so it depends on the parent's staying alive.
    if (auto* movable = dynamic_cast<CPradolMovableStock*>(GetParent())) {
        CPradolStock::UpdateLocationMapper();
        m_pMovableMapper = movable->GetMovableMapper();
        return;
    }
    auto mapper = std::make_unique<CPradolMovableStockMapper>(this);
    mapper->SetWallFlags(m_bWall1, m_bWall2);
    // The plain pointer has to be taken before the move, which empties the unique_ptr.
    // SetOwnMapper receives the ownership; m_pMovableMapper only gives access to the movable
    // stock's extra calls.
    m_pMovableMapper = mapper.get();
    SetOwnMapper(std::move(mapper));
    // The units use the new mapper; the one they borrowed is gone.
    ForEachUnit([](CPradolStock* unit) { unit->UpdateLocationMapper(); });
}

void CPradolMovableStock::DeleteRackUnits() {
    // The units go to a local list and m_lstChildren is emptied before the first delete, so that
    // nothing reached from a unit's destructor finds a half-deleted unit among the children.
    CObList units{10};
    units.AddTail(m_lstChildren);
    m_lstChildren.RemoveAll();
    for (CObject* o : units) {
        auto* unit = static_cast<CGLElement*>(o);
        // Gone with the stock: it tells nobody of its leaving.
        unit->SetParent(nullptr);
        delete unit;
    }
}

// Drops the queued openings, since they were planned for the old layout, and sets the units side
// by side again. With rebuild 0 the existing units and their loads stay; otherwise the units are
// deleted and made anew.
void CPradolMovableStock::BuildRackUnits(int rebuild) {
    ClearRequests();
    LayOutUnits(rebuild, false);
    m_nMoveState = kInitialized;
}

// Passes the stock's settings on to the units. With keepPlaces they stay where they stand, which a
// loaded record needs for units caught in the middle of a move; without it they are packed from x
// = 0 upwards.
void CPradolMovableStock::LayOutUnits(int rebuild, bool keepPlaces) {
    const int racks = GetRackTotal();
    // In pairs an odd rack gets a unit to itself: 5 racks give 5 / 2 + 5 % 2 = 3 units, holding 2,
    // 2 and 1 racks.
    m_nUnitCount = m_bDoubleRack ? racks / 2 + racks % 2 : racks;
    if (rebuild) {
        DeleteRackUnits();
        for (int i = 0; i < m_nUnitCount; ++i)
            m_lstChildren.AddTail(
                new CPradolStock(0.0f, 0.0f, 0.0f, GetName(), GetElementNumber(), m_pDocument, this));
    }
    float x = 0.0f;
    int index = 0;
    const int count = m_lstChildren.GetCount();
    ForEachUnit([&](CPradolStock* unit) {
        // Only the last unit of an odd total can be the single one. The test goes by the number of
        // children really present, which after loading comes from the record.
        const bool lastOfOdd = index + 1 == count && racks % 2 != 0;
        ++index;
        if (unit->GetParent() != this) unit->SetParent(this);
        if (m_pDocument && unit->GetDocument() != m_pDocument) unit->SetDocument(m_pDocument);
        if (!keepPlaces) unit->SetPosition(x, 0.0f, 0.0f);
        unit->SetColor1(GetColor1Red(), GetColor1Green(), GetColor1Blue());
        unit->SetStockCount(m_bDoubleRack && !lastOfOdd ? 2.0f : 1.0f);
        unit->SetCellLength(m_fCellLength);
        unit->SetCellHeight(m_fCellHeight);
        unit->SetCellWidth(m_fCellWidth);
        unit->SetBarDiameter(m_fBarDiameter);
        unit->SetFirstLevelHeight(m_fFirstLevelHeight);
        unit->SetSpanCount(m_nSpanCount);
        unit->SetSpanCellCount(m_nSpanCellCount);
        unit->SetLevelCount(m_nLevelCount);
        unit->SetBayCount(m_nBayCount);
        unit->SetFirstLevelOnly(m_bFirstLevelOnly);
        // Separation and walls belong to the stock as a whole: the aisle comes from where the
        // units stand, and Draw adds the wall. A unit with its own would count them twice.
        unit->SetRackSeparation(0.0f);
        unit->SetRackBackSeparation(0.0f);
        unit->SetWall1(0);
        unit->SetWall2(0);
        unit->EnableAvoidCollision();
        unit->UpdateLocationMapper();
        // The next unit starts where this one ends. With cells 1.2 wide and units of 2, 2 and 1
        // racks, the units stand at 0, 2.4 and 4.8.
        x += unit->GetStockCount() * m_fCellWidth;
    });
}

// Turns a bank number of the whole stock into a unit and a bank within it. For units of 2, 2 and 1
// racks, bank 3 passes the first unit with before = 2 and becomes local bank 1 of the second.
// Banks below 1 or above the total give null and leave localBank unset.
CPradolStock* CPradolMovableStock::FindUnitOfBankLocal(int bank, int* localBank) {
    int before = 0;
    for (CObject* o : m_lstChildren) {
        auto* unit = dynamic_cast<CPradolStock*>(o);
        if (!unit) continue;
        const int count = int(unit->GetStockCount());
        if (bank <= before + count) {
            if (bank <= before) return nullptr;  // banks start at 1
            *localBank = bank - before;
            return unit;
        }
        before += count;
    }
    return nullptr;
}

CPradolStock* CPradolMovableStock::FindUnitOfBank(int bank, int* offset) {
    int local = 0;
    CPradolStock* unit = FindUnitOfBankLocal(bank, &local);
    // The offset is the number of banks before the unit, so a local bank plus the offset gives the
    // stock's bank again. It is not written when no unit has the bank.
    if (unit) *offset = bank - local;
    return unit;
}

// Counts the racks before the unit, so the first unit gives 0 and not 1. A unit that is not in the
// list also gives 0.
int CPradolMovableStock::GetUnitFirstBank(CPradolStock* unit) {
    int before = 0;
    for (CObject* o : m_lstChildren) {
        if (o == unit) return before;
        if (auto* u = dynamic_cast<CPradolStock*>(o)) before += int(u->GetStockCount());
    }
    return 0;
}

float CPradolMovableStock::GetTotalWidth() {
    const int racks = GetRackTotal();
    // The separation is added once, because the units share a single aisle: 5 racks of 1.2 and a
    // separation of 3 need 9.
    return float(racks) * m_fCellWidth + m_fRackSeparation;
}

// ---- Record -------------------------------------------------------------------------------------------

void CPradolMovableStock::Serialize(CArchive& ar) {
    // Reading must take the values in exactly the order in which they are written here. The move
    // state is not among them and is worked out again after loading.
    if (ar.IsStoring()) {
        CPradolStock::Serialize(ar);
        SerializeObList(ar, m_RequestList, RUNTIME_CLASS(CMessage));
        m_nVersion = kMovableVersion;
        ar << int32_t(m_nVersion) << int32_t(m_bDoubleRack) << m_dLockTime << int32_t(m_nUnitCount)
           << int32_t(m_nStockForm);
        return;
    }
    // The units the record holds replace the ones the factory made.
    DeleteRackUnits();
    CPradolStock::Serialize(ar);
    DeleteListObjects(m_RequestList);
    SerializeOwnedObList(ar, m_RequestList, RUNTIME_CLASS(CMessage));
    int32_t version = 0, pair = 1, units = 1;
    ar >> version >> pair >> m_dLockTime >> units;
    m_nVersion = version;
    m_bDoubleRack = pair;
    m_nUnitCount = units;
    // Records below version 2 carry no form; for them the value already in the member stays.
    if (version >= 2) {
        int32_t form = 0;
        ar >> form;
        m_nStockForm = form;
    }
    m_nVersion = kMovableVersion;
    // The units take the stock's settings again where they stand; the queued openings and a move
    // on the way stay for the run to go on.
    UpdateLocationMapper();
    LayOutUnits(0, true);
    bool travelling = false;
    // A rest time other than 0 on a single unit is enough to go on as kMoving, and UpdateStep then
    // finishes the journey.
    ForEachUnit([&](CPradolStock* unit) { travelling = travelling || unit->GetMoveRestTime() != 0.0f; });
    m_nMoveState = travelling ? kMoving : kInitialized;
    // A load that came back without a parent gets the unit that lists it; parents already set are
    // kept.
    ForEachUnit([](CPradolStock* unit) {
        for (CObject* o : *unit->GetChildList())
            if (!static_cast<CGLElement*>(o)->GetParent()) static_cast<CGLElement*>(o)->SetParent(unit);
    });
    // Has to come last, as it reads the cells of the loads that the units hold.
    RebuildLocationArray();
}

// ---- Parameters and sheet ---------------------------------------------------------------------------

void CPradolMovableStock::BuildParameterList(CPtrList* list) {
    using S = CPradolMovableStock;
    // The stock's list (without colour 3: cell sizes, walls, counts, ids), then what only the
    // movable stock offers. Its other names (StockForm, RackSeperation, RackBarDiameter,
    // Rack1stLevelHeight, RackCount, 1stVisible, SpanCount, SpanCellCount, LevelCount) are in the
    // stock's list already, bound to the same values, and are not offered twice.
    CPradolStock::BuildParameterList(list);
    AddSpeedParameter(list, "Speed", &S::GetSpeed, &S::SetSpeed);
    AddIntParameter(list, "WallWork", &S::GetWallWork, &S::SetWallWork);
    AddIntParameter(list, "StatusWork", &S::GetStatusWork, &S::SetStatusWork);
    AddIntParameter(list, "PairWork", &S::GetPairWork, &S::SetPairWork);
    AddFloatParameter(list, "FloorIDWork", &S::GetFloorIdWork, &S::SetFloorIdWork);
    AddFloatParameter(list, "AreaIDWork", &S::GetAreaIdWork, &S::SetAreaIdWork);
    AddIntParameter(list, "LevelIDWork", &S::GetLevelIdWork, &S::SetLevelIdWork);
}

int CPradolMovableStock::EditProperties() {
    // A sheet that is already open is only brought to the front. Going on would replace its
    // pointer and overwrite the work values the user is editing.
    if (m_pPropertySheet) {
        m_pPropertySheet->Activate();
        return 1;
    }
    // The sheet writes rack count and sizes straight into the members, so the old values are noted
    // for ApplyProperties to see whether the units must be made anew.
    m_nOldDoubleRack = m_bDoubleRack;
    m_fOldRackCount = m_fRackCount;
    // Two flags become one choice: 0 for none, 1 and 2 for the walls. If both flags are set, wall
    // 1 is shown.
    m_nWallWork = m_bWall1 ? 1 : m_bWall2 ? 2 : 0;
    SetLoadingPosition(0);
    m_nStatusWork = 0;
    m_nPairWork = m_bDoubleRack ? 1 : 0;
    // Parameters 5 and 6 are bound to floats, so the whole-number ids are edited through float
    // copies and cut back to int on applying.
    m_fFloorIdWork = float(m_nFloorId);
    m_fAreaIdWork = float(m_nAreaId);
    m_nLevelIdWork = m_nLevelId;
    m_pPropertySheet = new CGeneralDialog("MovableStock Parameters");
    m_pSheetBuilder = new CParameterSheetBuilder(m_pPropertySheet, this);
    CParameterSheetBuilder& b = *m_pSheetBuilder;
    b.SetGeneralPage("MovableStock", "OK");
    b.ShowSwitch();
    b.SetSpeed1(0, "IDS_RACK_MOVE_SPEED", &m_fSpeed, kSpeedUnit);
    b.SetDimension(1, 11497, "IDS_CELL_LENGTH", &m_fCellLength, kLengthUnit, 0);
    b.SetDimension(2, 11498, "IDS_CELL_HEIGHT", &m_fCellHeight, kLengthUnit, 0);
    b.SetDimension(3, 11499, "IDS_CELL_WIDTH", &m_fCellWidth, kLengthUnit, 0);
    b.SetDimension(4, 11500, "IDS_RACK_SEPARATION", &m_fRackSeparation, kLengthUnit, 0);
    b.SetDimension(5, 11501, "IDS_COLUMN_DIAMETER", &m_fBarDiameter, kLengthUnit, 0);
    b.SetDimension(6, 11599, "IDS_RACK_1ST_LEVEL_HEIGHT", &m_fFirstLevelHeight, kLengthUnit, 0);
    b.SetDimension(7, 0, "IDS_RACK_COUNT1", &m_fRackCount, 0, 0);
    b.SetColor1(11519, "IDS_RACK");
    b.SetColor2(11719, "IDS_WALL_COLOR");
    b.SetForm1(&m_nStockForm);
    b.AddForm1Item1(0, "IDS_RACK2");
    b.AddForm1Item2(11713, "IDS_HIRAOKI");
    b.SetFormCheck1(0, "只显示1层", &m_bFirstLevelOnly);
    b.SetFormCheck2(11465, "IDS_VISIBLE", &m_bVisible);
    b.SetSelect1With3(&m_nWallWork, 11715, "IDS_WALL", 11716, "IDS_NONE ", 11717, "IDS_WALL1", 11718, "IDS_WALL2");
    b.SetSelect2(&m_nStatusWork, 0, "IDS_UN_LOADING_POSITION", 0, "IDS_INSIDE_INOUT", 0, "IDS_OUTSIDE_INOUT");
    b.SetSelect3(&m_nPairWork, 0, "IDS_RACK_TYPE", 0, "IDS_SINGLE", 0, "IDS_DOUBLE");
    b.SetParameter1(11604, "IDS_SPAN_COUNT", &m_nSpanCount);
    b.SetParameter2(11605, "IDS_SPAN_CELL_COUNT", &m_nSpanCellCount);
    b.SetParameter3(0, "IDS_LEVELCOUNT", &m_nLevelCount);
    b.SetParameter5(0, "IDS_FLOOR_ID", &m_fFloorIdWork, 0);
    b.SetParameter6(0, "IDS_AREA_ID", &m_fAreaIdWork, 0);
    b.SetParameter7Int(0, "IDS_LEVEL_ID", &m_nLevelIdWork);
    m_pPropertySheet->CreateModeless(nullptr);
    return 1;
}

// Carries the work values back to the real settings and rebuilds what depends on them. Mapper,
// units and location array follow in that order, since each is made from the one before.
int CPradolMovableStock::ApplyProperties() {
    Validate();
    RebuildLocationArray();
    m_bWall1 = m_bWall2 = 0;
    if (m_nWallWork == 1) m_bWall1 = 1;
    if (m_nWallWork == 2) m_bWall2 = 1;
    m_bDoubleRack = m_nPairWork == 1 ? 1 : 0;
    // Position 1 is possible only with single racks; with double racks the user's choice is
    // overruled and 0 is set.
    SetLoadingPosition(!m_bDoubleRack && m_nStatusWork == 1 ? 1 : 0);
    SetFloorId(int(m_fFloorIdWork));
    SetAreaId(int(m_fAreaIdWork));
    SetLevelId(m_nLevelIdWork);
    UpdateLocationMapper();
    // Units are made anew only when the pairing or the rack count has changed. For a new cell size
    // or wall the same units are laid out again and keep their loads.
    const bool changed = m_bDoubleRack != m_nOldDoubleRack || m_fRackCount != m_fOldRackCount;
    BuildRackUnits(changed ? 1 : 0);
    RebuildLocationArray();
    // The sheet may stay open, so the next apply has to compare with what was applied now.
    m_nOldDoubleRack = m_bDoubleRack;
    m_fOldRackCount = m_fRackCount;
    m_bModified = 1;
    WakeUp();
    return 1;
}

// ---- Layout and locations ------------------------------------------------------------------------

int CPradolMovableStock::Validate() {
    CPradolStock::Validate();
    // The move plans divide by the speed, so 0 or less is replaced by 1.
    if (GetSpeed() <= 0.0f) SetSpeed(1.0f);
    return 1;
}

// Makes the cell map from nothing and enters the loads found in the units. Reservations live only
// in the old map and are lost with it.
void CPradolMovableStock::RebuildLocationArray() {
    m_pLocationArray = std::make_unique<CSimpleRackLocationArray>(this, GetRackTotal(), m_nBayCount,
                                                                  m_nLevelCount, m_fCellLength);
    ForEachUnit([this](CPradolStock* unit) {
        for (CObject* o : *unit->GetChildList()) m_pLocationArray->StoreLoad(static_cast<CGLElement*>(o));
    });
}

// Chooses a cell for the product and returns 1 if there is one. In the stock form the cell is also
// reserved, so a caller that does not go on to place a load must release it, as
// FindNextBankOfWorker does. The Hiraoki form searches by product code and makes no reservation
// here.
int CPradolMovableStock::FindFreeLocation(CString code, int& bank, int& bay, int& level) {
    switch (m_nStockForm) {
        case kFormStock:
            if (!m_pLocationArray || !m_pLocationArray->FindFreeLocation(nullptr, bank, bay, level)) return 0;
            m_pLocationArray->ReserveLocation(bank, bay, level);
            return 1;
        case kFormHiraoki:
            return FindEmptyLocation(code, bank, bay, level, 0);
        default:
            return 0;
    }
}

// Finds a cell, notes it on the load and lets PlaceLoad do the rest. Pallets are placed by product
// code, other loads by the array's search starting from the cell they carry.
BOOL CPradolMovableStock::AcceptLoad(CGLElement* load) {
    if (!load || IsPowerOff()) return 0;
    int bank = load->GetBank(), bay = load->GetBay(), level = load->GetLevel();
    if (auto* pallet = DynamicDownCast<CPradolPallet>(load)) {
        if (!FindFreeLocation(pallet->GetProductCode(), bank, bay, level)) return 0;
    } else {
        if (!m_pLocationArray || !m_pLocationArray->FindFreeLocation(load, bank, bay, level)) return 0;
        m_pLocationArray->ReserveLocation(bank, bay, level);
    }
    load->SetBank(bank);
    load->SetBay(bay);
    load->SetLevel(level);
    PlaceLoad(load, bank, bay, level);
    CPradolStock* unit = GetUnitOfBank(bank);
    // PlaceLoad returns nothing, so success is read from the load: only a unit that took it has
    // become its parent.
    return unit && load->GetParent() == unit ? 1 : 0;
}

void CPradolMovableStock::PlaceLoad(CGLElement* load, int bank, int bay, int level) {
    if (!load) return;
    CPradolStock* unit = GetUnitOfBank(bank);
    // Gives up the reservation made by FindFreeLocation before anything else, so the cell is not
    // left blocked when no unit has the bank.
    if (m_pLocationArray) m_pLocationArray->ReleaseLocation(bank, bay, level);
    if (!unit) return;
    load->SetBankBayLevel(bank, bay, level);
    if (m_pLocationArray) m_pLocationArray->StoreLoad(load);
    load->SetPosition(0.0f, 0.0f, 0.0f);
    // Needs the parent the load is coming from, so it must run before the unit accepts the load
    // and becomes the parent itself.
    if (m_pLocationMapper) m_pLocationMapper->TurnIfOnHighSide(load->GetParent(), load);
    // A unit that refuses it leaves the load where it was: the cell is free again.
    if (!unit->AcceptLoad(load) && m_pLocationArray) m_pLocationArray->RemoveLoad(load);
    WakeUp();
}

int CPradolMovableStock::IndexOfUnit(CPradolStock* unit) {
    int i = 0;
    for (CObject* o : m_lstChildren) {
        if (o == unit) return i;
        ++i;
    }
    return -1;
}

CPradolStock* CPradolMovableStock::GetUnitOfBank(int bank) {
    int local = 0;
    return FindUnitOfBankLocal(bank, &local);
}

// Detaches the load and frees its cell, but only if this unit really held it. That lets
// RemoveReference call it for every unit without first looking for the right one.
void CPradolMovableStock::ForgetLoad(CPradolStock* unit, CGLElement* load) {
    if (!unit || !load) return;
    int removed = 0;
    unit->DetachLoad(load, &removed);
    if (removed && m_pLocationArray) m_pLocationArray->RemoveLoad(load);
}

// ---- Pallets --------------------------------------------------------------------------------------------

CGLElement* CPradolMovableStock::FindProductPallet(int preferFewest, CString code) {
    // Each unit offers its own best pallet and the best of these wins. Pallets without boxes do
    // not count. With offers of 4, 2 and 2, fewest gives the 2 of the earlier unit, since an equal
    // count does not replace the one found; most gives the 4.
    CGLElement* best = nullptr;
    ForEachUnit([&](CPradolStock* unit) {
        CGLElement* found = unit->FindProductPallet(preferFewest, code);
        const int n = BoxCount(found);
        if (!found || n <= 0) return;
        if (!best || (preferFewest ? n < BoxCount(best) : n > BoxCount(best))) best = found;
    });
    return best;
}

// Only looks and takes nothing out. A pallet with exactly the count wins; failing that, the one
// with the fewest boxes is returned if the units together hold enough, so it may hold less than
// asked for.
CGLElement* CPradolMovableStock::FindPallet(CString code, int count) {
    int total = 0;
    for (CObject* o : m_lstChildren) {
        auto* unit = dynamic_cast<CPradolStock*>(o);
        if (!unit) continue;
        if (CGLElement* exact = unit->FindPalletWithCount(code, count, &total)) return exact;
    }
    if (count > 0 && total < count) return nullptr;
    return FindProductPallet(1, code);
}

// Takes goods out of the stock and returns a pallet that belongs to no unit any more. There are
// three ways: a pallet with exactly the count, the fullest answer to a count of 0 or less being
// the one with the fewest boxes, or a new pallet filled from several.
CGLElement* CPradolMovableStock::TakePallet(CGLElement* worker, CString code, int count) {
    int total = 0;
    for (CObject* o : m_lstChildren) {
        auto* unit = dynamic_cast<CPradolStock*>(o);
        if (!unit) continue;
        if (CGLElement* exact = unit->FindPalletWithCount(code, count, &total)) {
            ForgetLoad(unit, exact);
            if (m_pLocationMapper) m_pLocationMapper->TurnIfOnLowSide(worker, exact);
            exact->SetParent(nullptr);
            return exact;
        }
    }
    if (count <= 0) {
        CGLElement* fewest = FindProductPallet(1, code);
        if (!fewest) return nullptr;
        ForgetLoad(dynamic_cast<CPradolStock*>(fewest->GetParent()), fewest);
        CGLElement::RemoveReference(fewest);
        fewest->SetParent(nullptr);
        return fewest;
    }
    // Checked before the new pallet is made, so a stock that holds too little is left unchanged.
    if (total < count) return nullptr;
    CPradolPallet* made = thePradolProductMaster.CreatePallet(m_pDocument, code);
    if (!made) return nullptr;
    int remaining = count;
    while (remaining > 0) {
        // The fewest boxes go first, which uses up opened pallets. For 6 from pallets of 3 and 5,
        // the first gives 3 and the second 3, leaving 2 on it. The search runs again each time
        // because an emptied pallet no longer counts.
        auto* source = DynamicDownCast<CPradolPallet>(FindProductPallet(1, code));
        const int moved = source ? source->TransferPieces(made, remaining) : 0;
        // Without progress the loop would never end. The error is logged and the pallet is
        // returned with what it has received so far.
        if (moved <= 0) {
            LogStockEvent(EVENT_LEVEL_ERROR, EVENT_FILE_OPEN, code + " Load Error. ");
            break;
        }
        remaining -= moved;
    }
    if (m_pLocationMapper) m_pLocationMapper->TurnIfOnLowSide(worker, made);
    return made;
}

int CPradolMovableStock::RemoveEmptyPallet(CString code) {
    int bank = 0, bay = 0, level = 0;
    // As long as the product still has an empty location, no pallet is removed and the result is
    // 0.
    if (FindEmptyLocation(code, bank, bay, level, 1) == 1) return 0;
    int removed = 0;
    ForEachUnit([&](CPradolStock* unit) { removed += unit->RemoveEmptyPallet(code); });
    return removed > 0 ? 1 : 0;
}

void CPradolMovableStock::NotifyPalletDeleted(CGLElement* pallet) {
    auto* customer = DynamicDownCast<CPradolPallet>(pallet);
    const CString code = customer ? customer->GetProductCode() : CString();
    // The receivers are collected before the first message goes out, so a receiver may change the
    // links while handling it. ReceiveMessage takes the message over, so each receiver gets one of
    // its own.
    std::vector<CGLElement*> listeners;
    CString key;
    void* value = nullptr;
    for (POSITION pos = GetNamedLinks1().GetStartPosition(); pos;) {
        GetNamedLinks1().GetNextAssoc(pos, key, value);
        if (value) listeners.push_back(static_cast<CGLElement*>(value));
    }
    for (CGLElement* element : listeners) {
        auto message = std::make_unique<CMessage>();
        message->SetCommand("PALLET_DELETED");
        message->SetSender(GetName());
        message->SetString("Code", code);
        element->ReceiveMessage(std::move(message));
    }
}

void CPradolMovableStock::RemoveReference(CGLElement* element) {
    if (!element) return;
    if (m_pServer == element) m_pServer = nullptr;
    if (m_lstChildren.Find(element)) {
        if (m_pLocationArray) m_pLocationArray->RemoveLoad(element);
        return;
    }
    if (m_lstChildren2.Find(element)) {
        // The element may be listed more than once, so removal is repeated until none is found.
        while (m_lstChildren2.RemoveValue(element)) {}
        return;
    }
    // The element may be a load in a unit or the client, and both are tried. The client's leaving
    // frees the stock, which would otherwise wait for its ASK_END.
    ForEachUnit([&](CPradolStock* unit) { ForgetLoad(unit, element); });
    if (element == m_pClient) FreeStock();
    CGLElement::RemoveReference(element);
}

bool CPradolMovableStock::ForgetDevice(CGLElement* element) {
    bool removed = CPradolStock::ForgetDevice(element);
    if (element && element == m_pClient) {
        // The client's queued openings go too, or the units would still move for a worker that is
        // no longer there. Openings queued by others stay.
        DropRequestsOf(element->GetName());
        FreeStock();
        removed = true;
    }
    return removed;
}

void CPradolMovableStock::FreeStock() {
    m_pClient = nullptr;
    m_dLockTime = 0.0;
    // Only a held stock becomes free. While units are travelling the state stays kMoving, so
    // UpdateStep still brings them to their targets.
    if (m_nMoveState == kLocked || m_nMoveState == kReserved) m_nMoveState = kFree;
    WakeUp();
}

void CPradolMovableStock::DropRequestsOf(const CString& client) {
    for (POSITION pos = m_RequestList.GetHeadPosition(); pos;) {
        // The position is kept before GetNext moves on, so the entry can be removed without losing
        // the way through the list.
        POSITION at = pos;
        auto* request = static_cast<CMessage*>(m_RequestList.GetNext(pos));
        if (request->GetString("Client") != client) continue;
        m_RequestList.RemoveAt(at);
        delete request;
    }
}

// ---- Files ------------------------------------------------------------------------------------------------

int CPradolMovableStock::LoadLocationFile(CString path) {
    std::vector<CString> lines;
    bool readError = false;
    // The file is read in full before the old records are deleted, so a file that cannot be opened
    // leaves them as they were.
    if (!ReadPradolTextLines(m_pDocument, path, lines, readError)) {
        UiMessageBox("Open Err!");
        return 0;
    }
    DeleteListObjects(m_lstLocationMaster);
    for (const CString& line : lines)
        if (CMessage* record = ParseLocationMasterLine(line)) m_lstLocationMaster.AddTail(record);
    return 1;
}

int CPradolMovableStock::LoadStockFile(CString path) {
    std::vector<CString> lines;
    bool readError = false;
    if (!ReadPradolTextLines(m_pDocument, path, lines, readError)) {
        UiMessageBox("Open Err!");
        return 0;
    }
    CObList loads{10};
    // The loads leave their units and lose their parent before they are removed from the document,
    // so no unit still lists a load on its way out.
    ForEachUnit([&](CPradolStock* unit) {
        loads.AddTail(*unit->GetChildList());
        unit->GetChildList()->RemoveAll();
    });
    for (CObject* o : loads) static_cast<CGLElement*>(o)->SetParent(nullptr);
    if (m_pDocument) RemoveListedElements(m_pDocument, loads, TRUE);
    // Must stand between removing the old loads and reading the new ones, so that the lines are
    // placed into an empty cell map.
    RebuildLocationArray();
    // A bad line is logged and skipped; it does not make the whole file fail.
    for (const CString& line : lines)
        if (!ParseStockLine(line)) LogStockEvent(EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG, line + " LoadZaiko Error. ");
    if (m_nStockForm == kFormHiraoki) FillFromLocationMaster();
    return 1;
}

// Adds a pallet of the listed product for each master record whose cell is empty. The record's
// cell only decides whether a pallet is needed; AcceptLoad chooses the place by product code. A
// pallet that cannot be made ends the run at once, while a refused one is scheduled for deletion
// and the next record follows.
int CPradolMovableStock::FillFromLocationMaster() {
    int result = 1;
    for (CObject* o : m_lstLocationMaster) {
        auto* record = static_cast<CMessage*>(o);
        const int bank = record->GetInt("Bank"), bay = record->GetInt("Bay"), level = record->GetInt("Level");
        if (LoadAtCell(bank, bay, level)) continue;
        CPradolPallet* pallet = thePradolProductMaster.CreatePallet(m_pDocument, record->GetString("Code"));
        if (!pallet) return 0;
        if (AcceptLoad(pallet)) continue;
        if (m_pDocument) m_pDocument->ScheduleDeletion(pallet);
        result = 0;
    }
    return result;
}

void CPradolMovableStock::LoadDefaultFiles() {
    // The order matters: pallets are made through the product master, and in the Hiraoki form
    // LoadStockFile ends by filling up from the location records, so both must be there first.
    thePradolProductMaster.ReadFile(m_pDocument, kDefaultMasterFile);
    if (m_nStockForm == kFormHiraoki) LoadLocationFile(kDefaultLocationFile);
    if (m_nStockForm == kFormStock || m_nStockForm == kFormHiraoki) LoadStockFile(kDefaultStockFile);
}

// ---- Drawing ----------------------------------------------------------------------------------------------

void CPradolMovableStock::Draw(DrawingView* view, int showAll, int solid) {
    PushElementPlacement(this);
    if (view) m_localMatrix.Capture(view->GetCameraMatrices());
    const int selected = IsSelected();
    ForEachUnit([&](CPradolStock* unit) {
        // The units are drawn as parts of the stock, so they take over its selection before
        // drawing.
        if (unit->IsSelected() != selected) unit->SetSelected(selected);
        unit->Draw(view, showAll, solid);
    });
    if ((m_bWall1 || m_bWall2) && m_pLocationMapper) {
        // The units loaded their own names: the wall is the stock's.
        glLoadName(GLuint(GetElementNumber()));
        SetGLColor(GetColor2Red(), GetColor2Green(), GetColor2Blue());
        ApplySelectionColor();
        const float length = m_pLocationMapper->GetTotalWidth();
        // The lowest level has its own height: 4 levels with cells of 1.5 and a first level of 2
        // give 3 * 1.5 + 2 = 6.5.
        const float height = float(m_nLevelCount - 1) * m_fCellHeight + m_fFirstLevelHeight;
        // Wall 1 stands just before z = 0 and wall 2 at the far end of the bays. If both flags are
        // set, only wall 1 is drawn.
        const float z = m_bWall1 ? -0.01f : float(m_nBayCount) * m_fCellLength;
        glTranslatef(0.0f, 0.0f, z);
        DrawCornerBox(length, height, 0.01f, solid);
    }
    glPopMatrix();
}

// ---- Step -------------------------------------------------------------------------------------------------

const char* CPradolMovableStock::StateName(int state) {
    switch (state) {
        case kMoving: return "STOCK_MOVING";
        case kLocked: return "STOCK_ROCKED";
        case kFree: return "STOCK_FREE";
        case kInitialized: return "STOCK_INITIALIZED";
        // kReserved has no name here, so a log line written in that state shows an empty text.
        default: return "";
    }
}

void CPradolMovableStock::LogState() {
    if (!m_pDocument) return;
    CString bank;
    bank.Format(":Last ReqBank ~ %d", m_nLastBank);
    const CString client = m_pClient ? ":Client is " + m_pClient->GetName() : CString(":Client is None");
    m_pDocument->LogElementEvent(kStateLogLevel, EVENT_SYSTEM_MSG, this,
                                 CString(" Stock Conditionis ") + StateName(m_nMoveState) + bank + client);
}

// Moves the stock on by dt and returns 1 only in a step that completes a period. One step can pass
// through several states: with dt 5 and a queued opening that takes 2, the first pass starts it,
// the second moves the units and locks the stock, and the third adds the remaining 3 to the lock
// time.
BOOL CPradolMovableStock::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source)) return 0;
    m_bMoveDone = 0;
    if (IsPowerOff()) return 0;
    if (dt > 0.0f) {
        float r = dt;
        // Every pass either uses time up or changes state; a queue cannot hold more openings.
        for (int pass = 0; r > 0.0f && pass < 4 + 2 * (m_RequestList.GetCount() + 1); ++pass) {
            if (m_nMoveState == kMoving) {
                float remaining = 0.0f;
                MoveStep(r, &r, &remaining);
                if (remaining < kArrived) {
                    m_dLockTime = 0.0;
                    m_nMoveState = kLocked;
                    LogState();
                }
            } else if (m_nMoveState == kLocked) {
                // The lock takes all the time that is left, so the next opening cannot start until
                // the client has given the stock back.
                m_dLockTime += double(r);
                r = 0.0f;
            } else {
                std::unique_ptr<CMessage> request(StartNextMove());
                // Set in the step in which an opening leaves the queue, not when the units arrive.
                m_bMoveDone = request ? 1 : 0;
                if (!request) break;
                m_nMoveState = kMoving;
                LogState();
            }
        }
    }
    m_fPeriodElapsed += dt;
    if (m_fPeriodElapsed >= kUpdatePeriod) {
        m_fPeriodElapsed = 0.0f;
        // Done in the stock form only; the Hiraoki form removes empty pallets when a worker's
        // request asks for it.
        if (m_nStockForm == kFormStock) ForEachUnit([](CPradolStock* unit) { unit->RemoveOneEmptyPallet(); });
        return 1;
    }
    // Nothing moving, held or queued, and no pallet to sweep: asleep until asked or given a load.
    if (m_nMoveState != kMoving && m_nMoveState != kLocked && m_RequestList.IsEmpty()) {
        bool holdsLoads = false;
        ForEachUnit([&](CPradolStock* unit) { holdsLoads = holdsLoads || !unit->GetChildList()->IsEmpty(); });
        if (!holdsLoads) FallAsleep();
    }
    return 0;
}

void CPradolMovableStock::CatchUpIdleSteps(float dt, long long passes) {
    // Brings the period up to date for steps that were not run, without sweeping for them. With 4
    // gathered and 10 passes of 0.5, 9 becomes 4.
    m_fPeriodElapsed = std::fmod(m_fPeriodElapsed + dt * float(passes), kUpdatePeriod);
}

// ---- Aisle openings -------------------------------------------------------------------------------------

void CPradolMovableStock::GetOpeningTargets(int opening, CFloatArray& targets) {
    // The list comes back empty without a mapper. An opening of 1 or more is a bank; 0 and below
    // mean the units packed to one side, with 0 choosing one side and other values the other.
    targets.SetSize(0);
    if (!m_pMovableMapper) return;
    if (opening >= 1)
        m_pMovableMapper->GetOpenLayout(opening, nullptr, targets);
    else
        m_pMovableMapper->GetPackedLayout(opening == 0 ? 1 : 0, targets);
}

// Compares where the units would stand, not the bank numbers, since two banks can be served by the
// same aisle. Codes below -1, such as the -2 for no next bank, equal only themselves.
int CPradolMovableStock::IsSameOpening(int a, int b) {
    if (a == b) return 1;
    if (a < -1 || b < -1) return 0;
    CFloatArray ta, tb;
    GetOpeningTargets(a, ta);
    GetOpeningTargets(b, tb);
    if (ta.GetSize() != tb.GetSize()) return 0;
    for (int i = 0; i < ta.GetSize(); ++i) {
        const float d = std::fabs(ta[i] - tb[i]);
        // In effect the limit is 0.01: a difference of 0.005 is still the same opening, one of
        // 0.02 is not.
        if (d > 0.0001f && d >= 0.01f) return 0;
    }
    return 1;
}

// Does more than estimate: both branches put a MOVE in the queue and wake the stock. The returned
// seconds cover the units' travel, not the worker's walk.
float CPradolMovableStock::EstimateOpening(CGLElement* worker, int bank, int bay) {
    if (bank != 0 && bank != -1) return PlanMoveToBay(worker, bank, bay);
    return PlanMove(worker, bank == -1 ? 1 : 0);
}

float CPradolMovableStock::WorkerSeconds(CGLElement* worker, float distance) {
    const float speed = worker ? worker->GetSpeed() : 0.0f;
    // One second is added to every walk, and it is all that is counted when the speed is 0 or
    // there is no worker.
    return speed == 0.0f ? 1.0f : distance / speed + 1.0f;
}

namespace {
// The unit x positions to plan from: the targets of the last queued opening, else where the
// units stand.
void ReferencePositions(CPradolMovableStock* stock, CObList& requests, CFloatArray& out) {
    // Openings run one after the other, so a new one starts from where the last queued one will
    // leave the units, not from where they stand now.
    if (!requests.IsEmpty()) {
        stock->GetOpeningTargets(static_cast<CMessage*>(requests.GetTail())->GetInt("TargetBank"), out);
        return;
    }
    out.SetSize(stock->GetUnitListCount());
    for (int i = 0; i < out.GetSize(); ++i) out[i] = stock->GetUnit(i)->GetX();
}
}  // namespace

float CPradolMovableStock::PlanMove(CGLElement* worker, int toOtherEnd) {
    if (!worker) return 0.0f;
    CFloatArray reference, targets;
    ReferencePositions(this, m_RequestList, reference);
    GetOpeningTargets(toOtherEnd ? -1 : 0, targets);
    // The units travel at the same time and speed, so the farthest one sets the duration:
    // distances of 1 and 3 at speed 0.5 take 6 seconds.
    float farthest = 0.0f;
    for (int i = 0; i < targets.GetSize() && i < reference.GetSize(); ++i)
        farthest = std::max(farthest, std::fabs(targets[i] - reference[i]));
    const float speed = GetSpeed();
    float move = speed > 0.0f ? farthest / speed : 0.0f;
    if (move <= kArrived) move = m_fRackSeparation / speed * 0.5f;
    auto* request = new CMessage;
    request->SetCommand("MOVE");
    request->SetSender(GetName());
    request->SetInt("TargetBank", toOtherEnd ? 1 : GetRackTotal());
    request->SetFloat("SpendTimeMove", move);
    request->SetFloat("SpendTimeMan", WorkerSeconds(worker, float(m_nBayCount) * m_fCellLength));
    request->SetString("Client", worker->GetName());
    m_RequestList.AddTail(request);
    WakeUp();
    return move;
}

// Queues the opening of the aisle at a bank. Unlike PlanMove it times the travel of the bank's own
// unit alone. An unknown bank or a missing worker gives 0 and queues nothing.
float CPradolMovableStock::PlanMoveToBay(CGLElement* worker, int bank, int bay) {
    int local = 0;
    CPradolStock* unit = FindUnitOfBankLocal(bank, &local);
    if (!worker || !unit) return 0.0f;
    const int index = IndexOfUnit(unit);
    CFloatArray reference, targets;
    ReferencePositions(this, m_RequestList, reference);
    GetOpeningTargets(bank, targets);
    if (index < 0 || index >= targets.GetSize() || index >= reference.GetSize()) return 0.0f;
    const float speed = GetSpeed();
    float move = speed > 0.0f ? std::fabs(targets[index] - reference[index]) / speed : 0.0f;
    if (move <= kArrived) move = m_fRackSeparation / speed * 0.5f;
    // The worker's two legs: to the aisle's end, then along the aisle to the bay.
    float walk = 0.0f;
    if (m_pLocationMapper) {
        // The worker's position is in world coordinates and the mapper works in the stock's own,
        // so the frame must be current before converting.
        RefreshLocalFrame();
        float wx = 0.0f, wy = 0.0f, wz = 0.0f, x = 0.0f, y = 0.0f, z = 0.0f;
        worker->GetPosition(&x, &y, &z);
        m_localMatrix.WorldToLocalF(x, y, z, wx, wy, wz);
        float ax = wx, az = wz;
        m_pLocationMapper->GetAccessPoint(bank, bay, &ax, &az, kLaneMiddle, 0);
        const float endZ = m_pLocationMapper->GetRackEndZ(az);
        // From local (0, -4) to an access point at (3, 5) with the aisle's end at z = 0, the walk
        // is 5 to the end and 5 along the aisle, 10 in all.
        walk = std::hypot(ax - wx, endZ - wz) + std::fabs(az - endZ);
    }
    auto* request = new CMessage;
    request->SetCommand("MOVE");
    request->SetSender(GetName());
    request->SetInt("TargetBank", bank);
    request->SetFloat("SpendTimeMove", move);
    request->SetFloat("SpendTimeMan", WorkerSeconds(worker, walk));
    request->SetString("Client", worker->GetName());
    m_RequestList.AddTail(request);
    WakeUp();
    return move;
}

void CPradolMovableStock::ClearRequests() { DeleteListObjects(m_RequestList); }

// Adds up travel and walking of the openings still waiting; the one already under way has left the
// queue and is not included. BuildWorkCommands uses the sum as the waiting time for a busy stock.
float CPradolMovableStock::GetQueuedTime() {
    float total = 0.0f;
    for (CObject* o : m_RequestList) {
        auto* request = static_cast<CMessage*>(o);
        if (request->GetCommand() != "MOVE") continue;
        total += float(request->GetFloat("SpendTimeMove")) + float(request->GetFloat("SpendTimeMan"));
    }
    return total;
}

// Takes the head request off the queue and passes its ownership to the caller. Null means the
// queue was empty.
CMessage* CPradolMovableStock::StartNextMove() {
    if (m_RequestList.IsEmpty()) return nullptr;
    auto* request = static_cast<CMessage*>(m_RequestList.RemoveHead());
    if (request->GetCommand() == "MOVE") StartMove(request->GetInt("TargetBank"));
    return request;
}

int CPradolMovableStock::StartMove(int bank) {
    CFloatArray targets;
    GetOpeningTargets(bank, targets);
    const float speed = GetSpeed();
    int i = 0;
    ForEachUnit([&](CPradolStock* unit) {
        const float target = i < targets.GetSize() ? targets[i] : unit->GetX();
        ++i;
        // The rest time is signed, and its sign gives the direction: from x = 3 to 1 at speed 0.5
        // it is -4. A unit without a target, or a speed of 0, gets 0 and counts as arrived.
        unit->SetMoveRestTime(speed > 0.0f ? (target - unit->GetX()) / speed : 0.0f);
    });
    return 1;
}

// Slides each unit for at most dt. The leftover is what the longest-moving unit did not use, and
// remaining is the longest rest time still open, by which UpdateStep knows the arrival.
int CPradolMovableStock::MoveStep(float dt, float* leftover, float* remaining) {
    const float speed = GetSpeed();
    float longest = 0.0f, left = 0.0f;
    bool moved = false;
    int i = 0;
    ForEachUnit([&](CPradolStock* unit) {
        if (i++ >= m_nUnitCount) return;
        const float t = unit->GetMoveRestTime();
        float used = 0.0f;
        if (t != 0.0f) {
            moved = true;
            if (std::fabs(t) < dt) {
                // The unit arrives within this step, so it travels exactly its rest time and not
                // the whole dt, which would carry it past the target.
                unit->SetX(unit->GetX() + t * speed);
                unit->SetMoveRestTime(0.0f);
                used = std::fabs(t);
            } else {
                unit->SetX(unit->GetX() + (t > 0.0f ? 1.0f : -1.0f) * speed * dt);
                unit->ConsumeMoveRestTime(dt);
                used = dt;
            }
        }
        longest = std::max(longest, used);
        left = std::max(left, std::fabs(unit->GetMoveRestTime()));
    });
    *leftover = dt - longest;
    *remaining = left;
    return moved && longest < dt ? 0 : 1;
}

// ---- The worker protocol ------------------------------------------------------------------------------

int CPradolMovableStock::FindNextBankOfWorker(CGLElement* worker) {
    auto* man = DynamicDownCast<CPradolMan>(worker);
    if (!man) return -2;
    for (int i = 0; i < man->GetQueueLength(); ++i) {
        CMessage* command = man->GetQueuedCommand(i);
        if (!command || command->GetCommand().Left(3) != "ASK" || command->GetString("Server") != GetName()) continue;
        const CString keyword = command->GetCommand();
        const CString code = command->GetString("Code");
        int bank = 0, bay = 0, level = 0;
        if (keyword == "ASK_DELIVER" || keyword == "ASK_UNLOAD") {
            if (FindFreeLocation(code, bank, bay, level)) {
                // Only looked at: the cell stays free.
                if (m_pLocationArray) m_pLocationArray->ReleaseLocation(bank, bay, level);
                return bank;
            }
        } else if (keyword == "ASK_LOAD") {
            if (CGLElement* pallet = FindPallet(code, command->GetInt("Count"))) return pallet->GetBank();
        } else if (keyword == "ASK_PICKUP") {
            if (CGLElement* pallet = FindProductPallet(1, code)) return pallet->GetBank();
        }
    }
    return -2;
}

int CPradolMovableStock::AppendAskOpenBank(CObList& list, int bank, int bay, int /*reverse*/) {
    std::unique_ptr<CMessage> ask = NewCommand("ASK_OPENBANK");
    ask->SetString("Server", GetName());
    ask->SetInt("Bank", bank);
    ask->SetInt("Bay", bay);
    // The list holds plain pointers, so release hands the message over to it.
    list.AddTail(ask.release());
    return 1;
}

int CPradolMovableStock::AppendAskEnd(CObList& list) {
    std::unique_ptr<CMessage> ask = NewCommand("ASK_END");
    ask->SetString("Server", GetName());
    list.AddTail(ask.release());
    return 1;
}

// Adds a walk to the bay's access point or, with exit, to the end of the aisle at the same x. The
// target is converted to world coordinates, and the worker keeps its own height.
void CPradolMovableStock::AppendGoto(CObList& list, CGLElement* worker, int bank, int bay, int reverse, bool exit) {
    if (!m_pLocationMapper || !worker) return;
    RefreshLocalFrame();
    float x = 0.0f, z = 0.0f;
    m_pLocationMapper->GetAccessPoint(bank, bay, &x, &z, kLaneMiddle, reverse);
    if (exit) z = m_pLocationMapper->GetRackEndZ(z);
    float wx = 0.0f, wy = 0.0f, wz = 0.0f;
    m_localMatrix.LocalToWorldF(x, 0.0, z, wx, wy, wz);
    std::unique_ptr<CMessage> go = NewCommand("GOTO_POS");
    go->SetFloat("XPos", wx);
    go->SetFloat("YPos", worker->GetY());
    go->SetFloat("ZPos", wz);
    list.AddTail(go.release());
}

// Builds the work step itself. The cell comes from the pallet where there is one, else from the
// request, so for DO_UNLOAD the request must carry the chosen cell. DO_PICKUP cannot do without a
// pallet.
void CPradolMovableStock::AppendDoCommand(CObList& list, const char* command, CMessage* request, CGLElement* pallet,
                                          int count) {
    std::unique_ptr<CMessage> work = NewCommand(command);
    work->SetString("Device", GetName());
    const CString keyword = command;
    if (keyword == "DO_PICKUP") work->SetString("Pallet", pallet->GetName());
    if (keyword != "DO_UNLOAD") {
        work->SetString("Code", request->GetString("Code"));
        work->SetInt("Count", count);
    }
    work->SetInt("Bank", pallet ? pallet->GetBank() : request->GetInt("Bank"));
    work->SetInt("Bay", pallet ? pallet->GetBay() : request->GetInt("Bay"));
    work->SetInt("Level", pallet ? pallet->GetLevel() : request->GetInt("Level"));
    work->SetBool("Reverse", request->GetBool("Reverse"));
    list.AddTail(work.release());
}

// Adds a pickup of as many boxes as the pallet can give and returns how many are still missing: 10
// asked from a pallet of 6 adds a pickup of 6 and returns 4.
int CPradolMovableStock::AppendPickup(CObList& list, CMessage* request, CGLElement* pallet, const CString& code,
                                      int count) {
    int available = 0;
    if (auto* multi = DynamicDownCast<CPradolMultiPallet>(pallet))
        available = multi->GetNumberOfObject(code);
    else
        available = BoxCount(pallet);
    const int n = std::min(count, available);
    if (n <= 0) return count;
    AppendDoCommand(list, "DO_PICKUP", request, pallet, n);
    return count - n;
}

// Answers a worker's ASK request by filling the list with what it has to do next. When the request
// cannot be served now, the list gets a wait and the same request again, so it is asked later with
// nothing lost.
void CPradolMovableStock::BuildWorkCommands(CMessage* request, CGLElement* worker, CObList& list) {
    list.RemoveAll();
    if (!request) return;
    int nextBank = FindNextBankOfWorker(worker);
    if (nextBank == 0) nextBank = GetRackTotal();
    else if (nextBank == -1) nextBank = 1;
    const CString command = request->GetCommand();
    const CString code = request->GetString("Code");
    const int count = request->GetInt("Count");
    const int reverse = request->GetBool("Reverse") ? 1 : 0;
    const float wait = GetWaitSeconds();
    const bool approach = m_nReserved != 0;
    int bank = request->GetInt("Bank");
    // A reserved stock turns away its own client as well; only after the aisle has opened is the
    // client treated differently from others.
    const bool heldByOther = m_pClient && (m_nMoveState == kReserved || m_pClient != worker);

    if (command == "ASK_PICKUP") {
        if (heldByOther) {
            AppendWaitAndRetry(list, request, wait);
        } else {
            m_nMoveState = kReserved;
            m_pClient = worker;
            CGLElement* pallet = FindProductPallet(1, code);
            if (!pallet) {
                m_nLastBank = 0;
            } else {
                bank = pallet->GetBank();
                const int bay = pallet->GetBay();
                // The walk is left out when the aisle last asked for already serves this bank.
                if (!IsSameOpening(m_nLastBank, bank)) AppendGoto(list, worker, bank, bay, reverse, false);
                AppendAskOpenBank(list, bank, bay, reverse);
                const int missing = AppendPickup(list, request, pallet, code, count);
                // If the worker's next job here uses the same aisle it stays inside and keeps the
                // stock. Otherwise it walks out first and only then gives the stock back, so the
                // units do not close on it.
                if (!IsSameOpening(bank, nextBank)) {
                    AppendGoto(list, worker, bank, bay, reverse, true);
                    AppendAskEnd(list);
                }
                if (missing != 0) {
                    if (m_nStockForm == kFormHiraoki) RemoveEmptyPallet(code);
                    AppendWaitAndRetry(list, request, wait);
                    // The retry just added is the last entry, and its count is cut to what is
                    // missing so that the boxes already picked are not asked for again.
                    static_cast<CMessage*>(list.GetTail())->SetFloat("Count", float(missing));
                    if (auto* man = DynamicDownCast<CPradolMan>(worker)) man->DuplicateHeadOrder();
                }
                m_nLastBank = bank;
            }
        }
    } else if (command == "ASK_LOAD") {
        CGLElement* pallet = FindPallet(code, count);
        if (!pallet || heldByOther) {
            AppendWaitAndRetry(list, request, wait);
        } else {
            m_nMoveState = kReserved;
            m_pClient = worker;
            bank = pallet->GetBank();
            const int bay = pallet->GetBay();
            AppendGoto(list, worker, bank, bay, reverse, false);
            AppendAskOpenBank(list, bank, bay, reverse);
            AppendDoCommand(list, "DO_LOAD", request, pallet, count);
            AppendGoto(list, worker, bank, bay, reverse, true);
            AppendAskEnd(list);
            m_nLastBank = bank;
        }
    } else if (command == "ASK_DELIVER" || command == "ASK_UNLOAD") {
        int bay = 0, level = 0;
        bank = 0;
        if (FindFreeLocation(code, bank, bay, level)) {
            // A copy of the request carries the chosen cell to AppendDoCommand, which only reads
            // it, so the request keeps its own values and the copy can be deleted right after.
            auto* where = new CMessage;
            where->CopyFrom(*request);
            where->SetInt("Bank", bank);
            where->SetInt("Bay", bay);
            where->SetInt("Level", level);
            if (approach) AppendGoto(list, worker, bank, bay, reverse, false);
            AppendAskOpenBank(list, bank, bay, reverse);
            AppendDoCommand(list, "DO_UNLOAD", where, nullptr, 0);
            delete where;
            if (approach) {
                AppendGoto(list, worker, bank, bay, reverse, true);
                AppendAskEnd(list);
            }
        } else {
            if (m_nStockForm == kFormHiraoki) RemoveEmptyPallet(code);
            AppendWaitAndRetry(list, request, wait);
        }
    } else if (command == "ASK_OPENBANK") {
        // An aisle may be opened only when the units stand still and nobody else holds the stock.
        // Otherwise the worker asks again after the time of the queued openings.
        const bool busy = m_nMoveState == kMoving || (m_pClient && m_pClient != worker) ||
                          (!m_pClient && m_nMoveState == kLocked);
        if (busy)
            AppendWaitAndRetry(list, request, GetQueuedTime());
        else
            EstimateOpening(worker, bank, request->GetInt("Bay"));
    } else if (command == "ASK_END") {
        // Only the client can give the stock back, and only once the units have arrived and
        // locked. Asked too early, for example while they are still moving, it waits and tries
        // again.
        if (worker && worker == m_pClient && m_nMoveState == kLocked) {
            m_nMoveState = kFree;
            m_pClient = nullptr;
            m_dLockTime = 0.0;
            WakeUp();
        } else {
            AppendWaitAndRetry(list, request, wait);
        }
    }

    if (!m_pDocument) return;
    CString banks;
    banks.Format(" Target Bank = %d:Last ReqBank ~ %d:Next Bank = %d ", bank, m_nLastBank, nextBank);
    const CString client = m_pClient ? "Last Client is =" + m_pClient->GetName() : CString("Last Client None");
    m_pDocument->LogElementEvent(kStateLogLevel, EVENT_SYSTEM_MSG, this,
                                 " Ask command is " + command + " Stock Conditionis " + StateName(m_nMoveState) +
                                     banks + client);
}
