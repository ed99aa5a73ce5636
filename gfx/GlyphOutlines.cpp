/*
 * Finds font files through fontconfig and turns single glyphs into display lists of extruded
 * outlines. CompileGlyphList loads a glyph in font units, has FreeType walk its outline through
 * the callbacks that flatten curves into FlatOutline, and tidies the contours. It then tessellates
 * a front and a back face with GLU and joins them with side walls. The list ends with a
 * translation by the glyph's advance, so calling lists in a row sets text.
 */
#include "gfx/GlyphOutlines.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <array>
#include <deque>
#include <vector>

const char* const kFallbackFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kCjkFallbackLanguage = "zh-cn";

namespace {

// The caller keeps ownership of pattern, which is modified here. The result stays empty when no
// usable scalable font is found.
FontFileRef MatchPattern(FcPattern* pattern, unsigned requiredChar) {
    FontFileRef ref;
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
    // Fontconfig needs both substitutions before FcFontMatch; they apply the configured aliases
    // and fill in the defaults.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    if (!match) return ref;
    FcChar8* file = nullptr;
    FcBool scalable = FcFalse;
    bool usable = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file &&
                  FcPatternGetBool(match, FC_SCALABLE, 0, &scalable) == FcResultMatch && scalable;
    // FcFontMatch answers the nearest font, which need not hold the character, so its charset is
    // checked. A requiredChar of 0 skips this.
    if (usable && requiredChar) {
        FcCharSet* charset = nullptr;
        usable = FcPatternGetCharSet(match, FC_CHARSET, 0, &charset) == FcResultMatch &&
                 FcCharSetHasChar(charset, requiredChar);
    }
    if (usable) {
        // file points into match, so it is read before match is destroyed.
        ref.file = reinterpret_cast<const char*>(file);
        if (FcPatternGetInteger(match, FC_INDEX, 0, &ref.index) != FcResultMatch) ref.index = 0;
    }
    FcPatternDestroy(match);
    return ref;
}

// A flattened outline: closed contours of points (x, y, 0) in em units.
struct FlatOutline {
    std::vector<std::vector<std::array<double, 3>>> contours;
    double scale = 1.0;  // font units to em units
};

std::array<double, 3> ToPoint(const FT_Vector* v, double scale) {
    return {v->x * scale, v->y * scale, 0.0};
}

constexpr int kConicSteps = 8;
constexpr int kCubicSteps = 10;

// As in the other callbacks, returning 0 tells FreeType to go on; any other value would abort the
// walk.
int MoveTo(const FT_Vector* to, void* user) {
    auto* o = static_cast<FlatOutline*>(user);
    o->contours.emplace_back();
    o->contours.back().push_back(ToPoint(to, o->scale));
    return 0;
}

int LineTo(const FT_Vector* to, void* user) {
    auto* o = static_cast<FlatOutline*>(user);
    if (o->contours.empty()) o->contours.emplace_back();
    o->contours.back().push_back(ToPoint(to, o->scale));
    return 0;
}

int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    auto* o = static_cast<FlatOutline*>(user);
    if (o->contours.empty() || o->contours.back().empty()) return LineTo(to, user);
    // p0 is a copy because push_back may move the stored points. It is already in the contour, so
    // the loop starts at 1. From (0, 0) with control (1, 2) to (2, 0), step 4 (t = 0.5) adds (1,
    // 1).
    auto p0 = o->contours.back().back();
    auto p1 = ToPoint(control, o->scale), p2 = ToPoint(to, o->scale);
    for (int i = 1; i <= kConicSteps; ++i) {
        double t = double(i) / kConicSteps, u = 1.0 - t;
        o->contours.back().push_back({u * u * p0[0] + 2 * u * t * p1[0] + t * t * p2[0],
                                      u * u * p0[1] + 2 * u * t * p1[1] + t * t * p2[1], 0.0});
    }
    return 0;
}

int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto* o = static_cast<FlatOutline*>(user);
    if (o->contours.empty() || o->contours.back().empty()) return LineTo(to, user);
    auto p0 = o->contours.back().back();
    auto p1 = ToPoint(c1, o->scale), p2 = ToPoint(c2, o->scale), p3 = ToPoint(to, o->scale);
    for (int i = 1; i <= kCubicSteps; ++i) {
        double t = double(i) / kCubicSteps, u = 1.0 - t;
        // The four cubic Bernstein weights, which add up to 1; at the last step only d is left, so
        // the curve ends on p3.
        double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        o->contours.back().push_back({a * p0[0] + b * p1[0] + c * p2[0] + d * p3[0],
                                      a * p0[1] + b * p1[1] + c * p2[1] + d * p3[1], 0.0});
    }
    return 0;
}

