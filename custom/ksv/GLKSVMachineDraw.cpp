// The KSV processing machine on screen and in its sheet: the conveyor table or the loaded model in
// the colour of the status, the context menu, and the property sheet with the process page.
#include <GL/gl.h>

#include "core/ElementContextMenus.h"
#include "core/ElementDrawHelpers.h"
#include "core/doc/KorvexDoc.h"
#include "custom/ksv/DefKSVMachineProcess.h"
#include "custom/ksv/GLKSVMachine.h"
#include "fw/ui/StringTable.h"
#include "gfx/ArrowPrimitives.h"
#include "gfx/BoxPrimitives.h"
#include "gfx/DXFDataEntry.h"
#include "gfx/RoundPrimitives.h"
#include "propsheet/DxfFileRow.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

namespace {

const StringTableEntry kSheetStrings[] = {
#include "custom/ksv/KSVMachineSheetStrings.inc"
};
// The count is computed from the array, so entries may be added to the included table without
// changing a number here.
const StringTableRegistrar kSheetStringsRegistrar(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));

constexpr int kKSVMachinePopup = 115;
constexpr float kPlate = 0.026666667f;  // belt and lower-frame thickness
constexpr float kRailHeight = 0.08f;
enum : int { kNoUnit = 0, kLengthUnit = 1, kTimeUnit = 3 };
enum : int { kFormNormal = 0, kFormSimple = 1, kFormPlane = 2, kFormHang = 3 };
// The colour-page slots: the six status colours, then the belt.
constexpr int kBeltColourSlot = 7;
// The order must match the Status values from kWork to kSetup, because the same index picks the
// label and the row of m_statusColors.
const char* const kStatusColourLabels[6] = {"WORK", "LOCK", "IDLE", "FAIL", "BREAK", "SETUP"};

// The element size over the model's own; a model without extent on the axis keeps its own size
// there (a flat drawing has no height).
float ModelScale(float size, float modelSize) { return modelSize != 0.0f ? size / modelSize : 1.0f; }

}  // namespace

// Any status outside the five named ones, including kStatusNone with its value -1, takes the IDLE
// colour. This keeps the index within the six rows of the table.
void CGLKSVMachine::SetStatusColour() {
    int slot = kIdle;
    switch (m_nStatus) {
    case kWork:
    case kLock:
    case kFail:
    case kBreak:
    case kSetup:
        slot = m_nStatus;
        break;
    default:
        break;
    }
    SetGLColorV(m_statusColors[slot]);
}

