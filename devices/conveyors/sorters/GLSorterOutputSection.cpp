/*
 * Passes loads from a sorter's output point straight on: whether a load is accepted and how much
 * room it finds are both answered by the next device. Without one, every load is refused and the
 * room is zero, and since nothing is worked out in advance the step merely lets the section sleep.
 * Command 33220 places sections on the current sorter piece, and both constructors end with the
 * same body defaults. Drawing takes place in the section's own turned frame and needs a parent,
 * whose height sets how far down the box goes.
 */
#include "devices/conveyors/sorters/GLSorterOutputSection.h"

#include <GL/gl.h>

#include <cstdint>

#include "core/CommonParameters.h"
#include "core/ElementDrawHelpers.h"
#include "core/InstanceCounters.h"
#include "core/ParameterList.h"
#include "core/doc/AddDeviceTable.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/sorters/GLCompactSorter.h"
#include "devices/conveyors/sorters/SorterSectionCommands.h"
#include "devices/loads/RecordLayout.h"
#include "fw/Archive.h"
#include "gfx/BoxPrimitives.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "propsheet/ElementSheet.h"

KX_IMPLEMENT_SERIAL(CGLSorterOutputSection, CGLOutputSection, VERSIONABLE_SCHEMA | 1)

namespace {
enum : int { kLengthUnit = 1 };

// Command 33220: an output section on the current compact sorter piece; a section the piece does
// not take leaves the model again.
const AddDeviceImmediateCommand kAddSorterOutput(
    33220,
    [](CKorvexDoc& doc) {
        AddSectionToCurrentSorter<CGLSorterOutputSection>(doc, &CGLElement::AddOutputSection);
    },
    IsCompactSorterCurrent);
}  // namespace

CGLSorterOutputSection::CGLSorterOutputSection() { SetSorterOutputDefaults(); }

CGLSorterOutputSection::CGLSorterOutputSection(float x, float y, float z, CString name, int number,
                                               CKorvexDoc* document, CGLElement* parent)
    : CGLOutputSection(x, y, z + 0.6f, name, number, document, parent) {
    // Runs after the base constructor, so the sorter's own body values have the last word.
    SetSorterOutputDefaults();
}

CGLElement* CGLSorterOutputSection::CreateInstance() {
    auto* section = new CGLSorterOutputSection;
    // Instances made here carry another prefix than kNamePrefix, which the add command uses.
    // Serves compares the whole name, so a section matches a destination only when its name equals
    // it exactly.
    NameNewElementInstanceOneOn(section, "CMPTCT_OUTPUT_SECTION_");
    return section;
}

void CGLSorterOutputSection::SetSorterOutputDefaults() {
    ResetSorterSectionBody(0.8f, 0.6f, 0.3f);
}

void CGLSorterOutputSection::Serialize(CArchive& ar) {
    // The base data comes first in both directions; saving and loading must keep the same order.
    CGLOutputSection::Serialize(ar);
    if (ar.IsStoring()) {
        ar << int32_t(m_nSorterOutputVersion);
    } else {
        int32_t version = 0;
        // Read to move the archive past the stored number; m_nSorterOutputVersion stays as it was,
        // so the next save writes the member and not this value.
        ar >> version;
        SetDocument(RecordDocument(ar));
    }
}

BOOL CGLSorterOutputSection::AcceptLoad(CGLElement* load) {
    if (!load || !m_pNextDevice) return 0;
    return m_pNextDevice->AcceptLoad(load);
}

float CGLSorterOutputSection::GetEntrySpace(CGLElement* /*sender*/, CGLElement* load) {
    // The next device sees this section as the sender, not the element that asked, because this
    // section is its neighbour in the line.
    return m_pNextDevice ? m_pNextDevice->GetEntrySpace(this, load) : 0.0f;
}

BOOL CGLSorterOutputSection::UpdateStep(float /*dt*/, BOOL /*logFlag*/, CGLElement* /*source*/) {
    FallAsleep();
    return 1;
}

