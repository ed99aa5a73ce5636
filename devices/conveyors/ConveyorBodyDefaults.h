#pragma once
// The body the belt conveyors start with before their own defaults.

class CGLElement;

// The given length, 0.4 wide and 0.7 high, speed 0.8, body colour orange and frame colour blue.
// The element's own size and speed setters are bypassed: a conveyor's override may react to a
// change that is not one yet.
void SetConveyorBodyDefaults(CGLElement& conveyor, float length);
