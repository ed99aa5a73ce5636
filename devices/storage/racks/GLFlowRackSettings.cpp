// CGLFlowRack: its property sheet and what applying it lays out or rebuilds, the flat and grouped
// parameter lists, the "FlowRack" section of the settings file and the model-file record.
#include <cstdint>

#include "core/CommonParameters.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "devices/loads/RecordLayout.h"
#include "devices/storage/racks/GLFlowRack.h"
#include "devices/storage/racks/RackParameterGroups.h"
#include "fw/Archive.h"
#include "fw/ArchiveReads.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

namespace {
enum : int { kLengthUnit = 1, kSpeedUnit = 2 };
} // namespace

// ---- Property sheet ------------------------------------------------------------------------------

void CGLFlowRack::RememberSheetValues() {
    // These five values decide where lanes lie and how many there are. ApplyProperties compares
    // the live members with this copy, so another value that affects the lanes needs a line both
    // here and in that comparison.
    m_nSheetBayCount = GetBayCount();
    m_nSheetLevelCount = GetLevelCount();
    m_nSheetDepthCount = m_nRackDepthCount;
    m_nSheetFlowRackMode = m_nFlowRackMode;
    m_fSheetSlopeHeight = m_fRackSlopeHeight;
}

int CGLFlowRack::EditProperties() {
    return OpenElementSheet(this, "Flow rack parameters", "Flow rack", [this](CParameterSheetBuilder& b) {
        // The copy is taken before the fields are bound. The sheet gets pointers to the live
        // members, so once the user's input is stored there, the old values exist only in this
        // copy.
        RememberSheetValues();
        const SheetFields f = GetSheetFields();
        b.ShowSwitch();
        b.SetSpeed1(0, "速度", &m_fSpeed, kSpeedUnit);
        b.SetOptionCheck(0, "障碍物", f.barrier);
        const struct {
            const char* label;
            float* value;
        } dimensions[] = {
            {"货格长度", f.cellLength},           {"货格高度", f.cellHeight},
            {"货格宽度", f.cellWidth},            {"货架间隔", f.separation},
            {"柱子的直径", f.barDiameter},        {"货架前后高度差", &m_fRackSlopeHeight},
            {"第1层货架的高度", f.firstLevelHeight}, {"货架投放位置", f.inputPosition},
        };
        int row = 1;
        // Rows are numbered from 1 in table order, 1 to 8 here, so an entry put in the middle
        // moves the later ones down by a row.
        for (const auto& d : dimensions) b.SetDimension(row++, 0, d.label, d.value, kLengthUnit, 0);
        b.SetColor1(0, "货架颜色");
        b.SetColor2(0, "栏杆的颜色");
        b.SetFormCheck2(0, "显示", &m_bVisible);
        b.SetForm1(&m_nForm);
        b.AddForm1Item1(0, "标准");
        b.AddForm1Item2(0, "框架");
        b.SetFormCheck1(0, "货格顺序的反向", f.reverseCellOrder);
        b.SetFormCheck4(0, "货架顶层保持水平", &m_bKeepTopLevelFlat);
        b.SetParameter1(0, "档数", f.spanCount);
        b.SetParameter2(0, "档中的格数", f.spanCellCount);
        b.SetParameter3(0, "层数", f.levelCount);
        b.SetParameter4(0, "列数", f.bayCount);
        b.SetParameter5Int(0, "排ID", &m_nBank);
        b.SetParameter6Int(0, "列的开始数", f.startBay);
        b.SetParameter7Int(0, "货架纵向货位数", &m_nRackDepthCount);
        b.SetSelect1With3(&m_nFlowRackMode, 0, "滑移式货架模式", 0, "自然落下", 0, "先进后出", 0, "先进先出");
        b.SetSelect2With3(f.autoPalletGeneration, 0, "自动生成托盘", 0, "不可", 0, "自动添加散货托盘", 0,
                          "自动添加标准托盘");
        b.SetSelect3(&m_bAutoDeletePallet, 0, "托盘的自动删除", 0, "不可", 0, "可");
    });
}

