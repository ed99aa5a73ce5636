/*
 * A block of racks that holds loads in cells addressed by bank, bay and level, each counted from
 * 1. AcceptLoad picks a cell by the stock form and PlaceLoad enters the load there; TakePallet
 * hands pieces out again and ReturnPallet brings a pallet back. The child list says which loads
 * are held and the location array which cells they fill, so a load has to enter and leave both. A
 * change of the counts or sizes needs Validate, then RebuildLocationArray, then
 * UpdateLocationMapper, because the array and the mapper are built from the validated numbers.
 * Under a movable stock the mapper is borrowed from it and accepted loads get no cell here.
 */
#include "custom/pradol/PradolStock.h"

#include <GL/gl.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/CollectionRoutines.h"
#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ElementDrawHelpers.h"
#include "core/ElementRoutines.h"
#include "core/Message.h"
#include "core/ParameterList.h"
#include "core/PlacementMatrix.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "custom/pradol/PradolMovableStock.h"
#include "custom/pradol/PradolMultiPallet.h"
#include "custom/pradol/PradolPallet.h"
#include "custom/pradol/PradolProductMaster.h"
#include "devices/loads/RecordLayout.h"
#include "fw/Archive.h"
#include "fw/ui/UiHost.h"
#include "gfx/DrawingView.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "propsheet/ElementSheet.h"

KX_IMPLEMENT_SERIAL(CPradolStock, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {

// Simulated time between two sweeps for emptied pallets. Init and Validate store it in the
// element's float member, which UpdateStep reads, and CatchUpIdleSteps falls back on it.
constexpr float kSweepInterval = 5.0f;
constexpr int kContextPopup = 44;
constexpr int kLengthUnit = 1;

// The box count of a customer pallet (its pieces).
int BoxCount(CPradolPallet* pallet) { return pallet->GetCount(); }

}  // namespace

// ---- Life cycle -------------------------------------------------------------------------------

CPradolStock::CPradolStock() { CPradolStock::Init(); }

CPradolStock::CPradolStock(float x, float y, float z, CString name, int number, CKorvexDoc* document,
                           CGLElement* parent) {
    // The defaults have to be in place before the arguments overwrite some of them. The mapper
    // comes last because its choice depends on the parent and it is given the document.
    CPradolStock::Init();
    SetPosition(x, y, z);
    SetDeviceNameEx(name, FALSE);
    SetElementNumberOnly(number);
    SetDocument(document);
    if (parent) {
        SetParent(parent);
        // The qualified call runs the base version alone. This class's own ApplyProperties would
        // copy the sheet fields over the walls, the area and the level, and those are filled by
        // EditProperties.
        CGLElement::ApplyProperties();
    }
    UpdateLocationMapper();
}

CPradolStock::~CPradolStock() {
    // A borrowed mapper stays with its owner; the own one goes with the unique pointer.
    m_pLocationMapper = nullptr;
    m_pLocationArray.reset();
    DeleteListObjects(m_lstLocationMaster);
    DeleteListObjects(m_lstConsolidatedStock);
    DeleteListObjects(m_lstConsolidatedLocations);
    // While the document is closing, the held loads, the group and the parent are left alone.
    if (m_pDocument && !m_pDocument->IsClosing()) {
        // The loads move to a local list and lose their parent before they are removed from the
        // document, so the removal does not meet this half-destroyed stock through the child list
        // or a parent pointer.
        CObList held{10};
        held.AddTail(m_lstChildren);
        m_lstChildren.RemoveAll();
        for (CObject* o : held) {
            auto* load = static_cast<CGLElement*>(o);
            if (load->GetParent() == this) load->SetParent(nullptr);
        }
        RemoveListedElements(m_pDocument, held, TRUE);
        if (IsGrouped() && GetGroup()) GetGroup()->RemoveReference(this);
        if (GetParent()) GetParent()->RemoveReference(this);
    }
}

// Sets the defaults of a new stock. Members that an old record does not contain keep these values,
// since Serialize skips them.
int CPradolStock::Init() {
    CGLElement::Init();
    m_fWaitSeconds = 5.0f;
    m_pServer = nullptr;
    m_fMoveRestTime = 0.0f;
    m_nReserved = 0;
    m_nStockVersion = kRecordVersion;
    m_fCellLength = m_fCellHeight = m_fCellWidth = 1.1f;
    m_fRackSeparation = 2.5f;
    m_fBarDiameter = 0.05f;
    m_fRackCount = 2.0f;
    m_fRackBackSeparation = 0.0f;
    m_nSpanCount = 3;
    m_nSpanCellCount = 4;
    m_nLevelCount = 3;
    m_bWall1 = m_bWall2 = 0;
    m_nStockForm = kFormStock;
    m_nFloorId = m_nAreaId = 1;
    m_bFirstLevelOnly = 0;
    m_nLoadingPosition = 0;
    m_nLevelId = 1;
    m_bAvoidCollision = 1;
    // Has to come before the array is built: it derives the bay count, here 3 spans of 4 cells =
    // 12 bays, which RebuildLocationArray passes on.
    Validate();
    m_pLocationArray.reset();
    RebuildLocationArray();
    SetColor1(0.2f, 0.4f, 0.8f);
    SetColor2(0.75f, 0.75f, 0.75f);
    SetLength(0.8f);
    SetWidth(1.0f);
    SetHeight(5.0f);
    SetFloatMember(kSweepInterval);
    m_fSweepElapsed = 0.0f;
    return 0;
}

// ---- Layout -------------------------------------------------------------------------------------

int CPradolStock::Validate() {
    // Negative sizes fall back to the defaults of Init; a zero passes.
    if (m_fCellLength < 0.0f) m_fCellLength = 1.1f;
    if (m_fCellHeight < 0.0f) m_fCellHeight = 1.1f;
    if (m_fCellWidth < 0.0f) m_fCellWidth = 1.1f;
    if (m_fRackSeparation < 0.0f) m_fRackSeparation = 2.5f;
    if (m_fBarDiameter < 0.0f) m_fBarDiameter = 0.05f;
    if (m_fRackBackSeparation < 0.0f) m_fRackBackSeparation = 0.0f;
    // Derived on each call from the cell height: 1.1 gives 0.275.
    m_fFirstLevelHeight = m_fCellHeight * 0.25f;
    // Counts from the sheet or a settings file: the bays they make stay within what the record reads.
    BoundRackCount(m_fRackCount);
    BoundStorageCounts({&m_nSpanCount, &m_nSpanCellCount}, 1, kMaxStorageCount);
    // The product is taken after both factors are bounded. Reading a record also ends here, so the
    // bay count used is the one derived from the spans.
    m_nBayCount = m_nSpanCellCount * m_nSpanCount;
    BoundStorageCounts({&m_nLevelCount}, 1, kMaxStorageCount);
    // A stock has at most one wall, and wall 1 wins when both flags are set. The sheet's single
    // wall choice relies on this.
    if (m_bWall1 && m_bWall2) m_bWall2 = 0;
    SetFloatMember(kSweepInterval);
    return 1;
}

// The array gets its dimensions when it is made, so a changed count needs a new one, refilled from
// the child list. Cursor and reservations of the old array are not carried over.
void CPradolStock::RebuildLocationArray() {
    m_pLocationArray = std::make_unique<CSimpleRackLocationArray>(this, GetRackTotal(), m_nBayCount,
                                                                  m_nLevelCount, m_fCellLength);
    // A pallet that finds no cell leaves the load list with its removal.
    m_pLocationArray->StoreLoads(&m_lstChildren);
}

// The raw pointer is the one the other methods use, whether the mapper is owned or borrowed.
// Setting both members together keeps it from pointing at the mapper just replaced.
void CPradolStock::SetOwnMapper(std::unique_ptr<CRackLocationMapper> mapper) {
    m_pOwnMapper = std::move(mapper);
    m_pLocationMapper = m_pOwnMapper.get();
}

// Chooses the mapper by the parent: a movable stock lends its own, and without a parent a new one
// is built from the current geometry. It has to run again after a change of the sizes, counts or
// walls, since these are handed over here.
void CPradolStock::UpdateLocationMapper() {
    if (CGLElement* parent = GetParent()) {
        if (auto* movable = dynamic_cast<CPradolMovableStock*>(parent)) {
            m_pOwnMapper.reset();
            m_pLocationMapper = movable->GetLocationMapper();
        }
        // Under a parent of another kind the present mapper stays as it is.
        return;
    }
    auto mapper = std::make_unique<CRackLocationMapper>();
    mapper->SetContext(m_pDocument, &m_localMatrix);
    mapper->SetGeometry(GetRackTotal(), m_nBayCount, m_nLevelCount, m_fCellLength, m_fCellHeight, m_fCellWidth,
                        m_fRackSeparation, m_fRackBackSeparation, m_fFirstLevelHeight);
    mapper->SetWallFlags(m_bWall1, m_bWall2);
    SetOwnMapper(std::move(mapper));
}

void CPradolStock::OnModelLoaded() {
    // Reading a record already built the mapper, so it is given the document pointer again as it
    // stands now. A borrowed mapper is left to the movable stock.
    if (m_pOwnMapper) m_pOwnMapper->SetContext(m_pDocument, &m_localMatrix);
}

// The mapper holds a pointer to m_localMatrix, and Draw fills the same matrix from the camera. The
// three route queries below therefore capture the element's world frame first; otherwise they
// would work with whatever the last drawing left there.
void CPradolStock::RefreshLocalFrame() { CaptureElementWorldFrame(m_localMatrix, this); }

void CPradolStock::GetNextWaypoint(float x, float z, int bank, int bay, float* outX, float* outZ, int back) {
    // Without a mapper the call returns early and the outputs keep the caller's values, so the
    // caller should set them beforehand. The same goes for the two queries below.
    if (!m_pLocationMapper) return;
    RefreshLocalFrame();
    m_pLocationMapper->GetNextWaypoint(x, z, bank, bay, outX, outZ, back);
}

void CPradolStock::BuildRoute(float x, float z, int bank, int bay, CRackLocationMapper::RouteList& route,
                              float limit, int back) {
    if (!m_pLocationMapper) return;
    RefreshLocalFrame();
    m_pLocationMapper->BuildRoute(x, z, bank, bay, route, limit, back);
}

void CPradolStock::GetRackEndWaypoint(float targetX, float targetZ, float* x, float* z) {
    if (!m_pLocationMapper) return;
    RefreshLocalFrame();
    m_pLocationMapper->GetRackEndWaypoint(targetX, targetZ, x, z);
}

float CPradolStock::ConsumeMoveRestTime(float step) {
    const float sign = m_fMoveRestTime >= 0.0f ? 1.0f : -1.0f;
    m_fMoveRestTime -= step * sign;
    return m_fMoveRestTime;
}

// ---- Step -----------------------------------------------------------------------------------------

BOOL CPradolStock::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source)) return 0;
    if (IsPowerOff()) return 0;
    m_fSweepElapsed += dt;
    // Between sweeps an empty stock goes to sleep, and AcceptLoad and PlaceLoad wake it. The
    // result is 1 just for the steps in which a sweep was due.
    if (m_fSweepElapsed < GetFloatMember()) {
        if (m_lstChildren.IsEmpty()) FallAsleep();
        return 0;
    }
    m_fSweepElapsed = 0.0f;
    // One emptied pallet goes per sweep, and in these three forms alone. In the other forms an
    // emptied pallet keeps its cell until something else removes it, such as RemoveEmptyPallet.
    if (m_nStockForm == kFormStock || m_nStockForm == kFormKarioki || m_nStockForm == kFormStockMix)
        RemoveOneEmptyPallet();
    return 1;
}