void CGLKSVMachine::Draw(DrawingView* view, int showAll, int solid) {
    if (PushPlacementAndDrawPrologue(this, view, showAll, solid)) {
        // Sections, arriving parts and parts in the machine stand in machine coordinates.
        for (CObList* list : {&m_sections, &m_lstChildren, &m_lstChildren2})
            for (CObject* o : *list) static_cast<CGLElement*>(o)->Draw(view, showAll, solid);
        const float L = m_fLength, H = m_fHeight, W = m_fWidth;
        if (!m_tools.IsEmpty()) {
            glPushMatrix();
            // The tool's coordinates count from the table corner at -L/2, W/2. The z offset is
            // subtracted, so with width 2 an offset growing from 0 to 2 carries the origin from z
            // 1 to z -1.
            glTranslatef(-L / 2 - m_fToolOffsetX, m_fToolOffsetY, W / 2 - m_fToolOffsetZ);
            static_cast<CGLElement*>(m_tools.GetHead())->Draw(view, showAll, solid);
            glPopMatrix();
        }
        // Loaded after the sections, parts and tool are drawn, so that the machine's own shapes
        // are picked under its own number.
        glLoadName(GLuint(GetElementNumber()));
        if (m_pDxfData && m_pDxfData->HasDrawing()) {
            glPushMatrix();
            glTranslatef(-L / 2, 0.0f, W / 2);
            // The three draw values hold the model's length, width and height in that order, as
            // ApplyProperties stores them, so the height is divided by the third and the width by
            // the second. A length of 4 over a model length of 2 gives a scale of 2.
            DrawModel(view, ModelScale(L, GetDrawValue1()), ModelScale(H, GetDrawValue3()),
                      ModelScale(W, GetDrawValue2()));
            glPopMatrix();
        } else {
            SetGLColorV(m_colorBelt);
            // Has to follow the belt colour, so that the colour of a selection can replace it.
            ApplySelectionColor();
            // Kind 0 gives a flat belt and kind 2 rollers; with kind 1 the frame is drawn without
            // a surface.
            if (m_nBeltKind == 0) {
                glPushMatrix();
                glTranslatef(0.0f, H, 0.0f);
                ::DrawBox(L, kPlate, W, solid);
                glPopMatrix();
            } else if (m_nBeltKind == 2) {
                glPushMatrix();
                glTranslatef(0.0f, H - 0.02f, 0.0f);
                DrawRollers(L, W, 6, solid);
                glPopMatrix();
            }
            if (GetArrowFlag() || showAll) {
                SetGLColor(1.0f, 0.0f, 0.0f);
                glPushMatrix();
                glTranslatef(0.0f, H + kPlate, 0.0f);
                DrawArrowLine(L / 3.0f, 1.0);
                glPopMatrix();
            }
            // The plane form ends with the surface and the arrow. In the other forms the frame
            // carries the status colour, while the surface keeps the belt colour.
            if (m_nForm != kFormPlane) {
                SetStatusColour();
                ApplySelectionColor();
                const float plate = W / 15.0f;
                // With height 1 the posts are centred at 0.5 and stand below the table; in the
                // hanging form they are centred at 1.5 and reach upwards from it.
                const float postCentre = m_nForm == kFormHang ? 1.5f * H : 0.5f * H;
                auto posts = [&](float x) {
                    glPushMatrix();
                    glTranslatef(x, postCentre, W / 2);
                    // The second box lies -W from the first, so one call at z W/2 also draws the
                    // post on the opposite side at -W/2.
                    DrawTwinBoxes(plate, H, plate, 0.0, 0.0, -W, solid);
                    glPopMatrix();
                };
                if (m_bLegs) {
                    posts(-L / 2);
                    posts(L / 2);
                }
                // The side rails are drawn even when the legs are switched off.
                glPushMatrix();
                glTranslatef(0.0f, H, W / 2);
                DrawTwinBoxes(L, kRailHeight, plate, 0.0, 0.0, -W, solid);
                glPopMatrix();
                if (m_bLegs && m_nForm != kFormSimple) {
                    posts(-L / 4);
                    posts(0.0f);
                    posts(L / 4);
                }
                // The lower frame at a fifth of the height joins the posts, so it needs the legs
                // and is left out in the simple and hanging forms.
                if (m_bLegs && m_nForm != kFormSimple && m_nForm != kFormHang) {
                    glPushMatrix();
                    glTranslatef(0.0f, 0.2f * H, W / 2);
                    DrawTwinBoxes(L, kPlate, plate, 0.0, 0.0, -W, solid);
                    glPopMatrix();
                    glPushMatrix();
                    glTranslatef(-L / 2, 0.2f * H, 0.0f);
                    DrawTwinBoxes(plate, kPlate, W, L, 0.0, 0.0, solid);
                    glPopMatrix();
                }
            }
        }
    }
    // Stands outside the condition, so the placement matrix is popped even when the prologue
    // returns false and nothing is drawn.
    glPopMatrix();
}

