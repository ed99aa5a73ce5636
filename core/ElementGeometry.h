#pragma once
// Small geometry and random appearance on elements: the footprint of a turned load along its
// carrier, level-height tables, and random sizes and colours for generated loads.
#include "fw/Array.h"

class CGLElement;

// Length of the element along its carrier: its length when it is drawable or not turned about y,
// otherwise |sin(a)·width + cos(a)·length| with a the rotation about y.
float GetFootprintLength(CGLElement* element);
// Width across the carrier, with the same shortcut: |cos(a)·width + sin(a)·length|.
float GetFootprintWidth(CGLElement* element);
// |sin(a)·width + cos(a)·length| with a = extra angle + rotation about y, always computed.
float GetFootprintLengthAt(CGLElement* element, float extraDegrees);
// The same three from given sizes in place of the element's GetLength / GetWidth (for loads whose
// own GetLength and GetWidth answer their footprint).
float GetFootprintLengthOf(CGLElement* element, float length, float width);
float GetFootprintWidthOf(CGLElement* element, float length, float width);
float GetFootprintLengthAtOf(CGLElement* element, float length, float width, float extraDegrees);

// The footprint length and width of a load from its own sizes, remembered for the rotation and
// sizes they were worked out for: a load on a conveyor is asked several times a step, and the
// sine and cosine are worked out again only when its rotation or sizes change. The answers are
// those of GetFootprintLengthOf / GetFootprintWidthOf.
class CFootprintMemo {
public:
    float LengthOf(CGLElement* element, float length, float width);
    float WidthOf(CGLElement* element, float length, float width);

private:
    struct Entry {
        float rotation = 0.0f, length = -1.0f, width = -1.0f, value = 0.0f;
    };
    Entry m_length, m_width;
};

// Sizes the table to count (keeping earlier values), value 0 = first, value i = value i-1 +
// step1 + step2, and sets the element's height to the last value. Count 0 empties the table and
// leaves the height.
void SetLevelHeights(CGLElement* element, CFloatArray& heights, int count, float first, float step1, float step2);

// Length 0.2.., height 0.3, width 0.1.. and a random colour 1 (red, blue, green in this order),
// drawn from the run's generator.
void RandomizeBoxAppearance(CGLElement* element);
// Length, width and height between the given bounds (upper, lower), then colour 1 red, blue and
// green between 0.2 and 0.7.
void RandomizeCartonSize(CGLElement* carton, double lengthUpper, double lengthLower, double widthUpper,
                         double widthLower, double heightUpper, double heightLower);
