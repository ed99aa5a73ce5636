/*
 * Draws trucks, carriers and a car with immediate-mode OpenGL, out of boxes, prisms and driver
 * figures. In the truck and AGV functions x runs across, y up and z forward, while the car and the
 * LGV have their length along x. Apart from the car, a function packs its arguments into a Model,
 * whose helpers place the parts. Colour and matrix are GL state, so the order of calls decides how
 * a part looks and where it lands. Where body and loads are switched separately, both are placed
 * from the same lift and travel, so either can be drawn alone.
 */
#include "core/VehicleModels.h"

#include <GL/gl.h>

#include "core/ElementDrawHelpers.h"
#include "core/GLElement.h"
#include "core/ModelColours.h"
#include "core/WorkerFigure.h"
#include "gfx/BoxPrimitives.h"
#include "gfx/Dib.h"
#include "gfx/RoundPrimitives.h"
#include "gfx/SmallShapes.h"

namespace {

// The height of the fork tines' top above the chassis foot of the stand-on trucks.
constexpr double kForkTop = 0.11666666666666667 + 0.05;

// Borrows its two pointers for the length of one draw call and owns nothing. It is filled by
// position, as in Model{e, view, showAll, solid}, so the order of the fields must stay.
struct Model {
    CGLElement* e;
    DrawingView* view;
    int showAll, solid;

    // A box between two corners of the model frame.
    void Block(double x0, double y0, double z0, double x1, double y1, double z1) const {
        // The first corner must be the lower one on each axis, since the sizes are plain
        // differences: x from -0.6 to 0.6 gives a width of 1.2, swapped corners a negative one.
        glPushMatrix();
        glTranslated(x0, y0, z0);
        DrawCornerBox(x1 - x0, y1 - y0, z1 - z0, solid);
        glPopMatrix();
    }
    // The same box and its mirror image in x.
    void MirroredBlocks(double x0, double y0, double z0, double x1, double y1, double z1) const {
        Block(x0, y0, z0, x1, y1, z1);
        // Negating swaps the ends, so -x1 comes first to keep the lower corner first: 0.48 to 0.6
        // becomes -0.6 to -0.48.
        Block(-x1, y0, z0, -x0, y1, z1);
    }
    // A pair of wheels rolling about x, centred at height y and depth z, their outer faces at
    // +-outerX.
    void Wheels(double outerX, double y, double z, double diameter, double width) const {
        for (double side : {-1.0, 1.0}) {
            glPushMatrix();
            // Both prisms grow toward +x, so the right one starts a width inside its outer face
            // and the left one at its outer face. With outerX 0.6 and width 0.1 they cover 0.5 to
            // 0.6 and -0.6 to -0.5.
            glTranslated(side > 0 ? outerX - width : -outerX, y, z);
            glRotatef(-90.0f, 0.0f, 0.0f, 1.0f);  // the prism's y axis along +x
            DrawOctagonPrism(diameter * 0.92, width, solid);
            glPopMatrix();
        }
    }
    void Colour(float r, float g, float b) const { SetModelColour(e, r, g, b); }
    void Driver(double x, double y, double z, bool facingMast = false) const {
        glPushMatrix();
        glTranslated(x, y, z);
        // Coming after the translation, the half turn spins the figure on its own spot instead of
        // swinging it round the truck's origin.
        if (facingMast) glRotatef(180.0f, 0.0f, 1.0f, 0.0f);
        DrawDriverFigure(e, view, showAll, solid);
        glPopMatrix();
    }
    void SeatedDriver(double x, double y, double z) const {
        glPushMatrix();
        glTranslated(x, y, z);
        DrawSeatedDriverFigure(e, view, showAll, solid);
        glPopMatrix();
    }
    // The driver of the textured models wears a light blue shirt and cap whatever the element's
    // colours.
    void LightBlueDriver(double x, double y, double z, bool facingMast = false) const {
        // The shirt colour is a property of the element, so the old values are read first and put
        // back after drawing; otherwise the element would stay light blue and its later colour 1
        // parts with it.
        const float r = e->GetColor1Red(), g = e->GetColor1Green(), b = e->GetColor1Blue();
        e->SetColor1(0.5f, 0.9f, 1.0f);
        Driver(x, y, z, facingMast);
        e->SetColor1(r, g, b);
    }
    // The carried loads at an anchor of the model frame, extending forward (+z).
    void Loads(double x, double y, double z, bool inPlace = false) const {
        glPushMatrix();
        glTranslated(x, y, z);
        // The quarter turn takes the loads' own +x to the truck's +z, and their +z to the truck's
        // -x.
        glRotatef(-90.0f, 0.0f, 1.0f, 0.0f);
        if (inPlace) DrawCarriedLoadsInPlace(e, view, showAll, solid);
        else DrawCarriedLoads(e, view, showAll, solid);
        glPopMatrix();
    }
    // Two fork tines of colour 2, 0.12 wide, outer edges at +-0.48, tops at yTop.
    void Forks(double yTop, double z0, double z1) const {
        // Colour 2 stays current after this call, so parts drawn next without a colour of their
        // own take it too, such as the fork uprights in DrawForklift.
        SetModelColour2(e);
        MirroredBlocks(0.36, yTop - 0.05, z0, 0.48, yTop, z1);
    }
    // A decal: the bitmap uploaded, then one textured quadrilateral of w by h in the x-y plane
    // from the origin, facing +z.
    void Decal(const CDib* bitmap, double w, double h) const {
        UploadDecalTexture(bitmap);
        // Texturing is on for this one quadrilateral only; left enabled, it would also affect the
        // plain coloured parts that follow.
        glEnable(GL_TEXTURE_2D);
        glBegin(GL_POLYGON);
        // GL takes the first pixel row in memory as t = 0, so that row lands on the decal's bottom
        // edge and the last one on its top edge.
        glTexCoord2d(0, 0);
        glVertex3d(0, 0, 0);
        glTexCoord2d(1, 0);
        glVertex3d(w, 0, 0);
        glTexCoord2d(1, 1);
        glVertex3d(w, h, 0);
        glTexCoord2d(0, 1);
        glVertex3d(0, h, 0);
        glEnd();
        glDisable(GL_TEXTURE_2D);
    }
    void DecalAt(const CDib* bitmap, double w, double h, double x, double y, double z, float turnY) const {
        glPushMatrix();
        glTranslated(x, y, z);
        // The turn also sets which way the width runs from the start point: toward +x at 0
        // degrees, -z at 90, -x at 180 and +z at -90. A rear decal centred on the truck therefore
        // starts at plus half its width, for example x 0.28 for a width of 0.56.
        glRotatef(turnY, 0.0f, 1.0f, 0.0f);
        Decal(bitmap, w, h);
        glPopMatrix();
    }
    // The decal on both sides of the body, facing out at +-outerX; each side's z is where the
    // decal starts as seen from that side.
    void SideDecals(const CDib* bitmap, double w, double h, double outerX, double y, double zRight,
                    double zLeft) const {
        // The right decal runs from zRight toward -z and the left one from zLeft toward +z, so
        // both cover the same stretch when zLeft is zRight - w: width 0.15 with -1.3 and -1.45
        // covers -1.45 to -1.3 on either side.
        DecalAt(bitmap, w, h, outerX, y, zRight, 90.0f);
        DecalAt(bitmap, w, h, -outerX, y, zLeft, -90.0f);
    }
    // A truck moved along its travel: its body (when drawn), then the carried loads at their
    // anchor on the forks.
    template <class Body>
    void Travelling(double travel, int drawBody, int drawLoads, double loadsY, double loadsZ, Body body) const {
        glPushMatrix();
        // Body and loads share this shift, so the loads follow the truck even when the body is not
        // drawn. The lift is not applied here: callers add it to loadsY and to the lifted parts in
        // their body function, and the two must agree for the loads to rest on the forks.
        glTranslated(0.0, 0.0, travel);
        if (drawBody) body();
        if (drawLoads) Loads(0.0, loadsY, loadsZ);
        glPopMatrix();
    }
};

}  // namespace

