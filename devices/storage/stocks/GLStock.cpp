/*
 * Implements a stock: a floor plate that owns a list of pending jobs and keeps its racks as child
 * elements in m_lstLinks1. Construction fills in fixed values, validates them and then lays the
 * stored defaults over them; loading a record ends in validation too, which derives the bay count
 * and beam height again. Calls for floor, reset, selection and pallet visibility change the stock
 * and are handed on to the children, while table, cell and kind changes go to the racks through
 * ForEachRack. Drawing pushes the stock's placement, draws the plate and then the children inside
 * it. m_bFrameStale links the two sides: code that changes the geometry sets it, and the next draw
 * captures the matrix again.
 */
#include "devices/storage/stocks/GLStock.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ElementDrawHelpers.h"
#include "core/InstanceCounters.h"
#include "core/Message.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "core/doc/AddDeviceTable.h"
#include "core/doc/KorvexDoc.h"
#include "core/undo/UndoManager.h"
#include "devices/loads/RecordLayout.h"
#include "devices/storage/racks/GLRack.h"
#include "fw/Archive.h"
#include "fw/ui/UiHost.h"
#include "gfx/DrawingView.h"

// This schema number belongs to the class entry in the archive. The layout of the stock's own
// fields is versioned separately, by the number Serialize writes first.
KX_IMPLEMENT_SERIAL(CGLStock, CGLElement, VERSIONABLE_SCHEMA | 1)

// Command 33124 places a stock at the clicked floor point. Armed by the rack wizard, it then fills
// the stock with the wizard's racks, turns it by 90 degrees unless the wizard keeps its orientation,
// and disarms the wizard: the next stock is bare again.
static const AddDeviceOperation kAddStock(
    33124,
    [](const AddDevicePlacement& p) -> CGLElement* {
        return new CGLStock(p.x, p.y, p.z, p.name, p.number, p.document);
    },
    [](CKorvexDoc& doc, CGLElement* element) {
        // Nothing further happens for another kind of element or while the wizard is not armed, so
        // a stock placed by hand keeps an empty child list.
        auto* stock = DynamicDownCast<CGLStock>(element);
        if (!stock || doc.GetRackWizardFlag() != 1) return;
        doc.GenerateStockRacks(stock);
        // The racks are undone and redone with the stock whose creation was recorded before them.
        if (CUndoManager* undo = doc.GetUndoManager()) undo->AddPartsToLastCreation(stock);
        if (int(doc.GetRackWizardParameters()[6]) == 0) stock->RotateBy(0.0f, 90.0f, 0.0f);
        doc.SetRackWizardFlag(0);
    });

namespace {
// The bounds of the mouse resize of the plate's length (kind 11) and width (kind 12).
constexpr float kMinimumPlateSize = 1.0f, kMaximumPlateSize = 100.0f;
// GetDimensionForKind and GetDimensionForKind2 both test these kinds, so the bounds and the member
// being resized stay matched.
constexpr int kPlateLengthKind = 11, kPlateWidthKind = 12;
// The stock's entry of the element context menus.
constexpr int kStockPopup = 105;
} // namespace

CGLStock::CGLStock() { CGLStock::Init(); }

// Init comes first because it overwrites members wholesale; position, name, number and document
// are set on top of it. The document is still unset while the stored defaults are read.
CGLStock::CGLStock(float x, float y, float z, CString name, int number, CKorvexDoc* document) {
    CGLStock::Init();
    SetPosition(x, y, z);
    SetDeviceNameEx(name, FALSE);
    SetElementNumberOnly(number);
    SetDocument(document);
}