void CGLKSVMachine::BuildDisplayList(int list, CDXFDataEntry* drawing, float sx, float sy, float sz) {
    // Entities without a colour of their own take the status colour: the base gives them the
    // element's first colour, which stands for the status colour while the list is compiled.
    const float first[3] = {m_fColor1R, m_fColor1G, m_fColor1B};
    int slot = m_nStatus;
    // The same fallback as in SetStatusColour, repeated because the colour has to go into the
    // element's first colour here and not to GL.
    if (slot != kWork && slot != kLock && slot != kFail && slot != kBreak && slot != kSetup) slot = kIdle;
    m_fColor1R = m_statusColors[slot][0];
    m_fColor1G = m_statusColors[slot][1];
    m_fColor1B = m_statusColors[slot][2];
    const bool docSwitch = m_pDocument && m_pDocument->IsStatusColourOn();
    // ApplySelectionColor reads this flag while the base compiles the list, so it must be set
    // before that call and cleared after it; otherwise later drawing, such as the belt, would turn
    // to the status colour.
    m_bModelInStatusColour = m_bUseStatusColor || docSwitch;
    CGLElement::BuildDisplayList(list, drawing, sx, sy, sz);
    m_bModelInStatusColour = false;
    // The element's own first colour is put back; without this the status colour would stay in its
    // place.
    m_fColor1R = first[0];
    m_fColor1G = first[1];
    m_fColor1B = first[2];
}

int CGLKSVMachine::ApplySelectionColor() {
    // While the model is compiled in the status colour, every entity's own colour gives way to it
    // (a selected machine draws no entity colours at all).
    if (m_bModelInStatusColour && !IsSelected()) SetStatusColour();
    return CGLElement::ApplySelectionColor();
}

void CGLKSVMachine::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kKSVMachinePopup);
}

int CGLKSVMachine::EditProperties() {
    // The rows receive the addresses of the machine's members. The colours are different: they are
    // copied into the colour page and come back only through ApplyProperties.
    return OpenElementSheet(this, "KSVMachine Parameters", "KSV Machine", [this](CParameterSheetBuilder& b) {
        b.ShowSwitch();
        b.ShowDXFFile();
        b.SetDimension1(11448, "IDS_LENGTH", &m_fLength, kLengthUnit, 0);
        b.SetDimension2(11449, "IDS_HEIGHT", &m_fHeight, kLengthUnit, 0);
        b.SetDimension3(11450, "IDS_WIDTH", &m_fWidth, kLengthUnit, 0);
        b.SetDimension4(12290, "IDS_PROCESS_POSITIONX", &m_fProcessX, kLengthUnit, 0);
        // The rows read "Y" for the depth and "Z" for the height, as the planner knows them.
        b.SetDimension5(12291, "IDS_PROCESS_POSITIONY", &m_fProcessZ, kLengthUnit, 0);
        b.SetDimension6(12292, "IDS_PROCESS_POSITIONZ", &m_fProcessY, kLengthUnit, 0);
        // The model size rows appear only with a loaded drawing. The drawing has its height along
        // its own z axis, so the height row is bound to m_fModelSizeZ and the width row to
        // m_fModelSizeY.
        if (m_pDxfData && m_pDxfData->HasDrawing()) {
            b.SetDimension9(12293, "IDS_DFX_SZ_LENGTH", &m_fModelSizeX, kNoUnit, 0);
            b.SetDimension10(12294, "IDS_DFX_SZ_HEIGHT", &m_fModelSizeZ, kNoUnit, 0);
            b.SetDimension11(12295, "IDS_DFX_SZ_WIDHT", &m_fModelSizeY, kNoUnit, 0);
        }
        b.SetParameter5(12296, "IDS_LOAD_TIME2", &m_fLoadTime, kTimeUnit);
        b.SetParameter6(12297, "IDS_UNLOAD_TIME2", &m_fUnloadTime, kTimeUnit);
        b.SetParameter7(11740, "IDS_CUT_LENGTH", &m_fCutLength, kLengthUnit);
        b.SetSelect(1, &m_bZLoadUnload, {12298, "IDS_Z_LOAD_AND_UNLOAD"}, {{215, "IDS_INVALID"}, {216, "IDS_VALID"}});
        // The directions are named as in the position rows above: the entry for Y stands at place
        // 2, where StepProcessing moves the tool in z, and the entry for Z at place 3, where it
        // moves in y.
        b.SetSelect(2, &m_nToolAnimation, {12299, "IDS_SUB_PATH_ANIMA"},
                    {{12300, "IDS_NO_ANIMA"}, {12301, "IDS_DIRECTION_X"}, {12302, "IDS_DIRECTION_Y"},
                     {12303, "IDS_DIRECTION_Z"}});
        CGeneralDialogPage3List& colours = m_pPropertySheet->m_colorFormPage;
        // The page counts its colour slots from 1, so status 0 (WORK) goes to slot 1 and status 5
        // (SETUP) to slot 6, which leaves slot 7 for the belt.
        for (int s = 0; s < 6; ++s) {
            colours.m_strColorLabel[s + 1] = kStatusColourLabels[s];
            colours.m_bColorShown[s + 1] = 1;
            for (int c = 0; c < 3; ++c) colours.m_fColor[s + 1][c] = m_statusColors[s][c];
        }
        b.LoadLabel(colours.m_strColorLabel[kBeltColourSlot], 11453, "IDS_BELT_COLOR");
        colours.m_bColorShown[kBeltColourSlot] = 1;
        for (int c = 0; c < 3; ++c) colours.m_fColor[kBeltColourSlot][c] = m_colorBelt[c];
        b.SetFormCheck1(11451, "IDS_LEGS", &m_bLegs);
        b.SetFormCheck2(11465, "IDS_VISIBLE", &m_bVisible);
        b.SetFormCheck3(11459, "IDS_ARROW", &m_bDisplayFlag2);
        b.SetFormCheck4(12304, "IDS_USE_STATUS_COLOR", &m_bUseStatusColor);
        // The items follow the order of the kForm values 0 to 3, which Draw compares with m_nForm;
        // a new order here would change the meaning of stored forms.
        b.SetForm1(&m_nForm);
        b.AddForm1Item1(11478, "IDS_NORMAL");
        b.AddForm1Item2(11455, "IDS_SIMPLE");
        b.AddForm1Item3(11456, "IDS_PLANE");
        b.AddForm1Item4(11472, "IDS_HANG");
        b.SetForm2(&m_nBeltKind);
        b.AddForm2Item1(11454, "IDS_BELT");
        b.AddForm2Item2(11759, "IDS_CHAIN_CONVEYER");
        b.AddForm2Item3(11739, "IDS_ROLLER_CONVEYER");
        // Added after the builder's rows, and given a null part list when the machine has no
        // document.
        auto* page = new CDefKSVMachineProcess;
        page->Attach(*this, m_pDocument ? &m_pDocument->GetPartList() : nullptr);
        m_pPropertySheet->AddPage(page);
    });
}

