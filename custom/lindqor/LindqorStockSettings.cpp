// CLindqorStock: creation and destruction, the property sheet and what applying it does to the
// forms and lanes, the record, the parameter lists and the "Shelf" defaults of the settings file.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ElementRoutines.h"
#include "core/GLElementParamProperty.h"
#include "core/GeometryConstants.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "core/doc/KorvexDoc.h"
#include "custom/lindqor/LindqorStock.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/loads/RecordLayout.h"
#include "fw/Archive.h"
#include "fw/ArchiveReads.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

namespace {

enum : int { kLengthUnit = 1 };

// EditProperties repeats these numbers and names for its labels, so an entry changed here must be
// changed there too.
const StringTableEntry kStockSheetStrings[] = {
    {11519, "IDS_RACK", "货架颜色"},
    {11473, "IDS_BAR_COLOR", "栏杆的颜色"},
    {11497, "IDS_CELL_LENGTH", "货格长度"},
    {11498, "IDS_CELL_HEIGHT", "货格高度"},
    {11499, "IDS_CELL_WIDTH", "货格宽度"},
    {11501, "IDS_COLUMN_DIAMETER", "柱子的直径"},
    {11599, "IDS_RACK_1ST_LEVEL_HEIGHT", "第1层货架的高度"},
    {11478, "IDS_NORMAL", "标准"},
    {11474, "IDS_FRAME_ONLY", "框架"},
    {185, "IDS_FLOW_RACK", "滑移式货架"},
    {11465, "IDS_VISIBLE", "显示"},
    {11604, "IDS_SPAN_COUNT", "档数"},
    {11605, "IDS_SPAN_CELL_COUNT", "档中的格数"},
    {11518, "IDS_LEVEL_COUNT", "层数"},
};
const StringTableRegistrar kStockSheetStringsRegistrar(kStockSheetStrings,
                                                      sizeof(kStockSheetStrings) / sizeof(kStockSheetStrings[0]));

// Lane names are this prefix and a location code. BuildFlowRackLanes searches the document by it
// for a free set number, so with another prefix it would not see the lanes already in a model.
const char kLanePrefix[] = "FLOWRACK";

} // namespace

// ---- Creation and destruction --------------------------------------------------------------------

CLindqorStock::CLindqorStock() { CLindqorStock::Init(); }

// The spare objects belong to the rack and are deleted in every case. The children and the links
// to group and parent are undone only while the document stays open; when it is closing, the lists
// are just emptied.
CLindqorStock::~CLindqorStock() {
    for (CObject* o : m_lstSpare) delete o;
    m_lstSpare.RemoveAll();
    if (m_pDocument && !m_pDocument->IsClosing()) {
        if (!m_lstChildren.IsEmpty()) RemoveListedElements(m_pDocument, m_lstChildren, TRUE);
        if (CGLElement* group = GetGroup()) group->RemoveReference(this);
        if (CGLElement* parent = GetParent()) parent->RemoveReference(this);
    }
    m_lstChildren.RemoveAll();
    m_aLocations.clear();
}

// The order matters: counts and sizes come first, because Validate and the location, span and
// level arrays are worked out from them. The built-in values give 3 x 4 = 12 bays on 3 levels in
// one rack, so 36 locations. The settings file comes last and may replace them.
int CLindqorStock::Init() {
    m_fCellLength = m_fCellHeight = m_fCellWidth = 1.1f;
    m_nStockVersion = kRecordVersion;
    m_fRackSeparation = 2.2f;
    m_fBarDiameter = 0.05f;
    m_fRackCount = 1.0f;
    m_nSpanCount = 3;
    m_nSpanCellCount = 4;
    m_nLevelCount = 3;
    m_fFirstLevelHeight = 0.275f;
    Validate();
    RebuildLocationArray();
    SetColor1(0.2f, 0.4f, 0.8f);
    SetColor2(0.2f, 0.4f, 0.8f);
    m_fFloatMember = 0.0f;
    m_fSpare4 = 5.0f;
    m_nSearchCursor = 0;
    BuildSpanLengths();
    BuildLevelHeights();
    m_nLastForm = m_nForm;
    TakeSnapshot();
    m_bGeometryChanged = 0;
    // With Ctrl held during creation the built-in values stay; otherwise the saved defaults are
    // read over them and the geometry is applied again.
    if (!GetUiHost().IsCtrlHeld()) LoadOrSaveDefaults(0);
    return 0;
}

