// The vehicle models: each draws its carried loads exactly where its carry point says, honours
// the body and load gates and the wire-frame flag, has the size the planners expect, and uploads
// its decals by the bitmap's depth.
#include "core/VehicleModels.h"

#include <GL/gl.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "GlDrawTest.h"
#include "common/ScratchDir.h"
#include "core/CarryPoints.h"
#include "core/GLElement.h"
#include "gfx/Dib.h"
#include "gfx/WorkerDecals.h"

namespace {

using VehicleModelsTest = GlDrawTest;

// A load of no length (so the half-length shift adds nothing) that notes the modelview
// translation at each draw.
class ProbeLoad : public CGLElement {
public:
    ProbeLoad() { SetLength(0.0f); }
    // Emits no primitives of its own, so a recorder running during the draw sees the vehicle alone
    // and BodyAndLoadGates can tell body from load.
    void Draw(DrawingView*, int, int) override {
        double m[16];
        glGetDoublev(GL_MODELVIEW_MATRIX, m);
        // OpenGL stores matrices by column, so elements 12 to 14 are the translation. If the
        // matrix was identity before the vehicle was drawn, they give the load's position in the
        // vehicle's world.
        drawn.push_back({m[12], m[13], m[14]});
    }
    std::vector<Vec3> drawn;
};

struct Args {
    float travel, lift, headAngle, sideShift;
    int shiftBody;
};

using DrawFn = std::function<void(CGLElement*, int solid, int drawLoads, int drawBody, const Args&)>;
using PointFn = std::function<void(double*, double*, double*, const Args&)>;

// Ties a model's drawing to the function that predicts where its load lands, so one loop can test
// them all. Both members must be given the same dimensions, or the carry point test compares two
// different trucks.
struct ModelCase {
    const char* name;
    DrawFn draw;
    PointFn point;
};

// The plain trucks that take a pose get mast height 2 in both halves of their pair. The textured
// ones take no mast height when drawn, yet their carry points are asked for 2 as well, so the pair
// agrees as long as they are drawn at that height.
std::vector<ModelCase> Models() {
    return {
        {"forklift",
         [](CGLElement* e, int s, int l, int b, const Args& a) {
             DrawForklift(e, nullptr, 0, s, l, b, a.travel, a.lift, 2.0f);
         },
         [](double* x, double* y, double* z, const Args& a) { ComputeCarryOffsetUp(x, y, z, a.travel, a.lift, 2); }},
        {"reach",
         [](CGLElement* e, int s, int l, int b, const Args& a) {
             DrawReachForklift(e, nullptr, 0, s, l, b, a.travel, a.lift, 2.0f);
         },
         [](double* x, double* y, double* z, const Args& a) {
             ComputeCarryOffsetDown(x, y, z, a.travel, a.lift, 2);
         }},
        {"rack",
         [](CGLElement* e, int s, int l, int b, const Args& a) {
             DrawRackForklift(e, nullptr, 0, s, l, b, a.travel, a.lift, 2.0f, a.headAngle, a.sideShift, a.shiftBody);
         },
         [](double* x, double* y, double* z, const Args& a) {
             ComputeRackForkCarryPoint(x, y, z, a.travel, a.lift, 2, a.headAngle, a.sideShift, a.shiftBody);
         }},
        {"picking",
         [](CGLElement* e, int s, int l, int b, const Args& a) {
             DrawPickingForklift(e, nullptr, 0, s, l, b, a.travel, a.lift, 2.0f);
         },
         [](double* x, double* y, double* z, const Args& a) {
             ComputePickingForkCarryPoint(x, y, z, a.travel, a.lift, 2);
         }},
        {"manual",
         [](CGLElement* e, int s, int l, int b, const Args&) {
             // The pose is ignored here, so all five argument sets draw the same truck; the three
             // dimensions must match those given to the carry point below.
             DrawManualForklift(e, nullptr, 0, s, l, b, 1.2f, 0.7f, 0.6f);
         },
         [](double* x, double* y, double* z, const Args&) { ComputeManualForkCarryPoint(x, y, z, 1.2f, 0.7f, 0.6f); }},
        {"pallet truck",
         [](CGLElement* e, int s, int l, int b, const Args&) { DrawPalletTruck(e, nullptr, 0, s, l, b, 1.2f, 0.6f); },
         [](double* x, double* y, double* z, const Args&) { ComputePalletTruckCarryPoint(x, y, z, 1.2f, 0.5f, 0.6f); }},
        {"three-way",
         [](CGLElement* e, int s, int l, int b, const Args& a) {
             DrawThreeWayForklift(e, nullptr, 0, s, l, b, a.travel, a.lift, 2.0f, a.headAngle, a.sideShift,
                                  a.shiftBody);
         },
         [](double* x, double* y, double* z, const Args& a) {
             ComputeThreeWayCarryPoint(x, y, z, a.travel, a.lift, 2, a.headAngle, a.sideShift, a.shiftBody);
         }},
        {"unmanned",
         [](CGLElement* e, int s, int l, int b, const Args& a) {
             DrawUnmannedForklift(e, nullptr, 0, s, l, b, a.travel, a.lift, 2.0f);
         },
         [](double* x, double* y, double* z, const Args& a) {
             ComputeUnmannedCarryPoint(x, y, z, a.travel, a.lift, 2);
         }},
        {"AGV", [](CGLElement* e, int s, int l, int b, const Args&) { DrawAGVModel(e, nullptr, 0, s, l, b); },
         [](double* x, double* y, double* z, const Args&) { ComputeAGVCarryPoint(x, y, z, 2, 1.5f, 1.2f); }},
        {"pallet forklift",
         [](CGLElement* e, int s, int l, int b, const Args&) { DrawPalletForklift(e, nullptr, 0, s, l, b); },
         [](double* x, double* y, double* z, const Args&) { ComputePalletForkCarryPoint(x, y, z); }},
        {"textured reach",
         [](CGLElement* e, int s, int l, int b, const Args& a) {
             DrawTexturedReachForklift(e, nullptr, 0, s, l, b, a.travel, a.lift, nullptr);
         },
         [](double* x, double* y, double* z, const Args& a) {
             ComputeTexturedReachCarryPoint(x, y, z, a.travel, a.lift, 2);
         }},
        {"textured rack",
         [](CGLElement* e, int s, int l, int b, const Args& a) {
             DrawTexturedRackForklift(e, nullptr, 0, s, l, b, a.travel, a.lift, a.headAngle, a.sideShift,
                                      a.shiftBody, nullptr, nullptr);
         },
         [](double* x, double* y, double* z, const Args& a) {
             ComputeTexturedRackCarryPoint(x, y, z, a.travel, a.lift, 2, a.headAngle, a.sideShift, a.shiftBody);
         }},
        {"textured picking front",
         [](CGLElement* e, int s, int l, int b, const Args& a) {
             DrawTexturedPickingForkliftFront(e, nullptr, 0, s, l, b, a.travel, a.lift, nullptr, nullptr);
         },
         [](double* x, double* y, double* z, const Args& a) {
             ComputeTexturedPickingFrontCarryPoint(x, y, z, a.travel, a.lift, 2);
         }},
        {"textured picking rear",
         [](CGLElement* e, int s, int l, int b, const Args& a) {
             DrawTexturedPickingForkliftRear(e, nullptr, 0, s, l, b, a.travel, a.lift, nullptr, nullptr);
         },
         [](double* x, double* y, double* z, const Args& a) {
             ComputeTexturedPickingRearCarryPoint(x, y, z, a.travel, a.lift, 2);
         }},
        {"textured forklift",
         [](CGLElement* e, int s, int l, int b, const Args& a) {
             DrawTexturedForklift(e, nullptr, 0, s, l, b, a.travel, a.lift, nullptr, nullptr);
         },
         [](double* x, double* y, double* z, const Args& a) {
             ComputeTexturedForkliftCarryPoint(x, y, z, a.travel, a.lift, 2);
         }},
    };
}

// The argument sets the workers use: standing still, travelling and lifting with the head ahead,
// and the head turned to the put-and-take side with the side shift out.
const Args kArgSets[] = {
    {0, 0, 0, 0, 0},
    {0.9f, 1.0f, 0, 0.6f, 1},
    {0.5f, 1.0f, 0, 0, 0},
    {0.9f, 1.0f, -90, 0.6f, 0},
    {0, 0.4f, -90, -0.6f, 1},
};

TEST_F(VehicleModelsTest, LoadsAreDrawnAtTheCarryPoint) {
    for (const ModelCase& m : Models())
        for (const Args& a : kArgSets) {
            SCOPED_TRACE(testing::Message() << m.name << " travel " << a.travel << " head " << a.headAngle
                                            << " shift " << a.sideShift << " body " << a.shiftBody);
            CGLElement vehicle;
            ProbeLoad load;
            vehicle.SetLoad(&load);
            // The probe reads the whole modelview matrix, so anything left in it would be added to
            // the recorded position.
            glLoadIdentity();
            m.draw(&vehicle, 1, 1, 1, a);
            // Detached before the assertions, because a failing ASSERT leaves the test at once and
            // load, declared after vehicle, is destroyed first.
            vehicle.SetLoad(nullptr);
            // Exactly one draw is required: with none, drawn[0] below would be out of range, and a
            // second would mean the load is shown twice.
            ASSERT_EQ(load.drawn.size(), 1u);
            double x = 0, y = 0, z = 0;
            m.point(&x, &y, &z, a);
            ExpectVec(load.drawn[0], {x, y, z}, 0.001);
        }
}

// drawBody gates everything but the loads; drawLoads gates only the loads.
TEST_F(VehicleModelsTest, BodyAndLoadGates) {
    for (const ModelCase& m : Models()) {
        SCOPED_TRACE(m.name);
        struct Gate {
            int drawLoads, drawBody;
        } gates[] = {{1, 0}, {0, 1}, {0, 0}};
        // {1, 0} must give one load draw and no primitives, {0, 1} primitives and no load draw,
        // {0, 0} neither. Both gates open together is the case LoadsAreDrawnAtTheCarryPoint runs.
        for (const Gate& g : gates) {
            CGLElement vehicle;
            ProbeLoad load;
            vehicle.SetLoad(&load);
            GlCallRecorder rec;
            m.draw(&vehicle, 1, g.drawLoads, g.drawBody, kArgSets[1]);
            vehicle.SetLoad(nullptr);
            EXPECT_EQ(load.drawn.size(), size_t(g.drawLoads));
            EXPECT_EQ(rec.Primitives().empty(), !g.drawBody);
        }
    }
}

TEST_F(VehicleModelsTest, WireFrameDrawsOnlyLinesBesideTheDecals) {
    for (const ModelCase& m : Models()) {
        SCOPED_TRACE(m.name);
        CGLElement vehicle;
        GlCallRecorder rec;
        m.draw(&vehicle, 0, 1, 1, kArgSets[0]);
        // Without this an empty recording would pass, as the loop below would have nothing to
        // check.
        ASSERT_FALSE(rec.Primitives().empty());
        // GL_POLYGON is let through for every model because decals are drawn as polygons;
        // DecalsUploadByBitmapDepth counts two on the textured reach truck. A quad or triangle
        // from the body fails.
        for (const auto& p : rec.Primitives())
            EXPECT_TRUE(p.mode == GL_LINES || p.mode == GL_LINE_LOOP || p.mode == GL_LINE_STRIP ||
                        p.mode == GL_POLYGON)
                << p.mode;
    }
}

TEST_F(VehicleModelsTest, ModelSizes) {
    // Expected corners at rest, with no travel, lift or head turn. The loop runs over these rows,
    // so a model added to Models() without a row here is not measured.
    struct Case {
        const char* name;
        Vec3 lo, hi;
    } cases[] = {
        // The recording does not see the head spheres (drawn through GLU); where a driver's head
        // bounds a model at the back its size ends 0.016 short (the cap, at 0.8 scale, instead).
        {"forklift", {-0.6, 0, -1.2}, {0.6, 2.217, 1.0}},
        {"reach", {-0.6, 0, -1.287 + 0.016}, {0.6, 2.227, 0.31}},
        {"rack", {-0.6, 0, -1.287 + 0.016}, {0.6, 2.227, 1.15}},
        {"picking", {-0.6, 0, -1.2}, {0.6, 2.217, 0.9}},
        {"manual", {-0.4, 0, -0.72 + 0.016}, {0.4, 1.505, 1.75}},
        {"pallet truck", {-0.3, 0, -0.86 + 0.016}, {0.3, 1.505, 1.66}},
        {"three-way", {-0.6, 0, -1.287 + 0.016}, {0.6, 2.96, 1.42}},
        {"unmanned", {-0.6, 0, -1.2}, {0.6, 2.0, 1.25}},
        {"AGV", {-0.6, 0, -1.2}, {0.6, 0.7, 0.8}},
        {"pallet forklift", {-0.6, 0, -1.2}, {0.6, 2.217, 1.0}},
        {"textured reach", {-0.7425, 0, -1.957}, {0.7425, 2.99, 0.555}},
        {"textured rack", {-0.9375, 0, -1.994}, {0.9375, 4.341, 1.707}},
        {"textured picking front", {-0.6875, 0, -1.43}, {0.6875, 2.805, 1.43}},
        {"textured picking rear", {-0.6875, 0, -1.888}, {0.6875, 3.315, 1.495}},
        {"textured forklift", {-0.6875, 0, -1.979}, {0.6875, 2.772, 1.641}},
    };
    // Held for the whole test because m points into it; a vector made inside the search loop would
    // be gone before m->draw runs.
    const auto models = Models();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ModelCase* m = nullptr;
        for (const auto& candidate : models)
            if (std::string(candidate.name) == c.name) m = &candidate;
        ASSERT_NE(m, nullptr);
        CGLElement vehicle;
        GlCallRecorder rec;
        m->draw(&vehicle, 1, 1, 1, kArgSets[0]);
        ExpectExtent(WorldExtent(rec), c.lo, c.hi, 0.006);
    }
}

