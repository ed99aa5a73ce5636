// The location mapper of a fixed block of racks: block width, cell centres, lanes, outer faces,
// rack ends, stand points, worker routes and waypoints (in the block's frame and through a turned
// frame), and the turning of stored loads.
#include <gtest/gtest.h>

#include <vector>

#include "core/LocalMatrixCalculator.h"
#include "core/PlacementMatrix.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/storage/locations/RackLocationMapper.h"

namespace {

using Route = CRackLocationMapper::RouteList;

// A frame calculator of a block placed at the position with the rotations, seen by an identity
// camera (world coordinates).
void PlaceFrame(CLocalMatrixCalculator& frame, const CVect3f& position, const CVect3f& rotation) {
    double modelview[16], camera[16];
    SetIdentityMatrix4(modelview);
    SetIdentityMatrix4(camera);
    MultiplyPlacementMatrix(modelview, position, rotation);
    const double cameraRotation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    frame.CaptureMatrix(modelview, camera, cameraRotation);
}

// Four banks, cell width 1.1, aisle 2.2, back gap 0.3, cell length and height 1.1, first level
// 0.275, 12 bays, 3 levels.
class RackLocationMapperTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlaceFrame(frame, CVect3f(), CVect3f());
        mapper.SetContext(nullptr, &frame);
        mapper.SetGeometry(4, 12, 3, 1.1f, 1.1f, 1.1f, 2.2f, 0.3f, 0.275f);
    }
    Route RouteFrom(float x, float z, int bank, int bay, float limit, int back) {
        Route route;
        mapper.BuildRoute(x, z, bank, bay, route, limit, back);
        return route;
    }
    static void ExpectRoute(const Route& route, const std::vector<std::pair<double, double>>& points) {
        ASSERT_EQ(route.size(), points.size());
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_NEAR(route[i].x, points[i].first, 1e-5) << "point " << i;
            EXPECT_NEAR(route[i].z, points[i].second, 1e-5) << "point " << i;
        }
    }

    CLocalMatrixCalculator frame;
    CRackLocationMapper mapper;
};

TEST_F(RackLocationMapperTest, WidthCellCentresAndLanesFollowTheBlockLayout) {
    EXPECT_FLOAT_EQ(mapper.GetTotalWidth(), 9.1f);

    const struct { int bank, back; float x; } lanes[] = {
        {1, 0, 2.2f}, {2, 0, 2.2f}, {3, 0, 6.9f}, {4, 0, 6.9f},  // the aisle a pair of banks faces
        {2, 1, 4.55f}, {3, 1, 4.55f}, {1, 1, -0.15f},           // the back gap behind a bank
    };
    for (const auto& l : lanes) EXPECT_NEAR(mapper.GetLaneCentreX(l.bank, l.back), l.x, 1e-5) << l.bank << "/" << l.back;

    float x = 0, y = 0, z = 0;
    mapper.GetCellCentreLocal(3, 1, 2, &x, &y, &z, nullptr);
    EXPECT_NEAR(x, 5.25f, 1e-5);
    EXPECT_NEAR(y, 1.375f, 1e-5);
    EXPECT_NEAR(z, 0.55f, 1e-5);
    // The base has no units: the unit cell centre is the cell centre, and banks stay as they are.
    float ux = 0, uy = 0, uz = 0;
    mapper.GetUnitCellCentre(3, 1, 2, &ux, &uy, &uz, nullptr);
    EXPECT_EQ(ux, x);
    int bank = 3;
    EXPECT_EQ(mapper.ToUnitBank(&bank, 0, 0), 3);
    EXPECT_EQ(bank, 3);

    float bx = 0, by = 1, bz = 0;
    mapper.GetBlockCentre(&bx, &by, &bz);
    EXPECT_NEAR(bx, 4.55f, 1e-5);
    EXPECT_NEAR(by, 0.0f, 1e-5);
    EXPECT_NEAR(bz, 6.6f, 1e-5);
}

TEST(RackLocationMapperDefaults, OneBankOfTwelveBaysAtTheWorldOriginWithoutAFrame) {
    CRackLocationMapper mapper;
    EXPECT_EQ(mapper.GetDocument(), nullptr);
    EXPECT_FLOAT_EQ(mapper.GetTotalWidth(), 1.1f);
    float x = 0, y = 0, z = 0;
    mapper.GetCellCentreWorld(1, 12, 3, &x, &y, &z);
    EXPECT_NEAR(x, 0.55f, 1e-5);
    EXPECT_NEAR(y, 2.2f + 0.275f, 1e-5);
    EXPECT_NEAR(z, 11 * 1.1f + 0.55f, 1e-5);
    mapper.GetBlockCentre(&x, &y, &z);
    EXPECT_NEAR(x, 0.55f, 1e-5);
    EXPECT_NEAR(z, 6.6f, 1e-5);
    // One bank: its front is the block's outer face, and a worker on or past it walks straight
    // to the stand point.
    EXPECT_EQ(mapper.IsOuterFace(1, 0), 1);
    mapper.GetNextWaypoint(5.0f, 3.0f, 1, 3, &x, &z, 0);
    EXPECT_NEAR(x, 0.55f + 0.55f + 1.1f, 1e-5);
    EXPECT_NEAR(z, 2.75f, 1e-5);
}

