// CLindqorFork: destruction, the record, the parameters and value schema, the property sheet, the
// context menu and the drawing.
#include <GL/gl.h>

#include <cstdint>

#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ElementDrawHelpers.h"
#include "core/ElementParamCache.h"
#include "core/ElementRoutines.h"
#include "core/GLElementCommands.h"
#include "core/Message.h"
#include "core/ParameterList.h"
#include "core/doc/KorvexDoc.h"
#include "custom/lindqor/LindqorFork.h"
#include "custom/pradol/ForkWorkerParameters.h"
#include "devices/loads/RecordLayout.h"
#include "fw/Archive.h"
#include "fw/ui/UiHost.h"
#include "gfx/BoxPrimitives.h"
#include "gfx/RoundPrimitives.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "worker/DataFileNameGuard.h"

namespace {

enum : int { kNoUnit = 0, kLengthUnit = 1, kSpeedUnit = 2, kTimeUnit = 3 };
constexpr float kLightGrey = 0.8f;
constexpr float kWheelGrey = 0.5f;
// Forks, body, mast and loads are all drawn this much higher. kLiftBelowTarget in the step file
// (1/15 = 0.0667) takes the same amount off the lift goal, so change both together or the drawn
// forks miss the height they aim at.
constexpr float kChassisHeight = 0.0667f;

}  // namespace

// The pending commands belong to the forklift and are deleted in any case. Children, the held load
// and the links to group and parent are dealt with only while a document exists and is not
// closing.
CLindqorFork::~CLindqorFork() {
    DeleteCommands();
    if (m_pDocument && !m_pDocument->IsClosing()) {
        if (!m_lstChildren.IsEmpty()) RemoveListedElements(m_pDocument, m_lstChildren, TRUE);
        if (CGLElement* load = GetLoad()) {
            // Cleared before the removal, so code that runs during it no longer finds this load on
            // the forks.
            m_pLoad = nullptr;
            m_pDocument->RemoveElement(load, 0);
        }
        if (CGLElement* group = GetGroup()) group->RemoveReference(this);
        if (CGLElement* parent = GetParent()) parent->RemoveReference(this);
    }
}

void CLindqorFork::Copy(CGLElement* /*target*/) { UiMessageBox("CLindqorFork::Copy() not implemented!"); }

CGLElement* CLindqorFork::CreateInstance() {
    UiMessageBox("Create() not implemented!");
    return nullptr;
}

void CLindqorFork::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kPartStorePopup);
}

// ---- Record ---------------------------------------------------------------------------------------

void CLindqorFork::Serialize(CArchive& ar) {
    // The reading branch takes the fields in the order the writing branch puts them out. A new
    // field goes behind the last versioned one, with a higher kRecordVersion and its own version
    // test, and before the two lists that close the record.
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) {
        m_nVersion = kRecordVersion;
        ar << int32_t(m_nVersion) << int32_t(m_nState) << m_fUserValue2;
        ar << m_fTargetX << m_fTargetY << m_fTargetZ << int32_t(m_nSpareValue) << m_fCarriedHeight;
        ar << m_strDataFileName << m_fPickTime << m_fDeliverTime;
        ar << m_strCommand << m_strSpare1 << m_strTargetDevice << m_strSpare2;
        ar << int32_t(m_nCapacity) << int32_t(m_nCount) << m_fWaitTime << m_fWaited;
        ar << m_fForkHeight << m_fForkSpeed << m_fLift << m_fPalletMoveSpeed << m_fReach;
        ar << m_strComment << m_strCurrentStock;
        m_GotoAction.Serialize(ar);
        m_FloorMoveManager.Serialize(ar);
        m_ClimbAction.Serialize(ar);
        ar << int32_t(m_nTargetFloor) << int32_t(m_nSpareInt1) << int32_t(m_nSpareInt2);
    } else {
        int32_t version = 0, state = 0, spare = 0, capacity = 0, count = 0;
        ar >> version >> state >> m_fUserValue2;
        ar >> m_fTargetX >> m_fTargetY >> m_fTargetZ >> spare >> m_fCarriedHeight;
        ar >> m_strDataFileName >> m_fPickTime >> m_fDeliverTime;
        ar >> m_strCommand >> m_strSpare1 >> m_strTargetDevice >> m_strSpare2;
        ar >> capacity >> count >> m_fWaitTime >> m_fWaited;
        // A state outside 0 to 9 stops the load before it reaches m_nState; a 10, for example,
        // would match no stage of UpdateStep.
        if (state < kIdle || state > kClimbing)
            CArchive::Throw(CArchiveException::generic, FormatString("forklift state %d is none of its states", state).str());
        m_nState = state, m_nSpareValue = spare, m_nCapacity = capacity, m_nCount = count;
        // Fields an older record lacks keep the value the object already has. A version 3 record
        // gives the fork values and the comment, but leaves the current stock, the motion actions,
        // the target floor and the two spare integers as they were.
        if (version >= 2) ar >> m_fForkHeight >> m_fForkSpeed >> m_fLift >> m_fPalletMoveSpeed >> m_fReach;
        if (version >= 3) ar >> m_strComment;
        if (version >= 4) {
            ar >> m_strCurrentStock;
            m_GotoAction.Serialize(ar);
        }
        if (version >= 5) {
            int32_t floor = 0;
            m_FloorMoveManager.Serialize(ar);
            m_ClimbAction.Serialize(ar);
            ar >> floor;
            m_nTargetFloor = floor;
        }
        if (version >= 6) {
            int32_t a = 0, b = 0;
            ar >> a >> b;
            m_nSpareInt1 = a, m_nSpareInt2 = b;
        }
        m_nVersion = kRecordVersion;
        // The script-read flag is in no record. A model saved after its run began (its clock past
        // the start) had read the script: the restored commands are what is left of it. A model
        // saved before a run or after a reset reads the script on first use.
        const CKorvexDoc* doc = RecordDocument(ar);
        m_bScriptRead = doc && doc->GetSimulationTime() > doc->GetStartDateTime() ? 1 : 0;
        // Stands outside the version tests, so the travel action knows its forklift even when the
        // record is too old to hold data for that action.
        m_GotoAction.SetAgent(this);
    }
    SerializeStringArray(ar, m_astrSpare);
    SerializeMessageList(ar, m_lstCommands);
}