// The lanes can't be built in Init, as BuildFlowRackLanes does nothing without a document. The
// test for an empty list keeps a rack that already has children from getting a second set.
void CLindqorStock::AfterCreate() {
    if (m_nForm == kFormFlowRack && m_lstChildren.IsEmpty()) BuildFlowRackLanes();
}

void CLindqorStock::Copy(CGLElement* /*target*/) { UiMessageBox("CLindqorStock::Copy() not implemented!"); }

// Only shows a message; a caller has to expect the null result.
CGLElement* CLindqorStock::CreateInstance() {
    UiMessageBox("Create() not implemented!");
    return nullptr;
}

void CLindqorStock::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kPartStorePopup);
}

// ---- Property sheet, forms and lanes -------------------------------------------------------------

int CLindqorStock::EditProperties() {
    return OpenElementSheet(this, "stock parameters", "Shelf", [this](CParameterSheetBuilder& b) {
        b.ShowSwitch();
        b.SetColor1(11519, "IDS_RACK");
        b.SetColor2(11473, "IDS_BAR_COLOR");
        b.SetDimension(1, 11497, "IDS_CELL_LENGTH", &m_fCellLength, kLengthUnit, 0);
        b.SetDimension(2, 11498, "IDS_CELL_HEIGHT", &m_fCellHeight, kLengthUnit, 0);
        b.SetDimension(3, 11499, "IDS_CELL_WIDTH", &m_fCellWidth, kLengthUnit, 0);
        b.SetDimension(5, 11501, "IDS_COLUMN_DIAMETER", &m_fBarDiameter, kLengthUnit, 0);
        b.SetDimension(6, 11599, "IDS_RACK_1ST_LEVEL_HEIGHT", &m_fFirstLevelHeight, kLengthUnit, 0);
        b.SetForm1(&m_nForm);
        b.AddForm1Item1(11478, "IDS_NORMAL");
        b.AddForm1Item2(11474, "IDS_FRAME_ONLY");
        b.AddForm1Item3(185, "IDS_FLOW_RACK");
        b.SetFormCheck2(11465, "IDS_VISIBLE", &m_bVisible);
        // The sheet has no field for the number of bays, which follows from these two counts: 3
        // spans of 4 cells make 12 bays.
        b.SetParameter1(11604, "IDS_SPAN_COUNT", &m_nSpanCount);
        b.SetParameter2(11605, "IDS_SPAN_CELL_COUNT", &m_nSpanCellCount);
        b.SetParameter3(11518, "IDS_LEVEL_COUNT", &m_nLevelCount);
    });
}

// Keeps the six values that RecordGeometry compares. The bar diameter and the first level's height
// are not among them, so changing only those does not rebuild the lanes in ApplyProperties.
void CLindqorStock::TakeSnapshot() {
    m_nSnapLevelCount = m_nLevelCount;
    m_nSnapSpanCount = m_nSpanCount;
    m_nSnapSpanCellCount = m_nSpanCellCount;
    m_fSnapCellLength = m_fCellLength;
    m_fSnapCellHeight = m_fCellHeight;
    m_fSnapCellWidth = m_fCellWidth;
}