void CPradolStock::CatchUpIdleSteps(float dt, long long passes) {
    // Asleep the stock held nothing to sweep: only the time since the last sweep runs on.
    const float interval = GetFloatMember() > 0.0f ? GetFloatMember() : kSweepInterval;
    // With 3 already elapsed, 10 missed passes of 0.5 and an interval of 5, the sum 8 leaves 3, so
    // the sweeps keep their rhythm. The fallback above keeps the divisor from being zero, for
    // which fmod gives no number.
    m_fSweepElapsed = std::fmod(m_fSweepElapsed + dt * float(passes), interval);
}

float CPradolStock::GetEntrySpace(CGLElement* sender, CGLElement* /*load*/) {
    // The answer does not depend on how full the racks are; whether a cell is found is decided
    // later, in AcceptLoad.
    return (!IsPowerOff() && sender) ? GetLength() : 0.0f;
}

// ---- Route obstacle ------------------------------------------------------------------------------

void CPradolStock::DrawOutline(DrawingView* /*view*/) {
    if (!m_pLocationMapper) return;
    // The footprint starts at the local origin, with the banks along x and the bays along z: 12
    // bays of 1.1 reach to z = 13.2.
    RegisterObstacle(0.0f, m_pLocationMapper->GetTotalWidth(), 0.0f, float(m_nBayCount) * m_fCellLength);
}

