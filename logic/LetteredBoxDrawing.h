#pragma once
// The drawing that the model's data devices share: a floor box of the element's length, height
// and width in colour 1 and, lying on it near its front edge, one letter in colour 2 that names
// the kind of data the device holds.
class CGLElement;
class DrawingView;

// At the element's place and rotation, after the draw prologue, under its pick name; nothing for
// an invisible element unless showAll. The letter needs a view (its font cache).
void DrawLetteredFloorBox(CGLElement* element, DrawingView* view, int showAll, int solid, const char* letter);
