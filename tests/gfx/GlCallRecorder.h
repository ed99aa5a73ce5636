#pragma once
// Records the immediate-mode geometry the drawing functions emit: this test program provides its
// own glBegin, glEnd, glVertex3d(v), glNormal3d(v) and glColor3d(v), which note every call while a
// recorder exists and always hand it on to the GL library.
#include <GL/gl.h>

#include <array>
#include <vector>

using Vec3 = std::array<double, 3>;

struct RecordedVertex {
    Vec3 position;     // object coordinates as emitted
    Vec3 world;        // under the modelview matrix current at glBegin
    bool hasNormal;    // a normal was set since recording began
    Vec3 normal;       // the current normal at this vertex
    bool hasColour;
    Vec3 colour;
};

struct RecordedPrimitive {
    GLenum mode;
    std::vector<RecordedVertex> vertices;
    std::vector<Vec3> normalsSet;  // glNormal calls between this glBegin and glEnd
};

class GlCallRecorder {
public:
    GlCallRecorder();
    ~GlCallRecorder();
    GlCallRecorder(const GlCallRecorder&) = delete;
    GlCallRecorder& operator=(const GlCallRecorder&) = delete;

    const std::vector<RecordedPrimitive>& Primitives() const { return m_primitives; }
    int Count(GLenum mode) const;

    // Called by the interposed GL entry points.
    void Begin(GLenum mode);
    void End();
    void Vertex(double x, double y, double z);
    void Normal(double x, double y, double z);
    void Colour(double r, double g, double b);

private:
    std::vector<RecordedPrimitive> m_primitives;
    bool m_inside = false;
    double m_modelview[16] = {};
    bool m_hasNormal = false, m_hasColour = false;
    Vec3 m_normal{}, m_colour{};
};
