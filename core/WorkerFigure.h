#pragma once
// The worker figure that worker elements and the drivers of the vehicle models draw: standing on
// y = 0 of the current modelview space, facing +z, metres. The arms turn about x at the shoulders
// (-0.28, 1.5, 0) and (0.28, 1.5, 0): armAngle 0 points the upper arm up, 90 forward, 180 down;
// forearmAngle is relative to the upper arm. Bit 0x20 of armFlags fixes the -x arm at (130, -50),
// bit 0x10 the +x arm; showTerminal puts a handheld terminal in the -x hand. Colours through the
// element (colour 1 shirt and cap, colour 3 trousers); the modelview matrix is restored.
class CGLElement;
class DrawingView;

constexpr int kRaisePlusXArm = 0x10;
constexpr int kRaiseMinusXArm = 0x20;

void DrawHumanFigure(CGLElement* element, DrawingView* view, int showAll, int solid, float armAngle,
                     float forearmAngle, int showTerminal, int armFlags);

// The figure at 0.8 scale with its hands forward on the controls, as the vehicle models seat or
// stand their drivers.
void DrawDriverFigure(CGLElement* element, DrawingView* view, int showAll, int solid);

// The driver of the seated trucks at the same 0.8 scale: the standing figure's body, head and cap
// with level thighs from the hip at y = 0.62 (scaled) and shins hanging to the shoes on y = 0, its
// hands forward on the steering wheel.
void DrawSeatedDriverFigure(CGLElement* element, DrawingView* view, int showAll, int solid);