// Enters a local rectangle as an obstacle in the route planner of the stock's floor. The result is
// null with collision avoidance off, without a document or without a planner for the floor. The
// obstacle is found again by the element's name, so two stocks of one name on a floor cannot be
// told apart here.
const CRoutePlanner::AreaObstacle* CPradolStock::RegisterObstacle(float x0, float x1, float z0, float z1) {
    if (!m_bAvoidCollision || !m_pDocument) return nullptr;
    CRoutePlanner* planner = GetFloorPlanner(m_pDocument, GetFloor());
    if (!planner) return nullptr;
    CLocalMatrixCalculator frame;
    CaptureElementWorldFrame(frame, this);
    // The corners are turned into world coordinates one by one, so a rotated stock keeps its true
    // footprint. They run in two rows of equal z, not round the rectangle.
    const float local[4][2] = {{x0, z0}, {x1, z0}, {x0, z1}, {x1, z1}};
    float corners[4][3];
    for (int i = 0; i < 4; ++i)
        frame.LocalToWorldF(local[i][0], 0.0f, local[i][1], corners[i][0], corners[i][1], corners[i][2]);
    planner->AddAreaObstacle(corners, 1, GetName());
    return planner->FindAreaObstacle(GetName());
}

// ---- Menus and factory stubs -------------------------------------------------------------------

void CPradolStock::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kContextPopup);
}

void CPradolStock::Copy(CGLElement* /*target*/) { UiMessageBox("CPradolStock::Copy() not implemented!"); }

CGLElement* CPradolStock::CreateInstance() {
    UiMessageBox("CPradolStock::Create() not implemented!");
    return nullptr;
}

// ---- Links ---------------------------------------------------------------------------------------

void CPradolStock::AddNamedLink2(CGLElement* element) {
    if (!element) return;
    CGLElement::AddNamedLink2(element);
    // A linked movable stock also becomes the server, and a later one replaces it. UnlinkElement,
    // ForgetDevice and RemoveReference clear the pointer again.
    if (auto* movable = dynamic_cast<CPradolMovableStock*>(element)) m_pServer = movable;
    if (m_pDocument) m_pDocument->NoteDeviceTableEntry();
}

namespace {
// Removes every entry of the map naming the element; the number removed.
int RemoveFromMap(CMapStringToPtr& map, CGLElement* element) {
    int removed = 0;
    CString key;
    void* value = nullptr;
    for (POSITION pos = map.GetStartPosition(); pos;) {
        map.GetNextAssoc(pos, key, value);
        if (value != element) continue;
        map.RemoveKey(key);
        ++removed;
        // Removing a key may spoil the position, so the walk starts over. It still ends, because
        // each restart has one entry fewer.
        pos = map.GetStartPosition();
    }
    return removed;
}
}  // namespace

// Removes the element from both link maps and both link lists, where it may stand more than once,
// and counts the hits. The result is 1 when at least one link was removed; clearing the server
// pointer alone does not count.
int CPradolStock::UnlinkElement(CGLElement* element) {
    if (!element) return 0;
    int hits = RemoveFromMap(GetNamedLinks2(), element);
    if (m_pServer == element) m_pServer = nullptr;
    hits += RemoveFromMap(GetNamedLinks1(), element);
    for (CObList* list : {&m_lstLinks1, &m_lstLinks2})
        while (list->RemoveValue(element)) ++hits;
    // The highlight is taken back once for each link removed.
    for (int i = 0; i < hits; ++i) element->SetHighlightColor(0);
    return hits > 0 ? 1 : 0;
}

// In contrast to UnlinkElement, the pointer is just compared and no method of the element is
// called. The search covers the second link map and the server; the first map and the link lists
// are not touched.
bool CPradolStock::ForgetDevice(CGLElement* element) {
    // The element is leaving the model: nothing is asked of it.
    bool removed = RemoveFromMap(GetNamedLinks2(), element) > 0;
    if (m_pServer == element) {
        m_pServer = nullptr;
        removed = true;
    }
    return removed;
}

void CPradolStock::RemoveFromLocationArrays(CGLElement* load) {
    // If the parent is itself a stock, it has an array of its own that may list the load. Leaving
    // the load there would keep its cell taken and a stale pointer in the array.
    if (auto* parentStock = dynamic_cast<CPradolStock*>(GetParent()))
        if (parentStock->m_pLocationArray) parentStock->m_pLocationArray->RemoveLoad(load);
    if (m_pLocationArray) m_pLocationArray->RemoveLoad(load);
}

void CPradolStock::RemoveReference(CGLElement* element) {
    if (m_pServer == element) m_pServer = nullptr;
    // A held load has to leave the child list and the cell arrays together, or its cell would stay
    // taken. The loop also removes repeated entries. Loads of the second list have no cell to
    // free, and other elements go to the base class.
    if (element && m_lstChildren.Find(element)) {
        while (m_lstChildren.RemoveValue(element)) {}
        RemoveFromLocationArrays(element);
        return;
    }
    if (element && m_lstChildren2.Find(element)) {
        while (m_lstChildren2.RemoveValue(element)) {}
        return;
    }
    CGLElement::RemoveReference(element);
}

// Takes a single entry out of one of the two child lists and reports through removed, which may be
// null, whether there was one. The load's parent and the location array are left unchanged, unlike
// in RemoveReference.
void CPradolStock::DetachLoad(CGLElement* element, int* removed) {
    int found = 0;
    if (element && m_lstChildren.RemoveValue(element)) found = 1;
    else if (element && m_lstChildren2.RemoveValue(element)) found = 1;
    if (removed) *removed = found;
}

// ---- Record ----------------------------------------------------------------------------------------

