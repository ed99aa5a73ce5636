// A tray of the tray conveyor: its record, the load it carries, its highlight colours and its
// drawing.
#include "devices/conveyors/straight/GLConveyerBlock.h"

#include <GL/gl.h>

#include "core/ElementDrawHelpers.h"
#include "devices/loads/LoadSupport.h"
#include "fw/Archive.h"
#include "gfx/BmfGraphic.h"
#include "gfx/DXFDataEntry.h"
#include "gfx/DXFFileEntry.h"

// Models one tray as a flat slab that holds at most one load taken through AcceptLoad. Accepting
// makes the tray the load's parent, and from then on Draw shows the load inside the tray's own
// placement, so it travels with the tray. Selection colour, property sheet and the length of the
// visible run come from the conveyor in m_pParent, which the conveyor sets again after reading a
// record. The two connection methods name the load's slot and put a load back into it.
KX_IMPLEMENT_SERIAL(CGLConveyerBlock, CGLElement, VERSIONABLE_SCHEMA | 1)

CGLConveyerBlock::CGLConveyerBlock() = default;

CGLConveyerBlock::CGLConveyerBlock(float x, float y, float z, float length, float height, float width, float red,
                                   float green, float blue, CGLElement* conveyor) {
    SetPosition(x, y, z);
    // The constructor takes height before width, but SetDimensions wants width before height.
    SetDimensions(length, width, height);
    SetColor1(red, green, blue);
    m_strName = "";
    m_strBarcode = "";
    m_nNumber = -1;
    m_pParent = conveyor;
}

CGLConveyerBlock::~CGLConveyerBlock() = default;

// ReadRecordAgain runs this a second time over the same tray, so reading must replace what is
// there and not add to it.
void CGLConveyerBlock::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) ar.WriteObject(m_pBlockLoad);
    else m_pBlockLoad = ar.ReadObjectOf<CGLElement>();
}

void CGLConveyerBlock::ReadRecordAgain(CArchive& ar) {
    // The first read filled these three members and the second overwrites them, so the old
    // pointers are kept here.
    CObject* held[] = {m_pDxfData, m_pDxfDrawing, m_pBmfModel};
    for (CObject* o : held) ar.ReleaseClaim(o);
    // Cleared so that settle can tell the cases apart: an old pointer found in a member afterwards
    // was put there by the second read.
    m_pDxfData = nullptr;
    m_pDxfDrawing = nullptr;
    m_pBmfModel = nullptr;
    // What the second record does not take back stays with the archive, which may still be asked
    // for it by reference.
    auto settle = [&] {
        for (CObject* o : held)
            if (o && o != m_pDxfData && o != m_pDxfDrawing && o != m_pBmfModel) ar.KeepObject(o);
    };
    try {
        Serialize(ar);
    } catch (...) {
        // After a failed read the released objects would otherwise have neither the tray nor the
        // archive to keep them.
        settle();
        throw;
    }
    settle();
}

BOOL CGLConveyerBlock::GetConnectionKind(CGLElement* child, int* owner, int* kind, int* index, int* subIndex,
                                         double* value, CElementSnapshot* snapshot) {
    // Owner 1 with kind 0 is the tray's load, the pair NotifyConnection takes back. For an unknown
    // child the owner becomes -1, which NotifyConnection refuses.
    if (child && child == m_pBlockLoad) {
        *owner = 1;
        *kind = 0;
        *index = 0;
        return 1;
    }
    if (CGLElement::GetConnectionKind(child, owner, kind, index, subIndex, value, snapshot)) return 1;
    *owner = -1;
    return 0;
}

BOOL CGLConveyerBlock::NotifyConnection(CGLElement* child, int owner, int kind, int index, int subIndex,
                                        double value, CElementSnapshot* snapshot) {
    if (owner < 0 || owner > 1) return 0;
    if (owner == 0) return CGLElement::NotifyConnection(child, owner, kind, index, subIndex, value, snapshot);
    if (kind != 0) return 0;
    // Only the pointer is restored; unlike AcceptLoad, this sets neither parent nor status and
    // does not ask whether the tray is empty.
    m_pBlockLoad = child;
    return 1;
}

