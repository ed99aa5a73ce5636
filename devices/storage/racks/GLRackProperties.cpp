// The rack's settings: defaults and their rules, the property sheet and what applying it rebuilds,
// the named and grouped parameter lists, and the "Rack" section of the settings file.
#include <algorithm>
#include <cstdint>

#include "core/ParameterList.h"
#include "core/CommonParameters.h"
#include "core/ProfileDefaults.h"
#include "devices/loads/RecordLayout.h"
#include "devices/storage/racks/GLRack.h"
#include "devices/storage/racks/RackParameterGroups.h"
#include "devices/storage/stocks/GLStock.h"
#include "devices/storage/stocks/StreetAccessLimitText.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"
#include "propsheet/EditLevelDlg.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "wms/KWTLocationMasterDlg.h"

namespace {
constexpr int kLengthUnit = 1;
} // namespace

// The qualified name spells out what the language does anyway: during construction the call stays
// at this class, so an Init override in a derived class does not run from here.
CGLRack::CGLRack() { CGLRack::Init(); }

// Init runs first and gives the rack its defaults and cells; the position, name, number, document
// and parent follow. With a CGLStock as parent the sizes and counts are then taken from it, and
// what the stock does not hand over, such as the first level's height and the input position,
// stays as Init left it. With another parent the rack keeps Init's values throughout.
CGLRack::CGLRack(float x, float y, float z, CString name, int number, CKorvexDoc* document, CGLElement* stock) {
    CGLRack::Init();
    SetPosition(x, y, z);
    SetDeviceNameEx(name, FALSE);
    SetElementNumberOnly(number);
    SetDocument(document);
    SetParent(stock);
    if (auto* owner = DynamicDownCast<CGLStock>(stock)) {
        m_fCellLength = owner->GetRackCellLength();
        m_fCellHeight = owner->GetRackCellHeight();
        m_fCellWidth = owner->GetRackCellWidth();
        m_fRackSeparation = owner->GetRackSeparation();
        m_fRackBarDiameter = owner->GetRackBarDiameter();
        m_fRackCount = owner->GetRackCount();
        m_nSpanCount = owner->GetRackSpanCount();
        m_nSpanCellCount = owner->GetRackSpanCellCount();
        m_nLevelCount = owner->GetRackLevelCount();
        m_nBayCount = owner->GetRackBayCount();
        // The stock's counts must be bounded before the cells are built from them. Init has
        // already built cells for the default counts, which is why the next step clears and
        // rebuilds.
        ValidateParameters();
        RebuildCellsForCounts();
        ComputeSpanWidths();
        ComputeLevelLinesFromHeights();
        ComputeEndLamps();
        SetRackColor(GetColor3Red(), GetColor3Green(), GetColor3Blue());
        RememberAppliedCounts();
    }
}

// The order decides which value wins: the element's defaults, then the rack's own, then the
// settings file's "Rack" section over both.
int CGLRack::Init() {
    CGLElement::Init();
    InitDefaults();
    // Holding Ctrl while a rack is created skips the settings file, so the rack starts from the
    // built-in values. The argument 0 asks for reading, not writing.
    if (!GetUiHost().IsCtrlHeld()) SyncDefaultParameters(0);
    return 1;
}

