#pragma once
// The lorry both trucks draw: a cab-over cab at the front (+x), a box body on a chassis behind it,
// a plate under the rear end of the box and six wheels on one front and two rear axles. Its
// proportions follow the element's length, width and height taken as shape factors and its
// uniform scale; its colours are the element's colours 1 (box), 2 (chassis, plate, tyres, nuts)
// and 3 (cab).
class CGLElement;

// Draws the body in the current frame (the element's placement); the matrix stack is left as it
// was found. The three boxes follow the solid flag, the cab and the wheels are always filled.
void DrawTruckBody(CGLElement* element, int solid);
// One wheel in wheel units: the axle along z from its inner face (0) to its outer face (10). The
// rim is drawn in the current colour; the tyre and nuts in colour 2 (tinted), the hub cap light
// grey.
void DrawTruckWheel(CGLElement* element);
// A hexagonal nut centred at (p, q) of the wheel, from 6 to 7 along the axle.
void DrawWheelNut(float p, float q);

// The body's extent in shape-factor units: x from -1.3 L to +1.4 L, the box floor at 6.25 H.
constexpr float kTruckBoxRearEnd = -1.3f;
constexpr float kTruckBoxFloor = 6.25f;