int CGLFlowRack::ApplyProperties() {
    // Validation comes first, so that the comparisons below and the copy taken afterwards see the
    // corrected values and not the raw input.
    ValidateParameters();
    // A new mode or slope keeps the same lanes and only lays them out again. A new bay, level or
    // depth count changes the lanes themselves and needs the rebuild that carries the loads over.
    // Going from 10 to 12 bays with the slope untouched runs only the rebuild; if both kinds of
    // value change, the layout runs first and the rebuild second.
    if (m_nFlowRackMode != m_nSheetFlowRackMode || m_fRackSlopeHeight != m_fSheetSlopeHeight) LayOutAllLanes();
    if (GetBayCount() != m_nSheetBayCount || GetLevelCount() != m_nSheetLevelCount ||
        m_nRackDepthCount != m_nSheetDepthCount)
        RebuildLanesKeepingLoads();
    // What is applied now is what the next apply compares with (also without the sheet).
    RememberSheetValues();
    RequestMatrixCapture();
    m_bModified = 1;
    return 1;
}

// ---- Parameter lists -----------------------------------------------------------------------------

void CGLFlowRack::BuildParameterList(CPtrList* list) {
    using C = CGLFlowRack;
    // The flat list extends that of the base rack, so the base call has to stay for the cell and
    // rack parameters to appear beside the four added here.
    CGLRack::BuildParameterList(list);
    AddSpeedParameter(list, "Speed", &CGLElement::GetSpeed, &CGLElement::SetSpeed);
    AddLengthParameter(list, "RackSlopeHeight", &C::GetRackSlopeHeight, &C::SetRackSlopeHeight);
    AddIntParameter(list, "FlowRackMode", &C::GetFlowRackMode, &C::SetFlowRackMode);
    AddIntParameter(list, "RackDepthCount", &C::GetRackDepthCount, &C::SetRackDepthCount);
}

// Unlike the flat list, this one does not start from a base method of the same name: it takes the
// common parameters, drops some and adds the rack's own groups. A parameter added to the flat list
// therefore has to be added here as well if it is to show up in the groups.
void CGLFlowRack::BuildGroupedParameterList(CPtrList* list) {
    using C = CGLFlowRack;
    AddCommonParameters(list);
    // The removal has to come before the insertions, because "Dimention" and "Speed" are put back
    // below under the same names and would otherwise be taken out again. The names are lookup
    // keys, so their spelling must stay the same in both places. "Color3", "BarCode" and "Layer"
    // are not added again by name in this method.
    for (const char* name : {"Dimention", "Color3", "Speed", "BarCode", "Layer"}) RemoveParameter(list, name);
    // The lengths that follow go into the member list of the new group and not into the top list.
    CPtrList* dimension = InsertGroupParameter(list, "Dimention", "")->GetMembers();
    AddLengthParameter(dimension, "RackSeparation", &C::GetRackSeparation, &C::SetRackSeparation);
    AddLengthParameter(dimension, "BarDiameter", &C::GetRackBarDiameter, &C::SetRackBarDiameter);
    AddLengthParameter(dimension, "RackSlopeHeight", &C::GetRackSlopeHeight, &C::SetRackSlopeHeight);
    AddLengthParameter(dimension, "Rack1stLevelHeight", &C::GetRack1stLevelHeight, &C::SetRack1stLevelHeight);
    AddLengthParameter(dimension, "RackInputPosition", &C::GetRackInputPosition, &C::SetRackInputPosition);
    InsertRackCellGroup(list);
    AddRackLocationGroup(list);
    InsertSpeedParameter(list, "Speed", &CGLElement::GetSpeed, &CGLElement::SetSpeed, "Color2");
    AddBoolParameter(list, "Barrier", &C::GetBarrier, &C::SetBarrier);
    AddBoolParameter(list, "DisableMaxLevel", &C::GetDisableMaxLevel, &C::SetDisableMaxLevel);
    AddBoolParameter(list, "ReverseCellOrder", &C::GetReverseCellOrder, &C::SetReverseCellOrder);
}

