// The curve and decision-point list builders: what each list holds when called, read back through
// GL feedback in object coordinates, the faces' winding as compiled, and the curve on screen.
#include "gfx/ConveyorDisplayLists.h"

#include <GL/gl.h>
#include <dlfcn.h>

#include <algorithm>
#include <set>

#include "GlDrawTest.h"

namespace {

// Feedback mode loses or mangles primitives of a called display list in the Mesa these tests run
// on, while it reports immediate-mode drawing faithfully. The geometry tests therefore have the
// one list they read executed as it is compiled (GL_COMPILE_AND_EXECUTE) and capture that.
GLuint g_listExecutedWhileCompiled = 0;

}  // namespace

// Stands in front of the library's glNewList: the definition in the test program is found first,
// and RTLD_NEXT looks up the real function behind it, once. Only a GL_COMPILE of the chosen list
// is altered. While the chosen name is 0, which is no valid list name, calls pass through
// unchanged.
extern "C" void glNewList(GLuint list, GLenum mode) {
    static auto real = reinterpret_cast<void (*)(GLuint, GLenum)>(dlsym(RTLD_NEXT, "glNewList"));
    if (list == g_listExecutedWhileCompiled && mode == GL_COMPILE) mode = GL_COMPILE_AND_EXECUTE;
    real(list, mode);
}

namespace {

constexpr double kHalf = 3.0;  // the feedback view spans -3..3 on every axis

// Reserves twelve consecutive list names for each test, as the builders address their lists by
// offset from a base: the curve uses 0 to 2, the decision point goes up to 11. Built is the way to
// look inside one of them.
class ConveyorListsTest : public GlDrawTest {
protected:
    void SetUp() override {
        GlDrawTest::SetUp();
        // The base class may skip the test; no GL call should follow then, and m_base stays 0.
        if (IsSkipped()) return;
        m_base = int(glGenLists(12));
        ASSERT_NE(m_base, 0);
    }
    void TearDown() override {
        // TearDown runs after a skipped SetUp too, so the test for 0 avoids deleting names that
        // were never reserved. The lists go before the base class tears down its part.
        if (m_base) glDeleteLists(GLuint(m_base), 12);
        GlDrawTest::TearDown();
    }

    // The primitives list `list` draws as `build` compiles it, with their vertices in object
    // coordinates.
    struct Shape {
        std::vector<Vec3> points;  // every vertex
        int lines = 0, polygons = 0;
        Extent extent;
    };
    // Runs build afresh with one list executing as it compiles, captures what that list draws and
    // converts the window coordinates back. The view is a cube with identity modelview, so the
    // mapping is linear, but geometry beyond 3 on an axis would be clipped. Both matrices are left
    // as set here.
    Shape Built(int list, const std::function<void()>& build) {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-kHalf, kHalf, -kHalf, kHalf, -kHalf, kHalf);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        Shape s;
        g_listExecutedWhileCompiled = GLuint(list);
        auto primitives = CaptureFeedback(build);
        // Cleared at once, so that later builds only compile; several tests depend on building
        // without drawing.
        g_listExecutedWhileCompiled = 0;
        for (const auto& p : primitives) {
            s.lines += p.kind == FeedbackPrimitive::Line;
            s.polygons += p.kind == FeedbackPrimitive::Polygon;
            for (const auto& v : p.vertices) {
                // Undoes the viewport and the projection. Window x from 0 to the width becomes -3
                // to 3. Depth runs against z: 0 is the near side at z = 3, 1 the far side at z =
                // -3.
                Vec3 o{(v[0] / GlTestContext::kWidth * 2 - 1) * kHalf, (v[1] / GlTestContext::kHeight * 2 - 1) * kHalf,
                       -(2.0 * v[2] - 1) * kHalf};
                s.points.push_back(o);
                s.extent.Add(o);
            }
        }
        return s;
    }

    int m_base = 0;
};

