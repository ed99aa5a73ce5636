/*
 * Draws racks as OpenGL boxes by walking the modelview matrix from post to post and level to
 * level. The shelving walks along +z from a corner, while the two crane functions share one post
 * routine and walk along -z from the middle of the width. Posts are spaced by the bay widths but
 * beams and boards span the element's length, so callers must keep the two in step.
 */
#include "core/RackDrawing.h"

#include <GL/gl.h>

#include <cmath>

#include "core/GLElement.h"
#include "gfx/BoxPrimitives.h"

namespace {

// Degrees per radian as the racks have always turned their braces (pi taken as 3.14).
constexpr double kBraceDegreesPerRadian = 57.324840764331206;

void SetColour1(CGLElement* e) {
    e->SetGLColor(e->GetColor1Red(), e->GetColor1Green(), e->GetColor1Blue());
    e->ApplySelectionColor();
}

void SetColour2(CGLElement* e) {
    e->SetGLColor(e->GetColor2Red(), e->GetColor2Green(), e->GetColor2Blue());
    e->ApplySelectionColor();
}

// Post pairs at x = -width / 2 and +width / 2 at every post position, stepping along -z.
void DrawCranePosts(float P, float width, float height, const CFloatArray& bays, int solid) {
    const int bayCount = bays.GetSize();
    glPushMatrix();
    // One pass more than there are bays, and the last takes no step because bays[bayCount] does
    // not exist. Bays of 2 and 3 put post pairs at z 0, -2 and -5.
    for (int j = 0; j <= bayCount; ++j) {
        DrawBoxShifted(P, height, P, width, 0.0, 0.0, solid);
        if (j < bayCount) glTranslatef(0.0f, 0.0f, -bays[j]);
    }
    glPopMatrix();
}

}  // namespace

void DrawRackShelving(CGLElement* rack, DrawingView* /*view*/, int /*showAll*/, int solid, float postSize,
                      const CFloatArray& bayWidths, const CFloatArray& levelHeights) {
    const float P = postSize;
    const float width = rack->GetWidth(), height = rack->GetHeight(), length = rack->GetLength();
    const int bayCount = bayWidths.GetSize();
    glPushMatrix();
    // Starts at the middle of the first front post, so its outer faces lie on x = 0 and z = 0.
    glTranslatef(P / 2, height / 2, P / 2);
    for (int j = 0; j <= bayCount; ++j) {
        SetColour1(rack);
        DrawBox(P, height, P, solid);
        glTranslatef(width - P, 0.0f, 0.0f);
        SetColour2(rack);
        // The back post stands 0.01 proud in every direction.
        DrawBox(P + 0.01f, height + 0.01f, P + 0.01f, solid);
        // Undoes the shift to the back post and advances one bay. The last pass stays at the back,
        // and glPopMatrix drops that offset.
        if (j < bayCount) glTranslatef(P - width, 0.0f, bayWidths[j]);
    }
    glPopMatrix();

    double corners[24];
    switch (rack->GetForm()) {
    case 0:  // shelf boards
        BuildBoxVertices(corners, width, P, length);
        glPushMatrix();
        SetColour1(rack);
        glTranslatef(width / 2, 0.0f, length / 2);
        for (float level : levelHeights) {
            glPushMatrix();
            // Half a thickness below the level brings the board's top up to it: level 2 with P 0.1
            // centres the board at 1.95.
            glTranslatef(0.0f, level - P / 2, 0.0f);
            DrawBoxFromVertices(corners, solid);
            glPopMatrix();
        }
        glPopMatrix();
        break;
    case 1:  // cross beams and side rails
        BuildBoxVertices(corners, width, P, P);
        glPushMatrix();
        glTranslatef(width / 2, 0.0f, P / 2);
        SetColour1(rack);
        for (float level : levelHeights) {
            glPushMatrix();
            glTranslatef(0.0f, level - P / 2, 0.0f);
            glPushMatrix();
            for (int j = 0; j <= bayCount; ++j) {
                DrawBoxFromVertices(corners, solid);
                if (j < bayCount) glTranslatef(0.0f, 0.0f, bayWidths[j]);
            }
            glPopMatrix();
            glTranslatef((P - width) / 2, 0.0f, (length - P) / 2);
            DrawTwinBoxes(P, P, length, width - P, 0.0, 0.0, solid);
            glPopMatrix();
        }
        glPopMatrix();
        break;
    default:
        break;
    }
}