void CPradolStock::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) {
        // Records are written in the newest layout, whatever version was read. A new field needs a
        // higher kRecordVersion and, in the reading part, a version test at the same place in the
        // order.
        m_nStockVersion = kRecordVersion;
        ar << int32_t(m_nStockVersion) << int32_t(m_nStockForm);
        ar << m_fCellLength << m_fCellHeight << m_fCellWidth << m_fRackSeparation << m_fBarDiameter
           << m_fFirstLevelHeight << m_fRackCount;
        ar << int32_t(m_nSpanCount) << int32_t(m_nSpanCellCount) << int32_t(m_nLevelCount) << int32_t(m_nBayCount);
        ar << int32_t(m_bWall1) << int32_t(m_bWall2);
        ar << int32_t(m_nFloorId) << int32_t(m_nAreaId);
        ar << m_fRackBackSeparation;
        ar << int32_t(m_nLevelId);
        ar << int32_t(m_bFirstLevelOnly);
        SetLoadingPosition(m_nLoadingPosition);
        ar << int32_t(m_nLoadingPosition);
        ar.WriteObject(m_pServer);
        ar << int32_t(m_bAvoidCollision);
        ar << m_fMoveRestTime;
        SerializeObList(ar, m_lstLocationMaster, RUNTIME_CLASS(CMessage));
        return;
    }
    int32_t version = 0, form = 0;
    ar >> version >> form;
    m_nStockVersion = version;
    m_nStockForm = form;
    ar >> m_fCellLength >> m_fCellHeight >> m_fCellWidth >> m_fRackSeparation >> m_fBarDiameter >>
        m_fFirstLevelHeight >> m_fRackCount;
    int32_t spans = 0, spanCells = 0, levels = 0, bays = 0;
    ar >> spans >> spanCells >> levels >> bays;
    m_nSpanCount = spans, m_nSpanCellCount = spanCells, m_nLevelCount = levels, m_nBayCount = bays;
    // The cells are built from these counts (the rack count rounded up for the units of a movable
    // stock): a count beyond the limit, or a rack count that is no number, is damage.
    CheckRecordCount(RecordFloatCount(m_fRackCount, kMaxStorageCount), kMaxStorageCount, "stock rack count");
    for (int count : {spans, spanCells, levels, bays}) CheckRecordCount(count, kMaxStorageCount, "stock count");
    // Two counts within the limit can still have a product far beyond it. The product is formed in
    // 64 bits so that it cannot overflow, and it is checked before Validate multiplies the counts
    // as plain ints.
    CheckRecordCount(int64_t(spans) * spanCells, kMaxStorageCount, "stock bay count");
    auto readInt = [&ar](int& member) {
        int32_t v = 0;
        ar >> v;
        member = v;
    };
    // Each test admits the fields that its version added, in the order they are written above. A
    // field missing from an older record keeps the value it had before reading.
    if (version >= 2) readInt(m_bWall1), readInt(m_bWall2);
    if (version >= 3) readInt(m_nFloorId), readInt(m_nAreaId);
    if (version >= 4) ar >> m_fRackBackSeparation;
    if (version >= 5) readInt(m_nLevelId);
    if (version >= 6) readInt(m_bFirstLevelOnly);
    if (version >= 7) {
        int position = 0;
        readInt(position);
        SetLoadingPosition(position);
    }
    if (version >= 8) m_pServer = ar.ReadObjectOf<CPradolMovableStock>();
    if (version >= 9) readInt(m_bAvoidCollision);
    // Version 10 stored the rest time as a double, later ones store a float. Reading the wrong
    // width would shift the message list that follows.
    if (version == 10) {
        double rest = 0.0;
        ar >> rest;
        m_fMoveRestTime = float(rest);
    } else if (version >= 11) {
        ar >> m_fMoveRestTime;
    }
    // The order matters: Validate derives the bay count, the array is sized by it, and the mapper
    // takes the sizes and walls just read.
    Validate();
    RebuildLocationArray();
    UpdateLocationMapper();
    // The list owns its messages, so the old ones are deleted before the record's are read into
    // it.
    DeleteListObjects(m_lstLocationMaster);
    SerializeOwnedObList(ar, m_lstLocationMaster, RUNTIME_CLASS(CMessage));
    m_nStockVersion = kRecordVersion;
    if (auto* document = DynamicDownCast<CKorvexDoc>(ar.m_pDocument)) document->AddPostLoadFixup(this);
}

// ---- Parameters ------------------------------------------------------------------------------------

void CPradolStock::BuildParameterList(CPtrList* list) {
    CGLElement::BuildParameterList(list);
    RemoveColor3Parameters(list);
    AddFloatParameter(list, "MoveRestTime", &CPradolStock::GetMoveRestTime, &CPradolStock::SetMoveRestTime);
    AddIntParameter(list, "StockForm", &CPradolStock::GetStockForm, &CPradolStock::SetStockForm);
    AddIntParameter(list, "FloorID", &CPradolStock::GetFloorId, &CPradolStock::SetFloorId);
    AddIntParameter(list, "AreaID", &CPradolStock::GetAreaId, &CPradolStock::SetAreaId);
    AddIntParameter(list, "LevelID", &CPradolStock::GetLevelId, &CPradolStock::SetLevelId);
    AddFloatParameter(list, "RackCellLength", &CPradolStock::GetCellLength, &CPradolStock::SetCellLength);
    AddFloatParameter(list, "RackCellHeight", &CPradolStock::GetCellHeight, &CPradolStock::SetCellHeight);
    AddFloatParameter(list, "RackCellWidth", &CPradolStock::GetCellWidth, &CPradolStock::SetCellWidth);
    AddFloatParameter(list, "RackSeperation", &CPradolStock::GetRackSeparation, &CPradolStock::SetRackSeparation);
    AddFloatParameter(list, "RackBarDiameter", &CPradolStock::GetBarDiameter, &CPradolStock::SetBarDiameter);
    AddFloatParameter(list, "Rack1stLevelHeight", &CPradolStock::GetFirstLevelHeight,
                      &CPradolStock::SetFirstLevelHeight);
    AddFloatParameter(list, "RackCount", &CPradolStock::GetStockCount, &CPradolStock::SetStockCount);
    AddFloatParameter(list, "RackBackSeparation", &CPradolStock::GetRackBackSeparation,
                      &CPradolStock::SetRackBackSeparation);
    AddIntParameter(list, "SpanCount", &CPradolStock::GetSpanCount, &CPradolStock::SetSpanCount);
    AddIntParameter(list, "SpanCellCount", &CPradolStock::GetSpanCellCount, &CPradolStock::SetSpanCellCount);
    AddIntParameter(list, "LevelCount", &CPradolStock::GetLevelCount, &CPradolStock::SetLevelCount);
    AddIntParameter(list, "BayCount", &CPradolStock::GetBayCount, &CPradolStock::SetBayCount);
    AddBoolParameter(list, "Wall1", &CPradolStock::HasWall1, &CPradolStock::SetWall1);
    AddBoolParameter(list, "Wall2", &CPradolStock::HasWall2, &CPradolStock::SetWall2);
    AddBoolParameter(list, "1stVisible", &CPradolStock::GetFirstLevelOnly, &CPradolStock::SetFirstLevelOnly);
}

