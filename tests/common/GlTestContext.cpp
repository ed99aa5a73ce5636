#include "GlTestContext.h"

#include <GL/freeglut.h>
#include <GL/gl.h>
#include <GL/glu.h>

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Keeps every library the GL driver loaded in memory until the process ends, so that the leak
// checker can name the driver's own allocations (and the suppressions can match them).
void PinLoadedLibraries() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && *info->dlpi_name)
                if (void* h = dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE)) dlclose(h);
            return 0;
        },
        nullptr);
}

// freeglut ends the program when it cannot open the display, and the virtual X server that every
// test program shares refuses a connection now and then while many programs start at once. On that
// error the program starts itself again with the same arguments, at most three times.
void RestartOnDisplayError(const char* format, va_list args) {
    std::vfprintf(stderr, format, args);
    std::fputc('\n', stderr);
    if (!std::strstr(format, "failed to open display")) return;
    const char* previous = std::getenv("KORVEX_TEST_DISPLAY_RESTARTS");
    const int restarts = previous ? std::atoi(previous) : 0;
    if (restarts >= 3) return;
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    std::vector<std::string> arguments;
    for (std::string argument; std::getline(file, argument, '\0');) arguments.push_back(argument);
    if (arguments.empty()) return;
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    setenv("KORVEX_TEST_DISPLAY_RESTARTS", std::to_string(restarts + 1).c_str(), 1);
    std::fflush(nullptr);
    usleep(200 * 1000);
    execv("/proc/self/exe", argv.data());
}

bool g_closed = false;

}  // namespace

// Closes the context after the last test, before the program's exit handlers run.
class GlTestContext::ContextTeardown : public testing::Environment {
public:
    explicit ContextTeardown(GlTestContext* context) : m_context(context) {}
    void TearDown() override {
        if (!m_context) return;
        m_context->Close();
        delete m_context;
        m_context = nullptr;
    }

private:
    GlTestContext* m_context;
};

GlTestContext* GlTestContext::Get() {
    static GlTestContext* context = [] () -> GlTestContext* {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) return nullptr;
        glutInitErrorFunc(RestartOnDisplayError);
        int argc = 1;
        char name[] = "korvex-test";
        char* argv[] = {name, nullptr};
        glutInit(&argc, argv);
        glutInitDisplayMode(GLUT_RGBA | GLUT_DEPTH | GLUT_STENCIL | GLUT_DOUBLE);
        glutInitWindowSize(kWidth, kHeight);
        auto* c = new GlTestContext;
        c->m_window = glutCreateWindow("korvex-test");
        if (c->m_window <= 0) {
            delete c;
            return nullptr;
        }
        PinLoadedLibraries();
        glutDisplayFunc([] {});
        glutHideWindow();
        glutMainLoopEvent();
        // Closed when the tests end, while the program is whole: the driver's teardown compiles and
        // frees through objects of its own that are gone once exit handlers run.
        testing::AddGlobalTestEnvironment(new ContextTeardown(c));
        return c;
    }();
    if (g_closed) return nullptr;  // no GL work once the context is gone
    if (context) glutSetWindow(context->m_window);
    return context;
}

void GlTestContext::Close() {
    g_closed = true;
    // Nothing is current while the window and its context go; then freeglut closes the display.
    glutDestroyWindow(m_window);
    glutExit();
}

void GlTestContext::ResetToPlanView(double half) {
    Reset();
    glEnable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glOrtho(-half, half, -half, half, -10.0, 10.0);
    glMatrixMode(GL_MODELVIEW);
    glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
}

void GlTestContext::Reset() {
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glColor3d(1, 1, 1);
    glClearColor(0, 0, 0, 1);
    glClearDepth(1.0);
    glDrawBuffer(GL_BACK);
    glReadBuffer(GL_BACK);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    while (glGetError() != GL_NO_ERROR) {
    }
}

std::array<uint8_t, 4> GlTestContext::ReadPixel(int x, int y) {
    std::array<uint8_t, 4> rgba{};
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

std::array<double, 3> GlTestContext::Project(double x, double y, double z) {
    GLdouble model[16], proj[16];
    GLint view[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, proj);
    glGetIntegerv(GL_VIEWPORT, view);
    std::array<double, 3> w{};
    gluProject(x, y, z, model, proj, view, &w[0], &w[1], &w[2]);
    return w;
}

std::vector<unsigned> CapturePickNames(const std::function<void()>& draw) {
    std::vector<GLuint> buffer(1 << 14);
    glSelectBuffer(GLsizei(buffer.size()), buffer.data());
    glRenderMode(GL_SELECT);
    glInitNames();
    glPushName(0);
    draw();
    const GLint hits = glRenderMode(GL_RENDER);
    std::vector<unsigned> names;
    if (hits < 0) {
        ADD_FAILURE() << "selection buffer overflow";
        return names;
    }
    for (GLint i = 0, at = 0; i < hits; ++i) {
        const GLuint depth = buffer[size_t(at)];
        if (depth >= 1) names.push_back(buffer[size_t(at) + 2 + depth]);
        at += 3 + GLint(depth);
    }
    return names;
}

std::vector<FeedbackPrimitive> CaptureFeedback(const std::function<void()>& draw, int bufferFloats) {
    std::vector<GLfloat> buffer(static_cast<size_t>(bufferFloats));
    glFeedbackBuffer(bufferFloats, GL_3D, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    GLint count = glRenderMode(GL_RENDER);
    std::vector<FeedbackPrimitive> out;
    if (count < 0) {
        ADD_FAILURE() << "feedback buffer overflow";
        return out;
    }
    auto vertex = [&](GLint& i) {
        std::array<float, 3> v{buffer[size_t(i)], buffer[size_t(i) + 1], buffer[size_t(i) + 2]};
        i += 3;
        return v;
    };
    for (GLint i = 0; i < count;) {
        auto token = GLint(buffer[size_t(i++)]);
        FeedbackPrimitive p{};
        switch (token) {
        case GL_POINT_TOKEN:
            p.kind = FeedbackPrimitive::Point;
            p.vertices.push_back(vertex(i));
            break;
        case GL_LINE_TOKEN:
        case GL_LINE_RESET_TOKEN:
            p.kind = FeedbackPrimitive::Line;
            p.vertices.push_back(vertex(i));
            p.vertices.push_back(vertex(i));
            break;
        case GL_POLYGON_TOKEN: {
            p.kind = FeedbackPrimitive::Polygon;
            auto n = GLint(buffer[size_t(i++)]);
            for (GLint k = 0; k < n; ++k) p.vertices.push_back(vertex(i));
            break;
        }
        case GL_BITMAP_TOKEN:
        case GL_DRAW_PIXEL_TOKEN:
        case GL_COPY_PIXEL_TOKEN:
            p.kind = token == GL_BITMAP_TOKEN ? FeedbackPrimitive::Bitmap : FeedbackPrimitive::Pixels;
            p.vertices.push_back(vertex(i));
            break;
        case GL_PASS_THROUGH_TOKEN:
            ++i;
            continue;
        default:
            ADD_FAILURE() << "unknown feedback token " << token;
            return out;
        }
        out.push_back(std::move(p));
    }
    return out;
}

int CountDisplayLists(unsigned maxName) {
    int n = 0;
    for (unsigned name = 1; name <= maxName; ++name)
        if (glIsList(name)) ++n;
    return n;
}