// Only ever raises the flag; ApplyProperties and OnParametersLoaded lower it once they have dealt
// with the lanes. The exact float comparison works because the snapshot is a plain copy. The
// snapshot is renewed after the comparison, since doing it before would hide every change.
void CLindqorStock::RecordGeometry() {
    if (m_fCellLength != m_fSnapCellLength || m_fCellHeight != m_fSnapCellHeight || m_fCellWidth != m_fSnapCellWidth ||
        m_nSpanCount != m_nSnapSpanCount || m_nSpanCellCount != m_nSnapSpanCellCount ||
        m_nLevelCount != m_nSnapLevelCount)
        m_bGeometryChanged = 1;
    TakeSnapshot();
}

// Compares the form with that of the last application. Changing to the flow rack, or altering its
// cells, replaces everything stored by new lanes; leaving it removes the lanes and rebuilds the
// locations. In the remaining cases the stored elements stay. Raising a flow rack of 12 bays from
// 3 to 4 levels thus takes out 36 lanes and builds 48.
int CLindqorStock::ApplyProperties() {
    if (m_nForm == kFormFlowRack) RecordGeometry();
    ApplyGeometry();
    const bool flowNow = m_nForm == kFormFlowRack, flowBefore = m_nLastForm == kFormFlowRack;
    if (flowNow && (!flowBefore || m_bGeometryChanged)) {
        RemoveStoredElements();
        BuildFlowRackLanes();
    } else if (!flowNow && flowBefore) {
        RemoveStoredElements();
        RebuildLocationArray();
    }
    // From here on this state is the one the next application is compared with.
    m_bGeometryChanged = 0;
    m_nLastForm = m_nForm;
    m_bModified = 1;
    WakeUp();
    return 1;
}

// Unlike ApplyProperties this takes out only the conveyors among the children and leaves other
// stored elements in place. The lanes are then rebuilt without asking whether the geometry
// changed, because the old ones are already gone.
void CLindqorStock::OnParametersLoaded() {
    // The lanes of the old geometry leave the model: the new set takes their place.
    CObList lanes;
    // Collected in a list of their own first, as RemoveReference below changes m_lstChildren and
    // would upset a walk over it.
    for (CObject* o : m_lstChildren)
        if (static_cast<CGLElement*>(o)->IsKindOf(RUNTIME_CLASS(CGLConveyer))) lanes.AddTail(o);
    for (CObject* o : lanes) {
        auto* lane = static_cast<CGLElement*>(o);
        RemoveReference(lane);
        if (m_pDocument) {
            lane->SetParent(nullptr);
            m_pDocument->RemoveElement(lane, 0);
        }
    }
    if (m_nForm == kFormFlowRack) RecordGeometry();
    ApplyGeometry();
    if (m_nForm == kFormFlowRack) BuildFlowRackLanes();
    m_bGeometryChanged = 0;
    m_nLastForm = m_nForm;
}

// Takes the head until the list is empty, so the loop ends only because RemoveReference removes
// the element from m_lstChildren. Without a document nothing is removed.
void CLindqorStock::RemoveStoredElements() {
    if (!m_pDocument) return;
    while (!m_lstChildren.IsEmpty()) {
        auto* element = static_cast<CGLElement*>(m_lstChildren.GetHead());
        RemoveReference(element);
        element->SetParent(nullptr);
        m_pDocument->RemoveElement(element, 0);
    }
}

// Bank (always 1), bay and level with at least two digits each, then the set: bay 3, level 2, set
// 1 gives "0103021". Two digits are a minimum, so bay 100 makes the code one character longer.
CString CLindqorStock::FormatLocationCode(int bay, int level, int set) {
    CString code;
    code.Format("%2.2d%2.2d%2.2d%d", 1, bay, level, set);
    return code;
}

