// The decal pictures of the worker's maker forms and the colour ramps taken from their palette.
#include <algorithm>

#include "gfx/Dib.h"
#include "gfx/WorkerDecals.h"
#include "worker/GLInstructionListMan.h"
#include "worker/figures/WorkerFormTable.h"

namespace {
// The decals of forms 100 to 104: the first and the second picture (0: the second one is kept).
constexpr int kFormDecals[5][2] = {{357, 0}, {358, 360}, {359, 360}, {356, 360}, {356, 357}};

std::unique_ptr<CDib> LoadDecal(int resourceId) {
    auto bitmap = std::make_unique<CDib>();
    if (!LoadWorkerDecal(resourceId, bitmap.get()) || bitmap->IsEmpty()) return nullptr;
    return bitmap;
}
}  // namespace

void CGLInstructionListMan::SetForm(int form) {
    CChoiceTable forms;
    BuildWorkerFormTable(forms);
    m_nFormChoice = FindChoiceIndex(form, forms);
    ClearChoiceTable(forms);
    CGLElement::SetForm(form);
    // The three-way forklift sets its fork to its side; any other form has no side offset.
    if (form == 7) ApplyForkSidePose();
    else m_fForkSideOffset = 0.0f;
    LoadFormBitmaps();
}

void CGLInstructionListMan::LoadFormBitmaps() {
    const int form = GetForm();
    if (form >= 100 && form <= 104) {
        const int* decals = kFormDecals[form - 100];
        m_pFormBitmap1 = LoadDecal(decals[0]);
        if (decals[1]) m_pFormBitmap2 = LoadDecal(decals[1]);
    } else {
        m_pFormBitmap1.reset();
        m_pFormBitmap2.reset();
    }
    m_paletteRed.clear();
    m_paletteGreen.clear();
    m_paletteBlue.clear();
    if (m_pFormBitmap1 && m_pFormBitmap1->GetBitCount() == 8) BuildPaletteTables(*m_pFormBitmap1);
}

void CGLInstructionListMan::BuildPaletteTables(const CDib& bitmap) {
    m_paletteRed.assign(256, 0.0f);
    m_paletteGreen.assign(256, 0.0f);
    m_paletteBlue.assign(256, 0.0f);
    const int count = bitmap.m_pPalette ? std::min(bitmap.GetColorCount(), 256) : 0;
    for (int i = 0; i < count; ++i) {
        const RGBQUAD& entry = bitmap.m_pPalette[i];
        m_paletteRed[size_t(i)] = float(entry.rgbRed) / 255.0f;
        m_paletteGreen[size_t(i)] = float(entry.rgbGreen) / 255.0f;
        m_paletteBlue[size_t(i)] = float(entry.rgbBlue) / 255.0f;
    }
}
