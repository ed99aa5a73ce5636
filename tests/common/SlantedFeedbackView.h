#pragma once
// A slanted orthographic view, in which no face of an axis-aligned box lies edge-on, for reading a
// drawing back through GL feedback: it sets the view up and turns feedback vertices (window
// coordinates) back into the frame the drawing starts in.
#include <GL/gl.h>
#include <GL/glu.h>

#include <array>

class SlantedFeedbackView {
public:
    // Shows x and y from -half to half and depths from -depth to depth, turned 30 degrees about x
    // and then about y.
    SlantedFeedbackView(double half, double depth) {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-half, half, -half, half, -depth, depth);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glRotatef(30.0f, 1.0f, 0.0f, 0.0f);
        glRotatef(30.0f, 0.0f, 1.0f, 0.0f);
        glGetDoublev(GL_MODELVIEW_MATRIX, m_model);
        glGetDoublev(GL_PROJECTION_MATRIX, m_projection);
        glGetIntegerv(GL_VIEWPORT, m_viewport);
    }
    std::array<double, 3> ToFrame(const std::array<float, 3>& window) const {
        std::array<double, 3> p{};
        gluUnProject(window[0], window[1], window[2], m_model, m_projection, m_viewport, &p[0], &p[1], &p[2]);
        return p;
    }

private:
    GLdouble m_model[16], m_projection[16];
    GLint m_viewport[4];
};