// Loads the bitmap as the image of the texture that is currently bound. It answers false for a
// null or empty bitmap, missing pixels or an unsupported depth, and then the texture keeps its
// earlier image.
bool UploadDecalTexture(const CDib* bitmap) {
    if (!bitmap || bitmap->IsEmpty() || !bitmap->m_pBits) return false;
    GLenum format;
    switch (bitmap->GetBitCount()) {
    case 8:
        // Index pixels are turned into colours through GL's current pixel maps, which are not set
        // here and so must be in place before the call.
        format = GL_COLOR_INDEX;
        break;
    case 32:
        // Direct colours must not go through the pixel maps. The setting is not restored and stays
        // off for later pixel transfers.
        glPixelTransferi(GL_MAP_COLOR, GL_FALSE);
        format = GL_RGBA;
        break;
    default:  // 24 bits and other depths are not uploaded
        return false;
    }
    // The internal format 3 keeps red, green and blue only, so alpha has no effect. GL copies the
    // pixels during the call and does not refer to the bitmap afterwards.
    glTexImage2D(GL_TEXTURE_2D, 0, 3, bitmap->GetWidth(), bitmap->GetHeight(), 0, format, GL_UNSIGNED_BYTE,
                 bitmap->m_pBits);
    return true;
}

// The chassis, mast and driver ignore the lift; only the forks, their uprights and the loads rise
// with it. travel moves the whole truck.
void DrawForklift(CGLElement* e, DrawingView* view, int showAll, int solid, int drawLoads, int drawBody,
                  float travel, float lift, float mastHeight) {
    const Model m{e, view, showAll, solid};
    const double chassis = 0.05, top = 0.05 + 0.0667;
    m.Travelling(travel, drawBody, drawLoads, lift + kForkTop, 0.3, [&] {
        m.Colour(0.8f, 0.8f, 0.8f);
        m.MirroredBlocks(0.48, chassis, -1.0, 0.6, top, 0.333);
        m.Colour(0.5f, 0.5f, 0.5f);
        m.Wheels(0.6, 0.05, 0.2, 0.1, 0.0923);
        // top + 0.05 equals kForkTop, the height used for the loads above: at lift 1 both the
        // tines' tops and the loads' anchor are at about 1.167. Changing one without the other
        // leaves the loads floating or sunk.
        m.Forks(top + lift + 0.05, 0.2, 1.0);
        m.MirroredBlocks(0.36, top + lift, 0.2, 0.48, top + lift + 0.4, 0.25);
        SetModelColour3(e);
        m.Block(-0.6, top, -1.2, 0.6, top + 0.667, -0.533);
        m.Colour(0.8f, 0.8f, 0.8f);
        // The uprights start on the chassis top, so mastHeight is measured from there; the lower
        // crossbar stays 1.0 above it and the upper one moves with mastHeight.
        m.MirroredBlocks(0.48, top, 0.067, 0.6, top + mastHeight, 0.167);
        m.Block(-0.6, top + 1.0, 0.087, 0.6, top + 1.08, 0.167);
        m.Block(-0.6, top + mastHeight, 0.067, 0.6, top + mastHeight + 0.1, 0.167);
        m.Block(-0.48, chassis, -0.533, 0.48, top, -0.033);
        m.Driver(0.0, 0.283, -0.267);
    });
}

