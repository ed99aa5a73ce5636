// CGLCarrousel: the property sheet and what applying it rebuilds, the "Carrousel" section of the
// settings file, the grouped parameter list, the context menu and the arrow display command.
#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "core/doc/DeviceCommandRegistry.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/RecordLayout.h"
#include "devices/storage/racks/RackParameterGroups.h"
#include "devices/storage/stores/GLCarrousel.h"
#include "fw/ui/StringTable.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

namespace {
const StringTableEntry kSheetStrings[] = {
#include "devices/storage/stores/CarrouselSheetStrings.inc"
};
// The entry count comes from the array itself, so strings added to the included list need no
// change here.
const StringTableRegistrar kSheetStringsRegistrar(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));

enum : int { kLengthUnit = 1, kSpeedUnit = 2 };
// The carrousel's entry of the element context menus.
constexpr int kCarrouselPopup = 106;
constexpr UINT kToggleArrowsCommand = 33650;

// The current element's arrows are shown or hidden.
const DocumentDeviceCommand kToggleArrows(kToggleArrowsCommand, "箭头的显示/不显示", [](CKorvexDoc& doc) {
    // A current element of another class gives a null cast, and the command then does nothing.
    if (auto* carrousel = DynamicDownCast<CGLCarrousel>(doc.GetCurrentElement()))
        carrousel->SetArrowVisible(carrousel->GetArrowVisible() ? 0 : 1);
});
} // namespace

// ---- Sheet ---------------------------------------------------------------------------------------

int CGLCarrousel::EditProperties() {
    // The builder gets the addresses of the fields and not their setters, so a count typed in the
    // sheet is not bounded here. ApplyCounts has to run afterwards to bound it and to bring the
    // bays, levels, cells and strata in line.
    return OpenElementSheet(this, "Carrousel Parameters", "Carrousel", [this](CParameterSheetBuilder& b) {
        // The rack's own fields are reached through the pointers in this structure; the
        // carrousel's are passed directly by address.
        const SheetVariables rack = GetSheetVariables();
        b.ShowSwitch();
        b.SetSpeed1(266, "IDS_ROTATION_SPEED", &m_fSpeed, kSpeedUnit);
        const struct {
            UINT id;
            const char* key;
            float* value;
        } dimensions[] = {
            {267, "IDS_CARROUSEL_WIDTH", &m_fWidth},
            {11497, "IDS_CELL_LENGTH", rack.cellLength},
            {11498, "IDS_CELL_HEIGHT", rack.cellHeight},
            {11499, "IDS_CELL_WIDTH", rack.cellWidth},
            {279, "IDS_RACKBAR_DIAMETER", rack.barDiameter},
            {11599, "IDS_RACK_1ST_LEVEL_HEIGHT", rack.firstLevelHeight},
            {268, "IDS_SPAN_PARTITION", &m_fSpanPartition},
            {269, "IDS_STRATUM_PARTITION", &m_fStratumPartition},
        };
        // The row follows the order of the table above, from the width in row 1 to the stratum
        // partition in row 8, so inserting an entry moves those after it down.
        int row = 1;
        for (const auto& d : dimensions) b.SetDimension(row++, d.id, d.key, d.value, kLengthUnit, 0);
        b.SetColor1(11519, "IDS_RACK");
        b.SetColor2(270, "IDS_COLOR_KUKIRI");
        b.SetColor3(271, "IDS_COLOR_GOODS");
        b.SetFormCheck3(11514, "IDS_PALLETS_VISIBLE", &m_bDisplayFlag2);
        b.SetFormCheck4(11459, "IDS_ARROW", &m_bArrowVisible);
        b.SetFormCheck1(11475, "IDS_REVERSE_CELL_ORDER", rack.reverseCellOrder);
        b.SetFormCheck2(272, "IDS_AUTO_ARROW", &m_bAutoArrow);
        b.SetParameter1(11604, "IDS_SPAN_COUNT", rack.spanCount);
        b.SetParameter2(11605, "IDS_SPAN_CELL_COUNT", rack.spanCellCount);
        b.SetParameter3(273, "IDS_STRATUM_COUNT", &m_nStratumCount);
        b.SetParameter4(274, "IDS_STRATUM_LEVEL_COUNT", &m_nStratumLevelCount);
        b.SetParameter5Int(11504, "IDS_BANK_ID", &m_nBank);
        b.SetCheckParameter1(278, "IDS_ACCELERATION", &m_bUseAcceleration, &m_fHAcceleration, 0);
        b.SetSelect1(rack.stockKind, 11696, "IDS_STOCK_TYPE", 11710, "IDS_NO_PALLET", 11711, "IDS_PALLET_STOCK");
        b.SetSelect2With3(rack.autoPalletGeneration, 11755, "IDS_AUTO_GENERATE", 11760, "IDS_DISABLE", 12137,
                          "IDS_ADD_BARA_PALLET", 12138, "IDS_ADD_NORMAL_PALLET");
        b.SetSelect3With3(&m_nRotateDirection, 211, "IDS_ROTATE_DIRECTION", 275, "IDS_SHOT_DIRECTION", 276,
                          "IDS_CLOCK_WISE", 277, "IDS_ANTI_CLOCKWISE");
    });
}