TEST_F(VehicleModelsTest, ForkliftFollowsMastTravelAndLift) {
    CGLElement vehicle;
    {
        GlCallRecorder rec;
        DrawForklift(&vehicle, nullptr, 0, 1, 1, 1, 0, 0, 3.0f);
        // One more unit of mast adds one unit of height: 2.217 at mast 2 in ModelSizes becomes
        // 3.217 at mast 3.
        EXPECT_NEAR(WorldExtent(rec).hi[1], 3.217, 0.005);
    }
    // Travel moves the whole truck; lift moves the forks but not the driver or the mast.
    GlCallRecorder rec;
    DrawForklift(&vehicle, nullptr, 0, 1, 1, 1, 0.9f, 0, 2.0f);
    Extent e = WorldExtent(rec);
    // Both ends shift by the travel, -1.2 to -0.3 and 1.0 to 1.9, so the truck moves as a whole
    // and does not stretch.
    EXPECT_NEAR(e.lo[2], -1.2 + 0.9, 0.005);
    EXPECT_NEAR(e.hi[2], 1.0 + 0.9, 0.005);
}

TEST_F(VehicleModelsTest, CarAndLaserGuidedVehicleSizes) {
    CGLElement car;
    // The expected corners scale with the dimensions. The car is centred, with x reaching 0.65 * L
    // each way: 0.65 * 1.2 = 0.78. The laser guided vehicle runs from -0.4 * L to 0.61 * L in x
    // and from 0 to 1.01 * W in z, so L = 2.0 gives -0.8 and 1.22. Its second size would expose a
    // length that does not scale.
    struct Case {
        bool lgv;
        float L, H, W;
        Vec3 lo, hi;
    } cases[] = {
        {false, 1.2f, 0.3f, 0.8f, {-0.78, 0, -0.4}, {0.78, 0.36, 0.4}},
        {true, 2.0f, 1.5f, 1.2f, {-0.8, 0, 0}, {1.22, 1.625, 1.212}},
        {true, 3.0f, 2.0f, 1.5f, {-1.2, 0, 0}, {1.83, 2.167, 1.515}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.L << " " << c.H << " " << c.W);
        GlCallRecorder rec;
        if (c.lgv) DrawLGVModel(&car, nullptr, 0, 1, c.L, c.H, c.W);
        else DrawCarModel(&car, nullptr, 0, 1, c.L, c.H, c.W);
        ExpectExtent(WorldExtent(rec), c.lo, c.hi, 0.005);
    }
}