// First sets the plain fields, then derives the rest from them: cells, span widths, level lines,
// end lamps and lamp colours. A new field that one of these steps uses has to be set before
// ValidateParameters is called.
void CGLRack::InitDefaults() {
    m_fCellLength = m_fCellHeight = m_fCellWidth = 1.1f;
    m_fRackSeparation = 2.2f;
    m_fRackBarDiameter = 0.05f;
    m_fRack1stLevelHeight = 0.275f;
    m_fRackInputPosition = 0.65f;
    m_fRackCount = 1.0f;
    // The counts agree with each other: 3 spans of 4 cells make the 12 bays set below, so
    // ApplyProperties finds no spans to adjust on a fresh rack.
    m_nSpanCount = 3, m_nSpanCellCount = 4;
    m_nLevelCount = 3, m_nBayCount = 12;
    SetBank(1);
    m_nStartBay = 1;
    m_nStockKind = 0;
    m_nAutoPalletGeneration = 0;
    m_bBarrier = 1, m_bReverseCellOrder = 0, m_bDisableMaxLevel = 0;
    SetDisplayFlag2(1);
    m_nForkAccessLimit = 0;
    SetForm(0);
    m_nLampMode = 0;
    SetColor1(0.2f, 0.4f, 0.8f);
    SetColor2(1.0f, 0.0f, 0.0f);
    SetColor3(0.2f, 0.2f, 0.2f);
    m_strStreetGroup.Empty();
    m_nStreetAccessLimit = 0;
    m_nLocationMasterValue1 = 0, m_nLocationMasterValue2 = 17;
    m_nDisplayOption = 0;
    for (int c = 0; c < 3; ++c) m_afPostColor1[c] = 0.5f, m_afPostColor2[c] = 0.3f;
    m_bEditLevelHeights = 0;
    m_afLevelHeights.RemoveAll();
    m_pBarrierElement = nullptr;
    m_nSearchCursor = 0;
    m_nRackVersion = kRackVersion;
    ValidateParameters();
    BuildCells();
    ComputeSpanWidths();
    ComputeLevelLinesFromHeights();
    ComputeEndLamps();
    SetRackColor(GetColor3Red(), GetColor3Green(), GetColor3Blue());
    RememberAppliedCounts();
}

// Replaces a bad size with a fallback instead of moving it to the nearest limit: a cell length of
// -0.5 becomes 1.1, not 0. A size of exactly 0 is kept for the cells and the bar diameter, while
// the separation and the input position have to be above 0. Loading a record runs these rules too,
// after its fields are read.
void CGLRack::ValidateParameters() {
    if (m_fCellLength < 0.0f) m_fCellLength = 1.1f;
    if (m_fCellHeight < 0.0f) m_fCellHeight = 1.1f;
    if (m_fCellWidth < 0.0f) m_fCellWidth = 1.1f;
    if (m_fRackSeparation <= 0.0f) m_fRackSeparation = 2.2f;
    if (m_fRackBarDiameter < 0.0f) m_fRackBarDiameter = 0.05f;
    if (m_fRackInputPosition <= 0.0f) m_fRackInputPosition = 0.6f;
    // Counts from the sheet or a parameter: each within what the record reads.
    BoundRackCount(m_fRackCount);
    for (int* count : {&m_nSpanCount, &m_nSpanCellCount, &m_nLevelCount}) BoundStorageCounts({count}, 1, kMaxStorageCount);
    // A rack of fewer than one bay has no cells (and never a negative number of them).
    m_nBayCount = int(std::clamp<int64_t>(m_nBayCount, 0, kMaxStorageCount));
    SetFloatMember(5.0f);
}

// Takes the snapshot against which ApplyProperties detects an edited count. Call it once the
// counts are final: with a stale snapshot the next apply would take an old difference for a new
// edit and recompute the spans or rebuild the cells.
void CGLRack::RememberAppliedCounts() {
    m_fAppliedRackCount = m_fRackCount;
    m_nAppliedBayCount = m_nBayCount;
    m_nAppliedLevelCount = m_nLevelCount;
    m_nAppliedSpanCount = m_nSpanCount;
    m_nAppliedSpanCellCount = m_nSpanCellCount;
}

// Clears and builds the cells anew instead of resizing them, so ApplyProperties comes here only
// when the number of faces, bays or levels has changed. The counts must already be validated.
void CGLRack::RebuildCellsForCounts() {
    ClearAll();
    BuildCells();
    m_bLampTableReported = 0;
}

// ---- Property sheet ------------------------------------------------------------------------------

