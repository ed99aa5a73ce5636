/*
 * Implements a truck that takes loads and shows them in a row inside its box. Accepted loads are
 * appended to the child list; Draw walks that list from the rear of the box forwards, and the
 * destructor removes the loads along with the truck. The record has its own version number, by
 * which older layouts are converted while loading. The sheet shows sizes in metres, using the
 * conversion factors of CGLNykaTrack.
 */
#include "devices/vehicles/GLShkaTrack.h"

#include <GL/gl.h>

#include <cstdint>

#include "core/CommonParameters.h"
#include "core/ElementRoutines.h"
#include "core/ElementContextMenus.h"
#include "core/InstanceCounters.h"
#include "core/ParameterList.h"
#include "core/doc/AddDeviceTable.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/RecordLayout.h"
#include "devices/vehicles/GLNykaTrack.h"
#include "devices/vehicles/TruckBody.h"
#include "fw/Archive.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

KX_IMPLEMENT_SERIAL(CGLShkaTrack, CGLElement, 1)

namespace {

// No menu carries it: the shipping truck at the click.
const AddDeviceOperation kAddShippingTruck(33214, [](const AddDevicePlacement& p) -> CGLElement* {
    return new CGLShkaTrack(p.x, p.y, p.z, p.name, p.number, p.document);
});

// The record holds colours as blue, green, red, while the parameters come as red, green, blue.
// Reading them in parameter order would swap red and blue.
void ReadColor(CArchive& ar, float& red, float& green, float& blue) { ar >> blue >> green >> red; }

}  // namespace

CGLShkaTrack::CGLShkaTrack() { CGLShkaTrack::Init(); }

CGLShkaTrack::CGLShkaTrack(float x, float y, float z, CString name, int number, CKorvexDoc* document) {
    CGLShkaTrack::Init();
    SetPosition(x, y, z);
    SetElementNumberOnly(number);
    SetDeviceNameEx(name, FALSE);
    SetDocument(document);
    SetBarcode("barcode001");
}

CGLShkaTrack::~CGLShkaTrack() {
    // When the whole document closes, the parent and the loads are left alone; the truck does not
    // remove them one by one.
    if (m_pDocument && m_pDocument->IsClosing()) return;
    if (m_pParent) m_pParent->RemoveReference(this);
    // The loads leave with the truck.
    CObList held{10};
    // The loads are moved to a local list first, so removing them cannot change the list that is
    // being walked.
    held.AddTail(m_lstChildren);
    m_lstChildren.RemoveAll();
    if (m_pDocument) {
        RemoveListedElements(m_pDocument, held, TRUE);
    } else {
        // Without a document the loads are not deleted, only detached, so that none keeps a
        // pointer to the destroyed truck.
        for (CObject* o : held) static_cast<CGLElement*>(o)->SetParent(nullptr);
    }
}

// Unlike the arrival truck, this one reads no defaults from the settings file. The factors 2.0,
// 0.1 and 1.0 appear in the sheet as 5.36 long, 2.2 high and 1.75 wide.
int CGLShkaTrack::Init() {
    m_fColor1R = 0.3f, m_fColor1G = 0.3f, m_fColor1B = 0.8f;
    m_fOldColorRed = 0.3f, m_fOldColorGreen = 0.3f, m_fOldColorBlue = 0.8f;
    m_nTrackVersion = 3;
    m_fHeight = 0.1f, m_fLength = 2.0f, m_fWidth = 1.0f;
    m_fColor2R = 0.2f, m_fColor2G = 0.2f, m_fColor2B = 0.2f;
    m_fColor3R = 0.4f, m_fColor3G = 0.5f, m_fColor3B = 0.8f;
    m_fChildHeight = 0.1f, m_fChildLength = 2.0f, m_fChildWidth = 1.0f;
    SetUniformScale(1.0f);
    return 0;
}

BOOL CGLShkaTrack::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    const BOOL stepped = CGLElement::UpdateStep(dt, logFlag, source);
    // Nothing on the truck moves: it sleeps until it is woken.
    FallAsleep();
    return stepped;
}

// ---- Loads ---------------------------------------------------------------------------------------