namespace {

// The rear compartment, straddle legs and wheels of the reach-type trucks, in colour 3.
void DrawReachBody(const Model& m) {
    SetModelColour3(m.e);
    m.Block(-0.6, 0.0, -1.25, 0.6, 0.2, -0.6);
    m.MirroredBlocks(0.54, 0.2, -1.25, 0.6, 1.125, -0.6);
    m.MirroredBlocks(0.45, 0.0, -1.15, 0.6, 0.15, 0.31);
    // This grey is still current on return. DrawRackForklift and DrawThreeWayForklift draw their
    // mast with it, whereas DrawReachForklift sets colour 2 first.
    m.Colour(0.5f, 0.5f, 0.5f);
    m.Wheels(0.44, 0.07, 0.15, 0.14, 0.1);
    m.Wheels(0.6, 0.07, -1.0, 0.14, 0.1);
}

// The mast uprights and the overhead guard reaching back over the driver.
void DrawReachMast(const Model& m, double z, double height) {
    // Only the uprights use z and height. The guard and its posts have fixed places over the
    // driver, so a moving mast does not drag them along.
    m.MirroredBlocks(0.48, 0.05, z, 0.6, height, z + 0.1);
    m.MirroredBlocks(0.48, 1.125, -1.0, 0.54, 2.187, -0.95);
    m.Block(-0.6, 2.187, -1.0, 0.6, 2.227, -0.556);
}

}  // namespace

// Here travel is the reach of the mast, not a move of the truck: it is added to the z of the mast,
// carriage, forks and loads, while body and driver stay. At travel 0.5 the uprights go from z
// -0.55 to -0.05 between the straddle legs.
void DrawReachForklift(CGLElement* e, DrawingView* view, int showAll, int solid, int drawLoads, int drawBody,
                       float travel, float lift, float mastHeight) {
    const Model m{e, view, showAll, solid};
    glPushMatrix();
    if (drawBody) {
        DrawReachBody(m);
        SetModelColour2(e);
        DrawReachMast(m, -0.55 + travel, mastHeight + 0.217);
        m.Block(-0.48, lift + 0.117, -0.45 + travel, 0.48, lift + 0.6, -0.4 + travel);
        m.Forks(lift + kForkTop, -0.4 + travel, 0.3 + travel);
        m.Driver(-0.15, 0.123, -1.167);
    }
    // The anchor takes the same lift and travel as the tines and lies 0.1 ahead of their rear end.
    if (drawLoads) m.Loads(0.0, lift + kForkTop, -0.3 + travel);
    glPopMatrix();
}

void DrawRackForklift(CGLElement* e, DrawingView* view, int showAll, int solid, int drawLoads, int drawBody,
                      float travel, float lift, float mastHeight, float headAngle, float sideShift,
                      int shiftBody) {
    const Model m{e, view, showAll, solid};
    // Pivot 0.12 to the -x side of the head's centre, 0.4 ahead; the anchor 0.12 and 0.1 from it.
    glPushMatrix();
    // This is the only use of travel, so with shiftBody 0 the truck and its head are drawn unmoved
    // whatever travel holds.
    if (shiftBody) glTranslated(0.0, 0.0, travel);
    if (drawBody) {
        DrawReachBody(m);
        DrawReachMast(m, 0.2, mastHeight + 0.217);
        m.Driver(-0.15, 0.123, -1.167);
    }
    glPushMatrix();
    // Translating before turning makes this point the pivot of the head. A positive sideShift
    // moves the head toward -x. The pivot is set outside the body test so that loads drawn alone
    // still land on the forks.
    glTranslated(-sideShift - 0.12, 0.0, 0.4);
    // A positive angle swings the tines toward +x: at 90 degrees and no side shift, their tips,
    // 0.75 from the pivot, reach x 0.63.
    glRotatef(headAngle, 0.0f, 1.0f, 0.0f);
    if (drawBody) {
        SetModelColour2(e);
        // The uneven x range makes up for the pivot's offset: less 0.12, it is -0.6 to 0.6 in the
        // truck's frame at angle 0 with no side shift.
        m.Block(-0.48, lift + 0.05, 0.0, 0.72, lift + 0.55, 0.1);
        m.Block(0.62, lift + 0.05, -0.6, 0.72, lift + 0.45, 0.1);
        glPushMatrix();
        // Forks draws its tines evenly about x 0, so it needs the 0.12 that brings it back to the
        // head's centre; the loads below get the same 0.12.
        glTranslated(0.12, 0.0, 0.0);
        m.Forks(lift + kForkTop, 0.1, 0.75);
        glPopMatrix();
    }
    if (drawLoads) m.Loads(0.12, lift + kForkTop, 0.1);
    glPopMatrix();
    glPopMatrix();
}