int CPradolStock::EditProperties() {
    CParameterSheetBuilder* builder = BeginElementSheet(this, "stock parameters", "Stock");
    if (!builder) return 1;
    // Walls, loading position, collision avoidance, area and level are edited in separate sheet
    // fields, which ApplyProperties copies back. The two wall flags become one choice: 0 for none,
    // 1 or 2 for that wall.
    m_nSheetWall = m_bWall1 ? 1 : m_bWall2 ? 2 : 0;
    m_nSheetLoadingPosition = m_nLoadingPosition;
    m_nSheetAvoidCollision = m_bAvoidCollision;
    // The sheet edits these two ids through float fields; ApplyProperties cuts them back to whole
    // numbers.
    m_fSheetAreaId = float(m_nAreaId);
    m_fSheetLevelId = float(m_nLevelId);
    CParameterSheetBuilder& b = *builder;
    b.ShowSwitch();
    // The sheet gets pointers to the members themselves, so sizes and counts have no copy to be
    // taken over and ApplyProperties just has to validate them.
    b.SetDimension(1, 0, "货格长度", &m_fCellLength, kLengthUnit, 0);
    b.SetDimension(2, 0, "货格高度", &m_fCellHeight, kLengthUnit, 0);
    b.SetDimension(3, 0, "货格宽度", &m_fCellWidth, kLengthUnit, 0);
    b.SetDimension(4, 0, "货架间隔", &m_fRackSeparation, kLengthUnit, 0);
    b.SetDimension(5, 0, "柱子的直径", &m_fBarDiameter, kLengthUnit, 0);
    b.SetDimension(6, 0, "第1层货架的高度", &m_fFirstLevelHeight, kLengthUnit, 0);
    b.SetDimension(7, 0, "stock count", &m_fRackCount, 0, 0);
    b.SetDimension(8, 0, "背部空位", &m_fRackBackSeparation, kLengthUnit, 0);
    b.SetColor1(0, "货架颜色");
    b.SetColor2(0, "WallColor");
    b.SetForm1(&m_nStockForm);
    b.AddForm1Item1(0, "Stock");
    b.AddForm1Item2(0, "Hiraoki");
    b.AddForm1Item3(0, "Karioki");
    b.AddForm1Item4(0, "平放混载");
    b.AddForm1Item5(0, "货架混载");
    b.AddForm1Item6(0, "暂存分割使用");
    b.SetFormCheck1(0, "只显示1层", &m_bFirstLevelOnly);
    b.SetFormCheck2(0, "显示", &m_bVisible);
    b.SetSelect1With3(&m_nSheetWall, 0, "墙壁", 0, "无墙", 0, "墙壁1", 0, "墙壁2");
    b.SetSelect2With3(&m_nSheetLoadingPosition, 0, "Loading Position", 0, "Normal", 0, "Reverse", 0, "Both");
    b.SetSelect3(&m_nSheetAvoidCollision, 0, "Avoid Collision", 0, "Disable", 0, "Enable");
    b.SetParameter1(0, "档数", &m_nSpanCount);
    b.SetParameter2(0, "档中的格数", &m_nSpanCellCount);
    b.SetParameter3(0, "stock level count", &m_nLevelCount);
    b.SetParameter4(0, "floor id", &m_nFloorId);
    b.SetParameter5(0, "area id", &m_fSheetAreaId, 0);
    b.SetParameter6(0, "level id", &m_fSheetLevelId, 0);
    // The sheet is modeless: this method returns while it is still open, so what it points to has
    // to be members and not locals.
    m_pPropertySheet->CreateModeless(nullptr);
    return 1;
}

int CPradolStock::ApplyProperties() {
    // The sizes and counts are already in the members, so they are bounded first and the cells
    // built from them. The walls are copied before UpdateLocationMapper because the mapper
    // receives their flags. This method relies on EditProperties having filled the sheet fields.
    Validate();
    RebuildLocationArray();
    m_bWall1 = m_nSheetWall == 1;
    m_bWall2 = m_nSheetWall == 2;
    SetLoadingPosition(m_nSheetLoadingPosition);
    m_bAvoidCollision = m_nSheetAvoidCollision;
    m_nAreaId = int(m_fSheetAreaId);
    m_nLevelId = int(m_fSheetLevelId);
    UpdateLocationMapper();
    m_bModified = 1;
    WakeUp();
    return 1;
}

// ---- Drawing ---------------------------------------------------------------------------------------

void CPradolStock::Draw(DrawingView* view, int showAll, int solid) {
    PushElementPlacement(this);
    // Height of the highest shelf: 3 levels of 1.1 over a first level at 0.275 give 2.475. The
    // posts and the wall end there, or at the first level when that is the only one shown.
    const float top = float(m_nLevelCount - 1) * m_fCellHeight + m_fFirstLevelHeight;
    const float D = m_fBarDiameter, W = m_fCellWidth, S = float(m_nSpanCellCount) * m_fCellLength;
    const float L = float(m_nBayCount) * m_fCellLength;
    // This overwrites the frame that the route queries use, which is why they refresh it
    // themselves.
    if (view) m_localMatrix.Capture(view->GetCameraMatrices());
    if (m_pLocationMapper) {
        for (CObject* o : m_lstChildren) {
            auto* load = static_cast<CGLElement*>(o);
            float x = 0.0f, y = 0.0f, z = 0.0f;
            // The load's bank counts through the whole block; inside a movable stock's unit the
            // mapper finds the unit and the bank's place in it.
            m_pLocationMapper->GetUnitCellCentre(load->GetBank(), load->GetBay(), load->GetLevel(), &x, &y, &z, nullptr);
            // A load's own position is zero after PlaceLoad; its place in the rack comes from this
            // shift, which is undone after drawing.
            glTranslatef(x, y, z);
            load->Draw(view, showAll, solid);
            glTranslatef(-x, -y, -z);
        }
    }
    // Set after the loads are drawn, so that the racks and walls below are picked under this
    // element's number.
    glLoadName(GLuint(GetElementNumber()));
    SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
    ApplySelectionColor();
    const float h = m_bFirstLevelOnly ? m_fFirstLevelHeight : top;
    glPushMatrix();
    // A fractional rack count is rounded up by the comparison: 2.0 draws two racks and 2.5 draws
    // three.
    for (int i = 0; float(i) < m_fRackCount; ++i) {
        glPushMatrix();
        glTranslatef(D / 2.0f, h / 2.0f, D / 2.0f);
        for (int j = 0; j <= m_nSpanCount; ++j) {
            DrawBox(D, h, D, solid);
            glTranslatef(W - D, 0.0f, 0.0f);
            DrawBox(D, h, D, solid);
            // The outer posts stand half a diameter inside the rack ends, so the first and the
            // last gap are shorter by that half. With S = 4.4, D = 0.05 and 3 spans the post
            // centres lie at 0.025, 4.4, 8.8 and 13.175 of a length of 13.2.
            const float back = S - (j == 0 ? D / 2.0f : 0.0f) - (j == m_nSpanCount - 1 ? D / 2.0f : 0.0f);
            glTranslatef(D - W, 0.0f, back);
        }
        glPopMatrix();
        glPushMatrix();
        glTranslatef(W / 2.0f, m_fFirstLevelHeight - D / 2.0f, float(m_nSpanCount) * S / 2.0f);
        for (int level = 0; level < m_nLevelCount; ++level) {
            DrawBox(W, D, float(m_nSpanCount) * S, solid);
            glTranslatef(0.0f, m_fCellHeight, 0.0f);
            if (m_bFirstLevelOnly) break;
        }
        glPopMatrix();
        // Aisle and back gap alternate: after the first rack comes the rack separation, after the
        // second the back separation. Racks two and three thus stand back to back, touching when
        // the back separation is 0.
        glTranslatef(W + (i % 2 == 0 ? m_fRackSeparation : m_fRackBackSeparation), 0.0f, 0.0f);
    }
    glPopMatrix();
    if ((m_bWall1 || m_bWall2) && m_pLocationMapper) {
        SetGLColor(m_fColor2R, m_fColor2G, m_fColor2B);
        ApplySelectionColor();
        const float width = m_pLocationMapper->GetTotalWidth();
        // Wall 1 stands just outside the start of the bays, wall 2 at their far end, z = L.
        if (m_bWall1) {
            glTranslatef(0.0f, 0.0f, -0.01f);
            DrawCornerBox(width, h, 0.01f, solid);
            glTranslatef(0.0f, 0.0f, 0.01f);
        } else {
            glTranslatef(0.0f, 0.0f, L);
            DrawCornerBox(width, h, 0.01f, solid);
            glTranslatef(0.0f, 0.0f, -L);
        }
    }
    glPopMatrix();
}