// A bitmap file of the given depth (8 or 24 bits), 64 by 16 pixels.
std::string WriteBitmap(const std::string& name, int bits) {
    // Rows are padded up to a multiple of four bytes; 64 pixels give 64 bytes at 8 bits and 192 at
    // 24, so no padding is added here. Pixels start after the headers and the palette: at 54 + 4 *
    // 256 = 1078 for 8 bits and at 54 for 24 bits, which has no palette.
    const int w = 64, h = 16, row = (w * bits / 8 + 3) & ~3, colours = bits == 8 ? 256 : 0;
    const int offset = 14 + 40 + 4 * colours, size = offset + row * h;
    // The zero fill supplies what is not written below: an uncompressed format field and pixels
    // that are all 0.
    std::vector<unsigned char> b(size, 0);
    // Writes the low n bytes of v, lowest first, as the format wants: the 8-bit file's size, 2102
    // or 0x836, goes in as 36 08 00 00.
    auto put = [&](int at, unsigned v, int n) {
        for (int i = 0; i < n; ++i) b[at + i] = (v >> (8 * i)) & 0xFF;
    };
    b[0] = 'B';
    b[1] = 'M';
    put(2, size, 4);
    put(10, offset, 4);
    put(14, 40, 4);
    put(18, w, 4);
    put(22, h, 4);
    put(26, 1, 2);
    put(28, bits, 2);
    put(34, row * h, 4);
    put(46, colours, 4);
    // The multiplication copies i into the three colour bytes and leaves the fourth at zero, which
    // makes a grey ramp. At 24 bits the loop does not run.
    for (int i = 0; i < colours; ++i) put(54 + 4 * i, i * 0x010101, 4);
    FILE* f = std::fopen(name.c_str(), "wb");
    std::fwrite(b.data(), 1, b.size(), f);
    std::fclose(f);
    return name;
}