// The operator rises with the forks: floor, posts, roof and driver all add lift, while the chassis
// and the mast keep their height.
void DrawPickingForklift(CGLElement* e, DrawingView* view, int showAll, int solid, int drawLoads, int drawBody,
                         float travel, float lift, float mastHeight) {
    const Model m{e, view, showAll, solid};
    m.Travelling(travel, drawBody, drawLoads, lift + kForkTop, 0.255, [&] {
        SetModelColour3(e);
        m.Block(-0.6, 0.0, -1.2, 0.6, 0.9, -0.5);
        m.MirroredBlocks(0.48, 0.0, -0.5, 0.6, mastHeight + 0.217, -0.4);
        m.Colour(0.5f, 0.5f, 0.5f);
        m.Wheels(0.44, 0.07, 0.7, 0.14, 0.1);
        SetModelColour2(e);
        m.Block(-0.5, lift + 0.117, -0.4, 0.5, lift + 0.183, 0.2);
        m.MirroredBlocks(0.44, lift + 0.183, -0.4, 0.5, lift + 2.143, -0.34);
        m.Block(-0.5, lift + 2.143, -0.4, 0.5, lift + 2.183, 0.2);
        m.Forks(lift + kForkTop, 0.1, 0.9);
        // The foot height is the top of the lifted floor, lift + 0.183; change it together with
        // the floor block or the driver will hover or sink.
        m.Driver(0.0, 0.183 + lift, 0.007, true);
    });
}

void DrawManualForklift(CGLElement* e, DrawingView* view, int showAll, int solid, int drawLoads, int drawBody,
                        float forkLength, float mastHeight, float forkSpread) {
    const Model m{e, view, showAll, solid};
    glPushMatrix();
    if (drawBody) {
        m.Colour(0.977f, 0.953f, 0.7f);
        m.Block(-0.4, 0.05, 0.1, 0.4, 0.6, 0.5);
        m.Colour(1.0f, 0.39f, 0.1f);
        glPushMatrix();  // the tiller, leaning back toward the operator
        glTranslated(0.0, 0.6, 0.2);
        // The negative turn about x tips the prism's upward axis toward -z, the side where the
        // driver stands at z -0.6.
        glRotatef(-45.0f, 1.0f, 0.0f, 0.0f);
        DrawOctagonPrism(0.05, 0.5, solid);
        glPopMatrix();
        // forkSpread is measured over the tines' outer edges and each tine is 0.1 wide: 0.6 gives
        // 0.2 to 0.3 on either side. Below 0.2 the two would overlap in the middle.
        m.MirroredBlocks(forkSpread / 2 - 0.1, 0.1, 0.55, forkSpread / 2, 0.15, 0.55 + forkLength);
        m.Colour(0.14f, 0.14f, 0.14f);
        m.Block(-0.3, 0.25, 0.45, 0.3, 0.25 + mastHeight, 0.55);
        m.Colour(0.35f, 0.35f, 0.35f);
        // These wheels follow forkLength and forkSpread, staying 0.1 short of the tips and flush
        // with the tines' outer edges.
        m.Wheels(forkSpread / 2, 0.05, 0.55 + forkLength - 0.1, 0.1, 0.1);
        m.Wheels(0.2, 0.1, 0.3, 0.2, 0.1);
        m.Driver(0.0, 0.0, -0.6);
    }
    // The height is the tines' top. The depth is fixed, so a longer fork extends ahead of the
    // loads without moving them.
    if (drawLoads) m.Loads(0.0, 0.15, 0.72);
    glPopMatrix();
}

void DrawPalletTruck(CGLElement* e, DrawingView* view, int showAll, int solid, int drawLoads, int drawBody,
                     float forkLength, float forkSpread) {
    const Model m{e, view, showAll, solid};
    glPushMatrix();
    if (drawBody) {
        m.Colour(0.0f, 0.426f, 0.852f);
        // As in DrawManualForklift, forkSpread counts to the outer edges. The tines' top, 0.2, is
        // also the height of the loads' anchor.
        m.MirroredBlocks(forkSpread / 2 - 0.1, 0.05, 0.46, forkSpread / 2, 0.2, 0.46 + forkLength);
        m.Block(-0.3, 0.05, 0.3, 0.3, 0.2, 0.46);
        glPushMatrix();
        glTranslated(0.0, 0.2, 0.38);
        DrawCylinder(0.06, 0.3, 12, solid);
        glPopMatrix();
        m.Colour(0.35f, 0.35f, 0.35f);
        glPushMatrix();  // the handle, leaning back toward the operator
        glTranslated(0.0, 0.5, 0.38);
        glRotatef(-35.0f, 1.0f, 0.0f, 0.0f);
        DrawCylinder(0.02, 0.6, 8, solid);
        glPopMatrix();
        m.Wheels(0.1, 0.05, 0.38, 0.1, 0.08);
        m.Wheels(forkSpread / 2, 0.05, 0.46 + forkLength - 0.1, 0.08, 0.08);
        m.Driver(0.0, 0.0, -0.74);
    }
    if (drawLoads) m.Loads(0.0, 0.2, 0.96 - 0.26666666666666666);
    glPopMatrix();
}

