// The worker's property sheet and its drawing.
#include <GL/gl.h>

#include "core/ElementDrawHelpers.h"
#include "core/WorkerFigure.h"
#include "custom/pradol/PradolMan.h"
#include "fw/ui/StringTable.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "propsheet/ElementSheet.h"

namespace {
// The rows come from the included .inc file, so a text for these sheets is added there and not
// here.
const StringTableEntry kSheetStrings[] = {
#include "custom/pradol/PradolManSheetStrings.inc"
};
// Being a static object, it registers the table during start-up, before a sheet can ask for a
// text. The row count comes from the array's size and follows the .inc file when rows are added.
const StringTableRegistrar kSheetStringsRegistrar(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));

enum : int { kNoUnit = 0, kLengthUnit = 1, kSpeedUnit = 2, kTimeUnit = 3 };
constexpr float kLightGrey = 0.8f;
}  // namespace

// Enters the fields and hands the builder back with the window not yet created, so that the caller
// can add its own fields first. The fields are bound by address: the sheet works on the worker's
// own members, which must stay alive as long as it is open. Null means that BeginElementSheet gave
// no builder.
CParameterSheetBuilder* CPradolMan::OpenWorkerSheet(const char* page) {
    CParameterSheetBuilder* builder = BeginElementSheet(this, "Picking Man Parameters", page);
    if (!builder) return nullptr;
    CParameterSheetBuilder& b = *builder;
    b.SetDataFile(&m_strDataFileName);
    b.SetSpeed1(11546, "IDS_WALK_SPEED", &m_fSpeed, kSpeedUnit);
    b.SetDimension1(11539, "IDS_SCALE", &m_fUniformScale, kNoUnit, 0);
    b.SetDimension2(11547, "IDS_PATH_LENGTH", &m_fLength, kLengthUnit, 0);
    b.SetColor1(11540, "IDS_MAIN_COLOR");
    b.SetColor2(11541, "IDS_2ND_COLOR");
    b.SetColor3(11551, "IDS_3RD_COLOR");
    b.SetForm1(&m_nForm);
    // The order of the two items matters: Draw takes form 1, the second one, as the forklift and
    // anything else as a person.
    b.AddForm1Item1(11455, "IDS_SIMPLE");
    b.AddForm1Item2(11553, "IDS_FORKLIFT");
    b.SetFormCheck2(11465, "IDS_VISIBLE", &m_bVisible);
    b.SetParameterFloat(5, 11592, "IDS_PICKTIME", &m_fPickTime, kTimeUnit);
    b.SetParameterFloat(6, 11593, "IDS_DELIVERTIME", &m_fDeliverTime, kTimeUnit);
    return &b;
}

// Adds the forklift and location fields to the common ones. The result is 1 whether or not a sheet
// was opened, so it tells the caller nothing about that.
int CPradolMan::EditProperties() {
    CParameterSheetBuilder* builder = OpenWorkerSheet("Picking Man");
    if (!builder) return 1;
    CParameterSheetBuilder& b = *builder;
    b.SetDimension3(11698, "IDS_FORK_HEIGHT", &m_fForkHeight, kLengthUnit, 0);
    b.AddForm1Item3(12241, "IDS_TAKE_KAGO");
    b.SetParameterFloat(7, 11701, "IDS_FORK_SPEED", &m_fForkSpeed, kSpeedUnit);
    b.SetParameterFloat(8, 11700, "IDS_PALLET_MOVE_SPEED ", &m_fForkTransferSpeed, kSpeedUnit);
    b.SetParameter1(12223, "IDS_FLOORID", &m_nFloorId);
    b.SetParameter2(12224, "IDS_AREAID", &m_nAreaId);
    b.SetParameter3(12225, "IDS_LEVELID", &m_nLevelId);
    b.SetParameter4(12242, "IDS_ENTRY_ID2", &m_nEntryId);
    b.SetCheckParameter1(12243, "IDS_ONE_CASE_PICKTIME", &m_bCasePickTime, &m_fCasePickTime, kTimeUnit);
    // Comes last, when the fields are entered. The window is modeless, so the call does not wait
    // for the user to close it.
    m_pPropertySheet->CreateModeless(nullptr);
    return 1;
}

void CPradolMan::DrawCarriedLoads(DrawingView* view, int showAll, int solid) {
    CObList* loads = GetChildList();
    // GetNext moves pos on before the load is drawn.
    for (POSITION pos = loads->GetHeadPosition(); pos;)
        static_cast<CGLElement*>(loads->GetNext(pos))->Draw(view, showAll, solid);
}