BOOL CGLShkaTrack::AcceptLoad(CGLElement* load) {
    if (!load) return 0;
    // The load gets its new parent and status before it joins the row. Its place in the list is
    // its place in the box: the first one accepted stands at the rear.
    load->SetParent(this);
    load->SetStatusValue(0);
    m_lstChildren.AddTail(load);
    return 1;
}

// ---- Record --------------------------------------------------------------------------------------

void CGLShkaTrack::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    // A record in another layout has no part of its own for this class, so just the base part is
    // read. The document is taken from the archive after loading in either case.
    if (UsesCurrentRecordLayout(ar)) SerializeCurrent(ar);
    if (ar.IsLoading()) SetDocument(RecordDocument(ar));
}

// The order of the fields is the file format, so the storing and loading halves must change
// together, with a new version number.
void CGLShkaTrack::SerializeCurrent(CArchive& ar) {
    if (ar.IsStoring()) {
        m_nTrackVersion = 3;
        ar << int32_t(m_nTrackVersion) << m_fChildHeight << m_fChildLength << m_fChildWidth;
        ar << m_fOldColorBlue << m_fOldColorGreen << m_fOldColorRed;
        ar << m_fColor2B << m_fColor2G << m_fColor2R << m_fColor3B << m_fColor3G << m_fColor3R;
        ar << GetUniformScale();
        return;
    }
    int32_t version = 0;
    ar >> version;
    // Each version has three floats here and only their target differs, so the archive stays in
    // step.
    if (version >= 3) ar >> m_fChildHeight >> m_fChildLength >> m_fChildWidth;
    else ar >> m_fOldHeight >> m_fOldLength >> m_fOldWidth;
    ReadColor(ar, m_fOldColorRed, m_fOldColorGreen, m_fOldColorBlue);
    // Before version 3 these values were the truck's real size and main colour, so they are copied
    // to the members in use. From version 3 on, size and main colour are not touched here.
    if (version < 3) {
        m_fHeight = m_fOldHeight, m_fLength = m_fOldLength, m_fWidth = m_fOldWidth;
        m_fColor1R = m_fOldColorRed, m_fColor1G = m_fOldColorGreen, m_fColor1B = m_fOldColorBlue;
    }
    // A version 1 record ends after the first colour; reading on would consume data that belongs
    // to whatever follows.
    if (version >= 2) {
        ReadColor(ar, m_fColor2R, m_fColor2G, m_fColor2B);
        ReadColor(ar, m_fColor3R, m_fColor3G, m_fColor3B);
        float scale = 1.0f;
        ar >> scale;
        SetUniformScale(scale);
    }
}

// ---- Parameters, copies and creation -------------------------------------------------------------

void CGLShkaTrack::BuildParameterList(CPtrList* list) {
    CGLElement::BuildParameterList(list);
    // Length, height and width leave the list, and the uniform scale added below takes their
    // place.
    RemoveSizeParameters(list);
    RemoveFormParameter(list);
    AddFloatParameter(list, "Scale", &CGLElement::GetUniformScale, &CGLElement::SetUniformScale);
    AddStringParameter(list, "BarCode", &CGLElement::GetBarcode, &CGLElement::SetBarcode);
    AddStringParameter2(list, "Destination", &CGLElement::GetDestination, &CGLElement::SetDestination);
}

// The base copies what elements share; the old colour is added only if the target is such a truck
// too.
void CGLShkaTrack::Copy(CGLElement* target) {
    CGLElement::Copy(target);
    if (auto* truck = DynamicDownCast<CGLShkaTrack>(target))
        truck->SetOldColor(m_fOldColorRed, m_fOldColorGreen, m_fOldColorBlue);
}

// Name and number come from a running count, and both are replaced if the document already has
// that name. The new truck has no document yet, so the caller must attach one.
CGLElement* CGLShkaTrack::CreateInstance() {
    const int count = NextInstanceCount("CGLShkaTrack");
    CString name = FormatInstanceName(kNamePrefix, count);
    int number = count;
    // A name the model already holds gives way to the document's next free one.
    if (m_pDocument && m_pDocument->FindElementByName(name)) number = m_pDocument->MakeUniqueName(kNamePrefix, name);
    return new CGLShkaTrack(0.0f, 0.0f, 0.0f, name, number, nullptr);
}

