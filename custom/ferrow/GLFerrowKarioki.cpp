/*
 * Keeps a store of racks whose cells are addressed by bank, bay and level, all counted from 1, and
 * held in one flat pointer table. A stored load is both in its cell and in the child list, while
 * an element that is only in a cell is a cube reserving it. Arriving loads get a place by the
 * storage kind, or are put at an address the caller names; taking out goes through
 * RemoveReference, which updates list and table together. After the counts change, Validate has to
 * run before RebuildCellTable, because it derives the cells per rack that size the table.
 */
#include "custom/ferrow/GLFerrowKarioki.h"

#include <algorithm>
#include <cstdint>

#include "core/GLCube.h"
#include "core/GeometryUtil.h"
#include "core/Message.h"
#include "core/doc/AddDeviceTable.h"
#include "core/doc/KorvexDoc.h"
#include "custom/pradol/PradolPallet.h"
#include "devices/loads/RecordLayout.h"
#include "fw/Archive.h"
#include "fw/ui/UiHost.h"

KX_IMPLEMENT_SERIAL(CGLFerrowKarioki, CGLElement, VERSIONABLE_SCHEMA | 1)

// Command 33125 places a store at the clicked floor point.
static const AddDeviceOperation kAddFerrowKarioki(33125, [](const AddDevicePlacement& p) -> CGLElement* {
    return new CGLFerrowKarioki(p.x, p.y, p.z, p.name, p.number, p.document);
});

namespace {
// Validate also falls back to these values when a size is negative.
constexpr float kDefaultCellSize = 1.1f, kDefaultRackSeparation = 2.5f, kDefaultColumnDiameter = 0.05f;
constexpr float kFloatMember = 5.0f;
} // namespace

CGLFerrowKarioki::CGLFerrowKarioki() { CGLFerrowKarioki::Init(); }

// Init comes first because it sets defaults; position, name and dimensions set before it could be
// overwritten.
CGLFerrowKarioki::CGLFerrowKarioki(float x, float y, float z, CString name, int number, CKorvexDoc* document) {
    CGLFerrowKarioki::Init();
    SetPosition(x, y, z);
    SetElementNumberOnly(number);
    SetDeviceNameEx(name, FALSE);
    SetDocument(document);
    SetDimensions(0.8f, 1.0f, 5.0f);
}

CGLFerrowKarioki::~CGLFerrowKarioki() {
    // While the document closes it deletes every element itself: the cells are not read then.
    CListT<CGLElement*> cubes;
    // The cubes are collected while the child list is still filled: IsReservationCube recognises a
    // cube by its absence from that list, so afterwards stored loads would count as cubes too. The
    // Find test keeps a cube from being removed twice.
    if (m_pDocument && !m_pDocument->IsClosing())
        for (CGLElement* e : m_Cells)
            if (e && IsReservationCube(e) && !cubes.Find(e)) cubes.AddTail(e);
    m_Cells.clear();
    // The table entries belong to the store and not to the document, so they are deleted even
    // while the document closes.
    for (CMessage* entry : m_HiraokiTable) delete entry;
    m_HiraokiTable.RemoveAll();
    if (m_pDocument && !m_pDocument->IsClosing()) {
        // The stored loads and the reservation cubes go with the store.
        CObList loads{10};
        // The list is copied and emptied first, so the removals below do not walk a list that a
        // returning RemoveReference could change.
        for (CObject* o : m_lstChildren) loads.AddTail(o);
        m_lstChildren.RemoveAll();
        for (CObject* o : loads) {
            auto* load = static_cast<CGLElement*>(o);
            // The load must not keep a pointer to the store that is being destroyed; a load that
            // has another parent by now keeps it.
            if (load->GetParent() == this) load->SetParent(nullptr);
            m_pDocument->RemoveElement(load, 1);
        }
        for (CGLElement* cube : cubes) {
            cube->SetParent(nullptr);
            m_pDocument->RemoveElement(cube, 1);
        }
        if (IsGrouped() && GetGroup()) GetGroup()->RemoveReference(this);
        if (GetParent()) GetParent()->RemoveReference(this);
    }
}