ConveyorListGeometry Curve(float length = 3.14159f, float height = 0.8f, float width = 1.0f, float angle = 90.0f) {
    ConveyorListGeometry g;
    g.length = length;
    g.height = height;
    g.width = width;
    g.angle = angle;
    return g;
}

// Distance from the curve's axis, with the height left out.
double Radius(const Vec3& p) { return std::hypot(p[0], p[2]); }
// Angles grow from +x towards -z, the direction of the left turn, so 90 degrees lies on the
// negative z axis.
double Degrees(const Vec3& p) { return std::atan2(-p[2], p[0]) * 180 / M_PI; }

constexpr double kTol = 2e-4;  // feedback coordinates are single precision

TEST_F(ConveyorListsTest, CurveBeltAndRailsFollowTheRadiiOfTheSizeExample) {
    auto build = [&] { BuildCurveConveyorLists(m_base, Curve(), 1, 0, 1); };
    auto belt = Built(m_base, build);
    ASSERT_GT(belt.polygons, 0);
    // The belt is 0.04 thick, centred on the height of 0.8.
    EXPECT_NEAR(belt.extent.lo[1], 0.78, kTol);
    EXPECT_NEAR(belt.extent.hi[1], 0.82, kTol);
    double rmin = 1e9, rmax = 0, amin = 1e9, amax = -1e9;
    for (const auto& p : belt.points) {
        rmin = std::min(rmin, Radius(p)), rmax = std::max(rmax, Radius(p));
        amin = std::min(amin, Degrees(p)), amax = std::max(amax, Degrees(p));
    }
    EXPECT_NEAR(rmin, 1.0, 1e-4);
    EXPECT_NEAR(rmax, 2.0, 1e-4);
    EXPECT_NEAR(amin, 0.0, 0.01);
    EXPECT_NEAR(amax, 90.0, 0.01);

    auto rails = Built(m_base + 2, build);
    // The rails are a tenth of the height tall, 0.08, half above and half below 0.8.
    EXPECT_NEAR(rails.extent.lo[1], 0.76, kTol);
    EXPECT_NEAR(rails.extent.hi[1], 0.84, kTol);
    std::set<long> radii;  // every rail vertex lies on one of four radii
    // Thousandths merge vertices that differ only by rounding. Rails of width / 15 = 0.067 centred
    // on radius 1 and 2 give 1 - 0.033 = 0.967, 1.033, 1.967 and 2.033.
    for (const auto& p : rails.points) radii.insert(std::lround(Radius(p) * 1000));
    EXPECT_EQ(radii, (std::set<long>{967, 1033, 1967, 2033}));

    // The leg list holds a single post around the origin, as tall as the height: 0.4 up and 0.4
    // down.
    auto leg = Built(m_base + 1, build);
    ExpectVec(leg.extent.lo, {-0.015, -0.4, -0.015}, kTol);
    ExpectVec(leg.extent.hi, {0.015, 0.4, 0.015}, kTol);
}