// Drops the closing point that repeats the first and contours too short to enclose anything.
void TidyContours(FlatOutline& o) {
    std::vector<std::vector<std::array<double, 3>>> kept;
    for (auto& c : o.contours) {
        // Exact comparison works because the start and the closing point come from the same scaled
        // font coordinates. A repeated point would give EmitSides an edge of zero length, with no
        // normal.
        if (c.size() > 1 && c.front()[0] == c.back()[0] && c.front()[1] == c.back()[1]) c.pop_back();
        if (c.size() >= 3) kept.push_back(std::move(c));
    }
    o.contours = std::move(kept);
}

// Tessellation of one face: points get z, new vertices from intersections are kept until the
// polygon ends.
struct TessState {
    // GLU holds pointers to these points until the polygon ends. A deque keeps its elements in
    // place when it grows at the end; a vector could move them.
    std::deque<std::array<double, 3>> points;
};

void GLAPIENTRY TessBegin(GLenum type) { glBegin(type); }
void GLAPIENTRY TessVertex(void* data) { glVertex3dv(static_cast<const GLdouble*>(data)); }
void GLAPIENTRY TessEnd() { glEnd(); }
void GLAPIENTRY TessCombine(GLdouble coords[3], void* /*vertexData*/[4], GLfloat /*weight*/[4],
                            void** out, void* polygonData) {
    // polygonData is the state given to gluTessBeginPolygon; it arrives only because the callback
    // is registered as GLU_TESS_COMBINE_DATA.
    auto* state = static_cast<TessState*>(polygonData);
    state->points.push_back({coords[0], coords[1], coords[2]});
    *out = state->points.back().data();
}
void GLAPIENTRY TessError(GLenum) {}

void TessellateFace(GLUtesselator* tess, const FlatOutline& o, double z, bool evenOdd, double normalZ) {
    TessState state;
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, evenOdd ? GLU_TESS_WINDING_ODD : GLU_TESS_WINDING_NONZERO);
    // The sign of normalZ also sets the orientation of the triangles: with -1 the back face is
    // counter-clockwise when seen from behind.
    gluTessNormal(tess, 0.0, 0.0, normalZ);
    glNormal3d(0.0, 0.0, normalZ);
    gluTessBeginPolygon(tess, &state);
    for (const auto& c : o.contours) {
        gluTessBeginContour(tess);
        for (const auto& p : c) {
            state.points.push_back({p[0], p[1], z});
            gluTessVertex(tess, state.points.back().data(), state.points.back().data());
        }
        gluTessEndContour(tess);
    }
    gluTessEndPolygon(tess);
}

// Side walls between the front and back faces, each facing away from the filled area.
void EmitSides(const FlatOutline& o, double depth, bool fillOnRight) {
    glBegin(GL_QUADS);
    for (const auto& c : o.contours) {
        for (size_t i = 0; i < c.size(); ++i) {
            const auto& p = c[i];
            // The modulo joins the last point to the first, as TidyContours has removed the
            // repeated closing point.
            const auto& q = c[(i + 1) % c.size()];
            // For an upward edge (0, 0) to (0, 1) with the fill on its right, the normal is (-1,
            // 0), pointing left. Holes run the opposite way round, so the same rule suits them.
            double dx = q[0] - p[0], dy = q[1] - p[1];
            // The outward side is right of the edge when the fill is on its left, and vice versa.
            if (fillOnRight)
                glNormal3d(-dy, dx, 0.0);
            else
                glNormal3d(dy, -dx, 0.0);
            // The two vertex orders keep each quad counter-clockwise when seen from the side its
            // normal points to.
            if (fillOnRight) {
                glVertex3d(p[0], p[1], 0.0);
                glVertex3d(q[0], q[1], 0.0);
                glVertex3d(q[0], q[1], -depth);
                glVertex3d(p[0], p[1], -depth);
            } else {
                glVertex3d(p[0], p[1], 0.0);
                glVertex3d(p[0], p[1], -depth);
                glVertex3d(q[0], q[1], -depth);
                glVertex3d(q[0], q[1], 0.0);
            }
        }
    }
    glEnd();
}

}  // namespace