// Jobs are owned and deleted in any case. The racks and the links from group and parent are dealt
// with only while the document lives on; with no document, or one that is closing, they are left
// alone.
CGLStock::~CGLStock() {
    for (CObject* job : m_lstJobs) delete job;
    m_lstJobs.RemoveAll();
    CGLStock::DestroyProperties();
    if (m_pDocument && !m_pDocument->IsClosing()) {
        // The racks go with their stock; each one's removal only takes it out of the child list.
        CObList racks{10};
        // The children move to a local list and m_lstLinks1 is emptied before the first removal.
        // RemoveElement can call back into the stock's child list, which must not change under the
        // loop.
        for (CObject* o : m_lstLinks1) racks.AddTail(o);
        m_lstLinks1.RemoveAll();
        for (CObject* o : racks) {
            auto* child = static_cast<CGLElement*>(o);
            // Cuts the link back to the stock that is being destroyed, but only where the child
            // still names it as parent.
            if (child->GetParent() == this) child->SetParent(nullptr);
            m_pDocument->RemoveElement(child, 1);
        }
        if (IsGrouped() && GetGroup()) GetGroup()->RemoveReference(this);
        if (GetParent()) GetParent()->RemoveReference(this);
    }
}

// ---- Initialisation and validation ---------------------------------------------------------------

int CGLStock::Init() {
    m_nStockVersion = kRecordVersion;
    m_fRackCellLength = m_fRackCellHeight = m_fRackCellWidth = 1.1f;
    m_fRackSeparation = 2.2f;
    m_fRackBarDiameter = 0.05f;
    m_fRackCount = 1.0f;
    // The plate's size is set twice, in the stock's own members and in the element's general ones;
    // GetEntrySpace reads the latter, Draw the former.
    m_fStockHeight = m_fHeight = 0.02f;
    m_fStockLength = m_fLength = 15.1f;
    m_fStockWidth = m_fWidth = 15.1f;
    m_nBaseSpanCount = 3;
    m_nBaseSpanCellCount = 4;
    m_nBaseLevelCount = 3;
    // Derives what the values above imply: 3 spans x 4 cells = 12 bays, and a beam height of 1.1 x
    // 0.25 = 0.275.
    ValidateParameters();

    m_nBankCount = 0;
    m_nStockKubun = 0;
    m_fColor1R = 1.0f, m_fColor1G = 0.25f, m_fColor1B = 0.5f;
    m_nAreaNumber = 0;
    m_fStockGridWidth = 1.0f;
    m_fRackSpace = 1.0f;
    m_fSpareFactor = 1.0f;
    m_nRackSpanCount = 3;
    m_nRackSpanCellCount = 4;
    m_nRackLevelCount = 3;
    m_nRackBayCount = 12;
    m_nStockType = 0;
    m_fRackBeamHeight = 0.275f;

    m_strJobRequestGroup.Empty();
    m_bRemoveEmptyDirect = 0;
    m_fRemoveEmptyValue = 5.0f;
    m_nPassThrough = 1;
    m_nSpare1 = m_nSpare2 = 0;
    m_bVirtualStock = 0;
    m_bMissingProduct = 0;
    m_nAutoGenerate = 0;
    m_bPalletsVisible = 1;
    m_bForkAccessLimit = 1;
    m_nStreetAccessLimit = 0;
    m_nLocationMasterValue1 = 0;
    m_nLocationMasterValue2 = 17;

    // Holding Ctrl while a stock is created skips the stored defaults and keeps the fixed values
    // above. The call stays at the end, since the values set before it would otherwise overwrite
    // what was read.
    if (!GetUiHost().IsCtrlHeld()) SyncDefaultParameters(0);
    return 0;
}

// Bounds the rack count, spans, cells and levels, then derives the bays from the bounded numbers.
// The bay count is a result and not an input: a value set elsewhere lasts only until the next
// validation.
void CGLStock::BoundRackCounts() {
    BoundRackCount(m_fRackCount);
    // The record takes as many bays as it takes racks.
    BoundStorageCounts({&m_nBaseSpanCount, &m_nBaseSpanCellCount}, 1, kMaxStorageCount);
    BoundStorageCounts({&m_nBaseLevelCount}, 1, kMaxStorageCount);
    m_nBaseBayCount = m_nBaseSpanCount * m_nBaseSpanCellCount;
}

