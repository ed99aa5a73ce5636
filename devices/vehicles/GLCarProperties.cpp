// The car's record, parameter lists, type defaults, property sheet and drawing.
#include <GL/gl.h>

#include <cstdint>
#include <cstdlib>

#include "core/CommonParameters.h"
#include "core/GL3DSGraphic.h"
#include "core/ElementDrawHelpers.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "core/VehicleModels.h"
#include "core/WorkerFigure.h"
#include "devices/loads/LoadSupport.h"
#include "devices/loads/RecordLayout.h"
#include "devices/vehicles/GLCar.h"
#include "fw/ui/StringTable.h"
#include "gfx/BoxPrimitives.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/GeneralDialogPage3List.h"
#include "propsheet/ParameterSheetBuilder.h"

namespace {

// Labels for the property sheet. The ids must agree with those passed in EditProperties; 12170 is
// the one loaded there directly, for the arm colour.
const StringTableEntry kSheetStrings[] = {
    {11529, "IDS_SPEED", "速度"},
    {11583, "IDS_BOX_X_POSITION", "货箱位置X"},
    {11584, "IDS_BOX_Y_POSITION", "货箱位置Y"},
    {11585, "IDS_BOX_Z_POSITION", "货箱位置Z"},
    {11586, "IDS_COLOR1", "颜色1"},
    {11587, "IDS_COLOR2", "颜色2"},
    {11588, "IDS_COLOR3", "颜色3"},
    {11589, "IDS_CAR", "平板车"},
    {11590, "IDS_MAN", "人员"},
    {11591, "IDS_FORK_MAN", "叉车员"},
    {11619, "IDS_PUT_TIME", "放置时间(秒)"},
    {11723, "IDS_SPACEFORK", "Space Fork"},
    {11724, "IDS_AUTOREVERSE", "自动反转"},
    {12170, "IDS_COLOR4", "颜色4"},
};
// Registers the table during static initialisation. The row count is computed from the array, so a
// new row needs no other change here.
const StringTableRegistrar kSheetStringsRegistrar(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));

enum : int { kLengthUnit = 1, kSpeedUnit = 2, kTimeUnit = 3 };
// The colour page's swatch that shows the arm colour.
constexpr int kArmSwatch = 3;

}  // namespace

// ---- Record --------------------------------------------------------------------------------------