int CGLCarrousel::ApplyCounts() {
    // Noted before the counts are bounded and updated, as the values that decide further down
    // whether the cells must be built anew.
    const int bays = GetBayCount(), levels = GetLevelCount();
    // Counts from the sheet or a parameter, within what the record reads: the strata's levels make
    // the rack's levels, and every stratum has a position per span.
    int spans = GetSpanCount(), spanCells = GetSpanCellCount();
    // The span counts are reached through getters and setters, so they are bounded in local copies
    // and written back; the stratum counts are fields and are bounded in place.
    BoundStorageCounts({&spans}, 1, kMaxStorageCount);
    BoundStorageCounts({&spanCells}, 1, kMaxStorageCount);
    SetSpanCount(spans);
    SetSpanCellCount(spanCells);
    // Needs both span counts in their final form, so it follows the two setters.
    UpdateBayCount();
    // The levels per stratum are bounded first because they are a factor in the next limit. If the
    // limit were 1000, 50 levels per stratum would leave room for 20 strata.
    BoundStorageCounts({&m_nStratumLevelCount}, 1, kMaxStorageCount);
    BoundStorageCounts({&m_nStratumCount}, m_nStratumLevelCount, kMaxStorageCount);
    // A second limit on the strata, now with the spans as the factor. It uses the bounded local
    // count and not the number as it was entered.
    BoundStorageCounts({&m_nStratumCount}, spans, kMaxStorageCells);
    // Comes after both limits on the strata, otherwise the rack would get levels for strata that
    // were just cut off.
    UpdateLevelCount();
    // The cells are rebuilt only when the totals differ. Going from 2 strata of 6 levels to 3
    // strata of 4 keeps 12 levels, so with the same bays the cells stay as they are.
    if (bays != GetBayCount() || levels != GetLevelCount()) BuildCells();
    // From here on everything runs even with unchanged counts, since a new width, partition or bar
    // diameter alters the loop as well.
    ComputeLoopGeometry();
    RebuildStrata();
    AttachBehaviour();
    // Makes the next Draw capture the camera matrices again, even if the carrousel is not
    // selected.
    SetCapturePending(1);
    return 1;
}

int CGLCarrousel::ApplyProperties() {
    const int done = ApplyCounts();
    // Set only on this path; OnParametersLoaded runs the same rebuild without marking the
    // carrousel as modified.
    m_bModified = 1;
    return done;
}

// Loaded values can break the limits just as typed ones can, so they pass through the same bounds
// and rebuild.
void CGLCarrousel::OnParametersLoaded() { ApplyCounts(); }

// ---- Parameter list ------------------------------------------------------------------------------