TEST_F(ConveyorListsTest, CurveLegsStandByFormAndDrawing) {
    const double six[] = {0, 17.31, 34.62, 51.92, 69.23, 86.54};
    const double ends[] = {0, 90};
    // y0 and y1 are the lower and upper ends of the legs. Standing legs reach from the floor to
    // 0.8, hanging ones from 0.8 to 1.6. Form 1 and the wire frame have legs at the two ends only
    // and no lower rail.
    struct Case {
        const char* name;
        int form, solid;
        std::vector<double> angles;
        double y0, y1;
        bool lowerRail;
    } cases[] = {
        {"solid belt", 0, 1, {std::begin(six), std::end(six)}, 0.0, 0.8, true},
        {"solid roller", 5, 1, {std::begin(six), std::end(six)}, 0.0, 0.8, true},
        {"simple", 1, 1, {std::begin(ends), std::end(ends)}, 0.0, 0.8, false},
        {"wire frame", 0, 0, {std::begin(ends), std::end(ends)}, 0.0, 0.8, false},
        {"hanging", 3, 1, {std::begin(six), std::end(six)}, 0.8, 1.6, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ConveyorListGeometry g = Curve();
        g.form = c.form;
        g.legs = 1;
        auto frame = Built(m_base + 2, [&] { BuildLeftCurveLists(m_base, g, 0, c.solid); });
        // The legs' feet: vertices at the legs' lower end, grouped by angle (inner and outer legs
        // share one).
        // The legs' feet: the vertices at the legs' lower end, gathered into one centre per leg.
        std::vector<Extent> legs;
        bool top = false, lower = false;
        for (const auto& p : frame.points) {
            top = top || std::fabs(p[1] - c.y1) < kTol;
            lower = lower || std::fabs(p[1] - 0.22) < kTol;  // the lower rail from 0.275 of the height
            // Only points at the legs' lower end go into the grouping; the two height checks come
            // first because they concern every point.
            if (std::fabs(p[1] - c.y0) > kTol) continue;
            // A point belongs to a leg when it lies within 0.05 of that leg's low corner in plan.
            // The post in the leg list is 0.03 across, far less than the distance between
            // neighbours.
            auto near = std::find_if(legs.begin(), legs.end(), [&](const Extent& l) {
                return std::hypot(l.lo[0] - p[0], l.lo[2] - p[2]) < 0.05;
            });
            if (near == legs.end()) {
                legs.emplace_back();
                // Adding an element may move the vector's storage, so the iterator has to be
                // fetched again.
                near = legs.end() - 1;
            }
            near->Add(p);
        }
        // Inner and outer legs stand in pairs at one angle.
        std::vector<double> angles;
        // Takes each leg's centre in plan and keeps an angle only if none within half a degree is
        // known, which reduces a pair to one entry.
        for (const Extent& l : legs) {
            const double a = Degrees({(l.lo[0] + l.hi[0]) / 2, 0, (l.lo[2] + l.hi[2]) / 2});
            if (std::none_of(angles.begin(), angles.end(), [&](double b) { return std::fabs(a - b) < 0.5; }))
                angles.push_back(a);
        }
        // The legs were found in drawing order; the expected angles rise.
        std::sort(angles.begin(), angles.end());
        // The pairing above would hide a missing inner or outer leg, so the legs themselves are
        // counted as well.
        EXPECT_EQ(legs.size(), 2 * c.angles.size());
        ASSERT_EQ(angles.size(), c.angles.size());
        for (size_t i = 0; i < angles.size(); ++i) EXPECT_NEAR(angles[i], c.angles[i], 0.02) << "leg " << i;
        EXPECT_TRUE(top);
        EXPECT_EQ(lower, c.lowerRail);
    }
    // Without the legs flag the frame is the two rails only.
    EXPECT_NEAR(Built(m_base + 2, [&] { BuildLeftCurveLists(m_base, Curve(), 0, 1); }).extent.lo[1], 0.76, kTol);
}

TEST_F(ConveyorListsTest, CurveRisesToItsEndAndOtherSpansFollowTheirSizes) {
    // Half the angle with half the length keeps the outer radius at 1.5708 / 0.7854 = 2.
    ConveyorListGeometry g = Curve(1.5708f, 0.8f, 1.0f, 45.0f);
    g.rise = 0.5f;
    auto belt = Built(m_base, [&] { BuildLeftCurveLists(m_base, g, 0, 1); });
    double startTop = -1, endTop = -1, amax = -1e9;
    for (const auto& p : belt.points) {
        amax = std::max(amax, Degrees(p));
        // Points within 0.01 degrees of an end belong to that end's edge, and the highest is the
        // belt's top: 0.8 + 0.02 at the start and 0.5 more at the end.
        if (std::fabs(Degrees(p)) < 0.01) startTop = std::max(startTop, p[1]);
        if (std::fabs(Degrees(p) - 45) < 0.01) endTop = std::max(endTop, p[1]);
    }
    EXPECT_NEAR(amax, 45.0, 0.01);
    EXPECT_NEAR(startTop, 0.82, kTol);
    EXPECT_NEAR(endTop, 1.32, kTol);
    EXPECT_NEAR(belt.extent.hi[0], 2.0, 1e-4);

    // A belt as wide as the radius reaches the centre.
    double rmin = 1e9;
    for (const auto& p : Built(m_base, [&] { BuildLeftCurveLists(m_base, Curve(3.14159f, 0.8f, 2.0f), 0, 1); }).points) rmin = std::min(rmin, Radius(p));
    EXPECT_NEAR(rmin, 0.0, 1e-4);
}

TEST_F(ConveyorListsTest, CurveArrowLinesOnlyWhenAskedAndTheyLeaveTheColourRed) {
    // Either the flag in the geometry or the forcing argument is enough for the arrow, which is
    // three lines.
    struct Case {
        int flag, showArrow, lines;
    } cases[] = {{0, 0, 0}, {1, 0, 3}, {0, 1, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "flag " << c.flag << " forced " << c.showArrow);
        ConveyorListGeometry g = Curve();
        g.arrow = c.flag;
        glColor3f(0, 1, 0);
        // No list is chosen for execution here, so this only compiles and the green set above must
        // survive.
        BuildLeftCurveLists(m_base, g, c.showArrow, 1);
        float colour[4];
        glGetFloatv(GL_CURRENT_COLOR, colour);
        EXPECT_EQ(colour[1], 1.0f);  // building draws and sets nothing
        EXPECT_EQ(Built(m_base, [&] { BuildLeftCurveLists(m_base, g, c.showArrow, 1); }).lines, c.lines);
        // Built ran the list while compiling it and may have left red behind, so green is set
        // again before the list is called.
        glColor3f(0, 1, 0);
        glCallList(GLuint(m_base));
        glGetFloatv(GL_CURRENT_COLOR, colour);
        // The arrow leaves its red as the current colour, so callers must set theirs afterwards;
        // without an arrow the green remains.
        EXPECT_EQ(colour[0], c.lines ? 1.0f : 0.0f);
        EXPECT_EQ(colour[1], c.lines ? 0.0f : 1.0f);
    }
}

TEST_F(ConveyorListsTest, RightCurveMirrorsTheLeftInXAndTypesChooseTheTurn) {
    ConveyorListGeometry g = Curve();
    g.legs = 1;
    g.arrow = 1;
    g.rise = 0.3f;
    // Collects the points of one list as whole thousandths, so that the turns can be compared as
    // sets whatever their drawing order.
    auto points = [&](int list, int type) {
        std::set<std::array<long, 3>> out;
        for (const auto& p : Built(list, [&] { BuildCurveConveyorLists(m_base, g, type, 0, 1); }).points)
            out.insert({std::lround(p[0] * 1000), std::lround(p[1] * 1000), std::lround(p[2] * 1000)});
        return out;
    };
    std::set<std::array<long, 3>> left[3];
    for (int i = 0; i < 3; ++i) left[i] = points(m_base + i, 1);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(testing::Message() << "list base + " << i);
        std::set<std::array<long, 3>> mirrored;
        for (auto p : left[i]) mirrored.insert({-p[0], p[1], p[2]});
        auto right = points(m_base + i, 2);
        ASSERT_FALSE(right.empty());
        // Rounding may land a coordinate on either side of a half: allow one unit.
        size_t unmatched = 0;
        // Looks for each right-hand point among the 27 neighbouring cells of the mirrored left
        // set, allowing one thousandth on each axis.
        for (const auto& p : right) {
            bool found = false;
            for (long dx = -1; dx <= 1 && !found; ++dx)
                for (long dz = -1; dz <= 1 && !found; ++dz)
                    for (long dy = -1; dy <= 1 && !found; ++dy)
                        found = mirrored.count({p[0] + dx, p[1] + dy, p[2] + dz}) > 0;
            unmatched += !found;
        }
        EXPECT_EQ(unmatched, 0u);
        // The search runs from right to left only, so equal sizes are needed to notice left-hand
        // points that the right curve lacks.
        EXPECT_EQ(right.size(), mirrored.size());
    }
    // A curve without angle or length builds its lists empty but for the leg post.
    for (auto flat : {Curve(3.14159f, 0.8f, 1.0f, 0.0f), Curve(0.0f)}) {
        // Offset 1 is left out because it holds the leg post, which is built even for such a
        // curve.
        for (int list : {0, 2}) {
            auto s = Built(m_base + list, [&] { BuildLeftCurveLists(m_base, flat, 1, 1); });
            EXPECT_TRUE(s.points.empty()) << "list base + " << list;
        }
    }
    // Any other type builds no list.
    glDeleteLists(GLuint(m_base), 12);
    for (int type : {0, 3}) {
        BuildCurveConveyorLists(m_base, g, type, 1, 1);
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(glIsList(GLuint(m_base + i))) << "type " << type;
    }
}