// ---- Drawing, menu and sheet ---------------------------------------------------------------------

void CGLShkaTrack::GetLoadDrawOffset(CGLElement* load, float rearOffset, float& dx, float& dy, float& dz) {
    // The load's own position is subtracted because its Draw adds it again. With the rear end at
    // R, loads 1.2 and 0.8 long get their centres at R + 0.6 and R + 1.2 + 0.4 = R + 1.6. Only the
    // box is scaled, not the loads' lengths.
    const float s = GetUniformScale();
    dx = kTruckBoxRearEnd * m_fLength * s + rearOffset + load->GetLength() * 0.5f - load->GetX();
    dy = kTruckBoxFloor * m_fHeight * s - load->GetY();
    dz = -load->GetZ();
}

void CGLShkaTrack::Draw(DrawingView* view, int showAll, int solid) {
    // Returns before a matrix is pushed, so there is nothing to pop for a hidden truck.
    if (!showAll && !IsVisible()) return;
    glPushMatrix();
    // Names what is drawn next with the element's number, so OpenGL selection can report the
    // truck.
    glLoadName(GLuint(GetElementNumber()));
    glTranslatef(m_fPositionX, m_fPositionY, m_fPositionZ);
    glRotatef(GetXRotation(), 1.0f, 0.0f, 0.0f);
    glRotatef(GetYRotation(), 0.0f, 1.0f, 0.0f);
    glRotatef(GetZRotation(), 0.0f, 0.0f, 1.0f);
    DrawTruckBody(this, solid);
    glPushMatrix();
    float rear = 0.0f;
    for (CObject* o : m_lstChildren) {
        auto* load = static_cast<CGLElement*>(o);
        float dx = 0.0f, dy = 0.0f, dz = 0.0f;
        GetLoadDrawOffset(load, rear, dx, dy, dz);
        // Advanced after the offset is taken, so each load begins where the one before it ends.
        rear += load->GetLength();
        glPushMatrix();
        glTranslatef(dx, dy, dz);
        load->Draw(view, showAll, solid);
        glPopMatrix();
    }
    glPopMatrix();
    glPopMatrix();
}

void CGLShkaTrack::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kShippingTruckPopup);
}

int CGLShkaTrack::EditProperties() {
    return OpenElementSheet(this, "Track", "Track", [this](CParameterSheetBuilder& b) {
        b.ShowSwitch();
        b.SetDimension1(11539, "IDS_SCALE", &m_fUniformScale, 0, 0);
        b.SetColor1(11540, "IDS_MAIN_COLOR");
        b.SetColor2(11541, "IDS_2ND_COLOR");
        b.SetColor3(11551, "IDS_3RD_COLOR");
        b.SetFormCheck2(11465, "IDS_VISIBLE", &m_bVisible);
        // Filled before the addresses are bound below, so the sheet opens with the truck's present
        // size.
        m_fDispLength = CGLNykaTrack::kLengthFactor * m_fLength;
        m_fDispHeight = CGLNykaTrack::kHeightFactor * m_fHeight;
        m_fDispWidth = CGLNykaTrack::kWidthFactor * m_fWidth;
        b.SetDimension2(11448, "IDS_LENGTH", &m_fDispLength, 1, 0);
        b.SetDimension3(11449, "IDS_HEIGHT", &m_fDispHeight, 1, 0);
        b.SetDimension4(11450, "IDS_WIDTH", &m_fDispWidth, 1, 0);
    });
}

// Reverses the conversion made in EditProperties: 2.2 in the height field becomes 0.1. Scale,
// colours and visibility are not handled here.
int CGLShkaTrack::ApplyProperties() {
    m_fLength = m_fDispLength / CGLNykaTrack::kLengthFactor;
    m_fHeight = m_fDispHeight / CGLNykaTrack::kHeightFactor;
    m_fWidth = m_fDispWidth / CGLNykaTrack::kWidthFactor;
    return 1;
}
