// The insert belt's construction, model-file record, parameter rows, property sheet, context menu,
// connection display, drawing and copy, and the document command that puts a belt on the current
// straight conveyor.
#include "devices/conveyors/merges/GLInsertBelt.h"

#include <GL/gl.h>

#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ElementDrawHelpers.h"
#include "core/ElementUtil.h"
#include "core/ParameterList.h"
#include "core/doc/AddDeviceTable.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/loads/LoadSupport.h"
#include "fw/Archive.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "propsheet/ElementSheet.h"

// The macro registers the class for creation from an archive, which needs the default constructor;
// target and document are set afterwards.
KX_IMPLEMENT_SERIAL(CGLInsertBelt, CGLElement, VERSIONABLE_SCHEMA | 1)

// Command 33236 puts a belt on the current straight conveyor; the conveyor holds one belt.
static const AddDeviceImmediateCommand kAddInsertBelt(33236, [](CKorvexDoc& doc) {
    CGLElement* current = doc.GetCurrentElement();
    auto* conveyor = DynamicDownCast<CGLConveyer>(current);
    // The cast is null both without a current element and for one of another type, so the command
    // then does nothing.
    if (!conveyor) return;
    CString name;
    const int number = doc.MakeUniqueName(CGLInsertBelt::kNamePrefix, name);
    auto* belt = new CGLInsertBelt(0.0f, 0.0f, 0.0f, name, number, &doc, conveyor);
    // The conveyor must take the belt before the document lists it and records its creation. If it
    // refuses, as when it already holds one, the belt is withdrawn through the document and no
    // creation is recorded.
    if (!conveyor->HoldLoad(belt)) {
        doc.RemoveElement(belt, FALSE);
        return;
    }
    doc.AddNewElement(belt);
    doc.RecordCreation(belt);
});

CGLInsertBelt::CGLInsertBelt() {
    // Init sets only the base defaults and the colour; the size and the other starting values
    // follow it so that they last.
    CGLInsertBelt::Init();
    SetDimensions(1.3f, 1.2f, 0.3f);
    m_fEntrySpace = m_fWidth;
    m_fFloatMember = 2.0f;
    m_bDrawable = 0;
}

CGLInsertBelt::CGLInsertBelt(float x, float y, float z, CString name, int number, CKorvexDoc* document,
                             CGLElement* target)
    : CGLInsertBelt() {
    SetPosition(x, y, z);
    m_strName = name;
    m_nNumber = number;
    m_pDocument = document;
    m_pParent = target;
    // The delegated constructor has already set default sizes. Here they give way to the target's,
    // and the entry space is derived again from the new width. Without a target the defaults stay.
    CopyTargetSize();
    m_fEntrySpace = m_fWidth;
}

CGLInsertBelt::~CGLInsertBelt() {
    // The sheet is modeless and was given addresses of this object's members, so it must close
    // before they go away.
    CloseOpenPropertySheet();
    // While the document closes, its elements are being torn down and the target may already be
    // gone, so it is not called then.
    if (m_pDocument && !m_pDocument->IsClosing() && m_pParent) m_pParent->RemoveReference(this);
}

int CGLInsertBelt::Init() {
    CGLElement::Init();
    SetColor1(0.6f, 0.8f, 0.5f);
    return 0;
}

void CGLInsertBelt::CopyTargetSize() {
    // Draw repeats this copy, so the belt follows later changes to the target's size. Without a
    // target it keeps the size it has.
    if (!m_pParent) return;
    m_fLength = m_pParent->GetLength();
    m_fWidth = m_pParent->GetWidth();
    m_fHeight = m_pParent->GetHeight();
}

// While attached, the belt goes by its target's name; its own m_strName shows only without a
// target.
CString CGLInsertBelt::GetName() { return m_pParent ? m_pParent->GetName() : m_strName; }

// ---- Connections ----------------------------------------------------------------------------------

