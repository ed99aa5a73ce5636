// The turn table's settings-file defaults (section "TurnTable"), parameter lists, property sheet,
// context menu and drawing.
#include <GL/gl.h>

#include <cstdlib>

#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ElementDrawHelpers.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "devices/conveyors/ConveyorDrawParts.h"
#include "devices/conveyors/turns/GLTurnTable.h"
#include "fw/ui/StringTable.h"
#include "gfx/ArrowPrimitives.h"
#include "gfx/BoxPrimitives.h"
#include "gfx/RoundPrimitives.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "propsheet/ElementSheet.h"

namespace {

const StringTableEntry kSheetStrings[] = {
#include "devices/conveyors/turns/TurnTableSheetStrings.inc"
};
// The entry count comes from the array itself, so lines added to the .inc file need no change
// here.
const StringTableRegistrar kSheetStringsRegistrar(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));

enum : int { kLengthUnit = 1, kSpeedUnit = 2, kTimeUnit = 3 };
// The conveyor pop-up of the element context menus.
constexpr int kConveyorMenuPopup = 2;
constexpr int kDiscSegments = 24;
// The disc hangs down from the table height, while the frame beams straddle that height by half of
// kBeamHeight each way.
constexpr float kDiscThickness = 0.1f;
constexpr float kBeamHeight = 0.08f;

} // namespace

// ---- Defaults ------------------------------------------------------------------------------------

void CGLTurnTable::SyncDefaultParameters(int write) {
    WakeUp();
    // Both directions are handed over as callbacks. They end in the same key list and differ only
    // in the write flag of the ProfileTarget.
    SyncDefaultSection(
        write, [this](const CString& path) { WriteDefaults(kDefaultsSection, path); },
        [this](const CString& path) { ReadDefaults(kDefaultsSection, path); });
}

void CGLTurnTable::WriteDefaults(const char* section, const char* file) { SyncDefaultKeys({section, file, true}); }

void CGLTurnTable::ReadDefaults(const char* section, const char* file) { SyncDefaultKeys({section, file, false}); }

// One list serves reading and writing, so a key added here is both saved and restored. Reading
// goes through the setters, not straight into the members.
void CGLTurnTable::SyncDefaultKeys(const ProfileTarget& t) {
    using C = CGLTurnTable;
    ProfileSyncPerMinute(t, "Speed", this, &C::GetSpeed, &C::SetSpeed);
    ProfileSyncFloat(t, "Length", this, &C::GetLength, &C::SetLength);
    ProfileSyncFloat(t, "Height", this, &C::GetHeight, &C::SetHeight);
    ProfileSyncFloat(t, "LoadPos", this, &C::GetTakePosition, &C::SetTakePosition);
    ProfileSyncFloat(t, "UnloadPos", this, &C::GetUnloadPosition, &C::SetUnloadPosition);
    ProfileSyncColor1(t, this);
    ProfileSyncColor2(t, this);
    ProfileSyncBool(t, "Arrow", this, &C::GetArrowFlag, &C::SetDisplayFlag2, TRUE);
    ProfileSyncBool(t, "Legs", this, &C::GetLegs, &C::SetLegs, TRUE);
}

// Text without a leading number gives 0 and trailing text is ignored: "1.5 m" gives 1.5, "abc"
// gives 0. A caller cannot tell a typed zero from bad input.
double CGLTurnTable::ParseFloat(CString text) { return std::atof(text); }

// The format gives six decimals, so 0.5 becomes "0.500000".
CString CGLTurnTable::FormatFloat(float value) { return FormatString("%-f", double(value)); }

// ---- Parameter lists -----------------------------------------------------------------------------

void CGLTurnTable::BuildParameterList(CPtrList* list) {
    CGLElement::BuildParameterList(list);
    // The removal has to follow the base call, because it works on entries that the base class has
    // already put into the list.
    RemoveColor3Parameters(list);
}

void CGLTurnTable::BuildGroupedParameterList(CPtrList* list) {
    using C = CGLTurnTable;
    AddCommonParameters(list);
    // The common "Dimention" group is dropped so that the table can insert its own under the same
    // name below. The spelling is the lookup key and must match in both places.
    for (const char* name : {"Dimention", "Color3", "BarCode", "Form"}) RemoveParameter(list, name);
    // Without a group the four lengths are left out, but the two switches below are still added.
    if (CGLElementParamPropertyGroup* group = InsertGroupParameter(list, "Dimention", "")) {
        CPtrList* m = group->GetMembers();
        AddLengthParameter(m, "Length", &C::GetLength, &C::SetLength);
        AddLengthParameter(m, "Height", &C::GetHeight, &C::SetHeight);
        AddLengthParameter(m, "LoadPos", &C::GetTakePosition, &C::SetTakePosition);
        AddLengthParameter(m, "UnloadPos", &C::GetUnloadPosition, &C::SetUnloadPosition);
    }
    AddBoolParameter(list, "Arrow", &C::GetArrowFlag, &CGLElement::SetDisplayFlag2);
    AddBoolParameter(list, "Legs", &C::GetLegs, &C::SetLegs);
}

// ---- Sheet and menu ------------------------------------------------------------------------------