int CGLRack::EditProperties() {
    // The controls are given the addresses of the rack's own fields. ApplyProperties therefore has
    // no old value in those fields to look at and relies on the m_nApplied... copies to see which
    // count was edited.
    return OpenElementSheet(this, "Rack parameters", "Rack", [this](CParameterSheetBuilder& b) {
        // The limit is an int but its box on the sheet works on a string, so it is turned into
        // text here; ApplyProperties reads it back through ReadStreetAccessLimit.
        m_strStreetAccessLimitText.Format("%d", m_nStreetAccessLimit);
        b.ShowSwitch();
        b.SetOptionCheck(0, "障碍物", &m_bBarrier);
        const struct {
            const char* label;
            float* value;
        } dimensions[] = {
            {"货格长度", &m_fCellLength},         {"货格高度", &m_fCellHeight},       {"货格宽度", &m_fCellWidth},
            {"货架间隔", &m_fRackSeparation},     {"柱子的直径", &m_fRackBarDiameter}, {"第1层货架的高度", &m_fRack1stLevelHeight},
            {"货架投放位置", &m_fRackInputPosition},
        };
        // Row 0 holds the barrier check, so the seven sizes take rows 1 to 7 in the order of the
        // table above; moving an entry there moves its row on the sheet.
        int row = 1;
        for (const auto& d : dimensions) b.SetDimension(row++, 0, d.label, d.value, kLengthUnit, 0);
        b.SetColor1(0, "货架颜色");
        b.SetColor2(0, "栏杆的颜色");
        b.SetColor3(0, "熄灯后的颜色");
        b.SetFormCheck1(0, "显示", &m_bVisible);
        b.SetForm1(&m_nForm);
        b.AddForm1Item1(0, "标准");
        b.AddForm1Item2(0, "框架");
        b.SetFormCheck2(0, "货格顺序的反向", &m_bReverseCellOrder);
        b.SetFormCheck3(0, "显示托盘", &m_bDisplayFlag2);
        b.SetForm2(&m_nLampMode);
        b.AddForm2Item1(0, "没有");
        b.AddForm2Item2(0, "表示器只在中央一列");
        b.AddForm2Item3(0, "表示器全面表示");
        b.SetFormCheck4(0, "叉车限制", &m_nForkAccessLimit);
        b.SetFormCheck5(0, "忽略顶层", &m_bDisableMaxLevel);
        b.SetParameter1(0, "档数", &m_nSpanCount);
        b.SetParameter2(0, "档中的格数", &m_nSpanCellCount);
        b.SetParameter3(0, "层数", &m_nLevelCount);
        b.SetParameter4(0, "列数", &m_nBayCount);
        b.SetParameter5Int(0, "排ID", &m_nBank);
        b.SetParameter6Int(0, "列的开始数", &m_nStartBay);
        b.SetSelect1(&m_nStockKind, 0, "仓库类型", 0, "不保管托盘", 0, "保管托盘");
        b.SetSelect2With3(&m_nAutoPalletGeneration, 0, "自动生成托盘", 0, "不可", 0, "自动添加散货托盘", 0,
                          "自动添加标准托盘");
        b.SetParameter7Int(0, "同时访问制限", &m_nCapacity);
        b.SetParameter9(0, "通道组", &m_strStreetGroup);
        // The 10 of this parameter is the same number ApplyProperties passes when it reads the
        // text back; change both together.
        b.SetParameter10(0, "通路群访问限制", &m_strStreetAccessLimitText);
        auto* levels = new CEditLevelDlg;
        levels->m_bEditHeights = m_bEditLevelHeights;
        // The page gets a temporary copy of the level lines, so editing there does not touch
        // m_afLevelLines directly.
        levels->SetLevelHeights(std::vector<float>(m_afLevelLines.begin(), m_afLevelLines.end()), m_fRackBarDiameter);
        // From here the page belongs with the sheet; DestroyProperties takes it out again by its
        // class.
        m_pPropertySheet->AddPage(levels);
    });
}