// ---- Initialisation ------------------------------------------------------------------------------

int CGLFerrowKarioki::Init() {
    CGLElement::Init();
    m_nVersion = kRecordVersion;
    // The default counts ask for 3 spans of 4 cells, thus 12 bays per rack, and with 2 racks of 1
    // level for 24 cells.
    m_nSpanCount = 3;
    m_nStorageKind = kStock;
    m_fCellLength = m_fCellHeight = m_fCellWidth = kDefaultCellSize;
    m_fRackSeparation = kDefaultRackSeparation;
    m_fColumnDiameter = kDefaultColumnDiameter;
    m_fRackCount = 2.0f;
    m_nSpanCellCount = 4;
    m_nLevelCount = 1;
    m_bWall1 = m_bWall2 = 0;
    Validate();
    RebuildCellTable();
    SetColor1(0.2f, 0.4f, 0.8f);
    SetColor2(0.75f, 0.75f, 0.75f);
    SetFloatMember(kFloatMember);
    return 1;
}

// Brings sizes and counts into range and derives the values that depend on them. Only negative
// sizes are replaced, zero stays. The first level lies at a quarter of the cell height, 0.275 for
// the default 1.1.
void CGLFerrowKarioki::Validate() {
    for (float* size : {&m_fCellLength, &m_fCellHeight, &m_fCellWidth})
        if (*size < 0.0f) *size = kDefaultCellSize;
    if (m_fRackSeparation < 0.0f) m_fRackSeparation = kDefaultRackSeparation;
    if (m_fColumnDiameter < 0.0f) m_fColumnDiameter = kDefaultColumnDiameter;
    m_fFirstLevelHeight = m_fCellHeight * 0.25f;
    // Counts from the sheet or a settings file: the cells they make stay within what the record reads.
    BoundRackCount(m_fRackCount);
    // Only the whole part of the rack count enters the bound, so 2.5 racks count as 2 here. The
    // cells per rack are multiplied out after this, from the bounded counts.
    BoundStorageCounts({&m_nSpanCount, &m_nSpanCellCount, &m_nLevelCount}, int64_t(m_fRackCount), kMaxStorageCount);
    m_nCellsPerRack = m_nSpanCellCount * m_nSpanCount;
    // The two walls exclude each other; when both are set, the first one stays.
    if (m_bWall1 && m_bWall2) m_bWall2 = 0;
    SetFloatMember(kFloatMember);
}

// Rebuilds the table from the addresses the child loads carry. Reservation cubes are not children,
// so their cells come out empty. A load whose address lies outside stays a child without a cell,
// and of two loads with one address the later in the list gets the cell.
void CGLFerrowKarioki::RebuildCellTable() {
    m_Cells.clear();
    // Multiplied as double so that the product cannot overflow an int.
    const double total = double(m_nCellsPerRack) * double(m_nLevelCount) * double(m_fRackCount);
    m_Cells.assign(size_t(total > 0.0 ? total : 0.0), nullptr);
    for (CObject* o : m_lstChildren) {
        auto* load = static_cast<CGLElement*>(o);
        const int index = CellIndex(load->GetBank(), load->GetBay(), load->GetLevel());
        if (index >= 0) m_Cells[size_t(index)] = load;
    }
}

// ---- Cells ---------------------------------------------------------------------------------------

int CGLFerrowKarioki::CellIndex(int bank, int bay, int level) const {
    // The bank is compared with the unrounded rack count, so with 2.5 racks bank 3 is refused.
    if (bank < 1 || float(bank) > m_fRackCount || bay < 1 || bay > m_nCellsPerRack || level < 1 ||
        level > m_nLevelCount)
        return -1;
    // The level runs fastest, then the bay, then the bank. With 12 cells per rack and 3 levels,
    // bank 2, bay 5, level 2 gives 3 * (12 + 4) + 1 = 49.
    const int64_t index =
        int64_t(m_nLevelCount) * (int64_t(bank - 1) * m_nCellsPerRack + (bay - 1)) + (level - 1);
    // Counts raised through the parameter list address cells that the table does not hold yet:
    // those lie outside the area until the next validation.
    return index < int64_t(m_Cells.size()) ? int(index) : -1;
}

