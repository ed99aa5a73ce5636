// The floor section's property sheet, its context menu, its per-type defaults in the settings file
// (section "IOSection"), its parameter entries and its drawing.
#include <GL/gl.h>

#include <cstdlib>

#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ElementDrawHelpers.h"
#include "core/ParameterList.h"
#include "core/PlacementMatrix.h"
#include "core/ProfileDefaults.h"
#include "devices/conveyors/ConveyorDrawParts.h"
#include "devices/conveyors/sections/GLIOSection.h"
#include "gfx/ArrowPrimitives.h"
#include "gfx/BoxPrimitives.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "propsheet/ElementSheet.h"

namespace {
enum : int { kTimeUnit = 3, kLengthUnit = 1 };
// Draw tests these two forms differently: 4 stops before anything is drawn, held loads included,
// while 3 still draws the loads and leaves out only the deck, the arrows and the frame.
enum : int { kFormNoBody = 3, kFormNothing = 4 };
}  // namespace

// The rows are given the addresses of the members, and the sheet is opened modeless, so this
// returns while the user may still be editing. Whatever is derived from the edited members
// therefore belongs in ApplyProperties, not after the call here. The result is 1 even when no
// builder is available and nothing opens.
int CGLIOSection::EditProperties() {
    WakeUp();
    CParameterSheetBuilder* builder = BeginElementSheet(this, "IOSection Parameters", "IOSection");
    if (!builder) return 1;
    CGeneralDialog* sheet = GetPropertySheet();
    CParameterSheetBuilder& b = *builder;
    b.ShowSwitch();
    b.ShowDoubleMode();
    b.SetSpeed1(11582, "IDS_PROCESS_TIME_LENGTH", &m_fProcessTime, kTimeUnit);
    b.SetDimension1(11448, "IDS_LENGTH", &m_fLength, kLengthUnit, 0);
    b.SetDimension2(11449, "IDS_HEIGHT", &m_fHeight, kLengthUnit, 0);
    b.SetDimension3(11450, "IDS_WIDTH", &m_fWidth, kLengthUnit, 0);
    // The order of the choices has to agree with the switch in ApplyProperties: no rotation, then
    // 1 for clockwise (-90 degrees), then 2 for anticlockwise (90 degrees).
    b.SetSelect1With3(&m_nInputRotationMode, 11623, "IDS_ROTATION_AT_INPUT", 11626, "IDS_NO_ROTATION", 11624,
                      "IDS_90_CLOCK_ROTATION", 11625, "IDS_90_ANTICLOCK_ROTATION");
    AddBodyAndFormRows(b, false);
    sheet->CreateModeless(nullptr);
    return 1;
}

// Turns the edited values into the derived ones. SetInputRotationFlag calls it too, so
// m_fInputRotation follows the mode on both ways of changing it; a mode other than 1 or 2 counts
// as no rotation.
int CGLIOSection::ApplyProperties() {
    WakeUp();
    switch (m_nInputRotationMode) {
    case 1: m_fInputRotation = -90.0f; break;
    case 2: m_fInputRotation = 90.0f; break;
    default: m_fInputRotation = 0.0f; break;
    }
    FollowLengthWithEntrySpace();  // the sheet may have changed the length
    m_bModified = 1;  // the frame and the reference points are taken again
    return 1;
}

void CGLIOSection::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kIOSectionPopup);
}

// A flag can only say on or off, while the mode also holds a direction. Switching on keeps a
// direction already chosen, so mode 1 stays at -90 degrees; from mode 0 it picks 2, which is 90
// degrees. Switching off forgets the direction: 1, then off, then on ends at 2.
void CGLIOSection::SetInputRotationFlag(int on) {
    if (!on) m_nInputRotationMode = 0;
    else if (m_nInputRotationMode == 0) m_nInputRotationMode = 2;
    ApplyProperties();
}

// ---- Defaults -----------------------------------------------------------------------------------

float CGLIOSection::ParseFloat(CString text) { return float(std::atof(text.c_str())); }

CString CGLIOSection::FormatFloat(float value) { return FormatProfileFloat(value); }

void CGLIOSection::SyncDefaultParameters(int write) {
    SyncDefaultSection(
        write, [this](const CString& path) { WriteDefaults(kDefaultsSection, path); },
        [this](const CString& path) { ReadDefaults(kDefaultsSection, path); });
}

// Writing and reading differ only in the last field of the target, so both directions run through
// the one key list in SyncDefaultKeys and a new key needs adding only there.
void CGLIOSection::WriteDefaults(const char* section, const char* file) { SyncDefaultKeys({section, file, true}); }

void CGLIOSection::ReadDefaults(const char* section, const char* file) { SyncDefaultKeys({section, file, false}); }

// The key strings are the format of the settings file: after renaming one, a value stored under
// the old name is no longer found.
void CGLIOSection::SyncDefaultKeys(const ProfileTarget& t) {
    using C = CGLIOSection;
    ProfileSyncBool(t, "DoubleMode", this, &CGLElement::GetTrackMember, &CGLElement::SetTrackMember, FALSE);
    ProfileSyncFloat(t, "Time", this, &C::GetProcessTime, &C::SetProcessTime);
    ProfileSyncFloat(t, "Length", this, &CGLElement::GetLength, &CGLElement::SetLength);
    ProfileSyncFloat(t, "Height", this, &CGLElement::GetHeight, &CGLElement::SetHeight);
    ProfileSyncFloat(t, "Width", this, &CGLElement::GetWidth, &CGLElement::SetWidth);
    ProfileSyncColor1(t, this);
    ProfileSyncColor2(t, this);
    ProfileSyncOneBased(t, "Form_1", this, &CGLElement::GetForm, &CGLElement::SetForm);
    ProfileSyncBool(t, "Arrow", this, &CGLElement::GetDisplayFlag2, &CGLElement::SetDisplayFlag2, TRUE);
}