void DrawThreeWayForklift(CGLElement* e, DrawingView* view, int showAll, int solid, int drawLoads, int drawBody,
                          float travel, float lift, float mastHeight, float headAngle, float sideShift,
                          int shiftBody) {
    const Model m{e, view, showAll, solid};
    // One value serves the forks and the loads, which keeps them level with each other: at lift 2
    // it is about 2.137.
    const double liftTop = lift + 0.1366667;
    glPushMatrix();
    if (shiftBody) glTranslated(0.0, 0.0, travel);
    if (drawBody) {
        DrawReachBody(m);
        m.MirroredBlocks(0.48, 0.155, 0.2, 0.6, mastHeight + 0.955, 0.3);
        m.Driver(-0.15, 0.123, -1.167);
    }
    glPushMatrix();
    // Unlike the head of DrawRackForklift, this one turns about its own centre line, so forks and
    // loads need no sideways offset. At 90 degrees the tips, 0.987 from the pivot, point to +x.
    glTranslated(-sideShift, 0.0, 0.4333333);
    glRotatef(headAngle, 0.0f, 1.0f, 0.0f);
    if (drawBody) {
        SetModelColour2(e);
        glPushMatrix();
        glTranslated(0.0, lift + 0.05, 0.0);
        DrawOctagonPrism(0.6, 0.133, solid);
        glPopMatrix();
        m.Block(-0.5, liftTop - 0.05, 0.1, 0.5, liftTop + 0.45, 0.1666667);
        m.Forks(liftTop, 0.1666667, 0.9866667);
    }
    if (drawLoads) m.Loads(0.0, liftTop, 0.1666667);
    glPopMatrix();
    glPopMatrix();
}

void DrawUnmannedForklift(CGLElement* e, DrawingView* view, int showAll, int solid, int drawLoads, int drawBody,
                          float travel, float lift, float mastHeight) {
    const Model m{e, view, showAll, solid};
    const double liftTop = lift + 0.1366667;
    m.Travelling(travel, drawBody, drawLoads, liftTop, 0.3, [&] {
        m.Colour(0.8f, 0.8f, 0.8f);
        m.MirroredBlocks(0.48, 0.03, -1.0, 0.6, 0.0867, 0.25);
        SetModelColour3(e);
        m.Block(-0.6, 0.0867, -1.2, 0.6, 1.09, -0.1);
        m.Colour(0.0f, 0.24f, 0.45f);
        m.Block(-0.6, 1.09, -1.2, 0.6, 1.11, -0.1);
        m.Colour(0.5f, 0.5f, 0.5f);
        m.Wheels(0.6, 0.07, 0.1, 0.14, 0.1);
        SetModelColour1(e);
        // mastHeight is here the height of the uprights' top above the floor, not a length added
        // to the chassis top as in DrawForklift.
        m.MirroredBlocks(0.48, 0.0867, 0.1, 0.6, mastHeight, 0.2);
        m.Forks(liftTop, 0.25, 1.25);
    });
}

void DrawAGVModel(CGLElement* e, DrawingView* view, int showAll, int solid, int drawLoads, int drawBody) {
    const Model m{e, view, showAll, solid};
    glPushMatrix();
    if (drawBody) {
        SetModelColour1(e);
        m.MirroredBlocks(0.5, 0.05, -1.0, 0.6, 0.25, 0.6);
        m.Colour(0.85f, 0.85f, 0.64f);
        m.Block(-0.6, 0.25, -1.0, 0.6, 0.65, 0.6);
        m.Block(-0.4, 0.66, -0.8, 0.4, 0.7, 0.4);
        m.Colour(0.2f, 0.2f, 0.2f);
        for (double z0 : {-1.2, 0.6}) {
            glPushMatrix();  // chamfered bumper: a wedge-sided block 0.2 deep
            // z0 serves only to tell the rear bumper from the front one; the actual depths are in
            // the corner table.
            const bool rear = z0 < 0;
            // Eight corners of x, y, z, the lower four before the upper four. The face at the body
            // spans y 0.1 to 0.45 and the outer face 0.15 to 0.4, which gives the chamfer; the
            // rear runs from z -1.0 to -1.2, the front from 0.6 to 0.8.
            const double corners[24] = {
                -0.6, 0.1, rear ? -1.0 : 0.6,  0.6, 0.1, rear ? -1.0 : 0.6,  0.6, 0.15, rear ? -1.2 : 0.8,
                -0.6, 0.15, rear ? -1.2 : 0.8, -0.6, 0.45, rear ? -1.0 : 0.6, 0.6, 0.45, rear ? -1.0 : 0.6,
                0.6, 0.4, rear ? -1.2 : 0.8,   -0.6, 0.4, rear ? -1.2 : 0.8,
            };
            DrawHexahedron(corners, solid);
            glPopMatrix();
        }
        m.Wheels(0.5, 0.05, -0.8, 0.1, 0.08);
        m.Wheels(0.5, 0.05, 0.4, 0.1, 0.08);
    }
    // The anchor is the top of the deck plate, y 0.7, at the middle of its length: z -0.8 to 0.4
    // has its centre at -0.2.
    if (drawLoads) m.Loads(0.0, 0.7, -0.2, true);
    glPopMatrix();
}

