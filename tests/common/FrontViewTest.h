#pragma once
// Drawing tests through the real 3D view, looking at the model from the front (elevation 0,
// azimuth 0: from +z towards -z) in the test program's GL context; Ctrl is held so that new
// elements read no settings-file defaults.
#include <GL/gl.h>

#include <array>
#include <cmath>

#include <gtest/gtest.h>

#include "common/GlTestContext.h"
#include "common/ScratchDir.h"
#include "common/TestViewHost.h"
#include "core/doc/KorvexDoc.h"
#include "fw/ui/HeadlessUiHost.h"
#include "view/KorvexView.h"

class FrontViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        KX_REQUIRE_GL();
        m_gl = GlTestContext::Get();
        m_gl->Reset();
        ui.SetKeyHeld(UiKey::Control, true);
        host.hasContext = true;
        view.SetDocument(&doc);
        view.OnCreate(&host);
        view.OnSize(GlTestContext::kWidth, GlTestContext::kHeight);
        view.m_fElevation = 0.0f;
        view.m_fAzimuth = 0.0f;
        view.m_fDistance = 20.0f;
    }
    void TearDown() override {
        if (m_gl) {
            EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        }
        doc.OnCloseDocument();
    }
    // The window point (y down) of a world point as the view projects it.
    std::pair<int, int> At(double x, double y, double z) {
        double wx = 0, wy = 0;
        EXPECT_TRUE(view.ProjectWorldPoint(x, y, z, wx, wy));
        return {int(std::lround(wx)), int(std::lround(wy))};
    }
    // The colour drawn at a world point.
    std::array<int, 3> ColourAt(double x, double y, double z) {
        const auto [wx, wy] = At(x, y, z);
        const auto p = m_gl->ReadPixel(wx, GlTestContext::kHeight - 1 - wy);
        return {p[0], p[1], p[2]};
    }
    // Pixels of the frame whose red is above 60.
    int CountRedPixels() {
        std::vector<uint8_t> rgba(4 * GlTestContext::kWidth * GlTestContext::kHeight);
        glReadPixels(0, 0, GlTestContext::kWidth, GlTestContext::kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        int n = 0;
        for (size_t i = 0; i < rgba.size(); i += 4) {
            if (rgba[i] > 60) ++n;
        }
        return n;
    }

    GlTestContext* m_gl = nullptr;
    ScratchDir dir;
    CHeadlessUiHost ui;
    ScopedUiHost scope{ui};
    TestViewHost host;
    CKorvexDoc doc;
    CKorvexView view;
};
