// The zone manager, the picking pattern catalogue and the two choosers seen from above: the box in
// colour 1, the letter in colour 2 on top of the data devices, the choosers' plates; nothing for an
// invisible device unless all are drawn. And the view position that the drawing of these and other
// placed devices records.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <map>

#include "common/GlTestContext.h"
#include "gfx/DrawingView.h"
#include "gfx/GLFontCache.h"
#include "core/LocalMatrixCalculator.h"
#include "devices/conveyors/straight/GLConveyerBlock.h"
#include "devices/loads/sources/GLPalletIDManager.h"
#include "logic/jobs/GLEntryPalletizeJM.h"
#include "logic/picking/GLPickingPatternCatalogue.h"
#include "logic/GLPickupCheckDevice.h"
#include "logic/GLRoundRobinDeliveryDevice.h"
#include "logic/jobs/GLWorkerSetupManager.h"
#include "logic/jobs/GLZoneManager.h"

namespace {

// A view with an identity camera (or the camera given) and a font cache of its own.
class TextView : public DrawingView {
public:
    TextView() {
        for (int i : {0, 5, 10, 15}) m_camera.m_dModelview[i] = 1.0;
        for (int i : {0, 4, 8}) m_camera.m_dInverseRotation[i] = 1.0;
    }
    explicit TextView(const CCameraMatrices& camera) : m_camera(camera) {}
    ~TextView() override { m_fonts.Clear(); }
    int IsInTransparentRedraw() override { return 0; }
    const CCameraMatrices& GetCameraMatrices() const override { return m_camera; }
    double GetAzimuth() const override { return 0; }
    double GetElevation() const override { return 0; }
    int IsSmoothShading() const override { return 1; }
    CGLFontCache& GetFontCache() override { return m_fonts; }

private:
    CCameraMatrices m_camera;
    CGLFontCache m_fonts;
};

using Rgb = std::array<int, 3>;

Rgb Bytes(float r, float g, float b) { return {int(r * 255.0f), int(g * 255.0f), int(b * 255.0f)}; }

bool Near(const std::array<uint8_t, 4>& pixel, const Rgb& colour) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(pixel[size_t(i)] - colour[size_t(i)]) > 3) return false;
    return true;
}