// Inverse of CellIndex without its range check; level count and cells per rack must not be zero.
// With 12 cells per rack and 3 levels, index 49 gives bank 49 / 36 + 1 = 2, rest 13, bay 13 / 3 +
// 1 = 5 and level 13 % 3 + 1 = 2.
void CGLFerrowKarioki::CellFromIndex(int index, int* bank, int* bay, int* level) const {
    const int perBank = m_nLevelCount * m_nCellsPerRack;
    *bank = index / perBank + 1;
    const int rest = index - m_nLevelCount * (*bank - 1) * m_nCellsPerRack;
    *bay = rest / m_nLevelCount + 1;
    *level = rest % m_nLevelCount + 1;
}

// Null stands for an empty cell as well as for an address outside the area; IsCellEmpty tells the
// two apart.
CGLElement* CGLFerrowKarioki::GetCellContent(int bank, int bay, int level) const {
    const int index = CellIndex(bank, bay, level);
    return index < 0 ? nullptr : m_Cells[size_t(index)];
}

bool CGLFerrowKarioki::IsCellEmpty(int bank, int bay, int level) const {
    const int index = CellIndex(bank, bay, level);
    return index >= 0 && !m_Cells[size_t(index)];
}

// Meaningful only for an element found in a cell, since any element that is not a child passes the
// test.
bool CGLFerrowKarioki::IsReservationCube(CGLElement* element) const {
    return element && !m_lstChildren.Find(element);
}

// Searches the whole table instead of using the element's own address, which may have been changed
// since it was stored.
void CGLFerrowKarioki::ClearCellsHolding(CGLElement* element) {
    for (CGLElement*& cell : m_Cells)
        if (cell == element) cell = nullptr;
}

// The caller has to check the address first: with one outside the area the load would still become
// a child, but without a cell. The bank, bay and level on the load itself are also set by the
// caller.
void CGLFerrowKarioki::StoreInCell(CGLElement* load, int bank, int bay, int level) {
    const int index = CellIndex(bank, bay, level);
    if (index >= 0) m_Cells[size_t(index)] = load;
    load->SetPosition(0.0f, 0.0f, 0.0f);
    // Loads in odd banks are turned by half a turn, added to the rotation they arrive with.
    if (bank % 2 == 1)
        load->SetRotation(load->GetXRotation(), NormalizeAngle180(load->GetYRotation() + 180.0f), load->GetZRotation());
    load->SetParent(this);
    load->SetStatusValue(0);
    m_lstChildren.AddTail(load);
}

// The outputs are written only when a place is found; an unknown storage kind finds none.
int CGLFerrowKarioki::FindPlace(const CString& code, const CString& destination, int* bank, int* bay, int* level) {
    switch (m_nStorageKind) {
    case kStock: return GetCraneDestination(bank, bay, level);
    case kHiraoki: return FindPlaceByCode(code, bank, bay, level);
    case kKarioki: return FindPlaceByDestination(destination, bank, bay, level);
    default: return 0;
    }
}

// A code may have several entries; they are tried in list order, and the first whose floor cell is
// free wins. Level is fixed at 1, so nothing is stacked by this rule.
int CGLFerrowKarioki::FindPlaceByCode(const CString& code, int* bank, int* bay, int* level) {
    for (CMessage* entry : m_HiraokiTable) {
        if (entry->GetString("Code") != code) continue;
        const int b = entry->GetInt("Bank"), y = entry->GetInt("Bay");
        // A cell outside the area is no place (it has no entry to store the pallet in).
        if (!IsCellEmpty(b, y, 1)) continue;
        *bank = b;
        *bay = y;
        *level = 1;
        return 1;
    }
    return 0;
}

