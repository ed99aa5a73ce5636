#pragma once
// The context menu a right click opens for one element: its own pop-up of the element context
// menus, or, for an element whose class shows none (the element base's menu operation shows
// nothing), the plain element pop-up: properties, the turns, reset and delete.
class CGLElement;
class DrawingView;

void ShowOwnContextMenu(CGLElement* element, DrawingView* view, int x, int y);
