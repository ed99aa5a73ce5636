// The worker's drawing: the figure of its form (a walking person or one of the vehicle models), or
// its 3DS model, and the loads it carries at the hands, on the fork or where they stand.
#include <GL/gl.h>

#include "core/ElementDrawHelpers.h"
#include "core/GL3DSGraphic.h"
#include "core/Message.h"
#include "core/VehicleModels.h"
#include "core/WorkerFigure.h"
#include "gfx/DrawingView.h"
#include "worker/GLInstructionListMan.h"
#include "worker/figures/CarryPosture.h"
#include "worker/figures/GLAnimateMan.h"

namespace {

// The loads of the list, each moved forward by half its length.
void DrawLoadsShifted(CObList* loads, CGLElement* held, DrawingView* view, int showAll, int solid) {
    // The push and pop around each load keep the shifts from adding up: loads of length 1.2 and
    // 0.8 start 0.6 and 0.4 from the same origin, not 0.6 and 1.0.
    auto drawOne = [&](CGLElement* load) {
        glPushMatrix();
        glTranslatef(load->GetLength() * 0.5f, 0.0f, 0.0f);
        load->Draw(view, showAll, solid);
        glPopMatrix();
    };
    if (held) drawOne(held);
    if (loads)
        for (CObject* o : *loads)
            if (auto* load = static_cast<CGLElement*>(o)) drawOne(load);
}

// The load drawn where it stands in the worker's frame, its own position x and z taken into the
// transform for the drawing.
void DrawLoadWhereItStands(CGLElement* worker, CGLElement* load, DrawingView* view, int showAll, int solid) {
    // The load's own x and z are set to zero while it draws, because the transform below already
    // holds them and they would otherwise count twice. Its height stays with the load, which is
    // why the translation has 0 for y. The saved position must be put back before returning, since
    // the simulation reads the same fields.
    const float x = load->GetX(), y = load->GetY(), z = load->GetZ();
    glPushMatrix();
    // Draw has already scaled this frame, so the offset is divided by the scale: x 3 at ScaleX 2
    // becomes 1.5 here and ends up 3 away again. ScaleY belongs to the GL z axis, ScaleZ to the GL
    // height.
    glTranslatef(x / worker->GetScaleX(), 0.0f, z / worker->GetScaleY());
    glRotatef(-90.0f, 0.0f, 1.0f, 0.0f);
    // After the turn by -90 degrees the local x axis lies along the frame's z and the local z
    // along minus x. The reciprocals therefore change places: with ScaleX 2 and ScaleY 4, local x
    // gets 1/4 and local z 1/2, and the load keeps its own size.
    glScalef(1.0f / worker->GetScaleY(), 1.0f / worker->GetScaleZ(), 1.0f / worker->GetScaleX());
    load->SetPosition(0.0f, y, 0.0f);
    load->Draw(view, showAll, solid);
    load->SetPosition(x, y, z);
    glPopMatrix();
}

} // namespace

// Bit 0x04 outranks the state: while it is set, states 3 to 5 do not count as reaching.
// DrawFormFigure passes the answer on to forms 3, 7 and 101.
bool CGLInstructionListMan::IsReachingFork() const {
    const bool reachState = m_nState == 3 || m_nState == 4 || m_nState == 5;
    return !(m_nExecFlags & 0x04) && reachState;
}

// Expects the current matrix to be the place where the loads are held: the hands for the walking
// figure, the worker's own frame for a 3DS model. The list and the held load may each be null.
void CGLInstructionListMan::DrawCarriedWithTransform(CObList* loads, CGLElement* held, DrawingView* view,
                                                      int showAll, int solid) {
    glPushMatrix();
    glRotatef(-90.0f, 0.0f, 1.0f, 0.0f);
    // The worker's scale is divided out only when m_bDraw3DS is off, and after the turn, so the
    // factors for x and z are exchanged.
    if (!m_bDraw3DS) glScalef(1.0f / GetScaleY(), 1.0f / GetScaleZ(), 1.0f / GetScaleX());
    glTranslatef(m_fBoxPosY, m_fBoxPosZ, -m_fBoxPosX);
    DrawLoadsShifted(loads, held, view, showAll, solid);
    glPopMatrix();
}