void CGLCar::Serialize(CArchive& ar) {
    // Handles two record layouts. The branch below serves the other layout and stores only the
    // form, scale and box position; the current layout adds the transfer, start and arm data. In
    // both, the read order must mirror the write order exactly, since the fields carry no names.
    if (!UsesCurrentRecordLayout(ar)) {
        // This layout holds few of the car's fields, so the rest are first set to their initial
        // values; the record then overwrites what it does contain.
        if (ar.IsLoading()) Init();
        CGLElement::Serialize(ar);
        if (ar.IsStoring()) {
            ar << int32_t(2) << int32_t(m_nCarForm) << GetUniformScale();
            ar << m_fBoxXPosition << m_fBoxYPosition << m_fBoxZPosition;
            return;
        }
        int32_t version = 1, form = 0;
        // Only records with a legacy version above 7 hold a version number of their own. For
        // version 7 nothing is read here, version stays 1, and the box position is not expected
        // either.
        if (GetLegacyVersion() > 7) ar >> version;
        float scale = 1.0f;
        ar >> form >> scale;
        m_nCarForm = form;
        SetUniformScale(scale);
        if (version > 1) ar >> m_fBoxXPosition >> m_fBoxYPosition >> m_fBoxZPosition;
        SetDocument(RecordDocument(ar));
        return;
    }
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) {
        // The number must rise whenever a field is added, and new fields belong at the end,
        // because the reader decides by version how far to read.
        m_nCarVersion = kCarVersion;
        ar << int32_t(m_nCarVersion) << int32_t(m_nCarForm) << GetUniformScale();
        ar << m_fBoxXPosition << m_fBoxYPosition << m_fBoxZPosition;
        ar << m_fPutTime << int32_t(m_nTransferring) << m_fTransferTime << m_fLoadRateZ;
        // The state is stored as its id, not as a pointer, and SetTransferById finds the state
        // again on loading.
        ar << int32_t(m_nDirection) << int32_t(m_nStopRequest) << int32_t(m_nAutoReverse) << int32_t(GetTransferId());
        ar << m_fOwnSpeed << m_fReserved << m_fArm << m_fArmRed << m_fArmGreen << m_fArmBlue;
        ar << int32_t(m_nLastForm) << m_fStartX << m_fStartY << m_fStartZ << m_strStartTrack << int32_t(m_nStartList);
        return;
    }
    int32_t version = 0, form = 0;
    float scale = 1.0f;
    ar >> version >> form >> scale;
    m_nCarForm = form;
    SetUniformScale(scale);
    ar >> m_fBoxXPosition >> m_fBoxYPosition >> m_fBoxZPosition;
    // Integers are stored as 32-bit values, so they are read into an int32_t and then copied to
    // the member.
    auto readInt = [&ar](int& value) {
        int32_t v = 0;
        ar >> v;
        value = v;
    };
    // Each version test covers the fields that version added. A version 5 record is read up to
    // m_fOwnSpeed, and the arm, last form and start fields keep the values the object already had.
    if (version >= 2) {
        ar >> m_fPutTime;
        readInt(m_nTransferring);
        ar >> m_fTransferTime;
    }
    if (version >= 3) ar >> m_fLoadRateZ;
    if (version >= 4) {
        readInt(m_nDirection);
        readInt(m_nStopRequest);
        readInt(m_nAutoReverse);
        int state = 0;
        readInt(state);
        // An id outside 0 to 3 leaves the present state in place, so a bad value in the record
        // cannot index past the state array.
        SetTransferById(state);
    } else {
        // Records before version 4 know nothing of direction or transfer state, so such a car
        // starts forward, unrequested and idle.
        m_nDirection = 1;
        m_nStopRequest = 0;
        m_nAutoReverse = 1;
        SetTransferById(kIdle);
    }
    if (version >= 5) ar >> m_fOwnSpeed;
    if (version >= 6) ar >> m_fReserved >> m_fArm >> m_fArmRed >> m_fArmGreen >> m_fArmBlue;
    if (version >= 7) readInt(m_nLastForm);
    if (version >= 8) ar >> m_fStartX >> m_fStartY >> m_fStartZ;
    if (version >= 9) {
        ar >> m_strStartTrack;
        readInt(m_nStartList);
    }
    // The object now has the current layout in memory, whatever version it was read from.
    m_nCarVersion = kCarVersion;
    SetDocument(RecordDocument(ar));
}

// ---- Parameter lists -----------------------------------------------------------------------------

void CGLCar::BuildParameterList(CPtrList* list) {
    using C = CGLCar;
    CGLElement::BuildParameterList(list);
    // GetSpeed is virtual, so the list shows the car's signed speed: negative when it runs
    // backward and 0 when it is powered off.
    AddSpeedParameter(list, "Speed", &CGLElement::GetSpeed, &CGLElement::SetSpeed);
    AddStringParameter(list, "Destination", &CGLElement::GetDestination, &CGLElement::SetDestination);
    AddLengthParameter(list, "BoxXPosition", &C::GetBoxXPosition, &C::SetBoxXPosition);
    AddLengthParameter(list, "BoxYPosition", &C::GetBoxYPosition, &C::SetBoxYPosition);
    AddLengthParameter(list, "BoxZPosition", &C::GetBoxZPosition, &C::SetBoxZPosition);
    AddLengthParameter(list, "PutTime", &C::GetPutTime, &C::SetPutTime);
    AddBoolParameter(list, "AutoReverse", &C::GetAutoReverse, &C::SetAutoReverse);
    AddIntParameter(list, "CarForm", &C::GetCarForm, &C::SetCarForm);
    AddFloatParameter(list, "Arm", &C::GetArm, &C::SetArm);
    AddFloatParameter(list, "ArmRed", &C::GetArmRed, &C::SetArmRed);
    AddFloatParameter(list, "ArmGreen", &C::GetArmGreen, &C::SetArmGreen);
    AddFloatParameter(list, "ArmBlue", &C::GetArmBlue, &C::SetArmBlue);
    AddFloatParameter(list, "ForkLength", &C::GetForkLength, &C::SetForkLength);
    AddFloatParameter(list, "ForkHeight", &C::GetForkHeight, &C::SetForkHeight);
}