// ---- Storage -------------------------------------------------------------------------------------

void CPradolStock::LogStockEvent(int level, int kind, const CString& text) {
    if (m_pDocument) m_pDocument->LogElementEvent(level, kind, this, text);
}

// Visits the customer pallets of one product in list order until f returns false. The position has
// moved on before f runs, but f should still not change the list; the callers here pick a pallet
// first and remove it after the walk.
template <class F>
void CPradolStock::ForEachPalletOf(const CString& code, F&& f) {
    for (POSITION pos = m_lstChildren.GetHeadPosition(); pos;) {
        auto* pallet = DynamicDownCast<CPradolPallet>(static_cast<CGLElement*>(m_lstChildren.GetNext(pos)));
        if (pallet && pallet->GetProductCode() == code && !f(pallet)) return;
    }
}

// Goes by the addresses stored in the held loads and needs no location array, whereas LoadAtCell
// asks the array. The two agree as long as loads are entered through PlaceLoad.
CGLElement* CPradolStock::GetLoadAt(int bank, int bay, int level) {
    for (CObject* o : m_lstChildren) {
        auto* load = static_cast<CGLElement*>(o);
        if (load->GetBank() == bank && load->GetBay() == bay && load->GetLevel() == level) return load;
    }
    return nullptr;
}

CGLElement* CPradolStock::LoadAtCell(int bank, int bay, int level) {
    return m_pLocationArray ? m_pLocationArray->GetLoadAt(bank, bay, level) : nullptr;
}

bool CPradolStock::IsInside(int bank, int bay, int level) {
    return bank >= 1 && bank <= GetRackTotal() && bay >= 1 && bay <= m_nBayCount && level >= 1 &&
           level <= m_nLevelCount;
}

// A reserved cell is not free although nothing stands in it. Without an array no cell counts as
// free.
bool CPradolStock::IsCellFree(int bank, int bay, int level) {
    return m_pLocationArray && !m_pLocationArray->GetLoadAt(bank, bay, level) &&
           !m_pLocationArray->IsReserved(bank, bay, level);
}

// Returns 0 and leaves the load with the caller when it is null or already held, when the power is
// off or when no cell is found.
BOOL CPradolStock::AcceptLoad(CGLElement* load) {
    if (!load || IsPowerOff() || m_lstChildren.Find(load)) return 0;
    if (GetParent()) {
        // A unit of a movable stock: the movable stock keeps the locations.
        load->SetParent(this);
        load->SetStatusValue(0);
        m_lstChildren.AddTail(load);
        WakeUp();
        return 1;
    }
    // The load's present address is the starting value. A mixed pallet in the form tested next
    // keeps it as its final cell; in the other branches the search overwrites it.
    int bank = load->GetBank(), bay = load->GetBay(), level = load->GetLevel();
    if (auto* multi = DynamicDownCast<CPradolMultiPallet>(load); multi && m_nStockForm == kFormHiraokiMix) {
        // A cell outside the racks would leave the pallet without a place.
        if (GetLoadAt(bank, bay, level) || !IsInside(bank, bay, level)) return 0;
    } else if (auto* pallet = DynamicDownCast<CPradolPallet>(load)) {
        // Karioki racks (and rack halves) belong to a destination: the pallet's destination is
        // what their owners are compared with.
        const bool byDestination = m_nStockForm == kFormKarioki || m_nStockForm == kFormKariokiMix;
        if (!FindFreeLocation(byDestination ? pallet->GetDestination() : pallet->GetProductCode(), bank, bay, level))
            return 0;
    } else {
        if (!m_pLocationArray || !m_pLocationArray->FindFreeLocation(load, bank, bay, level)) return 0;
        // The cursor moves past the cell just given out, for the next search.
        m_pLocationArray->AdvanceCursor(bank, bay, level);
    }
    load->SetBank(bank);
    load->SetBay(bay);
    load->SetLevel(level);
    PlaceLoad(load, bank, bay, level);
    return 1;
}

void CPradolStock::PlaceLoad(CGLElement* load, int bank, int bay, int level) {
    if (!load) return;
    load->SetBankBayLevel(bank, bay, level);
    if (m_pLocationArray) m_pLocationArray->StoreLoad(load);
    load->SetPosition(0.0f, 0.0f, 0.0f);
    // The former parent is needed to decide on the turn, so it is read, and the load turned,
    // before SetParent replaces it.
    CGLElement* previous = load->GetParent();
    if (m_pLocationMapper) m_pLocationMapper->TurnIfOnHighSide(previous, load);
    load->SetParent(this);
    load->SetStatusValue(0);
    // The load may already be in the list, and a second entry would have it drawn and counted
    // twice.
    if (!m_lstChildren.Find(load)) m_lstChildren.AddTail(load);
    WakeUp();
}

// Hands out a pallet of the product. One with exactly count pieces goes as it is; a count below 1
// takes the pallet with the fewest pieces; otherwise a new pallet is filled from the stored ones.
// Null means too few pieces or a product code unknown to the master.
CGLElement* CPradolStock::TakePallet(CGLElement* worker, CString code, int count) {
    int total = 0;
    CPradolPallet* exact = nullptr;
    ForEachPalletOf(code, [&](CPradolPallet* pallet) {
        total += BoxCount(pallet);
        if (count > 0 && BoxCount(pallet) == count) {
            exact = pallet;
            return false;
        }
        return true;
    });
    // A stored pallet leaves the list and its cell first, and is then turned for the worker and
    // freed of its parent.
    auto handOut = [&](CGLElement* pallet) {
        RemoveReference(pallet);
        if (m_pLocationMapper) m_pLocationMapper->TurnIfOnLowSide(worker, pallet);
        pallet->SetParent(nullptr);
        return pallet;
    };
    if (exact) return handOut(exact);
    if (count < 1) {
        CGLElement* fewest = FindProductPallet(1, code);
        return fewest ? handOut(fewest) : nullptr;
    }
    // The total is complete at this point, because the walk stops early just for an exact match,
    // which has already returned.
    if (count > total) return nullptr;
    CPradolPallet* made = thePradolProductMaster.CreatePallet(m_pDocument, code);
    if (!made) return nullptr;
    int remaining = count;
    // Pieces come from the smallest pallets first: 5 pieces out of pallets of 3 and 10 take the 3
    // and then 2, leaving 8. Pallets emptied on the way are passed over by FindProductPallet and
    // stay in the rack for now.
    while (remaining > 0) {
        auto* source = static_cast<CPradolPallet*>(FindProductPallet(1, code));
        if (!source) {
            LogStockEvent(EVENT_LEVEL_ERROR, 5, code + " Load Error. ");
            break;
        }
        const int moved = source->TransferPieces(made, remaining);
        // Without this stop, a source that gives nothing would be chosen again and again. The new
        // pallet is still returned, with the pieces moved so far.
        if (moved <= 0) {
            LogStockEvent(EVENT_LEVEL_ERROR, 5, code + " Load Error. ");
            break;
        }
        remaining -= moved;
    }
    if (m_pLocationMapper) m_pLocationMapper->TurnIfOnLowSide(worker, made);
    return made;
}