// Builds one inclined conveyor for each bay and level, names it after its location and stores it
// in the rack. It does not remove earlier lanes; callers that replace a set do that first.
void CLindqorStock::BuildFlowRackLanes() {
    if (!m_pDocument) return;
    // The set number keeps the lanes of several flow racks apart. Only the name of bay 1, level 1
    // is tested: if FLOWRACK0101011 is taken, the whole rack uses set 2.
    int set = 1;
    while (m_pDocument->FindElementByName(CString(kLanePrefix) + FormatLocationCode(1, 1, set))) ++set;
    // The fall of a 15 degree slope over one cell width, negative and so downwards: about -0.285
    // for a width of 1.1. The angle is the one given to SetZRotation below, and the two must
    // change together.
    const float drop = float(std::sin(-GetPi() / 12.0)) * m_fCellWidth;
    for (int level = 1; level <= m_nLevelCount; ++level)
        for (int bay = 1; bay <= m_nBaysPerRack; ++bay) {
            const CString code = FormatLocationCode(bay, level, set);
            const CString name = CString(kLanePrefix) + code;
            CString numbered;
            const int number = m_pDocument->MakeUniqueName(name, numbered);
            auto* lane = new CGLConveyer(0.0f, 0.0f, 0.0f, name, number, m_pDocument);
            lane->SetStatusValue(0);
            lane->SetDimensions(m_fCellWidth, m_fCellLength, 0.0f);
            lane->SetSpeed(0.8f);
            lane->SetBarcode("bar" + code);
            lane->SetForm(2);
            // Moved down by the incline's drop, then stored: a stored lane stands at its cell's
            // origin, as the Windows program leaves it.
            lane->MoveBy(0.0f, drop, 0.0f);
            lane->SetYRotation(180.0f);
            lane->SetZRotation(-15.0f);
            // The lane stands at the location its name gives, so deliveries by name reach it.
            lane->SetBankBayLevel(1, bay, level);
            StoreLoad(lane);
            lane->SetParent(this);
            // The lane enters the document last, when its name, location and parent are set.
            m_pDocument->AddNewElement(lane);
        }
}

// ---- Record --------------------------------------------------------------------------------------

