#include "devices/storage/racks/RackWizardPictures.h"

#include <cmath>

#include "fw/ui/UiTypes.h"

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRackFill = RGB(200, 200, 200);
constexpr COLORREF kOpenFace = RGB(255, 0, 0);
constexpr COLORREF kDimension = RGB(0, 0, 255);
constexpr COLORREF kOutline = RGB(0, 128, 0);

class Pen {
public:
    explicit Pen(ControlPicture& picture) : m_picture(picture) {}

    void Line(int x1, int y1, int x2, int y2, COLORREF color = kBlack) {
        m_picture.lines.push_back({x1, y1, x2, y2, color});
    }
    void Frame(int left, int top, int right, int bottom, COLORREF color = kBlack) {
        Line(left, top, right, top, color);
        Line(right, top, right, bottom, color);
        Line(right, bottom, left, bottom, color);
        Line(left, bottom, left, top, color);
    }
    void Fill(int left, int top, int right, int bottom, COLORREF color) {
        m_picture.fills.push_back({{left, top, right, bottom}, color});
    }
    // A dimension line with an arrow head at both ends.
    void Dimension(int x1, int y1, int x2, int y2) {
        Line(x1, y1, x2, y2, kDimension);
        Head(x1, y1, x2, y2);
        Head(x2, y2, x1, y1);
    }

    // A rack seen from above: a grey box with its open face (the side a crane serves) in red.
    enum Face { Left, Right };
    void Rack(int left, int top, int right, int bottom, Face face) {
        Fill(left, top, right, bottom, kRackFill);
        Frame(left, top, right, bottom);
        for (int y = top + 12; y < bottom; y += 12) Line(left, y, right, y);
        const int x = face == Left ? left : right;
        Line(x, top, x, bottom, kOpenFace);
        Line(x + (face == Left ? 1 : -1), top, x + (face == Left ? 1 : -1), bottom, kOpenFace);
    }

private:
    void Head(int tipX, int tipY, int fromX, int fromY) {
        const double dx = fromX - tipX, dy = fromY - tipY, length = std::hypot(dx, dy);
        if (length < 1.0) return;
        const double ux = dx / length, uy = dy / length;
        const int size = 6;
        Line(tipX, tipY, tipX + int(std::lround(size * (ux - uy * 0.5))), tipY + int(std::lround(size * (uy + ux * 0.5))),
             kDimension);
        Line(tipX, tipY, tipX + int(std::lround(size * (ux + uy * 0.5))), tipY + int(std::lround(size * (uy - ux * 0.5))),
             kDimension);
    }

    ControlPicture& m_picture;
};

// The top view of a block of racks: four banks across (x to the right) and three racks along (y
// down), the stock's outline around them and the dimensions the first page sets.
void DrawLayout(Pen& pen, int type) {
    const int top = 40, rackWidth = 24, rackLength = 60, along = 14, margin = 16, aisle = 40, pair = 6;
    // The banks' left edges and open faces by layout: 1 all alike; 2 single at both ends with
    // back-to-back pairs between; 3 back-to-back pairs only.
    struct Bank {
        int left;
        Pen::Face face;
    };
    Bank banks[4];
    int x = 60 + margin;
    for (int b = 0; b < 4; ++b) {
        Pen::Face face = Pen::Left;
        int gap = aisle;
        if (type == 2) {
            face = b % 2 == 0 ? Pen::Right : Pen::Left;
            gap = b % 2 == 0 ? aisle : pair;
        } else if (type == 3) {
            face = b % 2 == 0 ? Pen::Left : Pen::Right;
            gap = b % 2 == 0 ? pair : aisle;
        }
        banks[b] = {x, face};
        x += rackWidth + gap;
    }
    const int right = banks[3].left + rackWidth + margin;
    const int bottom = top + margin + 3 * rackLength + 2 * along + margin;
    pen.Frame(60, top, right, bottom, kOutline);
    for (const Bank& bank : banks)
        for (int r = 0; r < 3; ++r) {
            const int y = top + margin + r * (rackLength + along);
            pen.Rack(bank.left, y, bank.left + rackWidth, y + rackLength, bank.face);
        }
    // Overall width across the top and overall depth down the left side.
    pen.Dimension(60, top - 12, right, top - 12);
    pen.Dimension(45, top, 45, bottom);
    // The spacing across, between the first two banks that face each other over an aisle.
    const int aisleBank = type == 3 ? 1 : 0;
    const int aisleLeft = banks[aisleBank].left + rackWidth, aisleRight = banks[aisleBank + 1].left;
    pen.Dimension(aisleLeft, bottom + 12, aisleRight, bottom + 12);
    pen.Line(aisleLeft, bottom - margin, aisleLeft, bottom + 16, kDimension);
    pen.Line(aisleRight, bottom - margin, aisleRight, bottom + 16, kDimension);
    // The spacing along, between the first two racks of the last bank.
    const int alongTop = top + margin + rackLength, alongX = right + 12;
    pen.Dimension(alongX, alongTop, alongX, alongTop + along);
    pen.Line(right - margin, alongTop, alongX + 4, alongTop, kDimension);
    pen.Line(right - margin, alongTop + along, alongX + 4, alongTop + along, kDimension);
    // The back-to-back gap of the first pair.
    if (type == 2 || type == 3) {
        const int pairBank = type == 2 ? 1 : 0;
        const int gapLeft = banks[pairBank].left + rackWidth, gapRight = banks[pairBank + 1].left;
        const int y = top + margin + 2 * (rackLength + along) + rackLength / 2;
        pen.Dimension(gapLeft - 10, y, gapLeft, y);
        pen.Dimension(gapRight, y, gapRight + 10, y);
    }
    // The margin at the bottom right corner.
    pen.Dimension(banks[3].left + rackWidth, bottom - 8, right, bottom - 8);
    pen.Dimension(right - 8, bottom - margin, right - 8, bottom);
}