int CPradolStock::ReturnPallet(CGLElement* pallet) {
    if (!pallet) return 0;
    const int bank = pallet->GetBank(), bay = pallet->GetBay(), level = pallet->GetLevel();
    // The pallet goes back to the cell it still carries as its address, if that lies inside the
    // racks and is unoccupied. Reservations are not looked at.
    if (IsInside(bank, bay, level) && m_pLocationArray && !m_pLocationArray->GetLoadAt(bank, bay, level)) {
        PlaceLoad(pallet, bank, bay, level);
        return 1;
    }
    auto* customer = DynamicDownCast<CPradolPallet>(pallet);
    if (m_nStockForm != kFormHiraokiMix || !customer) return 0;
    CPradolMultiPallet* multi = FindBestMultiPallet(1, customer->GetProductCode());
    if (!multi) return 0;
    // Without its cell the pallet is merged into a mixed one. The pieces move before the emptied
    // pallet is scheduled for deletion. A result of 0 means that the stock did not take the
    // pallet.
    customer->TransferPieces(multi, customer->GetCount());
    if (m_pDocument) m_pDocument->ScheduleDeletion(pallet);
    return 1;
}

// ---- Locations -------------------------------------------------------------------------------------

int CPradolStock::FindFreeLocation(CString code, int& bank, int& bay, int& level) {
    // What code means depends on the form: for the two forms that search by destination it is a
    // destination, for kFormHiraoki and kFormHiraokiMix a product code. The plain forms ignore it.
    // A form not listed finds no cell.
    switch (m_nStockForm) {
        case kFormStock:
        case kFormStockMix:
            if (!m_pLocationArray || !m_pLocationArray->FindFreeLocation(nullptr, bank, bay, level)) return 0;
            m_pLocationArray->AdvanceCursor(bank, bay, level);
            return 1;
        case kFormHiraoki:
            return FindEmptyLocation(code, bank, bay, level, 0);
        case kFormKarioki:
            return FindDestinationRackLocation(code, bank, bay, level);
        case kFormHiraokiMix:
            return FindConsolidatedLocation(GetPalletCodeOfProduct(code), bank, bay, level);
        case kFormKariokiMix:
            return FindDestinationHalfRackLocation(code, bank, bay, level);
        default:
            return 0;
    }
}

// Answers two questions from the location master. With allEmpty 0 it finds the first unoccupied
// cell listed for the code; with allEmpty 1 it returns 1 when the code has cells and none is
// occupied. With one cell taken and one unoccupied the results are 1 and 0. The outputs are
// overwritten even when the result is 0.
int CPradolStock::FindEmptyLocation(CString code, int& bank, int& bay, int& level, int allEmpty) {
    bool any = false;
    for (CObject* o : m_lstLocationMaster) {
        auto* record = static_cast<CMessage*>(o);
        if (record->GetString("Code") != code) continue;
        any = true;
        bank = record->GetInt("Bank"), bay = record->GetInt("Bay"), level = record->GetInt("Level");
        const bool taken = LoadAtCell(bank, bay, level) != nullptr;
        if (!allEmpty && !taken) return 1;
        if (allEmpty && taken) return 0;
    }
    return allEmpty && any ? 1 : 0;
}

namespace {
// The destination that owns a rack (half): the one of the load at its first cell.
CString OwnerOf(CGLElement* load) { return load ? load->GetDestination() : CString(); }
}  // namespace

// A rack belongs to the destination of the load at bay 1, level 1. Racks the destination already
// owns are filled first, bay by bay and from the bottom up. When they have no free cell, the first
// rack with that corner free is opened, and the load placed there makes it the destination's.
int CPradolStock::FindDestinationRackLocation(CString code, int& bank, int& bay, int& level) {
    const int banks = GetRackTotal();
    for (int k = 1; k <= banks; ++k) {
        CGLElement* first = LoadAtCell(k, 1, 1);
        // The null test is needed besides the comparison: OwnerOf gives an empty string for an
        // empty cell, which would match a load without a destination.
        if (!first || OwnerOf(first) != code) continue;
        for (int y = 1; y <= m_nBayCount; ++y)
            for (int l = 1; l <= m_nLevelCount; ++l)
                if (IsCellFree(k, y, l)) {
                    bank = k, bay = y, level = l;
                    return 1;
                }
    }
    for (int k = 1; k <= banks; ++k)
        if (IsCellFree(k, 1, 1)) {
            bank = k, bay = 1, level = 1;
            return 1;
        }
    return 0;
}

int CPradolStock::FindDestinationHalfRackLocation(CString code, int& bank, int& bay, int& level) {
    const int banks = GetRackTotal();
    // First bay of the second half: 12 bays give 7, so bays 1 to 6 and 7 to 12; 5 bays give 3, so
    // 1 to 2 and 3 to 5. The load at level 1 of a half's first bay decides its owner.
    const int half = m_nBayCount / 2 + 1;
    auto searchHalf = [&](int k, int from, int to) {
        for (int y = from; y <= to; ++y)
            for (int l = 1; l <= m_nLevelCount; ++l)
                if (IsCellFree(k, y, l)) {
                    bank = k, bay = y, level = l;
                    return true;
                }
        return false;
    };
    for (int k = 1; k <= banks; ++k) {
        CGLElement* first = LoadAtCell(k, 1, 1);
        if (first && OwnerOf(first) == code && searchHalf(k, 1, half - 1)) return 1;
    }
    for (int k = 1; k <= banks; ++k) {
        CGLElement* first = LoadAtCell(k, half, 1);
        if (first && OwnerOf(first) == code && searchHalf(k, half, m_nBayCount)) return 1;
    }
    // No half owned by the destination has room, so a new one is opened: rack by rack, the front
    // half before the rear one.
    for (int k = 1; k <= banks; ++k) {
        if (IsCellFree(k, 1, 1)) {
            bank = k, bay = 1, level = 1;
            return 1;
        }
        if (half <= m_nBayCount && IsCellFree(k, half, 1)) {
            bank = k, bay = half, level = 1;
            return 1;
        }
    }
    return 0;
}

