// The reservation agent's record, initial values, settings-file defaults, parameter lists, menu,
// property sheet and drawing.
#include <GL/gl.h>

#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ElementDrawHelpers.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "core/doc/AddDeviceTable.h"
#include "fw/Archive.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"
#include "logic/jobs/GLReservationAgent.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/ParameterSheetBuilder.h"

namespace {

// Passed as the unit argument of the three size rows in EditProperties, so length, height and
// width share one unit.
enum : int { kLengthUnit = 1 };

// The rows come from the included file; the registrar below takes its count from the array's size,
// so a row added there needs no change here.
const StringTableEntry kSheetStrings[] = {
#include "logic/jobs/ReservationAgentSheetStrings.inc"
};
const StringTableRegistrar kSheetStringsRegistrar(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));

// Constructed during static initialisation, which ties operation 33291 to a factory. The lambda
// captures nothing and takes all it needs from the placement; the agent it returns is a plain new
// object that this code does not keep.
const AddDeviceOperation kAddReservationAgent(33291, [](const AddDevicePlacement& p) -> CGLElement* {
    return new CGLReservationAgent(p.x, p.y, p.z, p.name, p.number, p.document);
});

} // namespace

// Order matters: the fixed colours, sizes and modes come first and the stored defaults last, so a
// value read from the profile replaces the one set here. Holding Ctrl skips that read and leaves
// the agent at 0.8, 0.8, 1.0.
int CGLReservationAgent::Init() {
    m_nAgentVersion = kAgentVersion;
    SetColor1(1.0f, 0.8f, 0.4f);
    SetColor2(1.0f, 0.5f, 1.0f);
    SetDimensions(0.8f, 0.8f, 1.0f);
    m_nRequestMode = 0;
    m_nSelectMode = 0;
    SetupArrange();
    m_bModified = 1;
    if (!GetUiHost().IsCtrlHeld()) SyncDefaultParameters(0);
    return 0;
}

void CGLReservationAgent::Serialize(CArchive& ar) {
    CGLKarioki::Serialize(ar);
    if (ar.IsStoring()) {
        // These three values follow the base record and must be read back in the same order.
        ar << m_nAgentVersion << m_nRequestMode << m_nSelectMode;
        return;
    }
    ar >> m_nAgentVersion >> m_nRequestMode >> m_nSelectMode;
    // Records below version 2 hold the height thirty times larger: a stored 30 becomes 1.0. The
    // base record has to be read before this line, since the scaling works on the member in place.
    if (m_nAgentVersion < 2) m_fHeight *= 0.033333335f;
    // The member takes the current number after the conversion, so a later save labels the already
    // scaled height correctly.
    m_nAgentVersion = kAgentVersion;
}

// ---- Parameter lists and defaults ------------------------------------------------------------------

void CGLReservationAgent::BuildParameterList(CPtrList* list) {
    using A = CGLReservationAgent;
    CGLKarioki::BuildParameterList(list);
    AddIntParameter(list, "ReservationFlag1", &A::GetRequestMode, &A::SetRequestMode);
    AddIntParameter(list, "ReservationFlag2", &A::GetSelectMode, &A::SetSelectMode);
}

void CGLReservationAgent::BuildGroupedParameterList(CPtrList* list) {
    AddCommonParameters(list);
    // These rows come with the common set but are not offered for the agent; they can be removed
    // only after AddCommonParameters has run.
    for (const char* name : {"Speed", "BarCode", "Color3", "Form"}) RemoveParameter(list, name);
}