void DrawPalletForklift(CGLElement* e, DrawingView* view, int showAll, int solid, int drawLoads, int drawBody) {
    const Model m{e, view, showAll, solid};
    glPushMatrix();
    if (drawBody) {
        m.Colour(0.8f, 0.8f, 0.8f);
        m.MirroredBlocks(0.48, 0.05, -1.2, 0.6, 0.1167, 0.1);
        m.MirroredBlocks(0.48, 0.1167, -0.6, 0.6, 2.1167, -0.5);
        m.Block(-0.6, 2.1167, -0.6, 0.6, 2.2167, -0.5);
        SetModelColour3(e);
        m.Block(-0.6, 0.0, -1.2, 0.6, 0.83, -1.0);
        m.Forks(0.1666667, -1.0, 1.0);
        m.Colour(0.5f, 0.5f, 0.5f);
        m.Wheels(0.48, 0.05, 0.8, 0.1, 0.1);
        m.Driver(0.0, 0.133, -0.8);
    }
    // This model draws the element's load itself instead of going through Loads, and draws none
    // when there is no load.
    CGLElement* load = e->GetLoad();
    if (drawLoads && load) {
        glPushMatrix();
        glTranslated(0.0, 0.1666667, 0.5);
        glRotatef(-90.0f, 0.0f, 1.0f, 0.0f);
        // Cancels the element's scale, so that a frame already scaled by it does not stretch the
        // load. After the turn, x runs along the truck, y up and z across, hence the order Y, Z,
        // X. None of the three scales may be zero.
        glScalef(1.0f / e->GetScaleY(), 1.0f / e->GetScaleZ(), 1.0f / e->GetScaleX());
        // Coming after the scaling, this shift is in the load's own size: a length of 1.2 moves it
        // 0.3 forward along the tines.
        glTranslatef(load->GetLength() * 0.25f, 0.0f, 0.0f);
        load->Draw(view, showAll, solid);
        glPopMatrix();
    }
    glPopMatrix();
}

// Here travel moves the whole truck, mast and body together, in contrast to DrawReachForklift. The
// mast has a fixed height, so only the forks and loads respond to lift.
void DrawTexturedReachForklift(CGLElement* e, DrawingView* view, int showAll, int solid, int drawLoads,
                               int drawBody, float travel, float lift, CDib* texture) {
    const Model m{e, view, showAll, solid};
    const double w = 0.7425;
    m.Travelling(travel, drawBody, drawLoads, lift + 0.37375, -0.5075, [&] {
        SetModelColour3(e);
        m.Block(-w, 0.0, -1.957, w, 0.43, -0.9);
        m.MirroredBlocks(0.6, 0.0, -0.9, w, 0.2, 0.555);
        m.Colour(0.6f, 0.7f, 0.7f);
        m.MirroredBlocks(0.65, 0.43, -1.9, w, 2.9, -1.85);
        m.MirroredBlocks(0.65, 0.43, -1.0, w, 2.9, -0.95);
        SetModelColour1(e);
        // The turn about z takes the band's +y to -x, which is why the left band starts 0.09
        // inside the left face and the right one at the right face itself.
        for (double x : {-w + 0.09, w}) {
            glPushMatrix();  // the overhead guard's curved bands, rising from the rear over the driver
            glTranslated(x, 2.54, -1.45);
            glRotatef(90.0f, 0.0f, 0.0f, 1.0f);
            DrawArcBand(0.09, 0.05, 0.45, 0.0, 90.0, 8, solid);
            glPopMatrix();
        }
        // The extra 0.001 holds the decals just off the side faces; in the same plane the two
        // surfaces would flicker through each other.
        m.SideDecals(texture, 0.15, 0.086, w + 0.001, 2.5, -1.3, -1.45);
        SetModelColour2(e);
        m.MirroredBlocks(0.45, 0.2, -0.75, 0.6, 2.5, -0.65);
        m.Forks(lift + 0.37375, -0.6, 0.5);
        m.LightBlueDriver(-0.309, 0.431, -1.632);
    });
}