// The number of pixels of each colour in a plan view of the element drawn alone.
std::map<Rgb, int> CountColours(CGLElement& element, DrawingView* view, int showAll, const std::vector<Rgb>& colours) {
    GlTestContext* gl = GlTestContext::Get();
    gl->ResetToPlanView(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    element.Draw(view, showAll, 1);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    std::map<Rgb, int> counts;
    for (int y = 0; y < GlTestContext::kHeight; ++y)
        for (int x = 0; x < GlTestContext::kWidth; ++x) {
            const auto pixel = gl->ReadPixel(x, y);
            for (const Rgb& c : colours)
                if (Near(pixel, c)) ++counts[c];
        }
    gl->Reset();
    return counts;
}

TEST(DataDevicesDraw, TheTopShowsColourOneAndTheLetterColourTwo) {
    KX_REQUIRE_GL();
    TextView view;
    CGLZoneManager zones;
    CGLPickingPatternCatalogue catalogue;
    for (CGLElement* e : {static_cast<CGLElement*>(&zones), static_cast<CGLElement*>(&catalogue)}) {
        SCOPED_TRACE(e->GetRuntimeClass()->m_lpszClassName);
        const Rgb one = Bytes(0.5f, 0.2f, 0.8f), two = Bytes(0.5f, 0.8f, 0.5f);
        auto counts = CountColours(*e, &view, 0, {one, two});
        // The 1 m box fills a quarter of the 2 m view; the letter covers part of it.
        EXPECT_GT(counts[one], 1000);
        EXPECT_GT(counts[two], 20);
        EXPECT_LT(counts[two], counts[one]);
        // Without a view the box alone.
        counts = CountColours(*e, nullptr, 0, {one, two});
        EXPECT_GT(counts[one], 3000);
        EXPECT_EQ(counts[two], 0);
        // Invisible: nothing unless everything is drawn.
        e->SetVisible(FALSE);
        EXPECT_EQ(CountColours(*e, &view, 0, {one, two})[one], 0);
        EXPECT_GT(CountColours(*e, &view, 1, {one, two})[one], 1000);
        e->SetVisible(TRUE);
    }
}

TEST(DataDevicesDraw, TheChoosersShowTheirBoxAndPlateColours) {
    KX_REQUIRE_GL();
    CGLRoundRobinDeliveryDevice rr;
    rr.SetDimensions(1.0f, 1.0f, 1.0f);
    rr.SetColor1(0.2f, 0.2f, 0.6f);
    const Rgb body = Bytes(0.2f, 0.2f, 0.6f), plate = Bytes(0.4f, 0.2f, 0.6f);
    EXPECT_GT(CountColours(rr, nullptr, 0, {body})[body], 3000);
    // Form 1: the box stands on a plate that shows round its edge.
    rr.SetForm(1);
    auto counts = CountColours(rr, nullptr, 0, {body, plate});
    EXPECT_GT(counts[body], 2000);
    EXPECT_GT(counts[plate], 100);

    CGLPickupCheckDevice pc;
    pc.SetDimensions(1.0f, 1.0f, 1.0f);
    pc.SetColor1(0.6f, 0.2f, 0.6f);
    pc.SetColor2(0.4f, 0.2f, 0.6f);
    // From above only the plate on top shows.
    counts = CountColours(pc, nullptr, 0, {Bytes(0.6f, 0.2f, 0.6f), plate});
    EXPECT_GT(counts[plate], 3000);
    EXPECT_EQ(counts[Bytes(0.6f, 0.2f, 0.6f)], 0);
}

// Reads the view position that the element's drawing recorded.
template <class Element>
class ViewPositionProbe : public Element {
public:
    std::array<float, 3> ViewPosition() const { return {this->m_fViewX, this->m_fViewY, this->m_fViewZ}; }
};

// The view position of an element placed at (2, 0.5, -3), turned, and drawn under the modelview.
template <class Element>
std::array<float, 3> DrawnViewPosition(DrawingView* view, const double modelview[16]) {
    ViewPositionProbe<Element> element;
    element.SetPosition(2.0f, 0.5f, -3.0f);
    element.SetYRotation(40.0f);
    element.SetXRotation(10.0f);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(modelview);
    element.Draw(view, 1, 1);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    return element.ViewPosition();
}

TEST(DataDevicesDraw, TheDrawingRecordsTheElementsWorldPositionAsItsViewPosition) {
    KX_REQUIRE_GL();
    GlTestContext::Get()->Reset();
    // A camera turned and moved away from the origin, as a view sets it up before the model.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotated(30.0, 1.0, 0.0, 0.0);
    glRotated(-60.0, 0.0, 1.0, 0.0);
    glTranslated(-4.0, -6.0, -9.0);
    CCameraMatrices camera;
    glGetDoublev(GL_MODELVIEW_MATRIX, camera.m_dModelview);
    RotationCofactors(camera.m_dModelview, camera.m_dInverseRotation);
    TextView view(camera);
    double identity[16] = {};
    for (int i : {0, 5, 10, 15}) identity[i] = 1.0;

    using Draw = std::function<std::array<float, 3>(DrawingView*, const double*)>;
    const std::pair<const char*, Draw> elements[] = {
        {"round robin delivery", DrawnViewPosition<CGLRoundRobinDeliveryDevice>},
        {"pickup check", DrawnViewPosition<CGLPickupCheckDevice>},
        {"entry palletizing manager", DrawnViewPosition<CGLEntryPalletizeJM>},
        {"worker setup manager", DrawnViewPosition<CGLWorkerSetupManager>},
        {"pallet ID manager", DrawnViewPosition<CGLPalletIDManager>},
        {"conveyor block", DrawnViewPosition<CGLConveyerBlock>},
    };
    for (const auto& [name, draw] : elements) {
        SCOPED_TRACE(name);
        // Under the view's camera, and without a view under an identity camera.
        for (const auto& p : {draw(&view, camera.m_dModelview), draw(nullptr, identity)}) {
            EXPECT_NEAR(p[0], 2.0f, 1e-4);
            EXPECT_NEAR(p[1], 0.5f, 1e-4);
            EXPECT_NEAR(p[2], -3.0f, 1e-4);
        }
    }
    GlTestContext::Get()->Reset();
}

}  // namespace
