// The temporary-placement area's settings: both parameter lists, the settings-file defaults of the
// kind (section "Karioki"), the value protocol, the context menu and the property sheet.
#include <vector>

#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ElementUtil.h"
#include "core/LinkInfo.h"
#include "core/MessageValue.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "devices/buffers/GLKarioki.h"
#include "propsheet/ElementSheet.h"
#include "fw/ui/StringTable.h"
#include "propsheet/ParameterSheetBuilder.h"

namespace {

// The included list may hold only comma-separated StringTableEntry initialisers; the count below
// is taken from the array, so a new row needs no other change.
const StringTableEntry kSheetStrings[] = {
#include "devices/buffers/KariokiSheetStrings.inc"
};
const StringTableRegistrar kSheetStringsRegistrar(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));

enum : int { kLengthUnit = 1 };

} // namespace

// ---- Parameter lists ---------------------------------------------------------------------------------

void CGLKarioki::BuildParameterList(CPtrList* list) {
    using K = CGLKarioki;
    // The element's own list has to be built first, because the next line takes four of its names
    // out again.
    CGLElement::BuildParameterList(list);
    for (const char* name : {"Color3R", "Color3G", "Color3B", "Form"}) RemoveParameter(list, name);
    AddBoolParameter(list, "Limit", &K::GetLimitFlag, &K::SetLimitFlag);
    AddLengthParameter(list, "ChildLength", &K::GetChildLength, &K::SetChildLength);
    AddLengthParameter(list, "ChildHeight", &K::GetChildHeight, &K::SetChildHeight);
    AddLengthParameter(list, "ChildWidth", &K::GetChildWidth, &K::SetChildWidth);
    // Read through the element's general location text but written through the area's own setter;
    // "JobRequestGrp" below is paired with the job text in the same way. A change to either setter
    // has to suit the getter.
    AddStringParameter(list, "WorkArea", &CGLElement::GetLocationText, &K::SetWorkArea);
    AddStringParameter(list, "WorkType", &K::GetWorkType, &K::SetWorkType);
    AddIntParameter(list, "OutputDirection", &K::GetOutputDirection, &K::SetOutputDirection);
    AddIntParameter(list, "InputDirection", &K::GetInputDirection, &K::SetInputDirection);
    AddBoolParameter(list, "Rearrange", &K::GetRearrange, &K::SetRearrange);
    AddIntParameter(list, "MaxCount", &CGLElement::GetLimit, &CGLElement::SetLimit);
    AddIntParameter(list, "ReserveLimit", &K::GetMinReserveCount, &K::SetMinReserveCount);
    AddStringParameter(list, "JobRequestGrp", &CGLElement::GetJobText, &K::SetJobRequestGroup);
    AddStringParameter(list, "DataFileName", &K::GetDataFileNameText, &K::SetDataFileNameText);
}

// Built apart from the flat list, not derived from it: the directions, reserve limit and work
// texts the area adds there are not added here. A setting meant for both has to go into both
// methods.
void CGLKarioki::BuildGroupedParameterList(CPtrList* list) {
    using K = CGLKarioki;
    AddGroupedSizeParameters(list);
    AddBoolParameter(list, "EnableBatchID", &K::GetEnableBatchID, &K::SetEnableBatchID);
    AddBoolParameter(list, "AutoIDSet", &K::GetAutoIDSet, &K::SetAutoIDSet);
    AddBoolParameter(list, "Limit", &K::GetLimitFlag, &K::SetLimitFlag);
}

void CGLKarioki::AddGroupedSizeParameters(CPtrList* list) {
    using K = CGLKarioki;
    AddCommonParameters(list);
    for (const char* name : {"Speed", "BarCode", "Color3", "Form"}) RemoveParameter(list, name);
    // The members go into the group's own list, so "Length", "Height" and "Width" here mean the
    // child and do not clash with names outside the group.
    CPtrList* child = AddGroupParameter(list, "Child")->GetMembers();
    AddLengthParameter(child, "Length", &K::GetChildLength, &K::SetChildLength);
    AddLengthParameter(child, "Height", &K::GetChildHeight, &K::SetChildHeight);
    AddLengthParameter(child, "Width", &K::GetChildWidth, &K::SetChildWidth);
    CPtrList* gap = AddGroupParameter(list, "Gap")->GetMembers();
    AddLengthParameter(gap, "X", &K::GetXGap, &K::SetXGap);
    AddLengthParameter(gap, "Z", &K::GetZGap, &K::SetZGap);
    AddLengthParameter(gap, "Y", &K::GetYGap, &K::SetYGap);
}