// Replaces impossible sizes with the initial ones. Zero is accepted for the cell sizes and the bar
// diameter but not for the separation: a cell length of 0 stays, a separation of 0 becomes 2.2.
void CGLStock::ValidateParameters() {
    if (m_fRackCellLength < 0.0f) m_fRackCellLength = 1.1f;
    if (m_fRackCellHeight < 0.0f) m_fRackCellHeight = 1.1f;
    if (m_fRackCellWidth < 0.0f) m_fRackCellWidth = 1.1f;
    if (m_fRackSeparation <= 0.0f) m_fRackSeparation = 2.2f;
    if (m_fRackBarDiameter < 0.0f) m_fRackBarDiameter = 0.05f;
    // Recomputed from the cell height at each validation, so another beam height does not survive
    // this call. A cell of 2.0 gets a beam of 0.5.
    m_fRackBeamHeight = m_fRackCellHeight * 0.25f;
    BoundRackCounts();
    SetFloatMember(5.0f);
}

// ---- Record --------------------------------------------------------------------------------------

void CGLStock::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    int version = kRecordVersion;
    if (ar.IsStoring()) {
        m_nStockVersion = kRecordVersion;
        ar << int32_t(m_nStockVersion);
    } else {
        int32_t stored = 0;
        ar >> stored;
        // The stored version stays in the local variable and steers the tests below. The member
        // keeps its value, and saving writes the current version again.
        version = stored;
    }
    for (float* f : {&m_fStockLength, &m_fStockHeight, &m_fStockWidth, &m_fStockGridWidth, &m_fRackSpace, &m_fRackCount})
        RecordFloat(ar, *f);
    for (int* i : {&m_nBankCount, &m_nAreaNumber, &m_nStockKubun, &m_nBaseSpanCount, &m_nBaseSpanCellCount,
                   &m_nBaseLevelCount, &m_nBaseBayCount})
        RecordInt(ar, *i);
    for (float* f : {&m_fRackCellLength, &m_fRackCellHeight, &m_fRackCellWidth, &m_fRackSeparation, &m_fRackBarDiameter,
                     &m_fRackBeamHeight, &m_fSpareFactor})
        RecordFloat(ar, *f);
    for (int* i : {&m_nRackSpanCount, &m_nRackSpanCellCount, &m_nRackLevelCount, &m_nStockType}) RecordInt(ar, *i);
    if (ar.IsLoading()) {
        // The racks are built from these counts; the bays are spans x span cells.
        for (int count : {m_nBankCount, m_nBaseSpanCount, m_nBaseSpanCellCount, m_nBaseLevelCount, m_nBaseBayCount,
                          m_nRackSpanCount, m_nRackSpanCellCount, m_nRackLevelCount})
            CheckRecordCount(count, kMaxStorageCount, "stock count");
        // Two counts that pass alone can be too large together. The first factor is widened to 64
        // bits so that the product cannot overflow before it is compared.
        CheckRecordCount(int64_t(m_nBaseSpanCount) * m_nBaseSpanCellCount, kMaxStorageCount, "stock bay count");
        // A movable stock makes a rack for each: a rack count that is no number is damage too.
        CheckRecordCount(RecordFloatCount(m_fRackCount, kMaxStorageCount), kMaxStorageCount, "stock rack count");
    }
    // From here on a field missing from an older record keeps the value it had before loading,
    // normally the one from Init or the stored defaults. A version 5 record, for example, ends
    // after m_fRemoveEmptyValue.
    if (version >= 3) RecordString(ar, m_strJobRequestGroup);
    if (version >= 4) {
        if (ar.IsLoading()) {
            // The list owns its messages, so those already held are deleted before the stored ones
            // come in; otherwise loading into a used stock would leak them or mix both sets.
            for (CObject* job : m_lstJobs) delete job;
            m_lstJobs.RemoveAll();
        }
        SerializeOwnedObList(ar, m_lstJobs, RUNTIME_CLASS(CMessage));
        RecordInt(ar, m_bRemoveEmptyDirect);
    }
    if (version >= 5) RecordFloat(ar, m_fRemoveEmptyValue);
    if (version >= 6) RecordInt(ar, m_nPassThrough);
    if (version >= 7) RecordInt(ar, m_nSpare1);
    if (version >= 8) RecordInt(ar, m_nSpare2);
    if (version >= 9) RecordInt(ar, m_bVirtualStock);
    if (version >= 10) RecordInt(ar, m_nRackBayCount);
    if (version >= 11) RecordInt(ar, m_bMissingProduct);
    if (version >= 12) RecordInt(ar, m_nAutoGenerate);
    if (version >= 13) RecordInt(ar, m_bPalletsVisible);
    if (version >= 14) RecordInt(ar, m_bForkAccessLimit);
    if (version >= 15) RecordString(ar, m_strWorkingArea);
    if (version >= 16) RecordInt(ar, m_nStreetAccessLimit);
    if (version >= 17) {
        RecordInt(ar, m_nLocationMasterValue1);
        RecordInt(ar, m_nLocationMasterValue2);
    }
    if (ar.IsLoading()) {
        // Runs after the last field so that corrections and derived values rest on the complete
        // record; the bay count just read is replaced by spans x cells.
        ValidateParameters();
        m_bFrameStale = 1;
    }
}

