/*
 * Maps a branch type and connection count to a bitmap id, and maps the id back to the two choices
 * in order to draw the matching picture from filled boxes and lines. The drawing functions send
 * their shapes through a small pen object that appends them to the caller's picture lists. One
 * table serves both directions, so an id handed out by the first function is recognised by the
 * second.
 */
#include "devices/conveyors/sorters/CombinationConveyorPictures.h"

#include <cmath>

#include "fw/ui/UiTypes.h"

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kBelt = RGB(192, 192, 192);
constexpr COLORREF kPoint = RGB(255, 255, 0);
constexpr COLORREF kDimension = RGB(0, 0, 255);
constexpr COLORREF kBranch = RGB(0, 128, 0);

// The bitmap ids by branch type (rows) and connection count (columns).
constexpr UINT kBitmaps[3][3] = {{295, 289, 288}, {377, 376, 291}, {296, 378, 294}};

// Appends shapes to a picture owned by the caller; the picture must outlive the pen, which holds
// only a reference.
class Pen {
public:
    explicit Pen(ControlPicture& picture) : m_picture(picture) {}

    void Line(int x1, int y1, int x2, int y2, COLORREF color = kBlack) {
        m_picture.lines.push_back({x1, y1, x2, y2, color});
    }
    void Box(int left, int top, int right, int bottom, COLORREF fill) {
        m_picture.fills.push_back({{left, top, right, bottom}, fill});
        Line(left, top, right, top);
        Line(right, top, right, bottom);
        Line(right, bottom, left, bottom);
        Line(left, bottom, left, top);
    }
    // A dimension line with an arrow head at both ends.
    void Dimension(int x1, int y1, int x2, int y2) {
        Line(x1, y1, x2, y2, kDimension);
        Head(x1, y1, x2, y2);
        Head(x2, y2, x1, y1);
    }

private:
    // Draws the two strokes of an arrow head from the tip back towards the other end, each leaning
    // half a unit sideways per unit of length. For a tip at (20, 118) on a line coming from (90,
    // 118), the strokes end at (25, 121) and (25, 115), since lround rounds 2.5 away from zero.
    void Head(int tipX, int tipY, int fromX, int fromY) {
        const double dx = fromX - tipX, dy = fromY - tipY, length = std::hypot(dx, dy);
        // A line shorter than a pixel has no usable direction, and a zero length would divide by
        // zero below.
        if (length < 1.0) return;
        const double ux = dx / length, uy = dy / length;
        const double size = 5.0;
        Line(tipX, tipY, tipX + int(std::lround(size * (ux - uy * 0.5))), tipY + int(std::lround(size * (uy + ux * 0.5))),
             kDimension);
        Line(tipX, tipY, tipX + int(std::lround(size * (ux + uy * 0.5))), tipY + int(std::lround(size * (uy - ux * 0.5))),
             kDimension);
    }

    ControlPicture& m_picture;
};

// The plan view: the main line along y = 150 (25 px wide), two decision points, and the branch
// lines of the sides, each a short branch part and `segments` segments of 17 px.
void DrawPlan(Pen& pen, bool left, bool right, int segments) {
    const int top = 138, bottom = 162;
    const int points[2] = {90, 230};
    pen.Box(20, top, points[0], bottom, kBelt);                       // infeed
    pen.Box(points[0] + 25, top, points[1], bottom, kBelt);           // interval
    pen.Box(points[1] + 25, top, 330, bottom, kBelt);                 // outfeed
    for (int x : points) {
        pen.Box(x, top, x + 25, bottom, kPoint);
        for (int sign : {-1, 1}) {
            if ((sign < 0 && !left) || (sign > 0 && !right)) continue;
            const int edge = sign < 0 ? top : bottom;
            // Works outwards from the belt edge. On the left side with three segments y goes from
            // 138 to 128, then 111, 94 and 77.
            int y = edge + sign * 10;
            pen.Line(x + 5, edge, x + 5, y, kBranch);                 // branch part
            pen.Line(x + 20, edge, x + 20, y, kBranch);
            for (int k = 0; k < segments; ++k) {
                const int next = y + sign * 17;
                // The two y values swap on the left side so that the box still gets its top before
                // its bottom.
                pen.Box(x, sign < 0 ? next : y, x + 25, sign < 0 ? y : next, kBelt);
                y = next;
            }
        }
    }
    // The first and last lengths, the width, the interval and the span of the branches.
    pen.Dimension(20, 118, points[0], 118);
    pen.Dimension(points[1] + 25, 118, 330, 118);
    pen.Dimension(60, top, 60, bottom);
    pen.Dimension(points[0] + 25, 185, points[1], 185);
    // With branches on both sides the dimensions stand on the left ones only; the wizard places
    // its fields to match.
    const int side = left ? -1 : 1;
    const int edge = side < 0 ? top : bottom;
    const int end = edge + side * (10 + 17 * segments);
    pen.Dimension(points[1] + 35, edge, points[1] + 35, edge + side * 10);
    for (int k = 0; k < segments; ++k)
        pen.Dimension(points[1] + 35, edge + side * (10 + 17 * k), points[1] + 35, edge + side * (10 + 17 * (k + 1)));
    pen.Dimension(points[0] - 10, edge, points[0] - 10, end);
}

// The side view: the horizontal branch part, then the segments sloping down at 15, 10 and 5 degrees.
void DrawSide(Pen& pen, int segments) {
    int x = 20, y = 340;
    pen.Box(x, y, x + 40, y + 8, kPoint);
    x += 40;
    pen.Line(x, y, x + 30, y, kBranch);
    x += 30;
    // One slope per segment, so segments must not exceed 3. The first segment runs from (90, 340)
    // to (151, 375), the second on to (217, 399).
    const double angles[3] = {30.0, 20.0, 10.0};
    for (int k = 0; k < segments; ++k) {
        const double a = angles[k] * 3.141592 / 180.0;
        const int nx = x + int(std::lround(70 * std::cos(a))), ny = y + int(std::lround(70 * std::sin(a)));
        pen.Line(x, y, nx, ny);
        pen.Line(x, y + 6, nx, ny + 6);
        pen.Line(nx, ny, nx, ny + 6);
        pen.Line(x, y, x + 30, y, kDimension);  // angle mark
        x = nx;
        y = ny;
    }
}

}  // namespace

UINT GetCombinationConveyorPictureId(int branchType, int connectionCount) {
    // The range check also guards the table index below; 0 is not an id in the table, so drawing
    // it yields false.
    if (branchType < 1 || branchType > 3 || connectionCount < 1 || connectionCount > 3) return 0;
    return kBitmaps[branchType - 1][connectionCount - 1];
}

bool DrawCombinationConveyorPicture(UINT bitmapId, ControlPicture& picture) {
    for (int type = 1; type <= 3; ++type) {
        for (int count = 1; count <= 3; ++count) {
            // The ids in the table are all different, so at most one cell matches. Id 291 gives
            // type 2 and count 3: left branches only, three segments.
            if (kBitmaps[type - 1][count - 1] != bitmapId) continue;
            picture.fills.push_back({{0, 0, 340, 400}, RGB(255, 255, 255)});
            Pen pen(picture);
            DrawPlan(pen, type != 3, type != 2, count);
            DrawSide(pen, count);
            return true;
        }
    }
    return false;
}
