// The flow-rack stock's property sheet, parameter lists, per-type defaults and context menu.
#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "devices/storage/stocks/GLStockOfFlowRack.h"
#include "fw/ui/StringTable.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

namespace {
const StringTableEntry kSheetStrings[] = {
#include "devices/storage/stocks/FlowRackStockSheetStrings.inc"
};
// The entry count comes from the array's size, so a string added to the included list is
// registered without a change here. As a namespace-scope object it registers during static
// initialisation, not when a sheet opens.
const StringTableRegistrar kSheetStringsRegistrar(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));

constexpr int kLengthUnit = 1, kTimeUnit = 3;
} // namespace

// ---- Sheet ---------------------------------------------------------------------------------------

int CGLStockOfFlowRack::EditProperties() {
    // The controls receive the addresses of the members, not the setters, so a setter's side
    // effects can't be relied on here. Checks on the edited values belong in ApplyProperties.
    return OpenElementSheet(this, "stock parameters", kDisplayName, [this](CParameterSheetBuilder& b) {
        b.ShowSwitch();
        const struct {
            UINT id;
            const char* name;
            float* value;
            int unit;
        } dimensions[] = {
            {11691, "IDS_STOCK_WIDTH", &m_fStockWidth, kLengthUnit},
            {11692, "IDS_STOCK_LENGTH", &m_fStockLength, kLengthUnit},
            {11936, "IDS_RACKSLOPE_HEIGHT", &m_fRackSlopeHeight, kLengthUnit},
            {11704, "IDS_RACK_CELL_LENGTH", &m_fRackCellLength, kLengthUnit},
            {11705, "IDS_RACK_CELL_HEIGHT", &m_fRackCellHeight, kLengthUnit},
            {11706, "IDS_RACK_CELL_WIDTH", &m_fRackCellWidth, kLengthUnit},
            {11500, "IDS_RACK_SEPARATION", &m_fRackSeparation, kLengthUnit},
            {11501, "IDS_COLUMN_DIAMETER", &m_fRackBarDiameter, kLengthUnit},
            {11937, "IDS_EMPTYPALLET_DELETE_TIME", &m_fRemoveEmptyValue, kTimeUnit},
        };
        int row = 1;
        // The row number follows the position in the table: the stock width is row 1 and the
        // delete time row 9. An entry inserted in the middle moves the later ones down by one.
        for (const auto& d : dimensions) b.SetDimension(row++, d.id, d.name, d.value, d.unit, 0);
        b.SetColor1(11519, "IDS_RACK");
        b.SetFormCheck1(11465, "IDS_VISIBLE", &m_bVisible);
        b.SetForm1(&m_nForm);
        b.AddForm1Item1(11478, "IDS_NORMAL");
        b.AddForm1Item2(11854, "IDS_WIREFRAME");
        b.SetParameter1(11695, "IDS_STOCK_AREANUM", &m_nAreaNumber);
        b.SetParameter2(11707, "IDS_RACK_SPAN_COUNT", &m_nRackSpanCount);
        b.SetParameter3(11708, "IDS_RACK_SPAN_CELL_COUNT", &m_nRackSpanCellCount);
        b.SetParameter4(11709, "IDS_RACK_LEVEL_COUNT", &m_nRackLevelCount);
        b.SetParameter5Int(11789, "IDS_RACK_DEPTH_COUNT", &m_nRackDepthCount);
        // First-in-first-out has no control of its own on this sheet; ValidateParameters derives
        // it from the mode chosen here when ApplyProperties runs.
        b.SetSelect1With3(&m_nFlowRackMode, 11938, "IDS_FLOWRACK_MODE", 11939, "IDS_AUTOMATIC_DOWN", 11940, "IDS_IN_OUT",
                          11941, "IDS_IN_THEN_OUT");
        b.SetSelect2(&m_bRemoveEmptyDirect, 11942, "IDS_EMPTYPALLET_DELETE_MODE", 11943, "IDS_NOT_DELETE", 11944,
                     "IDS_DELETE");
        b.SetSelect3With3(&m_nPassThrough, 11931, "IDS_STOCK_PASS_THROUGH", 11803, "IDS_ENABLE", 256, "IDS_USUALLY",
                          11760, "IDS_DISABLE");
        b.SetParameter6Int(11855, "IDS_MAX_ACCESS_ON_CELL", &m_nCapacity);
        b.SetParameter9(11774, "IDS_JOBREQUEST_GRP", &m_strJobRequestGroup);
        b.SetParameter10(11681, "IDS_WORKING_AREA", &m_strWorkingArea);
    });
}

int CGLStockOfFlowRack::ApplyProperties() {
    // Validation comes before the marks below, so whatever reacts to them finds corrected values:
    // a depth entered as 0 is already 1, and the first-in-first-out flag already matches the mode.
    ValidateParameters();
    m_bFrameStale = 1;
    m_bModified = 1;
    return 1;
}

// ---- Parameter lists -----------------------------------------------------------------------------