// Brings the rack in line with its edited fields, with or without an open sheet. The spans are
// reconciled with the bays first, then the values are validated, the cells rebuilt if needed and
// the derived geometry recomputed. Last, the access limits are passed on to the other racks of the
// group.
int CGLRack::ApplyProperties() {
    ++m_nRebuilds;
    // A changed span count sets the bays per span, else changed bays per span set the span count;
    // a typed count below 1 is taken as 1 before it divides.
    if (m_nSpanCount != m_nAppliedSpanCount) {
        if (m_nSpanCount < 1) m_nSpanCount = 1;
        // With 12 bays, going from 3 spans to 4 gives 12 / 4 = 3 cells per span. Without bays the
        // result is 0, which ValidateParameters then bounds from 1.
        m_nSpanCellCount = (m_nBayCount > 0 ? m_nBayCount : 0) / m_nSpanCount;
        m_nAppliedSpanCount = m_nSpanCount;
    } else if (m_nSpanCellCount != m_nAppliedSpanCellCount) {
        if (m_nSpanCellCount < 1) m_nSpanCellCount = 1;
        const int bays = m_nBayCount > 0 ? m_nBayCount : 0;
        // Rounds up so that a partly filled last span still counts: 12 bays at 5 cells per span
        // give 2 full spans and one for the remaining 2 bays, 3 in all.
        m_nSpanCount = bays / m_nSpanCellCount + (bays % m_nSpanCellCount != 0 ? 1 : 0);
    }
    ValidateParameters();
    // The cell table holds bays x levels for each face, so a new division into spans alone leaves
    // the cells and their contents in place.
    if (m_fRackCount != m_fAppliedRackCount || m_nBayCount != m_nAppliedBayCount ||
        m_nLevelCount != m_nAppliedLevelCount) {
        // The spans are adjusted when they cover more than the bays: 3 spans of 4 cells accept 12
        // bays, while 10 bays enter this branch.
        if (m_nBayCount < m_nSpanCellCount * m_nSpanCount) {
            m_nAppliedSpanCount = m_nSpanCount;
            // Fewer bays than one span holds leave a single span cut to fit: 3 bays at 4 cells per
            // span become 1 span of 3. With 0 bays it is 1 span of 1, as neither count may drop to
            // 0.
            if (m_nBayCount < m_nSpanCellCount) {
                m_nSpanCount = 1;
                m_nSpanCellCount = m_nBayCount > 1 ? m_nBayCount : 1;
            } else {
                m_nSpanCount = m_nBayCount / m_nSpanCellCount + 1;
            }
        }
        RebuildCellsForCounts();
    }
    // Colour 3 is the sheet's colour for lamps that are off, so applying the properties also
    // resets the cells' lamps to it. It comes after the rebuild so that new cells are coloured
    // too.
    SetRackColor(GetColor3Red(), GetColor3Green(), GetColor3Blue());
    m_bCapturePending = 1;
    ComputeSpanWidths();
    ComputeLevelLines();
    RememberAppliedCounts();
    ComputeEndLamps();

    // The sheet shows the aisle group's limit as text; an Apply without the sheet keeps it.
    ReadStreetAccessLimit(m_pPropertySheet, 10, m_strStreetAccessLimitText, m_nStreetAccessLimit);
    // The two limits hold for a whole group, not for one rack: the stock's racks with this group
    // name get this rack's values, so the rack applied last decides. A rack whose parent is not a
    // CGLStock keeps them to itself.
    if (auto* stock = DynamicDownCast<CGLStock>(m_pParent)) {
        CObList racks;
        stock->CollectGroupRacks(GetGroupName(), racks);
        // Both values are read before the loop, so the setters it calls cannot change what later
        // racks receive.
        const int limit = m_nStreetAccessLimit, fork = m_nForkAccessLimit;
        for (CObject* o : racks)
            if (auto* rack = DynamicDownCast<CGLRack>(o)) {
                rack->SetStreetAccessLimit(limit);
                rack->SetForkAccessLimit(fork);
            }
    }
    m_bModified = 1;
    return 1;
}

// The rack's extra pages have to leave the sheet before the base class destroys the properties.
void CGLRack::DestroyProperties() {
    if (m_pPropertySheet) {
        RemovePageOfClass(RUNTIME_CLASS(CEditLevelDlg), m_pPropertySheet);
        // Runs from the last page down, because removing a page shifts those after it and an
        // upward loop would skip one.
        for (int i = m_pPropertySheet->GetPageCount() - 1; i >= 0; --i)
            if (auto* page = dynamic_cast<CKWTLocationMasterDlg*>(m_pPropertySheet->GetPage(i))) {
                // Removed before it is deleted, so that the sheet is not left with a pointer to a
                // dead page.
                m_pPropertySheet->RemovePage(page);
                delete page;
            }
    }
    CGLElement::DestroyProperties();
}

