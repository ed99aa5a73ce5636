#include "logic/LetteredBoxDrawing.h"

#include <GL/gl.h>

#include "core/ElementDrawHelpers.h"
#include "core/GLElement.h"
#include "gfx/DrawingView.h"
#include "gfx/GLFontCache.h"
#include "gfx/SelectionPass.h"

namespace {
constexpr const char* kLetterFont = "MS ゴシック";

// The selection pass picks the box alone: the letter is drawn in the ordinary passes only, so its
// font lists are never built while the view picks.
}  // namespace

void DrawLetteredFloorBox(CGLElement* element, DrawingView* view, int showAll, int solid, const char* letter) {
    if (!showAll && !element->IsVisible()) return;
    glLoadName(GLuint(element->GetElementNumber()));
    if (PushPlacementAndDrawPrologue(element, view, showAll, solid)) {
        const float length = element->GetLength(), height = element->GetHeight(), width = element->GetWidth();
        element->SetGLColor(element->GetColor1Red(), element->GetColor1Green(), element->GetColor1Blue());
        element->ApplySelectionColor();
        element->DrawFloorBox(length, height, width, solid);
        glTranslatef(0.0f, height + 0.1f, 0.25f * width + 0.1f);
        glRotatef(-90.0f, 1.0f, 0.0f, 0.0f);
        element->SetGLColor(element->GetColor2Red(), element->GetColor2Green(), element->GetColor2Blue());
        element->ApplySelectionColor();
        if (view && !IsSelectionPass()) {
            float textWidth = 0.0f, textHeight = 0.0f;
            view->GetFontCache().DrawString(kLetterFont, letter, &textWidth, &textHeight);
        }
    }
    glPopMatrix();
}