void CGLStockOfFlowRack::BuildParameterList(CPtrList* list) {
    using S = CGLStockOfFlowRack;
    // The stock's own entries come first and the flow settings follow them. The accessors of
    // slope, mode and depth are virtual, so a derived class that overrides one is reached through
    // these entries as well.
    CGLStock::BuildParameterList(list);
    AddLengthParameter(list, "RackSlopeHeight", &S::GetRackSlopeHeight, &S::SetRackSlopeHeight);
    AddIntParameter(list, "FlowRackMode", &S::GetFlowRackMode, &S::SetFlowRackMode);
    AddIntParameter(list, "RackDepthCount", &S::GetRackDepthCount, &S::SetRackDepthCount);
    AddTimeParameter(list, "EmptyPalletDeleteTime", &S::GetRemoveEmptyValue, &S::SetRemoveEmptyValue);
}

void CGLStockOfFlowRack::BuildGroupedParameterList(CPtrList* list) {
    using S = CGLStockOfFlowRack;
    // The stock's list has to be built first, because the removal and the group lookup below work
    // on the entries it adds.
    CGLStock::BuildGroupedParameterList(list);
    // The stock's pallet and fork switches are no settings of this stock.
    for (const char* name : {"PalletVisible", "ForcAccessLimit"}) RemoveParameter(list, name);
    // The spelling "Dimention" is the lookup key and must match the group's name as it stands. If
    // no member list comes back, the two entries are left out and the rest of the list is
    // unaffected. The slope is called "SlopeHeight" here but "RackSlopeHeight" in the flat list,
    // so code that looks it up by name must know which list it holds.
    if (CPtrList* plate = GetGroupMembers(FindParameter(list, "Dimention"))) {
        AddLengthParameter(plate, "SlopeHeight", &S::GetRackSlopeHeight, &S::SetRackSlopeHeight);
        AddTimeParameter(plate, "EmptyPalletDeleteTime", &S::GetRemoveEmptyValue, &S::SetRemoveEmptyValue);
    }
}

// ---- Per-type defaults ---------------------------------------------------------------------------

void CGLStockOfFlowRack::SyncDefaultParameters(int write) {
    // Hands over both directions and lets the write argument choose; Init passes 0 to read. Both
    // use kTypeText as the section, which keeps these values apart from the plain stock's.
    SyncDefaultSection(
        write, [this](const CString& path) { WriteDefaults(kTypeText, path); },
        [this](const CString& path) { ReadDefaults(kTypeText, path); });
}

// One key list serves writing and reading: the last field of the target, true from WriteDefaults
// and false from ReadDefaults, picks the direction, so a key added here is covered both ways. The
// flow rack mode is not in the list, so a new stock starts with mode 1 from Init, and the
// first-in-first-out flag derived before the read still fits it.
void CGLStockOfFlowRack::SyncFlowStockKeys(const ProfileTarget& t) {
    using S = CGLStockOfFlowRack;
    // Despite the word "Cell", this key and the next hold the width and length of the stock; the
    // size of a rack cell is under the "RackCell" keys.
    ProfileSyncFloat(t, "StockCellWidth", this, &S::GetStockWidth, &S::SetStockWidth);
    ProfileSyncFloat(t, "StockCellLength", this, &S::GetStockLength, &S::SetStockLength);
    ProfileSyncFloat(t, "RackSlopeHeight", this, &S::GetRackSlopeHeight, &S::SetRackSlopeHeight);
    ProfileSyncFloat(t, "RackCellLength", this, &S::GetRackCellLength, &S::SetRackCellLength);
    ProfileSyncFloat(t, "RackCellHeight", this, &S::GetRackCellHeight, &S::SetRackCellHeight);
    ProfileSyncFloat(t, "RackCellWidth", this, &S::GetRackCellWidth, &S::SetRackCellWidth);
    // The key's spelling is part of the stored defaults. With a corrected spelling, values already
    // saved under this one would no longer be found.
    ProfileSyncFloat(t, "RackSeperation", this, &S::GetRackSeparation, &S::SetRackSeparation);
    ProfileSyncFloat(t, "RackBarDiameter", this, &S::GetRackBarDiameter, &S::SetRackBarDiameter);
    // Written as whole seconds, read as any number.
    ProfileSyncTruncatedFloat(t, "EmptyPalletDeleteTime", this, &S::GetRemoveEmptyValue, &S::SetRemoveEmptyValue);
    ProfileSyncInt(t, "RackSpanCount", this, &S::GetRackSpanCount, &S::SetRackSpanCount);
    ProfileSyncInt(t, "RackSpanCellCount", this, &S::GetRackSpanCellCount, &S::SetRackSpanCellCount);
    ProfileSyncInt(t, "RackLevelCount", this, &S::GetRackLevelCount, &S::SetRackLevelCount);
    ProfileSyncInt(t, "RackDepthCount", this, &S::GetRackDepthCount, &S::SetRackDepthCount);
    ProfileSyncColor1(t, this);
    ProfileSyncOneBased(t, "Form_1", this, &S::GetForm, &S::SetForm);
}

void CGLStockOfFlowRack::WriteDefaults(CString section, CString path) { SyncFlowStockKeys({section, path, true}); }

void CGLStockOfFlowRack::ReadDefaults(CString section, CString path) { SyncFlowStockKeys({section, path, false}); }

// ---- Context menu --------------------------------------------------------------------------------

void CGLStockOfFlowRack::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    // The same popup is shown wherever the click falls; neither the view nor the position plays a
    // part.
    ShowElementContextMenu(kContextMenuPopup);
}
