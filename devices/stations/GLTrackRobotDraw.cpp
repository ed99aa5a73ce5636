// The track robot's drawing: the carriage, the turret with its column and motor, the lower and upper
// arm turned by the shoulder and elbow angles with the counter-arm and its strut, the wrist and hand
// plate, and the held load under the hand.
#include <GL/gl.h>

#include "core/ElementDrawHelpers.h"
#include "devices/stations/GLTrackRobot.h"
#include "gfx/BoxPrimitives.h"
#include "gfx/RoundPrimitives.h"

void CGLTrackRobot::Draw(DrawingView* view, int forced, int solid) {
    int drawChildren = 1;
    const int drawBody = PushPlacementAndDrawPrologue(this, view, forced, solid, &drawChildren);
    if (drawBody || drawChildren) {
        glLoadName(GLuint(m_nNumber));
        const float scale = GetScale();
        glScalef(scale, scale, scale);
        const auto colour = [this](float r, float g, float b) {
            SetGLColor(r, g, b);
            ApplySelectionColor();
        };

        colour(m_fColor3R, m_fColor3G, m_fColor3B);
        if (drawBody) DrawFloorBox(0.8, 0.25, 0.8, solid);  // the carriage
        glTranslatef(0.0f, 0.25f, 0.0f);
        colour(m_fColor1R, m_fColor1G, m_fColor1B);
        if (drawBody) DrawOctagonPrism(0.8, 0.35, solid);  // the turret
        glTranslatef(0.1f, 0.35f, 0.0f);
        colour(m_fColor2R, m_fColor2G, m_fColor2B);
        if (drawBody) DrawOctagonPrism(0.6, 0.7, solid);  // the column
        if (drawBody) {
            // The motor, laid along z.
            colour(m_fColor3R, m_fColor3G, m_fColor3B);
            glPushMatrix();
            glTranslatef(0.0f, 0.45f, -0.4f);
            glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
            DrawOctagonPrism(0.35, 0.8, solid);
            glPopMatrix();
        }

        colour(m_fColor2R, m_fColor2G, m_fColor2B);
        glTranslatef(0.0f, 0.6f, 0.0f);
        glRotatef(-m_fShoulderAngle, 0.0f, 0.0f, 1.0f);
        if (drawBody) DrawFloorBox(0.25, 1.3, 0.15, solid);  // the lower arm
        glTranslatef(0.0f, 1.1f, 0.0f);
        glRotatef(-m_fElbowAngle, 0.0f, 0.0f, 1.0f);
        if (drawBody) {
            DrawFloorBox(0.15, 1.3, 0.12, solid);  // the upper arm
            // The counter-arm behind the elbow and the strut from its end.
            glPushMatrix();
            glRotatef(180.0f, 0.0f, 0.0f, 1.0f);
            DrawFloorBox(0.15, 0.5, 0.12, solid);
            glTranslatef(0.0f, 0.5f, 0.0f);
            glRotatef(m_fShoulderAngle / 2.0f + m_fElbowAngle + 5.0f, 0.0f, 0.0f, 1.0f);
            DrawFloorBox(0.05, 1.3, 0.05, solid);
            glPopMatrix();
        }

        // The wrist keeps the hand level whatever the arm's angles.
        glTranslatef(0.0f, 1.2f, 0.0f);
        glRotatef(m_fShoulderAngle + m_fElbowAngle + 180.0f, 0.0f, 0.0f, 1.0f);
        if (drawBody) DrawFloorBox(0.12, 0.3, 0.12, solid);
        glTranslatef(0.0f, 0.3f, 0.0f);
        if (drawBody) DrawFloorBox(0.2, 0.04, 0.2, solid);
        glTranslatef(0.0f, 0.05f, 0.0f);

        if (m_pLoad && drawChildren) {
            glRotatef(180.0f, 0.0f, 0.0f, 1.0f);
            glTranslatef(m_fBoxXPosn, m_fBoxYPosn, m_fBoxZPosn);
            if (scale != 0.0f) glScalef(1.0f / scale, 1.0f / scale, 1.0f / scale);
            m_pLoad->Draw(view, forced, solid);
        }
    }
    glPopMatrix();
}