// ---- Settings-file defaults ------------------------------------------------------------------------

void CGLKarioki::LoadOrSaveDefaults(int save) {
    SyncDefaultSection(
        save, [this](const CString& path) { WriteDefaults(kDefaultsSection, path.c_str()); },
        [this](const CString& path) { ReadDefaults(kDefaultsSection, path.c_str()); });
}

// Writing and reading differ only in the last field of the target. Both walk the one key list in
// SyncDefaultKeys, so a key added there takes part in both.
void CGLKarioki::WriteDefaults(const char* section, const char* path) { SyncDefaultKeys({section, path, true}); }

void CGLKarioki::ReadDefaults(const char* section, const char* path) { SyncDefaultKeys({section, path, false}); }

// The key names tie the code to settings files already written: a renamed key no longer finds the
// value kept under its old name. Directions, reserve counts and work texts are not among the
// defaults.
void CGLKarioki::SyncDefaultKeys(const ProfileTarget& t) {
    using K = CGLKarioki;
    auto* e = static_cast<CGLElement*>(this);
    // A missing flag is written from the current value, as every other key.
    ProfileSyncBool(t, "Limit", this, &K::GetLimitFlag, &K::SetLimitFlag, m_bLimit ? TRUE : FALSE);
    ProfileSyncBool(t, "EnableBatchID", this, &K::GetEnableBatchID, &K::SetEnableBatchID, m_bEnableBatchID ? TRUE : FALSE);
    ProfileSyncBool(t, "AutoIDSet", this, &K::GetAutoIDSet, &K::SetAutoIDSet, m_bAutoIDSet ? TRUE : FALSE);
    ProfileSyncFloat(t, "Length", e, &CGLElement::GetLength, &CGLElement::SetLength);
    ProfileSyncFloat(t, "Height", e, &CGLElement::GetHeight, &CGLElement::SetHeight);
    ProfileSyncFloat(t, "Width", e, &CGLElement::GetWidth, &CGLElement::SetWidth);
    ProfileSyncFloat(t, "ChildLength", this, &K::GetChildLength, &K::SetChildLength);
    ProfileSyncFloat(t, "ChildHeight", this, &K::GetChildHeight, &K::SetChildHeight);
    ProfileSyncFloat(t, "ChildWidth", this, &K::GetChildWidth, &K::SetChildWidth);
    ProfileSyncFloat(t, "XGap", this, &K::GetXGap, &K::SetXGap);
    ProfileSyncFloat(t, "ZGap", this, &K::GetZGap, &K::SetZGap);
    ProfileSyncFloat(t, "YGap", this, &K::GetYGap, &K::SetYGap);
    ProfileSyncColor1(t, this);
    ProfileSyncColor2(t, this);
    ProfileSyncBool(t, "HoseiOfDestination", this, &K::GetHoseiOfDestination, &K::SetHoseiOfDestination,
                    m_bHoseiOfDestination ? TRUE : FALSE);
}

double CGLKarioki::ParseFloat(CString text) { return ParseProfileNumber(text.c_str()); }

CString CGLKarioki::FormatFloat(float value) { return FormatProfileFloat(value); }

// ---- Value protocol ----------------------------------------------------------------------------------

CString CGLKarioki::GetWriteValueSchema(int* count) {
    *count = 1;
    // One "name,type" pair, in step with the count of 1; GetValueByName has to answer to the same
    // name.
    return "WorkCount,INTEGER";
}

// Another name gives 0 and leaves the value untouched. The count is handed over as a float, which
// is exact for whole numbers up to 16,777,216.
int CGLKarioki::GetValueByName(CString name, CMessageValue& value) {
    if (name != "WorkCount") return 0;
    value.SetFloat(float(GetRealLoadCount()));
    return 1;
}

// ---- Menu and sheet ------------------------------------------------------------------------------------

void CGLKarioki::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    // The manager links the area on its "ControlConnect2" port (the link the area holds is among
    // those made to it); one the area made itself counts as well.
    for (CObList* links : {&GetControlLinks2(), &GetControlLinks1()})
        for (CObject* o : *links) {
            auto* link = static_cast<CLinkInfo*>(o);
            // The port name alone is not enough: the element at the other end must be a shipping
            // manager too. The first such link ends the search, so the menu opens once.
            if (link->m_strConnectionName != "ControlConnect2" ||
                !IsKindOfClassNamed(link->m_pElement, "CGLShippingMgr"))
                continue;
            ShowElementContextMenuWithItems(kPopup, {kRouteLinkCommand}, {CString("ルート情報表示のための接続")});
            return;
        }
    ShowElementContextMenu(kPopup);
}