FontFileRef FindFontFile(const char* family) {
    FontFileRef ref;
    if (FcPattern* pattern = FcPatternCreate()) {
        if (family && *family)
            FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
        ref = MatchPattern(pattern, 0);
        FcPatternDestroy(pattern);
    }
    // So the file name is set even when fontconfig finds nothing, unlike in FindFontFileForChar.
    if (ref.IsEmpty()) ref.file = kFallbackFontFile;
    return ref;
}

FontFileRef FindFontFileForChar(const char* family, unsigned codePoint) {
    FontFileRef ref;
    FcPattern* pattern = FcPatternCreate();
    FcCharSet* charset = FcCharSetCreate();
    if (pattern && charset && FcCharSetAddChar(charset, codePoint)) {
        if (family && *family)
            FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
        FcPatternAddCharSet(pattern, FC_CHARSET, charset);
        FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(kCjkFallbackLanguage));
        // Passing the character makes an unsuitable match come back empty, which tells the caller
        // to skip it.
        ref = MatchPattern(pattern, codePoint);
    }
    if (charset) FcCharSetDestroy(charset);
    if (pattern) FcPatternDestroy(pattern);
    return ref;
}

// The list gets defined in every case. A missing glyph yields one with no geometry and a zero
// advance, so callers can call it without a test. OpenGL does not nest glNewList, so this must not
// run while another list is being compiled.
void CompileGlyphList(FT_FaceRec_* face, unsigned glyphIndex, unsigned list, float depth, float* advanceX,
                      float* advanceY) {
    float ax = 0.0f, ay = 0.0f;
    FlatOutline outline;
    bool fillOnRight = true, evenOdd = false;
    if (glyphIndex != 0 && face && FT_IS_SCALABLE(face) && face->units_per_EM > 0 &&
        FT_Load_Glyph(face, glyphIndex, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) == 0 &&
        face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        // Unscaled loading gives font units: with 2048 units per em, an advance of 1024 becomes
        // 0.5.
        outline.scale = 1.0 / face->units_per_EM;
        ax = float(face->glyph->advance.x * outline.scale);
        ay = float(face->glyph->advance.y * outline.scale);
        FT_Outline* ft = &face->glyph->outline;
        FT_Outline_Funcs funcs{};
        funcs.move_to = MoveTo;
        funcs.line_to = LineTo;
        funcs.conic_to = ConicTo;
        funcs.cubic_to = CubicTo;
        // A half-walked outline is thrown away, but the advance stays, so the glyph leaves a gap
        // of the right width.
        if (FT_Outline_Decompose(ft, &funcs, &outline) != 0) outline.contours.clear();
        TidyContours(outline);
        // TrueType outlines run with the fill on the right of each edge, PostScript ones with it
        // on the left.
        fillOnRight = FT_Outline_Get_Orientation(ft) == FT_ORIENTATION_TRUETYPE;
        evenOdd = (ft->flags & FT_OUTLINE_EVEN_ODD_FILL) != 0;
    }
    glNewList(list, GL_COMPILE);
    if (!outline.contours.empty()) {
        if (GLUtesselator* tess = gluNewTess()) {
            gluTessCallback(tess, GLU_TESS_BEGIN, reinterpret_cast<_GLUfuncptr>(TessBegin));
            gluTessCallback(tess, GLU_TESS_VERTEX, reinterpret_cast<_GLUfuncptr>(TessVertex));
            gluTessCallback(tess, GLU_TESS_END, reinterpret_cast<_GLUfuncptr>(TessEnd));
            gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(TessCombine));
            gluTessCallback(tess, GLU_TESS_ERROR, reinterpret_cast<_GLUfuncptr>(TessError));
            TessellateFace(tess, outline, 0.0, evenOdd, 1.0);
            TessellateFace(tess, outline, -double(depth), evenOdd, -1.0);
            gluDeleteTess(tess);
        }
        EmitSides(outline, depth, fillOnRight);
    }
    // Must follow the geometry, since it moves the origin on for the next glyph. GL_COMPILE only
    // records it; the caller's matrix changes when the list is called.
    glTranslatef(ax, ay, 0.0f);
    glEndList();
    *advanceX = ax;
    *advanceY = ay;
}