CString CPradolStock::GetPalletCodeOfProduct(CString productCode) {
    for (CObject* o : m_lstConsolidatedStock) {
        auto* record = static_cast<CMessage*>(o);
        // The first record naming the product decides; a product in no record gives an empty code.
        if (record->GetString("ProductCode") == productCode) return record->GetString("PalletCode");
    }
    return CString();
}

int CPradolStock::FindConsolidatedLocation(CString palletCode, int& bank, int& bay, int& level) {
    // Without any location records the search fails silently; an error is logged when there are
    // records but none names the pallet code. The cell comes from the record alone, and whether a
    // load stands there is not checked.
    if (m_lstConsolidatedLocations.IsEmpty()) return 0;
    for (CObject* o : m_lstConsolidatedLocations) {
        auto* record = static_cast<CMessage*>(o);
        if (record->GetString("PalletCode") != palletCode) continue;
        bank = record->GetInt("Bank"), bay = record->GetInt("Bay"), level = record->GetInt("Level");
        return 1;
    }
    LogStockEvent(EVENT_LEVEL_ERROR, EVENT_SYSTEM_MSG, " Pallet Error : " + palletCode + ".");
    return 0;
}

// ---- Pallets ---------------------------------------------------------------------------------------

CGLElement* CPradolStock::FindProductPallet(int preferFewest, CString code) {
    CPradolPallet* best = nullptr;
    ForEachPalletOf(code, [&](CPradolPallet* pallet) {
        const int n = BoxCount(pallet);
        // Emptied pallets are never chosen, which lets TakePallet call this repeatedly while it
        // drains them. Of pallets with equal counts the first in the list stays.
        if (n < 1) return true;
        if (!best || (preferFewest ? n < BoxCount(best) : n > BoxCount(best))) best = pallet;
        return true;
    });
    return best;
}

// Looks for a pallet without taking it out. For 8 pieces and pallets of 5 and 6 the total of 11 is
// enough, so the 5 is returned; for 12 the result is null. A count below 1 gives the pallet with
// the fewest pieces.
CGLElement* CPradolStock::FindPallet(CString code, int count) {
    int total = 0;
    // Without a pallet of exactly the count every pallet of the product was added up.
    if (CGLElement* exact = FindPalletWithCount(code, count, &total)) return exact;
    if (count > 0 && total < count) return nullptr;
    return FindProductPallet(1, code);
}

// Adds to the caller's total instead of replacing it, so several calls can be summed; a negative
// start counts as 0. After a hit the sum covers just the pallets up to and including the one
// found.
CGLElement* CPradolStock::FindPalletWithCount(CString code, int count, int* total) {
    int sum = 0;
    if (total && *total < 0) *total = 0;
    CPradolPallet* found = nullptr;
    ForEachPalletOf(code, [&](CPradolPallet* pallet) {
        sum += BoxCount(pallet);
        if (count > 0 && BoxCount(pallet) == count) {
            found = pallet;
            return false;
        }
        return true;
    });
    if (total) *total += sum;
    return found;
}

CPradolMultiPallet* CPradolStock::FindMultiPallet(CString palletCode) {
    // Without consolidated stock records the search ends here, even if mixed pallets are held.
    if (m_lstConsolidatedStock.IsEmpty()) return nullptr;
    for (CObject* o : m_lstChildren) {
        auto* multi = DynamicDownCast<CPradolMultiPallet>(static_cast<CGLElement*>(o));
        if (multi && multi->GetMultiPalletCode() == palletCode) return multi;
    }
    return nullptr;
}

CPradolMultiPallet* CPradolStock::FindBestMultiPallet(int preferFewest, CString code) {
    CPradolMultiPallet* best = nullptr;
    CPradolMultiPallet* firstEmpty = nullptr;  // the first count-0 one passed over
    int bestCount = 0;
    for (CObject* o : m_lstChildren) {
        auto* multi = DynamicDownCast<CPradolMultiPallet>(static_cast<CGLElement*>(o));
        if (!multi) continue;
        const int n = multi->GetNumberOfObject(code);
        // A negative count excludes the pallet, while a count of zero keeps it as a candidate.
        if (n < 0) continue;
        if (!best) {
            best = multi, bestCount = n;
            continue;
        }
        if (!preferFewest) {
            if (n > bestCount) best = multi, bestCount = n;
            continue;
        }
        if (n != 0 && n < bestCount) {
            best = multi, bestCount = n;
        } else if (n == 0) {
            if (n < bestCount && firstEmpty) best = multi, bestCount = n;
            else if (!firstEmpty) firstEmpty = multi;
        }
    }
    return best ? best : firstEmpty;
}

void CPradolStock::NotifyPalletDeleted(CGLElement* pallet) {
    auto* customer = DynamicDownCast<CPradolPallet>(pallet);
    const CString code = customer ? customer->GetProductCode() : CString();
    SendToLinkedElements([&] {
        // A new message is made on each call, so the receivers do not share one. The code is empty
        // when the pallet is not a customer pallet.
        std::unique_ptr<CMessage> message = NewCommand("PALLET_DELETED");
        message->SetString("Code", code);
        return message;
    });
}

// The linked elements are told first, while the pallet still stands in the stock. The deletion is
// merely scheduled, so the pointer can still be used to take the pallet out of the list and its
// cell, and later searches no longer find it.
void CPradolStock::DeleteEmptiedPallet(CGLElement* pallet) {
    NotifyPalletDeleted(pallet);
    if (m_pDocument) m_pDocument->ScheduleDeletion(pallet);
    RemoveReference(pallet);
}

int CPradolStock::RemoveOneEmptyPallet() {
    for (CObject* o : m_lstChildren) {
        auto* pallet = DynamicDownCast<CPradolPallet>(static_cast<CGLElement*>(o));
        if (pallet && BoxCount(pallet) <= 0) {
            DeleteEmptiedPallet(pallet);
            // The deletion has changed the list being walked, so the loop must not go on; further
            // emptied pallets wait for the next call.
            return 1;
        }
    }
    return 0;
}

int CPradolStock::RemoveEmptyPallet(CString code) {
    int bank = 0, bay = 0, level = 0;
    // When the cells listed for the code are all unoccupied there is nothing to remove. The
    // address variables just satisfy the call.
    if (FindEmptyLocation(code, bank, bay, level, 1) == 1) return 0;
    CPradolPallet* empty = nullptr;
    ForEachPalletOf(code, [&](CPradolPallet* pallet) {
        if (BoxCount(pallet) >= 1) return true;
        empty = pallet;
        return false;
    });
    if (!empty) return 0;
    // Done after the walk, since it changes the list that ForEachPalletOf goes through.
    DeleteEmptiedPallet(empty);
    return 1;
}