// The prologue pushes the matrix even when it reports that no body is to be drawn, so the closing
// glPopMatrix stands outside the test and runs on both paths.
void CPradolMan::Draw(DrawingView* view, int showAll, int solid) {
    const int drawBody = PushPlacementAndDrawPrologue(this, view, showAll, solid);
    if (drawBody) {
        glLoadName(GLuint(GetElementNumber()));
        const float scale = GetUniformScale();
        glScalef(scale, scale, scale);
        // Comes after the scaling, so the reach is in the worker's own units, and it shifts body,
        // fork and loads together.
        glTranslatef(0.0f, 0.0f, m_fForkReach);
        CGLElement* held = GetLoad();
        if (GetForm() == 1) {
            // Forklift: tines and wheels, carriage at the lift height, body, mast and driver.
            SetGLColor(kLightGrey, kLightGrey, kLightGrey);
            for (float side : {-0.25f, 0.25f}) {
                glPushMatrix();
                glTranslatef(side, m_fForkLift, 0.9f);
                DrawFloorBox(0.1f, 0.05f, 1.0f, solid);
                glPopMatrix();
                for (float z : {-0.5f, 0.5f}) {
                    glPushMatrix();
                    // Doubling the side puts the wheels at -0.5 and 0.5, outside the tines at
                    // -0.25 and 0.25.
                    glTranslatef(side * 2.0f, 0.0f, z);
                    DrawFloorBox(0.15f, 0.3f, 0.3f, solid);
                    glPopMatrix();
                }
            }
            SetGLColor(GetColor2Red(), GetColor2Green(), GetColor2Blue());
            glPushMatrix();
            glTranslatef(0.0f, m_fForkLift, 0.4f);
            DrawFloorBox(0.8f, 0.5f, 0.05f, solid);
            glPopMatrix();
            SetGLColor(GetColor3Red(), GetColor3Green(), GetColor3Blue());
            glPushMatrix();
            glTranslatef(0.0f, 0.15f, -0.3f);
            DrawFloorBox(1.0f, 0.8f, 1.2f, solid);
            glPopMatrix();
            for (float height : {1.0f, m_fForkHeight}) {
                glPushMatrix();
                glTranslatef(0.0f, height, 0.35f);
                DrawFloorBox(0.8f, 0.05f, 0.05f, solid);
                glPopMatrix();
            }
            for (float side : {-0.4f, 0.4f}) {
                glPushMatrix();
                glTranslatef(side, 0.0f, 0.35f);
                DrawFloorBox(0.05f, m_fForkHeight, 0.05f, solid);
                glPopMatrix();
            }
            DrawHumanFigure(this, view, showAll, solid, 90.0f, 0.0f, 0, kRaiseMinusXArm | kRaisePlusXArm);
            // The carried loads and the held load stand on the fork.
            glPushMatrix();
            // Undoes the worker's scale so that loads keep their real size. The offsets that
            // follow are therefore multiplied by scale: with scale 2 and lift 1, 1.05 * 2 / 2 is
            // 1.05 worker units, just above the tines.
            glScalef(1.0f / scale, 1.0f / scale, 1.0f / scale);
            glTranslatef(0.0f, (m_fForkLift + 0.05f) * scale, 1.3f * scale);
            if (held) held->Draw(view, showAll, solid);
            DrawCarriedLoads(view, showAll, solid);
            glPopMatrix();
        } else {
            // The second worker's whole body takes the arm pose.
            if (IsSecondWorker())
                DrawHumanFigure(this, view, showAll, solid, m_fArmAngle1, m_fArmAngle2, 0, 0);
            else
                DrawHumanFigure(this, view, showAll, solid, held ? 90.0f : m_fArmAngle1, held ? 0.0f : m_fArmAngle2,
                                0, kRaiseMinusXArm);
            if (!held) {
                // The carried loads are in the working arm's hand, kept level.
                glPushMatrix();
                // Follows the arm from the shoulder at height 1.5 through two links of 0.28 and
                // 0.27, turning at each joint. With angles 90 and 0 the hand is 0.55 in front of
                // the shoulder.
                glTranslatef(0.28f, 1.5f, 0.0f);
                glRotatef(m_fArmAngle1, 1.0f, 0.0f, 0.0f);
                glTranslatef(0.0f, 0.28f, 0.0f);
                glRotatef(m_fArmAngle2, 1.0f, 0.0f, 0.0f);
                glTranslatef(0.0f, 0.27f, 0.0f);
                // Turns back by the sum of both joint angles, which leaves the load upright
                // however the arm is bent.
                glRotatef(-(m_fArmAngle1 + m_fArmAngle2), 1.0f, 0.0f, 0.0f);
                glScalef(1.0f / scale, 1.0f / scale, 1.0f / scale);
                DrawCarriedLoads(view, showAll, solid);
                glPopMatrix();
            } else {
                // The cart stands in front of the person.
                glPushMatrix();
                glTranslatef(0.0f, 0.0f, 0.5f);
                glRotatef(-90.0f, 0.0f, 1.0f, 0.0f);
                // Scaling back after the shift keeps the 0.5 in worker units while the cart itself
                // is drawn at its real size.
                glScalef(1.0f / scale, 1.0f / scale, 1.0f / scale);
                held->Draw(view, showAll, solid);
                glPopMatrix();
            }
        }
    }
    glPopMatrix();
}