void CGLInsertBelt::SetPreviousDevice(CGLElement* element) {
    // The pointer holds just the latest feeder, while the map gathers them under their names.
    // Passing null clears the pointer but leaves the map, and a second element of the same name
    // replaces the first.
    m_pPreviousDevice = element;
    if (element) m_mapNamed2.SetAt(element->GetName(), element);
}

BOOL CGLInsertBelt::RemovePreviousDevice(CGLElement* element) {
    CString name;
    void* linked = nullptr;
    CStringList names;
    // Entries are compared by pointer, so a feeder renamed since it was linked is still found. The
    // keys are collected first because removing one during the walk could upset the map position.
    for (POSITION pos = m_mapNamed2.GetStartPosition(); pos;) {
        m_mapNamed2.GetNextAssoc(pos, name, linked);
        if (linked == element) names.AddTail(name);
    }
    for (const CString& n : names) m_mapNamed2.RemoveKey(n);
    return CGLElement::RemovePreviousDevice(element);
}

void CGLInsertBelt::HighlightLinkedElements(BOOL on) {
    // The linked elements may already be destroyed while the document closes, so their pointers
    // are not followed.
    if (m_pDocument && m_pDocument->IsClosing()) return;
    CString name;
    void* linked = nullptr;
    for (POSITION pos = m_mapNamed2.GetStartPosition(); pos;) {
        m_mapNamed2.GetNextAssoc(pos, name, linked);
        if (linked) static_cast<CGLElement*>(linked)->SetHighlightColor(on ? 3 : 0);
    }
    for (POSITION pos = m_mapNamed1.GetStartPosition(); pos;) {
        m_mapNamed1.GetNextAssoc(pos, name, linked);
        if (linked) static_cast<CGLElement*>(linked)->SetHighlightColor(on ? 4 : 0);
    }
    // Feeders get colour 3, the other links 4, and switching off sets 0. The feeders come first,
    // so an element that is both a feeder and another link ends with 4.
    for (const CObList* list : {&m_lstLinks1, &m_lstLinks2})
        for (CObject* o : *list) static_cast<CGLElement*>(o)->SetHighlightColor(on ? 4 : 0);
}

// ---- Record ---------------------------------------------------------------------------------------

void CGLInsertBelt::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) {
        // The reading branch expects a 32-bit count followed by name and object pairs, so the two
        // must change together.
        WriteNamedElementMap(ar, m_mapNamed2);
        return;
    }
    int32_t count = 0;
    ar >> count;
    // Each entry holds at least a name length and an object tag.
    if (count < 0) CArchive::Throw(CArchiveException::badCount, "a negative feeder count");
    // The count is checked before the loop, at 3 bytes or more per entry: a count of 1000 claims
    // at least 3000 bytes. A damaged count is thus caught before entries are built from it.
    ar.CheckCount(uint64_t(count), 3);
    for (int32_t i = 0; i < count; ++i) {
        CString name;
        ar >> name;
        // The object can be null, which is why HighlightLinkedElements tests each pointer it takes
        // from the map.
        m_mapNamed2.SetAt(name, ar.ReadObjectOf<CGLElement>());
    }
    m_pDocument = DynamicDownCast<CKorvexDoc>(ar.m_pDocument);
}

// ---- Parameters, sheet and menu ---------------------------------------------------------------------

void CGLInsertBelt::BuildParameterList(CPtrList* list) {
    CGLElement::BuildParameterList(list);
    RemoveColor2Parameters(list);
    RemoveColor3Parameters(list);
    RemoveFormParameter(list);
    // These rows reuse general base members: "Arrow" works on display flag 2, the same flag as the
    // arrow check box in EditProperties.
    AddBoolParameter(list, "DoubleMode", &CGLElement::GetTrackMember, &CGLElement::SetTrackMember);
    AddBoolParameter(list, "Arrow", &CGLElement::GetDisplayFlag2, &CGLElement::SetDisplayFlag2);
}