TEST_F(VehicleModelsTest, DecalsUploadByBitmapDepth) {
    ScratchDir scratch;
    CGLElement vehicle;
    for (int bits : {8, 24}) {
        SCOPED_TRACE(bits);
        CDib bitmap(WriteBitmap(scratch.file("decal" + std::to_string(bits) + ".bmp"), bits).c_str());
        // Confirms that the file loaded at the wanted depth. It comes before the texture is made,
        // so a failure here leaves no texture behind.
        ASSERT_EQ(bitmap.GetBitCount(), bits);
        GLuint texture = 0;
        glGenTextures(1, &texture);
        // Bound before the draw because the width is read from this texture afterwards. A fresh
        // texture has no image, so a width found later came from the draw.
        glBindTexture(GL_TEXTURE_2D, texture);
        GlCallRecorder rec;
        DrawTexturedReachForklift(&vehicle, nullptr, 0, 1, 1, 1, 0, 0, &bitmap);
        EXPECT_EQ(rec.Count(GL_POLYGON), 2);
        // No real width is -1, so a query that wrote nothing cannot pass for the 0 expected at 24
        // bits.
        GLint width = -1;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        // An 8-bit decal arrives at its full width; a 24-bit one puts no image in the texture, so
        // the width stays 0, although the two polygons are drawn at both depths.
        EXPECT_EQ(width, bits == 8 ? 64 : 0);
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
        glBindTexture(GL_TEXTURE_2D, 0);
        glDeleteTextures(1, &texture);
    }
}

}  // namespace