// ---- Settings file -------------------------------------------------------------------------------

void CGLFlowRack::SyncFlowDefaultKeys(const ProfileTarget& t) {
    using C = CGLFlowRack;
    // One list of keys serves both directions, since the target says whether to read or write. A
    // key added here is at once both saved and loaded, and the two can't drift apart.
    ProfileSyncBool(t, "Barrier", this, &C::GetBarrier, &C::SetBarrier, TRUE);
    ProfileSyncFloat(t, "Rack1stLevelHeight", this, &C::GetRack1stLevelHeight, &C::SetRack1stLevelHeight);
    ProfileSyncFloat(t, "RackInputPosition", this, &C::GetRackInputPosition, &C::SetRackInputPosition);
    ProfileSyncColor1(t, this);
    ProfileSyncColor2(t, this);
    // The form itself counts from 0, where 0 is the plate form in DrawLevels, hence the one-based
    // variant for this key.
    ProfileSyncOneBased(t, "Form_1", this, &CGLElement::GetForm, &CGLElement::SetForm);
    ProfileSyncBool(t, "ReverseCellOrder", this, &C::GetReverseCellOrder, &C::SetReverseCellOrder, FALSE);
    ProfileSyncBool(t, "DisableMaxLevel", this, &C::GetDisableMaxLevel, &C::SetDisableMaxLevel, FALSE);
}

void CGLFlowRack::WriteDefaultParameters(CString section, CString path) {
    // The third field of the target is the direction: true writes the keys, and the false in
    // ReadDefaultParameters reads them.
    SyncFlowDefaultKeys({section, path, true});
}

void CGLFlowRack::ReadDefaultParameters(CString section, CString path) {
    SyncFlowDefaultKeys({section, path, false});
}

void CGLFlowRack::SyncDefaultParameters(int write) { SyncDefaultsInSection(write, "FlowRack"); }

// ---- Record --------------------------------------------------------------------------------------

void CGLFlowRack::Serialize(CArchive& ar) {
    // The base record comes first in both directions; moving this call would shift every value
    // that follows it.
    CGLRack::Serialize(ar);
    if (ar.IsStoring()) {
        // Storing uses the current layout even if the rack was loaded from an older record, so the
        // version must be raised before it is written. The values below go out in the order in
        // which the load branch takes them in.
        m_nFlowRackVersion = kFlowRackVersion;
        ar << int32_t(m_nFlowRackVersion) << int32_t(m_nRackDepthCount) << int32_t(m_bTakeAtEntry)
           << m_fRackSlopeHeight << int32_t(m_nFlowRackMode) << int32_t(m_bAutoDeletePallet);
        return;
    }
    // The version gates add up: a version 3 record holds the depth count and m_bTakeAtEntry and
    // then ends, so the slope, the mode and the pallet deletion flag keep the values they had
    // before loading. A new field belongs at the end of the record, behind a gate of its own and
    // with a higher kFlowRackVersion; a gate in the middle would misread older files.
    const int version = ReadRecordInt(ar);
    m_nFlowRackVersion = version;
    if (version > 1) RecordInt(ar, m_nRackDepthCount);
    if (version > 2) RecordInt(ar, m_bTakeAtEntry);
    if (version > 3) {
        RecordFloat(ar, m_fRackSlopeHeight);
        RecordInt(ar, m_nFlowRackMode);
    }
    if (version > 4) RecordInt(ar, m_bAutoDeletePallet);
    // Validation waits until all fields are in. The sheet copy is taken after it, so the first
    // apply after loading does not mistake the loaded counts and slope for changes and rebuild the
    // lanes.
    ValidateParameters();
    RememberSheetValues();
}