int CGLTurnTable::EditProperties() {
    WakeUp();
    CParameterSheetBuilder* builder = BeginElementSheet(this, "TurnTable Parameters", "TurnTable");
    // The result is 1 whether or not a sheet was started, so callers cannot learn from it that
    // none opened.
    if (!builder) return 1;
    CParameterSheetBuilder& b = *builder;
    b.ShowSwitch();
    // The fields are bound to the addresses of the members, so edits made through them bypass the
    // setters.
    b.SetSpeed1(11447, "IDS_CONV_SPEED", &m_fSpeed, kSpeedUnit);
    // The member called length is offered as the radius, which is also how Draw uses it.
    b.SetDimension1(11800, "IDS_RADIUS", &m_fLength, kLengthUnit, 0);
    b.SetDimension2(11449, "IDS_HEIGHT", &m_fHeight, kLengthUnit, 0);
    b.SetDimension3(12421, "IDS_POSITION_OF_TAKE", &m_fTakePosition, kLengthUnit, 0);
    b.SetDimension4(12422, "IDS_POSITION_OF_UNLOAD", &m_fUnloadPosition, kLengthUnit, 0);
    b.SetColor1(11452, "IDS_BODY_COLOR");
    b.SetColor2(11453, "IDS_BELT_COLOR");
    b.SetFormCheck1(11451, "IDS_LEGS", &m_bLegs);
    b.SetFormCheck2(11465, "IDS_VISIBLE", &m_bVisible);
    b.SetFormCheck3(11459, "IDS_ARROW", &m_bDisplayFlag2);
    b.SetParameter5(12423, "IDS_ROTATE_TIME", &m_fRotateTime, kTimeUnit);
    b.SetParameter6(12424, "IDS_DECIDE_POSITION_TIME", &m_fDecideTime, kTimeUnit);
    b.SetSelect1(&m_nRotateDirection, 211, "IDS_ROTATE_DIRECTION", 12425, "IDS_ROTATE_ANTICLOCK", 12426,
                 "IDS_ROTATE_CLOCKWISE");
    b.SetSelect2(&m_bRotate90Transfer, 12427, "IDS_ROTATE_90_TRANSFER", 215, "IDS_INVALID", 216, "IDS_VALID");
    b.SetLogVariable(11463, "IDS_CONVEYER_BOX_COUNT", &m_bLogChildElementCount);
    // The sheet is modeless and stays open after this method returns, so the element has to
    // outlive the pointers handed over above.
    m_pPropertySheet->CreateModeless(nullptr);
    return 1;
}

// No values are copied here, since the sheet works on the members themselves; applying only marks
// the derived geometry as stale.
int CGLTurnTable::ApplyProperties() {
    WakeUp();
    // The reference points follow at the next drawing or query.
    m_bModified = 1;
    return 1;
}

void CGLTurnTable::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kConveyorMenuPopup);
}

// ---- Drawing -------------------------------------------------------------------------------------

void CGLTurnTable::Draw(DrawingView* view, int showAll, int solid) {
    int drawLoads = 1, drawBody = 0;
    // On success this leaves one matrix pushed, which the last glPopMatrix of the method takes
    // off. A return added in between would unbalance the matrix stack.
    if (!BeginReferencePointDraw(*this, view, showAll, solid, &drawLoads, &drawBody)) return;
    const float r = m_fLength, d = 2.0f * r, h = m_fHeight;
    if (drawLoads && m_pLoad) {
        glPushMatrix();
        // The load is lifted about 0.013 above the table top and turned with the table's current
        // angle.
        glTranslatef(0.0f, h + 1.0f / 75.0f, 0.0f);
        glRotatef(m_fAngle, 0.0f, 1.0f, 0.0f);
        m_pLoad->Draw(view, showAll, solid);
        glPopMatrix();
    }
    if (drawBody) {
        // The element number is the name reported for picking hits on the body, so it is loaded
        // before any body part is drawn.
        glLoadName(GLuint(m_nNumber));
        SetGLColor(m_fColor2R, m_fColor2G, m_fColor2B);
        ApplySelectionColor();
        glPushMatrix();
        // Lowering the disc by its thickness puts its top face at the table height: with h = 0.7
        // it fills 0.6 to 0.7.
        glTranslatef(0.0f, h - kDiscThickness, 0.0f);
        DrawCylinder(r, kDiscThickness, kDiscSegments, solid);
        glPopMatrix();
        if (GetArrowFlag() || showAll) {
            SetGLColor(1.0f, 0.0f, 0.0f);
            glPushMatrix();
            // The arrow lies twice as far above the disc as the load's base, which keeps it clear
            // of the disc surface. It turns with the same angle.
            glTranslatef(0.0f, h + 2.0f / 75.0f, 0.0f);
            glRotatef(m_fAngle, 0.0f, 1.0f, 0.0f);
            DrawArrowLine(d / 3.0f, 1.0);
            glPopMatrix();
        }
        SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
        ApplySelectionColor();
        // Posts and beams scale with the table: a radius of 0.75 gives d = 1.5 and bars 0.1 thick.
        const float bar = d / 15.0f;
        if (m_bLegs) DrawFourPosts(d, h, d, bar, bar, solid);
        // The frame: a beam along each side of the square, centred on the side at the disc's top.
        for (int side = 0; side < 4; ++side) {
            glPushMatrix();
            // The rotation comes before the translation, so the shift by r follows the turned z
            // axis. Sides 0 to 3 therefore land at +z, +x, -z and -x.
            glRotatef(90.0f * float(side), 0.0f, 1.0f, 0.0f);
            glTranslatef(0.0f, h - kBeamHeight * 0.5f, r);
            DrawFloorBox(d, kBeamHeight, bar, solid);
            glPopMatrix();
        }
    }
    glPopMatrix();
}
