#pragma once
// The body several box-shaped logic devices draw in form 1: a plate under a slightly smaller box.
class CGLElement;

// A plate of the element's length and width, 0.05 of its height high, in (0.4, 0.2, colour 1's
// blue); then, raised onto it and moved in by inset times the length and width, a box of 0.9 the
// length and width and 0.95 the height in colour 1 with the selection's tint. The frame is left
// where the box stands.
void DrawBoxOnPlate(CGLElement* element, float inset, int solid);