int CGLKSVMachine::ApplyProperties() {
    m_bModified = 1;
    if (!m_pPropertySheet) return 1;
    // The file row works on an existing entry, so one is created even if no drawing is loaded;
    // Draw therefore asks HasDrawing as well as the pointer.
    if (!m_pDxfData) m_pDxfData = new CDXFDataEntry;
    if (ApplyDXFFileRow(this, *m_pDxfData, m_pPropertySheet->m_generalPage)) {
        // The extents are measured again when the file row reports a change, because Draw divides
        // the machine's size by them.
        float length = 0.0f, width = 0.0f, height = 0.0f;
        ComputeDXFExtents(m_pDxfData, &length, &width, &height);
        SetDrawValue1(length);
        SetDrawValue2(width);
        SetDrawValue3(height);
        SetStopped(0);
    }
    // The usage hours may have been edited: the usage clock starts again.
    m_fUsageSeconds = 0.0f;
    const CGeneralDialogPage3List& colours = m_pPropertySheet->m_colorFormPage;
    // The reverse of the copying in EditProperties, with the same shift of one between status and
    // slot.
    for (int s = 0; s < 6; ++s)
        for (int c = 0; c < 3; ++c) m_statusColors[s][c] = colours.m_fColor[s + 1][c];
    for (int c = 0; c < 3; ++c) m_colorBelt[c] = colours.m_fColor[kBeltColourSlot][c];
    return 1;
}

void CGLKSVMachine::DestroyProperties() {
    // The process page is taken out by its class while the sheet still exists, so this must come
    // before the base destroys the properties.
    if (m_pPropertySheet) RemovePageOfClass(RUNTIME_CLASS(CDefKSVMachineProcess), m_pPropertySheet);
    CGLElement::DestroyProperties();
}