// Stores the width unchecked and leaves the checking to ApplyProperties, where a negative width
// becomes 1.1. The call does all an apply does, including passing the access limits on to the
// group, but with unchanged counts it does not rebuild the cells.
void CGLRack::SetCellWidthAndApply(float width) {
    m_fCellWidth = width;
    ApplyProperties();
}

void CGLRack::SetCellLengthAndApply(float length) {
    m_fCellLength = length;
    ApplyProperties();
}

// ---- Parameter lists -----------------------------------------------------------------------------

void CGLRack::BuildParameterList(CPtrList* list) {
    using C = CGLRack;
    // The element's entries must be in the list before the removals below can take some of them
    // out.
    CGLElement::BuildParameterList(list);
    RemoveColor3Parameters(list);
    // The cell sizes stand after the element's entries in place of the element's own sizes.
    RemoveSizeParameters(list);
    AddLengthParameter(list, "Length", &C::GetCellLength, &C::SetCellLength);
    AddLengthParameter(list, "Height", &C::GetCellHeight, &C::SetCellHeight);
    AddLengthParameter(list, "Width", &C::GetCellWidth, &C::SetCellWidth);
    AddBoolParameter(list, "Barrier", &C::GetBarrier, &C::SetBarrier);
    AddBoolParameter(list, "ReverseCellOrder", &C::GetReverseCellOrder, &C::SetReverseCellOrder);
    AddLengthParameter(list, "RackSeparation", &C::GetRackSeparation, &C::SetRackSeparation);
    AddLengthParameter(list, "RackBarDiameter", &C::GetRackBarDiameter, &C::SetRackBarDiameter);
    AddFloatParameter(list, "RackCount", &C::GetRackCount, &C::SetRackCount);
    AddLengthParameter(list, "Rack1stLevelHeight", &C::GetRack1stLevelHeight, &C::SetRack1stLevelHeight);
    AddLengthParameter(list, "RackInputPosition", &C::GetRackInputPosition, &C::SetRackInputPosition);
    AddIntParameter(list, "SpanCount", &C::GetSpanCount, &C::SetSpanCount);
    AddIntParameter(list, "SpanCellCount", &C::GetSpanCellCount, &C::SetSpanCellCount);
    AddIntParameter(list, "LevelCount", &C::GetLevelCount, &C::SetLevelCount);
    AddIntParameter(list, "BayCount", &C::GetBayCount, &C::SetBayCount);
    AddIntParameter(list, "Bank", &CGLElement::GetBank, &CGLElement::SetBank);
    AddIntParameter(list, "StartBayNumber", &C::GetStartBayNumber, &C::SetFirstBayNumber);
    AddIntParameter(list, "StockKubun", &C::GetStockKind, &C::SetStockKind);
    AddIntParameter(list, "AutoPalletGeneration", &C::GetAutoPalletGeneration, &C::SetAutoPalletGeneration);
    AddIntParameter(list, "MaxOfAccess", &CGLElement::GetCapacity, &CGLElement::SetCapacity);
    AddFloorParameter(list, "Floor", &CGLElement::GetFloor, &CGLElement::SetFloor);
}