// One rack in perspective: bays along, levels up, the depth going back; with the depth, the bay
// width, the overall length, the overall height and one level's height.
void DrawRack(Pen& pen) {
    const int x0 = 60, y0 = 250, bays = 5, levels = 3, bay = 50, level = 55, dx = 40, dy = -30;
    const int length = bays * bay, height = levels * level;
    for (int b = 0; b <= bays; ++b) {
        const int x = x0 + b * bay;
        pen.Line(x, y0, x, y0 - height);
        pen.Line(x + dx, y0 + dy, x + dx, y0 + dy - height);
        pen.Line(x, y0 - height, x + dx, y0 + dy - height);
    }
    for (int l = 0; l <= levels; ++l) {
        const int y = y0 - l * level;
        pen.Line(x0, y, x0 + length, y);
        pen.Line(x0 + dx, y + dy, x0 + length + dx, y + dy);
        pen.Line(x0, y, x0 + dx, y + dy);
        pen.Line(x0 + length, y, x0 + length + dx, y + dy);
    }
    pen.Line(x0, y0, x0 + length, y0, kOpenFace);
    pen.Dimension(x0 - 5, y0 + 12, x0 + dx - 5, y0 + dy + 12);                      // depth
    pen.Dimension(x0 + dx, y0 + dy - height - 14, x0 + dx + bay, y0 + dy - height - 14);  // one bay
    pen.Dimension(x0, y0 + 24, x0 + length, y0 + 24);                               // overall length
    pen.Dimension(x0 + length + dx + 16, y0 + dy, x0 + length + dx + 16, y0 + dy - height);  // overall height
    pen.Dimension(x0 - 14, y0, x0 - 14, y0 - level);                                // one level
}

// The side of a rack: the levels one above the other, an arrow for each level's height.
void DrawLevels(Pen& pen) {
    const int left = 20, right = 80, bottom = 340, levels = 5, level = 60;
    pen.Frame(left, bottom - levels * level, right, bottom);
    for (int l = 1; l < levels; ++l) pen.Line(left, bottom - l * level, right, bottom - l * level);
    for (int l = 0; l < levels - 1; ++l) pen.Dimension(right + 8, bottom - l * level, right + 8, bottom - (l + 1) * level);
    pen.Line(0, bottom, 170, bottom);
}

}  // namespace

bool DrawRackWizardPicture(UINT bitmapId, ControlPicture& picture) {
    Pen pen(picture);
    switch (bitmapId) {
    case 292: DrawLayout(pen, 1); return true;
    case 293: DrawLayout(pen, 2); return true;
    case 375: DrawLayout(pen, 3); return true;
    case 373: DrawRack(pen); return true;
    case 374: DrawLevels(pen); return true;
    default: return false;
    }
}