void DrawTexturedRackForklift(CGLElement* e, DrawingView* view, int showAll, int solid, int drawLoads,
                              int drawBody, float travel, float lift, float headAngle, float sideShift,
                              int shiftBody, CDib* texture1, CDib* texture2) {
    const Model m{e, view, showAll, solid};
    const double w = 0.9375;
    glPushMatrix();
    if (shiftBody) glTranslated(0.0, 0.0, travel);
    if (drawBody) {
        SetModelColour3(e);
        m.Block(-w, 0.0, -1.994, w, 0.4, 0.2);
        m.MirroredBlocks(0.7, 0.0, 0.2, w, 0.2, 1.2);
        SetModelColour1(e);
        m.MirroredBlocks(0.75, 0.4, -1.994, w, 2.4, -1.944);
        m.Block(-w, 2.4, -1.994, w, 2.45, -1.0);
        m.MirroredBlocks(0.45, 0.2, 0.1, 0.6, 4.341, 0.2);
        // Turned to face the rear and 0.001 behind the body's end at -1.994. The start x is half
        // the width, which centres the decal.
        m.DecalAt(texture1, 0.56, 0.115, 0.28, 0.2, -1.995, 180.0f);
        m.SideDecals(texture2, 0.29, 0.575, w + 0.001, 1.0, -1.2, -1.49);
        m.LightBlueDriver(0.0, 0.4, -1.5);
    }
    glPushMatrix();
    glTranslated(-sideShift, 0.0, 0.518125);
    glRotatef(headAngle, 0.0f, 1.0f, 0.0f);
    if (drawBody) {
        SetModelColour2(e);
        m.Block(-0.5, lift + 0.025, 0.0, 0.5, lift + 0.6, 0.1375);
        // The far end is written as a truck position less the pivot's z, so at angle 0 the tips
        // lie at z 1.707. If the pivot is moved, change the subtracted value too.
        m.Forks(lift + 0.07475, 0.1375, 1.707 - 0.518125);
    }
    if (drawLoads) m.Loads(0.0, lift + 0.07475, 0.1375);
    glPopMatrix();
    glPopMatrix();
}

void DrawTexturedPickingForkliftFront(CGLElement* e, DrawingView* view, int showAll, int solid, int drawLoads,
                                      int drawBody, float travel, float lift, CDib* texture1, CDib* texture2) {
    const Model m{e, view, showAll, solid};
    const double w = 0.6875;
    m.Travelling(travel, drawBody, drawLoads, lift + 0.055, 0.5225, [&] {
        SetModelColour3(e);
        m.Block(-w, 0.0, -1.43, w, 0.6, -0.6);
        SetModelColour1(e);
        m.MirroredBlocks(0.5, 0.0, -0.6, 0.6, 2.805, -0.5);
        m.Colour(0.6f, 0.5f, 0.1f);
        m.Block(-0.5, lift + 0.16, -0.5, 0.5, lift + 0.234, 0.3);
        SetModelColour2(e);
        m.MirroredBlocks(0.45, lift + 0.234, -0.5, 0.5, lift + 1.4, -0.45);
        m.Forks(lift + 0.055, 0.3, 1.43);
        m.SideDecals(texture1, 0.19, 0.41, w + 0.001, 0.1, -0.8, -0.99);
        m.DecalAt(texture2, 0.275, 0.083, -0.1375, 0.5, 0.301, 0.0f);
        // Stands on the lifted floor, whose top is lift + 0.234, and so rises with the forks.
        m.LightBlueDriver(0.0, 0.234 + lift, -0.165, true);
    });
}

void DrawTexturedPickingForkliftRear(CGLElement* e, DrawingView* view, int showAll, int solid, int drawLoads,
                                     int drawBody, float travel, float lift, CDib* texture1, CDib* texture2) {
    const Model m{e, view, showAll, solid};
    const double w = 0.6875;
    m.Travelling(travel, drawBody, drawLoads, lift + 0.065, 0.52, [&] {
        SetModelColour3(e);
        m.Block(-w, 0.0, -1.888, w, 0.8, -0.2);
        SetModelColour1(e);
        m.MirroredBlocks(0.5, 0.0, -0.2, 0.6, 3.315, -0.1);
        m.Colour(0.6f, 0.5f, 0.1f);
        m.Block(-0.5, lift + 0.2, -0.1, 0.5, lift + 0.276, 0.5);
        m.Colour(0.7f, 0.7f, 0.7f);
        m.Block(-0.5, lift + 2.3, -0.1, 0.5, lift + 2.34, 0.5);
        SetModelColour2(e);
        m.Forks(lift + 0.065, 0.495, 1.495);
        m.DecalAt(texture1, 0.55, 0.13, 0.275, 0.5, -1.889, 180.0f);
        m.SideDecals(texture2, 0.23, 0.49, w + 0.001, 0.2, -0.5, -0.73);
        // The foot height repeats the floor's top, lift + 0.276; the roof plate is lifted by the
        // same amount, so the headroom does not change.
        m.LightBlueDriver(0.0, 0.276 + lift, 0.13, true);
    });
}