void CGLCarrousel::BuildGroupedParameterList(CPtrList* list) {
    using C = CGLCarrousel;
    // The common entries come first because the next step removes some of them by name.
    AddCommonParameters(list);
    // The removal has to precede the insertion below: "Dimention" is taken out here and made again
    // with the carrousel's own members. The spelling is the key by which the group is found, so it
    // must stay the same in both places.
    for (const char* name : {"Dimention", "BarCode", "Visible", "Form", "Layer"}) RemoveParameter(list, name);
    CPtrList* dimension = InsertGroupParameter(list, "Dimention", "")->GetMembers();
    AddLengthParameter(dimension, "Width", &C::GetCarrouselWidth, &C::SetCarrouselWidth);
    AddLengthParameter(dimension, "BarDiameter", &C::GetRackBarDiameter, &C::SetRackBarDiameter);
    AddLengthParameter(dimension, "Rack1stLevelHeight", &C::GetRack1stLevelHeight, &C::SetRack1stLevelHeight);
    AddLengthParameter(dimension, "SpanPartition", &C::GetSpanPartition, &C::SetSpanPartition);
    AddLengthParameter(dimension, "StratumPartition", &C::GetStratumPartition, &C::SetStratumPartition);
    InsertRackCellGroup(list);
    CPtrList* location = AddSpanLocationGroup(list);
    // The stratum counts go into the group that already holds the span location entries, not to
    // the top of the list.
    AddIntParameter(location, "StratumCount", &C::GetStratumCount, &C::SetStratumCount);
    AddIntParameter(location, "StratumLevelCount", &C::GetStratumLevelCount, &C::SetStratumLevelCount);
    // Reader and writer come from different classes here; the flag is the one the sheet edits as
    // m_bDisplayFlag2.
    AddBoolParameter(list, "PalletVisible", &C::GetPalletVisible, &CGLElement::SetDisplayFlag2);
    AddBoolParameter(list, "Arrow", &C::GetArrowVisible, &C::SetArrowVisible);
    AddBoolParameter(list, "ReverseCellOrder", &C::GetReverseCellOrder, &C::SetReverseCellOrder);
    AddBoolParameter(list, "AutoArrow", &C::GetAutoArrow, &C::SetAutoArrow);
}

// ---- Settings file -------------------------------------------------------------------------------

void CGLCarrousel::SyncDefaultKeys(const ProfileTarget& t) {
    using C = CGLCarrousel;
    // One list of keys serves reading and writing, with the direction carried in t, so a key added
    // here is handled both ways. Renaming a key would leave values already stored under the old
    // name unread.
    ProfileSyncPerMinute(t, "Speed", this, &C::GetRotationSpeed, &C::SetRotationSpeed);
    ProfileSyncFloat(t, "Width", this, &C::GetCarrouselWidth, &C::SetCarrouselWidth);
    ProfileSyncFloat(t, "Rack1stLevelHeight", this, &C::GetRack1stLevelHeight, &C::SetRack1stLevelHeight);
    ProfileSyncFloat(t, "SpanPartition", this, &C::GetSpanPartition, &C::SetSpanPartition);
    ProfileSyncFloat(t, "StratumPartition", this, &C::GetStratumPartition, &C::SetStratumPartition);
    ProfileSyncInt(t, "SpanCount", this, &C::GetSpanCount, &C::SetSpanCount);
    ProfileSyncInt(t, "SpanCellCount", this, &C::GetSpanCellCount, &C::SetSpanCellCount);
    ProfileSyncInt(t, "StratumCount", this, &C::GetStratumCount, &C::SetStratumCount);
    ProfileSyncInt(t, "StratumLevelCount", this, &C::GetStratumLevelCount, &C::SetStratumLevelCount);
    ProfileSyncFloat(t, "HAcceleration", this, &C::GetHAcceleration, &C::SetHAcceleration);
    ProfileSyncColor1(t, this);
    ProfileSyncColor2(t, this);
    ProfileSyncColor3(t, this);
    // The four switches each carry a default: pallets and automatic arrows on, visible arrows and
    // reversed cell order off.
    ProfileSyncBool(t, "PalletVisible", this, &C::GetPalletVisible, &CGLElement::SetDisplayFlag2, TRUE);
    ProfileSyncBool(t, "Arrow", this, &C::GetArrowVisible, &C::SetArrowVisible, FALSE);
    ProfileSyncBool(t, "ReverseCellOrder", this, &C::GetReverseCellOrder, &C::SetReverseCellOrder, FALSE);
    ProfileSyncBool(t, "AutoArrow", this, &C::GetAutoArrow, &C::SetAutoArrow, TRUE);
}

// The third member of the target is the direction: true writes the keys, false reads them.
void CGLCarrousel::WriteDefaultParameters(CString section, CString path) { SyncDefaultKeys({section, path, true}); }

void CGLCarrousel::ReadDefaultParameters(CString section, CString path) { SyncDefaultKeys({section, path, false}); }

// Both directions are handed over as functions that take the path, and write decides between them.
// The section name is fixed here for both, so that what is written is found again on reading.
void CGLCarrousel::SyncDefaultParameters(int write) {
    SyncDefaultSection(
        write, [this](const CString& path) { WriteDefaultParameters("Carrousel", path); },
        [this](const CString& path) { ReadDefaultParameters("Carrousel", path); });
}

// ---- Menu ----------------------------------------------------------------------------------------

void CGLCarrousel::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    // The menu depends neither on the view nor on the point that was clicked.
    ShowElementContextMenu(kCarrouselPopup);
}
