/*
 * Helpers for small devices: one keeps the leading version word of a record in step between
 * writing and reading, the other draws a row of three boxes through the element's own box drawing.
 */
#include "devices/general/GeneralDeviceCommon.h"

#include <GL/gl.h>

#include <cstdint>

#include "core/GLElement.h"
#include "fw/Archive.h"

void SerializeUnusedVersion(CArchive& ar, int& version) {
    if (ar.IsStoring()) {
        version = 1;
        ar << int32_t(version);
    } else {
        int32_t stored = 0;
        // The word must be taken off the archive so that the fields after it are read from the
        // right place; version keeps its value.
        ar >> stored;
    }
}

void DrawThreeCornerBoxes(CGLElement* element, float length, float height, float width, int solid) {
    const float third = length / 3.0f;
    for (int i = 0; i < 3; ++i) {
        // The shifts add up: a length of 3 puts the boxes at 0, 1.02 and 2.04.
        if (i > 0) glTranslatef(third + 0.02f, 0.0f, 0.0f);
        element->DrawCornerBox(third, height, width, solid);
    }
}
