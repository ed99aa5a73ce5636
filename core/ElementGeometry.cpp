/*
 * Works out how much room a turned element takes along and across its carrier, fills level-height
 * tables, and gives generated loads random sizes and colours. The footprint functions come down to
 * one length formula and one width formula that take the sizes as arguments; the shorter forms
 * pass in the element's own sizes. The memo wraps the same formulas and keeps the last result of
 * each.
 */
#include "core/ElementGeometry.h"

#include <cmath>

#include "core/GLElement.h"
#include "core/GeometryConstants.h"
#include "core/RandomValues.h"
#include "fw/CrtRandom.h"

namespace {
double YAngle(CGLElement* e, double extraDegrees) { return GetPi() * (extraDegrees + e->GetYRotation()) / 180.0; }
} // namespace

float GetFootprintLength(CGLElement* element) {
    return GetFootprintLengthOf(element, element->GetLength(), element->GetWidth());
}

float GetFootprintWidth(CGLElement* element) {
    return GetFootprintWidthOf(element, element->GetLength(), element->GetWidth());
}

float GetFootprintLengthAt(CGLElement* element, float extraDegrees) {
    return GetFootprintLengthAtOf(element, element->GetLength(), element->GetWidth(), extraDegrees);
}

float GetFootprintLengthOf(CGLElement* element, float length, float width) {
    if (element->IsDrawable() || element->GetYRotation() == 0.0f) return length;
    return GetFootprintLengthAtOf(element, length, width, 0.0f);
}

float GetFootprintWidthOf(CGLElement* element, float length, float width) {
    if (element->IsDrawable() || element->GetYRotation() == 0.0f) return width;
    double a = YAngle(element, 0.0);
    return float(std::fabs(std::cos(a) * width + std::sin(a) * length));
}

float GetFootprintLengthAtOf(CGLElement* element, float length, float width, float extraDegrees) {
    double a = YAngle(element, extraDegrees);
    // A quarter turn swaps the sizes: length 2 and width 1 at 90 degrees give |1·1 + 0·2| = 1. At
    // 180 degrees the sum is -2, and the absolute value makes it 2.
    return float(std::fabs(std::sin(a) * width + std::cos(a) * length));
}

float CFootprintMemo::LengthOf(CGLElement* element, float length, float width) {
    if (element->IsDrawable()) return length;
    const float rotation = element->GetYRotation();
    if (rotation == 0.0f) return length;
    // The initial sizes of -1 make the first call with real sizes compute. Drawability is not part
    // of the key, so it is tested on each call before the entry is used.
    if (rotation != m_length.rotation || length != m_length.length || width != m_length.width)
        m_length = {rotation, length, width, GetFootprintLengthAtOf(element, length, width, 0.0f)};
    return m_length.value;
}

float CFootprintMemo::WidthOf(CGLElement* element, float length, float width) {
    if (element->IsDrawable()) return width;
    const float rotation = element->GetYRotation();
    if (rotation == 0.0f) return width;
    // Width has its own entry, so alternating LengthOf and WidthOf calls do not overwrite each
    // other's result.
    if (rotation != m_width.rotation || length != m_width.length || width != m_width.width)
        m_width = {rotation, length, width, GetFootprintWidthOf(element, length, width)};
    return m_width.value;
}

void SetLevelHeights(CGLElement* element, CFloatArray& heights, int count, float first, float step1, float step2) {
    if (count <= 0) {
        heights.RemoveAll();
        return;
    }
    heights.SetSize(count);
    heights[0] = first;
    // With first 0.5, steps 1 and 0.25 and count 3, the table is 0.5, 1.75, 3.0 and the element's
    // height becomes 3.0.
    for (int i = 1; i < count; ++i) heights[i] = heights[i - 1] + step1 + step2;
    element->SetHeight(heights[count - 1]);
}

void RandomizeBoxAppearance(CGLElement* element) {
    fw::CrtRandom& r = fw::RunRandom();
    // A draw of 16000 adds 0.2, giving length 0.4. The order of the five draws matters: changing
    // it gives different boxes for the same generator state.
    element->SetLength(float(0.2 + r.Next() * 0.0000125));
    element->SetHeight(0.3f);
    element->SetWidth(float(0.1 + r.Next() * 0.0000125));
    element->SetColor1Red(float(0.2 + r.Next() * 0.0000125));
    element->SetColor1Blue(float(0.2 + r.Next() * 0.0000125));
    element->SetColor1Green(float(0.2 + r.Next() * 0.0000125));
}

void RandomizeCartonSize(CGLElement* carton, double lengthUpper, double lengthLower, double widthUpper,
                         double widthLower, double heightUpper, double heightLower) {
    carton->SetLength(float(RandomBetween(lengthUpper, lengthLower)));
    carton->SetWidth(float(RandomBetween(widthUpper, widthLower)));
    carton->SetHeight(float(RandomBetween(heightUpper, heightLower)));
    carton->SetColor1Red(float(RandomBetween(0.7, 0.2)));
    carton->SetColor1Blue(float(RandomBetween(0.7, 0.2)));
    carton->SetColor1Green(float(RandomBetween(0.7, 0.2)));
}