TEST_F(ConveyorListsTest, CompiledFacesWindOutwardForBothTurns) {
    ConveyorListGeometry g = Curve();
    g.legs = 1;
    for (int type : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "type " << type);
        GlCallRecorder rec;
        // The lists are only compiled here; the recorder sees the GL calls as they are issued,
        // before any list is called.
        BuildCurveConveyorLists(m_base, g, type, 0, 1);
        int faces = 0;
        for (const auto& p : rec.Primitives()) {
            if (p.mode == GL_QUADS) {
                ASSERT_FALSE(p.normalsSet.empty());
                EXPECT_GT(Dot(WindingNormal(p), p.normalsSet.front()), 0.0);
                ++faces;
            } else if (p.mode == GL_QUAD_STRIP) {
                // Each quad of the strip: v(2i), v(2i+1), v(2i+3), v(2i+2).
                for (size_t i = 0; i + 3 < p.vertices.size(); i += 2) {
                    RecordedPrimitive quad{GL_QUADS, {p.vertices[i], p.vertices[i + 1], p.vertices[i + 3], p.vertices[i + 2]}, {}};
                    // The normal is taken from the quad's own first vertex, because it can turn
                    // along a strip and one normal could not serve every quad.
                    const Vec3 n = p.vertices[i].normal;
                    EXPECT_GT(Dot(WindingNormal(quad), n), 0.0);
                    ++faces;
                }
            }
        }
        // Guards against the checks passing because the recorder saw no faces.
        EXPECT_GT(faces, 100);
    }
}

