// The FRW shop-sorting area's settings: the sheet "FRW Karioki parameters", the settings-file
// defaults of section "FRW Karioki", the exported parameter tree and the context menu.
#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "custom/ferrow/GLFRWKarioki.h"
#include "fw/ui/StringTable.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/ParameterSheetBuilder.h"

namespace {
// These two ids are the ones the limit and destination rows of EditProperties pass, so an id
// changed here has to change there too.
const StringTableEntry kFRWSheetStrings[] = {
    {11788, "IDS_RESERVE_LIMIT", "reserve limit"},
    {343, "IDS_DESTINATION_ELEMENT_NAME", "已分配的路径"},
};
// The entry count is computed from the array, so a new row needs no other change. As a
// namespace-scope object, the registrar is constructed during static initialisation.
const StringTableRegistrar kFRWSheetStringsRegistrar(kFRWSheetStrings,
                                                     sizeof(kFRWSheetStrings) / sizeof(kFRWSheetStrings[0]));
} // namespace

// The rows are bound to the addresses of the area's members, so the sheet edits this object
// directly and not a copy of its settings.
int CGLFRWKarioki::EditProperties() {
    return OpenElementSheet(this, "FRW Karioki parameters", "FRW Karioki", [this](CParameterSheetBuilder& b) {
        AddJobRequestSheetPage(b);
        b.ShowSwitch();
        b.SetLimitCheck(&m_bLimit, 0, nullptr);
        b.SetOptionCheck(11787, "IDS_BATCH_CHECK", &m_bEnableBatchID);
        AddSizeAndDirectionRows(b);
        AddGapRows(b);
        b.SetParameter1(11770, "IDS_MAX_COUNT", &m_nMaxReserveCount);
        // The row labelled as reserve limit edits m_nMinReserveCount; the maximum has its own row
        // above.
        b.SetParameter2(11788, "IDS_RESERVE_LIMIT", &m_nMinReserveCount);
        b.SetParameter5(11965, "IDS_OUTPUT_POSITION_HOSEI", &m_fOutputPositionAdjust, 0);
        b.SetParameter6(11966, "IDS_INPUT_POSITION_HOSEI", &m_fInputPositionAdjust, 0);
        b.SetParameterText(12, 155, "IDS_BATCH_PROCESS_ID", &m_strBatchProcessId);
        b.SetParameterText(13, 343, "IDS_DESTINATION_ELEMENT_NAME", &m_strDestination);
        AddWorkTextAndColourRows(b);
        // Taken while the sheet is built, so the m_fOld values hold the size from before an edit
        // made in it.
        m_fOldWidth = m_fWidth;
        m_fOldLength = m_fLength;
        m_fOldHeight = m_fHeight;
    });
}

// Both directions pass the same section name, and the path is the one SyncDefaultSection hands to
// the callback.
void CGLFRWKarioki::ExchangeDefaults(int write) {
    SyncDefaultSection(
        write, [this](const CString& path) { WriteDefaults(kDefaultsSection, path.c_str()); },
        [this](const CString& path) { ReadDefaults(kDefaultsSection, path.c_str()); });
}

namespace {
// One key list serves both directions: the third field of the target is true for writing and false
// for reading. A key added here is therefore written and read under the same name.
void SyncFRWKeys(CGLFRWKarioki* a, const ProfileTarget& t) {
    using K = CGLKarioki;
    // Length, Height and Width use accessors of CGLElement, so the object is passed as that type
    // to match them.
    auto* e = static_cast<CGLElement*>(a);
    ProfileSyncBool(t, "Limit", a, &K::GetLimitFlag, &K::SetLimitFlag, a->m_bLimit ? TRUE : FALSE);
    ProfileSyncBool(t, "EnableBatchID", a, &K::GetEnableBatchID, &K::SetEnableBatchID, a->m_bEnableBatchID ? TRUE : FALSE);
    ProfileSyncFloat(t, "Length", e, &CGLElement::GetLength, &CGLElement::SetLength);
    ProfileSyncFloat(t, "Height", e, &CGLElement::GetHeight, &CGLElement::SetHeight);
    ProfileSyncFloat(t, "Width", e, &CGLElement::GetWidth, &CGLElement::SetWidth);
    ProfileSyncFloat(t, "ChildLength", a, &K::GetChildLength, &K::SetChildLength);
    ProfileSyncFloat(t, "ChildHeight", a, &K::GetChildHeight, &K::SetChildHeight);
    ProfileSyncFloat(t, "ChildWidth", a, &K::GetChildWidth, &K::SetChildWidth);
    ProfileSyncFloat(t, "XGap", a, &K::GetXGap, &K::SetXGap);
    ProfileSyncFloat(t, "ZGap", a, &K::GetZGap, &K::SetZGap);
    ProfileSyncFloat(t, "YGap", a, &K::GetYGap, &K::SetYGap);
    ProfileSyncColor1(t, a);
    ProfileSyncColor2(t, a);
}
} // namespace

void CGLFRWKarioki::WriteDefaults(const char* section, const char* path) { SyncFRWKeys(this, {section, path, true}); }

void CGLFRWKarioki::ReadDefaults(const char* section, const char* path) { SyncFRWKeys(this, {section, path, false}); }

// The two flags use the same names and accessors as in SyncFRWKeys.
void CGLFRWKarioki::BuildGroupedParameterList(CPtrList* list) {
    using K = CGLKarioki;
    AddGroupedSizeParameters(list);
    AddBoolParameter(list, "EnableBatchID", &K::GetEnableBatchID, &K::SetEnableBatchID);
    AddBoolParameter(list, "Limit", &K::GetLimitFlag, &K::SetLimitFlag);
}

// The popup is chosen by its id alone; view and click position play no part.
void CGLFRWKarioki::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) { ShowElementContextMenu(kFRWPopup); }
