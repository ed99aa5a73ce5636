/*
 * Carries the arm robots' own fields through an archive, gives a robot its starting look and fills
 * the pick-and-place sheet. A record of the current layout passes through SerializeRobotHead and
 * then, for robots with a job queue, SerializePickAndPlaceTail, which relies on the version the
 * head has set. SerializeLegacyRobot deals with a whole old-layout record, base part included, so
 * it has to be asked before anything else touches the archive. Form, state and turn belong to the
 * calling robot and come in by reference, while the scale travels in the element's user value 2.
 */
#include "devices/stations/RobotSettings.h"

#include <cstdint>

#include "core/GLElementCommands.h"
#include "devices/loads/RecordLayout.h"
#include "devices/stations/RobotHeldLoad.h"
#include "fw/Archive.h"
#include "fw/ui/StringTable.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "core/doc/KorvexDoc.h"

namespace {
// The rows whose texts have keys only.
const StringTableEntry kPickAndPlaceSheetStrings[] = {
    {0, "IDS_PREVIOUS_SENSOR_POS", "前一设备的传感器位置"},
    {0, "IDS_HOME_ROTATION", "初始位置旋转度数"},
    {0, "IDS_TARGET_SELECT_TYPE", "在“下一个设备”的选择里用的变量"},
    {0, "IDS_TARGET_BY_MOUSE_CONNECT", "通过鼠标连接"},
    {0, "IDS_TARGET_DESTINATION", "目的地"},
    {0, "IDS_TARGET_BARCODE", "条形码"},
};
// Registration happens in this object's constructor, during static initialisation, so the keys are
// known before a sheet can ask for them. The count is taken from the table and follows added rows.
const StringTableRegistrar kPickAndPlaceSheetStringsRegistrar(
    kPickAndPlaceSheetStrings, sizeof(kPickAndPlaceSheetStrings) / sizeof(kPickAndPlaceSheetStrings[0]));
} // namespace

void SerializeRobotHead(CArchive& ar, CGLElement* robot, CObList* jobs, int currentVersion, int& version, int& form,
                        int& state, float& turn) {
    // Writing also raises the caller's version, so a robot read from an older record is saved as a
    // current one and the tail sees the same number.
    if (ar.IsStoring()) {
        version = currentVersion;
        ar << int32_t(version) << int32_t(form) << int32_t(state) << robot->GetUserValue2() << turn;
        return;
    }
    if (CKorvexDoc* document = RecordDocument(ar)) robot->SetDocument(document);
    // The queue owns its messages, so those left from before the read are deleted, not just
    // unlinked. FALSE keeps reset lines out of the log.
    if (jobs) DeleteRobotJobs(*jobs, robot, FALSE);
    int32_t v = 0, f = 0, s = 0;
    float scale = 1.0f;
    ar >> v >> f >> s >> scale >> turn;
    version = v;
    form = f;
    state = s;
    robot->SetUserValue2(scale);
}

bool SerializeLegacyRobot(CArchive& ar, CGLElement* robot, int& form, int& state, float& turn) {
    if (UsesCurrentRecordLayout(ar)) return false;
    if (ar.IsStoring()) {
        ar << int32_t(form) << int32_t(state) << robot->GetUserValue2() << turn;
    } else {
        robot->Init();
        if (CKorvexDoc* document = RecordDocument(ar)) robot->SetDocument(document);
        const unsigned schema = ar.GetObjectSchema();
        int32_t f = 0, s = 0;
        float scale = 1.0f;
        ar >> f >> s >> scale;
        // A schema 1 record ends after the scale; turn then keeps the value it has after Init.
        if (schema >= 2) ar >> turn;
        form = f;
        state = s;
        robot->SetUserValue2(scale);
    }
    // The qualified name runs the base's version and not the robot's override, which would come
    // back here.
    robot->CGLElement::Serialize(ar);
    return true;
}

void SetArmRobotLook(CGLElement* robot) {
    robot->SetColor1(0.8f, 0.8f, 0.0f);
    robot->SetColor2(0.2f, 0.2f, 0.2f);
    robot->SetHeight(0.3f);
    robot->SetLength(1.3f);
    robot->SetWidth(1.2f);
    robot->SetXRotation(0.0f);
    robot->SetYRotation(0.0f);
    robot->SetZRotation(0.0f);
    robot->SetFloatMember(4.0f);
}

void SerializePickAndPlaceTail(CArchive& ar, CObList& jobs, int version, int& targetSelectType) {
    SerializeMessageList(ar, jobs);
    if (ar.IsStoring()) {
        // The type is written for each robot, but a version 1 record leaves the caller's value
        // untouched on reading, so it must already hold its default.
        ar << int32_t(targetSelectType);
    } else if (version > 1) {
        int32_t type = 0;
        ar >> type;
        targetSelectType = type;
    }
}

int OpenPickAndPlaceSheet(CGLElement* robot, const char* classText, float* cycleTime, float* scale, int* visible,
                          float* sensor, float* homeRotation, int* targetSelectType) {
    robot->WakeUp();
    return OpenElementSheet(robot, "Robot parameters", classText, [&](CParameterSheetBuilder& b) {
        b.ShowSwitch();
        b.SetSpeed1(11538, "IDS_CYCLE_TIME", cycleTime, 0);
        // The unit text is set on the page directly, so the robot's sheet must exist by the time
        // this callback runs.
        CGeneralDialogPage1& general = robot->GetPropertySheet()->m_generalPage;
        general.m_strUnit1 = LoadUiString(kRobotSecondsText);
        general.m_bUnit1Shown = 1;
        b.SetDimension1(11539, "IDS_SCALE", scale, 0, 0);
        b.SetColor1(11540, "IDS_MAIN_COLOR");
        b.SetColor2(11541, "IDS_2ND_COLOR");
        b.SetFormCheck2(11465, "IDS_VISIBLE", visible);
        // These rows have texts by key only: the texts are passed as the labels.
        b.SetParameter5(0, LoadUiString("IDS_PREVIOUS_SENSOR_POS"), sensor, 1);
        b.SetParameter6(0, LoadUiString("IDS_HOME_ROTATION"), homeRotation, 0);
        AddRobotTargetChoice(b, targetSelectType);
    });
}

void AddRobotTargetChoice(CParameterSheetBuilder& b, int* targetSelectType) {
    b.SetSelect3With3(targetSelectType, 0, LoadUiString("IDS_TARGET_SELECT_TYPE"), 0,
                      LoadUiString("IDS_TARGET_BY_MOUSE_CONNECT"), 0, LoadUiString("IDS_TARGET_DESTINATION"), 0,
                      LoadUiString("IDS_TARGET_BARCODE"));
}