TEST_F(ConveyorListsTest, CurveListsShowTheBeltAlongTheArcAndNothingInside) {
    BuildLeftCurveLists(m_base, Curve(), 0, 1);
    m_gl->ResetToPlanView(2.5);
    glColor3f(1, 1, 1);
    glCallList(GLuint(m_base));
    glCallList(GLuint(m_base + 2));
    // Tells whether a point at belt height, given by radius and angle, is drawn: it is projected
    // to the window and its pixel counts as lit when any colour channel is not zero.
    auto lit = [&](double r, double degrees) {
        const double t = degrees * M_PI / 180;
        auto w = m_gl->Project(r * std::cos(t), 0.8, -r * std::sin(t));
        auto p = m_gl->ReadPixel(int(w[0]), int(w[1]));
        return (p[0] | p[1] | p[2]) != 0;
    };
    // Radius 1.5 is the middle of the belt; 0.6 and 2.3 lie beyond the rails, which end at 0.967
    // and 2.033.
    for (double a : {5.0, 30.0, 45.0, 60.0, 85.0}) {
        EXPECT_TRUE(lit(1.5, a)) << a;
        EXPECT_FALSE(lit(0.6, a)) << a;
        EXPECT_FALSE(lit(2.3, a)) << a;
    }
    // These angles lie outside the span of 0 to 90 degrees, so a full ring or a turn the wrong way
    // would show up here.
    EXPECT_FALSE(lit(1.5, 135.0));
    EXPECT_FALSE(lit(1.5, -45.0));
}

