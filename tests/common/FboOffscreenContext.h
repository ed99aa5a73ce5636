#pragma once
// A frame buffer object in the test program's GL context standing for a host's off-screen
// context (printing and off-screen renders of the 3D view).
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <memory>
#include <utility>
#include <vector>

#include "view/ViewHost.h"

class FboContext : public COffscreenContext {
public:
    FboContext(int w, int h) : m_w(w), m_h(h) {
        glGenFramebuffers(1, &m_fbo);
        glGenRenderbuffers(2, m_rb);
        glBindRenderbuffer(GL_RENDERBUFFER, m_rb[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, m_rb[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_rb[0]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_rb[1]);
        m_complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    ~FboContext() override {
        glDeleteFramebuffers(1, &m_fbo);
        glDeleteRenderbuffers(2, m_rb);
    }
    BOOL MakeCurrent() override {
        if (!m_complete) return FALSE;
        glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
        glDrawBuffer(GL_COLOR_ATTACHMENT0);
        glReadBuffer(GL_COLOR_ATTACHMENT0);
        return TRUE;
    }
    void DoneCurrent() override {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDrawBuffer(GL_BACK);
        glReadBuffer(GL_BACK);
    }
    BOOL ReadPixels(std::vector<BYTE>& rgba) override {
        rgba.resize(size_t(m_w) * size_t(m_h) * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, m_w, m_h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return TRUE;
    }

private:
    int m_w, m_h;
    GLuint m_fbo = 0, m_rb[2] = {0, 0};
    bool m_complete = false;
};


// A view host on the test program's context whose off-screen contexts are frame buffer objects;
// it counts swaps and notes the sizes asked for (refuse: no off-screen context).
class OffscreenTestViewHost : public CViewHost {
public:
    BOOL HasGLContext() const override { return TRUE; }
    BOOL MakeCurrent() override { return TRUE; }
    void DoneCurrent() override {}
    void SwapBuffers() override { ++swaps; }
    BOOL DrawOverlayLine(int, int, int, int, COLORREF) override { return TRUE; }
    std::unique_ptr<COffscreenContext> CreateOffscreenContext(int w, int h) override {
        sizes.push_back({w, h});
        if (refuse) return nullptr;
        return std::make_unique<FboContext>(w, h);
    }
    int swaps = 0;
    bool refuse = false;
    std::vector<std::pair<int, int>> sizes;
};