// ---- Per-type defaults ---------------------------------------------------------------------------

void CGLStock::SyncDefaultParameters(int write) {
    SyncDefaultSection(
        write, [this](const CString& path) { WriteDefaults(kTypeText, path); },
        [this](const CString& path) { ReadDefaults(kTypeText, path); });
}

// The sizes shared by both directions, split off from the counts, colour and flags of
// SyncDefaultKeys. The keys StockCellWidth and StockCellLength hold the plate's size, not that of
// a cell.
void CGLStock::SyncSizeKeys(const ProfileTarget& t) {
    using S = CGLStock;
    ProfileSyncFloat(t, "StockCellWidth", this, &S::GetStockWidth, &S::SetStockWidth);
    ProfileSyncFloat(t, "StockCellLength", this, &S::GetStockLength, &S::SetStockLength);
    ProfileSyncFloat(t, "RackCellLength", this, &S::GetRackCellLength, &S::SetRackCellLength);
    ProfileSyncFloat(t, "RackCellHeight", this, &S::GetRackCellHeight, &S::SetRackCellHeight);
    ProfileSyncFloat(t, "RackCellWidth", this, &S::GetRackCellWidth, &S::SetRackCellWidth);
    ProfileSyncFloat(t, "RackSeperation", this, &S::GetRackSeparation, &S::SetRackSeparation);
    ProfileSyncFloat(t, "RackBarDiameter", this, &S::GetRackBarDiameter, &S::SetRackBarDiameter);
}

// t.write picks the direction, so one list keeps reading and writing in step. The key texts tie it
// to values already stored and have to keep their spelling, ForcAccessLimit included.
void CGLStock::SyncDefaultKeys(const ProfileTarget& t) {
    using S = CGLStock;
    SyncSizeKeys(t);
    ProfileSyncInt(t, "RackSpanCount", this, &S::GetRackSpanCount, &S::SetRackSpanCount);
    ProfileSyncInt(t, "RackSpanCellCount", this, &S::GetRackSpanCellCount, &S::SetRackSpanCellCount);
    ProfileSyncInt(t, "RackLevelCount", this, &S::GetRackLevelCount, &S::SetRackLevelCount);
    ProfileSyncInt(t, "RackBayCount", this, &S::GetRackBayCount, &S::SetRackBayCount);
    ProfileSyncColor1(t, this);
    ProfileSyncOneBased(t, "Form_1", this, &S::GetForm, &S::SetForm);
    // Passes the current flag along, so Init has to set m_bPalletsVisible and m_bForkAccessLimit
    // before it reads the defaults.
    ProfileSyncBool(t, "PalletVisible", this, &S::GetPalletsVisible, &S::SetPalletsVisibleFlag,
                    m_bPalletsVisible ? TRUE : FALSE);
    ProfileSyncBool(t, "ForcAccessLimit", this, &S::GetForkAccessLimit, &S::SetForkAccessLimit,
                    m_bForkAccessLimit ? TRUE : FALSE);
}

void CGLStock::WriteDefaults(CString section, CString path) { SyncDefaultKeys({section, path, true}); }