TEST_F(ConveyorListsTest, DecisionPointEntryLengthIsTheShorterOfBranchAndSlant) {
    // The slant is width / tan(angle): 1 / tan 30 = 1.732, 1 / tan 60 = 0.577, 2 / tan 60 = 1.155.
    // At 45 degrees it would be 1, so the branch of 0.3 decides.
    struct Case {
        float angle, width, branch;
        double expected;
    } cases[] = {{30, 1, 5, 1.7320508}, {60, 1, 5, 0.5773503}, {45, 1, 0.3f, 0.3}, {60, 2, 5, 1.1547005}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "angle " << c.angle);
        ConveyorListGeometry g = Curve(4, 0.8f, c.width, c.angle);
        // For a decision point the rise field carries the length of the branch, not a height.
        g.rise = c.branch;
        float entry = -1;
        BuildDecisionPointLists(m_base, g, 3, 0, 1, &entry);
        EXPECT_NEAR(entry, c.expected, 1e-5);
    }
}

TEST_F(ConveyorListsTest, DecisionPointBuildsItsTwelveListRolesWithoutDrawing) {
    ConveyorListGeometry g = Curve(4, 0.8f, 1, 60);
    g.rise = 2;
    g.arrow = 1;
    g.legs = 1;
    float entry = 0;
    glDeleteLists(GLuint(m_base), 12);  // names only, no empty lists
    auto drawn = CaptureFeedback([&] { BuildDecisionPointLists(m_base, g, 3, 0, 1, &entry); });
    EXPECT_TRUE(drawn.empty());
    // Eleven of the twelve names are filled; offset 10 stays without a list.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(bool(glIsList(GLuint(m_base + i))), i != 10) << "list " << i;
    // The component lists by their sizes (w = width / 15, e = 0.1 height).
    const double w = 1.0 / 15, e = 0.08;
    // Expected sizes for belt length 4, width 1 and branch 2 at 60 degrees. List 9 is the branch
    // less the entry length: 2 - 0.577 = 1.423.
    struct Part {
        int list;
        Vec3 size;
    } parts[] = {{1, {w, 0.8, w}}, {2, {4, w, w}}, {3, {w, w, 1}}, {4, {1, 0.04, 2}}, {5, {4, e, w}},
                 {6, {1.5, e, w}}, {7, {w, e, 2}}, {9, {w, e, 2 - 1 / std::sqrt(3.0)}},
                 {8, {2.5 - 1 / std::sin(M_PI / 3) - 1.0 / 30, e, w}}};
    for (const auto& p : parts) {
        auto s = Built(m_base + p.list, [&] { BuildDecisionPointLists(m_base, g, 3, 0, 1, &entry); });
        // Compares sizes only, so where a part lies within its list is not checked here.
        ExpectVec(Sub(s.extent.hi, s.extent.lo), p.size, kTol);
    }
}

