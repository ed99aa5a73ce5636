/*
 * Takes a box of a rate source from its making to its hand-over, and supplies the frequency row,
 * the load interval and the start of the drawing. A source makes a box, then hands it over or
 * discards it; a refused hand-over ends in the same discard, so the caller's pointer is null after
 * either. The interval follows from the frequency, and an endless one lets the source sleep for
 * good. The box pointer and the frequency belong to the caller.
 */
#include "devices/loads/sources/RateSourceSupport.h"

#include <GL/gl.h>

#include <cmath>
#include <limits>

#include "core/ElementDrawHelpers.h"
#include "core/ElementRoutines.h"
#include "core/GLElement.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/boxes/GLBox.h"
#include "devices/loads/LoadSupport.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"
#include "propsheet/GeneralDialogPage1.h"

namespace {
const StringTableEntry kSheetStrings[] = {
#include "devices/loads/sources/RateSourceSheetStrings.inc"
};
const StringTableRegistrar kSheetStringsRegistrar(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));
} // namespace

CGLBox* MakeRateSourceBox(CGLElement* source, const char* prefix, const RateSourceBoxLook& look) {
    CKorvexDoc* doc = source->GetDocument();
    CString name = prefix;
    // Without a document the name stays the bare prefix and the number is 0.
    const int number = doc ? doc->MakeUniqueName(prefix, name) : 0;
    auto* box = new CGLBox(0.0f, 0.0f, 0.0f, name, source->GetBarcode(), number, look.length, look.height, look.width,
                           look.red, look.green, look.blue, source->GetNextDevice());
    box->SetDocument(doc);
    return box;
}

void DiscardRateSourceBox(CGLElement* source, CGLBox*& box) {
    CGLElement* element = box;
    box = nullptr;
    DeleteElementObject(source->GetDocument(), element);
}

bool HandOverRateSourceBox(CGLElement* source, CGLBox*& box) {
    CKorvexDoc* doc = source->GetDocument();
    // The box is entered before it is offered, so the next device gets one that is already in the
    // document. A next device must exist here.
    if (doc) doc->AddElement(box, 0);
    if (source->GetNextDevice()->AcceptLoad(box)) return true;
    // Nothing holds the refused box: it leaves the model at once (a box never steps, so this is
    // safe while the model steps) and its number becomes free again.
    if (doc) doc->UnregisterElement(box);
    DiscardRateSourceBox(source, box);
    return false;
}

void SetFrequencyRow(CGeneralDialogPage1& page, float frequency) {
    page.m_fSpeed1 = frequency;
    page.m_strSpeed1Label = LoadSheetText(11571, "IDS_PART_FREQUANCY");
    page.m_bSpeed1Shown = 1;
}

bool ReadFrequencyRow(const CGeneralDialogPage1& page, float& frequency, bool whole) {
    // Truncation comes before the range test: with whole set, 12.7 counts as 12, and -0.5 becomes
    // 0 and passes.
    const float value = whole ? float(int(page.m_fSpeed1)) : page.m_fSpeed1;
    if (value < 0.0f || std::isnan(value)) {
        // A negative rate has no interval between loads; 0 stops the source.
        CString label;
        if (!LoadUiString(label, 11571)) label = "IDS_PART_FREQUANCY";
        UiMessageBox((label + " >= 0").c_str());
        return false;
    }
    frequency = value;
    return true;
}

float RateSourceInterval(float frequency) {
    // At 12 loads a minute the interval is 60 / 12 = 5 seconds.
    return frequency > 0.0f ? float(60.0 / frequency) : std::numeric_limits<float>::infinity();
}

bool PushRateSourceDrawing(CGLElement* source, DrawingView* view, int forced, int solid) {
    glPushMatrix();
    glLoadName(GLuint(source->GetElementNumber()));
    // The lift precedes the rotations, so it goes along the outer y axis however the source is
    // turned.
    glTranslatef(0.0f, 0.1f * source->GetHeight(), 0.0f);
    glTranslatef(source->GetX(), source->GetY(), source->GetZ());
    glRotatef(source->GetXRotation(), 1.0f, 0.0f, 0.0f);
    glRotatef(source->GetYRotation(), 0.0f, 1.0f, 0.0f);
    glRotatef(source->GetZRotation(), 0.0f, 0.0f, 1.0f);
    int drawLoads = 1, drawBody = 1;
    DrawViaContainer(source, view, forced, solid, &drawLoads, &drawBody);
    return drawBody != 0;
}