void CGLStock::ReadDefaults(CString section, CString path) { SyncDefaultKeys({section, path, false}); }

// Text that does not start with a number gives 0 and no error, and trailing text is ignored:
// "2.5m" gives 2.5. The decimal sign follows the C locale.
float CGLStock::ParseFloat(CString text) { return float(std::atof(text.c_str())); }

CString CGLStock::FormatFloat(float value) { return FormatProfileFloat(value); }

// ---- Parameter lists -----------------------------------------------------------------------------

void CGLStock::BuildParameterList(CPtrList* list) {
    using S = CGLStock;
    CGLElement::BuildParameterList(list);
    RemoveColor2Parameters(list);
    RemoveColor3Parameters(list);
    AddLengthParameter(list, "Length", &S::GetStockLength, &S::SetStockLength);
    AddLengthParameter(list, "Height", &S::GetStockHeight, &S::SetStockHeight);
    AddLengthParameter(list, "Width", &S::GetStockWidth, &S::SetStockWidth);
    AddLengthParameter(list, "StockGridWidth", &S::GetStockGridWidth, &S::SetStockGridWidth);
    AddLengthParameter(list, "RackSpace", &S::GetRackSpace, &S::SetRackSpace);
    AddFloatParameter(list, "RackCount", &S::GetRackCount, &S::SetRackCount);
    // The plate holds the plain names Length, Height and Width, so the cell's sizes carry the
    // prefix Rack here.
    AddLengthParameter(list, "RackLength", &S::GetRackCellLength, &S::SetRackCellLength);
    AddLengthParameter(list, "RackHeight", &S::GetRackCellHeight, &S::SetRackCellHeight);
    AddLengthParameter(list, "RackWidth", &S::GetRackCellWidth, &S::SetRackCellWidth);
    AddLengthParameter(list, "RackSeparation", &S::GetRackSeparation, &S::SetRackSeparation);
    AddLengthParameter(list, "RackBarDiameter", &S::GetRackBarDiameter, &S::SetRackBarDiameter);
    AddIntParameter(list, "AreaNumber", &S::GetAreaNumber, &S::SetAreaNumber);
    AddIntParameter(list, "StockKubun", &S::GetStockKubun, &S::SetStockKubun);
    AddIntParameter(list, "RackSpanCount", &S::GetRackSpanCount, &S::SetRackSpanCount);
    AddIntParameter(list, "RackSpanCellCount", &S::GetRackSpanCellCount, &S::SetRackSpanCellCount);
    AddIntParameter(list, "RackLevelCount", &S::GetRackLevelCount, &S::SetRackLevelCount);
    AddIntParameter(list, "RackStockKubun", &S::GetStockType, &S::SetStockType);
    AddIntParameter(list, "StockPassThrough", &S::GetPassThrough, &S::SetPassThrough);
    AddIntParameter(list, "MaxOfAccess", &CGLElement::GetCapacity, &CGLElement::SetCapacity);
    AddStringParameter(list, "JobRequestGrp", &S::GetJobRequestGroup, &S::SetJobRequestGroup);
    AddFloorParameter(list, "Floor", &CGLElement::GetFloor, &CGLElement::SetFloor);
}

void CGLStock::BuildGroupedParameterList(CPtrList* list) {
    using S = CGLStock;
    AddCommonParameters(list);
    // Dimention is removed and then inserted again with the plate's own members. The stock has a
    // single colour, so Color2 and Color3 go as well.
    for (const char* name : {"Dimention", "Color2", "Color3", "Speed", "BarCode"}) RemoveParameter(list, name);
    CPtrList* plate = InsertGroupParameter(list, "Dimention", "")->GetMembers();
    AddLengthParameter(plate, "Length", &S::GetStockLength, &S::SetStockLength);
    AddLengthParameter(plate, "Width", &S::GetStockWidth, &S::SetStockWidth);
    AddLengthParameter(plate, "RackSeparation", &S::GetRackSeparation, &S::SetRackSeparation);
    AddLengthParameter(plate, "BarDiameter", &S::GetRackBarDiameter, &S::SetRackBarDiameter);
    auto* cell = new CGLElementParamPropertyGroup("Dimention-RackCell");
    // Added at the head, so the cell group ends up before everything that is in the list at this
    // point.
    list->AddHead(cell);
    AddLengthParameter(cell->GetMembers(), "Length", &S::GetRackCellLength, &S::SetRackCellLength);
    AddLengthParameter(cell->GetMembers(), "Height", &S::GetRackCellHeight, &S::SetRackCellHeight);
    AddLengthParameter(cell->GetMembers(), "Width", &S::GetRackCellWidth, &S::SetRackCellWidth);
    AddBoolParameter(list, "PalletVisible", &S::GetPalletsVisible, &S::SetPalletsVisibleFlag);
    AddBoolParameter(list, "ForcAccessLimit", &S::GetForkAccessLimit, &S::SetForkAccessLimit);
}

