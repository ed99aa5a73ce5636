#include "GlCallRecorder.h"

#include <dlfcn.h>

namespace {

GlCallRecorder* g_recorder = nullptr;

template <class F>
F RealEntry(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

GlCallRecorder::GlCallRecorder() { g_recorder = this; }
GlCallRecorder::~GlCallRecorder() { g_recorder = nullptr; }

int GlCallRecorder::Count(GLenum mode) const {
    int n = 0;
    for (const auto& p : m_primitives)
        if (p.mode == mode) ++n;
    return n;
}

void GlCallRecorder::Begin(GLenum mode) {
    glGetDoublev(GL_MODELVIEW_MATRIX, m_modelview);
    m_primitives.push_back({mode, {}, {}});
    m_inside = true;
}

void GlCallRecorder::End() { m_inside = false; }

void GlCallRecorder::Vertex(double x, double y, double z) {
    if (!m_inside) return;
    const double* m = m_modelview;
    Vec3 world{m[0] * x + m[4] * y + m[8] * z + m[12], m[1] * x + m[5] * y + m[9] * z + m[13],
               m[2] * x + m[6] * y + m[10] * z + m[14]};
    m_primitives.back().vertices.push_back({{x, y, z}, world, m_hasNormal, m_normal, m_hasColour, m_colour});
}

void GlCallRecorder::Normal(double x, double y, double z) {
    m_hasNormal = true;
    m_normal = {x, y, z};
    if (m_inside) m_primitives.back().normalsSet.push_back(m_normal);
}

void GlCallRecorder::Colour(double r, double g, double b) {
    m_hasColour = true;
    m_colour = {r, g, b};
}

extern "C" {

void glBegin(GLenum mode) {
    static auto real = RealEntry<void (*)(GLenum)>("glBegin");
    if (g_recorder) g_recorder->Begin(mode);
    real(mode);
}

void glEnd() {
    static auto real = RealEntry<void (*)()>("glEnd");
    if (g_recorder) g_recorder->End();
    real();
}

void glVertex3d(GLdouble x, GLdouble y, GLdouble z) {
    static auto real = RealEntry<void (*)(GLdouble, GLdouble, GLdouble)>("glVertex3d");
    if (g_recorder) g_recorder->Vertex(x, y, z);
    real(x, y, z);
}

void glVertex3dv(const GLdouble* v) {
    static auto real = RealEntry<void (*)(const GLdouble*)>("glVertex3dv");
    if (g_recorder) g_recorder->Vertex(v[0], v[1], v[2]);
    real(v);
}

void glNormal3d(GLdouble x, GLdouble y, GLdouble z) {
    static auto real = RealEntry<void (*)(GLdouble, GLdouble, GLdouble)>("glNormal3d");
    if (g_recorder) g_recorder->Normal(x, y, z);
    real(x, y, z);
}

void glNormal3dv(const GLdouble* v) {
    static auto real = RealEntry<void (*)(const GLdouble*)>("glNormal3dv");
    if (g_recorder) g_recorder->Normal(v[0], v[1], v[2]);
    real(v);
}

void glColor3d(GLdouble r, GLdouble g, GLdouble b) {
    static auto real = RealEntry<void (*)(GLdouble, GLdouble, GLdouble)>("glColor3d");
    if (g_recorder) g_recorder->Colour(r, g, b);
    real(r, g, b);
}

void glColor3dv(const GLdouble* v) {
    static auto real = RealEntry<void (*)(const GLdouble*)>("glColor3dv");
    if (g_recorder) g_recorder->Colour(v[0], v[1], v[2]);
    real(v);
}

}  // extern "C"