void CGLCar::BuildGroupedParameterList(CPtrList* list) {
    using C = CGLCar;
    AddCommonParameters(list);
    // The common entries must be in the list before two of them can be removed. The common form
    // goes because the car adds its own entry under the same name below.
    RemoveParameter(list, "BarCode");
    RemoveParameter(list, "Form");
    AddFloatParameter(list, "BoxXPosn", &C::GetBoxXPosition, &C::SetBoxXPosition);
    AddFloatParameter(list, "BoxYPosn", &C::GetBoxYPosition, &C::SetBoxYPosition);
    AddFloatParameter(list, "BoxZPosn", &C::GetBoxZPosition, &C::SetBoxZPosition);
    InsertIntParameter(list, "Form", &C::GetCarForm, &C::SetCarForm, "Visible");
    // The fourth colour is the arm colour. Its three components go into the group's own member
    // list, not the main list, and are skipped if no group was made.
    if (CGLElementParamPropertyGroup* group = InsertGroupParameter(list, "Color4", "Color3")) {
        AddFloatParameter(group->GetMembers(), "R", &C::GetArmRed, &C::SetArmRed);
        AddFloatParameter(group->GetMembers(), "G", &C::GetArmGreen, &C::SetArmGreen);
        AddFloatParameter(group->GetMembers(), "B", &C::GetArmBlue, &C::SetArmBlue);
    }
    AddStringParameter(list, "DestinationElementName", &CGLElement::GetDestination, &CGLElement::SetDestination);
    AddBoolParameter(list, "AutoReverse", &C::GetAutoReverse, &C::SetAutoReverse);
}

// ---- Type defaults -------------------------------------------------------------------------------

float CGLCar::ParseFloat(CString text) { return float(std::atof(text)); }

CString CGLCar::FormatFloat(float value) { return FormatProfileFloat(value); }

void CGLCar::SyncDefaultParameters(int write) {
    // The helper supplies the path and the two callbacks do the work. They go through the virtual
    // read and write methods, so a derived car can replace either one.
    SyncDefaultSection(
        write, [this](const CString& path) { WriteDefaultParameters(kDefaultsSection, path); },
        [this](const CString& path) { ReadDefaultParameters(kDefaultsSection, path); });
}

// Writing and reading share one key list and differ only in the last flag, so a key added in
// SyncDefaultKeys works in both directions.
void CGLCar::WriteDefaultParameters(const char* section, const char* file) { SyncDefaultKeys({section, file, true}); }

void CGLCar::ReadDefaultParameters(const char* section, const char* file) { SyncDefaultKeys({section, file, false}); }

namespace {
// The car's own speed stands for the type's speed: a backward or powered-off car gives no
// negative or zero default.
float OwnSpeedOf(CGLCar* car) { return car->GetOwnSpeed(); }
// Both speeds are set together, so a default read from the file reaches the car's own speed as
// well as the speed it moves at.
void SetOwnAndElementSpeed(CGLCar* car, float speed) {
    car->SetOwnSpeed(speed);
    car->CGLElement::SetSpeed(speed);
}
}  // namespace

void CGLCar::SyncDefaultKeys(const ProfileTarget& t) {
    using C = CGLCar;
    // The sync helpers take an object with a getter and a setter, so this local adapter stands
    // between them and the two free functions above. It must outlive the call, which it does as a
    // local variable.
    struct SpeedAccess {
        C* car;
        float Get() { return OwnSpeedOf(car); }
        void Set(float v) { SetOwnAndElementSpeed(car, v); }
    } speed{this};
    ProfileSyncPerMinute(t, "Speed", &speed, &SpeedAccess::Get, &SpeedAccess::Set);
    ProfileSyncFloat(t, "Length", this, &C::GetLength, &C::SetLength);
    ProfileSyncFloat(t, "Height", this, &C::GetHeight, &C::SetHeight);
    ProfileSyncFloat(t, "Width", this, &C::GetWidth, &C::SetWidth);
    ProfileSyncFloat(t, "BoxXPosn", this, &C::GetBoxXPosition, &C::SetBoxXPosition);
    ProfileSyncFloat(t, "BoxYPosn", this, &C::GetBoxYPosition, &C::SetBoxYPosition);
    ProfileSyncFloat(t, "BoxZPosn", this, &C::GetBoxZPosition, &C::SetBoxZPosition);
    ProfileSyncColor1(t, this);
    ProfileSyncColor2(t, this);
    ProfileSyncColor3(t, this);
    ProfileSyncColorComponent(t, "Color_4_Red", this, &C::GetArmRed, &C::SetArmRed);
    ProfileSyncColorComponent(t, "Color_4_Green", this, &C::GetArmGreen, &C::SetArmGreen);
    ProfileSyncColorComponent(t, "Color_4_Blue", this, &C::GetArmBlue, &C::SetArmBlue);
    // The form is stored for other programs' sake; a new car never takes it from the file.
    struct FormAccess {
        C* car;
        int Get() { return car->GetCarForm(); }
        void Set(int) {}
    } form{this};
    ProfileSyncOneBased(t, "Form_1", &form, &FormAccess::Get, &FormAccess::Set);
    ProfileSyncBool(t, "AutoReverse", this, &C::GetAutoReverse, &C::SetAutoReverse, TRUE);
}

