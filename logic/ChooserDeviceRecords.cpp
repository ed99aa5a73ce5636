/*
 * Helpers that work on a CGLElement passed in and keep no state of their own, so each call stands
 * alone. The owning device calls them at the matching moment: placing, serializing, syncing type
 * defaults, building the parameter list, leaving the parent and starting to draw. The sheet texts
 * are registered during static initialisation, through a registrar object at namespace scope.
 */
#include "logic/ChooserDeviceRecords.h"

#include <GL/gl.h>

#include <cstdint>

#include "core/CommonParameters.h"
#include "core/ElementDrawHelpers.h"
#include "core/ElementRoutines.h"
#include "core/GLElement.h"
#include "core/LinkInfo.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "core/doc/KorvexDoc.h"
#include "fw/Archive.h"
#include "fw/ui/StringTable.h"

namespace {
const StringTableEntry kChooserStrings[] = {
    {11488, "IDS_BARCODE", "条形码"},     {11487, "IDS_DESTINATION", "目的地"}, {11448, "IDS_LENGTH", "长度"},
    {11449, "IDS_HEIGHT", "高度"},        {11450, "IDS_WIDTH", "宽度"},         {11483, "IDS_COLOR", "颜色"},
    {11785, "IDS_BOX_COLOR", "货箱颜色"}, {303, "IDS_TOP_COLOR", "Top Color"},  {11465, "IDS_VISIBLE", "显示"},
};
const StringTableRegistrar kRegisterChooserStrings(kChooserStrings, sizeof(kChooserStrings) / sizeof(kChooserStrings[0]));
}  // namespace

void PlaceChooser(CGLElement* element, float x, float y, float z, const CString& name, int number,
                  CKorvexDoc* document) {
    PlaceNewElement(element, x, y, z, name, number, document);
    element->SetBarcode("barcode001");
    element->SetDimensions(1.0f, 1.0f, 1.0f);
}

std::vector<CLinkInfo*> LinksOnPort(CGLElement* element, const char* port) {
    std::vector<CLinkInfo*> links;
    for (CObject* o : element->GetControlLinks1()) {
        auto* link = static_cast<CLinkInfo*>(o);
        // m_pElement is not tested here, so a returned link may have no element. The pointers are
        // borrowed from the element's list and are good only while those links exist.
        if (link->m_strConnectionName == port) links.push_back(link);
    }
    return links;
}

void SerializeSizeAndColour1(CArchive& ar, CGLElement* element, int version) {
    if (ar.IsStoring()) {
        // Storage order is height, length, width, blue, green, red, while the setters take length,
        // width, height and red, green, blue. The write and the read must change together, or
        // saved models load with swapped values.
        ar << int32_t(version) << element->GetHeight() << element->GetLength() << element->GetWidth()
           << element->GetColor1Blue() << element->GetColor1Green() << element->GetColor1Red();
        return;
    }
    int32_t read = 0;
    float height = 0, length = 0, width = 0, blue = 0, green = 0, red = 0;
    ar >> read >> height >> length >> width >> blue >> green >> red;
    element->SetDimensions(length, width, height);
    element->SetColor1(red, green, blue);
}

void SyncChooserDefaults(CGLElement* element, const char* section, int write, bool withColour2) {
    SyncDefaultSection(
        write,
        [=](const CString& path) { SyncSizeAndColourDefaults(element, ProfileTarget{section, path, true}, withColour2); },
        [=](const CString& path) { SyncSizeAndColourDefaults(element, ProfileTarget{section, path, false}, withColour2); });
}

void ReleaseChooserFromParent(CGLElement* element) {
    // An element without a document still leaves its parent; only a closing document skips the
    // step.
    if (element->GetDocument() && element->GetDocument()->IsClosing()) return;
    if (CGLElement* parent = element->GetParent()) parent->RemoveReference(element);
}

void FinishChooserParameterList(CPtrList* list) {
    // The removals work on what the element has already put in the list, so this runs after the
    // element's own part.
    RemoveColor3Parameters(list);
    RemoveFormParameter(list);
    AddStringParameter(list, "BarCode", &CGLElement::GetBarcode, &CGLElement::SetBarcode);
    AddStringParameter(list, "Destination", &CGLElement::GetDestination, &CGLElement::SetDestination);
}

bool BeginChooserDrawing(CGLElement* element, DrawingView* view, int showAll, int solid) {
    if (!PushPlacementAndDrawPrologue(element, view, showAll, solid)) return false;
    RecordViewPosition(element, view);
    glLoadName(GLuint(element->GetElementNumber()));
    element->SetGLColor(element->GetColor1Red(), element->GetColor1Green(), element->GetColor1Blue());
    // The tint comes after colour 1, which would otherwise overwrite it.
    element->ApplySelectionColor();
    return true;
}
