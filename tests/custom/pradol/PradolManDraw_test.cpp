// The Pradol worker drawn through the real 3D view: the loads stacked on it are drawn on the fork
// of the forklift and in the hand of the person.
#include <gtest/gtest.h>

#include <vector>

#include "common/FrontViewTest.h"
#include "custom/pradol/PradolMan.h"
#include "devices/loads/boxes/GLBox.h"

namespace {

using PradolManDrawTest = FrontViewTest;

std::vector<uint8_t> Frame() {
    std::vector<uint8_t> rgba(4 * GlTestContext::kWidth * GlTestContext::kHeight);
    glReadPixels(0, 0, GlTestContext::kWidth, GlTestContext::kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

int CountChangedPixels(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after) {
    int n = 0;
    for (size_t i = 0; i < before.size(); i += 4)
        if (before[i] != after[i] || before[i + 1] != after[i + 1] || before[i + 2] != after[i + 2]) ++n;
    return n;
}

TEST_F(PradolManDrawTest, TheBoxesAWorkerCarriesAreDrawnWithIt) {
    view.m_fDistance = 12.0f;
    // From above the front, where neither the body nor the mast hides what is carried.
    view.m_fElevation = 60.0f;
    for (const int form : {0, 1}) {
        SCOPED_TRACE(form);
        auto* worker = new CPradolMan;
        worker->SetDeviceNameEx("MAN", FALSE);
        worker->SetElementNumberOnly(1);
        worker->SetDocument(&doc);
        worker->SetForm(form);
        doc.AddElement(worker, 1);
        view.Render(1);
        const std::vector<uint8_t> alone = Frame();

        auto* box = new CGLBox(0, 0, 0, "B1", "", 0, 0.5f, 0.4f, 0.5f, 1.0f, 0.0f, 0.0f, nullptr);
        box->SetElementNumberOnly(2);
        box->SetDocument(&doc);
        doc.AddElement(box, 1);
        ASSERT_TRUE(worker->AcceptLoad(box));
        ASSERT_EQ(box->GetParent(), worker);
        view.Render(1);
        EXPECT_GT(CountChangedPixels(alone, Frame()), 200);
        doc.RemoveElement(worker, 1);
    }
}

}  // namespace
