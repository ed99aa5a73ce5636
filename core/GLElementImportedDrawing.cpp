// The element's imported DXF drawing: placed and scaled to the element, compiled into a display
// list once and replayed until the drawing changes, and written back to a DXF file.
#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/GLElement.h"
#include "core/doc/ModelFolder.h"
#include "fw/Path.h"
#include "fw/ui/UiHost.h"
#include "gfx/DXFDataEntry.h"
#include "gfx/DXFFileEntry.h"
#include "gfx/DXFTables.h"
#include "gfx/DrawingView.h"
#include "gfx/PolygonListEntry.h"

namespace {

constexpr double kDegToRad = 3.14159 / 180.0;

// A drawing's point (x, y, z) as the element draws it: y becomes -z and z the height.
void DrawingVertex(const CVertex& v) { glVertex3f(v.m_fX, v.m_fZ, -v.m_fY); }

// 33 points from start to end (counter-clockwise, through 0 when end < start) about the centre.
void ArcStrip(const CVertex& centre, double start, double end, double rx, double ry) {
    double span = end - start;
    if (span < 0.0) span += 360.0;
    const double step = span / 32.0;
    glBegin(GL_LINE_STRIP);
    for (int i = 0; i <= 32; ++i) {
        const double a = (start + i * step) * kDegToRad;
        glVertex3d(centre.m_fX + rx * std::cos(a), centre.m_fZ, -centre.m_fY - ry * std::sin(a));
    }
    glEnd();
}

// A scale of the element's size over the drawing's own; a drawing without a size keeps its own.
float SizeRatio(float size, float drawingSize) { return drawingSize != 0.0f ? size / drawingSize : 1.0f; }

} // namespace

void CGLElement::SetLineStipple(int factor, int type) {
    glLineStipple(factor, DXFLineStipplePattern(type));
    glEnable(GL_LINE_STIPPLE);
}

void CGLElement::DrawImportedModel(DrawingView* view) {
    glPushMatrix();
    glTranslatef(GetModelOffsetX(), GetModelOffsetY(), GetModelOffsetZ());
    glRotatef(GetModelRotX(), 1.0f, 0.0f, 0.0f);
    glRotatef(GetModelRotY(), 0.0f, 1.0f, 0.0f);
    glRotatef(GetModelRotZ(), 0.0f, 0.0f, 1.0f);
    DrawModel(view, SizeRatio(m_fLength, GetDrawValue1()), SizeRatio(m_fWidth, GetDrawValue2()),
              SizeRatio(m_fHeight, GetDrawValue3()));
    glPopMatrix();
}

void CGLElement::DrawModel(DrawingView* view, float sx, float sy, float sz) {
    glDisable(GL_CULL_FACE);
    glEnable(GL_NORMALIZE);
    // Smooth or flat as the view draws, whatever was drawn before; without a view as it stands.
    if (view) glShadeModel(view->IsSmoothShading() ? GL_SMOOTH : GL_FLAT);
    if (NeedsModelRebuild()) {
        // The old list goes with the rebuild; a new id is taken for the new one.
        if (m_nModelList > 0 && glIsList(GLuint(m_nModelList))) glDeleteLists(GLuint(m_nModelList), 1);
        m_nModelList = int(glGenLists(1));
        if (m_nModelList > 0) BuildDisplayList(m_nModelList, m_pDxfData, sx, sy, sz);
        SetDisplayList(0);
    }
    if (m_nModelList > 0) glCallList(GLuint(m_nModelList));
    glEnable(GL_CULL_FACE);
    glDisable(GL_NORMALIZE);
}