namespace {

// The decals the worker hands to its textured trucks: 8-bit, of the three shapes, with a palette.
TEST(WorkerDecalsTest, EveryDecalLoadsAsAnEightBitBitmap) {
    // Both end ids are included. This is a plain TEST, so the loading runs without the drawing
    // fixture.
    for (int id = kFirstWorkerDecal; id <= kLastWorkerDecal; ++id) {
        SCOPED_TRACE(id);
        CDib bitmap;
        ASSERT_TRUE(LoadWorkerDecal(id, &bitmap));
        EXPECT_EQ(bitmap.GetBitCount(), 8);
        const int w = bitmap.GetWidth(), h = bitmap.GetHeight();
        EXPECT_TRUE((w == 64 && h == 16) || (w == 64 && h == 32) || (w == 32 && h == 64)) << w << " x " << h;
        EXPECT_GT(bitmap.GetColorCount(), 1);
    }
    // One id beyond each end must be refused. Both attempts share a bitmap, so the last check
    // shows that neither of them filled it.
    CDib none;
    EXPECT_FALSE(LoadWorkerDecal(kFirstWorkerDecal - 1, &none));
    EXPECT_FALSE(LoadWorkerDecal(kLastWorkerDecal + 1, &none));
    EXPECT_TRUE(none.IsEmpty());
}

}  // namespace

