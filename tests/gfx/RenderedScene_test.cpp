// Each primitive rendered in a lit-free perspective scene: its colour at the projected centre of
// its extent, the background just outside that extent.
#include <GL/glu.h>

#include "GlDrawTest.h"
#include "gfx/BoxPrimitives.h"
#include "gfx/FillLevelShapes.h"
#include "gfx/RoundPrimitives.h"
#include "gfx/SmallShapes.h"

namespace {

class RenderedSceneTest : public GlDrawTest {};

struct SceneCase {
    const char* name;
    std::function<void()> draw;
    Vec3 centre;    // a point inside the shape's silhouette
    double radius;  // the shape lies within this distance of the centre
};

// The shapes share one camera, set before the loop and not again, so a draw that left the
// modelview matrix moved would shift the cases after it.
TEST_F(RenderedSceneTest, PrimitivesShowTheirColourInsideAndBackgroundOutside) {
    const double rollerColour[3] = {0, 1, 0};
    const SceneCase cases[] = {
        {"box", [] { DrawBox(1, 1, 1, 1); }, {0, 0, 0}, 0.9},
        {"floor box", [] { DrawFloorBox(1, 1, 1, 1); }, {0, 0.5, 0}, 0.9},
        {"corner box", [] { DrawCornerBox(1, 1, 1, 1); }, {0.5, 0.5, 0.5}, 0.9},
        {"twin boxes", [] { DrawTwinBoxes(0.5, 0.5, 0.5, 0, 0, 0, 1); }, {0, 0, 0}, 0.45},
        {"shifted boxes", [] { DrawBoxShifted(0.6, 0.6, 0.6, 0, 0, 0, 1); }, {0, 0.3, 0}, 0.55},
        {"four posts", [] { DrawFourPosts(0.6, 0.6, 0.6, 0.6, 0.6, 1); }, {0, 0.3, 0}, 0.55},
        {"wedge", [] { DrawWedge(1, 1, 1, 1); }, {0.25, 0.5, 0.25}, 1.3},
        {"mirrored wedge", [] { DrawWedgeMirrored(1, 1, 1, 1); }, {-0.25, 0.5, 0.25}, 1.3},
        {"octagon prism", [] { DrawOctagonPrism(1, 1, 1); }, {0, 0.5, 0}, 0.9},
        {"cone", [] { DrawCone(0.5, 1, 24, 1); }, {0, 0.3, 0}, 1.0},
        {"cylinder", [] { DrawCylinder(0.5, 1, 24, 1); }, {0, 0.5, 0}, 0.9},
        {"rollers", [rollerColour] {
             // Overrides the red set before the draw, which is why the expected channels swap for
             // this case.
             glColor3dv(rollerColour);
             DrawRollers(0.0, 1.0, 12, 1);
         }, {0, 0, 0}, 0.6},
        {"hexahedron", [] {
             const double c[24] = {0, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1, 1, 0, 1, 1, 1, 0, 1, 1};
             DrawHexahedron(c, 1);
         }, {0.5, 0.5, 0.5}, 0.9},
        {"faceted sphere", [] { DrawFacetedSphere(0.5, 12, 6, 1); }, {0, 0, 0}, 0.6},
        {"arc band", [] { DrawArcBand(0.3, 0.4, 1.0, 0, 90, 9, 1); }, {0.566, 0.15, 0.566}, 1.2},
    };
    // gluPerspective and gluLookAt multiply onto the current matrices, so this relies on the state
    // that SetUp leaves. The eye is about 6.9 from the point it looks at, well inside the depth
    // range of 0.5 to 50.
    glMatrixMode(GL_PROJECTION);
    gluPerspective(30, 1, 0.5, 50);
    glMatrixMode(GL_MODELVIEW);
    gluLookAt(3, 4, 5, 0, 0.3, 0, 0, 1, 0);
    // With culling on, a face turned away from the camera is not drawn, so a near face wound the
    // wrong way would vanish here.
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without both clears the previous shape's colours and depths would remain, and could pass
        // for the next shape or hide it.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glColor3d(1, 0, 0);
        c.draw();
        auto centre = m_gl->Project(c.centre[0], c.centre[1], c.centre[2]);
        auto inside = m_gl->ReadPixel(int(centre[0]), int(centre[1]));
        bool roller = std::string(c.name) == "rollers";
        EXPECT_EQ(inside[0], roller ? 0 : 255);
        EXPECT_EQ(inside[1], roller ? 255 : 0);
        // A point beyond the shape's radius, projected, shows the background.
        for (const Vec3 dir : {Vec3{1, 0, 0}, Vec3{-1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, -1, 0}}) {
            // The offsets run along world axes, which the slanted view shortens: up keeps about
            // 0.84 of its length, so 1.6 radii still show as roughly 1.35, outside the shape.
            auto out = m_gl->Project(c.centre[0] + dir[0] * c.radius * 1.6, c.centre[1] + dir[1] * c.radius * 1.6,
                                     c.centre[2]);
            auto px = m_gl->ReadPixel(int(out[0]), int(out[1]));
            // The OR is zero only when all three channels are, that is, on black.
            EXPECT_EQ(px[0] | px[1] | px[2], 0) << "direction " << dir[0] << "," << dir[1];
        }
    }
}

}  // namespace