// ---- Parameters -----------------------------------------------------------------------------------

void CLindqorFork::SetDataFileNameParameter(CString name) {
    // A refused name leaves the former one in place.
    if (RefuseFileOutsideModelFolder(this, "DataFileName", name)) return;
    m_strDataFileName = name;
}

void CLindqorFork::BuildParameterList(CPtrList* list) {
    using M = CLindqorFork;
    // The base class fills the list first, because the removals below work on entries already in
    // it.
    CGLElement::BuildParameterList(list);
    RemoveSizeParameters(list);
    RemoveFormParameter(list);
    AddForkWorkerParameters(list, &M::GetPalletMoveSpeed, &M::SetPalletMoveSpeed);
}

CString CLindqorFork::GetReadValueSchema(int* count) {
    *count = 6;
    // Name and type alternate, so these twelve items make the six values announced in count; a new
    // pair needs both changed.
    return "Speed,FLOAT,Power,BOOL,PickTime,FLOAT,DeliverTime,FLOAT,ForkSpeed,FLOAT,ForkPalletTransferSpeed,FLOAT";
}

int CLindqorFork::GetValueByName(CString name, CMessageValue& value) {
    return CElementParamCache::Instance().GetValueByName(this, name, value);
}

// ---- Property sheet -------------------------------------------------------------------------------

int CLindqorFork::EditProperties() {
    return OpenElementSheet(this, "Fork Parameters", "Auto Forklift1", [this](CParameterSheetBuilder& b) {
        b.ShowSwitch();
        b.SetDataFile(&m_strDataFileName);
        b.SetSpeed1(11546, "IDS_WALK_SPEED", &m_fSpeed, kSpeedUnit);
        // The scale row edits m_fUserValue2, which sizes the drawing and also enters the path
        // clearance, the pull-back from devices and the lift goal.
        b.SetDimension1(11539, "IDS_SCALE", &m_fUserValue2, kNoUnit, 0);
        b.SetDimension2(11547, "IDS_PATH_LENGTH", &m_fLength, kLengthUnit, 0);
        b.SetDimension3(0, "ForkHeight", &m_fForkHeight, kLengthUnit, 0);
        b.SetColor1(11540, "IDS_MAIN_COLOR");
        b.SetColor2(11541, "IDS_2ND_COLOR");
        b.SetColor3(11551, "IDS_3RD_COLOR");
        b.SetFormCheck2(11465, "IDS_VISIBLE", &m_bVisible);
        b.SetParameterFloat(5, 11592, "IDS_PICKTIME", &m_fPickTime, kTimeUnit);
        b.SetParameterFloat(6, 11593, "IDS_DELIVERTIME", &m_fDeliverTime, kTimeUnit);
        b.SetParameterFloat(7, 0, "ForkSpeed", &m_fForkSpeed, kSpeedUnit);
        b.SetParameterFloat(8, 0, "PalletMoveSpeed", &m_fPalletMoveSpeed, kSpeedUnit);
    });
}

int CLindqorFork::ApplyProperties() {
    CGLElement::ApplyProperties();
    return 1;
}

// ---- Drawing --------------------------------------------------------------------------------------

void CLindqorFork::Draw(DrawingView* view, int showAll, int solid) {
    DrawForklift(view, showAll, solid, m_fReach, m_fLift, m_fForkHeight);
}

// Shifts the load back by half its length, 0.6 for one of 1.2, so that the caller's spot falls on
// its middle. The push and pop keep the shifts of several loads from adding up.
void CLindqorFork::DrawLoadCentred(CGLElement* load, DrawingView* view, int showAll, int solid) {
    glPushMatrix();
    glTranslatef(-load->GetLength() / 2.0f, 0.0f, 0.0f);
    load->Draw(view, showAll, solid);
    glPopMatrix();
}