// ---- Property sheet ------------------------------------------------------------------------------

int CGLCar::EditProperties() {
    // The car is woken before its values can be edited, since an idle car may be asleep.
    WakeUp();
    return OpenElementSheet(this, "Path Object Parameters", "PathObject", [this](CParameterSheetBuilder& b) {
        b.ShowSwitch();
        // The sheet edits the stored speed itself, not the result of GetSpeed, so a backward or
        // unpowered car still shows its plain speed. ApplyProperties copies it to the own speed
        // afterwards.
        b.SetSpeed1(11529, "IDS_SPEED", &m_fSpeed, kSpeedUnit);
        b.SetParameter9(11487, "IDS_DESTINATION", &m_strDestination);
        b.SetDimension1(11448, "IDS_LENGTH", &m_fLength, kLengthUnit, 0);
        b.SetDimension2(11449, "IDS_HEIGHT", &m_fHeight, kLengthUnit, 0);
        b.SetDimension3(11450, "IDS_WIDTH", &m_fWidth, kLengthUnit, 0);
        b.SetDimension4(11583, "IDS_BOX_X_POSITION", &m_fBoxXPosition, kLengthUnit, 0);
        b.SetDimension5(11584, "IDS_BOX_Y_POSITION", &m_fBoxYPosition, kLengthUnit, 0);
        b.SetDimension6(11585, "IDS_BOX_Z_POSITION", &m_fBoxZPosition, kLengthUnit, 0);
        b.SetColor1(11586, "IDS_COLOR1");
        b.SetColor2(11587, "IDS_COLOR2");
        b.SetColor3(11588, "IDS_COLOR3");
        b.SetForm1(&m_nCarForm);
        // The items must follow the order of the Form enum, because the chosen position is what
        // lands in m_nCarForm: the first item is kFormCar, 0, and the fifth is kFormLGV, 4.
        b.AddForm1Item1(11589, "IDS_CAR");
        b.AddForm1Item2(11590, "IDS_MAN");
        b.AddForm1Item3(11591, "IDS_FORK_MAN");
        b.AddForm1Item4(11723, "IDS_SPACEFORK");
        // The last form has no string id and passes its label as plain text.
        b.AddForm1Item5(0, "LGV");
        b.SetFormCheck1(11724, "IDS_AUTOREVERSE", &m_nAutoReverse);
        // The arm colour is placed on the colour page by hand, with label, visibility and
        // components. It is copied in, not bound to the members, so ApplyProperties has to copy it
        // back.
        CGeneralDialogPage3List& colors = m_pPropertySheet->m_colorFormPage;
        colors.m_strColorLabel[kArmSwatch] = LoadUiString(12170);
        colors.m_bColorShown[kArmSwatch] = 1;
        colors.m_fColor[kArmSwatch][0] = m_fArmRed;
        colors.m_fColor[kArmSwatch][1] = m_fArmGreen;
        colors.m_fColor[kArmSwatch][2] = m_fArmBlue;
        b.SetParameter5(11619, "IDS_PUT_TIME", &m_fPutTime, kTimeUnit);
    });
}