void CGLReservationAgent::SyncDefaultParameters(int write) {
    // One body serves both directions, so the keys read and the keys written cannot drift apart.
    // SyncDefaultSection receives it as a writing and a reading callback.
    auto sync = [this](const CString& path, bool writing) {
        const ProfileTarget t{kAgentDefaultsSection, path.c_str(), writing};
        auto* e = static_cast<CGLElement*>(this);
        ProfileSyncFloat(t, "Length", e, &CGLElement::GetLength, &CGLElement::SetLength);
        ProfileSyncFloat(t, "Height", e, &CGLElement::GetHeight, &CGLElement::SetHeight);
        ProfileSyncFloat(t, "Width", e, &CGLElement::GetWidth, &CGLElement::SetWidth);
        ProfileSyncColor1(t, this);
        ProfileSyncColor2(t, this);
    };
    SyncDefaultSection(
        write, [&](const CString& path) { sync(path, true); }, [&](const CString& path) { sync(path, false); });
}

// ---- Menu and sheet ----------------------------------------------------------------------------------

void CGLReservationAgent::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) { ShowElementContextMenu(kAgentPopup); }

int CGLReservationAgent::EditProperties() {
    return OpenElementSheet(this, "Reservation Agent parameters", "Reservation Agent", [this](CParameterSheetBuilder& b) {
        b.ShowSwitch();
        // Each row is given the address of a member of this agent, so the agent must outlive the
        // sheet.
        b.SetDimension1(11448, "IDS_LENGTH", &m_fLength, kLengthUnit, 0);
        b.SetDimension2(11449, "IDS_HEIGHT", &m_fHeight, kLengthUnit, 0);
        b.SetDimension3(11450, "IDS_WIDTH", &m_fWidth, kLengthUnit, 0);
        b.SetColor1(11483, "IDS_COLOR");
        b.SetColor2(11587, "IDS_COLOR2");
        b.SetFormCheck2(11465, "IDS_VISIBLE", &m_bVisible);
        b.SetSelect1With3(&m_nRequestMode, 11969, "IDS_RESERVATION_REQUEST", 11970, "IDS_RESERVATION_ORDER", 11971,
                          "IDS_CONNECT_ORDER", 11972, "IDS_EQUALITY");
        // Numbers 11971 and 11972 appear in the request group as well, so a change to their texts
        // concerns both groups.
        b.SetSelect3With5(&m_nSelectMode, 11976, "IDS_SELECT_RESERVATOR", 11971, "IDS_CONNECT_ORDER", 11972,
                          "IDS_EQUALITY", 11975, "IDS_LOW_VOLUME_ORDER", 11974, "IDS_MIN_COUTN_ORDER", 11973,
                          "IDS_MAX_COUNT_ORDER");
        // Keeps the sizes as they were before any edit in the sheet, so the old and new values can
        // be told apart.
        m_fOldWidth = m_fWidth;
        m_fOldLength = m_fLength;
        m_fOldHeight = m_fHeight;
    });
}

// ---- Drawing -------------------------------------------------------------------------------------------

void CGLReservationAgent::Draw(DrawingView* view, int showAll, int solid) {
    // Leaves before the matrix is pushed, so a hidden agent does not unbalance the stack. A
    // nonzero showAll draws it regardless.
    if (!showAll && !IsVisible()) return;
    glPushMatrix();
    // OpenGL applies the last call to the vertices first: Z, Y, X rotation, then the move. With a
    // Z rotation of 90 and a position of (5, 0, 0), the point (1, 0, 0) turns to (0, 1, 0) and
    // lands at (5, 1, 0).
    glTranslatef(m_fPositionX, m_fPositionY, m_fPositionZ);
    glRotatef(m_fRotationX, 1.0f, 0.0f, 0.0f);
    glRotatef(m_fRotationY, 0.0f, 1.0f, 0.0f);
    glRotatef(m_fRotationZ, 0.0f, 0.0f, 1.0f);
    // Both start at 1, so the body is drawn unless DrawViaContainer clears drawBody.
    int drawChildren = 1, drawBody = 1;
    DrawViaContainer(this, view, showAll, solid, &drawChildren, &drawBody);
    if (drawBody) {
        // In selection mode this puts the agent's number on the name stack, so hits on the slab
        // report it; in normal rendering it has no effect.
        glLoadName(GLuint(m_nNumber));
        DrawSlabAndStrip(m_fHeight, solid);
    }
    glPopMatrix();
}
