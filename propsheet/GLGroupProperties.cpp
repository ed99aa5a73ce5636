// The group's property sheet "Group Parameters". The sheet's Y rows edit the group's z values and
// its Z rows the y values, as a planner reads the floor plan.
#include "core/GLGroup.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

namespace {

const StringTableEntry kGroupSheetStrings[] = {
#include "propsheet/GroupSheetStrings.inc"
};
const StringTableRegistrar kGroupSheetStringsRegistrar(kGroupSheetStrings,
                                                       sizeof(kGroupSheetStrings) / sizeof(kGroupSheetStrings[0]));

constexpr const char* kGroupSheetCaption = "Group Parameters";

} // namespace

int CGLGroup::EditProperties() {
    return OpenElementSheet(this, kGroupSheetCaption, kGroupSheetCaption, [this](CParameterSheetBuilder& b) {
        if (FindMovingDeviceCandidate()) {
            m_bUseMovingDeviceBefore = m_bUseMovingDevice;
            b.SetCodeText(12161, "IDS_GROUP_MOVING_DEVICE_SETUP", &m_strMovingDevice);
            b.SetCheck5(&m_bUseMovingDevice, 12162, "IDS_GROUP_MOVING_DEVICE");
        } else {
            m_bUseMovingDevice = 0;
        }
        b.SetDimension1(291, "IDS_SCALE_X", &m_fScaleX, 0, 0);
        b.SetDimension2(292, "IDS_SCALE_Y", &m_fScaleZ, 0, 0);
        b.SetDimension3(293, "IDS_SCALE_Z", &m_fScaleY, 0, 0);
        b.SetDimension4(392, "IDS_SCALE_CENTER_POS", &m_fScaleCenterX, 1, 0);
        b.SetDimension5(393, "IDS_SCALE_CENTER_POSY", &m_fScaleCenterZ, 1, 0);
        b.SetDimension6(394, "IDS_SCALE_CENTER_POSZ", &m_fScaleCenterY, 1, 0);
        b.SetFormCheck2(11465, "IDS_VISIBLE", &m_bVisible);
        b.SetFormCheck4(295, "IDS_COORDINATE_CHANGE", &m_bShowAxes);
    });
}

int CGLGroup::ApplyProperties() {
    CGLElement::ApplyProperties();
    const int refusal = CheckMovingDeviceEntry();
    if (refusal == 0) return 1;
    // 12163: the named member is no worker; 12164: no member has that name.
    UiMessageBox(UINT(refusal), MB_OK);
    if (m_pSheetBuilder) m_pSheetBuilder->RefuseApply();
    return 0;
}