int CGLCar::ApplyProperties() {
    // Only a change to or from the LGV form alters the size. Going from flat car to LGV sets the
    // length to 2.0 and the height to 1.5; going back restores the sizes from Init. A change from
    // flat car to man keeps the present size.
    if (m_nCarForm != m_nLastForm) {
        if (m_nCarForm == kFormLGV) m_fLength = 2.0f, m_fHeight = 1.5f, m_fWidth = 1.2f;
        else if (m_nLastForm == kFormLGV) m_fLength = 1.2f, m_fHeight = 0.3f, m_fWidth = 1.2f;
        // Remembering the form makes a second apply with the same form leave the sizes alone, so
        // sizes adjusted by hand survive.
        m_nLastForm = m_nCarForm;
    }
    m_fOwnSpeed = m_fSpeed;
    // Without an open sheet there are no edited colours, and the arm keeps its own.
    if (m_pPropertySheet) {
        const CGeneralDialogPage3List& colors = m_pPropertySheet->m_colorFormPage;
        m_fArmRed = colors.m_fColor[kArmSwatch][0];
        m_fArmGreen = colors.m_fColor[kArmSwatch][1];
        m_fArmBlue = colors.m_fColor[kArmSwatch][2];
    }
    return 1;
}

// ---- Drawing -------------------------------------------------------------------------------------

void CGLCar::Draw(DrawingView* view, int showAll, int solid) {
    if (!m_bVisible && !showAll) return;
    int drawChildren = 1;
    // The prologue pushes the matrix that the glPopMatrix at the end removes, so there must be no
    // return between the two.
    const int drawBody = PushPlacementAndDrawPrologue(this, view, showAll, solid, &drawChildren);
    if (drawBody || drawChildren) {
        const CCameraMatrices camera = GetViewCameraMatrices(view);
        // Projects the middle of the back and front top edges and the car's origin. With a length
        // of 1.2 the ends lie at x -0.6 and 0.6. GetWorldX and its siblings return the front
        // point, so their values are as old as the last drawing that got this far.
        ProjectToScreen(camera.m_dModelview, camera.m_dInverseRotation, -m_fLength / 2.0f, m_fHeight, 0.0f,
                        &m_fWorldBack[0], &m_fWorldBack[1], &m_fWorldBack[2]);
        ProjectToScreen(camera.m_dModelview, camera.m_dInverseRotation, m_fLength / 2.0f, m_fHeight, 0.0f,
                        &m_fWorldFront[0], &m_fWorldFront[1], &m_fWorldFront[2]);
        ProjectToScreen(camera.m_dModelview, camera.m_dInverseRotation, 0.0f, 0.0f, 0.0f, &m_fWorldCentre[0],
                        &m_fWorldCentre[1], &m_fWorldCentre[2]);
        // In OpenGL selection mode this name ties a hit on the following shapes to this car's
        // number.
        glLoadName(GLuint(m_nNumber));
        DrawForm(view, showAll, solid);
    }
    glPopMatrix();
}

