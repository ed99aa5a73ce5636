#pragma once
// The lookups of the DXF reader (section kinds, entity types, line types), the two colour tables
// with the colour of a colour code, and the normal of a 3D face.
#include <cstdint>

#include "fw/String.h"

class C3DFaceListEntry;
class CVertex;

// Section kinds: "HEADER" 1, "CLASSES" 2, "TABLES" 3, "BLOCKS" 4, "ENTITIES" 5, "OBJECTS" 6,
// anything else 0.
enum { DXF_SECTION_ENTITIES = 5 };
int GetDXFSectionKind(const CString& name);

// Entity type numbers of the names a DXF file may use (0 for any other name); only the kinds
// below become entities.
enum {
    DXF_3DFACE = 1, DXF_ARC = 4, DXF_CIRCLE = 8, DXF_ELLIPSE = 10, DXF_LINE = 15, DXF_POLYLINE = 22,
    DXF_TRACE = 31,
};
int GetDXFEntityType(const CString& name);

// Line types: "HIDDEN" 2, "DOT" 3, "DASHDOT" 4, "DIVIDE" 5, any other name 1 (continuous).
int GetDXFLineType(const CString& name);

// The code of a colour that older records stored as three floats (compared exactly): the seven
// base colours give 1 to 7, anything else 0.
int16_t ColorIndexFromRGB(float red, float green, float blue);

// The colour (0..1) of a colour code: a positive code is an entry of the 256-entry table, zero or
// a negative code an entry of the 16-entry table by its negation. Codes that neither table holds
// (above 255, such as the by-layer code 256, or below -15) are white.
void GetDXFColor(int code, float rgb[3]);
// Makes the colour of the code the current GL colour.
void SetDXFColor(int code);

// The unit normal (p2 - p1) x (p3 - p2) of the face's first three corners, in the drawing's own
// coordinates; a face whose first corners are collinear (or that has fewer than three) gets the
// unit normal (0, 0, 1).
void ComputeFaceNormal(const C3DFaceListEntry& face, CVertex& normal);

// The GL line pattern of a line type: 2 0xF8F8, 3 0xE0E0, 4 0xFF18, 5 0xFCCC, any other 0xFFFF.
unsigned short DXFLineStipplePattern(int lineType);