// Body and loads are switched separately, so a call can draw either one alone. A held load takes
// precedence: while there is one, the children are not drawn.
void CGLInstructionListMan::DrawWalkingFigure(DrawingView* view, int showAll, int solid, int drawLoads,
                                              int drawBody) {
    // Bit 0x40 replaces the swinging arm angles with the fixed carry posture. The same pair goes
    // to the figure and to the arm chain below; if they differed, the load would leave the hands.
    const bool carryPosture = (m_nExecFlags & 0x40) != 0;
    const float d = carryPosture ? kCarryArmAngle : m_fArmAngle[6];
    const float c = carryPosture ? kCarryForearmAngle : m_fArmAngle[7];
    if (drawBody) DrawHumanFigure(this, view, showAll, solid, d, c, m_bHasHT, m_nExecFlags);
    if (!drawLoads) return;
    CGLElement* held = GetLoad();
    // In this mode the loads do not follow the arms. Each is drawn at its own position in the
    // worker's frame, and the arm chain is skipped.
    if (m_bNoWorkAtPickup) {
        if (held) {
            DrawLoadWhereItStands(this, held, view, showAll, solid);
        } else {
            for (CObject* o : *GetChildList())
                if (auto* load = static_cast<CGLElement*>(o)) DrawLoadWhereItStands(this, load, view, showAll, solid);
        }
        return;
    }
    glPushMatrix();
    if (!held) {
        ApplyWorkerArmChain(d, c, true);
        DrawCarriedWithTransform(GetChildList(), nullptr, view, showAll, solid);
    } else {
        // A held load that cannot be selected ignores the arm angles and sits at a fixed distance
        // in front, so it does not swing with the arms.
        if (held->CanBeSelected())
            ApplyWorkerArmChain(d, c, false);
        else
            glTranslatef(0.0f, 0.0f, 0.57f);
        DrawCarriedWithTransform(nullptr, held, view, showAll, solid);
    }
    glPopMatrix();
}

void CGLInstructionListMan::DrawFormFigure(DrawingView* view, int showAll, int solid, int drawLoads, int drawBody) {
    const int form = GetForm();
    const int reaching = IsReachingFork() ? 1 : 0;
    // Forms 3 and 101 get angle 0 while reaching and the live fork angle otherwise. Form 7 gets
    // the live angle in both cases and tells them apart by the reaching flag.
    const float reachAngle = reaching ? 0.0f : m_fForkAngle;
    switch (form) {
    case 1:
        DrawForklift(this, view, showAll, solid, drawLoads, drawBody, m_fForkReach, m_fForkLevel, m_fForkHeight);
        break;
    case 2:
        DrawReachForklift(this, view, showAll, solid, drawLoads, drawBody, m_fForkReach, m_fForkLevel,
                          m_fForkHeight);
        break;
    case 3:
        DrawRackForklift(this, view, showAll, solid, drawLoads, drawBody, m_fForkReach, m_fForkLevel, m_fForkHeight,
                         reachAngle, m_fForkSideOffset, reaching);
        break;
    case 4:
        DrawPickingForklift(this, view, showAll, solid, drawLoads, drawBody, m_fForkReach, m_fForkLevel,
                            m_fForkHeight);
        break;
    // Forms 5 and 6 are drawn with constant dimensions; the moving fork fields do not affect them.
    case 5:
        DrawManualForklift(this, view, showAll, solid, drawLoads, drawBody, 1.2f, 0.7f, 0.6f);
        break;
    case 6:
        DrawPalletTruck(this, view, showAll, solid, drawLoads, drawBody, 1.2f, 0.6f);
        break;
    case 7:
        DrawThreeWayForklift(this, view, showAll, solid, drawLoads, drawBody, m_fForkReach, m_fForkLevel,
                             m_fForkHeight, m_fForkAngle, m_fForkSideOffset, reaching);
        break;
    case 8:
        DrawUnmannedForklift(this, view, showAll, solid, drawLoads, drawBody, m_fForkReach, m_fForkLevel,
                             m_fForkHeight);
        break;
    case 9:
        DrawAGVModel(this, view, showAll, solid, drawLoads, drawBody);
        break;
    case 100:
        DrawTexturedReachForklift(this, view, showAll, solid, drawLoads, drawBody, m_fForkReach, m_fForkLevel,
                                  m_pFormBitmap1.get());
        break;
    case 101:
        DrawTexturedRackForklift(this, view, showAll, solid, drawLoads, drawBody, m_fForkReach, m_fForkLevel,
                                 reachAngle, m_fForkSideOffset, reaching, m_pFormBitmap1.get(), m_pFormBitmap2.get());
        break;
    case 102:
        DrawTexturedPickingForkliftFront(this, view, showAll, solid, drawLoads, drawBody, m_fForkReach,
                                         m_fForkLevel, m_pFormBitmap1.get(), m_pFormBitmap2.get());
        break;
    case 103:
        DrawTexturedPickingForkliftRear(this, view, showAll, solid, drawLoads, drawBody, m_fForkReach,
                                        m_fForkLevel, m_pFormBitmap1.get(), m_pFormBitmap2.get());
        break;
    case 104:
        DrawTexturedForklift(this, view, showAll, solid, drawLoads, drawBody, m_fForkReach, m_fForkLevel,
                             m_pFormBitmap1.get(), m_pFormBitmap2.get());
        break;
    // Form 0 and any unlisted number end here. The move along z comes before the figure, so body
    // and loads shift together by m_fForkReach.
    default:
        glPushMatrix();
        glTranslatef(0.0f, 0.0f, m_fForkReach);
        DrawWalkingFigure(view, showAll, solid, drawLoads, drawBody);
        glPopMatrix();
        break;
    }
}