void CGLRack::BuildGroupedParameterList(CPtrList* list) {
    using C = CGLRack;
    AddCommonParameters(list);
    // The names are lookup keys and must keep this exact spelling. The common "Dimention" group
    // goes first so that the rack's own group of that name can take its place without a duplicate.
    for (const char* name : {"Dimention", "Speed", "BarCode", "Layer"}) RemoveParameter(list, name);
    // Entries meant for the group are added to its member list; added to the outer list they would
    // stand beside the group.
    CPtrList* dimension = InsertGroupParameter(list, "Dimention", "")->GetMembers();
    AddLengthParameter(dimension, "RackSeparation", &C::GetRackSeparation, &C::SetRackSeparation);
    AddLengthParameter(dimension, "BarDiameter", &C::GetRackBarDiameter, &C::SetRackBarDiameter);
    AddLengthParameter(dimension, "Rack1stLevelHeight", &C::GetRack1stLevelHeight, &C::SetRack1stLevelHeight);
    AddLengthParameter(dimension, "RackInputPosition", &C::GetRackInputPosition, &C::SetRackInputPosition);
    InsertRackCellGroup(list);
    InsertIntParameter(list, "Form2", &C::GetLampMode, &C::SetLampMode, "Form");
    AddRackLocationGroup(list);
    AddBoolParameter(list, "Barrier", &C::GetBarrier, &C::SetBarrier);
    // Pallet visibility is kept in the element's second display flag, hence a rack getter paired
    // with a setter of CGLElement.
    AddBoolParameter(list, "PalletVisible", &C::GetPalletVisible, &CGLElement::SetDisplayFlag2);
    AddBoolParameter(list, "DisableMaxLevel", &C::GetDisableMaxLevel, &C::SetDisableMaxLevel);
    AddBoolParameter(list, "ReverseCellOrder", &C::GetReverseCellOrder, &C::SetReverseCellOrder);
    AddBoolParameter(list, "ForkAccessLimit", &C::GetForkAccessLimit, &C::SetForkAccessLimit);
}

void CGLRack::OnParametersLoaded() {
    // Span widths and level lines are derived from sizes and counts that the parameter lists can
    // set, so they are computed again once the values are in.
    ComputeSpanWidths();
    ComputeLevelLines();
}

// ---- Settings file -------------------------------------------------------------------------------

void CGLRack::SyncDefaultKeys(const ProfileTarget& t) {
    using C = CGLRack;
    // One list serves both directions, chosen by the target's third field, so a key added here is
    // both written and read. Cell sizes and counts are not among the keys; they come from
    // InitDefaults or the stock.
    ProfileSyncBool(t, "Barrier", this, &C::GetBarrier, &C::SetBarrier, TRUE);
    ProfileSyncFloat(t, "Rack1stLevelHeight", this, &C::GetRack1stLevelHeight, &C::SetRack1stLevelHeight);
    ProfileSyncFloat(t, "RackInputPosition", this, &C::GetRackInputPosition, &C::SetRackInputPosition);
    ProfileSyncColor1(t, this);
    ProfileSyncColor2(t, this);
    ProfileSyncColor3(t, this);
    ProfileSyncOneBased(t, "Form_1", this, &CGLElement::GetForm, &CGLElement::SetForm);
    ProfileSyncOneBased(t, "Form_2", this, &C::GetLampMode, &C::SetLampMode);
    ProfileSyncBool(t, "PalletVisible", this, &C::GetPalletVisible, &CGLElement::SetDisplayFlag2, TRUE);
    ProfileSyncBool(t, "DisableMaxLevel", this, &C::GetDisableMaxLevel, &C::SetDisableMaxLevel, FALSE);
    ProfileSyncBool(t, "ReverseCellOrder", this, &C::GetReverseCellOrder, &C::SetReverseCellOrder, FALSE);
}

void CGLRack::WriteDefaultParameters(CString section, CString path) { SyncDefaultKeys({section, path, true}); }

void CGLRack::ReadDefaultParameters(CString section, CString path) { SyncDefaultKeys({section, path, false}); }

void CGLRack::SyncDefaultParameters(int write) { SyncDefaultsInSection(write, "Rack"); }

void CGLRack::SyncDefaultsInSection(int write, const char* section) {
    // Set by the read callback alone, so it stays false when the defaults are written or no read
    // takes place.
    bool read = false;
    SyncDefaultSection(
        write, [this, section](const CString& path) { WriteDefaultParameters(section, path); },
        [this, section, &read](const CString& path) {
            ReadDefaultParameters(section, path);
            read = true;
        });
    // The cells were coloured before the file was read, and reading may have changed colour 3;
    // without this step they would keep the earlier colour.
    if (read) SetRackColor(GetColor3Red(), GetColor3Green(), GetColor3Blue());
}

// ---- Copies --------------------------------------------------------------------------------------

void CGLRack::Copy(CGLElement* /*target*/) { UiMessageBox("CGLRack::Copy() not implemented!"); }

CGLElement* CGLRack::CreateInstance() {
    UiMessageBox("CGLRack::Create() not implemented!");
    return nullptr;
}