// A bank belongs to the destination of whatever stands in its bay 1, level 1. A matching bank is
// filled bay by bay, each from the bottom up, and when it is full the search goes on to the next
// match.
int CGLFerrowKarioki::FindPlaceByDestination(const CString& destination, int* bank, int* bay, int* level) {
    for (int b = 1; float(b) <= m_fRackCount; ++b) {
        CGLElement* first = GetCellContent(b, 1, 1);
        if (!first || first->GetDestination() != destination) continue;
        for (int y = 1; y <= m_nCellsPerRack; ++y)
            for (int l = 1; l <= m_nLevelCount; ++l)
                if (IsCellEmpty(b, y, l)) {
                    *bank = b;
                    *bay = y;
                    *level = l;
                    return 1;
                }
    }
    // No matching bank has room, so a new one is opened. Only its first cell is looked at: with
    // bank 1 led by destination A and bank 2 empty, a pallet for B goes to bank 2, bay 1, level 1.
    for (int b = 1; float(b) <= m_fRackCount; ++b)
        if (IsCellEmpty(b, 1, 1)) {
            *bank = b;
            *bay = 1;
            *level = 1;
            return 1;
        }
    return 0;
}

// Works for a stored load and a reservation cube alike. The content is detached and handed to the
// caller, not deleted here.
CGLElement* CGLFerrowKarioki::TakeCellContent(int bank, int bay, int level) {
    if (bank < 1 || bay < 1 || level < 1) return nullptr;
    CGLElement* content = GetCellContent(bank, bay, level);
    if (!content) return nullptr;
    RemoveReference(content);
    ClearCellsHolding(content);
    return content;
}

// Duplicates are not checked: a second entry with the same code gives that code a further place.
void CGLFerrowKarioki::AddHiraokiEntry(const CString& code, int bank, int bay) {
    auto* entry = new CMessage;
    entry->SetString("Code", code);
    entry->SetInt("Bank", bank);
    entry->SetInt("Bay", bay);
    m_HiraokiTable.AddTail(entry);
}

// ---- Arrival and location operations -------------------------------------------------------------

BOOL CGLFerrowKarioki::AcceptLoad(CGLElement* load) {
    if (!load || IsPowerOff()) return 0;
    int bank = 0, bay = 0, level = 0;
    int found = 0;
    // Only a CPradolPallet supplies the product code and destination the placement rules need;
    // other loads take the first free cell whatever the storage kind.
    if (auto* pallet = DynamicDownCast<CPradolPallet>(load))
        found = FindPlace(pallet->GetProductCode(), pallet->GetDestination(), &bank, &bay, &level);
    else
        found = GetCraneDestination(&bank, &bay, &level);
    if (!found) return 0;
    // The address has to be on the load itself as well, because RebuildCellTable reads it from
    // there.
    load->SetBankBayLevel(bank, bay, level);
    StoreInCell(load, bank, bay, level);
    return 1;
}

// Finds the first free cell in table order: the levels of a bay, then the next bay, then the next
// bank. With 2.5 racks of 12 single-level cells the table has 30 entries, and 24 to 29 are skipped
// because they would belong to bank 3.
int CGLFerrowKarioki::GetCraneDestination(int* bank, int* bay, int* level) {
    for (size_t i = 0; i < m_Cells.size(); ++i) {
        if (m_Cells[i]) continue;
        int b = 0, y = 0, l = 0;
        CellFromIndex(int(i), &b, &y, &l);
        // A fractional rack count leaves entries past the last whole rack: no cells.
        if (CellIndex(b, y, l) != int(i)) continue;
        *bank = b;
        *bay = y;
        *level = l;
        return 1;
    }
    return 0;
}

// Reserves a free cell by putting a zero-size cube into it. The cube has the store as parent but
// is not added to the child list, which is what marks it as a reservation.
int CGLFerrowKarioki::StoreInRack(int bank, int bay, int level) {
    if (bank < 1 || bay < 1 || level < 1 || !IsCellEmpty(bank, bay, level)) return 0;
    CString name;
    const int number = m_pDocument ? m_pDocument->MakeUniqueName(kReservedPrefix, name) : 0;
    auto* cube = new CGLCube(0.0f, 0.0f, 0.0f, name, "", number, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, this, m_pDocument);
    // OnModelLoaded uses this address to find the cube's cell again.
    cube->SetBankBayLevel(bank, bay, level);
    if (m_pDocument) m_pDocument->AddNewElement(cube);
    // The index cannot be -1 here, since IsCellEmpty has already refused addresses outside the
    // area.
    m_Cells[size_t(CellIndex(bank, bay, level))] = cube;
    return 1;
}

