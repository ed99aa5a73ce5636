#pragma once
// The drawing steps the pack station and the chute terminal share: both are tables whose loads
// stand on the table top.
class CGLKarioki;
class DrawingView;

// The opening of a table's drawing under its picking name: false, with nothing pushed, when it is
// hidden and not everything is shown; else its placement pushed (the caller pops it), what its
// container lets it draw in `drawChildren` and `drawBody`, and its cached frame refreshed while it
// is selected or changed.
bool BeginKVTTableDraw(CGLKarioki& table, DrawingView* view, int showAll, int solid, int& drawChildren,
                       int& drawBody);

// The table's loads (its child list, in order) drawn in the current frame raised by `height`, each
// in a matrix of its own.
void DrawKVTTableLoads(CGLKarioki& table, float height, DrawingView* view, int showAll, int solid);
