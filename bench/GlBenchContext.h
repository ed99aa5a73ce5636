#pragma once
// The GL context of a hidden freeglut window on $DISPLAY (Mesa's software renderer under Xvfb),
// made once per benchmark program; false when there is no display.
#include <GL/freeglut.h>

#include <cstdlib>

inline bool MakeBenchGlContext(const char* name, int width, int height) {
    static const bool ok = [name, width, height] {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) return false;
        int argc = 1;
        char program[] = "bench";
        char* argv[] = {program, nullptr};
        glutInit(&argc, argv);
        glutInitDisplayMode(GLUT_RGBA | GLUT_DEPTH | GLUT_DOUBLE);
        glutInitWindowSize(width, height);
        if (glutCreateWindow(name) <= 0) return false;
        glutDisplayFunc([] {});
        glutHideWindow();
        glutMainLoopEvent();
        return true;
    }();
    return ok;
}