int CGLFerrowKarioki::FindRackForLoad(int* bank, int* bay, int* level) {
    if (!GetCraneDestination(bank, bay, level)) return 0;
    return StoreInRack(*bank, *bay, *level);
}

// Stores the load at the address passed in; the pointers are read, not written.
int CGLFerrowKarioki::GetLocationCode(CGLElement* load, int* bank, int* bay, int* level) {
    if (!load || !bank || !bay || !level || *bank < 1 || *bay < 1 || *level < 1) return 0;
    // A cell outside the area has no entry to store the load in.
    if (CellIndex(*bank, *bay, *level) < 0) return 0;
    // Another occupant, whether load or cube, is taken out of list, table and document first;
    // overwriting its entry alone would leave it behind in the others.
    if (CGLElement* old = GetCellContent(*bank, *bay, *level); old && old != load) {
        RemoveReference(old);
        ClearCellsHolding(old);
        if (m_pDocument) m_pDocument->RemoveElement(old, 0);
    }
    load->SetBankBayLevel(*bank, *bay, *level);
    StoreInCell(load, *bank, *bay, *level);
    // The manager gets the address as text, such as 02-05-01 for bank 2, bay 5, level 1. Without a
    // linked manager the load is stored all the same.
    if (CGLElement* manager = FindJobManagerLink("JobRequestConnect1"))
        manager->RequestJob(GetName(), FormatString("%02d-%02d-%02d", *bank, *bay, *level), 1, nullptr);
    return 1;
}

// The content is not returned but left in m_pTakenContent. That is cleared first, so a failed call
// does not leave the result of an earlier one.
int CGLFerrowKarioki::GetRackLocation(int* bank, int* bay, int* level) {
    m_pTakenContent = nullptr;
    if (!bank || !bay || !level) return 0;
    m_pTakenContent = TakeCellContent(*bank, *bay, *level);
    return m_pTakenContent ? 1 : 0;
}

// Taking an element out of the child list also frees its cells, so list and table stay in step.
// The loops remove repeated entries as well, and only an element found in neither list is passed
// on to the base class.
void CGLFerrowKarioki::RemoveReference(CGLElement* element) {
    if (m_pTakenContent == element) m_pTakenContent = nullptr;
    if (m_lstChildren.Find(element)) {
        while (m_lstChildren.RemoveValue(element)) {}
        ClearCellsHolding(element);
        return;
    }
    // A reservation cube deleted on its own leaves its cell.
    ClearCellsHolding(element);
    if (m_lstChildren2.Find(element)) {
        while (m_lstChildren2.RemoveValue(element)) {}
        return;
    }
    CGLElement::RemoveReference(element);
}

// ---- Life cycle ----------------------------------------------------------------------------------

BOOL CGLFerrowKarioki::Reset() {
    // Works on a copy, because RemoveReference shortens the lists being walked. Reservation cubes
    // are in neither list and keep their cells.
    CObList loads{10};
    for (CObject* o : m_lstChildren) loads.AddTail(o);
    for (CObject* o : m_lstChildren2) loads.AddTail(o);
    for (CObject* o : loads) {
        auto* load = static_cast<CGLElement*>(o);
        RemoveReference(load);
        if (m_pDocument) m_pDocument->RemoveElement(load, 0);
    }
    m_lstChildren.RemoveAll();
    m_lstChildren2.RemoveAll();
    return 1;
}

// The answer does not depend on how full the store is; a load without a place is turned away only
// in AcceptLoad.
float CGLFerrowKarioki::GetEntrySpace(CGLElement* sender, CGLElement* /*load*/) {
    return GetPower() && sender ? GetLength() : 0.0f;
}