// Returns 0 when it set no colour, and DrawTray then uses the tray's own. Selection wins over a
// highlight code.
int CGLConveyerBlock::ApplySelectionColor() {
    CGLElement* conveyor = m_pParent;
    if (!conveyor) return 0;
    if (conveyor->IsSelected()) {
        SetGLColor(0.8f, 0.8f, 0.8f);
        return 1;
    }
    switch (conveyor->GetHighlightCode()) {
    case 2: SetGLColor(1.0f, 1.0f, 0.0f); return 2;
    case 3: SetGLColor(0.0f, 1.0f, 1.0f); return 3;
    case 4: SetGLColor(1.0f, 0.0f, 1.0f); return 4;
    default: return 0;
    }
}

BOOL CGLConveyerBlock::AcceptLoad(CGLElement* load) {
    // On 0 nothing has changed, and the load stays with the caller.
    if (m_pBlockLoad || !load) return 0;
    m_pBlockLoad = load;
    load->SetParent(this);
    // The tray draws its load.
    load->SetStatusValue(0);
    return 1;
}

void CGLConveyerBlock::RemoveReference(CGLElement* element) {
    if (element && element->GetParent() == this) element->SetParent(nullptr);
    m_pBlockLoad = nullptr;
    CGLElement::RemoveReference(element);
}

int CGLConveyerBlock::EditProperties() { return m_pParent ? m_pParent->EditProperties() : 0; }

// ---- Drawing --------------------------------------------------------------------------------------

void CGLConveyerBlock::Draw(DrawingView* view, int showAll, int solid) {
    // Leaves before the matrix is pushed, so there is nothing to pop.
    if (showAll == 0 && !IsVisible()) return;
    PushElementPlacement(this);
    int drawLoads = 1, drawBody = 1;
    DrawViaContainer(this, view, showAll, solid, &drawLoads, &drawBody);
    // The view position is skipped only in a pass that draws loads without bodies.
    if (drawBody || !drawLoads) {
        RecordViewPosition(this, view);
        if (drawBody && solid) DrawTray();
    }
    if (drawLoads && m_pBlockLoad) m_pBlockLoad->Draw(view, showAll, solid);
    glPopMatrix();
}

// Two halves about the tray's centre, each drawn only while it lies on the carrying surface, with a
// yellow edge across the top at each end.
void CGLConveyerBlock::DrawTray() {
    if (!ApplySelectionColor()) SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
    const float x = GetX(), b = m_fLength, w = m_fWidth, h = m_fHeight;
    const float carry = m_pParent ? m_pParent->GetLength() : 0.0f;
    auto half = [&](float from, float to, float edge) {
        glBegin(GL_QUAD_STRIP);
        glNormal3f(0.0f, 1.0f, 0.0f);
        glVertex3f(from, h / 2.0f, -w / 2.0f);
        glVertex3f(from, h / 2.0f, w / 2.0f);
        glVertex3f(to, h / 2.0f, -w / 2.0f);
        glVertex3f(to, h / 2.0f, w / 2.0f);
        glEnd();
        glBegin(GL_QUAD_STRIP);
        glNormal3f(0.0f, -1.0f, 0.0f);
        glVertex3f(from, -h / 2.0f, -w / 2.0f);
        glVertex3f(from, -h / 2.0f, w / 2.0f);
        glVertex3f(to, -h / 2.0f, -w / 2.0f);
        glVertex3f(to, -h / 2.0f, w / 2.0f);
        glEnd();
        // The colour is saved because the yellow edge would otherwise tint the second half and
        // whatever is drawn next.
        GLfloat colour[4];
        glGetFloatv(GL_CURRENT_COLOR, colour);
        glLineWidth(1.5f);
        glColor3f(1.0f, 1.0f, 0.0f);
        glBegin(GL_LINES);
        glVertex3f(edge, h / 2.0f, -w / 2.0f);
        glVertex3f(edge, h / 2.0f, w / 2.0f);
        glEnd();
        glColor4fv(colour);
    };
    // With length 10 and trays of 0.8, a tray at 9.6 would reach 10.4, so its front half is left
    // out and the rear half still covers 9.6 to 10.0. A tray waiting at -0.8 fails both tests and
    // stays out of sight.
    if (0.0f <= x && x + b <= carry) half(0.0f, b / 2.0f, b / 2.0f);
    if (0.0f <= x && x <= carry) half(-b / 2.0f, 0.0f, -b / 2.0f);
}