namespace {

// The corners drawn just above the textured forklift's body (its top at y 1.1, the thighs' height
// above it) between the guard's pillars and behind the mast: the driver's hip and legs.
Extent DriverCornersAboveTheBody() {
    CGLElement truck;
    GlCallRecorder rec;
    DrawTexturedForklift(&truck, nullptr, 0, 1, 1, 1, 0.0f, 0.0f, nullptr, nullptr);
    // Collects corners, not faces, so a large panel crossing the region adds nothing unless one of
    // its corners lies inside. The height band is 1.1 to 1.1 + 0.128 = 1.228, and the 1e-4 slack
    // keeps corners that rounding puts just outside either plane.
    Extent legs;
    for (const auto& p : rec.Primitives())
        for (const auto& v : p.vertices)
            if (std::abs(v.world[0]) < 0.3 && v.world[1] > 1.1 - 1e-4 && v.world[1] < 1.1 + 0.16 * 0.8 + 1e-4 &&
                v.world[2] > -1.4 && v.world[2] < 0.2)
                legs.Add(v.world);
    return legs;
}

// The corners of a standing driver's upper body (torso, arms, head and cap, at 0.8 scale) whose
// feet stand at (0, y, z): what lies above the hip within the figure's width.
Extent DriverUpperBody(const std::function<void(CGLElement*)>& draw, double y, double z) {
    CGLElement truck;
    GlCallRecorder rec;
    draw(&truck);
    // The band follows the feet: for the forklift, with y = 0.283, it runs from 1.051 to 1.803.
    // The x and z limits are there to shut out truck parts at the same height, since a corner
    // inside the box counts whatever it belongs to.
    Extent body;
    for (const auto& p : rec.Primitives())
        for (const auto& v : p.vertices)
            if (std::abs(v.world[0]) < 0.35 && v.world[1] > y + 0.8 * 0.96 && v.world[1] < y + 0.8 * 1.9 &&
                std::abs(v.world[2] - z) < 0.8)
                body.Add(v.world);
    return body;
}

}  // namespace

// The truck's driver sits on the body: level thighs reach forward from the hip to the knees.
TEST_F(VehicleModelsTest, TheTexturedForkliftsDriverSits) {
    const Extent legs = DriverCornersAboveTheBody();
    ASSERT_LT(legs.lo[1], legs.hi[1]);
    EXPECT_NEAR(legs.lo[1], 1.1, 1e-3);                // the thighs lie on the body's top
    // The knees come to -0.6 and the back of the hip to -1.096, both well inside the helper's z
    // limits of -1.4 and 0.2, so the limits do not set the result.
    EXPECT_NEAR(legs.hi[2], -1.0 + 0.50 * 0.8, 1e-3);  // the knees, forward of the hip
    EXPECT_NEAR(legs.lo[2], -1.0 - 0.12 * 0.8, 1e-3);  // the back of the hip
}

// A driver riding on an order picker's fork carriage faces the mast: the hands, forward on the
// controls, reach 0.532 (0.665 at 0.8 scale) toward the mast (-z); any other driver faces the forks.
TEST_F(VehicleModelsTest, OrderPickerDriversFaceTheMast) {
    struct Case {
        const char* name;
        std::function<void(CGLElement*)> draw;
        double y, z;
        bool facesMast;
    } cases[] = {
        {"picking", [](CGLElement* e) { DrawPickingForklift(e, nullptr, 0, 1, 0, 1, 0, 0, 2.0f); }, 0.183, 0.007,
         true},
        {"textured picking front",
         [](CGLElement* e) { DrawTexturedPickingForkliftFront(e, nullptr, 0, 1, 0, 1, 0, 0, nullptr, nullptr); },
         0.234, -0.165, true},
        {"textured picking rear",
         [](CGLElement* e) { DrawTexturedPickingForkliftRear(e, nullptr, 0, 1, 0, 1, 0, 0, nullptr, nullptr); },
         0.276, 0.13, true},
        {"forklift", [](CGLElement* e) { DrawForklift(e, nullptr, 0, 1, 0, 1, 0, 0, 2.0f); }, 0.283, -0.267, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Extent body = DriverUpperBody(c.draw, c.y, c.z);
        ASSERT_LT(body.lo[2], body.hi[2]);
        // The hands are the farthest point on the side the driver faces, so the sign picks which
        // end is checked: picking gives 0.007 - 0.532 = -0.525 at the low end, the forklift -0.267
        // + 0.532 = 0.265 at the high end. DriverUpperBody accepts corners up to 0.8 from the
        // feet, so the hands are not cut off.
        if (c.facesMast) EXPECT_NEAR(body.lo[2], c.z - 0.532, 0.005);
        else EXPECT_NEAR(body.hi[2], c.z + 0.532, 0.005);
    }
}