// ---- Parameters and sheet ------------------------------------------------------------------------

void CGLSorterOutputSection::BuildParameterList(CPtrList* list) {
    CGLOutputSection::BuildParameterList(list);
    // Removal must follow the base call that adds the entries. Draw paints with colour 1 alone.
    RemoveColor2Parameters(list);
    RemoveColor3Parameters(list);
    AddBoolParameter(list, "Visible", &CGLElement::IsVisible, &CGLElement::SetVisible);
    AddBoolParameter(list, "Arrow", &CGLElement::GetDisplayFlag2, &CGLElement::SetDisplayFlag2);
}

int CGLSorterOutputSection::EditProperties() {
    WakeUp();
    CParameterSheetBuilder* builder = BeginElementSheet(this, "SorterOutputSection Parameters", "SorterOutputSection");
    if (!builder) return 1;
    CGeneralDialog* sheet = GetPropertySheet();
    CParameterSheetBuilder& b = *builder;
    b.ShowSwitch();
    b.SetDimension1(11448, "IDS_LENGTH", &m_fLength, kLengthUnit, 0);
    b.SetDimension2(11449, "IDS_HEIGHT", &m_fHeight, kLengthUnit, 0);
    b.SetDimension3(11450, "IDS_WIDTH", &m_fWidth, kLengthUnit, 0);
    b.SetColor1(11452, "IDS_BODY_COLOR");
    b.SetFormCheck2(11465, "IDS_VISIBLE", &m_bVisible);
    b.SetFormCheck3(11459, "IDS_ARROW", &m_bDisplayFlag2);
    // Modeless: the call returns while the sheet is still open, so nothing after it may count on
    // the planner's input.
    sheet->CreateModeless(nullptr);
    return 1;
}

// ---- Drawing -------------------------------------------------------------------------------------

void CGLSorterOutputSection::UpdateReferencePoints(DrawingView* view) {
    // With L = 0.8, H = 0.6 and W = 0.3 the entry is (-0.4, 0.6, 0), the exit (0.4, 0.6, 0) and
    // the centre (0.2, 0, 0.15).
    const float half = m_fLength / 2.0f, H = m_fHeight;
    const float local[3][3] = {{-half, H, 0.0f}, {half, H, 0.0f}, {half / 2.0f, 0.0f, m_fWidth / 2.0f}};
    m_ReferencePoints.Update(this, view, m_MatrixCalculator, local);
}

void CGLSorterOutputSection::Draw(DrawingView* view, int showAll, int solid) {
    if (!showAll && !IsVisible()) return;
    // Form 4 stays undrawn even with showAll. Both early returns come before the first
    // glPushMatrix, which keeps the matrix stack balanced.
    if (m_nForm == 4 || !m_pParent) return;
    glPushMatrix();
    glTranslatef(m_fPositionX, m_fPositionY, m_fPositionZ);
    // OpenGL applies the last call first: a point is turned about z, then x, then y, and only then
    // moved to the position.
    glRotatef(m_fRotationY, 0.0f, 1.0f, 0.0f);
    glRotatef(m_fRotationX, 1.0f, 0.0f, 0.0f);
    glRotatef(m_fRotationZ, 0.0f, 0.0f, 1.0f);
    int drawChildren = 1, drawBody = 1;
    DrawViaContainer(this, view, showAll, solid, &drawChildren, &drawBody);
    if (drawBody) {
        UpdateReferencePoints(view);
        // In selection mode this name leads a hit back to the element's number.
        glLoadName(GLuint(m_nNumber));
        SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
        ApplySelectionColor();
        // The take-off place stands on the floor below the track.
        glPushMatrix();
        glTranslatef(0.0f, -m_pParent->GetHeight(), 0.0f);
        DrawFloorBox(m_fLength, m_fHeight, m_fWidth, solid);
        glPopMatrix();
    }
    glPopMatrix();
}