int CGLInsertBelt::EditProperties() {
    CParameterSheetBuilder* builder = BeginElementSheet(this, "InsertBelt Parameters", "InsertBelt");
    if (!builder) return 1;
    CParameterSheetBuilder& b = *builder;
    b.ShowSwitch();
    b.ShowDoubleMode();
    b.SetDimension1(11448, "IDS_LENGTH", &m_fLength, 1, 0);
    b.SetDimension2(11449, "IDS_HEIGHT", &m_fHeight, 1, 0);
    b.SetDimension3(11450, "IDS_WIDTH", &m_fWidth, 1, 0);
    b.SetColor1(11452, "IDS_BODY_COLOR");
    b.SetFormCheck2(11465, "IDS_VISIBLE", &m_bVisible);
    b.SetFormCheck3(11459, "IDS_ARROW", &m_bDisplayFlag2);
    m_pPropertySheet->CreateModeless(nullptr);
    return 1;
}

void CGLInsertBelt::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kContextMenuPopup);
}

// ---- Drawing and copy -----------------------------------------------------------------------------

void CGLInsertBelt::Draw(DrawingView* view, int showAll, int solid) {
    if (showAll == 0 && !IsVisible()) return;
    // Nothing to lay the rails along without a target.
    if (!m_pParent) return;
    // The size is taken over before anything is measured, since the rails and the projected points
    // all derive from it.
    CopyTargetSize();
    const float l = m_fLength, w = m_fWidth, h = m_fHeight;
    // The rails scale with the target: a height of 0.8 and a width of 0.6 give rails 0.08 high and
    // 0.04 wide.
    const float hr = h * 0.1f, wr = w * 0.06666667f;
    if (PushPlacementAndDrawPrologue(this, view, showAll, solid)) {
        const CCameraMatrices camera = GetViewCameraMatrices(view);
        auto project = [&](float x, float y, float z, float* out) {
            ProjectToScreen(camera.m_dModelview, camera.m_dInverseRotation, x, y, z, &out[0], &out[1], &out[2]);
        };
        // The two ends of the top centre line fill m_aSegment0, the first point in elements 0 to 2
        // and the second in 3 to 5.
        project(-l / 2.0f, h, 0.0f, m_aSegment0);
        project(l / 2.0f, h, 0.0f, m_aSegment0 + 3);
        float reference[3];
        project(0.0f, 0.0f, 0.0f, reference);
        m_fRefPointX = reference[0], m_fRefPointY = reference[1], m_fRefPointZ = reference[2];
        glLoadName(GLuint(m_nNumber));
        glTranslatef(0.0f, h, 0.0f);
        glPushMatrix();
        // Boxes are drawn around their centre. Half a rail down puts its top level with the
        // surface, and for a width of 0.6 the offset of 0.32 puts its inner face on the edge at
        // 0.3.
        glTranslatef(0.0f, -hr / 2.0f, -(w / 2.0f + wr / 2.0f));
        SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
        ApplySelectionColor();
        // The guide rails along both sides of the target's carrying surface.
        DrawBox(l, hr, wr, solid);
        // This shift adds to the previous one: 0.64 from -0.32 gives +0.32, the mirrored place on
        // the other side.
        glTranslatef(0.0f, 0.0f, w + wr);
        DrawBox(l, hr, wr, solid);
        glPopMatrix();
    }
    glPopMatrix();
}

CGLElement* CGLInsertBelt::CreateInstance() {
    auto* belt = new CGLInsertBelt;
    Copy(belt);
    // The copy stands alone until it is placed: no target, feeder or document.
    belt->m_pParent = nullptr;
    // Cleared after Copy, so that nothing copied can tie the new belt to the old connections. A
    // copy thrown away unplaced then skips the destructor's call to the target.
    belt->m_pPreviousDevice = nullptr;
    belt->m_pDocument = nullptr;
    CString name;
    int number = 0;
    // The name comes from this belt's document, as the copy has none. Without a document the copy
    // gets an empty name and number 0.
    if (m_pDocument) number = m_pDocument->MakeUniqueName("", name);
    belt->m_strName = name;
    belt->m_nNumber = number;
    return belt;
}