int CGLKarioki::EditProperties() {
    return OpenElementSheet(this, "karioki parameters", "Karioki", [this](CParameterSheetBuilder& b) {
        AddJobRequestSheetPage(b);
        b.ShowSwitch();
        b.SetLimitCheck(&m_bLimit, 11956, "IDS_CARRY_LIMIT");
        b.SetOptionCheck(11787, "IDS_BATCH_CHECK", &m_bEnableBatchID);
        b.SetDataFile(&m_strDataFileName, "csv");  // the sort-code table
        b.SetDoubleModeCheck(11957, "IDS_AUTO_SET_ID", &m_bAutoIDSet);
        // Noted while the sheet is being set up, so these hold the size the area had before this
        // round of editing.
        m_fOldWidth = m_fWidth;
        m_fOldLength = m_fLength;
        m_fOldHeight = m_fHeight;
        AddSheetRows(b);
    });
}

// Both name lists are filled afresh at each call, so links made since the last opening are
// included. They are locals and end with this method: their addresses must not be kept beyond the
// call.
void CGLKarioki::AddJobRequestSheetPage(CParameterSheetBuilder& b) {
    CStringList managers{10}, targets{10};
    ListLinkedNames("JobRequestConnect1", &managers);
    ListLinkedNames("ReserveTargetConnect1", &targets);
    b.AddJobRequestPage(m_bJobRequestEnabled, m_JobManagerIndexList, &m_bPickingRequest[0], m_bReserveEnabled,
                        m_nReserveTargetIndex, m_bReserveBySize, m_bReserveByBarcode, m_bBulkReserve, &managers,
                        &targets);
}

// CGLShiwakeKarioki's sheet uses these rows too, so a row added here appears there as well.
// Dimension slots 1 to 6 are taken here and 9 to 11 in AddGapRows.
void CGLKarioki::AddSizeAndDirectionRows(CParameterSheetBuilder& b) {
    b.SetDimension1(11448, "IDS_LENGTH", &m_fLength, kLengthUnit, 0);
    b.SetDimension2(11449, "IDS_HEIGHT", &m_fHeight, kLengthUnit, 0);
    b.SetDimension3(11450, "IDS_WIDTH", &m_fWidth, kLengthUnit, 0);
    b.SetDimension4(11821, "IDS_CHILD_LENGTH", &m_fChildLength, kLengthUnit, 0);
    b.SetDimension5(11776, "IDS_CHILD_HEIGHT", &m_fChildHeight, kLengthUnit, 0);
    b.SetDimension6(11768, "IDS_CHILD_WIDTH", &m_fChildWidth, kLengthUnit, 0);
    b.SetSelect1(&m_nOutputDirection, 317, "IDS_OUTPUT_DIRECTION", 318, "IDS_FRONT", 11961, "IDS_BACK");
    b.SetSelect2(&m_nInputDirection, 321, "IDS_INPUT_DIRECTION", 318, "IDS_FRONT", 11961, "IDS_BACK");
    b.SetSelect3(&m_bRearrange, 11962, "IDS_RE_ARRANGE", 252, "IDS_DO_NOT", 251, "IDS_DO");
}

// An empty work area or work type switches that test off in ParseCommandCode. With work area "A",
// a batch file for "B" is turned away, while one for "A" or "nn" goes on to the next test.
void CGLKarioki::AddWorkTextAndColourRows(CParameterSheetBuilder& b) {
    b.SetParameterText(9, 11774, "IDS_JOBREQUEST_GRP", &m_strJobRequestGroup);
    b.SetParameterText(10, 11681, "IDS_WORKING_AREA", &m_strWorkArea);
    b.SetParameterText(11, 154, "IDS_WORK_TYPE", &m_strWorkType);
    b.SetColor1(11483, "IDS_COLOR");
    b.SetColor2(11587, "IDS_COLOR2");
    b.SetFormCheck2(11465, "IDS_VISIBLE", &m_bVisible);
}

