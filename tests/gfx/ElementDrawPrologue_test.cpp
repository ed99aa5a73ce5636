#include "gfx/ElementDrawPrologue.h"

#include <gtest/gtest.h>

namespace {

struct PrologueCase {
    const char* name;
    DWORD flags;
    DWORD options;
    bool transparentPass;
    bool kept;  // the element has a valid kept matrix
    int mode, drawChildren, drawBody;
    int saves, loads;
};

const PrologueCase kCases[] = {
    {"plain opaque", 0, 0, false, false, DrawModeNormal, 1, 1, 0, 0},
    {"transparent opaque pass", 0x2000, 0, false, false, DrawModeDeferred, 1, 0, 1, 0},
    {"transparent second pass", 0x2000, 0, true, true, DrawModeTransparentRedraw, 0, 1, 0, 1},
    {"overlay opaque pass", 0x4000, 0, false, false, DrawModeOverlay, 1, 1, 1, 0},
    {"overlay second pass", 0x4000, 0, true, true, DrawModeTransparentRedraw, 0, 1, 0, 1},
    {"transparent wins over overlay", 0x6000, 0, false, false, DrawModeDeferred, 1, 0, 1, 0},
    {"second pass without kept matrix", 0x2000, 0, true, false, DrawModeTransparentRedraw, 0, 0, 0, 1},
    {"all devices shown, opaque", 0x2000, 0x40, false, false, DrawModeNormal, 1, 1, 0, 0},
    {"all devices shown, second pass", 0x6000, 0x40 | 0x1, true, true, DrawModeNormal, 1, 1, 0, 0},
    {"other flags ignored", 0x10000 | 0x1, 0xBF, false, false, DrawModeNormal, 1, 1, 0, 0},
};

TEST(ElementDrawPrologue, ModesOutputsAndMatrixCalls) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        int saves = 0, loads = 0;
        int children = -1, body = -1;
        int mode = RunElementDrawPrologue(
            c.flags, c.options, c.transparentPass, [&] { ++saves; },
            [&] {
                ++loads;
                return c.kept ? 1 : 0;
            },
            &children, &body);
        EXPECT_EQ(mode, c.mode);
        EXPECT_EQ(children, c.drawChildren);
        EXPECT_EQ(body, c.drawBody);
        EXPECT_EQ(saves, c.saves);
        EXPECT_EQ(loads, c.loads);
        ElementDrawDecision d = DecideElementDrawMode(c.flags, c.options, c.transparentPass);
        EXPECT_EQ(d.mode, c.mode);
    }
}

}  // namespace
