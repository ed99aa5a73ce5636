// An element's imported DXF drawing drawn through the real 3D view: it takes the view's shading
// choice, whatever shading the drawing before it left behind.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include "common/FrontViewTest.h"
#include "core/GLDXFElement.h"
#include "gfx/DXFDataEntry.h"
#include "gfx/LineListEntry.h"
#include "gfx/PolygonListEntry.h"

namespace {

using ImportedDrawingInViewTest = FrontViewTest;

GLint ShadeModel() {
    GLint model = 0;
    glGetIntegerv(GL_SHADE_MODEL, &model);
    return model;
}

} // namespace

TEST_F(ImportedDrawingInViewTest, TheDrawingIsShadedAsTheViewChoosesWhateverWasDrawnBefore) {
    CGLDXFElement element;
    CDXFDataEntry* data = element.GetDxfData();
    ASSERT_NE(data, nullptr);
    auto* group = new CPolygonListEntry;
    auto* line = new CLineListEntry;
    line->m_vEnd = CVertex(1000, 0, 0);
    group->m_listLines.AddTail(line);
    data->m_listGroups.AddTail(group);
    data->m_bShow = 1;
    element.SetDisplayList(1);

    // {the view's choice, what the drawing before it left} -> the shading the drawing uses
    const struct {
        int smooth;
        GLenum before;
        GLint expected;
    } cases[] = {
        {0, GL_SMOOTH, GL_FLAT},
        {1, GL_FLAT, GL_SMOOTH},
        {1, GL_SMOOTH, GL_SMOOTH},
        {0, GL_FLAT, GL_FLAT},
    };
    for (const auto& c : cases) {
        view.m_bSmoothShading = c.smooth;
        glShadeModel(c.before);
        element.DrawImportedModel(&view);
        EXPECT_EQ(ShadeModel(), c.expected) << "view smooth " << c.smooth;
    }
    // The drawing was compiled once and is replayed.
    EXPECT_EQ(element.NeedsModelRebuild(), 0);
}
