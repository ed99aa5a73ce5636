#pragma once
// The plain box the Qelvorin site's shipping and picking controllers draw: length x height x
// width standing on the element's position, in the colour given (tinted when selected).
class CGLElement;
class DrawingView;

void DrawQelvorinControllerBox(CGLElement* element, DrawingView* view, int showAll, int solid, const float* color);