void DrawTexturedForklift(CGLElement* e, DrawingView* view, int showAll, int solid, int drawLoads, int drawBody,
                          float travel, float lift, CDib* texture1, CDib* texture2) {
    const Model m{e, view, showAll, solid};
    const double w = 0.6875;
    m.Travelling(travel, drawBody, drawLoads, lift + 0.13125, 0.517, [&] {
        SetModelColour3(e);
        m.Block(-0.55, 0.2, -1.979, 0.55, 1.1, 0.2);
        m.Colour(0.2f, 0.2f, 0.2f);
        m.Wheels(w, 0.21, 0.0, 0.45, 0.2);
        m.Wheels(w, 0.17, -1.5, 0.35, 0.2);
        SetModelColour1(e);
        m.MirroredBlocks(0.5, 1.1, -1.6, 0.55, 2.6, -1.55);
        glPushMatrix();  // the curved overhead guard
        glTranslated(-0.55, 2.6, -0.9);
        glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
        DrawArcBand(0.05, 0.05, 0.7, 0.0, 90.0, 6, solid);
        glPopMatrix();
        SetModelColour2(e);
        m.MirroredBlocks(0.4, 0.1, 0.3, 0.5, 2.772, 0.4);
        m.Forks(lift + 0.13125, 0.4, 1.641);
        m.DecalAt(texture1, 0.55, 0.105, 0.275, 0.6, -1.98, 180.0f);
        // These sit on the outer faces of the guard posts, x 0.55, and not on w, which is the
        // outer face of the wheels here.
        m.SideDecals(texture2, 0.145, 0.08, 0.551, 2.3, -1.1, -1.245);
        // In the element's own colours, its thighs on the body's top (y 1.1) at the driver's place.
        m.SeatedDriver(0.0, 1.1 - 0.72 * 0.8, -1.0);
    });
}

void DrawCarModel(CGLElement* e, DrawingView* /*view*/, int /*showAll*/, int solid, float length, float height,
                  float width) {
    const double L = length, H = height, W = width;
    glPushMatrix();
    SetModelColour2(e);
    DrawBoxShifted(0.1 * L, 1.2 * H, 0.95 * W, 1.1 * L, 0.0, 0.0, solid);
    DrawFloorBox(L, 0.8 * H, 0.95 * W, solid);
    // The shifts add up within one matrix: the wide band starts at 0.4 H, and the next shift puts
    // the upper box and the small end pieces at 0.8 H. Moving a part above or below a shift
    // changes its height.
    glTranslated(0.0, 0.4 * H, 0.0);
    SetModelColour1(e);
    DrawFloorBox(1.3 * L, 0.2 * H, W, solid);
    glTranslated(0.0, 0.4 * H, 0.0);
    SetModelColour3(e);
    DrawFloorBox(L, 0.2 * H, W, solid);
    SetModelColour(e, 0.8f, 0.6f, 0.0f);
    for (double x : {0.6 * L, -0.6 * L}) {
        glPushMatrix();
        glTranslated(x, 0.0, 0.0);
        DrawBoxShifted(0.01, 0.2 * H, 0.1 * W, 0.0, 0.0, 0.8 * W, solid);
        glPopMatrix();
    }
    glPopMatrix();
}

// Unlike the trucks, the model is not centred in z: the width runs from 0 to W. The forks point
// toward -x and reach -0.4 L, while the body ends at 0.61 L. All parts are fractions of the three
// sizes, so it stretches freely.
void DrawLGVModel(CGLElement* e, DrawingView* view, int showAll, int solid, float length, float height,
                  float width) {
    const double L = length, H = height, W = width;
    const Model m{e, view, showAll, solid};
    glPushMatrix();
    e->SetGLColorD(e->GetColor2Red(), e->GetColor2Green(), e->GetColor2Blue());
    e->ApplySelectionColor();
    m.Block(-0.1 * L, 0.0, 0.0, 0.1 * L, 0.1 * H, W);             // chassis
    m.Block(-0.1 * L, 0.0, 0.0, 0.0, 1.0833333 * H, 0.1 * W);      // mast frame
    m.Block(-0.1 * L, 0.0, 0.9 * W, 0.0, 1.0833333 * H, W);
    m.Block(-0.1 * L, 1.0 * H, 0.0, 0.0, 1.0833333 * H, W);
    m.Block(-0.4 * L, 0.05 * H, 0.15 * W, -0.1 * L, 0.08 * H, 0.3 * W);  // forks
    m.Block(-0.4 * L, 0.05 * H, 0.7 * W, -0.1 * L, 0.08 * H, 0.85 * W);
    SetModelColour3(e);
    m.Block(0.1 * L, 0.0, 0.0, 0.6 * L, 0.6 * H, W);
    SetModelColour1(e);
    m.Block(0.1 * L, 0.6 * H, 0.0, 0.61 * L, 0.62 * H, 1.01 * W);
    glPushMatrix();  // direction marker on the cover
    // The height is the top of the cover, 0.62 H, so the marker lies on it; raise both together.
    // In z it takes 0.35 W to 0.65 W, the middle of the body.
    glTranslated(0.3 * L, 0.62 * H, 0.35 * W);
    DrawWedge(0.2 * L, 0.01 * H, 0.3 * W, solid);
    glPopMatrix();
    SetModelColour(e, 0.8f, 0.6f, 0.2f);
    m.Block(0.6 * L, 0.55 * H, 0.0, 0.61 * L, 0.6 * H, 1.01 * W);
    glPopMatrix();
}