void CGLElement::BuildDisplayList(int list, CDXFDataEntry* drawing, float sx, float sy, float sz) {
    glNewList(GLuint(list), GL_COMPILE);
    glScalef(sx * 0.001f, sy * 0.001f, sz * 0.001f);
    // The entity's colour (colour 0 takes the element's first colour), unless the selection tint
    // shows; then the tint, and for line kinds the line pattern.
    // Every colour goes through the element's own colour call, so a transparent element's drawing
    // is transparent too.
    auto colour = [this](int code) {
        if (!IsSelected()) {
            if (code == 0) {
                SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
            } else {
                float rgb[3];
                GetDXFColor(code, rgb);
                SetGLColorV(rgb);
            }
        }
        ApplySelectionColor();
    };
    auto pattern = [](int lineType) {
        if (lineType == 1) glDisable(GL_LINE_STIPPLE);
        else SetLineStipple(1, lineType);
    };
    if (drawing)
        for (CPolygonListEntry* group : drawing->m_listGroups) {
            for (CLineListEntry* e : group->m_listLines) {
                colour(e->m_nColor);
                pattern(e->m_nLineType);
                glBegin(GL_LINES);
                DrawingVertex(e->m_vStart);
                DrawingVertex(e->m_vEnd);
                glEnd();
            }
            for (CArcListEntry* e : group->m_listArcs) {
                colour(e->m_nColor);
                pattern(e->m_nLineType);
                ArcStrip(e->m_vCenter, e->m_fStartAngle, e->m_fEndAngle, e->m_fRadius, e->m_fRadius);
            }
            for (CPolylineListEntry* e : group->m_listPolylines) {
                colour(e->m_nColor);
                pattern(e->m_nLineType);
                glBegin(GL_LINE_LOOP);
                for (const CVertex* v : e->m_listVertices) DrawingVertex(*v);
                glEnd();
            }
            for (C3DFaceListEntry* e : group->m_list3DFaces) {
                colour(e->m_nColor);
                CVertex n;
                ComputeFaceNormal(*e, n);
                glNormal3f(n.m_fX, n.m_fZ, -n.m_fY);
                glBegin(GL_POLYGON);
                for (const CVertex* v : e->m_listVertices) DrawingVertex(*v);
                glEnd();
            }
            for (CTraceListEntry* e : group->m_listTraces) {
                colour(e->m_nColor);
                if (e->m_listVertices.GetCount() != 4) continue;
                glBegin(GL_QUADS);
                for (const CVertex* v : e->m_listVertices) DrawingVertex(*v);
                glEnd();
            }
            for (CEllipseListEntry* e : group->m_listEllipses) {
                colour(e->m_nColor);
                pattern(e->m_nLineType);
                // The major axis's end point is kept relative to the centre.
                const double r = std::hypot(double(e->m_vMajorAxis.m_fX), double(e->m_vMajorAxis.m_fY));
                ArcStrip(e->m_vCenter, e->m_fStartAngle, e->m_fEndAngle, r, r * e->m_fRatio);
            }
        }
    glDisable(GL_LINE_STIPPLE);
    glEndList();
}

void CGLElement::MeasureDxfDrawing(CDXFDataEntry* drawing, float minimum[3], float maximum[3], float size[3]) {
    for (int k = 0; k < 3; ++k) {
        minimum[k] = 10000.0f;
        maximum[k] = -10000.0f;
        size[k] = 0.0f;
    }
    bool any = false;
    if (drawing)
        for (CPolygonListEntry* group : drawing->m_listGroups)
            for (C3DFaceListEntry* face : group->m_list3DFaces)
                for (const CVertex* v : face->m_listVertices) {
                    const float p[3] = {v->m_fX, v->m_fY, v->m_fZ};
                    for (int k = 0; k < 3; ++k) {
                        if (p[k] < minimum[k]) minimum[k] = p[k];
                        if (p[k] > maximum[k]) maximum[k] = p[k];
                    }
                    any = true;
                }
    if (any)
        for (int k = 0; k < 3; ++k) size[k] = maximum[k] - minimum[k];
}

void CGLElement::ComputeDXFExtents(const CDXFDataEntry* drawing, float* length, float* width, float* height) {
    // Largest from -10000, smallest from 10000: without faces each span is 20000 mm.
    float largest[3] = {-10000.0f, -10000.0f, -10000.0f};
    float smallest[3] = {10000.0f, 10000.0f, 10000.0f};
    if (drawing)
        for (const CPolygonListEntry* group : drawing->m_listGroups)
            for (const C3DFaceListEntry* face : group->m_list3DFaces)
                for (const CVertex* v : face->m_listVertices) {
                    const float p[3] = {v->m_fX, -v->m_fY, v->m_fZ};
                    for (int k = 0; k < 3; ++k) {
                        if (p[k] > largest[k]) largest[k] = p[k];
                        if (p[k] < smallest[k]) smallest[k] = p[k];
                    }
                }
    float* out[3] = {length, width, height};
    for (int k = 0; k < 3; ++k)
        if (out[k]) *out[k] = float(std::abs(int(largest[k] - smallest[k])) * 0.001);
}

void CGLElement::ExportDxfDrawing() {
    FileDialogRequest request;
    request.open = false;
    request.overwritePrompt = true;
    request.defaultExt = "dxf";
    request.filter = "dxf files (*.dxf)|*.dxf|All Files (*.*)|*.*||";
    request.initialDir = ModelFolder(m_pDocument);
    if (!GetUiHost().PickFile(request) || request.path.IsEmpty()) return;
    CString path = request.path;
    if (fw::GetPathExtension(path).IsEmpty()) path += ".dxf";
    FILE* f = std::fopen(fw::ResolvePath(path).c_str(), "w");
    if (!f) return;
    // The pairs kept from the read are the ENTITIES section's: they go back into one, so that the
    // file reads as a drawing again (a reader takes entities from inside a section only).
    std::fputs("0\nSECTION\n2\nENTITIES\n", f);
    if (m_pDxfDrawing)
        for (const CListT<CDXFCodePair*>& list : m_pDxfDrawing->m_listPairLists)
            for (const CDXFCodePair* pair : list) std::fprintf(f, "%d\n%s\n", int(pair->m_nCode), pair->m_strValue.c_str());
    std::fputs("0\nENDSEC\n0\nEOF\n", f);
    std::fclose(f);
}