void CGLInstructionListMan::Draw(DrawingView* view, int showAll, int solid) {
    if (GetFlags() & 0x200) solid = 1;
    // Editing changes the highlight for this one drawing only. The saved value goes back at the
    // end, so an EDIT_LOCATION instruction leaves no lasting mark on the worker.
    const int savedHighlight = m_nHighlight;
    bool editing = false;
    // Only the head of the list counts; an EDIT_LOCATION further down has no effect until it
    // becomes the first instruction.
    if (!m_listInstructions.IsEmpty())
        if (auto* head = static_cast<CMessage*>(m_listInstructions.GetHead()))
            editing = head->GetCommand() == "EDIT_LOCATION";
    if (editing) m_nHighlight = 4;

    int drawChildren = 1;
    // Leaves a matrix pushed, which the glPopMatrix at the end takes off again even when neither
    // body nor loads are drawn. An early return in between would unbalance the stack.
    const int drawBody = PushPlacementAndDrawPrologue(this, view, showAll, solid, &drawChildren);
    if (drawChildren || drawBody) {
        // Captured before glScalef, so the stored matrix does not contain the worker's scale set
        // below. The view may be null, in which case nothing is captured.
        if ((IsSelected() || editing) && view) m_localMatrix.Capture(view->GetCameraMatrices());
        const bool model = m_bDraw3DS && m_p3DSGraphic;
        // GL's y axis points up, so ScaleZ goes second. A 3DS model is drawn without this scale.
        if (!model) glScalef(GetScaleX(), GetScaleZ(), GetScaleY());
        // The element number becomes the GL selection name, which ties a hit on the figure to this
        // worker. Outside selection mode GL ignores the call.
        glLoadName(GLuint(GetElementNumber()));
        SetGLColor(0.5f, 0.8f, 0.5f);
        ApplySelectionColor();
        if (AreAxesVisible() && !IsGrouped()) DrawElementAxes(this, view, solid);
        if (model) {
            if (drawBody) m_p3DSGraphic->Draw(view, showAll, solid);
            if (drawChildren) DrawCarriedWithTransform(GetChildList(), GetLoad(), view, showAll, solid);
        } else {
            DrawFormFigure(view, showAll, solid, drawChildren, drawBody);
        }
    }
    glPopMatrix();
    m_nHighlight = savedHighlight;
}
