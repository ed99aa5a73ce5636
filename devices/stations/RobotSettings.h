#pragma once
// The settings the pick-and-place robots (CGLRobot2, CGLRobot3) share, written once: their
// parameter list and grouped export list, their per-type default keys, the tail of their record,
// and their sheet; the choice of a load's target, which the track robot's sheet shows too. The
// head of the record, the old layout, the look, the copy and the new instance are the articulated
// robot's (CGLRobot) as well. The robot classes are unrelated element classes with the same accessors, so the
// lists and keys are templates on the class.
#include "core/CommonParameters.h"
#include "core/GLElement.h"
#include "core/InstanceCounters.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "fw/List.h"

class CArchive;
class CParameterSheetBuilder;

// After the base's parameter list: no size or third colour; "Form", "CycleTime", "Scale",
// "PreviousSensorPosition" and "HomeRotation", each replacing an entry of the same name.
template <class Robot>
void AddPickAndPlaceParameters(CPtrList* list) {
    RemoveSizeParameters(list);
    RemoveColor3Parameters(list);
    SetParameter(list, new CGLElementParamintProperty("Form", &Robot::GetRobotForm, &Robot::SetRobotForm));
    SetParameter(list, new CGLElementParamTimeProperty("CycleTime", &Robot::GetCycleTime, &Robot::SetCycleTime));
    SetParameter(list, new CGLElementParamfloatProperty("Scale", &Robot::GetScale, &Robot::SetScale));
    SetParameter(list, new CGLElementParamfloatProperty("PreviousSensorPosition", &Robot::GetPreviousSensorPosition,
                                                        &Robot::SetPreviousSensorPosition));
    SetParameter(list,
                 new CGLElementParamfloatProperty("HomeRotation", &Robot::GetHomeRotation, &Robot::SetHomeRotation));
}

// The device-parameter file's list: the common groups less "Dimention", "Color3", "Speed",
// "BarCode" and "Form"; "Dimention" first with "Scale"; "Time" with the cycle time.
template <class Robot>
void BuildPickAndPlaceGroupedList(CPtrList* list) {
    AddCommonParameters(list);
    for (const char* name : {"Dimention", "Color3", "Speed", "BarCode", "Form"}) RemoveParameter(list, name);
    CPtrList* dimension = InsertGroupParameter(list, "Dimention", "")->GetMembers();
    AddScaleParameter(dimension, "Scale", &Robot::GetScale, &Robot::SetScale);
    AddTimeParameter(list, "Time", &Robot::GetCycleTime, &Robot::SetCycleTime);
}

// The per-type defaults in the section: "Cycletime", "Scale", colours 1 and 2.
template <class Robot>
void SyncPickAndPlaceDefaults(int write, const char* section, Robot* robot) {
    const auto keys = [section, robot](const CString& path, bool toFile) {
        const ProfileTarget t(section, path, toFile);
        ProfileSyncFloat(t, "Cycletime", robot, &Robot::GetCycleTime, &Robot::SetCycleTime);
        ProfileSyncFloat(t, "Scale", robot, &Robot::GetScale, &Robot::SetScale);
        ProfileSyncColor1(t, robot);
        ProfileSyncColor2(t, robot);
    };
    SyncDefaultSection(
        write, [&keys](const CString& path) { keys(path, true); }, [&keys](const CString& path) { keys(path, false); });
}

// The record of an arm robot after the base's, in the archive's direction. The head: the version
// (the current one when writing), form, state, scale and turn; before reading it the robot joins
// the archive's document and deletes its queued jobs (the pick-and-place robots; null for none).
// The tail of a pick-and-place robot: the job list (owned messages) and the target choice, which a
// version 1 record does not hold.
void SerializeRobotHead(CArchive& ar, CGLElement* robot, CObList* jobs, int currentVersion, int& version, int& form,
                        int& state, float& turn);
void SerializePickAndPlaceTail(CArchive& ar, CObList& jobs, int version, int& targetSelectType);
// Files of the old layout: the robot's fields come first, form, state, scale and, from schema 2
// on, the turn (always written), then the element's record; reading starts from the robot's
// defaults (its Init). Answers 0, touching nothing, for an archive of the current layout.
bool SerializeLegacyRobot(CArchive& ar, CGLElement* robot, int& form, int& state, float& turn);

// The look the arm robots are made with: yellow and dark grey, 0.3 high, 1.3 long and 1.2 wide,
// unturned, with a cycle time (the base's float member) of 4 seconds.
void SetArmRobotLook(CGLElement* robot);

// The base's copy, then the target's form takes the robot's.
template <class Robot>
void CopyRobotWithForm(Robot* robot, CGLElement* target) {
    robot->CGLElement::Copy(target);
    if (auto* copy = DynamicDownCast<Robot>(target)) copy->SetRobotForm(robot->GetRobotForm());
}

// A new robot of the class, named with the prefix and the class's next number.
template <class Robot>
CGLElement* NewNumberedRobot(const char* prefix) {
    auto* robot = new Robot;
    NameNewElementInstance(robot, prefix);
    return robot;
}

// Opens the pick-and-place robots' sheet "Robot parameters" with the class text: the cycle time in
// seconds, scale, colours, visibility, the sensor point, the home turn and the choice of the target.
int OpenPickAndPlaceSheet(CGLElement* robot, const char* classText, float* cycleTime, float* scale, int* visible,
                          float* sensor, float* homeRotation, int* targetSelectType);

// The choice of a load's target: by mouse connection, destination or barcode (a sort-code choice,
// 3, read from a record stays as it is).
void AddRobotTargetChoice(CParameterSheetBuilder& builder, int* targetSelectType);