// ---- Life cycle ----------------------------------------------------------------------------------

BOOL CGLStock::Reset() {
    CGLElement::Reset();
    for (CObject* job : m_lstJobs) delete job;
    m_lstJobs.RemoveAll();
    for (CObject* o : m_lstLinks1) static_cast<CGLElement*>(o)->Reset();
    m_strLastRack.Empty();
    return 1;
}

void CGLStock::AddJob(std::unique_ptr<CMessage> message) {
    // The list takes over ownership through release(), and the destructor, Reset and loading
    // delete what it holds. An empty pointer is dropped, so these loops and the record see no null
    // job from here.
    if (message) m_lstJobs.AddTail(message.release());
}

void CGLStock::SetFloor(int floor) {
    CGLElement::SetFloor(floor);
    // The children have to follow, or they would stay on the old floor while their stock moves.
    for (CObject* o : m_lstLinks1) static_cast<CGLElement*>(o)->SetFloor(floor);
}

void CGLStock::SelectHeldObjects() {
    if (!m_pDocument) return;
    for (CObject* o : m_lstLinks1) {
        auto* child = static_cast<CGLElement*>(o);
        // Each child is selected before it is asked to select what it holds, so the selection
        // works its way down from the racks to their contents.
        m_pDocument->SelectElement(child);
        child->SelectHeldObjects();
    }
}

void CGLStock::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) { ShowElementContextMenu(kStockPopup); }

void CGLStock::Copy(CGLElement* /*target*/) { UiMessageBox("CGLStock::Copy() not implemented!"); }

CGLElement* CGLStock::CreateInstance() {
    UiMessageBox("CGLStock::Create() not implemented!");
    return nullptr;
}

// Offers the full length to any sender while the stock is powered, and 0 otherwise. The load does
// not matter: its size is not compared with the space.
float CGLStock::GetEntrySpace(CGLElement* sender, CGLElement* /*load*/) {
    return (m_bPower && sender) ? m_fLength : 0.0f;
}

// Takes out all entries of the element, including duplicates, from the first list that holds it.
// Only an element in neither list reaches the base class.
void CGLStock::RemoveReference(CGLElement* element) {
    if (m_lstLinks1.Find(element)) {
        while (m_lstLinks1.RemoveValue(element)) {}
        return;
    }
    if (m_lstLinks2.Find(element)) {
        while (m_lstLinks2.RemoveValue(element)) {}
        return;
    }
    CGLElement::RemoveReference(element);
}

// which 0 asks for the lower bound and any other value for the upper one, so the plate's length
// and width both range from 1 to 100.
float CGLStock::GetDimensionForKind(int kind, int which) {
    if (kind == kPlateLengthKind || kind == kPlateWidthKind) return which == 0 ? kMinimumPlateSize : kMaximumPlateSize;
    return CGLElement::GetDimensionForKind(kind, which);
}

// op 0 reads the size and op 1 sets it. Setting does not apply the bounds of GetDimensionForKind,
// so the caller has to keep to them. Other operations, even on the plate's kinds, go to the base.
float CGLStock::GetDimensionForKind2(int op, int kind, float value) {
    if (kind == kPlateLengthKind || kind == kPlateWidthKind) {
        float& member = kind == kPlateLengthKind ? m_fStockLength : m_fStockWidth;
        if (op == 0) return member;
        if (op == 1) {
            member = value;
            m_bFrameStale = 1;
            return value;
        }
    }
    return CGLElement::GetDimensionForKind2(op, kind, value);
}