TEST_F(RackLocationMapperTest, OuterFacesAreTheBlocksOwnEnds) {
    const struct { int bank, back, outer; } faces[] = {
        {4, 1, 1}, {1, 1, 1}, {3, 0, 0}, {4, 0, 0}, {2, 1, 0}, {1, 0, 0},
    };
    for (const auto& f : faces) EXPECT_EQ(mapper.IsOuterFace(f.bank, f.back), f.outer) << f.bank << "/" << f.back;

    // With three banks the front of bank 3 is an outer face, and x at or past the lane's low edge
    // lies beyond it.
    mapper.SetGeometry(3, 12, 3, 1.1f, 1.1f, 1.1f, 2.2f, 0.3f, 0.275f);
    EXPECT_EQ(mapper.IsOuterFace(3, 0), 1);
    EXPECT_EQ(mapper.IsBeyondOuterFace(3, 7.0f, 7.0f, 9.0f, 0), 1);
    EXPECT_EQ(mapper.IsBeyondOuterFace(3, 6.9f, 7.0f, 9.0f, 0), 0);
    EXPECT_EQ(mapper.IsBeyondOuterFace(1, -0.5f, -0.3f, 0.0f, 1), 1);
    EXPECT_EQ(mapper.IsBeyondOuterFace(1, 0.5f, -0.3f, 0.0f, 1), 0);
}

TEST_F(RackLocationMapperTest, RackEndsLieOneCellOutsideTheEndAWorkerEntersBy) {
    const float half = 12 * 1.1f / 2.0f;
    const struct { int wall1, wall2; float z, end; } ends[] = {
        {0, 0, half, 14.3f}, {0, 0, 6.5f, -1.1f}, {0, 0, -3.0f, -1.1f}, {0, 0, 20.0f, 14.3f},
        {1, 0, 0.0f, 14.3f}, {1, 0, 6.5f, 14.3f}, {1, 0, 13.0f, 14.3f},
        {0, 1, 0.0f, -1.1f}, {0, 1, 13.0f, -1.1f},
    };
    for (const auto& e : ends) {
        mapper.SetWallFlags(e.wall1, e.wall2);
        EXPECT_NEAR(mapper.GetRackEndZ(e.z), e.end, 1e-5) << e.wall1 << e.wall2 << " z " << e.z;
    }
}

TEST_F(RackLocationMapperTest, StandPointsKeepHalfTheLaneOrTheLimitFromTheFace) {
    const struct { int bank, bay; float limit; int back; float x, z; } points[] = {
        {1, 3, 10.0f, 0, 2.2f, 2.75f},   // front of an odd bank: +x, half the aisle
        {1, 3, 0.5f, 0, 1.6f, 2.75f},    // the limit is smaller than half the aisle
        {2, 1, 10.0f, 0, 2.2f, 0.55f},   // front of an even bank: -x
        {2, 1, 10.0f, 1, 4.55f, 0.55f},  // back of an even bank: +x, half the back gap
        {1, 1, 10.0f, 1, -0.55f, 0.55f}, // back of bank 1 is outer: the lane widens to the cell width
    };
    for (const auto& p : points) {
        float x = 0, z = 0;
        mapper.GetAccessPoint(p.bank, p.bay, &x, &z, p.limit, p.back);
        EXPECT_NEAR(x, p.x, 1e-5) << p.bank << "/" << p.bay << "/" << p.back;
        EXPECT_NEAR(z, p.z, 1e-5) << p.bank << "/" << p.bay << "/" << p.back;
    }
}

TEST_F(RackLocationMapperTest, RoutesGoRoundTheRackEndIntoTheLane) {
    // Along the near rack end, into the aisle of bank 1, to the stand point.
    ExpectRoute(RouteFrom(5.0f, 3.0f, 1, 3, 10.0f, 0), {{5.0, -1.1}, {2.2, -1.1}, {2.2, 2.75}});
    // Already inside that lane: only the stand point.
    ExpectRoute(RouteFrom(2.0f, 5.0f, 1, 3, 10.0f, 0), {{2.2, 2.75}});
    // A worker beyond the rack end walks across first; a negative limit counts as its size.
    ExpectRoute(RouteFrom(9.0f, 20.0f, 3, 12, -0.5f, 0), {{6.9, 14.3}, {6.3, 12.65}});
    // Wall 1 closes the near end: every route enters at the far end.
    mapper.SetWallFlags(1, 0);
    ExpectRoute(RouteFrom(5.0f, 1.0f, 1, 3, 10.0f, 0), {{5.0, 14.3}, {2.2, 14.3}, {2.2, 2.75}});
}