// Two matrix levels stay open to the end, one from PushElementPlacement and one for the figure's
// own axes. The last two pops close them, so an early return would leave the matrix stack
// unbalanced.
void CLindqorFork::DrawForklift(DrawingView* view, int showAll, int solid, float reach, float lift, float mastHeight) {
    PushElementPlacement(this);
    glLoadName(GLuint(GetElementNumber()));
    const float scale = GetUserValue2();
    glScalef(scale, scale, scale);
    // The reach shifts everything drawn after it, body and mast included, so the whole truck moves
    // forward by reach x scale.
    glTranslatef(0.0f, 0.0f, reach);

    glPushMatrix();
    // The parts are laid out with the forks along +x. This turn points +x to +z, the direction of
    // the reach, and the shift below centres the 1.2 wide body across it.
    glRotatef(-90.0f, 0.0f, 1.0f, 0.0f);
    glTranslatef(-1.0f, 0.0f, -0.6f);
    auto tinted = [&](float r, float g, float b) {
        SetGLColor(r, g, b);
        ApplySelectionColor();
    };
    auto boxAt = [&](float x, float y, float z, double sx, double sy, double sz) {
        glPushMatrix();
        glTranslatef(x, y, z);
        DrawCornerBox(sx, sy, sz, solid);
        glPopMatrix();
    };

    // Chassis: two side members and the wheels on the second one.
    tinted(kLightGrey, kLightGrey, kLightGrey);
    boxAt(0.0f, 0.0f, 0.0f, 1.3333, 0.0667, 0.12);
    boxAt(0.0f, 0.0f, 1.08f, 1.3333, 0.0667, 0.12);
    SetGLColor(kWheelGrey, kWheelGrey, kWheelGrey);
    for (float z : {1.08f, 0.0f}) {
        glPushMatrix();
        glTranslatef(1.2f, 0.0f, z);
        glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
        DrawOctagonPrism(0.1, 0.0923, solid);
        glPopMatrix();
    }

    glTranslatef(0.0f, kChassisHeight, 0.0f);
    // Forks.
    tinted(GetColor2Red(), GetColor2Green(), GetColor2Blue());
    boxAt(1.06f, lift, 0.12f, 1.2, 0.05, 0.12);
    boxAt(1.06f, lift, 0.96f, 1.2, 0.05, 0.12);
    // Body with its bevelled front face.
    tinted(GetColor3Red(), GetColor3Green(), GetColor3Blue());
    boxAt(0.0f, 0.0f, 0.0f, 0.6667, 0.6667, 1.2);
    // Trapezoid in x and z: the full body width of 1.2 at x = 0 narrows to 0.4 at x = -0.2.
    const float face[4][2] = {{0.0f, 0.0f}, {0.0f, 1.2f}, {-0.2f, 0.8f}, {-0.2f, 0.4f}};
    for (float y : {0.0f, 0.6667f}) {
        glBegin(solid ? GL_QUADS : GL_LINE_LOOP);
        for (const auto& p : face) glVertex3f(p[0], y, p[1]);
        glEnd();
    }
    glBegin(solid ? GL_QUAD_STRIP : GL_LINES);
    // Four sides need five corner pairs in a quad strip, so i = 4 wraps to corner 0 and closes the
    // ring. As GL_LINES the same pairs give the upright edges.
    for (int i = 0; i <= 4; ++i) {
        const auto& p = face[i % 4];
        glVertex3f(p[0], 0.0f, p[1]);
        glVertex3f(p[0], 0.6667f, p[1]);
    }
    glEnd();
    // Mast.
    tinted(kLightGrey, kLightGrey, kLightGrey);
    glPushMatrix();
    glTranslatef(0.6667f, 0.0f, 0.0f);
    boxAt(0.4f, 0.0f, 0.0f, 0.1, mastHeight, 0.12);
    boxAt(0.4f, 1.0f, 0.0f, 0.08, 0.08, 1.2);
    boxAt(0.4f, mastHeight, 0.0f, 0.1, 0.1, 1.2);
    boxAt(0.4f, 0.0f, 1.08f, 0.1, mastHeight, 0.12);
    boxAt(0.0f, 0.1f, 0.12f, 0.5, 0.0667, 0.96);
    glPopMatrix();
    // Loads keep their own size.
    glPushMatrix();
    // Loads rest on top of the forks, whose boxes start at lift and are 0.05 thick; z = 0.6 is the
    // middle of the 1.2 width.
    glTranslatef(1.3f, lift + 0.05f, 0.6f);
    glRotatef(180.0f, 0.0f, 1.0f, 0.0f);
    // Undoes the forklift's scale: at scale 2 the factor is 0.5. A scale of 0 or less is left
    // alone, which also avoids a division by zero.
    if (scale > 0.0f) glScalef(1.0f / scale, 1.0f / scale, 1.0f / scale);
    for (CObject* o : m_lstChildren) DrawLoadCentred(static_cast<CGLElement*>(o), view, showAll, solid);
    if (CGLElement* held = GetLoad()) DrawLoadCentred(held, view, showAll, solid);
    glPopMatrix();

    glPopMatrix();
    glPopMatrix();
}
