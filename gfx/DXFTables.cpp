/*
 * Turns the names and colour codes of a DXF file into numbers and GL colours, using constant
 * tables that are searched from the top and compared exactly, letter case included. An unknown
 * name is not an error: it falls to 0 or, for line types, to 1. SetDXFColor gets its three floats
 * from GetDXFColor, which reads either the 16-entry table or the 256-entry one computed on first
 * use. The face normal and the stipple pattern are separate helpers that keep no state.
 */
#include "gfx/DXFTables.h"

#include <GL/gl.h>

#include <cmath>
#include <cstring>

#include "gfx/3DFaceListEntry.h"
#include "gfx/Vertex.h"

namespace {

struct NameCode {
    const char* name;
    int code;
};

// The codes must agree with the DXF_ enum in the header, which names the few that become entities.
const NameCode kEntityTypes[] = {
    {"3DFACE", 1},
    {"3DSOLID", 2},
    {"ACAD_PROXY_ENTITY", 3},
    {"ARC", 4},
    {"ATTDEF", 5},
    {"ATTRIB", 6},
    {"BODY", 7},
    {"CIRCLE", 8},
    {"DIMENSION", 9},
    {"ELLIPSE", 10},
    {"HATCH", 11},
    {"IMAGE", 12},
    {"INSERT", 13},
    {"LEADER", 14},
    {"LINE", 15},
    {"LWPOLYLINE", 16},
    {"MLINE", 17},
    {"MTEXT", 18},
    {"OLEFRAME", 19},
    {"OLE2FRAME", 20},
    {"POINT", 21},
    {"POLYLINE", 22},
    {"RAY", 23},
    {"REGION", 24},
    {"SEQEND", 25},
    {"SHAPE", 26},
    {"SOLID", 27},
    {"SPLINE", 28},
    {"TEXT", 29},
    {"TOLERANCE", 30},
    {"TRACE", 31},
    {"VERTEX", 32},
    {"VIEWPORT", 33},
    {"XLINE", 34},
};

const float kColorTable16[16][3] = {
    {1.0f, 1.0f, 1.0f},
    {1.0f, 0.0f, 0.0f},
    {1.0f, 1.0f, 0.0f},
    {0.0f, 1.0f, 0.0f},
    {0.0f, 1.0f, 1.0f},
    {0.0f, 0.0f, 1.0f},
    {1.0f, 0.0f, 1.0f},
    {1.0f, 1.0f, 1.0f},
    {0.0f, 0.0f, 0.0f},
    {0.5f, 0.0f, 0.0f},
    {0.5f, 0.5f, 0.0f},
    {0.0f, 0.5f, 0.0f},
    {0.0f, 0.5f, 0.5f},
    {0.0f, 0.0f, 0.5f},
    {0.5f, 0.0f, 0.5f},
    {0.5f, 0.5f, 0.5f},
};

// One channel of the HLS to RGB conversion: m1 is the lowest value, m2 the highest, and hue picks
// the place on the ramp between them. A single wrap each way is enough, because callers pass a hue
// of 0 to 345 shifted by at most 120.
float HueComponent(float m1, float m2, float hue) {
    if (hue < 0.0f) hue += 360.0f;
    if (hue >= 360.0f) hue -= 360.0f;
    if (hue < 60.0f) return m1 + (m2 - m1) * hue / 60.0f;
    if (hue < 180.0f) return m2;
    if (hue < 240.0f) return m1 + (m2 - m1) * (240.0f - hue) / 60.0f;
    return m1;
}

// The 256-entry table: the base colours, 24 hue groups of ten in two lightnesses and five
// saturations each, and six greys.
struct ColorTable256 {
    float rgb[256][3];
    ColorTable256() {
        static const float base[10][3] = {{1, 1, 1}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 1, 1},
                                          {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}};
        for (int i = 0; i < 10; ++i)
            for (int c = 0; c < 3; ++c) rgb[i][c] = base[i][c];
        // Code 10 + 10 * g + j is hue 15 * g with shade j: odd j is the lighter one, and each pair
        // of j loses 0.2 of saturation. Code 10 has m1 = 0 and m2 = 1, giving pure red (1, 0, 0);
        // code 11 has m1 = 0.5 and m2 = 1, giving (1, 0.5, 0.5).
        for (int g = 0; g < 24; ++g) {
            float hue = 15.0f * float(g);
            for (int j = 0; j < 10; ++j) {
                float lightness = (j % 2 == 0) ? 0.5f : 0.75f;
                float saturation = 1.0f - 0.2f * float(j / 2);
                float m2 = lightness <= 0.5f ? lightness * (1.0f + saturation)
                                             : lightness + saturation - lightness * saturation;
                float m1 = 2.0f * lightness - m2;
                float* out = rgb[10 + 10 * g + j];
                out[0] = HueComponent(m1, m2, hue + 120.0f);
                out[1] = HueComponent(m1, m2, hue);
                out[2] = HueComponent(m1, m2, hue - 120.0f);
            }
        }
        // Codes 250 to 255 fall from white (6/6) to dark grey (1/6).
        for (int i = 0; i < 6; ++i)
            for (int c = 0; c < 3; ++c) rgb[250 + i][c] = float(6 - i) / 6.0f;
    }
};