TEST_F(ConveyorListsTest, DecisionPointBeltAndBranchPlates) {
    ConveyorListGeometry g = Curve(4, 0.8f, 1, 90);
    g.rise = 2;
    for (int kind : {0, 1, 2, 3}) {
        SCOPED_TRACE(testing::Message() << "kind " << kind);
        float entry = 0;
        auto base = Built(m_base, [&] { BuildDecisionPointLists(m_base, g, kind, 0, 1, &entry); });
        EXPECT_EQ(base.lines, 0);
        // Square branches run straight out of either edge.
        const double zlo = kind & 2 ? -2 : 0, zhi = kind & 1 ? 3 : 1;
        // The two bits of kind choose the branches: 1 adds one beyond z = 1, reaching 3, and 2
        // adds one below z = 0, reaching -2. Kind 0 is the belt alone, 4 long about x = 0.
        ExpectVec(base.extent.lo, {-2, 0.78, zlo}, kTol);
        ExpectVec(base.extent.hi, {2, 0.82, zhi}, kTol);
    }
    // At 60 degrees the far branch's end corners lie 2 along its direction (sin 30, cos 30).
    g.angle = 60;
    float entry = 0;
    auto base = Built(m_base, [&] { BuildDecisionPointLists(m_base, g, 1, 0, 1, &entry); });
    // Starts from the branch's corner at x = -0.5 on the belt's edge z = 1 and goes 2 along the
    // slant, ending at (0.5, 0.82, 2.732).
    const Vec3 corner{-0.5 + 2 * 0.5, 0.82, 1 + 2 * std::cos(M_PI / 6)};
    double nearest = 1e9;
    for (const auto& p : base.points) nearest = std::min(nearest, std::sqrt(Dot(Sub(p, corner), Sub(p, corner))));
    EXPECT_LT(nearest, kTol);
}

TEST_F(ConveyorListsTest, DecisionPointArrowsLeaveTheCurrentColour) {
    ConveyorListGeometry g = Curve(4, 0.8f, 1, 45);
    g.rise = 2;
    for (int kind : {0, 3}) {
        SCOPED_TRACE(testing::Message() << "kind " << kind);
        // A null pointer for the entry length is accepted, with branches and without.
        auto build = [&] { BuildDecisionPointLists(m_base, g, kind, 1, 1, nullptr); };
        // Three lines for the belt's arrow and three for each branch: 3 for kind 0, 9 for kind 3.
        EXPECT_EQ(Built(m_base, build).lines, 3 * (1 + (kind == 3 ? 2 : 0)));
        // Settings the arrows would disturb if they did not restore them. Unlike the curve's list,
        // this one must give back colour, lighting and line width.
        glColor3f(0.2f, 0.4f, 0.6f);
        glEnable(GL_LIGHTING);
        glLineWidth(3);
        glCallList(GLuint(m_base));
        float colour[4], width = 0;
        glGetFloatv(GL_CURRENT_COLOR, colour);
        glGetFloatv(GL_LINE_WIDTH, &width);
        EXPECT_FLOAT_EQ(colour[0], 0.2f);
        EXPECT_FLOAT_EQ(colour[2], 0.6f);
        EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
        EXPECT_EQ(width, 3.0f);
        // Put back so that the next kind starts from the same state.
        glDisable(GL_LIGHTING);
        glLineWidth(1);
    }
}

TEST_F(ConveyorListsTest, DecisionPointFrameHangsAboveTheBeltForTheHangingForm) {
    ConveyorListGeometry g = Curve(4, 0.8f, 1, 60);
    g.rise = 2;
    g.legs = 1;
    float entry = 0;
    auto standing = Built(m_base + 11, [&] { BuildDecisionPointLists(m_base, g, 3, 0, 1, &entry); });
    EXPECT_NEAR(standing.extent.lo[1], 0.0, kTol);  // legs on the floor
    g.form = 3;
    auto hanging = Built(m_base + 11, [&] { BuildDecisionPointLists(m_base, g, 3, 0, 1, &entry); });
    // Hanging moves the frame up by the height of 0.8 and changes nothing in plan: the low end
    // goes from 0 to 0.8 and the top rises as much.
    ExpectVec(hanging.extent.lo, Vec3{standing.extent.lo[0], 0.8, standing.extent.lo[2]}, kTol);
    ExpectVec(hanging.extent.hi, Vec3{standing.extent.hi[0], standing.extent.hi[1] + 0.8, standing.extent.hi[2]}, kTol);
    // The frame reaches along both branches.
    EXPECT_GT(standing.extent.hi[2], 1 + 1.5);
    // A branch of 2 at 60 degrees goes 2 * sin 60 = 1.73 sideways, past the bound of 1.5 on either
    // side of the belt.
    EXPECT_LT(standing.extent.lo[2], -1.5);
}

}  // namespace
