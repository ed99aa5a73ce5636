#pragma once
// A 3D view for benchmarks on the program's freeglut context (GlBenchContext.h), and a model of
// cubes for it to show.
#include <GL/freeglut.h>

#include "core/GLCube.h"
#include "core/doc/KorvexDoc.h"
#include "fw/String.h"
#include "view/KorvexView.h"
#include "view/ViewHost.h"

// The context is always current, a swap shows the back buffer, overlays are not drawn.
class BenchViewHost : public CViewHost {
public:
    BOOL HasGLContext() const override { return TRUE; }
    BOOL MakeCurrent() override { return TRUE; }
    void DoneCurrent() override {}
    void SwapBuffers() override { glutSwapBuffers(); }
    BOOL DrawOverlayLine(int, int, int, int, COLORREF) override { return TRUE; }
};

// side x side grey cubes of 0.6 m, one metre apart, centred on the origin.
inline void AddCubeGrid(CKorvexDoc& doc, int side) {
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j) {
            const int n = i * side + j + 1;
            doc.AddElement(new CGLCube(float(i - side / 2), 0.0f, float(j - side / 2), FormatString("CUBE_%05d", n), "",
                                       n, 0.6f, 0.6f, 0.6f, 0.7f, 0.7f, 0.7f, nullptr, &doc),
                           TRUE);
        }
}

// The view shows the document in a width x height window, looking down from the elevation
// (degrees) and distance (metres), and has drawn it once.
inline void ShowBenchView(CKorvexView& view, CKorvexDoc& doc, CViewHost& host, int width, int height, float elevation,
                          float distance) {
    view.SetDocument(&doc);
    view.OnCreate(&host);
    view.OnSize(width, height);
    view.m_fElevation = elevation;
    view.m_fDistance = distance;
    view.Render(1);
}