void CLindqorStock::Serialize(CArchive& ar) {
    // Reading follows the order of writing field by field. Later additions are read under a
    // version test: the frame from 2, the two arrays from 4, the last form from 5, the snapshot
    // from 6. The spare list closes the record in every version, so a new field belongs before it,
    // with a higher kRecordVersion and a test of its own.
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) {
        // A rack read from an older record is stored in the current layout, so the number must be
        // raised before it is written.
        m_nStockVersion = kRecordVersion;
        ar << int32_t(m_nStockVersion);
        ar << m_fCellLength << m_fCellHeight << m_fCellWidth << m_fRackSeparation << m_fBarDiameter
           << m_fFirstLevelHeight << m_fRackCount;
        ar << int32_t(m_nSpanCount) << int32_t(m_nSpanCellCount) << int32_t(m_nLevelCount) << int32_t(m_nBaysPerRack);
        GetLocalFrame();  // the frame of the placement being saved
        m_localFrame.Serialize(ar);
        SerializeValueArray(ar, m_afLevelHeights);
        SerializeValueArray(ar, m_afSpanLengths);
        ar << int32_t(m_nLastForm);
        ar << int32_t(m_nSnapLevelCount) << int32_t(m_nSnapSpanCount) << int32_t(m_nSnapSpanCellCount)
           << int32_t(m_bGeometryChanged);
        ar << m_fSnapCellLength << m_fSnapCellHeight << m_fSnapCellWidth;
        SerializeOwnedObList(ar, m_lstSpare);
        return;
    }
    const int version = ReadRecordInt(ar);
    m_nStockVersion = version;
    for (float* f : {&m_fCellLength, &m_fCellHeight, &m_fCellWidth, &m_fRackSeparation, &m_fBarDiameter,
                     &m_fFirstLevelHeight, &m_fRackCount})
        *f = ReadRecordFloat(ar);
    for (int* i : {&m_nSpanCount, &m_nSpanCellCount, &m_nLevelCount, &m_nBaysPerRack}) *i = ReadRecordInt(ar);
    // The cells are built from these counts: the bays are spans x span cells, a location for each
    // bay, level and rack.
    for (int count : {m_nSpanCount, m_nSpanCellCount, m_nLevelCount}) CheckRecordCount(count, kMaxStorageCount, "stock count");
    // The rack count is kept as a float, so it is turned into a bounded whole number before it
    // enters the product below.
    const int64_t racks = RecordFloatCount(m_fRackCount, kMaxStorageCount);
    CheckRecordCount(racks, kMaxStorageCount, "stock rack count");
    // Multiplied in 64 bits, since two counts that each pass their own check could still overflow
    // an int together.
    const int64_t bays = int64_t(m_nSpanCount) * m_nSpanCellCount;
    CheckRecordCount(bays, kMaxStorageCount, "stock bay count");
    // Zero counts as one here, so that a single zero can't hide how large the other factors are.
    // For 12 bays, 3 levels and one rack the product is 36.
    CheckRecordCount(std::max<int64_t>(bays, 1) * std::max(m_nLevelCount, 1) * std::max<int64_t>(racks, 1),
                     kMaxStorageCells, "stock location count");
    if (version >= 2) m_localFrame.Serialize(ar);
    // Comes after the checks, because the location array is sized by the counts just read.
    Validate();
    RebuildLocationArray();
    // Older records hold neither the arrays nor a second colour of their own: the arrays are
    // worked out from the counts and sizes, and the second colour is copied from the first.
    if (version < 4) {
        SetColor2(m_fColor1R, m_fColor1G, m_fColor1B);
        BuildSpanLengths();
        BuildLevelHeights();
    } else {
        SerializeValueArray(ar, m_afLevelHeights);
        SerializeValueArray(ar, m_afSpanLengths);
    }
    // In older records this field, and below version 6 the snapshot too, keeps the value it had
    // before reading.
    if (version >= 5) m_nLastForm = ReadRecordInt(ar);
    if (version >= 6) {
        for (int* i : {&m_nSnapLevelCount, &m_nSnapSpanCount, &m_nSnapSpanCellCount, &m_bGeometryChanged})
            *i = ReadRecordInt(ar);
        for (float* f : {&m_fSnapCellLength, &m_fSnapCellHeight, &m_fSnapCellWidth}) *f = ReadRecordFloat(ar);
    }
    // The list owns its objects, so those already there are deleted before the record's take their
    // place.
    for (CObject* o : m_lstSpare) delete o;
    m_lstSpare.RemoveAll();
    SerializeOwnedObList(ar, m_lstSpare);
}

// ---- Parameter lists -----------------------------------------------------------------------------

void CLindqorStock::BuildParameterList(CPtrList* list) {
    using S = CLindqorStock;
    CGLElement::BuildParameterList(list);
    RemoveColor3Parameters(list);
    AddFloatParameter(list, "RackSeperation", &S::GetRackSeparation, &S::SetRackSeparation);
    AddFloatParameter(list, "RackBarDiameter", &S::GetBarDiameter, &S::SetBarDiameter);
    AddFloatParameter(list, "Rack1stLevelHeight", &S::GetFirstLevelHeight, &S::SetFirstLevelHeight);
    AddIntParameter(list, "SpanCount", &S::GetSpanCount, &S::SetSpanCount);
    AddIntParameter(list, "SpanCellCount", &S::GetSpanCellCount, &S::SetSpanCellCount);
    AddIntParameter(list, "LevelCount", &S::GetLevelCount, &S::SetLevelCount);
}

