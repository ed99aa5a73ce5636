#include "devices/storage/GLEditLocationBox.h"

#include <GL/gl.h>

#include <cstdint>

#include "core/ElementContextMenus.h"
#include "core/ElementDrawHelpers.h"
#include "core/doc/DeviceCommandRegistry.h"
#include "core/doc/KorvexDoc.h"
#include "devices/cranes/GLCrane.h"
#include "fw/ArchiveReads.h"
#include "gfx/BoxPrimitives.h"

KX_IMPLEMENT_SERIAL(CGLEditLocationBox, CGLCube, VERSIONABLE_SCHEMA | 1)

namespace {
// The document's "有效" and "无效" act on the current element when it is a location box.
void SwitchCurrentLocation(CKorvexDoc& doc, bool enable) {
    if (auto* box = DynamicDownCast<CGLEditLocationBox>(doc.GetCurrentElement())) box->SetLocationEnabled(enable);
}
const DocumentDeviceCommand kLocationValid(CGLEditLocationBox::ID_LOCATION_VALID, "有效",
                                           [](CKorvexDoc& doc) { SwitchCurrentLocation(doc, true); });
const DocumentDeviceCommand kLocationInvalid(CGLEditLocationBox::ID_LOCATION_INVALID, "无效",
                                             [](CKorvexDoc& doc) { SwitchCurrentLocation(doc, false); });
}  // namespace

CGLEditLocationBox::CGLEditLocationBox() { CGLEditLocationBox::Init(); }

CGLEditLocationBox::CGLEditLocationBox(float x, float y, float z, CString name, CString barcode, int number,
                                       float length, float height, float width, float red, float green, float blue,
                                       CGLElement* parent, CKorvexDoc* document)
    : CGLCube(x, y, z, name, barcode, number, length, height, width, red, green, blue, parent, document) {
    CGLEditLocationBox::Init();
}

CGLEditLocationBox::~CGLEditLocationBox() {
    CKorvexDoc* doc = GetDocument();
    if (doc && doc->IsClosing()) return;
    if (CGLElement* parent = GetParent()) {
        SetParent(nullptr);
        parent->RemoveReference(this);
    }
}

int CGLEditLocationBox::Init() {
    m_nLocationState = 0;
    m_nBoxVersion = kBoxVersion;
    SetColor2(0.4f, 0.1f, 0.1f);
    return 0;
}

void CGLEditLocationBox::Serialize(CArchive& ar) {
    CGLCube::Serialize(ar);
    if (ar.IsStoring()) {
        ar << int32_t(kBoxVersion) << int32_t(m_nLocationState);
        return;
    }
    // A record of version 0 holds no state.
    if (ReadRecordInt(ar) >= 1) m_nLocationState = ReadRecordInt(ar);
}

void CGLEditLocationBox::Draw(DrawingView* view, int showAll, int solid) {
    const int drawBody = PushPlacementAndDrawPrologue(this, view, showAll, solid);
    if (drawBody) {
        if (m_nLocationState & 1) SetGLColor(GetColor2Red(), GetColor2Green(), GetColor2Blue());
        else SetGLColor(GetColor1Red(), GetColor1Green(), GetColor1Blue());
        ApplySelectionColor();
        glLoadName(GLuint(GetElementNumber()));
        DrawFloorBox(double(GetLength()), double(GetHeight()), double(GetWidth()), solid);
    }
    glPopMatrix();
}

void CGLEditLocationBox::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kContextPopup);
}

void CGLEditLocationBox::SetLocationEnabled(bool enable) {
    m_nLocationState = enable ? (m_nLocationState & ~1) : (m_nLocationState | 1);
    if (auto* crane = DynamicDownCast<CGLCrane>(GetParent()))
        crane->SetCellStatus(GetBank(), GetBay(), GetLevel(), m_nLocationState);
}