TEST_F(RackLocationMapperTest, RoutesThroughATurnedFrameAreTheSameRouteTurned) {
    PlaceFrame(frame, CVect3f(10.0, 0.0, 5.0), CVect3f(0.0, 90.0, 0.0));
    float sx = 0, sy = 0, sz = 0;
    frame.LocalToWorldF(5.0, 0.0, 3.0, sx, sy, sz);
    EXPECT_NEAR(sx, 13.0f, 1e-5);  // turned: local z runs along world x
    EXPECT_NEAR(sz, 0.0f, 1e-5);

    const Route route = RouteFrom(sx, sz, 1, 3, 10.0f, 0);
    const std::vector<std::pair<float, float>> local = {{5.0f, -1.1f}, {2.2f, -1.1f}, {2.2f, 2.75f}};
    ASSERT_EQ(route.size(), local.size());
    for (size_t i = 0; i < local.size(); ++i) {
        float x = 0, y = 0, z = 0;
        frame.WorldToLocalF(route[i].x, 0.0, route[i].z, x, y, z);
        EXPECT_NEAR(x, local[i].first, 1e-4) << "point " << i;
        EXPECT_NEAR(z, local[i].second, 1e-4) << "point " << i;
    }
    // The world points are not the local ones.
    EXPECT_NEAR(route.back().x, 10.0 + 2.75, 1e-4);
    EXPECT_NEAR(route.back().z, 5.0 - 2.2, 1e-4);

    float cx = 0, cy = 0, cz = 0;
    mapper.GetCellCentreWorld(3, 1, 2, &cx, &cy, &cz);
    EXPECT_NEAR(cx, 10.55f, 1e-4);
    EXPECT_NEAR(cy, 1.375f, 1e-4);
    EXPECT_NEAR(cz, 5.0f - 5.25f, 1e-4);
}

TEST_F(RackLocationMapperTest, WaypointsLeadToTheLaneEntranceOrStraightToTheStandPoint) {
    float x = 0, z = 0;
    // Outside the lane: the lane centre at the nearest rack end.
    mapper.GetNextWaypoint(5.0f, 3.0f, 1, 3, &x, &z, 0);
    EXPECT_NEAR(x, 2.2f, 1e-5);
    EXPECT_NEAR(z, -1.1f, 1e-5);
    // Past the outer face behind the last bank: the stand point, with the cell width as limit.
    mapper.GetNextWaypoint(10.0f, 20.0f, 4, 2, &x, &z, 1);
    EXPECT_NEAR(x, 9.65f, 1e-5);
    EXPECT_NEAR(z, 1.65f, 1e-5);

    // A target within the block's width: in line with it at the rack end nearest the point.
    float px = 8.0f, pz = 12.0f;
    mapper.GetRackEndWaypoint(5.0f, 3.0f, &px, &pz);
    EXPECT_NEAR(px, 5.0f, 1e-5);
    EXPECT_NEAR(pz, 14.3f, 1e-5);
    // A target beside the block is the waypoint itself.
    px = 8.0f, pz = 12.0f;
    mapper.GetRackEndWaypoint(-2.0f, 3.0f, &px, &pz);
    EXPECT_EQ(px, -2.0f);
    EXPECT_EQ(pz, 3.0f);
}

TEST_F(RackLocationMapperTest, StoredLoadsTurnByTheSideTheyCameFrom) {
    CGLBox load;
    load.SetBankBayLevel(2, 1, 1);
    // Without a reference: a load of an even bank turns on the low-side call only.
    load.SetYRotation(90.0f);
    mapper.TurnIfOnHighSide(nullptr, &load);
    EXPECT_FLOAT_EQ(load.GetYRotation(), 90.0f);
    mapper.TurnIfOnLowSide(nullptr, &load);
    EXPECT_FLOAT_EQ(load.GetYRotation(), -90.0f);

    // With a reference the side of its position decides; the cell centre itself counts as both.
    float cx = 0, cy = 0, cz = 0;
    mapper.GetCellCentreLocal(2, 1, 1, &cx, &cy, &cz, nullptr);
    EXPECT_NEAR(cx, 3.85f, 1e-5);
    CGLBox carrier;
    const struct { float dx; int lowTurns, highTurns; } sides[] = {{1.0f, 0, 1}, {-1.0f, 1, 0}, {0.0f, 1, 1}};
    for (const auto& s : sides) {
        carrier.SetPosition(cx + s.dx, 0.0f, 0.55f);
        load.SetYRotation(0.0f);
        mapper.TurnIfOnLowSide(&carrier, &load);
        EXPECT_FLOAT_EQ(load.GetYRotation(), s.lowTurns ? 180.0f : 0.0f) << s.dx;
        load.SetYRotation(0.0f);
        mapper.TurnIfOnHighSide(&carrier, &load);
        EXPECT_FLOAT_EQ(load.GetYRotation(), s.highTurns ? 180.0f : 0.0f) << s.dx;
    }
    mapper.TurnIfOnLowSide(nullptr, nullptr);  // nothing to turn
}

}  // namespace