// ---- The stock's own operations ------------------------------------------------------------------


void CGLStock::RefreshRacks() {
    ForEachRack([](CGLRack* rack) { rack->BuildCells(); });
}

void CGLStock::SetPalletsVisible(int visible) {
    for (CObject* o : m_lstLinks1) static_cast<CGLElement*>(o)->SetDisplayFlag2(visible);
    m_bPalletsVisible = visible;
    // Keeps the saved value level with the new one, so that a later comparison sees no change left
    // to apply.
    m_bOldPalletsVisible = visible;
}

// The racks' tables are touched only on a change between 0 and 1; repeating the present state
// leaves them alone. The flag is stored after the racks were called, so during those calls it
// still has the old value.
void CGLStock::SetVirtualStock(int flag) {
    if (flag == 1 && m_bVirtualStock == 0) VirtualStockOn();
    else if (flag == 0 && m_bVirtualStock == 1) VirtualStockOff();
    m_bVirtualStock = flag ? 1 : 0;
}

void CGLStock::SetMissingProduct(int flag) {
    if (flag == 1 && m_bMissingProduct == 0) MissingProductOn();
    else if (flag == 0 && m_bMissingProduct == 1) MissingProductOff();
    m_bMissingProduct = flag ? 1 : 0;
}

void CGLStock::VirtualStockOn() {
    ForEachRack([](CGLRack* rack) { rack->ResizeVirtualStockTable(); });
}

void CGLStock::VirtualStockOff() {
    ForEachRack([](CGLRack* rack) { rack->ClearVirtualStockTable(); });
}

void CGLStock::MissingProductOn() {
    ForEachRack([](CGLRack* rack) { rack->ResizeMissingProductTable(); });
}

void CGLStock::MissingProductOff() {
    ForEachRack([](CGLRack* rack) { rack->ClearMissingProductTable(); });
}

void CGLStock::ApplyStockType() {
    // Copied so that the lambda captures the number itself and not the stock.
    const int type = m_nStockType;
    ForEachRack([type](CGLRack* rack) { rack->SetStockKind(type); });
}

// ---- Drawing -------------------------------------------------------------------------------------

void CGLStock::Draw(DrawingView* view, int showAll, int solid) {
    int drawChildren = 1;
    const int drawBody = PushPlacementAndDrawPrologue(this, view, showAll, solid, &drawChildren);
    // The matrix is captured again only for a selected stock or after a change that set
    // m_bFrameStale. The children's saved matrices build on the stock's placement, so they are
    // invalidated along with it.
    if ((drawChildren || drawBody) && (IsSelected() || m_bFrameStale)) {
        m_bFrameStale = 0;
        if (view) m_localMatrix.Capture(view->GetCameraMatrices());
        for (CObject* o : m_lstLinks1) static_cast<CGLElement*>(o)->InvalidateSavedMatrix();
    }
    if (showAll || IsVisible()) {
        // Set before the plate is drawn, so that GL picking reports the stock's number for it.
        glLoadName(GLuint(GetElementNumber()));
        SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
        ApplySelectionColor();
        if (drawBody) {
            // Form 0 follows the caller's solid setting, form 1 passes 0 whatever the caller asks,
            // and any other form draws no plate. The children are drawn in all cases.
            if (GetForm() == 0)
                DrawFloorBox(m_fStockLength, m_fStockHeight, m_fStockWidth, solid);
            else if (GetForm() == 1)
                DrawFloorBox(m_fStockLength, m_fStockHeight, m_fStockWidth, 0);
        }
        if (drawChildren) DrawUngroupedElements(&m_lstLinks1, view, showAll, solid);
    }
    // Matches the push made by the prologue and therefore stands outside the visibility test: a
    // hidden stock has to restore the matrix too.
    glPopMatrix();
}