void CGLCar::DrawForm(DrawingView* view, int showAll, int solid) {
    // A car with a 3D model shows the model in place of its form, and the load at the box position.
    if (CGL3DSGraphic* model = Get3dsModel(); model && model->HasModel()) {
        // The model has its own matrix level, so its shift and turn do not reach the load, which
        // is placed by the box position in the car's frame. The half track width used for the
        // forms below is not added here.
        glPushMatrix();
        glTranslatef(m_fLength / 2.0f, 0.0f, m_fWidth / 2.0f);
        glRotatef(-90.0f, 0.0f, 1.0f, 0.0f);
        model->DrawWithNumber(view, showAll, solid, m_nNumber);
        glPopMatrix();
        DrawLoadShifted(m_pLoad, m_fBoxXPosition, m_fBoxYPosition, m_fBoxZPosition, view, showAll, solid);
        return;
    }
    // A car without a track is drawn with no sideways shift.
    const float trackWidth = m_pParent ? m_pParent->GetWidth() : 0.0f;
    SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
    ApplySelectionColor();
    // This shift is not popped here; it holds for the body and the load alike and ends with the
    // matrix that Draw pops.
    glTranslatef(0.0f, 0.0f, trackWidth / 2.0f);
    // Places the load for a form: the form's own offset plus the user's box position, inside a
    // matrix level of its own. OpenGL applies the last rotation first, so the load is turned about
    // y and then about z.
    auto drawLoad = [&](float x, float y, float z, float turnY, float turnZ) {
        if (!m_pLoad) return;
        glPushMatrix();
        glTranslatef(x + m_fBoxXPosition, y + m_fBoxYPosition, z + m_fBoxZPosition);
        if (turnZ != 0.0f) glRotatef(turnZ, 0.0f, 0.0f, 1.0f);
        if (turnY != 0.0f) glRotatef(turnY, 0.0f, 1.0f, 0.0f);
        m_pLoad->Draw(view, showAll, solid);
        glPopMatrix();
    };
    switch (m_nCarForm) {
    case kFormMan:
        glPushMatrix();
        glTranslatef(m_fLength / 2.0f, 0.0f, m_fWidth / 2.0f);
        glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
        DrawHumanFigure(this, view, showAll, solid, 130.0f, -50.0f, 0, 0);
        glPopMatrix();
        // The offset is half the load's length, so a load 0.8 long is drawn 0.4 along x. The test
        // guards the argument, which is evaluated before drawLoad can see that there is no load.
        drawLoad(m_pLoad ? m_pLoad->GetLength() / 2.0f : 0.0f, 0.0f, 0.0f, -90.0f, 0.0f);
        break;
    case kFormForkMan:
        glPushMatrix();
        // The turn comes before the shift here, so the shift runs along the turned axes: with
        // length and width both 1.2 it ends at x 0.6 and z 0.6 of the car.
        glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
        glTranslatef(-m_fLength / 2.0f, 0.0f, m_fWidth / 2.0f);
        DrawForklift(this, view, showAll, solid, 1, 1, 0.0f, 0.0f, 2.0f);
        glPopMatrix();
        break;
    case kFormSpaceFork: {
        // The body from its corner, a wedge before and after it over the middle third of the
        // width, and the plate centred on top.
        DrawCornerBox(m_fLength, m_fHeight, m_fWidth, solid);
        // For a car 1.2 long and 1.2 wide the wedges are 0.15 long and 0.4 wide, starting 0.4 in
        // from the side.
        const float end = m_fLength / 8.0f, third = m_fWidth / 3.0f;
        glPushMatrix();
        glTranslatef(0.0f, 0.0f, third);
        DrawWedgeMirrored(end, m_fHeight, third, solid);
        glTranslatef(m_fLength, 0.0f, 0.0f);
        DrawWedge(end, m_fHeight, third, solid);
        glPopMatrix();
        SetGLColor(m_fColor2R, m_fColor2G, m_fColor2B);
        glPushMatrix();
        // Half of what the plate leaves free goes on each side: a body 1.2 long carries a plate
        // about 1.0 long, set in by about 0.1.
        glTranslatef(m_fLength * (1.0f - 0.8333f) / 2.0f, m_fHeight, m_fWidth * (1.0f - 0.8333f) / 2.0f);
        DrawCornerBox(0.8333f * m_fLength, 0.1f * m_fHeight, 0.8333f * m_fWidth, solid);
        glPopMatrix();
        // The 180 degree turn about z points the load downward, so it is raised by its own height
        // above body and plate. With a body height of 0.3 and a load 0.5 high the offset is 0.33 +
        // 0.5 = 0.83.
        drawLoad(0.0f, (m_pLoad ? m_pLoad->GetHeight() : 0.0f) + 1.1f * m_fHeight, 0.0f, -90.0f, 180.0f);
        break;
    }
    case kFormLGV:
        glPushMatrix();
        glTranslatef(m_fLength / 2.0f, 0.0f, 0.0f);
        DrawLGVModel(this, view, showAll, solid, m_fLength, m_fHeight, m_fWidth);
        glPopMatrix();
        // The load position scales with the LGV's size: at 2.0 by 1.5 by 1.2 it is x 0.5, y 0.075
        // and z -0.6.
        drawLoad(m_fLength * 0.25f, m_fHeight * 0.05f, -m_fWidth / 2.0f, 180.0f, 0.0f);
        break;
    // Serves the flat car and also any form number outside the enum, which the record and the
    // parameter lists do not rule out. The load is drawn at the middle of the top.
    default:
        glPushMatrix();
        glTranslatef(m_fLength / 2.0f, 0.0f, m_fWidth / 2.0f);
        DrawCarModel(this, view, showAll, solid, m_fLength, m_fHeight, m_fWidth);
        glPopMatrix();
        drawLoad(m_fLength / 2.0f, m_fHeight, m_fWidth / 2.0f, -90.0f, 0.0f);
        break;
    }
}
