/*
 * Sets a belt conveyor's starting size, speed and colours; only the colour setters are called
 * unqualified.
 */
#include "devices/conveyors/ConveyorBodyDefaults.h"

#include "core/GLElement.h"

void SetConveyorBodyDefaults(CGLElement& conveyor, float length) {
    conveyor.CGLElement::SetDimensions(length, 0.4f, 0.7f);
    conveyor.CGLElement::SetSpeed(0.8f);
    conveyor.SetColor1(0.8f, 0.6f, 0.3f);
    conveyor.SetColor2(0.4f, 0.4f, 0.9f);
}