BOOL CGLFerrowKarioki::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    const BOOL stepped = CGLElement::UpdateStep(dt, logFlag, source);
    // The store has no work of its own in a step: it sleeps until something wakes it.
    if (!source) FallAsleep();
    return stepped ? 1 : 0;
}

void CGLFerrowKarioki::Copy(CGLElement* /*target*/) { UiMessageBox("CGLFerrowKarioki::Copy() not implemented!"); }

CGLElement* CGLFerrowKarioki::CreateInstance() {
    UiMessageBox("CGLFerrowKarioki::Create() not implemented!");
    return nullptr;
}

// ---- Record --------------------------------------------------------------------------------------

void CGLFerrowKarioki::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    int version = kRecordVersion;
    // When storing, the local version stays at kRecordVersion, and when loading it takes the value
    // read, so the version tests below work in both directions.
    if (ar.IsStoring()) m_nVersion = kRecordVersion;
    RecordInt(ar, ar.IsStoring() ? m_nVersion : version);
    if (ar.IsLoading()) m_nVersion = version;
    RecordInt(ar, m_nStorageKind);
    for (float* f : {&m_fCellLength, &m_fCellHeight, &m_fCellWidth, &m_fRackSeparation, &m_fColumnDiameter,
                     &m_fFirstLevelHeight, &m_fRackCount})
        RecordFloat(ar, *f);
    // The order of these values is the record format. The cells per rack are stored too, although
    // Validate derives them again after loading.
    for (int* i : {&m_nSpanCount, &m_nSpanCellCount, &m_nLevelCount, &m_nCellsPerRack}) RecordInt(ar, *i);
    // Checked before the table is allocated, so a damaged record cannot ask for a huge one. The
    // single counts come first, then their product in 64 bits.
    if (ar.IsLoading()) {
        for (int count : {m_nSpanCount, m_nSpanCellCount, m_nLevelCount, m_nCellsPerRack})
            CheckRecordCount(count, kMaxStorageCount, "store count");
        CheckRecordCount(RecordFloatCount(m_fRackCount, kMaxStorageCount), kMaxStorageCount, "store rack count");
        // The cells of the counts as validation takes them (a count below 1 counts as 1).
        CheckRecordCount(int64_t(std::max(m_nSpanCellCount, 1)) * std::max(m_nSpanCount, 1) * std::max(m_nLevelCount, 1) *
                             std::max<int64_t>(RecordFloatCount(m_fRackCount, kMaxStorageCount), 1),
                         kMaxStorageCount, "store cell count");
    }
    // The wall flags are in the record from version 2 on, the local frame from version 3 on.
    if (version > 1) {
        RecordInt(ar, m_bWall1);
        RecordInt(ar, m_bWall2);
    } else if (ar.IsLoading()) {
        m_bWall1 = m_bWall2 = 0;
    }
    if (version > 2) m_LocalFrame.Serialize(ar);
    if (ar.IsLoading()) {
        Validate();
        RebuildCellTable();
        if (CKorvexDoc* doc = RecordDocument(ar)) doc->AddPostLoadFixup(this);
        // RemoveAll drops only the pointers, so the old entries are deleted before the list is
        // read anew.
        for (CMessage* entry : m_HiraokiTable) delete entry;
        m_HiraokiTable.RemoveAll();
    }
    SerializeOwnedObList(ar, m_HiraokiTable, RUNTIME_CLASS(CMessage));
}

// Puts the reservation cubes back into their cells, which RebuildCellTable cannot do from the
// child list. A cube qualifies if its parent is this store and it is not a stored load; a cell
// that is already taken keeps its content.
void CGLFerrowKarioki::OnModelLoaded() {
    if (!m_pDocument) return;
    for (CObject* o : m_pDocument->GetModelList()) {
        auto* cube = DynamicDownCast<CGLCube>(o);
        if (!cube || cube->GetParent() != this || m_lstChildren.Find(cube)) continue;
        const int index = CellIndex(cube->GetBank(), cube->GetBay(), cube->GetLevel());
        if (index >= 0 && !m_Cells[size_t(index)]) m_Cells[size_t(index)] = cube;
    }
}
