#pragma once
// Drawing steps that elements share and that only make element calls: the prologue with the
// attached child, the loads an element carries, and the drawing of the elements of a list.
#include "fw/List.h"

class CGLElement;
class DrawingView;

// Draws the element's attached child in the current modelview space (the parent's frame) when it
// has one and drawChildren is not 0; showAll is handed on unchanged.
void DrawAttachedChild(CGLElement* element, DrawingView* view, int showAll, int solid, int drawChildren);

// The draw prologue (CGLElement::GetElementDrawMode) followed by the attached child; answers the
// draw mode.
int DrawViaContainer(CGLElement* element, DrawingView* view, int showAll, int solid, int* drawChildren,
                     int* drawBody);

// Pushes the matrix and moves to the element's position and rotation (x, then y, then z, degrees).
void PushElementPlacement(CGLElement* element);

// Pushes the matrix and places the element (PushElementPlacement), then
// runs DrawViaContainer with drawChildren; answers drawBody (and, when asked, drawChildren). The
// caller pops the matrix.
int PushPlacementAndDrawPrologue(CGLElement* element, DrawingView* view, int showAll, int solid,
                                 int* drawChildren = nullptr);

// The element's view position (CGLElement::UpdateViewPosition) from the current modelview and the
// camera of the view: the camera position is the translation of the view's modelview matrix. Without
// a view the camera is the identity.
void RecordViewPosition(CGLElement* element, DrawingView* view);

// A station over a line drawn as a gate (DrawGateFrame of its length, height and width) in colour 1,
// placed and with the prologue, under its picking name.
void DrawGateElement(CGLElement* element, DrawingView* view, int showAll, int solid);

// An element drawn as a box on the floor in colour 1, placed and with the prologue, under its
// picking name; in form 1 the box (0.9 of its length and width, 0.95 of its height) stands on a
// brown slab of 0.05 of its height.
void DrawFloorBoxElement(CGLElement* element, DrawingView* view, int showAll, int solid);

// An element drawn as one box from its origin (length along x, height along y, width along z) in
// colour 1 with the selection tint, placed and with the prologue, under its picking name.
void DrawCornerBoxElement(CGLElement* element, DrawingView* view, int showAll, int solid);

// Undoes the element's scale with the factors 1 / scale y, 1 / scale z, 1 / scale x (for x, y, z)
// and draws the load it holds, then each load of its child list in order, each moved by half its
// own length along x. The inverse scale stays applied.
void DrawCarriedLoads(CGLElement* element, DrawingView* view, int showAll, int solid);
// The same without moving the loads.
void DrawCarriedLoadsInPlace(CGLElement* element, DrawingView* view, int showAll, int solid);
// Draws the load (when there is one) shifted by (dx, dy, dz) in the current frame.
void DrawLoadShifted(CGLElement* load, float dx, float dy, float dz, DrawingView* view, int showAll, int solid);

// Draws every element of the list, in order, that is not grouped (a null list draws nothing).
void DrawUngroupedElements(CObList* elements, DrawingView* view, int showAll, int solid);

// The element's coordinate axes (DrawAxisArrow, length 1.0, thickness 0.02) in the current
// modelview space, with labels that undo the element's scale and rotation and face the view;
// nothing without a view.
void DrawElementAxes(CGLElement* element, DrawingView* view, int solid);