void CLindqorStock::BuildGroupedParameterList(CPtrList* list) {
    using S = CLindqorStock;
    AddCommonParameters(list);
    // Entries are found by name, so the spelling must match the common list's exactly. "Dimention"
    // is taken out to make room for a group of the same name holding this rack's own sizes.
    for (const char* name : {"Dimention", "Color3", "Speed", "BarCode"}) RemoveParameter(list, name);
    CPtrList* dimension = InsertGroupParameter(list, "Dimention", "")->GetMembers();
    AddLengthParameter(dimension, "RackBarDiameter", &S::GetBarDiameter, &S::SetBarDiameter);
    AddLengthParameter(dimension, "Rack1stLevelHeight", &S::GetFirstLevelHeight, &S::SetFirstLevelHeight);
    // The cell sizes come first, before the other dimensions.
    auto* cellGroup = new CGLElementParamPropertyGroup("Dimention-RackCell");
    list->AddHead(cellGroup);
    CPtrList* cell = cellGroup->GetMembers();
    AddLengthParameter(cell, "Length", &S::GetCellLength, &S::SetCellLength);
    AddLengthParameter(cell, "Height", &S::GetCellHeight, &S::SetCellHeight);
    AddLengthParameter(cell, "Width", &S::GetCellWidth, &S::SetCellWidth);
    CPtrList* location = AddGroupParameter(list, "Location")->GetMembers();
    AddIntParameter(location, "SpanCount", &S::GetSpanCount, &S::SetSpanCount);
    // The same value as "SpanCellCount" in the flat list, under a shorter name.
    AddIntParameter(location, "CellCount", &S::GetSpanCellCount, &S::SetSpanCellCount);
    AddIntParameter(location, "LevelCount", &S::GetLevelCount, &S::SetLevelCount);
}

// ---- Settings file -------------------------------------------------------------------------------

float CLindqorStock::TextToFloat(const char* text) { return float(std::atof(text)); }

CString CLindqorStock::FloatToText(float value) { return FormatProfileFloat(value); }

// One list of keys serves both directions, chosen by the last field of the target: true from
// WriteDefaults, false from ReadDefaults. A key added here is therefore both saved and loaded.
void CLindqorStock::SyncDefaultKeys(const ProfileTarget& t) {
    using S = CLindqorStock;
    ProfileSyncFloat(t, "RackCellLength", this, &S::GetCellLength, &S::SetCellLength);
    ProfileSyncFloat(t, "RackCellHeight", this, &S::GetCellHeight, &S::SetCellHeight);
    ProfileSyncFloat(t, "RackCellWidth", this, &S::GetCellWidth, &S::SetCellWidth);
    ProfileSyncFloat(t, "RackBarDiameter", this, &S::GetBarDiameter, &S::SetBarDiameter);
    ProfileSyncFloat(t, "Rack1stLevelHeight", this, &S::GetFirstLevelHeight, &S::SetFirstLevelHeight);
    ProfileSyncInt(t, "SpanCount", this, &S::GetSpanCount, &S::SetSpanCount);
    ProfileSyncInt(t, "SpanCellCount", this, &S::GetSpanCellCount, &S::SetSpanCellCount);
    ProfileSyncInt(t, "LevelCount", this, &S::GetLevelCount, &S::SetLevelCount);
    ProfileSyncColor1(t, this);
    ProfileSyncColor2(t, this);
    // The form's accessors belong to CGLElement, hence the cast of this to match them.
    ProfileSyncOneBased(t, "Form_1", static_cast<CGLElement*>(this), &CGLElement::GetForm, &CGLElement::SetForm);
}

void CLindqorStock::WriteDefaults(CString section, CString file) { SyncDefaultKeys({section, file, true}); }

void CLindqorStock::ReadDefaults(CString section, CString file) { SyncDefaultKeys({section, file, false}); }

// Only reading is followed by ApplyGeometry, as new sizes and counts make the derived geometry
// stale; writing changes nothing in the rack.
void CLindqorStock::LoadOrSaveDefaults(int save) {
    SyncDefaultSection(
        save, [this](const CString& path) { WriteDefaults(kDefaultsSection, path); },
        [this](const CString& path) {
            ReadDefaults(kDefaultsSection, path);
            ApplyGeometry();
        });
}