void CGLKarioki::AddGapRows(CParameterSheetBuilder& b) {
    // The row labelled Y is the gap along the width, the one labelled Z the vertical gap.
    b.SetDimension9(11958, "IDS_DIRECTIONX_SPACE", &m_fXGap, kLengthUnit, 0);
    b.SetDimension10(11959, "IDS_DIRECTIONY_SPACE", &m_fZGap, kLengthUnit, 0);
    b.SetDimension11(11960, "IDS_DIRECTIONZ_SPACE", &m_fYGap, kLengthUnit, 0);
}

void CGLKarioki::AddSheetRows(CParameterSheetBuilder& b) {
    AddSizeAndDirectionRows(b);
    AddGapRows(b);
    // With a maximum of 0, HasNothingToDo does not keep the area awake for standing requests and
    // TakeOutLoad leaves their count alone.
    b.SetParameter1(11963, "IDS_MAX_COUNT_RESERVATION", &m_nMaxReserveCount);
    b.SetParameter2(11964, "IDS_MIN_COUNT_RESERVATION", &m_nMinReserveCount);
    b.SetParameter5(11965, "IDS_OUTPUT_POSITION_HOSEI", &m_fOutputPositionAdjust, kLengthUnit);
    b.SetParameter6(11966, "IDS_INPUT_POSITION_HOSEI", &m_fInputPositionAdjust, kLengthUnit);
    b.SetParameterText(12, 155, "IDS_BATCH_PROCESS_ID", &m_strBatchProcessId);
    AddWorkTextAndColourRows(b);
    b.SetFormCheck1(11967, "IDS_HOSEI_OF_DESTIINATION", &m_bHoseiOfDestination);
}

int CGLKarioki::ApplyProperties() {
    CGLElement::ApplyProperties();
    // The sheet edits only the first pair of sides. The second pair follows it at every apply, so
    // a different second side set elsewhere is overwritten.
    m_nOutputDirection2 = m_nOutputDirection;
    m_nInputDirection2 = m_nInputDirection;
    // The arrangement starts again at its start corner: the loads are laid out again with it (with
    // or without a change of size), or the next load would go onto a place a load still holds.
    SetupArrange();
    // The 0 keeps the free places: loads are put down first, then the holders, and holders that no
    // longer fit are released. A load without a place stays in the list.
    RelayoutLoads(0);
    m_bModified = 1;
    return 1;
}

// Names are appended in link order without clearing the list, and an element linked twice on the
// port is named twice. A null list or another port adds nothing.
void CGLKarioki::ListLinkedNames(const CString& port, CStringList* names) {
    if (!names) return;
    const bool managers = port == "JobRequestConnect1";
    if (!managers && port != "ReserveTargetConnect1") return;
    for (CObject* o : GetControlLinks1()) {
        auto* link = static_cast<CLinkInfo*>(o);
        CGLElement* e = link->m_pElement;
        if (link->m_strConnectionName != port || !e) continue;
        // Targets are tested with IsKindOf, so a derived area such as the sorting one counts as
        // well; managers are recognised by class name.
        const bool wanted = managers ? IsKindOfClassNamed(e, "CGLJobManager") || IsKindOfClassNamed(e, "CGLJobRequestRouter")
                                     : e->IsKindOf(RUNTIME_CLASS(CGLKarioki));
        if (wanted) names->AddTail(e->GetName());
    }
}

// Each array must hold kKindCount entries, one per request kind, and none of the pointers may be
// null.
void CGLKarioki::SetJobRequestSettings(const int* enabled, const CStringList* selected, int picking,
                                       const int* reserveEnabled, const int* reserveTarget, const int* useSize,
                                       const int* useBarcode, const int* bulkReserve) {
    for (int k = 0; k < kKindCount; ++k) {
        m_bJobRequestEnabled[k] = enabled[k];
        // Emptied first because AddTail appends: the managers chosen earlier would otherwise stay
        // beside the new ones. The caller must not pass the area's own lists, which would be empty
        // before they are copied.
        m_JobManagerIndexList[k].RemoveAll();
        m_JobManagerIndexList[k].AddTail(selected[k]);
        m_bReserveEnabled[k] = reserveEnabled[k];
        m_nReserveTargetIndex[k] = reserveTarget[k];
        m_bReserveBySize[k] = useSize[k];
        m_bReserveByBarcode[k] = useBarcode[k];
        m_bBulkReserve[k] = bulkReserve[k];
    }
    // Picking is a single flag, not one per kind; slot 0 is the one UpdateStep reads.
    m_bPickingRequest[0] = picking;
}