// ---- Parameter entries --------------------------------------------------------------------------

void CGLIOSection::BuildParameterList(CPtrList* list) {
    using C = CGLIOSection;
    CGLElement::BuildParameterList(list);
    // Removal works on entries already in the list, so it has to come after the base class has
    // added its own.
    RemoveColor3Parameters(list);
    AddBoolParameter(list, "DoubleMode", &CGLElement::GetTrackMember, &CGLElement::SetTrackMember);
    AddTimeParameter(list, "Time", &C::GetProcessTime, &C::SetProcessTime);
    AddSpeedParameter(list, "Speed", &C::GetSpeedValue, &C::SetSpeedValue);
    AddBoolParameter(list, "Arrow", &CGLElement::GetDisplayFlag2, &CGLElement::SetDisplayFlag2);
    // This entry goes through SetInputRotationFlag rather than to the mode itself, so that a
    // change also renews the angle by way of ApplyProperties.
    AddBoolParameter(list, "InputRotation", &C::GetInputRotationFlag, &C::SetInputRotationFlag);
}

void CGLIOSection::BuildGroupedParameterList(CPtrList* list) {
    using C = CGLIOSection;
    AddCommonParameters(list);
    // These names come from the common set added just above, so the loop must stay behind that
    // call. "Arrow", "Time" and "DoubleMode" are then appended for this section.
    for (const char* group : {"Color3", "Speed", "BarCode", "Visible", "Layer"}) RemoveParameter(list, group);
    AddBoolParameter(list, "Arrow", &CGLElement::GetDisplayFlag2, &CGLElement::SetDisplayFlag2);
    AddTimeParameter(list, "Time", &C::GetProcessTime, &C::SetProcessTime);
    AddBoolParameter(list, "DoubleMode", &CGLElement::GetTrackMember, &CGLElement::SetTrackMember);
}

// ---- Drawing ------------------------------------------------------------------------------------

namespace {
// Gives the load its own matrix, so that its offset does not carry over to the next load or to the
// deck. An empty place is allowed and draws nothing.
void DrawHeld(CGLElement* load, DrawingView* view, int showAll, int solid, float x, float y, float z) {
    if (!load) return;
    glPushMatrix();
    glTranslatef(x, y, z);
    load->Draw(view, showAll, solid);
    glPopMatrix();
}
}  // namespace

void CGLIOSection::Draw(DrawingView* view, int showAll, int solid) {
    if (m_nForm == kFormNothing) return;
    int drawLoads = 1, drawBody = 0;
    // The last glPopMatrix of this method has no push of its own here: it closes the matrix left
    // open by this call when it returns true. A return added further down would have to pop it as
    // well.
    if (!BeginReferencePointDraw(*this, view, showAll, solid, &drawLoads, &drawBody)) return;
    const float L = m_fLength, W = m_fWidth, H = m_fHeight;
    if (drawLoads) {
        DrawHeld(m_pOutgoingLoad, view, showAll, solid, 0.0f, H, 0.0f);
        // With a delivered load on the deck the inbound ones wait beside it, on the floor.
        const float dy = m_pOutgoingLoad ? -H : 0.0f, dz = m_pOutgoingLoad ? W : 0.0f;
        // The inbound load is set back by half its length, so a load 0.6 long is drawn at x =
        // -0.3. In double mode the second load stands on the other side at half its length plus
        // 0.1, here 0.4, so the two keep apart; in single mode it stands at the centre.
        if (m_pLoad) DrawHeld(m_pLoad, view, showAll, solid, -m_pLoad->GetLength() / 2.0f, H + dy, dz);
        if (m_pLoad2)
            DrawHeld(m_pLoad2, view, showAll, solid, GetTrackMember() ? m_pLoad2->GetLength() / 2.0f + 0.1f : 0.0f,
                     H + dy, dz);
    }
    if (drawBody && m_nForm != kFormNoBody) {
        // Sets the selection name, so that a hit on the geometry that follows is reported under
        // this section's number.
        glLoadName(GLuint(m_nNumber));
        SetGLColor(m_fColor2R, m_fColor2G, m_fColor2B);
        glPushMatrix();
        // The deck takes the top twentieth of the height: with H = 0.8 it starts at 0.76 and is
        // 0.04 thick, which adds up to the height at which the loads are placed.
        glTranslatef(0.0f, H - 0.05f * H, 0.0f);
        ::DrawFloorBox(L, 0.05f * H, W, solid);
        glPopMatrix();
        if (GetDisplayFlag2() || showAll) {
            // The lines carry no normals, so lighting is switched off to let the red appear as
            // given.
            glDisable(GL_LIGHTING);
            glLineWidth(1.0f);
            SetGLColor(1.0f, 0.0f, 0.0f);
            // Raised above the deck by its thickness, so that the lines do not fall into the
            // surface.
            const float y = H + 0.05f * H;
            glBegin(GL_LINES);
            // One arrow for each direction, from the centre outwards. With L = 0.9 the tips lie at
            // 0.3 and -0.3, and the barbs start 0.1 nearer the centre, at 0.2 and -0.2.
            for (float end : {L / 3.0f, -L / 3.0f}) {
                const float back = end > 0.0f ? end - 0.1f : end + 0.1f;
                glVertex3f(0.0f, y, 0.0f), glVertex3f(end, y, 0.0f);
                glVertex3f(end, y, 0.0f), glVertex3f(back, y, 0.1f);
                glVertex3f(end, y, 0.0f), glVertex3f(back, y, -0.1f);
            }
            glEnd();
            glEnable(GL_LIGHTING);
        }
        DrawFrame(solid);
    }
    glPopMatrix();
}