int DrawCraneRackFrame(CGLElement* crane, DrawingView* /*view*/, int /*showAll*/, int solid, float postSize,
                       const CFloatArray& bayWidths, const CFloatArray& levelHeights) {
    const float P = postSize;
    const float width = crane->GetWidth(), height = crane->GetHeight(), length = crane->GetLength();
    DrawCranePosts(P, width, height, bayWidths, solid);
    for (float level : levelHeights) {
        glPushMatrix();
        glTranslatef(0.0f, level - P, -length / 2);
        DrawBoxShifted(P, P, length, width, 0.0, 0.0, solid);
        DrawBoxShifted(width, P, P, 0.0, 0.0, length, solid);
        glPopMatrix();
    }
    return levelHeights.GetSize();
}

int DrawCraneRackSupports(CGLElement* crane, int side, DrawingView* /*view*/, int /*showAll*/, int solid,
                          float postSize, const CFloatArray& bayWidths, const CFloatArray& levelHeights) {
    const float P = postSize;
    const float width = crane->GetWidth(), height = crane->GetHeight(), length = crane->GetLength();
    const int bayCount = bayWidths.GetSize(), levelCount = levelHeights.GetSize();
    DrawCranePosts(P, width, height, bayWidths, solid);
    for (int i = 0; i < levelCount; ++i) {
        const float level = levelHeights[i];
        // The supports of each cell; the step to the next cell is the previous cell's full width.
        glPushMatrix();
        glTranslatef(0.0f, level - P, 0.0f);
        float step = bayCount > 0 ? -bayWidths[0] / 2 : 0.0f;
        for (int j = 0;; ++j) {
            glTranslatef(0.0f, 0.0f, step);
            // Leaving after the move keeps bayWidths[j] within range; without bays the step is 0
            // and the loop ends at once.
            if (j == bayCount) break;
            const float bay = bayWidths[j];
            // Bars 0.7 of a bay apart lie 0.35 either side of the cell's middle, which leaves the
            // 0.15 passed on the next line at each end.
            DrawBoxShifted(P + width, P, P, 0.0, 0.0, 0.7f * bay, solid);
            DrawFourPosts(P + width, P, bay, P, 0.15f * bay, solid);
            step = -bay;
        }
        glPopMatrix();

        glPushMatrix();
        glTranslatef(side == 1 ? -width / 2 : width / 2, level - 2 * P, -length / 2);
        const float rail = 0.7f * P;
        DrawFloorBox(rail, rail, length, solid);
        glPopMatrix();

        // The top level has no level above to brace to, and levelHeights[i + 1] would run past the
        // end.
        if (i == levelCount - 1) break;
        glPushMatrix();
        const float d = levelHeights[i + 1] - level;
        // h is the middle of the gap between the two levels' undersides. Levels 1 and 3 with P 0.1
        // give d = 2 and h = 1.9; at width 2 the slope is 1, the turn about 45 degrees and the
        // brace 2.83 long.
        const float h = level - P + d / 2;
        float slope;
        if (side % 2 == 1) {
            glTranslatef(P / 2, h, 0.0f);
            slope = d / width;
        } else {
            glTranslatef(-P / 2, h, 0.0f);
            slope = -(d / width);
        }
        glRotated(std::atan2(double(slope), 1.0) * kBraceDegreesPerRadian, 0.0, 0.0, 1.0);
        DrawFloorBox(std::sqrt(double(width) * width + double(d) * d), P, P, solid);
        glPopMatrix();
    }
    return levelCount;
}