const ColorTable256& Table256() {
    static const ColorTable256 table;
    return table;
}

} // namespace

int GetDXFSectionKind(const CString& name) {
    // The position in this array plus one is the section kind, so the order of the names matters.
    static const char* const kNames[] = {"HEADER", "CLASSES", "TABLES", "BLOCKS", "ENTITIES", "OBJECTS"};
    for (int i = 0; i < 6; ++i)
        if (std::strcmp(name.c_str(), kNames[i]) == 0) return i + 1;
    return 0;
}

int GetDXFEntityType(const CString& name) {
    for (const NameCode& e : kEntityTypes)
        if (std::strcmp(name.c_str(), e.name) == 0) return e.code;
    return 0;
}

int GetDXFLineType(const CString& name) {
    static const NameCode kLineTypes[] = {{"HIDDEN", 2}, {"DOT", 3}, {"DASHDOT", 4}, {"DIVIDE", 5}};
    for (const NameCode& e : kLineTypes)
        if (std::strcmp(name.c_str(), e.name) == 0) return e.code;
    return 1;
}

int16_t ColorIndexFromRGB(float red, float green, float blue) {
    // The mixed colours are matched at half intensity: (0.5, 0.5, 0) gives 2, while (1, 1, 0)
    // gives 0.
    static const float kBase[7][3] = {{1.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.0f}, {0.0f, 1.0f, 0.0f},
                                      {0.0f, 0.5f, 0.5f}, {0.0f, 0.0f, 1.0f}, {0.5f, 0.0f, 0.5f},
                                      {1.0f, 1.0f, 1.0f}};
    for (int i = 0; i < 7; ++i)
        if (red == kBase[i][0] && green == kBase[i][1] && blue == kBase[i][2]) return int16_t(i + 1);
    return 0;
}

void GetDXFColor(int code, float rgb[3]) {
    const float* entry = nullptr;
    // Code 0 belongs to the 16-entry table: 0 reads its entry 0 and -8 its entry 8, black. Entry 0
    // of the large table is therefore not reached from here.
    if (code > 0 && code < 256) entry = Table256().rgb[code];
    else if (code <= 0 && code >= -15) entry = kColorTable16[-code];
    for (int c = 0; c < 3; ++c) rgb[c] = entry ? entry[c] : 1.0f;
}

void SetDXFColor(int code) {
    float rgb[3];
    GetDXFColor(code, rgb);
    glColor3f(rgb[0], rgb[1], rgb[2]);
}

void ComputeFaceNormal(const C3DFaceListEntry& face, CVertex& normal) {
    // The fallback is stored first, so that both early returns below leave a valid unit normal.
    normal.m_fX = 0.0f;
    normal.m_fY = 0.0f;
    normal.m_fZ = 1.0f;
    if (face.m_listVertices.GetCount() < 3) return;
    POSITION pos = face.m_listVertices.GetHeadPosition();
    const CVertex* p1 = face.m_listVertices.GetNext(pos);
    const CVertex* p2 = face.m_listVertices.GetNext(pos);
    const CVertex* p3 = face.m_listVertices.GetNext(pos);
    // The order of the corners sets the sign: (0,0,0), (1,0,0), (1,1,0) give a = (1,0,0), b =
    // (0,1,0) and the normal (0,0,1); the reverse order gives (0,0,-1).
    float ax = p2->m_fX - p1->m_fX, ay = p2->m_fY - p1->m_fY, az = p2->m_fZ - p1->m_fZ;
    float bx = p3->m_fX - p2->m_fX, by = p3->m_fY - p2->m_fY, bz = p3->m_fZ - p2->m_fZ;
    float nx = ay * bz - az * by, ny = az * bx - ax * bz, nz = ax * by - ay * bx;
    float length = std::sqrt(nx * nx + ny * ny + nz * nz);
    // Written as a negation so that a NaN length is turned away along with zero.
    if (!(length > 0.0f) || !std::isfinite(length)) return;
    normal.m_fX = nx / length;
    normal.m_fY = ny / length;
    normal.m_fZ = nz / length;
}

unsigned short DXFLineStipplePattern(int lineType) {
    // Each set bit is a drawn step: 0xF8F8 is five on and three off, twice; 0xFF18 is a dash of
    // eight and a dot of two with gaps of three.
    switch (lineType) {
    case 2: return 0xF8F8;
    case 3: return 0xE0E0;
    case 4: return 0xFF18;
    case 5: return 0xFCCC;
    default: return 0xFFFF;
    }
}
