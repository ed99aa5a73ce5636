#pragma once
// Display lists of the curved and the decision-point (branching) conveyors. The conveyor keeps a
// block of consecutive list names (3 for a curve, 12 for a decision point; base is the first),
// fills the geometry record from its members whenever its geometry changes, has the lists
// compiled here (GL_COMPILE: nothing is drawn while building) and calls them when it draws.
// solid as in gfx/BoxPrimitives.h: quad strips and quads when set, line strips and loops when 0.

// What the list builders read of the conveyor. Angles in degrees.
struct ConveyorListGeometry {
    float length = 0.0f;  // curve: outer arc length; decision point: length of the main line
    float height = 0.0f;  // belt height
    float width = 0.0f;   // belt width
    float angle = 0.0f;   // curve: turn angle; decision point: branch angle to the main line
    float rise = 0.0f;    // curve: height gained over the curve; decision point: branch length
    int form = 0;         // 0 belt, 1 simple, 2 plane, 3 hanging, 4 chain, 5 roller
    int arrow = 0;        // the direction arrows are shown
    int legs = 0;         // the legs are drawn
};

// Type 1 builds the lists of a left turn, type 2 those of a right turn; any other type builds
// nothing. showArrow forces the direction arrow.
void BuildCurveConveyorLists(int base, const ConveyorListGeometry& geometry, int type, int showArrow, int solid);

// A curve about the origin of outer radius length / angle and inner radius that less the width,
// starting on the +x axis and turning toward -z in 13 equal segments, rising by rise / 13 per
// segment. List base: the belt at the belt height, 0.05 of the height thick, and when the arrow
// flag or showArrow is set a red arrow of three lines at the entry (the current colour is left
// red). List base + 1: one leg post. List base + 2: the rails along both edges and, with the legs
// flag, the legs (form 3 hangs them above the belt line) and, for solid drawings of every form
// but simple and hanging, a lower rail along each edge.
void BuildLeftCurveLists(int base, const ConveyorListGeometry& geometry, int showArrow, int solid);
// The same curve mirrored in x: it turns the other way for a load travelling along it.
void BuildRightCurveLists(int base, const ConveyorListGeometry& geometry, int showArrow, int solid);

// Lists base to base + 9 and base + 11 of a decision point whose main line runs along x, centred
// on the origin, with the belt over z = 0 .. width at the belt height; kind bit 1 adds a branch
// leaving toward +z, bit 2 one leaving toward -z, each at the angle to the x axis. base: the belt,
// the branch plates and, with the arrow flag or showArrow, red arrows that leave the current
// colour, lighting and line width as they were. base + 1 .. base + 9: the frame components
// (leg post, main rail, cross member, branch plate, main side frame, side frame up to the branch,
// branch side frame, side frame beside the branch mouth, branch frame beyond the entry length).
// base + 11: the frame built from them, lifted by the height for the hanging form (3). Writes the
// entry length, min(branch length, width * tan(90 - angle)), before building.
void BuildDecisionPointLists(int base, const ConveyorListGeometry& geometry, int kind, int showArrow, int solid,
                             float* entryLength);
